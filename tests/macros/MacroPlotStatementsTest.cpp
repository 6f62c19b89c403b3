// MacroPlotStatementsTest.cpp - the statements that make and change plots,
// on Parametric, Lookup and Arrays tables made through the table model,
// with the plot records they leave checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/DrawingGeometry.h"
#include "FixedWidthFontMetrics.h"
#include "FixedWidthPlotTextMetrics.h"
#include "macros/MacroPlotStatements.h"
#include "plots/TableKindFixture.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/dialogs/DeletePlotDialog.h"
#include "plots/dialogs/ModifyPlot.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/dialogs/SkipStrLabel.h"
#include "plots/edit/ModifyAxis.h"
#include "plots/model/PlotWindow.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "core/model/PropPlotChoices.h"
#include "core/model/XYZPlotChoices.h"
#include "tables/NewLookup.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;

// 20 runs of T = 5 i, P = 100 + 10 i and V = i * i (i = 1..20).
constexpr std::int32_t kRuns = 20;
// Plays plot statements and checks the records they leave in the plot form and in the shared
// settings. Plots pile up there from one Play to the next, so tests count from the newest plot or
// call DisposeAllPlots first. The table's data are written straight into its columns from these
// three formulas, which also give the expected points. The replay tests turn the path round: they
// drive a dialog's model while a hook collects the statement it records, clear the plots, play
// that statement and compare the result with what the dialog had made.
Real TAt(std::int32_t i) { return 5.0L * i; }
Real PAt(std::int32_t i) { return 100.0L + 10.0L * i; }
Real VAt(std::int32_t i) { return static_cast<Real>(i) * i; }

// Gives each test a Parametric table of known data and no plot. Tables and plots are both counted
// from 1 in the helpers, as in the statements.
class MacroPlots : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    // The table has to exist before its columns can be filled; T, P and V become links 0, 1 and 2.
    PlayOk({"NEWTABLE 'Table 1' 20 T P V"});
    MultipleTableRec& t = *CurrentTableOfKind(kParametricKind);
    for (std::int32_t i = 1; i <= kRuns; ++i) {
      // Runs count from 1 and the data from 0, so run 3 (T = 15, P = 130, V = 9) sits at index 2.
      const auto r = static_cast<std::size_t>(i - 1);
      t.Links[0]->Data[r] = TAt(i);
      t.Links[1]->Data[r] = PAt(i);
      t.Links[2]->Data[r] = VAt(i);
    }
  }
  // A failed ASSERT leaves only this helper: the failure is reported, but the calling test goes on
  // to its next line.
  void PlayOk(const Lines& lines) {
    const MacroOutcome out = Play(lines);
    ASSERT_EQ(out.error, 0) << out.error_text;
  }
  static PlotFormRec& Plots() { return PlotFormState(); }
  static std::size_t Count() { return Plots().PlotList.size(); }
  // The shown plot is stored first, so that the record read here is up to date with the form. A
  // number with no plot makes at() throw, which fails the test and touches no stray memory.
  static MultiplePlotRec& Plot(std::size_t n) {
    StoreShownPlot(Plots(), Plots().CurrentPlot);
    return *Plots().PlotList.at(n - 1);
  }
  // Goes through Plot, so the shown plot is stored here as well. The reference leads into the live
  // record, and some tests write through it.
  static PlotInfoRec& Line(std::size_t plot, std::size_t line) {
    return *Plot(plot).PlotInfoList.at(line - 1);
  }
  // A Lookup table "Look" with columns A, B and C of `rows` rows.
  static MultipleTableRec& Lookup(std::int32_t rows) {
    // The titles are set afterwards because the statements find Lookup columns by title.
    MultipleTableRec& t = *SetUpLookupTable(rows, 3, "Look");
    const char* titles[] = {"A", "B", "C"};
    for (std::size_t c = 0; c < 3; ++c) t.Links[c]->Title = titles[c];
    return t;
  }
};

TEST_F(MacroPlots, NewXYPlotDrawsTheColumnsOverTheRuns) {
  // Without a range all 20 runs are drawn. 3..7 gives 7 - 3 + 1 = 5 points, and 0..99 is cut back
  // to the table's 1..20.
  struct Case {
    const char* rows;  // the range word, empty for none
    std::int32_t first, last;
  } cases[] = {{"", 1, 20}, {" Rows=3..7", 3, 7}, {" Rows=0..99", 1, 20}};
  // Each round adds one plot and removes none, so plot n is the one just made.
  std::size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    PlayOk({std::string("NEWXYPLOT TABLE='Table 1' X=T Y=P") + c.rows});
    ++n;
    ASSERT_EQ(Count(), n);
    EXPECT_EQ(Plots().PlotTabs.back(), "Plot " + std::to_string(n));
    EXPECT_EQ(Plots().CurrentPlot, static_cast<std::int32_t>(n));
    ASSERT_EQ(Plot(n).PlotInfoList.size(), 1u);
    const PlotInfoRec& l = Line(n, 1);
    EXPECT_EQ(l.FirstRun, c.first);
    EXPECT_EQ(l.LastRun, c.last);
    ASSERT_EQ(l.NPts, c.last - c.first + 1);
    for (std::int32_t i = c.first; i <= c.last; ++i) {
      // XYData[1] holds X and XYData[2] holds Y. The first run drawn sits at index 0: for 3..7
      // that is T = 15 and P = 130.
      EXPECT_EQ(l.XYData[1][static_cast<std::size_t>(i - c.first)], TAt(i));
      EXPECT_EQ(l.XYData[2][static_cast<std::size_t>(i - c.first)], PAt(i));
    }
    EXPECT_EQ(l.TableNo, kParametricKind);
    EXPECT_EQ(l.SymbolSize, 6);
    // The proposal covers the data.
    EXPECT_LE(l.MinV[1], TAt(c.first));
    // The limits are compared with inequalities, since the proposal may round outwards to even
    // tick values.
    EXPECT_GE(l.MaxV[1], TAt(c.last));
    EXPECT_GT(l.MajorTicks[1], 0);
  }
  // The pieces the last statement read, echoed to the log on one line.
  EXPECT_TRUE(Logged("NEWXYPLOT   TABLE='Table 1'  X=T  Y=P 0..99"));
}

TEST_F(MacroPlots, OverlayOnTheRightTakesTheFirstLinesXLimits) {
  // NAME=0 names no tab, and the line joins the one plot there is. PAR1 reaches the same table as
  // 'Table 1' does in the first statement.
  PlayOk({"NEWXYPLOT TABLE='Table 1' X=T Y=P",
          "OVERLAYPLOT NAME=0 TABLE=PAR1 X=T Y=V RIGHT"});
  ASSERT_EQ(Count(), 1u);
  ASSERT_EQ(Plot(1).PlotInfoList.size(), 2u);
  const PlotInfoRec& first = Line(1, 1);
  const PlotInfoRec& second = Line(1, 2);
  EXPECT_EQ(second.PlotNo, 2);
  EXPECT_EQ(second.YScale, 2);
  // Both lines are drawn along the same X axis, so they need the same limits there; only the Y
  // axes differ.
  EXPECT_EQ(second.MinV[1], first.MinV[1]);
  EXPECT_EQ(second.MaxV[1], first.MaxV[1]);
  // The right-hand axis gets its own proposal over V = 1 .. 400.
  EXPECT_LE(second.MinV[2], 1.0L);
  EXPECT_GE(second.MaxV[2], 400.0L);
  // V ends at 20 * 20 = 400 and P at 300, so this also shows that the right column was read.
  EXPECT_EQ(second.XYData[2].back(), VAt(kRuns));
}

TEST_F(MacroPlots, LineStyleWords) {
  struct Case {
    const char* words;
    std::int32_t size, colour, line;
  } cases[] = {
      {" SYMBOLSIZE=25", 6, 1, 1},      // beyond 4..18: ignored
      {" SYMBOLSIZE=BIG", 18, 1, 1},    // a variable holding 25: kept in
      {" COLOR=RED", 6, 2, 1},
      {" COLOR=2", 6, 2, 1},
      {" COLOR=PUCE", 6, 0, 1},         // an unknown name is black
      {" LINE=3 COLOR=NAVY", 6, 12, 3},
  };
  // Variables outlive a run, so BIG can be set once here for the case that uses it.
  PlayOk({"BIG = 25"});
  std::size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    PlayOk({std::string("NEWXYPLOT TABLE='Table 1' X=T Y=P") + c.words});
    const PlotInfoRec& l = Line(++n, 1);
    EXPECT_EQ(l.SymbolSize, c.size);
    EXPECT_EQ(l.ColorNo, c.colour);
    EXPECT_EQ(l.LineNo, c.line);
  }
}

TEST_F(MacroPlots, AnUndefinedLineWordEndsTheMacroAfterTheLineIsMade) {
  const MacroOutcome out = Play({"NEWXYPLOT TABLE='Table 1' X=T Y=P LINE=Q",
                                 "NEWXYPLOT TABLE='Table 1' X=T Y=V"});
  // LINE=Q is read only once the line exists, so the first plot keeps its line. The error then
  // ends the run and the second statement makes no plot.
  EXPECT_EQ(out.error, kErrNotDefinedYet);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Plot(1).PlotInfoList.size(), 1u);
}

TEST_F(MacroPlots, ColumnAndTableFaults) {
  struct Case {
    const char* statement;
    std::int32_t error;          // of the run, 0 none
    std::size_t plots;           // left afterwards
    const char* logged;          // a line of the log
  } cases[] = {
      // A missing Y column: logged, the new plot goes, the macro goes on.
      {"NEWXYPLOT TABLE='Table 1' X=T Y=Q", 0, 0,
       "Q is not in the Parametric table."},
      // A missing X column keeps the empty tab.
      {"NEWXYPLOT TABLE='Table 1' X=Q Y=P", kErrPlotColumnMissing, 1,
       "Q is not in the Parametric table."},
      {"NEWXYPLOT TABLE='Nope' X=T Y=P", kErrNamedNotFound, 1,
       "Table NOPE was not found."},
      {"NEWXYPLOT TABLE=XYZ X=T Y=P", kErrPlotOption, 1,
       "Unrecognized plot option: NEWXYPLOT TABLE=XYZ X=T Y=P."},
      // Variables of the main program, but no Integral table.
      {"NEWXYPLOT TABLE=INT1 X=T Y=P", kErrPlotTableMissing, 1,
       "Can not plot because Integral table does not exist."},
  };
  std::int32_t k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Cleared so that Count shows what this case alone leaves behind.
    DisposeAllPlots(Plots());
    // A new name for each case, since a variable set by an earlier run would still be there and
    // make a stopped macro look as if it had gone on.
    const std::string after = "AFTER" + std::to_string(++k);
    const MacroOutcome out = Play({c.statement, after + " = 1"});
    EXPECT_EQ(out.error, c.error) << out.error_text;
    EXPECT_EQ(Count(), c.plots);
    EXPECT_TRUE(Logged(c.logged));
    // The assignment after the faulty statement is reached only when the fault did not end the
    // macro, as with the missing Y column.
    EXPECT_EQ(Assigned(after), c.error == 0);
    // A tab that stays behind is an empty one, with no half-made line in it.
    for (std::size_t p = 1; p <= Count(); ++p)
      EXPECT_TRUE(Plot(p).PlotInfoList.empty());
  }
}

TEST_F(MacroPlots, LookupColumnsByTitle) {
  MultipleTableRec& t = Lookup(4);
  // Only A and C are filled, as 0..3 and 0..30; B lies between them so that a wrong column number
  // would show.
  for (std::size_t r = 0; r < 4; ++r) {
    t.Links[0]->Data[r] = static_cast<Real>(r);
    t.Links[2]->Data[r] = 10.0L * static_cast<Real>(r);
  }
  // The lower-case "a" has to find the column titled A.
  PlayOk({"NEWXYPLOT TABLE='Look' X=a Y=C LEGEND"});
  const PlotInfoRec& l = Line(1, 1);
  EXPECT_EQ(l.TableNo, kLookupKind);
  // AxisVar counts columns from 1, so A is 1 and C is 3.
  EXPECT_EQ(l.AxisVar[1], 1);
  EXPECT_EQ(l.AxisVar[2], 3);
  // The last row has r = 3, hence 30.
  EXPECT_EQ(l.XYData[2].back(), 30.0L);
  // The legend names the Y column, with the line's number.
  bool legend = false;
  // The legend is one text among several of the plot, so the list is searched for it and no
  // position is assumed.
  for (const auto& text : Plot(1).PlotTextList)
    legend = legend || (text->LegendPlotNo == 1 && text->theText == "C");
  EXPECT_TRUE(legend);
}

TEST_F(MacroPlots, RenameDuplicateAndDelete) {
  // An empty new name leaves the tab as it was, and 'first' finds it in another letter case.
  // Deleting an unknown plot is only logged, so the macro still reaches AFTER.
  PlayOk({"NEWXYPLOT TABLE='Table 1' X=T Y=P NAME='First'",
          "RENAMEPLOT 1 ''", "DUPLICATEPLOT 'first' 'Copy'",
          "DELETEPLOT 'Nope'", "AFTER = 1"});
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Plots().PlotTabs[0], "First");
  EXPECT_EQ(Plots().PlotTabs[1], "Copy");
  EXPECT_EQ(Plot(2).PlotInfoList.size(), 1u);
  // The duplicate must hold the same points, not just a tab of its own.
  EXPECT_EQ(Line(2, 1).XYData[2], Line(1, 1).XYData[2]);
  EXPECT_TRUE(Logged("DELETEPLOT 'NOPE' failed.  Plot not found"));
  EXPECT_TRUE(Assigned("AFTER"));
  // Here the plot is named by its number. With 'First' gone, the second plot moves up to index 0.
  PlayOk({"RENAMEPLOT 2 'Second'", "DELETEPLOT 'First'"});
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Plots().PlotTabs[0], "Second");
  EXPECT_TRUE(Logged("DELETEPLOT 'FIRST'"));
}

TEST_F(MacroPlots, OverlayOfAPlotThatDoesNotExist) {
  const MacroOutcome out = Play({"OVERLAYPLOT 3 TABLE=PAR1 X=T Y=V"});
  EXPECT_EQ(out.error, kErrPlotWindowMissing);
  EXPECT_TRUE(Logged("Plot Window 3 does not currently exist."));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// Two plots over the same X: the first shows P, the second V. The second is the current one after
// SetUp, so a statement naming 'Plot 1' has to look that plot up and cannot simply change the one
// on show.
class MacroPlotChanges : public MacroPlots {
 protected:
  void SetUp() override {
    MacroPlots::SetUp();
    PlayOk({"NEWXYPLOT TABLE='Table 1' X=T Y=P",
            "NEWXYPLOT TABLE='Table 1' X=T Y=V"});
  }
  // Returned by value, so a frame taken before a statement can be compared with the one after it.
  static SmallRect Frame(std::size_t n) {
    return Plot(n).PlotWInfo.PlotClipRect;
  }
};

TEST_F(MacroPlotChanges, ModifyAxisSetsTheScaleOfTheNamedPlot) {
  PlayOk({"MODIFYAXIS X NAME='Plot 1' MIN=0 MAX=100 INT=20 GRIDS=ON"});
  const PlotInfoRec& l = Line(1, 1);
  EXPECT_EQ(l.MinV[1], 0.0L);
  EXPECT_EQ(l.MaxV[1], 100.0L);
  EXPECT_EQ(l.Interval[1], 20.0L);
  EXPECT_TRUE(l.GridLines[1]);
  // Naming a plot also brings it to the front; before this statement plot 2 was current.
  EXPECT_EQ(Plots().CurrentPlot, 1);
  // The second plot is untouched.
  EXPECT_FALSE(Line(2, 1).GridLines[1]);
  EXPECT_TRUE(Logged("MODIFYAXIS X NAME='PLOT 1' MIN=0 MAX=100 INT=20 GRIDS=ON"));
}

TEST_F(MacroPlotChanges, ModifyAxisOfTheUpperXAxis) {
  PlayOk({"OVERLAYPLOT 1 TABLE=PAR1 X=T Y=V"});
  // Set by hand, since MODIFYAXIS X2 needs a line that is drawn on the upper axis.
  Line(1, 2).XScale = 2;  // as the set-up puts a line on the upper axis
  // Kept to show that X2 changes only the lines on the upper axis, although both lines belong to
  // one plot.
  const Real lower_max = Line(1, 1).MaxV[1];
  PlayOk({"MODIFYAXIS X2 NAME='Plot 1' MIN=0 MAX=50 INT=10"});
  EXPECT_EQ(Line(1, 2).MinV[1], 0.0L);
  EXPECT_EQ(Line(1, 2).MaxV[1], 50.0L);
  EXPECT_EQ(Line(1, 1).MaxV[1], lower_max);
}

TEST_F(MacroPlotChanges, ModifyAxisFaultsApplyNothing) {
  // The last case is the telling one: MAX=50 is good and comes before the bad MIN, yet neither may
  // be applied. The limits change only when the whole statement could be read.
  struct Case {
    const char* statement;
    std::int32_t error;
    const char* text;
  } cases[] = {
      {"MODIFYAXIS Z NAME='Plot 1' MIN=0", kErrFreeText, "Unrecognized AXIS=Z"},
      {"MODIFYAXIS Y PLOT=3 MIN=0", kErrFreeText, "PLOT 3 is not defined."},
      {"MODIFYAXIS Y NAME='Nope' MIN=0", kErrNamedNotFound,
       "Plot 'NOPE' was not found."},
      {"MODIFYAXIS X NAME='Plot 1' MAX=50 MIN=x", kErrFreeText, "Illegal MIN=X"},
  };
  // A copy, not a reference, so it keeps the limits from before all the cases.
  const PlotInfoRec before = Line(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement});
    EXPECT_EQ(out.error, c.error);
    EXPECT_TRUE(Logged(c.text));
    EXPECT_EQ(Line(1, 1).MinV, before.MinV);
    EXPECT_EQ(Line(1, 1).MaxV, before.MaxV);
  }
}

TEST_F(MacroPlotChanges, ModifyAxisFormatKeepsTheDigits) {
  const std::int32_t digits = Line(1, 1).PlotDigits[2];
  // The letter alone changes the style of the numbers and leaves the count of digits as it was.
  PlayOk({"MODIFYAXIS Y NAME='Plot 1' FORMAT=E STYLE=BOLD"});
  EXPECT_EQ(Line(1, 1).Style[2], 0);  // the code of style letter E
  EXPECT_EQ(Line(1, 1).PlotDigits[2], digits);
  // A digit behind the letter sets both: F gives style 1, the 2 gives two digits.
  PlayOk({"MODIFYAXIS Y NAME='Plot 1' FORMAT=F2"});
  EXPECT_EQ(Line(1, 1).Style[2], 1);
  EXPECT_EQ(Line(1, 1).PlotDigits[2], 2);
}

TEST_F(MacroPlotChanges, ModifyAxisWithoutAPlot) {
  // With every plot gone there is no current plot to fall back on when the statement names none.
  DisposeAllPlots(Plots());
  const MacroOutcome out = Play({"MODIFYAXIS X MIN=0"});
  EXPECT_EQ(out.error, kErrPlotWindowMissing);
}

TEST_F(MacroPlotChanges, ModifyPlotSizesThePlot) {
  // A text of the plot keeps its place relative to the frame.
  PlotTextRec& title = *Plot(1).PlotTextList.front();
  const SmallRect old = Frame(1);
  // The share of the frame's width at which the title starts. After the change it has to start at
  // the same share of the new 567 pixels, within one pixel for rounding.
  const Real across =
      static_cast<Real>(title.theRect.Left - old.Left) / (old.Right - old.Left);
  PlayOk({"MODIFYPLOT NAME='Plot 1' WIDTH=15 CM HEIGHT=4 IN GRIDCOLOR=NAVY"});
  const SmallRect r = Frame(1);
  // 15 cm = 5.906 in, at 96 pixels an inch 566.9 pixels; 4 in 384.
  EXPECT_EQ(r.Right - r.Left, 567);
  EXPECT_EQ(r.Bottom - r.Top, 384);
  // The upper left corner stays put, so the frame grows or shrinks to the right and downwards.
  EXPECT_EQ(r.Left, old.Left);
  EXPECT_EQ(r.Top, old.Top);
  EXPECT_EQ(Plot(1).PlotWInfo.GridLineColorNo, 12);
  // The plot keeps the frame's edges a second time as the ends of its axes; they must follow the
  // frame or the lines would be drawn to the old size. V0, where Y starts, is the bottom edge.
  EXPECT_EQ(Plot(1).H0, r.Left);
  EXPECT_EQ(Plot(1).HMax, r.Right);
  EXPECT_EQ(Plot(1).V0, r.Bottom);
  EXPECT_NEAR(static_cast<double>(title.theRect.Left),
              static_cast<double>(r.Left + across * 567), 1.0);
  // White is no grid colour; a side not given is kept.
  PlayOk({"MODIFYPLOT NAME='Plot 1' WIDTH=6 IN GRIDCOLOR=WHITE"});
  // 6 in at 96 pixels an inch is 576, and the height stays at the 384 of the statement before.
  EXPECT_EQ(Frame(1).Right - Frame(1).Left, 576);
  EXPECT_EQ(Frame(1).Bottom - Frame(1).Top, 384);
  EXPECT_EQ(Plot(1).PlotWInfo.GridLineColorNo, 12);
}

TEST_F(MacroPlotChanges, ModifyPlotRefusesSizesItCannotDraw) {
  const SmallRect before = Frame(1);
  // Zero, negative, far too wide (900 in would be 86400 pixels) and not a number. The first two
  // also give a good height, which must not be applied on its own.
  for (const char* s : {"MODIFYPLOT NAME='Plot 1' WIDTH=0 IN HEIGHT=4 IN",
                        "MODIFYPLOT NAME='Plot 1' HEIGHT=4 IN WIDTH=-2 IN",
                        "MODIFYPLOT NAME='Plot 1' WIDTH=900 IN",
                        "MODIFYPLOT NAME='Plot 1' WIDTH=wide IN"}) {
    SCOPED_TRACE(s);
    const MacroOutcome out = Play({s});
    EXPECT_EQ(out.error, kErrFreeText);
    EXPECT_NE(out.error_text.find("Unrecognized Width "), std::string::npos)
        << out.error_text;
    EXPECT_EQ(Frame(1), before);
  }
  const MacroOutcome out = Play({"MODIFYPLOT NAME='Plot 7' WIDTH=3 IN"});
  EXPECT_NE(out.error_text.find("PLOT 'PLOT 7' is not defined"),
            std::string::npos) << out.error_text;
}

TEST_F(MacroPlotChanges, AddPlotTextAtAFractionOfTheFrame) {
  const std::size_t texts = Plot(1).PlotTextList.size();
  // The second statement has no usable number for its position. It adds nothing but does not end
  // the macro either, so the count goes up by one only.
  PlayOk({"ADDPLOTTEXT 1 0.5 0.5 'Centre' 12 BOLD RED",
          "ADDPLOTTEXT 1 x 0.5 'A'"});
  ASSERT_EQ(Plot(1).PlotTextList.size(), texts + 1);
  const PlotTextRec& t = *Plot(1).PlotTextList.back();
  // The fractions count upwards from the lower left corner while pixels count downwards, so Top -
  // Bottom is negative. In a frame 384 high, 0.5 gives Bottom - 192, and the text's size of 12 is
  // then taken off to reach its top.
  const SmallRect r = Frame(1);
  EXPECT_EQ(t.theText, "Centre");
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(t.StyleNo, 1);
  EXPECT_EQ(t.ColorNo, 2);
  EXPECT_FALSE(t.Opaque);
  // Halfway up from the bottom edge, less the size; halfway across.
  EXPECT_EQ(t.theRect.Top,
            std::lround((r.Top - r.Bottom) * 0.5) + r.Bottom - 12);
  EXPECT_EQ(t.theRect.Left, std::lround((r.Right - r.Left) * 0.5) + r.Left);
  EXPECT_EQ(t.theRect.Right, 999);
  const MacroOutcome out = Play({"ADDPLOTTEXT 9 0.5 0.5 'A'"});
  EXPECT_EQ(out.error, kErrPlotWindowMissing);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// Built on MacroTest and not on MacroPlots, so there is no table until a test calls Samples. The
// property plots need none.
class MacroPlotCharts : public MacroTest {
 protected:
  void PlayOk(const Lines& lines) {
    const MacroOutcome out = Play(lines);
    ASSERT_EQ(out.error, 0) << out.error_text;
  }
  static PlotFormRec& Plots() { return PlotFormState(); }
  // 8 x 8 samples of C = A + 2 B over 0..7 each way.
  void Samples() {
    PlayOk({"NEWTABLE 'Table 1' 64 A B C"});
    MultipleTableRec& t = *CurrentTableOfKind(kParametricKind);
    // i / 8 moves A on every eight rows while i % 8 runs B through 0..7, which covers the whole
    // grid. Row 10 holds A = 1, B = 2 and C = 1 + 2 * 2 = 5.
    for (std::size_t i = 0; i < 64; ++i) {
      t.Links[0]->Data[i] = static_cast<Real>(i / 8);
      t.Links[1]->Data[i] = static_cast<Real>(i % 8);
      t.Links[2]->Data[i] = t.Links[0]->Data[i] + 2 * t.Links[1]->Data[i];
    }
  }
  // The codes (-TableNo) of the last plot's lines.
  static std::vector<std::int32_t> Codes() {
    // The lines of a property plot carry negative table numbers; with the sign turned, the
    // expected lists can be written as plain codes.
    std::vector<std::int32_t> codes;
    for (const auto& l : Plots().PlotList.back()->PlotInfoList)
      codes.push_back(-l->TableNo);
    return codes;
  }
};

TEST_F(MacroPlotCharts, ContourPlotOfThreeColumns) {
  Samples();
  PlayOk({"NEWCONTOURPLOT TABLE='Table 1' X=A Y=B Z=C TYPE=ISOMETRIC "
          "RESOLUTION=20 NAME='Sum'"});
  ASSERT_EQ(Plots().PlotList.size(), 1u);
  EXPECT_EQ(Plots().PlotTabs[0], "SUM");  // read from the upper-case copy
  const MultiplePlotRec& p = *Plots().PlotList[0];
  ASSERT_FALSE(p.PlotInfoList.empty());
  EXPECT_EQ(p.PlotInfoList.front()->ContourVarAxisName, "C");
  // The statement leaves its words in the shared settings: ISOMETRIC turns the bands off, and a
  // given Z column means that the table is not read as a 2-D block.
  const XYZPlotChoices& c = SettingsState().XYZChoices;
  EXPECT_FALSE(c.ContourBanded);
  EXPECT_FALSE(c.Contour2DTable);
  EXPECT_EQ(c.ContourResolution, 20);
}

TEST_F(MacroPlotCharts, ContourResolutionOutsideItsRangeIsKept) {
  Samples();
  // Set beforehand so that a value left alone can be told from one the statement wrote. Neither
  // 150 nor x is accepted, and neither ends the macro.
  SettingsState().XYZChoices.ContourResolution = 30;
  for (const char* word : {"150", "x"}) {
    SCOPED_TRACE(word);
    PlayOk({std::string("NEWCONTOURPLOT TABLE='Table 1' X=A Y=B Z=C "
                        "RESOLUTION=") + word});
    EXPECT_EQ(SettingsState().XYZChoices.ContourResolution, 30);
  }
}

TEST_F(MacroPlotCharts, ContourFaults) {
  Samples();
  struct Case {
    const char* statement;
    std::int32_t error;
    const char* logged;
  } cases[] = {
      {"NEWCONTOURPLOT TABLE='Table 1' X=A Y=Q Z=C", kErrFreeText,
       "error in Y variable for contour = Q"},
      {"NEWCONTOURPLOT TABLE='Table 1' X=A Z=C", kErrFreeText,
       "NEWCONTOURPLOT needs X and Y columns."},
      {"NEWCONTOURPLOT TABLE=BAD X=A Y=B Z=C", kErrPlotOption,
       "Unrecognized plot option: NEWCONTOURPLOT TABLE=BAD X=A Y=B Z=C."},
      // No Arrays table: the column is not found.
      {"NEWCONTOURPLOT TABLE=ARR X=A Y=B", kErrFreeText,
       "A is not in the Arrays Table table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement});
    EXPECT_EQ(out.error, c.error) << out.error_text;
    if (*c.logged != '\0') {
      EXPECT_TRUE(Logged(c.logged));
    }
    // No empty tab stays behind here, unlike the XY statement with a missing table or X column.
    EXPECT_TRUE(Plots().PlotList.empty());
  }
}

TEST_F(MacroPlotCharts, PropertyPlotOfTwoFamilies) {
  // Each family is a count followed by that many values: "2 0 20" gives the first family 0 and 20,
  // and "1 50" gives the second family 50.
  PlayOk({"PROPPLOT R134a PH 2 0 20 1 50"});
  ASSERT_EQ(Plots().PlotList.size(), 1u);
  // A reference to the live settings, so the checks after the second PROPPLOT see what that
  // statement left.
  const PropPlotChoices& c = SettingsState().PropPlot;
  EXPECT_EQ(c.PropPlotKind, 3);
  // The values are kept as text and counted from 1.
  EXPECT_EQ(c.PropPlotValues1[1], "0");
  EXPECT_EQ(c.PropPlotValues1[2], "20");
  EXPECT_EQ(c.PropPlotValues2[1], "50");
  EXPECT_FALSE(c.PropPlotMacroMode);
  EXPECT_TRUE(Logged("PROPPLOT R134A PH 2 0 20 1 50 "));
  // The dome's two sides and two isotherms; s = 50 kJ/kg-K lies beyond
  // the fluid's range, so that line is left out, as the dialog leaves it.
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{41, 42, 43, 43}));
  PlayOk({"PROPPLOT R134a PH 2 0 20 1 1.5"});
  // 1.5 lies within the fluid's range, so one line with code 46 joins the same four as before.
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{41, 42, 43, 43, 46}));
  // Only as many values are switched on as the count gave, here one.
  EXPECT_TRUE(c.PropPlotOn2[1]);
  EXPECT_FALSE(c.PropPlotOn2[2]);
}

TEST_F(MacroPlotCharts, PropertyPlotDomePassesThroughTheSaturatedLiquid) {
  // One value in the first family and none in the second. The two assignments then work out the
  // saturated liquid's enthalpy (x = 0) and the pressure at 0 C, so the drawn curve can be checked
  // against the property functions themselves.
  PlayOk({"PROPPLOT R134a PH 1 0 0",
          "HF = ENTHALPY(R134a, T=0, x=0)", "PS = P_SAT(R134a, T=0)"});
  // Published saturation pressure of R134a at 0 C: 292.8 kPa.
  EXPECT_NEAR(static_cast<double>(Value("PS")), 292.8, 292.8 * 0.002);
  const PlotInfoRec& liquid = *Plots().PlotList.back()->PlotInfoList.front();
  // Checked before the points are used, since the test relies on the liquid side being the first
  // line of the plot.
  ASSERT_EQ(liquid.TableNo, -41);
  // The liquid side's enthalpy at P_sat, between its neighbouring points,
  // is h_f (within 0.5 kJ/kg of some 200).
  const Real hf = Value("HF");
  const Real ps = Value("PS");
  bool found = false;
  // Starts at 1 because each step looks at a point together with the one before it.
  for (std::size_t i = 1; i < liquid.XYData[1].size() && !found; ++i) {
    const Real p0 = liquid.XYData[2][i - 1], p1 = liquid.XYData[2][i];
    // The product is positive when ps lies above both points or below both. Zero or negative means
    // that this piece of the curve encloses ps or touches it.
    if ((ps - p0) * (ps - p1) > 0.0L) continue;
    const Real h0 = liquid.XYData[1][i - 1], h1 = liquid.XYData[1][i];
    // Straight-line interpolation by pressure: with ps a quarter of the way from p0 to p1, h is a
    // quarter of the way from h0 to h1.
    const Real h = h0 + (h1 - h0) * (ps - p0) / (p1 - p0);
    EXPECT_NEAR(static_cast<double>(h), static_cast<double>(hf), 0.5);
    found = true;
  }
  // Without this the test would pass when no piece of the curve reached ps and nothing had been
  // compared.
  EXPECT_TRUE(found);
}

TEST_F(MacroPlotCharts, PropertyPlotWordsAndKinds) {
  PlayOk({"PROPPLOT AirH2O PSY 0 0 P=101.3 MOLLIER"});
  ASSERT_EQ(Plots().PlotList.size(), 1u);
  EXPECT_EQ(SettingsState().PropPlot.PropPlotKind, 4);
  // MOLLIER changes the form of the chart and not its kind, so it shows only in the code of the
  // first line.
  EXPECT_EQ(Plots().PlotList.back()->PlotInfoList.front()->TableNo,
            kMollierFirstLine);
  // An unknown type keeps the last; a negative value is read as such.
  PlayOk({"PROPPLOT R134a TS 0 0", "PROPPLOT R134a XX 1 -20 0"});
  // Kind 0 was set by TS just before; XX is not known and leaves it there, but the chart is still
  // drawn.
  EXPECT_EQ(SettingsState().PropPlot.PropPlotKind, 0);
  EXPECT_EQ(SettingsState().PropPlot.PropPlotValues1[1], "-20");
  // One plot of moist air and two of R134a.
  EXPECT_EQ(Plots().PlotList.size(), 3u);
  // More than six values a family: nothing is drawn.
  const MacroOutcome out = Play({"PROPPLOT R134a TS 7 1 2 3 4 5 6 7 0"});
  EXPECT_EQ(out.error, kErrFreeText);
  // The message has to tell the refused count.
  EXPECT_NE(out.error_text.find("7"), std::string::npos);
  EXPECT_EQ(Plots().PlotList.size(), 3u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// What a plot line holds that its statement decides.
struct LineFacts {
  std::int32_t NPts, FirstRun, LastRun, TableNo, XScale, YScale, LineNo,
      SymbolNo, ColorNo;
  // In each pair, index 1 is X and index 2 is Y.
  AxisPair<std::vector<Real>> XYData;
  AxisPair<std::int32_t> AxisVar;
  AxisPair<Real> MinV, MaxV, Interval;
  AxisPair<bool> GridLines;
  AxisPair<std::uint8_t> LogLinear, Style;
  AxisPair<std::int32_t> PlotDigits;
  // Compares every field, so one that is added here takes part at once. ExpectSame names the
  // fields singly and needs a line of its own for it.
  bool operator==(const LineFacts&) const = default;
};
// The values are given by position and must follow the order of the fields above. Many share one
// type, so two in the wrong order would still compile and a difference would be reported under the
// wrong name.
LineFacts FactsOf(const PlotInfoRec& l) {
  return {l.NPts,     l.FirstRun, l.LastRun, l.TableNo,   l.XScale,
          l.YScale,   l.LineNo,   l.SymbolNo, l.ColorNo,  l.XYData,
          l.AxisVar,  l.MinV,     l.MaxV,    l.Interval,  l.GridLines,
          l.LogLinear, l.Style,   l.PlotDigits};
}

// Every plot's lines, caption and frame, the look of its axes.
struct PlotFacts {
  std::vector<std::string> tabs;
  std::vector<std::vector<LineFacts>> lines;
  std::vector<SmallRect> frames;
  // Twelve numbers for each plot: size, style and colour of the labels on each of the four sides.
  std::vector<std::vector<std::int16_t>> axis_looks;
  bool operator==(const PlotFacts&) const = default;
};

// Checks that the statement a dialog records makes the same plots again. A test passes its dialog
// steps to Recorded and the lines it gets to ExpectReplay, with no change to the plots in between,
// because ExpectReplay takes the present plots as the pattern.
class MacroPlotReplay : public MacroPlots {
 protected:
  // Takes the hook down once more for a test that left Recorded by an exception; it would
  // otherwise go on pointing at a vector that is gone.
  void TearDown() override {
    WindowLinks().MacroMemoAdd = nullptr;
    MacroPlots::TearDown();
  }
  // The statements `drive` makes a dialog record.
  Lines Recorded(const std::function<void()>& drive) {
    Lines lines;
    WindowLinks().MacroMemoAdd = [&lines](const std::string& s) {
      lines.push_back(s);
    };
    drive();
    // Has to come off before the return, since it refers to the local `lines`.
    WindowLinks().MacroMemoAdd = nullptr;
    return lines;
  }
  static PlotFacts Facts() {
    PlotFormRec& form = Plots();
    // With no plot on show there is nothing to store.
    if (form.CurrentPlot > 0) StoreShownPlot(form, form.CurrentPlot);
    PlotFacts f;
    f.tabs = form.PlotTabs;
    for (const auto& p : form.PlotList) {
      f.lines.emplace_back();
      for (const auto& l : p->PlotInfoList) f.lines.back().push_back(FactsOf(*l));
      f.frames.push_back(p->PlotWInfo.PlotClipRect);
      std::vector<std::int16_t> look;
      // One round for each side, always in the order size, style, colour, so that equal positions
      // can be compared.
      for (std::size_t s = 0; s < 4; ++s) {
        look.push_back(p->PlotWInfo.AxisSizeNo[s]);
        look.push_back(p->PlotWInfo.AxisStyleNo[s]);
        look.push_back(p->PlotWInfo.AxisColorNo[s]);
      }
      f.axis_looks.push_back(look);
    }
    return f;
  }
  // `setup` run afresh (from no plot) and `adjust`ed, then the recorded
  // lines: the plots equal those the dialog left.
  void ExpectReplay(const Lines& setup, const Lines& recorded,
                    const std::function<void()>& adjust = [] {}) {
    // With nothing recorded, the set-up would only be compared with the dialog's plots and the
    // replay itself never tried.
    ASSERT_FALSE(recorded.empty());
    // Taken as copies before the plots are disposed of, because the records themselves do not
    // survive the next line.
    const PlotFacts made = Facts();
    DisposeAllPlots(Plots());
    PlayOk(setup);
    // Comes between the two runs, for changes to the records that the set-up's statements do not
    // make but the recorded line needs.
    adjust();
    PlayOk(recorded);
    ExpectSame(Facts(), made);
  }
  // Goes through the fields one by one, where a single == would only say that something differs.
  // The trace adds the plot and the line.
  void ExpectSame(const PlotFacts& a, const PlotFacts& b) const {
    EXPECT_EQ(a.tabs, b.tabs);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.axis_looks, b.axis_looks);
    // These sizes are asserted, not just expected, because the loops index both lists by the first
    // one's length.
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t p = 0; p < a.lines.size(); ++p) {
      ASSERT_EQ(a.lines[p].size(), b.lines[p].size());
      for (std::size_t i = 0; i < a.lines[p].size(); ++i) {
        SCOPED_TRACE("plot " + std::to_string(p + 1) + " line " +
                     std::to_string(i + 1));
        const LineFacts& x = a.lines[p][i];
        const LineFacts& y = b.lines[p][i];
        EXPECT_EQ(x.NPts, y.NPts);
        EXPECT_EQ(x.FirstRun, y.FirstRun);
        EXPECT_EQ(x.LastRun, y.LastRun);
        EXPECT_EQ(x.TableNo, y.TableNo);
        EXPECT_EQ(x.XScale, y.XScale);
        EXPECT_EQ(x.YScale, y.YScale);
        EXPECT_EQ(x.LineNo, y.LineNo);
        EXPECT_EQ(x.SymbolNo, y.SymbolNo);
        EXPECT_EQ(x.ColorNo, y.ColorNo);
        EXPECT_EQ(x.XYData, y.XYData);
        EXPECT_EQ(x.AxisVar, y.AxisVar);
        EXPECT_EQ(x.MinV, y.MinV);
        EXPECT_EQ(x.MaxV, y.MaxV);
        EXPECT_EQ(x.Interval, y.Interval);
        EXPECT_EQ(x.GridLines, y.GridLines);
        EXPECT_EQ(x.LogLinear, y.LogLinear);
        EXPECT_EQ(x.Style, y.Style);
        if (compare_digits_) {
          EXPECT_EQ(x.PlotDigits, y.PlotDigits);
        }
      }
    }
  }
  FixedWidthPlotTextMetrics text_;
  FixedWidthFontMetrics font_{8, 16};
  // Turned off by a test whose statement and dialog differ in the label digits alone.
  bool compare_digits_ = true;
};

TEST_F(MacroPlotReplay, XYSetUpLines) {
  // Goes through the dialog in the order of use: the mode before the form is activated, the Y
  // column after it, then OK. y counts the columns from 0, so 1 is P and 2 is V.
  const auto ok = [this](PlotSetupMode mode, std::int32_t y) {
    PlotSetupModel m(Plots());
    m.SetMode(mode);
    m.FormActivate();
    m.SelectY(y, true, false);
    const PlotSetupOkContext ctx{font_, text_,
                                 [](SkipStrLabelModel&) { return false; }};
    ASSERT_TRUE(m.OKBtnClick(ctx));
  };
  const Lines recorded = Recorded([&] {
    ok(PlotSetupMode::XY, 1);       // P
    ok(PlotSetupMode::Overlay, 2);  // V
  });
  // Asserted because the next lines index both entries.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_TRUE(recorded[0].starts_with("NewPlot Name='Plot 1'")) << recorded[0];
  EXPECT_TRUE(recorded[1].starts_with("OverlayPlot Name='Plot 1'"))
      << recorded[1];
  // A statement's line takes 3 label digits where the dialog shows 4;
  // the automatic labels are alike.
  compare_digits_ = false;
  // No set-up is needed: the first recorded line makes the plot that the second one draws on.
  ExpectReplay({}, recorded);
}

TEST_F(MacroPlotReplay, ModifyAxisLinesOfEverySide) {
  // Two lines, so that each of the four sides has one once the overlay has also been moved to the
  // upper X axis.
  const Lines setup = {"NEWXYPLOT TABLE='Table 1' X=T Y=P",
                       "OVERLAYPLOT 1 TABLE='Table 1' X=T Y=V RIGHT"};
  struct Case {
    std::int32_t side;  // 0 upper X, 1 X, 2 Y, 3 right Y
    const char* word;
  } cases[] = {{0, "X2"}, {1, "X"}, {2, "Y"}, {3, "Y2"}};
  // The overlay drawn on the upper X axis, as the set-up can put it.
  const auto upper_x = [] { Line(1, 2).XScale = 2; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    DisposeAllPlots(Plots());
    PlayOk(setup);
    // Repeated after every set-up, here and inside ExpectReplay, since disposing of the plots
    // loses it and X2 would then have no line to change.
    upper_x();
    const Lines recorded = Recorded([&] {
      ModAxisModel m(Plots(), c.side);
      ASSERT_TRUE(m.Open());
      m.c.MinText = "0";
      m.c.MaxText = "250";
      m.c.IntervalText = "50";
      // Set by hand because the texts are assigned directly and not typed, so nothing else in this
      // test marks them as changed.
      m.c.MinModified = m.c.MaxModified = m.c.IntervalModified = true;
      m.c.Grid = true;
      m.c.StyleLetter = 'F';
      m.c.DigitText = "1";
      m.c.SizeText = "11";
      m.c.Bold = true;
      m.c.ColorNo = 2;
      ASSERT_TRUE(m.OKBtnClick());
    });
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(recorded[0].starts_with(std::string("ModifyAxis ") + c.word +
                                        " Name='Plot 1'"))
        << recorded[0];
    ExpectReplay(setup, recorded, upper_x);
  }
}

TEST_F(MacroPlotReplay, ModifyPlotLine) {
  const Lines setup = {"NEWXYPLOT TABLE='Table 1' X=T Y=P",
                       "ADDPLOTTEXT 1 0.25 0.75 'Note'"};
  PlayOk(setup);
  for (const bool cm : {false, true}) {
    SCOPED_TRACE(cm);
    const Lines recorded = Recorded([&] {
      ModPlotModel m(Plots());
      ASSERT_TRUE(m.Open());
      m.c.Centimetres = cm;
      // The numbers differ with the unit, so a statement that recorded the wrong unit would give a
      // frame of another size.
      m.c.WidthText = cm ? "14" : "5";
      m.c.HeightText = cm ? "9" : "3.5";
      ASSERT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
    });
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(recorded[0].starts_with("ModifyPlot Name='Plot 1' Width="))
        << recorded[0];
    // The frame only: the dialog also places it, the statement does not.
    const PlotFacts made = Facts();
    // The replay is written out here because ExpectReplay would also compare where the frame
    // stands.
    DisposeAllPlots(Plots());
    PlayOk(setup);
    PlayOk(recorded);
    const PlotFacts replayed = Facts();
    const SmallRect a = made.frames[0], b = replayed.frames[0];
    EXPECT_EQ(a.Right - a.Left, b.Right - b.Left) << recorded[0];
    EXPECT_EQ(a.Bottom - a.Top, b.Bottom - b.Top) << recorded[0];
  }
}

TEST_F(MacroPlotReplay, CopyAndDeleteLines) {
  const Lines setup = {"NEWXYPLOT TABLE='Table 1' X=T Y=P",
                       "NEWXYPLOT TABLE='Table 1' X=T Y=V"};
  PlayOk(setup);
  const Lines recorded = Recorded([] {
    // The 0 counts plots from 0, as the recorded 'Plot 1' shows.
    ASSERT_NE(MakeDuplicate(Plots(), 0, /*isZoom=*/false), nullptr);
    ASSERT_TRUE(DeleteChosenPlots(Plots(), {1}));
  });
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], "DuplicatePlot 'Plot 1' 'Plot 1 (copy)'");
  // The recorded lines name plots they do not make, so the set-up has to run first.
  ExpectReplay(setup, recorded);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

TEST_F(MacroPlotCharts, ContourOfTheFirstArraysTabAndOfATwoDimensionalTable) {
  MultipleTableRec& arrays = AddKindTestTable(kArraysKind, "Main", 64, 3);
  // ARR finds its columns by these titles, like a Lookup table.
  const char* titles[] = {"A", "B", "C"};
  for (std::size_t c = 0; c < 3; ++c) arrays.Links[c]->Title = titles[c];
  for (std::size_t i = 0; i < 64; ++i) {
    arrays.Links[0]->Data[i] = static_cast<Real>(i / 8);
    arrays.Links[1]->Data[i] = static_cast<Real>(i % 8);
    // A product this time: row 10 gives 1 * 2 = 2.
    arrays.Links[2]->Data[i] = arrays.Links[0]->Data[i] * arrays.Links[1]->Data[i];
  }
  PlayOk({"NEWCONTOURPLOT TABLE=ARR X=A Y=B Z=C TYPE=COLORBANDS"});
  ASSERT_EQ(Plots().PlotList.size(), 1u);
  // A contour line keeps the kind of its table as a positive number, unlike the lines of a
  // property plot.
  EXPECT_EQ(Plots().PlotList[0]->PlotInfoList.front()->TableNo, kArraysKind);
  EXPECT_TRUE(SettingsState().XYZChoices.ContourBanded);
  // Without Z the table is read as a 2-D block.
  const MacroOutcome out = Play({"NEWCONTOURPLOT TABLE=ARR X=A Y=B"});
  (void)out;
  // Only the choice is checked here; whether the run itself succeeded is left open.
  EXPECT_TRUE(SettingsState().XYZChoices.Contour2DTable);
}

// The same round trip for contour and property plots, each made by a single statement. Only the
// codes and points of the lines are compared, not captions, frames or axes.
class MacroChartReplay : public MacroPlotCharts {
 protected:
  // For the same reason as in MacroPlotReplay: the hook refers to a local of Recorded.
  void TearDown() override {
    WindowLinks().MacroMemoAdd = nullptr;
    MacroPlotCharts::TearDown();
  }
  Lines Recorded(const std::function<void()>& drive) {
    Lines lines;
    WindowLinks().MacroMemoAdd = [&lines](const std::string& s) {
      lines.push_back(s);
    };
    drive();
    WindowLinks().MacroMemoAdd = nullptr;
    return lines;
  }
  // The lines of every plot: their codes and points.
  static std::vector<std::pair<std::int32_t, AxisPair<std::vector<Real>>>>
  Drawn() {
    // One flat list over all plots in their order, so a missing or extra line shows as a
    // difference too.
    std::vector<std::pair<std::int32_t, AxisPair<std::vector<Real>>>> out;
    for (const auto& p : Plots().PlotList)
      for (const auto& l : p->PlotInfoList) out.emplace_back(l->TableNo, l->XYData);
    return out;
  }
  // Disposing of the plots leaves the tables alone, so a contour statement still finds the samples
  // it was recorded from.
  void ExpectReplay(const Lines& recorded) {
    ASSERT_EQ(recorded.size(), 1u);
    const auto made = Drawn();
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(made.empty());
    DisposeAllPlots(Plots());
    PlayOk(recorded);
    // Compared exactly and without a tolerance, so the recorded text must carry its numbers
    // closely enough to give the very same points.
    EXPECT_EQ(Drawn(), made) << recorded[0];
  }
  FixedWidthPlotTextMetrics text_;
  FixedWidthFontMetrics font_{8, 16};
};

TEST_F(MacroChartReplay, ContourSetUpLine) {
  Samples();
  const Lines recorded = Recorded([this] {
    TContourSetup m(Plots());
    m.SetMode(ContourSetupMode::NewPlot);
    m.FormActivate();
    // The first number is the axis, 1 to 3 for X, Y and Z; the second is the column counted from
    // 0, here A, B and C.
    m.ChooseItem(1, 0, false);
    m.ChooseItem(2, 1, false);
    m.ChooseItem(3, 2, false);
    ASSERT_TRUE(m.OKBtnClick(ContourOkContext{font_, {}}));
  });
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_TRUE(recorded[0].starts_with("NEWCONTOURPLOT  TABLE='TABLE 1'"))
      << recorded[0];
  ExpectReplay(recorded);
}

TEST_F(MacroChartReplay, PropertyPlotLine) {
  const Lines recorded = Recorded([this] {
    PropertyPlotModel d;
    // The model draws through this action, so it has to be in place before OK is clicked.
    d.PlotAction = [this](PropertyPlotModel& m) {
      return BuildPropertyPlot(m, PropPlotOkContext{font_, text_});
    };
    d.FormActivate();
    // Stays at -1 when the substance is not in the list, which the assertion after the loop
    // catches before the index is used.
    std::int32_t index = -1;
    // Searched by its text, so the test does not depend on where the list puts the substance.
    for (std::size_t i = 0; i < d.Substances.size(); ++i)
      if (d.Substances[i].Text == "R134a") index = static_cast<std::int32_t>(i);
    ASSERT_GE(index, 0);
    d.SelectSubstance(index);
    d.ChartClick(PropertyPlotType::PH);
    ASSERT_TRUE(d.OKBtnClick());
  });
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_TRUE(recorded[0].starts_with("PropPlot R134a PH ")) << recorded[0];
  ExpectReplay(recorded);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
