// PlotWindowTest.cpp - the plot window's behaviour without widgets: its
// geometry at creation and before a paint, duplicating plots, moving and
// deleting tabs, tab hints, keys and what a double click opens.
#include "plots/edit/PlotKeys.h"
#include "plots/model/PlotWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the plot window's model through free functions that work on one shared form, the record
// behind PlotFormState. A test appends plot records, calls Show to pick a tab, runs the function
// under test, then checks the form's working copy (Shown), the stored record in PlotList, or both.
// The two differ between a load and a store, so which one a check reads matters. Double clicks are
// judged after PreparePlotPaint, which settles the geometry. Hooks, window links and the saved,
// stop and error flags are shared state too, so a test sets the ones it depends on.
class PlotWindowTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlotHooks() = {};
    FormatInfoRec& f = SettingsState().FormatInfo;
    // These preferences give a frame from 40 to 40 + 400 = 440 across and from 30 to 30 + 300 =
    // 330 down.
    f.PlotLeft = 40;
    f.PlotWidth = 400;
    f.PlotTop = 30;
    f.PlotHeight = 300;
  }
  // Hooks set by the tests capture locals by reference, and those locals are gone once the test
  // body ends. Emptying the hooks here keeps a later call from reaching dead objects, and it
  // happens before the base class tears down.
  void TearDown() override {
    PlotHooks() = {};
    WindowLinks().MacroMemoAdd = nullptr;
    CoreTest::TearDown();
  }

  static PlotFormRec& Form() { return PlotFormState(); }

  // A plot with one line of the kind given, `n` points along y = 2 x.
  static MultiplePlotRec& AddPlot(PlotTypeInd type = PlotTypeInd::Lines,
                                  int n = 3) {
    // The form owns the record. Tests hold the returned reference while they add more plots, which
    // works because PlotList keeps its records by pointer. DisposeAllPlots ends its life.
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = type;
    line->NPts = n;
    for (int i = 0; i < n; ++i) {
      // Column 1 holds x and column 2 holds y, so the default three points are (0, 0), (1, 2) and
      // (2, 4).
      line->XYData[1].push_back(i);
      line->XYData[2].push_back(2 * i);
    }
    // Scale 1 is the ordinary axis on both sides. A second scale exists only when a later line has
    // the value 2.
    line->XScale = 1;
    line->YScale = 1;
    r.PlotInfoList.push_back(std::move(line));
    return r;
  }
  // Takes a tab counted from 0. Setting TabIndex alone would leave Shown on the former plot; the
  // change handler is what loads the chosen record into it.
  static void Show(int tab) {
    Form().TabIndex = tab;
    PlotTabControlChange(PlotFormState());
  }
};

TEST_F(PlotWindowTest, CreationTakesThePreferencesAndFitsTheScreen) {
  PlotFormRec& form = Form();
  const PlotClientSize size = PlotFormCreate(
      form, SettingsState().FormatInfo, 1920, 1080, 0, 0);
  const PlotWorkingCopy& s = form.Shown;
  // H0 and HMax are the left and right edges. VMax is the top and V0 the bottom, because pixels
  // count downwards.
  EXPECT_EQ(s.H0, 40);
  EXPECT_EQ(s.HMax, 440);
  EXPECT_EQ(s.VMax, 30);
  EXPECT_EQ(s.V0, 330);
  EXPECT_EQ(size.Width, 510);   // 440 + 70
  EXPECT_EQ(size.Height, 390);  // 330 + 60
  // The resize handle is a 10 pixel square centred on the frame's lower right corner, (440, 330).
  EXPECT_EQ(form.ReSizeRect, (Rect32{435, 325, 445, 335}));
  // The bottom axis takes a strip 25 pixels high under the frame, and the left axis takes
  // everything from the window's edge to the frame.
  EXPECT_EQ(form.X1AxisRect, (Rect32{40, 330, 440, 355}));
  EXPECT_EQ(form.Y1AxisRect, (Rect32{0, 30, 40, 330}));
  // With these numbers the window is larger than its client area by 30 across and 15 down: 510 +
  // 30 = 540 and 390 + 15 = 405.
  EXPECT_EQ(s.PlotWInfo.PlotWindowWidth, 540);
  EXPECT_EQ(s.PlotWInfo.PlotWindowHeight, 405);
  EXPECT_FALSE(s.PlotWInfo.ShowToolBar);

  // A small screen bounds the client area from its corner.
  const PlotClientSize small = PlotFormCreate(
      form, SettingsState().FormatInfo, 600, 400, 200, 100);
  // The room left is 600 - 200 = 400 by 400 - 100 = 300, less than the 510 by 390 that the
  // preferences ask for.
  EXPECT_EQ(small.Width, 400);
  EXPECT_EQ(small.Height, 300);
}

TEST_F(PlotWindowTest, PaintClosesWithoutTabOrLineAndWaitsForAPlotBeingMade) {
  EXPECT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Close);
  // A bare append gives a tab whose record has no line yet, unlike AddPlot. It closes the window
  // just as having no tab does.
  AppendNewPlot(PlotFormState());
  Show(0);
  EXPECT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Close);
  // The type of the line decides from here on: a plot under construction is left unpainted but
  // keeps its window open, and a 3-D plot goes to its own view.
  AddPlot(PlotTypeInd::Constructing);
  Show(1);
  EXPECT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Nothing);
  AddPlot(PlotTypeInd::Plot3D);
  Show(2);
  EXPECT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::View3D);
}

TEST_F(PlotWindowTest, PolarPlotIsPaintedSquareWhateverItsStoredBottom) {
  MultiplePlotRec& r = AddPlot(PlotTypeInd::PolarPlot);
  // The rectangle is 300 wide but only 150 high. The width wins, so the bottom moves from 200 to
  // 50 + 300 = 350.
  r.PlotWInfo.PlotClipRect = {100, 50, 400, 200};
  r.V0 = 200;
  Show(0);
  ASSERT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Draw);
  EXPECT_EQ(Form().Shown.V0, 350);  // 400 + 50 - 100
  EXPECT_EQ(r.V0, 350);             // the record drawn is the window's
  // The handle reaches 10 pixels to each side of the corner (400, 350) here, twice as far as at
  // creation.
  EXPECT_EQ(Form().ReSizeRect, (Rect32{390, 340, 410, 360}));
}

TEST_F(PlotWindowTest, CaptionNamesThePlotNumberWhenEmpty) {
  AddPlot();
  AddPlot();
  Show(1);
  // Tabs count from 0 and plots from 1, so tab 1 is plot 2. A caption that is passed in is used
  // unchanged.
  EXPECT_EQ(PlotWindowCaption(Form(), ""), "Plot Window 2");
  EXPECT_EQ(PlotWindowCaption(Form(), "Pump"), "Pump");
}

TEST_F(PlotWindowTest, DuplicateIsAnIndependentCopyWithItsOwnCaption) {
  std::vector<std::string> recorded;
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  MultiplePlotRec& source = AddPlot();
  // All four sides start as true, so the false values in the copy must come from the duplication
  // and not from a default.
  source.PlotWInfo.AutoAxisScaling = {true, true, true, true};
  source.PlotTextList.push_back(std::make_unique<PlotTextRec>());
  source.PlotTextList.back()->theText = "legend";
  AddPlot();

  // The source is given as a tab from 0. The copy goes to the end, after the two existing plots,
  // and so becomes number 3.
  MultiplePlotRec* copy = MakeDuplicate(PlotFormState(), 0, /*isZoom=*/false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Form().PlotTabs.back(), "Plot 1 (copy)");
  EXPECT_EQ(copy->UserCaption, "Plot 1 (copy)");
  EXPECT_EQ(copy->PlotWindowNo, 3);
  EXPECT_EQ(recorded,
            std::vector<std::string>{"DuplicatePlot 'Plot 1' 'Plot 1 (copy)'"});
  EXPECT_EQ(copy->PlotWInfo.AutoAxisScaling,
            (SideArray<bool>{false, false, false, false}));
  // Changing the source's data and texts leaves the copy's alone.
  source.PlotInfoList[0]->XYData[2][1] = 99;
  source.PlotTextList[0]->theText = "changed";
  // Point 1 was made with y = 2 * 1 = 2. Reading 99 here would mean that both records share one
  // line object.
  EXPECT_EQ(copy->PlotInfoList[0]->XYData[2][1], 2);
  EXPECT_EQ(copy->PlotTextList[0]->theText, "legend");

  MultiplePlotRec* zoom = MakeDuplicate(PlotFormState(), 1, /*isZoom=*/true);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->UserCaption, "Plot 2 (zoom)");
  EXPECT_EQ(recorded.size(), 1u);  // a zoom records nothing

  // An 80 character caption is taken over without a suffix. Tab 7 then lies beyond the five plots
  // present by that point, which gives a null result.
  const std::string long_name(80, 'L');
  Form().PlotList[1]->UserCaption = long_name;
  EXPECT_EQ(MakeDuplicate(PlotFormState(), 1, false)->UserCaption, long_name);
  EXPECT_EQ(MakeDuplicate(PlotFormState(), 7, false), nullptr);
}

// The tab index stays put when a plot follows the deleted one and steps back when the last was
// deleted. Captions keep their old text, while the plot numbers close up.
TEST_F(PlotWindowTest, DeletingATabShowsTheOneThatFollowedIt) {
  struct Case {
    const char* name;
    int plots;
    int tab;
    bool tabs_left;
    const char* shown;
  };
  const Case cases[] = {
      {"second of four", 4, 1, true, "Plot 3"},
      {"last of four", 4, 3, true, "Plot 3"},
      {"the only one", 1, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty form makes the captions count from "Plot 1" again, which the expected
    // names rely on.
    DisposeAllPlots(PlotFormState());
    for (int i = 0; i < c.plots; ++i) AddPlot();
    Show(c.tab);
    EXPECT_EQ(DeletePlotFromTab(PlotFormState(), c.tab), c.tabs_left);
    if (!c.tabs_left) {
      EXPECT_TRUE(Form().PlotList.empty());
      EXPECT_FALSE(Form().Visible);
      continue;
    }
    const auto& r = *Form().PlotList[static_cast<std::size_t>(Form().TabIndex)];
    EXPECT_EQ(r.UserCaption, c.shown);
    // The working copy must have been reloaded as well; otherwise a later store could write the
    // deleted plot over its neighbour.
    EXPECT_EQ(Form().Shown.UserCaption, c.shown);
    // Numbers follow the position: after the second of four is deleted, "Plot 3" sits in tab 1 and
    // has number 2.
    for (std::size_t i = 0; i < Form().PlotList.size(); ++i)
      EXPECT_EQ(Form().PlotList[i]->PlotWindowNo, static_cast<int>(i) + 1);
  }
}

TEST_F(PlotWindowTest, MovingATabRenumbersWhatShowedEachPlot) {
  for (int i = 0; i < 3; ++i) AddPlot();
  std::vector<std::int32_t> buttons = {3, 1, 2, 5};  // 5: no such plot
  // The hook receives a table from old plot number to new, both counted from 1, where 0 means no
  // new number. Moving the third plot to the front gives 3 to 1, 1 to 2 and 2 to 3. A button with
  // number 5 fails the size check or finds 0, and stays as it is.
  PlotHooks().PlotsMoved = [&](std::span<const std::int32_t> to) {
    for (std::int32_t& b : buttons)
      if (b < static_cast<std::int32_t>(to.size()) &&
          to[static_cast<std::size_t>(b)] != 0)
        b = to[static_cast<std::size_t>(b)];
  };
  Show(2);
  // Only the working copy is edited, so finding this text in the record afterwards proves that the
  // store came before the move.
  Form().Shown.PlotWInfo.Description = "moved plot";
  MovePlotTab(PlotFormState(), 2, 0);
  EXPECT_EQ(Form().PlotTabs,
            (std::vector<std::string>{"Plot 3", "Plot 1", "Plot 2"}));
  EXPECT_EQ(buttons, (std::vector<std::int32_t>{1, 2, 3, 5}));
  // The moved plot stays the shown one: tab 0, which is plot 1.
  EXPECT_EQ(Form().TabIndex, 0);
  EXPECT_EQ(Form().CurrentPlot, 1);
  // The plot shown before the move was stored first.
  EXPECT_EQ(Form().PlotList[0]->PlotWInfo.Description, "moved plot");
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Form().PlotList[i]->PlotWindowNo, static_cast<int>(i) + 1);
}

TEST_F(PlotWindowTest, ResizeWithCtrlSizesEveryPlot) {
  AddPlot();
  AddPlot();
  Show(0);
  // The arguments are the toolbar's visibility, its position, then the window's width and height.
  ApplyWindowSizeToAllPlots(Form(), false, 7, 8, 640, 480);
  for (const auto& r : Form().PlotList) {
    EXPECT_EQ(r->PlotWInfo.PlotWindowWidth, 640);
    EXPECT_EQ(r->PlotWInfo.PlotWindowHeight, 480);
    EXPECT_FALSE(r->PlotWInfo.ShowToolBar);
    EXPECT_EQ(r->PlotWInfo.ToolBar_Left, 7);
  }
  // The shown plot's stored copy takes it too.
  StoreShownPlot(PlotFormState(), 1);
  // StoreShownPlot counts from 1, so this is PlotList[0]. Had only the records been sized, storing
  // the working copy would have put the old width back.
  EXPECT_EQ(Form().PlotList[0]->PlotWInfo.PlotWindowWidth, 640);
}

TEST_F(PlotWindowTest, TabHintIsTheDescriptionElseYVersusX) {
  MultiplePlotRec& named = AddPlot();
  named.PlotInfoList[0]->AxisName[1] = "T";
  named.PlotInfoList[0]->AxisName[2] = "P";
  MultiplePlotRec& described = AddPlot();
  described.PlotWInfo.Description = "  pump curve ";
  MultiplePlotRec& half = AddPlot();
  half.PlotInfoList[0]->AxisName[2] = "P";
  MultiplePlotRec& view3d = AddPlot(PlotTypeInd::Plot3D);
  // Both names are set, so the empty hint must come from the 3-D type. For the plot before it, the
  // x name is lacking, and one name alone gives no hint.
  view3d.PlotInfoList[0]->AxisName[1] = "x";
  view3d.PlotInfoList[0]->AxisName[2] = "y";
  EXPECT_EQ(PlotTabHint(Form(), 0), "P vs T");
  EXPECT_EQ(PlotTabHint(Form(), 1), "pump curve");
  EXPECT_EQ(PlotTabHint(Form(), 2), "");
  EXPECT_EQ(PlotTabHint(Form(), 3), "");
  // There are only four plots, so index 4 is out of range and yields an empty hint.
  EXPECT_EQ(PlotTabHint(Form(), 4), "");
}

TEST_F(PlotWindowTest, SecondScalesCountOnlyLinesAfterTheFirst) {
  MultiplePlotRec& r = AddPlot();
  r.PlotInfoList[0]->XScale = 2;  // the first line never counts
  r.PlotInfoList[0]->YScale = 2;
  EXPECT_FALSE(X2ScaleExists(r));
  EXPECT_FALSE(Y2ScaleExists(r));
  r.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  // The two directions are judged apart: a second y scale on this line leaves the x answer false.
  r.PlotInfoList.back()->YScale = 2;
  EXPECT_FALSE(X2ScaleExists(r));
  EXPECT_TRUE(Y2ScaleExists(r));
}

TEST_F(PlotWindowTest, ArrowsChangeTabsOnlyWhereThereIsOne) {
  struct Case {
    const char* name;
    int from;
    PlotKey key;
    int to;
  };
  const Case cases[] = {
      {"Right on the last tab", 2, PlotKey::Right, 2},
      {"Left on the first tab", 0, PlotKey::Left, 0},
      {"Right in the middle", 1, PlotKey::Right, 2},
      {"Left in the middle", 1, PlotKey::Left, 0},
      {"Up without a top scale", 1, PlotKey::Up, 1},
  };
  for (int i = 0; i < 3; ++i) AddPlot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.from);
    const PlotKeyAction a = PlotKeyDown(Form(), c.key, {});
    // The expected action follows from the tabs: when the target equals the start, the key must
    // report that it did nothing.
    EXPECT_EQ(a, c.to == c.from ? PlotKeyAction::None
                                : PlotKeyAction::TabChanged);
    EXPECT_EQ(Form().TabIndex, c.to);
    EXPECT_EQ(Form().CurrentPlot, c.to + 1);
  }
}

// A text moves by 5 pixels when the last key release is long past, and by 1 when Ctrl is held or
// the release was recent. Selected texts take the arrows before the tabs do.
TEST_F(PlotWindowTest, ArrowsMoveSelectedTextsByTheStep) {
  struct Case {
    const char* name;
    std::int64_t since_release_ms;
    bool ctrl;
    PlotKey key;
    int dx;
    int dy;
  };
  const Case cases[] = {
      {"after a pause", 3001, false, PlotKey::Right, 5, 0},
      {"after a pause with Ctrl", 3001, true, PlotKey::Right, 1, 0},
      {"soon after a release", 200, false, PlotKey::Up, 0, -1},
      {"down after a pause", 5000, false, PlotKey::Down, 0, 5},
  };
  MultiplePlotRec& r = AddPlot();
  r.PlotTextList.push_back(std::make_unique<PlotTextRec>());
  PlotTextRec& text = *r.PlotTextList.back();
  // The key handler moves the texts of the stored record itself, which is why this reference,
  // taken before Show, sees the new position.
  text.Selected = true;
  Show(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The right edge holds the marker for an extent not yet measured. It must come through
    // unchanged, since adding a step would turn it into an ordinary coordinate.
    text.theRect = {100, 60, kUnmeasuredExtent, 80};
    text.PointOffsetX = 4;
    // Each case records its own release at 10000, so the first one presses at 13001, which is 3001
    // ms later.
    PlotKeyUp(Form(), 10000);
    PlotKeyState state;
    state.Ctrl = c.ctrl;
    state.NowMs = 10000 + c.since_release_ms;
    // Marked as saved first, so that the false value below can only come from the move.
    DocumentState().DocumentSaved = true;
    EXPECT_EQ(PlotKeyDown(Form(), c.key, state), PlotKeyAction::ItemsMoved);
    EXPECT_EQ(text.theRect,
              (SmallRect{static_cast<std::int16_t>(100 + c.dx),
                         static_cast<std::int16_t>(60 + c.dy),
                         kUnmeasuredExtent,
                         static_cast<std::int16_t>(80 + c.dy)}));
    EXPECT_EQ(text.PointOffsetX, 0);
    EXPECT_FALSE(DocumentState().DocumentSaved);
    EXPECT_EQ(Form().TabIndex, 0);
  }
}

TEST_F(PlotWindowTest, CtrlArrowsShiftASecondScaleOnlyWhenItExists) {
  MultiplePlotRec& r = AddPlot();
  Show(0);
  PlotKeyState ctrl;
  ctrl.Ctrl = true;
  ctrl.NowMs = 10000;  // long after the last release: 5 px
  EXPECT_EQ(PlotKeyDown(Form(), PlotKey::Up, ctrl), PlotKeyAction::None);
  EXPECT_EQ(Form().Shown.PlotWInfo.ShiftAxis[kSideTop], 0);

  // The line is added after Show and still counts, so the handler looks at the record's lines at
  // the time of the key.
  r.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  r.PlotInfoList.back()->XScale = 2;
  EXPECT_EQ(PlotKeyDown(Form(), PlotKey::Up, ctrl),
            PlotKeyAction::AxisShifted);
  EXPECT_EQ(Form().Shown.PlotWInfo.ShiftAxis[kSideTop], -5);
  EXPECT_EQ(r.PlotWInfo.ShiftAxis[kSideTop], -5);  // stored at once
  // No right scale: Ctrl+Right changes the tab (there is none to go to).
  EXPECT_EQ(PlotKeyDown(Form(), PlotKey::Right, ctrl), PlotKeyAction::None);
  // Side 4, counted from 1, is the right one. The key fell through to the tab change and must not
  // have shifted it.
  EXPECT_EQ(SideFrom1(Form().Shown.PlotWInfo.ShiftAxis, 4), 0);
}

TEST_F(PlotWindowTest, EscapeStopsAndClearsTheStopRequest) {
  // The stop request and the error are both set beforehand, so the key must clear them. HitEscape
  // stays set as the sign that it was pressed. No plot is needed for this.
  ErrorState().UserStop = true;
  SetError(58);
  EXPECT_EQ(PlotKeyDown(Form(), PlotKey::Escape, {}), PlotKeyAction::Stopped);
  EXPECT_TRUE(Form().HitEscape);
  EXPECT_FALSE(ErrorState().UserStop);
  EXPECT_FALSE(HasError());
}

TEST_F(PlotWindowTest, DoubleClickOpensWhatLiesUnderThePoint) {
  struct Case {
    const char* name;
    Point32 at;
    bool upper_scale;
    PlotDblClick action;
    // Compared only when the action is ModifyAxis, where 0 is the top axis, 1 the bottom and 2 the
    // left. In the other rows the 0 carries no meaning.
    int axis;
  };
  // The plot spans 40..440 across and 30..330 down.
  const Case cases[] = {
      {"bottom axis", {200, 340}, false, PlotDblClick::ModifyAxis, 1},
      {"left axis", {20, 200}, false, PlotDblClick::ModifyAxis, 2},
      {"top axis with an upper scale", {200, 20}, true,
       PlotDblClick::ModifyAxis, 0},
      {"top axis without one", {200, 20}, false,
       PlotDblClick::ToggleToolBar, 0},
      {"inside the frame", {200, 200}, false, PlotDblClick::ModifyPlot, 0},
      {"empty space", {480, 380}, false, PlotDblClick::ToggleToolBar, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the second line that gives one case its upper scale would still be there for
    // the next.
    DisposeAllPlots(PlotFormState());
    MultiplePlotRec& r = AddPlot();
    r.PlotWInfo.PlotClipRect = {40, 30, 440, 330};
    // A hidden toolbar means the window is not in editing mode, so a click inside the frame opens
    // the whole plot.
    r.PlotWInfo.ShowToolBar = false;
    if (c.upper_scale) {
      r.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
      r.PlotInfoList.back()->XScale = 2;
    }
    Show(0);
    // The click is tested against the geometry of the prepared paint, so this must come first.
    ASSERT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Draw);
    const PlotDblClickResult got = PlotDoubleClick(Form(), c.at);
    EXPECT_EQ(got.Action, c.action);
    if (c.action == PlotDblClick::ModifyAxis) {
      EXPECT_EQ(got.AxisNo, c.axis);
    }
  }
}

TEST_F(PlotWindowTest, DoubleClickOnAPolarPlotTellsCircleFromScale) {
  struct Case {
    const char* name;
    Point32 at;
    PlotDblClick action;
  };
  // Centre (250, 200), radius 150.
  const Case cases[] = {
      {"inside", {260, 210}, PlotDblClick::ModifyPlot},
      {"30 px outside", {430, 200}, PlotDblClick::ModifyAxis},
      {"100 px outside", {500, 200}, PlotDblClick::ToggleToolBar},
  };
  MultiplePlotRec& r = AddPlot(PlotTypeInd::PolarPlot);
  r.PlotWInfo.PlotClipRect = {100, 50, 400, 350};
  r.PlotWInfo.ShowToolBar = false;
  Show(0);
  ASSERT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Draw);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotDblClickResult got = PlotDoubleClick(Form(), c.at);
    EXPECT_EQ(got.Action, c.action);
    if (c.action == PlotDblClick::ModifyAxis) {
      // Axis 2 is the radius, the only axis this click can reach on a polar plot.
      EXPECT_EQ(got.AxisNo, 2);
    }
  }
}

TEST_F(PlotWindowTest, DoubleClickInEditingModeFindsTextsThenObjects) {
  MultiplePlotRec& r = AddPlot();
  r.PlotWInfo.PlotClipRect = {40, 30, 440, 330};
  // Showing the toolbar turns editing mode on, and only then are texts and objects looked up.
  r.PlotWInfo.ShowToolBar = true;
  r.PlotTextList.push_back(std::make_unique<PlotTextRec>());
  r.PlotTextList.back()->theRect = {100, 100, 160, 120};
  // The flat line's box has no height, so a click 2 pixels above it hits only through a tolerance.
  // The sloping line runs corner to corner: (300, 200) is on it and also at the flat line's right
  // end, where the later object wins. At x = 340 the slope is at y = 240, so (340, 170) misses it
  // although it lies inside the box.
  for (const SmallRect& rect : {SmallRect{200, 200, 300, 200},    // flat line
                                SmallRect{250, 150, 350, 250}}) {  // line
    r.PlotObjectList.push_back(std::make_unique<PlotObjectRec>());
    r.PlotObjectList.back()->theRect = rect;
  }
  Show(0);
  ASSERT_EQ(PreparePlotPaint(Form()), PlotPaintPlan::Draw);
  struct Case {
    const char* name;
    Point32 at;
    PlotDblClick action;
    int index;
  };
  const Case cases[] = {
      {"on the text", {120, 110}, PlotDblClick::EditText, 0},
      {"just above the flat line", {220, 198}, PlotDblClick::ObjectMenu, 0},
      {"on the sloping line", {300, 200}, PlotDblClick::ObjectMenu, 1},
      {"beside the sloping line", {340, 170}, PlotDblClick::ModifyPlot, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotDblClickResult got = PlotDoubleClick(Form(), c.at);
    EXPECT_EQ(got.Action, c.action);
    EXPECT_EQ(got.Index, c.index);
  }
}

TEST_F(PlotWindowTest, StoringAndLoadingKeepBothSettingsCopiesEqual) {
  std::vector<bool> hot_wired;
  PlotHooks().CheckHotWire = [&](bool redraw) { hot_wired.push_back(redraw); };
  MultiplePlotRec& r = AddPlot();
  AddPlot(PlotTypeInd::Plot3D);
  // Loading must overwrite the undo copy with the current settings, or an undo would bring this
  // text back.
  r.UndoPlotWInfo.Description = "stale undo copy";
  r.PlotWInfo.PlotClipRect = {50, 60, 350, 260};
  r.H0 = 1;  // stale edges: the clip rectangle decides
  Show(0);
  EXPECT_EQ(Form().Shown.UndoPlotWInfo.Description, "");
  EXPECT_EQ(Form().Shown.H0, 50);
  EXPECT_EQ(Form().Shown.V0, 260);
  // The hook is called once for each load of a 2-D plot, with redraw false.
  EXPECT_EQ(hot_wired, std::vector<bool>{false});
  Show(1);  // a 3-D plot is not refreshed from its tables
  EXPECT_EQ(hot_wired.size(), 1u);
  Show(0);
  EXPECT_EQ(hot_wired.size(), 2u);

  // The window's live facts are taken first.
  Form().Live = {true, 11, 12, 700, 500, 3, 4, true};
  Form().Shown.PlotWInfo.Description = "edited";
  // Set in the record only; the 0 read back shows that storing does not let the old value stand.
  r.mx = 9;
  StoreShownPlot(PlotFormState(), 1);
  EXPECT_EQ(r.PlotWInfo.Description, "edited");
  EXPECT_EQ(r.UndoPlotWInfo.Description, "edited");
  // The width 700, the toolbar's top 12 and the panel's top 4 come from Live, not from the working
  // copy.
  EXPECT_EQ(r.PlotWInfo.PlotWindowWidth, 700);
  EXPECT_EQ(r.PlotWInfo.ToolBar_Top, 12);
  EXPECT_EQ(r.PlotWInfo.AnimatePanelTop, 4);
  EXPECT_EQ(r.mx, 0);
}

TEST_F(PlotWindowTest, AnimationPanelIsKeptInsideTheClientArea) {
  struct Case {
    const char* name;
    int left;
    int top;
    int want_left;
    int want_top;
  };
  const Case cases[] = {
      {"inside", 10, 20, 10, 20},
      {"negative", -5, -9, 0, 0},
      {"past the right and bottom", 480, 390, 400, 350},
  };
  AddPlot();
  Show(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Shown.PlotWInfo.AnimatePanelLeft = c.left;
    Form().Shown.PlotWInfo.AnimatePanelTop = c.top;
    // A panel of 100 by 50 in a client area of 500 by 400 can start at most at 400 and 350, and
    // never below 0.
    ClampAnimatePanel(Form(), 500, 400, 100, 50);
    EXPECT_EQ(Form().Shown.PlotWInfo.AnimatePanelLeft, c.want_left);
    EXPECT_EQ(Form().Shown.PlotWInfo.AnimatePanelTop, c.want_top);
  }
}

}  // namespace
}  // namespace kyv
