// MartinHouTransport.cpp - viscosity, thermal conductivity and surface
// tension of the Martin-Hou refrigerants, and the ratios built on them.
// Pure and user fluids read the correlations of their record: a dilute-gas
// form in T with the dense-gas terms of Stiel and Thodos (shared with the
// Helmholtz engine) on the vapour side of the saturation pressure, a
// saturated-liquid form on the other side; a side the record has no
// correlation for takes the corresponding-states estimate of Chung et al.
// (also shared). The blends have polynomials in T and density instead.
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
#include "properties/framework/TransportRatios.h"
#include "properties/martinhou/MartinHouBlends.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouRefrigerant.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

static constexpr std::int32_t kErrTwoPhaseGlide = 207;
static constexpr std::int32_t kHelpViscosity = 144;
static constexpr std::int32_t kKindViscosity = 9;
static constexpr std::int32_t kKindConductivity = 10;
static constexpr std::int32_t kKindDensity = 15;
static constexpr std::int32_t kKindSurfaceTension = 16;
// Asked codes of the transport path.
static constexpr std::int32_t kAskedViscosity = kMHAskedTransport;
static constexpr std::int32_t kAskedConductivity = kMHAskedTransport + 1;
static constexpr Real kMartinHouTransportTwoPhaseLow = 0.001L;
// The nudge off the saturation line, in the user's pressure unit.
static constexpr Real kSideShift = 0.001L;
static constexpr Real kMartinHouTransportKelvinToRankine = 1.8L;
static constexpr Real kCelsiusZero = 273.15L;
static constexpr Real kKPaPerPsia = 6.894757293168L;
static constexpr Real kMicropoise = 1E-7L;  // [Pa s]
static constexpr Real kPolarDipole = 0.1L;  // [debye]
static constexpr Real kM3PerKgPerFt3PerLb = 0.0624279606L;
// The acentric factor's reduced temperature, and the bounds of the factor
// of any real fluid (helium -0.38, heavy oils about 1.5).
static constexpr Real kReducedTAcentric = 0.7L;
static constexpr Real kLeastAcentric = -1.0L;
static constexpr Real kGreatestAcentric = 2.0L;
// R508B's liquid correlations are cubics in degrees Celsius.
static constexpr std::int32_t kR508BIndex = 25;

static bool MartinHouTransportMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}
static Real Slot(std::int32_t i) {
  return MartinHouRecords().MHStateCache[static_cast<std::size_t>(i)];
}
static std::string Number3(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 3}, x);
}
static Real Cubic(Real c0, Real c1, Real c2, Real c3, Real x) {
  return c0 + x * (c1 + x * (c2 + x * c3));
}
// A code that is no integer at all selects no form.
static std::int32_t Nearest(Real x) { return RoundToInt32(x).value_or(0); }

// Message 137 with `range` and the temperature: an error or a warning.
static void TemperatureRange(std::int32_t help, const std::string& range,
                             Real T, bool as_error) {
  if (help > 0) G().NextHelpContext = help;
  const std::string at = Number3(T) + " K";
  if (as_error) {
    SetError(kMsgTemperatureRange, range, at, "");
    return;
  }
  if (WarningsAsked())
    AddWarning(MessageWithArgs(kMsgTemperatureRange, range, at, ""));
}

static std::string KelvinRange(Real t_min, Real t_max) {
  return Number3(t_min) + " < T [K] < " + Number3(t_max);
}

// The range test of a dilute-gas correlation: 215 without data, else a
// warning outside the range. True when the form may be evaluated.
static bool GasRange(const VCArray& c, Real T, const char* name,
                     std::int32_t help) {
  if (c[1] < 0.0L) {
    if (help > 0) G().NextHelpContext = help;
    SetError(kErrPropertyData, name);
  } else if (T < c[1] || T > c[2]) {
    TemperatureRange(help, KelvinRange(c[1], c[2]), T, /*as_error=*/false);
  }
  return !HasError();
}

// The range test of a liquid correlation: outside it an error, 215 when
// there is none. A negative start alone says "none": records keep the end
// of a range whose coefficients are all 0.
static bool LiquidRange(const VCArray& c, Real T, const char* name,
                        std::int32_t help) {
  if (c[7] >= 0.0L && T >= c[7] && T <= c[8]) return true;
  if (help > 0) G().NextHelpContext = help;
  if (c[7] < 0.0L)
    SetError(kErrPropertyData, name);
  else
    TemperatureRange(help, KelvinRange(c[7], c[8]), T, /*as_error=*/true);
  return false;
}

// Whether the record has no correlation for that side: the gas forms
// without a range, the liquid forms with a negative start (215 once).
static bool LacksCorrelation(const VCArray& c, bool gas) {
  return gas ? c[1] < 0.0L : c[7] < 0.0L;
}

// Warning 140 above the density the estimate holds to, 137 outside the
// temperatures of its collision integral [K].
static void EstimateRangeWarnings(std::int32_t help, Real T, Real Tc,
                                  Real rho_r) {
  const Real t_star = kChungTStarPerTr * T / Tc;
  if (t_star < kChungTStarMin || t_star > kChungTStarMax)
    TemperatureRange(help,
                     KelvinRange(kChungTStarMin / kChungTStarPerTr * Tc,
                                 kChungTStarMax / kChungTStarPerTr * Tc),
                     T, /*as_error=*/false);
  WarnChungDense(help, rho_r);
}

// The critical constants the dense terms take, from the record.
static StielThodosCriticals Criticals(const QQArray& q, Real MW) {
  StielThodosCriticals c;
  c.Tc = q[kQTc] / kMartinHouTransportKelvinToRankine;
  c.Pc = q[kQPc] * kKPaPerPsia;
  c.Zc = q[kQPc] * q[kQvc] / (q[kQR] * q[kQTc]);
  c.MW = MW;
  return c;
}

}  // namespace kyv

using kyv::MartinHouRefrigerant;
using kyv::Real;

Real MartinHouRefrigerant::MHGasViscosity(Real T) {
  const VCArray& c = PropDataPtr->VisCoef;
  if (!GasRange(c, T, "Viscosity", HelpContext)) return 1.0L;
  std::int32_t form = Nearest(c[0]);
  if (form > 10) form /= 10;
  switch (form) {
    case 1:
      return 1E-12L * SafeSqrt(T) / (c[3] + c[4] / T + c[5] / (T * T));
    case 2:
      return 1E-12L * Cubic(c[3], c[4], c[5], c[6], T);
    case 3:
      return 1E-12L * Cubic(c[3], c[4], c[5], c[6], T - kCelsiusZero);
    default:
      return 1.0L;
  }
}

Real MartinHouRefrigerant::MHLiquidViscosity(Real T) {
  const VCArray& c = PropDataPtr->VisCoef;
  if (!LiquidRange(c, T, "Viscosity", HelpContext)) return 1.0L;
  const Real whole = std::trunc(c[0]);
  const std::int32_t units = Nearest(c[0] - 10.0L * std::trunc(c[0] / 10.0L));
  const std::int32_t decimal = Nearest(10.0L * (c[0] - whole));
  // R508B's code selects the log10 form, but its coefficients are a cubic
  // in Celsius (0.21 mPa s at -40 C only that way).
  if (RefNo == kR508BIndex)
    return 1E-6L * Cubic(c[9], c[10], c[11], c[12], T - kCelsiusZero);
  if (units == 3)
    return 0.001L *
           PowerReal(10.0L, c[9] + c[10] / T + c[11] * T + c[12] * T * T);
  if (decimal == 2) return std::exp(c[9] + c[10] * std::log(T) + c[11] / T);
  return 1E-6L * Cubic(c[9], c[10], c[11], c[12], T);
}

Real MartinHouRefrigerant::MHGasConductivity(Real T) {
  const VCArray& c = PropDataPtr->ConCoef;
  if (!GasRange(c, T, "Conductivity", HelpContext)) return 1.0L;
  switch (Nearest(c[0])) {
    case 1:
      return SafeSqrt(T) / (c[3] + c[4] / T + c[5] / (T * T));
    case 2:
      return Cubic(c[3], c[4], c[5], c[6], T);
    case 3:
      return Cubic(c[3], c[4], c[5], c[6], T - kCelsiusZero);
    default:
      return 1.0L;
  }
}

Real MartinHouRefrigerant::MHLiquidConductivity(Real T) {
  const VCArray& c = PropDataPtr->ConCoef;
  if (!LiquidRange(c, T, "Conductivity", HelpContext)) return 1.0L;
  if (RefNo == kR508BIndex) T -= kCelsiusZero;
  return Cubic(c[9], c[10], c[11], c[12], T);
}

Real MartinHouRefrigerant::MHViscosityAtState(Real T, Real v) {
  Real mu =
      MHGasViscosity(T / kMartinHouTransportKelvinToRankine) / kMicropoise;
  const QQArray& q = PropDataPtr->QQ;
  const StielThodosTerm term = StielThodosViscosity(
      Criticals(q, MW), q[kQvc] / v, /*polar=*/DipoleV >= kPolarDipole);
  mu += term.Value;
  if (term.BeyondLimit) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    if (WarningsAsked())
      AddWarning(MessageWithArgs(kErrPressureRange, kStielThodosViscosityRange,
                                 "", ""));
  }
  return mu * kMicropoise;
}

Real MartinHouRefrigerant::MHConductivityAtState(Real T, Real v) {
  const Real k = MHGasConductivity(T / kMartinHouTransportKelvinToRankine);
  const QQArray& q = PropDataPtr->QQ;
  const StielThodosTerm term =
      StielThodosConductivity(Criticals(q, MW), q[kQvc] / v);
  if (term.BeyondLimit) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    SetError(kErrConductivityPressure);
    return kNoProperty;
  }
  return k + term.Value;
}

Real MartinHouRefrigerant::MHEstimatedTransport(Real T, Real v,
                                                bool viscosity) {
  const QQArray& q = PropDataPtr->QQ;
  ChungConstants c;
  c.Tc = q[kQTc] / kMartinHouTransportKelvinToRankine;
  // [ft3/lb] to [cm3/mol].
  const Real per_mol = kM3PerKgPerFt3PerLb * MW * 1000.0L;
  c.Vc = q[kQvc] * per_mol;
  c.M = MW;
  c.omega = -1.0L - std::log10(MHPSat(kReducedTAcentric * q[kQTc]) / q[kQPc]);
  c.mu = DipoleV > 0.0L ? DipoleV : 0.0L;
  if (HasError()) return 1.0L;
  // A vapour pressure that gives no acentric factor of a real fluid leaves
  // the estimate nothing to stand on.
  if (!(c.omega > kLeastAcentric && c.omega < kGreatestAcentric)) {
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    SetError(kErrPropertyData, viscosity ? "Viscosity" : "Conductivity");
    return 1.0L;
  }
  const Real TK = T / kMartinHouTransportKelvinToRankine;
  EstimateRangeWarnings(HelpContext, TK, c.Tc, q[kQvc] / v);
  const Real rho = 1.0L / (v * per_mol);  // [mol/cm3]
  if (viscosity) return ChungViscosity(c, TK, rho);
  // cv0 [Btu/lb-R] over R = J q[kQR].
  const Real cv0 = q[kQCv0] + T * (q[kQCv0 + 1] + T * (q[kQCv0 + 2] +
                                                      T * q[kQCv0 + 3])) +
                   q[kQCv0 + 4] / (T * T);
  return ChungConductivity(c, TK, rho, cv0 / (kMHJ * q[kQR]));
}

bool MartinHouRefrigerant::TransportStateCall(const PropInfoItems& Value,
                                              const char* label,
                                              std::int32_t help) {
  LoadFluid();
  if (Checking || PropDataPtr == nullptr) return false;
  StateCall(AuxiliaryCode(), Value);
  if (HasError()) return false;
  return !RefusesTwoPhase(Slot(kMHCodeX), label, help);
}

Real MartinHouRefrigerant::Transport(const PropInfoItems& Value,
                                     bool viscosity) {
  // Conductivity leaves the help context of a two-phase refusal alone.
  const std::int32_t help = viscosity ? kHelpViscosity : G().NextHelpContext;
  if (!TransportStateCall(Value, viscosity ? "Viscosity" : "Conductivity",
                          help))
    return kNoProperty;
  Real T = Slot(kMHCodeT);
  Real P = Slot(kMHCodeP);
  Real v = Slot(kMHCodeV);
  // The nudge only decides the side of the saturation line below; in a
  // large pressure unit it must not make a thin vapour's pressure negative.
  P += Slot(kMHCodeX) <= kMartinHouTransportTwoPhaseLow ? kSideShift
                                                        : -kSideShift;
  if (P <= 0.0L) P = Slot(kMHCodeP) / 2.0L;
  ToEnglishUnits(kMHCodeT, T, MW);
  ToEnglishUnits(kMHCodeP, P, MW);
  ToEnglishUnits(kMHCodeV, v, MW);
  // The transport path: no later call answers from this state.
  const VarTypeArray codes = VarType;
  VarType[0] = kMHCodeT;
  VarType[1] = kMHCodeP;
  StateCall(viscosity ? kAskedViscosity : kAskedConductivity,
            PropInfoItems{T, P, 0.0L});
  VarType = codes;
  if (HasError()) return kNoProperty;
  const QQArray& q = PropDataPtr->QQ;
  const Real Psat = T < q[kQTc] ? MHPSat(T) : -1.0L;
  if (isBlend && Psat > P && P > MHPDew(T)) {
    G().NextHelpContext = HelpContext;
    SetError(kErrTwoPhaseGlide);
    return kNoProperty;
  }
  // Viscosity takes a state at the saturation pressure as a liquid,
  // conductivity as a gas.
  const bool gas = Psat < 0.0L || (viscosity ? P < Psat : P <= Psat);
  Real result = 0.0L;
  if (LacksCorrelation(viscosity ? PropDataPtr->VisCoef : PropDataPtr->ConCoef,
                       gas))
    result = MHEstimatedTransport(T, v, viscosity);
  else if (viscosity)
    result = gas ? MHViscosityAtState(T, v)
                 : MHLiquidViscosity(T / kMartinHouTransportKelvinToRankine);
  else
    result = gas ? MHConductivityAtState(T, v)
                 : MHLiquidConductivity(T / kMartinHouTransportKelvinToRankine);
  if (HasError()) return kNoProperty;
  FromEnglishUnits(viscosity ? kKindViscosity : kKindConductivity, result, MW);
  return result;
}

Real MartinHouRefrigerant::Viscosity(const PropInfoItems& Value) {
  return Transport(Value, /*viscosity=*/true);
}

Real MartinHouRefrigerant::Conductivity(const PropInfoItems& Value) {
  return Transport(Value, /*viscosity=*/false);
}

bool MartinHouRefrigerant::BlendTransportState(const PropInfoItems& Value,
                                               const char* label, Real& T,
                                               Real& rho) {
  if (!TransportStateCall(Value, label, kHelpViscosity)) return false;
  T = Slot(kMHCodeT);
  ToSIUnits(kMHCodeT, T);
  rho = 1.0L / Slot(kMHCodeV);
  ToSIUnits(kKindDensity, rho);
  if (MartinHouTransportMolarBasis()) rho *= MW;
  return true;
}

Real kyv::R404A_MH::Viscosity(const PropInfoItems& Value) {
  Real T = 0.0L;
  Real rho = 0.0L;
  if (!BlendTransportState(Value, "Viscosity", T, rho)) return kNoProperty;
  Real mu = AG[0] + T * (AG[1] + T * AG[2]);
  for (std::int32_t i = 1; i <= 6; ++i)
    mu += BG[static_cast<std::size_t>(i - 1)] * IntPower(rho, i);
  mu /= 1E6L;  // micro Pa s
  FromSIUnits(kKindViscosity, mu);
  return mu;
}

Real kyv::R404A_MH::Conductivity(const PropInfoItems& Value) {
  Real T = 0.0L;
  Real rho = 0.0L;
  if (!BlendTransportState(Value, "Conductivity", T, rho)) return kNoProperty;
  const Real rho_r = rho / GrhoC;
  Real k = AGC[0] + AGC[1] * T;
  for (std::int32_t i = 1; i <= 4; ++i)
    k += BGC[static_cast<std::size_t>(i - 1)] * IntPower(rho_r, i);
  k /= 1000.0L;  // mW/m-K
  FromSIUnits(kKindConductivity, k);
  return k;
}

Real MartinHouRefrigerant::SurfaceTension(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  if (TSurTenMin < 0.0L) {
    G().NextHelpContext = HelpContext;
    SetError(kErrPropertyData, "Surface tension");
    return kNoProperty;
  }
  if (NIndVar != 1 || VarType[0] != kMHCodeT) {
    G().NextHelpContext = HelpContext;
    SetError(kErrTemperatureOnly, "SurfaceTension");
    return kNoProperty;
  }
  if (PropDataPtr == nullptr) {
    LoadFluid();
    return kNoProperty;
  }
  Real T = Value[0];
  ToSIUnits(kMHCodeT, T);
  if (T < TSurTenMin || T > TSurTenMax)
    TemperatureRange(
        HelpContext,
        Number3(TSurTenMin) + " K < T < " + Number3(TSurTenMax) + " K", T,
        /*as_error=*/false);
  // PowerReal gives 0 for a base of 0 or less: no tension from Tc on.
  const Real Tr =
      T / (PropDataPtr->QQ[kQTc] / kMartinHouTransportKelvinToRankine);
  Real sigma = SurTenC * PowerReal(1.0L - Tr, SurTenX);
  FromSIUnits(kKindSurfaceTension, sigma);
  return sigma;
}

Real MartinHouRefrigerant::Prandtl(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  ErrorState().MessageArgs[0] = "Prandtl";
  if (Checking) return kNoProperty;
  if (NIndVar != 2) {
    SetError(kErrTwoInputsNeeded);
    return kNoProperty;
  }
  return PrandtlOfParts(*this, Value, MW, "Prandtl number");
}

Real MartinHouRefrigerant::ThermalDiffusivity(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  return ThermalDiffusivityOf(*this, Value);
}

Real MartinHouRefrigerant::KinematicViscosity(const PropInfoItems& Value) {
  return KinematicViscosityOf(*this, Value);
}
