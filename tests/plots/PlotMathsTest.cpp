// PlotMathsTest.cpp - nice axis scales against cases worked by hand and
// against the classic 1-2-5 rule, and the plots' guarded logarithm and
// power.
#include "plots/model/PlotMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Limits and steps are sums and products of a few exact decimals.
constexpr double kScaleTol = 1e-12;

TEST(NiceAxisScale, WorkedCases) {
  struct Case {
    const char* name;
    int n;
    Real lo, hi;
    Real min, step, max;
    bool trivial;
  };
  const Case cases[] = {
      {"raw step 1.88 takes 2", 6, 0.3L, 9.7L, 0.0L, 2.0L, 10.0L, false},
      {"raw step 2.775 takes 5, centred", 5, -3.2L, 7.9L, -10.0L, 5.0L, 10.0L,
       false},
      {"flat positive: 0 to 5", 5, 5.0L, 5.0L, 0.0L, 2.0L, 8.0L, false},
      {"flat negative: 0 to 1", 5, -2.0L, -2.0L, 0.0L, 0.5L, 2.0L, false},
      {"negative data end at 0", 4, -5.0L, -1.0L, -6.0L, 2.0L, 0.0L, false},
      {"Hi left outside", 4, -7.0L, -1.0L, -8.0L, 2.0L, -2.0L, false},
      {"Lo above Hi", 6, 3.0L, 1.0L, 3.0L, -0.4L, 1.0L, true},
      {"one tick", 1, 3.0L, 8.0L, 3.0L, 1.0L, 8.0L, true},
      {"infinite range", 5, 0.0L, INFINITY, 0.0L, INFINITY, INFINITY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Real lo = -99.0L, step = -99.0L, hi = -99.0L;
    bool trivial = !c.trivial;
    NiceAxisScale(c.n, c.lo, c.hi, lo, step, hi, trivial);
    EXPECT_EQ(trivial, c.trivial);
    if (std::isinf(c.hi)) continue;
    EXPECT_NEAR(static_cast<double>(lo), static_cast<double>(c.min), kScaleTol);
    EXPECT_NEAR(static_cast<double>(step), static_cast<double>(c.step),
                kScaleTol);
    EXPECT_NEAR(static_cast<double>(hi), static_cast<double>(c.max), kScaleTol);
  }
}

// The classic nice number: the least of 1, 2, 5 and 10 times a power of ten
// at or above the raw step, found through the decimal logarithm.
Real NiceStepAbove(Real raw) {
  const Real p = std::pow(10.0L, std::floor(std::log10(raw)));
  for (const Real f : {1.0L, 2.0L, 5.0L, 10.0L})
    if (f * p >= raw) return f * p;
  return 10.0L * p;
}

TEST(NiceAxisScale, AgreesWithTheOneTwoFiveRule) {
  std::uint64_t seed = 0x2545F4914F6CDD1DULL;  // fixed: the cases repeat
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<Real>(seed % 1000000) / 1000000.0L;
  };
  int checked = 0;
  for (int i = 0; i < 400; ++i) {
    const Real magnitude = std::pow(10.0L, std::floor(next() * 12.0L) - 6.0L);
    Real lo = (next() - 0.5L) * 20.0L * magnitude;
    Real hi = lo + next() * 10.0L * magnitude;
    const int n = 2 + static_cast<int>(next() * 10.0L);
    const Real raw = (hi - lo) / (n - 1);
    const Real mantissa = raw / std::pow(10.0L, std::floor(std::log10(raw)));
    // Away from the slack the routine allows at a factor's edge.
    bool near_edge = false;
    for (const Real f : {1.0L, 2.0L, 5.0L, 10.0L})
      near_edge |= std::fabs(mantissa - f) < 1e-3L;
    if (near_edge || (hi - lo) / std::fabs(hi) <= 1e-5L) continue;
    SCOPED_TRACE("n " + std::to_string(n) + " lo " +
                 std::to_string(static_cast<double>(lo)) + " hi " +
                 std::to_string(static_cast<double>(hi)));
    Real new_min = 0, step = 0, new_max = 0;
    bool trivial = true;
    NiceAxisScale(n, lo, hi, new_min, step, new_max, trivial);
    ASSERT_FALSE(trivial);
    const Real nice = NiceStepAbove(raw);
    EXPECT_NEAR(static_cast<double>(step / nice), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>((new_max - new_min) / step),
                static_cast<double>(n - 1), 1e-9);
    const Real k = new_min / step;
    EXPECT_NEAR(static_cast<double>(k), std::round(static_cast<double>(k)),
                1e-6);
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

TEST(PlotLogarithm, GuardsAndDivisor) {
  // ln 1e-9 / 2.3025851 = -9.00000004...: the divisor is ln 10 to 8 digits.
  EXPECT_EQ(Log10Safe(0.0L), Log10Safe(-5.0L));
  EXPECT_NEAR(static_cast<double>(Log10Safe(0.0L)), -9.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(Log10Safe(1000.0L)), 3.0, 1e-6);
  EXPECT_NE(Log10Safe(1000.0L), 3.0L);
  EXPECT_EQ(PositivePower(2.0L, 0.0L), 0.0L);
  EXPECT_EQ(PositivePower(2.0L, -1.0L), 0.0L);
  EXPECT_NEAR(static_cast<double>(PositivePower(3.0L, 2.0L)), 8.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(PositivePower(-2.0L, 10.0L)), 0.01, 1e-17);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
