// DiagramContextMenuTest.cpp - the right button in development mode: which
// menu opens with which items for what lies under the press, the object
// menu's own edits, and the background picture dragged with or without
// the whole diagram.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "diagram/DiagramDrawingTools.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramMouse.h"

namespace kyv {
namespace KYV_TEST_UID {

// Feeds hand-made press, move and release events to one mouse object and checks the outcome it
// returns, the selection it leaves and the changes to the shared diagram form. Items must be in
// the form before the press that is to hit them. Rotating, flipping and restacking are called
// directly with a selection, without the mouse. The visible tool bar is what makes the form count
// as being in development mode, so the set-up turns it on for the tests.
class DiagramContextMenuTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Form().Main.ToolBar.Visible = true;  // development mode
  }
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // The form's list owns the record. The returned reference survives later additions, because the
  // list holds pointers, but not a clearing of the list.
  static DiagramObjectRec& Object(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->AspectRatio = 1.0L;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  static DiagramTextRec& Text(SmallRect r) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::justtext;
    t->theRect = r;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  static DiagramMouseEvent Right(std::int32_t x, std::int32_t y) {
    DiagramMouseEvent e;
    e.button = DiagramMouseButton::Right;
    e.p = {x, y};
    return e;
  }
  // The button is not set here; the event's default stands for the left one.
  static DiagramMouseEvent Left(std::int32_t x, std::int32_t y,
                                std::int64_t ms, bool ctrl = false) {
    DiagramMouseEvent e;
    e.p = {x, y};
    e.time_ms = ms;
    e.ctrl = ctrl;
    return e;
  }
  // Kept for the length of a test, so what one press leaves behind is still there at the next.
  DiagramMouse mouse_{0};
};

TEST_F(DiagramContextMenuTest, ObjectUnderTheOneSelectionGivesTheObjectMenu) {
  enum class Setup { Picture, PlotPicture, Figure, Polyline3, Polyline2, Box };
  struct Case {
    const char* name;
    Setup setup;
    DiagramContextMenu want;
  };
  // The flags are positional: flip offered, horizontal flip checked, ungroup, add point, delete
  // point. The figure's row, true, false, true, false, false, thus offers flip and ungroup with no
  // check mark. The vertical check mark is not among them, as it is expected off in every row.
  const auto menu = [](bool flip, bool h, bool ungroup, bool add, bool del) {
    DiagramContextMenu m;
    m.kind = DiagramMenuKind::Object;
    m.flip = flip;
    m.flip_horizontal_checked = h;
    m.ungroup_object = ungroup;
    m.add_point = add;
    m.delete_point = del;
    return m;
  };
  const Case cases[] = {
      {"picture flipped horizontally", Setup::Picture,
       menu(true, true, false, false, false)},
      {"plot picture: no flip or rotate", Setup::PlotPicture,
       menu(false, false, false, false, false)},
      {"figure", Setup::Figure, menu(true, false, true, false, false)},
      {"polyline vertex of three", Setup::Polyline3,
       menu(false, false, false, true, true)},
      {"polyline vertex of two: no delete", Setup::Polyline2,
       menu(false, false, false, true, false)},
      {"rectangle", Setup::Box, menu(false, false, false, false, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    // The clear above destroyed the records of the previous row, so earlier hits must be dropped
    // before the next press or they would refer to objects that are gone.
    mouse_.InvalidateHits();
    DiagramObjectRec* o = nullptr;
    switch (c.setup) {
      case Setup::Picture:
      case Setup::PlotPicture:
      case Setup::Figure:
        // Three of the setups share one object type. What sets them apart is a flip flag, a
        // nonzero plot window number, or a group list that is present, even if empty.
        o = &Object(PlotObjecttype::PMeta, {100, 100, 200, 200});
        o->aMeta = {1, 2, 3};
        o->FlipHoriz = c.setup == Setup::Picture;
        if (c.setup == Setup::PlotPicture) o->DiagPlotWindowNo = 2;
        if (c.setup == Setup::Figure) o->GroupList.emplace();
        break;
      case Setup::Polyline3:
      case Setup::Polyline2:
        o = &Object(PlotObjecttype::PPolyLine, {100, 100, 200, 200});
        o->Pts = {{150, 150}, {200, 100}, {100, 200}};
        // Three points are stored either way; the count decides how many belong to the line. With
        // 2 a point may still be added but none deleted, as a line needs both its ends.
        o->NPts = c.setup == Setup::Polyline3 ? 3 : 2;
        o->SingleArrow = true;
        break;
      case Setup::Box:
        o = &Object(PlotObjecttype::PBox, {100, 100, 200, 200});
        break;
    }
    // (150, 150) is the middle of the 100 to 200 rectangles and also the polylines' first vertex,
    // so the same press suits every setup.
    const DiagramMouseOutcome out = mouse_.Press(Right(150, 150));
    const DiagramContextMenu& got = out.menu;
    EXPECT_EQ(got.kind, c.want.kind);
    EXPECT_EQ(got.flip, c.want.flip);
    EXPECT_EQ(got.flip_horizontal_checked, c.want.flip_horizontal_checked);
    EXPECT_FALSE(got.flip_vertical_checked);
    EXPECT_EQ(got.ungroup_object, c.want.ungroup_object);
    EXPECT_EQ(got.add_point, c.want.add_point);
    EXPECT_EQ(got.delete_point, c.want.delete_point);
    EXPECT_EQ(got.at, (Point32{150, 150}));
    // Nothing was selected beforehand, so the press itself must have selected the object before
    // the menu was chosen.
    EXPECT_TRUE(o->Selected);
    EXPECT_EQ(mouse_.Selection().SelectedObjectPtr, o);
  }
}

TEST_F(DiagramContextMenuTest, SeveralOrNothingGivesTheGroupMenuOrADoubleClick) {
  // Nothing selected, nothing under the press: what a double click does.
  EXPECT_EQ(mouse_.Press(Right(300, 300)).menu.kind,
            DiagramMenuKind::DoubleClick);
  // Run mode opens no menu.
  Form().Main.ToolBar.Visible = false;
  // Same point and same empty diagram as before; the hidden tool bar alone makes the difference.
  EXPECT_EQ(mouse_.Press(Right(300, 300)).menu.kind, DiagramMenuKind::None);
  Form().Main.ToolBar.Visible = true;

  // Two text items selected, the press on one: Group offered.
  DiagramTextRec& a = Text({10, 10, 50, 26});
  DiagramTextRec& b = Text({10, 40, 50, 56});
  a.Selected = b.Selected = true;
  DiagramContextMenu m = mouse_.Press(Right(20, 15)).menu;
  // The press falls inside the first text, and the selection of both must outlast it: reduced to
  // one item, there would be nothing to group.
  EXPECT_EQ(m.kind, DiagramMenuKind::Group);
  EXPECT_TRUE(m.group);
  EXPECT_FALSE(m.ungroup);

  // The same two bound into a group: a press on one selects the group and
  // offers Ungroup.
  DiagramObjectRec& group = Object(PlotObjecttype::PGroup, {10, 10, 50, 56});
  group.GroupList.emplace();
  // Membership is recorded in the texts through a plain pointer to the group, which the form's
  // object list owns. The group's own list stays empty here.
  a.inGroup = b.inGroup = &group;
  m = mouse_.Press(Right(20, 45)).menu;
  EXPECT_EQ(m.kind, DiagramMenuKind::Group);
  EXPECT_FALSE(m.group);
  EXPECT_TRUE(m.ungroup);
  EXPECT_TRUE(a.Selected);
  EXPECT_TRUE(b.Selected);
}

TEST_F(DiagramContextMenuTest, RotateFlipAndStackingOrder) {
  DiagramObjectRec& box = Object(PlotObjecttype::PBox, {0, 0, 10, 10});
  DiagramObjectRec& pic = Object(PlotObjecttype::PMeta, {0, 0, 10, 10});
  pic.aMeta = {1};
  // A rotation adds 90 degrees, so 270 is the one quarter turn from which the result must wrap to
  // 0.
  pic.Angle = 270;
  DiagramSelection sel;
  sel.SelectedObjectPtr = &box;
  EXPECT_FALSE(RotateDiagramPicture(sel));  // no picture to turn
  sel.SelectedObjectPtr = &pic;
  // Clears the changed state first, so that the change seen afterwards can come only from the
  // rotation.
  MarkSaved(StatusReason::DocumentRead);
  ASSERT_TRUE(RotateDiagramPicture(sel));
  EXPECT_EQ(pic.Angle, 0);  // 360 wraps
  EXPECT_TRUE(DocumentChanged());
  ASSERT_TRUE(FlipDiagramPicture(sel, /*horizontal=*/false));
  EXPECT_TRUE(pic.FlipVert);
  EXPECT_FALSE(pic.FlipHoriz);

  // Four objects 0..3, the one selected at 1.
  struct Case {
    StackingMove move;
    std::size_t from;
    std::size_t to;  // == from: nothing moves
  };
  // A position is an index in the object list, with the front at its end: from 1, Forward goes to
  // 2 and ToFront to 3. An object already at the end it is sent to stays put, and the call reports
  // false.
  const Case cases[] = {
      {StackingMove::Forward, 1, 2}, {StackingMove::ToFront, 1, 3},
      {StackingMove::Backward, 1, 0}, {StackingMove::ToBack, 2, 0},
      {StackingMove::Forward, 3, 3},  {StackingMove::ToBack, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.move)) + " from " +
                 std::to_string(c.from));
    Form().ObjectList.Objects.clear();
    for (std::int16_t k = 0; k < 4; ++k) Object(PlotObjecttype::PBox, {0, 0, k, k});
    // Restacking reorders the owning pointers and leaves the records where they are, so this
    // address still identifies the object afterwards.
    DiagramObjectRec* moved = Form().ObjectList.Objects[c.from].get();
    moved->Selected = true;
    // The selection is left empty; the object to move is found by its Selected flag.
    DiagramSelection s;
    EXPECT_EQ(MoveInStack(s, c.move), c.to != c.from);
    EXPECT_EQ(Form().ObjectList.Objects[c.to].get(), moved);
  }
  // Two objects selected: the one selected text item moves instead.
  Form().ObjectList.Objects[0]->Selected = true;
  Form().ObjectList.Objects[1]->Selected = true;
  Text({0, 0, 1, 1});
  DiagramTextRec& t = Text({0, 0, 2, 2});
  t.Selected = true;
  DiagramSelection s;
  // The chosen text was added second, so moving it to the back brings it from index 1 to index 0
  // of the text list.
  ASSERT_TRUE(MoveInStack(s, StackingMove::ToBack));
  EXPECT_EQ(Form().TextList[0].get(), &t);
}

// The old background picture lies at (100, 100), 200 x 100 pixels.
TEST_F(DiagramContextMenuTest, BackgroundPictureCarriesTheDiagramUnlessCtrl) {
  DiagramWindowRec& w = Form().Main;
  w.OldPicture.emplace();
  w.OldPicture->XExt = 5080;  // 200 px at 25.4 units a pixel
  w.OldPicture->YExt = 2540;
  w.DiagramOffset = {100, 100};
  // The offset is the picture's top left corner, and the far corner adds the size: 100 + 200 = 300
  // and 100 + 100 = 200.
  ASSERT_EQ(BackgroundPictureRect(w), (Rect32{100, 100, 300, 200}));
  struct Case {
    const char* name;
    bool ctrl;
    Point32 drop;
    PlotPoint offset;
    SmallRect text;
    std::int32_t button_left;  // was 5
  };
  // Presses are at (150, 150), so a drop at (130, 120) moves by -20 and -30. The offset goes from
  // 100,100 to 80,70 and the text's top from 10 to -20, while the button's left, 5 - 20 = -15, is
  // held at 0.
  const Case cases[] = {
      // 20 left and 30 up; the text may pass the edge, the button stops.
      {"whole diagram", false, {130, 120}, {80, 70}, {30, -20, 70, -4}, 0},
      {"picture only", true, {130, 120}, {80, 70}, {50, 10, 90, 26}, 5},
      {"dropped where taken", false, {150, 150}, {100, 100}, {50, 10, 90, 26},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row's drop moved the picture and perhaps the items, so offset, text and button
    // are set up afresh.
    w.DiagramOffset = {100, 100};
    Form().TextList.clear();
    Form().ButtonList.clear();
    DiagramTextRec& t = Text({50, 10, 90, 26});
    auto b = std::make_unique<TPlotButton>();
    b->Bounds = {5, 5, 20, 20, true};
    Form().ButtonList.push_back(std::move(b));
    MarkSaved(StatusReason::DocumentRead);
    (void)mouse_.Press(Left(150, 150, 0, c.ctrl));
    // Moving from (150, 150): the frame follows the pointer.
    DiagramMouseOutcome moved = mouse_.Move(Left(c.drop.X, c.drop.Y, 500, c.ctrl));
    EXPECT_EQ(moved.activity, " Moving object");
    EXPECT_EQ(moved.cursor,
              c.ctrl ? DiagramCursor::Drag : DiagramCursor::MultiDrag);
    const std::int32_t dx = c.drop.X - 150;
    const std::int32_t dy = c.drop.Y - 150;
    // The frame keeps the picture's size and shifts by the pointer's travel: for the first row it
    // is 80, 70, 280, 170.
    EXPECT_EQ(mouse_.PictureFrame(),
              (Rect32{100 + dx, 100 + dy, 300 + dx, 200 + dy}));
    (void)mouse_.Release(Left(c.drop.X, c.drop.Y, 600, c.ctrl));
    // The frame exists only during the drag; the release takes it away and puts the result into
    // the offset.
    EXPECT_EQ(mouse_.PictureFrame(), std::nullopt);
    EXPECT_EQ(w.DiagramOffset, c.offset);
    EXPECT_EQ(t.theRect, c.text);
    // Buttons stay at 0 or more.
    EXPECT_EQ(Form().ButtonList[0]->Bounds.Left, c.button_left);
    // The text is carried along with the picture without becoming selected.
    EXPECT_FALSE(t.Selected);
  }
  // Shift or a press outside the picture draws the rubber band instead.
  (void)mouse_.Press(Left(20, 300, 0));
  // The last row left the picture at 100 to 300 across, so x = 20 lies outside it, and the press
  // misses the text and the button too.
  EXPECT_EQ(mouse_.PictureFrame(), std::nullopt);
  EXPECT_NE(mouse_.Band(), std::nullopt);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
