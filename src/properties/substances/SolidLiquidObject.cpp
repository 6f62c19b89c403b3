// SolidLiquidObject.cpp - properties of solids and liquids read from
// their lookup tables.
#include "properties/substances/SolidLiquidObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Reads properties of solids and liquids from a lookup table whose rows run over temperature in SI
// units, and from a column of constants in the same table. A tabulated property passes through
// GetLookupTable, GetTRange, CheckT and InterpolateV in that order, since each uses members set by
// the one before; the result is then converted to the user's units and, on a molar basis,
// multiplied by the molar mass. Internal energy, entropy and intK are extrapolated beyond their
// range, while the other tabulated properties are held at the nearest end. Enthalpy, Prandtl,
// ThermalDiffusivity and KinematicViscosity are combined from these results.
constexpr std::size_t kWarningCapacity = 255;
constexpr std::int32_t kHelpTableInputs = 397;
// Allowance for a column with a single row: with data at 298.15 K alone, 298.2 K is accepted
// without a warning and 299 K is not.
constexpr Real kSinglePointTolerance = 0.1L;  // [K]
constexpr std::int32_t kNoKind = 0;
constexpr std::int32_t kSolidLiquidObjectKindT = 1;

// " " and the temperature units, built by appending: GCC 12's restrict
// check trips on a literal + string here.
std::string UnitsAfterBlank() {
  std::string text(1, ' ');
  text.append(PropUnitsText(kSolidLiquidObjectKindT));
  return text;
}

constexpr std::int32_t kSolidLiquidObjectKindP = 2;
constexpr std::int32_t kSolidLiquidObjectKindEnergy = 3;
constexpr std::int32_t kKindEntropy = 5;
constexpr std::int32_t kSolidLiquidObjectKindVolume = 6;

// How a result changes on a molar basis.
enum class MolarRule { Unchanged, Times, TimesWhenPositive };

// Describes how one tabulated property is checked, found, named in messages, converted and put on
// a molar basis, so that Tabulated and Integrated need no code per property.
struct TableColumnRule {
  const char* check;    // input check name, null for none
  const char* column;   // column name
  const char* name833;  // property in error 833
  const char* warning;  // property in the range warning
  std::int32_t kind;    // FromSIUnits kind
  MolarRule molar;
};

// In the order of TableProperty.
constexpr std::array<TableColumnRule, 19> kColumnRules{{
    {"Density or Volume", "rho", "Density", "density",
     kSolidLiquidObjectKindVolume, MolarRule::Times},
    {"Cp, Cv, or SpecHeat", "c", "Specific heat", "specific heat", kKindEntropy,
     MolarRule::TimesWhenPositive},
    {nullptr, "k", "Thermal conductivity", "thermal conductivity", 10,
     MolarRule::Unchanged},
    {"Viscosity", "mu", "Viscosity", "viscosity", 9, MolarRule::Unchanged},
    {"P_sat", "Pv", "Saturation pressure", "saturation pressure",
     kSolidLiquidObjectKindP, MolarRule::Unchanged},
    {"SurfaceTension", "sigma", "Surface tension", "surface tension", 16,
     MolarRule::Unchanged},
    {"ElectricalResistivity", "rho_e", "Electrical resistivity",
     "electrical resistivity", 21, MolarRule::Unchanged},
    {"VolExpCoef", "beta", "Volumetric expansion coefficie",
     "volumetric expansion coefficie", 22, MolarRule::Unchanged},
    {"LinearExpCoef", "alpha", "Linear expansion coefficient",
     "linear expansion coefficient", 22, MolarRule::Unchanged},
    {"TotalThermalExp", "DELTAL\\L_293", "Total thermal expansion",
     "TotalThermalExp", kNoKind, MolarRule::Unchanged},
    {"YoungsModulus", "E", "Youngs Modulus", "Youngs Modulus", 23,
     MolarRule::Unchanged},
    {"PoissonsRatio", "nu", "PoissonsRatio", "PoissonsRatio", kNoKind,
     MolarRule::Unchanged},
    {"UltimateStress", "Su", "UltimateStress", "UltimateStress", 24,
     MolarRule::Unchanged},
    {"YieldStress", "Sy", "YieldStress", "YieldStress", 24,
     MolarRule::Unchanged},
    {"Emissivity", "epsilon", "Emissivity", "Emissivity", kNoKind,
     MolarRule::Unchanged},
    {"Enthalpy_vaporization", "DELTAH_vap", "Enthalpy_vaporization",
     "Enthalpy_vaporization", kSolidLiquidObjectKindEnergy, MolarRule::Times},
    {"IntEnergy", "u", "Specific internal energy", "specific internal energy",
     kSolidLiquidObjectKindEnergy, MolarRule::Times},
    {"Entropy", "s", "Specific entropy", "specific entropy", kKindEntropy,
     MolarRule::Times},
    {"IntK", "intK", "IntK", "intK", 25, MolarRule::Unchanged},
}};

// The enum value is the array index, so a property added to TableProperty needs its row at the
// same position in kColumnRules.
const TableColumnRule& Rule(TableProperty p) {
  return kColumnRules[static_cast<std::size_t>(p)];
}

std::string Number(Real x) { return FormatValue(DecForm{DecStyle::Auto, 3}, x); }

// Takes its argument by value because FromSIUnits changes it in place; the caller's SI limit stays
// as it was.
Real UserTemperature(Real TK) {
  FromSIUnits(kSolidLiquidObjectKindT, TK);
  return TK;
}

bool SolidLiquidObjectMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

// The text is cut to 255 characters and also left in the global error text, without an error being
// set.
void Warn(const std::string& text) {
  const std::string cut = text.substr(0, kWarningCapacity);
  G().ErrorText = cut;
  AddWarning(cut);
}

// An empty cell holds the marker kNoValue, and the test for it is an exact comparison.
bool HasValue(Real v) { return v != kNoValue; }

// Puts the object's inputs back on every path.
class InputsGuard {
 public:
  // Copies the input count and codes so a method can change them to call its siblings. Enthalpy
  // relies on this, as it has several early returns while they are changed.
  explicit InputsGuard(PropertyObject& o)
      : o_(o), n_(o.NIndVar), codes_(o.VarType) {}
  InputsGuard(const InputsGuard&) = delete;
  InputsGuard& operator=(const InputsGuard&) = delete;
  ~InputsGuard() {
    o_.NIndVar = n_;
    o_.VarType = codes_;
  }

 private:
  // Held by reference, so the guard must not outlive the object.
  PropertyObject& o_;
  std::int32_t n_;
  VarTypeArray codes_;
};

}  // namespace

SolidLiquidObject::SolidLiquidObject() {
  IncompressibleSubstances().UsesSystemLibrary = true;
}

bool SolidLiquidObject::GetLookupTable() {
  // ExternalStrNo counts from 1, and names and files are parallel lists. Lists of unequal length
  // are treated as if the substance were not listed.
  const IncompressibleList& list = IncompressibleSubstances();
  const auto& names = list.names;
  const bool listed =
      ExternalStrNo >= 1 &&
      ExternalStrNo <= static_cast<std::int32_t>(names.size()) &&
      names.size() == list.files.size();
  // For a number of 0 this wraps to a huge index, but it is used just when listed is true.
  const auto i = static_cast<std::size_t>(ExternalStrNo - 1);
  SubstanceName = listed ? names[i].substr(0, kNameCapacity) : std::string();
  TableName = SubstanceName + ".LKT";
  // Cleared before the search, so a failure does not leave the table of an earlier call in place.
  aLookupFileHndl = nullptr;
  if (!listed) {
    SetError(kErrLookupNotFound, TableName);
    return false;
  }
  LookupFileRec* file = nullptr;
  // Failure has two forms, an error already set and a null file without one; the second gets its
  // error here.
  FindLookupTable(list.files[i].string(), file);
  if (HasError()) return false;
  if (file == nullptr) {
    SetError(kErrLookupNotFound, TableName);
    return false;
  }
  aLookupFileHndl = file;
  NRows = file->NRows;
  return true;
}

bool SolidLiquidObject::GetTRange(const char* col, const char* prop,
                                  Real& Tmin, Real& Tmax) {
  const std::string column = std::string(col).substr(0, kNameCapacity);
  const std::string name = std::string(prop).substr(0, kNameCapacity);
  // Kept for InterpolateV, which names the property in its own error.
  ColumnProp = name;
  // Set again below just when the column itself is absent. Expansion uses it to tell that case
  // from a column without values or a table without temperatures, which give the same error
  // number.
  ColumnMissing = false;
  TColumnDataHndl = nullptr;
  for (const ColumnDataRec& c : aLookupFileHndl->Columns) {
    // The temperature column must be named exactly T, whereas the property column is matched
    // without regard to case.
    if (c.theColumnName == "T") {
      TColumnDataHndl = &c;
      break;
    }
  }
  if (TColumnDataHndl == nullptr) {
    SetError(kErrTableNoData, "Temperature", SubstanceName);
    return false;
  }
  aColumnDataHndl = nullptr;
  for (const ColumnDataRec& c : aLookupFileHndl->Columns) {
    if (EqualsNoCase(c.theColumnName, column)) {
      aColumnDataHndl = &c;
      break;
    }
  }
  if (aColumnDataHndl == nullptr) {
    ColumnMissing = true;
    SetError(kErrTableNoData, name, SubstanceName);
    Tmin = 0.0L;
    Tmax = 0.0L;
    return false;
  }
  const auto& T = TColumnDataHndl->theData;
  const auto& V = aColumnDataHndl->theData;
  // Limited by the shortest of the three lengths, so a short column is not read past its end. A
  // negative row count becomes 0.
  const std::size_t rows =
      std::min({static_cast<std::size_t>(std::max(NRows, 0)), T.size(),
                V.size()});
  bool found = false;
  for (std::size_t r = 0; r < rows; ++r) {
    // The range covers rows where both cells hold values, first to last, which takes the
    // temperatures to be ascending. With T = 250, 300, 350 and values empty, 2, 3 the range is 300
    // to 350.
    if (!HasValue(V[r]) || !HasValue(T[r])) continue;
    if (!found) Tmin = T[r];
    Tmax = T[r];
    found = true;
  }
  if (!found) {
    SetError(kErrTableNoData, name, SubstanceName);
    return false;
  }
  return true;
}

void SolidLiquidObject::CheckT(const char* prop, Real Tmin, Real Tmax,
                               Real Tin, Real& TK) {
  // TK starts as the user's temperature and leaves as the SI temperature to interpolate at,
  // clamped to the range unless the call is only being checked.
  TK = Tin;
  // The tables are in SI and the temperature is the user's, also while the
  // compiler checks the call; so are the ones the warnings show.
  const PropertyConversion converted(true);
  ToSIUnits(kSolidLiquidObjectKindT, TK);
  // No warnings and no clamping while checking. InterpolateV copes with a temperature outside the
  // range by taking the end value.
  if (Checking) return;
  const std::string head = "The temperature supplied to determine the " +
                           std::string(prop) + " of " + SubstanceName +
                           " is " + Number(Tin);
  if (Tmin == Tmax) {
    // Within the tolerance TK is left unchanged; InterpolateV finds the single row on one side and
    // returns its value.
    if (std::fabs(TK - Tmin) <= kSinglePointTolerance) return;
    TU = UnitsAfterBlank();
    const std::string T0 = Number(UserTemperature(Tmin)) + TU;
    Warn(head + TU + ".  Data are only available at " + T0 +
         ".  The temperature has been set to " + T0 + ".");
    TK = Tmin;
    return;
  }
  if (TK >= Tmin && TK <= Tmax) return;
  // The limit on the side where the temperature lies becomes the temperature used, and both limits
  // themselves are within the range.
  const Real Tb = TK < Tmin ? Tmin : Tmax;
  TU = UnitsAfterBlank();
  Warn(head + TU + ".  The allowable range is " +
       Number(UserTemperature(Tmin)) + TU + " to " +
       Number(UserTemperature(Tmax)) + TU +
       ".  The temperature has been set to " + Number(UserTemperature(Tb)) +
       TU + ".");
  TK = Tb;
}

Real SolidLiquidObject::InterpolateV(Real TK) {
  // Between the nearest rows on either side that hold values: a gap inside
  // the column's range must not pull the value towards the empty marker.
  const auto& T = TColumnDataHndl->theData;
  // Reads whichever column GetTRange selected last, so no other property may be looked up between
  // the two calls.
  const auto& V = aColumnDataHndl->theData;
  const std::size_t rows =
      std::min({static_cast<std::size_t>(std::max(NRows, 0)), T.size(),
                V.size()});
  const std::size_t none = rows;
  std::size_t below = none;
  std::size_t above = none;
  for (std::size_t r = 0; r < rows; ++r) {
    if (!HasValue(V[r]) || !HasValue(T[r])) continue;
    // Keeps the last filled row at or below TK, while the next line keeps the first at or above
    // it. With 300 K -> 10, 320 K empty and 340 K -> 14, a TK of 330 K gives 10 + 4 * 30 / 40 =
    // 13.
    if (T[r] <= TK) below = r;
    if (T[r] >= TK && above == none) above = r;
  }
  if (below == none && above == none) {
    SetError(kErrTableNoData, ColumnProp, SubstanceName);
    return kNoProperty;
  }
  // Below the first filled row its value is used as it stands, and likewise the last one above the
  // range.
  if (below == none) return V[above];
  // Equal temperatures occur when TK hits a row or a temperature is repeated. Returning here
  // avoids dividing by zero, and of repeated rows the later one counts.
  if (above == none || T[above] == T[below]) return V[below];
  return V[below] +
         (V[above] - V[below]) * (TK - T[below]) / (T[above] - T[below]);
}

bool SolidLiquidObject::Check0Input(const char* name) {
  Globals& g = G();
  g.NextHelpContext = 0;
  // Constants take no arguments. The help context is first reset to 0 so that one from an earlier
  // error does not remain.
  if (NIndVar <= 0) return true;
  SetError(kErrTableNoArguments, name, SubstanceName);
  g.NextHelpContext = kHelpTableInputs;
  return false;
}

bool SolidLiquidObject::Check1Input(const char* name) {
  Globals& g = G();
  g.NextHelpContext = 0;
  // A count of 0 also passes when the first code is temperature, so the code decides and not the
  // count alone.
  if (NIndVar <= 1 && VarType[0] == kInT) return true;
  SetError(kErrTableTemperatureOnly, name, SubstanceName);
  g.NextHelpContext = kHelpTableInputs;
  return false;
}

// Returns the value in row n, counted from 1, of the CONSTANTS column. It loads the table itself,
// so it can be called before any other step; an empty cell or a row beyond the table gives an
// error naming prop.
Real SolidLiquidObject::GetConstant(std::int32_t n, const char* prop) {
  if (!GetLookupTable()) return kNoProperty;
  for (const ColumnDataRec& c : aLookupFileHndl->Columns) {
    if (!EqualsNoCase(c.theColumnName, "CONSTANTS")) continue;
    const auto row = static_cast<std::size_t>(n - 1);
    if (n >= 1 && n <= NRows && row < c.theData.size() &&
        HasValue(c.theData[row]))
      return c.theData[row];
    break;
  }
  SetError(kErrTableNoData, prop, SubstanceName);
  return kNoProperty;
}

Real SolidLiquidObject::CheckMolar(const char* prop, Real v) {
  if (!SolidLiquidObjectMolarBasis()) return v;
  // Row 1 of the constants holds the molar mass. A value per kg times M becomes one per kmol:
  // 0.001 m^3/kg with M = 18 gives 0.018 m^3/kmol. Without a positive M there is an error.
  const Real M = GetConstant(1, "MolarMass");
  if (M > 0.0L) return v * M;
  SetError(kErrTableNoMolarMass, SubstanceName, prop);
  return kNoProperty;
}

Real SolidLiquidObject::TabulatedSI(TableProperty p,
                                    const PropInfoItems& Value) {
  const TableColumnRule& s = Rule(p);
  if (!GetLookupTable()) return kNoProperty;
  // Conductivity has no check name, so its inputs are not tested and Value[0] is taken as the
  // temperature.
  if (s.check != nullptr && !Check1Input(s.check)) return kNoProperty;
  Real Tmin = 0.0L;
  Real Tmax = 0.0L;
  if (!GetTRange(s.column, s.name833, Tmin, Tmax)) return kNoProperty;
  Real TK = 0.0L;
  // Value[0] is still in the user's units while Tmin and Tmax are SI; CheckT brings them together.
  CheckT(s.warning, Tmin, Tmax, Value[0], TK);
  return InterpolateV(TK);
}

Real SolidLiquidObject::Tabulated(TableProperty p, const PropInfoItems& Value) {
  const TableColumnRule& s = Rule(p);
  // Kept in SI up to here so that VolumeSI and Integrated can use TabulatedSI without undoing a
  // unit or molar conversion.
  Real v = TabulatedSI(p, Value);
  if (HasError()) return kNoProperty;
  // The result is the user's whatever the call found.
  if (s.kind != kNoKind) FromSIUnits(s.kind, v, PropertyUnitsInForce());
  if (s.molar == MolarRule::Times ||
      (s.molar == MolarRule::TimesWhenPositive && v > 0.0L))
    v = CheckMolar(s.name833, v);
  return v;
}

Real SolidLiquidObject::VolumeSI(const PropInfoItems& Value) {
  const Real rho = TabulatedSI(TableProperty::Density, Value);
  if (HasError()) return kNoProperty;
  // The table holds density, so volume is its reciprocal: 8000 kg/m^3 gives 0.000125 m^3/kg. Zero
  // is refused along with negative values, which also prevents a division by zero.
  if (rho > 0.0L) return 1.0L / rho;
  SetError(kErrFreeText);
  G().ErrorText = "The density determined for " + SubstanceName + " at " +
                  Number(Value[0]) + " " +
                  PropUnitsText(kSolidLiquidObjectKindT) +
                  " was less than zero (" + Number(rho) + " kg/m^3).";
  return kNoProperty;
}

Real SolidLiquidObject::Integrated(TableProperty p, const PropInfoItems& Value) {
  const TableColumnRule& s = Rule(p);
  // While checking, internal energy and intK return at once, but entropy runs through the steps
  // below without a warning.
  if (Checking && p != TableProperty::Entropy) return kNoProperty;
  if (!GetLookupTable() || !Check1Input(s.check)) return kNoProperty;
  Real Tmin = 0.0L;
  Real Tmax = 0.0L;
  if (!GetTRange(s.column, s.name833, Tmin, Tmax)) return kNoProperty;
  // The tables are in SI; the temperature, the warnings' values and the
  // result are the user's.
  const PropertyConversion converted(true);
  Real TK = Value[0];
  ToSIUnits(kSolidLiquidObjectKindT, TK);
  Real v = 0.0L;
  if (TK >= Tmin && TK <= Tmax) {
    // TK is already known to be within the range, so this call gives no warning.
    CheckT(s.warning, Tmin, Tmax, Value[0], TK);
    v = InterpolateV(TK);
  } else {
    TU = UnitsAfterBlank();
    const Real Tb = TK < Tmin ? Tmin : Tmax;
    // Must be read before the slope: TabulatedSI selects the c or k column, and InterpolateV would
    // then read that instead of the integral.
    const Real Vb = InterpolateV(Tb);
    // The slope at the supplied temperature, which its own column clamps.
    const TableProperty slope_of = p == TableProperty::intK
                                       ? TableProperty::Conductivity
                                       : TableProperty::SpecHeat;
    // May give a warning of its own, because the c or k column can have a range different from
    // that of the integral.
    const Real slope = TabulatedSI(slope_of, Value);
    if (HasError()) return kNoProperty;
    // Entropy grows with c * ln(T / Tb), the others linearly. With Tb = 400 K, T = 420 K, Vb = 100
    // and a slope of 0.9, internal energy becomes 118, while entropy would gain 0.9 * ln(1.05) =
    // 0.044.
    if (p == TableProperty::Entropy)
      v = Vb + slope * std::log(TK / Tb);
    else
      v = Vb + (TK - Tb) * slope;
    if (!Checking) {
      const char* lead =
          p == TableProperty::IntEnergy
              ? "The temperature supplied to determine the specific internal "
                "energy of "
          : p == TableProperty::Entropy
              ? "The temperature supplied to determine the specific entropy of "
              : "The temperature supplied to determine the intK function for ";
      Warn(lead + SubstanceName + " is " + Number(Value[0]) + TU +
           ".  The allowable range is " + Number(UserTemperature(Tmin)) + TU +
           " to " + Number(UserTemperature(Tmax)) + TU +
           ".  The value has been extrapolated.");
    }
  }
  if (HasError()) return kNoProperty;
  // Uses the conversion switched on above; all three properties handled here have a unit kind, so
  // no test for kNoKind is needed.
  FromSIUnits(s.kind, v);
  if (s.molar == MolarRule::Times) v = CheckMolar(s.name833, v);
  return v;
}

Real SolidLiquidObject::Expansion(TableProperty own, TableProperty other,
                                  Real factor, const char* full_name,
                                  const PropInfoItems& Value) {
  const Real v = Tabulated(own, Value);
  // The other coefficient is tried just when the property's own column is absent. A bad argument
  // or an empty column is reported as it is.
  if (!(IsError(kErrTableNoData) && ColumnMissing)) return v;
  // Cleared so that the tests below see the outcome of the second attempt and not the first error.
  ClearError();
  const Real w = Tabulated(other, Value);
  if (IsError(kErrTableNoData)) {
    // Neither column could be used, so the message names the property that was asked for instead
    // of the substitute.
    ErrorState().MessageArgs[0] = full_name;
    return kNoProperty;
  }
  // The factor may be applied after conversion because both coefficients have the same unit kind.
  // A linear coefficient of 1.2e-5 gives a volumetric one of 3.6e-5.
  return HasError() ? kNoProperty : w * factor;
}

Real SolidLiquidObject::Constant(std::int32_t row, const char* prop,
                                 const char* check, std::int32_t kind,
                                 bool convert) {
  Real v = GetConstant(row, prop);
  if (HasError()) return kNoProperty;
  // With convert set, the units are passed explicitly; without it, FromSIUnits follows the
  // conversion in force at the time of the call.
  if (kind != kNoKind && convert)
    FromSIUnits(kind, v, PropertyUnitsInForce());
  else if (kind != kNoKind)
    FromSIUnits(kind, v);
  // Comes last, so a missing constant is reported before a superfluous argument.
  if (check != nullptr) Check0Input(check);
  return HasError() ? kNoProperty : v;
}

Real SolidLiquidObject::PerMoleConstant(std::int32_t row, const char* prop) {
  Real v = Constant(row, prop, nullptr, kSolidLiquidObjectKindEnergy, true);
  // These constants are stored per mole, the opposite of those passed to CheckMolar, so the molar
  // basis needs no change and the mass basis divides: -180000 with M = 18 gives -10000.
  if (HasError() || SolidLiquidObjectMolarBasis()) return v;
  const Real M = GetConstant(1, "MolarMass");
  if (HasError()) return kNoProperty;
  return v / M;
}

// ---------------------------------------------------------------- operations

Real SolidLiquidObject::isIdealGas() { return -1.0L; }

Real SolidLiquidObject::MolarMass() {
  return Constant(1, "MolarMass", "MolarMass", kNoKind, true);
}

Real SolidLiquidObject::FreezingPt(const PropInfoItems&) {
  return Constant(2, "FreezingPt", "FreezingPt", kSolidLiquidObjectKindT,
                  false);
}

Real SolidLiquidObject::Phase(const PropInfoItems&) {
  const Real v = Constant(3, "Phase$", "Phase$", kNoKind, true);
  if (HasError()) return kNoProperty;
  // The stored number is a code: whatever rounds to 0 is a solid and anything else a liquid, so
  // 0.4 gives solid and 1 liquid.
  const bool solid = std::nearbyint(v) == 0.0L;  // halves to even
  // The property is a string, so the number returned is a reference to the stored text and not a
  // quantity.
  return static_cast<Real>(StoreStringValue(solid ? "incompressible solid"
                                                  : "incompressible liquid"));
}

Real SolidLiquidObject::enthalpyoffusion() {
  const Real v = Constant(4, "Enthalpy_fusion", "Enthalpy_fusion",
                          kSolidLiquidObjectKindEnergy, true);
  // Stored per unit mass, hence multiplied by M on a molar basis, unlike the heating values and
  // the enthalpy of formation.
  return HasError() ? kNoProperty : CheckMolar("Enthalpy_fusion", v);
}

Real SolidLiquidObject::NormalBoilingPt() {
  return Constant(5, "NormalBoilingPt", "NormalBoilingPt",
                  kSolidLiquidObjectKindT, true);
}

Real SolidLiquidObject::Tcrit() {
  return Constant(6, "T_crit", "T_crit", kSolidLiquidObjectKindT, true);
}

Real SolidLiquidObject::Pcrit() {
  return Constant(7, "P_crit", "P_crit", kSolidLiquidObjectKindP, true);
}

Real SolidLiquidObject::vcrit() {
  const Real v =
      Constant(8, "v_crit", "v_crit", kSolidLiquidObjectKindVolume, true);
  return HasError() ? kNoProperty : CheckMolar("v_crit", v);
}

Real SolidLiquidObject::aCentricFactor() {
  // A null check name means that arguments are not tested, here and in diPoleF.
  return Constant(9, "acentricFactor", nullptr, kNoKind, true);
}

Real SolidLiquidObject::diPoleF() {
  return Constant(10, "dipole", nullptr, kNoKind, true);
}

Real SolidLiquidObject::Debye_T() {
  return Constant(11, "Theta_D", "Debye_T", kSolidLiquidObjectKindT, true);
}

Real SolidLiquidObject::Enthalpy_formation() {
  return PerMoleConstant(12, "Enthalpy_formation");
}

Real SolidLiquidObject::HigherHeatingValue() {
  return PerMoleConstant(13, "HigherHeatingValue");
}

Real SolidLiquidObject::LowerHeatingValue() {
  return PerMoleConstant(14, "LowerHeatingValue");
}

Real SolidLiquidObject::Volume(const PropInfoItems& Value) {
  Real v = VolumeSI(Value);
  if (HasError()) return kNoProperty;
  // The result is the user's whatever the call found.
  FromSIUnits(kSolidLiquidObjectKindVolume, v, PropertyUnitsInForce());
  // Multiplying is right for a volume per mass, so it follows the inversion of the density and the
  // unit conversion.
  return CheckMolar(Rule(TableProperty::Density).name833, v);
}

Real SolidLiquidObject::SpecHeat(const PropInfoItems& Value) {
  return Tabulated(TableProperty::SpecHeat, Value);
}

Real SolidLiquidObject::CVF(const PropInfoItems& Value) {
  // The substance is treated as incompressible, so the two specific heats are one column.
  return SpecHeat(Value);
}

Real SolidLiquidObject::Conductivity(const PropInfoItems& Value) {
  return Tabulated(TableProperty::Conductivity, Value);
}

Real SolidLiquidObject::Viscosity(const PropInfoItems& Value) {
  return Tabulated(TableProperty::Viscosity, Value);
}

Real SolidLiquidObject::P_sat(const PropInfoItems& Value) {
  return Tabulated(TableProperty::P_sat, Value);
}

Real SolidLiquidObject::SurfaceTension(const PropInfoItems& Value) {
  return Tabulated(TableProperty::SurfaceTension, Value);
}

Real SolidLiquidObject::ElectricalResistivity(const PropInfoItems& Value) {
  return Tabulated(TableProperty::ElectricalResistivity, Value);
}

Real SolidLiquidObject::VolExpCoef(const PropInfoItems& Value) {
  // For equal expansion in all directions the volumetric coefficient is three times the linear
  // one; LinearExpCoef uses the inverse factor.
  return Expansion(TableProperty::VolExpCoef, TableProperty::LinearExpCoef,
                   3.0L, "Volumetric expansion coefficient", Value);
}

Real SolidLiquidObject::LinearExpCoef(const PropInfoItems& Value) {
  return Expansion(TableProperty::LinearExpCoef, TableProperty::VolExpCoef,
                   1.0L / 3.0L, "Linear expansion coefficient", Value);
}

Real SolidLiquidObject::TotalThermalExp(const PropInfoItems& Value) {
  return Tabulated(TableProperty::TotalThermalExp, Value);
}

Real SolidLiquidObject::YoungsModulus(const PropInfoItems& Value) {
  return Tabulated(TableProperty::YoungsModulus, Value);
}

Real SolidLiquidObject::PoissonsRatio(const PropInfoItems& Value) {
  return Tabulated(TableProperty::PoissonsRatio, Value);
}

Real SolidLiquidObject::UltimateStress(const PropInfoItems& Value) {
  return Tabulated(TableProperty::UltimateStress, Value);
}

Real SolidLiquidObject::YieldStress(const PropInfoItems& Value) {
  return Tabulated(TableProperty::YieldStress, Value);
}

Real SolidLiquidObject::Emissivity(const PropInfoItems& Value) {
  return Tabulated(TableProperty::Emissivity, Value);
}

Real SolidLiquidObject::Enthalpy_vaporization(const PropInfoItems& Value) {
  return Tabulated(TableProperty::Enthalpy_vaporization, Value);
}

Real SolidLiquidObject::IntEnergy(const PropInfoItems& Value) {
  return Integrated(TableProperty::IntEnergy, Value);
}

Real SolidLiquidObject::Entropy(const PropInfoItems& Value) {
  return Integrated(TableProperty::Entropy, Value);
}

Real SolidLiquidObject::intK(const PropInfoItems& Value) {
  return Integrated(TableProperty::intK, Value);
}

Real SolidLiquidObject::Enthalpy(const PropInfoItems& Value) {
  if (!GetLookupTable()) return kNoProperty;
  // Exactly temperature and pressure, in either order.
  const bool tp = NIndVar == 2 && ((VarType[0] == kInT && VarType[1] == kInP) ||
                                   (VarType[0] == kInP && VarType[1] == kInT));
  if (!tp) {
    SetError(kErrTableNeedsTP, SubstanceName, "Enthalpy");
    return kNoProperty;
  }
  // Position of the temperature, 0 or 1; the pressure is at the other one, 1 - t_at.
  const std::size_t t_at = VarType[0] == kInT ? 0 : 1;
  Real P = Value[1 - t_at];
  PropInfoItems inner = Value;
  // The methods called below read the temperature from Value[0], so it is moved there in a copy.
  inner[0] = Value[t_at];
  Real u = 0.0L;
  Real v = 0.0L;
  {
    // With one input of type T, Check1Input accepts the inner calls. The guard restores both
    // inputs at the end of the block or on an early return.
    const InputsGuard guard(*this);
    NIndVar = 1;
    VarType[0] = kInT;
    Real Tmin = 0.0L;
    Real Tmax = 0.0L;
    // Done ahead of IntEnergy so that a missing u column is reported as specific enthalpy; the
    // limits found are not used here.
    if (!GetTRange("u", "Specific enthalpy", Tmin, Tmax)) return kNoProperty;
    // Comes back in the user's units and already on the molar basis if one is set, whereas
    // VolumeSI gives SI per unit mass.
    u = IntEnergy(inner);
    if (HasError()) return kNoProperty;
    v = VolumeSI(inner);
    if (HasError()) return kNoProperty;
  }
  // The pressure and the result are the user's whatever the call found.
  const PropertyConversion converted(true);
  ToSIUnits(kSolidLiquidObjectKindP, P);
  // kPa times m^3/kg is kJ/kg, so 100 kPa at 0.001 m^3/kg adds 0.1 kJ/kg. The product is then
  // given the units and basis of u before the two are added.
  Real Pv = P * v;
  FromSIUnits(kSolidLiquidObjectKindEnergy, Pv);
  Pv = CheckMolar("Enthalpy", Pv);
  if (HasError()) return kNoProperty;
  return u + Pv;
}

Real SolidLiquidObject::Prandtl(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real mu = Viscosity(Value);
  if (HasError()) return kNoProperty;
  Real k = Conductivity(Value);
  if (HasError()) return kNoProperty;
  Real cp = SpecHeat(Value);
  if (HasError()) return kNoProperty;
  const UnitInfoRec& units = PropertyUnitsInForce();
  // Conductivity is per watt while the specific heat is in kJ, so k is brought to kW. With cp =
  // 4.18, mu = 0.001 and k = 0.6 the result is 4.18 * 0.001 / 0.0006 = 6.97.
  if (units.Units != Eng && units.EUnits == kJoule) k /= 1000.0L;
  if (SolidLiquidObjectMolarBasis()) {
    const Real M = GetConstant(1, "MolarMass");
    if (HasError()) return kNoProperty;
    // SpecHeat returned a molar value, but viscosity contains mass, so the molar mass is divided
    // out again.
    cp /= M;
  }
  return cp * mu / k;
}

Real SolidLiquidObject::ThermalDiffusivity(const PropInfoItems& Value) {
  // The argument test precedes the return for checking, so a wrong input is still reported then.
  if (!GetLookupTable() || !Check1Input("ThermalDiffusivity") || Checking)
    return kNoProperty;
  // Replaces the property named in a missing-data error, so the user sees the function called and
  // not a density or conductivity never asked for.
  const auto named = [] {
    if (IsError(kErrTableNoData))
      ErrorState().MessageArgs[0] = "ThermalDiffusivity";
    return HasError();
  };
  const Real v = Volume(Value);
  if (named()) return kNoProperty;
  Real k = Conductivity(Value);
  if (named()) return kNoProperty;
  const Real cp = SpecHeat(Value);
  if (named()) return kNoProperty;
  const UnitInfoRec& units = PropertyUnitsInForce();
  if (units.Units != Eng && units.EUnits == kJoule) k /= 1000.0L;
  // On a molar basis v and cp both carry the factor M, which cancels. With k = 200 W/m-K, v =
  // 0.0004 m^3/kg and cp = 0.8 kJ/kg-K this is 0.2 * 0.0004 / 0.8 = 1e-4 m^2/s.
  return k * v / cp;
}

Real SolidLiquidObject::KinematicViscosity(const PropInfoItems& Value) {
  if (!GetLookupTable() || !Check1Input("KinematicViscosity") || Checking)
    return kNoProperty;
  const auto named = [] {
    if (IsError(kErrTableNoData))
      ErrorState().MessageArgs[0] = "KinematicViscosity";
    return HasError();
  };
  const Real alpha = ThermalDiffusivity(Value);
  if (named()) return kNoProperty;
  const Real Pr = Prandtl(Value);
  if (named()) return kNoProperty;
  // The Prandtl number is the ratio of kinematic viscosity to thermal diffusivity, so k and cp
  // cancel and mu * v remains. The table must still hold both, or the call fails.
  return alpha * Pr;
}

}  // namespace kyv
