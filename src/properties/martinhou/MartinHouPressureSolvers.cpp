// MartinHouPressureSolvers.cpp - the Martin-Hou solvers whose first input
// is the pressure: they work from the bubble and dew temperatures at P,
// a blend's two-phase temperature linear in quality between them, and
// search the single-phase region on T.
#include <cmath>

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

constexpr std::int32_t kMaxSteps = 50;
constexpr std::int32_t kMaxBackOffs = 10;
constexpr std::int32_t kBlendPhPasses = 4;

MHStateRec& MartinHouPressureSolversState() {
  return MartinHouRecords().MHState;
}
const QQArray& MartinHouPressureSolversCoef() {
  return MartinHouRecords().MHCoef;
}

// 357 for a pressure below 0 (0 itself is accepted).
bool NegativePressure(Real P) {
  if (P >= 0.0L) return false;
  SetError(kErrPressureAtMostZero);
  return true;
}

void VapourFromPv(const MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  st.x = kMHVapourQuality;
  const Real tol = call.isBlend ? 1E-4L : 1E-5L;
  std::int32_t n = 0;
  Real fp = 9999.0L;
  Real T = MartinHouPressureSolversCoef()[kQTc] + 10.0L;
  Real dT = 0.0L;  // no step yet: the first pass backs off nothing
  do {
    Real f = MHPressure(T, st.v) - st.P;
    for (std::int32_t k = 0; k < kMaxBackOffs && std::fabs(f) > std::fabs(fp);
         ++k) {
      T -= dT / 1.7L;
      f = MHPressure(T, st.v) - st.P;
    }
    ++n;
    CheckUserAbort();
    const Real Tnew = T - f / MHdPdT(T, st.v);
    dT = Tnew - T;
    T = Tnew;
    st.T = T;
    fp = f;
  } while (
      !(std::fabs(dT) < tol || n > kMaxSteps || G().UserStop || HasError()));
  if (n > kMaxSteps) return SetError(kErrPropertyNoConvergence);
  st.h = MHEnthalpy(st.P, st.v, T);
  st.s = MHEntropy(T, st.v);
  st.u = MHStateIntEnergy();
}

void VapourFromPs() {
  MHStateRec& st = MartinHouPressureSolversState();
  st.x = kMHVapourQuality;
  Real T = MartinHouPressureSolversCoef()[kQTc] + 10.0L;
  MHDampedNewton(T, MHEntropyTPResidual, st.s, st.P, kMHSolverTol);
  if (HasError()) return;
  st.T = T;
  st.v = MHVolume(T, st.P);
  st.h = MHEnthalpy(st.P, st.v, T);
  st.u = MHStateIntEnergy();
}

// From the start temperature in MHState.T.
void VapourFromPh() {
  MHStateRec& st = MartinHouPressureSolversState();
  st.x = kMHVapourQuality;
  Real T = st.T;
  MHDampedNewton(T, MHEnthalpyTPResidual, st.h, st.P, kMHSolverTol);
  if (HasError()) return;
  st.T = T;
  st.v = MHVolume(T, st.P);
  st.s = MHEntropy(T, st.v);
  st.u = MHStateIntEnergy();
}

// X = T, Param = P: Target - u of the fluid at (T, P), v and h left in
// MHState.
void SinglePhaseEnergy(Real& r, Real X, Real Target, Real Param) {
  MHStateRec& st = MartinHouPressureSolversState();
  st.v = MHVolume(X, Param);
  st.h = MHEnthalpy(Param, st.v, X);
  r = Target - MHStateIntEnergy();
}

// The compressed liquid of enthalpy h at P, as the (T, P) calculation
// makes it: h = hf(T) + J (P - Psat(T)) vf(T) with Psat the bubble
// pressure. Fixed-point steps on the saturated liquid's enthalpy: the
// pressure work changes with T far slower than hf, so each step shrinks
// the error by about J vf dPsat/dT / cp. Stops on |dT| < kMHSolverTol.
void CompressedLiquidFromPh(MHSolveCall& call, Real P, Real h) {
  MHStateRec& st = MartinHouPressureSolversState();
  Real target = h;
  Real T_last = 0.0L;
  for (std::int32_t n = 0;; ++n) {
    if (n > kMaxSteps) return SetError(kErrPropertyNoConvergence);
    call.first = target;
    call.second = 0.0L;
    MHSolveHx(call);
    if (HasError()) return;
    if (n > 0 && std::fabs(st.T - T_last) < kMHSolverTol) break;
    T_last = st.T;
    target = h - kMHJPrime * (P - st.P) * st.v;
  }
  st.v = 1.0L / MHRho_f(st.T);
  st.x = kMHLiquidQuality;
  st.h = h;
  st.P = P;
  st.u = MHStateIntEnergy();
}

}  // namespace

void MHSolvePx(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  st.P = call.first;
  const Real P = st.P;
  const Real x = MHClampQuality(call.second);
  st.x = x;
  if (x < 0.0L || x > 1.0L) return SetError(kErrQualityRange);
  if (P > MartinHouPressureSolversCoef()[kQPc]) return MHSetAboveCritical(call);
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  const Real T = Tb + x * (Td - Tb);
  st.T = T;
  const Real vf = 1.0L / MHRho_f(Tb);
  const Real vg = MHVolume(T, P);
  st.v = vg - (1.0L - x) * (vg - vf);
  const Real hfg = MHHfg(T, vg, vf, P);
  st.h = MHEnthalpy(P, vg, T) - (1.0L - x) * hfg;
  st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  st.u = MHStateIntEnergy();
}

void MHSolvePv(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  st.P = call.first;
  st.v = call.second;
  const Real P = st.P;
  const Real v = st.v;
  const QQArray& q = MartinHouPressureSolversCoef();
  if (v > q[kQvc] && P > q[kQPc]) return VapourFromPv(call);
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  const Real vg = MHVolume(Td, P);
  if (v > vg) return VapourFromPv(call);
  const Real vf = 1.0L / MHRho_f(Tb);
  const Real x = (v - vf) / (vg - vf);
  const Real T = Tb + x * (Td - Tb);
  st.T = T;
  st.x = x;
  const Real hfg = MHHfg(T, vg, vf, P);
  st.h = MHEnthalpy(P, vg, T) - (1.0L - x) * hfg;
  st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  if (x >= 0.0L && vf <= vg) {
    st.u = MHStateIntEnergy();
    return;
  }
  // The saturated liquid of volume v; compressed only above its
  // saturation pressure.
  call.first = v;
  call.second = 0.0L;
  MHSolveVx(call);
  if (P > st.P) {
    st.x = kMHLiquidQuality;
    st.P = P;
    st.h = st.u + kMHJPrime * st.P * st.v;
  }
}

void MHSolvePs(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  if (NegativePressure(call.first)) return;
  st.P = call.first;
  st.s = call.second;
  const Real P = st.P;
  const Real s = st.s;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  const Real vg = MHVolume(Td, P);
  const Real sg = MHEntropy(Td, vg);
  if (s > sg || P > MartinHouPressureSolversCoef()[kQPc]) {
    MHClearUnlessStopped();
    if (HasError()) return;
    return VapourFromPs();
  }
  st.T = Tb;
  const Real vf = 1.0L / MHRho_f(Tb);
  const Real hfg = MHHfg(Tb, vg, vf, P);
  const Real x = 1.0L - (sg - s) / (hfg / Tb);
  st.x = x;
  st.v = vg - (1.0L - x) * (vg - vf);
  const Real T = Tb + x * (Td - Tb);
  st.T = T;
  st.h = MHEnthalpy(P, vg, T) - (1.0L - x) * hfg;
  if (x >= 0.0L && vf <= vg) {
    st.u = MHStateIntEnergy();
    return;
  }
  call.first = s;
  call.second = 0.0L;
  MHSolveSx(call);
  st.x = kMHLiquidQuality;
  st.v = vf;
  st.P = P;
  st.h = st.u + kMHJPrime * st.P * st.v;
}

void MHSolvePh(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  if (NegativePressure(call.first)) return;
  st.P = call.first;
  st.h = call.second;
  const Real P = st.P;
  const Real h = st.h;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  const Real vg = MHVolume(Tb, P);
  const Real hg = MHEnthalpy(P, vg, Tb);
  if (h > hg) {
    st.T = Tb;
    return VapourFromPh();
  }
  const Real Tc = MartinHouPressureSolversCoef()[kQTc];
  const Real T = Tb > Tc ? 0.99L * Tc : Tb;
  st.T = T;
  const Real Ps = MHPSat(T);
  if (HasError()) return;
  const Real vf = 1.0L / MHRho_f(T);
  const Real hfg = MHHfg(T, vg, vf, Ps);
  const Real x = 1.0L - (hg - h) / hfg;
  st.x = x;
  st.v = vg - (1.0L - x) * (vg - vf);
  st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  if (x >= 0.0L) {
    st.u = MHStateIntEnergy();
    return;
  }
  CompressedLiquidFromPh(call, P, h);
}

void MHSolvePhBlend(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  if (NegativePressure(call.first)) return;
  st.P = call.first;
  st.h = call.second;
  const Real P = st.P;
  const Real h = st.h;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  Real vg = MHVolume(Td, P);
  const Real hg = MHEnthalpy(P, vg, Td);
  if (h > hg) {
    st.T = Td;
    return VapourFromPh();
  }
  const Real Tc = MartinHouPressureSolversCoef()[kQTc];
  Real x = 1.0L;
  Real unclipped = x;
  for (std::int32_t pass = 1; pass <= kBlendPhPasses; ++pass) {
    ++MartinHouRecords().MHBlendPhPassCount;
    if (x < 0.0L) x = 0.0L;
    Real T = Tb + x * (Td - Tb);
    if (T > Tc) T = 0.99L * Tc;
    st.T = T;
    vg = MHVolume(Td, P);
    if (HasError()) return;
    const Real vf = 1.0L / MHRho_f(Tb);
    const Real hfg = MHHfg(T, vg, vf, P);
    unclipped = 1.0L - (hg - h) / hfg;
    x = unclipped < 0.0L ? 0.0L : (unclipped > 1.0L ? 1.0L : unclipped);
    st.x = x;
    st.v = vg - (1.0L - x) * (vg - vf);
    st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  }
  if (unclipped < 0.0L) return CompressedLiquidFromPh(call, P, h);
  st.u = MHStateIntEnergy();
}

void MHSolvePu(MHSolveCall& call) {
  MHStateRec& st = MartinHouPressureSolversState();
  const Real P0 = call.first;
  const Real u = call.second;
  st.P = P0;
  st.u = u;
  call.first = u;
  call.second = 0.0L;
  MHSolveUx(call);
  if (P0 > st.P) {
    st.x = kMHLiquidQuality;
    st.P = P0;
    st.h = st.u + kMHJPrime * st.P * st.v;
    return;
  }
  st.P = P0;
  st.u = u;
  const QQArray& q = MartinHouPressureSolversCoef();
  Real Tb = 0.0L;
  Real Td = q[kQTc];
  if (P0 < q[kQPc]) MHSatTemperatures(P0, call.isBlend, Tb, Td);
  MHClearUnlessStopped();
  if (HasError()) return;
  if (!call.isBlend && P0 < q[kQPc]) {
    // Inside the dome of a pure fluid the quality follows from u at
    // Tsat(P) directly.
    const Real vg = MHVolume(Tb, P0);
    const Real vf = 1.0L / MHRho_f(Tb);
    const Real hfg = MHHfg(Tb, vg, vf, P0);
    const Real hg = MHEnthalpy(P0, vg, Tb);
    const Real ug = hg - kMHJPrime * P0 * vg;
    const Real uf = hg - hfg - kMHJPrime * P0 * vf;
    if (!HasError() && uf <= u && u <= ug) {
      st.T = Tb;
      st.x = (u - uf) / (ug - uf);
      st.v = vf + st.x * (vg - vf);
      st.s = MHEntropy(Tb, vg) - (1.0L - st.x) * hfg / Tb;
      st.h = u + kMHJPrime * P0 * st.v;
      return;
    }
  }
  Real T = Td + 1.0L;
  MHSearchStart() = MHSearchStartRec{T, P0, T, P0};
  st.x = kMHVapourQuality;
  // Above Pc there is no saturated liquid to jump to: u of the fluid at
  // (T, P) itself (the saturation branch stalls at its start there).
  MHDampedNewton(T, P0 < q[kQPc] ? MHIntEnergyTPResidual : SinglePhaseEnergy, u,
                 P0, kMHSolverTol);
  if (HasError()) return;
  st.T = T;
  st.h = u + kMHJPrime * st.P * st.v;
  st.s = MHEntropy(T, st.v);
  st.v = MHVolume(T, st.P);
}

}  // namespace kyv
