// DiagramWindowTest.cpp - the Diagram window without widgets: modes,
// activation, clearing, the navigation buttons' home places, the extent,
// the grid and the mapping of old background pictures.
#include "diagram/DiagramWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramForm.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

// Sets up the Diagram window's state as plain records and calls the functions behind its commands
// on it, checking the lists, flags and error number they leave. Window 0 is Form().Main; child
// windows are owned by hot areas and numbered from 1 in the order AddHotArea adds them. Var and
// AddItem supply variables and the text items bound to them by number. Message boxes are answered
// from a list in services() that a test fills beforehand.
class DiagramWindowTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // Variables are numbered from 1 and a new one goes last, so NVars after the call is its number.
  // NVars + 1 therefore names no variable, which the activation test uses for its stale items.
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  static DiagramTextRec& AddItem(DiagTextType kind, std::int32_t window_no,
                                 std::int32_t var_no = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = kind;
    t->WindowNo = window_no;
    t->VarNo = var_no;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // The number is taken before the push, so the first area gets window 1 and the second window 2.
  static void AddHotArea() {
    auto a = std::make_unique<HotAreaRec>();
    a->theForm = std::make_unique<DiagramWindowRec>();
    a->theForm->DiagramWindowNo =
        static_cast<std::int32_t>(Form().HotAreaList.size()) + 1;
    Form().HotAreaList.push_back(std::move(a));
  }
};

TEST_F(DiagramWindowTest, RunModeDropsUndoHidesTransparentButtonsMarksChanged) {
  // HideorShowToolBar switches according to this flag: visible means the call enters run mode,
  // hidden means it returns to development mode.
  Form().Main.ToolBar.Visible = true;
  Form().UndoCopy = std::make_unique<DiagramUndoCopy>();
  // Of the two glyph numbers, the button with 3 is hidden in run mode and the one with 1 stays
  // visible.
  for (const std::int32_t glyph : {3, 1}) {
    Form().ButtonList.push_back(std::make_unique<TPlotButton>());
    Form().ButtonList.back()->GlyphInd = glyph;
  }
  // Starts from an unchanged document, so that DocumentChanged() below can only come from the
  // switch.
  MarkSaved(StatusReason::DocumentWritten);
  HideorShowToolBar(0);
  EXPECT_FALSE(Form().Main.ToolBar.Visible);
  EXPECT_FALSE(Form().Main.StatusBar);
  EXPECT_EQ(Form().UndoCopy, nullptr);
  EXPECT_TRUE(Form().ButtonList[0]->Hidden);
  EXPECT_FALSE(Form().ButtonList[1]->Hidden);
  EXPECT_TRUE(DocumentChanged());

  // Back to development mode while an animation runs stops it silently.
  CalculationState().AnimationRunning = true;
  HideorShowToolBar(0);
  EXPECT_TRUE(Form().Main.ToolBar.Visible);
  EXPECT_TRUE(Form().Main.StatusBar);
  EXPECT_EQ(ErrorNumber(), kErrUserStop);
}

// Run mode shows no selection frame on any kind of item.
TEST_F(DiagramWindowTest, RunModeUnselectsEveryKindOfItem) {
  // Must be set first; with the tool bar hidden the call would leave run mode instead of entering
  // it.
  Form().Main.ToolBar.Visible = true;
  Form().ButtonList.push_back(std::make_unique<TPlotButton>());
  Form().ButtonList.back()->Selected = true;
  Form().CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
  Form().CheckButtonList.back()->Selected = true;
  Form().TextList.push_back(std::make_unique<DiagramTextRec>());
  Form().TextList.back()->Selected = true;
  HideorShowToolBar(0);
  EXPECT_FALSE(Form().ButtonList[0]->Selected);
  EXPECT_FALSE(Form().CheckButtonList[0]->Selected);
  EXPECT_FALSE(Form().TextList[0]->Selected);
}

// Unlike HideorShowToolBar, doToolBars sets the tool bar of the main window and of the child
// windows to the given state and doesn't touch the status bar.
TEST_F(DiagramWindowTest, ToolBarsForAllWindowsLeaveStatusBars) {
  AddHotArea();
  Form().Main.StatusBar = false;
  doToolBars(true);
  EXPECT_TRUE(Form().Main.ToolBar.Visible);
  EXPECT_TRUE(DiagramWindowOf(1).ToolBar.Visible);
  EXPECT_FALSE(Form().Main.StatusBar);
  doToolBars(false);
  EXPECT_FALSE(DiagramWindowOf(1).ToolBar.Visible);
}

TEST_F(DiagramWindowTest, ActivationDropsStaleInputsAndShowsValues) {
  // Turned on to show that an input's text is written without separators: 1234.5 and not 1,234.5.
  G().FormatInfo.DoThousandsSeparator = true;
  const std::int32_t x = Var("x", 1234.5L);
  VariableAt(*G().MainBlock, x)->DisplayF = {DecStyle::FixedDecimal, 1};
  Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
  DiagramObjectRec& group = *Form().ObjectList.Objects.back();
  group.ObjectType = PlotObjecttype::PGroup;
  group.GroupList.emplace();
  // Its variable number is past the end of the table, and it is also a group member, so dropping
  // it has to clean up the group as well.
  DiagramTextRec& stale =
      AddItem(DiagTextType::inputvar, 0, G().MainBlock->NVars + 1);
  GroupEntry member;
  member.kind = GroupEntry::Kind::Member;
  member.Item = &stale;
  stale.inGroup = &group;
  group.GroupList->push_back(member);
  DiagramTextRec& shown = AddItem(DiagTextType::inputvar, 0, x);
  // An output with the same invalid number. It is kept, which is why two items remain after
  // activation.
  AddItem(DiagTextType::outputvar, 0, G().MainBlock->NVars + 1);

  CalculationState().CalcBusy = true;
  // During a calculation activation does nothing: the stale input stays and the valid one gets no
  // text.
  FormActivate(0);
  EXPECT_EQ(Form().TextList.size(), 3u);
  EXPECT_EQ(shown.theText, "");

  CalculationState().CalcBusy = false;
  FormActivate(0);
  ASSERT_EQ(Form().TextList.size(), 2u);
  EXPECT_EQ(Form().TextList[0].get(), &shown);
  EXPECT_EQ(shown.theText, "1234.5");
  // The input was deleted, so an entry left here would point to freed memory; the reference stale
  // is no longer usable either.
  EXPECT_TRUE(group.GroupList->empty());
  // Counts inputs only, so the remaining output doesn't add to it.
  EXPECT_EQ(WindowLinks().DiagramInputItems, 1);
}

TEST_F(DiagramWindowTest, SelectAllTakesTheWindowsItemsUnlessARichText) {
  AddItem(DiagTextType::justtext, 0);
  AddItem(DiagTextType::outputvar, 2);
  Form().RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
  Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
  doSelectAll(0);
  EXPECT_TRUE(Form().TextList[0]->Selected);
  EXPECT_FALSE(Form().TextList[1]->Selected);  // another window's
  EXPECT_TRUE(Form().RadioGroupList[0]->Selected);
  EXPECT_TRUE(Form().ObjectList.Objects[0]->Selected);
  // With a rich text selected, Select All is that text's own.
  Form().TextList[0]->Selected = false;
  // The object is still selected from the first call, so changing its type is enough to have a
  // selected rich text.
  Form().ObjectList.Objects[0]->ObjectType = PlotObjecttype::PRTF;
  doSelectAll(0);
  EXPECT_FALSE(Form().TextList[0]->Selected);
}

TEST_F(DiagramWindowTest, ClearAsksAndYesEmptiesEveryChildWindow) {
  AddHotArea();
  AddItem(DiagTextType::justtext, 0);
  AddItem(DiagTextType::justtext, 1);
  Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
  // One button and one check box for each window, to tell the child's controls from the main
  // window's afterwards.
  for (const std::int32_t w : {0, 1}) {
    Form().ButtonList.push_back(std::make_unique<TPlotButton>());
    Form().ButtonList.back()->WindowNo = w;
    Form().CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
    Form().CheckButtonList.back()->WindowNo = w;
  }
  // The answer has to be queued before the call that asks. No must leave the texts and the hot
  // area as they were.
  services().answers = {kResultNo};
  EXPECT_FALSE(ClearDiagramWindow(0));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(kMsgConfirmClearWindow));
  EXPECT_EQ(Form().TextList.size(), 2u);
  EXPECT_EQ(Form().HotAreaList.size(), 1u);

  services().answers = {kResultYes};
  // Clearing the main window also removes the hot areas, which own the child windows, and with
  // them the texts of window 1.
  EXPECT_TRUE(ClearDiagramWindow(0));
  EXPECT_TRUE(Form().TextList.empty());
  EXPECT_TRUE(Form().ObjectList.Objects.empty());
  EXPECT_TRUE(Form().HotAreaList.empty());
  // The child window's controls went with it; the main window's stay.
  ASSERT_EQ(Form().ButtonList.size(), 1u);
  EXPECT_EQ(Form().ButtonList[0]->WindowNo, 0);
  ASSERT_EQ(Form().CheckButtonList.size(), 1u);
  EXPECT_EQ(Form().CheckButtonList[0]->WindowNo, 0);
}

// The first button goes into the lower right corner: left 500 - 40 = 460, top 250 - 25 - 19 = 206.
// The second stands to its left at 500 - 40 - 30 = 430; its top is 250 - 20 = 230, without the
// status bar's height.
TEST_F(DiagramWindowTest, ResizedChildKeepsUnmovedButtonsInTheCorner) {
  DiagramWindowRec w;
  w.GotoDBtn = {0, 0, 40, 25, true};
  w.UpaLevelBtn = {0, 0, 30, 20, true};
  PlaceNavigationButtons(w, 500, 250, /*status_bar_height=*/19);
  EXPECT_EQ(w.GotoDBtn.Left, 460);
  EXPECT_EQ(w.GotoDBtn.Top, 250 - 25 - 19);
  EXPECT_EQ(w.UpaLevelBtn.Left, 500 - 40 - 30);
  EXPECT_EQ(w.UpaLevelBtn.Top, 230);
  // A button the user moved stays where it was put.
  w.GotoDRect = {7, 9};
  // At a width of 800 an unmoved button would go to 760, so a left of still 460 shows that it was
  // skipped.
  PlaceNavigationButtons(w, 800, 600, 19);
  EXPECT_EQ(w.GotoDBtn.Left, 460);
}

// Rich texts that keep the window's width follow it; others stay.
TEST_F(DiagramWindowTest, AutoSizedRichTextsTakeTheClientWidth) {
  struct Case {
    PlotObjecttype kind;
    bool auto_size;
    std::int32_t window_no;
    std::int16_t right;
  };
  // The new right edge is the client width less 10, here 400 - 10 = 390. Each of the other rows
  // fails one condition and keeps 120: no auto size, another window, not a rich text.
  const Case cases[] = {{PlotObjecttype::PRTF, true, 0, 390},
                        {PlotObjecttype::PRTF, false, 0, 120},
                        {PlotObjecttype::PRTF, true, 1, 120},
                        {PlotObjecttype::PBox, true, 0, 120}};
  for (const Case& c : cases) {
    Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
    DiagramObjectRec& o = *Form().ObjectList.Objects.back();
    o.ObjectType = c.kind;
    o.AutoSizeRTF = c.auto_size;
    o.WindowNo = c.window_no;
    o.theRect.Right = 120;
  }
  // The result tells whether any edge changed, so the same call repeated below returns false.
  EXPECT_TRUE(FitAutoSizeRichTexts(0, 400));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Form().ObjectList.Objects[i]->theRect.Right, cases[i].right);
  }
  EXPECT_FALSE(FitAutoSizeRichTexts(0, 400));
}

TEST_F(DiagramWindowTest, ExtentTakes9999AsZeroAndGivesScrollRanges) {
  DiagramWindowRec w;
  // The minimum edges begin at kExtentStart and the maximum edges at 0, so that the first point
  // added can pull the minimum down.
  w.MinMax = {kExtentStart, kExtentStart, 0, 0};
  SetMinMax(w, 9999, 9999, /*printing=*/false);
  EXPECT_EQ(w.MinMax, (Rect32{0, 0, 0, 0}));
  // The extent only grows: right and bottom rise to 310 and 120, and top stays 0 because 30 is
  // larger. The left edge stays 0 too, since -5 isn't taken as a minimum.
  SetMinMaxRect(w, {-5, 30, 310, 120}, false);
  EXPECT_EQ(w.MinMax, (Rect32{0, 0, 310, 120}));
  // With printing set the extent is left alone, so 900 doesn't replace 310.
  SetMinMax(w, 900, 900, /*printing=*/true);
  EXPECT_EQ(w.MinMax.Right, 310);
  SetScrolls(w, 19);
  // Only the vertical range is enlarged, by the status bar's 19 and 4 more: 143.
  EXPECT_EQ(w.ScrollRange, (PlotPoint{310, 120 + 19 + 4}));
}

// Lines run up to the first one at or past the edge: 20 ends exactly at 100, while 30 goes on from
// 90 to 120. A spacing of 0 or less could never reach the edge by steps, so it has to give an
// empty list.
TEST_F(DiagramWindowTest, GridLinesReachTheEdgeAndBadSpacingDrawsNone) {
  EXPECT_EQ(GridLinePositions(20, 100),
            (std::vector<std::int32_t>{20, 40, 60, 80, 100}));
  EXPECT_EQ(GridLinePositions(30, 100),
            (std::vector<std::int32_t>{30, 60, 90, 120}));
  EXPECT_TRUE(GridLinePositions(0, 100).empty());
  EXPECT_TRUE(GridLinePositions(-5, 100).empty());
}

// PrepareMetaFile returns the viewport and can also write to the picture passed in. Only an extent
// of 0 is seen to be filled in here: 620 - 20 = 600 pixels become 600 x 25.4 = 15240.
TEST_F(DiagramWindowTest, OldPictureViewportByStoredExtent) {
  OldPictureDevice screen;
  screen.client_width = 620;
  screen.client_height = 420;
  screen.horz_res = 1920;
  screen.horz_size = 480;  // 4 pixels per mm
  // Extent 0 fills the client area less 20 and takes its extent.
  OldDiagramPicture zero{/*MappingMode=*/8, 0, 0, {}};
  OldPictureViewport v = PrepareMetaFile(zero, screen);
  EXPECT_EQ(v.p, 600);
  EXPECT_EQ(v.q, 400);
  EXPECT_EQ(zero.XExt, 15240);  // 600 * 25.4
  EXPECT_EQ(zero.YExt, 10160);
  // Positive: 0.01 mm at 100 per inch of mapping.
  OldDiagramPicture positive{8, 2540, 5080, {}};
  // 2540 hundredths of a millimetre are one inch, hence 100; 5080 are two inches, hence 200.
  v = PrepareMetaFile(positive, screen);
  EXPECT_EQ(v.p, 100);
  EXPECT_EQ(v.q, 200);
  // Negative: only the aspect ratio; 620 * -100 * 1920 / 480 / -200 = 1240.
  OldDiagramPicture negative{7, -200, -100, {}};
  // The extents -200 and -100 stand for a ratio of 2 to 1, which 1240 to 620 keeps.
  v = PrepareMetaFile(negative, screen);
  EXPECT_EQ(v.p, 1240);
  EXPECT_EQ(v.q, 620);
  EXPECT_EQ(v.width, 1240);
  // Other mapping modes take the extents as they are.
  OldDiagramPicture text_mode{1, 300, -150, {}};
  v = PrepareMetaFile(text_mode, screen);
  EXPECT_EQ(v.width, 300);
  // The size is taken over but the sign is dropped: -150 gives a height of 150.
  EXPECT_EQ(v.height, 150);
}

// The limit is the largest signed 16-bit number, 32767, and the main window's own record uses up
// one of it. With 32,766 texts the count is exactly full, so a single further item is refused.
TEST_F(DiagramWindowTest, ItemsBeyondStoredCountAreRefused) {
  EXPECT_TRUE(RoomForStoredItems(100));
  for (int i = 0; i < 32766; ++i)
    Form().TextList.push_back(std::make_unique<DiagramTextRec>());
  // The main window's record and 32,766 items fill the 16-bit count.
  EXPECT_EQ(StoredItemCount(), 32767);
  // A refusal also sets the error number and puts the limit into the first message argument as
  // text.
  EXPECT_FALSE(RoomForStoredItems(1));
  EXPECT_EQ(ErrorNumber(), kErrDiagramItemsFull);
  EXPECT_EQ(G().MessageArgs[0], "32767");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
