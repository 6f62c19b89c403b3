// Equilibrium.cpp - phase equilibrium of ammonia-water.
#include "Equilibrium.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace nh3h2o {
namespace {

constexpr int kMaxSubstitutions = 400;
constexpr Real kTolerance = 1e-11L;

struct KValues {
  Real water;
  Real ammonia;
};

KValues RaoultK(Real T, Real P) {
  return {WaterVapourPressure(T) / P, AmmoniaVapourPressure(T) / P};
}

bool Phases(Real T, Real P, Real x, Real y, Equilibrium* e) {
  const Real rl = DensityAt(T, P, x, true);
  const Real rv = DensityAt(T, P, y, false);
  if (rl <= 0.0L || rv <= 0.0L) return false;
  // One root for both: the phases have merged.
  if (std::fabs(rl - rv) < 1e-6L * rl) return false;
  e->liquid = StateAt(T, rl, x);
  e->vapour = StateAt(T, rv, y);
  return e->liquid.ok && e->vapour.ok;
}

KValues PhaseK(const Equilibrium& e) {
  return {std::exp(e.liquid.ln_phi_water - e.vapour.ln_phi_water),
          std::exp(e.liquid.ln_phi_ammonia - e.vapour.ln_phi_ammonia)};
}

// Saturation at T with one phase's composition given (bubble: liquid x;
// dew: vapour y); P is corrected by the sum of the other phase's fractions.
Equilibrium SaturationAtT(Real T, Real z, bool bubble, Real P, KValues k) {
  Equilibrium e;
  for (int it = 0; it < kMaxSubstitutions; ++it) {
    Real other;
    Real sum;
    if (bubble) {
      const Real yw = (1.0L - z) * k.water;
      const Real ya = z * k.ammonia;
      sum = yw + ya;
      other = ya / sum;
    } else {
      const Real xw = (1.0L - z) / k.water;
      const Real xa = z / k.ammonia;
      sum = xw + xa;
      other = xa / sum;
    }
    // Bubble: P sum(x K) = P_new; dew: P / sum(y / K).
    const Real p_new = bubble ? P * sum : P / sum;
    if (!std::isfinite(p_new) || p_new <= 0.0L) return e;
    const Real p_prev = P;
    P = p_new;
    const bool converged = it > 0 && std::fabs(sum - 1.0L) < kTolerance &&
                           std::fabs(P - p_prev) < kTolerance * P;
    bool ok;
    if (bubble)
      ok = Phases(T, P, z, other, &e);
    else
      ok = Phases(T, P, other, z, &e);
    if (!ok) {
      // A vapour root can be missing when P overshoots; step back.
      P = 0.5L * (P + p_prev);
      if (bubble ? !Phases(T, P, z, other, &e) : !Phases(T, P, other, z, &e))
        return Equilibrium{};
    }
    if (converged) {
      e.ok = true;
      return e;
    }
    k = PhaseK(e);
  }
  return Equilibrium{};
}

Equilibrium SaturationStart(Real T, Real z, bool bubble) {
  const Real pw = WaterVapourPressure(T);
  const Real pa = AmmoniaVapourPressure(T);
  const Real p = bubble ? (1.0L - z) * pw + z * pa
                        : 1.0L / ((1.0L - z) / pw + z / pa);
  return SaturationAtT(T, z, bubble, p, RaoultK(T, p));
}

// Temperature at which a saturation point at T reaches pressure P.
Equilibrium SaturationAtP(Real P, Real z, bool bubble) {
  Equilibrium last;
  // Each step starts from the K-values of the last converged one, at the
  // pressure sought: far fewer substitutions than from Raoult's law.
  bool warm = false;
  KValues k{};
  const auto f = [&](Real T) {
    last = warm ? SaturationAtT(T, z, bubble, P, k) : Equilibrium{};
    if (!last.ok) last = SaturationStart(T, z, bubble);
    if (!last.ok) return std::numeric_limits<Real>::quiet_NaN();
    warm = true;
    k = PhaseK(last);
    return std::log(last.liquid.P / P);
  };
  const Real lo = 190.0L;
  const Real hi = 700.0L;
  bool ok = false;
  // Start from Raoult's law with the pure fluids' vapour pressures.
  const auto raoult = [&](Real T) {
    const Real pw = WaterVapourPressure(T);
    const Real pa = AmmoniaVapourPressure(T);
    const Real pr = bubble ? (1.0L - z) * pw + z * pa
                           : 1.0L / ((1.0L - z) / pw + z / pa);
    return std::log(pr / P);
  };
  const Real t0 = SolveBracketed(raoult, lo, hi, 1e-8L, &ok);
  Real a = t0 * 0.98L;
  Real b = t0 * 1.02L;
  Real fa = f(a);
  Real fb = f(b);
  for (int it = 0; it < 30 && !(fa <= 0.0L && fb >= 0.0L); ++it) {
    const Real w = b - a;
    if (!(fa <= 0.0L)) {
      a = std::max(lo, a - w);
      fa = f(a);
    }
    if (!(fb >= 0.0L)) {
      b = std::min(hi, b + w);
      fb = f(b);
    }
  }
  if (!(fa <= 0.0L && fb >= 0.0L)) return Equilibrium{};
  const Real T = SolveBracketed(f, a, b, 1e-12L, &ok);
  if (!ok) return Equilibrium{};
  (void)f(T);
  return last;
}

}  // namespace

Real SolveBracketed(const std::function<Real(Real)>& f, Real a, Real b,
                    Real tolerance, bool* ok) {
  *ok = false;
  Real fa = f(a);
  Real fb = f(b);
  // An end where f does not exist (an equilibrium that does not converge
  // right at a saturation point) moves inwards, a little more each time.
  constexpr std::array<Real, 6> kInward{1e-6L, 1e-4L, 1e-3L, 1e-2L, 5e-2L, 0.1L};
  const Real a0 = a;
  const Real b0 = b;
  for (std::size_t i = 0; i < kInward.size() && !std::isfinite(fa); ++i) {
    a = a0 + (b0 - a0) * kInward[i];
    fa = f(a);
  }
  for (std::size_t i = 0; i < kInward.size() && !std::isfinite(fb); ++i) {
    b = b0 - (b0 - a0) * kInward[i];
    fb = f(b);
  }
  if (!std::isfinite(fa) || !std::isfinite(fb)) return a;
  if (fa == 0.0L) {
    *ok = true;
    return a;
  }
  if (fb == 0.0L) {
    *ok = true;
    return b;
  }
  if ((fa < 0.0L) == (fb < 0.0L)) return a;
  int side = 0;
  for (int it = 0; it < 100; ++it) {
    Real c = (a * fb - b * fa) / (fb - fa);
    // Bisect when the secant point hugs an end.
    if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5L * (a + b);
    const Real fc = f(c);
    if (!std::isfinite(fc)) {
      // Outside where f exists: halve towards the good end instead.
      const Real m = 0.5L * (a + b);
      const Real fm = f(m);
      if (!std::isfinite(fm)) return a;
      if ((fm < 0.0L) == (fa < 0.0L)) {
        a = m;
        fa = fm;
      } else {
        b = m;
        fb = fm;
      }
      continue;
    }
    if (fc == 0.0L || std::fabs(b - a) < tolerance * (std::fabs(c) + 1e-6L)) {
      *ok = true;
      return c;
    }
    if ((fc < 0.0L) == (fb < 0.0L)) {
      b = c;
      fb = fc;
      if (side == -1) fa /= 2.0L;
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb /= 2.0L;
      side = 1;
    }
  }
  return a;
}

Equilibrium BubbleAtT(Real T, Real x) { return SaturationStart(T, x, true); }

Equilibrium DewAtT(Real T, Real y) { return SaturationStart(T, y, false); }

Equilibrium BubbleAtP(Real P, Real x) { return SaturationAtP(P, x, true); }

Equilibrium DewAtP(Real P, Real y) { return SaturationAtP(P, y, false); }

namespace {

// Both phases at (T, P) by substitution of the K-values from Raoult's
// law. Plain substitution oscillates where the liquid is far from ideal;
// each step is scaled by 1 / (1 - r), r the ratio of successive changes.
Equilibrium AtTPSubstitution(Real T, Real P) {
  const KValues raoult = RaoultK(T, P);
  Real lw = std::log(raoult.water);
  Real la = std::log(raoult.ammonia);
  Real dw_prev = 0.0L;
  Real da_prev = 0.0L;
  Equilibrium e;
  for (int it = 0; it < kMaxSubstitutions; ++it) {
    const Real kw = std::exp(lw);
    const Real ka = std::exp(la);
    // Binary: x from sum(x) = sum(y) = 1.
    if (ka <= 1.0L || kw >= 1.0L) return Equilibrium{};
    const Real x = (1.0L - kw) / (ka - kw);
    const Real y = ka * x;
    if (!(x > 0.0L && x < 1.0L && y > 0.0L && y <= 1.0L)) return Equilibrium{};
    if (!Phases(T, P, x, y, &e)) return Equilibrium{};
    const Real dw = e.liquid.ln_phi_water - e.vapour.ln_phi_water - lw;
    const Real da = e.liquid.ln_phi_ammonia - e.vapour.ln_phi_ammonia - la;
    if (std::fabs(dw) < kTolerance && std::fabs(da) < kTolerance) {
      e.ok = true;
      return e;
    }
    Real omega = 1.0L;
    const Real norm = dw_prev * dw_prev + da_prev * da_prev;
    if (norm > 0.0L) {
      const Real r = (dw * dw_prev + da * da_prev) / norm;
      omega = std::clamp(1.0L / (1.0L - r), 0.1L, 2.0L);
    }
    lw += omega * dw;
    la += omega * da;
    dw_prev = dw;
    da_prev = da;
  }
  return Equilibrium{};
}

}  // namespace

Equilibrium AtTP(Real T, Real P) {
  const Equilibrium e = AtTPSubstitution(T, P);
  if (e.ok) return e;
  // Where the substitution wanders off (near a pure fluid's saturation or
  // from poor starting K-values), invert the bubble pressure in x.
  Real hi = 1.0L - 1e-10L;
  if (!BubbleAtT(T, hi).ok) {
    Real lo = 1e-10L;
    for (int it = 0; it < 30; ++it) {
      const Real m = 0.5L * (lo + hi);
      (BubbleAtT(T, m).ok ? lo : hi) = m;
    }
    hi = lo;
  }
  Equilibrium last;
  const auto f = [&](Real x) {
    last = BubbleAtT(T, x);
    if (!last.ok) return std::numeric_limits<Real>::quiet_NaN();
    return std::log(last.liquid.P / P);
  };
  bool ok = false;
  const Real x = SolveBracketed(f, 1e-10L, hi, 1e-13L, &ok);
  if (!ok) return Equilibrium{};
  return BubbleAtT(T, x);
}

}  // namespace nh3h2o
