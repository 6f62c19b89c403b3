// Extended80Test.cpp - the 10-byte extended codec against bytes known from
// the x87 format (sign bit, 15-bit exponent biased by 16383, 64-bit mantissa
// with an explicit integer bit, least significant byte first).
#include "platform/Extended80.h"

#include "platform/Real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

struct BytesCase {
  const char* name;
  Real value;
  // Stored order: bytes 0 to 7 are the mantissa and bytes 8 and 9 the exponent, with the sign in
  // the top bit of byte 9.
  ExtendedBytes bytes;
};

TEST(Extended80, PacksToKnownBytes) {
  // Worked example: minus two is -1.0 * 2^1, so the exponent is 16383 + 1 = 0x4000, the sign bit
  // makes it 0xC000, and it is stored as 00 C0. The mantissa 1.0 is just the integer bit, the 0x80
  // in byte 7.
  const BytesCase cases[] = {
      // The sentinels as every file stores them.
      {"no-value sentinel",
       kNoValue,
       {0x72, 0x50, 0x17, 0x77, 0x18, 0x75, 0x9D, 0xA7, 0xE3, 0x73}},
      {"not-set sentinel",
       kNotSet,
       {0xC7, 0x79, 0x07, 0xEA, 0xE3, 0x1B, 0x3C, 0xA4, 0x12, 0xB3}},
      {"one", 1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"minus two", -2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      // 0.1 = 0xCCCCCCCCCCCCCCCC.CC.. * 2^-67, rounded up in the last bit.
      {"one tenth",
       0.1L,
       {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {"zero", 0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"negative zero", -0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"smallest denormal",
       std::numeric_limits<Real>::denorm_min(),
       {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"largest finite",
       std::numeric_limits<Real>::max(),
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
      {"infinity",
       std::numeric_limits<Real>::infinity(),
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PackExtended(c.value), c.bytes);
    const Real back = UnpackExtended(c.bytes);
    EXPECT_EQ(back, c.value);
    // Zero and negative zero compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

TEST(Extended80, SentinelLiteralsMatchTheirConstants) {
  // The spelled literals must give the very values files compare against.
  EXPECT_EQ(PackExtended(9.99e3998L), PackExtended(kNoValue));
  // The L suffix matters: as a double this literal is far below the smallest denormal, about
  // 4.9e-324, and would shrink to negative zero.
  EXPECT_EQ(PackExtended(-9.99999e-997L), PackExtended(kNotSet));
}

TEST(Extended80, RoundTripsEveryKindOfValue) {
  struct Case {
    const char* name;
    Real value;
  };
  // Denormals have exponent 0 and a clear integer bit, so a codec that always set that bit would
  // change them. The value -1e-4000 would be lost if the codec passed through double.
  const Case cases[] = {
      {"negative zero", -0.0L},
      {"denormal", 3 * std::numeric_limits<Real>::denorm_min()},
      {"largest denormal", std::numeric_limits<Real>::min() -
                               std::numeric_limits<Real>::denorm_min()},
      {"program infinity", kInfinity},
      {"beyond double, negative", -1e-4000L},
      {"pi to 64 bits", 3.14159265358979323846264338327950288L},
      {"minus infinity", -std::numeric_limits<Real>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real back = UnpackExtended(PackExtended(c.value));
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

// NaN is unequal even to itself, hence isnan and no comparison of values; which NaN bits come back
// is left open.
TEST(Extended80, NanStaysNan) {
  const Real back =
      UnpackExtended(PackExtended(std::numeric_limits<Real>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(back));
}

TEST(Extended80, ReadsOnlyTheFirstTenBytes) {
  // The first ten bytes are minus two. The extra 12 34 would be taken for the exponent if the
  // codec counted from the end.
  const std::vector<std::uint8_t> bytes = {0, 0,    0,    0,    0,    0,
                                           0, 0x80, 0x00, 0xC0, 0x12, 0x34};
  EXPECT_EQ(UnpackExtended(bytes), -2.0L);
}

}  // namespace
}  // namespace kyv
