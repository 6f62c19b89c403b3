// SpecialFunctions.cpp - Gamma, chi-square, error functions and the normal
// probability.
// Methods: 1/Gamma by its power series, Abramowitz and Stegun (1964) 6.1.34;
// the chi-square probability by the series of the incomplete gamma function
// (A&S 6.5.29), with the series and continued fraction of Numerical Recipes
// 2nd ed. section 6.2 where that series has not converged; erf by its
// Maclaurin series, A&S 7.1.5.
#include "solver/SpecialFunctions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/CheckedInt.h"
#include "platform/FpGuard.h"
#include "solver/BuiltinErrors.h"
#include "solver/EvalConstants.h"

namespace kyv {

static constexpr Real kEps = std::numeric_limits<Real>::epsilon();

// A&S 6.1.34: 1/Gamma(z) = sum_{k=1..26} c_k z^k.
static constexpr std::array<Real, 26> kInverseGammaSeries = {
    1.0000000000000000L,  0.5772156649015329L,  -0.6558780715202538L,
    -0.0420026350340952L, 0.1665386113822915L,  -0.0421977345555443L,
    -0.0096219715278770L, 0.0072189432466630L,  -0.0011651675918591L,
    -0.0002152416741149L, 0.0001280502823882L,  -0.0000201348547807L,
    -0.0000012504934821L, 0.0000011330272320L,  -0.0000002056338417L,
    0.0000000061160950L,  0.0000000050020075L,  -0.0000000011812746L,
    0.0000000001043427L,  0.0000000000077823L,  -0.0000000000036968L,
    0.0000000000005100L,  -0.0000000000000206L, -0.0000000000000054L,
    0.0000000000000014L,  0.0000000000000001L};

// Gamma(1756) exceeds the largest Real (about 1.19e4932); beyond this the
// shifting loop would only overflow, and for huge x never end.
static constexpr Real kGammaLargestArg = 1756.0L;

// Terms the program's chi-square series always sums.
static constexpr int kChiSquareTerms = 201;
// Bound of the incomplete gamma series and continued fraction: both need
// about sqrt(2 a ln(1/eps)) steps near x = a, so this reaches a ~ 1e8.
static constexpr int kMaxIncompleteGammaSteps = 100000;
// Smallest magnitude of the modified Lentz method (NR 5.2): far above the
// smallest Real, so its reciprocal stays finite.
static constexpr Real kLentzTiny = std::numeric_limits<Real>::min() / kEps;

// Beyond +-4 the program takes erf as +-1 (|1 - erf(4)| = 1.5e-8).
static constexpr Real kErfCutoff = 4.0L;
static constexpr std::int32_t kErfMinTerms = 15;

// S(z) = sum_{k=1..26} c_k z^k by Horner's rule.
static Real InverseGammaSeries(Real z) {
  Real s = 0.0L;
  for (auto c = kInverseGammaSeries.rbegin(); c != kInverseGammaSeries.rend();
       ++c) {
    s = s * z + *c;
  }
  return s * z;
}

// Gamma(x) without touching the error state.
static FpFault GammaCore(Real x, Real& value) {
  value = 1.0L;
  if (std::isnan(x)) return FpFault::InvalidOperation;
  // 1/Gamma is 0 at the poles; the series gives only nearly 0 there.
  if (x <= 0.0L && x == std::floor(x)) return FpFault::DivideByZero;
  if (x > kGammaLargestArg) return FpFault::Overflow;
  if (x < -kGammaLargestArg) {
    // |Gamma(x)| < 1 / 1755! is below the smallest Real.
    value = 0.0L;
    return FpFault::None;
  }
  FpGuard guard;
  Real a = 1.0L;
  // Gamma(x) = (x - 1)(x - 2)...(x - n) Gamma(x - n)
  while (x > 1.0L) {
    x -= 1.0L;
    a *= x;
  }
  // Gamma(x) = Gamma(x + n) / (x (x + 1) ... (x + n - 1))
  while (x < -1.0L) {
    x += 1.0L;
    a /= x - 1.0L;
  }
  value = a / InverseGammaSeries(x);
  if (guard.Overflowed() || std::isinf(value)) {
    value = 1.0L;
    return FpFault::Overflow;
  }
  return FpFault::None;
}

// The program's series, A&S 6.5.29 with a = k/2, x = x2/2:
//   P = (x2/2)^(k/2) e^(-x2/2) / Gamma(k/2 + 1)
//       * (1 + sum_{i=1..201} x2^i / ((k + 2)(k + 4)...(k + 2i)))
// False when the arithmetic faulted or the 201 terms left a tail above
// eps of the sum; x2 > 0.
static bool ChiSquareSeries(Real x2, Real k, Real& p) {
  FpGuard guard;
  const Real base = std::sqrt(std::fabs(x2));
  Real sum = 1.0L;
  Real denominator = 1.0L;
  Real term = 0.0L;
  for (int i = 1; i <= kChiSquareTerms; ++i) {
    denominator *= k + 2.0L * i;
    term = PowerReal(base, 2.0L * i) / denominator;
    sum += term;
  }
  Real gamma = 1.0L;
  if (GammaCore(k / 2.0L + 1.0L, gamma) != FpFault::None) return false;
  p = PowerReal(x2 / 2.0L, k / 2.0L) * std::exp(-x2 / 2.0L) / gamma * sum;
  if (guard.Faulted() || !std::isfinite(p)) return false;
  // Later terms shrink by at most r = x2 / (k + 2*202) each, so the tail
  // is below term * r / (1 - r).
  const Real r = x2 / (k + 2.0L * (kChiSquareTerms + 1));
  if (!(r > 0.0L && r < 1.0L)) return false;
  return std::fabs(term) * r / (1.0L - r) <= kEps * std::fabs(sum);
}

// NR 6.2 gser: P(a, x) = e^-x x^a / Gamma(a) * sum_{n>=0} x^n /
// (a (a + 1) ... (a + n)), for x < a + 1.
static bool IncompleteGammaSeries(Real a, Real x, Real ln_gamma_a, Real& p) {
  Real ap = a;
  Real del = 1.0L / a;
  Real sum = del;
  for (int n = 1; n <= kMaxIncompleteGammaSteps; ++n) {
    ap += 1.0L;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kEps) {
      p = sum * std::exp(-x + a * std::log(x) - ln_gamma_a);
      return true;
    }
  }
  return false;
}

// NR 6.2 gcf: Q(a, x) = e^-x x^a / Gamma(a) *
//   1/(x+1-a-) 1(1-a)/(x+3-a-) 2(2-a)/(x+5-a-) ...
// by the modified Lentz method, for x >= a + 1; P = 1 - Q.
static bool IncompleteGammaFraction(Real a, Real x, Real ln_gamma_a, Real& p) {
  Real b = x + 1.0L - a;
  Real c = 1.0L / kLentzTiny;
  Real d = 1.0L / b;
  Real h = d;
  for (int i = 1; i <= kMaxIncompleteGammaSteps; ++i) {
    const Real an = -i * (i - a);
    b += 2.0L;
    d = an * d + b;
    if (std::fabs(d) < kLentzTiny) d = kLentzTiny;
    c = b + an / c;
    if (std::fabs(c) < kLentzTiny) c = kLentzTiny;
    d = 1.0L / d;
    const Real del = d * c;
    h *= del;
    if (std::fabs(del - 1.0L) < kEps) {
      p = 1.0L - std::exp(-x + a * std::log(x) - ln_gamma_a) * h;
      return true;
    }
  }
  return false;
}

// P(a, x) for a > 0, x >= 0; false when it cannot be had.
static bool IncompleteGammaP(Real a, Real x, Real& p) {
  if (!(a > 0.0L) || !(x >= 0.0L) || std::isinf(a) || std::isinf(x))
    return false;
  if (x == 0.0L) {
    p = 0.0L;
    return true;
  }
  FpGuard guard;
  const Real ln_gamma_a = std::lgamma(a);
  const bool done = x < a + 1.0L ? IncompleteGammaSeries(a, x, ln_gamma_a, p)
                                 : IncompleteGammaFraction(a, x, ln_gamma_a, p);
  return done && !guard.Faulted() && std::isfinite(p);
}

}  // namespace kyv

kyv::Real kyv::GammaFunction(Real x) {
  Real value = 1.0L;
  const FpFault fault = GammaCore(x, value);
  if (fault == FpFault::None) return value;
  SetFaultError(fault);
  return 1.0L;
}

kyv::Real kyv::ChiSquareProbability(Real x2, Real k) {
  // The series' factor (x2/2)^(k/2) is taken as 0 for x2 <= 0.
  if (x2 <= 0.0L) return 0.0L;
  Real p = 0.0L;
  if (ChiSquareSeries(x2, k, p)) return p;
  if (k > 0.0L && IncompleteGammaP(k / 2.0L, x2 / 2.0L, p)) return p;
  SetError(kErrCannotEvaluate, "Chi_Square", MessageValuePair(x2, k));
  return kFailedResult;
}

kyv::Real kyv::ErrorFunction(Real x) {
  if (std::isnan(x)) return x;
  const Real ax = std::fabs(x);
  if (ax > kErfCutoff) return x > 0.0L ? 1.0L : -1.0L;
  std::int32_t n = kErfMinTerms;
  // Written as the program always has: (|x| - 1) 45/3 + 15 = 15 |x|.
  if (ax >= 1.0L)
    n = RoundToInt32((ax - 1.0L) * 45.0L / 3.0L + 15.0L).value_or(kErfMinTerms);
  // erf(x) = 2/sqrt(pi) sum_{k=0..n} (-1)^k x^(2k+1) / (k! (2k + 1))
  const Real minus_x2 = -x * x;
  Real power = x;  // (-1)^k x^(2k+1) / k!
  Real sum = x;
  for (std::int32_t k = 1; k <= n; ++k) {
    power *= minus_x2 / k;
    sum += power / (2 * k + 1);
  }
  return 2.0L / std::sqrt(kPiReal) * sum;
}

kyv::Real kyv::ComplementaryErrorFunction(Real x) {
  if (std::fabs(x) > kErfCutoff) return x >= 0.0L ? 0.0L : 2.0L;
  return 1.0L - ErrorFunction(x);
}

kyv::Real kyv::NormalProbability(Real x_1, Real x_2, Real x_avg, Real sigma) {
  if (sigma == 0.0L) {
    SetError(kErrDivideByZeroFault);
    return 1.0L;
  }
  const Real scale = sigma * std::sqrt(2.0L);
  return (ErrorFunction((x_2 - x_avg) / scale) -
          ErrorFunction((x_1 - x_avg) / scale)) /
         2.0L;
}
