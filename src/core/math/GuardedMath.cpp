// GuardedMath.cpp - guarded elementary functions and the secant step.
#include "core/math/GuardedMath.h"

#include <cmath>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "platform/FpGuard.h"

namespace kyv {

// Wraps elementary functions so that bad arguments yield a fixed value instead of a NaN or
// infinity in the guarded cases. SafeLn, SafeSqrt, SafeExp and TryExp record an error number and
// return 1, so callers must look at the error state, not the result. PowerReal returns 0 without
// an error, and Log10 has no check of its own.
inline constexpr Real kExpArgLimit = 10000.0L;
// An angle within this distance of -pi is folded to +pi.
inline constexpr Real kMinusPiTolerance = 1e-7L;
// Rounded, but off from pi by far less than the tolerance above.
inline constexpr Real kPiApprox = 3.14159265359L;

Real PowerReal(Real base, Real exponent) {
  if (base <= 0.0L) return 0.0L;
  return std::exp(exponent * std::log(base));
}

Real SafeLn(Real x) {
  if (x > 0.0L) return std::log(x);
  SetErrorNumber(kErrLogDomain);
  return 1.0L;
}

Real SafeExp(Real x) {
  if (x < -kExpArgLimit) return 0.0L;
  // A NaN fails both comparisons and so ends in the error branch below.
  if (x <= kExpArgLimit) return std::exp(x);
  ErrorState().MessageArgs[0] =
      CutText(FormatValue(DecForm{DecStyle::Auto, 4}, x), kMessageArgCapacity);
  SetErrorNumber(kErrExpTooLarge);
  return 1.0L;
}

Real IntPower(Real x, std::int32_t n) {
  Real result = 1.0L;
  for (std::int32_t i = 0; i < n; ++i) result *= x;
  for (std::int32_t i = 0; i > n; --i) result /= x;
  return result;
}

Real SafeSqrt(Real x) {
  if (x >= 0.0L) return std::sqrt(x);
  SetErrorNumber(kErrSqrtDomain);
  return 1.0L;
}

Real TryExp(Real x) {
  FpGuard guard;
  const Real result = std::exp(x);
  if (guard.Overflowed() || guard.Invalid() || std::isnan(result)) {
    SetErrorNumber(kErrInvalidOperation);
    return 1.0L;
  }
  return result;
}

std::int32_t SignOf(std::int32_t n) { return n < 0 ? -1 : 1; }

// With a NaN operand the comparison is false and `a` is returned, here and in MaxExt.
Real MinExt(Real a, Real b) { return a > b ? b : a; }

Real MaxExt(Real a, Real b) { return b >= a ? b : a; }

// Documents rely on the numbers this divisor gives, so it stays the
// 8-digit value rather than ln 10 = 2.302585093...
inline constexpr Real kLn10Approx = 2.3025851L;

Real Log10(Real x) { return std::log(x) / kLn10Approx; }

void RectToPolar(Real& r, Real& angle, Real x, Real y) {
  angle = std::atan2(y, x);
  // atan2 gives -pi for a negative x with y = -0.0; folding keeps points on that axis at one
  // angle.
  if (angle + kPiApprox < kMinusPiTolerance) angle = std::fabs(angle);
  r = std::sqrt(x * x + y * y);
}

void PolarToRect(Real& x, Real& y, Real r, Real angle) {
  x = r * std::cos(angle);
  y = r * std::sin(angle);
}

void SwapInt(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

void SwapSmallInt(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

}  // namespace kyv
