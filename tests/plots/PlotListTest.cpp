// PlotListTest.cpp - the plot window's model: the defaults of a new plot
// from the plot preferences, the working copy stored back only into the
// plot it was taken from, disposing plots and the reset of a document.
#include "plots/model/PlotList.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "core/model/DocumentWindows.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the plot model through the shared form state, with no window. SetUp puts distinct values
// into the plot preferences, so a field filled from the wrong preference shows up as a wrong
// number. The tests append plots, select one through TabIndex and PlotTabControlChange, and then
// check three places that must agree: the plot records, the tab captions and the working copy in
// Shown.
class PlotListTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    FormatInfoRec& f = SettingsState().FormatInfo;
    f.PlotLeft = 120;
    f.PlotWidth = 300;
    f.PlotTop = 50;
    f.PlotHeight = 200;
    SetInt16Group(f.AxisColorNo, {1, 2, 3, 4});
    SetInt16Group(f.AxisSizeNo, {15, 16, 17, 18});
    f.GridLineNo = -1;
    f.GridLineColorNo = 9;
    f.MajorTickSize = 5;
    f.MinorTickSize = 3;
  }

  static PlotFormRec& Form() { return PlotFormState(); }
};

TEST_F(PlotListTest, NewPlotTakesItsGeometryAndLookFromThePreferences) {
  MultiplePlotRec* r = AppendNewPlot(PlotFormState());
  ASSERT_NE(r, nullptr);
  // The rectangle stands below the tab row (21 px until a window says).
  EXPECT_EQ(r->H0, 120);
  // Right is 120 + 300 = 420. V grows downward, so VMax is the top, 21 + 50 = 71, and V0 the
  // bottom, 71 + 200 = 271.
  EXPECT_EQ(r->HMax, 420);
  EXPECT_EQ(r->VMax, 71);
  EXPECT_EQ(r->V0, 271);
  const PlotWInfoRec& w = r->PlotWInfo;
  EXPECT_EQ(w.PlotClipRect, (SmallRect{120, 71, 420, 271}));
  EXPECT_EQ(w.AxisColorNo, (SideArray<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(w.AxisSizeNo, (SideArray<std::int32_t>{15, 16, 17, 18}));
  EXPECT_EQ(w.GridLineNo, -1);
  EXPECT_EQ(w.GridLineColorNo, 9);
  EXPECT_EQ(w.MajorTickSize, 5);
  EXPECT_EQ(w.TickWidth, 1);
  EXPECT_EQ(w.TabColor, kButtonFaceColour);
  // Tool bar 60 px right of the plot, clear of right-hand numbers up to
  // about 55 px wide; the window 105 and 110 px beyond the plot.
  EXPECT_EQ(w.ToolBar_Left, 480);
  EXPECT_EQ(w.ToolBar_Top, 71);
  EXPECT_EQ(w.PlotWindowWidth, 525);
  EXPECT_EQ(w.PlotWindowHeight, 381);
  EXPECT_TRUE(w.ShowToolBar);
  EXPECT_TRUE(w.BandedLegend);
  EXPECT_TRUE(w.ShowDescriptionHint);
  EXPECT_FALSE(w.PrintDescription);
  EXPECT_EQ(r->SelectedTextNo, -1);
  EXPECT_EQ(r->FirstSelected, -1);
  EXPECT_EQ(r->UserCaption, "Plot 1");
  EXPECT_EQ(r->PlotWindowNo, 1);
  EXPECT_EQ(Form().PlotTabs, std::vector<std::string>{"Plot 1"});
  EXPECT_EQ(WindowLinks().DocumentWindows.PlotTabCount, 1);

  // With the polar flag on, the bottom no longer comes from PlotHeight, which would give 271
  // again.
  Form().MakePolarPlot = true;
  EXPECT_EQ(AppendNewPlot(PlotFormState())->V0, 420);  // as tall as it is wide
}

TEST_F(PlotListTest, NewPlotIsNumberedByTheCountWhateverTheOtherCaptions) {
  AppendNewPlot(PlotFormState());
  AppendNewPlot(PlotFormState());
  // Captions are held twice, in the tab strip and in the record, so both are changed. The next
  // number is the plot count plus one: two plots give "Plot 3", not the "Plot 8" that follows the
  // highest caption.
  Form().PlotTabs = {"Efficiency", "Plot 7"};
  Form().PlotList[1]->UserCaption = "Plot 7";
  MultiplePlotRec* r = AppendNewPlot(PlotFormState());
  EXPECT_EQ(r->UserCaption, "Plot 3");
  EXPECT_EQ(r->PlotWindowNo, 3);
  EXPECT_EQ(Form().PlotTabs.back(), "Plot 3");
}

TEST_F(PlotListTest, WorkingCopyIsStoredOnlyIntoThePlotItWasTakenFrom) {
  AppendNewPlot(PlotFormState());
  AppendNewPlot(PlotFormState());
  PlotFormRec& form = Form();
  // TabIndex counts from 0 and CurrentPlot from 1. The index must be set before
  // PlotTabControlChange, which reads it and loads that plot into Shown.
  form.TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  ASSERT_EQ(form.CurrentPlot, 1);
  form.Shown.PlotWInfo.Description = "pump map";
  form.Shown.HMax = 500;
  form.PlotTabs[0] = "Pump";

  StoreShownPlot(PlotFormState(), 2);  // the copy is not plot 2's
  EXPECT_EQ(form.PlotList[1]->PlotWInfo.Description, "");
  EXPECT_EQ(form.PlotList[1]->UserCaption, "Plot 2");

  // The number matches CurrentPlot, so the copy is written back. The caption comes from PlotTabs,
  // since the test renamed the tab and not the working copy.
  StoreShownPlot(PlotFormState(), 1);
  EXPECT_EQ(form.PlotList[0]->PlotWInfo.Description, "pump map");
  EXPECT_EQ(form.PlotList[0]->HMax, 500);
  EXPECT_EQ(form.PlotList[0]->UserCaption, "Pump");
}

TEST_F(PlotListTest,
       DisposePlotIgnoresNumbersOutsideTheTabsAndClosesWhenEmpty) {
  AppendNewPlot(PlotFormState());
  AppendNewPlot(PlotFormState());
  PlotFormRec& form = Form();
  form.Visible = true;
  // Plot numbers start at 1, so 0 and 3 lie just outside the two existing plots and must change
  // nothing.
  DisposePlot(PlotFormState(), 0);
  DisposePlot(PlotFormState(), 3);
  EXPECT_EQ(form.PlotList.size(), 2u);
  EXPECT_EQ(form.PlotTabs.size(), 2u);

  // Plot 2 moves up to the first place but keeps its caption. CurrentPlot therefore becomes 1
  // while the tab still reads "Plot 2": the number is a position, not part of the name.
  DisposePlot(PlotFormState(), 1);
  ASSERT_EQ(form.PlotList.size(), 1u);
  EXPECT_EQ(form.PlotTabs, std::vector<std::string>{"Plot 2"});
  EXPECT_EQ(form.TabIndex, 0);
  EXPECT_EQ(form.CurrentPlot, 1);  // the remaining plot is shown
  EXPECT_TRUE(form.Visible);

  DisposePlot(PlotFormState(), 1);
  EXPECT_TRUE(form.PlotList.empty());
  EXPECT_TRUE(form.PlotTabs.empty());
  EXPECT_EQ(form.CurrentPlot, 0);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(WindowLinks().DocumentWindows.PlotTabCount, 0);
}

TEST_F(PlotListTest, DocumentResetDropsEveryPlot) {
  // The hook has to be registered before ResetDocument runs, as the reset is expected to reach the
  // plots through it.
  RegisterPlotResetHook();
  AppendNewPlot(PlotFormState())->PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  AppendNewPlot(PlotFormState());
  // Selecting the second tab makes both indexes differ from their empty values, -1 and 0, so the
  // checks below prove a change.
  Form().TabIndex = 1;
  PlotTabControlChange(PlotFormState());
  ResetDocument();
  EXPECT_TRUE(Form().PlotList.empty());
  EXPECT_TRUE(Form().PlotTabs.empty());
  EXPECT_EQ(Form().TabIndex, -1);
  EXPECT_EQ(Form().CurrentPlot, 0);
  EXPECT_EQ(AppendNewPlot(PlotFormState())->UserCaption, "Plot 1");
}

}  // namespace
}  // namespace kyv
