// HelmholtzPairSolvers.cpp - the Helmholtz state solvers of pressure with
// h, u, s or v, of h or u with v or s, and of s with v. The pressure pairs
// search the temperature, each trial a complete (T, P) solve; the volume
// pairs search tau at the given density; (h, s) and (u, s) search the
// volume, each trial a complete (h, v) or (u, v) solve. When (P, s) or
// (h, s) fails, regula falsi between the ends of the fluid's range finishes
// it, or finds the entropy outside that range.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzSolvers.h"

namespace kyv {

static constexpr Real kVapourMark = 100.0L;
static constexpr Real kLiquidMark = -100.0L;
static constexpr std::int32_t kSearchLimit = 50;
static constexpr Real kSecondPoint = 1.01L;
// The temperature searches of the pressure pairs.
static constexpr Real kTemperatureTol = 1E-7L;  // |r| in kJ/kg or kJ/kg-K
static constexpr Real kTrialStepFloor = 1E-7L;  // [K] |T2 - T1| of (P, h)
static constexpr Real kCrossedSecond = 0.995L;  // of T0
static constexpr Real kRestartSpan = 100.0L;    // [K] negative T restarts
static constexpr Real kBlendVapourShift = 0.1L;  // [K] above the dew point
static constexpr Real kNearSaturation = 0.001L;  // [K]
static constexpr Real kVapourStartT = 1.1L;      // of the saturation T
static constexpr Real kLiquidStartT = 0.95L;
static constexpr Real kEntropyAccept = 0.001L;  // |r/s| of a late (P, s)
static constexpr Real kLiquidInside = 0.999999L;  // of v_f
static constexpr Real kVapourOutside = 1.000001L;  // of v_g
// (P, v).
static constexpr Real kPvStartTau = 1.0L / 0.9L;
static constexpr Real kPressureTol = 1E-5L;  // [kPa]
static constexpr Real kSaturatedVolumeBand = 0.001L;  // relative to v
static constexpr int kNegativeTauHalvings = 19;
// (h, v), (u, v), (h, s), (u, s), (s, v).
static constexpr Real kHvStartTau = 5.0L / 7.0L;  // T = 1.4 TCC
static constexpr Real kSecondPointWide = 1.05L;
static constexpr Real kEnergyScale = 100.0L;    // [kJ/kg]
static constexpr Real kEnergyTolFloor = 5E-6L;  // [kJ/kg] |z| <= 100
static constexpr std::int32_t kHvLimit = 200;
static constexpr Real kHvWithdraw = 1E-6L;  // |r/z| that keeps a late (h, v)
static constexpr Real kSvStartTau = 1.4L;
static constexpr Real kWarmSecond = 1.001L;  // second tau of a warm start
static constexpr Real kLiquidSecondV = 0.999L;  // of v_f, (h, s) liquid start
static constexpr Real kCaloricTol = 1E-7L;

static Real Mix(Real f, Real g, Real x) { return f + x * (g - f); }

// The two-phase state at pressure P between the liquid end at Tl and the
// vapour end at Tv, with property `code` given as z.
static void TwoPhaseAtPressure(HelmholtzCall& call, const SaturationEnds& ends,
                               Real Tl, Real Tv, Real P, std::int32_t code,
                               Real z, Real x) {
  HelmholtzCalc& st = call.state;
  st = ends.g;
  st.P = P;
  st.x = x;
  st.T = (1.0L - x) * Tl + x * Tv;
  st.h = Mix(ends.f.h, ends.g.h, x);
  st.u = Mix(ends.f.u, ends.g.u, x);
  st.s = Mix(ends.f.s, ends.g.s, x);
  st.v = Mix(ends.f.v, ends.g.v, x);
  if (code == kInH) {
    st.h = z;
    st.u = z - P * st.v;
    return;
  }
  if (code == kInU)
    st.u = z;
  else
    st.s = z;
  st.h = P * st.v + st.u;
}

// The liquid end at Tl and the vapour end at Tv.
static SaturationEnds EndsBetween(GenEOS& fluid, Real Tl, Real Tv) {
  SaturationEnds ends = EndsAt(fluid, Tl);
  if (Tv != Tl) ends.g = EndsAt(fluid, Tv).g;
  return ends;
}

// The temperature search at pressure P for property `code` = z from T0,
// each trial a (T, P) solve. Leaves the state of the last trial with its
// temperature, or the error.
static void PressureSearch(HelmholtzCall& call, std::int32_t code, Real T0,
                           Real P, Real z) {
  HelmholtzCalc& st = call.state;
  SearchRule rule;
  rule.tolerance = kTemperatureTol;
  rule.limit = kSearchLimit;
  rule.residual = [&](Real T) {
    SolveTP(call, T, P);
    return z - FieldOf(st, code);
  };
  if (code == kInH) {
    rule.guard = [&](Real, Real& T) {
      if (T >= 0.0L) return;
      T = T0 + kRestartSpan *
                   std::uniform_real_distribution<Real>(0.0L, 1.0L)(
                       call.random);
    };
    rule.guard_in_halving = true;
    rule.step_floor = kTrialStepFloor;
    rule.clear_error_in_halving = true;
  }
  rule.keep_better_secant_point = code == kInS;
  Real y1 = T0;
  Real r1 = rule.residual(y1);
  const Real q1 = st.x;
  Real y2 = kSecondPoint * T0;
  Real r2 = rule.residual(y2);
  // The second point crossed the saturation line: stay on T0's side.
  if (code == kInH && std::fabs(r1) < std::fabs(r2) && st.x != q1) {
    y2 = kCrossedSecond * T0;
    r2 = rule.residual(y2);
  }
  const SearchResult found = SecantSearchFrom(call, rule, y1, r1, y2, r2);
  const bool late = call.count >= kSearchLimit;
  if (code == kInS && (late || HasError())) {
    // Close enough in entropy: the state stands (a pending error stays).
    if (std::fabs(z) > 1.0L && std::fabs(found.r / z) < kEntropyAccept) {
      st.T = found.y;
      return;
    }
    return SetNoConvergence(call, "P", kInP, P, InputLetter(code), code, z);
  }
  if (late)
    return SetNoConvergence(call, "P", kInP, P, InputLetter(code), code, z);
  if (!HasError()) st.T = found.y;
}

// (P, s) leaves a single-phase state that the ancillaries would call
// saturated just outside the saturation volume.
static void MoveOffSaturation(HelmholtzCall& call, bool liquid, Real s) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real T = st.T;
  if (HasError() || T >= fluid.TCC) return;
  Real v = st.v;
  if (liquid) {
    const Real v_f = 1.0L / fluid.SatLiquidDensity(T);
    if (v < v_f) return;
    v = kLiquidInside * v_f;
  } else {
    const Real v_g = 1.0L / fluid.SatVapourDensity(T);
    if (v > v_g) return;
    v = kVapourOutside * v_g;
  }
  StateFromTauDelta(fluid, fluid.TCC / T, fluid.VCC / v, st);
  st.s = s;
}

// The mark of a single-phase state as (T, P) gives it, whichever search
// found it: a liquid is denser than the critical point below the
// critical temperature, at the critical pressure too.
static Real SinglePhaseMark(const GenEOS& fluid, const HelmholtzCalc& st) {
  const bool liquid = st.v < fluid.VCC && st.T < fluid.TCC;
  return liquid ? kLiquidMark : kVapourMark;
}

// -100 below the saturated liquid volume at T, 100 above the vapour
// volume, the lever-rule quality between them.
static Real QualityOfVolume(GenEOS& fluid, Real T, Real v) {
  const Real v_f = 1.0L / fluid.SatLiquidDensity(T);
  const Real v_g = 1.0L / fluid.SatVapourDensity(T);
  if (v < v_f) return kLiquidMark;
  if (v > v_g) return kVapourMark;
  return (v - v_f) / (v_g - v_f);
}

// Regula falsi on [lo, hi], where r changes sign, with the Illinois rule:
// the residual of an end kept twice running is halved (Dowell and
// Jarratt, BIT 11 (1971) 168). Ends when |r| < tol or the bracket is
// narrower than `width`; false after an error of r or kBracketLimit
// steps. y is the last point.
static constexpr int kBracketLimit = 200;

static bool IllinoisSearch(const std::function<Real(Real)>& r, Real lo,
                           Real r_lo, Real hi, Real r_hi, Real tol,
                           Real width, Real& y) {
  int kept = 0;  // -1 lo kept, 1 hi kept
  for (int it = 0; it < kBracketLimit; ++it) {
    y = (lo * r_hi - hi * r_lo) / (r_hi - r_lo);
    const Real r_y = r(y);
    if (HasError()) return false;
    if (std::fabs(r_y) < tol) return true;
    if ((r_y < 0.0L) == (r_lo < 0.0L)) {
      lo = y;
      r_lo = r_y;
      if (kept == 1) r_hi /= 2.0L;
      kept = 1;
    } else {
      hi = y;
      r_hi = r_y;
      if (kept == -1) r_lo /= 2.0L;
      kept = -1;
    }
    if (std::fabs(hi - lo) < width) return true;
  }
  return false;
}

// An input without the reference offset the call added to it: the value
// as the user gave it.
static Real AsGiven(const HelmholtzCall& call, std::int32_t code, Real value) {
  const auto& table = G().SubstanceTable;
  const std::int32_t id = call.fluid.ID;
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) return value;
  const SubstanceRec& entry = table[static_cast<std::size_t>(id)];
  if (code == kInH || code == kInU) return value - entry.HOffset;
  if (code == kInS) return value - entry.SOffset;
  return value;
}

// Error 115: the entropy given with the other input names no state of the
// fluid, its range searched whole. The message names the pair as given.
static void SetEntropyOutOfRange(HelmholtzCall& call, std::int32_t code,
                                 Real z, Real s) {
  SetError(kErrValueOutOfRange, "entropy",
           InputValueText(call, kInS, AsGiven(call, kInS, s)) + " with " +
               InputLetter(code) + "=" +
               InputValueText(call, code, AsGiven(call, code, z)));
}

// (P, s) whose secant search failed: at fixed P, s rises with T,
// (ds/dT)_P = cp/T > 0, so regula falsi between the ends of the phase's
// temperatures meets the one root; an s beyond those ends is outside the
// fluid's range.
static constexpr Real kBracketWidth = 1E-10L;  // relative, of T or ln P

static void EntropyInTemperatureRange(HelmholtzCall& call, Real T_lo,
                                      Real T_hi, Real P, Real s) {
  HelmholtzCalc& st = call.state;
  const auto r = [&](Real T) {
    SolveTP(call, T, P);
    return s - st.s;
  };
  ClearError();
  const Real r_hi = r(T_hi);
  const Real r_lo = HasError() ? 0.0L : r(T_lo);
  if (HasError())
    return SetNoConvergence(call, "P", kInP, P, "s", kInS, s);
  if (r_lo < 0.0L || r_hi > 0.0L)
    return SetEntropyOutOfRange(call, kInP, P, s);
  Real T = T_lo;
  if (!IllinoisSearch(r, T_lo, r_lo, T_hi, r_hi, kTemperatureTol,
                      kBracketWidth * T_hi, T)) {
    ClearError();
    return SetNoConvergence(call, "P", kInP, P, "s", kInS, s);
  }
  st.T = T;
}

// The lowest and highest temperatures of the pair searches: the
// equation's range, the highest held to kHottest TCC.
static constexpr Real kColdest = 0.2L;   // of TCC, without a stated range
static constexpr Real kHottest = 10.0L;  // of TCC
static constexpr Real kBelowRange = 0.5L;  // of the lowest T, (h, v) trials
static constexpr Real kAboveRange = 2.0L;  // of the highest T

static Real LowestT(const GenEOS& fluid) {
  return fluid.TCorrMin > 0.0L ? fluid.TCorrMin : kColdest * fluid.TCC;
}

static Real HighestT(const GenEOS& fluid) {
  return std::min(fluid.TCorrMax, kHottest * fluid.TCC);
}

// The pressure pairs below the critical pressure: the saturation
// temperatures and ends; false with an error.
struct SaturationAtP {
  Real Tl = 0.0L;
  Real Tv = 0.0L;
  SaturationEnds ends;
};

static bool SaturationAt(GenEOS& fluid, Real P, SaturationAtP& sat) {
  sat.Tl = fluid.SatTemperature(P, 0.0L);
  if (HasError()) return false;
  sat.Tv = fluid.isBlend ? fluid.SatTemperature(P, 1.0L) : sat.Tl;
  if (HasError()) return false;
  sat.ends = EndsBetween(fluid, sat.Tl, sat.Tv);
  return true;
}

// The two-phase state when z (of field `code`) lies between the saturated
// ends at P; false, with nothing done, outside them.
static bool TwoPhaseIfBetween(HelmholtzCall& call, const SaturationAtP& sat,
                              Real P, std::int32_t code, Real z) {
  const Real z_f = FieldOf(sat.ends.f, code);
  const Real z_g = FieldOf(sat.ends.g, code);
  if (z < z_f || z > z_g) return false;
  TwoPhaseAtPressure(call, sat.ends, sat.Tl, sat.Tv, P, code, z,
                     (z - z_f) / (z_g - z_f));
  return true;
}

// ------------------------------------------- (P, h) in one phase: Newton

// A single-phase (P, h) whose side the saturation grid (or P >= PCC) shows
// skips T_sat and its saturated ends: Newton on T with the exact
// (dh/dT)_P = cp, each trial's density by Newton on delta from the last
// trial's, carried along the isobar by (d ln delta / d ln T)_P = -A/B.
// Groups at (tau, delta), as the derived properties take them:
//   A = 1 + d phir_d - d tau phir_dt, B = 1 + 2 d phir_d + d^2 phir_dd,
//   C = tau^2 (phi0_tt + phir_tt), cp = (R/MW) (A^2/B - C).
// Whatever this path cannot settle goes back to the secant path untouched.
enum class IsobarSide { Liquid, Vapour, Either };

static constexpr int kIsobarTrials = 30;
static constexpr int kIsobarDensitySteps = 20;
// DensityFromTP's end: |F| < max(min(1e-7 kPa, 1e-11 P), 256 eps rho R T),
// or a step of 4 eps in delta.
static constexpr Real kIsobarResidualTol = 1E-7L;  // [kPa]
static constexpr Real kIsobarRelativeTol = 1E-11L;
static constexpr Real kIsobarEps = std::numeric_limits<Real>::epsilon();
static constexpr Real kIsobarRounding = 256.0L * kIsobarEps;  // of rho R T
static constexpr Real kIsobarRoundingStep = 4.0L * kIsobarEps;  // of delta
static constexpr int kGuardedFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

// Below TCC and PCC a liquid is denser than the critical point and a
// vapour lighter: a root on the other side is the other phase's.
static bool OnSide(const GenEOS& fluid, IsobarSide side, Real T, Real P,
                   Real delta) {
  if (side == IsobarSide::Either || T >= fluid.TCC || P >= fluid.PCC)
    return true;
  return side == IsobarSide::Liquid ? delta > 1.0L : delta < 1.0L;
}

// The density of (T, P) by Newton on delta from `delta`; false when an
// iterate is mechanically unstable (B <= 0), leaves the side or the
// iteration does not end.
static bool IsobarDensity(GenEOS& fluid, IsobarSide side, Real T, Real P,
                          Real& delta) {
  const Real tau = fluid.TCC / T;
  const Real rt_v = SpecificGasConstant(fluid) * T / fluid.VCC;  // [kPa]
  Real d = delta;
  for (int step = 0; step < kIsobarDensitySteps; ++step) {
    if (!(d > 0.0L) || !std::isfinite(d) || !OnSide(fluid, side, T, P, d))
      return false;
    // The exact second derivative first: one pass serves both.
    const Real phir_dd = fluid.dPhi_res_delta_delta_step(tau, d);
    const Real phir_d = fluid.dPhi_res_delta(tau, d);
    const Real B = 1.0L + 2.0L * d * phir_d + d * d * phir_dd;
    if (!(B > 0.0L)) return false;
    const Real F = (1.0L + d * phir_d) * rt_v * d - P;
    const Real tol =
        std::max(std::min(kIsobarResidualTol, kIsobarRelativeTol * P),
                 kIsobarRounding * rt_v * d);
    if (std::fabs(F) < tol) {
      delta = d;
      return true;
    }
    const Real next = d - F / (rt_v * B);
    if (std::fabs(next - d) <= kIsobarRoundingStep * next) {
      delta = next;
      return next > 0.0L && OnSide(fluid, side, T, P, next);
    }
    d = next;
  }
  return false;
}

// The trial at T into the call's state from the start density `delta`.
static bool IsobarTrial(HelmholtzCall& call, IsobarSide side, Real T, Real P,
                        Real delta) {
  GenEOS& fluid = call.fluid;
  if (!IsobarDensity(fluid, side, T, P, delta)) return false;
  HelmholtzCalc& st = call.state;
  st.T = T;
  st.P = P;
  st.tau = fluid.TCC / T;
  st.delta = delta;
  st.v = fluid.VCC / delta;
  CaloricFromTauDelta(fluid, st.tau, delta, st);
  return !HasError();
}

struct IsobarSlope {
  Real cp = 0.0L;         // [kJ/kg-K]
  Real dlnd_dlnT = 0.0L;  // (d ln delta / d ln T)_P = -A/B
};

static IsobarSlope SlopeAt(GenEOS& fluid, const HelmholtzCalc& st) {
  const GenEOS::DerivativeGroups g =
      fluid.GroupsAt(st.tau, st.delta, /*exact_dd=*/true);
  return {SpecificGasConstant(fluid) * (g.A * g.A / g.B - g.C), -g.A / g.B};
}

// Where h lies: T_lo has h(T_lo) < h, T_hi h(T_hi) > h; an end not yet
// met by a trial is the fluid's range, which Newton may not pass.
struct IsobarBracket {
  Real T_lo = 0.0L;  // [K]
  Real T_hi = 0.0L;  // [K]
  bool lo_met = false;
  bool hi_met = false;
};

// Newton on T from the trial in the call's state, bisecting where the
// step leaves the bracket between two trials; |h - h(T)| < 1e-7 kJ/kg
// or a step below 1e-7 K (the secant path's ends) ends it.
static bool IsobarNewton(HelmholtzCall& call, IsobarSide side, Real P, Real h,
                         IsobarBracket b) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  for (int trial = 0; trial < kIsobarTrials; ++trial) {
    const Real r = h - st.h;
    if (std::fabs(r) < kTemperatureTol) return true;
    if (r > 0.0L) {
      b.T_lo = st.T;
      b.lo_met = true;
    } else {
      b.T_hi = st.T;
      b.hi_met = true;
    }
    const IsobarSlope slope = SlopeAt(fluid, st);
    if (!(slope.cp > 0.0L) || !std::isfinite(slope.dlnd_dlnT)) return false;
    Real T = st.T + r / slope.cp;
    if (!(T > b.T_lo && T < b.T_hi)) {
      if (!(b.lo_met && b.hi_met)) return false;
      T = (b.T_lo + b.T_hi) / 2.0L;
    }
    const Real T_last = st.T;
    const Real delta =
        st.delta * std::exp(slope.dlnd_dlnT * std::log(T / T_last));
    if (!IsobarTrial(call, side, T, P, delta)) return false;
    if (std::fabs(T - T_last) < kTrialStepFloor) return true;
  }
  return false;
}

// The first trial and the bracket of a single-phase (P, h); false where
// the grid cannot tell the side or h lies too near the saturated ends.
static bool IsobarStart(HelmholtzCall& call, Real P, Real h, IsobarSide& side,
                        Real& T0, IsobarBracket& b) {
  GenEOS& fluid = call.fluid;
  b = {LowestT(fluid), HighestT(fluid), false, false};
  if (P >= fluid.PCC) {
    side = IsobarSide::Either;
    T0 = fluid.TCC;
    return true;
  }
  GenEOS::SaturationCell cell;
  if (!fluid.SaturationCellOf(P, LowestT(fluid), cell)) return false;
  // Half a cell off the one of T_sat: SolveTP takes the phase from the
  // grid there.
  if (h > cell.h_vap) {
    side = IsobarSide::Vapour;
    T0 = cell.T_high + cell.step / 2.0L;
    return true;
  }
  if (h < cell.h_liq) {
    side = IsobarSide::Liquid;
    T0 = cell.T_low - cell.step / 2.0L;
    return true;
  }
  return false;
}

static bool SinglePhasePh(HelmholtzCall& call, Real P, Real h) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  if (fluid.isBlend) return false;
  IsobarSide side = IsobarSide::Either;
  Real T0 = 0.0L;
  IsobarBracket b;
  if (!IsobarStart(call, P, h, side, T0, b)) return false;
  const int flags_before = std::fetestexcept(kGuardedFlags);
  SolveTP(call, T0, P);
  const bool liquid = st.x == kLiquidMark;
  // The first trial must show the side and lie on the near side of h.
  bool solved = !HasError() && OnSide(fluid, side, st.T, P, st.delta);
  if (side == IsobarSide::Liquid) solved = solved && liquid && st.h >= h;
  if (side == IsobarSide::Vapour) solved = solved && !liquid && st.h <= h;
  if (solved) {
    st.delta = fluid.VCC / st.v;
    solved = IsobarNewton(call, side, P, h, b);
  }
  if (solved) {
    if (side == IsobarSide::Either) {
      st.x = SinglePhaseMark(fluid, st);
    } else {
      st.x = side == IsobarSide::Liquid ? kLiquidMark : kVapourMark;
    }
    return true;
  }
  ClearError();
  const int raised = std::fetestexcept(kGuardedFlags) & ~flags_before;
  if (raised != 0) std::feclearexcept(raised);
  return false;
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::HelmholtzCalc;
using kyv::HelmholtzCall;
using kyv::Real;
using kyv::SearchResult;
using kyv::SearchRule;

void kyv::SolvePh(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real P0 = call.value1;
  const Real h = call.value2;
  if (SinglePhasePh(call, P0, h)) return;
  if (P0 >= fluid.PCC) {
    PressureSearch(call, kInH, fluid.TCC, P0, h);
    st.x = SinglePhaseMark(fluid, st);
    return;
  }
  ClearError();
  SaturationAtP sat;
  if (!SaturationAt(fluid, P0, sat)) return;
  if (TwoPhaseIfBetween(call, sat, P0, kInH, h)) return;
  const Real h_f = sat.ends.f.h;
  const Real h_g = sat.ends.g.h;
  Real mark = kVapourMark;
  if (h > h_g) {
    PressureSearch(call, kInH,
                   fluid.isBlend ? sat.Tv + kBlendVapourShift
                                 : kVapourStartT * sat.Tl,
                   P0, h);
    if (IsError(kErrPropertyNoConvergenceAt)) {
      ClearError();
      PressureSearch(call, kInH,
                     fluid.isBlend ? kVapourStartT * sat.Tv
                                   : sat.Tv + kNearSaturation,
                     P0, h);
    }
  } else {
    mark = kLiquidMark;
    PressureSearch(call, kInH, kLiquidStartT * sat.Tl, P0, h);
    if (IsError(kErrPropertyNoConvergenceAt) ||
        IsError(kErrSaturationPair)) {
      ClearError();
      PressureSearch(call, kInH, sat.Tl - kNearSaturation, P0, h);
    }
  }
  if (IsError(kErrSaturationPair)) {
    // The search met the saturation temperature: the state is two-phase.
    ClearError();
    const Real x = std::clamp((h - h_f) / (h_g - h_f), 0.0L, 1.0L);
    TwoPhaseAtPressure(call, sat.ends, sat.Tl, sat.Tv, P0, kInH, h, x);
    return;
  }
  st.x = mark;
}

void kyv::SolvePu(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real P0 = call.value1;
  const Real u = call.value2;
  if (P0 >= fluid.PCC) {
    PressureSearch(call, kInU, fluid.TCC, P0, u);
    st.x = SinglePhaseMark(fluid, st);
    return;
  }
  SaturationAtP sat;
  if (!SaturationAt(fluid, P0, sat)) return;
  if (TwoPhaseIfBetween(call, sat, P0, kInU, u)) return;
  const bool liquid = u < sat.ends.f.u;
  PressureSearch(call, kInU, (liquid ? kLiquidStartT : kVapourStartT) * sat.Tl,
                 P0, u);
  st.x = liquid ? kLiquidMark : kVapourMark;
}

void kyv::SolvePs(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real P0 = call.value1;
  const Real s = call.value2;
  if (P0 >= fluid.PCC) {
    for (const Real start : {1.0L, 1.5L, 2.0L}) {
      ClearError();
      const Real T0 = start == 1.0L ? fluid.TCC + kNearSaturation
                                    : start * fluid.TCC;
      PressureSearch(call, kInS, T0, P0, s);
      if (!HasError()) break;
    }
    if (HasError() && !IsError(kErrUserStop))
      EntropyInTemperatureRange(call, LowestT(fluid), HighestT(fluid), P0, s);
    st.x = SinglePhaseMark(fluid, st);
    return;
  }
  SaturationAtP sat;
  if (!SaturationAt(fluid, P0, sat)) return;
  if (TwoPhaseIfBetween(call, sat, P0, kInS, s)) return;
  const bool liquid = s < sat.ends.f.s;
  PressureSearch(call, kInS,
                 liquid ? kLiquidStartT * sat.Tl : kVapourStartT * sat.Tv, P0,
                 s);
  if (HasError() && !IsError(kErrUserStop)) {
    if (liquid)
      EntropyInTemperatureRange(call, LowestT(fluid),
                                sat.Tl - kNearSaturation, P0, s);
    else
      EntropyInTemperatureRange(call, sat.Tv + kNearSaturation,
                                HighestT(fluid), P0, s);
  }
  st.x = liquid ? kLiquidMark : kVapourMark;
  MoveOffSaturation(call, liquid, s);
}

void kyv::SolvePv(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real P = call.value1;
  const Real v = call.value2;
  const Real delta = fluid.VCC / v;
  st.P = P;
  Real T = 0.0L;
  SearchRule rule;
  rule.y1 = kPvStartTau;
  rule.y2 = kSecondPoint * kPvStartTau;
  rule.tolerance = kPressureTol;
  rule.limit = kSearchLimit;
  rule.residual = [&](Real tau) {
    HelmholtzCalc trial;
    StateFromTauDelta(fluid, tau, delta, trial);
    T = trial.T;
    st.T = trial.T;
    st.v = trial.v;
    st.u = trial.u;
    st.h = trial.h;
    st.s = trial.s;
    return P - trial.P;
  };
  rule.guard = [](Real y1, Real& tau) {
    for (int m = 1; m <= kNegativeTauHalvings && tau < 0.0L; ++m)
      tau = y1 + (tau - y1) / 2.0L;
  };
  rule.keep_halving = [](Real tau) { return tau < 0.0L; };
  SecantSearch(call, rule);
  bool found = call.count < kSearchLimit;
  if (!found && T <= fluid.TCC && P <= fluid.PCC) {
    ClearError();
    SolvePx(call, P, 1.0L);
    const Real v_g = st.v;
    if (!HasError() && std::fabs(v - v_g) < kSaturatedVolumeBand * v) {
      found = true;
      if (v > v_g) {
        const Real T_moved = st.T * v / v_g;
        StateFromTauDelta(fluid, fluid.TCC / T_moved, delta, st);
        st.P = P;
      }
    } else {
      ClearError();
      SolvePx(call, P, 0.0L);
      found = !HasError() && std::fabs(v - st.v) < kSaturatedVolumeBand * v;
    }
  }
  if (!found) return SetNoConvergence(call, "P", kInP, P, "v", kInV, v);
  st.x = kVapourMark;
  if (st.T < fluid.TCC) st.x = QualityOfVolume(fluid, st.T, v);
}

namespace kyv {
// (h, v) or (u, v) with the tau search started from y1 and y2.
static void SolveHVFrom(HelmholtzCall& call, bool internal, Real z, Real v,
                        Real y1, Real y2) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  if (v <= 0.0L)
    return SetError(kErrValueOutOfRange, "specific volume",
                    FormatNumber(DecForm{DecStyle::Auto, 4}, v));
  const Real delta = fluid.VCC / v;
  SearchRule rule;
  rule.y1 = y1;
  rule.y2 = y2;
  rule.tolerance = std::fabs(z) > kEnergyScale ? kCaloricTol * std::fabs(z)
                                               : kEnergyTolFloor;
  rule.limit = kHvLimit;
  rule.residual = [&](Real tau) {
    StateFromTauDelta(fluid, tau, delta, st);
    return z - (internal ? st.u : st.h);
  };
  // A secant step far below the range meets ancillary volumes that
  // underflow, one far above it tau^t of negative t that overflows: stay
  // between half the lowest and twice the highest T.
  const Real tau_max = fluid.TCC / (kBelowRange * LowestT(fluid));
  const Real tau_min = fluid.TCC / (kAboveRange * HighestT(fluid));
  rule.guard = [tau_min, tau_max](Real y1, Real& tau) {
    if (tau < 0.0L) tau = y1 / 2.0L;
    if (tau > tau_max) tau = (y1 + tau_max) / 2.0L;
    if (tau < tau_min) tau = (y1 + tau_min) / 2.0L;
  };
  const SearchResult found = SecantSearch(call, rule);
  const bool failed = HasError() || call.count > kHvLimit;
  const std::int32_t code = internal ? kInU : kInH;
  if (failed)
    SetNoConvergence(call, InputLetter(code), code, z, "v", kInV, v);
  st.x = kVapourMark;
  if (st.T <= fluid.TCC) st.x = QualityOfVolume(fluid, st.T, v);
  // A late search that ended on the dome's liquid side close enough.
  if (failed && IsError(kErrPropertyNoConvergenceAt) && st.x > 0.0L &&
      st.x < 0.5L && z != 0.0L && std::fabs(found.r / z) < kHvWithdraw)
    ClearError();
}
}  // namespace kyv

void kyv::SolveHV(HelmholtzCall& call, bool internal, Real z, Real v) {
  SolveHVFrom(call, internal, z, v, kHvStartTau,
              kSecondPointWide * kHvStartTau);
}

namespace kyv {
// The pressure search that finishes (h, s) and (u, s) when the volume
// search fails: a cold liquid's volume search starts inside the dome,
// where s hardly changes with v, and leaves for volumes no state has. At
// fixed h (or u) s falls as P rises, (ds/dlnP)_h = -P v/T, so a secant in
// ln P over (P, h) or (P, u) solves meets the one root.
static constexpr Real kFallbackLowP = 0.1L;    // [kPa]
static constexpr Real kFallbackHighP = 1E7L;   // [kPa]
static constexpr Real kFallbackStartP = 1000.0L;  // [kPa]
static constexpr Real kFallbackMaxStep = 2.0L;    // in ln P
static constexpr Real kLowestP = 1E-12L;          // [kPa]

// When the secant in ln P fails: s falls monotonically with P at fixed h
// or u, also across the dome, so regula falsi between the lowest pressure
// of the range (the saturation pressure at its lowest temperature) and
// the highest meets the root; an s beyond them names no state. A high
// pressure may have no state of that h or u in the range: h (u) at the
// lowest temperature rises with P there, so the highest pressure with one
// is where it passes z, which bisection over (T, P) states finds; its
// state bounds s from below. True when found; false with error 115 for
// such an s.
static constexpr int kBoundaryBisections = 40;  // of ln P, some 1e-11 wide

// The highest ln P in [lo, hi] at which the lowest temperature of the
// range has h (or u) at most z.
static Real HighestPressureWithState(HelmholtzCall& call, bool internal,
                                     Real z, Real lo, Real hi) {
  const Real T_min = LowestT(call.fluid);
  for (int k = 0; k < kBoundaryBisections; ++k) {
    const Real y = (lo + hi) / 2.0L;
    ClearError();
    SolveTP(call, T_min, std::exp(y));
    const bool some =
        !HasError() && FieldOf(call.state, internal ? kInU : kInH) <= z;
    (some ? lo : hi) = y;
  }
  ClearError();
  return lo;
}

static bool EntropyInPressureRange(HelmholtzCall& call,
                                   const std::function<Real(Real)>& residual,
                                   const bool& ok, bool internal, Real z,
                                   Real s_t) {
  GenEOS& fluid = call.fluid;
  const Real lo =
      std::log(std::max(fluid.PSat(LowestT(fluid), 0.0L), kLowestP));
  const Real r_lo = residual(lo);
  if (!ok) return false;
  Real hi = std::log(std::min(fluid.PCorrMax, kFallbackHighP));
  Real r_hi = r_lo < 0.0L ? 0.0L : residual(hi);
  if (r_lo >= 0.0L && !ok) {
    hi = HighestPressureWithState(call, internal, z, lo, hi);
    r_hi = residual(hi);
    if (!ok) return false;
  }
  if (r_lo < 0.0L || r_hi > 0.0L) {
    SetEntropyOutOfRange(call, internal ? kInU : kInH, z, s_t);
    return false;
  }
  Real y = lo;
  return IllinoisSearch(residual, lo, r_lo, hi, r_hi, kCaloricTol,
                        kBracketWidth, y) &&
         ok;
}

// s(P) - s_t along the given h (or u), each point a (P, h) or (P, u)
// solve; `ok` tells whether the last one succeeded. The call's inputs are
// put back when it goes.
class CaloricIsenthalp {
 public:
  CaloricIsenthalp(HelmholtzCall& call, bool internal, Real z, Real s_t)
      : call_(call), internal_(internal), z_(z), s_t_(s_t),
        in1_(call.in1), in2_(call.in2),
        value1_(call.value1), value2_(call.value2) {}
  ~CaloricIsenthalp() {
    call_.in1 = in1_;
    call_.in2 = in2_;
    call_.value1 = value1_;
    call_.value2 = value2_;
  }
  CaloricIsenthalp(const CaloricIsenthalp&) = delete;
  CaloricIsenthalp& operator=(const CaloricIsenthalp&) = delete;

  Real operator()(Real lnP) {
    ClearError();
    call_.in1 = kInP;
    call_.in2 = internal_ ? kInU : kInH;
    call_.value1 = std::exp(lnP);
    call_.value2 = z_;
    call_.count = 0;
    call_.bracket = SecantState{};
    if (internal_)
      SolvePu(call_);
    else
      SolvePh(call_);
    ok = !HasError();
    return call_.state.s - s_t_;
  }
  bool ok = true;

 private:
  HelmholtzCall& call_;
  bool internal_;
  Real z_, s_t_;
  std::int32_t in1_, in2_;
  Real value1_, value2_;
};

// Before any search: an entropy below that of the given h (or u) at the
// highest pressure of the range that has such a state names no state,
// since s falls as P rises along h. (No bound comes from low pressures:
// s grows without end as P falls.) Error 115 at once; false, with nothing
// pending and no floating-point flag left raised, when s may be inside or
// that end cannot be had (the searches then decide).
static bool EntropyBelowItsLeast(HelmholtzCall& call, bool internal, Real z,
                                 Real s_t) {
  GenEOS& fluid = call.fluid;
  const int flags_before = std::fetestexcept(kGuardedFlags);
  bool outside = false;
  {
    CaloricIsenthalp residual(call, internal, z, s_t);
    const Real lo =
        std::log(std::max(fluid.PSat(LowestT(fluid), 0.0L), kLowestP));
    Real hi = std::log(std::min(fluid.PCorrMax, kFallbackHighP));
    Real r_hi = HasError() ? 0.0L : residual(hi);
    if (!residual.ok) {
      hi = HighestPressureWithState(call, internal, z, lo, hi);
      r_hi = residual(hi);
    }
    outside = residual.ok && r_hi > 0.0L;
  }
  ClearError();
  const int raised = std::fetestexcept(kGuardedFlags) & ~flags_before;
  if (raised != 0) std::feclearexcept(raised);
  if (!outside) return false;
  SetEntropyOutOfRange(call, internal ? kInU : kInH, z, s_t);
  return true;
}

static bool CaloricEntropyByPressure(HelmholtzCall& call, bool internal,
                                     Real z, Real s_t) {
  CaloricIsenthalp residual_of(call, internal, z, s_t);
  bool& ok = residual_of.ok;
  const auto residual = [&](Real lnP) { return residual_of(lnP); };
  const Real lo = std::log(kFallbackLowP), hi = std::log(kFallbackHighP);
  Real y1 = std::log(kFallbackStartP);
  Real r1 = residual(y1);
  Real y2 = y1 + 0.5L;
  Real r2 = ok ? residual(y2) : 0.0L;
  bool found = false;
  for (int it = 0; ok && it < kSearchLimit; ++it) {
    if (std::fabs(r2) < kCaloricTol) {
      found = true;
      break;
    }
    if (r2 == r1) break;
    Real step = -r2 * (y2 - y1) / (r2 - r1);
    step = std::clamp(step, -kFallbackMaxStep, kFallbackMaxStep);
    y1 = y2;
    r1 = r2;
    y2 = std::clamp(y2 + step, lo, hi);
    r2 = residual(y2);
  }
  if (!found && !IsError(kErrUserStop))
    found = EntropyInPressureRange(call, residual, ok, internal, z, s_t);
  if (!found) return false;
  ClearError();
  return true;
}
}  // namespace kyv

void kyv::SolveHS(HelmholtzCall& call, bool internal) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real z = call.value1;
  const Real s_t = call.value2;
  if (EntropyBelowItsLeast(call, internal, z, s_t)) return;
  SearchRule rule;
  rule.y1 = fluid.VCC / 2.0L;
  rule.y2 = kSecondPointWide * rule.y1;
  rule.tolerance = kCaloricTol;
  rule.limit = kSearchLimit;
  // (h, s): each trial's temperature search starts from the last trial's
  // temperature, as successive volumes are close and a start at 1.4 TCC
  // costs a liquid several steps a trial. (u, s) keeps the cold starts:
  // a dense state's u and s hardly change with P, so a different path
  // within the (u, v) tolerance ends at a different pressure.
  const bool by_enthalpy = !internal;
  Real last_tau = 0.0L;
  rule.residual = [&](Real v) {
    // The inner search has its own count and bracket.
    const SecantState outer = call.bracket;
    const std::int32_t outer_count = call.count;
    if (by_enthalpy && last_tau > 0.0L)
      SolveHVFrom(call, internal, z, v, last_tau, kWarmSecond * last_tau);
    else
      SolveHV(call, internal, z, v);
    last_tau = HasError() || !(st.T > 0.0L) ? 0.0L : fluid.TCC / st.T;
    call.bracket = outer;
    call.count = outer_count;
    return s_t - st.s;
  };
  rule.guard = [](Real y1, Real& v) {
    if (v < 0.0L) v = y1 / 2.0L;
  };
  Real y1 = rule.y1;
  Real r1 = rule.residual(y1);
  Real y2 = rule.y2;
  // (h, s) whose first trial lies inside the dome with more entropy than
  // the target: the state is wetter or a liquid. From the dome, where s
  // hardly changes with v, the secant overshoots into the steep liquid
  // and creeps back; the saturated-liquid volume at the trial's
  // temperature lies near the answer on the liquid side. A liquid (u, s)
  // is left to the pressure search below, which holds its pressure.
  if (by_enthalpy && !HasError() && r1 < 0.0L && st.x >= 0.0L &&
      st.x <= 1.0L) {
    y1 = 1.0L / fluid.SatLiquidDensity(st.T);
    r1 = rule.residual(y1);
    y2 = kLiquidSecondV * y1;
  }
  const Real r2 = rule.residual(y2);
  SecantSearchFrom(call, rule, y1, r1, y2, r2);
  if (HasError() || call.count > kSearchLimit) {
    if (IsError(kErrUserStop)) return;
    if (!CaloricEntropyByPressure(call, internal, z, s_t)) {
      if (IsError(kErrValueOutOfRange)) return;
      const std::int32_t code = internal ? kInU : kInH;
      return SetNoConvergence(call, InputLetter(code), code, z, "s", kInS,
                              s_t);
    }
  }
  if (st.x < 0.0L || st.x > 1.0L) st.x = SinglePhaseMark(fluid, st);
}

void kyv::SolveSv(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real s_t = call.value1;
  const Real v = call.value2;
  const Real delta = fluid.VCC / v;
  SearchRule rule;
  rule.y1 = kSvStartTau;
  rule.y2 = kSecondPointWide * kSvStartTau;
  rule.tolerance = kCaloricTol;
  rule.limit = kSearchLimit;
  // Computed minus given.
  rule.residual = [&](Real tau) {
    StateFromTauDelta(fluid, tau, delta, st);
    return st.s - s_t;
  };
  rule.guard = [](Real y1, Real& tau) {
    if (tau < 0.0L) tau = y1 / 2.0L;
  };
  SecantSearch(call, rule);
  // Above TCC the ancillaries have no saturation volumes.
  st.x = kVapourMark;
  if (st.T < fluid.TCC) st.x = QualityOfVolume(fluid, st.T, v);
  if (HasError() || call.count > kSearchLimit)
    SetNoConvergence(call, "v", kInV, v, "s", kInS, s_t);
}
