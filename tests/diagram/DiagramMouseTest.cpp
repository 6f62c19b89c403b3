// DiagramMouseTest.cpp - the mouse on a Diagram window without widgets:
// the 250 ms before a drag moves anything and its one undo copy, a run-
// mode click through a hidden item, hot areas drawn with their questions
// and clicked where their variables put them, and the status texts.
#include "diagram/DiagramMouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramMouseTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Form().Main.ToolBar.Visible = true;  // development mode
  }
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  static DiagramTextRec& Text(DiagTextType type, SmallRect r) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = type;
    t->theRect = r;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  static DiagramMouseEvent At(std::int32_t x, std::int32_t y,
                              std::int64_t ms, bool shift = false,
                              bool ctrl = false) {
    DiagramMouseEvent e;
    e.p = {x, y};
    e.time_ms = ms;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
  }
  DiagramMouse mouse_{0};
};

TEST_F(DiagramMouseTest, DragWaits250MsAndTakesOneUndoCopy) {
  DiagramTextRec& t = Text(DiagTextType::justtext, {20, 20, 60, 36});
  MarkSaved(StatusReason::DocumentRead);
  (void)mouse_.Press(At(30, 30, 1000));
  (void)mouse_.Move(At(40, 35, 1100));
  (void)mouse_.Release(At(40, 35, 1200));
  EXPECT_EQ(t.theRect, (SmallRect{20, 20, 60, 36}));
  EXPECT_EQ(Form().UndoCopy, nullptr);
  EXPECT_FALSE(DocumentChanged());

  (void)mouse_.Press(At(30, 30, 5000));
  const DiagramMouseOutcome first = mouse_.Move(At(40, 35, 5300));
  EXPECT_EQ(first.activity, " Moving selected items");
  ASSERT_NE(Form().UndoCopy, nullptr);
  const DiagramUndoCopy* copy = Form().UndoCopy.get();
  ASSERT_EQ(copy->Items.size(), 1U);
  EXPECT_EQ(copy->Items[0]->theRect, (SmallRect{20, 20, 60, 36}));
  (void)mouse_.Move(At(45, 35, 5400));
  EXPECT_EQ(Form().UndoCopy.get(), copy);  // one copy a drag
  (void)mouse_.Release(At(45, 35, 5500));
  EXPECT_EQ(t.theRect, (SmallRect{35, 25, 75, 41}));
  EXPECT_TRUE(DocumentChanged());
}

// A drag takes the same undo copy as every other edit: Undo puts the
// items back, keeps the group and its members naming each other, records
// the window and its client size, and a second Undo redoes the drag.
TEST_F(DiagramMouseTest, UndoPutsADraggedItemBackAndRedoes) {
  struct Case {
    const char* name;
    bool grouped;
  };
  const Case cases[] = {{"plain", false}, {"in a group", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().TextList.clear();
    Form().ObjectList.Objects.clear();
    DisposeBackup();
    DiagramTextRec& t = Text(DiagTextType::justtext, {20, 20, 60, 36});
    if (c.grouped) {
      auto group = std::make_unique<DiagramObjectRec>();
      group->ObjectType = PlotObjecttype::PGroup;
      group->GroupList = std::vector<GroupEntry>(2);
      (*group->GroupList)[1].kind = GroupEntry::Kind::Member;
      (*group->GroupList)[1].Item = &t;
      t.inGroup = group.get();
      Form().ObjectList.Objects.push_back(std::move(group));
    }
    DiagramMouseEvent e = At(30, 30, 1000);
    e.client = {321, 123};
    (void)mouse_.Press(e);
    e.p = {40, 35};
    e.time_ms = 1300;
    (void)mouse_.Move(e);
    (void)mouse_.Release(e);
    ASSERT_EQ(Form().TextList.size(), 1U);
    const SmallRect moved = Form().TextList[0]->theRect;
    EXPECT_NE(moved, (SmallRect{20, 20, 60, 36}));
    ASSERT_TRUE(HasBackup());
    EXPECT_EQ(Form().UndoCopy->LastClientWidth, 321);
    EXPECT_EQ(Form().UndoCopy->LastClientHeight, 123);

    DiagramClientSize client{321, 123};
    ASSERT_TRUE(RestoreBackup(0, client));
    ASSERT_EQ(Form().TextList.size(), 1U);
    EXPECT_EQ(Form().TextList[0]->theRect, (SmallRect{20, 20, 60, 36}));
    if (c.grouped) {
      DiagramObjectRec* g = Form().ObjectList.Objects[0].get();
      EXPECT_EQ((*g->GroupList)[1].Item, Form().TextList[0].get());
      EXPECT_EQ(Form().TextList[0]->inGroup, g);
    }
    ASSERT_TRUE(RestoreBackup(0, client));
    EXPECT_EQ(Form().TextList[0]->theRect, moved);
  }
}

// Run mode: an input hidden by a variable of 1 lies over a shown one; the
// click reaches the shown input.
// A left press on a button of the invisible glyph style hands the press
// to that button as its release, in both modes, and does nothing else: the
// box beneath stays as selected as it was and no band starts. Other glyph
// styles, other windows and a press beside the button fall through.
TEST_F(DiagramMouseTest, InvisibleButtonTakesThePressAsItsRelease) {
  struct Case {
    const char* what;
    std::int32_t glyph;
    std::int32_t window;
    Point32 at;
    bool run_mode;
    bool taken;
  };
  const Case cases[] = {
      {"invisible, inside", 3, 0, {50, 40}, false, true},
      {"invisible, top left corner", 3, 0, {40, 30}, false, true},
      {"invisible, right edge is outside", 3, 0, {120, 40}, false, false},
      {"invisible, run mode", 3, 0, {50, 40}, true, true},
      {"picture glyph", 1, 0, {50, 40}, false, false},
      {"no glyph", 0, 0, {50, 40}, false, false},
      {"another window's", 3, 1, {50, 40}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form().ButtonList.clear();
    Form().ObjectList.Objects.clear();
    Form().Main.ToolBar.Visible = !c.run_mode;
    auto box = std::make_unique<DiagramObjectRec>();
    box->ObjectType = PlotObjecttype::PBox;
    box->theRect = {20, 20, 200, 100};
    DiagramObjectRec& under = *box;
    Form().ObjectList.Objects.push_back(std::move(box));
    auto b = std::make_unique<TPlotButton>();
    b->ButtonType = TButtonType::LinkBButton;
    b->GlyphInd = c.glyph;
    b->WindowNo = c.window;
    b->Bounds = {40, 30, 80, 25, true};  // right edge at 120
    TPlotButton& button = *b;
    Form().ButtonList.push_back(std::move(b));
    DiagramMouse mouse{0};
    const DiagramMouseOutcome out = mouse.Press(At(c.at.X, c.at.Y, 1000));
    EXPECT_EQ(out.released, c.taken ? &button : nullptr);
    if (c.run_mode) continue;
    // Taken: nothing beneath is selected. Not taken: the box is.
    EXPECT_EQ(under.Selected, !c.taken);
    EXPECT_FALSE(mouse.Band().has_value());
  }
}

// A press on the shown tool bar drags it by the pointer's movement, never
// above or left of the client area's corner; the bar and the press meet
// in client pixels whatever the scroll. A press beside it drags nothing.
TEST_F(DiagramMouseTest, ToolBarDragsByThePointerNotPastTheCorner) {
  struct Case {
    const char* what;
    PlotPoint scroll;
    Point32 press;  // document pixels
    Point32 to;
    bool dragged;
    std::int32_t left, top;  // the bar afterwards
  };
  // The bar spans client pixels 15 .. 434 across and 15 .. 44 down.
  const Case cases[] = {
      {"right and down", {0, 0}, {20, 20}, {50, 30}, true, 45, 25},
      {"past the corner", {0, 0}, {20, 20}, {-30, -10}, true, 0, 0},
      {"scrolled", {100, 50}, {120, 70}, {130, 90}, true, 25, 35},
      {"scrolled, under it in document pixels", {100, 50}, {20, 20}, {50, 30},
       false, 15, 15},
      {"beside it", {0, 0}, {20, 60}, {50, 70}, false, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramWindowRec& w = Form().Main;
    w.Scroll = c.scroll;
    w.ToolBar.Left = 15;
    w.ToolBar.Top = 15;
    DiagramTextRec& t = Text(DiagTextType::justtext, {200, 200, 240, 216});
    t.Selected = true;
    DiagramMouse mouse{0};
    DiagramMouseEvent press = At(c.press.X, c.press.Y, 1000);
    press.tool_bar = Rect32{15, 15, 434, 44};
    (void)mouse.Press(press);
    const DiagramMouseOutcome moved = mouse.Move(At(c.to.X, c.to.Y, 1010));
    (void)mouse.Release(At(c.to.X, c.to.Y, 1020));
    EXPECT_EQ(moved.activity == " Moving Toolbar", c.dragged);
    EXPECT_EQ(w.ToolBar.Left, c.left);
    EXPECT_EQ(w.ToolBar.Top, c.top);
    if (c.dragged) {
      EXPECT_FALSE(t.Selected);
    }
    Form().TextList.clear();
  }
}

TEST_F(DiagramMouseTest, HiddenItemLetsTheClickReachTheInput) {
  Form().Main.ToolBar.Visible = false;
  DiagramTextRec& shown = Text(DiagTextType::inputvar, {20, 20, 80, 36});
  DiagramTextRec& hidden = Text(DiagTextType::inputvar, {20, 20, 80, 36});
  hidden.HideVarNo = Var("hide", 1.0L);
  EXPECT_EQ(mouse_.Press(At(30, 30, 0)).input, &shown);
}

class DiagramHotAreaMouseTest : public DiagramMouseTest {
 protected:
  // Ctrl and Shift held from (x, y) to (x + w, y + h).
  void Draw(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    (void)mouse_.Press(At(x, y, 0, true, true));
    (void)mouse_.Move(At(x + w, y + h, 400, true, true));
    (void)mouse_.Release(At(x + w, y + h, 500, true, true));
  }
};

TEST_F(DiagramHotAreaMouseTest, TooSmallMakesNothingAndTenPixelsAsk) {
  services().text_answers = {"pump"};
  Draw(10, 10, 5, 9);  // 45 square pixels
  EXPECT_TRUE(services().text_queries.empty());
  EXPECT_TRUE(Form().HotAreaList.empty());
  Draw(10, 10, 5, 10);
  ASSERT_EQ(services().text_queries.size(), 1U);
  EXPECT_EQ(services().text_queries[0].caption,
            "Enter a name for this hot area");
  EXPECT_EQ(services().text_queries[0].prompt, "Name: ");
  ASSERT_EQ(Form().HotAreaList.size(), 1U);
}

// A new child window's navigation buttons are shown and have a face:
// a caption and a size, left unmoved for the window to place.
TEST_F(DiagramHotAreaMouseTest, NewChildWindowsNavigationButtonsHaveAFace) {
  services().text_answers = {"pump"};
  Draw(10, 10, 50, 50);
  ASSERT_EQ(Form().HotAreaList.size(), 1U);
  const DiagramWindowRec& w = *Form().HotAreaList[0]->theForm;
  struct Case {
    const char* what;
    const ControlBounds& place;
    const std::string& caption;
  };
  const Case cases[] = {{"home", w.GotoDBtn, w.GotoDCaption},
                        {"up a level", w.UpaLevelBtn, w.UpaLevelCaption}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.place.Visible);
    EXPECT_GT(c.place.Width, 0);
    EXPECT_GT(c.place.Height, 0);
    EXPECT_FALSE(c.caption.empty());
  }
  EXPECT_EQ(w.GotoDRect, PlotPoint{});
  EXPECT_EQ(w.UpaLevelRect, PlotPoint{});
}

// The new window's number is the count, its caption the name, and it
// returns to the window it was drawn on.
TEST_F(DiagramHotAreaMouseTest, NamesAndOverlaps) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> names;
    std::vector<int> answers;  // to 401
    bool made;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"a free name", {"valve"}, {kResultYes}, true, 1},
      {"No to the overlap", {"valve"}, {kResultNo}, false, 1},
      {"taken in another case", {"pump", "valve"}, {kResultYes}, true, 2},
      {"empty cancels", {""}, {kResultYes}, false, 1},
      {"cancelled", {std::nullopt}, {kResultYes}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().HotAreaList.clear();
    services().text_answers = {"Pump"};
    Draw(10, 10, 50, 50);
    ASSERT_EQ(Form().HotAreaList.size(), 1U);
    services().boxes.clear();
    services().text_answers.assign(c.names.begin(), c.names.end());
    services().answers.assign(c.answers.begin(), c.answers.end());
    Draw(40, 40, 50, 50);  // overlaps "Pump"
    ASSERT_GE(services().boxes.size(), 1U);
    EXPECT_EQ(services().boxes[0].text,
              "The area you have defined overlaps the area created for "
              "Pump.  Continue?");
    EXPECT_EQ(services().boxes.size(), c.boxes);
    if (c.boxes == 2) {
      EXPECT_EQ(services().boxes[1].text,
                "pump is the name of an existing hot area.  Please enter a "
                "different name.  To cancel, enter an empty string.");
    }
    ASSERT_EQ(Form().HotAreaList.size(), c.made ? 2U : 1U);
    if (!c.made) continue;
    const HotAreaRec& made = *Form().HotAreaList[1];
    EXPECT_EQ(made.Name, "valve");
    EXPECT_TRUE(made.Enabled);
    EXPECT_EQ(made.inWindowNo, 0);
    ASSERT_NE(made.theForm, nullptr);
    EXPECT_EQ(made.theForm->DiagramWindowNo, 2);
    EXPECT_EQ(made.theForm->Caption, "valve");
    EXPECT_EQ(made.theForm->InWindowNo, 0);
    EXPECT_EQ(made.theRect, (TRect{40, 40, 90, 90}));
  }
}

// Bound to a variable of 120 the hot area lies at 120 in both modes.
TEST_F(DiagramHotAreaMouseTest, BoundHotAreaIsClickedWhereItsVariableSays) {
  services().text_answers = {"pump"};
  Draw(10, 10, 50, 50);
  ASSERT_EQ(Form().HotAreaList.size(), 1U);
  Form().HotAreaList[0]->VarNo[1] = Var("pump.left", 120.0L);
  for (const bool run : {false, true}) {
    SCOPED_TRACE(run);
    Form().Main.ToolBar.Visible = !run;
    EXPECT_EQ(mouse_.Press(At(20, 20, 0)).open_child, 0);
    (void)mouse_.Release(At(20, 20, 10));
    EXPECT_EQ(mouse_.Press(At(125, 20, 0)).open_child, 1);
    (void)mouse_.Release(At(125, 20, 10));
    const DiagramMouseOutcome over = mouse_.Move(At(125, 20, 20));
    EXPECT_EQ(over.cursor, DiagramCursor::HandPoint);
    EXPECT_EQ(over.activity.has_value(), !run);
  }
}

TEST_F(DiagramMouseTest, StatusTextsDescribeWhatIsUnderThePointer) {
  DiagramTextRec& input = Text(DiagTextType::inputvar, {10, 10, 60, 26});
  input.VarNo = Var("X", 1.0L);
  input.VarNo_Left = Var("pump.Left", 10.0L);
  DiagramTextRec& grouped = Text(DiagTextType::justtext, {10, 40, 60, 56});
  auto group = std::make_unique<DiagramObjectRec>();
  group->ObjectType = PlotObjecttype::PGroup;
  group->HideVarNo = Var("G.hide", 0.0L);
  grouped.inGroup = group.get();
  Form().ObjectList.Objects.push_back(std::move(group));
  auto polygon = std::make_unique<DiagramObjectRec>();
  polygon->ObjectType = PlotObjecttype::PPolyLine;  // closed
  polygon->theRect = {100, 100, 140, 140};
  polygon->Pts = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
  polygon->NPts = 4;
  Form().ObjectList.Objects.push_back(std::move(polygon));
  struct Case {
    Point32 at;
    const char* text;
  };
  const Case cases[] = {
      {{20, 15}, " Text input for variable X   Name: pump"},
      {{20, 45}, " Group G"},
      {{120, 120}, " Polygon"},
      {{300, 300}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DiagramMouseOutcome out = mouse_.Move(At(c.at.X, c.at.Y, 0));
    EXPECT_EQ(out.activity, c.text);
    EXPECT_EQ(out.position, " Cursor: " + std::to_string(c.at.X) + ", " +
                                std::to_string(c.at.Y));
  }
}

// Check boxes and radio groups in development mode: selection, drag and
// the resize corner of a group.
class DiagramControlMouseTest : public DiagramMouseTest {
 protected:
  template <class Control>
  static Control& Place(std::vector<std::unique_ptr<Control>>& list,
                        std::int32_t left, std::int32_t top, std::int32_t w,
                        std::int32_t h) {
    auto c = std::make_unique<Control>();
    c->HoldLeft = c->Bounds.Left = left;
    c->HoldTop = c->Bounds.Top = top;
    c->Bounds.Width = w;
    c->Bounds.Height = h;
    list.push_back(std::move(c));
    return *list.back();
  }
  static TmyRadioGroup& Group(std::int32_t left, std::int32_t top) {
    TmyRadioGroup& g = Place(Form().RadioGroupList, left, top, 100, 80);
    g.Items = {RadioItem{"a", {"x = 1"}}, RadioItem{"b", {"x = 2"}}};
    g.ItemIndex = g.LastButtonChecked = 1;
    return g;
  }
  static TmyCheckBox& Box(std::int32_t left, std::int32_t top) {
    return Place(Form().CheckButtonList, left, top, 60, 18);
  }
};

// The group covers x 100..199 and y 50..129; its corner lies at (200, 130).
TEST_F(DiagramControlMouseTest, CornerWithinFourPixelsResizesAtFiveMoves) {
  struct Case {
    Point32 press;
    bool resizes;
  };
  const Case cases[] = {
      {{196, 126}, true}, {{199, 129}, true}, {{195, 126}, false},
      {{196, 125}, false}, {{150, 90}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.press.X) + ", " + std::to_string(c.press.Y));
    Form().RadioGroupList.clear();
    TmyRadioGroup& g = Group(100, 50);
    const DiagramMouseOutcome pressed = mouse_.Press(At(c.press.X, c.press.Y, 0));
    EXPECT_EQ(pressed.cursor == DiagramCursor::SizeNWSE, c.resizes);
    (void)mouse_.Move(At(c.press.X + 10, c.press.Y + 6, 10));
    (void)mouse_.Release(At(c.press.X + 10, c.press.Y + 6, 20));
    EXPECT_TRUE(g.Selected);
    if (c.resizes) {
      EXPECT_EQ(g.HoldLeft, 100);
      EXPECT_EQ(g.HoldTop, 50);
      EXPECT_EQ(g.Bounds.Width, 110);
      EXPECT_EQ(g.Bounds.Height, 86);
    } else {
      EXPECT_EQ(g.HoldLeft, 110);
      EXPECT_EQ(g.HoldTop, 56);
      EXPECT_EQ(g.Bounds.Width, 100);
      EXPECT_EQ(g.Bounds.Height, 80);
    }
  }
}

TEST_F(DiagramControlMouseTest, CtrlTogglesShiftAddsPlainPressSelectsAlone) {
  struct Case {
    const char* what;
    bool shift, ctrl;
    bool box_before;
    bool box_after, text_after;
  };
  const Case cases[] = {
      {"plain", false, false, false, true, false},
      {"plain on a selected box", false, false, true, true, true},
      {"shift", true, false, false, true, true},
      {"ctrl selects", false, true, false, true, true},
      {"ctrl unselects", false, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form().CheckButtonList.clear();
    Form().TextList.clear();
    TmyCheckBox& box = Box(10, 10);
    box.Selected = c.box_before;
    DiagramTextRec& t = Text(DiagTextType::justtext, {200, 200, 240, 216});
    t.Selected = true;
    (void)mouse_.Press(At(20, 15, 0, c.shift, c.ctrl));
    (void)mouse_.Release(At(20, 15, 10, c.shift, c.ctrl));
    EXPECT_EQ(box.Selected, c.box_after);
    EXPECT_EQ(t.Selected, c.text_after);
  }
}

// The dragged box takes the selected items of its own window along; those
// of another window, a locked object and unselected items stay.
TEST_F(DiagramControlMouseTest, DragMovesTheSelectionOfItsOwnWindowOnly) {
  TmyCheckBox& box = Box(10, 10);
  TmyRadioGroup& other_group = Group(300, 300);
  other_group.Selected = true;
  DiagramTextRec& mine = Text(DiagTextType::justtext, {100, 100, 140, 116});
  mine.Selected = true;
  DiagramTextRec& theirs = Text(DiagTextType::justtext, {100, 100, 140, 116});
  theirs.WindowNo = 1;
  theirs.Selected = true;
  DiagramTextRec& unselected = Text(DiagTextType::justtext, {150, 150, 190, 166});
  auto locked = std::make_unique<DiagramObjectRec>();
  locked->ObjectType = PlotObjecttype::PBox;
  locked->theRect = {400, 400, 420, 420};
  locked->Selected = true;
  locked->Locked = true;
  Form().ObjectList.Objects.push_back(std::move(locked));
  MarkSaved(StatusReason::DocumentRead);
  (void)mouse_.Press(At(20, 15, 0, /*shift=*/true));
  const DiagramMouseOutcome moved = mouse_.Move(At(25, 22, 10, true));
  EXPECT_EQ(moved.activity, " Check box ");
  (void)mouse_.Release(At(25, 22, 20, true));
  EXPECT_EQ(box.HoldLeft, 15);
  EXPECT_EQ(box.HoldTop, 17);
  EXPECT_EQ(other_group.HoldLeft, 305);
  EXPECT_EQ(other_group.HoldTop, 307);
  EXPECT_EQ(mine.theRect, (SmallRect{105, 107, 145, 123}));
  EXPECT_EQ(theirs.theRect, (SmallRect{100, 100, 140, 116}));
  EXPECT_EQ(unselected.theRect, (SmallRect{150, 150, 190, 166}));
  EXPECT_EQ(Form().ObjectList.Objects[0]->theRect, (SmallRect{400, 400, 420, 420}));
  EXPECT_TRUE(DocumentChanged());
}

TEST_F(DiagramControlMouseTest, LockedControlShowsTheCursorButStays) {
  TmyRadioGroup& g = Group(100, 50);
  g.Locked = true;
  MarkSaved(StatusReason::DocumentRead);
  (void)mouse_.Press(At(150, 90, 0));
  const DiagramMouseOutcome moved = mouse_.Move(At(170, 95, 10));
  (void)mouse_.Release(At(170, 95, 20));
  EXPECT_EQ(moved.position, " Cursor: 170, 95");
  EXPECT_EQ(moved.activity, " Radio button group ");
  EXPECT_EQ(g.HoldLeft, 100);
  EXPECT_EQ(g.HoldTop, 50);
  EXPECT_FALSE(DocumentChanged());
}

// A development-mode click on a button selects the group and keeps the
// run-mode choice; a right press opens the control's dialog, no menu.
TEST_F(DiagramControlMouseTest, ClickKeepsTheChoiceAndRightPressOpensTheDialog) {
  TmyRadioGroup& g = Group(100, 50);
  const std::vector<Rect32> places = RadioButtonPlaces(g, {100, 50, 200, 130});
  ASSERT_EQ(places.size(), 2U);
  const Point32 first{places[0].Left + 4, (places[0].Top + places[0].Bottom) / 2};
  (void)mouse_.Press(At(first.X, first.Y, 0));
  (void)mouse_.Release(At(first.X, first.Y, 10));
  EXPECT_TRUE(g.Selected);
  EXPECT_EQ(g.ItemIndex, 1);
  DiagramMouseEvent right = At(first.X, first.Y, 100);
  right.button = DiagramMouseButton::Right;
  EXPECT_EQ(mouse_.Press(right).menu.kind, DiagramMenuKind::DoubleClick);
  Box(10, 10);
  right.p = {20, 15};
  EXPECT_EQ(mouse_.Press(right).menu.kind, DiagramMenuKind::DoubleClick);
}

TEST_F(DiagramControlMouseTest, StatusNamesTheControlAndTheCornerCursor) {
  TmyCheckBox& box = Box(10, 10);
  box.VarNo[1] = Var("pump.left", 10);
  Group(100, 50);
  EXPECT_EQ(mouse_.Move(At(20, 15, 0)).activity, " Check box pump");
  const DiagramMouseOutcome corner = mouse_.Move(At(198, 128, 0));
  EXPECT_EQ(corner.activity, " Radio button group ");
  EXPECT_EQ(corner.cursor, DiagramCursor::SizeNWSE);
  EXPECT_EQ(mouse_.Move(At(150, 90, 0)).cursor, DiagramCursor::Arrow);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
