// PropertyFunctionTable.cpp - the property function table, fixed at
// compile time.
#include "core/catalog/PropertyFunctionTable.h"

#include <array>
#include <cassert>
#include <iterator>

#include "platform/FixedText.h"

namespace kyv {
namespace {

// One entry as the table is written.
struct Row {
  // Rows are filled by position. Since sub_code and help are both plain integers, swapping them in
  // a row still compiles and no check below notices.
  std::string_view name;
  std::int32_t inputs;
  std::uint8_t token;
  std::int32_t sub_code;
  std::int32_t help;
  // May be empty, as for TotalThermalExp, which has no result stem.
  std::string_view stem;  // with its trailing "@"
  // One digit per class, in field order: real fluids, ideal gases, brines,
  // moist air, NASA gases, solids and liquids; "1" = offered.
  std::string_view classes;
};

}  // namespace

// In catalogue order, not alphabetical.
static constexpr Row kPropertyFunctionTableRows[] = {
    {"MolarMass", 0, 217, 1, 180, "MW@", "110011"},
    {"Temperature", 2, 209, 0, 140, "T@", "110110"},
    {"Pressure", 2, 210, 0, 136, "P@", "110010"},
    {"Density", 2, 214, 2, 142, "rho@", "111111"},
    {"Volume", 2, 214, 1, 141, "v@", "111111"},
    {"Enthalpy", 2, 211, 0, 132, "h@", "111111"},
    {"IntEnergy", 2, 212, 0, 135, "u@", "111101"},
    {"Entropy", 2, 213, 0, 133, "s@", "110111"},
    {"Quality", 2, 215, 0, 137, "x@", "100000"},
    {"Conductivity", 2, 216, 3, 130, "k@", "111101"},
    {"SpecHeat", 2, 216, 1, 139, "cp@", "111111"},
    {"Viscosity", 2, 216, 2, 144, "mu@", "111101"},
    {"WetBulb", 3, 219, 0, 143, "wb@", "000100"},
    {"DewPoint", 3, 220, 0, 131, "dp@", "000100"},
    {"HumRat", 3, 221, 0, 134, "omega@", "000100"},
    {"RelHum", 3, 222, 0, 138, "rh@", "000100"},
    {"T_crit", 0, 217, 2, 198, "TC@", "110000"},
    {"P_crit", 0, 217, 3, 199, "PC@", "110000"},
    {"v_crit", 0, 217, 4, 200, "vC@", "110000"},
    {"isIdealGas", 0, 217, 5, 327, "IDEAL@", "000000"},
    {"Prandtl", 2, 216, 4, 326, "Pr@", "111100"},
    {"SoundSpeed", 2, 216, 5, 367, "SS@", "110010"},
    {"SurfaceTension", -1, 216, 6, 333, "sigma@", "100001"},
    {"VolExpCoef", 2, 216, 7, 347, "beta@", "100011"},
    {"Cp", 2, 216, 8, 366, "cp@", "111111"},
    {"Cv", 2, 216, 9, 365, "cv@", "110101"},
    {"AcentricFactor", 0, 217, 6, 394, "omega@", "110000"},
    {"Fugacity", 2, 216, 10, 407, "f@", "110010"},
    {"T_triple", 0, 217, 7, 445, "T_Triple@", "100000"},
    {"Dipole", 0, 217, 8, 455, "D@", "110000"},
    {"T_sat", -2, 218, 1, 458, "T_sat@", "100000"},
    {"P_sat", -1, 218, 2, 457, "P_sat@", "100001"},
    {"Enthalpy_fusion", 0, 217, 9, 474, "HF@", "110001"},
    {"ek_LJ", 0, 217, 10, 532, "ek@", "110000"},
    {"sigma_LJ", 0, 217, 11, 533, "sigma@", "110000"},
    {"Phase$", -2, 216, 11, 158, "P$@", "100001"},
    {"FreezingPt", -2, 223, 1, 612, "T_F@", "001001"},
    {"CompressibilityFactor", 2, 216, 12, 158, "Z@", "110110"},
    {"FluidType$", 0, 217, 12, 639, "FLUIDTYPE$@", "111111"},
    {"ElectricalResistivity", 1, 223, 2, 642, "rho_e@", "000001"},
    {"LinearExpCoef", 1, 223, 3, 643, "alpha@", "000001"},
    {"TotalThermalExp", 1, 223, 4, 644, "", "000001"},
    {"YoungsModulus", 1, 223, 5, 645, "E@", "000001"},
    {"PoissonsRatio", 1, 223, 6, 646, "NU@", "000001"},
    {"UltimateStress", 1, 223, 7, 647, "Su@", "000001"},
    {"YieldStress", 1, 223, 8, 648, "Sy@", "000001"},
    {"Emissivity", 1, 223, 9, 649, "epsilon@", "000001"},
    {"NormalBoilingPt", 0, 217, 13, 641, "T_nb@", "100001"},
    {"Enthalpy_vaporization", 1, 223, 10, 640, "DELTAh_vap@", "100001"},
    {"MolarMass_soln", 1, 223, 11, 653, "MW@", "001000"},
    {"IsentropicExponent", 2, 216, 13, 654, "K_s@", "110010"},
    {"Debye_T", 0, 217, 14, 0, "Debye_T@", "000001"},
    {"IntK", 2, 223, 12, 677, "IntK@", "000001"},
    {"MassFraction", 2, 223, 13, 701, "MassFraction@", "000000"},
    {"Enthalpy_formation", 0, 217, 15, 704, "h_ref@", "010001"},
    {"HigherHeatingValue", 0, 217, 16, 705, "HigherHeatingValue@", "010011"},
    {"LowerHeatingValue", 0, 217, 17, 706, "LowerHeatingValue@", "010011"},
    {"ThermalDiffusivity", 2, 216, 14, 711, "alpha@", "111101"},
    {"KinematicViscosity", 2, 216, 15, 712, "nu@", "111001"},
};
// The row array takes its size from its initializer, so adding or removing a row without changing
// kNumPropertyFunctions stops the build. Entry numbers follow row order, so a row inserted in the
// middle renumbers all those after it.
static_assert(std::size(kPropertyFunctionTableRows) == kNumPropertyFunctions);

// Checks at compile time what the table builder below takes for granted, so a mistyped row breaks
// the build instead of giving a wrong entry at run time.
static constexpr bool RowsAreWellFormed() {
  for (const Row& r : kPropertyFunctionTableRows) {
    // The upper-case copies are stored with this capacity. "Enthalpy_vaporization" has exactly 21
    // characters and just fits; a longer name needs a larger kPropertyNameCapacity.
    if (r.name.empty() || r.name.size() > kPropertyNameCapacity) return false;
    if (r.stem.size() > kResultStemCapacity) return false;
    // The empty test comes first because back() on an empty view is undefined.
    if (!r.stem.empty() && r.stem.back() != '@') return false;
    // The builder reads classes[0] to classes[5] without checking the length.
    if (r.classes.size() != 6) return false;
    for (char c : r.classes) {
      if (c != '0' && c != '1') return false;
    }
  }
  return true;
}
static_assert(RowsAreWellFormed());

// Storage behind the UpperName views.
static constexpr auto kPropertyFunctionTableUpperNames =
    UpperNamesOf<kPropertyNameCapacity>(kPropertyFunctionTableRows);

// Builds the public records from the rows during compilation, so the table needs no start-up code
// and can be used from any other static initializer. The text fields are views of string literals
// and of the static upper-case names, so copies of a record stay valid for the whole run.
static constexpr auto kPropertyFunctionTableTable = [] {
  std::array<PropertyFunctionRec, kNumPropertyFunctions> table{};
  for (int i = 0; i < kNumPropertyFunctions; ++i) {
    const Row& r = kPropertyFunctionTableRows[i];
    PropertyFunctionRec& e = table[i];
    e.Name = r.name;
    // The length comes from the original name because upper-casing keeps it and the storage behind
    // it has a fixed capacity; a view of the full capacity would take in the unused tail and never
    // match a shorter identifier.
    e.UpperName = std::string_view(kPropertyFunctionTableUpperNames[i].data(),
                                   r.name.size());
    e.NInputs = r.inputs;
    e.HelpContext = r.help;
    e.Token = r.token;
    e.SubCode = r.sub_code;
    e.ResultStem = r.stem;
    // Each digit becomes one flag. WetBulb's "000100" sets ForAirH2O alone, and isIdealGas's
    // "000000" sets none, though FindPropertyFunction still finds it by name.
    e.ForRealFluids = r.classes[0] == '1';
    e.ForIdealGases = r.classes[1] == '1';
    e.ForBrines = r.classes[2] == '1';
    e.ForAirH2O = r.classes[3] == '1';
    e.ForNASA = r.classes[4] == '1';
    e.ForIncompressible = r.classes[5] == '1';
  }
  return table;
}();

}  // namespace kyv

std::span<const kyv::PropertyFunctionRec, kyv::kNumPropertyFunctions>
kyv::PropertyFunctionTable() {
  return kPropertyFunctionTableTable;
}

// Number 1 is MolarMass and 59 is KinematicViscosity. The range is a precondition: the assert
// vanishes when NDEBUG is defined, and the array index itself is not checked.
const kyv::PropertyFunctionRec& kyv::PropertyFunction(int number) {
  assert(number >= 1 && number <= kNumPropertyFunctions &&
         "property function number out of range");
  return kPropertyFunctionTableTable[number - 1];
}

// Scans the table from the start, since its order is not alphabetical and offers no shortcut. The
// returned pointer refers to the static table, so it stays valid and must not be freed.
const kyv::PropertyFunctionRec* kyv::FindPropertyFunction(
    std::string_view identifier, char next) {
  // Lets a plain variable share a function's name: "Density" followed by "=" gives nullptr,
  // "density" followed by "(" gives entry 4.
  if (next != '(') return nullptr;
  for (const PropertyFunctionRec& e : kPropertyFunctionTableTable) {
    // Compares the whole identifier, so "Enthalpy" does not match Enthalpy_fusion.
    if (EqualsNoCase(identifier, e.UpperName)) return &e;
  }
  return nullptr;
}
