// BesselIntegerOrder.cpp - J, Y, I and K of order 0 and 1.
// Method: the polynomial approximations of Abramowitz and Stegun (1964),
// formulas 9.4.1 to 9.4.6 (J, Y) and 9.8.1 to 9.8.8 (I, K); each is good
// to the |eps| bound A&S gives beside it (1e-8 .. 2.2e-7).
#include "solver/BesselIntegerOrder.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "solver/EvalConstants.h"

namespace kyv {

// Polynomial ranges: J and Y on |x| <= 3, I on |x| <= 3.75, K on x <= 2.
static constexpr Real kJYRange = 3.0L;
static constexpr Real kIRange = 3.75L;
static constexpr Real kKRange = 2.0L;
// Beyond this K0 and K1 are taken as 0 (and e^-x of I0, I1 is 0).
static constexpr Real kKZeroBeyond = 10000.0L;

// Phase offsets pi/4 and 3 pi/4 of 9.4.3 and 9.4.6, as A&S print them.
static constexpr Real kQuarterPi = 0.78539816L;
static constexpr Real kThreeQuarterPi = 2.35619449L;

using Coefficients = std::array<Real, 7>;
using LongCoefficients = std::array<Real, 9>;

// 9.4.1: J0(x) = sum c_i (x/3)^(2i), |eps| < 5e-8
static constexpr Coefficients kJ0Small = {1.0L,        -2.2499997L, 1.2656208L,
                                          -0.3163866L, 0.0444479L,  -0.0039444L,
                                          0.0002100L};
// 9.4.2: Y0(x) = (2/pi) ln(x/2) J0(x) + sum c_i (x/3)^(2i), |eps| < 1.4e-8
static constexpr Coefficients kY0Small = {
    0.36746691L,  0.60559366L, -0.74350384L, 0.25300117L,
    -0.04261214L, 0.00427916L, -0.00024846L};
// 9.4.3: f0 = sum c_i (3/x)^i, |eps| < 1.6e-8
static constexpr Coefficients kF0 = {0.79788456L,  -0.00000077L, -0.00552740L,
                                     -0.00009512L, 0.00137237L,  -0.00072805L,
                                     0.00014476L};
// 9.4.3: theta0 = x - 0.78539816 + sum c_i (3/x)^i, |eps| < 7e-8
static constexpr Coefficients kTheta0 = {
    0.0L,         -0.04166397L, -0.00003954L, 0.00262573L,
    -0.00054125L, -0.00029333L, 0.00013558L};
// 9.4.4: J1(x) / x = sum c_i (x/3)^(2i), |eps| < 1.3e-8
static constexpr Coefficients kJ1Small = {
    0.5L,        -0.56249985L, 0.21093573L, -0.03954289L,
    0.00443319L, -0.00031761L, 0.00001109L};
// 9.4.5: x Y1(x) = (2/pi) x ln(x/2) J1(x) + sum c_i (x/3)^(2i),
// |eps| < 1.1e-7
static constexpr Coefficients kY1Small = {-0.6366198L, 0.2212091L, 2.1682709L,
                                          -1.3164827L, 0.3123951L, -0.0400976L,
                                          0.0027873L};
// 9.4.6: f1 = sum c_i (3/x)^i, |eps| < 4e-8
static constexpr Coefficients kF1 = {0.79788456L, 0.00000156L,  0.01659667L,
                                     0.00017105L, -0.00249511L, 0.00113653L,
                                     -0.00020033L};
// 9.4.6: theta1 = x - 2.35619449 + sum c_i (3/x)^i, |eps| < 9e-8
static constexpr Coefficients kTheta1 = {0.0L,         0.12499612L, 0.00005650L,
                                         -0.00637879L, 0.00074348L, 0.00079824L,
                                         -0.00029166L};
// 9.8.1: I0(x) = sum c_i (x/3.75)^(2i), |eps| < 1.6e-7
static constexpr Coefficients kI0Small = {1.0L,       3.5156229L, 3.0899424L,
                                          1.2067492L, 0.2659732L, 0.0360768L,
                                          0.0045813L};
// 9.8.2: x^(1/2) e^-x I0(x) = sum c_i (3.75/x)^i, |eps| < 1.9e-7
static constexpr LongCoefficients kI0Large = {
    0.39894228L,  0.01328592L, 0.00225319L,  -0.00157565L, 0.00916281L,
    -0.02057706L, 0.02635537L, -0.01647633L, 0.00392377L};
// 9.8.3: I1(x) / x = sum c_i (x/3.75)^(2i), |eps| < 8e-9
static constexpr Coefficients kI1Small = {0.5L,        0.87890594L, 0.51498869L,
                                          0.15084934L, 0.02658733L, 0.00301532L,
                                          0.00032411L};
// 9.8.4: x^(1/2) e^-x I1(x) = sum c_i (3.75/x)^i, |eps| < 2.2e-7
static constexpr LongCoefficients kI1Large = {
    0.39894228L, -0.03988024L, -0.00362018L, 0.00163801L, -0.01031555L,
    0.02282967L, -0.02895312L, 0.01787654L,  -0.00420059L};
// 9.8.5: K0(x) = -ln(x/2) I0(x) + sum c_i (x/2)^(2i), |eps| < 1e-8
static constexpr Coefficients kK0Small = {
    -0.57721566L, 0.42278420L, 0.23069756L, 0.03488590L,
    0.00262698L,  0.00010750L, 0.00000740L};
// 9.8.6: x^(1/2) e^x K0(x) = sum c_i (2/x)^i, |eps| < 1.9e-7
static constexpr Coefficients kK0Large = {
    1.25331414L, -0.07832358L, 0.02189568L, -0.01062446L,
    0.00587872L, -0.00251540L, 0.00053208L};
// 9.8.7: x K1(x) = x ln(x/2) I1(x) + sum c_i (x/2)^(2i), |eps| < 8e-9
static constexpr Coefficients kK1Small = {
    1.0L,         0.15443144L,  -0.67278579L, -0.18156897L,
    -0.01919402L, -0.00110404L, -0.00004686L};
// 9.8.8: x^(1/2) e^x K1(x) = sum c_i (2/x)^i, |eps| < 2.2e-7
static constexpr Coefficients kK1Large = {
    1.25331414L,  0.23498619L, -0.03655620L, 0.01504268L,
    -0.00780353L, 0.00325614L, -0.00068245L};

// Help contexts of the functions' pages, shown with error 226.
static constexpr std::int32_t kHelpJ0 = 94;
static constexpr std::int32_t kHelpY0 = 98;
static constexpr std::int32_t kHelpJ1 = 95;
static constexpr std::int32_t kHelpY1 = 99;
static constexpr std::int32_t kHelpI0 = 92;
static constexpr std::int32_t kHelpK0 = 96;
static constexpr std::int32_t kHelpI1 = 93;
static constexpr std::int32_t kHelpK1 = 97;

// sum c_i t^i
template <std::size_t N>
static Real PolynomialInT(const std::array<Real, N>& c, Real t) {
  Real sum = 0.0L;
  for (std::size_t i = N; i-- > 0;) sum = sum * t + c[i];
  return sum;
}

static Real DomainError(const char* name, std::int32_t help_context) {
  SetError(kErrFunctionArgRange, name);
  ErrorState().NextHelpContext = help_context;
  return -1.0L;
}

// 9.4.3 and 9.4.6: x^(-1/2) f(3/x) times cos or sin of theta(3/x).
static Real JYAsymptotic(const Coefficients& f, const Coefficients& theta,
                         Real phase, Real x, bool use_sin) {
  const Real t = kJYRange / x;
  const Real angle = x - phase + PolynomialInT(theta, t);
  const Real trig = use_sin ? std::sin(angle) : std::cos(angle);
  return PolynomialInT(f, t) * trig / std::sqrt(x);
}

// 9.8.2 and 9.8.4: I = P(3.75/x) / (x^(1/2) e^-x); e^-x is 0 beyond
// x = 10000, which makes the quotient a division by zero.
static Real IAsymptotic(const LongCoefficients& c, Real x) {
  const Real denominator = std::sqrt(x) * SafeExp(-x);
  if (denominator == 0.0L) {
    SetError(kErrDivideByZeroFault);
    return 1.0L;
  }
  return PolynomialInT(c, kIRange / x) / denominator;
}

// 9.8.6 and 9.8.8: K = P(2/x) / (x^(1/2) e^x).
static Real KAsymptotic(const Coefficients& c, Real x) {
  if (x > kKZeroBeyond) return 0.0L;
  return PolynomialInT(c, kKRange / x) / (std::sqrt(x) * SafeExp(x));
}

static Real Square(Real x) { return x * x; }

}  // namespace kyv

kyv::Real kyv::BesselJ0(Real x) {
  if (x < -kJYRange) return DomainError("Bessel_J0", kHelpJ0);
  if (x <= kJYRange) return PolynomialInT(kJ0Small, Square(x / kJYRange));
  return JYAsymptotic(kF0, kTheta0, kQuarterPi, x, /*use_sin=*/false);
}

kyv::Real kyv::BesselY0(Real x) {
  if (x <= 0.0L) return DomainError("Bessel_Y0", kHelpY0);
  if (x <= kJYRange) {
    return kTwoOverPiReal * std::log(x / 2.0L) * BesselJ0(x) +
           PolynomialInT(kY0Small, Square(x / kJYRange));
  }
  return JYAsymptotic(kF0, kTheta0, kQuarterPi, x, /*use_sin=*/true);
}

kyv::Real kyv::BesselJ1(Real x) {
  if (x < -kJYRange) return DomainError("Bessel_J1", kHelpJ1);
  if (x <= kJYRange) return x * PolynomialInT(kJ1Small, Square(x / kJYRange));
  return JYAsymptotic(kF1, kTheta1, kThreeQuarterPi, x, /*use_sin=*/false);
}

kyv::Real kyv::BesselY1(Real x) {
  if (x <= 0.0L) return DomainError("Bessel_Y1", kHelpY1);
  if (x <= kJYRange) {
    return (kTwoOverPiReal * x * std::log(x / 2.0L) * BesselJ1(x) +
            PolynomialInT(kY1Small, Square(x / kJYRange))) /
           x;
  }
  return JYAsymptotic(kF1, kTheta1, kThreeQuarterPi, x, /*use_sin=*/true);
}

kyv::Real kyv::BesselI0(Real x) {
  if (x < -kIRange) return DomainError("Bessel_I0", kHelpI0);
  if (x <= kIRange) return PolynomialInT(kI0Small, Square(x / kIRange));
  return IAsymptotic(kI0Large, x);
}

kyv::Real kyv::BesselI1(Real x) {
  if (x < -kIRange) return DomainError("Bessel_I1", kHelpI1);
  if (x <= kIRange) return x * PolynomialInT(kI1Small, Square(x / kIRange));
  return IAsymptotic(kI1Large, x);
}

kyv::Real kyv::BesselK0(Real x) {
  if (x <= 0.0L) return DomainError("Bessel_K0", kHelpK0);
  if (x <= kKRange) {
    return -std::log(x / 2.0L) * BesselI0(x) +
           PolynomialInT(kK0Small, Square(x / kKRange));
  }
  return KAsymptotic(kK0Large, x);
}

kyv::Real kyv::BesselK1(Real x) {
  if (x <= 0.0L) return DomainError("Bessel_K1", kHelpK1);
  if (x <= kKRange) {
    return (x * std::log(x / 2.0L) * BesselI1(x) +
            PolynomialInT(kK1Small, Square(x / kKRange))) /
           x;
  }
  return KAsymptotic(kK1Large, x);
}
