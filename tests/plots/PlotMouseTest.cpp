// PlotMouseTest.cpp - mouse editing of a plot without a window: what a
// press grabs, the rubber band's selection and zoom, drags of texts, the
// frame and its corner, line ends and the drawing tools with Shift, edge
// drags that set axis limits, doaResize, and the cross-hair buttons.
#include "plots/edit/PlotMouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlotMouseFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "plots/edit/PlotFrameMap.h"
#include "plots/edit/PlotSelection.h"

namespace kyv {
namespace KYV_TEST_UID {

// Limits are compared to values computed by hand from the frame's pixels;
// 80-bit arithmetic leaves them within a few ulps.
constexpr Real kLimitTol = 1e-15L;
// The plots' log10 divides by ln 10 rounded to 2.3025851, 4e-9 off: a
// limit from four decades lands within 1e-7 of the exact power.
constexpr Real kLogLimitTol = 1e-7L;

// One press and the state it must lead to. zoom_it is 0 for no edge, 1 left, 2 right, 3 bottom and
// 4 top; moveit means the whole frame is dragged, band that a rubber band has started.
struct GrabCase {
  const char* name;
  Point32 at;
  bool ctrl;
  bool move_plot_button;
  std::int32_t zoom_it;
  bool moveit;
  bool band;
};

// An edge is grabbed from 1 px away, while 2 px inside is already the interior. There Ctrl or the
// Move Plot button drags the frame and a plain press starts a band. Outside the frame Ctrl has no
// such effect.
TEST_F(PlotMouseTest, PressGrabsEdgeFrameOrStartsBand) {
  const GrabCase cases[] = {
      {"1 px right of the left edge", {101, 200}, false, false, 1, false, false},
      {"on the right edge", {499, 200}, false, false, 2, false, false},
      {"1 px above the bottom edge", {300, 349}, false, false, 3, false, false},
      {"1 px below the top edge", {300, 51}, false, false, 4, false, false},
      {"2 px inside with Ctrl", {102, 200}, true, false, 0, true, false},
      {"2 px inside with Move Plot", {102, 200}, false, true, 0, true, false},
      {"2 px inside", {102, 200}, false, false, 0, false, true},
      {"outside the frame with Ctrl", {60, 200}, true, false, 0, false, true},
  };
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.name);
    mouse_ = std::make_unique<PlotMouse>(Form());
    mouse_->MovePlotButtonClick(c.move_plot_button);
    Press(c.at.X, c.at.Y, false, c.ctrl);
    EXPECT_EQ(mouse_->ZoomIt(), c.zoom_it);
    EXPECT_EQ(Form().Moveit, c.moveit);
    EXPECT_EQ(mouse_->Band().has_value(), c.band);
    EXPECT_TRUE(mouse_->Modal());
    // Moveit lives in the form, which outlives mouse_, so the drag is ended here before the next
    // row replaces the mouse object.
    mouse_->Cancel();
  }
}

TEST_F(PlotMouseTest, PressWhilePrintingIsIgnored) {
  ShowToolBar();
  PlotTextRec& t = AddText({200, 100, 260, 115});
  // A selected text shows that the ignored press leaves the selection alone as well.
  t.Selected = true;
  mouse_->Facts.IsPrinting = true;
  Press(300, 200);
  EXPECT_FALSE(mouse_->Modal());
  EXPECT_TRUE(t.Selected);
  // This point grabs the left edge when nothing is printing, as the first row of the grab cases
  // shows.
  Press(101, 200);
  EXPECT_EQ(mouse_->ZoomIt(), 0);
}

// The size of a band and what it must do: select what lies inside, zoom, or nothing.
struct BandCase {
  const char* name;
  bool tool_bar;
  std::int32_t width, height;
  bool selects;
  bool zooms;
};

// The limit is an area, not a side length: 19 x 20 = 380 is too small, while 40 x 10 = 400 counts
// although it is only 10 px high. Whether a large enough band selects or zooms depends on the tool
// bar being shown.
TEST_F(PlotMouseTest, BandBelow400SquarePixelsDoesNothing) {
  const BandCase cases[] = {
      {"19 x 20 with the tool bar", true, 19, 20, false, false},
      {"20 x 20 with the tool bar", true, 20, 20, true, false},
      {"19 x 20 without the tool bar", false, 19, 20, false, false},
      {"20 x 20 without the tool bar", false, 20, 20, false, true},
      {"40 x 10 without the tool bar", false, 40, 10, false, true},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the fixture again so that a zoom tab or a selection from the previous row does not
    // carry over.
    SetUp();
    if (c.tool_bar) ShowToolBar();
    int asked = 0;
    // Counts the questions and always answers yes, so a missing zoom cannot be due to a refusal.
    mouse_->Hooks.ConfirmZoom = [&](bool&) { return ++asked > 0; };
    // The text lies inside the 20 x 20 band.
    PlotTextRec& t = AddText({210, 110, 225, 125});
    // The 19 px band ends at x 226, still past the text's right edge at 225. The text stays
    // unselected there because of the band's area, not because it sticks out.
    const Point32 from{207, 107};
    const PlotMouseResult r =
        Drag(from, {from.X + c.width, from.Y + c.height});
    EXPECT_EQ(t.Selected, c.selects);
    EXPECT_EQ(Form().PlotList.size(), c.zooms ? 2u : 1u);
    EXPECT_EQ(r.TabsChanged, c.zooms);
    EXPECT_EQ(asked, c.zooms ? 1 : 0);
    EXPECT_FALSE(mouse_->Modal());
  }
}

// An answer to the zoom question, whether the box was ticked, and what must follow both at once
// and at the next zoom.
struct ConfirmCase {
  const char* name;
  bool yes;
  bool ticked;
  bool zooms;
  bool asks_again;
};

// The tick counts only together with Yes. After No with the box ticked, the question has to come
// back, or zooming would stay refused without a word.
TEST_F(PlotMouseTest, HiddenToolBarZoomAsksFirst) {
  const ConfirmCase cases[] = {
      {"Yes", true, false, true, true},
      {"Yes with the box ticked", true, true, true, false},
      {"No", false, false, false, true},
      {"No with the box ticked", false, true, false, true},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int asked = 0;
    // The tick is handed back through the reference and the answer through the return value, so
    // the two can be combined freely.
    mouse_->Hooks.ConfirmZoom = [&](bool& dont_ask) {
      ++asked;
      dont_ask = c.ticked;
      return c.yes;
    };
    Drag({150, 100}, {250, 200});
    EXPECT_EQ(Form().PlotList.size(), c.zooms ? 2u : 1u);
    EXPECT_EQ(mouse_->ConfirmZoom, c.asks_again);
    EXPECT_EQ(asked, 1);
    // A confirmed zoom shows its new tab. Going back to the first one makes the second drag start
    // from the same plot in every row.
    Form().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    Drag({150, 100}, {250, 200});
    EXPECT_EQ(asked, c.asks_again ? 2 : 1);
  }
}

// With the tool bar shown a band normally selects; the zoom button turns the next band into a zoom
// and releases itself afterwards.
TEST_F(PlotMouseTest, ZoomButtonBandMakesZoomTabWithBandLimits) {
  ShowToolBar();
  mouse_->Hooks.ConfirmZoom = [](bool&) -> bool {
    ADD_FAILURE() << "the zoom button does not ask";
    return false;
  };
  // The caption is set in the record and in the tab strip, so the two agree when the new tab's
  // name is built from it.
  Plot().UserCaption = "Cycle";
  Form().PlotTabs[0] = "Cycle";
  mouse_->ZoomBtnClick();
  EXPECT_TRUE(mouse_->ZoomDown());
  // X pixels 100..180 are 0..20; Y pixels 350..200 are 0..50. The press
  // is away from the frame's edges.
  const PlotMouseResult r = Drag({180, 200}, {100, 350});
  ASSERT_TRUE(r.TabsChanged);
  ASSERT_EQ(Form().PlotList.size(), 2u);
  EXPECT_EQ(Form().CurrentPlot, 2);
  EXPECT_EQ(Form().PlotTabs[1], "Cycle (zoom)");
  EXPECT_FALSE(mouse_->ZoomDown());
  // CurrentPlot is now 2, so Line() reads the zoomed copy. The drag ran from right to left and
  // upside down, yet the limits must come out in ascending order.
  const PlotInfoRec& zoomed = Line();
  EXPECT_NEAR(zoomed.MinV[1], 0.0L, kLimitTol);
  EXPECT_NEAR(zoomed.MaxV[1], 20.0L, kLimitTol);
  EXPECT_NEAR(zoomed.MinV[2], 0.0L, kLimitTol);
  EXPECT_NEAR(zoomed.MaxV[2], 50.0L, kLimitTol);
  // 4 x 10 exceeds 20, 4 x 5 does not; 4 x 10 does not exceed 50.
  EXPECT_EQ(zoomed.Interval[1], 5.0L);
  EXPECT_EQ(zoomed.Interval[2], 10.0L);
  // The plot zoomed from keeps its limits.
  EXPECT_EQ(Form().PlotList[0]->PlotInfoList[0]->MaxV[1], 100.0L);
}

TEST_F(PlotMouseTest, ZoomCarriesObjectsAndDropsTextsLeavingTheFrame) {
  ShowToolBar();
  // Data (10..20, 10..20): pixels x 140..180, y 320..290.
  AddObject(PlotObjecttype::PBox, {140, 290, 180, 320});
  // A picture also carries its own width and height. They match the rectangle here, 40 x 30, and
  // must grow by the same factor of 2 as the rectangle does.
  PlotObjectRec& picture = AddObject(PlotObjecttype::PMeta, {140, 290, 180, 320});
  picture.aMetaWidth = 40;
  picture.aMetaHeight = 30;
  AddText({140, 290, 170, 300}).theText = "stays";
  // Left 400 is X 75, beyond the band's 50, so this text would fall outside the zoomed frame and
  // is dropped.
  AddText({400, 100, 430, 110}).theText = "leaves";
  // This text starts outside the frame and so is not tied to the data: it is copied without being
  // moved.
  AddText({10, 10, 40, 20}).theText = "outside";
  mouse_->ZoomBtnClick();
  // The band is X 0..50, Y 0..50.
  Drag({300, 200}, {100, 350});
  ASSERT_EQ(Form().CurrentPlot, 2);
  const MultiplePlotRec& z = Plot();
  // X 10 -> 100 + 400 * 10/50; Y 10 -> 350 - 300 * 10/50.
  const SmallRect mapped{180, 230, 260, 290};
  // The far corner (20, 20) maps to x 100 + 400 * 20/50 = 260 and y 350 - 300 * 20/50 = 230.
  ASSERT_EQ(z.PlotObjectList.size(), 2u);
  for (const auto& o : z.PlotObjectList) {
    EXPECT_EQ(o->theRect, mapped);
    EXPECT_TRUE(o->IsZoomPlotObj);
  }
  EXPECT_EQ(z.PlotObjectList[1]->aMetaWidth, 80);
  EXPECT_EQ(z.PlotObjectList[1]->aMetaHeight, 60);
  ASSERT_EQ(z.PlotTextList.size(), 2u);
  // The bottom 300 (y 50/3) maps to 250; the height 10 is kept.
  EXPECT_EQ(z.PlotTextList[0]->theText, "stays");
  EXPECT_EQ(z.PlotTextList[0]->theRect,
            (SmallRect{180, 240, kUnmeasuredExtent, kUnmeasuredExtent}));
  EXPECT_EQ(z.PlotTextList[1]->theText, "outside");
  EXPECT_EQ(z.PlotTextList[1]->theRect, (SmallRect{10, 10, 40, 20}));
}

TEST_F(PlotMouseTest, DraggedTextStopsAtLeftZeroKeepingItsWidth) {
  ShowToolBar();
  PlotTextRec& t = AddText({120, 100, 180, 115});
  Press(130, 105);
  EXPECT_TRUE(Form().MoveText);
  EXPECT_EQ(mouse_->Cursor(), PlotCursor::Drag);
  // The pointer moved by (-40, +20) since the press, and the rectangle follows by the same amount.
  mouse_->Move(At(90, 125));
  EXPECT_EQ(t.theRect, (SmallRect{80, 120, 140, 135}));
  // The full shift of -190 would put the left edge at -70. It is held at 0 and the right edge
  // becomes 60, so the text keeps its width instead of being squeezed.
  mouse_->Move(At(-60, 125));
  mouse_->Release(At(-60, 125));
  EXPECT_EQ(t.theRect, (SmallRect{0, 120, 60, 135}));
  EXPECT_FALSE(Form().MoveText);
  // A finished drag counts as a change to the document.
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

TEST_F(PlotMouseTest, DraggedFrameStopsAtLeft50AndBelowTheTabs) {
  const std::int32_t top_limit = Form().TabRowHeight + kFrameBelowTabs;
  Press(300, 200, false, /*ctrl=*/true);
  ASSERT_TRUE(Form().Moveit);
  // 100 px to the left would put the frame at 0. It stops at 50, and the right edge stops with it
  // at 450, so the width stays 400.
  mouse_->Move(At(200, 200));
  EXPECT_EQ(mouse_->PlotRect(), (Rect32{50, 50, 450, 350}));
  // The upper limit depends on the tab row's height, so it is computed from the form and not
  // written as a number.
  mouse_->Move(At(200, 20));
  EXPECT_EQ(mouse_->PlotRect().Top, top_limit);
  EXPECT_EQ(mouse_->PlotRect().Bottom, top_limit + 300);
  mouse_->Release(At(200, 20));
  EXPECT_EQ(Frame(), (SmallRect{50, static_cast<std::int16_t>(top_limit), 450,
                                static_cast<std::int16_t>(top_limit + 300)}));
  // H0 repeats the frame's left edge in the working copy and has to follow the drag.
  EXPECT_EQ(Form().Shown.H0, 50);
  EXPECT_FALSE(Form().Moveit);
}

// A short frame drag and whether it counts as a move.
struct SlackCase {
  const char* name;
  std::int32_t dx, dy;
  bool moves;
};

// A release 1 px above or below the press, with no sideways movement, counts as a click with an
// unsteady hand. One pixel sideways or two vertically already moves the frame.
TEST_F(PlotMouseTest, FrameReleaseAfterOnePixelVerticalIsIgnored) {
  const SlackCase cases[] = {
      {"1 px down", 0, 1, false},
      {"1 px up", 0, -1, false},
      {"1 px right", 1, 0, true},
      {"2 px down", 0, 2, true},
  };
  for (const SlackCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlotTextRec& t = AddText({200, 100, 260, 115});
    Drag({300, 200}, {300 + c.dx, 200 + c.dy}, false, /*ctrl=*/true);
    const std::int16_t dx = c.moves ? static_cast<std::int16_t>(c.dx) : 0;
    const std::int16_t dy = c.moves ? static_cast<std::int16_t>(c.dy) : 0;
    EXPECT_EQ(Frame(), (SmallRect{static_cast<std::int16_t>(100 + dx),
                                  static_cast<std::int16_t>(50 + dy),
                                  static_cast<std::int16_t>(500 + dx),
                                  static_cast<std::int16_t>(350 + dy)}));
    // Texts travel with the frame by the same offset, and stay put when the drag is ignored.
    EXPECT_EQ(t.theRect.Left, 200 + dx);
    EXPECT_FALSE(Form().Moveit);
  }
}

// Sizes expected for texts and axis numbers after the frame has doubled, with and without Ctrl.
struct ResizeCase {
  const char* name;
  bool ctrl;
  std::int32_t text_size, axis_size;
};

// Both sides double, from 400 x 300 to 800 x 600. Texts go from 10 to 20 and axis numbers from 8
// to 16 unless Ctrl is held. Symbols grow in both rows: 6 becomes 12, while 12 would become 24 and
// is held at 18.
TEST_F(PlotMouseTest, ResizeToTwiceScalesTextsUnlessCtrlAndSymbolsTo18) {
  const ResizeCase cases[] = {
      {"plain", false, 20, 16},
      {"with Ctrl", true, 10, 8},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Form().Shown.PlotWInfo.AxisSizeNo = {8, 8, 8, 8};
    Line().SymbolNo = 3;
    Line().SymbolSize = 6;
    // Copied after SymbolNo and SymbolSize are set, so each copy differs from the first line only
    // in the one field changed below it.
    auto big = std::make_unique<PlotInfoRec>(Line());
    big->SymbolSize = 12;
    Plot().PlotInfoList.push_back(std::move(big));
    auto other = std::make_unique<PlotInfoRec>(Line());
    other->SymbolNo = 16;
    Plot().PlotInfoList.push_back(std::move(other));
    PlotTextRec& t = AddText({300, 200, 340, 215}, 10);
    PlotObjectRec& box = AddObject(PlotObjecttype::PBox, {200, 100, 300, 150});
    PlotObjectRec& line = AddObject(PlotObjecttype::PLine, {200, 100, 300, 150});
    line.Curvature = 3;
    Press(500, 350);
    ASSERT_TRUE(Form().Resizeit);
    mouse_->Move(At(900, 650));
    EXPECT_EQ(mouse_->PlotRect(), (Rect32{100, 50, 900, 650}));
    // Ctrl is passed with the release alone, so its state at that moment decides whether the text
    // sizes are kept.
    mouse_->Release(At(900, 650, false, c.ctrl));
    EXPECT_EQ(Frame(), (SmallRect{100, 50, 900, 650}));
    EXPECT_EQ(Form().Shown.HMax, 900);
    EXPECT_EQ(Form().Shown.V0, 650);
    // (300, 200) lies 200 and 150 from the frame's corner: twice that.
    EXPECT_EQ(t.theRect, (SmallRect{500, 350, kUnmeasuredExtent,
                                    kUnmeasuredExtent}));
    EXPECT_EQ(t.SizeNo, c.text_size);
    EXPECT_EQ(Form().Shown.PlotWInfo.AxisSizeNo[kSideLeft], c.axis_size);
    // The near corner lies (100, 50) from the frame's corner and doubles to (200, 100), giving
    // (300, 150). The far one goes from (200, 100) to (400, 200), giving (500, 250).
    EXPECT_EQ(box.theRect, (SmallRect{300, 150, 500, 250}));
    EXPECT_EQ(line.Curvature, 6);
    EXPECT_EQ(Line(0).SymbolSize, 12);
    EXPECT_EQ(Line(1).SymbolSize, 18);
    EXPECT_EQ(Line(2).SymbolSize, 6);  // SymbolNo 16 keeps its size
    EXPECT_FALSE(Form().Resizeit);
  }
}

// Where the pointer goes with Shift held and where the line must end.
struct ShiftCase {
  const char* name;
  Point32 to;
  Point32 end;
};

// The end's offsets from the fixed end (100, 100) decide the slope.
TEST_F(PlotMouseTest, ShiftConstrainsADraggedLineEnd) {
  // The run in x is kept and y is set to the nearest allowed slope. For (160, 125) the offsets are
  // 60 and 25, a ratio of 0.42, so slope 1/2 gives 30 and y 130. A run of 61 gives 30.5 and also
  // ends at 130. Near the vertical it is the other way round: y is kept and x goes back to 100.
  const ShiftCase cases[] = {
      {"slope 0", {160, 105}, {160, 100}},
      {"slope 1/2", {160, 125}, {160, 130}},
      {"slope 1/2 of an odd run", {161, 125}, {161, 130}},
      {"slope 1", {160, 150}, {160, 160}},
      {"slope -1", {40, 50}, {40, 40}},
      {"slope 2", {160, 230}, {160, 220}},
      {"slope -2 left", {40, -30}, {40, -20}},
      {"vertical", {105, 200}, {100, 200}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConstrainLineEnd({100, 100}, c.to), c.end);
    // The same through a drag of the line's second end.
    SetUp();
    ShowToolBar();
    PlotObjectRec& o = AddObject(PlotObjecttype::PLine, {100, 100, 140, 140});
    Press(140, 140);
    // The press must have caught the second end; otherwise the moves below would drag the whole
    // line or start something else.
    ASSERT_EQ(Form().ObjectID, PlotObjectID::Corner2);
    mouse_->Move(At(c.to.X, c.to.Y, /*shift=*/true));
    mouse_->Release(At(c.to.X, c.to.Y, true));
    EXPECT_EQ(o.theRect, (SmallRect{100, 100, static_cast<std::int16_t>(c.end.X),
                                    static_cast<std::int16_t>(c.end.Y)}));
  }
}

// A new line knows fewer slopes than a dragged end: horizontal, 45 degrees and vertical. Offsets
// of 60 and 25 become horizontal here, where a dragged end takes slope 1/2; 60 and 30 already
// become 45 degrees, and 25 and 60 vertical.
TEST_F(PlotMouseTest, ShiftConstrainsTheLineTool) {
  const ShiftCase cases[] = {
      {"slope 0", {160, 125}, {160, 100}},
      {"slope 1", {160, 130}, {160, 160}},
      {"slope -1", {40, 70}, {40, 40}},
      {"vertical", {125, 160}, {100, 160}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConstrainToolLine({100, 100}, c.to), c.end);
    SetUp();
    ASSERT_TRUE(mouse_->AddLine());
    EXPECT_EQ(mouse_->Cursor(), PlotCursor::Cross);
    Drag({100, 100}, c.to, /*shift=*/true);
    ASSERT_EQ(Plot().PlotObjectList.size(), 1u);
    const PlotObjectRec& o = *Plot().PlotObjectList[0];
    EXPECT_EQ(o.theRect, (SmallRect{100, 100, static_cast<std::int16_t>(c.end.X),
                                    static_cast<std::int16_t>(c.end.Y)}));
    // A line with no line before it to copy.
    EXPECT_EQ(o.ObjectType, PlotObjecttype::PLine);
    EXPECT_EQ(o.Curvature, 3);
    EXPECT_TRUE(o.SingleArrow);
    // The tool draws one shape and then switches itself off.
    EXPECT_EQ(mouse_->Tool(), PlotTool::None);
  }
}

TEST_F(PlotMouseTest, ShiftBoxToolDrawsASquare) {
  // This ellipse is the pattern for the next ellipse but not for a rectangle, so the box row must
  // get its own fill colour. The zoom mark is not copied along.
  PlotObjectRec& older = AddObject(PlotObjecttype::PCircle, {0, 0, 5, 5});
  older.FillColor = 255;
  older.IsZoomPlotObj = true;
  const struct {
    PlotObjecttype type;
    std::int32_t fill;
  } kinds[] = {{PlotObjecttype::PBox, 16777215}, {PlotObjecttype::PCircle, 255}};
  for (const auto& k : kinds) {
    ASSERT_TRUE(mouse_->AddBox(k.type));
    // The drag covers 40 x 20. The shorter side decides, so the square is 20 x 20 and ends at (30,
    // 30).
    Drag({10, 10}, {50, 30}, /*shift=*/true);
    const PlotObjectRec& o = *Plot().PlotObjectList.back();
    EXPECT_EQ(o.ObjectType, k.type);
    EXPECT_EQ(o.theRect, (SmallRect{10, 10, 30, 30}));
    // The newest ellipse is the template of the next one.
    EXPECT_EQ(o.FillColor, k.fill);
    EXPECT_FALSE(o.IsZoomPlotObj);
  }
  // Each direction keeps its sign: offsets -40 and -10 give a side of 10 up and to the left, and
  // -5 and 40 a side of 5 to the left and down.
  EXPECT_EQ(ConstrainToolBox({50, 50}, {10, 40}), (Point32{40, 40}));
  EXPECT_EQ(ConstrainToolBox({50, 50}, {45, 90}), (Point32{45, 55}));
}

// Which tool is armed, how far the drawing has got and what interrupts it.
struct CancelCase {
  const char* name;
  bool line;  // else the rectangle tool
  bool after_press;
  bool by_escape;  // else the window closing
};

// Arming a tool already appends the new object, so the list holds three before any press.
// Cancelling has to take that one out again and leave the two older ones, which include a possible
// pattern of each kind, untouched.
TEST_F(PlotMouseTest, CancelledToolsLeaveTheObjectsAsTheyWere) {
  const CancelCase cases[] = {
      {"line tool, Escape before the first click", true, false, true},
      {"line tool, Escape while drawing", true, true, true},
      {"rectangle tool, Escape before the first click", false, false, true},
      {"rectangle tool, window closing while drawing", false, true, false},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddObject(PlotObjecttype::PLine, {10, 10, 50, 50});
    AddObject(PlotObjecttype::PBox, {60, 60, 80, 80});
    ASSERT_TRUE(c.line ? mouse_->AddLine() : mouse_->AddBox(PlotObjecttype::PBox));
    EXPECT_EQ(Plot().PlotObjectList.size(), 3u);
    EXPECT_TRUE(mouse_->Modal());
    if (c.after_press) {
      Press(100, 100);
      mouse_->Move(At(150, 150));
    }
    if (c.by_escape) {
      // The return value tells the caller that the key was used.
      EXPECT_TRUE(mouse_->Escape());
    } else {
      mouse_->Cancel();
    }
    ASSERT_EQ(Plot().PlotObjectList.size(), 2u);
    EXPECT_EQ(Plot().PlotObjectList[0]->theRect, (SmallRect{10, 10, 50, 50}));
    EXPECT_EQ(Plot().PlotObjectList[1]->theRect, (SmallRect{60, 60, 80, 80}));
    EXPECT_FALSE(mouse_->Modal());
  }
}

// An edge drag and the axis limit it must set: max picks the upper limit, log a logarithmic X
// axis.
struct EdgeCase {
  const char* name;
  bool log;
  Point32 from, to;
  bool max;
  Real expected;
};

// The limit becomes the axis value under the release pixel. The right edge dropped at x 400 gives
// 300/400 of the range, 75; the top edge at y 110 gives (350 - 110) / 3 = 80. A press 1 px beside
// the edge does not shift the result.
TEST_F(PlotMouseTest, EdgeDragSetsTheAxisLimit) {
  const EdgeCase cases[] = {
      // Four decades over 400 px: 100 px a decade.
      {"log X left edge to one decade", true, {101, 200}, {200, 200}, false,
       10.0L},
      {"log X left edge to half a decade", true, {100, 200}, {150, 200}, false,
       std::sqrt(10.0L)},
      {"linear X right edge", false, {500, 300}, {400, 300}, true, 75.0L},
      {"linear Y top edge", false, {300, 50}, {300, 110}, true, 80.0L},
      {"linear Y bottom edge", false, {250, 351}, {250, 290}, false, 20.0L},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The scale runs from 1 to 10000 so that every decade takes 100 px; the lower limit must be
    // positive for a logarithm.
    if (c.log) {
      Line().LogLinear[1] = 1;
      Line().MinV[1] = 1.0L;
      Line().MaxV[1] = 10000.0L;
    }
    Press(c.from.X, c.from.Y);
    ASSERT_GT(mouse_->ZoomIt(), 0);
    mouse_->Move(At(c.to.X, c.to.Y));
    // ZoomV follows the pointer along the dragged axis: x for the left and right edges, y for the
    // top and bottom. Equal y in both points marks an X drag.
    EXPECT_EQ(mouse_->ZoomV(), c.from.Y == c.to.Y ? c.to.X : c.to.Y);
    EXPECT_FALSE(mouse_->Overlays().empty());
    mouse_->Release(At(c.to.X, c.to.Y));
    const bool x = c.from.Y == c.to.Y;
    const std::size_t a = x ? 1 : 2;
    const Real got = c.max ? Line().MaxV[a] : Line().MinV[a];
    EXPECT_NEAR(got, c.expected,
                c.expected * (c.log ? kLogLimitTol : kLimitTol));
    EXPECT_EQ(mouse_->ZoomIt(), 0);
  }
}

TEST_F(PlotMouseTest, DoaResizeWithTheCurrentRectMovesNothing) {
  Form().Shown.PlotWInfo.AxisSizeNo = {9, 9, 9, 9};
  PlotTextRec& t = AddText({150, 100, 210, 115}, 12);
  PlotObjectRec& box = AddObject(PlotObjecttype::PBox, {200, 120, 260, 170});
  PlotObjectRec& line = AddObject(PlotObjecttype::PLine, {220, 300, 480, 60});
  line.Curvature = 4;
  // Copies, not references, since doaResize works on the records themselves.
  const PlotObjectRec box_before = box;
  const PlotObjectRec line_before = line;
  doaResize(Form(), kMouseFrame);
  EXPECT_EQ(Frame(), kMouseFrame);
  // Left and Top are compared but not the other two sides, because mapping a text can leave those
  // at kUnmeasuredExtent.
  EXPECT_EQ(t.theRect.Left, 150);
  EXPECT_EQ(t.theRect.Top, 100);
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(Form().Shown.PlotWInfo.AxisSizeNo[kSideBottom], 9);
  EXPECT_EQ(box.theRect, box_before.theRect);
  EXPECT_EQ(line.theRect, line_before.theRect);
  EXPECT_EQ(line.Curvature, 4);
  EXPECT_FALSE(Form().Resizeit);
  // A new size from code maps as the corner would.
  doaResize(Form(), {100, 50, 300, 200});
  // Half the size in both directions: offsets (100, 70) and (160, 120) from the frame's corner
  // become (50, 35) and (80, 60). The text size halves from 12 to 6.
  EXPECT_EQ(box.theRect, (SmallRect{150, 85, 180, 110}));
  EXPECT_EQ(t.SizeNo, 6);
}

// A frame of zero width or height cannot be mapped from: items stay.
TEST_F(PlotMouseTest, MappingFromAFlatFrameLeavesItemsInPlace) {
  PlotTextRec& t = AddText({150, 100, 210, 115}, 12);
  PlotObjectRec& box = AddObject(PlotObjecttype::PBox, {200, 120, 260, 170});
  // The rectangle passed is the old frame, whose extents are the divisors of the scale. Sizes may
  // change in this call, so an unchanged 12 shows that no scaling took place.
  MapPlotText(Form(), {100, 50, 100, 50}, /*keep_sizes=*/false);
  MapObjects(Form(), {100, 50, 100, 50});
  EXPECT_EQ(t.theRect.Left, 150);
  EXPECT_EQ(t.theRect.Top, 100);
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(box.theRect, (SmallRect{200, 120, 260, 170}));
}

// LastPt is the point where the cross hairs were last drawn. It has to be empty after switching
// on, or the next move would treat a stale point as something to erase.
TEST_F(PlotMouseTest, CrossHairButtonsStartFreshAndZoomTurnsThemOff) {
  mouse_->CrossHairsButtonClick(true);
  EXPECT_TRUE(mouse_->StatusBarShown());
  EXPECT_FALSE(mouse_->LastPt().has_value());
  mouse_->Move(At(300, 200));
  ASSERT_TRUE(mouse_->LastPt().has_value());
  EXPECT_EQ(*mouse_->LastPt(), (Point32{300, 200}));
  EXPECT_NE(mouse_->ReadOut().find("X="), std::string::npos);
  // Off and on again: no previous point to erase.
  mouse_->CrossHairsButtonClick(false);
  mouse_->CrossHairsButtonClick(true);
  EXPECT_FALSE(mouse_->LastPt().has_value());
  mouse_->Move(At(300, 200));
  // The zoom button switches them off first.
  mouse_->ZoomBtnClick();
  EXPECT_FALSE(mouse_->CrossHairsDown());
  EXPECT_FALSE(mouse_->StatusBarShown());
  EXPECT_TRUE(mouse_->ZoomDown());
  // No cross hair may remain on the plot once the zoom button has taken over.
  EXPECT_TRUE(mouse_->Overlays().empty());
}

// What happens outside depends on whether the pointer has been inside since switching on. Before
// that it is held on the nearest edge, x 40 becoming 100; afterwards leaving switches the cross
// hairs off and asks for a repaint.
TEST_F(PlotMouseTest, CrossHairsStayInsideAndSwitchOffOnLeaving) {
  mouse_->CrossHairsButtonClick(true);
  // Outside before ever inside: held on the edge.
  mouse_->Move(At(40, 200));
  ASSERT_TRUE(mouse_->LastPt().has_value());
  EXPECT_EQ(*mouse_->LastPt(), (Point32{100, 200}));
  EXPECT_TRUE(mouse_->CrossHairsDown());
  mouse_->Move(At(300, 200));
  const PlotMouseResult r = mouse_->Move(At(300, 400));
  EXPECT_FALSE(mouse_->CrossHairsDown());
  EXPECT_TRUE(r.Repaint);
  // Move Plot and cross hairs together: the cross hairs go.
  mouse_->CrossHairsButtonClick(true);
  // With both buttons down a move could mean either, and Move Plot wins.
  mouse_->MovePlotButtonClick(true);
  mouse_->Move(At(300, 200));
  EXPECT_FALSE(mouse_->CrossHairsDown());
}

TEST_F(PlotMouseTest, SeveralSelectedObjectsMoveTogetherAndStopAtZero) {
  ShowToolBar();
  PlotObjectRec& a = AddObject(PlotObjecttype::PBox, {30, 200, 60, 230});
  PlotObjectRec& b = AddObject(PlotObjecttype::PBox, {200, 200, 240, 230});
  a.Selected = true;
  b.Selected = true;
  // A press on a selected object's body keeps the others selected.
  Press(220, 215);
  ASSERT_TRUE(Form().MoveObject);
  // The shift is (-50, +10), and the stop at 0 works on each object by itself. The first one moves
  // just 30 px left and keeps its width, while the second takes the full 50, so the gap between
  // them shrinks.
  mouse_->Move(At(170, 225));
  mouse_->Release(At(170, 225));
  EXPECT_EQ(a.theRect, (SmallRect{0, 210, 30, 240}));
  EXPECT_EQ(b.theRect, (SmallRect{150, 210, 190, 240}));
}

// The first line's kind: 2-D, a 3-D surface (YScale 1) or 3-D points
// (YScale 2).
void MakeFirstLine(PlotInfoRec& line, bool is3d, std::int32_t yscale) {
  // A 2-D row leaves the fixture's line as it is and ignores yscale.
  if (!is3d) return;
  line.PlotType = PlotTypeInd::Plot3D;
  line.YScale = yscale;
}

// The kind of the first line sets two flags, at most one of them true. On a 2-D plot both must be
// cleared, or a value from an earlier 3-D plot would remain.
TEST_F(PlotMouseTest, DrawingToolsTellTheXYZSetUpTheKindOf3DPlot) {
  struct Case {
    const char* name;
    bool is3d;
    std::int32_t yscale;
    PlotObjecttype tool;
    bool surface, points;
  };
  const Case cases[] = {
      {"line on 2-D", false, 0, PlotObjecttype::PLine, false, false},
      {"line on surface", true, 1, PlotObjecttype::PLine, true, false},
      {"line on points", true, 2, PlotObjecttype::PLine, false, true},
      {"rectangle on surface", true, 1, PlotObjecttype::PBox, true, false},
      {"rectangle on points", true, 2, PlotObjecttype::PBox, false, true},
      {"ellipse on 2-D", false, 0, PlotObjecttype::PCircle, false, false},
      {"ellipse on points", true, 2, PlotObjecttype::PCircle, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MakeFirstLine(Line(), c.is3d, c.yscale);
    XYZPlotChoices& flags = SettingsState().XYZChoices;
    // The opposite of what the press sets, to see each flag change.
    flags.Contour3DSurface = !c.surface;
    flags.Contour3DPoints = !c.points;
    ASSERT_TRUE(c.tool == PlotObjecttype::PLine ? mouse_->AddLine()
                                                : mouse_->AddBox(c.tool));
    // Arming alone sets nothing; the press that starts the shape does.
    EXPECT_EQ(flags.Contour3DSurface, !c.surface);
    // The press starts the shape and thereby writes both flags; the release below merely completes
    // the object.
    Press(150, 150);
    EXPECT_EQ(flags.Contour3DSurface, c.surface);
    EXPECT_EQ(flags.Contour3DPoints, c.points);
    mouse_->Release(At(200, 200));
    EXPECT_EQ(Plot().PlotObjectList.size(), 1u);
  }
}

// Press3D returns true when it has caught a text or an object and false when the drag is left to
// turn the view. Frame, edges, corner and band, which a 2-D press would grab, play no part here.
TEST_F(PlotMouseTest, ThreeDViewDragsTextsAndObjectsThenUnselectsAll) {
  struct Case {
    const char* name;
    Point32 from;
    bool tool_bar;
    bool grabs;
    SmallRect text, object;  // after a drag by (+30, +20)
  };
  constexpr SmallRect kText{120, 100, 180, 115};
  constexpr SmallRect kObject{200, 200, 240, 230};
  // The frame's left edge (x 100) and corner (500, 350) grab nothing here.
  const Case cases[] = {
      {"text", {130, 105}, true, true, {150, 120, 210, 135}, kObject},
      {"object", {220, 215}, true, true, kText, {230, 220, 270, 250}},
      {"empty view: orbits", {300, 300}, true, false, kText, kObject},
      {"frame edge: orbits", {100, 300}, true, false, kText, kObject},
      {"frame corner: orbits", {499, 349}, true, false, kText, kObject},
      {"text, tool bar hidden", {130, 105}, false, false, kText, kObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MakeFirstLine(Line(), true, 1);
    PlotTextRec& t = AddText(kText);
    PlotObjectRec& o = AddObject(PlotObjecttype::PBox, kObject);
    t.Selected = true;  // left from before, even when the view orbits
    const PlotMouseEvent to = At(c.from.X + 30, c.from.Y + 20);
    // Follows SetUp, which has just made a new mouse_ with the tool bar hidden.
    if (c.tool_bar) ShowToolBar();
    PlotMouseResult r;
    ASSERT_EQ(mouse_->Press3D(At(c.from.X, c.from.Y), r), c.grabs);
    // No move is sent when nothing was grabbed, since that drag belongs to the view.
    if (c.grabs) {
      EXPECT_TRUE(Form().MoveText || Form().MoveObject);
      mouse_->Move(to);
    }
    // Nothing else of a 2-D press: no band, frame or edge drag.
    EXPECT_FALSE(Form().Moveit || Form().Resizeit || mouse_->Band().has_value());
    EXPECT_EQ(mouse_->ZoomIt(), 0);
    // Called in both cases, because the release also clears the selection after a turn of the
    // view.
    mouse_->Release3D(to);
    // A dragged text keeps its measured width and height, unlike one mapped to a new frame.
    EXPECT_EQ(t.theRect, c.text);
    EXPECT_EQ(o.theRect, c.object);
    EXPECT_FALSE(Form().MoveText || Form().MoveObject);
    EXPECT_FALSE(t.Selected || o.Selected);
    EXPECT_EQ(NTextItemsSelected(Form()) + NObjectItemsSelected(Form()), 0);
    EXPECT_EQ(mouse_->Cursor(), PlotCursor::Arrow);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
