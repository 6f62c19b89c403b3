// ModifyPlot3DTest.cpp - the Modify 3D Points Plot dialog and the 3-D
// grid-limits dialog without their widgets: line names, edits reaching the
// line shown, "Show every" bounds, deleting lines with their texts, OK and
// Cancel.
#include "plots/dialogs/ModifyPlot3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/SettingsRecs.h"
#include "plots/dialogs/ScaleMinMax.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds one plot with two 3-D lines and four texts, then lets each dialog test construct a
// ModPlot3DModel over the shared plot form state. The tests set the fields of m.c, call the
// handler a widget would call, and read the result back through Plot() and Line(), which look into
// that same state. SetUp selects tab 0 last, when the plot already holds its lines and texts.
class ModifyPlot3DTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    AddLine(r, "T", 2, 120);
    AddLine(r, "P", 1, 40);
    AddText(r, 1, 0);   // legend of line 1
    AddText(r, 2, 0);   // legend of line 2
    AddText(r, 0, -2);  // point label of line 2
    AddText(r, 0, 0);   // a free text
    // Grid lines are set on the first line alone, so the delete test can see them pass to
    // whichever line becomes first.
    r.PlotInfoList[0]->GridLines = {false, true, true};
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }

  // AxisName is indexed from 1 for x, so element 0 stays blank. Symbol size 6 and the untouched
  // colour 0 are the values the selection test expects to find unedited.
  static void AddLine(MultiplePlotRec& r, const char* z, int table, int n) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = PlotTypeInd::Plot3D;
    line->ContourVarAxisName = z;
    line->AxisName = {"", "x", "y"};
    line->TableNo = table;
    line->NPts = n;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 2;
    r.PlotInfoList.push_back(std::move(line));
  }
  static void AddText(MultiplePlotRec& r, int legend, int var_no) {
    auto t = std::make_unique<PlotTextRec>();
    t->LegendPlotNo = legend;
    t->VarNo = var_no;
    t->theText = "text ";
    t->theText += std::to_string(r.PlotTextList.size());
    r.PlotTextList.push_back(std::move(t));
  }
  static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }
  static PlotInfoRec& Line(std::size_t i) { return *Plot().PlotInfoList[i]; }
};

TEST_F(ModifyPlot3DTest, ListsTheLinesAndShowsTheLast) {
  ModPlot3DModel m(PlotFormState());
  ASSERT_TRUE(m.Open());
  EXPECT_EQ(m.Caption(), "Modify Plot 1: Plot 1");
  // The kind in brackets follows TableNo: T was added with table 2, P with table 1.
  EXPECT_EQ(m.Entries(),
            (std::vector<std::string>{"T vs x and y (Lookup table)",
                                      "P vs x and y (Parametric table)"}));
  EXPECT_EQ(m.CurrentEntry(), 1);
  EXPECT_EQ(m.Points(), 40);
}

TEST_F(ModifyPlot3DTest, ShowEveryStaysWithinThePoints) {
  ModPlot3DModel m(PlotFormState());
  // The upper bound comes from the line shown. This one has 120 points, so the largest step
  // accepted is 119; the dialog opens on P, which has just 40.
  m.PlotListBoxClick(0);  // 120 points
  struct ShowCase {
    const char* text;
    std::int32_t shown;
  };
  // 0 is raised to 1, 500 is cut to 119, and 7 lies within the bounds and stays.
  const ShowCase cases[] = {{"0", 1}, {"500", 119}, {"7", 7}};
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.text);
    m.c.ShowEveryText = c.text;
    m.ShowSymbolEditExit();
    EXPECT_EQ(m.c.ShowEvery, c.shown);
    EXPECT_EQ(m.c.ShowEveryText, std::to_string(c.shown));
  }
  m.c.ShowEvery = 119;
  // The spin buttons keep to the same bounds: a click at either end leaves the number alone.
  m.SpinShowUpClick();
  EXPECT_EQ(m.c.ShowEvery, 119);
  m.c.ShowEvery = 1;
  m.SpinShowDownClick();
  EXPECT_EQ(m.c.ShowEvery, 1);
}

TEST_F(ModifyPlot3DTest, SelectingAnotherLineAppliesTheOneShown) {
  ModPlot3DModel m(PlotFormState());
  m.c.ColorIndex = 4;
  m.c.SymbolIndex = 1;
  m.c.Size = 12;
  // Set behind the dialog's back, so the 0 found afterwards shows that the apply writes the spline
  // setting too, not just the edited fields.
  Line(1).DoSpline = 1;
  m.PlotListBoxClick(0);
  EXPECT_EQ(Line(1).ColorNo, 4);
  EXPECT_EQ(Line(1).SymbolNo, 1);
  EXPECT_EQ(Line(1).SymbolSize, 12);
  EXPECT_EQ(Line(1).DoSpline, 0);
  EXPECT_EQ(Line(0).ColorNo, 0);
  // The controls were reloaded from line T, so the 4 and 12 typed for P are gone from them.
  EXPECT_EQ(m.c.ColorIndex, 0);
  EXPECT_EQ(m.c.Size, 6);
}

TEST_F(ModifyPlot3DTest, DeletingALineTakesItsTextsAndCancelBringsThemBack) {
  ModPlot3DModel m(PlotFormState());
  m.DeleteClick({0});
  ASSERT_EQ(Plot().PlotInfoList.size(), 1u);
  EXPECT_EQ(m.Entries().size(), 1u);
  // Line 2 became line 1, its texts with it; the grid lines stay.
  std::vector<std::pair<int, int>> numbers;
  for (const auto& t : Plot().PlotTextList)
    numbers.emplace_back(t->LegendPlotNo, t->VarNo);
  // The texts began as {1,0}, {2,0}, {0,-2}, {0,0}. The first goes with its line, the next two
  // drop by one line number, and the free text keeps its zeros.
  EXPECT_EQ(numbers, (std::vector<std::pair<int, int>>{{1, 0}, {0, -1}, {0, 0}}));
  EXPECT_EQ(Line(0).GridLines, (AxisPair<bool>{false, true, true}));

  m.CancelBtnClick();
  ASSERT_EQ(Plot().PlotInfoList.size(), 2u);
  EXPECT_EQ(Line(0).ContourVarAxisName, "T");
  // Cancel also takes back the grid lines that the surviving line had inherited.
  EXPECT_EQ(Line(1).GridLines, (AxisPair<bool>{}));
  numbers.clear();
  for (const auto& t : Plot().PlotTextList)
    numbers.emplace_back(t->LegendPlotNo, t->VarNo);
  EXPECT_EQ(numbers, (std::vector<std::pair<int, int>>{
                         {1, 0}, {2, 0}, {0, -2}, {0, 0}}));
}

TEST_F(ModifyPlot3DTest, OKKeepsTheTitleOrDisposesOfAnEmptiedPlot) {
  // The second plot needs a line of its own, and gives OK a tab to move to once the first plot is
  // emptied.
  AppendNewPlot(PlotFormState())->PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  {
    ModPlot3DModel m(PlotFormState());
    m.c.Title = "Heights";
    EXPECT_EQ(m.OKBtnClick(), ModPlot3DEnd::Stays);
    EXPECT_EQ(PlotFormState().PlotTabs[0], "Heights");
    EXPECT_EQ(Plot().UserCaption, "Heights");
  }
  ModPlot3DModel m(PlotFormState());
  m.DeleteClick({0, 1});
  EXPECT_TRUE(m.Entries().empty());
  EXPECT_EQ(m.OKBtnClick(), ModPlot3DEnd::OtherTab);
  ASSERT_EQ(PlotFormState().PlotList.size(), 1u);
  // The remaining plot moves to index 0 but keeps its caption "Plot 2".
  EXPECT_EQ(PlotFormState().PlotTabs[0], "Plot 2");
  EXPECT_EQ(PlotFormState().CurrentPlot, 1);
}

TEST_F(ModifyPlot3DTest, GridLimitsMustBeNumbers) {
  struct LimitCase {
    const char* min;
    const char* max;
    ScaleMinMaxField bad;
  };
  // An empty field is refused like a letter, and "4e" fails for its unfinished exponent. The field
  // reported is the one that cannot be read.
  const LimitCase cases[] = {{"-2.5", "40", ScaleMinMaxField::None},
                             {"x", "40", ScaleMinMaxField::Min},
                             {"", "40", ScaleMinMaxField::Min},
                             {"1", "4e", ScaleMinMaxField::Max}};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " " + c.max);
    Real min = 7;
    Real max = 7;
    clock().AdvanceMs(2000);
    // The beep counter runs on through the cases, so each case compares against its own starting
    // count.
    const int beeps = services().beeps;
    EXPECT_EQ(ScaleMinMaxOK(c.min, c.max, min, max), c.bad);
    EXPECT_EQ(services().beeps - beeps, c.bad == ScaleMinMaxField::None ? 0 : 1);
    if (c.bad == ScaleMinMaxField::None) {
      EXPECT_EQ(min, -2.5L);
      EXPECT_EQ(max, 40.0L);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
