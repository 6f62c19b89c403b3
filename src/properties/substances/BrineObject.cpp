// BrineObject.cpp - the brine correlations, their range checks and the
// properties derived from them.
#include "properties/substances/BrineObject.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

#include "properties/substances/BrineCoefficients.inc"

namespace {

// Molar mass of water [kg/kmol], the same figure as kWaterMolarMass of the steam code.
constexpr Real kMolarMassWater = 18.015268L;
// Quantity codes passed to ToSIUnits and FromSIUnits to pick the unit conversion.
constexpr std::int32_t kKindPressure = 2;
constexpr std::int32_t kKindEnergy = 3;
constexpr std::int32_t kKindVolume = 6;
constexpr std::int32_t kKindSpecHeat = 8;
constexpr std::int32_t kKindViscosity = 9;
constexpr std::int32_t kKindConductivity = 10;

// The constants of each solution that are not fitted to data.
struct BrineConstants {
  const char* name;
  // Temperatures are in °C and concentrations in mass percent of solute; MWB is the solute's molar
  // mass [kg/kmol]. A T_refC of -999 marks a solution without heat of mixing data, which IntEnergy
  // detects as anything below -900.
  Real T_low, T_high, x_low, x_high, MWB, T_refC, hwref;
  // Used by fit type 3 alone: true expands the heat of mixing in the solute's mole fraction, false
  // in the water's.
  bool excess1;
  // Selects the formula in HeatOfMixing; 0 means none, and the heat of mixing is then zero.
  std::int32_t fit_type;
  C6 mixing;
};

// The data hold 2.09 as glycerol's and potassium acetate's 98.15 as
// potassium formate's solute molar mass: both are the solutes' own here.
constexpr std::array<BrineConstants, 13> kConstants{{
    {"EG",
     -51,
     125,
     0,
     60,
     62.07L,
     25,
     1888.785L,
     true,
     3,
     {-2429.57071L, 1788.62451L, -1455.83439L, 713.097827L, 0, 0}},
    {"PG",
     -50,
     125,
     0,
     60,
     76.09L,
     0,
     0,
     false,
     1,
     {-23.42709L, -0.04177438L, -0.0007513472L, 0, 0, 0}},
    {"EA",
     -45,
     40,
     0,
     60,
     46.07L,
     50,
     3772.466L,
     false,
     3,
     {-383.3L, -995.8L, -3339.0L, -2676.0L, 0, 0}},
    {"MA",
     -73,
     40,
     0,
     60,
     32.04L,
     25,
     1888.785L,
     false,
     3,
     {-3208.0L, -1506.0L, -2047.0L, -1051.0L, 0, 0}},
    {"GLYC", -40, 40, 0, 60, 92.094L, -999, 0, false, 0, {}},
    {"NH3W",
     -40,
     30,
     0,
     30,
     17.031L,
     0,
     0,
     false,
     2,
     {0, -6.526671L, -0.04787671L, 0.001767375L, 0, 0}},
    {"K2CO3", -40, 40, 0, 40, 138.205L, -999, 0, false, 0, {}},
    {"CACL2", -40, 40, 0, 30, 110.98L, 0, 0, false, 4, {}},
    {"MGCL2", -33.5L, 40, 0, 30, 95.211L, -999, 0, false, 0, {}},
    {"NACL",
     -33.5L,
     40,
     0,
     23,
     58.44L,
     0.0001L,
     0,
     true,
     1,
     {9.357059L, -0.1316041L, -0.01058259L, 0, 0, 0}},
    {"KAC", -33.5L, 40, 0, 45, 98.15L, -999, 0, false, 0, {}},
    {"KFO", -33.5L, 40, 0, 48, 84.116L, -999, 0, false, 0, {}},
    {"LICL",
     -75,
     40,
     0,
     24,
     42.394L,
     0,
     0,
     true,
     2,
     {0, -1.253385L, 0.05501654L, -0.003066756L, 8.892695E-05L, 0}},
}};

// Powers (of y, of t) of the 18 terms, in the order of the sum.
constexpr std::array<std::int32_t, 18> kPowY{0, 0, 0, 0, 1, 1, 1, 1, 2,
                                             2, 2, 2, 3, 3, 3, 4, 4, 5};
// Within each group of equal kPowY the power of t starts at 0 and rises by one. Regress depends on
// that grouping, while IntegrateRegressT reads both tables term by term, so a reordering must suit
// both.
constexpr std::array<std::int32_t, 18> kPowT{0, 1, 2, 3, 0, 1, 2, 3, 0,
                                             1, 2, 3, 0, 1, 2, 0, 1, 0};

std::string Number3(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 3}, x);
}

// True when results are wanted per kmol. FromSIUnits is applied to the per-kg value first, and the
// callers then multiply by the solution's molar mass themselves.
bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }

// Puts a code and value into an input position and back on every path.
class InputSwap {
 public:
  // The old code is saved in the initializer list, before the body overwrites it. The object holds
  // a reference, so the code array has to outlive it.
  InputSwap(VarTypeArray& codes, std::int32_t pos, std::int32_t code)
      : codes_(codes), pos_(pos), saved_(codes[pos]) {
    codes_[pos_] = code;
  }
  ~InputSwap() { codes_[pos_] = saved_; }
  // A copy would restore the saved code a second time, possibly over a later change, so copying is
  // ruled out.
  InputSwap(const InputSwap&) = delete;
  InputSwap& operator=(const InputSwap&) = delete;

 private:
  VarTypeArray& codes_;
  std::int32_t pos_;
  std::int32_t saved_;
};

}  // namespace

// Loads one solution into the object. The index is used unchecked and must be 0 to 12; it
// addresses both tables and the substance number, so kConstants and kBrineCoefficients must keep
// the same order.
void BrineObject::SetPropInfo(std::int32_t index) {
  const BrineConstants& k = kConstants[static_cast<std::size_t>(index)];
  const BrineCoefficients& c =
      kBrineCoefficients[static_cast<std::size_t>(index)];
  SubstanceNo = kFirstBrineNo + index;
  Name = k.name;
  Tm = c.Tm;
  xm = c.xm;
  T_low = k.T_low;
  T_high = k.T_high;
  x_low = k.x_low;
  x_high = k.x_high;
  MWB = k.MWB;
  C_FreezingPt = c.FreezingPt;
  C_density = c.Density;
  C_spHeat = c.SpHeat;
  C_Conductivity = c.Conductivity;
  C_viscosity = c.LnViscosity;
  C_heatofmixing = k.mixing;
  T_refC = k.T_refC;
  hwref = k.hwref;
  EXCESS1 = k.excess1;
  HeatofMixingFitType = k.fit_type;
}

// Evaluates the 18-term polynomial in t = T - Tm and y = x - xm, with T in °C and x in percent.
// Terms are gathered by power of y, so each power is built by one multiplication: for i = 4 the
// group is C[15] + C[16] * t, which is then multiplied by y^4.
Real BrineObject::Regress(Real T, Real x, const C17& C) const {
  const Real t = T - Tm;
  const Real y = x - xm;
  Real sum = 0.0L;
  Real y_power = 1.0L;
  std::size_t k = 0;
  for (std::int32_t i = 0; i <= 5; ++i) {
    Real group = 0.0L;
    Real t_power = 1.0L;
    // k runs on across the groups and is not reset; the size test stops it after the last term.
    for (; k < C.size() && kPowY[k] == i; ++k) {
      group += C[k] * t_power;
      t_power *= t;
    }
    sum += group * y_power;
    y_power *= y;
  }
  return sum;
}

// Integrates the Regress polynomial over temperature from T_low to T at constant x, term by term.
// Term 5, C[5] * y * t, becomes C[5] * y * (t2^2 - t1^2) / 2. The divisor j is at least 1.
Real BrineObject::IntegrateRegressT(const C17& C, Real x, Real T) const {
  const Real t1 = T_low - Tm;
  const Real t2 = T - Tm;
  const Real y = x - xm;
  Real sum = 0.0L;
  for (std::size_t k = 0; k < C.size(); ++k) {
    const std::int32_t j = kPowT[k] + 1;
    sum +=
        C[k] * IntPower(y, kPowY[k]) * (IntPower(t2, j) - IntPower(t1, j)) / j;
  }
  return sum;
}

// Heat of mixing per kmol of solution, at x percent solute and solution molar mass M. Types 1, 2
// and 4 are fitted per kg and multiplied by M; type 3 is already molar and leaves M unused.
Real BrineObject::HeatOfMixing(Real x, Real M) const {
  const C6& H = C_heatofmixing;
  switch (HeatofMixingFitType) {
    case 1:
      return M * H[0] * (1.0L - std::exp(H[1] * x + H[2] * x * x));
    case 2: {
      Real p = 0.0L;
      // Horner's scheme from the highest coefficient down; counting with i-- > 0 keeps the
      // unsigned index from wrapping below zero.
      for (std::size_t i = H.size(); i-- > 0;) p = p * x + H[i];
      return M * p;
    }
    case 3: {
      const Real solute = x / MWB;
      // Mole fraction of solute from the moles in 100 kg of solution. For EG at 60 % this is 0.967
      // / (0.967 + 2.220) = 0.303, so w is -0.393.
      Real z = solute / (solute + (100.0L - x) / kMolarMassWater);
      if (!EXCESS1) z = 1.0L - z;
      const Real w = 2.0L * z - 1.0L;
      Real p = 0.0L;
      for (std::size_t i = H.size(); i-- > 0;) p = p * w + H[i];
      // The factor z * (1 - z) makes the heat of mixing vanish for both pure components, whatever
      // the coefficients.
      return z * (1.0L - z) * p;
    }
    case 4: {
      const Real theta = (T_refC + 273.15L) / 647.226L;
      Real m = x / 100.0L;
      // At zero concentration r would be 0, and its negative power below a division by zero, so a
      // small mass fraction stands in.
      if (m <= 0.0L) m = 0.001L;
      const Real r = m / (0.855L * (0.8L - m));
      return M * (3011.974L * theta - 955.69L) *
             PowerReal(1.0L + PowerReal(r, -1.965L), -2.265L);
    }
    default:
      return 0.0L;
  }
}

// Converts from the user's temperature scale; CF means °C in SI and °F otherwise, the alternative
// being K or R. For example, 50 °F gives 10 and 491.67 R gives 0.
Real BrineObject::BrineTempToCelsius(Real T) {
  const UnitInfoRec& u = PropertyUnitsInForce();
  if (u.Units == SI) return u.TUnits == CF ? T : T - 273.15L;
  return u.TUnits == CF ? (T - 32.0L) * 5.0L / 9.0L : T / 1.8L - 273.15L;
}

// Inverse of BrineTempToCelsius, which also hands back the unit letter for messages.
Real BrineObject::BrineTempFromCelsius(Real t, std::string& letter) {
  const UnitInfoRec& u = PropertyUnitsInForce();
  // One character assigned, not a literal: GCC 12's restrict check trips
  // on assigning one of two literals.
  if (u.Units == SI) {
    letter.assign(1, u.TUnits == CF ? 'C' : 'K');
    return u.TUnits == CF ? t : t + 273.15L;
  }
  letter.assign(1, u.TUnits == CF ? 'F' : 'R');
  return u.TUnits == CF ? t * 1.8L + 32.0L : t * 1.8L + 491.67L;
}

// Position of an input code among the first `among` inputs, or -1. Inputs may come in any order,
// so values are always fetched through this position.
std::int32_t BrineObject::Find(std::int32_t code, std::int32_t among) const {
  for (std::int32_t i = 0; i < among; ++i)
    if (VarType[static_cast<std::size_t>(i)] == code) return i;
  return -1;
}

// When true, cp comes out in kJ while the conductivity is in W, so the combined properties divide
// the conductivity by 1000.
bool BrineObject::EnergyInKJ() const {
  return PropertyUnitsInForce().Units == SI &&
         PropertyUnitsInForce().EUnits == kJoule;
}

// Warns but never fails, so the correlation is extrapolated beyond its limits. The limits are
// stored in °C and are converted back so the message speaks in the user's scale.
void BrineObject::TemperatureWarning(Real T_user, const char* word) const {
  const Real t = BrineTempToCelsius(T_user);
  if (t >= T_low && t <= T_high) return;
  if (!WarningsAsked()) return;
  std::string letter;
  const Real lo = BrineTempFromCelsius(T_low, letter);
  const Real hi = BrineTempFromCelsius(T_high, letter);
  const std::string range =
      Number3(lo) + " " + letter + " to " + Number3(hi) + " " + letter;
  AddWarning(MessageWithArgs(kMsgTemperatureRange, range,
                             Number3(T_user) + " " + letter,
                             std::string(" for the ") + word + " of " + Name));
}

// Returns true for a concentration outside the limits even when it only warns or warnings are off;
// the caller decides whether to go on. The limits themselves count as inside.
bool BrineObject::ConcentrationOutside(Real x, const char* word,
                                       bool as_error) const {
  if (x >= x_low && x <= x_high) return false;
  const std::string range = Number3(x_low) + "% to " + Number3(x_high) + " %";
  const std::string at = Number3(x) + " %";
  const std::string of = std::string(" for the ") + word + " of " + Name;
  if (HelpContext > 0) G().NextHelpContext = HelpContext;
  if (as_error)
    SetError(kErrConcentrationRange, range, at, of);
  else if (WarningsAsked())
    AddWarning(MessageWithArgs(kErrConcentrationRange, range, at, of));
  return true;
}

// Common front end of the fitted properties. On false, `result` already holds what the caller must
// return: -99 for missing inputs or checking mode, kNoProperty for a bad concentration. Only the
// first two inputs are searched, so Enthalpy must rearrange its three before calling.
bool BrineObject::RangeCheckedRegress(const PropInfoItems& Value,
                                      const char* word, const C17& C,
                                      Real& result) {
  result = -99.0L;
  const std::int32_t iT = Find(kInT, 2);
  const std::int32_t iC = Find(kInBrineC, 2);
  if (iT < 0 || iC < 0) {
    SetError(kErrBrineIndicator);
    return false;
  }
  if (Checking) return false;
  const Real T = Value[static_cast<std::size_t>(iT)];
  const Real x = Value[static_cast<std::size_t>(iC)];
  TemperatureWarning(T, word);
  if (ConcentrationOutside(x, word, /*as_error=*/true)) {
    result = kNoProperty;
    return false;
  }
  result = Regress(BrineTempToCelsius(T), x, C);
  return true;
}

Real BrineObject::isIdealGas() { return -2.0L; }

Real BrineObject::Volume(const PropInfoItems& Value) {
  Real rho = 0.0L;
  if (!RangeCheckedRegress(Value, "Density", C_density, rho)) return rho;
  // The fit gives density in kg/m3, hence the reciprocal for a volume per kg.
  Real v = 1.0L / rho;
  FromSIUnits(kKindVolume, v);
  if (MolarBasis()) v *= GetMolarMass(Value);
  return v;
}

Real BrineObject::SpecHeat(const PropInfoItems& Value) {
  Real raw = 0.0L;
  if (!RangeCheckedRegress(Value, "SpecHeat", C_spHeat, raw)) return raw;
  // The fit is in J/kg-K.
  Real cp = raw / 1000.0L;
  const UnitInfoRec& u = PropertyUnitsInForce();
  if (u.Units == SI && u.EUnits == Joule) cp *= 1000.0L;
  FromSIUnits(kKindSpecHeat, cp);
  if (MolarBasis()) cp *= GetMolarMass(Value);
  return cp;
}

Real BrineObject::CVF(const PropInfoItems& Value) { return SpecHeat(Value); }

Real BrineObject::Conductivity(const PropInfoItems& Value) {
  Real k = 0.0L;
  if (!RangeCheckedRegress(Value, "Conductivity", C_Conductivity, k)) return k;
  FromSIUnits(kKindConductivity, k);
  return k;
}

Real BrineObject::Viscosity(const PropInfoItems& Value) {
  Real ln_mu = 0.0L;
  if (!RangeCheckedRegress(Value, "Viscosity", C_viscosity, ln_mu))
    return ln_mu;
  // The fit gives the natural logarithm of the viscosity in mPa-s: a value of 0 means 1 mPa-s, or
  // 0.001 kg/m-s. A failed check returns above, before its marker could be exponentiated.
  Real mu = std::exp(ln_mu) * 0.001L;
  FromSIUnits(kKindViscosity, mu);
  return mu;
}

Real BrineObject::FreezingPt(const PropInfoItems& Value) {
  const std::int32_t iC = Find(kInBrineC, 2);
  if (Find(kInT, 2) >= 0 && WarningsAsked())
    AddWarning(GetMessageText(kMsgBrineFreezingInput));
  if (iC < 0) {
    SetError(kErrBrineIndicator);
    return -99.0L;
  }
  if (Checking) return -99.0L;
  const Real x = Value[static_cast<std::size_t>(iC)];
  if (ConcentrationOutside(x, "FreezingPt", /*as_error=*/true))
    return kNoProperty;
  std::string letter;
  // The freezing point depends on concentration alone, so the polynomial's temperature is pinned
  // to the middle of the range, 37 °C for EG. The regression result is itself a temperature in °C.
  return BrineTempFromCelsius(Regress((T_low + T_high) / 2.0L, x, C_FreezingPt),
                              letter);
}

// Expects the concentration as the first input; GetMolarMass arranges that for other orders.
Real BrineObject::MolarMass_soln(const PropInfoItems& Value) {
  if (VarType[0] != kInBrineC) {
    SetError(kErrBrineIndicator);
    return kNoProperty;
  }
  const Real C = Value[0];
  if (C < 0.0L || C > 100.0L) {
    SetError(kErrBrineComposition);
    return kNoProperty;
  }
  // Mass of 100 kg of solution over its kmol. For EG at 30 %, 100 / (70 / 18.015 + 30 / 62.07) is
  // about 22.89 kg/kmol.
  return 100.0L / ((100.0L - C) / kMolarMassWater + C / MWB);
}

// Moves the concentration to the front of a copy and relabels position 0 while MolarMass_soln
// runs. If neither later position holds a concentration, the first value is taken as one, so
// callers establish beforehand that one was given.
Real BrineObject::GetMolarMass(const PropInfoItems& Value) {
  PropInfoItems v = Value;
  if (VarType[1] == kInBrineC)
    v[0] = Value[1];
  else if (VarType[2] == kInBrineC)
    v[0] = Value[2];
  InputSwap swap(VarType, 0, kInBrineC);
  return MolarMass_soln(v);
}

Real BrineObject::IntEnergy(const PropInfoItems& Value) {
  if (T_refC < -900.0L || HeatofMixingFitType < 1) {
    if (WarningsAsked())
      AddWarning(MessageWithArgs(kMsgBrineNoMixingData, Name));
  }
  const std::int32_t iT = Find(kInT, 3);
  const std::int32_t iC = Find(kInBrineC, 3);
  if (iT < 0 || iC < 0) {
    SetError(kErrBrineIndicator);
    return kNoProperty;
  }
  if (Checking) return kNoProperty;
  const Real T = Value[static_cast<std::size_t>(iT)];
  const Real x = Value[static_cast<std::size_t>(iC)];
  TemperatureWarning(T, "IntEnergy");
  // Unlike the fitted properties, a concentration outside the correlation only warns here. One
  // outside 0 to 100 % still fails, through the error GetMolarMass sets.
  ConcentrationOutside(x, "IntEnergy", /*as_error=*/false);
  const Real M = GetMolarMass(Value);
  if (HasError()) return kNoProperty;
  const Real a =
      IntegrateRegressT(C_spHeat, x, BrineTempToCelsius(T)) / 1000.0L;
  const Real b = IntegrateRegressT(C_spHeat, x, T_refC) / 1000.0L;
  // Both integrals start at T_low, so a - b is the integral of cp from T_refC to T in kJ/kg. The
  // heat of mixing and hwref are per kmol, and dividing by M brings them to the same basis.
  Real u = (HeatOfMixing(x, M) + hwref) / M + (a - b);
  FromSIUnits(kKindEnergy, u);
  if (MolarBasis()) u *= M;
  return u;
}

// Builds h = u + P * v from three inputs in any order. The density step rejects a concentration
// outside the limits, so a value for which IntEnergy merely warns makes this call fail.
Real BrineObject::Enthalpy(const PropInfoItems& Value) {
  const std::int32_t iP = Find(kInP, 3);
  if (iP < 0) {
    SetError(kErrBrinePressure);
    return kNoProperty;
  }
  if (Checking) return kNoProperty;
  const Real u = IntEnergy(Value);
  if (HasError()) return kNoProperty;
  Real v = 0.0L;
  {
    PropInfoItems inner = Value;
    const std::size_t p = static_cast<std::size_t>(iP);
    // The third input takes the pressure's place, leaving temperature and concentration in the
    // first two positions: (P, T, C) becomes (C, T). With the pressure already third, nothing
    // moves.
    if (p != 2) inner[p] = Value[2];
    // The swap must end with this block: GetMolarMass below pairs the codes with the original
    // Value, and a code still swapped would make it read the pressure as a concentration.
    InputSwap swap(VarType, iP, p != 2 ? VarType[2] : VarType[p]);
    Real rho = 0.0L;
    if (!RangeCheckedRegress(inner, "Density", C_density, rho))
      return kNoProperty;
    v = 1.0L / rho;
  }
  Real P = Value[static_cast<std::size_t>(iP)];
  ToSIUnits(kKindPressure, P);
  // Uses the volume per kg straight from the density fit, since Volume would return it in the
  // user's units and possibly per kmol.
  Real Pv = P * v;
  FromSIUnits(kKindEnergy, Pv);
  if (MolarBasis()) Pv *= GetMolarMass(Value);
  return u + Pv;
}

Real BrineObject::Prandtl(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real mu = Viscosity(Value);
  if (HasError()) return kNoProperty;
  Real k = Conductivity(Value);
  if (HasError()) return kNoProperty;
  Real cp = SpecHeat(Value);
  if (HasError()) return kNoProperty;
  if (EnergyInKJ()) k /= 1000.0L;
  // Viscosity and conductivity carry no molar basis, so cp has to return to a mass basis for the
  // ratio to be dimensionless.
  if (MolarBasis()) cp /= GetMolarMass(Value);
  return cp * mu / k;
}

Real BrineObject::ThermalDiffusivity(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real v = Volume(Value);
  if (HasError()) return kNoProperty;
  Real k = Conductivity(Value);
  if (HasError()) return kNoProperty;
  const Real cp = SpecHeat(Value);
  if (HasError()) return kNoProperty;
  if (EnergyInKJ()) k /= 1000.0L;
  // No molar mass correction is needed: on a molar basis v and cp both carry the factor M, and it
  // cancels in their product.
  return k / ((1.0L / v) * cp);
}

// Uses the identity nu = alpha * Pr, so density, conductivity, specific heat and viscosity must
// all be available. An error pending on entry also gives kNoProperty.
Real BrineObject::KinematicViscosity(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real alpha = ThermalDiffusivity(Value);
  if (HasError()) return kNoProperty;
  const Real Pr = Prandtl(Value);
  if (HasError()) return kNoProperty;
  return alpha * Pr;
}

}  // namespace kyv
