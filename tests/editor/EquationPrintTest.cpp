// EquationPrintTest.cpp - the Equations window on paper without the window:
// the choice of mode, the formatted print's runs (line numbers, row breaks
// and their indents, comment kinds and styles, colours, tab stops, the stop
// flag) on a page of fixed-width characters, and Print Selection through
// the print job's recording device.
#include "editor/EquationPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthFontMetrics.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_TEST_UID {

// Every character 10 pixels wide; rows of 20 characters between margins of
// 100 on a page 400 wide.
constexpr int kCharWidth = 10;
constexpr int kLeft = 100;

// The two resolutions give the factor 600 / 96 = 6.25 that the tab stop test relies on. The other
// values set the row width and the indents.
EquationPrintPage SmallPage() {
  EquationPrintPage page;
  page.PageWidth = 400;
  page.LeftMargin = kLeft;
  page.RightMargin = 100;
  page.CharWidth = kCharWidth;
  page.LineHeight = 20;
  page.PrinterPpi = 600;
  page.ScreenPpi = 96;
  return page;
}

// Lines counted from 1 on one long page; runs recorded.
class FakeTarget : public EquationPrintTarget {
 public:
  FakeTarget() : metrics_(kCharWidth, 20) {}
  void AdvanceLines(std::int32_t n) override { line_ += n; }
  // The page never changes, which keeps line numbers unique and lets Rows tell rows apart by line
  // alone.
  std::int32_t Page() const override { return 1; }
  std::int32_t Line() const override { return line_; }
  // Turns true once the given number of runs has been recorded, so the stop always comes between
  // two runs and not within one. A negative number never stops.
  bool Stopped() const override {
    return stop_after_runs >= 0 &&
           static_cast<int>(runs.size()) >= stop_after_runs;
  }
  // Ignores the style, so bold text is no wider than plain and the break positions depend on the
  // number of characters alone.
  int TextWidth(std::string_view text, int) const override {
    return static_cast<int>(text.size()) * metrics_.AvgCharWidth();
  }
  // Keeps both lists in step: piece_xs[i] holds the x positions of the tab-separated pieces of
  // runs[i].
  void Print(const PrintedRun& run,
             std::span<const TabbedPiece> pieces) override {
    runs.push_back(run);
    std::vector<int> xs;
    for (const TabbedPiece& p : pieces) xs.push_back(p.X);
    piece_xs.push_back(xs);
  }

  std::vector<PrintedRun> runs;
  std::vector<std::vector<int>> piece_xs;
  int stop_after_runs = -1;

 private:
  FixedWidthFontMetrics metrics_;
  std::int32_t line_ = 0;
};

// Rows as printed: the texts of each line joined, with the x of the row's
// first run.
struct Row {
  std::int32_t line;
  int x;
  std::string text;
  bool operator==(const Row&) const = default;
};
// Lets GoogleTest show a row in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.line << ", " << r.x << ", \"" << r.text << "\"}";
}

std::vector<Row> Rows(const std::vector<PrintedRun>& runs) {
  std::vector<Row> rows;
  for (const PrintedRun& r : runs) {
    // Only neighbouring runs are joined, which is enough because runs arrive in printing order.
    // The x kept is that of the row's first run.
    if (!rows.empty() && rows.back().line == r.Line) {
      rows.back().text += r.Text;
      continue;
    }
    rows.push_back({r.Line, r.X, r.Text});
  }
  return rows;
}

class EquationPrintTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
  }

  // For tests that set up the target themselves, such as one with a stop. The runs are returned as
  // a copy, so they can be compared after the target is gone.
  std::vector<PrintedRun> Print(const std::string& text, bool line_numbers,
                                FakeTarget& target) {
    FormattedEquationPrint print(G().FormatInfo, tab_width_a_, SmallPage(),
                                 line_numbers, target);
    print.PrintText(text);
    return target.runs;
  }
  std::vector<PrintedRun> Print(const std::string& text,
                                bool line_numbers = false) {
    FakeTarget target;
    return Print(text, line_numbers, target);
  }

  // Indexed from 1, so entry 0 is not a tab stop. All zero unless a test fills it in.
  std::array<std::int32_t, 16> tab_width_a_{};
};

TEST_F(EquationPrintTest, ExactOnlyForMode4WithoutLineNumbers) {
  struct ModeCase {
    std::uint8_t print_exactly;
    bool line_numbers;
    bool exact;
  };
  const ModeCase cases[] = {
      {4, false, true}, {4, true, false},  {3, false, false},
      {3, true, false}, {0, false, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int{c.print_exactly} << " numbers " << c.line_numbers);
    // Line numbers rule out the exact print even in mode 4, and every other mode listed here
    // prints formatted with or without them.
    EXPECT_EQ(PrintsExactly(c.print_exactly, c.line_numbers), c.exact);
  }
}

TEST_F(EquationPrintTest, LineNumbersStandLeftOfTheMargin) {
  // The number is set right in four places and followed by a colon and two blanks, 7 characters in
  // all. Starting at 100 - 50 = 50, the text itself begins at 120, two characters to the right of
  // the margin.
  const std::vector<Row> rows =
      Rows(Print("a=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7", /*line_numbers=*/true));
  ASSERT_EQ(rows.size(), 7u);
  // X0 is the margin less 5 characters.
  EXPECT_EQ(rows[6], (Row{7, kLeft - 5 * kCharWidth, "   7:  g=7"}));
  EXPECT_EQ(rows[0], (Row{1, kLeft - 5 * kCharWidth, "   1:  a=1"}));
}

TEST_F(EquationPrintTest, LongLinesBreakBeforeTheLastBreakCharacterThatFits) {
  struct BreakCase {
    const char* name;
    const char* line;
    // With this preference, rows after the first start 45 pixels further right. With line numbers
    // the indent is 3 characters, counted from the number's x: 50 + 30 = 80.
    bool indent_pref;
    bool line_numbers;
    // In the first case 20 characters reach as far as the "g" of "gamma1". The last break
    // character before it is the blank at 18, so the row keeps 18 characters and the blank is
    // dropped. A line number uses up 7 of the 20, leaving 13 for text, so the numbered row already
    // ends after "alpha +".
    std::vector<Row> rows;
  };
  const int numbered = kLeft - 5 * kCharWidth;
  const BreakCase cases[] = {
      {"blank skipped",
       "x = alpha + beta + gamma1",
       false,
       false,
       {{1, kLeft, "x = alpha + beta +"}, {2, kLeft, "gamma1"}}},
      {"operator starts the row",
       "x = alpha + beta+gamma1",
       false,
       false,
       {{1, kLeft, "x = alpha + beta"}, {2, kLeft, "+gamma1"}}},
      {"indented by the preference",
       "x = alpha + beta+gamma1",
       true,
       false,
       {{1, kLeft, "x = alpha + beta"}, {2, kLeft + 45, "+gamma1"}}},
      {"no break character",
       "abcdefghijklmnopqrstuvwxyz",
       false,
       false,
       {{1, kLeft, "abcdefghijklmnopqrst"}, {2, kLeft, "uvwxyz"}}},
      {"line numbers indent by 3 characters",
       "x = alpha + beta+gamma1",
       true,
       true,
       {{1, numbered, "   1:  x = alpha +"},
        {2, numbered + 3 * kCharWidth, "beta+gamma1"}}},
      // The continuation row is narrower by its indent: 15 characters.
      {"rows after the first lose the indent",
       "a+bcdefghijklmnopqrs+tuvwxyz0123456+x",
       true,
       false,
       {{1, kLeft, "a+bcdefghijklmnopqrs"},
        {2, kLeft + 45, "+tuvwxyz0123456"},
        {3, kLeft + 45, "+x"}}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every round, since the setting would otherwise carry over from the case before.
    G().FormatInfo.PrintIndentEquations = c.indent_pref;
    EXPECT_EQ(Rows(Print(c.line, c.line_numbers)), c.rows);
  }
}

TEST_F(EquationPrintTest, CommentsPrintInTheirKindsStylesAndColours) {
  FormatInfoRec& f = G().FormatInfo;
  // In both lists the first entry is for ordinary comments and the second for bang comments.
  SetInt16Group(f.PrintCommentStyleNo, {1, 2});  // bold, italic
  SetInt16Group(f.CommentColorNo, {2, 3});       // red, green
  // 0x00BBGGRR of red (255, 0, 0) and green (0, 128, 0); teal (0, 128, 128).
  constexpr std::int32_t kRed = 0x0000FF;
  constexpr std::int32_t kGreen = 0x008000;
  constexpr std::int32_t kTeal = 0x808000;
  const std::string text =
      "a=1 {over\n"
      "two} b=2\n"
      "{!bang} \"said\" c\n"
      "$TABSTOPS 1\n"
      "\n"
      "x";
  struct RunCase {
    std::int32_t line;
    const char* text;
    // Kind 1 is ordinary text, 2 a comment in braces or quotes, 3 a bang comment. The style code
    // is the preference plus one, so bold, 1, is expected as 2.
    int kind, style;
    std::int32_t colour;  // with PrintColor
  };
  const RunCase expected[] = {
      {1, "a=1 ", 1, 1, 0},
      {1, "{over", 2, 2, kRed},
      {2, "two}", 2, 2, kRed},
      {2, " b=2", 1, 1, 0},
      {3, "{!bang}", 3, 3, kGreen},
      {3, " ", 1, 1, 0},
      {3, "\"said\"", 2, 2, kRed},
      {3, " c", 1, 1, 0},
      {4, "$TABSTOPS 1", 1, 1, kTeal},
      {5, " ", 1, 1, 0},  // an empty line prints one blank
      {6, "x", 1, 1, 0},
  };
  for (const bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "PrintColor" : "black");
    f.PrintColor = colour;
    const std::vector<PrintedRun> runs = Print(text);
    // An assertion rather than an expectation, since the loop indexes both lists together.
    ASSERT_EQ(runs.size(), std::size(expected));
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RunCase& e = expected[i];
      SCOPED_TRACE(e.text);
      EXPECT_EQ(runs[i].Line, e.line);
      EXPECT_EQ(runs[i].Text, e.text);
      EXPECT_EQ(runs[i].Kind, e.kind);
      EXPECT_EQ(runs[i].StyleCode, e.style);
      // Teal is printed even when PrintColor is off. The comment colours turn black then.
      const bool teal = e.colour == kTeal;
      EXPECT_EQ(runs[i].Colour, colour || teal ? e.colour : 0);
    }
    EXPECT_EQ(runs[9].X, kLeft);
  }
}

TEST_F(EquationPrintTest, CommentStyleNumbersGiveStyleCodes) {
  // Preference 0 plain, 1 bold, 2 italic, 3 underline; codes are one more.
  for (const int style : {0, 1, 2, 3}) {
    SCOPED_TRACE(style);
    SetInt16Group(G().FormatInfo.PrintCommentStyleNo, {style, 0});
    const std::vector<PrintedRun> runs = Print("{c} {!d}");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].StyleCode, style + 1);
    // The bang comment follows the second entry, which stays 0, so it remains plain whatever the
    // first one says. Run 1 is the blank between the two comments.
    EXPECT_EQ(runs[2].StyleCode, 1);
  }
}

TEST_F(EquationPrintTest, TabStopsScaleFromScreenToPrinter) {
  tab_width_a_[1] = 56;
  tab_width_a_[2] = 112;
  for (int i = 3; i <= 15; ++i)
    tab_width_a_[static_cast<std::size_t>(i)] = 56 * i;
  // Stop i = round(TabWidthA[i] x 1.076 x 600 / 96): 56 -> 376.6, 112 ->
  // 753.2; line numbers add 6 characters.
  struct TabCase {
    bool line_numbers;
    int stop1, stop2;
  };
  for (const TabCase c : {TabCase{false, 377, 753}, TabCase{true, 437, 813}}) {
    SCOPED_TRACE(c.line_numbers);
    FakeTarget target;
    // Built directly and not through Print, because the test needs the object itself for its stops
    // and its layout method.
    FormattedEquationPrint print(G().FormatInfo, tab_width_a_, SmallPage(),
                                 c.line_numbers, target);
    // TabStops() counts from 0 where the widths count from 1, so its first entry belongs to
    // tab_width_a_[1].
    EXPECT_EQ(print.TabStops()[0], c.stop1);
    EXPECT_EQ(print.TabStops()[1], c.stop2);
    // A tab moves to the next stop counted from the row's origin.
    std::vector<TabbedPiece> pieces;
    // "ab" ends at 120 and so lies before the first stop, and "c" ends before the second, so each
    // tab reaches the very next stop. The result is the x after the last piece, one character past
    // the second stop.
    const int end = print.LayOutTabbedRun(100, 100, "ab\tc\td", 1, &pieces);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].X, 100 + c.stop1);
    EXPECT_EQ(pieces[2].X, 100 + c.stop2);
    EXPECT_EQ(end, 100 + c.stop2 + kCharWidth);
  }
}

TEST_F(EquationPrintTest, TheStopFlagEndsTheLineEarly) {
  FakeTarget target;
  target.stop_after_runs = 1;
  // The stop is reported as soon as "a=1 " has been recorded, while the rest of the line and the
  // whole next line are still waiting.
  const std::vector<PrintedRun> runs =
      Print("a=1 {c} b=2\nnext=3", /*line_numbers=*/false, target);
  ASSERT_FALSE(runs.empty());
  std::string printed;
  for (const PrintedRun& r : runs) printed += r.Text;
  EXPECT_EQ(runs.front().Text, "a=1 ");
  // Leaves open whether the run after the stop still appears. Certain is only that the line does
  // not come out whole and that neither "b=2" nor the next line is printed.
  EXPECT_LT(printed.size(), std::string("a=1 {c} b=2").size());
  EXPECT_EQ(printed.find("b=2"), std::string::npos);
  EXPECT_EQ(printed.find("next"), std::string::npos);
}

// Print Selection through the print job on the recording device: Letter at
// 600 dpi, 25 pixels a character, margins of 300.
class PrintSelectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    // The job draws on whatever this points to, so each test here reads its results back from the
    // device.
    PrintJob().PrintCanvas = &device_;
  }

  // The texts below the header, as (x, line of the page) with their text.
  struct Placed {
    int x;
    int line;
    std::string text;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> Body() const {
    std::vector<Placed> placed;
    // Negative until the page header has been met. Texts drawn before it or above the first line
    // under it are left out.
    int first_y = -1;
    for (const RecordedText& t : device_.AllTexts()) {
      if (t.Text.rfind("KYV Ver.", 0) == 0) {
        first_y = t.Y + PrintJob().LineHeight;
        continue;
      }
      if (first_y < 0 || t.Y < first_y) continue;
      placed.push_back({t.X, (t.Y - first_y) / PrintJob().LineHeight, t.Text});
    }
    return placed;
  }

  RecordingPrintDevice device_;
};

TEST_F(PrintSelectionTest, LinesTabsAndBreaksNearTheRightMargin) {
  const std::string a170(170, 'a');
  struct SelectionCase {
    const char* name;
    std::string selection;
    std::vector<Placed> expected;  // a subset, in order
    // Each character is a text of its own, but a tab is one text of five blanks, 325 + 5 x 25 =
    // 450 for what follows. In the blank case 170 + 2 = 172, since the blank at the break is not
    // drawn.
    std::size_t count;             // texts printed
  };
  const SelectionCase cases[] = {
      {"a line end starts a line",
       "ab\ncd",
       {{300, 1, "a"}, {325, 1, "b"}, {300, 2, "c"}, {325, 2, "d"}},
       4},
      {"a tab prints five blanks",
       "a\tb",
       {{300, 1, "a"}, {325, 1, "     "}, {450, 1, "b"}},
       3},
      // Past 5100 - 2 x 300: a blank breaks and is not printed...
      {"blank", a170 + " bc", {{300, 2, "b"}, {325, 2, "c"}}, 172},
      // ... an operator starts the next line.
      {"operator", a170 + "+b", {{300, 2, "+"}, {325, 2, "b"}}, 172},
      // Without a break character the line breaks at the right margin,
      // 4800: 180 characters fit.
      {"no break character",
       std::string(200, 'a'),
       {{4775, 1, "a"}, {300, 2, "a"}},
       200},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Body reads all recorded pages, so those of the case before have to go first.
    device_.Pages.clear();
    ASSERT_TRUE(PrintSelectionJob(c.selection, ""));
    const std::vector<Placed> body = Body();
    EXPECT_EQ(body.size(), c.count);
    // Moves forward only, so the expected texts must appear in the given order, though others may
    // stand between them.
    std::size_t at = 0;
    for (const Placed& e : c.expected) {
      while (at < body.size() && !(body[at] == e)) ++at;
      EXPECT_LT(at, body.size())
          << e.text << " at " << e.x << ", line " << e.line;
    }
    // A character is 25 wide, so the last one that ends at the right margin of 4800 starts at
    // 4775. This is 300 + 179 x 25, the 180th character of the line.
    for (const Placed& p : body) EXPECT_LE(p.x, 4800 - 25);
  }
}

TEST_F(PrintSelectionTest, TitleAndPrintingFlag) {
  // Looks at the printing flag at each text drawn, as it is set only while the job runs and cannot
  // be observed from outside. One text drawn with the flag off makes printing_seen false for good.
  class FlagDevice : public RecordingPrintDevice {
   public:
    void DrawText(int x, int y, std::string_view text, int font_no) override {
      printing_seen = printing_seen && WindowLinks().PrintingActive;
      // The base class still has to record the text and keep its own state.
      RecordingPrintDevice::DrawText(x, y, text, font_no);
    }
    bool printing_seen = true;
  };
  FlagDevice device;
  PrintJob().PrintCanvas = &device;
  ASSERT_TRUE(PrintSelectionJob("x=1", ""));
  // An empty document name is replaced in the print title, while a given one is used as it stands.
  EXPECT_EQ(device.Title, "(Untitled)");
  EXPECT_EQ(device.Copies, 1);
  EXPECT_TRUE(device.printing_seen);
  // The flag must be cleared when the job ends, because MemoChange treats the compiled state
  // differently while it is set.
  EXPECT_FALSE(WindowLinks().PrintingActive);
  EXPECT_EQ(device.DocumentsEnded, 1);

  ASSERT_TRUE(PrintSelectionJob("x=1", "pump.kyv"));
  EXPECT_EQ(device.Title, "pump.kyv");

  // A printer that does not start: the job has to return false, leave no page and clear the flag
  // again. Pages and message boxes are emptied first, so that the counts below belong to this
  // attempt alone.
  device.PrinterStarts = false;
  device.Pages.clear();
  services().boxes.clear();
  EXPECT_FALSE(PrintSelectionJob("x=1", "pump.kyv"));
  EXPECT_FALSE(WindowLinks().PrintingActive);
  EXPECT_TRUE(device.Pages.empty());
  EXPECT_EQ(services().boxes.size(), 1u);  // the job says why
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
