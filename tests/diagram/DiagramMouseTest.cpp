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

}  // namespace KYV_TEST_UID
}  // namespace kyv
