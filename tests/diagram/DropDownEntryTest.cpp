// DropDownEntryTest.cpp - a formatted drop-down entry drawn: the blank for
// "??", the width of an empty entry, quoted mark-up, the part from "//",
// "=" after a superscript, a "\d" subscript that leaves x where it is, and
// the accents and colour the text items share. Fixed metrics at size 12:
// characters 6 wide, text 15 high; scripts size 10, 5 wide.
#include "diagram/DropDownEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "core/model/Globals.h"
#include "diagram/DiagramText.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_TEST_UID {

struct TextRun {
  std::string text;
  std::int32_t x;
  std::int32_t y;
  int px;
  bool operator==(const TextRun&) const = default;
};

void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", " << r.x << ", " << r.y << ", " << r.px << "}";
}

class DropDownEntryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
    target_.run_mode = true;
  }
  std::int32_t Draw(const std::string& text) {
    PlotCanvas canvas(metrics_);
    PlotFont font;
    font.PixelSize = 12;
    font.Colour = {0, 0, 200};
    canvas.SetFont(font);
    const std::int32_t width = doFancyDraw(canvas, target_, text, {0, 0});
    EXPECT_EQ(canvas.Font().PixelSize, 12);
    EXPECT_EQ(canvas.Font().FontNo, 0);
    items_ = canvas.TakeItems();
    return width;
  }
  std::vector<TextRun> Runs() const {
    std::vector<TextRun> runs;
    for (const DisplayItem& i : items_)
      if (i.Kind == DisplayItemKind::TextAt)
        runs.push_back({i.Text, i.Box.Left, i.Box.Top, i.FontPx});
    return runs;
  }
  std::size_t Count(DisplayItemKind kind) const {
    return static_cast<std::size_t>(
        std::ranges::count(items_, kind, &DisplayItem::Kind));
  }

  FixedWidthPlotTextMetrics metrics_;
  DiagramTextTarget target_;
  std::vector<DisplayItem> items_;
};

TEST_F(DropDownEntryTest, EntriesDrawnByTheirCodes) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
    std::int32_t width;
  };
  const Case cases[] = {
      {"??", {{" ", 0, 0, 12}}, 8},
      {"", {}, 2},
      // Quoted mark-up stands as written, without the quotes.
      {"'a_b'", {{"a", 0, 0, 12}, {"_", 6, 0, 12}, {"b", 12, 0, 12}}, 20},
      {"abc//note", {{"a", 0, 0, 12}, {"b", 6, 0, 12}, {"c", 12, 0, 12}}, 20},
      // Raised 10 / 4 = 2; "=" back at 6 where the superscript began.
      {"a^2=b",
       {{"a", 0, 0, 12}, {"2", 6, -2, 10}, {"=", 6, 0, 12}, {"b", 12, 0, 12}},
       20},
      // Lowered 15 * 3 / 8 = 5; a second "_" draws a comma.
      {"x_i_j",
       {{"x", 0, 0, 12}, {"i", 6, 5, 10}, {",", 11, 5, 10}, {"j", 16, 5, 10}},
       23},
      // A "\d" subscript ends at "=" and x stays after it: "=" at 17, not
      // back at 0 where no superscript began.
      {"ab\\d1=c",
       {{"a", 0, 0, 12},
        {"b", 6, 0, 12},
        {"1", 12, 5, 10},
        {"=", 17, 0, 12},
        {"c", 23, 0, 12}},
       31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Draw(c.text), c.width);
    EXPECT_EQ(Runs(), c.runs);
  }
}

// Where the two drawings differ and the choice was left open, entries
// follow the text items: "_DDOT" is two dots, the tilde sits over the word.
TEST_F(DropDownEntryTest, AccentsAsTheTextItemsDrawThem) {
  Draw("x_DDOT");
  EXPECT_EQ(Count(DisplayItemKind::Ellipse), 2u);
  EXPECT_EQ(Runs(), (std::vector<TextRun>{{"x", 0, 0, 12}}));
  // "~" at the word's start, raised round(12 / 2) + 1 = 7; "y" follows.
  Draw("x_TILDE y");
  EXPECT_EQ(Runs(), (std::vector<TextRun>{{"x", 0, 0, 12},
                                          {"~", 0, -7, 12},
                                          {" ", 6, 0, 12},
                                          {"y", 12, 0, 12}}));
  // The infinity sign in the Symbol font after a lowered start.
  Draw("T_INFINITY");
  ASSERT_EQ(Runs().size(), 2u);
  EXPECT_EQ(Runs()[1].text, "\xA5");
}

TEST_F(DropDownEntryTest, ColourGreyInDevelopmentModeElseTheCallers) {
  Draw("a");
  ASSERT_EQ(Runs().size(), 1u);
  const auto colour = [this] {
    for (const DisplayItem& i : items_)
      if (i.Kind == DisplayItemKind::TextAt) return i.Colour;
    return RGBColour{};
  };
  EXPECT_EQ(colour(), (RGBColour{0, 0, 200}));
  target_.run_mode = false;
  Draw("a");
  EXPECT_EQ(colour(), kStaleGrey);
  // The item's own colour is what the caller sets in run mode.
  DiagramTextRec item;
  item.TextColor = 0x0000FF;  // red
  item.SizeNo = 12;
  target_.run_mode = true;
  EXPECT_EQ(DropDownEntryFont(item, target_).Colour, (RGBColour{255, 0, 0}));
  target_.run_mode = false;
  EXPECT_EQ(DropDownEntryFont(item, target_).Colour, kStaleGrey);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
