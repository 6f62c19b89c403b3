// PlotTemplateTest.cpp - plot templates: the text written for a plot, a
// round trip, each value's rule when applied, broken files, and the
// session that Cancel undoes.
#include "plots/output/PlotTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "plots/dialogs/PlotTabInfo.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

// Lines of `text` joined with CR LF, the way templates end them.
static std::string Crlf(const std::vector<std::string>& lines) {
  // The last line gets its CR LF too, and an empty list gives an empty text.
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Undoes Crlf. Text after the last CR LF is dropped, so "a", CR LF, "b" gives only "a"; GoldenText
// uses this to notice a last line without its ending.
static std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// `text` with the values of line `n` (from 1) replaced by `values`.
static std::string WithLine(const std::string& text, std::size_t n,
                            const std::string& values) {
  std::vector<std::string> lines = Lines(text);
  std::string& line = lines.at(n - 1);
  // Keeps the remark, from the two spaces before its backslashes onwards, and puts the new values
  // in front. The chosen line must have such a remark: without one, find gives npos and substr
  // throws. A line number of 0 or past the end throws at the lookup above.
  line = values + line.substr(line.find("  \\\\"));
  return Crlf(lines);
}

// Fixture with one plot whose settings mostly differ from each other, so that a value written to
// the wrong template line shows up. Window settings live in the form's working copy, reached
// through W(), while lines and texts live in the plot's own record, reached through Line() and
// Text(). Those two count from 0, whereas template lines count from 1.
class PlotTemplateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    plot_ = AppendNewPlot(PlotFormState());
    PlotFormRec& form = PlotFormState();
    form.TabIndex = 0;
    // Selecting the tab comes before the settings below, since it is what loads the working copy
    // they are written to.
    PlotTabControlChange(PlotFormState());
    PlotWorkingCopy& s = form.Shown;
    // These four agree with the frame set below: 100 to 600 across, and 50 at the top to 450 at
    // the bottom, so V0 is greater than VMax.
    s.H0 = 100;
    s.HMax = 600;
    s.VMax = 50;
    s.V0 = 450;
    PlotWInfoRec& w = s.PlotWInfo;
    // Held here as left, top, right, bottom; the template gives corner and extent instead, so this
    // becomes "100 50" and "500 400".
    w.PlotClipRect = RectToSmallRect({100, 50, 600, 450});
    w.PlotWindowWidth = 640;
    w.PlotWindowHeight = 480;
    // The template's order is bottom, left, top, right, so these flags are written as "1 1 0 0".
    // Angle and ShiftAxis below are reordered the same way, which turns the angles into "0 90 0
    // 270".
    w.AutoAxisScaling = {false, true, true, false};  // top bottom left right
    w.BorderPenThick = true;
    w.BorderColorNo = 4;
    w.PlotWindowBackgroundColor = 1;
    w.GridLineNo = 1;
    w.GridLineColorNo = 10;
    w.MajorTickSize = 5;
    w.MinorTickSize = -3;
    // All sides get the same font, size, style and colour, because a template has just one line
    // for each of these.
    w.AxisFontNo.fill(2);
    w.AxisSizeNo.fill(16);
    w.AxisStyleNo.fill(0);
    w.AxisColorNo.fill(12);
    w.Angle = {0, 0, 90, 270};
    w.ShiftAxis = {0, 0, 0, 7};
    AddLine(1, 8, 2);
    AddLine(3, 15, 5);
    // The bottom and left axis titles below and left of the frame, a
    // legend inside it.
    AddText("\\b\\iTime", {300, 470, 400, 490}, 2, 14, 0, 1,
            OrientationType::Horizontal);
    AddText("Speed", {20, 200, 40, 300}, 2, 14, 0, 1,
            OrientationType::Vertical);
    // Colour 3 is written as -3 on the legend's colour line, unlike the axis label's colour.
    AddText("run 1", {150, 80, 220, 95}, 3, 12, 4, 3,
            OrientationType::Horizontal);
  }

  // Adds a line to the end of the plot, which takes ownership. The symbol size is the same for
  // each line added, as the template holds a single one for the whole plot.
  void AddLine(int line_no, int symbol_no, int colour_no) {
    auto line = std::make_unique<PlotInfoRec>();
    line->LineNo = line_no;
    line->SymbolNo = symbol_no;
    line->ColorNo = colour_no;
    line->SymbolSize = 9;
    plot_->PlotInfoList.push_back(std::move(line));
  }
  // Both text fields get the same string, and the rectangle is narrowed to 16-bit coordinates. The
  // plot takes ownership of the new text.
  void AddText(const char* text, Rect32 r, int font, int size, int style,
               int colour, OrientationType orientation) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = text;
    t->theText80 = text;
    t->theRect = RectToSmallRect(r);
    t->FontNo = font;
    t->SizeNo = size;
    t->StyleNo = style;
    t->ColorNo = colour;
    t->Orientation = orientation;
    plot_->PlotTextList.push_back(std::move(t));
  }

  // The preferences are passed along because they supply the label and legend values when the plot
  // has no texts.
  std::string Written() {
    return PlotTemplateText(PlotFormState(), SettingsState().FormatInfo);
  }
  // Applies the text straight from memory; "t.EPT" is only the file name that turns up in an error
  // message.
  bool Apply(const std::string& text) {
    return ApplyPlotTemplate(PlotFormState(), text, "t.EPT", {});
  }
  PlotWInfoRec& W() { return PlotFormState().Shown.PlotWInfo; }
  PlotTextRec& Text(std::size_t i) { return *plot_->PlotTextList[i]; }
  PlotInfoRec& Line(std::size_t i) { return *plot_->PlotInfoList[i]; }

  // Not owned: the form's plot list holds the record, so the pointer is good only while the plot
  // stays in that list.
  MultiplePlotRec* plot_ = nullptr;
};

TEST_F(PlotTemplateTest, GoldenText) {
  // The order of the head below fixes the line numbers the other tests pass to WithLine: 7 is the
  // border colour, 14 the axis size, 19 the symbol size, 22 and 26 the label and legend styles, 28
  // the number of line records and 29 the first record.
  const std::string text = Written();
  const std::string head = Crlf({
      "V1      \\\\version number for .ept file - do not change",
      "640 480  \\\\plot window width and height",
      "100 50  \\\\left and top of plot rectangle",
      "500 400  \\\\plot rectangle width and height",
      "1 1 0 0  \\\\auto axis scaling; bottom, left, top, right (0=off, 1=on)",
      "1  \\\\border thickness (0=thin, 1=thick)",
      "4  \\\\border color number  (See color list below)",
      "1  \\\\plot window background color number  (See color list below)",
      "1  \\\\grid line type  (0=solid, 1 = dotted)",
      "10  \\\\grid line color number (See color list below)",
      "5  \\\\major tick size (default=5, can be <0 for ticks outside of the "
      "plot rectangle)",
      "-3  \\\\minor tick size (default=3)",
      "2  \\\\axis font number (See font list below)",
      "-16  \\\\axis font size number (default=16, use a negative number to "
      "center text wrt axis)",
      "0  \\\\axis style number (see list below)",
      "12  \\\\axis color number (See color list below)",
      "0 90 0 270  \\\\angle of axis text, bottom, left, top, right",
      "0 0 0 7  \\\\reverseshift axis position, 0 is default position",
      "9  \\\\symbol size (4 to 18)",
      "2  \\\\Axis label text font number (See font list below)",
      "14  \\\\Axis label size number (default = 14)",
      // Style 0 on the text: its leading codes \b (1) and \i (2) give 3.
      "3  \\\\Axis label style number (See style number list below)",
      "1  \\\\Axis label color number (See color list below)",
      "3  \\\\Legend text font number (See font list below)",
      "12  \\\\Legend size number (Default=12)",
      "4  \\\\Legend style number (See style list below)",
      "-3  \\\\Legend color number (See color number below)",
      "2  \\\\number of template plot lines in template",
      "1 8 2  \\\\ LineNo, SymbolNo, ColorNo for plot line 1  (See lists "
      "below)",
      "3 15 5  \\\\ LineNo, SymbolNo, ColorNo for plot line 2  (See lists "
      "below)",
      "-999  \\\\terminator",
      "\\\\",
      "\\\\------  Color Numbers ------",
      "\\\\ 0. Black",
  });
  ASSERT_GE(text.size(), head.size());
  // Only the beginning is compared letter by letter; the lists of colours, fonts, styles and
  // symbols after it are sampled by the checks below.
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::vector<std::string> lines = Lines(text);
  // Every line ends with CR LF, and nothing follows the last one.
  EXPECT_EQ(Crlf(lines), text);
  const auto has = [&lines](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  for (const char* l :
       {"\\\\ 16. White", "\\\\------  Font Numbers ------",
        "\\\\ 2. Times New Roman", "\\\\ 7. MS Sans Serif",
        "\\\\7. bold italic underline", "\\\\ 21. open bar",
        "\\\\ 3. open triangle (up)"}) {
    SCOPED_TRACE(l);
    EXPECT_TRUE(has(l));
  }
  EXPECT_EQ(lines.back(),
            "\\\\Enter -99 in any field if you do not wish to change that "
            "plot characteristic");
  // The cast matters where char is signed: a byte such as 0xB0 would be negative there and pass
  // the comparison.
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 128u);
}

TEST_F(PlotTemplateTest, NamesOfColoursAndSymbols) {
  // Colour numbers outside the list, here 17 and -1, fall back to "Black", while a symbol number
  // past the last one gives an empty name.
  EXPECT_EQ(PlotColorName(9), "Aqua");
  EXPECT_EQ(PlotColorName(17), "Black");
  EXPECT_EQ(PlotColorName(-1), "Black");
  EXPECT_EQ(PlotSymbolName(15), "x");
  EXPECT_EQ(PlotSymbolName(22), "");
}

TEST_F(PlotTemplateTest, WrittenThenAppliedRestoresThePlot) {
  // Axis labels share one look, as a template gives them.
  Text(0).StyleNo = 3;
  Text(1).StyleNo = 3;
  const std::string text = Written();
  // A copy, since W() returns a reference and the settings are overwritten next.
  const PlotWInfoRec before = W();
  // Every templated value changed, but the frame and the legend's colour,
  // which templates carry only negated.
  PlotWInfoRec& w = W();
  w.PlotWindowWidth = 300;
  w.PlotWindowHeight = 200;
  w.AutoAxisScaling = {true, false, false, true};
  w.BorderPenThick = false;
  w.BorderColorNo = 0;
  w.PlotWindowBackgroundColor = 0;
  w.GridLineNo = 0;
  w.GridLineColorNo = 3;
  w.MajorTickSize = 8;
  w.MinorTickSize = 4;
  w.AxisFontNo.fill(1);
  w.AxisSizeNo.fill(10);
  w.AxisStyleNo.fill(5);
  w.AxisColorNo.fill(0);
  w.Angle = {45, 45, 45, 45};
  w.ShiftAxis = {1, 2, 3, 4};
  for (auto& l : plot_->PlotInfoList) {
    l->LineNo = 6;
    l->SymbolNo = 1;
    l->ColorNo = 9;
    l->SymbolSize = 14;
  }
  for (auto& t : plot_->PlotTextList) {
    t->FontNo = 6;
    t->SizeNo = 20;
    t->StyleNo = 1;
  }
  ASSERT_TRUE(Apply(text));
  const PlotWInfoRec& after = W();
  EXPECT_EQ(after.PlotWindowWidth, before.PlotWindowWidth);
  EXPECT_EQ(after.PlotWindowHeight, before.PlotWindowHeight);
  EXPECT_EQ(after.PlotClipRect, before.PlotClipRect);
  EXPECT_EQ(after.AutoAxisScaling, before.AutoAxisScaling);
  EXPECT_EQ(after.BorderPenThick, before.BorderPenThick);
  EXPECT_EQ(after.BorderColorNo, before.BorderColorNo);
  EXPECT_EQ(after.PlotWindowBackgroundColor, before.PlotWindowBackgroundColor);
  EXPECT_EQ(after.GridLineNo, before.GridLineNo);
  EXPECT_EQ(after.GridLineColorNo, before.GridLineColorNo);
  EXPECT_EQ(after.MajorTickSize, before.MajorTickSize);
  EXPECT_EQ(after.MinorTickSize, before.MinorTickSize);
  EXPECT_EQ(after.AxisFontNo, before.AxisFontNo);
  EXPECT_EQ(after.AxisSizeNo, before.AxisSizeNo);
  EXPECT_EQ(after.AxisStyleNo, before.AxisStyleNo);
  EXPECT_EQ(after.AxisColorNo, before.AxisColorNo);
  EXPECT_EQ(after.Angle, before.Angle);
  EXPECT_EQ(after.ShiftAxis, before.ShiftAxis);
  // Font, size, style and colour of each text. The legend's colour is still 3 although its
  // template line says -3.
  const int looks[3][4] = {{2, 14, 3, 1}, {2, 14, 3, 1}, {3, 12, 4, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(i).FontNo, looks[i][0]);
    EXPECT_EQ(Text(i).SizeNo, looks[i][1]);
    EXPECT_EQ(Text(i).StyleNo, looks[i][2]);
    EXPECT_EQ(Text(i).ColorNo, looks[i][3]);
  }
  // The negative axis size centres this title again, yet it does not move: its middle, (300 + 400)
  // / 2 = 350, is already the middle of the frame from 100 to 600.
  EXPECT_EQ(Text(0).theRect, RectToSmallRect({300, 470, 400, 490}));
  const int styles[2][3] = {{1, 8, 2}, {3, 15, 5}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Line(i).LineNo, styles[i][0]);
    EXPECT_EQ(Line(i).SymbolNo, styles[i][1]);
    EXPECT_EQ(Line(i).ColorNo, styles[i][2]);
    EXPECT_EQ(Line(i).SymbolSize, 9);
  }
  // The record holds what the window shows.
  EXPECT_EQ(plot_->PlotWInfo.MajorTickSize, 5);
}

TEST_F(PlotTemplateTest, SymbolSizeLimitedOrKept) {
  struct Case {
    const char* value;
    std::int32_t size;
  };
  // Positive sizes are limited to 4 to 18, so 2 becomes 4 and 30 becomes 18. Zero and negative
  // values are not limited but ignored, which leaves the 9.
  const Case cases[] = {{"2", 4}, {"30", 18}, {"11", 11}, {"0", 9}, {"-4", 9}};
  const std::string text = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Put back for each case, or a kept size would be the one left by the case before.
    for (auto& l : plot_->PlotInfoList) l->SymbolSize = 9;
    ASSERT_TRUE(Apply(WithLine(text, 19, c.value)));
    EXPECT_EQ(Line(0).SymbolSize, c.size);
    EXPECT_EQ(Line(1).SymbolSize, c.size);
  }
}

TEST_F(PlotTemplateTest, LabelAndLegendStyles) {
  struct Case {
    const char* name;
    std::size_t line;
    const char* value;
    std::int32_t axis_style;    // both axis titles afterwards
    std::int32_t legend_style;  // the legend afterwards
  };
  const Case cases[] = {
      {"legend style 9 limited to 7", 26, "9", 3, 7},
      {"legend style 0 makes legends plain", 26, "0", 3, 0},
      {"axis label style 0 keeps the labels' styles", 22, "0", 5, 4},
      {"axis label style 2", 22, "2", 2, 4},
  };
  const std::string text = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start values that differ from the template's 3 for the labels, so a kept style can be told
    // from an applied one.
    Text(0).StyleNo = 5;
    Text(1).StyleNo = 5;
    Text(2).StyleNo = 4;
    ASSERT_TRUE(Apply(WithLine(text, c.line, c.value)));
    EXPECT_EQ(Text(0).StyleNo, c.axis_style);
    EXPECT_EQ(Text(1).StyleNo, c.axis_style);
    EXPECT_EQ(Text(2).StyleNo, c.legend_style);
  }
}

TEST_F(PlotTemplateTest, LineRecordsAsFarAsThePlotHasLines) {
  struct Case {
    const char* name;
    int plot_lines;
    std::vector<std::string> records;
    int changed;  // lines taking the records' values
  };
  const Case cases[] = {
      {"three records on five lines", 5, {"7 9 11", "7 9 11", "7 9 11"}, 3},
      // The records past the plot's lines are never read: garbage there
      // is no error.
      {"five records on two lines",
       2,
       {"7 9 11", "7 9 11", "x", "y", "z"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plot_->PlotInfoList.clear();
    for (int i = 0; i < c.plot_lines; ++i) AddLine(1, 2, 3);
    std::vector<std::string> lines = Lines(Written());
    lines.resize(27);
    lines.push_back(std::to_string(c.records.size()) + "  \\\\n");
    for (const std::string& r : c.records) lines.push_back(r + "  \\\\r");
    ASSERT_TRUE(Apply(Crlf(lines))) << GetMessageText(ErrorNumber());
    for (int i = 0; i < c.plot_lines; ++i) {
      SCOPED_TRACE(i);
      const PlotInfoRec& l = Line(static_cast<std::size_t>(i));
      // The smaller of the two counts decides: three records on five lines change three, five
      // records on two lines change two.
      const bool changed = i < c.changed;
      EXPECT_EQ(l.LineNo, changed ? 7 : 1);
      EXPECT_EQ(l.SymbolNo, changed ? 9 : 2);
      EXPECT_EQ(l.ColorNo, changed ? 11 : 3);
    }
  }
}

TEST_F(PlotTemplateTest, TickSizesKeptOnlyByMinus99) {
  struct Case {
    const char* major;
    const char* minor;
    std::int32_t major_after;
    std::int32_t minor_after;
  };
  // Negative tick sizes are real values that put the ticks outside the frame, so -7 is stored as
  // it is; -99 alone leaves the old size. Symbol sizes differ in this, as they ignore negative
  // values.
  const Case cases[] = {{"-99", "-99", 5, -3}, {"-7", "-2", -7, -2},
                        {"6", "-99", 6, -3}};
  const std::string text = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.major);
    // Reset so that -99 has a known 5 and -3 to keep, whatever the previous case stored.
    W().MajorTickSize = 5;
    W().MinorTickSize = -3;
    ASSERT_TRUE(Apply(WithLine(WithLine(text, 11, c.major), 12, c.minor)));
    EXPECT_EQ(W().MajorTickSize, c.major_after);
    EXPECT_EQ(W().MinorTickSize, c.minor_after);
  }
}

TEST_F(PlotTemplateTest, NegativeAxisSizeRecentresTheAxisTitles) {
  struct Case {
    const char* size;
    SmallRect bottom;  // the bottom title afterwards
    SmallRect left;
    const char* bottom_text;
  };
  // Frame 100..600 across (middle 350) and 50..450 down (middle 250).
  const Case cases[] = {
      {"-16", RectToSmallRect({300, 470, 400, 490}),
       RectToSmallRect({20, 200, 40, 300}), "Time"},
      {"16", RectToSmallRect({120, 470, 220, 490}),
       RectToSmallRect({20, 60, 40, 160}), "\\bTime\\b"},
  };
  const std::string text = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The texts and places are set off centre again for each case, because the first case moves
    // them and strips the codes.
    Text(0).theText = "\\bTime\\b";
    Text(0).theRect = RectToSmallRect({120, 470, 220, 490});
    Text(1).theRect = RectToSmallRect({20, 60, 40, 160});
    ASSERT_TRUE(Apply(WithLine(text, 14, c.size)));
    EXPECT_EQ(Text(0).theRect, c.bottom);
    EXPECT_EQ(Text(1).theRect, c.left);
    EXPECT_EQ(Text(0).theText, c.bottom_text);
    // The sign is only an instruction to centre; the size stored is 16 in both cases.
    EXPECT_EQ(W().AxisSizeNo[kSideLeft], 16);
  }
}

TEST_F(PlotTemplateTest, APlotWithoutTextsWritesThePreferences) {
  plot_->PlotTextList.clear();
  FormatInfoRec& f = SettingsState().FormatInfo;
  // Entries are 16-bit, little end first; entry 1 is the bottom axis.
  f.AxisFontNo[2] = 3;
  f.AxisSizeNo[2] = 14;
  f.AxisStyleNo[2] = 2;
  f.AxisColorNo[2] = 5;
  const std::vector<std::string> lines = Lines(Written());
  const std::vector<std::string> want = {"3", "14", "2", "5",
                                         "3", "12", "2", "-5"};
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i + 20);
    // Line i + 20 of the template is at index i + 19, and the part before the first space is its
    // value without the remark.
    EXPECT_EQ(lines[i + 19].substr(0, lines[i + 19].find(' ')), want[i]);
  }
}

TEST_F(PlotTemplateTest, BrokenTemplatesStopWithTheirNumber) {
  TempDir dir;
  const std::string text = Written();
  std::vector<std::string> cut = Lines(text);
  cut.resize(10);
  struct Case {
    const char* name;
    std::string text;
    std::string line;  // %%1
    bool border_applied;     // line 6
    std::int32_t colour;     // line 7's border colour afterwards
  };
  const Case cases[] = {
      {"a word for a number", WithLine(text, 7, "four"), "7", true, 0},
      {"a number glued to text", WithLine(text, 5, "1 1 0 0x"), "5", false, 0},
      {"the file ends early", Crlf(cut), "11", true, 4},
      // Corner plus extent past every coordinate the window has.
      {"a frame beyond the coordinates",
       WithLine(WithLine(text, 3, "2147483000 60"), 4, "1000 300"), "4", false,
       0},
      {"a frame beyond 16 bits", WithLine(text, 4, "40000 300"), "4", false, 0},
      {"empty", "", "1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error state is global, so it is cleared before each case to keep an earlier number or
    // argument from satisfying the checks.
    ClearError();
    W().BorderPenThick = false;
    W().BorderColorNo = 0;
    EXPECT_FALSE(Apply(c.text));
    EXPECT_EQ(ErrorNumber(), kMsgTemplateBadLine);
    EXPECT_EQ(ErrorState().MessageArgs[0], c.line);
    EXPECT_EQ(ErrorState().MessageArgs[1], "t.EPT");
    EXPECT_EQ(W().BorderPenThick, c.border_applied);
    EXPECT_EQ(W().BorderColorNo, c.colour);
  }
  ClearError();
  // A file that cannot be opened has a message of its own, with the full path as its first
  // argument instead of a line number.
  EXPECT_FALSE(LoadTemplate(PlotFormState(), dir.path() / "none.EPT", {}));
  EXPECT_EQ(ErrorNumber(), kMsgTemplateNotRead);
  EXPECT_EQ(ErrorState().MessageArgs[0], (dir.path() / "none.EPT").string());
  ClearError();
  // The folder in this path is never created, which makes the write fail.
  const auto unwritable = dir.path() / "no folder" / "x.EPT";
  EXPECT_FALSE(SaveTemplate(PlotFormState(), SettingsState().FormatInfo,
                            unwritable));
  EXPECT_EQ(ErrorNumber(), kMsgTemplateNotWritten);
  EXPECT_EQ(ErrorState().MessageArgs[0], unwritable.string());
  ClearError();
}

TEST_F(PlotTemplateTest, MinusNinetyNineKeepsTheGeometry) {
  const std::string text = Written();
  const std::string keep =
      WithLine(WithLine(WithLine(text, 2, "-99 -99"), 3, "-99 -99"), 4,
               "-99 -99");
  // Changed after the template was written, so 700 can survive only if -99 really keeps the width;
  // the template's own value had been 640.
  W().PlotWindowWidth = 700;
  ASSERT_TRUE(Apply(keep));
  EXPECT_EQ(W().PlotWindowWidth, 700);
  EXPECT_EQ(W().PlotClipRect, RectToSmallRect({100, 50, 600, 450}));
  // Other values give the window and the frame.
  ASSERT_TRUE(Apply(WithLine(WithLine(WithLine(text, 2, "800 600"), 3,
                                      "120 60"),
                             4, "400 300")));
  EXPECT_EQ(W().PlotWindowWidth, 800);
  EXPECT_EQ(W().PlotWindowHeight, 600);
  // The extent is added to the corner: 120 + 400 = 520 and 60 + 300 = 360.
  EXPECT_EQ(W().PlotClipRect, RectToSmallRect({120, 60, 520, 360}));
}

TEST_F(PlotTemplateTest, ApplyTwiceThenCancelRestoresTheFirstState) {
  TempDir dir;
  // The default template's path is built from this folder, so it must be set before the path is
  // asked for.
  SettingsState().ConfigFolder = dir.path();
  EXPECT_EQ(DefaultPlotTemplatePath(), dir.path() / "DefPlotTemplate@.EPT");
  const std::string text = Written();
  const auto first = dir.path() / "first.EPT";
  const auto second = dir.path() / "second.EPT";
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // session reads it. Binary mode keeps the CR LF endings from being translated.
  std::ofstream(first, std::ios::binary)
      << WithLine(WithLine(text, 7, "9"), 29, "4 4 4");
  // Built from the original text and not from the first file, so applying it also puts the border
  // colour back to 4.
  std::ofstream(second, std::ios::binary)
      << WithLine(WithLine(text, 11, "-8"), 30, "6 6 6");
  {
    // The inner block ends the session before the last check: the saved default template exists
    // while the session lives and is gone after it.
    PlotTemplateSession session(PlotFormState(), SettingsState().FormatInfo,
                                DefaultPlotTemplatePath());
    ASSERT_TRUE(session.Apply(first, {}));
    EXPECT_TRUE(session.TemplateSaved());
    EXPECT_EQ(W().BorderColorNo, 9);
    EXPECT_EQ(Line(0).LineNo, 4);
    ASSERT_TRUE(session.Apply(second, {}));
    EXPECT_EQ(W().MajorTickSize, -8);
    EXPECT_EQ(Line(1).LineNo, 6);
    // Goes back to the state before the first Apply, not to the one between the two: the second
    // line is 3 with symbol 15 again, and the major tick is 5.
    ASSERT_TRUE(session.Restore({}));
    EXPECT_EQ(W().BorderColorNo, 4);
    EXPECT_EQ(W().MajorTickSize, 5);
    EXPECT_EQ(Line(0).LineNo, 1);
    EXPECT_EQ(Line(1).LineNo, 3);
    EXPECT_EQ(Line(1).SymbolNo, 15);
    EXPECT_TRUE(std::filesystem::exists(DefaultPlotTemplatePath()));
  }
  EXPECT_FALSE(std::filesystem::exists(DefaultPlotTemplatePath()));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
