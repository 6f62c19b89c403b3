// SectionIOTest.cpp - size-prefixed records and write checks.
#include "files/SectionIO.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

class SectionIOTest : public CoreTest {};

std::vector<std::uint8_t> Prefixed(std::int32_t size,
                                   std::vector<std::uint8_t> record) {
  ByteWriter w;
  w.PutI32(size);
  for (const std::uint8_t b : record) w.PutU8(b);
  return w.Take();
}

struct PrefixCase {
  const char* name;
  std::int32_t stored;  // S
  std::int32_t record;  // R
  std::int32_t to_read;
  std::int32_t excess;
};

TEST_F(SectionIOTest, SizePrefixSplitsReadAndExcess) {
  const PrefixCase cases[] = {
      {"same size", 4, 4, 4, 0},
      {"longer stored record skips", 6, 4, 4, 2},
      {"shorter stored record", 3, 5, 3, 0},
      {"shortest stored record", 2, 5, 2, 0},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = Prefixed(c.stored, std::vector<std::uint8_t>(8, 7));
    ByteReader in(bytes);
    std::int32_t to_read = -1;
    std::int32_t excess = -1;
    ASSERT_TRUE(ReadSizePrefix(in, c.record, /*least_size=*/2, to_read,
                               excess));
    EXPECT_EQ(to_read, c.to_read);
    EXPECT_EQ(excess, c.excess);
  }
}

// A size of 0 (or below any size the record ever had) would let any count
// of records pass the check against the bytes left.
TEST_F(SectionIOTest, BadSizePrefixIs801) {
  for (const std::int32_t stored : {-1, -100000, 0, 1, 9, 1 << 30}) {
    SCOPED_TRACE(stored);
    ClearError();
    const auto bytes = Prefixed(stored, std::vector<std::uint8_t>(8, 7));
    ByteReader in(bytes);
    std::int32_t to_read = -1;
    std::int32_t excess = -1;
    EXPECT_FALSE(ReadSizePrefix(in, 4, /*least_size=*/2, to_read, excess));
    EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
    ClearError();
    ByteReader again(bytes);
    std::vector<std::uint8_t> record(4, 0);
    EXPECT_FALSE(ReadSizePrefixedRecord(again, record, /*least_size=*/2));
    EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
  }
}

// A record stored longer than ours: its excess is skipped so the next
// record starts right; one stored shorter keeps the tail we had.
TEST_F(SectionIOTest, PrefixedRecordKeepsTailAndSkipsExcess) {
  ByteWriter w;
  w.PutI32(6);
  for (std::uint8_t b : {1, 2, 3, 4, 5, 6}) w.PutU8(b);
  w.PutI32(2);
  for (std::uint8_t b : {21, 22}) w.PutU8(b);
  w.PutU8(99);
  const auto bytes = w.Take();
  ByteReader in(bytes);
  std::vector<std::uint8_t> first = {0, 0, 0, 0};
  ASSERT_TRUE(ReadSizePrefixedRecord(in, first, /*least_size=*/2));
  EXPECT_EQ(first, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  std::vector<std::uint8_t> second = {31, 32, 33, 34};
  ASSERT_TRUE(ReadSizePrefixedRecord(in, second, /*least_size=*/2));
  EXPECT_EQ(second, (std::vector<std::uint8_t>{21, 22, 33, 34}));
  EXPECT_EQ(in.GetU8(), 99);
}

TEST_F(SectionIOTest, SkipBytesIgnoresNonPositiveCounts) {
  const std::vector<std::uint8_t> bytes = {5, 6, 7};
  ByteReader in(bytes);
  SkipBytes(in, -3);
  SkipBytes(in, 0);
  EXPECT_EQ(in.position(), 0u);
  SkipBytes(in, 2);
  EXPECT_EQ(in.GetU8(), 7);
}

TEST_F(SectionIOTest, ShortWriteIs389OnceAndStops) {
  DocumentWriteContext context;
  EXPECT_TRUE(CheckWrite(context, 16, 16));
  EXPECT_FALSE(context.Failed);
  EXPECT_FALSE(CheckWrite(context, 16, 10));
  EXPECT_TRUE(context.Failed);
  EXPECT_TRUE(IsError(kErrUnexpectedIO));
  EXPECT_EQ(services().boxes.size(), 1u);
}

}  // namespace
}  // namespace kyv
