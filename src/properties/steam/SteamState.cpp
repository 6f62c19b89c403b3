// SteamState.cpp - the steam state function: orders the input pair,
// answers repeats from the state array, converts to SI on a mass basis,
// and solves the pair with the equation-of-state core (SteamCore.h) by
// direct evaluation, the lever rule in the two-phase region, or a
// bracketed secant iteration on T or P.
#include "properties/steam/SteamState.h"

#include <cfenv>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/SecantStep.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamRecs.h"

namespace kyv {

static constexpr std::int32_t kHelpPropertyCall = 129;
static constexpr Real kSteamStateTc = 647.134L;  // [K] critical temperature
static constexpr Real kSteamStatePc = 22064.0L;  // [kPa] critical pressure
static constexpr Real kIcePoint = 273.15L;  // [K]
static constexpr Real kIcePointBand = 1e-6L;  // [K] T taken as 273.15 K
static constexpr Real kFailedSlot = 999.0L;
static constexpr Real kInvalidSlot = -999.0L;
static constexpr Real kCacheMatch = 1e-9L;  // user's units
static constexpr Real kSaturationMatch = 1e-6L;  // relative |P - Psat|
// Secant iterations of the pair routines.
static constexpr Real kResidualTol = 1e-7L;  // |F| in the residual's unit
static constexpr int kIterationLimit = 20;
static constexpr int kSteamStateHalvingLimit = 20;
static constexpr int kShortHalvingLimit = 10;
// Value-and-unit texts of messages.
static constexpr DecForm kMessageForm{DecStyle::Auto, 4};
// Gas constant of the (v, x) start estimate [MPa m3/kg-K].
static constexpr Real kRVapour = 4.6151988756211394E-4L;
// Seed of the private generator of the (P, s) restarts: a fixed seed keeps
// solutions reproducible and leaves the user's RANDOM stream alone.
static constexpr std::uint64_t kRestartSeed = 19;

namespace {

// The working state of a pair routine, SI on a mass basis.
struct Work {
  Real T = 0.0L;  // [K]
  Real P = 0.0L;  // [kPa]
  Real h = 0.0L;  // [kJ/kg]
  Real u = 0.0L;  // [kJ/kg]
  Real s = 0.0L;  // [kJ/kg-K]
  Real v = 0.0L;  // [m3/kg]
  Real x = 0.0L;  // quality, or the phase mark 100 / -100
};

// The call in hand: its inputs in SI on a mass basis and the flags the
// routines need.
struct Call {
  std::int32_t code1 = 0, code2 = 0;
  Real x1 = 0.0L, x2 = 0.0L;
  bool ice = false;
  std::mt19937_64* random = nullptr;
};

// A specific property of a state by input code (3 h, 4 u, 5 s, 6 v).
Real& Field(Work& w, std::int32_t code) {
  switch (code) {
    case kInT:
      return w.T;
    case kInP:
      return w.P;
    case kInH:
      return w.h;
    case kInU:
      return w.u;
    case kInS:
      return w.s;
    case kInV:
      return w.v;
    default:
      return w.x;
  }
}

Real LiquidOf(const SteamSaturation& s, std::int32_t code) {
  switch (code) {
    case kInH:
      return s.hL;
    case kInU:
      return s.uL;
    case kInS:
      return s.sL;
    default:
      return s.vL;
  }
}

Real VapourOf(const SteamSaturation& s, std::int32_t code) {
  switch (code) {
    case kInH:
      return s.hV;
    case kInU:
      return s.uV;
    case kInS:
      return s.sV;
    default:
      return s.vV;
  }
}

Real SpecificOf(const SteamPhaseState& st, std::int32_t code) {
  switch (code) {
    case kInH:
      return st.h;
    case kInU:
      return st.u;
    case kInS:
      return st.s;
    default:
      return st.v;
  }
}

// One secant search of F(z) = 0 from z0 and z1 after the established
// scheme: bracketed secant steps, the pair's clamp, step halving while
// |F| grows. Ends at |F| < 1e-7, after 20 steps or on an error.
struct Search {
  std::function<Real(Real)> F;
  // Clamps a proposed z; gets the previous z and the step counter.
  std::function<Real(Real z, Real previous, int n)> clamp;
  int halving_limit = kSteamStateHalvingLimit;
  // Results.
  Real z = 0.0L;
  Real f = 0.0L;
  int n = 0;

  void Run(Real z0, Real z1) {
    const Real f0 = F(z0);
    RunFrom(z0, f0, z1);
  }
  // The same from z0 already evaluated.
  void RunFrom(Real z0, Real f0, Real z1) {
    SecantState s;
    s.XOld = z0;
    s.FOld = f0;
    s.X = z1;
    s.F = F(z1);
    n = 0;
    do {
      ++n;
      SecantStep(n, s);
      if (HasError()) break;
      Real next = clamp ? clamp(s.X, s.XOld, n) : s.X;
      Real fn = F(next);
      for (int k = 0; k < halving_limit && std::fabs(fn) > std::fabs(s.FOld) &&
                      !HasError();
           ++k) {
        next = (next + s.XOld) / 2.0L;
        fn = F(next);
      }
      s.X = next;
      s.F = fn;
    } while (std::fabs(s.F) >= kResidualTol && n <= kIterationLimit &&
             !HasError());
    z = s.X;
    f = s.F;
  }
  bool Converged() const { return n < kIterationLimit && !HasError(); }
};

}  // namespace

static bool SteamStateMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

static bool IsSpecific(std::int32_t code) {
  return code >= kInH && code <= kInV;
}

// "value unit" of an SI value of input `code`, in the user's units.
static std::string ValueText(std::int32_t code, Real value) {
  if (IsSpecific(code) && SteamStateMolarBasis()) value *= kWaterMolarMass;
  FromSIUnits(code, value);
  return FormatValue(kMessageForm, value) + " " + PropUnitsText(code);
}

static const char* CodeLetter(std::int32_t code) {
  static constexpr const char* kLetters[] = {"", "T", "P", "h", "u",
                                             "s", "v", "x"};
  return code >= 0 && code <= kInX ? kLetters[code] : "";
}

static void Lever(const SteamSaturation& sat, Work& w) {
  w.v = sat.vL + w.x * (sat.vV - sat.vL);
  w.h = sat.hL + w.x * (sat.hV - sat.hL);
  w.s = sat.sL + w.x * (sat.sV - sat.sL);
  w.u = w.h - w.P * w.v;
}

static void SetSingle(Work& w, const SteamPhaseState& st) {
  w.u = st.u;
  w.h = st.h;
  w.s = st.s;
  w.v = st.v;
  w.x = st.x;
}

// Two-phase state at the saturation `sat` with given y of `code`: quality
// by the lever formula, the rest by the lever rule; u = h - P v, or
// h = u + P v when u is given.
static void TwoPhaseFromY(const SteamSaturation& sat, std::int32_t code,
                          Real y, Work& w) {
  const Real yf = LiquidOf(sat, code);
  const Real yg = VapourOf(sat, code);
  w.x = (y - yf) / (yg - yf);
  w.v = sat.vL + w.x * (sat.vV - sat.vL);
  w.s = sat.sL + w.x * (sat.sV - sat.sL);
  if (code == kInU) {
    w.u = y;
    w.h = w.u + w.P * w.v;
    return;
  }
  w.h = sat.hL + w.x * (sat.hV - sat.hL);
  Field(w, code) = y;
  w.u = w.h - w.P * w.v;
}

// T within 1e-6 K of the ice point is moved to the side the object asks.
static Real OffIcePoint(Real T, bool ice) {
  if (std::fabs(T - kIcePoint) >= kIcePointBand) return T;
  return ice ? 273.149999L : 273.150001L;
}

// ------------------------------------------------------------ (T, P)

static void SteamStateSolveTP(const Call& c, Work& w) {
  w.T = OffIcePoint(c.x1, c.ice);
  w.P = c.x2;
  if (w.T < kSteamStateTc) {
    Real Psat = 0.0L, rhoL = 0.0L, rhoV = 0.0L;
    SteamPsat(w.T, Psat, rhoL, rhoV);
    Psat *= 1000.0L;
    if (HasError()) return;
    if (std::fabs(w.P - Psat) / Psat < kSaturationMatch) {
      SetError(kErrSaturationPair, ValueText(kInP, w.P),
               ValueText(kInT, c.x1));
      return;
    }
  }
  if (w.P < 0.0L) {
    SetError(kErrNegativePressure);
    return;
  }
  SetSingle(w, SteamStateTP(w.T, w.P));
}

// ------------------------------------------------------------ (T, y)

static void SolveTY(const Call& c, Work& w) {
  const std::int32_t code = c.code2;
  const Real y = c.x2;
  w.T = c.x1;
  Real P0 = 500.0L;
  if (w.T <= kSteamStateTc) {
    const SteamSaturation sat = SteamSaturationState(w.T);
    if (HasError()) return;
    const Real yf = LiquidOf(sat, code);
    const Real yg = VapourOf(sat, code);
    if (yf <= y && y <= yg) {
      w.P = sat.P;
      TwoPhaseFromY(sat, code, y, w);
      return;
    }
    P0 = y <= yg ? 5.0L * sat.P : 0.9L * sat.P;
  } else if (code == kInV) {
    // T and v fix the density: the equation gives the state. A search for
    // its pressure from P0 gets lost in a dense fluid near 1000 MPa.
    if (y <= 0.0L) return SetError(kErrPropertyNoConvergence);
    SetSingle(w, SteamStateTRho(w.T, 0.001L / y, w.P));
    return;
  }
  Search search;
  search.F = [&](Real P) {
    const SteamPhaseState st = SteamStateTP(w.T, P);
    w.P = P;
    SetSingle(w, st);
    return y - SpecificOf(st, code);
  };
  search.Run(P0, 1.01L * P0);
  if (!search.Converged() && !HasError())
    SetError(kErrPropertyNoConvergence);
}

// ------------------------------------------------------------ (P, y)

// (P, v) on the vapour side that failed only because v is the saturated
// vapour's: take that state.
static bool SaturatedVapourFallback(const SteamSaturation& sat, Real Tsat,
                                    Real v, Work& w) {
  if (!IsError(kErrPropertyNoConvergence) || std::fabs(v - sat.vV) >= 1e-6L)
    return false;
  ClearError();
  w.T = Tsat;
  w.x = 1.0L;
  w.v = v;
  w.h = sat.hV;
  w.s = sat.sV;
  w.u = w.h - w.P * w.v;
  return true;
}

// (P, h) that the saturation grid puts clearly off the dome: no T_sat and
// no saturated ends. The secant starts half a grid cell beyond the cell
// of T_sat on the side the grid's saturated enthalpies show, its second
// point a step of h / cp on (cp a typical one of the phase), and each
// trial's density search starts from the last trial's, moved along the
// isobar by the last two trials' d ln rho / d ln T (after one trial as an
// ideal gas's, a liquid's unmoved). False, with the error and the
// floating-point faults it raised cleared, leaves the call to the T_sat
// path.
static constexpr Real kHalfCell = 0.125L;          // [K]
static constexpr Real kVapourHeatCapacity = 2.2L;  // [kJ/kg-K]
static constexpr Real kLiquidHeatCapacity = 4.2L;  // [kJ/kg-K]
static constexpr int kGuardedFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;
// Trials before the T_sat path takes over (near the critical point the
// halvings of a secant run to hundreds).
static constexpr int kOffDomeTrials = 16;
// A liquid's trial h is no closer than its density iteration allows: the
// T_sat path's acceptance.
static constexpr Real kLiquidClose = 1e-4L;  // [kJ/kg]
// Trials closer than this give no slope of the density worth its noise.
static constexpr Real kSlopeSpan = 0.01L;  // [K]

static bool OffDomePH(const Call& c, Work& w) {
  const Real P = c.x1;
  const Real h = c.x2;
  SteamSaturationCell cell;
  if (P >= kSteamStatePc || !SteamSaturationCellOf(P, cell)) return false;
  const bool vapour = h > cell.hV;
  if (!vapour && !(h < cell.hL)) return false;
  const int flags_before = std::fetestexcept(kGuardedFlags);
  w.P = P;
  Real rho = 0.0L;  // [g/cm3] of the last trial, and of the one before
  Real rho_prev = 0.0L;
  Real T_last = 0.0L;  // [K]
  Real T_prev = 0.0L;
  int trials = 0;
  Search search;
  search.F = [&](Real T) {
    // An error ends the search; the T_sat path clears it.
    if (++trials > kOffDomeTrials) {
      SetError(kErrPropertyNoConvergence);
      return 0.0L;
    }
    Real start = vapour && rho > 0.0L ? rho * T_last / T : rho;
    // Two trials apart give the isobar's own d ln rho / d ln T.
    if (rho_prev > 0.0L && std::fabs(T_last - T_prev) > kSlopeSpan)
      start = rho * std::exp(std::log(rho / rho_prev) * std::log(T / T_last) /
                             std::log(T_last / T_prev));
    const SteamPhaseState st = SteamStateTPFrom(T, P, start);
    w.T = T;
    SetSingle(w, st);
    rho_prev = rho;
    T_prev = T_last;
    rho = st.v > 0.0L ? 0.001L / st.v : 0.0L;
    T_last = T;
    return h - st.h;
  };
  const Real T0 = vapour ? cell.T_high + kHalfCell : cell.T_low - kHalfCell;
  const Real f0 = search.F(T0);
  // The first trial must show the phase and lie on the near side of h.
  const Real mark = vapour ? kSteamVapourMark : kSteamLiquidMark;
  bool solved = !HasError() && w.x == mark &&
                (vapour ? f0 >= 0.0L : f0 <= 0.0L);
  if (solved && std::fabs(f0) >= kResidualTol) {
    const Real cp = vapour ? kVapourHeatCapacity : kLiquidHeatCapacity;
    search.RunFrom(T0, f0, T0 + f0 / cp);
    const bool liquid_close = !vapour && !HasError() &&
                              std::fabs(search.f) < kLiquidClose;
    solved = (search.Converged() || liquid_close) && w.x == mark;
  }
  if (solved) return true;
  ClearError();
  const int raised = std::fetestexcept(kGuardedFlags) & ~flags_before;
  if (raised != 0) std::feclearexcept(raised);
  return false;
}

static void SolvePY(const Call& c, Work& w) {
  const std::int32_t code = c.code2;
  if (code == kInH && OffDomePH(c, w)) return;
  const Real y = c.x2;
  w.P = c.x1;
  const bool strict = code == kInS || code == kInV;
  Real T0 = 400.0L;
  Real Tsat = 0.0L;
  SteamSaturation sat;
  bool vapour_side = false;
  if (w.P < 22050.0L) {
    if (!(code == kInS && HasError())) {
      Tsat = SteamTsat(w.P);
      if (!HasError()) sat = SteamSaturationState(Tsat);
    }
    if (HasError()) {
      if (strict) w.T = kFailedSlot;
      return;
    }
    const Real yf = LiquidOf(sat, code);
    const Real yg = VapourOf(sat, code);
    const Real low = code == kInH ? 0.99999L * yf : yf;
    if (low <= y && y <= yg) {
      w.T = Tsat;
      TwoPhaseFromY(sat, code, y, w);
      return;
    }
    vapour_side = y > yg;
    T0 = vapour_side ? 1.1L * Tsat : 0.95L * Tsat;
  }
  Search search;
  search.F = [&](Real T) {
    const SteamPhaseState st = SteamStateTP(T, w.P);
    w.T = T;
    SetSingle(w, st);
    return y - SpecificOf(st, code);
  };
  if (code == kInS) {
    search.clamp = [&](Real T, Real previous, int) {
      if (T >= 0.0L) return T;
      std::uniform_real_distribution<double> unit(0.0, 1.0);
      return previous + 19.0L * unit(*c.random);
    };
  }
  search.Run(T0, 1.01L * T0);
  if (search.Converged()) return;
  if (HasError()) return;
  const bool liquid_close = code == kInH && w.x < 0.0L &&
                            std::fabs(search.f) < 1e-4L;
  if (liquid_close) return;
  SetError(kErrPropertyNoConvergence);
  if (code == kInV && vapour_side) SaturatedVapourFallback(sat, Tsat, y, w);
}

// ------------------------------------------------------------ (T, x), (P, x)

static bool SteamStateQualityInRange(Real x) {
  if (x >= 0.0L && x <= 1.0L) return true;
  SetError(kErrQualityRange);
  return false;
}

static void SolveTX(const Call& c, Work& w) {
  if (c.x1 > 647.134001L) {
    SetError(kErrAboveCritical);
    return;
  }
  if (!SteamStateQualityInRange(c.x2)) return;
  const Real T = OffIcePoint(c.x1, c.ice);
  const SteamSaturation sat = SteamSaturationState(T);
  if (HasError()) return;
  w.T = T == c.x1 ? T : kIcePoint;
  w.P = sat.P;
  w.x = c.x2;
  Lever(sat, w);
}

static void SolvePX(const Call& c, Work& w) {
  if (c.x1 > kSteamStatePc) {
    SetError(kErrAboveCritical);
    return;
  }
  if (!SteamStateQualityInRange(c.x2)) return;
  Real T = SteamTsat(c.x1);
  if (IsError(kErrAboveCritical)) {
    T = kSteamStateTc;
    ClearError();
  }
  if (HasError()) return;
  const SteamSaturation sat = SteamSaturationState(T);
  if (HasError()) return;
  w.T = T;
  w.P = c.x1;
  w.x = c.x2;
  Lever(sat, w);
}

// ------------------------------------------------------------ (y, x)

// Start temperature of (v, x) [K]: the saturation temperature at which an
// ideal vapour has the volume v / x, by secant on
// r(T) = 1 - (v/x) Psat(T) / (R' T).
static Real VolumeQualityStart(Real v, Real x, bool ice) {
  if (ice) return 250.0L;
  if (x <= 0.0L) return 350.0L;
  const Real vg = v / x;
  const auto r = [&](Real T) {
    return 1.0L - vg * SteamPsatEstimate(T) / (kRVapour * T);
  };
  Real T0 = 350.0L, T1 = 355.0L;
  Real r0 = r(T0), r1 = r(T1);
  for (int n = 1; n <= 15 && std::fabs(r1) >= 1e-4L && r1 != r0; ++n) {
    Real T2 = T1 - r1 * (T1 - T0) / (r1 - r0);
    if (T2 < kIcePoint) T2 = kIcePoint + 0.1L * n;
    if (T2 > kSteamStateTc) T2 = kSteamStateTc - 0.1L * n;
    T0 = T1, r0 = r1;
    T1 = T2, r1 = r(T1);
  }
  return T1;
}

static void SolveYX(const Call& c, Work& w) {
  const std::int32_t code = c.code1;
  const Real y = c.x1;
  const Real x = c.x2;
  if (!SteamStateQualityInRange(x)) return;
  SteamSaturation sat;
  Search search;
  search.F = [&](Real T) {
    if (code == kInS) ClearError();
    sat = SteamSaturationState(T);
    w.T = T;
    w.P = sat.P;
    return y - (LiquidOf(sat, code) + x * (VapourOf(sat, code) -
                                           LiquidOf(sat, code)));
  };
  Real T0 = 500.0L, T1 = 505.0L;
  switch (code) {
    case kInH:
      search.clamp = [](Real T, Real prev, int n) {
        if (T < 100.0L) return prev / 2.0L;
        if (T > kSteamStateTc) return prev + (kSteamStateTc - prev) / (n + 1);
        return T;
      };
      break;
    case kInU:
    case kInS:
      search.clamp = [](Real T, Real, int) {
        return T > kSteamStateTc ? kSteamStateTc : T;
      };
      if (code == kInS &&
          std::fabs(search.F(500.0L)) < std::fabs(search.F(505.0L)))
        T1 = 495.0L;
      break;
    default:
      T0 = VolumeQualityStart(y, x, c.ice);
      T1 = 1.01L * T0 > kSteamStateTc ? 647.133L : 1.01L * T0;
      search.halving_limit = kShortHalvingLimit;
      search.clamp = [](Real T, Real, int n) {
        return T > kSteamStateTc ? kSteamStateTc - 0.001L / n : T;
      };
      break;
  }
  search.Run(T0, T1);
  if (code == kInS && HasError()) {
    w.T = kFailedSlot;
    return;
  }
  const bool at_critical_ok = code == kInU || code == kInV;
  const bool accepted =
      search.Converged() &&
      (w.T < kSteamStateTc || (at_critical_ok && w.T <= kSteamStateTc));
  if (!accepted) {
    SetErrorIfNone(kErrPropertyNoConvergence);
    return;
  }
  w.x = x;
  Lever(sat, w);
  if (code == kInU) {
    w.u = y;
    w.h = w.u + w.P * w.v;
  }
}

// ------------------------------------------------------------ (y1, y2)

// (h, s), (u, s): P such that the (P, h) or (P, u) state has the given s;
// (h, v), (u, v), (s, v): P such that the (P, v) state has the given y.
static void SolveTwoSpecific(const Call& c, Work& w) {
  const bool via_v = c.code2 == kInV;
  const std::int32_t inner_code = via_v ? kInV : c.code1;
  const Real inner_value = via_v ? c.x2 : c.x1;
  const std::int32_t outer_code = via_v ? c.code1 : kInS;
  const Real outer_value = via_v ? c.x1 : c.x2;
  const auto inner = [&](Real P) {
    Call pc = c;
    pc.code1 = kInP;
    pc.x1 = P;
    pc.code2 = inner_code;
    pc.x2 = inner_value;
    SolvePY(pc, w);
  };
  Search search;
  search.F = [&](Real P) {
    inner(P);
    if (c.code1 == kInS && via_v && IsError(kErrPropertyNoConvergence)) {
      // Saturated vapour of this v fixes the pressure to try again.
      ClearError();
      Call vx = c;
      vx.code1 = kInV;
      vx.x1 = c.x2;
      vx.x2 = 1.0L;
      SolveYX(vx, w);
      if (HasError()) return 0.0L;
      inner(w.P);
    }
    return outer_value - Field(w, outer_code);
  };
  search.clamp = [](Real P, Real, int) { return P < 0.001L ? 0.001L : P; };
  const bool energy_by_v = via_v && c.code1 != kInS;
  if (energy_by_v) search.halving_limit = kShortHalvingLimit;
  search.Run(100.0L, 105.0L);
  if (HasError()) return;
  if (search.n <= kIterationLimit) return;
  if (energy_by_v && std::fabs(search.f) < 5e-5L * std::fabs(c.x1)) return;
  SetError(kErrPropertyNoConvergence);
}

// ------------------------------------------------------------ driver

static bool ReplacesNoConvergence(std::int32_t code1, std::int32_t code2) {
  if (code2 == kInX) return false;
  return !(code1 == kInH && code2 == kInU);
}

static void SolvePair(const Call& c, Work& w) {
  const std::int32_t a = c.code1, b = c.code2;
  if (a == kInT && b == kInP) return SteamStateSolveTP(c, w);
  if (a == kInT && b == kInX) return SolveTX(c, w);
  if (a == kInT) return SolveTY(c, w);
  if (a == kInP && b == kInX) return SolvePX(c, w);
  if (a == kInP) return SolvePY(c, w);
  if (a == kInH && b == kInU) return SetError(kErrEnthalpyAndEnergy);
  if (b == kInX) return SolveYX(c, w);
  if (b == kInS || b == kInV) return SolveTwoSpecific(c, w);
}

static bool CacheAnswers(const SteamStateArray& slots, bool ice,
                         std::int32_t code1, std::int32_t code2, Real x1,
                         Real x2) {
  if (code1 < kInT || code2 > kInX) return false;
  if (slots[kSteamSlotMark] >= 0.0L) return false;
  if (!(SteamRecords().StateUnits == PropertyUnitsInForce())) return false;
  if (std::lround(slots[kSteamSlotIce]) != (ice ? 1 : 0)) return false;
  if (std::fabs(x1 - slots[code1]) >= kCacheMatch) return false;
  if (std::fabs(x2 - slots[code2]) >= kCacheMatch) return false;
  // T and P alone do not fix a two-phase state.
  const bool two_phase = std::fabs(slots[kSteamSlotQuality]) <= 1.0L;
  return !(two_phase && code1 == kInT && code2 == kInP);
}

static const char* PhaseText(const Work& w) {
  const char* text = "superheated";
  if (w.P > kSteamStatePc && w.T > kSteamStateTc) text = "supercritical";
  if (w.x < 100.0L) text = "saturated";
  if (w.x < 0.0L) text = "liquid";
  return text;
}

static void StoreState(const Work& w, bool ice) {
  SteamStateArray& slots = SteamRecords().State;
  slots[kSteamSlotPhase] = StoreStringValue(PhaseText(w));
  const Real values[] = {w.T, w.P, w.h, w.u, w.s, w.v};
  for (std::int32_t code = kInT; code <= kInV; ++code) {
    Real value = values[code - 1];
    FromSIUnits(code, value);
    if (IsSpecific(code) && SteamStateMolarBasis()) value *= kWaterMolarMass;
    slots[code] = value;
  }
  slots[kSteamSlotQuality] = w.x;
  slots[kSteamSlotMark] = -1.0L;
  slots[kSteamSlotIce] = ice ? 1.0L : 0.0L;
  SteamRecords().StateUnits = PropertyUnitsInForce();
  SteamRecords().StateIsIce = w.T < kIcePoint && w.x < 0.0L;
}

static void FailState() {
  SteamStateArray& slots = SteamRecords().State;
  for (std::int32_t i = 1; i <= kSteamSlotIce; ++i) slots[i] = kFailedSlot;
  SteamRecords().StateIsIce = false;
}

static bool CodesAdmissible(std::int32_t NIndVar, std::int32_t Asked,
                            std::int32_t Code1, std::int32_t Code2) {
  if (NIndVar != 2) {
    SetError(Code1 == 0 ? kErrPropertyIndicator : kErrTwoInputsNeeded);
    G().NextHelpContext = kHelpPropertyCall;
    return false;
  }
  if (Code1 == Code2) {
    SetError(kErrSameInputs);
    return false;
  }
  if (Code1 == Asked || Code2 == Asked) {
    SetError(kErrInputIsOutput);
    G().NextHelpContext = kHelpPropertyCall;
    return false;
  }
  return true;
}

}  // namespace kyv

void kyv::CalcSteamState(bool Checking, bool Ice, std::int32_t NIndVar,
                         std::int32_t Asked, std::int32_t Code1,
                         std::int32_t Code2, Real X1, Real X2) {
  const ErrorStateRec pending = ErrorState();
  ClearError();
  // The first error stands; a pending warning yields only to an error.
  const auto put_back_pending = [&] {
    if (!HasErrorOrWarning(pending)) return;
    if (!HasError() || HasError(pending)) ErrorState() = pending;
  };
  if (!CodesAdmissible(NIndVar, Asked, Code1, Code2)) {
    put_back_pending();
    return;
  }
  if (Checking) {
    put_back_pending();
    return;
  }
  if (Code1 > Code2) {
    std::swap(Code1, Code2);
    std::swap(X1, X2);
  }
  if (CacheAnswers(SteamRecords().State, Ice, Code1, Code2, X1, X2)) {
    put_back_pending();
    return;
  }
  Call c;
  c.code1 = Code1;
  c.code2 = Code2;
  c.x1 = X1;
  c.x2 = X2;
  c.ice = Ice;
  std::mt19937_64 random(kRestartSeed);
  c.random = &random;
  ToSIUnits(Code1, c.x1);
  ToSIUnits(Code2, c.x2);
  if (SteamStateMolarBasis()) {
    if (IsSpecific(Code1)) c.x1 /= kWaterMolarMass;
    if (IsSpecific(Code2)) c.x2 /= kWaterMolarMass;
  }
  Work w;
  SolvePair(c, w);
  if (IsError(kErrPropertyNoConvergence) &&
      ReplacesNoConvergence(Code1, Code2)) {
    SetError(kErrPropertyNoConvergenceAt, CodeLetter(Code1),
             ValueText(Code1, c.x1), CodeLetter(Code2),
             ValueText(Code2, c.x2));
  }
  if (HasError()) {
    FailState();
    put_back_pending();
    return;
  }
  StoreState(w, Ice);
  put_back_pending();
}

void kyv::ResetSteamState() {
  SteamArea& area = SteamRecords();
  SteamStateArray& slots = area.State;
  for (std::int32_t i = kInT; i <= kInV; ++i) slots[i] = kInvalidSlot;
  slots[kSteamSlotMark] = 0.0L;
  area.LastPsat = SteamPsatMemo{};
}

void kyv::StaleSteamState() {
  SteamStateArray& slots = SteamRecords().State;
  for (std::int32_t i = 1; i <= kSteamSlotMark; ++i) slots[i] = kNoValue;
}
