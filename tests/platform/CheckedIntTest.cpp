// CheckedIntTest.cpp - rounding half to even and the range checks of the
// Real-to-integer conversion.
#include "platform/CheckedInt.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace kyv {
namespace KYV_TEST_UID {

// Passed as lo and hi these leave just the limits of the result type, so the rounding cases aren't
// cut off by a narrower range.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// 2^62: here the spacing of 64-bit-mantissa values is exactly 0.5.
constexpr Real kTwoTo62 = 4611686018427387904.0L;

struct RoundCase {
  const char* name;
  Real x;
  // Both bounds are inclusive and apply to the rounded integer.
  std::int64_t lo;
  std::int64_t hi;
  // Empty where the conversion must refuse the value, which keeps a refusal distinct from a result
  // of 0.
  std::optional<std::int64_t> expected;
};

TEST(CheckedInt, RoundsHalfToEven) {
  // A tie goes to the even neighbour whatever the sign, so 2.5 gives 2 and 3.5 gives 4. At 2^62 +
  // 0.5 the neighbours end in 904 and 905 and the even 904 wins; at 2^62 + 1.5 they end in 905 and
  // 906, giving 906. The last two cases show that both ends of int64 are themselves accepted.
  const RoundCase cases[] = {
      {"2.5 down to even", 2.5L, kInt64Min, kInt64Max, 2},
      {"3.5 up to even", 3.5L, kInt64Min, kInt64Max, 4},
      {"-2.5 up to even", -2.5L, kInt64Min, kInt64Max, -2},
      {"-3.5 down to even", -3.5L, kInt64Min, kInt64Max, -4},
      {"0.5 to zero", 0.5L, kInt64Min, kInt64Max, 0},
      {"-0.5 to zero", -0.5L, kInt64Min, kInt64Max, 0},
      {"just below a half", 2.4999999L, kInt64Min, kInt64Max, 2},
      {"just above a half", 2.5000001L, kInt64Min, kInt64Max, 3},
      {"negative just past a half", -7.5000001L, kInt64Min, kInt64Max, -8},
      {"whole value", 17.0L, kInt64Min, kInt64Max, 17},
      // floor(x + 0.5) gets this wrong: the sum rounds up to 1.
      {"largest value below a half", std::nextafter(0.5L, 0.0L), kInt64Min,
       kInt64Max, 0},
      {"denormal", std::numeric_limits<Real>::denorm_min(), kInt64Min,
       kInt64Max, 0},
      // A double would have rounded these before we see them.
      {"2^62 + 0.5 down to even", kTwoTo62 + 0.5L, kInt64Min, kInt64Max,
       4611686018427387904},
      {"2^62 + 1.5 up to even", kTwoTo62 + 1.5L, kInt64Min, kInt64Max,
       4611686018427387906},
      {"largest int64", 9223372036854775807.0L, kInt64Min, kInt64Max,
       kInt64Max},
      {"smallest int64", -9223372036854775808.0L, kInt64Min, kInt64Max,
       kInt64Min},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundToInt(c.x, c.lo, c.hi), c.expected);
  }
}

// Checking x itself against the bounds would give other answers: 10.4 and 10.5 lie above 10 but
// round to 10 and are accepted, while 10.6 becomes 11 and is refused. At the lower end 0.5 becomes
// 0, below 1, and 0.5000001 becomes 1.
TEST(CheckedInt, ChecksRangeAfterRounding) {
  // With lo above hi, as in 4 to 3, no integer qualifies and the result is empty. 2^63 is one more
  // than the largest int64, so it must be refused before any cast.
  const RoundCase cases[] = {
      {"rounds down into range", 10.4L, 1, 10, 10},
      {"tie rounds down to even into range", 10.5L, 1, 10, 10},
      {"rounds up out of range", 10.6L, 1, 10, std::nullopt},
      {"tie rounds up to even below lo", 0.5L, 1, 10, std::nullopt},
      {"tie rounds up to even at lo", 0.5000001L, 1, 10, 1},
      {"negative tie rounds to lo", -1.5L, -2, -1, -2},
      {"just below lo", -2.6L, -2, -1, std::nullopt},
      {"empty range", 3.0L, 4, 3, std::nullopt},
      {"2^63 exceeds int64", 9223372036854775808.0L, kInt64Min, kInt64Max,
       std::nullopt},
      {"below smallest int64", -9223372036854775810.0L, kInt64Min, kInt64Max,
       std::nullopt},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundToInt(c.x, c.lo, c.hi), c.expected);
  }
}

// The finite values here matter as much as NaN and the infinities: 1e4000 is an ordinary Real,
// though a double can't hold it, and must be refused for its size.
TEST(CheckedInt, RejectsValuesWithNoInteger) {
  struct Case {
    const char* name;
    Real x;
  };
  const Case cases[] = {
      {"quiet NaN", std::numeric_limits<Real>::quiet_NaN()},
      {"negative NaN", -std::numeric_limits<Real>::quiet_NaN()},
      {"plus infinity", std::numeric_limits<Real>::infinity()},
      {"minus infinity", -std::numeric_limits<Real>::infinity()},
      {"beyond any double", 1e4000L},
      {"negative beyond any double", -1e4000L},
      {"no-value sentinel", kNoValue},
      {"largest Real", std::numeric_limits<Real>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An out-of-range cast to an integer would raise the invalid flag.
    std::feclearexcept(FE_INVALID);
    const auto wide = RoundToInt(c.x, kInt64Min, kInt64Max);
    const auto narrow = RoundToInt32(c.x);
    // Read before the expectations, so that floating-point work in the test framework can't affect
    // it. The flag stays set once raised, so one look covers both calls above.
    const bool invalid_raised = std::fetestexcept(FE_INVALID) != 0;
    EXPECT_EQ(wide, std::nullopt);
    EXPECT_EQ(narrow, std::nullopt);
    EXPECT_FALSE(invalid_raised);
  }
}

// Half to even makes the two ends differ. 2147483647.5 ties to the even 2147483648, which is out
// of range, while -2147483648.5 ties to the even -2147483648, which is the smallest int32 and is
// accepted. Just past that tie, -2147483648.6 rounds to -2147483649 and is refused.
TEST(CheckedInt, Int32CoversExactlyItsRange) {
  struct Case {
    const char* name;
    Real x;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"ordinary", -41.7L, -42},
      {"tie to even", 6.5L, 6},
      {"largest", 2147483647.4L, kInt32Max},
      {"tie past largest", 2147483647.5L, std::nullopt},
      {"smallest by tie to even", -2147483648.5L, kInt32Min},
      {"past smallest", -2147483648.6L, std::nullopt},
      {"NaN", std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundToInt32(c.x), c.expected);
  }
}

}  // namespace
}  // namespace kyv
