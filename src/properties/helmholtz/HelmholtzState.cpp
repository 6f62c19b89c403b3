// HelmholtzState.cpp - state evaluation at a reduced temperature and
// density, and the density of a temperature and pressure, for every
// Helmholtz fluid: the fluid is reached only through its virtual Helmholtz
// operations and ancillaries.
#include "properties/helmholtz/HelmholtzState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

static constexpr Real kFailed = -999.0L;
static constexpr Real kTauLimit = 1000.0L;   // T below TCC / 1000
static constexpr Real kLiquidMatch = 1E-9L;  // relative |v - v_f| / v_f
static constexpr Real kVapourMatch = 1E-9L;  // [m3/kg] |v - v_g|
// Density iteration.
static constexpr Real kCriticalTau = 0.999999L;   // tau of T = TCC
static constexpr Real kSecondDelta = 0.98L;       // delta2 / delta1
static constexpr Real kResidualTol = 1E-7L;       // [kPa] |F|
static constexpr Real kRelativeResidualTol = 1E-11L;  // |F| / P
// A dense liquid's pressure is a small difference of terms up to a few
// hundred times its ideal-gas part rho R T: |F| below 256 eps rho R T is
// rounding, and so is a step of 4 eps in delta.
static constexpr Real kEps = std::numeric_limits<Real>::epsilon();
static constexpr Real kRoundingResidual = 256.0L * kEps;  // of rho R T
static constexpr Real kRoundingStep = 4.0L * kEps;        // of delta
static constexpr Real kEqualResidualTol = 1E-5L;  // [kPa] withdraws 204
static constexpr int kEqualResidualMinK = 3;
static constexpr int kIterationLimit = 50;
static constexpr int kNegativeHalvings = 20;
static constexpr int kBacktrackHalvings = 12;
static constexpr Real kIdealGasFraction = 0.7L;  // of the ideal-gas volume

// A value of `kind` in the user's units with a blank and its unit text.
static std::string UserValueText(std::int32_t kind, Real value) {
  FromSIUnits(kind, value);
  return FormatValue(G().MessageDecForm, value) + " " + PropUnitsText(kind);
}

static Real GasConstant(const GenEOS& fluid) { return fluid.R / fluid.MW; }

// F(d) = (1 + d phir_delta(tau, d)) (R/MW) T d / VCC - P, in kPa.
static Real PressureResidual(GenEOS& fluid, const HelmholtzCalc& calc, Real tau,
                             Real d) {
  const Real phir_delta = fluid.dPhi_res_delta(tau, d);
  return (1.0L + d * phir_delta) * GasConstant(fluid) * calc.T * d / fluid.VCC -
         calc.P;
}

// The two-phase point at v between v_f and v_g (T below TCC).
static void TwoPhaseState(GenEOS& fluid, Real tau, Real v_f, Real v_g,
                          HelmholtzCalc& state) {
  const Real v = state.v;
  const Real x = v_f < v_g ? (v - v_f) / (v_g - v_f) : 1.0L;
  state.P = fluid.SatPressure(state.T, x);
  v_f = std::fabs(v_f);
  HelmholtzCalc liquid = state;
  CaloricFromTauDelta(fluid, tau, fluid.VCC / v_f, liquid);
  if (HasError()) return;
  HelmholtzCalc vapour = state;
  CaloricFromTauDelta(fluid, tau, fluid.VCC / v_g, vapour);
  if (HasError()) return;
  state.u = (1.0L - x) * liquid.u + x * vapour.u;
  state.s = (1.0L - x) * liquid.s + x * vapour.s;
  state.h = state.P * v + state.u;
}

// The saturated and two-phase answers below TCC; false for a single-phase
// volume.
static bool SaturatedState(GenEOS& fluid, Real tau, HelmholtzCalc& state) {
  const Real v_f = 1.0L / fluid.SatLiquidDensity(state.T);
  if (std::fabs(state.v - v_f) / v_f < kLiquidMatch) {
    state.v = std::fabs(state.v);
    state.P = fluid.SatPressure(state.T, 0.0L);
    CaloricFromTauDelta(fluid, tau, fluid.VCC / state.v, state);
    return true;
  }
  const Real v_g = 1.0L / fluid.SatVapourDensity(state.T);
  if (std::fabs(state.v - v_g) < kVapourMatch) {
    state.P = fluid.SatPressure(state.T, 1.0L);
    CaloricFromTauDelta(fluid, tau, fluid.VCC / state.v, state);
    return true;
  }
  if (state.v < v_f || state.v > v_g) return false;
  TwoPhaseState(fluid, tau, v_f, v_g, state);
  return true;
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::HelmholtzCalc;
using kyv::Real;

void kyv::CaloricFromTauDelta(GenEOS& fluid, Real tau, Real delta,
                              HelmholtzCalc& state) {
  const Real v = fluid.VCC / delta;
  if (tau > kTauLimit) {
    SetError(kErrPropertyNoConvergenceAt, "T", UserValueText(kInT, state.T),
             "v", UserValueText(kInV, v));
    state.u = kFailed;
    state.h = kFailed;
    state.s = kFailed;
    return;
  }
  const Real RT = GasConstant(fluid) * state.T;
  state.u = RT * tau *
            (fluid.dPhi_id_tau(tau, delta) + fluid.dPhi_res_tau(tau, delta));
  state.h = state.u + state.P * v;
  state.s =
      (state.u - RT * (fluid.Phi_id(tau, delta) + fluid.phi_res(tau, delta))) /
      state.T;
}

void kyv::StateFromTauDelta(GenEOS& fluid, Real tau, Real delta,
                            HelmholtzCalc& state) {
  state.P = kFailed;
  state.u = kFailed;
  state.h = kFailed;
  state.s = kFailed;
  state.T = fluid.TCC / tau;
  state.v = 1.0L / (delta / fluid.VCC);
  if (state.T < fluid.TCC && SaturatedState(fluid, tau, state)) return;
  const Real RT = GasConstant(fluid) * state.T;
  state.P = (1.0L + delta * fluid.dPhi_res_delta(tau, delta)) * RT / state.v;
  CaloricFromTauDelta(fluid, tau, delta, state);
}

void kyv::SetSatMessageArgs(const HelmholtzCalc& calc) {
  G().MessageArgs[0] = UserValueText(kInP, calc.P);
  G().MessageArgs[1] = UserValueText(kInT, calc.T);
}

void kyv::DensityFromTP(GenEOS& fluid, HelmholtzCalc& calc) {
  Real tau = fluid.TCC / calc.T;
  if (tau == 1.0L) tau = kCriticalTau;
  calc.tau = tau;
  const auto F = [&](Real d) { return PressureResidual(fluid, calc, tau, d); };
  Real delta1 = fluid.VCC / calc.v;
  Real f1 = F(delta1);
  Real delta2 = kSecondDelta * delta1;
  Real f2 = F(delta2);
  calc.k = 1;
  for (;;) {
    ++calc.k;
    if (f2 == f1) {
      SetError(kErrSaturationPair);
      SetSatMessageArgs(calc);
      if (calc.k > kEqualResidualMinK && std::fabs(f2) < kEqualResidualTol)
        ClearError();
      break;
    }
    Real step = f2 / (f2 - f1) * (delta2 - delta1);
    Real dn = delta2 - step;
    for (int m = 1; m <= kNegativeHalvings && dn < 0.0L; ++m) {
      step /= 2.0L;
      dn = delta2 - step;
    }
    if (dn < 0.0L) {
      calc.v = kIdealGasFraction * GasConstant(fluid) * calc.T / calc.P;
      dn = fluid.VCC / calc.v;
    }
    calc.v = fluid.VCC / dn;
    delta1 = delta2;
    f1 = f2;
    if (dn > 0.0L)
      f2 = F(dn);
    else
      PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    if (std::fabs(f2) > std::fabs(f1) || dn < 0.0L) {
      for (int m = 1; m <= kBacktrackHalvings; ++m) {
        dn = delta2 - step / std::ldexp(1.0L, m);
        calc.v = fluid.VCC / dn;
        if (dn > 0.0L) f2 = F(dn);
        if (std::fabs(f1) > std::fabs(f2) && dn > 0.0L) break;
      }
    }
    const bool step_at_rounding = std::fabs(dn - delta2) <= kRoundingStep * dn;
    delta2 = dn;
    // |F| < max(min(1e-7 kPa, 1e-11 P), 256 eps rho R T).
    const Real ideal = GasConstant(fluid) * calc.T * dn / fluid.VCC;
    const Real tol =
        std::max(std::min(kResidualTol, kRelativeResidualTol * calc.P),
                 kRoundingResidual * ideal);
    if (std::fabs(f2) < tol || step_at_rounding || calc.k > kIterationLimit ||
        HasError())
      break;
  }
  calc.delta = delta2;
  calc.v = fluid.VCC / delta2;
}
