// PlotPolyLineEntryTest.cpp - polylines and polygons entered click by
// click on the mouse model: how a figure ends, closes, is constrained,
// refused at 500 points and abandoned.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PlotMouseFixture.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"

namespace kyv {
namespace KYV_TEST_UID {

// Scripts the entry of polylines and polygons on the mouse model and checks the object that
// remains in the plot's list. Each table row holds steps that Run turns into mouse and key calls,
// with time stamps from the table, so quick clicks can be staged. AddPolyLine has to succeed
// before the steps run, since it puts the model in its entering state, and Modal tells whether
// that state has ended. Further tests cover a new figure's defaults, the limit on points, refused
// starts and cross hairs.
enum class Op { Click, ShiftClick, Press, RightPress, Move, Enter, Escape };

struct Step {
  Op op;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int64_t ms = 0;
};

// The last two fields count only as far as the flags allow: points are compared when kept is true,
// rect when the figure is both kept and ended. Elsewhere the table's {} is a filler that nothing
// reads.
struct EntryCase {
  const char* name;
  bool polyline;
  std::vector<Step> steps;
  bool ended;                      // no longer entering
  bool kept;                       // the object is in the list
  std::vector<PlotPoint> points;   // when kept
  // Top is the smaller y whatever the direction of drawing: (200, 200) to (300, 100) gives {200,
  // 100, 300, 200}. A figure of a single point ends with an all-zero rectangle.
  SmallRect rect;                  // bounds once ended
};

class PlotPolyLineEntryTest : public PlotMouseTest {
 protected:
  PlotMouseEvent Ev(const Step& s, bool shift = false) {
    PlotMouseEvent e = At(s.x, s.y, shift);
    e.TimeMs = s.ms;
    return e;
  }
  void Run(const Step& s) {
    switch (s.op) {
      case Op::Click:
      case Op::ShiftClick: {
        // A user's click: the pointer arrives, presses, releases.
        const bool shift = s.op == Op::ShiftClick;
        // The three events share one time stamp, so the time between the releases of two clicks is
        // the difference of their ms values, 80 for 1000 and 1080. Shift is set on all three as
        // well.
        mouse_->Move(Ev(s, shift));
        mouse_->Press(Ev(s, shift));
        mouse_->Release(Ev(s, shift));
        return;
      }
      case Op::Press: mouse_->Press(Ev(s)); return;
      case Op::RightPress: {
        PlotMouseEvent e = Ev(s);
        e.Right = true;
        mouse_->Press(e);
        return;
      }
      case Op::Move: mouse_->Move(Ev(s)); return;
      case Op::Enter: mouse_->Enter(); return;
      case Op::Escape: mouse_->Escape(); return;
    }
  }
  // Pts is allocated at full length from the start and NPts counts the entries in use, so the
  // unused tail has to be cut off before a comparison. NPts must not exceed Pts.size().
  static std::vector<PlotPoint> PointsOf(const PlotObjectRec& o) {
    return {o.Pts.begin(), o.Pts.begin() + o.NPts};
  }
};

TEST_F(PlotPolyLineEntryTest, ClicksEndCloseConstrainAndAbandonTheFigure) {
  // A click at (301, 149) ends the figure at (300, 150) and adds nothing, while (202, 100) after
  // (200, 100) becomes a point. A polygon closed from (202, 98) stores its first point again, not
  // the clicked one. With Shift the longer side gives the length: 100 x 60 turns into (+100,
  // +100), 100 x 40 into (+100, 0).
  const EntryCase cases[] = {
      {"two clicks on one pixel", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 200, 100, 1000}},
       true, true, {{200, 100}}, {}},
      {"polygon: two clicks on one pixel", false,
       {{Op::Click, 200, 100, 0}, {Op::Click, 200, 100, 1000}},
       true, true, {{200, 100}}, {}},
      {"a click 1 px off the last point ends", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 300, 150, 1000},
        {Op::Click, 301, 149, 2000}},
       true, true, {{200, 100}, {300, 150}}, {200, 100, 300, 150}},
      {"a click 2 px off the last point is a point", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 202, 100, 1000}},
       false, true, {{200, 100}, {202, 100}}, {}},
      {"polygon closed 2 px from its first point", false,
       {{Op::Click, 200, 100, 0}, {Op::Click, 300, 100, 1000},
        {Op::Click, 300, 200, 2000}, {Op::Click, 202, 98, 3000}},
       true, true, {{200, 100}, {300, 100}, {300, 200}, {200, 100}},
       {200, 100, 300, 200}},
      {"polygon: 4 px from the first point does not close", false,
       {{Op::Click, 200, 100, 0}, {Op::Click, 300, 100, 1000},
        {Op::Click, 300, 200, 2000}, {Op::Click, 204, 100, 3000}},
       false, true, {{200, 100}, {300, 100}, {300, 200}, {204, 100}}, {}},
      {"a polyline is not closed on its first point", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 300, 100, 1000},
        {Op::Click, 300, 200, 2000}, {Op::Click, 202, 98, 3000}},
       false, true, {{200, 100}, {300, 100}, {300, 200}, {202, 98}}, {}},
      {"Enter ends without the pointer's point", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 260, 180, 1000},
        {Op::Move, 400, 300, 1500}, {Op::Enter}},
       true, true, {{200, 100}, {260, 180}}, {200, 100, 260, 180}},
      {"Enter before the first point does nothing", true,
       {{Op::Enter}, {Op::Click, 200, 100, 0}},
       false, true, {{200, 100}}, {}},
      {"Shift 100 x 40 is horizontal", true,
       {{Op::Click, 200, 100, 0}, {Op::ShiftClick, 300, 140, 500},
        {Op::Enter}},
       true, true, {{200, 100}, {300, 100}}, {200, 100, 300, 100}},
      {"Shift 100 x 60 is 45 degrees", true,
       {{Op::Click, 200, 100, 0}, {Op::ShiftClick, 300, 160, 500},
        {Op::Enter}},
       true, true, {{200, 100}, {300, 200}}, {200, 100, 300, 200}},
      {"Shift 100 x -60 is 45 degrees upwards", true,
       {{Op::Click, 200, 200, 0}, {Op::ShiftClick, 300, 140, 500},
        {Op::Enter}},
       true, true, {{200, 200}, {300, 100}}, {200, 100, 300, 200}},
      {"Shift 40 x 100 is vertical", true,
       {{Op::Click, 200, 100, 0}, {Op::ShiftClick, 240, 200, 500},
        {Op::Enter}},
       true, true, {{200, 100}, {200, 200}}, {200, 100, 200, 200}},
      {"two releases 80 ms apart end a polyline", true,
       {{Op::Click, 200, 100, 1000}, {Op::Click, 250, 150, 1080}},
       true, true, {{200, 100}, {250, 150}}, {200, 100, 250, 150}},
      {"releases 100 ms apart do not", true,
       {{Op::Click, 200, 100, 1000}, {Op::Click, 250, 150, 1100}},
       false, true, {{200, 100}, {250, 150}}, {}},
      {"a polygon ignores quick releases", false,
       {{Op::Click, 200, 100, 1000}, {Op::Click, 250, 150, 1080}},
       false, true, {{200, 100}, {250, 150}}, {}},
      {"presses after the first are not points", true,
       {{Op::Click, 200, 100, 0}, {Op::Press, 250, 150, 500},
        {Op::RightPress, 260, 160, 600}, {Op::Enter}},
       true, true, {{200, 100}}, {}},
      {"Escape abandons", true,
       {{Op::Click, 200, 100, 0}, {Op::Click, 250, 150, 1000}, {Op::Escape}},
       true, false, {}, {}},
      {"Escape before the first point abandons", false, {{Op::Escape}},
       true, false, {}, {}},
      {"a right press abandons", true, {{Op::RightPress, 200, 100, 0}},
       true, false, {}, {}},
      {"a press outside the client area abandons", true,
       {{Op::Press, 900, 100, 0}}, true, false, {}, {}},
      {"a press on the tool bar abandons", false,
       {{Op::Press, 610, 450, 0}}, true, false, {}, {}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Plot().PlotObjectList.clear();
    // Several cases stop while the figure is still being entered. A running tool makes the next
    // AddPolyLine return false, so the entry is cancelled before each case.
    mouse_->Cancel();
    ShowToolBar();
    // x 900 lies outside this area, while the tool bar press at (610, 450) lies inside it, so that
    // case is decided by the tool bar and not by the client edge.
    mouse_->Facts.Client = {0, 0, 800, 600};
    // The box takes index 0, which lets the checks see that abandoning removes the new figure
    // alone and that a kept one is appended at index 1.
    AddObject(PlotObjecttype::PBox, {10, 10, 20, 20});
    // Set to true here so that the check at the end of the loop proves that a finished figure
    // clears it.
    DocumentState().DocumentSaved = true;
    ASSERT_TRUE(mouse_->AddPolyLine(c.polyline));
    EXPECT_EQ(mouse_->Cursor(), PlotCursor::Cross);
    for (const Step& s : c.steps) Run(s);
    EXPECT_EQ(mouse_->Modal(), !c.ended);
    ASSERT_EQ(Plot().PlotObjectList.size(), c.kept ? 2u : 1u);
    EXPECT_EQ(Plot().PlotObjectList[0]->ObjectType, PlotObjecttype::PBox);
    if (!c.kept) continue;
    const PlotObjectRec& o = *Plot().PlotObjectList[1];
    EXPECT_EQ(PointsOf(o), c.points);
    EXPECT_EQ(o.Pts.size(), static_cast<std::size_t>(kPolyLinePoints));
    if (!c.ended) continue;
    EXPECT_EQ(o.theRect, c.rect);
    EXPECT_EQ(mouse_->Cursor(), PlotCursor::Arrow);
    EXPECT_FALSE(DocumentState().DocumentSaved);
  }
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PlotPolyLineEntryTest, NewFiguresTakeTheirDefaults) {
  Form().Shown.PlotWindowNo = 7;
  for (const bool polyline : {true, false}) {
    SCOPED_TRACE(polyline ? "polyline" : "polygon");
    Plot().PlotObjectList.clear();
    // A figure of another look does not lend its own.
    PlotObjectRec& other = AddObject(PlotObjecttype::PPolyLine, {});
    other.LineNo = 5;
    other.FillColor = 0x123456;
    ASSERT_TRUE(mouse_->AddPolyLine(polyline));
    const PlotObjectRec& o = *Plot().PlotObjectList.back();
    EXPECT_EQ(o.ObjectType, PlotObjecttype::PPolyLine);
    EXPECT_EQ(o.LineNo, 1);
    EXPECT_EQ(o.LineColor, 0);
    // Lime is red 0, green 255, blue 0; white all 255.
    EXPECT_EQ(o.FillColor, polyline ? 0xFFFFFF : 0x00FF00);
    EXPECT_EQ(o.SingleArrow, polyline);
    EXPECT_EQ(o.Curvature, 3);
    EXPECT_EQ(o.AspectRatio, 1.0L);
    EXPECT_EQ(o.WindowNo, 7);
    EXPECT_EQ(o.NPts, 0);
    EXPECT_EQ(o.FillStyleNo, 0);
    EXPECT_FALSE(o.Selected || o.Locked || o.Smooth);
    EXPECT_EQ(o.Pts.size(), static_cast<std::size_t>(kPolyLinePoints));
    // Escape ends the entry so that the second pass can start one. It also takes the figure out of
    // the list, so o must not be used after this.
    mouse_->Escape();
  }
}

TEST_F(PlotPolyLineEntryTest, TheFiveHundredAndFirstPointShows810AndEnds) {
  ASSERT_TRUE(mouse_->AddPolyLine(true));
  const auto click = [&](std::int32_t k) {
    // Neighbours in a row are 2 px apart and clicks 200 ms apart, beyond both the 1 px and the
    // quick-release ending. For k = 199 the point is (498, 60), for k = 200 it is (100, 64), and
    // the refused k = 500 would be (300, 68).
    Run({Op::Click, 100 + 2 * (k % 200), 60 + 4 * (k / 200), 1000 + 200 * k});
  };
  for (std::int32_t k = 0; k < kPolyLinePoints; ++k) click(k);
  ASSERT_TRUE(mouse_->Modal());
  EXPECT_TRUE(services().boxes.empty());
  const PlotObjectRec& o = *Plot().PlotObjectList.back();
  EXPECT_EQ(o.NPts, kPolyLinePoints);
  click(kPolyLinePoints);
  EXPECT_FALSE(mouse_->Modal());
  EXPECT_EQ(o.NPts, kPolyLinePoints);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(810));
  // Rows of 200 points 2 px apart at y 60, 64 and 68.
  EXPECT_EQ(o.theRect, (SmallRect{100, 60, 498, 68}));
}

TEST_F(PlotPolyLineEntryTest, NothingStartsWhilePrintingOrAnotherToolRuns) {
  mouse_->Facts.IsPrinting = true;
  EXPECT_FALSE(mouse_->AddPolyLine(true));
  mouse_->Facts.IsPrinting = false;
  ASSERT_TRUE(mouse_->AddLine());
  EXPECT_FALSE(mouse_->AddPolyLine(false));
  // One object, the line's own: neither refused call left an empty figure behind.
  EXPECT_EQ(Plot().PlotObjectList.size(), 1u);
  EXPECT_EQ(mouse_->Tool(), PlotTool::Line);
}

TEST_F(PlotPolyLineEntryTest, CrossHairsLeaveTheClicksToTheFigure) {
  mouse_->CrossHairsButtonClick(true);
  ASSERT_TRUE(mouse_->AddPolyLine(false));
  // The fourth click falls exactly on the first point and closes the polygon, which is why NPts is
  // 4 for three corners.
  for (const Step& s : {Step{Op::Click, 200, 100, 0}, Step{Op::Click, 300, 100, 500},
                        Step{Op::Click, 300, 200, 1000}, Step{Op::Click, 200, 100, 1500}})
    Run(s);
  EXPECT_FALSE(mouse_->Modal());
  ASSERT_EQ(Plot().PlotObjectList.size(), 1u);
  EXPECT_EQ(Plot().PlotObjectList[0]->NPts, 4);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
