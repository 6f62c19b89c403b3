// GuardedMathTest.cpp - guarded elementary functions.
#include "core/math/GuardedMath.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kyv {
namespace KYV_TEST_UID {

using GuardedMathTest = CoreTest;

// A few ulps of Real: the functions are single library calls.
constexpr Real kTol = 8 * std::numeric_limits<Real>::epsilon();
// sqrt(2) and pi to 21 digits, from published tables.
constexpr Real kSqrt2 = 1.41421356237309504880L;
constexpr Real kPi = 3.14159265358979323846L;

TEST_F(GuardedMathTest, DomainErrorsGiveOneAndTheirNumber) {
  struct DomainCase {
    const char* name;
    Real (*fn)(Real);
    Real x;
    Real expected;
    int error;
  };
  // A domain error returns 1, not 0 or NaN, so a caller can tell it from a real result only by the
  // error number. The edges matter: sqrt(0) is valid, an exp argument below the floor quietly
  // gives 0, and overflow in TryExp is 317 where SafeExp reports 323.
  const DomainCase cases[] = {
      {"ln of zero", SafeLn, 0.0L, 1.0L, 6},
      {"ln of negative", SafeLn, -3.0L, 1.0L, 6},
      {"ln of e^2", SafeLn, 7.38905609893064951876L, 2.0L, 0},
      {"sqrt of tiny negative", SafeSqrt, -1e-30L, 1.0L, 8},
      {"sqrt of zero", SafeSqrt, 0.0L, 0.0L, 0},
      {"sqrt of 2", SafeSqrt, 2.0L, kSqrt2, 0},
      {"exp just below the floor", SafeExp, -10000.5L, 0.0L, 0},
      {"exp overflow in TryExp", TryExp, 20000.0L, 1.0L, 317},
      {"exp of 1 in TryExp", TryExp, 1.0L, 2.71828182845904523536L, 0},
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, as a number left by the row before would spoil those that expect 0.
    G().ErrorNo = 0;
    EXPECT_NEAR(c.fn(c.x), c.expected, kTol * 3);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

// The newest error wins: the pending 323 is replaced by 8. Code that needs the earlier number has
// to read it before the next guarded call.
TEST_F(GuardedMathTest, GuardedRoutinesOverwriteAPendingError) {
  G().ErrorNo = 323;
  SafeSqrt(-1.0L);
  EXPECT_EQ(G().ErrorNo, 8);
}

TEST_F(GuardedMathTest, SafeExpEvaluatesUpToItsLimits) {
  // exp(+-10000) are representable in the 80-bit format.
  const Real high = SafeExp(10000.0L);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(std::log10(high), 4342.944819032518L, 1e-9L);
  const Real low = SafeExp(-10000.0L);
  EXPECT_GT(low, 0.0L);
  EXPECT_NEAR(std::log10(low), -4342.944819032518L, 1e-9L);
}

TEST_F(GuardedMathTest, SafeExpOverflowNamesTheArgument) {
  EXPECT_EQ(SafeExp(20000.0L), 1.0L);
  EXPECT_EQ(G().ErrorNo, 323);
  EXPECT_EQ(G().MessageArgs[0], "20000");
}

TEST_F(GuardedMathTest, PowersAndSmallRoutines) {
  EXPECT_EQ(PowerReal(0.0L, 2.0L), 0.0L);
  // A negative base gives 0 even where a real root exists, here -2, and the check below shows that
  // no error is raised.
  EXPECT_EQ(PowerReal(-8.0L, 1.0L / 3.0L), 0.0L);
  EXPECT_NEAR(PowerReal(2.0L, 0.5L), kSqrt2, kTol);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(IntPower(2.0L, -3), 0.125L);
  EXPECT_EQ(IntPower(-2.0L, 3), -8.0L);
  EXPECT_EQ(IntPower(0.0L, 0), 1.0L);
  EXPECT_EQ(MaxExt(2.5L, 2.5L), 2.5L);
  EXPECT_EQ(MinExt(2.5L, 2.5L), 2.5L);
  EXPECT_EQ(MinExt(3.0L, -1.0L), -1.0L);
  EXPECT_EQ(MaxExt(3.0L, -1.0L), 3.0L);
  // Zero counts as positive, so the sign is never 0 and can be used as a factor.
  EXPECT_EQ(SignOf(0), 1);
  EXPECT_EQ(SignOf(-7), -1);
  // The 8-digit divisor 2.3025851 exceeds ln 10 by 7e-9, so Log10(1000) is
  // 3 * ln 10 / 2.3025851, about 9e-9 below 3.
  EXPECT_NEAR(Log10(1000.0L), 3.0L * 2.30258509299404568402L / 2.3025851L,
              kTol * 8);
  // This lower bound fails if an exact base-10 logarithm is put in place of the rounded divisor.
  EXPECT_GT(std::fabs(Log10(1000.0L) - 3.0L), 5e-9L);
}

TEST_F(GuardedMathTest, PolarFormFoldsMinusPiToPlusPi) {
  Real r = 0.0L;
  Real angle = 0.0L;
  // With y = -0.0 and x = -1, atan2 gives -pi; the expected angle is +pi.
  RectToPolar(r, angle, -1.0L, -0.0L);
  EXPECT_NEAR(angle, kPi, kTol * 4);
  EXPECT_EQ(r, 1.0L);
  RectToPolar(r, angle, 3.0L, -4.0L);
  EXPECT_EQ(r, 5.0L);
  EXPECT_NEAR(angle, -0.927295218001612232429L, kTol * 4);
  Real x = 0.0L;
  Real y = 0.0L;
  // Feeds back the r and angle of the 3-4-5 triangle, so both conversions must share one angle
  // convention.
  PolarToRect(x, y, r, angle);
  EXPECT_NEAR(x, 3.0L, kTol * 8);
  EXPECT_NEAR(y, -4.0L, kTol * 8);
}

}  // namespace
}  // namespace kyv
