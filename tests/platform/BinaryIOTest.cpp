// BinaryIOTest.cpp - byte layout of the packed little-endian fields and the
// failure rules of the bounds-checked reader.
#include "platform/BinaryIO.h"

#include "platform/Real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// Expected layouts follow from two's complement, least significant byte
// first; 16-bit fields clamp to [-32768, 32767].
struct IntCase {
  const char* name;
  // Held in 32 bits even for the 16-bit cases, so that values outside the field's range, such as
  // 40000, can be handed to the writer.
  std::int32_t written;
  Bytes bytes;
  // Differs from the value written where the field clamps: 40000 goes in and 32767 comes back.
  std::int32_t read_back;
};

// Checks the bytes as well as the value read back, because a writer and a reader that shared the
// same wrong byte order would still agree with each other.
TEST(BinaryIO, I16IsLittleEndianAndSaturates) {
  // The values beyond the range tell clamping from plain truncation. The low 16 bits of 65536 are
  // zero, so truncation would store 0, and 40000 (0x9C40) would come back as -25536.
  const IntCase cases[] = {
      {"one", 1, {0x01, 0x00}, 1},
      {"byte order", 0x1234, {0x34, 0x12}, 0x1234},
      {"minus one", -1, {0xFF, 0xFF}, -1},
      {"largest", 32767, {0xFF, 0x7F}, 32767},
      {"smallest", -32768, {0x00, 0x80}, -32768},
      {"saturates above", 40000, {0xFF, 0x7F}, 32767},
      {"saturates below", -40000, {0x00, 0x80}, -32768},
      {"saturates from int32 max",
       std::numeric_limits<std::int32_t>::max(),
       {0xFF, 0x7F},
       32767},
      {"no wrap at 65536", 65536, {0xFF, 0x7F}, 32767},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter writer;
    writer.PutI16(c.written);
    EXPECT_EQ(writer.bytes(), c.bytes);
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.GetI16(), c.read_back);
    EXPECT_TRUE(reader.ok());
  }
}

// Unlike the 16-bit field this one has nothing to clamp, since any int32 fits. 70000 is 0x11170,
// which needs a third byte and so shows that the value isn't squeezed through 16 bits on the way.
TEST(BinaryIO, I32IsLittleEndian) {
  const IntCase cases[] = {
      {"byte order", 0x12345678, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {"minus two", -2, {0xFE, 0xFF, 0xFF, 0xFF}, -2},
      {"smallest",
       std::numeric_limits<std::int32_t>::min(),
       {0x00, 0x00, 0x00, 0x80},
       std::numeric_limits<std::int32_t>::min()},
      {"past 16 bits", 70000, {0x70, 0x11, 0x01, 0x00}, 70000},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter writer;
    writer.PutI32(c.written);
    EXPECT_EQ(writer.bytes(), c.bytes);
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.GetI32(), c.read_back);
    EXPECT_TRUE(reader.ok());
  }
}

// With its top bit set the value lies above 2^31 - 1, the largest a signed 32-bit field holds, yet
// it must come back unchanged.
TEST(BinaryIO, U32KeepsHighBit) {
  ByteWriter writer;
  writer.PutU32(0xDEADBEEFu);
  EXPECT_EQ(writer.bytes(), (Bytes{0xEF, 0xBE, 0xAD, 0xDE}));
  ByteReader reader(writer.bytes());
  EXPECT_EQ(reader.GetU32(), 0xDEADBEEFu);
}

// Sentinels are recognised by comparing values, so a field has to bring them back exactly; a
// detour through a 64-bit double would lose mantissa bits. An extended field takes ten bytes,
// hence twenty for the two.
TEST(BinaryIO, ExtendedFieldHoldsSentinelBytes) {
  ByteWriter writer;
  writer.PutExtended(kNoValue);
  writer.PutExtended(kNotSet);
  const Bytes expected = {0x72, 0x50, 0x17, 0x77, 0x18, 0x75, 0x9D,
                          0xA7, 0xE3, 0x73, 0xC7, 0x79, 0x07, 0xEA,
                          0xE3, 0x1B, 0x3C, 0xA4, 0x12, 0xB3};
  EXPECT_EQ(writer.bytes(), expected);
  // Reads the expected bytes rather than the writer's, so the reader is judged by itself even if
  // the writer goes wrong.
  ByteReader reader(expected);
  EXPECT_EQ(reader.GetExtended(), kNoValue);
  EXPECT_EQ(reader.GetExtended(), kNotSet);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

// IEEE binary64 bit patterns: 1.5 = 0x3FF8000000000000 and -2 =
// 0xC000000000000000, least significant byte first.
TEST(BinaryIO, DoubleFieldIsLittleEndianBinary64) {
  ByteWriter writer;
  // Both values are exact in binary64, so narrowing to eight bytes loses nothing and the reads
  // below may compare with ==.
  writer.PutDouble(1.5L);
  writer.PutDouble(-2.0L);
  const Bytes expected = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
                          0, 0, 0, 0, 0, 0, 0x00, 0xC0};
  EXPECT_EQ(writer.bytes(), expected);
  ByteReader reader(expected);
  EXPECT_EQ(reader.GetDouble(), 1.5L);
  EXPECT_EQ(reader.GetDouble(), -2.0L);
  EXPECT_TRUE(reader.ok());
  // The sixteen bytes are used up, so this read gives zero. The zero alone could be a stored
  // value; ok() turning false is what marks the failure.
  EXPECT_EQ(reader.GetDouble(), 0.0L);  // nothing left
  EXPECT_FALSE(reader.ok());
}

struct CountedCase {
  const char* name;
  std::string text;
  // Counts text bytes without the length byte in front, so the field takes capacity + 1 bytes in
  // the file.
  std::size_t capacity;
  Bytes bytes;
  std::string read_back;
};

// The length byte holds the length after cutting: "abcdef" in a capacity of 4 stores 4, not 6. A
// capacity of 0 still writes its length byte.
TEST(BinaryIO, CountedStringIsCutAndZeroFilled) {
  const CountedCase cases[] = {
      {"shorter than capacity", "abc", 5, {3, 'a', 'b', 'c', 0, 0}, "abc"},
      {"exactly capacity", "abcd", 4, {4, 'a', 'b', 'c', 'd'}, "abcd"},
      {"cut to capacity", "abcdef", 4, {4, 'a', 'b', 'c', 'd'}, "abcd"},
      {"empty", "", 3, {0, 0, 0, 0}, ""},
      {"no room", "x", 0, {0}, ""},
      {"1252 bytes kept", "x\xB0", 2, {2, 'x', 0xB0}, "x\xB0"},
  };
  for (const CountedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter writer;
    writer.PutCounted(c.text, c.capacity);
    EXPECT_EQ(writer.bytes(), c.bytes);
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.GetCounted(c.capacity), c.read_back);
    EXPECT_TRUE(reader.ok());
    // Reading has to consume the zero fill too. For "abc" in a capacity of 5, stopping after the
    // text would leave two bytes, and the next field of a record would be read from the wrong
    // place.
    EXPECT_EQ(reader.remaining(), 0u);
  }
}

// Puts fields of different widths behind one another, so that a field which writes or consumes a
// wrong number of bytes shifts what follows. The reads must keep the order of the writes, as the
// bytes carry no field types.
TEST(BinaryIO, RecordOfEveryFieldRoundTrips) {
  ByteWriter writer;
  writer.PutU8(0xA5);
  writer.PutBool(true);
  writer.PutBool(false);
  writer.PutI16(-1234);
  writer.PutI32(-123456789);
  writer.PutU32(4000000000u);
  writer.PutExtended(-0.0L);
  writer.PutCounted("Pump", 30);
  writer.PutZeros(3);
  // Far beyond the largest double, about 1.8e308, so a field that went through double would give
  // infinity here.
  writer.PutExtended(1e3999L);
  // One term per Put call in order, 67 bytes in all; the 31 is the capacity of 30 plus the length
  // byte.
  EXPECT_EQ(writer.size(), 1u + 1 + 1 + 2 + 4 + 4 + 10 + 31 + 3 + 10);

  ByteReader reader(writer.bytes());
  EXPECT_EQ(reader.GetU8(), 0xA5);
  EXPECT_TRUE(reader.GetBool());
  EXPECT_FALSE(reader.GetBool());
  EXPECT_EQ(reader.GetI16(), -1234);
  EXPECT_EQ(reader.GetI32(), -123456789);
  EXPECT_EQ(reader.GetU32(), 4000000000u);
  const Real zero = reader.GetExtended();
  EXPECT_EQ(zero, 0.0L);
  // Needed besides the comparison above, because -0.0 == 0.0 holds and would hide a lost sign.
  EXPECT_TRUE(std::signbit(zero));
  EXPECT_EQ(reader.GetCounted(30), "Pump");
  // The sum of the fields up to the string: 1 + 1 + 1 + 2 + 4 + 4 + 10 + 31 = 54. The 3 skipped
  // bytes and the last 10 then reach 67.
  EXPECT_EQ(reader.position(), 54u);
  reader.Skip(3);
  EXPECT_EQ(reader.GetExtended(), 1e3999L);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

// Each read needs more bytes than remain; it must return zero, fail the
// reader, and every later read must fail too even where bytes would remain.
struct ShortReadCase {
  const char* name;
  Bytes bytes;
  // Does the one read that is too long and tells whether it gave zero or an empty string.
  std::function<bool(ByteReader&)> read_gives_zero;
};

// The counted case holds its whole text, "ab", but only 4 of the 5 bytes that a capacity of 4
// takes, so the field as a whole must fail.
TEST(BinaryIO, ReadPastEndFailsAndStaysFailed) {
  const ShortReadCase cases[] = {
      {"U8 of nothing", {}, [](ByteReader& r) { return r.GetU8() == 0; }},
      {"I16 of one byte",
       {0x7F},
       [](ByteReader& r) { return r.GetI16() == 0; }},
      {"I32 of three bytes",
       {1, 2, 3},
       [](ByteReader& r) { return r.GetI32() == 0; }},
      {"U32 of three bytes",
       {1, 2, 3},
       [](ByteReader& r) { return r.GetU32() == 0; }},
      {"extended of nine bytes",
       {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF},
       [](ByteReader& r) { return r.GetExtended() == 0.0L; }},
      {"counted string short of its capacity",
       {2, 'a', 'b', 0},
       [](ByteReader& r) { return r.GetCounted(4).empty(); }},
      {"skip past end",
       {1, 2, 3, 4},
       [](ByteReader& r) {
         // Skip gives no value to compare, so the lambda returns true and the case rests on the
         // state checks after it.
         r.Skip(5);
         return true;
       }},
  };
  for (const ShortReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader reader(c.bytes);
    EXPECT_TRUE(c.read_gives_zero(reader));
    EXPECT_FALSE(reader.ok());
    // A failed reader reports nothing left although the short read's bytes were there, for example
    // three for the I32.
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(reader.GetU8(), 0);
    EXPECT_FALSE(reader.ok());
  }
}

TEST(BinaryIO, FailedReaderIgnoresBytesThatRemain) {
  const Bytes bytes = {0x11, 0x22, 0x33, 0x44, 0x55};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.GetU8(), 0x11);
  // Four bytes remain and ten are needed, so this fails the reader. Those four would be enough for
  // any one of the reads below, which must give zero or empty all the same.
  EXPECT_EQ(reader.GetExtended(), 0.0L);
  ASSERT_FALSE(reader.ok());
  EXPECT_EQ(reader.GetU8(), 0);
  EXPECT_EQ(reader.GetI16(), 0);
  EXPECT_EQ(reader.GetCounted(1), "");
  EXPECT_FALSE(reader.ok());
}

// The field takes 6 bytes and 8 are present, so the failure comes from the length byte alone and
// not from running out of input.
TEST(BinaryIO, LengthAboveCapacityFailsTheReader) {
  // Length 6 in a field of capacity 5, followed by enough bytes for both.
  const Bytes bytes = {6, 'a', 'b', 'c', 'd', 'e', 'f', 0x01};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.GetCounted(5), "");
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.GetU8(), 0);
  EXPECT_FALSE(reader.ok());
}

// Using up the last byte is no failure: ok() holds with nothing remaining, and turns false at the
// next read. A caller therefore can't take remaining() == 0 as a sign of error.
TEST(BinaryIO, ReadEndingExactlyAtTheEndSucceeds) {
  const Bytes bytes = {0x34, 0x12};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.GetI16(), 0x1234);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(reader.GetU8(), 0);
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace kyv
