// AxisScaleRulesTest.cpp - the steps the axis range choosers share, on
// values worked by hand: the decimal step of a span, the digits of a tick
// interval, the tick count by divisors, decade limits, and outward
// rounding that must end where a step no longer moves a limit.
#include "plots/model/AxisScaleRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace kyv {
namespace KYV_TEST_UID {

// Steps and decades are powers of ten halved or fifthed: within a few
// ulps of Real.
constexpr Real kRelTol = 1e-17L;

TEST(AxisScaleRules, DecimalStepOfASpan) {
  struct Case {
    const char* name;
    Real span;
    Real step;
    std::int32_t exponent;
  };
  const Case cases[] = {
      {"a fifth: 0.012 takes 0.02", 0.012L, 0.02L, -1},
      {"a half equal to the span is not taken: 0.05 keeps 0.1", 0.05L, 0.1L,
       -1},
      {"a half: 0.004 takes 0.005", 0.004L, 0.005L, -2},
      {"below 1 truncates to 10^0: 0.9 takes 1", 0.9L, 1.0L, 0},
      {"0.15 takes a fifth of 1", 0.15L, 0.2L, 0},
      {"8.4 takes 1", 8.4L, 1.0L, 0},
      {"150 takes 100", 150.0L, 100.0L, 2},
      {"a whole decade: 1000 takes 1000", 1000.0L, 1000.0L, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t e = 99;
    EXPECT_NEAR(DecimalStep(c.span, e), c.step, kRelTol * c.step);
    EXPECT_EQ(e, c.exponent);
  }
}

TEST(AxisScaleRules, DigitsOfATickInterval) {
  struct Case {
    Real interval;
    std::int32_t digits;
  };
  const Case cases[] = {{0.2L, 2}, {2.0L, 1}, {20.0L, 0}, {0.001L, 4},
                        {1.0L, 1}, {200.0L, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.interval));
    EXPECT_EQ(DigitsFromSpan(c.interval), c.digits);
  }
}

TEST(AxisScaleRules, TickCountByDivisors) {
  struct Case {
    const char* name;
    Real min, max, step;
    std::int32_t ticks;
  };
  const Case cases[] = {
      {"80 tenths: 8", 0.0L, 8.0L, 1.0L, 8},
      {"10: 5 (9, 8, 7, 6 do not divide)", 0.0L, 1.0L, 1.0L, 5},
      {"90: 9", 0.0L, 0.9L, 0.1L, 9},
      {"77.7: none divides", 0.13L, 7.9L, 1.0L, 5},
      {"3e-5 scaled up to 30: 6", 0.0L, 3.0L, 1e5L, 6},
      {"no range", 5.0L, 5.0L, 1.0L, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TickCountByDivisors(c.min, c.max, c.step), c.ticks);
  }
}

TEST(AxisScaleRules, DecadeLimits) {
  struct Case {
    const char* name;
    Real data_min, data_max;
    Real min, max;
  };
  const Case cases[] = {
      {"3..50", 3.0L, 50.0L, 1.0L, 100.0L},
      {"decades themselves", 10.0L, 1000.0L, 1.0L, 10000.0L},
      {"below 1", 0.002L, 0.03L, 0.001L, 0.1L},
      {"minimum 0 runs to the floor", 0.0L, 50.0L, 1e-99L, 100.0L},
      {"negative minimum runs to the floor", -4.0L, 0.5L, 1e-99L, 1.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Real min = -1.0L;
    Real max = -1.0L;
    DecadeLimits(c.data_min, c.data_max, min, max);
    EXPECT_NEAR(min, c.min, 1e-15L * c.min);
    EXPECT_NEAR(max, c.max, 1e-15L * c.max);
  }
}

TEST(AxisScaleRules, OutwardRounding) {
  Real min = 0.3L;
  Real max = 8.7L;
  RoundOutward(1.0L, 0.3L, 8.7L, min, max);
  EXPECT_EQ(min, 0.0L);
  EXPECT_EQ(max, 9.0L);
  min = -8.0L;
  max = -2.0L;
  RoundOutward(1.0L, -8.0L, -2.0L, min, max);
  EXPECT_EQ(min, -8.0L);
  EXPECT_EQ(max, -1.0L);
  // Steps of 1 near 3e25 move nothing (the spacing there is 2^21); the
  // loops must end all the same.
  min = 3e25L;
  max = 3e25L;
  RoundOutward(1.0L, 3e25L - 1e7L, 3e25L + 1e7L, min, max);
  EXPECT_EQ(min, 3e25L);
  EXPECT_EQ(max, 3e25L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
