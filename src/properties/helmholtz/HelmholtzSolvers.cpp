// HelmholtzSolvers.cpp - the shared secant search of the Helmholtz state
// solvers, and the solvers of temperature with pressure, h, u, s, v or x,
// of pressure with x and of h, u, s or v with x. Two-phase states follow
// the lever rule between the saturation ends of GenEOS's saturation state:
// z = z_f + x (z_g - z_f).
#include "properties/helmholtz/HelmholtzSolvers.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

static constexpr int kHalvings = 19;
static constexpr Real kHelmholtzSolversVapourMark = 100.0L;
static constexpr Real kHelmholtzSolversLiquidMark = -100.0L;
static constexpr Real kHelmholtzSolversQualityZeroBand =
    1E-6L;  // -1e-6 < x < 0 is 0
// SolveTP.
static constexpr Real kSaturationMatch = 1E-7L;  // relative |P - Psat|
static constexpr Real kStartFactor = 0.91L;      // of the ideal-gas volume
static constexpr Real kDenseRatio = 10.0L;       // P / PCC of a dense start
static constexpr Real kLiquidStart = 0.99L;      // of v_f
static constexpr Real kPinnedLiquid = 0.99999L;  // of v_f
static constexpr std::int32_t kPinnedCount = 49;
static constexpr std::int32_t kDensityLimit = 50;
static constexpr Real kLiquidLikeZ = 0.2L;
static constexpr Real kBoundsMargin = 1E-6L;  // relative, of the P bounds
static constexpr Real kRetryFactors[] = {0.9L, 0.8L, 0.7L, 0.6L,
                                         0.5L, 0.4L, 0.3L};
// SolveTh, SolveTu, SolveTs.
static constexpr Real kHelmholtzSolversCaloricTol = 1E-7L;
static constexpr Real kHelmholtzSolversEnergyTolFloor =
    1E-6L;  // [kJ/kg] SolveTu, |u| <= 100
static constexpr Real kHelmholtzSolversEnergyScale = 100.0L;  // [kJ/kg]
static constexpr Real kHelmholtzSolversSecondPoint = 1.01L;
static constexpr Real kVapourStart = 0.9L;  // of v_g
// SolveTx.
static constexpr Real kEndsCoincide = 1E-6L;  // [kJ/kg] |h_f - h_g|
static constexpr Real kVapourEndShift = 1.0001L;
// The quality pairs.
static constexpr Real kQualityStartT = 0.7L;  // of TCC
static constexpr std::int32_t kHelmholtzSolversSearchLimit = 50;

static Real HelmholtzSolversMix(Real f, Real g, Real x) {
  return f + x * (g - f);
}

static bool HelmholtzSolversIsSpecificCode(std::int32_t code) {
  return code >= kInH && code <= kInV;
}

// A number of the 139 message: Auto style, 4 digits.
static std::string RangeNumber(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 4}, x);
}

// h, u, s or v of a state by input code, writable when the state is.
template <class Calc>
static auto& FieldRef(Calc& state, std::int32_t code) {
  switch (code) {
    case kInH:
      return state.h;
    case kInU:
      return state.u;
    case kInS:
      return state.s;
    default:
      return state.v;
  }
}

static Real& Field(HelmholtzCalc& state, std::int32_t code) {
  return FieldRef(state, code);
}

Real FieldOf(const HelmholtzCalc& state, std::int32_t code) {
  return FieldRef(state, code);
}

const char* InputLetter(std::int32_t code) {
  switch (code) {
    case kInT:
      return "T";
    case kInP:
      return "P";
    case kInH:
      return "h";
    case kInU:
      return "u";
    case kInS:
      return "s";
    case kInV:
      return "v";
    default:
      return "x";
  }
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::HelmholtzCalc;
using kyv::HelmholtzCall;
using kyv::Real;
using kyv::SearchResult;
using kyv::SearchRule;

Real kyv::SpecificGasConstant(const GenEOS& fluid) {
  return fluid.R / fluid.MW;
}

kyv::HelmholtzCall::HelmholtzCall(GenEOS& f)
    : fluid(f) {}

kyv::SaturationEnds kyv::EndsAt(GenEOS& fluid, Real T) {
  SaturationEnds ends;
  const Real tau = fluid.TCC / T;
  StateFromTauDelta(fluid, tau, fluid.VCC * fluid.SatLiquidDensity(T), ends.f);
  StateFromTauDelta(fluid, tau, fluid.VCC * fluid.SatVapourDensity(T), ends.g);
  return ends;
}

bool kyv::QualityInRange(Real& x) {
  if (x > -kHelmholtzSolversQualityZeroBand && x < 0.0L) x = 0.0L;
  if (x >= 0.0L && x <= 1.0L) return true;
  SetError(kErrQualityRange);
  return false;
}

void kyv::SetNoConvergence(HelmholtzCall& call, const char* letter1,
                           std::int32_t code1, Real value1,
                           const char* letter2, std::int32_t code2,
                           Real value2) {
  // A user's stop stays what it is.
  if (IsError(kErrUserStop)) return;
  SetError(kErrPropertyNoConvergenceAt, letter1,
           InputValueText(call, code1, value1), letter2,
           InputValueText(call, code2, value2));
}

std::string kyv::InputValueText(const HelmholtzCall& call, std::int32_t code,
                                Real value) {
  if (PropertyUnitsInForce().Specific == Molar &&
      HelmholtzSolversIsSpecificCode(code))
    value *= call.fluid.MW;
  FromSIUnits(code, value);
  const std::string unit = PropUnitsText(code);
  std::string out = FormatValue(G().MessageDecForm, value);
  if (!unit.empty()) out += " " + unit;
  return out;
}

SearchResult kyv::SecantSearch(HelmholtzCall& call, const SearchRule& rule) {
  const Real r1 = rule.residual(rule.y1);
  const Real r2 = rule.residual(rule.y2);
  return SecantSearchFrom(call, rule, rule.y1, r1, rule.y2, r2);
}

SearchResult kyv::SecantSearchFrom(HelmholtzCall& call, const SearchRule& rule,
                                   Real y1, Real r1, Real y2, Real r2) {
  const auto evaluate = [&](Real y, Real& r) {
    if (!rule.skip_evaluation || !rule.skip_evaluation(y)) r = rule.residual(y);
  };
  const auto worse = [&](Real y, Real r, Real r_old) {
    return std::fabs(r) > std::fabs(r_old) ||
           (rule.keep_halving && rule.keep_halving(y));
  };
  SecantState& s = call.bracket;
  call.count = 0;
  for (;;) {
    ++call.count;
    s.X = y2;
    s.F = r2;
    s.XOld = y1;
    s.FOld = r1;
    SecantStep(call.count, s);
    y1 = s.XOld;
    r1 = s.FOld;
    y2 = s.X;
    if (rule.guard) rule.guard(y1, y2);
    evaluate(y2, r2);
    const Real proposed_y = y2;
    const Real proposed_r = r2;
    const HelmholtzCalc proposed_state = call.state;
    for (int m = 1; m <= kHalvings && worse(y2, r2, r1); ++m) {
      if (rule.step_floor > 0.0L && std::fabs(y2 - y1) <= rule.step_floor)
        break;
      if (rule.clear_error_in_halving)
        ClearError();
      else if (HasError())
        break;
      y2 = y1 + (y2 - y1) / 2.0L;
      if (rule.guard_in_halving && rule.guard) rule.guard(y1, y2);
      evaluate(y2, r2);
      if (HasError()) break;
    }
    if (rule.keep_better_secant_point &&
        std::fabs(r2) > std::fabs(proposed_r)) {
      y2 = proposed_y;
      r2 = proposed_r;
      call.state = proposed_state;
    }
    if (std::fabs(r2) < rule.tolerance || call.count > rule.limit ||
        HasError())
      break;
    if (rule.step_floor > 0.0L && std::fabs(y2 - y1) < rule.step_floor) break;
  }
  return {y2, r2};
}

// --------------------------------------------------------------- T and P

namespace kyv {

// A blend between its dew and bubble pressures: x linear in pressure.
static bool BlendTwoPhase(HelmholtzCall& call, Real T, Real P) {
  GenEOS& fluid = call.fluid;
  const Real Pb = fluid.SatPressure(T, 0.0L);
  const Real Pd = fluid.SatPressure(T, 1.0L);
  if (!(Pd < P && P < Pb)) return false;
  const SaturationEnds ends = EndsAt(fluid, T);
  HelmholtzCalc& st = call.state;
  const Real x = (Pb - P) / (Pb - Pd);
  st.T = T;
  st.P = P;
  st.x = x;
  st.v = HelmholtzSolversMix(ends.f.v, ends.g.v, x);
  st.u = HelmholtzSolversMix(ends.f.u, ends.g.u, x);
  st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
  st.h = P * st.v + st.u;
  return true;
}

// The vapour iteration below the saturation pressure: from volumes f,
// 0.7 and 0.5 of the ideal gas's until the root is no liquid-like one
// (Z = P v MW / (R T) below 0.2); false after error 204.
static bool VapourDensity(HelmholtzCall& call, Real f, Real v_ig) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const auto liquid_like = [&] {
    return st.T <= fluid.TCC &&
           st.P * st.v * fluid.MW / (fluid.R * st.T) < kLiquidLikeZ;
  };
  for (const Real start : {f, 0.7L, 0.5L}) {
    st.v = start * v_ig;
    DensityFromTP(fluid, st);
    if (!liquid_like()) return true;
  }
  SetError(kErrSaturationPair);
  SetSatMessageArgs(st);
  return false;
}

// (dP/d delta)_T > 0 at the state's density: no root on the unstable
// part of an isotherm.
static bool MechanicallyStable(GenEOS& fluid, const HelmholtzCalc& st) {
  const Real d = st.delta;
  return 1.0L + 2.0L * d * fluid.dPhi_res_delta(st.tau, d) +
             d * d * fluid.dPhi_res_delta_delta(st.tau, d) >
         0.0L;
}

// The side of the saturation pressure from the fluid's shared bounds,
// without a saturation state at T: SubcriticalDensity's answer, or none
// for a pressure within 1e-6 of the bounds, a liquid root that is not the
// stable one or a pending error, which leave the state to the exact path.
static std::optional<bool> DensityOffSaturation(HelmholtzCall& call, Real f,
                                                Real v_ig) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  GenEOS::SaturationBounds b;
  if (HasError() || !fluid.SatPressureBounds(st.T, b)) return std::nullopt;
  if (st.P < b.P_low * (1.0L - kBoundsMargin))
    return VapourDensity(call, f, v_ig);
  if (!(st.P > b.P_high * (1.0L + kBoundsMargin)) || !(b.rho_liq > 0.0L))
    return std::nullopt;
  st.v = kLiquidStart / b.rho_liq;
  DensityFromTP(fluid, st);
  if (st.k < kDensityLimit && !HasError() && st.v < fluid.VCC &&
      MechanicallyStable(fluid, st))
    return true;
  ClearError();
  return std::nullopt;
}

// The first density iteration below TCC; false after error 204.
static bool SubcriticalDensity(HelmholtzCall& call, Real f, Real v_ig) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  if (const std::optional<bool> done = DensityOffSaturation(call, f, v_ig))
    return *done;
  const Real T = st.T;
  const Real P = st.P;
  const Real Ps = fluid.SatPressure(T, 1.0L);
  // |P - Psat| / Psat < 1e-7: T and P do not fix the state.
  if (std::fabs(P - Ps) / Ps < kSaturationMatch) {
    SetError(kErrSaturationPair);
    SetSatMessageArgs(st);
    return false;
  }
  if (P > Ps) {
    const Real v_f = 1.0L / fluid.SatLiquidDensity(T);
    st.v = kLiquidStart * v_f;
    DensityFromTP(fluid, st);
    // A converged root denser than the critical point is the liquid, also
    // where the ancillary v_f is a little off the equation's own; only a
    // failed iteration falls back on the ancillary.
    const bool liquid_root =
        st.k < kDensityLimit && !HasError() && st.v < fluid.VCC;
    if (!liquid_root && st.v > v_f && P < fluid.PCC) {
      st.v = kPinnedLiquid * v_f;
      st.k = kPinnedCount;
    }
    return true;
  }
  // Here P < Ps: a liquid-like root starts the search nearer the liquid.
  return VapourDensity(call, f, v_ig);
}

// Restarts of the density iteration from smaller volumes; true when one
// converges.
static bool RetryDensity(HelmholtzCall& call, Real v_ig) {
  HelmholtzCalc& st = call.state;
  for (const Real f : kRetryFactors) {
    ClearError();
    st.v = f * v_ig;
    DensityFromTP(call.fluid, st);
    if (st.k < kDensityLimit && !HasError()) return true;
  }
  return false;
}

}  // namespace kyv

void kyv::SolveTP(HelmholtzCall& call, Real T, Real P) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  if (T <= 0.0L) return SetError(kErrNegativeTemperature);
  if (P <= 0.0L) return SetError(kErrNegativePressure);
  st.T = T;
  st.P = P;
  if (fluid.isBlend && BlendTwoPhase(call, T, P)) return;
  const Real reduced_p = P / fluid.PCC;
  Real f = kStartFactor;
  if (reduced_p > kDenseRatio)
    f = 1.0L + 0.1L * std::exp(-0.36L * T / fluid.TCC) *
                   (reduced_p - kDenseRatio);
  const Real v_ig = SpecificGasConstant(fluid) * T / P;
  if (T < fluid.TCC) {
    if (!SubcriticalDensity(call, f, v_ig)) return;
  } else {
    st.v = f * v_ig;
    DensityFromTP(fluid, st);
  }
  bool retried = false;
  if (st.k >= kDensityLimit || HasError()) {
    if (!RetryDensity(call, v_ig))
      return SetNoConvergence(call, "T", kInT, T, "P", kInP, P);
    retried = true;
  }
  // The phase is decided: the state is single-phase at the density found,
  // whatever the ancillary saturation volumes say.
  // T stays the given one unless the critical point moved tau off 1.
  if (st.tau != fluid.TCC / T) st.T = fluid.TCC / st.tau;
  st.P = P;
  CaloricFromTauDelta(fluid, st.tau, fluid.VCC / st.v, st);
  // Below TCC a dense state is a compressed liquid at any pressure, the
  // critical one included (water at 300 K and 22.064 MPa is a liquid).
  const bool dense = st.v < fluid.VCC;
  st.x = kHelmholtzSolversVapourMark;
  if (retried ? dense : dense && st.T < fluid.TCC)
    st.x = kHelmholtzSolversLiquidMark;
}

// ------------------------------------------------- T with h, u, s, v or x

namespace kyv {

// The two-phase state at the ends' temperature with property `code` = z;
// P is the vapour end's, or SatPressure(T, x) of a blend given h.
static void TwoPhaseAtTemperature(HelmholtzCall& call,
                                  const SaturationEnds& ends,
                                  std::int32_t code, Real z, Real x) {
  HelmholtzCalc& st = call.state;
  st = ends.g;
  st.x = x;
  st.v = HelmholtzSolversMix(ends.f.v, ends.g.v, x);
  st.u = HelmholtzSolversMix(ends.f.u, ends.g.u, x);
  st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
  Field(st, code) = z;
  if (code != kInH) {
    st.h = st.P * st.v + st.u;
    return;
  }
  if (call.fluid.isBlend) st.P = call.fluid.SatPressure(st.T, x);
  st.u = st.h - st.P * st.v;
}

}  // namespace kyv

void kyv::SolveTCaloric(HelmholtzCall& call, Caloric kind) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const std::int32_t code =
      kind == Caloric::H ? kInH : (kind == Caloric::U ? kInU : kInS);
  const Real T = call.value1;
  const Real tau = fluid.TCC / T;
  const Real z = call.value2;
  Real rho_start = 0.0L;
  Real x_after = kHelmholtzSolversVapourMark;
  if (T <= fluid.TCC) {
    const SaturationEnds ends = EndsAt(fluid, T);
    const Real z_f = FieldOf(ends.f, code);
    const Real z_g = FieldOf(ends.g, code);
    if (z_f <= z && z <= z_g)
      return TwoPhaseAtTemperature(call, ends, code, z,
                                   (z - z_f) / (z_g - z_f));
    if (z > z_g) {
      rho_start = kind == Caloric::H ? 1.0L / (kVapourStart * ends.g.v)
                                     : kVapourStart / ends.g.v;
    } else {
      rho_start = 1.0L / ends.f.v;
      x_after = kHelmholtzSolversLiquidMark;
    }
  } else {
    st.P = fluid.PCC;
    st.v = SpecificGasConstant(fluid) * T / fluid.PCC;
    rho_start = 1.0L / st.v;
  }
  SearchRule rule;
  rule.y1 = rho_start;
  rule.y2 = kHelmholtzSolversSecondPoint * rho_start;
  rule.tolerance = kHelmholtzSolversCaloricTol;
  if (kind == Caloric::U && std::fabs(z) <= kHelmholtzSolversEnergyScale)
    rule.tolerance = kHelmholtzSolversEnergyTolFloor;
  else if (kind == Caloric::U)
    rule.tolerance = kHelmholtzSolversCaloricTol * std::fabs(z);
  rule.limit = kHelmholtzSolversSearchLimit;
  rule.residual = [&](Real rho) {
    StateFromTauDelta(fluid, tau, fluid.VCC * rho, st);
    return z - FieldOf(st, code);
  };
  if (kind == Caloric::H) {
    // A negative density becomes half the previous point's.
    rule.guard = [](Real y1, Real& y2) {
      if (y2 < 0.0L) y2 = y1 / 2.0L;
    };
    rule.keep_halving = [](Real rho) { return rho < 0.0L; };
  } else {
    // No evaluation at a density of 0 or below: the halving brings it back.
    rule.skip_evaluation = [](Real rho) { return rho <= 0.0L; };
    rule.keep_halving = rule.skip_evaluation;
  }
  SecantSearch(call, rule);
  if (HasError() || call.count > rule.limit)
    return SetNoConvergence(call, "T", kInT, T, InputLetter(code), code, z);
  st.x = x_after;
}

void kyv::SolveTv(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real T = call.value1;
  const Real v = call.value2;
  const Real tau = fluid.TCC / T;
  if (T > fluid.TCC) {
    StateFromTauDelta(fluid, tau, fluid.VCC / v, st);
    st.x = kHelmholtzSolversVapourMark;
    return;
  }
  const SaturationEnds ends = EndsAt(fluid, T);
  // At TCC the ends may meet: no two-phase span to divide by.
  if (ends.f.v < ends.g.v && ends.f.v <= v && v <= ends.g.v) {
    const Real x = (v - ends.f.v) / (ends.g.v - ends.f.v);
    st = ends.g;
    st.x = x;
    st.v = v;
    st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
    st.u = HelmholtzSolversMix(ends.f.u, ends.g.u, x);
    st.h = st.P * v + st.u;
    return;
  }
  StateFromTauDelta(fluid, tau, fluid.VCC / v, st);
  st.x =
      v <= ends.g.v ? kHelmholtzSolversLiquidMark : kHelmholtzSolversVapourMark;
}

void kyv::SolveTx(HelmholtzCall& call) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real T = call.value1;
  if (T <= 0.0L) return SetError(kErrDivisionByZero);
  if (T > fluid.TCC) return SetError(kErrAboveCritical);
  Real x = call.value2;
  if (!QualityInRange(x)) return;
  SaturationEnds ends = EndsAt(fluid, T);
  if (std::fabs(ends.f.h - ends.g.h) < kEndsCoincide) {
    // At the critical point the ends meet: take the vapour volume a
    // little higher up.
    const Real T_up = std::min(kVapourEndShift * T, fluid.TCC);
    StateFromTauDelta(fluid, fluid.TCC / T, fluid.VCC * fluid.SatVapourDensity(T_up),
                      ends.g);
  }
  st = ends.g;
  st.T = T;
  st.x = x;
  st.P = fluid.SatPressure(T, x);
  st.h = HelmholtzSolversMix(ends.f.h, ends.g.h, x);
  st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
  st.v = HelmholtzSolversMix(ends.f.v, ends.g.v, x);
  st.u = st.h - st.P * st.v;
}

void kyv::SolvePx(HelmholtzCall& call, Real P, Real x) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  if (P > fluid.PCC) return SetError(kErrAboveCritical);
  if (!QualityInRange(x)) return;
  const Real T = fluid.SatTemperature(P, x);
  if (HasError()) return;
  if (T < fluid.TCorrMin || T > fluid.TCorrMax) {
    if (fluid.HelpContext > 0) G().NextHelpContext = fluid.HelpContext;
    SetError(kErrSatTemperatureRange, RangeNumber(T) + " K",
             RangeNumber(P) + " kPa",
             RangeNumber(fluid.TCorrMin) + " < T [K] < " +
                 RangeNumber(fluid.TCorrMax));
    return;
  }
  const SaturationEnds ends = EndsAt(fluid, T);
  st = ends.g;
  st.T = T;
  st.P = P;
  st.x = x;
  st.h = HelmholtzSolversMix(ends.f.h, ends.g.h, x);
  st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
  st.v = HelmholtzSolversMix(ends.f.v, ends.g.v, x);
  st.u = st.h - P * st.v;
}

// ------------------------------------------------- h, u, s or v with x

void kyv::SolveQualityPair(HelmholtzCall& call, std::int32_t code) {
  GenEOS& fluid = call.fluid;
  HelmholtzCalc& st = call.state;
  const Real z = call.value1;
  Real x = call.value2;
  if (!QualityInRange(x)) return;
  SaturationEnds ends;
  const auto mixture = [&](Real T) {
    ends = EndsAt(fluid, T);
    if (code == kInH && ends.f.v < 0.0L) {
      SetNoConvergence(call, "h", kInH, z, "x", kInX, x);
      return kNoProperty;
    }
    return HelmholtzSolversMix(FieldOf(ends.f, code), FieldOf(ends.g, code), x);
  };
  SearchRule rule;
  rule.y1 = kQualityStartT * fluid.TCC;
  rule.y2 = kHelmholtzSolversSecondPoint * rule.y1;
  rule.tolerance = kHelmholtzSolversCaloricTol;
  rule.limit = kHelmholtzSolversSearchLimit;
  rule.residual = [&](Real T) { return z - mixture(T); };
  rule.guard = [&](Real y1, Real& T) {
    if (code != kInV && T < 0.0L) T = y1 / 2.0L;
    if (code == kInV && T < fluid.TCorrMin) T = (y1 + fluid.TCorrMin) / 2.0L;
    const bool too_low = code == kInV && T < fluid.TCorrMin;
    if (T > fluid.TCC || too_low)
      T = y1 + (fluid.TCC - y1) / static_cast<Real>(call.count + 1);
  };
  const SearchResult found = SecantSearch(call, rule);
  if (call.count >= kHelmholtzSolversSearchLimit || found.y >= fluid.TCC ||
      HasError())
    return SetNoConvergence(call, InputLetter(code), code, z, "x", kInX, x);
  ClearError();
  st = ends.g;
  st.T = found.y;
  st.x = x;
  st.h = HelmholtzSolversMix(ends.f.h, ends.g.h, x);
  st.u = HelmholtzSolversMix(ends.f.u, ends.g.u, x);
  st.s = HelmholtzSolversMix(ends.f.s, ends.g.s, x);
  st.v = HelmholtzSolversMix(ends.f.v, ends.g.v, x);
  Field(st, code) = z;
  if (code == kInH)
    st.u = st.h - st.P * st.v;
  else
    st.h = st.P * st.v + st.u;
}
