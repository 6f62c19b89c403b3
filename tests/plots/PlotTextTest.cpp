// PlotTextTest.cpp - plot texts laid out into the display list with fixed
// text metrics (each character half its pixel size wide, every text 5/4
// of it high): the runs of the mark-up with their places, sizes, colours
// and styles, accents, texts bound to a variable, the measured boxes,
// legends with their samples, and hidden texts. Expected places are
// worked by hand from the metrics.
#include "plots/render/PlotText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "PlotDrawing.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "core/style/FontNumbers.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kLeft = 100;
constexpr std::int32_t kTop = 100;

class PlotTextTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
  }

  static PlotTextRec Text(const std::string& s, int size = 16) {
    PlotTextRec t;
    t.theText = s;
    t.SizeNo = size;
    SetSmallRect(t.theRect, kLeft, kTop, 999, 999);
    return t;
  }

  // The display list of `t` drawn in `plot` (an empty plot when none).
  PlotPicture DrawText(PlotTextRec& t, const MultiplePlotRec* plot = nullptr,
                       PlotOutputContext out = PlotOutputContext()) {
    PlotCanvas canvas(metrics_);
    const MultiplePlotRec empty;
    DrawFormattedText(canvas, out, plot ? *plot : empty, t);
    return PlotPicture(canvas.TakeItems());
  }

  FixedWidthPlotTextMetrics metrics_;
};

// A run of the display list relative to the text's corner.
struct TextRun {
  std::string text;
  std::int32_t dx, dy;
  int px;
  bool operator==(const TextRun&) const = default;
};

// A polygon from the corner (l, t) whose third vertex is (r, b): a
// square symbol.
bool HasSquare(const PlotPicture& pic, const Rect32& box) {
  for (const DisplayItem& item : pic.Items())
    if (item.Kind == DisplayItemKind::Polygon && item.Points.size() >= 3 &&
        item.Points[0] == Point32{box.Left, box.Top} &&
        item.Points[2] == Point32{box.Right, box.Bottom})
      return true;
  return false;
}

std::vector<TextRun> RunsOf(const PlotPicture& pic) {
  std::vector<TextRun> runs;
  for (const DisplayItem* t : pic.Texts())
    runs.push_back({t->Text, t->Box.Left - kLeft, t->Box.Top - kTop, t->FontPx});
  return runs;
}

void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", " << r.dx << ", " << r.dy << ", " << r.px
      << "}";
}

// Size 16: characters 8 wide, lines 20 high; scripts at size 12 (6
// wide), a subscript 3 * 20 div 8 = 7 lower, a superscript 3 * 20 div 15
// = 4 higher.
TEST_F(PlotTextTest, MarkupRuns) {
  struct Case {
    const char* name;
    const char* text;
    char decimal;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"name subscript", "T_in", '.', {{"T", 0, 0, 16}, {"in", 8, 7, 12}}},
      {"blank and = on the baseline", "T_in = 5", '.',
       {{"T", 0, 0, 16}, {"in", 8, 7, 12}, {" = 5", 20, 0, 16}}},
      {"bracket kept in subscript", "x_(a+b)", '.',
       {{"x", 0, 0, 16}, {"(a+b)", 8, 7, 12}}},
      {"bracket ends subscript", "f(x_1)", '.',
       {{"f(x", 0, 0, 16}, {"1", 24, 7, 12}, {")", 30, 0, 16}}},
      {"second underscore a comma", "A_1_2", '.',
       {{"A", 0, 0, 16}, {"1,2", 8, 7, 12}}},
      {"decimal comma gives semicolon", "A_1_2", ',',
       {{"A", 0, 0, 16}, {"1;2", 8, 7, 12}}},
      {"superscript then normal", "x\\u2\\n+1", '.',
       {{"x", 0, 0, 16}, {"2", 8, -4, 12}, {"+1", 14, 0, 16}}},
      {"size code", "a\\fs20b", '.', {{"a", 0, 0, 16}, {"b", 8, 0, 20}}},
      {"font 9 is no code", "a\\fn9", '.', {{"afn9", 0, 0, 16}}},
      {"final backslash ends script", "x\\d1\\", '.',
       {{"x", 0, 0, 16}, {"1", 8, 7, 12}}},
      {"new line", "ab\\mc", '.', {{"ab", 0, 0, 16}, {"c", 0, 20, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal;
    PlotTextRec t = Text(c.text);
    EXPECT_EQ(RunsOf(DrawText(t)), c.runs);
  }
}

// A vertical text goes up from the bottom of its box, which is measured to
// the length drawn, 8 + 3 * 6 + 2 * 8 = 42, and kept at its top; a
// subscript moves right by 3 * 20 div 8 and the text after it goes on
// above it.
TEST_F(PlotTextTest, VerticalRunsGoOnAfterAScript) {
  PlotTextRec t = Text("q_out v");
  t.Orientation = OrientationType::Vertical;
  EXPECT_EQ(RunsOf(DrawText(t)), (std::vector<TextRun>{{"q", 0, 42, 16},
                                                       {"out", 7, 34, 12},
                                                       {" v", 0, 16, 16}}));
}

TEST_F(PlotTextTest, ColourCodeAndLiteralText) {
  PlotTextRec coloured = Text("a\\fc12b");
  coloured.ColorNo = 2;
  const PlotPicture pic = DrawText(coloured);
  ASSERT_EQ(pic.Texts().size(), 2u);
  EXPECT_EQ(pic.Texts()[0]->Colour, ColorNoToColor(2));
  EXPECT_EQ(pic.Texts()[1]->Colour, ColorNoToColor(12));

  G().FormatInfo.ShowSubscripts = false;
  PlotTextRec plain = Text("T_in");
  EXPECT_EQ(RunsOf(DrawText(plain)), (std::vector<TextRun>{{"T_in", 0, 0, 16}}));
}

// Subscripts are smaller up to size 15, superscripts below 15; above,
// both are three quarters.
TEST_F(PlotTextTest, ScriptSizes) {
  struct Case {
    int size, sub, super;
  };
  for (const Case c : {Case{15, 13, 11}, Case{16, 12, 12}, Case{14, 12, 12}}) {
    SCOPED_TRACE(c.size);
    PlotTextRec sub = Text("A_b", c.size);
    PlotTextRec super = Text("A\\ub", c.size);
    EXPECT_EQ(DrawText(sub).Texts().back()->FontPx, c.sub);
    EXPECT_EQ(DrawText(super).Texts().back()->FontPx, c.super);
  }
}

// The dot sits over the middle of the span from the left edge; one pixel
// lower when the text does not start with a capital.
TEST_F(PlotTextTest, DotAccent) {
  std::vector<Rect32> dots;
  for (const char* s : {"m\\.", "M\\."}) {
    PlotTextRec t = Text(s);
    const PlotPicture pic = DrawText(t);
    for (const DisplayItem& item : pic.Items())
      if (item.Kind == DisplayItemKind::Ellipse) dots.push_back(item.Box);
  }
  ASSERT_EQ(dots.size(), 2u);
  // Radius rnd(16 / 12) = 1 round (100 + 108) / 2 = 104.
  EXPECT_EQ(dots[0], (Rect32{103, kTop, 105, kTop + 2}));
  EXPECT_EQ(dots[1], (Rect32{103, kTop - 1, 105, kTop + 1}));
}

// The bold code sets the item's bold bit and an even number clears it; the
// text after it is bold. Drawing again leaves the style as it is.
TEST_F(PlotTextTest, BoldCodesSetTheStyle) {
  struct Case {
    const char* text;
    int style;
  };
  for (const Case c : {Case{"\\bBold", kStyleBold}, Case{"\\ba\\bb", 0},
                       Case{"\\ba\\bb\\bc", kStyleBold}}) {
    SCOPED_TRACE(c.text);
    PlotTextRec t = Text(c.text);
    const PlotPicture pic = DrawText(t);
    EXPECT_EQ(t.StyleNo, c.style);
    EXPECT_EQ(pic.Texts().front()->FontStyle, kStyleBold);
    (void)DrawText(t);
    EXPECT_EQ(t.StyleNo, c.style);
  }
}

// A variable of the main program: T_1 = 5 in C, shown with 2 decimals.
class PlotVariableTextTest : public PlotTextTest {
 protected:
  void SetUp() override {
    PlotTextTest::SetUp();
    auto v = std::make_unique<VariableRec>();
    v->Name = "T_1";
    v->InUse = 1;
    v->Value = 5.0L;
    v->DisplayF = {DecStyle::FixedDecimal, 2};
    v->Units = "C";
    var_ = v.get();
    BlockRec& main = *G().MainBlock;
    main.Variable.push_back(std::move(v));
    main.NVars = 1;
  }
  VariableRec* var_ = nullptr;
};

TEST_F(PlotVariableTextTest, TextRebuiltFromTheVariable) {
  struct Case {
    const char* name;
    const char* text;
    bool auto_update, show_name, show_units;
    const char* units;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"tilde with updates off", "~", false, true, true, "C", "T_1=5.00 [C]"},
      {"old text with updates off", "old", false, true, true, "C", "old"},
      {"updates on", "old", true, true, true, "C", "T_1=5.00 [C]"},
      {"no units is a blank", "~", false, true, true, "", "T_1=5.00 [ ]"},
      {"value only", "~", false, false, false, "C", "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    var_->Units = c.units;
    PlotTextRec t = Text(c.text);
    t.VarNo = 1;
    t.AutoVarUpdate = c.auto_update;
    t.ShowVarName = c.show_name;
    t.ShowVarUnits = c.show_units;
    (void)DrawText(t);
    EXPECT_EQ(t.theText, c.want);
  }
  var_->Units = std::string(300, 'm');
  PlotTextRec t = Text("~");
  t.VarNo = 1;
  t.ShowVarName = t.ShowVarUnits = true;
  (void)DrawText(t);
  EXPECT_EQ(t.theText.size(), kMaxPlotText);
  EXPECT_EQ(t.theText.substr(0, 14), "T_1=5.00 [mmmm");
}

TEST_F(PlotTextTest, MeasuredBoxes) {
  // "AB" at size 16: 16 wide, 20 high; a box is one pixel larger.
  PlotTextRec fresh = Text("AB");
  (void)DrawText(fresh);
  EXPECT_EQ(SmallRectToRect(fresh.theRect), (Rect32{100, 100, 117, 121}));

  PlotOutputContext out;
  PlotCanvas canvas(metrics_);
  PlotTextRec left = Text("AB");
  SetSmallRect(left.theRect, -10, 100, 7, 121);
  LayoutPlotText(canvas, out, left, false);
  EXPECT_EQ(SmallRectToRect(left.theRect), (Rect32{0, 100, 17, 121}));

  // Above the tab row (21 pixels) a text moves down to it.
  PlotTextRec high = Text("AB");
  SetSmallRect(high.theRect, 100, 5, 117, 26);
  LayoutPlotText(canvas, out, high, false);
  EXPECT_EQ(SmallRectToRect(high.theRect), (Rect32{100, 21, 117, 42}));
}

TEST_F(PlotTextTest, VerticalAndInclinedBoxes) {
  PlotOutputContext out;
  PlotCanvas canvas(metrics_);
  // On the screen a measured vertical text keeps its height in HoldWidth.
  PlotTextRec up = Text("ABCD");
  up.Orientation = OrientationType::Vertical;
  SetSmallRect(up.theRect, 100, 100, 121, 140);
  LayoutPlotText(canvas, out, up, false);
  EXPECT_EQ(up.HoldWidth, 40);
  EXPECT_EQ(up.theRect.Right, 100 + 20 + 1);

  // On a picture at scale 2 its height is twice that; the font is
  // trunc(0.98 * 32) = 31 pixels, 38 high.
  PlotOutputContext picture;
  picture.PlotScale = 2.0L;
  picture.MakingPlotPicture = true;
  SetSmallRect(up.theRect, 100, 100, 999, 999);
  LayoutPlotText(canvas, picture, up, false);
  EXPECT_EQ(SmallRectToRect(up.theRect), (Rect32{100, 100, 139, 181}));

  // 30 degrees: sin 0.5, cos 0.8660254; the standard line 11 + 2 high.
  // w = 32: height 2 - rnd(0.5 * 45 * 1.01) = -21, width
  // rnd(0.8660254 * 45 * 1.01) = 39.
  PlotTextRec tilted = Text("ABCD");
  tilted.Orientation = OrientationType::Inclined;
  tilted.Angle = 30;
  LayoutPlotText(canvas, out, tilted, false);
  EXPECT_EQ(tilted.HoldWidth, 32);
  EXPECT_EQ(tilted.theRect.Right, 100 + 39 + 1);
  EXPECT_EQ(tilted.theRect.Bottom, 100 - 21 + 1);

  // A line break does not enlarge an inclined text: w = 48, height
  // 2 - rnd(0.5 * 61 * 1.01) = -29.
  PlotTextRec lines = Text("AB\\mCD");
  lines.Orientation = OrientationType::Inclined;
  lines.Angle = 30;
  LayoutPlotText(canvas, out, lines, false);
  EXPECT_EQ(lines.theRect.Bottom, 100 - 29 + 1);
}

// A legend of line 1 (red squares of size 8, solid): its box is
// (200, 100, 225, 121), the sample runs 45 pixels left of it at
// y = (100 + 121) div 2 - 1 = 109 with the symbol at its middle.
class PlotLegendTest : public PlotTextTest {
 protected:
  void SetUp() override {
    PlotTextTest::SetUp();
    plot_ = TestPlot();
    line_ = &AddLine(plot_, 0, 10, 0, 10);
    line_->SymbolNo = 2;
    line_->SymbolSize = 8;
    line_->ColorNo = 2;
    legend_ = Text("abc");
    legend_.LegendPlotNo = 1;
    SetSmallRect(legend_.theRect, 200, 100, 999, 999);
  }
  PlotPicture Drawn() { return DrawText(legend_, &plot_); }

  MultiplePlotRec plot_;
  PlotInfoRec* line_ = nullptr;
  PlotTextRec legend_;
  const RGBColour red_ = ColorNoToColor(2);
};

TEST_F(PlotLegendTest, SampleLineAndSymbol) {
  const PlotPicture pic = Drawn();
  EXPECT_TRUE(pic.HasStroke({155, 109}, {198, 109}, red_));
  // Square of half-size 4 round (200 - 22, 109).
  EXPECT_TRUE(HasSquare(pic, {174, 105, 182, 113}));
}

TEST_F(PlotLegendTest, StylesAndMissingLines) {
  line_->LineNo = 0;
  const PlotPicture symbol_only = Drawn();
  EXPECT_TRUE(symbol_only.Polylines(red_).empty());
  EXPECT_TRUE(HasSquare(symbol_only, {174, 105, 182, 113}));

  legend_.LegendPlotNo = 5;
  const PlotPicture none = Drawn();
  for (const DisplayItem& item : none.Items())
    EXPECT_NE(item.Kind, DisplayItemKind::Polygon);
}

TEST_F(PlotLegendTest, ThreeDPointsGetFilledSymbols) {
  line_->PlotType = PlotTypeInd::Plot3D;
  line_->YScale = 2;
  line_->SymbolNo = 1;
  int ellipses = 0;
  RGBColour last_brush;
  const PlotPicture pic = Drawn();
  for (const DisplayItem& item : pic.Items()) {
    if (item.Kind == DisplayItemKind::Brush) last_brush = item.Colour;
    if (item.Kind == DisplayItemKind::Ellipse) ++ellipses;
  }
  EXPECT_EQ(ellipses, 2);  // the white halo, then the red disc
  EXPECT_EQ(last_brush, red_);
}

TEST_F(PlotTextTest, HiddenTextCountsInTheExtent) {
  MultiplePlotRec plot = TestPlot();
  auto hidden = std::make_unique<PlotTextRec>(Text("hidden"));
  hidden->MarkIt = -1.0L;
  SetSmallRect(hidden->theRect, 300, 600, 330, 621);
  plot.PlotTextList.push_back(std::move(hidden));
  PlotCanvas canvas(metrics_);
  PlotOutputContext out;
  Rect32 extent{100, 50, 600, 450};
  DrawPlotTexts(plot, canvas, out, extent);
  EXPECT_TRUE(PlotPicture(canvas.TakeItems()).Texts().empty());
  EXPECT_EQ(extent, (Rect32{100, 50, 600, 621}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
