// MartinHouSolvers.cpp - the shared solver tools and the temperature-pair
// solvers of the Martin-Hou state calculation.
#include "properties/martinhou/MartinHouSolvers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {

namespace {

constexpr Real kQualitySnap = 1E-4L;
constexpr Real kFlatSlope = 1E-10L;
constexpr Real kSmallStep = 1E-6L;
constexpr std::int32_t kMaxIterations = 50;
constexpr std::int32_t kMaxHalvings = 10;
constexpr Real kSatRelTol = 1E-7L;  // (T, P) this close to Psat: 204
constexpr std::int32_t kVolumeDoublings = 16;
constexpr std::size_t kArgLimit = 120;
constexpr std::size_t kWarningLimit = 255;
constexpr Real kVapourStartFactor = 0.99L;

MHStateRec& State() { return MartinHouRecords().MHState; }
Real Tc() { return MartinHouRecords().MHCoef[kQTc]; }

// Bubble and dew pressures at T (equal for a fluid that is not a blend).
struct SatPressures {
  Real Pb = 0.0L;
  Real Pd = 0.0L;
};
SatPressures PressuresAt(Real T, bool isBlend) {
  SatPressures p;
  p.Pb = MHPSat(T);
  p.Pd = isBlend ? MHPDew(T) : p.Pb;
  return p;
}

// The given pressure on the saturated liquid at MHState.T.
void CompressedLiquidAt(MHSolveCall& call, Real P) {
  call.second = 0.0L;
  MHSolveTx(call);
  MHStateRec& st = State();
  st.P = P;
  st.h = st.u + kMHJPrime * st.P * st.v;
  st.x = kMHLiquidQuality;
}

// Vapour or supercritical state at MHState's T and P.
void VapourFromTP() {
  MHStateRec& st = State();
  st.v = MHVolume(st.T, st.P);
  st.h = MHEnthalpy(st.P, st.v, st.T);
  st.s = MHEntropy(st.T, st.v);
  st.x = kMHVapourQuality;
  st.u = MHStateIntEnergy();
}

std::string ValueWithUnit(std::int32_t code, Real value, Real MW) {
  FromEnglishUnits(code, value, MW);
  std::string text = FormatValue(G().MessageDecForm, value);
  text += ' ';
  text += PropUnitsText(code);
  return text.substr(0, kArgLimit);
}

}  // namespace

void MHClearUnlessStopped() {
  ClearError();
  AbortIfStopped();
}

void MHSetAboveCritical(const MHSolveCall& call) {
  const auto& table = G().SubstanceTable;
  if (call.SubstanceNo > 0 &&
      static_cast<std::size_t>(call.SubstanceNo) < table.size())
    G().NextHelpContext =
        table[static_cast<std::size_t>(call.SubstanceNo)].HelpContext;
  SetError(kErrAboveCritical);
}

Real MHClampQuality(Real x) {
  if (x > -kQualitySnap && x < 0.0L) return 0.0L;
  if (x > 1.0L && x < 1.0L + kQualitySnap) return 1.0L;
  return x;
}

void MHDampedNewton(Real& X, MHResidualFunction F, Real Target, Real Param,
                    Real Tol) {
  std::int32_t i = 0;
  Real R = 0.0L;
  F(R, X, Target, Param);
  if (HasError()) return;
  for (;;) {
    ++i;
    CheckUserAbort();
    const Real X0 = X;
    const Real R0 = R;
    X = X0 + std::max(Tol, Tol * X0);
    F(R, X, Target, Param);
    if (HasError()) return;
    const Real slope = (R - R0) / (X - X0);
    if (std::fabs(slope) < kFlatSlope) {
      SetError(kErrPropertyNoConvergence);
      return;
    }
    Real step = 2.0L * R0 / slope;
    std::int32_t j = 0;
    do {
      ++j;
      CheckUserAbort();
      step /= 2.0L;
      X = X0 - step;
      MHClearUnlessStopped();
      F(R, X, Target, Param);
    } while (!(std::fabs(R) < std::fabs(R0) && !HasError()) &&
             j <= kMaxHalvings);
    const bool small = (X != 0.0L && std::fabs(step / X) < Tol) ||
                       std::fabs(step) < kSmallStep;
    if (small || i > kMaxIterations || HasError()) break;
  }
  if (i > kMaxIterations && !IsError(kErrUserStop))
    SetError(kErrPropertyNoConvergence);
}

void MHSatTemperatures(Real P, bool isBlend, Real& Tb, Real& Td) {
  ++MartinHouRecords().MHSatSolveCount;
  Real T = 0.8L * Tc();
  MHDampedNewton(T, MHPSatResidual, P, 0.0L, kMHSolverTol);
  Tb = T;
  if (isBlend) MHDampedNewton(T, MHPDewResidual, P, 0.0L, kMHSolverTol);
  Td = T;
}

Real MHStartScan(const std::function<Real(Real)>& r, Real step_fraction,
                 std::int32_t trials) {
  const std::int32_t pending = ErrorNumber();
  const Real step = step_fraction * Tc();
  Real best = 0.95L * Tc();
  Real best_r = std::fabs(r(best));
  for (std::int32_t k = 1; k <= trials; ++k) {
    MHClearUnlessStopped();
    const Real T = best - step;
    const Real rk = std::fabs(r(T));
    if (HasError() || !(rk < best_r)) break;
    best = T;
    best_r = rk;
  }
  if (!IsError(kErrUserStop)) SetErrorNumber(pending);
  return best;
}

Real MHVolumeStartScan(Real T, Real s) {
  Real best = 2.0L / MHRho_f(T);
  Real r = 0.0L;
  MHEntropyVolumeResidual(r, best, s, T);
  Real best_r = std::fabs(r);
  for (std::int32_t k = 1; k <= kVolumeDoublings; ++k) {
    const Real v = 2.0L * best;
    MHEntropyVolumeResidual(r, v, s, T);
    if (!(std::fabs(r) < best_r)) break;
    best = v;
    best_r = std::fabs(r);
  }
  return best;
}

void MHSetSaturationError(const MHSolveCall& call) {
  const MHStateRec& st = State();
  const std::string P = ValueWithUnit(2, st.P, call.MW);
  const std::string T = ValueWithUnit(1, st.T, call.MW);
  SetError(kErrSaturationPair, P, T);
}

void MHVapourFromTv() {
  MHStateRec& st = State();
  st.x = kMHVapourQuality;
  st.P = MHPressure(st.T, st.v);
  st.h = MHEnthalpy(st.P, st.v, st.T);
  st.s = MHEntropy(st.T, st.v);
  st.u = MHStateIntEnergy();
}

void MHVapourFromTh() {
  MHStateRec& st = State();
  st.x = kMHVapourQuality;
  // The saturation pressure's number in psia serves as the start volume
  // in ft3/lb: only a start.
  Real v = st.T < Tc() ? MHPSat(st.T) : MHPSat(Tc() - 1.0L);
  MHDampedNewton(v, MHEnthalpyVolumeResidual, st.h, st.T, kMHSolverTol);
  if (HasError()) return;
  st.v = v;
  st.P = MHPressure(st.T, v);
  st.s = MHEntropy(st.T, v);
  st.u = MHStateIntEnergy();
}

void MHVapourFromTu() {
  MHStateRec& st = State();
  st.x = kMHVapourQuality;
  // The residual reads the pressure from MHState.P: iterate on it. From
  // just below the saturation pressure, so that the first slope is taken
  // on the vapour side and not across the jump to the liquid.
  st.P *= kVapourStartFactor;
  MHDampedNewton(st.P, MHIntEnergyPressureResidual, st.u, st.T, kMHSolverTol);
  if (HasError()) return;
  st.h = st.u + kMHJPrime * st.P * st.v;
  st.s = MHEntropy(st.T, st.v);
  st.v = MHVolume(st.T, st.P);
}

void MHSolveTx(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  const Real x = MHClampQuality(call.second);
  st.x = x;
  if (x < 0.0L || x > 1.0L) return SetError(kErrQualityRange);
  const Real T = st.T;
  if (T > Tc()) return MHSetAboveCritical(call);
  const Real vf = 1.0L / MHRho_f(T);
  Real P = MHPSat(T);
  if (call.isBlend) P += x * (MHPDew(T) - P);
  if (HasError()) return;
  st.P = P;
  const Real vg = MHVolume(T, P);
  st.v = vg - (1.0L - x) * (vg - vf);
  const Real hfg = MHHfg(T, vg, vf, P);
  st.h = MHEnthalpy(P, vg, T) - (1.0L - x) * hfg;
  st.s = MHEntropy(T, vg) - (1.0L - x) * hfg / T;
  st.u = MHStateIntEnergy();
}

void MHSolveTP(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  st.P = call.second;
  const Real P = call.second;
  Real Ps = kUnavailableProperty;
  if (st.T <= Tc()) {
    Ps = MHPSat(st.T);
    if (!HasError() && std::fabs(P - Ps) / Ps < kSatRelTol)
      MHSetSaturationError(call);
  }
  if (HasError()) return;
  if (P > Ps && st.T <= Tc()) return CompressedLiquidAt(call, P);
  VapourFromTP();
}

void MHSolveTPBlend(MHSolveCall& call) {
  MHStateRec& st = State();
  const Real T = call.first;
  const Real P = call.second;
  st.T = T;
  st.P = P;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P, call.isBlend, Tb, Td);
  if (HasError()) return;
  st.T = T;
  if (T < Tb && T <= Tc()) return CompressedLiquidAt(call, P);
  if (Tb <= T && T <= Td && T <= Tc()) {
    // Quality linear in T across the glide; P becomes the blend pressure.
    call.second = Td > Tb ? (T - Tb) / (Td - Tb) : 1.0L;
    return MHSolveTx(call);
  }
  VapourFromTP();
}

void MHSolveTv(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  st.v = call.second;
  const Real T = st.T;
  const Real v = st.v;
  if (T > Tc()) return MHVapourFromTv();
  const SatPressures sat = PressuresAt(T, call.isBlend);
  if (HasError()) return;
  const Real vg = MHVolume(T, sat.Pd);
  if (v > vg) return MHVapourFromTv();
  const Real vf = 1.0L / MHRho_f(T);
  st.x = (v - vf) / (vg - vf);
  Real xw = st.x;
  if (st.x < 0.0L) {
    xw = 0.0L;
    st.x = kMHLiquidQuality;
    if (!HasError() && !call.WarningsHeld && WarningsAsked()) {
      std::string text =
          "The specific volume provided to this routine is less than the "
          "specific volume for saturated liquid at the same temperature.  ";
      text += MessageWithArgs(kMsgSubcooledEstimate,
                              MHFluidName(MartinHouRecords().MHFluidIndex));
      AddWarning(text.substr(0, kWarningLimit));
      ClearError();
    }
  }
  st.P = call.isBlend ? sat.Pb + xw * (sat.Pd - sat.Pb) : sat.Pd;
  const Real hfg = MHHfg(T, vg, vf, st.P);
  st.h = MHEnthalpy(st.P, vg, T) - (1.0L - xw) * hfg;
  st.s = MHEntropy(T, vg) - (1.0L - xw) * hfg / T;
  st.u = MHStateIntEnergy();
}

void MHSolveTh(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  st.h = call.second;
  const Real T = st.T;
  if (T > Tc()) return MHVapourFromTh();
  const SatPressures sat = PressuresAt(T, call.isBlend);
  if (HasError()) return;
  Real vg = MHVolume(T, sat.Pd);
  const Real hg = MHEnthalpy(sat.Pd, vg, T);
  if (st.h > hg) return MHVapourFromTh();
  const Real vf = 1.0L / MHRho_f(T);
  Real P = sat.Pd;
  const Real hfg = MHHfg(T, vg, vf, sat.Pd);
  Real x = 1.0L - (hg - st.h) / hfg;
  if (call.isBlend) {
    P = sat.Pb + x * (sat.Pd - sat.Pb);
    vg = MHVolume(T, P);
  }
  const Real sg = MHEntropy(T, vg);
  st.v = vg - (1.0L - x) * (vg - vf);
  st.s = sg - (1.0L - x) * hfg / T;
  if (x < 0.0L) {
    x = kMHLiquidQuality;
    st.v = vf;
    st.s = sg - hfg / T;
  }
  st.P = P;
  st.x = x;
  st.u = MHStateIntEnergy();
}

void MHSolveTu(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  st.u = call.second;
  const Real T = st.T;
  st.P = MHPSat(T);
  if (HasError()) return;
  const SatPressures sat = PressuresAt(T, call.isBlend);
  if (HasError()) return;
  Real vg = MHVolume(T, sat.Pd);
  const Real hg = MHEnthalpy(sat.Pd, vg, T);
  const Real ug = hg - kMHJPrime * sat.Pd * vg;
  if (st.u > ug) return MHVapourFromTu();
  const Real vf = 1.0L / MHRho_f(T);
  Real P = sat.Pd;
  const Real hfg = MHHfg(T, vg, vf, sat.Pd);
  const Real ufg = hfg - kMHJPrime * (vg - vf) * sat.Pd;
  Real x = 1.0L - (ug - st.u) / ufg;
  if (call.isBlend) {
    P = sat.Pb + x * (sat.Pd - sat.Pb);
    vg = MHVolume(T, P);
  }
  const Real sg = MHEntropy(T, vg);
  st.v = vg - (1.0L - x) * (vg - vf);
  st.s = sg - (1.0L - x) * hfg / T;
  if (x < 0.0L) {
    x = kMHLiquidQuality;
    st.v = vf;
    st.s = sg - hfg / T;
  }
  st.P = P;
  st.x = x;
  st.h = st.u + kMHJPrime * st.P * st.v;
}

void MHSolveTs(MHSolveCall& call) {
  MHStateRec& st = State();
  st.T = call.first;
  st.s = call.second;
  const Real T = st.T;
  const SatPressures sat = PressuresAt(T, call.isBlend);
  if (HasError()) return;
  Real vg = MHVolume(T, sat.Pd);
  const Real sg_dew = MHEntropy(T, vg);
  if (st.s > sg_dew) {
    st.x = kMHVapourQuality;
    Real v = MHVolumeStartScan(T, st.s);
    MHDampedNewton(v, MHEntropyVolumeResidual, st.s, T, kMHSolverTol);
    if (HasError()) return;
    st.v = v;
    st.P = MHPressure(T, v);
    st.h = MHEnthalpy(st.P, v, T);
    st.u = MHStateIntEnergy();
    return;
  }
  const Real vf = 1.0L / MHRho_f(T);
  Real P = sat.Pd;
  const Real hfg = MHHfg(T, vg, vf, sat.Pd);
  Real x = 1.0L - (sg_dew - st.s) / (hfg / T);
  if (call.isBlend) {
    P = sat.Pb + x * (sat.Pd - sat.Pb);
    vg = MHVolume(T, P);
  }
  const Real hg = MHEnthalpy(P, vg, T);
  st.v = vg - (1.0L - x) * (vg - vf);
  st.h = hg - (1.0L - x) * hfg;
  if (x < 0.0L) {
    x = kMHLiquidQuality;
    st.v = vf;
    st.h = hg - hfg;
  }
  st.P = P;
  st.x = x;
  st.u = MHStateIntEnergy();
}

MHSearchStartRec& MHSearchStart() { return MartinHouRecords().SearchStart; }

}  // namespace kyv
