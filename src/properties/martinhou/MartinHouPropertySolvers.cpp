// MartinHouPropertySolvers.cpp - the Martin-Hou solvers of the pairs
// without temperature or pressure: the quality pairs by a damped Newton
// iteration on T, (s, v), (h, s) and (h, v) by a secant on T over the
// difference of two qualities, falling back to a single-phase search.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouResiduals.h"
#include "properties/martinhou/MartinHouSolvers.h"

namespace kyv {

namespace {

constexpr std::int32_t kMartinHouPropertySolversMaxSteps = 50;
constexpr Real kSecantTol = 1E-5L;
constexpr Real kTwoDTol = 1E-5L;

MHStateRec& MartinHouPropertySolversState() {
  return MartinHouRecords().MHState;
}
Real MartinHouPropertySolversTc() { return MartinHouRecords().MHCoef[kQTc]; }

// Saturated states at T and its saturation pressure (no blend
// interpolation), the pressure stored in MHState.
struct SatAt {
  Real vg = 0.0L;
  Real vf = 0.0L;
  Real hfg = 0.0L;
};

bool MartinHouPropertySolversSaturationAt(Real T, SatAt& sat) {
  MHStateRec& st = MartinHouPropertySolversState();
  st.P = MHPSat(T);
  if (HasError()) return false;
  sat.vg = MHVolume(T, st.P);
  sat.vf = 1.0L / MHRho_f(T);
  sat.hfg = MHHfg(T, sat.vg, sat.vf, st.P);
  return true;
}

// Fills h, s, u or v of a two-phase state at MHState's T and x from the
// saturation pressure at T, blend-interpolated when `interpolate`.
enum class MartinHouPropertySolversGiven { V, S, H, U };
void TwoPhaseState(const MHSolveCall& call, MartinHouPropertySolversGiven given,
                   bool interpolate) {
  MHStateRec& st = MartinHouPropertySolversState();
  const Real T = st.T;
  const Real x = st.x;
  Real P = MHPSat(T);
  if (interpolate && call.isBlend && !HasError()) P += x * (MHPDew(T) - P);
  if (HasError()) return;
  st.P = P;
  const Real vg = MHVolume(T, P);
  const Real vf = 1.0L / MHRho_f(T);
  const Real hfg = MHHfg(T, vg, vf, P);
  if (given != MartinHouPropertySolversGiven::V)
    st.v = vg - (1.0L - x) * (vg - vf);
  if (given != MartinHouPropertySolversGiven::S)
    st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  if (given == MartinHouPropertySolversGiven::U) {
    st.h = st.u + kMHJPrime * P * st.v;
    return;
  }
  if (given != MartinHouPropertySolversGiven::H)
    st.h = MHEnthalpy(P, vg, T) - (1.0L - x) * hfg;
  st.u = MHStateIntEnergy();
}

// Steps 1 and 2 of every quality pair: the quality checked, T found by
// the damped iteration from `start` on `residual`.
bool QualityTemperature(const MHSolveCall& call, MHResidualFunction residual,
                        const std::function<Real(Real)>& scan_start) {
  MHStateRec& st = MartinHouPropertySolversState();
  const Real x = MHClampQuality(call.second);
  st.x = x;
  if (x < 0.0L || x > 1.0L) {
    SetError(kErrQualityRange);
    return false;
  }
  Real T = scan_start(x);
  MHDampedNewton(T, residual, call.first, x, kMHSolverTol);
  st.T = T;
  return !HasError();
}

auto ScannedStart(MHResidualFunction residual, Real target, Real step,
                  std::int32_t trials) -> std::function<Real(Real)> {
  return [=](Real x) {
    return MHStartScan(
        [&](Real T) {
          Real r = 0.0L;
          residual(r, T, target, x);
          return r;
        },
        step, trials);
  };
}

// The inputs the (h, s) and (h, v) residuals read from MHState.
struct Given2 {
  Real first = 0.0L;  // h, or u when useU
  bool useU = false;
};

void PutBackFirst(const Given2& g) {
  MHStateRec& st = MartinHouPropertySolversState();
  if (g.useU)
    st.u = g.first;
  else
    st.h = g.first;
}

// Both qualities of (s, v) at T; returns xs - xv, the mean in MHState.x.
Real SvResidual(Real T, SatAt& sat) {
  MHStateRec& st = MartinHouPropertySolversState();
  if (!MartinHouPropertySolversSaturationAt(T, sat)) return 1.0L;
  const Real sfg = sat.hfg / T;
  const Real xs = (st.s - (MHEntropy(T, sat.vg) - sfg)) / sfg;
  const Real xv = (st.v - sat.vf) / (sat.vg - sat.vf);
  st.x = (xs + xv) / 2.0L;
  return xs - xv;
}

Real HsResidual(Real T, const Given2& g, SatAt& sat) {
  MHStateRec& st = MartinHouPropertySolversState();
  if (!MartinHouPropertySolversSaturationAt(T, sat)) return 1.0L;
  const Real sfg = sat.hfg / T;
  const Real xs = (st.s - (MHEntropy(T, sat.vg) - sfg)) / sfg;
  if (g.useU) {
    const Real v = xs > 1.0L ? sat.vg : sat.vf * (1.0L - xs) + xs * sat.vg;
    st.h = st.u + kMHJPrime * st.P * v;
  }
  const Real hg = MHEnthalpy(st.P, sat.vg, T);
  const Real xh = (st.h - (hg - sat.hfg)) / sat.hfg;
  st.x = (xs + xh) / 2.0L;
  st.v = sat.vf * (1.0L - st.x) + st.x * sat.vg;
  return xh - xs;
}

Real HvResidual(Real T, const Given2& g, SatAt& sat) {
  MHStateRec& st = MartinHouPropertySolversState();
  if (!MartinHouPropertySolversSaturationAt(T, sat))
    return kUnavailableProperty;
  if (g.useU) st.h = st.u + kMHJPrime * st.P * st.v;
  const Real hg = MHEnthalpy(st.P, sat.vg, T);
  const Real xv = (st.v - sat.vf) / (sat.vg - sat.vf);
  const Real xh = (st.h - (hg - sat.hfg)) / sat.hfg;
  st.x = (xv + xh) / 2.0L;
  return xh - xv;
}

// The secant on T of the two-quality pairs from (T0, r0), (T1, r1), each
// step shortened by `factor`; the number of steps made.
std::int32_t Secant(const std::function<Real(Real)>& r, Real T0, Real r0,
                    Real T1, Real r1, Real factor) {
  std::int32_t count = 0;
  do {
    ++count;
    CheckUserAbort();
    const Real T = T1 - factor * r1 * (T1 - T0) / (r1 - r0);
    MartinHouPropertySolversState().T = T;
    T0 = T1;
    r0 = r1;
    T1 = T;
    r1 = r(T1);
  } while (!(count > kMartinHouPropertySolversMaxSteps ||
             std::fabs(r1) < kSecantTol || HasError()));
  return count;
}

// The (h, s) start scan: every trial down to the first below 0.1 Tc; a
// trial is the best when it lowers |r| and its quality is not negative.
Real HsStartScan(const std::function<Real(Real)>& r) {
  const std::int32_t pending = ErrorNumber();
  Real best = 0.95L * MartinHouPropertySolversTc();
  Real best_r = std::fabs(r(best));
  for (Real T = 0.90L * MartinHouPropertySolversTc();;
       T -= 0.05L * MartinHouPropertySolversTc()) {
    MHClearUnlessStopped();
    const Real rk = std::fabs(r(T));
    if (IsError(kErrUserStop)) return best;
    if (!HasError() && rk < best_r &&
        MartinHouPropertySolversState().x >= 0.0L) {
      best = T;
      best_r = rk;
    }
    if (T < 0.1L * MartinHouPropertySolversTc()) break;
  }
  SetErrorNumber(pending);
  return best;
}

// Newton on two residuals over (T, P) with forward-difference slopes and
// at most two trials per step (the full step, then half of it).
struct TwoDOptions {
  Real rel_perturb;
  Real abs_perturb;
  bool limited;  // doubled steps cut to 100 R and 20 psia
};
constexpr Real kMinPressure = 0.01L;  // [psia] floor of every trial
using TwoResiduals = std::function<void(Real P, Real T, Real& r1, Real& r2)>;

void TwoDNewton(Real& T, Real& P, const TwoResiduals& f, const TwoDOptions& o) {
  Real r1 = 0.0L;
  Real r2 = 0.0L;
  f(P, T, r1, r2);
  if (HasError()) return;
  Real N = r1 * r1 + r2 * r2;
  std::int32_t count = 0;
  Real T0 = T;
  Real P0 = P;
  MHSearchStart() = MHSearchStartRec{T, P, T, P};
  do {
    ++count;
    CheckUserAbort();
    T0 = T;
    P0 = P;
    const Real r10 = r1;
    const Real r20 = r2;
    const Real dT = std::max(o.rel_perturb * T0, o.abs_perturb);
    f(P0, T0 + dT, r1, r2);
    const Real d1dT = (r1 - r10) / dT;
    const Real d2dT = (r2 - r20) / dT;
    const Real dP = std::max(o.rel_perturb * P0, o.abs_perturb);
    f(P0 + dP, T0, r1, r2);
    const Real d1dP = (r1 - r10) / dP;
    const Real d2dP = (r2 - r20) / dP;
    const Real D = d1dT * d2dP - d2dT * d1dP;
    Real stepT = 2.0L * (r20 * d1dP - r10 * d2dP) / D;
    Real stepP = 2.0L * (r10 * d2dT - r20 * d1dT) / D;
    if (o.limited) {
      stepT = std::clamp(stepT, -100.0L, 100.0L);
      stepP = std::clamp(stepP, -20.0L, 20.0L);
    }
    for (std::int32_t trial = 1; trial <= 2; ++trial) {
      stepT /= 2.0L;
      stepP /= 2.0L;
      P = P0 + stepP;
      // No trial below the floor: a negative pressure is no state, and a
      // search let below 0 converges on one.
      if (P < kMinPressure) P = kMinPressure;
      T = T0 + stepT;
      if (count == 1 && trial == 1) {
        MHSearchStart().trialT = T;
        MHSearchStart().trialP = P;
      }
      f(P, T, r1, r2);
      const Real Nk = r1 * r1 + r2 * r2;
      const bool better = Nk < N;
      N = Nk;
      if (better || G().UserStop || HasError()) break;
    }
  } while (!((std::fabs(P - P0) < kTwoDTol && std::fabs(T - T0) < kTwoDTol) ||
             count > kMartinHouPropertySolversMaxSteps || G().UserStop ||
             HasError()));
  AbortIfStopped();
  if (count > kMartinHouPropertySolversMaxSteps && !HasError())
    SetError(kErrPropertyNoConvergence);
}

void FinishEnergy(const Given2& g) {
  MHStateRec& st = MartinHouPropertySolversState();
  if (g.useU)
    st.h = st.u + kMHJPrime * st.P * st.v;
  else
    st.u = MHStateIntEnergy();
}

}  // namespace

void MHSolveVx(MHSolveCall& call) {
  MartinHouPropertySolversState().v = call.first;
  const auto start =
      ScannedStart(MHTwoPhaseVolumeResidual, call.first, 0.05L, 16);
  if (!QualityTemperature(call, MHTwoPhaseVolumeResidual, start)) return;
  TwoPhaseState(call, MartinHouPropertySolversGiven::V, true);
}

void MHSolveSx(MHSolveCall& call) {
  MartinHouPropertySolversState().s = call.first;
  const auto start =
      ScannedStart(MHTwoPhaseEntropyResidual, call.first, 0.05L, 16);
  if (!QualityTemperature(call, MHTwoPhaseEntropyResidual, start)) return;
  if (MartinHouPropertySolversState().T > MartinHouPropertySolversTc())
    return MHSetAboveCritical(call);
  TwoPhaseState(call, MartinHouPropertySolversGiven::S, true);
}

void MHSolveHx(MHSolveCall& call) {
  MartinHouPropertySolversState().h = call.first;
  const auto start =
      ScannedStart(MHTwoPhaseEnthalpyResidual, call.first, 0.1L, 9);
  if (!QualityTemperature(call, MHTwoPhaseEnthalpyResidual, start)) return;
  // The bubble pressure at T, also for a blend.
  TwoPhaseState(call, MartinHouPropertySolversGiven::H, false);
}

void MHSolveUx(MHSolveCall& call) {
  MartinHouPropertySolversState().u = call.first;
  const auto start = [](Real) {
    const Real T = 0.8L * MartinHouPropertySolversTc();
    MHSearchStart() = MHSearchStartRec{T, 0.0L, T, 0.0L};
    return T;
  };
  if (!QualityTemperature(call, MHTwoPhaseIntEnergyResidual, start)) return;
  TwoPhaseState(call, MartinHouPropertySolversGiven::U, false);
}

void MHSolveSv(MHSolveCall& call) {
  MHStateRec& st = MartinHouPropertySolversState();
  st.s = call.first;
  st.v = call.second;
  SatAt sat;
  const auto r = [&](Real T) { return SvResidual(T, sat); };
  const Real T0 = MHStartScan(r, 0.05L, 16);
  const Real r0 = r(T0);
  const Real T1 = 1.05L * T0;
  const Real r1 = r(T1);
  const std::int32_t count = Secant(r, T0, r0, T1, r1, 1.0L);
  if (count <= kMartinHouPropertySolversMaxSteps && st.x <= 1.0L &&
      ErrorNumber() == 0) {
    // A quality is 0..1 in the dome: a negative mean is no state.
    if (st.x < 0.0L) return SetError(kErrPropertyNoConvergence);
    st.h = MHEnthalpy(st.P, sat.vg, st.T) - (1.0L - st.x) * sat.hfg;
    st.u = MHStateIntEnergy();
    return;
  }
  MHClearUnlessStopped();
  if (HasError()) return;
  Real T = 0.8L * MartinHouPropertySolversTc();
  MHDampedNewton(T, MHEntropyTemperatureResidual, st.s, st.v, kMHSolverTol);
  if (HasError()) return;
  st.T = T;
  st.P = MHPressure(T, st.v);
  st.h = MHEnthalpy(st.P, st.v, T);
  st.x = kMHVapourQuality;
  st.u = MHStateIntEnergy();
}

void MHSolveHs(MHSolveCall& call, bool useU) {
  MHStateRec& st = MartinHouPropertySolversState();
  const Given2 g{call.first, useU};
  const Real s = call.second;
  // Compressed liquid: the saturated liquid of entropy s at a pressure
  // that gives the given h.
  call.first = s;
  call.second = 0.0L;
  MHSolveSx(call);
  if (!useU && !HasError()) {
    const Real PL = (g.first - st.u) / (kMHJPrime * st.v);
    if (PL > st.P) {
      st.P = PL;
      st.h = g.first;
      st.x = kMHLiquidQuality;
      return;
    }
  }
  MHClearUnlessStopped();
  if (HasError()) return;
  call.first = g.first;
  call.second = s;
  st.h = useU ? kUnavailableProperty : g.first;
  st.u = useU ? g.first : kUnavailableProperty;
  st.s = s;

  SatAt sat;
  const auto r = [&](Real T) { return HsResidual(T, g, sat); };
  const Real T0 = HsStartScan(r);
  const Real r0 = r(T0);
  Real T1 = 1.05L * T0;
  Real r1 = r(T1);
  if (st.x < 0.0L) {
    T1 = 0.96L * T0;
    r1 = r(T1);
  }
  const std::int32_t count = Secant(r, T0, r0, T1, r1, 0.8L);
  const bool converged =
      count <= kMartinHouPropertySolversMaxSteps && !HasError();
  if (converged && st.x >= 0.0L && st.x <= 1.0L) return FinishEnergy(g);
  // A secant that left the dome above Tc (where the saturation equations
  // only extrapolate) found no two-phase state: the single-phase search
  // then starts at the critical point.
  const bool above_critical = st.T > MartinHouPropertySolversTc();
  if (st.x < 1.0L && !above_critical) {
    // Out of steps, or a negative quality: no state.
    if (!HasError()) SetError(kErrPropertyNoConvergence);
    return;
  }
  MHClearUnlessStopped();
  if (HasError()) return;
  PutBackFirst(g);
  Real T = above_critical ? MartinHouPropertySolversTc() : st.T;
  Real P = above_critical ? MartinHouRecords().MHCoef[kQPc] : st.P;
  const TwoResiduals f = [&](Real Pt, Real Tt, Real& rs, Real& rh) {
    st.v = MHVolume(Tt, Pt);
    rs = MHEntropy(Tt, st.v) - s;
    if (useU) st.h = st.u + kMHJPrime * Pt * st.v;
    rh = MHEnthalpy(Pt, st.v, Tt) - st.h;
  };
  TwoDNewton(T, P, f, TwoDOptions{0.005L, 0.05L, true});
  if (HasError()) return;
  st.T = T;
  st.P = P;
  st.v = MHVolume(T, P);
  st.x = kMHVapourQuality;
  FinishEnergy(g);
}

void MHSolveHv(MHSolveCall& call, bool useU) {
  MHStateRec& st = MartinHouPropertySolversState();
  const Given2 g{call.first, useU};
  PutBackFirst(g);
  st.v = call.second;
  SatAt sat;
  const auto r = [&](Real T) { return HvResidual(T, g, sat); };
  const Real T0 = MHStartScan(r, 0.05L, 16);
  const Real r0 = r(T0);
  const Real T1 = 1.05L * T0;
  const Real r1 = r(T1);
  const std::int32_t count = Secant(r, T0, r0, T1, r1, 1.0L);
  if (count <= kMartinHouPropertySolversMaxSteps &&
      st.T <= MartinHouPropertySolversTc() && st.x <= 1.0L &&
      ErrorNumber() == 0) {
    if (st.x < 0.0L) return SetError(kErrPropertyNoConvergence);
    const Real sg = MHEntropy(st.T, sat.vg);
    st.s = (1.0L - st.x) * (sg - sat.hfg / st.T) + st.x * sg;
    return FinishEnergy(g);
  }
  MHClearUnlessStopped();
  if (HasError()) return;
  PutBackFirst(g);
  Real T = 460.0L;
  Real P = 10.0L;
  const Real v = st.v;
  const TwoResiduals f = [&](Real Pt, Real Tt, Real& rv, Real& rh) {
    rv = MHVolume(Tt, Pt) - v;
    if (useU) st.h = st.u + kMHJPrime * Pt * v;
    rh = MHEnthalpy(Pt, v, Tt) - st.h;
  };
  TwoDNewton(T, P, f, TwoDOptions{1E-5L, 1E-5L, false});
  if (HasError()) return;
  st.T = T;
  st.P = P;
  st.s = MHEntropy(T, v);
  st.x = kMHVapourQuality;
  FinishEnergy(g);
}

}  // namespace kyv
