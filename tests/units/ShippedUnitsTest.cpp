// ShippedUnitsTest.cpp - the UNITS.TXT that ships with KYV: it loads
// cleanly, its factors agree with an independent reference and with exact
// definitions, and every unit text the property functions and unit rules
// write can be parsed with the dimensions it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "UnitsFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "units/UnitExpression.h"
#include "units/UnitsTable.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_TEST_UID {

// The reference factors have 15 significant digits (rounding up to 5e-15
// relative) and come from double arithmetic; Real's epsilon (1.1e-19) is
// far below either, so the reference's precision sets the bound.
constexpr Real kReferenceTolerance = 1e-14L;
// Factors written in UNITS.TXT with 20 digits, or a quotient of two such,
// are within a few Real roundings of the exact value.
constexpr Real kExactTolerance = 8 * std::numeric_limits<Real>::epsilon();

const UnitDims kNone = Dims({});
const UnitDims kTemperature = Dims({{'D', 1}});
const UnitDims kPressure = Dims({{'M', 1}, {'L', -1}, {'T', -2}});
const UnitDims kEnergy = Dims({{'M', 1}, {'L', 2}, {'T', -2}});
const UnitDims kAngle = Dims({{'A', 1}});

// Multiplying units adds their exponents, so this adds b's exponents scaled by `power`; -1 divides
// by b. Energy (M 1, L 2, T -2) times time to the -1 gives M 1, L 2, T -3, which is power. `a` is
// taken by value, so the shared constants passed in stay unchanged.
UnitDims Times(UnitDims a, const UnitDims& b, Real power = 1.0L) {
  for (int k = 0; k < kNumUnitDims; ++k) a[k] += power * b[k];
  return a;
}

// Loads the shipped table afresh before each test. A failed ASSERT in SetUp makes GoogleTest skip
// the test body, so the tests can rely on a table that loaded without error and holds at least one
// unit.
class ShippedUnitsTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    LoadUnitsFile(SourceDataFolder());
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    ASSERT_FALSE(G().UnitList.empty());
  }

  // Matches the name exactly, letter case included, and returns the first hit or null. The pointer
  // refers into G().UnitList, so it is valid only while that list is left unchanged.
  static const UnitDefRec* Find(const std::string& name) {
    for (const UnitDefRec& u : G().UnitList) {
      if (u.Name == name) return &u;
    }
    return nullptr;
  }

  // Parses `text`, expecting no error and `dims`.
  static void ExpectUnitText(const std::string& text, const UnitDims& dims) {
    SCOPED_TRACE("unit text " + text);
    // ErrorNo outlives a parse, so it is cleared first; otherwise an error from an earlier text
    // would be reported against this one.
    G().ErrorNo = 0;
    UnitDims parsed{};
    ParseUnitExpression(text, parsed);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    // Exponents are compared in their text form, which makes a failure show both sides in readable
    // form.
    EXPECT_EQ(DimsText(parsed), DimsText(dims));
  }
};

// name -> factor from UnitsReference.txt.
std::map<std::string, Real> ReadReference() {
  std::map<std::string, Real> factors;
  // If the file can't be opened, the loop below reads nothing and the map comes back empty; the
  // calling test asserts that it is not.
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) + "/UnitsReference.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) {
      fields.push_back(field);
    }
    // A row needs exactly four tab-separated fields: the unit name comes first and the factor
    // last. A bad row is recorded as a failure and skipped, so one run reports all bad rows.
    if (fields.size() != 4) {
      ADD_FAILURE() << "bad reference line: " << line;
      continue;
    }
    Real value = 0.0L;
    const std::string& text = fields[3];
    // from_chars reads a decimal point whatever the locale. If it fails, `value` keeps its 0 and
    // the row is still entered, but the failure has been recorded with its line.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << line;
    factors[fields[0]] = value;
  }
  return factors;
}

TEST_F(ShippedUnitsTest, FactorsAgreeWithTheIndependentReference) {
  const std::map<std::string, Real> reference = ReadReference();
  ASSERT_FALSE(reference.empty());
  std::set<std::string> seen;
  for (const UnitDefRec& unit : G().UnitList) {
    SCOPED_TRACE(unit.Name);
    seen.insert(unit.Name);
    const auto it = reference.find(unit.Name);
    if (it == reference.end()) {
      ADD_FAILURE() << "no reference factor";
      continue;
    }
    EXPECT_TRUE(RelativelyNear(unit.Factor, it->second, kReferenceTolerance));
  }
  for (const auto& [name, factor] : reference) {
    EXPECT_TRUE(seen.count(name)) << name << " is no longer in UNITS.TXT";
  }
}

TEST_F(ShippedUnitsTest, ExactDefinitions) {
  // The pound-force in newtons: 0.45359237 kg times 9.80665 m/s^2 is 4.4482216152605. Divided by
  // the square of the inch below it gives the psi, about 6894.757 Pa.
  const Real lbf = kPoundMass * 9.80665L;  // standard gravity, exact
  const Real inch = 0.0254L;
  // Among the dimension letters, D stands for temperature, N for amount of substance, A for angle
  // and C for electric current. A Debye is a charge times a length, that is ampere-second-metre,
  // hence L 1, T 1, C 1. The letter C is thus unrelated to the unit named "C", which is a
  // temperature.
  const struct {
    const char* name;
    Real factor;
    UnitDims dims;
  } cases[] = {
      {"ft", kFoot, Dims({{'L', 1}})},
      {"in", inch, Dims({{'L', 1}})},
      {"lbm", kPoundMass, Dims({{'M', 1}})},
      {"lb_m", kPoundMass, Dims({{'M', 1}})},
      {"lbf", lbf, Dims({{'M', 1}, {'L', 1}, {'T', -2}})},
      {"lb_f", lbf, Dims({{'M', 1}, {'L', 1}, {'T', -2}})},
      {"psi", lbf / (inch * inch), kPressure},
      {"psia", lbf / (inch * inch), kPressure},
      {"ksi", 1000.0L * lbf / (inch * inch), kPressure},
      {"atm", 101325.0L, kPressure},
      {"bar", 100000.0L, kPressure},
      {"MPa", 1e6L, kPressure},
      {"GPa", 1e9L, kPressure},
      {"Btu", 1055.05585262L, kEnergy},
      {"cal_th", 4.184L, kEnergy},
      {"kJ", 1000.0L, kEnergy},
      {"hr", 3600.0L, Dims({{'T', 1}})},
      {"lbmol", 1000.0L * kPoundMass, Dims({{'N', 1}})},
      {"kmol", 1000.0L, Dims({{'N', 1}})},
      // C and K share a factor, and so do F and R: a degree's size.
      {"C", 1.0L, kTemperature},
      {"K", 1.0L, kTemperature},
      {"F", 5.0L / 9.0L, kTemperature},
      {"R", 5.0L / 9.0L, kTemperature},
      {"deg", std::numbers::pi_v<Real> / 180.0L, kAngle},
      {"rad", 1.0L, kAngle},
      {"%", 0.01L, kNone},
      {"Debye", 1e-21L / 299792458.0L, Dims({{'L', 1}, {'T', 1}, {'C', 1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitDefRec* unit = Find(c.name);
    // The pointer is used right below, so a missing unit must end the test here; the remaining
    // rows are then not checked.
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(RelativelyNear(unit->Factor, c.factor, kExactTolerance));
    EXPECT_EQ(DimsText(unit->Dims), DimsText(c.dims));
  }
}

TEST_F(ShippedUnitsTest, ConversionsBetweenUnitSystems) {
  const Real hour = 3600.0L;
  // Each factor says how many `to` units make one `from` unit. The IT Btu gives 1055.05585262 J /
  // 0.45359237 kg = 2326 J/kg, or 2.326 kJ/kg. Per degree, a rankine is 5/9 K, so 2.326 * 9/5 =
  // 4.1868. The molar row has the same number because lbmol and kmol stand in the same ratio as
  // lb_m and kg. Temperatures count as differences here, so C to K is 1 with no offset.
  const struct {
    const char* name;
    const char* from;
    const char* to;
    Real factor;
  } cases[] = {
      // 1 Btu_IT/lb = 2.326 kJ/kg and 1 Btu_IT/lb-R = 4.1868 kJ/kg-K, both
      // exact by the definition of the IT Btu.
      {"specific energy", "Btu/lb_m", "kJ/kg", 2.326L},
      {"specific entropy", "Btu/lb_m-R", "kJ/kg-K", 4.1868L},
      {"molar entropy", "Btu/lbmol-R", "kJ/kmol-K", 4.1868L},
      {"pressure", "psia", "kPa", 6.894757293168361336722L},
      {"specific volume", "ft^3/lb_m", "m^3/kg",
       kFoot * kFoot * kFoot / kPoundMass},
      {"viscosity", "lb_m/ft-hr", "kg/m-s", kPoundMass / (kFoot * hour)},
      {"thermal diffusivity", "ft^2/hr", "m^2/s", kFoot * kFoot / hour},
      {"temperature difference", "R", "K", 5.0L / 9.0L},
      {"Celsius and kelvin", "C", "K", 1.0L},
      {"angle", "deg", "rad", std::numbers::pi_v<Real> / 180.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    Real factor = 0.0L;
    std::string text;
    GetUnitConversionFactor(c.from, c.to, factor, text);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_TRUE(RelativelyNear(factor, c.factor, kExactTolerance));
  }
}

// The dimensions of property kind `kind`'s unit text, per mass or per mole.
bool KindDims(std::int32_t kind, bool molar, UnitDims& dims) {
  const UnitDims mass = Dims({{'M', 1}});
  // The `molar` choice acts through `amount`; kinds built from `mass` instead, such as 9 and 16,
  // have the same dimensions on both bases.
  const UnitDims amount = molar ? Dims({{'N', 1}}) : mass;
  const UnitDims length = Dims({{'L', 1}});
  const UnitDims time = Dims({{'T', 1}});
  // These numbers have to follow the kinds that PropUnitsText knows. A kind without a case returns
  // false and leaves `dims` untouched, and the caller then skips it, so a new kind is not checked
  // until it gets a case here.
  switch (kind) {
    case 1:
    case 11:
    case 12:
      dims = kTemperature;
      return true;
    case 2:
    case 23:
    case 24:
      dims = kPressure;
      return true;
    case 3:
    case 4:
      // Per mass, the M of the energy cancels and L 2, T -2 is left; per mole, M stays and N -1
      // joins it.
      dims = Times(kEnergy, amount, -1);
      return true;
    case 5:
      dims = Times(Times(kEnergy, amount, -1), kTemperature, -1);
      return true;
    case 6:
      dims = Times(Times(kNone, length, 3), amount, -1);
      return true;
    case 7:
    case 13:
    case 14:
    case 102:
    case 103:
      dims = kNone;
      return true;
    case 9:
      dims = Times(Times(mass, length, -1), time, -1);
      return true;
    case 10:
      // Energy per time is M 1, L 2, T -3. Dividing by length and temperature leaves M 1, L 1, T
      // -3, D -1, the dimensions of W/m-K.
      dims =
          Times(Times(Times(kEnergy, time, -1), length, -1), kTemperature, -1);
      return true;
    case 15:
      dims = Times(amount, length, -3);
      return true;
    case 16:
      dims = Times(mass, time, -2);
      return true;
    case 17:  // molar mass on either basis
      dims = Dims({{'M', 1}, {'N', -1}});
      return true;
    case 18:
      dims = Times(length, time, -1);
      return true;
    case 19:
      dims = kAngle;
      return true;
    case 21:  // ohm-m
      // An ohm is a watt per square ampere: M 1, L 2, T -3, C -2. The extra metre raises L to 3.
      dims = Dims({{'M', 1}, {'L', 3}, {'T', -3}, {'C', -2}});
      return true;
    case 22:
      dims = Times(kNone, kTemperature, -1);
      return true;
    case 25:
      dims = Times(Times(kEnergy, time, -1), length, -1);
      return true;
    default:
      return false;
  }
}

// Every combination of the unit-system choices.
std::vector<UnitInfoRec> AllUnitSystems() {
  // The product, 128, must match the choices passed to `take` below, factor for factor. With a
  // field missing here, some of its combinations would not be produced.
  constexpr int kCombinations = 2 * 2 * 2 * 4 * 2 * 2;
  std::vector<UnitInfoRec> systems;
  for (int code = 0; code < kCombinations; ++code) {
    int rest = code;
    // Peels the lowest digit off a mixed-radix number, so each code gives a different combination.
    // Code 13 gives Units 1 (rest 6), Specific 0 (rest 3), TUnits 1 (rest 1), PUnits 1 (rest 0),
    // then EUnits 0 and Trig 0.
    const auto take = [&rest](int choices) {
      const int choice = rest % choices;
      rest /= choices;
      return static_cast<std::uint8_t>(choice);
    };
    UnitInfoRec info;
    info.Units = take(2);
    info.Specific = take(2);
    info.TUnits = take(2);
    info.PUnits = take(4);
    info.EUnits = take(2);
    info.Trig = take(2);
    systems.push_back(info);
  }
  return systems;
}

TEST_F(ShippedUnitsTest, EveryPropertyUnitTextParses) {
  int checked = 0;
  for (const UnitInfoRec& info : AllUnitSystems()) {
    // PropUnitsText is passed just the kind, so the unit system has to be set here before it is
    // called.
    G().UnitInfo = info;
    SCOPED_TRACE(UnitSystemText(info));
    for (std::int32_t kind = 1; kind <= 103; ++kind) {
      UnitDims dims{};
      const std::string text = PropUnitsText(kind);
      // Some kinds have no unit text and others no entry in KindDims; neither can be compared, so
      // they don't count as checked.
      if (text.empty() || !KindDims(kind, info.Specific == Molar, dims)) {
        continue;
      }
      SCOPED_TRACE("kind " + std::to_string(kind));
      ExpectUnitText(text, dims);
      ++checked;
    }
  }
  // Guards against a loop that passes because it skipped nearly everything. KindDims covers 25
  // kinds, so 128 systems allow at most 3200 checks.
  EXPECT_GT(checked, 1000);
}

// The unit lists offered at start: each entry a unit the table knows, in
// the list's order (ignoring case).
TEST_F(ShippedUnitsTest, DefaultUnitListsHoldKnownUnitsInOrder) {
  for (const char* name : {"SI_DefaultUnits.unt", "Eng_DefaultUnits.unt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(SourceDataFolder()) + "/" + name);
    ASSERT_TRUE(in) << name;
    std::vector<std::string> entries;
    for (std::string line; std::getline(in, line);) entries.push_back(line);
    EXPECT_GT(entries.size(), 20u);
    for (const std::string& entry : entries) {
      SCOPED_TRACE(entry);
      // An empty text parses without error as a dimensionless unit, so a blank line in the list
      // would slip through the parse below.
      ASSERT_FALSE(entry.empty());
      G().ErrorNo = 0;
      UnitDims parsed{};
      ParseUnitExpression(entry, parsed);
      EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    }
    const auto lower = [](std::string t) {
      for (char& c : t) c = static_cast<char>(std::tolower(c));
      return t;
    };
    // Only a pair in the wrong order fails; two equal neighbours still count as sorted.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [&](const std::string& a, const std::string& b) {
                                 return lower(a) < lower(b);
                               }));
  }
}

TEST_F(ShippedUnitsTest, UnitTextsOfTheUnitRulesParse) {
  const UnitDims length = Dims({{'L', 1}});
  const UnitDims time = Dims({{'T', 1}});
  const UnitDims conductivity =
      Dims({{'M', 1}, {'L', 1}, {'T', -3}, {'D', -1}});
  const UnitDims viscosity = Dims({{'M', 1}, {'L', -1}, {'T', -1}});
  // In kJ/kg-K the mass of the energy cancels against the kg, so no M is left. The molar form
  // below divides by N and keeps its M.
  const UnitDims per_mass_k = Dims({{'L', 2}, {'T', -2}, {'D', -1}});
  const UnitDims per_mole_k =
      Dims({{'M', 1}, {'L', 2}, {'T', -2}, {'D', -1}, {'N', -1}});
  const UnitDims molar_mass = Dims({{'M', 1}, {'N', -1}});
  // Several spellings of one unit appear side by side, such as lbm and lb_m or deg and degrees,
  // because each has to parse by itself. Just the dimensions are compared, so C, K, F and R all
  // expect the same result, and so do "-", "%" and "dim".
  const struct {
    const char* text;
    UnitDims dims;
  } cases[] = {
      {"J/kg-K", per_mass_k},
      {"kJ/kg-K", per_mass_k},
      {"J/kmol-K", per_mole_k},
      {"kJ/kmol-K", per_mole_k},
      {"Btu/lbm-R", per_mass_k},
      {"Btu/lbmol-R", per_mole_k},
      {"kJ/kg-C", per_mass_k},
      {"kJ/mol-K", per_mole_k},
      {"kg/m-s", viscosity},
      {"lb_m/ft-hr", viscosity},
      {"W/m-K", conductivity},
      {"Btu/hr-ft-R", conductivity},
      {"Btu/hr-ft-F", conductivity},
      {"W/K", Dims({{'M', 1}, {'L', 2}, {'T', -3}, {'D', -1}})},
      {"m/s", Times(length, time, -1)},
      {"ft/s", Times(length, time, -1)},
      {"N/m", Dims({{'M', 1}, {'T', -2}})},
      {"lbf/ft", Dims({{'M', 1}, {'T', -2}})},
      {"1/K", Dims({{'D', -1}})},
      {"1/R", Dims({{'D', -1}})},
      {"kPa", kPressure},
      {"bar", kPressure},
      {"Pa", kPressure},
      {"MPa", kPressure},
      {"psia", kPressure},
      {"atm", kPressure},
      {"GPa", kPressure},
      {"ksi", kPressure},
      {"m^2/s", Dims({{'L', 2}, {'T', -1}})},
      {"ft^2/hr", Dims({{'L', 2}, {'T', -1}})},
      {"kg/kmol", molar_mass},
      {"lbm/lbmol", molar_mass},
      {"lb_m/lbmol", molar_mass},
      {"Debye", Dims({{'L', 1}, {'T', 1}, {'C', 1}})},
      {"K", kTemperature},
      {"R", kTemperature},
      {"C", kTemperature},
      {"F", kTemperature},
      {"m", length},
      {"ft", length},
      {"hr", time},
      {"-", kNone},
      {"%", kNone},
      {"dim", kNone},
      {"rad", kAngle},
      {"deg", kAngle},
      {"degrees", kAngle},
      {"radians", kAngle},
      {"ohm-m", Dims({{'M', 1}, {'L', 3}, {'T', -3}, {'C', -2}})},
      {"ohm-ft", Dims({{'M', 1}, {'L', 3}, {'T', -3}, {'C', -2}})},
      {"W/m", Dims({{'M', 1}, {'L', 1}, {'T', -3}})},
      {"Btu/hr-ft", Dims({{'M', 1}, {'L', 1}, {'T', -3}})},
      {"kJ/K", Dims({{'M', 1}, {'L', 2}, {'T', -2}, {'D', -1}})},
      {"m^3/kg", Dims({{'L', 3}, {'M', -1}})},
      {"ft^3/lbmol", Dims({{'L', 3}, {'N', -1}})},
      {"kg/m^3", Dims({{'M', 1}, {'L', -3}})},
      {"lbmol/ft^3", Dims({{'N', 1}, {'L', -3}})},
  };
  for (const auto& c : cases) ExpectUnitText(c.text, c.dims);
}

TEST_F(ShippedUnitsTest, TableIsOrderedForTheConversionDialog) {
  // The dialog derives units from these dimension names, trailing blank
  // included, and lists a dimension each time the name changes.
  std::set<std::string> names;
  for (const UnitDefRec& u : G().UnitList) names.insert(u.DimName);
  for (const char* needed :
       {"Length ", "Area ", "Volume ", "Velocity ", "Power ", "Energy "}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
  // Holds the dimension names whose run of units has ended. In the order Length, Area, Length, the
  // step to Area puts Length in the set, and the step back to Length finds it there and fails. A
  // dimension split like this would be listed twice in the dialog.
  std::set<std::string> finished;
  std::set<std::string> unit_names;
  const auto& list = G().UnitList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].Name);
    // Uniqueness is checked on UCName rather than Name, because unit lookup ignores letter case.
    // With two entries of one name, the result of a lookup would depend on the search direction.
    EXPECT_TRUE(unit_names.insert(list[i].UCName).second) << "duplicate";
    EXPECT_FALSE(list[i].DimName.empty());
    if (i > 0 && list[i].DimName != list[i - 1].DimName) {
      finished.insert(list[i - 1].DimName);
      EXPECT_FALSE(finished.count(list[i].DimName)) << "split dimension";
    }
  }
}

}  // namespace
}  // namespace kyv
