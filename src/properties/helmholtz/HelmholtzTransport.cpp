// HelmholtzTransport.cpp - the transport variants of the Helmholtz fluids:
// generic correlations in T for liquids with a dilute-gas term plus the
// dense-fluid terms of Stiel and Thodos (Jossi, Stiel and Thodos, AIChE J.
// 8 (1962) 59; Stiel and Thodos, AIChE J. 10 (1964) 26 and 275); the
// dilute-gas, first-density and excess terms of a fluid's own fields with
// a modified Eucken conductivity; no data at all; and the hard-sphere
// liquid scheme (Dymond and Assael) with the generic gas terms.
#include <array>
#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "properties/framework/ChungTransport.h"
#include "properties/framework/StielThodosTerms.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/Polynomial.h"

namespace kyv {

// Returned when SolveTransportState gives false or an error is pending. With Checking set, the
// same value comes back although no error was raised here.
static constexpr Real kTransportError = -999.0L;
// Goes with kErrConductivityPressure: the Conductivity methods that add DenseConductivity answer
// this value instead of kTransportError, so a caller can tell the dense limit from other failures.
static constexpr Real kDenseLimitResult = -1.0L;
static constexpr Real kNoDataResult = -1.0L;  // a fluid without data
// Help contexts of the two-phase error.
static constexpr std::int32_t kHelpViscosity = 144;
static constexpr std::int32_t kHelpConductivity = 130;
// The quality up to which a state is a liquid for the transport.
static constexpr Real kLiquidViscosityX = 0.99L;
static constexpr Real kVapourSideX = 0.999L;  // GenEOST4 conductivity
// Stands in for the quality on the vapour side; it just has to exceed 1 to fail the x <= 1 test
// there.
static constexpr Real kHelmholtzTransportVapourMark = 1.01L;
// Dipole moment [debye] from which a fluid counts as polar.
static constexpr Real kPolarDipole = 0.1L;
// The dense terms' constants: Pc [kPa], vc [m3/kg], R [kJ/kg-K].
static StielThodosCriticals DenseCriticals(Real Tc, Real Pc, Real vc, Real MW,
                                           Real R) {
  StielThodosCriticals c;
  c.Tc = Tc;
  c.Pc = Pc;
  // Dimensionless because MW turns the volume per kg into one per kmol and R is the molar
  // constant, the one GasConstant divides by MW. With 22064 kPa, 0.0031056 m3/kg, 18.015, 8.314
  // and 647.1 K, Zc is about 0.229.
  c.Zc = Pc * vc * MW / (R * Tc);
  c.MW = MW;
  return c;
}

// Result kinds of FromSIUnits.
static constexpr std::int32_t kHelmholtzTransportKindViscosity = 9;
static constexpr std::int32_t kHelmholtzTransportKindConductivity = 10;
// Collision integral: 1/Omega = sum GV_i (T/eps_k)^((i - 4)/3).
static constexpr std::array<Real, 9> kGV = {
    -3.0328138281L, 16.918880086L, -37.189364917L,
    41.288861858L,  -24.61592114L, 8.948843096L,
    -1.8739245042L, 0.209661014L,  -0.009657044L};
// Hard-sphere universal curves of viscosity and conductivity.
static constexpr std::array<Real, 8> kHardSphereViscosity = {
    1.0945L, -9.26324L,  71.0385L,  -301.9012L,
    797.69L, -1221.977L, 987.5574L, -319.4636L};
static constexpr std::array<Real, 5> kHardSphereConductivity = {
    1.0655L, -3.538L, 12.12L, -12.469L, 4.562L};

// Tells whether specific quantities are per mole in the units in force, in which case a volume
// still needs dividing by MW after ToSIUnits.
static bool HelmholtzTransportMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

// The nearest integer of a form code; codes that are no integer at all
// select no form.
static std::int32_t FormOf(Real code) { return RoundToInt32(code).value_or(0); }

static std::string Number3(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 3}, x);
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::GenEOST1;
using kyv::GenEOST2;
using kyv::GenEOST3;
using kyv::GenEOST4;
using kyv::PropInfoItems;
using kyv::Real;

// First step of the viscosity and conductivity methods that have data: solves the state, refuses a
// two-phase one and fills st in SI units. On false the caller must return at once, since st may be
// unfilled.
bool GenEOS::SolveTransportState(const PropInfoItems& Value, bool viscosity,
                                 TransportState& st) {
  if (Checking) return false;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/false)) return false;
  // Comes after the solve because it is handed no state of its own. The help context belongs to
  // the property that was asked for.
  if (RefusesTwoPhase(viscosity ? "Viscosity" : "Conductivity",
                      viscosity ? kHelpViscosity : kHelpConductivity))
    return false;
  // The cache holds values in the user's units, so the conversions work on the copies in st and
  // leave the cache as it is.
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  st.T = c[kInT];
  ToSIUnits(kInT, st.T);
  st.x = c[kInX];
  st.v = c[kInV];
  ToSIUnits(kInV, st.v);
  // On a molar basis the volume is still per kmol at this point: 0.018 m3/kmol with MW 18 becomes
  // 0.001 m3/kg.
  if (HelmholtzTransportMolarBasis()) st.v /= MW;
  // SinglePhaseDensity works in density, hence the two inversions. rho_r and v_molar must follow
  // this line, or they would describe a different volume from st.v.
  st.v = 1.0L / SinglePhaseDensity(st.T, st.x, 1.0L / st.v);
  st.rho_r = VCC / st.v;
  // m3/kg times kg/kmol is m3/kmol, and the 1000 makes it m3/mol: 0.001 m3/kg with MW 18 gives
  // 1.8e-5.
  st.v_molar = st.v * MW / 1000.0L;
  return true;
}

// Reports a temperature outside a correlation's range, with the same text either way. As an error
// it is raised whether or not warnings are asked for; the caller then has to test HasError.
void GenEOST1::TransportRangeWarning(const char* property, Real t_min,
                                     Real t_max, Real T, bool as_error) {
  Globals& g = G();
  // Set before the message is raised; a HelpContext of zero or less leaves the context already
  // chosen in place.
  if (HelpContext > 0) g.NextHelpContext = HelpContext;
  const std::string range = Number3(t_min) + " < T [K] < " + Number3(t_max);
  const std::string at = Number3(T) + " K";
  // " for the viscosity of R134a", as the fluids' own correlations say.
  std::string of = std::string(" for the ") + property + " of ";
  const auto& table = g.SubstanceTable;
  // A substance number outside the table leaves the name blank, so the message is still given
  // without reading past the table.
  if (SubstanceNo >= 0 && static_cast<std::size_t>(SubstanceNo) < table.size())
    of += table[static_cast<std::size_t>(SubstanceNo)].Name;
  if (as_error) {
    SetError(kMsgTemperatureRange, range, at, of);
    return;
  }
  if (WarningsAsked())
    AddWarning(MessageWithArgs(kMsgTemperatureRange, range, at, of));
}

// VisCoef[1] and [2] bound the gas range and [3] to [6] are the coefficients. A negative lower
// bound means no data and is an error; a T outside a real range gets a warning and is still
// evaluated.
Real GenEOST1::DiluteGasViscosity(std::int32_t form, Real T) {
  if (VisCoef[1] < 0.0L)
    SetError(kErrPropertyData, "Viscosity");
  else if (T < VisCoef[1] || T > VisCoef[2])
    TransportRangeWarning("viscosity", VisCoef[1], VisCoef[2], T,
                          /*as_error=*/false);
  // The 1.0 is a placeholder, not a viscosity: the callers test HasError and return
  // kTransportError. An error pending from earlier ends here too.
  if (HasError()) return 1.0L;
  const Real a0 = VisCoef[3];
  const Real a1 = VisCoef[4];
  const Real a2 = VisCoef[5];
  const Real a3 = VisCoef[6];
  switch (form) {
    case 1:
      return 1E-12L * SafeSqrt(T) / (a0 + a1 / T + a2 / (T * T));
    case 2:
      return 1E-12L * (a0 + T * (a1 + T * (a2 + T * a3)));
    case 5:
      return a0 + a1 * SafeSqrt(T) + a2 * T + a3 * T * SafeSqrt(T);
    default:
      return 1.0L;
  }
}

// VisCoef[7] and [8] bound the liquid range and [9] to [12] are the coefficients. Outside the
// range the formula is evaluated first, because its value decides between a warning and an error.
Real GenEOST1::LiquidViscosity(Real T) {
  const Real t_min = VisCoef[7];
  const Real t_max = VisCoef[8];
  const bool inside = T >= t_min && T <= t_max;
  if (!inside && t_min < 0.0L) {
    SetError(kErrPropertyData, "Viscosity");
    return 1.0L;
  }
  const Real b0 = VisCoef[9];
  const Real b1 = VisCoef[10];
  const Real b2 = VisCoef[11];
  const Real b3 = VisCoef[12];
  // One code holds both forms, gas in the tens and liquid in the units. The 0.9 keeps a units
  // digit of 5 from rounding the tens up: 15 gives 1.41, so gas form 1, and 15 - 10 leaves liquid
  // form 5. This split works for units digits 0 to 5.
  const std::int32_t gas_form = FormOf((VisCoef[0] - 0.9L) / 10.0L);
  Real eta = 0.0L;
  switch (FormOf(VisCoef[0] - 10.0L * gas_form)) {
    case 2:
      eta = 1E-6L * (b0 + (b1 + (b2 + b3 / T) / T) / T);
      break;
    case 3:
      eta = 0.001L * std::exp(b0 + b1 / T + b2 * T + b3 * T * T);
      break;
    case 4:
      eta = b0 * PowerReal(T, b1);
      break;
    case 5:
      eta = PowerReal(10.0L, b0 + b1 / T + b2 * T + b3 * T * T);
      break;
    default:
      eta = 1E-6L * (b0 + T * (b1 + T * (b2 + T * b3)));
  }
  // Outside its range the correlation still says more than a constant;
  // a value it cannot give is an error.
  if (!inside)
    TransportRangeWarning("viscosity", t_min, t_max, T,
                          /*as_error=*/!(std::isfinite(eta) && eta > 0.0L));
  return eta;
}

// The dense-fluid addition to the dilute-gas viscosity, which callers scale by 1e-7. Beyond the
// correlation's limit the value is returned all the same; limit_is_error decides whether an error
// is set, while the warning depends on WarningsAsked alone.
Real GenEOST1::DenseViscosity(Real rho_r, bool polar, bool limit_is_error) {
  const StielThodosTerm term =
      StielThodosViscosity(DenseCriticals(TCC, PCC, VCC, MW, R), rho_r, polar);
  if (term.BeyondLimit) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    const std::string text =
        MessageWithArgs(kErrPressureRange, kStielThodosViscosityRange, "", "");
    if (limit_is_error) SetError(kErrPressureRange, kStielThodosViscosityRange);
    if (WarningsAsked()) AddWarning(text);
  }
  return term.Value;
}

// Laid out like DiluteGasViscosity, with ConCoef in place of VisCoef: a negative lower bound is an
// error, a T outside the range a warning, and 1.0 a placeholder under an error.
Real GenEOST1::DiluteGasConductivity(Real T) {
  if (ConCoef[1] < 0.0L)
    SetError(kErrPropertyData, "Conductivity");
  else if (T < ConCoef[1] || T > ConCoef[2])
    TransportRangeWarning("thermal conductivity", ConCoef[1], ConCoef[2], T,
                          /*as_error=*/false);
  if (HasError()) return 1.0L;
  const Real c0 = ConCoef[3];
  const Real c1 = ConCoef[4];
  const Real c2 = ConCoef[5];
  const Real c3 = ConCoef[6];
  // The whole part of the code is the gas form and its first decimal the liquid form, so 2.1
  // rounds to gas form 2 here.
  switch (FormOf(ConCoef[0])) {
    case 1:
      return SafeSqrt(T) / (c0 + c1 / T + c2 / (T * T));
    case 2:
      return c0 + T * (c1 + T * (c2 + T * c3));
    default:
      return 1.0L;
  }
}

Real GenEOST1::LiquidConductivity(Real T) {
  const Real t_min = ConCoef[7];
  const Real t_max = ConCoef[8];
  const bool inside = T >= t_min && T <= t_max;
  if (!inside && t_min < 0.0L) {
    SetError(kErrPropertyData, "Conductivity");
    return 1.0L;
  }
  const Real d0 = ConCoef[9];
  const Real d1 = ConCoef[10];
  const Real d2 = ConCoef[11];
  const Real d3 = ConCoef[12];
  // The first decimal picks the liquid form: 2.1 - 2 is 0.1, times 10 gives 1 and the Yaws form.
  // Rounding in FormOf absorbs the inexact binary value of 0.1.
  const Real whole = std::trunc(ConCoef[0]);
  Real lambda = 0.0L;
  if (FormOf(10.0L * (ConCoef[0] - whole)) == 1)
    // Yaws: 10^(d0 + d1 (1 - T/d2)^(2/7)).
    lambda = PowerReal(10.0L, d0 + d1 * PowerReal(1.0L - T / d2, 2.0L / 7.0L));
  else
    lambda = d0 + T * (d1 + T * (d2 + T * d3));
  if (!inside)
    TransportRangeWarning(
        "thermal conductivity", t_min, t_max, T,
        /*as_error=*/!(std::isfinite(lambda) && lambda > 0.0L));
  return lambda;
}

// Unlike DenseViscosity, the limit is an error in every case and the correlation's value is
// dropped. The -1 must not be used as a term of a sum, so callers test for the error after adding
// it.
Real GenEOST1::DenseConductivity(Real rho_r) {
  const StielThodosTerm term =
      StielThodosConductivity(DenseCriticals(TCC, PCC, VCC, MW, R), rho_r);
  if (!term.BeyondLimit) return term.Value;
  SetError(kErrConductivityPressure);
  return kDenseLimitResult;
}

namespace kyv {

// The liquid side lacks its correlation where LiquidViscosity and
// LiquidConductivity would raise 215; the gas side where the dilute-gas
// correlation has no range.
static bool LacksSide(const std::array<Real, 13>& coef, bool liquid, Real T) {
  if (!liquid) return coef[1] < 0.0L;
  // A negative lower bound alone is not enough: bounds -1 and 400 still cover T = 300, while -1
  // and -1 cover no real temperature and count as lacking.
  return coef[7] < 0.0L && !(T >= coef[7] && T <= coef[8]);
}

}  // namespace kyv

// Gathers the fluid's constants in the units the Chung estimates take. The callers test HasError
// before they use the result.
kyv::ChungConstants kyv::ChungConstantsOf(GenEOS& f) {
  ChungConstants c;
  c.Tc = f.TCC;
  // m3/kg times kg/kmol is m3/kmol, and 1 m3/kmol is 1000 cm3/mol: 0.0031056 with MW 18.015 gives
  // about 55.9 cm3/mol.
  c.Vc = f.VCC * f.MW * 1000.0L;
  c.M = f.MW;
  c.omega = f.aCentricFactor();
  // A negative dipole moment enters as zero, so the estimate treats such a fluid as nonpolar.
  c.mu = f.DipoleV > 0.0L ? f.DipoleV : 0.0L;
  return c;
}

namespace kyv {

// Warning 137 outside kChungTStarMin <= 1.2593 T / Tc <= kChungTStarMax.
static bool InsideChungRange(Real T, Real Tc) {
  const Real t_star = kChungTStarPerTr * T / Tc;
  return t_star >= kChungTStarMin && t_star <= kChungTStarMax;
}

}  // namespace kyv

bool GenEOST1::LacksViscosity(bool liquid, Real T) const {
  return LacksSide(VisCoef, liquid, T);
}

bool GenEOST1::LacksConductivity(bool liquid, Real T) const {
  return LacksSide(ConCoef, liquid, T);
}

// Replaces the correlations where LacksViscosity finds none for the side. A temperature outside
// the range warns but is still evaluated; the limits are turned back from reduced to real
// temperature for the message.
Real GenEOST1::EstimatedViscosity(const TransportState& st) {
  const ChungConstants c = ChungConstantsOf(*this);
  if (HasError()) return 1.0L;
  if (!InsideChungRange(st.T, TCC))
    TransportRangeWarning("viscosity", kChungTStarMin / kChungTStarPerTr * TCC,
                          kChungTStarMax / kChungTStarPerTr * TCC, st.T,
                          /*as_error=*/false);
  WarnChungDense(HelpContext, st.rho_r);
  // The density is wanted in mol/cm3: 1.8e-5 m3/mol is 18 cm3/mol, so about 0.0556.
  return ChungViscosity(c, st.T, 1.0L / (st.v_molar * 1E6L));
}

Real GenEOST1::EstimatedConductivity(const TransportState& st) {
  const ChungConstants c = ChungConstantsOf(*this);
  if (HasError()) return 1.0L;
  if (!InsideChungRange(st.T, TCC))
    TransportRangeWarning("thermal conductivity",
                          kChungTStarMin / kChungTStarPerTr * TCC,
                          kChungTStarMax / kChungTStarPerTr * TCC, st.T,
                          /*as_error=*/false);
  WarnChungDense(HelpContext, st.rho_r);
  // cv0/R = -tau^2 d2(phi0)/d(tau)2.
  const Real tau = TCC / st.T;
  // The ideal-gas part depends on density through ln(delta) alone, which drops out of the tau
  // derivatives, so delta does not affect cv0.
  const Real cv0_R =
      -tau * tau * dPhi_id_tau_tau(tau, VCC / st.v);
  return ChungConductivity(c, st.T, 1.0L / (st.v_molar * 1E6L), cv0_R);
}

Real GenEOST1::Viscosity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/true, st))
    return kTransportError;
  Real eta = 0.0L;
  // The solvers' marks fit this test: -100 is liquid and 100 is vapour. Above TCC the gas terms
  // are used whatever the quality.
  const bool liquid = st.x <= kLiquidViscosityX && st.T <= TCC;
  // Tested first, so a side without a correlation is estimated instead of ending in the data error
  // of LiquidViscosity or DiluteGasViscosity.
  if (LacksViscosity(liquid, st.T)) {
    eta = EstimatedViscosity(st);
  } else if (liquid) {
    eta = LiquidViscosity(st.T);
  } else {
    eta = DiluteGasViscosity(FormOf((VisCoef[0] - 0.9L) / 10.0L), st.T);
    // Written as a negation so that a negative or NaN dipole moment counts as polar, the opposite
    // of its treatment in ChungConstantsOf.
    const bool polar = !(DipoleV >= 0.0L && DipoleV < kPolarDipole);
    if (!HasError())
      eta += 1E-7L * DenseViscosity(st.rho_r, polar, /*limit_is_error=*/true);
  }
  if (HasError()) return kTransportError;
  FromSIUnits(kHelmholtzTransportKindViscosity, eta);
  return eta;
}

Real GenEOST1::Conductivity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/false, st))
    return kTransportError;
  Real lambda = 0.0L;
  // The side is chosen by quality alone, and a quality of exactly 0.99 goes to the gas terms.
  const bool liquid = st.x < kLiquidViscosityX;
  if (LacksConductivity(liquid, st.T)) {
    lambda = EstimatedConductivity(st);
  } else if (liquid) {
    lambda = LiquidConductivity(st.T);
  } else {
    lambda = DiluteGasConductivity(st.T);
    if (!HasError()) lambda += DenseConductivity(st.rho_r);
    // Must precede the general HasError test, which would turn this case into kTransportError.
    if (IsError(kErrConductivityPressure)) return kDenseLimitResult;
  }
  if (HasError()) return kTransportError;
  FromSIUnits(kHelmholtzTransportKindConductivity, lambda);
  return lambda;
}

// Zero-density viscosity in units of 1e-6 of the SI value, the scale both callers undo.
Real GenEOST2::DiluteGasViscosity(Real T) const {
  // Omega = 1 / sum GV_i (eps_k/T)^((4 - i)/3).
  const Real third = std::cbrt(eps_k / T);
  // The loop counts from 0 where the formula counts from 1, so the powers of the cube root run
  // from 3 down to -5.
  Real sum = 0.0L;
  for (std::size_t i = 0; i < kGV.size(); ++i)
    sum += kGV[i] * IntPower(third, 3 - static_cast<std::int32_t>(i));
  return C0 * std::sqrt(T) * sum / (sigma * sigma);
}

Real GenEOST2::Viscosity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/true, st))
    return kTransportError;
  const Real T = st.T;
  // 1/(m3/kg times kg/kmol) is kmol/m3, the same number as mol/dm3.
  const Real rho_m = 1.0L / (st.v * MW);  // [mol/dm3]
  const Real rho_c = 1.0L / (VCC * MW);
  const Real theta = (rho_m - rho_c) / rho_c;
  const Real eta0 = DiluteGasViscosity(T);
  const Real log_term = Fv[3] - std::log(T / Fv[4]);
  const Real eta1 = Fv[1] + Fv[2] * log_term * log_term;
  const Real base = Ev[1] + Ev[2] / T;
  // Subtracting exp(base) makes the excess zero at zero density, where both density terms vanish,
  // so that eta0 alone remains.
  const Real excess =
      std::exp(
          base + std::pow(rho_m, 0.1L) * (Ev[3] + Ev[4] / (T * std::sqrt(T))) +
          theta * std::sqrt(rho_m) * (Ev[5] + Ev[6] / T + Ev[7] / (T * T))) -
      std::exp(base);
  Real eta = 1E-6L * (eta0 + eta1 * rho_m + excess);
  FromSIUnits(kHelmholtzTransportKindViscosity, eta);
  return eta;
}

Real GenEOST2::Conductivity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/false, st))
    return kTransportError;
  const Real T = st.T;
  const Real rho_m = 1.0L / (st.v * MW);  // [mol/dm3]
  // cp0/R = sum(i = 0..6) Gi_i T^(i - 3) + Gi_7 u^2 e^u / (e^u - 1)^2,
  // u = Gi_8 / T.
  Real sum = 0.0L;
  // Gi is read from index 1, so the formula's Gi_i sits at Gi[i + 1]; Gi_7 and Gi_8 are Gi[8] and
  // Gi[9] below.
  for (std::int32_t i = 0; i <= 6; ++i) sum += Gi[i + 1] * IntPower(T, i - 3);
  const Real u = Gi[9] / T;
  const Real eu = std::exp(u);
  const Real cp0 = R * (sum + Gi[8] * u * u * eu / ((eu - 1.0L) * (eu - 1.0L)));
  // 2.5 R is the cp0 of a monatomic gas, so the second term carries just the internal modes. The
  // 0.001 joins the 1e-6 of the viscosity and the 1000 from kJ to J.
  const Real lambda0 =
      0.001L * DiluteGasViscosity(T) / MW *
      (3.75L * R + (cp0 - 2.5L * R) * (Gt[1] + Gt[2] * eps_k / T));
  const Real B = Et[1] + Et[2] / T + Et[3] / (T * T);
  const Real C = Et[4] + Et[5] / T + Et[6] / (T * T);
  const Real D = Et[7] + Et[8] / T;
  // The density part vanishes with rho_m, leaving lambda0 as the dilute limit.
  Real lambda = lambda0 + rho_m * (B + C * rho_m) / (1.0L + D * rho_m);
  FromSIUnits(kHelmholtzTransportKindConductivity, lambda);
  return lambda;
}

// Raises the data error without solving a state, even when Checking is set, and answers -1 where
// the other fluids' failures give -999.
Real GenEOST3::Viscosity(const PropInfoItems&) {
  SetError(kErrPropertyData, "Viscosity");
  return kNoDataResult;
}

Real GenEOST3::Conductivity(const PropInfoItems&) {
  SetError(kErrPropertyData, "Conductivity");
  return kNoDataResult;
}

// Takes the reduced temperature T / TCC, not T. The 1e-6 turns cm3/mol into m3/mol to match
// v_molar, so their ratio is dimensionless.
Real GenEOST4::HardSphereVolume(Real Tr) const {
  return (vo[0] + vo[1] * Tr + vo[2] * Tr * Tr) * 1E-6L;
}

Real GenEOST4::Viscosity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/true, st))
    return kTransportError;
  Real eta = 0.0L;
  if (st.x <= kLiquidViscosityX) {
    const Real Vm = st.v_molar;
    const Real ratio = HardSphereVolume(st.T / TCC) / Vm;
    // eta* = 10^(sum a_i (V0/Vm)^i),
    // eta = eta* sqrt(M R T) / (6.035e8 Vm^(2/3)), M in kg/mol.
    const Real eta_star =
        PowerReal(10.0L, Polynomial(kHardSphereViscosity, ratio));
    // R in kJ/kmol-K is the same number in J/mol-K, so MW alone needs the 1000 to reach SI units.
    eta = eta_star * std::sqrt(MW / 1000.0L * R * st.T) /
          (6.035E8L * PowerReal(Vm, 2.0L / 3.0L));
  } else {
    // The liquid side does not use the code, so the tens are taken without the 0.9 shift: 20 gives
    // form 2. Past the dense limit this fluid warns and keeps the value.
    eta = DiluteGasViscosity(FormOf(VisCoef[0] / 10.0L), st.T);
    if (!HasError())
      eta += 1E-7L * DenseViscosity(st.rho_r, /*polar=*/true,
                                    /*limit_is_error=*/false);
  }
  if (HasError()) return kTransportError;
  FromSIUnits(kHelmholtzTransportKindViscosity, eta);
  return eta;
}

Real GenEOST4::Conductivity(const PropInfoItems& Value) {
  TransportState st;
  if (!SolveTransportState(Value, /*viscosity=*/false, st))
    return kTransportError;
  // The vapour side reads as a quality above 1 here only: the cached
  // state keeps its own.
  const Real x = st.x >= kVapourSideX ? kHelmholtzTransportVapourMark : st.x;
  Real lambda = 0.0L;
  if (x <= 1.0L) {
    // An exact -999 in co[0] marks a fluid without liquid conductivity data; it must be caught
    // before co[0] enters R_lambda.
    if (co[0] == kTransportError) {
      SetError(kErrDataNotAvailable, "Conductivity");
      return kTransportError;
    }
    const Real Vm = st.v_molar;
    const Real Tr = st.T / TCC;
    const Real ratio = HardSphereVolume(Tr) / Vm;
    // lambda = R_l lambda* sqrt(R T / M) / (1.936e7 Vm^(2/3)).
    const Real lambda_star =
        PowerReal(10.0L, Polynomial(kHardSphereConductivity, ratio));
    // Linear in reduced temperature and equal to co[0] at the critical temperature; at Tr = 0.7 it
    // is co[0] - 0.3 co[1].
    const Real R_lambda = co[0] + co[1] * (Tr - 1.0L);
    lambda = R_lambda * lambda_star * std::sqrt(R * st.T / (MW / 1000.0L)) /
             (1.936E7L * PowerReal(Vm, 2.0L / 3.0L));
  } else {
    lambda = DiluteGasConductivity(st.T);
    if (!HasError()) lambda += DenseConductivity(st.rho_r);
    if (IsError(kErrConductivityPressure)) return kDenseLimitResult;
  }
  if (HasError()) return kTransportError;
  FromSIUnits(kHelmholtzTransportKindConductivity, lambda);
  return lambda;
}
