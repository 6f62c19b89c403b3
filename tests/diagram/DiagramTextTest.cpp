// DiagramTextTest.cpp - the Diagram window's formatted text: the runs a
// text's codes give, units as shown, measuring, script sizes, the
// clipboard font and the Symbol letters. Every expected place is worked
// by hand with the fixed metrics: at size 12 a character is 6 wide and a
// line 15 high; sub- and superscripts are size 10, characters 5 wide.
#include "diagram/DiagramText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "core/model/Globals.h"
#include "core/style/FontNumbers.h"
#include "core/text/NameDisplay.h"
#include "diagram/DiagramTextItem.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotText.h"

namespace kyv {
namespace KYV_TEST_UID {

// One text run as the canvas recorded it.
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

class DiagramTextTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
  }
  // A plain text item at (10, 20), not sized yet, size 12.
  static DiagramTextRec Plain(const std::string& text) {
    DiagramTextRec t;
    t.theText = text;
    t.SizeNo = 12;
    t.theRect = RectToSmallRect({10, 20, kUnsizedItem, kUnsizedItem});
    return t;
  }
  std::vector<DisplayItem> Draw(DiagramTextRec& t,
                                const DiagramTextTarget& target = {}) {
    PlotCanvas canvas(metrics_);
    DrawTextItem(canvas, target, t);
    return canvas.TakeItems();
  }
  static std::vector<TextRun> Runs(const std::vector<DisplayItem>& items) {
    std::vector<TextRun> runs;
    for (const DisplayItem& i : items)
      if (i.Kind == DisplayItemKind::TextAt)
        runs.push_back({i.Text, i.Box.Left, i.Box.Top, i.FontPx});
    return runs;
  }
  FixedWidthPlotTextMetrics metrics_;
};

// Subscripts lie 3/8 of the line (15 * 3 / 8 = 5) low, superscripts as
// high; a subscript after a superscript starts where it started.
TEST_F(DiagramTextTest, CodesGiveRunsAtTheirPlaces) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      // X at 10; "i", the comma and "j" one run from 16, 5 low.
      {"X_i_j", {{"X", 10, 20, 12}, {"i,j", 16, 25, 10}}},
      // "2" raised at 16; "1" under it.
      {"a^2_1", {{"a", 10, 20, 12}, {"2", 16, 15, 10}, {"1", 16, 25, 10}}},
      // A Greek name in the Symbol font (6 wide); the blank before "="
      // stays.
      {"alpha = 2", {{"a", 10, 20, 12}, {" = 2", 16, 20, 12}}},
      // A final backslash is drawn.
      {"a\\", {{"a\\", 10, 20, 12}}},
      // The tilde over the word, raised round(12 / 2) + 1 = 7; the rest
      // follows the x whole.
      {"x_TILDE = 5",
       {{"x", 10, 20, 12}, {"~", 10, 13, 12}, {" = 5", 16, 20, 12}}},
      // Units: the exponent raised.
      {"m\\u2", {{"m", 10, 20, 12}, {"2", 16, 15, 10}}},
      // "\u-1": the minus right after "u" stays raised.
      {"K\\u-1", {{"K", 10, 20, 12}, {"-1", 16, 15, 10}}},
      // "\d" lowers until a backslash ends it; x stays.
      {"a\\db\\c", {{"a", 10, 20, 12}, {"b", 16, 25, 10}, {"c", 21, 20, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiagramTextRec t = Plain(c.text);
    EXPECT_EQ(Runs(Draw(t)), c.runs);
  }
}

TEST_F(DiagramTextTest, WithoutSubscriptsShownCodesAreLiteral) {
  G().FormatInfo.ShowSubscripts = false;
  for (const char* text : {"X_i_j", "a^2_1", "T_INFINITY"}) {
    SCOPED_TRACE(text);
    DiagramTextRec t = Plain(text);
    EXPECT_EQ(Runs(Draw(t)), (std::vector<TextRun>{{text, 10, 20, 12}}));
  }
  EXPECT_EQ(UnitsDisplayForm("m2"), "m2");
  EXPECT_EQ(UnitsDisplayForm("OHM"), "OHM");
  EXPECT_EQ(StripFormatCodes("A_1"), "A_1");
}

// The diagram's own units codes from the shared rule; the rows marked
// "shared" are where the shared rule decides.
TEST_F(DiagramTextTest, UnitsDisplayForm) {
  struct Case {
    const char* units;
    const char* shown;
  };
  const Case cases[] = {
      {"m2", "m\\u2"},     {"kg/m3", "kg/m\\u3"},
      {"K-1", "K\\u-1"},   {"OHM", "\\sW\\"},
      {"DELTA", "\\sD\\"}, {"OHM-m OHM", "\\sW\\-m OHM"},  // the first only
      {"m-s", "m-s"},     // a minus needs a digit after it
      {"m**2", "m\\u2"},  // shared: "**" is "^"
      {"m2.s", "m2.s"},   // shared: a "." ends no exponent
      {"-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(UnitsDisplayForm(c.units), c.shown);
  }
}

TEST_F(DiagramTextTest, MeasuringAndScriptSizes) {
  PlotCanvas canvas(metrics_);
  const DiagramTextTarget target;
  SetTextStylePC(canvas, target, 0, 12, 0, OrientationType::Horizontal, 0,
                 {0, 0, 0});
  EXPECT_EQ(TextWidthP(canvas, target, "A_1"),
            TextWidthP(canvas, target, "A1"));
  EXPECT_EQ(TextWidthP(canvas, target, "x\\_\\^\\."), 6);
  EXPECT_EQ(TextWidthP(canvas, target, ""), 0);
  EXPECT_EQ(TextHeightP(canvas, target, ""), 0);
  EXPECT_EQ(TextHeightP(canvas, target, "Hg"), 15);
  struct Size {
    int size;
    int script;
  };
  for (const Size s : {Size{10, 8}, Size{15, 13}, Size{16, 12}, Size{20, 15}}) {
    SCOPED_TRACE(s.size);
    EXPECT_EQ(ScriptSize(s.size), s.script);
  }
}

// Drawing for the clipboard measures in the font last set; its style is
// read, not used up, so bold and underline hold for every measure.
TEST_F(DiagramTextTest, ClipboardFontMeasuresTheSameTwice) {
  struct StyleRecorder : FixedWidthPlotTextMetrics {
    mutable std::vector<int> styles;
    int TextWidth(std::string_view text, int font_no, int px,
                  int style) const override {
      styles.push_back(style);
      return FixedWidthPlotTextMetrics::TextWidth(text, font_no, px, style);
    }
  } metrics;
  PlotCanvas canvas(metrics);
  ClipFontInfo clip;
  DiagramTextTarget target;
  target.to_clip = true;
  target.clip = &clip;
  SetTextStylePC(canvas, target, 0, 12, kStyleBold | kStyleUnderline,
                 OrientationType::Horizontal, 0, {0, 0, 0});
  EXPECT_EQ(clip.StyleNo, 5);
  canvas.SetFont({});  // measuring takes the clipboard's font, not this
  EXPECT_EQ(TextWidthP(canvas, target, "ab"), 12);
  EXPECT_EQ(TextWidthP(canvas, target, "ab"), 12);
  EXPECT_EQ(metrics.styles, (std::vector<int>{5, 5}));
  EXPECT_EQ(clip.StyleNo, 5);
}

// "=" sets where the typed value starts: after "= ". "a" 6, the lowered
// "1" 5, the blank 6: "=" at 27, its end and a blank at 39 = 10 + 29.
TEST_F(DiagramTextTest, EqualsSignSetsTheNameWidth) {
  DiagramTextRec t = Plain("a_1 = 2");
  Draw(t);
  EXPECT_EQ(t.VarNameWidth, 29);
}

TEST_F(DiagramTextTest, DotAccentsOnlyAcross) {
  const auto ellipses = [](const std::vector<DisplayItem>& items) {
    std::vector<Rect32> boxes;
    for (const DisplayItem& i : items)
      if (i.Kind == DisplayItemKind::Ellipse) boxes.push_back(i.Box);
    return boxes;
  };
  // Radius round(12 / 10) = 1 at the middle of "x" (10 + 6 / 2) and one
  // lower than the top, "x" being no capital.
  DiagramTextRec dot = Plain("x_DOT");
  EXPECT_EQ(ellipses(Draw(dot)), (std::vector<Rect32>{{12, 20, 14, 22}}));
  DiagramTextRec two = Plain("X_DDOT");
  EXPECT_EQ(ellipses(Draw(two)),
            (std::vector<Rect32>{{10, 19, 12, 21}, {14, 19, 16, 21}}));
  DiagramTextRec up = Plain("x_DOT");
  up.Orientation = OrientationType::Vertical;
  const std::vector<DisplayItem> items = Draw(up);
  EXPECT_TRUE(ellipses(items).empty());
  ASSERT_EQ(Runs(items).size(), 1u);
  EXPECT_EQ(Runs(items)[0].text, "x");
}

// Two rows only: the Symbol table itself is checked elsewhere. The letters
// are those of the Unicode charts (alpha U+03B1, infinity U+221E).
TEST_F(DiagramTextTest, GreekNamesAndInfinityInTheSymbolFont) {
  struct Case {
    const char* text;
    std::size_t run;
    char32_t letter;
  };
  const Case cases[] = {{"alpha", 0, U'\u03B1'}, {"T_INFINITY", 1, U'\u221E'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiagramTextRec t = Plain(c.text);
    std::vector<const DisplayItem*> texts;
    const std::vector<DisplayItem> items = Draw(t);
    for (const DisplayItem& i : items)
      if (i.Kind == DisplayItemKind::TextAt) texts.push_back(&i);
    ASSERT_EQ(texts.size(), c.run + 1);
    const DisplayItem& symbol = *texts[c.run];
    EXPECT_EQ(symbol.FontNo, kSymbolFontNo);
    ASSERT_EQ(symbol.Text.size(), 1u);
    EXPECT_EQ(SymbolCharToUnicode(static_cast<unsigned char>(symbol.Text[0])),
              c.letter);
  }
}

// Where the diagram's mark-up differs from the plot texts': the plot
// texts' style, line and font codes are text here, and a backslash that
// starts no code is drawn.
TEST_F(DiagramTextTest, MarkUpDiffersFromThePlotTexts) {
  struct Look {
    bool backslash_drawn;
    int x_style;   // the style of the run holding "x"
    bool x_below;  // "x" on a line below the first
  };
  struct Case {
    const char* text;
    Look diagram;
    Look plot;
  };
  const Case cases[] = {
      {"a\\bx", {true, 0, false}, {false, kStyleBold, false}},
      {"a\\ix", {true, 0, false}, {false, kStyleItalic, false}},
      {"a\\mx", {true, 0, false}, {false, 0, true}},
      {"a\\qx", {true, 0, false}, {false, 0, false}},
  };
  const auto look = [](const std::vector<DisplayItem>& items) {
    Look l{false, -1, false};
    std::int32_t first_top = -1;
    for (const DisplayItem& i : items) {
      if (i.Kind != DisplayItemKind::TextAt) continue;
      if (first_top < 0) first_top = i.Box.Top;
      if (i.Text.find('\\') != std::string::npos) l.backslash_drawn = true;
      if (i.Text.find('x') != std::string::npos) {
        l.x_style = i.FontStyle;
        l.x_below = i.Box.Top > first_top + 5;
      }
    }
    return l;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiagramTextRec t = Plain(c.text);
    const Look diagram = look(Draw(t));
    PlotTextRec p;
    p.theText = c.text;
    p.SizeNo = 12;
    p.theRect = RectToSmallRect({10, 20, 999, 999});
    PlotCanvas canvas(metrics_);
    PlotOutputContext out;
    LayoutPlotText(canvas, out, p, /*draw=*/true);
    const Look plot = look(canvas.TakeItems());
    EXPECT_EQ(diagram.backslash_drawn, c.diagram.backslash_drawn);
    EXPECT_EQ(diagram.x_style, c.diagram.x_style);
    EXPECT_EQ(diagram.x_below, c.diagram.x_below);
    EXPECT_EQ(plot.backslash_drawn, c.plot.backslash_drawn);
    EXPECT_EQ(plot.x_style, c.plot.x_style);
    EXPECT_EQ(plot.x_below, c.plot.x_below);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
