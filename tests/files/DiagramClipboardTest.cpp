// DiagramClipboardTest.cpp - the Diagram window's button and text blocks
// on the clipboard: their layouts, round trips, and blocks cut short or
// damaged.
#include "files/DiagramClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the byte layout of the button, text and object blocks used for the clipboard, and that
// reading a block gives back what was written. The Sample functions build fixed values, the Write
// functions turn them into bytes, and the tests either look at literal offsets or hand the bytes
// to the matching Read function. Blocks cut short or with one byte changed go through the same
// readers. A refused block must show in two ways at once, a false result and an empty output list,
// so the tests look at both.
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

// Copies the four bytes rather than casting the pointer, because Integers also sit at unaligned
// offsets such as 169 in an object block. The caller must keep at + 4 within the vector.
std::int32_t I32At(const std::vector<std::uint8_t>& v, std::size_t at) {
  std::int32_t x = 0;
  std::memcpy(&x, v.data() + at, 4);  // little-endian host
  return x;
}

// Literal offsets pin the layout down, so a field that moves in both the writer and the reader
// still fails here although a round trip would pass. Two buttons give 4 + 2 x 850 = 1704 bytes.
TEST(DiagramClipboardTest, ButtonRecordsHaveTheirFixedOffsets) {
  const std::vector<std::uint8_t> block =
      WriteDiagramButtonBlock({SampleButton(), SampleButton()});
  // The size is asserted first because the lines below index straight into the block and would run
  // past the end of a shorter one.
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
  // Four different bytes make a wrong byte order visible: the record holds 04 03 02 01.
  EXPECT_EQ(I32At(block, r + 840), 0x01020304);        // CalcButtonTableID
  EXPECT_EQ(block[r + 849], 1);                        // Selected
}

// Compares fields one by one instead of whole records, because WindowNo is meant to differ: 2 goes
// in and 0 comes back.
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

// A block is taken whole or not at all. The cut at 854 bytes (7 x 122) shows why: it holds the
// count 2 and exactly one complete record, and still must not yield one button.
TEST(DiagramClipboardTest, DamagedButtonBlocksAreDroppedWhole) {
  const std::vector<std::uint8_t> good =
      WriteDiagramButtonBlock({SampleButton(), SampleButton()});
  std::vector<TPlotButton> read;
  for (std::size_t n = 0; n < good.size(); n += 7) {
    SCOPED_TRACE(n);
    // The list starts with one button in it, so finding it empty afterwards proves that the reader
    // cleared it.
    read.assign(1, TPlotButton{});
    const std::span<const std::uint8_t> cut(good.data(), n);
    EXPECT_FALSE(ReadDiagramButtonBlock(cut, read));
    EXPECT_TRUE(read.empty());
  }
  // Each case overwrites one byte of a good block. Byte 3 is the top byte of the little-endian
  // count, so 0x80 there makes it negative; a 3 in byte 0 announces three records where two are
  // present.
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
  // The fixed seed gives the same 300 changed blocks on each run, so a failure can be repeated.
  std::mt19937 random(161);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bad = good;
    // The mask runs from 1 to 255 and is never 0, so the chosen byte really changes.
    bad[random() % bad.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    // A changed byte may land in a field where another value is just as valid, so success is
    // allowed; the bytes still hold no more than two records. The list is not refilled between
    // rounds, so a refusal after a success also shows it being cleared.
    if (ReadDiagramButtonBlock(bad, read)) {
      EXPECT_LE(read.size(), 2u);
    } else {
      EXPECT_TRUE(read.empty());
    }
  }
}

// The first item carries a drop-down and a slider together, so both optional parts follow its
// record; the second has neither and shows that a plain item is a bare record.
std::vector<std::unique_ptr<DiagramTextRec>> SampleItems() {
  std::vector<std::unique_ptr<DiagramTextRec>> items;
  auto input = std::make_unique<DiagramTextRec>();
  input->TextType = DiagTextType::inputvar;
  input->theText = "Speed";
  input->VarName = "SPEED";
  input->DropDownWidth = 80;
  input->DropDown = TDropDown{};
  input->DropDown->Items = {"one", "two"};
  input->Slider = TSlider{};
  input->Slider->Width = 120;
  input->Slider->VarNo = 4;
  input->Slider->IntegersOnly = true;
  items.push_back(std::move(input));
  auto plain = std::make_unique<DiagramTextRec>();
  plain->theText = "note";
  items.push_back(std::move(plain));
  return items;
}

// The second record starts at 434, which is 4 + 397 + 8 + 16 + 9. Its two link bytes are 0, and no
// further bytes follow it for a drop-down or slider.
TEST(DiagramClipboardTest, TextBlockLayoutAndRoundTrip) {
  const std::vector<std::uint8_t> block = WriteDiagramTextBlock(SampleItems());
  // 4 count + 397 record + 4 strings + 4 width + 2 x (4 + 1 + 3) strings
  // + 4 + 4 + 1 slider + 397 record.
  ASSERT_EQ(block.size(), 4u + 397u + 8u + 16u + 9u + 397u);
  EXPECT_EQ(block[4 + 5], 1);    // the drop-down's link: present
  EXPECT_EQ(block[4 + 386], 1);  // the slider's link: present
  EXPECT_EQ(block[434 + 5], 0);
  EXPECT_EQ(block[434 + 386], 0);
  std::vector<std::unique_ptr<DiagramTextRec>> read;
  ASSERT_TRUE(ReadDiagramTextBlock(block, read));
  ASSERT_EQ(read.size(), 2u);
  const DiagramTextRec& input = *read[0];
  EXPECT_EQ(input.theText, "Speed");
  EXPECT_EQ(input.VarName, "SPEED");
  EXPECT_EQ(input.DropDownWidth, 80);
  ASSERT_TRUE(input.DropDown);
  EXPECT_EQ(input.DropDown->Items, (std::vector<std::string>{"one", "two"}));
  ASSERT_TRUE(input.Slider);
  EXPECT_EQ(input.Slider->Width, 120);
  EXPECT_EQ(input.Slider->VarNo, 4);
  EXPECT_TRUE(input.Slider->IntegersOnly);
  EXPECT_FALSE(read[1]->DropDown);
  EXPECT_FALSE(read[1]->Slider);
  EXPECT_EQ(read[1]->theText, "note");
}

// Cuts the block at each length from 0 up to one byte short of the whole, so the optional parts
// between the two records are split at every place as well.
TEST(DiagramClipboardTest, DamagedTextBlocksAreDroppedWhole) {
  const std::vector<std::uint8_t> good = WriteDiagramTextBlock(SampleItems());
  std::vector<std::unique_ptr<DiagramTextRec>> read;
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    read.push_back(std::make_unique<DiagramTextRec>());
    const std::span<const std::uint8_t> cut(good.data(), n);
    EXPECT_FALSE(ReadDiagramTextBlock(cut, read));
    EXPECT_TRUE(read.empty());
  }
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  // The first string's length Integer starts at 409 (4 + 397 + 8). A 1 in its second byte adds 256
  // and takes it past 255; the byte at 413 is the string's own length byte, which must agree with
  // that Integer.
  const Case cases[] = {
      {"negative count", 3, 0x80},
      {"unknown kind", 4, 12},
      {"negative string count", 4 + 397 + 3, 0x80},
      {"string longer than 255", 4 + 397 + 8 + 1, 1},
      {"length byte differs", 4 + 397 + 8 + 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bad = good;
    bad[c.at] = c.value;
    read.push_back(std::make_unique<DiagramTextRec>());
    EXPECT_FALSE(ReadDiagramTextBlock(bad, read));
    EXPECT_TRUE(read.empty());
  }
  std::mt19937 random(161);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bad = good;
    bad[random() % bad.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    if (!ReadDiagramTextBlock(bad, read)) {
      EXPECT_TRUE(read.empty());
    }
  }
}

// The left edge tells otherwise equal objects apart; the other three sides are the same for each.
std::unique_ptr<DiagramObjectRec> Object(PlotObjecttype kind, std::int16_t left) {
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = kind;
  o->theRect = SmallRect{left, 2, 90, 80};
  return o;
}

// Covers the payloads an object can bring behind its record: none, a point array, picture bytes, a
// nested list and group members. Order matters, since the group names its members by position: 0
// is the line and 1 the box.
std::vector<std::unique_ptr<DiagramObjectRec>> SampleObjects() {
  std::vector<std::unique_ptr<DiagramObjectRec>> objects;
  objects.push_back(Object(PlotObjecttype::PLine, 1));
  auto box = Object(PlotObjecttype::PBox, 2);
  box->Angle = 30;
  objects.push_back(std::move(box));
  auto poly = Object(PlotObjecttype::PPolyLine, 3);
  poly->NPts = 500;
  for (std::int32_t i = 0; i < 500; ++i) poly->Pts.push_back(PlotPoint{i, -i});
  objects.push_back(std::move(poly));
  auto picture = Object(PlotObjecttype::PMeta, 4);
  // The zero inside the bytes makes sure that a picture is carried by its length and not ended at
  // the first zero.
  picture->aMeta = PictureBytes::Bytes{0x89, 'P', 'N', 'G', 0, 7};
  objects.push_back(std::move(picture));
  auto figure = Object(PlotObjecttype::PMeta, 5);
  figure->aMeta = PictureBytes::Bytes{0xD7, 0xCD, 0xC6, 0x9A};  // old metafile
  figure->Figure = std::make_unique<DiagramObjectList>();
  figure->Figure->Objects.push_back(Object(PlotObjecttype::PCircle, 6));
  figure->Figure->Separator = Object(PlotObjecttype::TextSeparator, 0);
  figure->Figure->Items = SampleItems();
  objects.push_back(std::move(figure));
  // A group of the line and the box, and of the copy's second text item.
  auto group = Object(PlotObjecttype::PGroup, 0);
  group->GroupList = std::vector<GroupEntry>{
      GroupEntry::StoredAt(0), GroupEntry::StoredAt(1), GroupEntry::Marker(),
      GroupEntry::StoredAt(1), GroupEntry::Marker(), GroupEntry::Marker(),
      GroupEntry::Marker(), GroupEntry::Marker()};
  objects.push_back(std::move(group));
  return objects;
}

// The polyline here has no points set, yet its record is followed by 4000 bytes: the array goes
// out at its full 500 points of 8 bytes.
TEST(DiagramClipboardTest, ObjectBlockSizes) {
  std::vector<std::unique_ptr<DiagramObjectRec>> two;
  two.push_back(Object(PlotObjecttype::PLine, 1));
  two.push_back(Object(PlotObjecttype::PBox, 2));
  EXPECT_EQ(WriteDiagramObjectBlock(two).size(), 4u + 2u * 165u);
  two.push_back(Object(PlotObjecttype::PPolyLine, 3));
  const std::vector<std::uint8_t> block = WriteDiagramObjectBlock(two);
  EXPECT_EQ(block.size(), 4u + 3u * 165u + 4000u);
  EXPECT_EQ(block[4 + 2 * 165 + 33], 1);  // the point array follows
}

// Reads the six sample objects back, including the nested list of the figure down to its drop-down
// entries.
TEST(DiagramClipboardTest, ObjectsComeBackAsWritten) {
  const std::vector<std::uint8_t> block = WriteDiagramObjectBlock(SampleObjects());
  std::vector<std::unique_ptr<DiagramObjectRec>> read;
  ASSERT_TRUE(ReadDiagramObjectBlock(block, read));
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read[0]->ObjectType, PlotObjecttype::PLine);
  EXPECT_EQ(read[1]->Angle, 30);
  ASSERT_EQ(read[2]->Pts.size(), 500u);
  EXPECT_EQ(read[2]->Pts[499], (PlotPoint{499, -499}));
  EXPECT_EQ(read[3]->aMeta, (PictureBytes::Bytes{0x89, 'P', 'N', 'G', 0, 7}));
  EXPECT_EQ(read[4]->aMeta, (PictureBytes::Bytes{0xD7, 0xCD, 0xC6, 0x9A}));
  ASSERT_TRUE(read[4]->Figure);
  const DiagramObjectList& members = *read[4]->Figure;
  ASSERT_EQ(members.Objects.size(), 1u);
  EXPECT_EQ(members.Objects[0]->ObjectType, PlotObjecttype::PCircle);
  ASSERT_TRUE(members.Separator);
  ASSERT_EQ(members.Items.size(), 2u);
  ASSERT_TRUE(members.Items[0]->DropDown);
  EXPECT_EQ(members.Items[0]->DropDown->Items[1], "two");
  EXPECT_FALSE(read[0]->Figure);
  // The group's members by position, five sections each closed by a marker.
  ASSERT_TRUE(read[5]->GroupList);
  EXPECT_FALSE(read[5]->Figure);
  // Spells the group as text, digits for positions and a bar for each marker: positions 0 and 1, a
  // bar, position 1, then four bars that close the second section and three empty ones.
  std::string stored;
  for (const GroupEntry& e : *read[5]->GroupList)
    stored += e.kind == GroupEntry::Kind::Marker ? "|" : std::to_string(e.Stored);
  EXPECT_EQ(stored, "01|1||||");
}

// The list given here stops in its third section with two markers. The writer still stores five
// counts, and the reader closes each section with a marker, which makes 2 positions + 5 markers =
// 7 entries.
TEST(DiagramClipboardTest, GroupMembersAreFiveCountedSections) {
  std::vector<std::unique_ptr<DiagramObjectRec>> one;
  one.push_back(Object(PlotObjecttype::PGroup, 0));
  one[0]->GroupList = std::vector<GroupEntry>{
      GroupEntry::StoredAt(88), GroupEntry::Marker(), GroupEntry::Marker(),
      GroupEntry::StoredAt(2)};
  const std::vector<std::uint8_t> block = WriteDiagramObjectBlock(one);
  // 4 + 165, then counts 1 (88), 0, 1 (2), 0, 0.
  ASSERT_EQ(block.size(), 4u + 165u + 5u * 4u + 2u * 4u);
  EXPECT_EQ(block[4 + 103], 1);
  EXPECT_EQ(I32At(block, 169), 1);
  EXPECT_EQ(I32At(block, 173), 88);  // a position, not a section's end
  EXPECT_EQ(I32At(block, 177), 0);
  EXPECT_EQ(I32At(block, 181), 1);
  EXPECT_EQ(I32At(block, 185), 2);
  std::vector<std::unique_ptr<DiagramObjectRec>> read;
  ASSERT_TRUE(ReadDiagramObjectBlock(block, read));
  ASSERT_EQ(read.size(), 1u);
  ASSERT_TRUE(read[0]->GroupList);
  EXPECT_EQ(read[0]->GroupList->size(), 7u);
  EXPECT_EQ((*read[0]->GroupList)[0].Stored, 88);
  // A negative position or a count past the end drops the block.
  for (const std::size_t at : {std::size_t{173}, std::size_t{181}}) {
    std::vector<std::uint8_t> bad = block;
    // at + 3 is the top byte of a little-endian Integer, so 0x80 there sets the sign bit.
    bad[at + 3] = 0x80;
    EXPECT_FALSE(ReadDiagramObjectBlock(bad, read));
    EXPECT_TRUE(read.empty());
  }
}

TEST(DiagramClipboardTest, DamagedObjectBlocksAreDroppedWhole) {
  const std::vector<std::uint8_t> good = WriteDiagramObjectBlock(SampleObjects());
  std::vector<std::unique_ptr<DiagramObjectRec>> read;
  // Steps by 13 because the polyline alone adds 4000 bytes to the block.
  for (std::size_t n = 0; n < good.size(); n += 13) {
    SCOPED_TRACE(n);
    read.push_back(Object(PlotObjecttype::PLine, 0));
    const std::span<const std::uint8_t> cut(good.data(), n);
    EXPECT_FALSE(ReadDiagramObjectBlock(cut, read));
    EXPECT_TRUE(read.empty());
  }
  std::mt19937 random(161);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bad = good;
    bad[random() % bad.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
    read.push_back(Object(PlotObjecttype::PLine, 0));
    // An accepted block is left unchecked, since a changed coordinate or colour is still a
    // readable object; what counts is that a refusal leaves nothing behind.
    if (!ReadDiagramObjectBlock(bad, read)) {
      EXPECT_TRUE(read.empty());
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
