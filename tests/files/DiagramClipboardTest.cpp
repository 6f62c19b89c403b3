// DiagramClipboardTest.cpp - the Diagram window's button block on the
// clipboard: its layout, a round trip, and blocks that are cut short or
// damaged.
#include "files/DiagramClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace kyv {
namespace KYV_TEST_UID {

TPlotButton SampleButton() {
  TPlotButton b;
  b.Bounds = {11, 12, 75, 25, true};
  b.Tag = 3;
  b.Caption = "Calculate";
  b.WindowNo = 2;
  b.ButtonType = TButtonType::CalcBButton;
  b.LinkButtonNo = 6;
  b.LinkButtonFileName = "table.lkt";
  b.GlyphFileName = "go.bmp";
  b.LinkBitmapNo = 4;
  b.AutoRepeat = true;
  b.NativeW = 30;
  b.NativeH = 20;
  b.VarNo = {0, 7, 8, 9, 10};
  b.HoldLeft = 11;
  b.HoldTop = 12;
  b.SkipCalcButtonConfirms = true;
  b.CalcButtonTableID = 0x01020304;
  b.HideVarNo = 5;
  b.Selected = true;
  return b;
}

std::int32_t I32At(const std::vector<std::uint8_t>& v, std::size_t at) {
  std::int32_t x = 0;
  std::memcpy(&x, v.data() + at, 4);  // little-endian host
  return x;
}

TEST(DiagramClipboardTest, ButtonRecordsHaveTheirFixedOffsets) {
  const std::vector<std::uint8_t> block =
      WriteDiagramButtonBlock({SampleButton(), SampleButton()});
  ASSERT_EQ(block.size(), 4u + 2u * 850u);
  EXPECT_EQ(I32At(block, 0), 2);
  // Offsets from the record's table, after the 4-byte count.
  constexpr std::size_t r = 4;
  EXPECT_EQ(I32At(block, r + 8), 75);                  // width
  EXPECT_EQ(block[r + 20], 9);                         // caption length
  EXPECT_EQ(I32At(block, r + 276), 0);                 // no glyph reference
  EXPECT_EQ(I32At(block, r + 288), 2);                 // WindowNo
  EXPECT_EQ(block[r + 293], 4);                        // CalcBButton
  EXPECT_EQ(block[r + 554], 6);                        // "go.bmp"
  EXPECT_EQ(block[r + 823], 7);                        // VarNo[1], 16-bit
  EXPECT_EQ(I32At(block, r + 840), 0x01020304);        // CalcButtonTableID
  EXPECT_EQ(block[r + 849], 1);                        // Selected
}

TEST(DiagramClipboardTest, ButtonsComeBackAsWritten) {
  std::vector<std::uint8_t> block = WriteDiagramButtonBlock({SampleButton()});
  block.push_back(0xEE);  // trailing bytes are ignored
  std::vector<TPlotButton> read;
  ASSERT_TRUE(ReadDiagramButtonBlock(block, read));
  ASSERT_EQ(read.size(), 1u);
  const TPlotButton want = SampleButton();
  const TPlotButton& got = read[0];
  EXPECT_EQ(got.Bounds.Left, want.Bounds.Left);
  EXPECT_EQ(got.Bounds.Height, want.Bounds.Height);
  EXPECT_EQ(got.Caption, want.Caption);
  EXPECT_EQ(got.ButtonType, want.ButtonType);
  EXPECT_EQ(got.LinkButtonFileName, want.LinkButtonFileName);
  EXPECT_EQ(got.GlyphFileName, want.GlyphFileName);
  EXPECT_EQ(got.VarNo, want.VarNo);
  EXPECT_EQ(got.CalcButtonTableID, want.CalcButtonTableID);
  EXPECT_EQ(got.HideVarNo, want.HideVarNo);
  EXPECT_TRUE(got.AutoRepeat);
  EXPECT_TRUE(got.SkipCalcButtonConfirms);
  EXPECT_EQ(got.WindowNo, 0);  // the paste decides the window
  EXPECT_TRUE(got.GlyphBytes.empty());
}

TEST(DiagramClipboardTest, DamagedButtonBlocksAreDroppedWhole) {
  const std::vector<std::uint8_t> good =
      WriteDiagramButtonBlock({SampleButton(), SampleButton()});
  std::vector<TPlotButton> read;
  for (std::size_t n = 0; n < good.size(); n += 7) {
    SCOPED_TRACE(n);
    read.assign(1, TPlotButton{});
    const std::span<const std::uint8_t> cut(good.data(), n);
    EXPECT_FALSE(ReadDiagramButtonBlock(cut, read));
    EXPECT_TRUE(read.empty());
  }
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"negative count", 3, 0x80},
      {"count beyond the bytes", 0, 3},
      {"unknown kind", 4 + 293, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bad = good;
    bad[c.at] = c.value;
    read.assign(1, TPlotButton{});
    EXPECT_FALSE(ReadDiagramButtonBlock(bad, read));
    EXPECT_TRUE(read.empty());
  }
  std::mt19937 random(161);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bad = good;
    bad[random() % bad.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    if (ReadDiagramButtonBlock(bad, read)) {
      EXPECT_LE(read.size(), 2u);
    } else {
      EXPECT_TRUE(read.empty());
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
