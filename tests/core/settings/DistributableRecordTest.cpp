// DistributableRecordTest.cpp - the distributable record's layout, its wide
// slots, the file references and their block.
#include "core/settings/DistributableRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// The offsets as the record's table gives them, written out by hand.
TEST(DistributableRecordTest, SizeAndOffsetsFollowTheTable) {
  StandAloneRec rec;
  EXPECT_EQ(rec.Bytes().size(), 163790u);
  struct OffsetCase {
    const char* field;
    std::size_t got;
    std::size_t want;
  };
  const OffsetCase cases[] = {
      {"file name 1", EntryFileNameOffset(1), 1058},
      {"file name 100", EntryFileNameOffset(100), 51746},
      {"menu text 1", EntryMenuTextOffset(1), 52258},
      {"menu text 100", EntryMenuTextOffset(100), 102946},
      {"document 1", EntryDocumentPosOffset(1), 103458},
      {"document 100", EntryDocumentPosOffset(100), 103854},
      {"help file 1", EntryHelpFileOffset(1), 103858},
      {"help file 100", EntryHelpFileOffset(100), 154546},
      {"Equations visible 1", EntryFlagOffset(kFlagEquationsVisible, 1),
       155058},
      {"Arrays 1", EntryFlagOffset(kFlagArraysTables, 1), 156258},
      {"Arrays 100", EntryFlagOffset(kFlagArraysTables, 100), 156357},
      {"extra byte 1,1", EntryExtraByteOffset(1, 1), 156358},
      {"splash 3", SplashLineOffset(2), 158282},
      {"extra word 1,1", EntryExtraWordOffset(1, 1), 158794},
      {"constants", kRecConstantsPosOffset, 159594},
      {"menu caption", kRecMenuCaptionOffset, 159598},
      {"picture", kRecPicturePosOffset, 160110},
      {"file references", kRecFileRefPosOffset, 160182},
      {"US setting", kRecUSSettingOffset, 160191},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.got, c.want);
  }
  // Fields land at their offsets, little-endian.
  rec.SetI32(EntryDocumentPosOffset(3), 0x01020304);
  // Entry 3 lies at 103454 + 4 * 3 = 103466; the low byte 0x04 comes first and the high byte 0x01
  // three bytes on.
  EXPECT_EQ(rec.U8(103466), 0x04);
  EXPECT_EQ(rec.U8(103469), 0x01);
  rec.SetSlot(EntryMenuTextOffset(2), "Pump");
  // Menu text 2 starts at 51746 + 512 * 2 = 52770 and takes two bytes a character, so 'u' follows
  // at 52772.
  EXPECT_EQ(rec.U8(52770), 'P');
  EXPECT_EQ(rec.U8(52771), 0);
  EXPECT_EQ(rec.U8(52772), 'u');
}

// A cleared entry: zero strings and offset, every flag 1 but Maximize
// windows and Fit Screen, extra bytes 0.
TEST(DistributableRecordTest, ClearedEntryHasTheDefaultFlags) {
  StandAloneRec rec;
  // The fill of 7 shows both what ClearEntry writes and what it leaves alone; over bytes that were
  // already 0 a missed write would go unseen.
  for (std::size_t at = 0; at < rec.Bytes().size(); ++at) rec.SetU8(at, 7);
  rec.ClearEntry(5);
  for (int k = 0; k < kEntryFlags; ++k) {
    SCOPED_TRACE(k);
    const bool off = k == kFlagMaximizeWindows || k == kFlagFitScreen;
    // Flags are grouped by kind, 100 entries to a kind, so the flags of one entry lie 100 bytes
    // apart.
    EXPECT_EQ(rec.U8(155057 + 100 * static_cast<std::size_t>(k) + 5),
              off ? 0 : 1);
  }
  // The nine extra bytes of an entry lie together: those of entry 5 begin at 156348 + 45 + 1 =
  // 156394.
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(rec.U8(156348 + 45 + j), 0);
  EXPECT_EQ(rec.DocumentPos(5), 0);
  EXPECT_EQ(rec.FileName(5), "");
  // Byte 3617 is the last of entry 5's name slot, which must be zero to its end; byte 3618 already
  // belongs to entry 6.
  EXPECT_EQ(rec.U8(546 + 512 * 5 + 511), 0);
  EXPECT_EQ(rec.U8(546 + 512 * 6), 7);  // entry 6 untouched
}

TEST(DistributableRecordTest, WideSlots) {
  struct SlotCase {
    const char* name;
    std::string text;
    std::vector<std::uint8_t> head;  // the slot's first bytes
    std::string back;
  };
  const SlotCase cases[] = {
      {"plain", "ab", {'a', 0, 'b', 0, 0, 0}, "ab"},
      {"empty is one blank", "", {' ', 0, 0, 0}, " "},
      // e acute is U+00E9, the euro sign of 1252 (0x80) U+20AC.
      {"1252 text", "\xE9\x80", {0xE9, 0x00, 0xAC, 0x20, 0, 0}, "\xE9\x80"},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The 0xAA fill exposes bytes that PutWideSlot fails to zero behind the text.
    std::vector<std::uint8_t> slot(kWideSlotBytes, 0xAA);
    PutWideSlot(slot, c.text);
    EXPECT_EQ(std::vector<std::uint8_t>(slot.begin(),
                                        slot.begin() + static_cast<std::ptrdiff_t>(c.head.size())),
              c.head);
    EXPECT_EQ(slot.back(), 0);
    EXPECT_EQ(GetWideSlot(slot), c.back);
  }
  // 200 characters keep 127, then zero words to the end of the slot.
  std::vector<std::uint8_t> slot(kWideSlotBytes, 0xAA);
  PutWideSlot(slot, std::string(200, 'x'));
  // 127 characters of two bytes fill 0 to 253, so the last 'x' has its low byte at 252 and the
  // zeros begin at 254.
  EXPECT_EQ(slot[252], 'x');
  for (std::size_t k = 254; k < kWideSlotBytes; ++k) EXPECT_EQ(slot[k], 0);
  EXPECT_EQ(GetWideSlot(slot), std::string(127, 'x'));
}

TEST(DistributableRecordTest, StartupMessageKeeps1022Characters) {
  StandAloneRec rec;
  rec.SetMessage(std::string(2000, 'm'));
  EXPECT_EQ(rec.Message(), std::string(1022, 'm'));
  // The message starts at byte 3 with one byte a character, so 1022 characters end at byte 1024
  // and two zero bytes follow.
  EXPECT_EQ(rec.U8(3 + 1022), 0);
  EXPECT_EQ(rec.U8(3 + 1023), 0);
}

TEST(DistributableRecordTest, FileReferences) {
  std::vector<std::string> list;
  // Blanks around a name are cut before the list is searched, so the later "pump.htm" finds this
  // entry. References are list positions counted from 1.
  EXPECT_EQ(MakeFileRef(list, " pump.htm "), "@#1");
  EXPECT_EQ(MakeFileRef(list, "fan.pdf"), "@#2");
  EXPECT_EQ(MakeFileRef(list, "pump.htm"), "@#1");  // shared
  // A name of blanks gives no reference and adds no entry.
  EXPECT_EQ(MakeFileRef(list, "   "), "");
  EXPECT_EQ(list, (std::vector<std::string>{"pump.htm", "fan.pdf"}));
  struct ResolveCase {
    const char* text;
    const char* want;
  };
  // A reference resolves when "@#" is followed by nothing but a number from 1 to the list's size;
  // otherwise the text comes back unchanged.
  const ResolveCase cases[] = {
      {"@#1", "pump.htm"}, {"@#2", "fan.pdf"}, {"@#9", "@#9"},
      {"@#0", "@#0"},      {"@#1x", "@#1x"},   {"plain.txt", "plain.txt"},
      {"", ""},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ResolveFileRef(list, c.text), c.want);
  }
}

TEST(DistributableRecordTest, FileReferenceBlock) {
  ByteWriter out;
  WriteFileRefBlock(out, {"a", "\xE9"});
  // count 2, size 2 + 2 * 6, BOM, "a\r\n\xE9\r\n" in UTF-16LE.
  const std::vector<std::uint8_t> want = {
      2, 0, 0, 0, 14, 0, 0, 0, 0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0,
      0xE9, 0, '\r', 0, '\n', 0};
  EXPECT_EQ(out.bytes(), want);
  ByteReader in(out.bytes());
  const auto back = ReadFileRefBlock(in);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (std::vector<std::string>{"a", "\xE9"}));

  ByteWriter empty;
  // An empty list is stored as its count alone, with neither size nor byte-order mark.
  WriteFileRefBlock(empty, {});
  EXPECT_EQ(empty.bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  // Older programs stored 1252 text without a byte-order mark.
  const std::string old = "x.htm\r\ny.htm\r\n";
  EXPECT_EQ(DecodeFileRefText(std::span(
                reinterpret_cast<const std::uint8_t*>(old.data()), old.size())),
            (std::vector<std::string>{"x.htm", "y.htm"}));
  // A size beyond the bytes is no block.
  std::vector<std::uint8_t> cut = want;
  // Twelve bytes hold the count, the size and just 4 of the 14 text bytes that the size announces.
  cut.resize(12);
  ByteReader cut_in(cut);
  EXPECT_FALSE(ReadFileRefBlock(cut_in));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
