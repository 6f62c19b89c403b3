// DiagramDragTest.cpp - the selection of a Diagram window dragged and
// resized: line ends snapped with Shift, handles that keep the aspect or
// stop before the opposite edge, text items held at the window's edge,
// locked items left, a polyline's one vertex, a figure's parts.
#include "diagram/DiagramDrag.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramDragTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static DiagramObjectRec& Object(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->Selected = true;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  static DiagramTextRec& Text(SmallRect r) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theRect = r;
    t->Selected = true;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // The press hit part `id` of object `index`, the only one selected.
  static DiagramSelection HitObject(std::int32_t index, TObjectID id) {
    DiagramSelection sel;
    sel.FirstSelected = index;
    sel.FirstSelectedType = PSelectType::PObject;
    sel.ObjectID = id;
    return sel;
  }
};

// The other end stays at (0, 0); the dragged one goes to the pointer.
TEST_F(DiagramDragTest, ShiftSnapsALineEnd) {
  struct Case {
    Point32 to;
    bool shift;
    SmallRect line;
  };
  const Case cases[] = {
      {{10, 3}, true, {0, 0, 10, 0}},    // 2|h| < |w|: horizontal
      {{10, 10}, true, {0, 0, 10, 10}},  // 45 degrees
      {{3, 10}, true, {0, 0, 0, 10}},    // 2|w| < |h|: vertical
      {{10, -10}, true, {0, 0, 10, -10}},
      {{10, 3}, false, {0, 0, 10, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.X) + "," + std::to_string(c.to.Y));
    Form().ObjectList.Objects.clear();
    DiagramObjectRec& line = Object(PlotObjecttype::PLine, {0, 0, 40, 40});
    DiagramSelection sel = HitObject(0, TObjectID::Corner2);
    DragObjects(sel, {{40, 40}, c.to, c.shift});
    EXPECT_EQ(line.theRect, c.line);
  }
}

TEST_F(DiagramDragTest, HandlesKeepTheAspectAndNeverCrossTheOtherEdge) {
  struct Case {
    const char* name;
    TObjectID id;
    Point32 to;
    bool shift;
    SmallRect rect;
  };
  const Case cases[] = {
      // The top goes up 10: height 50, and with Shift the width follows.
      {"Box2 square", TObjectID::Box2, {20, -10}, true, {0, -10, 50, 40}},
      {"Box2 free", TObjectID::Box2, {20, -10}, false, {0, -10, 40, 40}},
      {"Box1 past the right", TObjectID::Box1, {60, 10}, false,
       {39, 10, 40, 40}},
      {"Box5 past the top left", TObjectID::Box5, {-5, -5}, false,
       {0, 0, 1, 1}},
      {"Box4 square", TObjectID::Box4, {60, 20}, true, {0, 0, 60, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    DiagramObjectRec& box = Object(PlotObjecttype::PBox, {0, 0, 40, 40});
    box.AspectRatio = 1.0L;
    DiagramSelection sel = HitObject(0, c.id);
    DragObjects(sel, {{0, 0}, c.to, c.shift});
    EXPECT_EQ(box.theRect, c.rect);
  }
}

TEST_F(DiagramDragTest, TextStopsAtTheEdgeUnlessGrouped) {
  DiagramObjectRec& group = Object(PlotObjecttype::PGroup, {});
  group.Selected = false;
  DiagramTextRec& alone = Text({5, 5, 25, 15});
  DiagramTextRec& grouped = Text({5, 5, 25, 15});
  grouped.inGroup = &group;
  DragTexts(0, {{50, 50}, {40, 47}});
  EXPECT_EQ(alone.theRect, (SmallRect{0, 2, 20, 12}));
  EXPECT_EQ(grouped.theRect, (SmallRect{-5, 2, 15, 12}));
}

// A text item first selected: every selected object moves but the locked
// one; controls move with their held places.
TEST_F(DiagramDragTest, LockedItemsStayAmongTheDraggedSelection) {
  DiagramObjectRec& locked = Object(PlotObjecttype::PBox, {10, 10, 30, 30});
  locked.Locked = true;
  DiagramObjectRec& free = Object(PlotObjecttype::PBox, {40, 10, 60, 30});
  DiagramTextRec& text = Text({10, 40, 30, 50});
  Form().ButtonList.push_back(std::make_unique<TPlotButton>());
  TPlotButton& button = *Form().ButtonList.back();
  button.Bounds = {100, 100, 50, 20, true};
  button.HoldLeft = 100;
  button.HoldTop = 100;
  button.Selected = true;
  DiagramSelection sel;
  sel.FirstSelected = 0;
  sel.FirstSelectedType = PSelectType::PText;
  DragSelection(sel, {{0, 0}, {5, 7}});
  EXPECT_EQ(locked.theRect, (SmallRect{10, 10, 30, 30}));
  EXPECT_EQ(free.theRect, (SmallRect{45, 17, 65, 37}));
  EXPECT_EQ(text.theRect, (SmallRect{15, 47, 35, 57}));
  EXPECT_EQ(button.Bounds.Left, 105);
  EXPECT_EQ(button.HoldTop, 107);
}

TEST_F(DiagramDragTest, PolylineWithASelectedVertexMovesThatVertexOnly) {
  DiagramObjectRec& poly = Object(PlotObjecttype::PPolyLine, {0, 0, 20, 20});
  poly.Pts = {{0, 0}, {10, 20}, {20, 0}};
  poly.NPts = 3;
  poly.SelectedPt = 2;
  DiagramSelection sel = HitObject(0, TObjectID::PolyLinePt);
  DragObjects(sel, {{10, 20}, {10, 30}});
  EXPECT_EQ(poly.Pts[0], (PlotPoint{0, 0}));
  EXPECT_EQ(poly.Pts[1], (PlotPoint{10, 30}));
  EXPECT_EQ(poly.Pts[2], (PlotPoint{20, 0}));
  EXPECT_EQ(poly.theRect.Bottom, 30);  // the bounds follow the vertices
}

TEST_F(DiagramDragTest, FigureMovesItsParts) {
  DiagramObjectRec& figure = Object(PlotObjecttype::PMeta, {0, 0, 50, 50});
  figure.Figure = std::make_unique<DiagramObjectList>();
  auto part = std::make_unique<DiagramObjectRec>();
  part->theRect = {5, 5, 10, 10};
  figure.Figure->Objects.push_back(std::move(part));
  auto label = std::make_unique<DiagramTextRec>();
  label->theRect = {20, 20, 40, 30};
  figure.Figure->Items.push_back(std::move(label));
  DiagramSelection sel = HitObject(0, TObjectID::Meta);
  DragObjects(sel, {{0, 0}, {3, 4}});
  EXPECT_EQ(figure.theRect, (SmallRect{3, 4, 53, 54}));
  EXPECT_EQ(figure.Figure->Objects[0]->theRect, (SmallRect{8, 9, 13, 14}));
  EXPECT_EQ(figure.Figure->Items[0]->theRect, (SmallRect{23, 24, 43, 34}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
