// Procedure.cpp - the fifteen input combinations of the ammonia-water
// procedure, each a bounded search on the equilibrium of Equilibrium.h.
#include "Procedure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Equilibrium.h"

namespace nh3h2o {
namespace {

constexpr Real kTMin = 230.0L;    // [K]
constexpr Real kTMax = 600.0L;    // [K]
constexpr Real kPMin = 0.5L;      // [kPa] water at 280 K boils near 1 kPa
constexpr Real kPMax = 11000.0L;  // [kPa]
constexpr Real kSlack = 1e-9L;
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

// A state per kg: T [K], P [kPa], x mass fraction, h, s, u, v, q.
struct State {
  std::array<Real, 8> v{};
  bool ok = false;
};

State FromPhase(const Phase& p, Real q) {
  State s;
  const Real m = MolarMass(p.x);
  s.v = {p.T, p.P, MassFraction(p.x), p.h / m, p.s / m, p.u / m,
         1.0L / (p.rho * m), q};
  s.ok = p.ok;
  return s;
}

// The two-phase state of quality q (kg vapour per kg) on equilibrium e.
State FromEquilibrium(const Equilibrium& e, Real q) {
  if (!e.ok) return State{};
  const State l = FromPhase(e.liquid, 0.0L);
  const State g = FromPhase(e.vapour, 1.0L);
  State s;
  for (int i = kX; i <= kV; ++i) s.v[i] = (1.0L - q) * l.v[i] + q * g.v[i];
  s.v[kT] = l.v[kT];
  s.v[kP] = l.v[kP];
  s.v[kQ] = q;
  s.ok = true;
  return s;
}

// Quality of the overall mass fraction x on equilibrium e.
Real QualityOf(const Equilibrium& e, Real x) {
  const Real xl = MassFraction(e.liquid.x);
  const Real xv = MassFraction(e.vapour.x);
  return (x - xl) / (xv - xl);
}

State Single(Real T, Real P, Real xm, bool liquid) {
  const Real rho = DensityAt(T, P, xm, liquid);
  if (rho <= 0.0L) return State{};
  return FromPhase(StateAt(T, rho, xm), liquid ? kLiquidQuality : kVapourQuality);
}

// Without a two-phase region at (T, x): the root of lower Gibbs energy.
State SingleStable(Real T, Real P, Real xm) {
  const State l = Single(T, P, xm, true);
  const State g = Single(T, P, xm, false);
  if (!l.ok) return g;
  if (!g.ok) return l;
  return l.v[kH] - T * l.v[kS] <= g.v[kH] - T * g.v[kS] ? l : g;
}

State AtTPx(Real T, Real P, Real x) {
  const Real xm = MoleFraction(x);
  const Equilibrium bubble = BubbleAtT(T, xm);
  if (bubble.ok && P >= bubble.liquid.P) return Single(T, P, xm, true);
  const Equilibrium dew = DewAtT(T, xm);
  if (dew.ok && P <= dew.liquid.P) return Single(T, P, xm, false);
  const Equilibrium e = AtTP(T, P);
  if (e.ok) {
    const Real q = QualityOf(e, x);
    if (q >= 0.0L && q <= 1.0L) return FromEquilibrium(e, q);
  }
  return SingleStable(T, P, xm);
}

Real Value(const State& s, int which) { return s.ok ? s.v[which] : kNaN; }

// Solves f = 0 on [a, b]; the state of the root comes from make.
template <typename Make>
State Search(Make make, int which, Real target, Real a, Real b) {
  bool ok = false;
  const auto f = [&](Real t) { return Value(make(t), which) - target; };
  const Real root = SolveBracketed(f, a, b, 1e-13L, &ok);
  if (!ok) return State{};
  return make(root);
}

// Solves f = 0 where several roots can exist (the two-phase states of one
// quality at fixed T or P need not be monotonic in the other variable):
// the first sign change on a grid of n steps from a to b.
template <typename Make>
State Scan(Make make, int which, Real target, Real a, Real b, int n) {
  const auto f = [&](Real t) { return Value(make(t), which) - target; };
  std::vector<Real> ts(static_cast<std::size_t>(n) + 1);
  std::vector<Real> fs(ts.size());
  for (std::size_t i = 0; i < ts.size(); ++i) {
    ts[i] = a + (b - a) * static_cast<Real>(i) / static_cast<Real>(n);
    fs[i] = f(ts[i]);
    if (i > 0 && std::isfinite(fs[i - 1]) && std::isfinite(fs[i]) &&
        (fs[i - 1] <= 0.0L) != (fs[i] <= 0.0L))
      return Search(make, which, target, ts[i - 1], ts[i]);
  }
  // Two roots within one step leave no sign change on the grid: look for
  // one between the neighbours of each point nearer zero than they are,
  // by golden-section steps towards zero.
  for (std::size_t i = 1; i + 1 < ts.size(); ++i) {
    if (!std::isfinite(fs[i - 1]) || !std::isfinite(fs[i]) ||
        !std::isfinite(fs[i + 1]) || std::fabs(fs[i]) > std::fabs(fs[i - 1]) ||
        std::fabs(fs[i]) > std::fabs(fs[i + 1]))
      continue;
    const Real sign = fs[i] < 0.0L ? -1.0L : 1.0L;
    const auto g = [&](Real t) { return sign * f(t); };
    constexpr Real kGolden = 0.618033988749894848L;
    Real lo = ts[i - 1];
    Real hi = ts[i + 1];
    Real c = hi - kGolden * (hi - lo);
    Real d = lo + kGolden * (hi - lo);
    Real gc = g(c);
    Real gd = g(d);
    for (int it = 0; it < 40; ++it) {
      if (gc <= 0.0L) return Search(make, which, target, ts[i - 1], c);
      if (gd <= 0.0L) return Search(make, which, target, ts[i - 1], d);
      if (!std::isfinite(gc) || !std::isfinite(gd)) break;
      if (gc < gd) {
        hi = d;
        d = c;
        gd = gc;
        c = hi - kGolden * (hi - lo);
        gc = g(c);
      } else {
        lo = c;
        c = d;
        gc = gd;
        d = lo + kGolden * (hi - lo);
        gd = g(d);
      }
    }
  }
  return State{};
}

constexpr int kScanSteps = 16;

// Saturation temperature of a pure fluid's vapour-pressure ancillary.
Real AncillaryTemperature(Real (*pressure)(Real), Real P) {
  bool ok = false;
  return SolveBracketed([&](Real T) { return std::log(pressure(T) / P); },
                        150.0L, 900.0L, 1e-12L, &ok);
}

// T and one of h, s, u, v with the quality q: the two-phase pressures at T
// run from water's vapour pressure up to ammonia's (or the upper limit).
State AtTPropQ(Real T, int which, Real target, Real q) {
  const auto make = [&](Real P) { return FromEquilibrium(AtTP(T, P), q); };
  const Real lo = std::max(kPMin, WaterVapourPressure(T) * 1.001L);
  const Real hi = std::min(kPMax, AmmoniaVapourPressure(T) * 0.999L);
  return Scan(make, which, target, lo, hi, kScanSteps);
}

// P and one of h, s, u, v with the quality q: the two-phase temperatures at
// P run from ammonia's saturation temperature up to water's.
State AtPPropQ(Real P, int which, Real target, Real q) {
  const auto make = [&](Real T) { return FromEquilibrium(AtTP(T, P), q); };
  const Real lo = std::max(kTMin, AncillaryTemperature(AmmoniaVapourPressure, P) * 1.0005L);
  const Real hi = std::min(kTMax, AncillaryTemperature(WaterVapourPressure, P) * 0.9995L);
  return Scan(make, which, target, lo, hi, kScanSteps);
}

// T, x and the quality q: the pressure between dew and bubble points.
State AtTXQ(Real T, Real x, Real q) {
  const Real xm = MoleFraction(x);
  if (q == 0.0L) return FromEquilibrium(BubbleAtT(T, xm), 0.0L);
  if (q == 1.0L) return FromEquilibrium(DewAtT(T, xm), 1.0L);
  const Equilibrium bubble = BubbleAtT(T, xm);
  const Equilibrium dew = DewAtT(T, xm);
  if (!dew.ok) return State{};
  const auto make = [&](Real P) {
    const Equilibrium e = AtTP(T, P);
    return e.ok ? FromEquilibrium(e, QualityOf(e, x)) : State{};
  };
  // Without a bubble point (near the mixture's critical point) the two
  // phases end somewhere below the upper pressure limit.
  if (!bubble.ok)
    return Scan(make, kQ, q, dew.liquid.P * (1.0L + 1e-9L), kPMax, kScanSteps);
  return Search(make, kQ, q, dew.liquid.P * (1.0L + 1e-9L),
                bubble.liquid.P * (1.0L - 1e-9L));
}

// P, x and the quality q: the temperature between bubble and dew points.
State AtPXQ(Real P, Real x, Real q) {
  const Real xm = MoleFraction(x);
  if (q == 0.0L) return FromEquilibrium(BubbleAtP(P, xm), 0.0L);
  if (q == 1.0L) return FromEquilibrium(DewAtP(P, xm), 1.0L);
  const Equilibrium bubble = BubbleAtP(P, xm);
  const Equilibrium dew = DewAtP(P, xm);
  if (!bubble.ok || !dew.ok) return State{};
  const auto make = [&](Real T) {
    const Equilibrium e = AtTP(T, P);
    return e.ok ? FromEquilibrium(e, QualityOf(e, x)) : State{};
  };
  return Search(make, kQ, q, bubble.liquid.T * (1.0L + 1e-12L),
                dew.liquid.T * (1.0L - 1e-12L));
}

// T, x and v: single phase directly from the density, else the pressure.
State AtTXV(Real T, Real x, Real v) {
  const Real xm = MoleFraction(x);
  const auto direct = [&](Real q) {
    const Phase p = StateAt(T, 1.0L / (v * MolarMass(xm)), xm);
    return p.P > 0.0L ? FromPhase(p, q) : State{};
  };
  const Equilibrium bubble = BubbleAtT(T, xm);
  const Equilibrium dew = DewAtT(T, xm);
  if (bubble.ok && v <= Value(FromPhase(bubble.liquid, 0.0L), kV))
    return direct(kLiquidQuality);
  if (dew.ok && v >= Value(FromPhase(dew.vapour, 1.0L), kV))
    return direct(kVapourQuality);
  const auto outside = [&] {
    const Real rho = 1.0L / (v * MolarMass(xm));
    return direct(rho > ReducingDensity(xm) ? kLiquidQuality : kVapourQuality);
  };
  if (!dew.ok) return outside();
  const auto make = [&](Real P) {
    const Equilibrium e = AtTP(T, P);
    return e.ok ? FromEquilibrium(e, QualityOf(e, x)) : State{};
  };
  if (bubble.ok)
    return Search(make, kV, v, dew.liquid.P * (1.0L + 1e-9L),
                  bubble.liquid.P * (1.0L - 1e-9L));
  // Near the mixture's critical point: two phases up to some pressure
  // below the limit, one phase beyond.
  const State s =
      Scan(make, kV, v, dew.liquid.P * (1.0L + 1e-9L), kPMax, kScanSteps);
  return s.ok ? s : outside();
}

// P, x and h or s: liquid, two-phase or vapour by the saturation values.
State AtPXProp(Real P, Real x, int which, Real target) {
  const Real xm = MoleFraction(x);
  const Equilibrium bubble = BubbleAtP(P, xm);
  const Equilibrium dew = DewAtP(P, xm);
  if (!bubble.ok || !dew.ok) return State{};
  const Real tb = bubble.liquid.T;
  const Real td = dew.liquid.T;
  if (target <= Value(FromPhase(bubble.liquid, 0.0L), which)) {
    const auto make = [&](Real T) { return Single(T, P, xm, true); };
    return Search(make, which, target, kTMin, tb);
  }
  if (target >= Value(FromPhase(dew.vapour, 1.0L), which)) {
    const auto make = [&](Real T) { return Single(T, P, xm, false); };
    return Search(make, which, target, td, kTMax);
  }
  const auto make = [&](Real T) {
    const Equilibrium e = AtTP(T, P);
    return e.ok ? FromEquilibrium(e, std::clamp(QualityOf(e, x), 0.0L, 1.0L))
                : State{};
  };
  return Search(make, which, target, tb * (1.0L + 1e-12L),
                td * (1.0L - 1e-12L));
}

State Dispatch(int code, Real a, Real b, Real c) {
  const Real p_a = a * 100.0L;  // P is the first value only as 2xx
  const Real p_b = b * 100.0L;
  switch (code) {
    case 123: return AtTPx(a, p_b, c);
    case 128: return FromEquilibrium(AtTP(a, p_b), c);
    case 137: return AtTXV(a, b, c);
    case 138: return AtTXQ(a, b, c);
    case 148: return AtTPropQ(a, kH, b, c);
    case 158: return AtTPropQ(a, kS, b, c);
    case 168: return AtTPropQ(a, kU, b, c);
    case 178: return AtTPropQ(a, kV, b, c);
    case 234: return AtPXProp(p_a, b, kH, c);
    case 235: return AtPXProp(p_a, b, kS, c);
    case 238: return AtPXQ(p_a, b, c);
    case 248: return AtPPropQ(p_a, kH, b, c);
    case 258: return AtPPropQ(p_a, kS, b, c);
    case 268: return AtPPropQ(p_a, kU, b, c);
    case 278: return AtPPropQ(p_a, kV, b, c);
    default: return State{};
  }
}

bool InRange(Real value, Real lo, Real hi) {
  return value >= lo * (1.0L - kSlack) && value <= hi * (1.0L + kSlack);
}

}  // namespace

Answer Solve(int code, Real value1, Real value2, Real value3) {
  Answer answer;
  answer.values.fill(-999.0L);
  const int first = code / 100;
  const int second = code / 10 % 10;
  const int third = code % 10;
  const std::array<int, 3> digits{first, second, third};
  const std::array<Real, 3> values{value1, value2, value3};
  for (std::size_t i = 0; i < 3; ++i) {
    const Real value = values[i];
    if (!std::isfinite(value)) {
      answer.message = "NH3H2O: an input is not a number.";
      return answer;
    }
    if (digits[i] == 1 && !InRange(value, kTMin, kTMax)) {
      answer.message = "NH3H2O: the temperature is outside 230 to 600 K.";
      return answer;
    }
    if (digits[i] == 2 && !InRange(value * 100.0L, kPMin, kPMax)) {
      answer.message = "NH3H2O: the pressure is outside 0.005 to 110 bar.";
      return answer;
    }
    if ((digits[i] == 3 || digits[i] == 8) && !(value >= 0.0L && value <= 1.0L)) {
      answer.message = "NH3H2O: the mass fraction or quality is outside 0 to 1.";
      return answer;
    }
  }
  const State s = Dispatch(code, value1, value2, value3);
  if (code != 123 && code != 128 && code != 137 && code != 138 &&
      code != 148 && code != 158 && code != 168 && code != 178 &&
      code != 234 && code != 235 && code != 238 && code != 248 &&
      code != 258 && code != 268 && code != 278) {
    answer.message = "NH3H2O: the input code is not one of the 15 allowed.";
    return answer;
  }
  bool finite = s.ok;
  for (Real v : s.v) finite = finite && std::isfinite(v);
  if (!finite) {
    answer.message = "NH3H2O: no converged state for these inputs.";
    return answer;
  }
  if (!InRange(s.v[kT], kTMin, kTMax) || !InRange(s.v[kP], kPMin, kPMax)) {
    answer.message = "NH3H2O: the state is outside 230 to 600 K and 0.005 to 110 bar.";
    return answer;
  }
  answer.values = s.v;
  answer.values[kP] /= 100.0L;
  return answer;
}

}  // namespace nh3h2o
