// HelmholtzTerms.cpp - the term evaluator of the Helmholtz fluid tables.
// Every kind adds to the scaled sums phi, delta phi_d, delta^2 phi_dd,
// tau phi_t, tau^2 phi_tt and delta tau phi_dt, which each term forms from
// its own value times a factor; one division by delta and tau at the end
// gives the derivatives. The non-analytic terms' derivatives are those of
// Span and Wagner (1996), Table 32, written so that delta = 1 needs no
// division by delta - 1.
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/math/GuardedMath.h"

namespace kyv {

// Powers of delta kept at hand; higher ones are multiplied out per term.
static constexpr std::int32_t kDeltaPowers = 16;
// Exponents l of exp(-delta^l) whose values are kept at hand.
static constexpr std::int32_t kDampings = 8;
// A non-analytic term whose psi lies below exp(-700) is 0 with all its
// derivatives.
static constexpr Real kPsiExponentFloor = -700.0L;

// x^n by squaring.
static Real WholePower(Real x, std::int32_t n) {
  const bool invert = n < 0;
  std::uint32_t m = invert ? static_cast<std::uint32_t>(-n)
                           : static_cast<std::uint32_t>(n);
  Real result = 1.0L;
  Real base = x;
  while (m != 0) {
    if (m & 1U) result *= base;
    m >>= 1U;
    if (m != 0) base *= base;
  }
  return invert ? 1.0L / result : result;
}

namespace {

// The point of one evaluation with the powers its terms share.
class Point {
 public:
  Point(Real tau, Real delta)
      : tau_(tau), delta_(delta), ln_tau_(tau > 0.0L ? std::log(tau) : 0.0L) {
    delta_pow_[0] = 1.0L;
    for (std::int32_t i = 1; i < kDeltaPowers; ++i)
      delta_pow_[i] = delta_pow_[i - 1] * delta;
  }

  Real tau() const { return tau_; }
  Real delta() const { return delta_; }

  // tau^t; 0 for tau <= 0 and a fractional t, as PowerReal.
  Real TauPower(const TauExponent& e) const {
    if (e.whole) return WholePower(tau_, e.k);
    if (tau_ <= 0.0L) return 0.0L;
    return std::exp(e.t * ln_tau_);
  }

  Real DeltaPower(std::int32_t n) const {
    if (n >= 0 && n < kDeltaPowers) return delta_pow_[n];
    return WholePower(delta_, n);
  }

  // exp(-delta^l).
  Real Damping(std::int32_t l) {
    if (l <= 0 || l >= kDampings) return std::exp(-DeltaPower(l));
    if (!have_damping_[l]) {
      damping_[l] = std::exp(-DeltaPower(l));
      have_damping_[l] = true;
    }
    return damping_[l];
  }

 private:
  Real tau_;
  Real delta_;
  Real ln_tau_;
  std::array<Real, kDeltaPowers> delta_pow_{};
  std::array<Real, kDampings> damping_{};
  std::array<bool, kDampings> have_damping_{};
};

struct Sums {
  Real phi = 0.0L;
  Real d = 0.0L;   // delta phi_d
  Real dd = 0.0L;  // delta^2 phi_dd
  Real t = 0.0L;   // tau phi_t
  Real tt = 0.0L;  // tau^2 phi_tt
  Real dt = 0.0L;  // delta tau phi_dt
};

}  // namespace

// A term's damping exp(-g delta^l), l > 0: the term times it, G = delta
// phi_d / phi less g l delta^l, and the curvature g l^2 delta^l that
// delta^2 phi_dd subtracts. Nothing for l = 0.
static void ApplyDeltaDamping(Point& p, std::int32_t l, Real g, Real& base,
                              Real& G, Real& curvature) {
  if (l <= 0) return;
  const Real delta_l = p.DeltaPower(l);
  base *= g == 1.0L ? p.Damping(l) : std::exp(-g * delta_l);
  const Real g_l_delta_l = g * static_cast<Real>(l) * delta_l;
  G -= g_l_delta_l;
  curvature = g_l_delta_l * static_cast<Real>(l);
}

// With G = d - g l delta^l:
//   delta phi_d = phi G, delta^2 phi_dd = phi (G (G - 1) - g l^2 delta^l),
//   tau phi_t = phi t, tau^2 phi_tt = phi t (t - 1), delta tau phi_dt =
//   phi G t.
template <bool kDerivatives>
static void AddPowerTerms(std::span<const PowerTerm> terms, Point& p,
                          const Real* taus, Sums& s) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const PowerTerm& term = terms[i];
    const Real tau_t = taus != nullptr ? taus[i] : p.TauPower(term.t);
    Real base = term.n * tau_t * p.DeltaPower(term.d);
    Real G = static_cast<Real>(term.d);
    Real curvature = 0.0L;  // g l^2 delta^l
    ApplyDeltaDamping(p, term.l, term.g, base, G, curvature);
    s.phi += base;
    if constexpr (kDerivatives) {
      const Real t = term.t.t;
      s.d += base * G;
      s.dd += base * (G * (G - 1.0L) - curvature);
      s.t += base * t;
      s.tt += base * t * (t - 1.0L);
      s.dt += base * G * t;
    }
  }
}

// With Gd = d - 2 alpha delta (delta - eps) and Gt = t - 2 beta tau
// (tau - gamma): delta phi_d = phi Gd, delta^2 phi_dd = phi (Gd^2 - d -
// 2 alpha delta^2), tau phi_t = phi Gt, tau^2 phi_tt = phi (Gt^2 - t -
// 2 beta tau^2), delta tau phi_dt = phi Gd Gt.
template <bool kDerivatives>
static void AddGaussianTerms(std::span<const GaussianTerm> terms, Point& p,
                             Sums& s) {
  const Real tau = p.tau();
  const Real delta = p.delta();
  for (const GaussianTerm& term : terms) {
    const Real dd = delta - term.epsilon;
    const Real dt = tau - term.gamma;
    const Real base = term.n * p.TauPower(term.t) * p.DeltaPower(term.d) *
                      std::exp(-term.alpha * dd * dd - term.beta * dt * dt);
    s.phi += base;
    if constexpr (kDerivatives) {
      const Real d = static_cast<Real>(term.d);
      const Real t = term.t.t;
      const Real Gd = d - 2.0L * term.alpha * delta * dd;
      const Real Gt = t - 2.0L * term.beta * tau * dt;
      s.d += base * Gd;
      s.dd += base * (Gd * Gd - d - 2.0L * term.alpha * delta * delta);
      s.t += base * Gt;
      s.tt += base * (Gt * Gt - t - 2.0L * term.beta * tau * tau);
      s.dt += base * Gd * Gt;
    }
  }
}

// phi = n tau^t (E - 1), E = exp(-delta^2): delta phi_d = -2 n tau^t
// delta^2 E, delta^2 phi_dd = n tau^t delta^2 (4 delta^2 - 2) E.
template <bool kDerivatives>
static void AddDeltaSquareTerms(std::span<const DeltaSquareTerm> terms,
                                Point& p, Sums& s) {
  if (terms.empty()) return;
  const Real delta2 = p.DeltaPower(2);
  const Real E_minus_1 = std::expm1(-delta2);
  const Real E = p.Damping(2);
  for (const DeltaSquareTerm& term : terms) {
    const Real base = term.n * p.TauPower(term.t);
    const Real phi = base * E_minus_1;
    s.phi += phi;
    if constexpr (kDerivatives) {
      const Real t = term.t.t;
      const Real d_scaled = -2.0L * base * delta2 * E;
      s.d += d_scaled;
      s.dd += base * delta2 * (4.0L * delta2 - 2.0L) * E;
      s.t += phi * t;
      s.tt += phi * t * (t - 1.0L);
      s.dt += d_scaled * t;
    }
  }
}

// As a power term with g = 1, delta^d formed from ln delta.
template <bool kDerivatives>
static void AddRealDeltaTerms(std::span<const RealDeltaTerm> terms, Point& p,
                              Sums& s) {
  if (terms.empty()) return;
  const Real ln_delta = std::log(p.delta());
  for (const RealDeltaTerm& term : terms) {
    Real base = term.n * p.TauPower(term.t) * std::exp(term.d * ln_delta);
    Real G = term.d;
    Real curvature = 0.0L;
    ApplyDeltaDamping(p, term.l, 1.0L, base, G, curvature);
    s.phi += base;
    if constexpr (kDerivatives) {
      const Real t = term.t.t;
      s.d += base * G;
      s.dd += base * (G * (G - 1.0L) - curvature);
      s.t += base * t;
      s.tt += base * t * (t - 1.0L);
      s.dt += base * G * t;
    }
  }
}

// As a power term with g = 1, times E = exp(-tau^m): with Gt = t - m
// tau^m, tau phi_t = phi Gt, tau^2 phi_tt = phi (Gt (Gt - 1) - m^2 tau^m),
// delta tau phi_dt = phi G Gt.
template <bool kDerivatives>
static void AddTauDampedTerms(std::span<const TauDampedTerm> terms, Point& p,
                              Sums& s) {
  for (const TauDampedTerm& term : terms) {
    const Real tau_m = PowerReal(p.tau(), term.m);
    Real base = term.n * p.TauPower(term.t) * p.DeltaPower(term.d) *
                std::exp(-tau_m);
    Real G = static_cast<Real>(term.d);
    Real curvature = 0.0L;
    ApplyDeltaDamping(p, term.l, 1.0L, base, G, curvature);
    s.phi += base;
    if constexpr (kDerivatives) {
      const Real m_tau_m = term.m * tau_m;
      const Real Gt = term.t.t - m_tau_m;
      s.d += base * G;
      s.dd += base * (G * (G - 1.0L) - curvature);
      s.t += base * Gt;
      s.tt += base * (Gt * (Gt - 1.0L) - term.m * m_tau_m);
      s.dt += base * G * Gt;
    }
  }
}

template <bool kDerivatives>
static void AddNonAnalyticTerm(const NonAnalyticTerm& term, Point& p,
                               Sums& s) {
  const Real tau = p.tau();
  const Real delta = p.delta();
  const Real dm1 = delta - 1.0L;
  const Real tm1 = tau - 1.0L;
  const Real x = dm1 * dm1;
  const Real psi_exponent = -term.C * x - term.D * tm1 * tm1;
  if (psi_exponent < kPsiExponentFloor) return;
  const Real psi = std::exp(psi_exponent);
  const Real half_inv_beta = 1.0L / (2.0L * term.beta);
  const Real p1 = PowerReal(x, half_inv_beta - 1.0L);  // x^(1/(2 beta) - 1)
  const Real xa1 = PowerReal(x, term.a - 1.0L);        // x^(a - 1)
  const Real theta = (1.0L - tau) + term.A * p1 * x;
  const Real Delta = theta * theta + term.B * xa1 * x;
  const Real Db = PowerReal(Delta, term.b);
  const Real n = term.n;
  s.phi += n * Db * delta * psi;
  if constexpr (!kDerivatives) return;
  const Real Db1 = Delta == 0.0L ? 0.0L : Db / Delta;   // Delta^(b - 1)
  const Real Db2 = Delta == 0.0L ? 0.0L : Db1 / Delta;  // Delta^(b - 2)
  // dDelta/ddelta = (delta - 1) bracket.
  const Real bracket =
      term.A * theta * (2.0L / term.beta) * p1 + 2.0L * term.B * term.a * xa1;
  const Real dDelta_d = dm1 * bracket;
  const Real d2Delta_d2 =
      bracket + 4.0L * term.B * term.a * (term.a - 1.0L) * xa1 +
      2.0L * term.A * term.A / (term.beta * term.beta) * p1 * p1 * x +
      term.A * theta * (4.0L / term.beta) * (half_inv_beta - 1.0L) * p1;
  const Real b = term.b;
  const Real dDb_d = b * Db1 * dDelta_d;
  const Real d2Db_d2 =
      b * (Db1 * d2Delta_d2 + (b - 1.0L) * Db2 * dDelta_d * dDelta_d);
  const Real dDb_t = -2.0L * theta * b * Db1;
  const Real d2Db_t2 =
      2.0L * b * Db1 + 4.0L * theta * theta * b * (b - 1.0L) * Db2;
  const Real d2Db_dt = -term.A * b * (2.0L / term.beta) * Db1 * dm1 * p1 -
                       2.0L * theta * b * (b - 1.0L) * Db2 * dDelta_d;
  const Real psi_d = -2.0L * term.C * dm1 * psi;
  const Real psi_dd = (2.0L * term.C * x - 1.0L) * 2.0L * term.C * psi;
  const Real psi_t = -2.0L * term.D * tm1 * psi;
  const Real psi_tt = (2.0L * term.D * tm1 * tm1 - 1.0L) * 2.0L * term.D * psi;
  const Real psi_dt = 4.0L * term.C * term.D * dm1 * tm1 * psi;
  s.d += delta * n * (Db * (psi + delta * psi_d) + dDb_d * delta * psi);
  s.dd += delta * delta * n *
          (Db * (2.0L * psi_d + delta * psi_dd) +
           2.0L * dDb_d * (psi + delta * psi_d) + d2Db_d2 * delta * psi);
  s.t += tau * n * delta * (dDb_t * psi + Db * psi_t);
  s.tt += tau * tau * n * delta *
          (d2Db_t2 * psi + 2.0L * dDb_t * psi_t + Db * psi_tt);
  s.dt += delta * tau * n *
          (Db * (psi_t + delta * psi_dt) + delta * dDb_d * psi_t +
           dDb_t * (psi + delta * psi_d) + d2Db_dt * delta * psi);
}

template <bool kDerivatives>
static Sums ResidualSums(const ResidualTable& table, Real tau, Real delta,
                         const Real* power_taus = nullptr) {
  Point p(tau, delta);
  Sums s;
  AddPowerTerms<kDerivatives>(table.power, p, power_taus, s);
  AddGaussianTerms<kDerivatives>(table.gaussian, p, s);
  AddDeltaSquareTerms<kDerivatives>(table.delta_square, p, s);
  for (const NonAnalyticTerm& term : table.non_analytic)
    AddNonAnalyticTerm<kDerivatives>(term, p, s);
  AddRealDeltaTerms<kDerivatives>(table.real_delta, p, s);
  AddTauDampedTerms<kDerivatives>(table.tau_damped, p, s);
  return s;
}

// phi0_tau = a2 + c/tau + sum n t tau^(t-1) + sum m theta e/(1 - e),
// phi0_tau_tau = -c/tau^2 + sum n t (t - 1) tau^(t-2)
//   - sum m theta^2 e/(1 - e)^2, e = exp(-theta tau).
template <bool kDerivatives>
static HelmholtzDerivatives IdealParts(const IdealTable& table, Real tau,
                                       Real delta) {
  HelmholtzDerivatives out;
  const Real ln_tau = std::log(tau);
  Real phi = std::log(delta) + table.a1 + table.a2 * tau + table.ln_tau * ln_tau;
  Real t_sum = table.a2 * tau + table.ln_tau;  // tau phi0_tau
  Real tt_sum = -table.ln_tau;                 // tau^2 phi0_tau_tau
  for (const IdealPowerTerm& term : table.powers) {
    const TauExponent& e = term.t;
    const Real value =
        term.n * (e.whole ? WholePower(tau, e.k) : std::exp(e.t * ln_tau));
    phi += value;
    if constexpr (kDerivatives) {
      t_sum += value * e.t;
      tt_sum += value * e.t * (e.t - 1.0L);
    }
  }
  for (const PlanckEinsteinTerm& term : table.planck_einstein) {
    const Real ex = std::exp(-term.theta * tau);
    const Real one_minus = 1.0L - ex;
    phi += term.m * std::log1p(-ex);
    if constexpr (kDerivatives) {
      const Real theta_tau = term.theta * tau;
      t_sum += term.m * theta_tau * ex / one_minus;
      tt_sum -= term.m * theta_tau * theta_tau * ex / (one_minus * one_minus);
    }
  }
  out.phi = phi;
  if constexpr (kDerivatives) {
    out.phi_d = 1.0L / delta;
    out.phi_dd = -1.0L / (delta * delta);
    out.phi_t = t_sum / tau;
    out.phi_tt = tt_sum / (tau * tau);
  }
  return out;
}

}  // namespace kyv

using kyv::HelmholtzDerivatives;
using kyv::Real;

Real kyv::ResidualValue(const ResidualTable& table, Real tau, Real delta) {
  return ResidualSums</*kDerivatives=*/false>(table, tau, delta).phi;
}

namespace kyv {

static HelmholtzDerivatives DerivativesOfSums(const Sums& s, Real tau,
                                              Real delta) {
  HelmholtzDerivatives out;
  out.phi = s.phi;
  out.phi_d = s.d / delta;
  out.phi_dd = s.dd / (delta * delta);
  out.phi_t = s.t / tau;
  out.phi_tt = s.tt / (tau * tau);
  out.phi_dt = s.dt / (delta * tau);
  return out;
}

}  // namespace kyv

HelmholtzDerivatives kyv::ResidualDerivatives(const ResidualTable& table,
                                              Real tau, Real delta) {
  return DerivativesOfSums(
      ResidualSums</*kDerivatives=*/true>(table, tau, delta), tau, delta);
}

HelmholtzDerivatives kyv::ResidualDerivatives(const ResidualTable& table,
                                              Real tau, Real delta,
                                              PowerTermTaus& taus) {
  if (!taus.valid || taus.tau != tau) {
    const Point p(tau, delta);
    taus.values.resize(table.power.size());
    for (std::size_t i = 0; i < table.power.size(); ++i)
      taus.values[i] = p.TauPower(table.power[i].t);
    taus.tau = tau;
    taus.valid = true;
  }
  return DerivativesOfSums(ResidualSums</*kDerivatives=*/true>(
                               table, tau, delta, taus.values.data()),
                           tau, delta);
}

Real kyv::IdealValue(const IdealTable& table, Real tau, Real delta) {
  return IdealParts</*kDerivatives=*/false>(table, tau, delta).phi;
}

HelmholtzDerivatives kyv::IdealDerivatives(const IdealTable& table, Real tau,
                                           Real delta) {
  return IdealParts</*kDerivatives=*/true>(table, tau, delta);
}

Real kyv::AncillarySum(std::span<const AncillaryPower> terms, Real theta) {
  Real sum = 0.0L;
  for (const AncillaryPower& term : terms)
    sum += term.a * PowerReal(theta, term.t);
  return sum;
}

Real kyv::HeldReducedTemperature(Real T, Real TCC) {
  constexpr Real kHeldTr = 0.999999L;
  const Real Tr = T / TCC;
  return Tr > 1.0L ? kHeldTr : Tr;
}
