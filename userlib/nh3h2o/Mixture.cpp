// Mixture.cpp - the mixture's Helmholtz energy. Coefficients: IAPWS
// Guideline G4-01 (2001), Tables 1-3, as python3-iapws (module ammonia,
// version 1.5) lists them; water's residual part is IAPWS-95, ammonia's
// that of Tillner-Roth, Harms-Watzenberg and Baehr (1993).
#include "Mixture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "properties/helmholtz/SteamIAPWSData.h"

namespace nh3h2o {
namespace {

namespace water = kyv::iapws95;

// A mass density in kg/m3 over a molar mass in kg/kmol gives kmol/m3, the unit of rho throughout
// this code.
constexpr Real kRhoCWater = 322.0L / kMWater;       // [kmol/m3]
constexpr Real kRhoCAmmonia = 225.0L / kMAmmonia;   // [kmol/m3]
// kKT and kKV scale the water-ammonia cross terms of the reducing temperature and volume. kAlpha
// and kBeta are the powers of x in those terms, kGamma the power in the departure function.
constexpr Real kKT = 0.9648407L;
constexpr Real kKV = 1.2395117L;
constexpr Real kAlpha = 1.125455L;
constexpr Real kBeta = 0.8978069L;
constexpr Real kGamma = 0.5248379L;
constexpr Real kTc12 = kKT * (kTcWater + kTcAmmonia) / 2.0L;
// The mean of the two critical molar volumes, not of the densities, because the mixing rule is
// quadratic in 1 / rho.
constexpr Real kInvRhoC12 = kKV / 2.0L * (1.0L / kRhoCWater + 1.0L / kRhoCAmmonia);
// Mole fractions are kept this far inside 0 to 1, where ln x and x^alpha
// stay finite; the pure fluids are met to far better than their accuracy.
constexpr Real kEdge = 1e-12L;

// n delta^d tau^t exp(-delta^c), no exponential for c = 0.
struct Term {
  Real n;
  Real t;
  int d;
  int c;
};

// Each row is n, t, d, c, with t before d as in Term. The first five rows have c = 0 and are plain
// powers.
constexpr std::array<Term, 21> kAmmoniaTerms{{
    {-1.858814L, 1.5L, 1, 0},      {0.04554431L, -0.5L, 2, 0},
    {0.7238548L, 0.5L, 1, 0},      {0.0122947L, 1.0L, 4, 0},
    {2.141882e-11L, 3.0L, 15, 0},  {-0.0143002L, 0.0L, 3, 1},
    {0.3441324L, 3.0L, 3, 1},      {-0.2873571L, 4.0L, 1, 1},
    {2.352589e-05L, 4.0L, 8, 1},   {-0.03497111L, 5.0L, 2, 1},
    {0.001831117L, 5.0L, 8, 2},    {0.02397852L, 3.0L, 1, 2},
    {-0.04085375L, 6.0L, 1, 2},    {0.2379275L, 8.0L, 2, 2},
    {-0.03548972L, 8.0L, 3, 2},    {-0.1823729L, 10.0L, 2, 2},
    {0.02281556L, 10.0L, 4, 2},    {-0.006663444L, 5.0L, 3, 3},
    {-0.008847486L, 7.5L, 1, 3},   {0.002272635L, 15.0L, 2, 3},
    {-0.0005588655L, 30.0L, 4, 3},
}};

// Departure function: x (1 - x^gamma) times the first group, plus x^2 and
// x^3 times the second and third.
constexpr std::array<Term, 6> kDepartureX1{{
    {-1.855822e-2L, 1.5L, 4, 0},
    {5.258010e-2L, 0.5L, 5, 1},
    {3.552874e-10L, 6.5L, 15, 1},
    {5.451379e-6L, 1.75L, 12, 1},
    {-5.998546e-13L, 15.0L, 12, 1},
    {-3.687808e-6L, 6.0L, 15, 2},
}};
constexpr std::array<Term, 7> kDepartureX2{{
    {0.2586192L, -1.0L, 4, 1},
    {-1.368072e-8L, 4.0L, 15, 1},
    {1.226146e-2L, 3.5L, 4, 1},
    {-7.181443e-2L, 0.0L, 5, 1},
    {9.970849e-2L, -1.0L, 6, 2},
    {1.0584086e-3L, 8.0L, 10, 2},
    {-0.1963687L, 7.5L, 6, 2},
}};
constexpr Term kDepartureX3{-0.7777897L, 4.0L, 2, 2};

// Ideal-gas parts at tau0 = 500 K / T, delta0 = rho / 15 kmol/m3.
constexpr Real kWaterLnTau = 3.006320L;
constexpr Real kWaterA1 = -7.720435L;
constexpr Real kWaterA2 = 8.649358L;
constexpr std::array<Real, 5> kWaterN{0.012436L, 0.97315L, 1.279500L,
                                      0.969560L, 0.248730L};
constexpr std::array<Real, 5> kWaterTheta{1.666L, 4.578L, 10.018L, 11.964L,
                                          35.600L};
// In order, the factors of 1, tau, tau^(1/3), tau^(-3/2) and tau^(-7/4). The ln tau term has the
// fixed factor -1 in AlphaIdeal and is not listed here.
constexpr std::array<Real, 5> kAmmoniaIdeal{-16.444285L, 4.036946L, 10.69955L,
                                            -1.775436L, 0.82374034L};

// Logarithms and powers shared by all the term sums, so that each is differentiated once per
// state. delta_pow is indexed directly by a term's c, so no table may hold a c above 6.
template <std::size_t N>
struct Reduced {
  Jet<N> ln_tau;
  Jet<N> ln_delta;
  Jet<N> tau;
  Jet<N> delta;
  std::array<Jet<N>, 7> delta_pow;  // delta^0 .. delta^6
};

template <std::size_t N>
Reduced<N> MakeReduced(const Jet<N>& tau, const Jet<N>& delta) {
  Reduced<N> r{log(tau), log(delta), tau, delta, {}};
  r.delta_pow[0] = Jet<N>(1.0L);
  for (std::size_t i = 1; i < r.delta_pow.size(); ++i)
    r.delta_pow[i] = r.delta_pow[i - 1] * delta;
  return r;
}

// Writes each term as a single exponential of d ln delta + t ln tau - delta^c, so one Chain call
// yields all its derivatives. Both tau and delta must be positive for the logarithms.
template <std::size_t N, std::size_t K>
Jet<N> SumTerms(const std::array<Term, K>& terms, const Reduced<N>& r) {
  Jet<N> sum;
  for (const Term& t : terms) {
    Jet<N> e = static_cast<Real>(t.d) * r.ln_delta + t.t * r.ln_tau;
    // delta^0 is 1, so subtracting it for c = 0 would wrongly scale a plain power term by exp(-1).
    if (t.c != 0) e = e - r.delta_pow[static_cast<std::size_t>(t.c)];
    sum = sum + t.n * exp(e);
  }
  return sum;
}

// ((d - 1)^2)^p with the zero of d = 1 kept finite.
template <std::size_t N>
Jet<N> PowSquare(Jet<N> sq, Real p) {
  // Only the value is raised; the derivatives stay those of the square. pow divides by the value,
  // which is exactly zero at delta = 1.
  sq.v = std::max(sq.v, 1e-30L);
  return pow(sq, p);
}

template <std::size_t N>
Jet<N> WaterResidual(const Reduced<N>& r) {
  Jet<N> sum;
  for (const auto& t : water::kPolynomialTerms)
    sum = sum + t.n * exp(static_cast<Real>(t.d) * r.ln_delta + t.t * r.ln_tau);
  for (const auto& t : water::kExponentialTerms)
    sum = sum + t.n * exp(static_cast<Real>(t.d) * r.ln_delta +
                          static_cast<Real>(t.t) * r.ln_tau -
                          r.delta_pow[static_cast<std::size_t>(t.c)]);
  const Jet<N> dm1 = r.delta - Jet<N>(1.0L);
  const Real dv = r.delta.v;
  const Real tv = r.tau.v;
  for (const auto& t : water::kGaussianTerms) {
    // Far from the critical point these terms are below rounding.
    if (t.alpha * (dv - t.epsilon) * (dv - t.epsilon) +
            t.beta * (tv - t.gamma) * (tv - t.gamma) > 100.0L)
      continue;
    const Jet<N> de = r.delta - Jet<N>(t.epsilon);
    const Jet<N> tg = r.tau - Jet<N>(t.gamma);
    sum = sum + t.n * exp(static_cast<Real>(t.d) * r.ln_delta +
                          static_cast<Real>(t.t) * r.ln_tau -
                          t.alpha * (de * de) - t.beta * (tg * tg));
  }
  const Jet<N> sq = dm1 * dm1;
  const Jet<N> tm1 = r.tau - Jet<N>(1.0L);
  for (const auto& t : water::kNonAnalyticTerms) {
    // The same cut as above: beyond 100, psi is below exp(-100), about 4e-44.
    if (t.C * sq.v + t.D * (tv - 1.0L) * (tv - 1.0L) > 100.0L) continue;
    const Jet<N> theta = (Jet<N>(1.0L) - r.tau) +
                         t.A * PowSquare(sq, 1.0L / (2.0L * t.beta));
    Jet<N> big_delta = theta * theta + t.B * PowSquare(sq, t.a);
    // At tau = delta = 1 both parts of big_delta all but vanish, and pow below divides by its
    // value and its square.
    big_delta.v = std::max(big_delta.v, 1e-30L);
    const Jet<N> psi = exp(-t.C * sq - t.D * (tm1 * tm1));
    sum = sum + t.n * (pow(big_delta, t.b) * r.delta * psi);
  }
  return sum;
}

template <std::size_t N>
Jet<N> Clamp(Jet<N> x) {
  // Only the value moves; the derivative by x stays 1. Pure water, x = 0, is thus evaluated at
  // 1e-12 and still has the composition slope that the fugacity coefficients need.
  x.v = std::clamp(x.v, kEdge, 1.0L - kEdge);
  return x;
}

// Residual Helmholtz energy over RT.
template <std::size_t N>
Jet<N> AlphaResidual(const Jet<N>& T, const Jet<N>& rho, Jet<N> x) {
  x = Clamp(x);
  const Jet<N> one(1.0L);
  const Jet<N> y = one - x;
  // The cross term vanishes at x = 0 and x = 1, leaving each pure fluid its own critical
  // temperature. ReducingTemperature and ReducingDensity repeat these two rules in plain numbers
  // and must change with them.
  const Jet<N> tn = kTcWater * (y * y) + kTcAmmonia * (x * x) +
                    (2.0L * kTc12) * (x * (one - pow(x, kAlpha)));
  const Jet<N> inv_rhon = (1.0L / kRhoCWater) * (y * y) +
                          (1.0L / kRhoCAmmonia) * (x * x) +
                          (2.0L * kInvRhoC12) * (x * (one - pow(x, kBeta)));
  // tau and delta depend on x through the reducing values, so composition derivatives reach every
  // term, even those of the pure-fluid equations.
  const Reduced<N> r = MakeReduced(tn / T, rho * inv_rhon);
  // Zero at both ends of the composition range, so the departure function leaves the pure fluids
  // untouched.
  const Jet<N> f = x * (one - pow(x, kGamma));
  const Jet<N> departure =
      f * (SumTerms(kDepartureX1, r) +
           x * SumTerms(kDepartureX2, r) +
           (x * x) * SumTerms(std::array<Term, 1>{kDepartureX3}, r));
  return y * WaterResidual(r) + x * SumTerms(kAmmoniaTerms, r) + departure;
}

// Ideal-gas Helmholtz energy over RT.
template <std::size_t N>
Jet<N> AlphaIdeal(const Jet<N>& T, const Jet<N>& rho, Jet<N> x) {
  x = Clamp(x);
  const Jet<N> one(1.0L);
  const Jet<N> y = one - x;
  // The reducing values here are fixed, 500 K and 15 kmol/m3, unlike those of the residual part,
  // which vary with x.
  const Jet<N> tau = 500.0L / T;
  const Jet<N> ln_tau = log(tau);
  // Weighted by y below, log(y) gives y ln y; the ammonia part likewise gives x ln x. Together
  // they are the ideal mixing term, and they are why x has to be kept off 0 and 1.
  Jet<N> w = kWaterA1 + kWaterA2 * tau + kWaterLnTau * ln_tau + log(y);
  for (std::size_t i = 0; i < kWaterN.size(); ++i)
    w = w + kWaterN[i] * log(one - exp(-kWaterTheta[i] * tau));
  const Jet<N> a = kAmmoniaIdeal[0] + kAmmoniaIdeal[1] * tau - ln_tau +
                   kAmmoniaIdeal[2] * pow(tau, 1.0L / 3.0L) +
                   kAmmoniaIdeal[3] * pow(tau, -1.5L) +
                   kAmmoniaIdeal[4] * pow(tau, -1.75L) + log(x);
  return log(rho * Jet<N>(1.0L / 15.0L)) + y * w + x * a;
}

}  // namespace

// Counts the kmol of each component in 1 kg of mixture. For w = 0.5 the lighter ammonia gives
// slightly more moles, and x is about 0.514.
Real MoleFraction(Real w) {
  const Real na = w / kMAmmonia;
  return na / (na + (1.0L - w) / kMWater);
}

Real MassFraction(Real x) { return x * kMAmmonia / MolarMass(x); }

Real MolarMass(Real x) { return (1.0L - x) * kMWater + x * kMAmmonia; }

Real ReducingTemperature(Real x) {
  return (1.0L - x) * (1.0L - x) * kTcWater + x * x * kTcAmmonia +
         2.0L * x * (1.0L - std::pow(x, kAlpha)) * kTc12;
}

Real ReducingDensity(Real x) {
  return 1.0L / ((1.0L - x) * (1.0L - x) / kRhoCWater + x * x / kRhoCAmmonia +
                 2.0L * x * (1.0L - std::pow(x, kBeta)) * kInvRhoC12);
}

// The full state from one evaluation with T, rho and x as variables 0, 1 and 2; the g indices
// below rely on that order. Energies come out per kmol, and P in kPa.
Phase StateAt(Real T, Real rho, Real x) {
  using J = Jet<3>;
  const J tj = J::Variable(T, 0);
  const J rj = J::Variable(rho, 1);
  const J xj = J::Variable(x, 2);
  const J ar = AlphaResidual(tj, rj, xj);
  const J a0 = AlphaIdeal(tj, rj, xj);
  const Real rt = kR * T;
  Phase p;
  p.T = T;
  p.rho = rho;
  p.x = x;
  // a = RT alpha; P = rho^2 da/drho, s = -da/dT.
  const Real alpha = ar.v + a0.v;
  const Real alpha_rho = ar.g[1] + a0.g[1];
  const Real alpha_t = ar.g[0] + a0.g[0];
  // The ideal part contributes 1 / rho to alpha_rho, hence rho R T, so this agrees with the
  // pressure in PressureAt.
  p.P = rho * rho * rt * alpha_rho;
  p.s = -(kR * alpha + rt * alpha_t);
  p.u = rt * alpha + T * p.s;
  p.h = p.u + p.P / rho;
  // The compressibility factor P / (rho R T). Its logarithm needs z > 0; otherwise the
  // coefficients are not finite and ok ends up false.
  const Real z = 1.0L + rho * ar.g[1];
  const Real mu = ar.v + rho * ar.g[1] - std::log(z);
  // Splits the mixture value into the two components by the slope in x. Weighted by 1 - x and x
  // they add up to mu again, and their difference is ar.g[2].
  p.ln_phi_water = mu - x * ar.g[2];
  p.ln_phi_ammonia = mu + (1.0L - x) * ar.g[2];
  p.ok = std::isfinite(p.P) && std::isfinite(p.h) && std::isfinite(p.s) &&
         std::isfinite(p.ln_phi_water) && std::isfinite(p.ln_phi_ammonia) &&
         z > 0.0L;
  return p;
}

// Pressure with rho as the only variable, which spares the density iteration the T and x
// derivatives. The ideal gas enters as the 1 in each bracket. dp_drho may be null.
Real PressureAt(Real T, Real rho, Real x, Real* dp_drho) {
  using J = Jet<1>;
  const J ar = AlphaResidual(J(T), J::Variable(rho, 0), J(x));
  const Real rt = kR * T;
  if (dp_drho)
    *dp_drho = rt * (1.0L + 2.0L * rho * ar.g[0] + rho * rho * ar.h[0]);
  return rho * rt * (1.0L + rho * ar.g[0]);
}

// Newton iteration on P(rho) from the side of the wanted phase. It returns 0 when no such root is
// found, which callers must test before using the density.
Real DensityAt(Real T, Real P, Real x, bool liquid) {
  const Real rhon = ReducingDensity(x);
  // Liquid: from above, where P(rho) rises and is convex; vapour: from
  // the ideal gas.
  Real rho = liquid ? 3.5L * rhon : P / (kR * T);
  for (int it = 0; it < 100; ++it) {
    Real dp = 0.0L;
    const Real p = PressureAt(T, rho, x, &dp);
    if (!std::isfinite(p)) return 0.0L;
    if (dp <= 0.0L) {
      // Inside the spinodal: the root sought is not there along this path.
      if (liquid) {
        // Moves a liquid estimate denser by 5 percent at a time, back to where pressure rises with
        // density, and gives up above five times the reducing density.
        rho *= 1.05L;
        if (rho > 5.0L * rhon) return 0.0L;
        continue;
      }
      return 0.0L;
    }
    Real step = (p - P) / dp;
    // Caps a step at 10 percent of rho for liquid and 30 percent for vapour, so one step can
    // neither make rho negative nor leap to the other phase's branch. A vapour step of 4 at rho =
    // 10 is cut to 3, giving 7.
    const Real limit = (liquid ? 0.1L : 0.3L) * rho;
    step = std::clamp(step, -limit, limit);
    rho -= step;
    if (rho <= 0.0L) return 0.0L;
    if (std::fabs(step) < 1e-13L * rho) {
      // A vapour root above the reducing density is the liquid's.
      if (!liquid && rho > rhon) return 0.0L;
      // The matching test for liquid: a root well below the reducing density belongs to the
      // vapour. The margin of 0.8 still admits liquid close to the critical point.
      if (liquid && rho < 0.8L * rhon) return 0.0L;
      return rho;
    }
  }
  return 0.0L;
}

// Serves as the starting estimate for the K-values, not for final results. Above the critical
// temperature th would be negative and its fractional powers NaN, so an exponential in 1 / T takes
// over; both branches give kPcWater at kTcWater.
Real WaterVapourPressure(Real T) {
  if (T >= kTcWater) return kPcWater * std::exp(7.5L * (1.0L - kTcWater / T));
  const Real th = 1.0L - T / kTcWater;
  const Real sum = -7.85951783L * th + 1.84408259L * std::pow(th, 1.5L) -
                   11.7866497L * th * th * th +
                   22.6807411L * std::pow(th, 3.5L) -
                   15.9618719L * std::pow(th, 4.0L) +
                   1.80122502L * std::pow(th, 7.5L);
  return kPcWater * std::exp(kTcWater / T * sum);
}

// Built like the water curve. The branch above the critical temperature is in regular use, since
// saturation searches run up to 700 K, far beyond ammonia's critical point.
Real AmmoniaVapourPressure(Real T) {
  if (T >= kTcAmmonia)
    return kPcAmmonia * std::exp(7.0L * (1.0L - kTcAmmonia / T));
  const Real th = 1.0L - T / kTcAmmonia;
  const Real sum = -7.0993L * th - 2.4330L * std::pow(th, 1.5L) +
                   8.7591L * std::pow(th, 1.7L) - 6.4091L * std::pow(th, 1.95L) -
                   2.1185L * std::pow(th, 4.2L);
  return kPcAmmonia * std::exp(kTcAmmonia / T * sum);
}

}  // namespace nh3h2o
