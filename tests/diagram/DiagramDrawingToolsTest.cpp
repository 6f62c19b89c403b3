// DiagramDrawingToolsTest.cpp - Add Point and Delete Point on the Diagram
// window's selected polyline.
#include "diagram/DiagramDrawingTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProgramFixture.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

// These tests cover editing a selected polyline's vertices and drawing new objects with the mouse.
// The point functions find their polyline through a selection record, which has to point at a live
// object. The drawing tool is driven as a sequence of Start, Press, Move and Release: Start
// already adds the new object to the form's shared list, later calls shape it, and a cancel
// removes it again. Undo is checked against that same list, so the number of objects in it tells
// most of the story.
class DiagramDrawingToolsTest : public ProgramTest {
 protected:
  DiagramObjectRec& Poly(const std::vector<PlotPoint>& pts, std::int32_t pt) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PPolyLine;
    o->Pts = pts;
    // The vertex array has its full length from the start, and NPts alone says how many entries
    // are in use. The count is taken from the argument, not from the enlarged array.
    o->Pts.resize(kPolyLinePoints);
    o->NPts = static_cast<std::int32_t>(pts.size());
    o->SelectedPt = pt;
    o->Selected = true;
    // The reference is taken before the pointer is moved into the list. The object itself stays
    // where it is, so both the reference and the selection's pointer remain good.
    DiagramObjectRec& r = *o;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    sel_.SelectedObjectPtr = &r;
    return r;
  }
  static std::vector<PlotPoint> Points(const DiagramObjectRec& o) {
    // Entries past NPts are spare room and must not take part in a comparison.
    return {o.Pts.begin(), o.Pts.begin() + o.NPts};
  }
  DiagramSelection sel_;
};

TEST_F(DiagramDrawingToolsTest, AddAndDeletePointOnTheSelectedVertex) {
  // Add Point on vertex 1 of (0, 0), (100, 50), (200, 0): after it, at the
  // midpoint (50, 25) plus (10, 10); on vertex 3 before it, at (150, 25)
  // plus (10, 10).
  const std::vector<PlotPoint> three{{0, 0}, {100, 50}, {200, 0}};
  struct Case {
    const char* name;
    bool add;
    // Vertices count from 1 here, and 0 means that none is selected.
    std::int32_t vertex;
    bool selected;
    std::vector<PlotPoint> after;
    bool changed;
  };
  // The last vertex has no segment after it, so its new point goes into the segment before it.
  const Case cases[] = {
      {"add on vertex 1", true, 1, true, {{0, 0}, {60, 35}, {100, 50}, {200, 0}}, true},
      {"add on vertex 3", true, 3, true, {{0, 0}, {100, 50}, {160, 35}, {200, 0}}, true},
      {"delete vertex 2", false, 2, true, {{0, 0}, {200, 0}}, true},
      {"no vertex selected", true, 0, true, three, false},
      {"the polyline not selected", false, 2, false, three, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This destroys the polyline that the selection still points to. Poly sets the pointer anew
    // before it is used again.
    DiagramFormState().ObjectList.Objects.clear();
    DiagramObjectRec& o = Poly(three, c.vertex);
    o.Selected = c.selected;
    const bool changed = c.add ? AddDiagramPolyLinePoint(sel_)
                               : DeleteDiagramPolyLinePoint(sel_);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Points(o), c.after);
  }
  // The rows that change nothing do so silently, without a message box.
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(DiagramDrawingToolsTest, TheFiveHundredAndFirstVertexIsRefused) {
  std::vector<PlotPoint> full;
  for (std::int32_t k = 0; k < kPolyLinePoints; ++k) full.push_back({k, k});
  // A vertex is selected and so is the polyline, which leaves the full array as the only ground
  // for refusal.
  DiagramObjectRec& o = Poly(full, 2);
  EXPECT_FALSE(AddDiagramPolyLinePoint(sel_));
  EXPECT_EQ(Points(o), full);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(810));
}

// The tools over a client area of 0..800 x 0..600 with the tool bar at
// the top left.
class DiagramToolTest : public ProgramTest {
 protected:
  static constexpr Rect32 kClient{0, 0, 800, 600};
  static constexpr Rect32 kToolBar{15, 15, 435, 45};
  DiagramObjectRec& Start(DiagramToolKind k, std::int32_t window_no = 0) {
    // Start adds the object before any press, so the last one in the list is the new one. The
    // closing false says that nothing is being printed.
    EXPECT_TRUE(tool_.Start(k, window_no, kClient, kToolBar, false));
    return *DiagramFormState().ObjectList.Objects.back();
  }
  // A click: press, move and release at `p`, `t` ms on the clock.
  ToolState Click(Point32 p, std::int64_t t, bool shift = false) {
    tool_.Press({p, shift, false, t});
    tool_.Move({p, shift, false, t});
    // Only the state after the release counts as the click's result.
    return tool_.Release({p, shift, false, t});
  }
  static std::size_t Count() {
    return DiagramFormState().ObjectList.Objects.size();
  }
  DiagramDrawingTool tool_;
};

TEST_F(DiagramToolTest, LinesFromPressToReleaseWithShiftRules) {
  // From (100, 100): Shift to (110, 104) has 2 |dy| < |dx|: horizontal;
  // to (110, 91) neither is twice the other: 45 degrees, y = 100 - 10.
  struct Case {
    const char* name;
    Point32 to;
    bool shift;
    SmallRect stored;
  };
  // A press and release on one spot still finishes, as a line without length. For the steep row dx
  // is 3 and dy 20, so 2 x 3 < 20 makes it vertical and x falls back to 100.
  const Case cases[] = {
      {"press and release", {100, 100}, false, {100, 100, 100, 100}},
      {"free", {130, 170}, false, {100, 100, 130, 170}},
      {"Shift, nearly flat", {110, 104}, true, {100, 100, 110, 100}},
      {"Shift, nearly steep", {103, 120}, true, {100, 100, 100, 120}},
      {"Shift, diagonal upwards", {110, 91}, true, {100, 100, 110, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramFormState().ObjectList.Objects.clear();
    DiagramObjectRec& line = Start(DiagramToolKind::Line);
    EXPECT_EQ(tool_.Press({{100, 100}, c.shift, false, 0}), ToolState::Drawing);
    tool_.Move({c.to, c.shift, false, 0});
    EXPECT_EQ(tool_.Release({c.to, c.shift, false, 0}), ToolState::Finished);
    EXPECT_EQ(line.theRect, c.stored);
    EXPECT_EQ(line.ObjectType, PlotObjecttype::PLine);
    EXPECT_EQ(line.Curvature, 3) << "the default arrow size";
  }
}

TEST_F(DiagramToolTest, NewObjectsCopyTheirTemplates) {
  // A line in window 2 is the template of a line in window 0; a rectangle
  // of window 2 is not the template of one in window 0.
  auto add = [](PlotObjecttype t, std::int32_t window_no) -> DiagramObjectRec& {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = t;
    o->WindowNo = window_no;
    o->LineNo = 6;
    o->LineColor = 255;
    // The turn and the binding are set to values other than 0 so that copying them by mistake
    // would show in the checks below.
    o->Angle = 30;
    o->VarNo[1] = 4;
    o->Locked = true;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  };
  add(PlotObjecttype::PLine, 2);
  add(PlotObjecttype::PBox, 2);
  struct Case {
    DiagramToolKind kind;
    std::int32_t window_no;
    std::int32_t line_no;
    std::int32_t colour;
    bool locked;
  };
  const Case cases[] = {{DiagramToolKind::Line, 0, 6, 255, true},
                        {DiagramToolKind::Box, 0, 1, 0, false},
                        {DiagramToolKind::Box, 2, 6, 255, false},
                        {DiagramToolKind::Ellipse, 2, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.window_no);
    DiagramObjectRec& o = Start(c.kind, c.window_no);
    EXPECT_EQ(o.WindowNo, c.window_no);
    EXPECT_EQ(o.LineNo, c.line_no);
    EXPECT_EQ(o.LineColor, c.colour);
    EXPECT_EQ(o.Locked, c.locked);
    EXPECT_EQ(o.Angle, 0) << "never the template's turn";
    EXPECT_EQ(o.VarNo[1], 0) << "nor its bindings";
    // Without the cancel, each new object would stay in the list and could serve as a template for
    // a later row. The reference o is dead after this call.
    tool_.Escape();
  }
  EXPECT_EQ(Count(), 2u) << "each cancel took its object away";
}

TEST_F(DiagramToolTest, CancelsRemoveTheNewObject) {
  struct Case {
    const char* name;
    DiagramToolKind kind;
    ToolPointer press;
    bool escape;
    ToolState state;
  };
  // A right press cancels a line but leaves a box waiting, so the answer depends on the kind of
  // tool.
  const Case cases[] = {
      {"Escape", DiagramToolKind::Line, {{100, 100}}, true, ToolState::Cancelled},
      {"right press", DiagramToolKind::Line, {{100, 100}, false, true},
       false, ToolState::Cancelled},
      {"outside the client area", DiagramToolKind::PolyLine, {{900, 100}},
       false, ToolState::Cancelled},
      {"on the tool bar", DiagramToolKind::Polygon, {{20, 20}}, false,
       ToolState::Cancelled},
      {"a shape waits for a left press", DiagramToolKind::Box,
       {{100, 100}, false, true}, false, ToolState::Waiting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramFormState().ObjectList.Objects.clear();
    Start(c.kind);
    ToolState s = tool_.Press(c.press);
    if (c.escape) s = tool_.Escape();
    EXPECT_EQ(s, c.state);
    // A tool that is still waiting keeps its object in the list, although nothing has been drawn
    // yet.
    EXPECT_EQ(Count(), c.state == ToolState::Cancelled ? 0u : 1u);
  }
}

TEST_F(DiagramToolTest, PolylinesAndPolygonsEndByTheirRules) {
  {
    SCOPED_TRACE("two clicks on one spot finish a polyline");
    DiagramObjectRec& o = Start(DiagramToolKind::PolyLine);
    EXPECT_EQ(Click({100, 100}, 0), ToolState::Drawing);
    EXPECT_EQ(Click({200, 150}, 1000), ToolState::Drawing);
    // This click is a pixel off and a full second later, so neither an exact hit nor a quick
    // double click is needed. It only ends the polyline and adds no vertex, which leaves 2.
    EXPECT_EQ(Click({201, 151}, 2000), ToolState::Finished);
    EXPECT_EQ(o.NPts, 2);
    EXPECT_EQ(o.theRect, (SmallRect{100, 100, 200, 150}));
    EXPECT_TRUE(o.SingleArrow);
  }
  {
    SCOPED_TRACE("a polygon closed 2 pixels from its first vertex");
    DiagramObjectRec& o = Start(DiagramToolKind::Polygon);
    Click({100, 100}, 0);
    Click({200, 100}, 1000);
    Click({200, 200}, 2000);
    // The closing click is stored as a fourth vertex, moved from (102, 101) onto the first.
    EXPECT_EQ(Click({102, 101}, 3000), ToolState::Finished);
    ASSERT_EQ(o.NPts, 4);
    EXPECT_EQ(o.Pts[3], (PlotPoint{100, 100})) << "exactly on the first";
    EXPECT_FALSE(o.SingleArrow);
    EXPECT_EQ(o.FillColor, 0x00FF00) << "lime";
  }
  {
    SCOPED_TRACE("a pointer left of the client area is refused");
    Start(DiagramToolKind::PolyLine);
    Click({100, 100}, 0);
    tool_.Move({{-5, 50}, false, false, 500});
    EXPECT_TRUE(tool_.TakeBeep());
    // The refused pointer leaves the end of the pending segment at the last good place.
    EXPECT_EQ(tool_.To(), (Point32{100, 100}));
    tool_.Escape();
  }
  {
    SCOPED_TRACE("the 501st vertex");
    DiagramObjectRec& o = Start(DiagramToolKind::PolyLine);
    Click({0, 0}, 0);
    // Filling the array directly saves hundreds of clicks. Vertex 0 is already there from the
    // click above.
    for (std::int32_t k = 1; k < kPolyLinePoints; ++k)
      o.Pts[static_cast<std::size_t>(k)] = {k, k % 7};
    o.NPts = kPolyLinePoints;
    tool_.Move({{600, 500}, false, false, 5000});
    // The vertex too many is not stored: the polyline ends as it is, with one message.
    EXPECT_EQ(tool_.Release({{600, 500}, false, false, 5000}),
              ToolState::Finished);
    EXPECT_EQ(o.NPts, kPolyLinePoints);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, GetMessageText(810));
  }
}


// Each tool takes the undo copy before its object is added, so Undo takes
// a just-drawn object away again and a second Undo brings it back.
TEST_F(DiagramToolTest, UndoRemovesTheObjectJustDrawn) {
  auto kept = std::make_unique<DiagramObjectRec>();
  kept->ObjectType = PlotObjecttype::PBox;
  kept->theRect = {10, 10, 20, 20};
  const DiagramObjectRec* before = kept.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(kept));
  for (const DiagramToolKind kind :
       {DiagramToolKind::Line, DiagramToolKind::Box, DiagramToolKind::Ellipse}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Start(kind);
    tool_.Press({{100, 100}, false, false, 0});
    tool_.Move({{200, 150}, false, false, 0});
    ASSERT_EQ(tool_.Release({{200, 150}, false, false, 0}), ToolState::Finished);
    ASSERT_EQ(Count(), 2u);
    DiagramClientSize client{800, 600};
    // Restoring swaps the present state with the copy, so the first call undoes and an identical
    // second call redoes.
    ASSERT_TRUE(RestoreBackup(0, client));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(DiagramFormState().ObjectList.Objects[0]->theRect, (SmallRect{10, 10, 20, 20}));
    ASSERT_TRUE(RestoreBackup(0, client));  // redo
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(DiagramFormState().ObjectList.Objects[1]->theRect,
              (SmallRect{100, 100, 200, 150}));
    // The next round needs a list with only the kept object and no copy from this round.
    DiagramFormState().ObjectList.Objects.pop_back();
    DisposeBackup();
  }
  // After an undo and a redo in each round, the list holds the very same record and not an equal
  // copy.
  EXPECT_EQ(DiagramFormState().ObjectList.Objects[0].get(), before);
  {
    SCOPED_TRACE("a polyline");
    Start(DiagramToolKind::PolyLine);
    Click({100, 100}, 0);
    Click({200, 150}, 1000);
    ASSERT_EQ(Click({201, 151}, 2000), ToolState::Finished);
    ASSERT_EQ(Count(), 2u);
    DiagramClientSize client{800, 600};
    ASSERT_TRUE(RestoreBackup(0, client));
    // One undo takes away the whole polyline, not just its last vertex.
    EXPECT_EQ(Count(), 1u);
  }
  {
    SCOPED_TRACE("no copy while printing");
    // The polyline above left a copy behind. It has to go first, or the check for no copy would
    // find that one.
    DisposeBackup();
    EXPECT_FALSE(tool_.Start(DiagramToolKind::Line, 0, kClient, kToolBar, true));
    EXPECT_FALSE(HasBackup());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
