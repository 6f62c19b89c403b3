// DiagramHitTestTest.cpp - which object, handle or hot area lies under a
// point of a Diagram window, and what a hit does to the selection.
#include "diagram/DiagramHitTest.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the hit tests of a Diagram window and the selection they leave. Objects are added to the
// shared DiagramFormState, Hit runs OnObject with clearing requested, and the tests read the
// returned list position together with sel_, which receives the handle or body hit, the sound flag
// and the picked object. Since sel_ and the form live through a whole test, the table loops empty
// or reset what a previous case left. Hot areas, the counting of selected items and group
// selection are tested on the same state.
class DiagramHitTestTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // Returns the object itself, still owned by the list. Later additions do not move it, but
  // clearing the list destroys it. The order of the calls fixes the numbers that Hit returns,
  // starting from 0.
  static DiagramObjectRec& Add(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  std::int32_t Hit(Point32 p, HitKeys keys = {}, bool run_mode = false) {
    return OnObject(sel_, p, true, keys, run_mode);
  }
  DiagramSelection sel_;
};

TEST_F(DiagramHitTestTest, LinesEndsBodiesAndTheNearVerticalSound) {
  struct Case {
    const char* name;
    SmallRect line;
    Point32 at;
    std::int32_t found;
    TObjectID id;
    bool sounded;
  };
  // The sloped line passes y = 125 at x = 150, so 131 is 6 away and 132 is 7. The reach of a
  // horizontal line is uneven, 3 above but 2 below. In the near-vertical cases the distance in the
  // name is counted from x = 100, the first end.
  const Case cases[] = {
      {"2 left of the first end", {100, 100, 200, 150}, {98, 100}, 0,
       TObjectID::Corner1, false},
      {"3 right of it is the body", {100, 100, 200, 150}, {103, 101}, 0,
       TObjectID::Line, false},
      {"the second end", {100, 100, 200, 150}, {201, 151}, 0,
       TObjectID::Corner2, false},
      {"6 from the line along y", {100, 100, 200, 150}, {150, 131}, 0,
       TObjectID::Line, false},
      {"7 from the line misses", {100, 100, 200, 150}, {150, 132}, -1,
       TObjectID::Line, false},
      {"horizontal: 3 above", {100, 100, 200, 100}, {150, 97}, 0,
       TObjectID::Line, false},
      {"horizontal: 2 below", {100, 100, 200, 100}, {150, 102}, 0,
       TObjectID::Line, false},
      {"horizontal: 3 below misses", {100, 100, 200, 100}, {150, 103}, -1,
       TObjectID::Line, false},
      {"near vertical, 4 off, sounds", {100, 100, 102, 200}, {104, 150}, -1,
       TObjectID::Line, true},
      {"near vertical, 3 off", {100, 100, 102, 200}, {103, 150}, 0,
       TObjectID::Line, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    Add(PlotObjecttype::PLine, c.line);
    // Starts each case from the same id, because sel_ still holds the one that the case before
    // left, such as Corner1 after the first.
    sel_.ObjectID = TObjectID::Line;
    EXPECT_EQ(Hit(c.at), c.found);
    // A miss has no id to check; the table's Line is only a filler there.
    if (c.found >= 0) {
      EXPECT_EQ(sel_.ObjectID, c.id);
    }
    // The last case expects false right after one that sounded, so a call must not pass on the
    // flag of the call before.
    EXPECT_EQ(sel_.Sounded, c.sounded);
    EXPECT_EQ(sel_.SelectedObjectPtr != nullptr, c.found >= 0);
  }
}

TEST_F(DiagramHitTestTest, TheLaterOfTwoOverlappingObjectsAndOtherWindows) {
  Add(PlotObjecttype::PBox, {0, 0, 100, 100});
  Add(PlotObjecttype::PBox, {50, 50, 150, 150});
  Add(PlotObjecttype::PBox, {50, 50, 150, 150}).WindowNo = 2;
  // The point lies in all three boxes. The third is the last in the list but belongs to window 2,
  // so the second wins.
  EXPECT_EQ(Hit({75, 75}), 1);
  EXPECT_EQ(sel_.ObjectID, TObjectID::Box);
  EXPECT_EQ(Hit({25, 25}), 0);
  EXPECT_EQ(Hit({200, 200}), -1);
  // The miss must also drop the object that the hit before it had picked.
  EXPECT_EQ(sel_.SelectedObjectPtr, nullptr);
}

TEST_F(DiagramHitTestTest, ShapesInsidesHandlesAndTurnedOutlines) {
  struct Case {
    const char* name;
    PlotObjecttype kind;
    std::int32_t angle;
    std::int32_t curvature;
    Point32 at;
    bool hit;
    TObjectID id;
  };
  // The shape covers (100, 100) - (200, 160).
  const Case cases[] = {
      {"top-left handle", PlotObjecttype::PBox, 0, 0, {97, 97}, true, TObjectID::Box1},
      {"bottom-middle handle", PlotObjecttype::PBox, 0, 0, {152, 162}, true,
       TObjectID::Box6},
      {"left-middle handle", PlotObjecttype::PBox, 0, 0, {99, 130}, true,
       TObjectID::Box8},
      {"inside a box", PlotObjecttype::PBox, 0, 0, {120, 110}, true, TObjectID::Box},
      // A corner ellipse of 40 x 40: its centre (120, 120), radius 20;
      // (106, 106) is 19.8 from it, (105, 105) 21.2 (by hand).
      {"the rounded cut-off misses", PlotObjecttype::PBox, 0, 40, {105, 105},
       false, TObjectID::Box},
      {"just inside the rounding", PlotObjecttype::PBox, 0, 40, {106, 106}, true,
       TObjectID::Box},
      {"ellipse centre", PlotObjecttype::PCircle, 0, 0, {150, 130}, true,
       TObjectID::Circle},
      {"ellipse's box corner misses", PlotObjecttype::PCircle, 0, 0, {110, 108},
       false, TObjectID::Box},
      {"picture", PlotObjecttype::PMeta, 0, 0, {110, 108}, true, TObjectID::Meta},
      {"rich text", PlotObjecttype::PRTF, 0, 0, {110, 108}, true, TObjectID::RTF},
      // Turned 90 degrees about (150, 130): the outline is (120, 80) -
      // (180, 180); the stored corner (100, 100) lies outside it, and the
      // place of a handle inside it is the body.
      {"turned picture: no handles", PlotObjecttype::PMeta, 90, 0, {122, 82},
       true, TObjectID::Box},
      {"turned: outside the outline", PlotObjecttype::PMeta, 90, 0, {101, 101},
       false, TObjectID::Box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    DiagramObjectRec& o = Add(c.kind, {100, 100, 200, 160});
    o.Angle = c.angle;
    o.Curvature = c.curvature;
    // Must come after the angle is set, or the outline would still be that of the unturned shape.
    ComputeRotatedRect(o);
    EXPECT_EQ(Hit(c.at) == 0, c.hit);
    if (c.hit) {
      EXPECT_EQ(sel_.ObjectID, c.id);
    }
  }
}

TEST_F(DiagramHitTestTest, ShiftKeepsAHandleClearsTheOthers) {
  struct Case {
    const char* name;
    bool shift;
    bool target_selected;
    Point32 at;
    bool other_kept;
  };
  // The first key flag is Shift. The target covers (100, 100) - (200, 200), so (150, 150) is its
  // body and (100, 100) its top-left handle. Hitting the body of an object already selected keeps
  // the others even without Shift.
  const Case cases[] = {
      {"body without Shift clears", false, false, {150, 150}, false},
      {"body with Shift keeps", true, false, {150, 150}, true},
      {"selected body keeps", false, true, {150, 150}, true},
      {"a handle clears even with Shift", true, true, {100, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    DiagramObjectRec& other = Add(PlotObjecttype::PBox, {0, 0, 20, 20});
    other.Selected = true;
    Form().TextList.push_back(std::make_unique<DiagramTextRec>());
    Form().TextList.back()->Selected = true;
    Add(PlotObjecttype::PBox, {100, 100, 200, 200}).Selected = c.target_selected;
    EXPECT_EQ(Hit(c.at, {c.shift, false}), 1);
    EXPECT_EQ(other.Selected, c.other_kept);
    // Text items share the fate of the other object: a hit clears both kinds or neither.
    EXPECT_EQ(Form().TextList.back()->Selected, c.other_kept);
  }
}

TEST_F(DiagramHitTestTest, PolylinesAndPolygons) {
  DiagramObjectRec& other = Add(PlotObjecttype::PBox, {0, 0, 20, 20});
  // Added with an empty rectangle; the hit test has to work out the bounds from the points, which
  // the loop checks after each case.
  DiagramObjectRec& poly = Add(PlotObjecttype::PPolyLine, {});
  poly.Pts = {{100, 100}, {200, 100}, {150, 200}};
  poly.NPts = 3;
  struct Case {
    const char* name;
    bool open;
    Point32 at;
    bool hit;
    std::int32_t point;
    bool other_kept;
  };
  // Point numbers start at 1: (201, 101) is next to the second vertex, (200, 100), and gives 2. A
  // hit away from the vertices gives 0 and a miss -1. A miss leaves the other object selected
  // although clearing is asked for.
  const Case cases[] = {
      {"polygon inside keeps the others", false, {150, 130}, true, 0, true},
      {"a vertex clears them", false, {201, 101}, true, 2, false},
      {"open: the inside is no hit", true, {150, 130}, false, -1, true},
      {"open: 2 below a flat segment", true, {150, 102}, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    poly.SingleArrow = c.open;
    // Both flags are set anew, since a hit selects the polyline and may have cleared the other
    // object.
    poly.Selected = false;
    other.Selected = true;
    EXPECT_EQ(Hit(c.at) == 1, c.hit);
    if (c.hit) {
      EXPECT_EQ(sel_.ObjectID, TObjectID::PolyLinePt);
      EXPECT_TRUE(poly.Selected);
    }
    EXPECT_EQ(poly.SelectedPt, c.point);
    EXPECT_EQ(other.Selected, c.other_kept);
    EXPECT_EQ(poly.theRect, (SmallRect{100, 100, 200, 200}));
  }
  // A vertical segment: its own reach is 3 either side, but only points
  // within the bounds enlarged by 2 are tested at all (right edge out).
  poly.Pts = {{100, 100}, {100, 200}};
  // Has to be lowered along with Pts, which now holds two points instead of three.
  poly.NPts = 2;
  poly.SingleArrow = true;
  // The bounds from 100 to 100 grow to 98 - 102 with 102 itself left out. So 98 and 101 hit, while
  // 102 misses although it is only 2 from the segment.
  EXPECT_EQ(Hit({98, 150}), 1);
  EXPECT_EQ(Hit({101, 150}), 1);
  EXPECT_EQ(Hit({97, 150}), -1);
  EXPECT_EQ(Hit({102, 150}), -1);
}

TEST_F(DiagramHitTestTest, AGroupMemberGivesTheGroupInDevelopmentMode) {
  Add(PlotObjecttype::PBox, {0, 0, 20, 20});
  DiagramObjectRec& member = Add(PlotObjecttype::PBox, {100, 100, 200, 200});
  DiagramObjectRec& group = Add(PlotObjecttype::PGroup, {100, 100, 200, 200});
  member.InGroup = &group;
  // The member is hit but its group is reported, at position 2. In run mode the same point gives
  // the member, although the group covers it too and comes later in the list.
  EXPECT_EQ(Hit({150, 150}, {}, false), 2);
  EXPECT_EQ(sel_.SelectedObjectPtr, &group);
  EXPECT_EQ(Hit({150, 150}, {}, true), 1);
  EXPECT_EQ(sel_.SelectedObjectPtr, &member);
}

TEST_F(DiagramHitTestTest, HotAreas) {
  for (const bool enabled : {true, false}) {
    auto a = std::make_unique<HotAreaRec>();
    a->theForm = std::make_unique<DiagramWindowRec>();
    a->theRect = {10, 10, 50, 40};
    a->Enabled = enabled;
    Form().HotAreaList.push_back(std::move(a));
  }
  // The first area is enabled but belongs to window 3, so even Ctrl+Shift must not find it at the
  // same point.
  Form().HotAreaList[0]->inWindowNo = 3;  // another window's
  struct Case {
    const char* name;
    HitKeys keys;
    bool printing;
    Point32 at;
    std::int32_t found;
  };
  // Hot areas are numbered from 1, unlike objects: the disabled one at list index 1 is found as 2.
  // Nothing found is still -1.
  const Case cases[] = {
      {"disabled is passed over", {}, false, {20, 20}, -1},
      {"Ctrl+Shift finds it", {true, true}, false, {20, 20}, 2},
      {"Shift alone does not", {true, false}, false, {20, 20}, -1},
      {"right edge excluded", {true, true}, false, {50, 20}, -1},
      {"none while printing", {true, true}, true, {20, 20}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InHotArea(sel_, c.at, c.keys, c.printing), c.found);
  }
}

TEST_F(DiagramHitTestTest, CountsGroupsAndTheFirstSelectedText) {
  for (int i = 0; i < 4; ++i) {
    Form().TextList.push_back(std::make_unique<DiagramTextRec>());
    // Items 0, 2 and 3 are selected, which gives a count of 3 and, by coincidence, 3 as the index
    // of the last one too.
    Form().TextList.back()->Selected = i != 1;
  }
  SetFirstSelectedText(sel_);
  EXPECT_EQ(sel_.FirstSelectedText, Form().TextList[3].get())
      << "the last of them in list order";
  EXPECT_EQ(sel_.FirstSelected, 3);
  EXPECT_EQ(NTextSelected(sel_), 3);

  DiagramObjectRec& a = Add(PlotObjecttype::PBox, {});
  DiagramObjectRec& b = Add(PlotObjecttype::PLine, {});
  DiagramObjectRec& group = Add(PlotObjecttype::PGroup, {});
  // The entries only point at the members; the object list keeps owning them.
  group.GroupList = std::vector<GroupEntry>(2);
  (*group.GroupList)[0].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[0].Object = &a;
  (*group.GroupList)[1].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[1].Object = &b;
  SelectGroup(sel_, &group);
  EXPECT_TRUE(a.Selected && b.Selected && group.Selected);
  // The group counts as an item itself: two members and the group make 3.
  EXPECT_EQ(NObjectItemsSelected(sel_), 3);
  EXPECT_EQ(sel_.SelectedObjectPtr, &group) << "the last in list order";
  SelectGroup(sel_, nullptr);  // ignored

  // One call must clear objects and texts alike and put the remembered first selection back to
  // none, which is -1 for the index.
  UnselectAll(sel_);
  EXPECT_EQ(NObjectItemsSelected(sel_), 0);
  EXPECT_EQ(sel_.SelectedObjectPtr, nullptr);
  EXPECT_EQ(NTextSelected(sel_), 0);
  EXPECT_EQ(sel_.FirstSelected, -1);
  EXPECT_EQ(sel_.FirstSelectedType, PSelectType::pNone);
  // Searching again with nothing selected must give null rather than keep an earlier item.
  SetFirstSelectedText(sel_);
  EXPECT_EQ(sel_.FirstSelectedText, nullptr);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
