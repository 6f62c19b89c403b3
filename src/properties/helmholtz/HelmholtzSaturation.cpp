// HelmholtzSaturation.cpp - the phase equilibrium of a pure fluid's
// equation of state (Akasaka 2008), and the saturation state the engine
// uses: the equation's for a pure fluid, the ancillaries for a blend and
// where the equilibrium has no solution.
#include "properties/helmholtz/HelmholtzSaturation.h"

#include <cmath>
#include <limits>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

static constexpr int kNewtonIterations = 40;
static constexpr int kStepHalvings = 30;
// At most a factor e^2 on the vapour density per step.
static constexpr Real kMaxLogStep = 2.0L;
static constexpr int kTSatIterations = 50;
static constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();
// Relative Newton step that ends the density iteration: eps^(2/3).
static const Real kStepTol = std::pow(kEpsilon, 2.0L / 3.0L);
// Two phases closer than this (relative to d') are one: eps^(1/4).
static const Real kDistinctPhases = std::pow(kEpsilon, 0.25L);
// |ln(Psat(T) / P)| that ends the temperature iteration: eps^(2/3).
static const Real kLnPressureTol = std::pow(kEpsilon, 2.0L / 3.0L);
// Temperatures within 8 eps (relative) share a saturation state: the
// solvers pass T as TCC / (TCC / T), which may differ in the last bit.
static constexpr Real kSameTemperature = 8.0L * kEpsilon;

// J, K and their derivatives at one reduced density.
struct EquilibriumTerms {
  Real J = 0.0L;    // d (1 + d phir_d)
  Real K = 0.0L;    // d phir_d + phir + ln d
  Real J_d = 0.0L;  // 1 + 2 d phir_d + d^2 phir_dd
  Real K_d = 0.0L;  // 2 phir_d + d phir_dd + 1/d
};

static EquilibriumTerms TermsAt(GenEOS& fluid, Real tau, Real d) {
  // phir_d first: a fluid that evaluates every derivative in one pass
  // then answers the others from it.
  const Real phir_d = fluid.dPhi_res_delta(tau, d);
  const Real phir = fluid.phi_res(tau, d);
  const Real phir_dd = fluid.dPhi_res_delta_delta(tau, d);
  EquilibriumTerms e;
  e.J = d * (1.0L + d * phir_d);
  e.K = d * phir_d + phir + std::log(d);
  e.J_d = 1.0L + 2.0L * d * phir_d + d * d * phir_dd;
  e.K_d = 2.0L * phir_d + d * phir_dd + 1.0L / d;
  return e;
}

static bool IsFinite(const EquilibriumTerms& e) {
  return std::isfinite(e.J) && std::isfinite(e.K) && std::isfinite(e.J_d) &&
         std::isfinite(e.K_d);
}

// The Newton step (s_l on d', s_x on ln d'') of
//   [J_d'   -J_d'' d''] [s_l]   [J'' - J']
//   [K_d'   -K_d'' d''] [s_x] = [K'' - K'].
static bool NewtonStep(const EquilibriumTerms& l, const EquilibriumTerms& v,
                       Real dv, Real& s_l, Real& s_x) {
  const Real a11 = l.J_d;
  const Real a12 = -v.J_d * dv;
  const Real a21 = l.K_d;
  const Real a22 = -v.K_d * dv;
  const Real b1 = v.J - l.J;
  const Real b2 = v.K - l.K;
  const Real det = a11 * a22 - a12 * a21;
  if (!std::isfinite(det) || det == 0.0L) return false;
  s_l = (b1 * a22 - a12 * b2) / det;
  s_x = (a11 * b2 - a21 * b1) / det;
  return std::isfinite(s_l) && std::isfinite(s_x);
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::PhaseEquilibrium;
using kyv::Real;

bool kyv::SolvePhaseEquilibrium(GenEOS& fluid, Real T, Real rho_liq,
                                Real rho_vap, bool with_dh,
                                PhaseEquilibrium& out) {
  const Real tau = fluid.TCC / T;
  Real dl = rho_liq * fluid.VCC;
  Real dv = rho_vap * fluid.VCC;
  if (!(dv > 0.0L && dl > dv && std::isfinite(dl))) return false;
  EquilibriumTerms l = TermsAt(fluid, tau, dl);
  EquilibriumTerms v = TermsAt(fluid, tau, dv);
  bool converged = false;
  int iteration = 0;
  while (!converged && iteration < kNewtonIterations) {
    ++iteration;
    if (!IsFinite(l) || !IsFinite(v)) return false;
    Real s_l = 0.0L;
    Real s_x = 0.0L;
    if (!NewtonStep(l, v, dv, s_l, s_x)) return false;
    if (std::fabs(s_x) > kMaxLogStep) {
      s_l *= kMaxLogStep / std::fabs(s_x);
      s_x = std::copysign(kMaxLogStep, s_x);
    }
    // Halve until the liquid stays the denser phase.
    Real new_dl = dl + s_l;
    Real new_dv = dv * std::exp(s_x);
    for (int m = 0; m < kStepHalvings && !(new_dl > new_dv); ++m) {
      s_l /= 2.0L;
      s_x /= 2.0L;
      new_dl = dl + s_l;
      new_dv = dv * std::exp(s_x);
    }
    if (!(new_dl > new_dv)) return false;
    converged = std::fabs(s_l) <= kStepTol * dl && std::fabs(s_x) <= kStepTol;
    dl = new_dl;
    dv = new_dv;
    if (converged) break;
    l = TermsAt(fluid, tau, dl);
    v = TermsAt(fluid, tau, dv);
  }
  // The stability test takes the derivatives of the point before the last
  // (tiny) step.
  if (!converged || dl - dv <= kDistinctPhases * dl || l.J_d <= 0.0L ||
      v.J_d <= 0.0L)
    return false;
  const Real RT = fluid.R / fluid.MW * T;
  const Real J_v = dv * (1.0L + dv * fluid.dPhi_res_delta(tau, dv));
  out.P = J_v * RT / fluid.VCC;
  out.rho_liq = dl / fluid.VCC;
  out.rho_vap = dv / fluid.VCC;
  out.iterations = iteration;
  if (with_dh) {
    // h/(RT) = 1 + tau (phi0_t + phir_t) + d phir_d: the ideal part cancels.
    const Real phir_t_l = fluid.dPhi_res_tau(tau, dl);
    const Real phir_t_v = fluid.dPhi_res_tau(tau, dv);
    const Real J_l = dl * (1.0L + dl * fluid.dPhi_res_delta(tau, dl));
    out.dh = RT * (tau * (phir_t_v - phir_t_l) + J_v / dv - J_l / dl);
  }
  return std::isfinite(out.P) && out.P > 0.0L;
}

// ------------------------------------------------------ GenEOS's side

const GenEOS::SaturationMemo& GenEOS::SaturationAt(Real T) {
  SaturationMemo& m = saturation_memo_;
  if (std::fabs(T - m.T) <= kSameTemperature * T) return m;
  m.T = T;
  m.from_equation = false;
  if (!isBlend && T > 0.0L && T < TCC) {
    // The ancillaries as they are, without their refinement on the
    // equation: Newton refines them better. Always from them, so that a
    // temperature's saturation state never depends on the calls before.
    ancillary_start_ = true;
    const Real rho_liq = rho_f(T);
    Real rho_vap = rho_g(T);
    ancillary_start_ = false;
    if (!(rho_vap > 0.0L && rho_vap < rho_liq))
      rho_vap = PSat(T, 1.0L) / (R / MW * T);  // the ideal gas
    PhaseEquilibrium eq;
    if (SolvePhaseEquilibrium(*this, T, rho_liq, rho_vap, false, eq)) {
      m.P = eq.P;
      m.rho_liq = eq.rho_liq;
      m.rho_vap = eq.rho_vap;
      m.from_equation = true;
      return m;
    }
  }
  m.P = PSat(T, 0.0L);
  m.rho_liq = rho_f(T);
  m.rho_vap = rho_g(T);
  return m;
}

Real GenEOS::SatPressure(Real T, Real Q) {
  if (isBlend) return PSat(T, Q);
  return SaturationAt(T).P;
}

Real GenEOS::SatLiquidDensity(Real T) {
  if (isBlend) return rho_f(T);
  return SaturationAt(T).rho_liq;
}

Real GenEOS::SatVapourDensity(Real T) {
  if (isBlend) return rho_g(T);
  return SaturationAt(T).rho_vap;
}

Real GenEOS::SatTemperature(Real P, Real Q) {
  if (isBlend) return TSat(P, Q);
  if (P == tsat_memo_P_) {
    ClearError();
    return tsat_memo_T_;
  }
  // The ancillary's temperature starts Newton on ln Psat(T) - ln P, whose
  // slope is Clapeyron's: d ln Psat/dT = (h'' - h') / (T (v'' - v') Psat).
  const Real T0 = TSat(P, Q);
  if (HasError() || !(T0 > 0.0L && T0 < TCC)) return T0;
  Real T = T0;
  for (int iteration = 1; iteration <= kTSatIterations; ++iteration) {
    const SaturationMemo& s = SaturationAt(T);
    if (!s.from_equation) return T0;
    const Real f = std::log(s.P / P);
    if (std::fabs(f) <= kLnPressureTol) {
      tsat_memo_P_ = P;
      tsat_memo_T_ = T;
      return T;
    }
    PhaseEquilibrium eq;
    if (!SolvePhaseEquilibrium(*this, T, s.rho_liq, s.rho_vap, true, eq))
      return T0;
    const Real dv = 1.0L / eq.rho_vap - 1.0L / eq.rho_liq;
    const Real slope = eq.dh / (T * dv * eq.P);
    Real next = T - f / slope;
    if (!std::isfinite(next) || next <= 0.0L) next = T / 2.0L;
    if (next >= TCC) next = (T + TCC) / 2.0L;
    T = next;
  }
  SetError(kErrPropertyNoConvergence);
  return T;
}
