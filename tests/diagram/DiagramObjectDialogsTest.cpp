// DiagramObjectDialogsTest.cpp - the line, polyline, shape and group
// dialogs without windows: the names they bind and the guesses they
// write, the fields they refuse, what the other selected objects take,
// and that opening or a refused OK leaves the object as it was.
#include "diagram/DiagramObjectDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNewText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the dialog models directly: each test builds an object, opens a model on it, edits the
// text and flags in Fields(), calls Ok() and then reads the object, the main block's variables and
// the document's changed state. Ok() returns the field it refused, or ObjectDlgField::None once
// everything has been written. Objects made by the helper live in the shared diagram form, while
// variables go into the main block's table, so both grow as a test goes on. The ObjectDlgPlace
// handed to a model tells it the screen size, how many objects are selected and which others take
// the edited attributes.
class DiagramObjectDialogsTest : public ProgramTest {
 protected:
  // The form's list takes over the object and the caller keeps a reference to it, which stays good
  // when more are added, since the list moves pointers and not records. Each object starts
  // selected, so a test that collects the selected ones must clear the flag on those it wants left
  // out.
  DiagramObjectRec& Add(PlotObjecttype type, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = type;
    o->theRect = r;
    o->LineNo = 1;
    o->Selected = true;
    auto& list = DiagramFormState().ObjectList.Objects;
    list.push_back(std::move(o));
    return *list.back();
  }
  // The screen is fixed at 1400 x 900 so that the clamped coordinates can be worked out by hand.
  // The count alone brings in no followers: a test with several selected objects must also fill in
  // others.
  ObjectDlgPlace Place(std::int32_t n_selected = 1) const {
    ObjectDlgPlace p;
    p.n_selected = n_selected;
    p.screen_width = 1400;
    p.screen_height = 900;
    return p;
  }
  // An unbound number, 0 or below, gives "-" instead of a table lookup, so a missing binding fails
  // as a plain text mismatch.
  static std::string VarName(std::int32_t n) {
    return n > 0 ? VariableAt(*G().MainBlock, n)->Name : std::string("-");
  }
  // Has no guard for 0, so the number must already be known to be bound.
  static const VariableRec& Var(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }
};

// Follows one line through naming, renaming with an index, reopening and unbinding. The guesses
// come from the line itself: the rectangle {20, 30, 120, 80} gives X1 = 20, Y1 = 30, X2 = 120 and
// Y2 = 80, and LineNo 3 gives Linetype 3.
TEST_F(DiagramObjectDialogsTest, LineNameBindsItsSevenVariablesWithGuesses) {
  DiagramObjectRec& line = Add(PlotObjecttype::PLine, {20, 30, 120, 80});
  line.LineColor = 0x0000FF;
  line.LineNo = 3;
  LineDlgModel dlg(line, Place());
  ASSERT_TRUE(dlg.Fields().names.name_shown);
  EXPECT_EQ(dlg.Caption(), "Diagram Line Characteristics");
  dlg.Fields().names.name = "Arrow";
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  struct Bound {
    std::int32_t var_no;
    const char* name;
    Real guess;
  };
  // The numbers are copied here, so the table has to be built after Ok() has bound them. VarNo is
  // used from index 1, and for a line the entries 1 to 4 are the two end points.
  const Bound bound[] = {{line.VarNo[1], "Arrow.X1", 20},
                         {line.VarNo[2], "Arrow.Y1", 30},
                         {line.VarNo[3], "Arrow.X2", 120},
                         {line.VarNo[4], "Arrow.Y2", 80},
                         {line.LineColorVarNo, "Arrow.Color", 0x0000FF},
                         {line.HideVarNo, "Arrow.Hide", 0},
                         {line.LineVarNo, "Arrow.Linetype", 3}};
  for (const Bound& b : bound) {
    SCOPED_TRACE(b.name);
    ASSERT_GT(b.var_no, 0);
    EXPECT_EQ(VarName(b.var_no), b.name);
    EXPECT_EQ(Var(b.var_no).Guess, b.guess);
  }
  // The hide variable gets a value as well as a guess, so it reads 0 without a solution having
  // been run.
  EXPECT_EQ(Var(line.HideVarNo).Value, 0.0L);
  EXPECT_TRUE(DocumentChanged());

  // An index suffix moves behind the word and comes back on reopening.
  LineDlgModel indexed(line, Place());
  EXPECT_EQ(indexed.Fields().names.name, "Arrow");
  indexed.Fields().names.name = "Arrow[2]";
  ASSERT_EQ(indexed.Ok(), ObjectDlgField::None);
  EXPECT_EQ(VarName(line.VarNo[1]), "Arrow.X1[2]");
  EXPECT_EQ(VarName(line.LineVarNo), "Arrow.Linetype[2]");
  EXPECT_EQ(LineDlgModel(line, Place()).Fields().names.name, "Arrow[2]");

  // An empty name unbinds; the variables stay.
  const std::int32_t vars = G().MainBlock->NVars;
  LineDlgModel cleared(line, Place());
  // A name of blanks only counts as empty and is accepted, not refused as an illegal name.
  cleared.Fields().names.name = " ";
  ASSERT_EQ(cleared.Ok(), ObjectDlgField::None);
  EXPECT_EQ(line.VarNo[1] + line.VarNo[4] + line.HideVarNo + line.LineVarNo +
                line.LineColorVarNo,
            0);
  EXPECT_EQ(G().MainBlock->NVars, vars);
}

TEST_F(DiagramObjectDialogsTest, LineCoordinatesAreHeldToTheScreen) {
  struct Case {
    const char* x1;
    const char* x2;
    const char* y2;
    std::int16_t left, right, bottom;
  };
  // Starts stay 10 pixels inside the 1400 x 900 screen, ends on it.
  const Case cases[] = {
      {"1395", "1500", "950", 1390, 1400, 900},
      {"1390", "0", "0", 1390, 0, 0},
      {" 5 ", "7", "9", 5, 7, 9},
  };
  // In the first row X1 1395 is cut to 1400 - 10 = 1390, X2 1500 to 1400 and Y2 950 to 900. In the
  // second 1390 is just allowed, and ends at 0 stay left of and above the start: a line's
  // direction matters, so its corners are not swapped. The third shows that blanks around a number
  // are dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    DiagramObjectRec& line = Add(PlotObjecttype::PLine, {1, 2, 3, 4});
    LineDlgModel dlg(line, Place());
    dlg.Fields().x1 = c.x1;
    dlg.Fields().x2 = c.x2;
    dlg.Fields().y2 = c.y2;
    ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
    EXPECT_EQ(line.theRect.Left, c.left);
    // Y1 is not edited, so the stored 2 must survive the trip through its text field.
    EXPECT_EQ(line.theRect.Top, 2);
    EXPECT_EQ(line.theRect.Right, c.right);
    EXPECT_EQ(line.theRect.Bottom, c.bottom);
  }
}

// Every bad field refuses OK with its message and focus, and the object,
// the bindings and the document stay as they were.
TEST_F(DiagramObjectDialogsTest, RefusedFieldsChangeNothing) {
  struct Case {
    const char* what;
    PlotObjecttype type;
    // One signature serves all three dialogs. A case edits only the fields of its own dialog; the
    // other two arguments are unused dummies.
    std::function<void(ShapeDlgFields&, LineDlgFields&, PolyLineDlgFields&)> edit;
    ObjectDlgField refused;
    const char* message;  // "" the compiler's own
  };
  using S = ShapeDlgFields;
  using L = LineDlgFields;
  using P = PolyLineDlgFields;
  // The limits are those of 16-bit coordinates, with 32767 as the largest. Left 40000 is too big
  // by itself, whereas width 32760 would fit but puts the right side at 10 + 32760 = 32770, so
  // Width is the field refused. "1e3" fails because a coordinate must be written as a plain whole
  // number.
  const Case cases[] = {
      {"line x1 abc", PlotObjecttype::PLine,
       [](S&, L& l, P&) { l.x1 = "abc"; }, ObjectDlgField::X1,
       "Illegal input for X1."},
      {"line y1 empty", PlotObjecttype::PLine,
       [](S&, L& l, P&) { l.y1 = "  "; }, ObjectDlgField::Y1,
       "Illegal input for Y1."},
      {"line x2 negative", PlotObjecttype::PLine,
       [](S&, L& l, P&) { l.x2 = "-4"; }, ObjectDlgField::X2,
       "Illegal input for X2."},
      {"line name with a dot", PlotObjecttype::PLine,
       [](S&, L& l, P&) { l.names.name = "a.b"; }, ObjectDlgField::Name, ""},
      {"polyline P]", PlotObjecttype::PPolyLine,
       [](S&, L&, P& p) { p.names.name = "P]"; }, ObjectDlgField::Name, ""},
      {"polyline top 1e3", PlotObjecttype::PPolyLine,
       [](S&, L&, P& p) { p.top = "1e3"; }, ObjectDlgField::Top,
       "Illegal input for Top."},
      {"shape left beyond 16 bits", PlotObjecttype::PBox,
       [](S& s, L&, P&) { s.left = "40000"; }, ObjectDlgField::Left,
       "Illegal input for Left."},
      {"shape right beyond 16 bits", PlotObjecttype::PBox,
       [](S& s, L&, P&) { s.width = "32760"; }, ObjectDlgField::Width,
       "Illegal input for Width."},
      {"shape height abc", PlotObjecttype::PCircle,
       [](S& s, L&, P&) { s.height = "abc"; }, ObjectDlgField::Height,
       "Illegal input for Height."},
      {"shape angle 4x", PlotObjecttype::PBox,
       [](S& s, L&, P&) { s.angle = "4x"; }, ObjectDlgField::Angle,
       "Illegal input for Angle."},
      {"shape 3tank", PlotObjecttype::PBox,
       [](S& s, L&, P&) { s.names.name = "3tank"; }, ObjectDlgField::Name, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramObjectRec& o = Add(c.type, {10, 20, 60, 70});
    // An accepted OK would store a line number of at least 1, so a 0 that is still there
    // afterwards proves that nothing was written.
    o.LineNo = 0;
    o.LineColor = 5;
    if (c.type == PlotObjecttype::PPolyLine) {
      o.SingleArrow = true;
      o.Pts = {{10, 20}, {60, 70}};
      o.NPts = 2;
    }
    // Taken before the dialog opens, so the comparison covers changes made by opening as well as
    // by the refused OK.
    const PlotObjectRec before = o;
    const std::int32_t vars = G().MainBlock->NVars;
    // Both resets are needed in each round: the changed flag must start out false, and the box
    // list empty, so that the one box counted below belongs to this refusal.
    MarkSaved(StatusReason::DocumentWritten);
    services().boxes.clear();
    S s;
    L l;
    P p;
    ObjectDlgField got = ObjectDlgField::None;
    if (c.type == PlotObjecttype::PLine) {
      LineDlgModel dlg(o, Place());
      // A valid edit goes in beside the bad one. If OK wrote fields as it checked them, the colour
      // would turn from 5 to 9 before the refusal.
      dlg.Fields().line_colour = 9;
      c.edit(s, dlg.Fields(), p);
      got = dlg.Ok();
    } else if (c.type == PlotObjecttype::PPolyLine) {
      PolyLineDlgModel dlg(o, Place());
      dlg.Fields().line_colour = 9;
      // Left is valid and differs from the stored 10, so a move begun before Top was checked would
      // show up in the rectangle and in the first point.
      dlg.Fields().left = "30";
      c.edit(s, l, dlg.Fields());
      got = dlg.Ok();
    } else {
      ShapeDlgModel dlg(o, Place());
      dlg.Fields().line_colour = 9;
      c.edit(dlg.Fields(), l, p);
      got = dlg.Ok();
    }
    EXPECT_EQ(got, c.refused);
    ASSERT_EQ(services().boxes.size(), 1U);
    // For a bad name only the number of boxes is checked, because the text is the compiler's and
    // not the dialog's.
    if (*c.message) {
      EXPECT_EQ(services().boxes[0].text, c.message);
    }
    EXPECT_EQ(o.LineColor, before.LineColor);
    EXPECT_EQ(o.LineNo, 0);
    EXPECT_EQ(o.theRect, before.theRect);
    EXPECT_EQ(o.Pts.size(), before.Pts.size());
    if (!o.Pts.empty()) {
      EXPECT_EQ(o.Pts[0].X, 10);
    }
    EXPECT_EQ(o.VarNo[1], 0);
    EXPECT_EQ(G().MainBlock->NVars, vars);
    EXPECT_FALSE(DocumentChanged());
  }
}

// Opening writes nothing, whatever it shows.
TEST_F(DiagramObjectDialogsTest, OpeningLeavesTheObjectAsStored) {
  // The stored values are deliberately out of order: line numbers 0 and 7 that both show as type
  // 0, stale variable numbers, and a box whose left side 50 lies right of its right side 10. The
  // fields show the ordered form, left 10 and width 50 - 10 = 40, while the record keeps its own.
  DiagramObjectRec& line = Add(PlotObjecttype::PLine, {5, 6, 7, 8});
  line.LineNo = 0;
  line.VarNo[1] = 9999;
  DiagramObjectRec& box = Add(PlotObjecttype::PBox, {50, 60, 10, 20});
  box.LineNo = 7;
  box.VarNo[2] = -3;
  {
    LineDlgModel l(line, Place());
    EXPECT_EQ(l.Fields().line_type, 0);  // shown as "Normal"
    ShapeDlgModel s(box, Place());
    EXPECT_EQ(s.Fields().left, "10");
    EXPECT_EQ(s.Fields().width, "40");
    EXPECT_EQ(s.Fields().line_type, 0);
  }
  EXPECT_EQ(line.LineNo, 0);
  EXPECT_EQ(line.VarNo[1], 9999);
  EXPECT_EQ(box.theRect, (SmallRect{50, 60, 10, 20}));
  EXPECT_EQ(box.LineNo, 7);
  EXPECT_EQ(box.VarNo[2], -3);
  EXPECT_FALSE(DocumentChanged());
  // OK stores them normalised and the stale binding cleared.
  ShapeDlgModel s(box, Place());
  s.Fields().names.name.clear();
  ASSERT_EQ(s.Ok(), ObjectDlgField::None);
  // The sides are swapped into order, {50, 60, 10, 20} becoming {10, 20, 50, 60}. Line type 0 is
  // stored as LineNo 1, since the list counts from 0 and the record from 1.
  EXPECT_EQ(box.theRect, (SmallRect{10, 20, 50, 60}));
  EXPECT_EQ(box.LineNo, 1);
  EXPECT_EQ(box.VarNo[2], 0);
}

// With two lines selected, one OK writes the look to both, but name and coordinates stay out of it
// because they belong to a single line.
TEST_F(DiagramObjectDialogsTest, SeveralSelectedLinesFollowTheEditedOne) {
  DiagramObjectRec& edited = Add(PlotObjecttype::PLine, {1, 1, 50, 50});
  edited.VarNo[1] = 0;
  edited.Hide = false;
  DiagramObjectRec& other = Add(PlotObjecttype::PLine, {5, 5, 9, 9});
  other.Hide = true;
  DiagramObjectRec& unselected = Add(PlotObjecttype::PLine, {5, 5, 9, 9});
  unselected.Selected = false;
  ObjectDlgPlace place = Place(2);
  // Leaves out the object passed in and the unselected line, so just one of the three remains.
  place.others = OtherSelectedObjects(0, &edited);
  ASSERT_EQ(place.others.size(), 1U);
  LineDlgModel dlg(edited, place);
  EXPECT_FALSE(dlg.Fields().names.name_shown);
  EXPECT_FALSE(dlg.Fields().coordinates_enabled);
  LineDlgFields& f = dlg.Fields();
  f.line_type = 2;
  f.line_colour = 0x00FF00;
  f.arrow = ArrowHeadType::Open;
  f.arrow_size = 7;
  f.names.locked = true;
  f.x1 = "junk";  // disabled: not read
  const std::int32_t vars = G().MainBlock->NVars;
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(G().MainBlock->NVars, vars);
  EXPECT_EQ(edited.theRect.Left, 1);
  // Line type 2 in the list is LineNo 3 in the record.
  EXPECT_EQ(other.LineNo, 3);
  EXPECT_EQ(other.LineColor, 0x00FF00);
  EXPECT_EQ(other.ArrowHead, ArrowHeadType::Open);
  // For a line the Curvature field carries the arrow size; for shapes the same field takes the
  // curve setting.
  EXPECT_EQ(other.Curvature, 7);
  EXPECT_TRUE(other.Locked);
  // Each keeps its own Hide; an unselected line takes nothing.
  EXPECT_TRUE(other.Hide);
  EXPECT_FALSE(edited.Hide);
  EXPECT_FALSE(unselected.Locked);
  EXPECT_EQ(unselected.LineNo, 1);
}

// Frame and "at least" share one number, AnimateOrder: the size is the frame and a negative sign
// means "at least". Stored 4 therefore opens as frame 4 without the flag, and frame 6 with the
// flag is stored as -6, in the follower too.
TEST_F(DiagramObjectDialogsTest, PlotLineTakesItsFrameAndFollowers) {
  PlotObjectRec line;
  line.ObjectType = PlotObjecttype::PLine;
  line.AnimateOrder = 4;
  PlotObjectRec other;
  ObjectDlgPlace place = Place(2);
  place.diagram = false;
  place.animated = true;
  // The dialog gets a bare pointer and writes through it on OK, so the follower has to outlive the
  // dialog.
  place.others = {&other};
  LineDlgModel dlg(line, place);
  EXPECT_EQ(dlg.Caption(), "Plot Line Characteristics");
  EXPECT_FALSE(dlg.Fields().names.name_shown);
  ASSERT_TRUE(dlg.Fields().frame.shown);
  EXPECT_EQ(dlg.Fields().frame.frame, 4);
  EXPECT_FALSE(dlg.Fields().frame.at_least);
  dlg.Fields().frame.frame = 6;
  dlg.Fields().frame.at_least = true;
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(line.AnimateOrder, -6);
  EXPECT_EQ(other.AnimateOrder, -6);
}

// A new left or top shifts the whole figure and does not stretch it. Left 10 to 110 is +100 and
// top 20 to 15 is -5, so the point {25, 35} lands on {125, 30} and the corner {40, 50} on {140,
// 45}.
TEST_F(DiagramObjectDialogsTest, PolylineLocationMovesEveryPoint) {
  DiagramObjectRec& p = Add(PlotObjecttype::PPolyLine, {10, 20, 40, 50});
  p.SingleArrow = true;
  p.Pts = {{10, 20}, {40, 50}, {25, 35}};
  p.NPts = 3;
  PolyLineDlgModel dlg(p, Place());
  EXPECT_EQ(dlg.Caption(), "Diagram Polyline Characteristics");
  EXPECT_FALSE(dlg.Fields().fill_shown);
  dlg.Fields().left = "110";
  dlg.Fields().top = "15";
  dlg.Fields().names.name = "Pipe";
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(p.theRect, (SmallRect{110, 15, 140, 45}));
  const PlotPoint want[] = {{110, 15}, {140, 45}, {125, 30}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.Pts[i].X, want[i].X);
    EXPECT_EQ(p.Pts[i].Y, want[i].Y);
  }
  EXPECT_EQ(VarName(p.VarNo[1]), "Pipe.Left");
  // The variable holds the new left, not the 10 stored before OK, so its value must be taken from
  // the moved position.
  EXPECT_EQ(Var(p.VarNo[1]).Value, 110.0L);
  EXPECT_EQ(VarName(p.VarNo[2]), "Pipe.top");
  EXPECT_EQ(VarName(p.FillStyleVarNo), "Pipe.FillType");
  EXPECT_EQ(PolyLineDlgModel(p, Place()).Fields().names.name, "Pipe");

  // With two selected the name is hidden and the binding stays.
  const std::int32_t bound = p.VarNo[1];
  // An empty name unbinds, so a hidden name field must not be read as an empty one, or OK with two
  // selected would drop the bindings.
  PolyLineDlgModel two(p, Place(2));
  EXPECT_FALSE(two.Fields().names.name_shown);
  EXPECT_FALSE(two.Fields().location_shown);
  ASSERT_EQ(two.Ok(), ObjectDlgField::None);
  EXPECT_EQ(p.VarNo[1], bound);
}

// Choosing a colour while the type is "none" switches the fill on, as the colour could not be seen
// otherwise; white leaves type 0 alone. The fill type is stored unchanged, without the step of one
// that line types have.
TEST_F(DiagramObjectDialogsTest, PolygonFillColourReplacesNoFill) {
  DiagramObjectRec& p = Add(PlotObjecttype::PPolyBox, {0, 0, 9, 9});
  p.SingleArrow = false;
  PolyLineDlgModel dlg(p, Place());
  EXPECT_EQ(dlg.Caption(), "Diagram Polygon Characteristics");
  EXPECT_TRUE(dlg.Fields().fill_shown);
  EXPECT_FALSE(dlg.Fields().smooth_shown);
  dlg.SetFillColour(kWhite);
  EXPECT_EQ(dlg.Fields().fill_type, 0);
  dlg.SetFillColour(0x0000FF);
  EXPECT_EQ(dlg.Fields().fill_type, 1);
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(p.FillStyleNo, 1);
  EXPECT_EQ(p.FillColor, 0x0000FF);
}

TEST_F(DiagramObjectDialogsTest, ShapeNameBindsElevenVariables) {
  DiagramObjectRec& tank = Add(PlotObjecttype::PBox, {10, 20, 110, 70});
  ShapeDlgModel dlg(tank, Place());
  dlg.Fields().names.name = "Tank[3]";
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  struct Bound {
    std::int32_t var_no;
    const char* name;
  };
  // For a shape, entries 3 and 4 of VarNo are width and height, where a line has its second end
  // point there. Each name is the item, the property word and then the index, so "Tank[3]" with
  // ".left" gives "Tank.left[3]".
  const Bound bound[] = {{tank.VarNo[1], "Tank.left[3]"},
                         {tank.VarNo[2], "Tank.top[3]"},
                         {tank.VarNo[3], "Tank.width[3]"},
                         {tank.VarNo[4], "Tank.height[3]"},
                         {tank.AngleVarNo, "Tank.angle[3]"},
                         {tank.FillColorVarNo, "Tank.fillColor[3]"},
                         {tank.LineColorVarNo, "Tank.lineColor[3]"},
                         {tank.FillStyleVarNo, "Tank.FillType[3]"},
                         {tank.LineVarNo, "Tank.LineType[3]"},
                         {tank.TransparentVarNo, "Tank.Transparent[3]"},
                         {tank.HideVarNo, "Tank.hide[3]"}};
  for (const Bound& b : bound) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(VarName(b.var_no), b.name);
  }
  EXPECT_EQ(Var(tank.HideVarNo).Value, 0.0L);
  EXPECT_EQ(ShapeDlgModel(tank, Place()).Fields().names.name, "Tank[3]");
}

TEST_F(DiagramObjectDialogsTest, ShapeAngleLocationAndSize) {
  struct Case {
    const char* what;
    std::int32_t stored_angle;
    const char* shown_angle;
    const char* angle;
    const char* left;
    std::int32_t want_angle;
    std::int16_t want_left;
  };
  // Whole turns are taken off: 725 - 2 * 360 = 5, while -30 is within one turn and keeps its sign.
  // With 400 stored, the text "x" neither refuses OK nor replaces the 400, although "4x" is
  // refused for a box stored at angle 0. An empty angle means 0, unlike an empty line coordinate,
  // which is refused.
  const Case cases[] = {
      {"725 becomes 5", 0, "0", "725", "10", 5, 10},
      {"-30 stays", 0, "0", "-30", "10", -30, 10},
      {"stored 400 shows 0", 400, "0", "x", "10", 400, 10},
      {"empty is 0", 45, "45", "", "10", 0, 10},
      {"negative left kept", 0, "0", "0", "-25", 0, -25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramObjectRec& box = Add(PlotObjecttype::PBox, {10, 20, 110, 70});
    box.Angle = c.stored_angle;
    ShapeDlgModel dlg(box, Place());
    EXPECT_EQ(dlg.Fields().angle, c.shown_angle);
    dlg.Fields().angle = c.angle;
    dlg.Fields().left = c.left;
    ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
    EXPECT_EQ(box.Angle, c.want_angle);
    EXPECT_EQ(box.theRect.Left, c.want_left);
    // Changing only the left moves the box: the width of 100 is kept, so left -25 puts the right
    // side at 75.
    EXPECT_EQ(box.theRect.Right, c.want_left + 100);
  }
}

TEST_F(DiagramObjectDialogsTest, FixedAspectKeepsTheRatio) {
  struct Case {
    bool width;
    const char* typed;
    const char* other;
  };
  // 100 x 50: the other side by 50/100 (or 100/50), never below 1.
  const Case cases[] = {{true, "30", "15"}, {true, "0", "1"},
                        {true, "abc", "50"}, {false, "20", "40"},
                        {false, "-5", "2"}};
  // Width 30 gives height 30 * 50 / 100 = 15, and height 20 gives width 20 * 100 / 50 = 40. Height
  // -5 gives 2 and not 1, which fits a typed side that is raised to 1 before scaling: 1 * 100 /
  // 50. Text that is no number leaves the other side at 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DiagramObjectRec& box = Add(PlotObjecttype::PBox, {0, 0, 100, 50});
    ShapeDlgModel dlg(box, Place());
    ASSERT_TRUE(dlg.Fields().aspect);
    // Comes before the change in each round, as when the user enters a size field and then types.
    dlg.EnterSize();
    if (c.width) {
      dlg.WidthChanged(c.typed);
      EXPECT_EQ(dlg.Fields().height, c.other);
    } else {
      dlg.HeightChanged(c.typed);
      EXPECT_EQ(dlg.Fields().width, c.other);
    }
  }
  // With the aspect switched off, the same typing must leave the height at 50.
  DiagramObjectRec& box = Add(PlotObjecttype::PBox, {0, 0, 100, 50});
  ShapeDlgModel free(box, Place());
  free.Fields().aspect = false;
  free.EnterSize();
  free.WidthChanged("30");
  EXPECT_EQ(free.Fields().height, "50");
}

TEST_F(DiagramObjectDialogsTest, FillListAndSamples) {
  EXPECT_EQ(FillTypeItemText(1, kWhite), "Opaque");
  EXPECT_EQ(FillTypeItemText(1, 0x0000FF), "Solid");
  EXPECT_EQ(FillTypeItemText(0, kWhite), "None");
  EXPECT_EQ(FillTypeItemText(7, 0), "Horizontal");
  // round(h / w * 60) by hand: 30/100*60 = 18, 100/40*... = 24.
  EXPECT_EQ(EllipseSampleSize(100, 30), (Point32{60, 18}));
  // The longer side takes the full 60 and signs are ignored, so 40 by -100 gives 40 / 100 * 60 =
  // 24 by 60. Two zero sides have no ratio and give the full square.
  EXPECT_EQ(EllipseSampleSize(40, -100), (Point32{24, 60}));
  EXPECT_EQ(EllipseSampleSize(0, 0), (Point32{60, 60}));
  EXPECT_EQ(EllipseSampleSize(0, 7), (Point32{0, 60}));
  DiagramObjectRec& box = Add(PlotObjecttype::PBox, {0, 0, 10, 10});
  box.FillStyleNo = 1;
  box.FillColor = 0x00FF00;
  ShapeDlgModel dlg(box, Place());
  // Type and colour are kept in step both ways: "none" turns the colour white, and a colour other
  // than white turns "none" into type 1.
  dlg.SetFillType(0);
  EXPECT_EQ(dlg.Fields().fill_colour, kWhite);
  dlg.SetFillColour(0x123456);
  EXPECT_EQ(dlg.Fields().fill_type, 1);
  EXPECT_EQ(LineDlgModel::ArrowOfSampleRow(10), ArrowHeadType::none);
  EXPECT_EQ(LineDlgModel::ArrowOfSampleRow(98), ArrowHeadType::Stick);
  EXPECT_EQ(LineDlgModel::ArrowOfSampleRow(60), ArrowHeadType::Open);
}

// Rectangles and ellipses share this dialog, so one can pass its look to the other. Line, fill,
// curve and lock are taken over, while the follower's own angle and rectangle stay.
TEST_F(DiagramObjectDialogsTest, EllipseSelectedWithARectangleTakesItsLook) {
  DiagramObjectRec& rect = Add(PlotObjecttype::PBox, {0, 0, 80, 40});
  DiagramObjectRec& ellipse = Add(PlotObjecttype::PCircle, {100, 0, 160, 40});
  ellipse.Angle = 30;
  ObjectDlgPlace place = Place(2);
  place.others = OtherSelectedObjects(0, &rect);
  ShapeDlgModel dlg(rect, place);
  EXPECT_FALSE(dlg.Fields().names.name_enabled);
  EXPECT_FALSE(dlg.Fields().location_enabled);
  ShapeDlgFields& f = dlg.Fields();
  f.line_colour = 0x0000FF;
  f.line_type = 1;
  f.fill_colour = 0x00FFFF;
  f.fill_type = 4;
  f.curve = 12;
  f.names.locked = true;
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(ellipse.LineColor, 0x0000FF);
  EXPECT_EQ(ellipse.LineNo, 2);
  EXPECT_EQ(ellipse.FillColor, 0x00FFFF);
  EXPECT_EQ(ellipse.FillStyleNo, 4);
  EXPECT_EQ(ellipse.Curvature, 12);
  EXPECT_TRUE(ellipse.Locked);
  EXPECT_EQ(ellipse.Angle, 30);
  EXPECT_EQ(ellipse.theRect, (SmallRect{100, 0, 160, 40}));
}

// A group's OK hands its hide and lock state to each member and saves what the member had before
// in HoldHidden and HoldLocked. The members start with different states, so a mixed-up or missing
// save shows.
TEST_F(DiagramObjectDialogsTest, GroupPassesItsStateAndKeepsTheMembers) {
  DiagramFormRec& form = DiagramFormState();
  DiagramObjectRec& member = Add(PlotObjecttype::PBox, {0, 0, 5, 5});
  member.Hide = true;
  member.Locked = false;
  auto text = std::make_unique<DiagramTextRec>();
  text->Hidden = false;
  text->Locked = true;
  // The plain pointer must be taken before the move, which leaves the unique_ptr empty. The
  // group's entries only point at members; the form's lists own them.
  DiagramTextRec* item = text.get();
  form.TextList.push_back(std::move(text));
  auto button = std::make_unique<TPlotButton>();
  TPlotButton* b = button.get();
  form.ButtonList.push_back(std::move(button));
  DiagramObjectRec& group = Add(PlotObjecttype::PGroup, {0, 0, 5, 5});
  group.Selected = true;
  GroupEntry m;
  m.kind = GroupEntry::Kind::Member;
  GroupEntry em = m, ei = m, eb = m;
  em.Object = &member;
  ei.Item = item;
  eb.Button = b;
  // The markers split the list into sections, here an object, a text item and a button, followed
  // by two empty ones. The repeated member at the end matters: a second visit would save the
  // already changed state and turn its HoldHidden from true to false.
  group.GroupList = std::vector<GroupEntry>{
      em, GroupEntry::Marker(), ei, GroupEntry::Marker(), eb,
      GroupEntry::Marker(), GroupEntry::Marker(), GroupEntry::Marker(),
      // Beyond the fifth separator: ignored.
      em};
  GroupDlgModel dlg(group);
  EXPECT_EQ(dlg.Fields().name, "");
  dlg.Fields().hide = false;
  dlg.Fields().locked = true;
  dlg.Fields().name = "Set[2]";
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  EXPECT_EQ(VarName(group.HideVarNo), "Set.hide[2]");
  EXPECT_EQ(Var(group.HideVarNo).Guess, 0.0L);
  EXPECT_EQ(VarName(group.VarNo[4]), "Set.height[2]");
  EXPECT_EQ(GroupDlgModel(group).Fields().name, "Set[2]");
  EXPECT_FALSE(member.Hide);
  EXPECT_TRUE(member.Locked);
  // The member was hidden and unlocked before OK, so true and false are saved while its live flags
  // become visible and locked.
  EXPECT_TRUE(member.HoldHidden);
  EXPECT_FALSE(member.HoldLocked);
  EXPECT_TRUE(item->Selected);
  EXPECT_TRUE(item->Locked);
  EXPECT_FALSE(item->HoldHidden);
  EXPECT_TRUE(item->HoldLocked);
  EXPECT_TRUE(b->Locked);
  EXPECT_FALSE(b->HoldLocked);

  // A second pass holds the state the first gave.
  group.Hide = true;
  // The saved state is one level deep: this pass replaces the held true and false with the visible
  // and locked state left by the first.
  ApplyGroupAttributes(&group);
  EXPECT_TRUE(member.Hide);
  EXPECT_FALSE(member.HoldHidden);
  EXPECT_TRUE(member.HoldLocked);
  // A null group is accepted and does nothing that the checks below would notice.
  ApplyGroupAttributes(nullptr);

  // A refused name keeps the group and its members as they were.
  GroupDlgModel bad(group);
  // Would show the members again if it were applied before the name was checked.
  bad.Fields().hide = false;
  bad.Fields().name = "Set]";
  EXPECT_EQ(bad.Ok(), ObjectDlgField::Name);
  EXPECT_TRUE(group.Hide);
  EXPECT_TRUE(member.Hide);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
