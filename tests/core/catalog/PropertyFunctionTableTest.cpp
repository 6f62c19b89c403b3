// PropertyFunctionTableTest.cpp - the property function table and the
// lookup of property calls.
#include "core/catalog/PropertyFunctionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Tokens.h"

namespace kyv {
namespace KYV_TEST_UID {

// The 59 names in their documented order.
constexpr std::array<std::string_view, 59> kNamesInOrder = {
    "MolarMass",
    "Temperature",
    "Pressure",
    "Density",
    "Volume",
    "Enthalpy",
    "IntEnergy",
    "Entropy",
    "Quality",
    "Conductivity",
    "SpecHeat",
    "Viscosity",
    "WetBulb",
    "DewPoint",
    "HumRat",
    "RelHum",
    "T_crit",
    "P_crit",
    "v_crit",
    "isIdealGas",
    "Prandtl",
    "SoundSpeed",
    "SurfaceTension",
    "VolExpCoef",
    "Cp",
    "Cv",
    "AcentricFactor",
    "Fugacity",
    "T_triple",
    "Dipole",
    "T_sat",
    "P_sat",
    "Enthalpy_fusion",
    "ek_LJ",
    "sigma_LJ",
    "Phase$",
    "FreezingPt",
    "CompressibilityFactor",
    "FluidType$",
    "ElectricalResistivity",
    "LinearExpCoef",
    "TotalThermalExp",
    "YoungsModulus",
    "PoissonsRatio",
    "UltimateStress",
    "YieldStress",
    "Emissivity",
    "NormalBoilingPt",
    "Enthalpy_vaporization",
    "MolarMass_soln",
    "IsentropicExponent",
    "Debye_T",
    "IntK",
    "MassFraction",
    "Enthalpy_formation",
    "HigherHeatingValue",
    "LowerHeatingValue",
    "ThermalDiffusivity",
    "KinematicViscosity",
};

// Test-side upper case, independent of the code under test.
std::string Upper(std::string_view text) {
  // Works on a copy and changes only a to z, whatever the locale. Digits, underscores and dollar
  // signs stay, so Phase$ becomes PHASE$.
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The six class flags as the table writes them, e.g. "110011".
std::string ClassDigits(const PropertyFunctionRec& e) {
  // The order inside the braces fixes which digit stands for which class. The spot entries and the
  // class totals both rely on it, so reordering the flags means rewriting those expectations. An
  // entry for moist air alone, such as HumRat, gives 000100.
  std::string out;
  for (bool flag : {e.ForRealFluids, e.ForIdealGases, e.ForBrines, e.ForAirH2O,
                    e.ForNASA, e.ForIncompressible}) {
    out += flag ? '1' : '0';
  }
  return out;
}

TEST(PropertyFunctionTable, HoldsTheEntriesInTheirFixedOrder) {
  const auto table = PropertyFunctionTable();
  // A fatal check, because the loop indexes the table up to position 58 and must not run past a
  // shorter one.
  ASSERT_EQ(table.size(), 59u);
  for (int n = 1; n <= 59; ++n) {
    SCOPED_TRACE(n);
    const PropertyFunctionRec& e = PropertyFunction(n);
    // Entry numbers start at 1 and table positions at 0. Comparing addresses shows that the lookup
    // by number returns the table's own element, not a copy of it.
    EXPECT_EQ(&e, &table[n - 1]);
    EXPECT_EQ(e.Name, kNamesInOrder[n - 1]);
    EXPECT_EQ(e.UpperName, Upper(kNamesInOrder[n - 1]));
  }
}

TEST(PropertyFunctionTable, SpotEntriesCarryEveryField) {
  struct EntryCase {
    int number;
    std::string_view name;
    std::string_view upper_name;
    // The sign carries a meaning of its own: a negative count marks inputs that may be left out.
    // T_sat has -2, so it takes two inputs or none.
    int inputs;
    int token;
    int sub_code;
    int help;
    std::string_view stem;  // as the table shows it, without the "@"
    std::string_view classes;
  };
  const EntryCase cases[] = {
      {1, "MolarMass", "MOLARMASS", 0, 217, 1, 180, "MW", "110011"},
      {4, "Density", "DENSITY", 2, 214, 2, 142, "rho", "111111"},
      {5, "Volume", "VOLUME", 2, 214, 1, 141, "v", "111111"},
      {6, "Enthalpy", "ENTHALPY", 2, 211, 0, 132, "h", "111111"},
      {9, "Quality", "QUALITY", 2, 215, 0, 137, "x", "100000"},
      {11, "SpecHeat", "SPECHEAT", 2, 216, 1, 139, "cp", "111111"},
      {15, "HumRat", "HUMRAT", 3, 221, 0, 134, "omega", "000100"},
      {20, "isIdealGas", "ISIDEALGAS", 0, 217, 5, 327, "IDEAL", "000000"},
      {23, "SurfaceTension", "SURFACETENSION", -1, 216, 6, 333, "sigma",
       "100001"},
      {25, "Cp", "CP", 2, 216, 8, 366, "cp", "111111"},
      {31, "T_sat", "T_SAT", -2, 218, 1, 458, "T_sat", "100000"},
      {32, "P_sat", "P_SAT", -1, 218, 2, 457, "P_sat", "100001"},
      {36, "Phase$", "PHASE$", -2, 216, 11, 158, "P$", "100001"},
      {37, "FreezingPt", "FREEZINGPT", -2, 223, 1, 612, "T_F", "001001"},
      {38, "CompressibilityFactor", "COMPRESSIBILITYFACTOR", 2, 216, 12, 158,
       "Z", "110110"},
      {42, "TotalThermalExp", "TOTALTHERMALEXP", 1, 223, 4, 644, "", "000001"},
      {49, "Enthalpy_vaporization", "ENTHALPY_VAPORIZATION", 1, 223, 10, 640,
       "DELTAh_vap", "100001"},
      {52, "Debye_T", "DEBYE_T", 0, 217, 14, 0, "Debye_T", "000001"},
      {54, "MassFraction", "MASSFRACTION", 2, 223, 13, 701, "MassFraction",
       "000000"},
      {59, "KinematicViscosity", "KINEMATICVISCOSITY", 2, 216, 15, 712, "nu",
       "111001"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PropertyFunctionRec& e = PropertyFunction(c.number);
    EXPECT_EQ(e.Name, c.name);
    EXPECT_EQ(e.UpperName, c.upper_name);
    EXPECT_EQ(e.NInputs, c.inputs);
    EXPECT_EQ(static_cast<int>(e.Token), c.token);
    EXPECT_EQ(e.SubCode, c.sub_code);
    EXPECT_EQ(e.HelpContext, c.help);
    // Adds the state mark that the case list omits: rho is compared as rho@. An empty stem stays
    // empty, because TotalThermalExp has no mark either.
    const std::string stored =
        c.stem.empty() ? std::string() : std::string(c.stem) + "@";
    EXPECT_EQ(e.ResultStem, stored);
    EXPECT_EQ(ClassDigits(e), c.classes);
  }
}

// Members of each token family, as the family list describes them.
TEST(PropertyFunctionTable, TokenFamiliesHaveTheirDocumentedMembers) {
  // Both ends are included, so range(1, 3) gives 1, 2, 3. Comparing against it catches gaps as
  // well as duplicate sub-codes within a family.
  auto range = [](int first, int last) {
    std::vector<int> out;
    for (int s = first; s <= last; ++s) out.push_back(s);
    return out;
  };
  struct FamilyCase {
    const char* name;
    int token;
    // In table order; empty: check sub-codes only.
    std::vector<std::string_view> names;
    std::vector<int> sub_codes;  // sorted, one per entry
  };
  const FamilyCase cases[] = {
      {"Temperature", 209, {"Temperature"}, {0}},
      {"Pressure", 210, {"Pressure"}, {0}},
      {"Enthalpy", 211, {"Enthalpy"}, {0}},
      {"IntEnergy", 212, {"IntEnergy"}, {0}},
      {"Entropy", 213, {"Entropy"}, {0}},
      {"Volume and Density", 214, {"Density", "Volume"}, {1, 2}},
      {"Quality", 215, {"Quality"}, {0}},
      {"state functions", 216, {}, range(1, 15)},
      {"substance constants", 217, {}, range(1, 17)},
      {"T_sat and P_sat", 218, {"T_sat", "P_sat"}, {1, 2}},
      {"WetBulb", 219, {"WetBulb"}, {0}},
      {"DewPoint", 220, {"DewPoint"}, {0}},
      {"HumRat", 221, {"HumRat"}, {0}},
      {"RelHum", 222, {"RelHum"}, {0}},
      {"solids, liquids and brines", 223, {}, range(1, 13)},
  };
  // Adds up the members of all families. The tokens in the case list differ, so no entry is
  // counted twice, and a total of 59 means that no entry has a token outside the list: ten
  // families of one, two of two, and 15 + 17 + 13.
  std::size_t entries_seen = 0;
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> sub_codes;
    std::vector<std::string_view> names;
    for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
      if (e.Token != c.token) continue;
      sub_codes.push_back(e.SubCode);
      names.push_back(e.Name);
    }
    entries_seen += names.size();
    // Only the sub-codes are sorted; the names keep table order. Density comes before Volume in
    // the table, so family 214 yields the codes 2, 1, which become 1, 2 here, while its names are
    // still expected as Density, Volume.
    std::sort(sub_codes.begin(), sub_codes.end());
    EXPECT_EQ(sub_codes, c.sub_codes);
    // The three large families list no names, so for them the sub-codes are the whole check.
    if (!c.names.empty()) {
      EXPECT_EQ(names, c.names);
    }
  }
  // Every entry belongs to one of the families 209 to 223.
  EXPECT_EQ(entries_seen, 59u);
}

// Counts taken from the table: how many entries take each number of state
// inputs, and how many the catalogue offers for each substance class.
TEST(PropertyFunctionTable, CountsOfInputsAndClasses) {
  std::map<int, int> by_inputs;
  std::array<int, 6> by_class{};
  for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
    // A missing key starts at zero. The whole map is compared afterwards, so an input count that
    // is not expected fails the test too.
    ++by_inputs[e.NInputs];
    const std::string digits = ClassDigits(e);
    // The comparison adds 1 or 0. An entry counts once for each class it serves, so the class
    // totals add up to more than 59, while the input totals add up to exactly 59.
    for (int i = 0; i < 6; ++i) by_class[i] += digits[i] == '1';
  }
  const std::map<int, int> expected_inputs = {{-2, 3}, {-1, 2}, {0, 17},
                                              {1, 10}, {2, 23}, {3, 4}};
  EXPECT_EQ(by_inputs, expected_inputs);
  // Real fluids, ideal gases, brines, moist air, NASA gases, solids and
  // liquids.
  const std::array<int, 6> expected_classes = {38, 32, 14, 19, 17, 35};
  EXPECT_EQ(by_class, expected_classes);
}

// Exactly T_sat, P_sat, SurfaceTension, Phase$ and FreezingPt may be called
// without their state inputs.
TEST(PropertyFunctionTable, InputsMayBeLeftOutOnlyWhereDocumented) {
  std::vector<std::string_view> optional;
  for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
    // The sign alone decides, so this list must agree with the input counts above: three entries
    // with -2 and two with -1 make five names.
    if (e.NInputs < 0) optional.push_back(e.Name);
  }
  // Sorting makes the check independent of table order. The comparison goes by character code, and
  // the underscore comes before lower-case letters, so P_sat precedes Phase$ in the expected list.
  std::sort(optional.begin(), optional.end());
  const std::vector<std::string_view> expected = {
      "FreezingPt", "P_sat", "Phase$", "SurfaceTension", "T_sat"};
  EXPECT_EQ(optional, expected);
}

// Every stem but TotalThermalExp's ends in the state-number "@", so only
// that catalogue example begins with "=".
TEST(PropertyFunctionTable, ResultStemsEndInTheStateMark) {
  for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
    SCOPED_TRACE(std::string(e.Name));
    // The one entry without a stem has to be skipped here, since the checks below need at least
    // one character.
    if (e.Name == "TotalThermalExp") {
      EXPECT_TRUE(e.ResultStem.empty());
      continue;
    }
    // Fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(e.ResultStem.empty());
    EXPECT_EQ(e.ResultStem.back(), '@');
    // The first mark found must also be the last character, which rules out a second mark earlier
    // in the stem.
    EXPECT_EQ(e.ResultStem.find('@'), e.ResultStem.size() - 1);
  }
}

TEST(PropertyFunctionTable, FindsCallsInAnyLetterCase) {
  struct FindCase {
    const char* name;
    std::string_view identifier;
    int number;
    int token;
    int sub_code;
  };
  // Some rows tell apart names that are easily confused: Enthalpy_Fusion must not stop at
  // Enthalpy, and SpecHeat and Cp share token 216 but have the sub-codes 1 and 8.
  const FindCase cases[] = {
      {"lower case", "enthalpy", 6, 211, 0},
      {"upper case", "ENTHALPY", 6, 211, 0},
      {"mixed case", "EnThAlPy", 6, 211, 0},
      {"longer name with the same start", "Enthalpy_Fusion", 33, 217, 9},
      {"longest name", "enthalpy_vaporization", 49, 223, 10},
      {"dollar sign", "phase$", 36, 216, 11},
      {"first entry", "MOLARMASS", 1, 217, 1},
      {"last entry", "kinematicviscosity", 59, 216, 15},
      {"two-letter name", "cv", 26, 216, 9},
      {"Volume", "volume", 5, 214, 1},
      {"Density", "DENSITY", 4, 214, 2},
      {"SpecHeat", "specheat", 11, 216, 1},
      {"Cp", "CP", 25, 216, 8},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PropertyFunctionRec* e = FindPropertyFunction(c.identifier, '(');
    // Fatal, because the checks below dereference the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, &PropertyFunction(c.number));
    EXPECT_EQ(static_cast<int>(e->Token), c.token);
    EXPECT_EQ(e->SubCode, c.sub_code);
  }
  // Every entry finds itself, so no name shadows a later one.
  for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
    SCOPED_TRACE(std::string(e.Name));
    EXPECT_EQ(FindPropertyFunction(Upper(e.Name), '('), &e);
  }
}

TEST(PropertyFunctionTable, FindsNothingForOtherIdentifiers) {
  struct MissCase {
    const char* name;
    std::string_view identifier;
    // The character that follows the identifier in the text. Only an opening parenthesis makes a
    // call, so the first three cases fail although their names are in the table.
    char next;
  };
  // The rows with a parenthesis show that the whole name must match: Enthalp is one letter short
  // and EnthalpyX one too long. The row with the high byte is as long as Enthalpy and differs only
  // in its last byte, which is negative where char is signed.
  const MissCase cases[] = {
      {"not followed by (", "Enthalpy", ' '},
      {"at the end of the text", "enthalpy", '\0'},
      {"followed by =", "Enthalpy", '='},
      {"prefix of a name", "Enthalp", '('},
      {"name with a tail", "EnthalpyX", '('},
      {"built-in function", "SIN", '('},
      {"byte above 127", "Enthalp\xC9", '('},
      {"empty", "", '('},
  };
  for (const MissCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindPropertyFunction(c.identifier, c.next), nullptr);
  }
}

// The shared token constants name the same operations as the table.
TEST(PropertyFunctionTable, TokenConstantsAgreeWithTheTable) {
  struct TokenCase {
    const char* name;
    std::int32_t token;
    std::int32_t sub_code;
  };
  // Volume and Density share one token and are told apart by sub-code alone, as are T_sat and
  // P_sat. The plain sub-codes 2, 2 and 12 pick one member from each of the three large families.
  const TokenCase cases[] = {
      {"Temperature", kTokTemperature, 0},
      {"Pressure", kTokPressure, 0},
      {"Enthalpy", kTokEnthalpy, 0},
      {"IntEnergy", kTokIntEnergy, 0},
      {"Entropy", kTokEntropy, 0},
      {"Volume", kTokVolume, kSubVolume},
      {"Density", kTokVolume, kSubDensity},
      {"Quality", kTokQuality, 0},
      {"Viscosity", kTokStateFunction, 2},
      {"T_crit", kTokSubstanceConstant, 2},
      {"T_sat", kTokSaturation, kSubTSat},
      {"P_sat", kTokSaturation, kSubPSat},
      {"WetBulb", kTokWetBulb, 0},
      {"DewPoint", kTokDewPoint, 0},
      {"HumRat", kTokHumRat, 0},
      {"RelHum", kTokRelHum, 0},
      {"IntK", kTokSolidLiquidBrine, 12},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is both the trace label and the identifier looked up, so it must be spelled as
    // in the table, though letter case does not matter.
    const PropertyFunctionRec* e = FindPropertyFunction(c.name, '(');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Token, c.token);
    EXPECT_EQ(e->SubCode, c.sub_code);
  }
  for (const PropertyFunctionRec& e : PropertyFunctionTable()) {
    SCOPED_TRACE(std::string(e.Name));
    // Both bounds are inclusive. A new entry with a token outside them fails here, even if its
    // name has no row in the list above.
    EXPECT_GE(e.Token, kFirstPropertyToken);
    EXPECT_LE(e.Token, kLastPropertyToken);
  }
}

}  // namespace
}  // namespace kyv
