// DiagramNewTextTest.cpp - new text items: the defaults of an empty
// diagram, the place under the last item of the same kind in the window,
// and the home place when the last item lies in another window.
#include "diagram/DiagramNewText.h"

#include <gtest/gtest.h>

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

}  // namespace KYV_TEST_UID
}  // namespace kyv
