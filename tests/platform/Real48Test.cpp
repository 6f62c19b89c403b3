// Real48Test.cpp - the 6-byte real of old documents against values worked
// out by hand from its definition: exponent byte biased by 129, 39-bit
// fraction below an implied 1, sign in the top bit of the last byte.
#include "platform/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/BinaryIO.h"

namespace kyv {
namespace KYV_TEST_UID {

struct Real48Case {
  Real value;
  Real48Bytes bytes;
};

// 1.0 = 2^0; -2.5 = -2^1 * 1.25 (fraction 0.25 = bit 37, 0x20 in byte 5);
// 10 = 2^3 * 1.25; 0.75 = 2^-1 * 1.5; 1 + 2^-39 sets the lowest bit.
constexpr Real48Case kCases[] = {
    {0.0L, {0x00, 0, 0, 0, 0, 0}},
    {1.0L, {0x81, 0, 0, 0, 0, 0}},
    {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
    {-2.5L, {0x82, 0, 0, 0, 0, 0xA0}},
    {10.0L, {0x84, 0, 0, 0, 0, 0x20}},
    {0.75L, {0x80, 0, 0, 0, 0, 0x40}},
    {1.0L + 0x1p-39L, {0x81, 0x01, 0, 0, 0, 0}},
};

TEST(Real48Test, HandWorkedValuesDecodeAndEncodeExactly) {
  for (const Real48Case& c : kCases) {
    EXPECT_EQ(UnpackReal48(c.bytes), c.value) << static_cast<double>(c.value);
    EXPECT_EQ(PackReal48(c.value), c.bytes) << static_cast<double>(c.value);
  }
}

TEST(Real48Test, EncodingRoundsAndClampsToTheFormat) {
  // 1 + 2^-40 lies halfway between two neighbours: to even, that is 1.
  EXPECT_EQ(UnpackReal48(PackReal48(1.0L + 0x1p-40L)), 1.0L);
  // 0.1 = 2^-4 * 1.6: within half a unit of 2^-43.
  EXPECT_LE(std::fabs(UnpackReal48(PackReal48(0.1L)) - 0.1L), 0x1p-44L);
  // Below 2^-128 nothing is left; beyond 2^127 the largest magnitude.
  EXPECT_EQ(PackReal48(0x1p-140L), Real48Bytes{});
  const Real48Bytes big = PackReal48(-0x1p200L);
  EXPECT_EQ(big[0], 0xFF);
  EXPECT_EQ(big[5], 0xFF);
  EXPECT_EQ(PackReal48(std::numeric_limits<Real>::quiet_NaN()), Real48Bytes{});
}

TEST(Real48Test, ReaderAndWriterUseTheCodec) {
  ByteWriter w;
  w.PutReal48(-2.5L);
  w.PutSingle(0.375L);
  ByteReader r(w.bytes());
  EXPECT_EQ(r.GetReal48(), -2.5L);
  EXPECT_EQ(r.GetSingle(), 0.375L);
  EXPECT_EQ(r.GetReal48(), 0.0L);  // past the end
  EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace kyv
