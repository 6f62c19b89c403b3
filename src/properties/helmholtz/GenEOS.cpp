// GenEOS.cpp - the Helmholtz engine's base class: the constants in the
// user's units, the numerical defaults of the Helmholtz operations, the
// secant saturation temperature, the density refinement of the ancillaries
// and the range check of a state.
#include "properties/helmholtz/GenEOS.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/catalog/TemperatureScales.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

// Relative steps of the central differences.
static constexpr Real kStepUp = 1.0001L;
static constexpr Real kStepDown = 0.9999L;
// This pair is ten times wider than the other steps; dPhi_res_tau_tau still differences that slot
// with the narrow pair.
static constexpr Real kWideStepUp = 1.001L;  // dPhi_res_tau
static constexpr Real kWideStepDown = 0.999L;
// Default saturation temperature.
static constexpr Real kTSatStart = 0.7L;             // T1 / TCC
static constexpr Real kTSatSecond = 1.01L;           // T2 / T1
static constexpr Real kTSatAboveCritical = 9.99E9L;  // residual above TCC
static constexpr Real kTSatResidualTol = 1E-6L;      // [kPa] |PSat - P|
static constexpr Real kTSatStepTol = 0.001L;         // [K] |T1 - T2|
static constexpr int kTSatIterations = 101;
static constexpr int kTSatHalvings = 11;
// Density refinement.
static constexpr Real kImproveFirstStep = 0.001L;     // relative
static constexpr Real kImprovePressureTol = 0.001L;   // relative to PSat
static constexpr Real kImproveNegativeScale = 1E-6L;  // [kg/m3]
static constexpr int kImproveIterations = 35;
static constexpr int kImproveFirstTest = 9;
// Seed of the private generator of the density refinement: reproducible
// results, and the user's RANDOM stream stays untouched.
static constexpr std::uint64_t kImproveSeed = 23;
// Range check.
static constexpr Real kQualityZeroBand = 1E-6L;  // -1e-6 < x < 0 counts as 0
static constexpr std::size_t kForNameCapacity = 35;
static constexpr Real kMetresPerFoot = 0.3048L;
static constexpr Real kReducedTAcentric = 0.7L;
static constexpr Real kNormalPressure = 101.325L;  // [kPa]
static constexpr Real kSaturationQuality = 0.5L;  // of T_sat and P_sat
// A quality strictly between these is two-phase for transport.
static constexpr Real kTwoPhaseLow = 0.001L;
static constexpr Real kTwoPhaseHigh = 0.999L;
static constexpr std::int32_t kKindDensity = 15;

// A constant has no inputs for the evaluator to convert: it is given in
// the user's units whatever the conversion says.
static Real ConstantToUser(std::int32_t kind, Real x) {
  // FromSIUnits converts its argument in place, so x already holds the user's value on return.
  FromSIUnits(kind, x, PropertyUnitsInForce());
  return x;
}

static bool IsEnglish() { return PropertyUnitsInForce().Units == Eng; }
static bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }

// (f(k1 x) - f(k2 x)) / (k1 x - k2 x).
template <class F>
static Real CentralDifference(F f, Real x, Real k1, Real k2) {
  // The divisor is the distance between the two points actually evaluated: x = 2 with the narrow
  // steps gives 2.0002 and 1.9998, so 0.0004. The steps are relative, so x must not be 0.
  const Real x1 = k1 * x;
  const Real x2 = k2 * x;
  return (f(x1) - f(x2)) / (x1 - x2);
}

// A number of a range message, in the warning format (Auto, 4 digits).
static std::string WarningNumber(Real x) {
  // The reference makes this a change of the global warning format, which stays at Auto with 4
  // digits after the call.
  DecForm& form = G().WarningDecForm;
  form = DecForm{DecStyle::Auto, 4};
  return FormatValue(form, x);
}

// " for " and the substance's name, cut as the message argument allows.
static std::string ForSubstance(std::int32_t substance_no) {
  std::string text = " for ";
  const auto& table = G().SubstanceTable;
  // A number outside the table leaves the bare " for ". The cut below counts those five characters
  // too, so at most 30 characters of the name remain.
  if (substance_no >= 0 &&
      static_cast<std::size_t>(substance_no) < table.size())
    text += table[static_cast<std::size_t>(substance_no)].Name;
  if (text.size() > kForNameCapacity) text.resize(kForNameCapacity);
  return text;
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::Real;

// The constants that must be positive get negative marks, which the accessors test with a sign
// check. Fields not set here keep the zeros of their declarations, TCorrMin and R among them.
// PCorrMax is so large that it sets no practical limit; its literal needs the exponent range of an
// extended long double.
GenEOS::GenEOS() {
  TCC = 999.0L;
  PCC = 999.0L;
  VCC = 999.0L;
  MW = 999.0L;
  Tf = -999.0L;
  DipoleV = -99.0L;
  DELTAH_Fusion = -999.0L;
  ek = -999.0L;
  sigmaLJ = -999.0L;
  TCorrMax = 99999.0L;
  PCorrMax = 1E3999L;
  TSurTenMin = -999.0L;
  TSurTenMax = -999.0L;
  SurTenC = {-999.0L, 0.0L, 0.0L};
  SurTenX = {-999.0L, 1.0L, 1.0L};
}

Real GenEOS::MissingConstant(const char* what) {
  // An error already pending is kept, so the first cause is the one reported. The return value is
  // the same whether or not an error is set.
  if (!Checking && !HasError()) SetError(kErrPropertyData, what);
  return kNoProperty;
}

Real GenEOS::isIdealGas() { return 0.0L; }
Real GenEOS::MolarMass() { return MW; }
Real GenEOS::Tcrit() { return ConstantToUser(kInT, TCC); }
Real GenEOS::Pcrit() { return ConstantToUser(kInP, PCC); }

Real GenEOS::vcrit() {
  Real v = ConstantToUser(kInV, VCC);
  // VCC is per kg, so the molar value needs the factor MW.
  if (MolarBasis()) v *= MW;
  return v;
}

Real GenEOS::Ttriple() { return ConstantToUser(kInT, Tf); }

Real GenEOS::diPoleF() {
  // A dipole of 0 is a valid nonpolar fluid; only a negative value means missing.
  if (DipoleV >= 0.0L) return DipoleV;
  SetError(kErrPropertyData, "Dipole");
  return kNoProperty;
}

Real GenEOS::LJ_ek() {
  if (ek < 0.0L) return MissingConstant("Lennard Jones potentials");
  // eps/k is used as a temperature difference, so only the scale factor applies, never an offset.
  return IsEnglish() ? ek * kRankinePerKelvin : ek;
}

Real GenEOS::LJ_sigma() {
  if (sigmaLJ < 0.0L) return MissingConstant("Lennard Jones potentials");
  // For sigmaLJ = 3.5 this is 3.5e-10 m, or about 1.148e-9 ft in English units.
  const Real sigma_m = sigmaLJ * 1E-10L;
  return IsEnglish() ? sigma_m / kMetresPerFoot : sigma_m;
}

Real GenEOS::enthalpyoffusion() {
  if (DELTAH_Fusion <= 0.0L) return MissingConstant("Enthalpy_Fusion");
  Real h = ConstantToUser(kInH, DELTAH_Fusion);
  // The stored value is per kmol, the opposite of VCC, so here the mass basis is the one that
  // needs MW.
  if (!MolarBasis()) h /= MW;
  return h;
}

Real GenEOS::aCentricFactor() {
  // If the saturation pressure at 0.7 TCC is 0.05 PCC, log10 gives -1.301 and the factor is 0.301.
  return -1.0L -
         std::log10(SatPressure(kReducedTAcentric * TCC, 0.0L) / PCC);
}

// The difference defaults below turn this constant into a derivative of 0, not 999, so a missing
// equation does not show in the derivatives.
Real GenEOS::Phi_id(Real, Real) { return kNotSupplied; }
Real GenEOS::phi_res(Real, Real) { return kNotSupplied; }

Real GenEOS::dPhi_res_delta(Real tau, Real delta) {
  return CentralDifference([&](Real d) { return phi_res(tau, d); }, delta,
                           kStepUp, kStepDown);
}

Real GenEOS::dPhi_res_delta_delta(Real tau, Real delta) {
  // This differences the virtual first derivative. A fluid with an exact dPhi_res_delta gets one
  // level of differencing; otherwise each call costs four phi_res evaluations and loses more
  // digits to cancellation.
  return CentralDifference([&](Real d) { return dPhi_res_delta(tau, d); },
                           delta, kStepUp, kStepDown);
}

Real GenEOS::dPhi_res_delta_delta_step(Real tau, Real delta) {
  return dPhi_res_delta_delta(tau, delta);
}

Real GenEOS::dPhi_res_delta_tau(Real tau, Real delta) {
  // The outer difference is in tau and the inner one, if not overridden, in delta.
  return CentralDifference([&](Real t) { return dPhi_res_delta(t, delta); },
                           tau, kStepUp, kStepDown);
}

Real GenEOS::dPhi_id_tau(Real tau, Real delta) {
  return CentralDifference([&](Real t) { return Phi_id(t, delta); }, tau,
                           kStepUp, kStepDown);
}

Real GenEOS::dPhi_id_tau_tau(Real tau, Real delta) {
  return CentralDifference([&](Real t) { return dPhi_id_tau(t, delta); }, tau,
                           kStepUp, kStepDown);
}

Real GenEOS::dPhi_res_tau(Real tau, Real delta) {
  return CentralDifference([&](Real t) { return phi_res(t, delta); }, tau,
                           kWideStepUp, kWideStepDown);
}

Real GenEOS::dPhi_res_tau_tau(Real tau, Real delta) {
  return CentralDifference([&](Real t) { return dPhi_res_tau(t, delta); }, tau,
                           kStepUp, kStepDown);
}

Real GenEOS::PSat(Real, Real) { return kNotSupplied; }
Real GenEOS::PBub(Real T) { return PSat(T, 0.0L); }
Real GenEOS::PDew(Real T) { return PSat(T, 1.0L); }
Real GenEOS::rho_f(Real) { return kNotSupplied; }
Real GenEOS::rho_g(Real) { return kNotSupplied; }

Real GenEOS::TSat(Real P, Real Q) {
  ClearError();
  const auto residual = [&](Real T) {
    // PSat is not asked above TCC; the huge residual makes the damping loop reject such a trial.
    return T > TCC ? kTSatAboveCritical : PSat(T, Q) - P;
  };
  Real T1 = kTSatStart * TCC;
  Real f1 = PSat(T1, Q) - P;
  Real T2 = kTSatSecond * T1;
  Real f2 = PSat(T2, Q) - P;
  Real T3 = T2;
  for (int iteration = 1; iteration <= kTSatIterations; ++iteration) {
    // Secant step through the last two points, the first two being 0.7 TCC and 0.707 TCC.
    Real step = (T2 - T1) * f2 / (f2 - f1);
    T3 = T2 - step;
    Real f3 = residual(T3);
    // A trial that is worse than the last point or above TCC is pulled back towards T2, down to
    // 1/2048 of the step. With TCC = 1000, T2 = 707 and step = -400, T3 = 1107 is rejected and one
    // halving gives 907.
    for (int halving = 1; halving <= kTSatHalvings &&
                          (std::fabs(f3) > std::fabs(f2) || T3 > TCC);
         ++halving) {
      step /= 2.0L;
      T3 = T2 - step;
      f3 = residual(T3);
    }
    T1 = T2;
    f1 = f2;
    T2 = T3;
    f2 = f3;
    // |PSat(T3) - P| < 1e-6 kPa or |T1 - T2| < 0.001 K.
    if (std::fabs(f3) < kTSatResidualTol || std::fabs(T1 - T2) < kTSatStepTol)
      return T3;
  }
  SetError(kErrPropertyNoConvergence);
  return T3;
}

Real GenEOS::Improve_rho(Real T, Real rho, Real Q) {
  if (ancillary_start_) return rho;
  const Real rho_c = 1.0L / VCC;
  const Real Ps = PSat(T, Q);
  const Real tau = TCC / T;
  // R/MW is in kJ/kg-K, so RT times a density in kg/m3 is directly in kPa, as Ps is.
  const Real RT = R / MW * T;
  // f(r) = (1 + delta phir_delta) (R/MW) T r - PSat, delta = r VCC.
  const auto f = [&](Real r) {
    const Real delta = r * VCC;
    return (1.0L + delta * dPhi_res_delta(tau, delta)) * RT * r - Ps;
  };
  // Keeps the iterate on its own side of the critical density, so it cannot settle on the other
  // phase's root. A quality strictly between 0 and 1 is not limited.
  const auto clamp = [&](Real r) {
    if (Q >= 1.0L && r > rho_c) return rho_c;
    if (Q <= 0.0L && r < rho_c) return rho_c;
    return r;
  };
  std::optional<std::mt19937_64> random;
  Real r0 = rho;
  Real f0 = f(r0);
  // The second point lies on the side away from the critical density for either saturated phase:
  // 0.999 rho for vapour, 1.001 rho for liquid.
  Real r1 = Q >= 1.0L ? (1.0L - kImproveFirstStep) * rho
                      : (1.0L + kImproveFirstStep) * rho;
  Real r = rho;
  for (int iteration = 1; iteration <= kImproveIterations; ++iteration) {
    const Real f1 = f(r1);
    // Equal residuals would make the secant divide by zero. On the first pass r is still the input
    // density.
    if (f1 == f0) return clamp(r);
    r = r1 - f1 * (r1 - r0) / (f1 - f0);
    // A negative density is replaced by a tiny random one below 1e-6 kg/m3. The generator is
    // created afresh in each call that needs it, so equal inputs give equal results. On the liquid
    // branch the clamp then lifts the value to rho_c.
    if (r < 0.0L) {
      if (!random) random.emplace(kImproveSeed);
      r = kImproveNegativeScale *
          std::uniform_real_distribution<Real>(0.0L, 1.0L)(*random);
    }
    r = clamp(r);
    // After this shift f0 is the residual at r0, while r is one secant step further on; the
    // pressure tests below therefore judge the point before r.
    r0 = r1;
    f0 = f1;
    r1 = r;
    if (iteration >= kImproveFirstTest &&
        std::fabs(f0 / Ps) < kImprovePressureTol)
      break;
  }
  // Also covers running out of iterations: for Ps = 100 kPa the residual must be under 0.1 kPa. A
  // NaN fails the comparison and gives back the input.
  if (std::fabs(f0 / Ps) < kImprovePressureTol && r > 0.0L) return r;
  return rho;
}

void GenEOS::CheckRange(std::int32_t IType, Real Value) {
  Globals& g = G();
  if (g.JacobianDepth > 0) return;
  if (IType == kInT) {
    if (Value >= TCorrMin && Value <= TCorrMax) return;
    // The help context is set even when warnings are switched off.
    if (HelpContext > 0) g.NextHelpContext = HelpContext;
    if (!WarningsAsked()) return;
    AddWarning(MessageWithArgs(
        kMsgTemperatureRange,
        WarningNumber(TCorrMin) + " < T [K] < " + WarningNumber(TCorrMax),
        WarningNumber(Value) + " K", ForSubstance(SubstanceNo)));
    return;
  }
  if (IType == kInP) {
    if (Value > 0.0L && Value <= PCorrMax) return;
    if (HelpContext > 0) g.NextHelpContext = HelpContext;
    SetError(kErrPressureRange, "0 < P [kPa] < " + WarningNumber(PCorrMax), "",
             ForSubstance(SubstanceNo));
    // A pressure of 0 or less leaves with its error standing. One above PCorrMax goes on, has the
    // error withdrawn and becomes a warning at most.
    if (Value <= 0.0L) return;
    ClearError();
    if (WarningsAsked())
      AddWarning(GetMessageText(kErrPressureRange));
    return;
  }
  if (IType != kInX) return;
  // Rounding can put a saturated liquid just below 0: -5e-7 passes, -1e-6 does not. Value is a
  // local copy, so the caller's quality is unchanged.
  if (Value > -kQualityZeroBand && Value < 0.0L) Value = 0.0L;
  if (Value < 0.0L || Value > 1.0L) SetError(kErrQualityRange);
}

Real GenEOS::NormalBoilingPt() {
  // The pressure of the normal-boiling-point reference state.
  const Real T = SatTemperature(kNormalPressure, 0.0L);
  if (HasError()) return kNoProperty;
  return ConstantToUser(kInT, T);
}

std::int32_t GenEOS::DerivedCode() const {
  // Chooses a property that is not itself an input of the call.
  return VarType[0] == kInU || VarType[1] == kInU ? kInH : kInU;
}

Real GenEOS::SaturationValue(std::int32_t code, const char* name,
                             const char* input, const PropInfoItems& Value) {
  doingPropertyPlot = false;
  const std::int32_t given = code == kInT ? kInP : kInT;
  if (NIndVar != 1 || VarType[0] != given) {
    SetError(kErrOnlyInput, name, input);
    return kNoProperty;
  }
  // The one-input call is posed as a two-input state in the middle of the dome, where T and P are
  // the saturation pair. NIndVar goes back to 1 after the solve, with or without an error;
  // VarType[1] stays kInX.
  NIndVar = 2;
  VarType[1] = kInX;
  doCalc(NIndVar, code, VarType[0], kInX, Value[0], kSaturationQuality);
  NIndVar = 1;
  return HelmholtzRecords().StateCache[code];
}

Real GenEOS::T_sat(const PropInfoItems& Value) {
  return SaturationValue(kInT, "T_sat", "pressure", Value);
}

Real GenEOS::P_sat(const PropInfoItems& Value) {
  return SaturationValue(kInP, "P_sat", "temperature", Value);
}

void GenEOS::GetTrhoP(const char* SF, const PropInfoItems& Value, Real& T,
                      Real& rho, Real& P) {
  if (Checking) return;
  doCalc(NIndVar, DerivedCode(), VarType[0], VarType[1], Value[0], Value[1]);
  if (HasError()) return;
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  const Real x = c[kInX];
  // Both bounds are strict, so a quality of exactly 0.001 or 0.999 still goes through as an edge
  // state.
  if (x > kTwoPhaseLow && x < kTwoPhaseHigh) {
    SetError(kErrTwoPhaseState, SF, WarningNumber(x));
    return;
  }
  T = c[kInT];
  ToSIUnits(kInT, T);
  // The cached v is in the user's units, so its reciprocal is converted as a density; on a molar
  // basis it stays per kmol.
  rho = 1.0L / c[kInV];
  ToSIUnits(kKindDensity, rho);
  if (x > 0.0L && x < 1.0L) {
    // The saturated density replaces the mixture's and is per unit mass, hence the division by MW.
    // A state with x = 0.0005 takes the saturated liquid's density.
    rho = SinglePhaseDensity(T, x, rho);
    if (MolarBasis()) rho /= MW;
  }
  P = c[kInP];
  ToSIUnits(kInP, P);
}

Real GenEOS::Fugacity(const PropInfoItems& Value) {
  const bool checking = Checking;
  // In checking mode doCalc would only check the input codes; switching it off makes the state
  // really be solved.
  Checking = false;
  doCalc(NIndVar, DerivedCode(), VarType[0], VarType[1], Value[0], Value[1]);
  if (HasError()) return kNoProperty;
  Checking = checking;
  if (Checking) return 1.0L;
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  Real T = c[kInT];
  ToSIUnits(kInT, T);
  Real rho = 1.0L / c[kInV];
  ToSIUnits(kKindDensity, rho);
  // VCC is per kg, so delta needs a mass density.
  if (MolarBasis()) rho *= MW;
  const Real delta = rho * VCC;
  const Real tau = TCC / T;
  const Real phir = phi_res(tau, delta);
  const Real d_phir_delta = delta * dPhi_res_delta(tau, delta);
  // The logarithm's argument is the compressibility factor and must be positive. With phir = -0.1
  // and d_phir_delta = -0.1, ln phi = -0.2 + 0.1054 = -0.0946, so phi is about 0.91.
  const Real ln_phi = phir + d_phir_delta - std::log(1.0L + d_phir_delta);
  // The cached pressure is in the user's units, and so is the fugacity, since phi is
  // dimensionless.
  return c[kInP] * std::exp(ln_phi);
}
