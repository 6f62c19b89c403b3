// PlotClipboardTest.cpp - the clipboard block of plot texts and objects:
// what each format carries, items through the block and into a plot, and
// damaged or hostile blocks, which paste nothing.
#include "files/PlotClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "CoreFixture.h"
#include "files/PlotRecords.h"

namespace kyv {
namespace KYV_TEST_UID {

// Texts come first and objects second, 4 bytes each, so the first record starts at byte 8.
constexpr std::size_t kHead = 8;  // the two counts

// Gives the 4 bytes of a count or length as the block stores them, lowest first. The cast to
// unsigned keeps the bit pattern of negative values: -5 becomes FB FF FF FF.
std::vector<std::uint8_t> I32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

void Append(std::vector<std::uint8_t>& to,
            const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

std::unique_ptr<PlotTextRec> Text(const char* text, SmallRect r) {
  auto t = std::make_unique<PlotTextRec>();
  t->theText = text;
  t->theRect = r;
  t->SizeNo = 12;
  return t;
}

// The point array always has its full size, and only the first n entries are in use, so n must not
// exceed kPolyLinePoints. The rectangle is left unset, because pasting works it out from the
// points.
std::unique_ptr<PlotObjectRec> Polyline(std::int32_t n) {
  auto o = std::make_unique<PlotObjectRec>();
  o->ObjectType = PlotObjecttype::PPolyLine;
  o->NPts = n;
  o->Pts.assign(kPolyLinePoints, PlotPoint{});
  for (std::int32_t k = 0; k < n; ++k)
    o->Pts[static_cast<std::size_t>(k)] = {10 + 7 * k, 40 - 3 * k};
  return o;
}

// The bytes are carried as they are and need not form a real picture. The rectangle is 50 wide and
// 30 high, which the paste test expects to find again as the picture's size.
std::unique_ptr<PlotObjectRec> Picture(std::vector<std::uint8_t> bytes) {
  auto o = std::make_unique<PlotObjectRec>();
  o->ObjectType = PlotObjecttype::PMeta;
  o->theRect = {20, 20, 70, 50};
  o->aMeta = std::move(bytes);
  return o;
}

// The fixture opens a plot window with two plots and shows the first. Items are copied or cut from
// the shown plot, turned into blocks by WritePlotClipboard, read back by ReadPlotClipboard and
// pasted into whichever plot is then shown. The two formats travel separately, since a block of
// texts and a block of objects are read and pasted one after the other.
class PlotClipboardTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    AppendNewPlot(PlotFormState());
    AppendNewPlot(PlotFormState());
    Show(0);
  }
  static PlotFormRec& Form() { return PlotFormState(); }
  static MultiplePlotRec& Plot(int tab) {
    return *Form().PlotList.at(static_cast<std::size_t>(tab));
  }
  static void Show(int tab) {
    // The shown plot is stored while CurrentPlot still names it; only then does the tab move and
    // the new plot get loaded.
    StoreShownPlot(PlotFormState(), Form().CurrentPlot);
    Form().TabIndex = tab;
    PlotTabControlChange(PlotFormState());
  }
  // Both formats pasted as the Edit menu's Paste does.
  static void PasteBlocks(const PlotClipboardBlocks& blocks) {
    PlotClipItems items;
    if (!blocks.TextItems.empty()) {
      ASSERT_TRUE(ReadPlotClipboard(blocks.TextItems, false, items));
      PasteText(Form(), std::move(items.Texts));
    }
    // The objects block repeats the texts, but only its objects are pasted; pasting its texts too
    // would double them.
    if (!blocks.Objects.empty()) {
      ASSERT_TRUE(ReadPlotClipboard(blocks.Objects, true, items));
      PasteObject(Form(), std::move(items.Objects));
    }
  }
};

TEST_F(PlotClipboardTest,
       TextAndObjectGiveBothFormatsTheObjectsRepeatingTheText) {
  PlotClipItems items;
  items.Texts.push_back(Text("T = 300 K", {10, 20, 110, 40}));
  items.Objects.push_back(Picture({1, 2, 3}));
  const PlotClipboardBlocks blocks = WritePlotClipboard(items);
  ASSERT_EQ(blocks.TextItems.size(), kHead + kPlotTextRecBytes);
  // The texts block still states one object in its second count, although it carries no object
  // record.
  EXPECT_EQ(std::vector<std::uint8_t>(blocks.TextItems.begin(),
                                      blocks.TextItems.begin() + 8),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));
  // A picture takes its record, a 4-byte length and then its own bytes, here 3.
  ASSERT_EQ(blocks.Objects.size(),
            kHead + kPlotTextRecBytes + kPlotObjectRecBytes + 4 + 3);
  EXPECT_TRUE(std::equal(blocks.TextItems.begin(), blocks.TextItems.end(),
                         blocks.Objects.begin()));

  PlotClipItems only_texts;
  only_texts.Texts.push_back(Text("a", {0, 0, 9, 9}));
  EXPECT_TRUE(WritePlotClipboard(only_texts).Objects.empty());
  PlotClipItems only_objects;
  only_objects.Objects.push_back(Polyline(2));
  const PlotClipboardBlocks objects = WritePlotClipboard(only_objects);
  EXPECT_TRUE(objects.TextItems.empty());
  // A polyline of 2 points takes as many bytes as a full one, since the whole point array is
  // written.
  EXPECT_EQ(objects.Objects.size(),
            kHead + kPlotObjectRecBytes + kPolyLineBytes);
}

TEST_F(PlotClipboardTest,
       CopiedItemsPasteIntoTheirPlotOffsetAndElsewhereInPlace) {
  Plot(0).PlotTextList.push_back(Text("T = 300 K", {10, 20, 110, 40}));
  Plot(0).PlotTextList[0]->Selected = true;
  Plot(0).PlotObjectList.push_back(Picture({0x89, 'P', 'N', 'G'}));
  Plot(0).PlotObjectList[0]->Selected = true;
  const PlotClipboardBlocks blocks =
      WritePlotClipboard(CopySelectedItems(Form()));
  PasteBlocks(blocks);
  ASSERT_EQ(Plot(0).PlotTextList.size(), 2u);
  const PlotTextRec& text = *Plot(0).PlotTextList[1];
  EXPECT_EQ(text.theText, "T = 300 K");
  EXPECT_EQ(text.SizeNo, 12);
  // Pasted into the plot it came from, the text moves by 10 both ways, so that it does not cover
  // the original. The picture moves by the same amount.
  EXPECT_EQ(text.theRect, (SmallRect{20, 30, 120, 50}));
  ASSERT_EQ(Plot(0).PlotObjectList.size(), 2u);
  const PlotObjectRec& picture = *Plot(0).PlotObjectList[1];
  EXPECT_EQ(picture.theRect, (SmallRect{30, 30, 80, 60}));
  EXPECT_EQ(picture.aMeta, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(picture.aMetaWidth, 50);
  EXPECT_EQ(picture.aMetaHeight, 30);

  // The same blocks are pasted again, now into a plot they did not come from, so the positions
  // stay unchanged.
  Show(1);
  PasteBlocks(blocks);
  ASSERT_EQ(Plot(1).PlotTextList.size(), 1u);
  EXPECT_EQ(Plot(1).PlotTextList[0]->theRect, (SmallRect{10, 20, 110, 40}));
  EXPECT_EQ(Plot(1).PlotObjectList.at(0)->theRect, (SmallRect{20, 20, 70, 50}));
  // The object takes on the number of the plot it lands in: the plot at index 1 has number 2.
  EXPECT_EQ(Plot(1).PlotObjectList[0]->WindowNo, 2);
}

TEST_F(PlotClipboardTest, PolylineTravelsWithItsPoints) {
  Plot(0).PlotObjectList.push_back(Polyline(3));
  Plot(0).PlotObjectList[0]->Selected = true;
  // Cutting removes the polyline from the plot, so the pasted one is found at index 0.
  PlotClipItems cut = CuttoClip(Form());
  PasteBlocks(WritePlotClipboard(cut));
  const PlotObjectRec& o = *Plot(0).PlotObjectList.at(0);
  EXPECT_EQ(o.NPts, 3);
  // Points (10,40), (17,37), (24,34), each moved by 5.
  EXPECT_EQ(o.Pts[0], (PlotPoint{15, 45}));
  EXPECT_EQ(o.Pts[2], (PlotPoint{29, 39}));
  // The rectangle is built from the moved points: x runs from 15 to 29, and y from 39 at the last
  // point to 45 at the first.
  EXPECT_EQ(o.theRect, (SmallRect{15, 39, 29, 45}));
}

TEST_F(PlotClipboardTest, DamagedOrHostileBlocksPasteNothing) {
  PlotClipItems good;
  good.Texts.push_back(Text("a", {0, 0, 9, 9}));
  good.Objects.push_back(Polyline(2));
  good.Objects.push_back(Picture({1, 2, 3, 4}));
  // The good block holds, in order, the counts, one text, a polyline record with its points, and a
  // picture record with its length and 4 bytes. The offsets below follow that order and must
  // change with it.
  const std::vector<std::uint8_t> whole = WritePlotClipboard(good).Objects;
  const std::size_t poly_at = kHead + kPlotTextRecBytes;
  const std::size_t npts_at = poly_at + 29;  // NPts in the object record
  const std::size_t picture_len_at =
      poly_at + kPlotObjectRecBytes + kPolyLineBytes + kPlotObjectRecBytes;

  // Overwrites bytes in a copy and keeps its length, so at plus the number of new bytes must stay
  // within the block.
  const auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> b = whole;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  const auto cut_to = [&](std::size_t n) {
    return std::vector<std::uint8_t>(whole.begin(),
                                     whole.begin() + static_cast<long>(n));
  };
  std::vector<std::uint8_t> texts_beyond = WritePlotClipboard(good).TextItems;
  // The count now claims 2 texts where one is present. The temporary from I32 lives until the end
  // of the statement, long enough for the copy.
  std::copy_n(I32(2).begin(), 4, texts_beyond.begin());
  std::vector<std::uint8_t> counts_only;
  Append(counts_only, I32(0x7FFFFFFF));
  // Both counts are the largest 32-bit value, with no bytes behind them. Multiplied by a record
  // size they overflow 32 bits, so a check done in that width could wrongly let them through.
  Append(counts_only, I32(0x7FFFFFFF));
  // The seed is fixed and the generator's sequence is set by the C++ standard, so the noise is the
  // same on each run.
  std::mt19937 random(20261217);
  std::vector<std::uint8_t> noise(3000);
  for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
  noise[0] = 2;  // counts that fit the length, so the records are read
  noise[1] = noise[2] = noise[3] = 0;
  noise[4] = 3;
  noise[5] = noise[6] = noise[7] = 0;

  struct BadCase {
    const char* name;
    std::vector<std::uint8_t> block;
    bool objects;  // read as the objects format
  };
  // NPts is two bytes, lowest first: F5 01 is 501, one above the limit, and FF FF is -1. The block
  // has 2 objects and a picture of 4 bytes, so an object count of 3 and a picture length of 5 each
  // ask for just one too many.
  const BadCase cases[] = {
      {"empty", {}, true},
      {"counts cut", cut_to(6), true},
      {"negative text count", with(0, I32(-1)), false},
      {"negative object count", with(4, I32(-5)), true},
      {"text count beyond the bytes", texts_beyond, false},
      {"huge counts", counts_only, true},
      {"object count beyond the bytes", with(4, I32(3)), true},
      {"text cut", cut_to(kHead + 100), false},
      {"text length beyond its capacity", with(kHead, {81}), false},
      {"polyline NPts above 500", with(npts_at, {0xF5, 0x01}), true},
      {"polyline NPts negative", with(npts_at, {0xFF, 0xFF}), true},
      {"polyline points cut", cut_to(poly_at + kPlotObjectRecBytes + 10), true},
      {"unknown object kind", with(poly_at, {200}), true},
      {"picture longer than the bytes", with(picture_len_at, I32(5)), true},
      {"picture length negative", with(picture_len_at, I32(-4)), true},
      {"picture cut", cut_to(whole.size() - 1), true},
      {"random bytes", noise, true},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotClipItems items;
    // A failed read must also clear what the caller passed in. The same check catches records read
    // before the damage, such as the good text and polyline in front of a cut picture.
    items.Texts.push_back(Text("stale", {0, 0, 1, 1}));
    EXPECT_FALSE(ReadPlotClipboard(c.block, c.objects, items));
    EXPECT_TRUE(items.Texts.empty());
    EXPECT_TRUE(items.Objects.empty());
  }
  PlotClipItems items;
  // The unchanged block reads completely, so the refusals above come from the damage and not from
  // the way the block was built.
  ASSERT_TRUE(ReadPlotClipboard(whole, true, items));
  EXPECT_EQ(items.Objects.size(), 2u);
  EXPECT_EQ(items.Objects[1]->aMeta, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // The text-items format ends after the texts; its object count is not
  // read as objects.
  ASSERT_TRUE(ReadPlotClipboard(cut_to(poly_at), false, items));
  EXPECT_EQ(items.Texts.size(), 1u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
