// FpGuardTest.cpp - the guard sees overflow, invalid operations and division
// by zero in x87 long double and SSE double arithmetic, and nothing else.
#include "platform/FpGuard.h"

#include "platform/Real.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace kyv {
namespace KYV_TEST_UID {

// volatile operands and results keep the compiler from folding or dropping
// the operation; long double arithmetic runs on the x87 unit.
void LongDoubleOverflow() {
  // The square, 1e8000, is beyond the largest long double, about 1.19e4932.
  volatile Real a = 1e4000L;
  volatile Real r = a * a;
  (void)r;
}
// IEEE arithmetic counts 0/0 as an invalid operation, not as a division by zero; that flag is for
// a finite nonzero number over zero, as in the next function.
void LongDoubleZeroByZero() {
  volatile Real zero = 0.0L;
  volatile Real r = zero / zero;
  (void)r;
}
void LongDoubleOneByZero() {
  volatile Real one = 1.0L;
  volatile Real zero = 0.0L;
  volatile Real r = one / zero;
  (void)r;
}
void LongDoubleInfMinusInf() {
  volatile Real inf = std::numeric_limits<Real>::infinity();
  volatile Real r = inf - inf;
  (void)r;
}
// SSE keeps its flags in a register apart from the x87 status word, so a guard that looked at one
// unit alone would miss faults in the other.
void DoubleOverflow() {
  volatile double a = 1e300;
  volatile double r = a * a;
  (void)r;
}
void DoubleZeroByZero() {
  volatile double zero = 0.0;
  volatile double r = zero / zero;
  (void)r;
}
// One third has no exact binary form, so this raises the inexact flag, which the guard must not
// report.
void CleanArithmetic() {
  volatile Real a = 1.0L;
  volatile Real b = 3.0L;
  volatile Real r = a / b * 7.25L + std::sqrt(b);
  (void)r;
}
// Underflow and inexact are not faults of a calculation.
void LongDoubleUnderflow() {
  volatile Real tiny = 1e-4000L;
  volatile Real r = tiny * tiny;
  (void)r;
}

// Exception flags are sticky and belong to the thread, so without clearing, a fault from one test
// would still be set when the next one starts.
class FpGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { std::feclearexcept(FE_ALL_EXCEPT); }
  void TearDown() override { std::feclearexcept(FE_ALL_EXCEPT); }
};

struct FaultCase {
  const char* name;
  void (*compute)();
  bool overflow;
  bool invalid;
  bool divide_by_zero;
};

constexpr FaultCase kFaultCases[] = {
    {"long double overflow", LongDoubleOverflow, true, false, false},
    {"long double 0/0", LongDoubleZeroByZero, false, true, false},
    {"long double 1/0", LongDoubleOneByZero, false, false, true},
    {"long double inf - inf", LongDoubleInfMinusInf, false, true, false},
    {"double overflow", DoubleOverflow, true, false, false},
    {"double 0/0", DoubleZeroByZero, false, true, false},
    {"clean arithmetic", CleanArithmetic, false, false, false},
    {"underflow is no fault", LongDoubleUnderflow, false, false, false},
};

TEST_F(FpGuardTest, ReportsEachKindOfFault) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    // A fresh guard for each row, made before the calculation, so that no row sees the faults of
    // the one before.
    FpGuard guard;
    c.compute();
    // All answers are read before the first EXPECT, so that nothing the macros run comes between
    // the calculation and the reading.
    const bool overflow = guard.Overflowed();
    const bool invalid = guard.Invalid();
    const bool divide_by_zero = guard.DividedByZero();
    const bool faulted = guard.Faulted();
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(invalid, c.invalid);
    EXPECT_EQ(divide_by_zero, c.divide_by_zero);
    EXPECT_EQ(faulted, c.overflow || c.invalid || c.divide_by_zero);
  }
}

TEST_F(FpGuardTest, IgnoresFaultsRaisedBeforeIt) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    c.compute();
    FpGuard guard;
    EXPECT_FALSE(guard.Faulted());
  }
}

TEST_F(FpGuardTest, ClearForgetsFaults) {
  FpGuard guard;
  LongDoubleOverflow();
  LongDoubleZeroByZero();
  ASSERT_TRUE(guard.Faulted());
  guard.Clear();
  EXPECT_FALSE(guard.Faulted());
  LongDoubleOneByZero();
  // After Clear the guard goes on watching: the new fault shows, and the overflow from before must
  // not come back.
  const bool divide_by_zero = guard.DividedByZero();
  const bool overflow = guard.Overflowed();
  EXPECT_TRUE(divide_by_zero);
  EXPECT_FALSE(overflow);
}

TEST_F(FpGuardTest, DestructorRestoresOuterFlags) {
  LongDoubleOneByZero();
  {
    FpGuard guard;
    LongDoubleOverflow();
    ASSERT_TRUE(guard.Overflowed());
  }
  // The flag from before the guard is back and the overflow raised under it is gone. The mask
  // leaves out inexact, which an overflow also raises.
  const int after = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(after, FE_DIVBYZERO);
}

// The same flag is set before the guard and again under it. The guard hides the old one at first,
// yet the flag must still be set once the guard is gone.
TEST_F(FpGuardTest, DestructorRestoresFlagRaisedAgainInside) {
  LongDoubleZeroByZero();
  {
    FpGuard guard;
    EXPECT_FALSE(guard.Invalid());
    LongDoubleZeroByZero();
  }
  const int after = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(after, FE_INVALID);
}

TEST_F(FpGuardTest, NestedGuardDoesNotHideOuterFault) {
  FpGuard outer;
  LongDoubleOverflow();
  {
    FpGuard inner;
    CleanArithmetic();
    // The outer overflow is still pending here, but the inner guard starts from clear flags. Its
    // destructor puts the overflow back, which is how the outer guard still finds it below.
    EXPECT_FALSE(inner.Faulted());
  }
  EXPECT_TRUE(outer.Overflowed());
}

}  // namespace
}  // namespace kyv
