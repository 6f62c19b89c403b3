// PlotUndoTest.cpp - the plot window's one-level undo with redo: the cut
// of the pop-up menu and the Delete key undone and redone, lines and
// settings exchanged, what a tab switch keeps, the arrow keys' step.
#include "plots/edit/PlotUndo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "plots/edit/PlotKeys.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the plot window's undo by putting texts, boxes and lines into tab 0, making an undo step,
// changing the plot and comparing what doUndo brings back. Each item carries a value that
// identifies it: a text its string, a box its left edge, a line its second point, a tab its
// colour. The settings of the visible tab are edited in Form().Shown, while lists are reached
// through Plot(tab), so tests compare both places. One doUndo exchanges the live state with the
// kept one, hence a second doUndo acts as a redo.
class PlotUndoTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (int tab = 0; tab < 2; ++tab) {
      MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
      auto line = std::make_unique<PlotInfoRec>();
      // Points count from 1, so the two points fill XYData[1] and XYData[2].
      line->NPts = 2;
      line->XYData[1] = {1.5L, 2.5L};
      // The second x is 10 for tab 0 and 11 for tab 1, which tells the lines apart.
      line->XYData[2] = {10.0L + tab, 20.0L};
      plot.PlotInfoList.push_back(std::move(line));
      plot.PlotWInfo.TabColor = 0x123456 + tab;
    }
    Show(0);
  }

  static PlotFormRec& Form() { return PlotFormState(); }
  static MultiplePlotRec& Plot(int tab) {
    return *Form().PlotList.at(static_cast<std::size_t>(tab));
  }
  // Storing comes first, while CurrentPlot still names the tab being left; edits made in Shown
  // then survive the switch.
  static void Show(int tab) {
    StoreShownPlot(PlotFormState(), Form().CurrentPlot);
    Form().TabIndex = tab;
    PlotTabControlChange(PlotFormState());
  }
  // Items go into tab 0 whichever tab is shown.
  static void AddText(const std::string& text, bool selected) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = text;
    t->theRect = {10, 10, 60, 30};
    t->Selected = selected;
    Plot(0).PlotTextList.push_back(std::move(t));
  }
  static void AddBox(std::int16_t left, bool selected) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = {left, 10, static_cast<std::int16_t>(left + 20), 30};
    o->Selected = selected;
    Plot(0).PlotObjectList.push_back(std::move(o));
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& t : Plot(0).PlotTextList) texts.push_back(t->theText);
    return texts;
  }
  static std::vector<std::int32_t> BoxLefts() {
    std::vector<std::int32_t> lefts;
    for (const auto& o : Plot(0).PlotObjectList)
      lefts.push_back(o->theRect.Left);
    return lefts;
  }
};

TEST_F(PlotUndoTest, CutWithUndoIsUndoneAndRedoneByTwoUndos) {
  AddText("kept", false);
  AddText("cut", true);
  AddBox(100, true);
  AddBox(200, false);
  const PlotClipItems cut = CutWithUndo(Form());
  EXPECT_EQ(cut.Texts.size(), 1u);
  EXPECT_EQ(cut.Objects.size(), 1u);
  EXPECT_EQ(Form().Shown.UndoType, kUPlotText | kUPlotObjects);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"kept"}));

  doUndo(Form());
  // The cut items return to their old places, not to the end: box 100 stands before box 200 again.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"kept", "cut"}));
  EXPECT_EQ(BoxLefts(), (std::vector<std::int32_t>{100, 200}));
  // The text and box were selected when cut but come back unselected.
  EXPECT_EQ(NTextItemsSelected(Form()) + NObjectItemsSelected(Form()), 0);
  doUndo(Form());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(BoxLefts(), (std::vector<std::int32_t>{200}));
  EXPECT_EQ(Form().Shown.UndoType, kUPlotText | kUPlotObjects);
}

TEST_F(PlotUndoTest, ObjectCopiesSharePicturesAndKeepThemThroughACut) {
  AddBox(100, true);
  Plot(0).PlotObjectList[0]->ObjectType = PlotObjecttype::PMeta;
  Plot(0).PlotObjectList[0]->aMeta = std::vector<std::uint8_t>(4096, 7);
  // The copy must be made before byte 0 is changed below; the undo then restores 4096 sevens,
  // without the 9.
  MakeUndo(Form(), kUPlotObjects);
  ASSERT_EQ(Plot(0).UndoObjectList.size(), 1u);
  EXPECT_TRUE(Plot(0).UndoObjectList[0]->aMeta.SharesWith(
      Plot(0).PlotObjectList[0]->aMeta));
  // A change to the live picture leaves the copy's bytes as they were.
  Plot(0).PlotObjectList[0]->aMeta[0] = 9;
  EXPECT_EQ(Plot(0).UndoObjectList[0]->aMeta[0], 7);
  (void)CuttoClip(Form());
  doUndo(Form());
  ASSERT_EQ(Plot(0).PlotObjectList.size(), 1u);
  EXPECT_EQ(Plot(0).PlotObjectList[0]->aMeta,
            std::vector<std::uint8_t>(4096, 7));
}

TEST_F(PlotUndoTest, CutOfOnlyTextsKeepsObjectsOutOfTheStep) {
  AddText("cut", true);
  AddBox(100, false);
  (void)CutWithUndo(Form());
  // Had the step included objects, the undo would put back the list holding only box 100, and box
  // 300 would be lost.
  AddBox(300, false);  // drawn after the cut
  doUndo(Form());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"cut"}));
  EXPECT_EQ(BoxLefts(), (std::vector<std::int32_t>{100, 300}));
}

TEST_F(PlotUndoTest, LinesUndoExchangesTheChainAndTheSettings) {
  MakeUndo(Form(), kUPlotPlots);
  // Changes a point inside the existing line, so the undo must hold its own copy of the point
  // data, not just the list of lines.
  Plot(0).PlotInfoList[0]->XYData[2][0] = 99.0L;
  Plot(0).PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  Form().Shown.PlotWInfo.TabColor = 0xABCDEF;
  doUndo(Form());
  ASSERT_EQ(Plot(0).PlotInfoList.size(), 1u);
  EXPECT_EQ(Plot(0).PlotInfoList[0]->XYData[2][0], 10.0L);
  EXPECT_EQ(Form().Shown.PlotWInfo.TabColor, 0x123456);
  EXPECT_EQ(Plot(0).PlotWInfo.TabColor, 0x123456);  // stored
  doUndo(Form());
  EXPECT_EQ(Plot(0).PlotInfoList.size(), 2u);
  EXPECT_EQ(Form().Shown.PlotWInfo.TabColor, 0xABCDEF);
}

TEST_F(PlotUndoTest, AfterATabSwitchUndoRestoresLinesButKeepsTheSettings) {
  // The step outlives the switch to tab 1 and back, but then covers only the lines: x returns to
  // 10 while the edited colour stays.
  MakeUndo(Form(), kUPlotPlots);
  Plot(0).PlotInfoList[0]->XYData[2][0] = 99.0L;
  Form().Shown.PlotWInfo.TabColor = 0xABCDEF;
  Show(1);
  Show(0);
  EXPECT_EQ(Form().Shown.UndoType, kUPlotPlots);
  doUndo(Form());
  EXPECT_EQ(Plot(0).PlotInfoList[0]->XYData[2][0], 10.0L);
  EXPECT_EQ(Form().Shown.PlotWInfo.TabColor, 0xABCDEF);
}

TEST_F(PlotUndoTest, UndoWithoutAStepChangesNothing) {
  AddText("a", true);
  AddBox(100, false);
  Form().Shown.PlotWInfo.TabColor = 0x777777;
  doUndo(Form());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(BoxLefts(), (std::vector<std::int32_t>{100}));
  EXPECT_EQ(Plot(0).PlotInfoList.size(), 1u);
  EXPECT_EQ(Form().Shown.PlotWInfo.TabColor, 0x777777);
  // An undo that did run would have cleared this selection.
  EXPECT_TRUE(Plot(0).PlotTextList[0]->Selected);
}

TEST_F(PlotUndoTest, ClearUndoDropsTheCopiesOfTheShownPlotOnly) {
  AddText("a", false);
  MakeUndo(Form(), kUPlotText | kUPlotObjects | kUPlotPlots);
  Show(1);
  // Made while tab 1 is shown, so this step belongs to that plot and must survive the clearing of
  // tab 0.
  MakeUndo(Form(), kUPlotPlots);
  Show(0);
  ClearUndo(Form());
  EXPECT_TRUE(Plot(0).UndoTextList.empty());
  EXPECT_TRUE(Plot(0).UndoPlotPtr.empty());
  EXPECT_EQ(Plot(0).UndoType, 0);
  EXPECT_EQ(Plot(1).UndoPlotPtr.size(), 1u);
  EXPECT_EQ(Plot(1).UndoType, kUPlotPlots);
}

TEST_F(PlotUndoTest, ArrowRunIsOneUndoStepOfTheMovedKinds) {
  AddText("moved", true);
  AddBox(100, true);
  // One state serves all three presses, at 100, 200 and 300 ms, each released 10 ms later. The
  // releases do not split the run; with a step per press, a single undo would only go back to the
  // position after the second press.
  PlotKeyState state;
  for (int press = 1; press <= 3; ++press) {
    state.NowMs = 100 * press;
    ASSERT_EQ(PlotKeyDown(Form(), PlotKey::Right, state),
              PlotKeyAction::ItemsMoved);
    PlotKeyUp(Form(), state.NowMs + 10);
  }
  EXPECT_NE(Plot(0).PlotTextList[0]->theRect.Left, 10);
  EXPECT_NE(BoxLefts()[0], 100);
  doUndo(Form());
  EXPECT_EQ(Plot(0).PlotTextList[0]->theRect.Left, 10);
  EXPECT_EQ(BoxLefts(), (std::vector<std::int32_t>{100}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
