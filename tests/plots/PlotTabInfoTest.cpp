// PlotTabInfoTest.cpp - a plot tab's information dialog without widgets:
// what it opens with and what OK, Duplicate and Delete do.
#include "plots/dialogs/PlotTabInfo.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the way from pressing a plot tab to closing its information dialog, using only the record
// the dialog would show. Each test starts from three plots with one line each; OpenPlotTabInfo
// makes the pressed tab current and fills the record, the test may edit it, and ApplyPlotTabInfo
// carries the result back to the plots and tabs. The plot form, the document state and the hooks
// are global, so SetUp builds the plots afresh and clears the hooks.
class PlotTabInfoTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlotHooks() = {};
    for (const char* caption : {"P one", "P two", "P three"}) {
      MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
      r.UserCaption = caption;
      auto line = std::make_unique<PlotInfoRec>();
      line->PlotType = PlotTypeInd::Lines;
      r.PlotInfoList.push_back(std::move(line));
      // The frame's left and top, 40 and 30, are the corner where OkStoresMovesAndAnimates expects
      // the animation panel.
      r.PlotWInfo.PlotClipRect = RectToSmallRect({40, 30, 440, 330});
    }
    PlotFormRec& form = PlotFormState();
    form.PlotTabs = {"P one", "P two", "P three"};
    form.TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }
  // One test installs a hook that captures a local by reference; left in place, it would refer to
  // a dead variable once that test has ended.
  void TearDown() override { PlotHooks() = {}; }
};

TEST_F(PlotTabInfoTest, OpensOnTheTabPressed) {
  PlotFormRec& form = PlotFormState();
  MultiplePlotRec& second = *form.PlotList[1];
  second.PlotWInfo.Description = "flow";
  second.PlotWInfo.Animate = 2;
  second.PlotWInfo.AnimateInterval = 35;
  // Tabs count from 0 but plots from 1, so tab 1 gives CurrentPlot 2 and Position 2.
  const PlotTabInfoRec info = OpenPlotTabInfo(form, 1);
  EXPECT_EQ(form.CurrentPlot, 2);
  EXPECT_EQ(info.Tab.Caption, "Information for Plot 2");
  EXPECT_EQ(info.Tab.Title, "P two");
  EXPECT_EQ(info.Tab.FileName, "P two");
  EXPECT_EQ(info.Tab.Description, "flow");
  EXPECT_EQ(info.Tab.Position, 2);
  EXPECT_EQ(info.Tab.MaxPosition, 3);
  EXPECT_EQ(info.Tab.TN, 0);
  EXPECT_EQ(info.Animate, 2);
  EXPECT_EQ(info.AInterval, 35);
  EXPECT_TRUE(info.ShowPlotGroups);
  // A press beside the tabs opens the first.
  EXPECT_EQ(OpenPlotTabInfo(form, -1).Tab.Caption, "Information for Plot 1");
}

TEST_F(PlotTabInfoTest, ThreeDPlotsAndDistributableProgramsHideThePlotGroups) {
  struct Case {
    const char* name;
    bool three_d;
    bool distributable;
    bool groups;
  };
  const Case cases[] = {{"plain", false, false, true},
                        {"3-D plot", true, false, false},
                        {"distributable program", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFormRec& form = PlotFormState();
    MultiplePlotRec& r = *form.PlotList[0];
    r.PlotInfoList[0]->PlotType =
        c.three_d ? PlotTypeInd::Plot3D : PlotTypeInd::Lines;
    // Animation is switched on in all three cases, so a 0 in the record comes from the hidden
    // groups and not from the plot.
    r.PlotWInfo.Animate = 1;
    G().DistributableMode = c.distributable;
    form.CurrentPlot = 0;  // the working copy is loaded again
    const PlotTabInfoRec info = OpenPlotTabInfo(form, 0);
    EXPECT_EQ(info.ShowPlotGroups, c.groups);
    EXPECT_EQ(info.Animate, c.groups ? 1 : 0);
  }
  G().DistributableMode = false;
}

TEST_F(PlotTabInfoTest, OkStoresMovesAndAnimates) {
  PlotFormRec& form = PlotFormState();
  // The raw pointer stays valid through the move, because only the owning pointers change places
  // in the list; the check on PlotList[2] relies on this.
  MultiplePlotRec* first = form.PlotList[0].get();
  PlotTabInfoRec info = OpenPlotTabInfo(form, 0);
  info.Tab.Title = "Pressure";
  info.Tab.Description = "p vs t";
  info.Tab.PrintDescription = true;
  info.Tab.TabColor = 0x00FF00;
  info.Tab.Position = 3;
  info.Animate = 1;
  info.AInterval = 10;
  // Set to true first, so that the false found afterwards must come from ApplyPlotTabInfo.
  DocumentState().DocumentSaved = true;
  EXPECT_TRUE(ApplyPlotTabInfo(form, info, TabInfoResult::Ok));
  EXPECT_FALSE(DocumentState().DocumentSaved);
  ASSERT_EQ(form.PlotList[2].get(), first);
  EXPECT_EQ(form.TabIndex, 2);
  EXPECT_EQ(form.PlotTabs[2], "Pressure");
  EXPECT_EQ(first->UserCaption, "Pressure");
  EXPECT_EQ(first->PlotWInfo.Description, "p vs t");
  EXPECT_TRUE(first->PlotWInfo.PrintDescription);
  EXPECT_EQ(first->PlotWInfo.TabColor, 0x00FF00);
  EXPECT_EQ(first->PlotWInfo.Animate, 1);
  EXPECT_EQ(first->PlotWInfo.AnimateInterval, 10);
  // The panel without a place of its own goes to the frame's corner.
  EXPECT_EQ(first->PlotWInfo.AnimatePanelLeft, 40);
  EXPECT_EQ(first->PlotWInfo.AnimatePanelTop, 30);
}

TEST_F(PlotTabInfoTest, DuplicateAndDeleteReachThePlotHandlers) {
  PlotFormRec& form = PlotFormState();
  int deleted = 0;
  // The hook gets the plot number from 1: deleting tab 1 reports 2.
  PlotHooks().PlotDeleted = [&deleted](std::int32_t n) { deleted = n; };
  PlotTabInfoRec info = OpenPlotTabInfo(form, 1);
  EXPECT_TRUE(ApplyPlotTabInfo(form, info, TabInfoResult::Duplicate));
  ASSERT_EQ(form.PlotList.size(), 4u);
  EXPECT_EQ(form.PlotList[3]->UserCaption, "P two (copy)");
  EXPECT_EQ(form.TabIndex, 3);
  // The duplicate went to the end and took the selection, so tab 1 is opened again before Delete.
  // Four plots become three, and "P three" slides down to index 1.
  info = OpenPlotTabInfo(form, 1);
  DocumentState().DocumentSaved = true;
  EXPECT_TRUE(ApplyPlotTabInfo(form, info, TabInfoResult::Delete));
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(DocumentState().DocumentSaved);
  ASSERT_EQ(form.PlotList.size(), 3u);
  EXPECT_EQ(form.PlotList[1]->UserCaption, "P three");
  EXPECT_EQ(form.TabIndex, 1);
  // Cancel changes nothing.
  EXPECT_TRUE(ApplyPlotTabInfo(form, info, TabInfoResult::Cancel));
  EXPECT_EQ(form.PlotList.size(), 3u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
