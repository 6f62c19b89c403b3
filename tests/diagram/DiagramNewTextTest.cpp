// DiagramNewTextTest.cpp - new text items: the defaults of an empty
// diagram, the place under the last item of the same kind in the window,
// and the home place when the last item lies in another window.
#include "diagram/DiagramNewText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/model/DocumentArea.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramNewTextTest : public ProgramTest {};

TEST_F(DiagramNewTextTest, FirstItemTakesTheDefaults) {
  DocumentState().DocumentSaved = true;
  const DiagramTextRec& t = NewDiagramText("new text", DiagTextType::justtext, 0);
  EXPECT_EQ(t.theRect, (SmallRect{25, 50, kUnsizedItem, kUnsizedItem}));
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(t.FontNo, 0);
  EXPECT_EQ(t.TextColor, 0);
  EXPECT_EQ(t.FillColor, 0xFFFFFF);
  EXPECT_TRUE(t.Opaque);
  EXPECT_TRUE(t.WithUnits);
  EXPECT_TRUE(t.ShowVar);
  EXPECT_TRUE(t.Hidden);
  EXPECT_EQ(t.theText, "new text");
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

TEST_F(DiagramNewTextTest, NextItemsFollowTheirTemplate) {
  DiagramTextRec& first = NewDiagramText("a", DiagTextType::justtext, 0);
  first.SizeNo = 14;
  first.theRect.Left = 60;
  first.Hidden = false;
  first.TextColor = 0x0000FF;
  DiagramTextRec& out = NewDiagramText("b", DiagTextType::outputvar, 2);
  struct Case {
    const char* what;
    DiagTextType kind;
    std::int32_t window;
    SmallRect rect;
    std::int32_t colour;
  };
  (void)out;
  const Case cases[] = {
      // Same kind in window 0: under it by twice its size, its colour.
      {"same kind", DiagTextType::justtext, 0, {60, 78, kUnsizedItem, kUnsizedItem}, 0x0000FF},
      // No text item of window 1 and the last item lies in window 2.
      {"other window", DiagTextType::inputvar, 1, {25, 50, kUnsizedItem, kUnsizedItem}, 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramFormState().TextList.resize(2);
    const DiagramTextRec& t = NewDiagramText("n", c.kind, c.window);
    EXPECT_EQ(t.theRect, c.rect);
    EXPECT_EQ(t.TextColor, c.colour);
    EXPECT_EQ(t.WindowNo, c.window);
    EXPECT_TRUE(t.Hidden);
    EXPECT_EQ(t.VarNo, 0);
  }
}

// The tab order is the list order of the window's inputs.
TEST_F(DiagramNewTextTest, TabPositionMovesTheItemInTheList) {
  auto& list = DiagramFormState().TextList;
  const auto add = [&](const char* text, DiagTextType kind, std::int32_t window) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = text;
    t->TextType = kind;
    t->WindowNo = window;
    list.push_back(std::move(t));
    return list.back().get();
  };
  const auto order = [&] {
    std::string s;
    for (const auto& t : list) s += t->theText;
    return s;
  };
  add("a", DiagTextType::inputvar, 0);
  add("-", DiagTextType::justtext, 0);
  add("b", DiagTextType::inputvar, 0);
  add("x", DiagTextType::inputvar, 1);
  DiagramTextRec* c = add("c", DiagTextType::inputvar, 0);
  std::int32_t count = 0;
  EXPECT_EQ(TabPosition(*c, count), 3);
  EXPECT_EQ(count, 3);
  SetTabPosition(*c, 3, 3);  // unchanged: nothing moves
  EXPECT_EQ(order(), "a-bxc");
  SetTabPosition(*c, 1, 3);
  EXPECT_EQ(order(), "ca-bx");
  EXPECT_EQ(TabPosition(*c, count), 1);
  DiagramTextRec* a = list[1].get();
  SetTabPosition(*a, 3, 2);
  EXPECT_EQ(order(), "c-bax");
  EXPECT_EQ(TabPosition(*a, count), 3);
  // Not an input of the window yet: its place is the count.
  DiagramTextRec plain;
  EXPECT_EQ(TabPosition(plain, count), 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
