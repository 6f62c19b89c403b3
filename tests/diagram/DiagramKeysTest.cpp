// DiagramKeysTest.cpp - what a double click opens and how the arrow and
// Delete keys edit a window's selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "diagram/DiagramDrawingTools.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramKeys.h"

namespace kyv {
namespace KYV_TEST_UID {

// Lays out objects, texts, buttons and hot areas in the shared form state, then sends double
// clicks, key presses and stacking commands to them and checks the result. The helpers append
// records to the form's lists and return references for setting the Selected or Locked flags that
// the handlers read. Selection and key state live in the fixture, so a later press in a test sees
// what an earlier one left. Tests that need a fresh or child window selection make their own.
class DiagramKeysTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static DiagramObjectRec& Object(PlotObjecttype kind, SmallRect r,
                                  std::int32_t window = 0) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->WindowNo = window;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  static DiagramTextRec& Text(SmallRect r, std::int32_t window = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theRect = r;
    t->WindowNo = window;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // Each hot area gets a window record of its own but no window number; these tests identify hot
  // areas by their place in the list.
  static HotAreaRec& HotArea(TRect r, std::int32_t in_window = 0) {
    auto a = std::make_unique<HotAreaRec>();
    a->theRect = r;
    a->inWindowNo = in_window;
    a->Enabled = true;
    a->theForm = std::make_unique<DiagramWindowRec>();
    Form().HotAreaList.push_back(std::move(a));
    return *Form().HotAreaList.back();
  }
  // Passes the fixture's own selection and key state, so successive presses act on one another's
  // results.
  DiagramKeyOutcome Press(DiagramKey key, std::int32_t step = 1,
                          bool run_mode = false, bool rich = false) {
    DiagramKeyPress k;
    k.key = key;
    k.step = step;
    k.run_mode = run_mode;
    k.rich_text_focus = rich;
    return DiagramKeyDown(sel_, keys_, k);
  }
  DiagramSelection sel_;
  DiagramKeyState keys_;
};

TEST_F(DiagramKeysTest, DoubleClickOpensTheDialogOfWhatLiesUnderIt) {
  // Each case lays out its own items in window 0 (or the child window 1).
  struct Case {
    const char* name;
    // A plain function pointer, which works because the lambdas below capture nothing.
    void (*build)(DiagramSelection&);
    Point32 at;
    bool ctrl_shift;
    std::int32_t window;
    DoubleClickOpens opens;
  };
  // Static, so the builders in the table can call it without capturing it.
  static const auto box = [](SmallRect r) -> DiagramObjectRec& {
    return Object(PlotObjecttype::PBox, r);
  };
  const Case cases[] = {
      {"member of a selected group",
       [](DiagramSelection&) {
         DiagramObjectRec& g = Object(PlotObjecttype::PGroup, {0, 0, 50, 50});
         DiagramObjectRec& m = box({10, 10, 40, 40});
         // The click lies on the member, but the group it belongs to is what opens.
         m.InGroup = &g;
         m.Selected = g.Selected = true;
       },
       {20, 20}, false, 0, DoubleClickOpens::GroupDialog},
      {"text over a rectangle",
       [](DiagramSelection&) {
         box({0, 0, 100, 100});
         // The point 20,20 lies in both items and the text takes the click.
         Text({10, 10, 60, 30});
       },
       {20, 20}, false, 0, DoubleClickOpens::TextDialog},
      {"line", [](DiagramSelection&) { Object(PlotObjecttype::PLine, {0, 0, 80, 0}); },
       {40, 0}, false, 0, DoubleClickOpens::LineDialog},
      {"vertical line widened like a horizontal one",
       [](DiagramSelection&) { Object(PlotObjecttype::PLine, {30, 0, 30, 80}); },
       {30, 40}, false, 0, DoubleClickOpens::LineDialog},
      {"polygon",
       [](DiagramSelection&) {
         DiagramObjectRec& p = Object(PlotObjecttype::PPolyBox, {0, 0, 40, 40});
         p.Selected = true;
       },
       {20, 20}, false, 0, DoubleClickOpens::PolyLineDialog},
      {"plot picture",
       [](DiagramSelection&) {
         DiagramObjectRec& p = Object(PlotObjecttype::PMeta, {0, 0, 40, 40});
         // Having a plot window number is what sets this picture apart; it opens as a plot
         // picture.
         p.DiagPlotWindowNo = 2;
         p.Selected = true;
       },
       {20, 20}, false, 0, DoubleClickOpens::PlotPicture},
      {"empty space of the main window", [](DiagramSelection&) {}, {200, 200},
       false, 0, DoubleClickOpens::WindowSize},
      {"empty space of a child window", [](DiagramSelection&) {}, {200, 200},
       false, 1, DoubleClickOpens::ChildMenu},
      {"hot area with Ctrl and Shift over an object",
       [](DiagramSelection&) {
         // The object under the cursor is even selected, yet with Ctrl and Shift held the hot area
         // comes first.
         box({0, 0, 100, 100}).Selected = true;
         HotArea({10, 10, 90, 90});
       },
       {50, 50}, true, 0, DoubleClickOpens::HotAreaDialog},
      {"selected texts elsewhere",
       [](DiagramSelection& s) {
         DiagramTextRec& t = Text({300, 300, 350, 320});
         t.Selected = true;
         // The click falls on empty space, where a window would otherwise open its size dialog or
         // menu; texts already selected elsewhere take precedence.
         s.FirstSelectedText = &t;
       },
       {20, 20}, false, 0, DoubleClickOpens::SelectedTexts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing destroys the records, so each case also starts with a new selection that cannot
    // point at one of them.
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    Form().HotAreaList.clear();
    DiagramSelection sel;
    sel.window_no = c.window;
    c.build(sel);
    const DoubleClickTarget t = DoubleClickAt(sel, c.at, c.ctrl_shift, false);
    EXPECT_EQ(t.opens, c.opens);
    // In run mode the same layout and point must open nothing.
    EXPECT_EQ(DoubleClickAt(sel, c.at, c.ctrl_shift, /*run_mode=*/true).opens,
              DoubleClickOpens::Nothing);
  }
}

// The point 70,70 lies in the box and in the circle's rectangle; the selected circle is chosen and
// the box must stay unselected.
TEST_F(DiagramKeysTest, DoubleClickOnOverlappingRectanglesTakesTheSelectedUpperOne) {
  DiagramObjectRec& lower = Object(PlotObjecttype::PBox, {0, 0, 100, 100});
  DiagramObjectRec& upper = Object(PlotObjecttype::PCircle, {50, 50, 150, 150});
  upper.Selected = true;  // by the first click of the double click
  const DoubleClickTarget t = DoubleClickAt(sel_, {70, 70}, false, false);
  EXPECT_EQ(t.opens, DoubleClickOpens::ShapeDialog);
  EXPECT_EQ(t.object, &upper);
  EXPECT_FALSE(lower.Selected);
  EXPECT_TRUE(sel_.IsDblClick);
  // The text double-clicked becomes the selected text.
  DiagramTextRec& text = Text({200, 0, 260, 20});
  // This point is clear of both shapes, and the click itself selects the text, which had not been
  // selected before.
  const DoubleClickTarget tt = DoubleClickAt(sel_, {210, 5}, false, false);
  EXPECT_EQ(tt.text, &text);
  EXPECT_EQ(sel_.SelectedText, &text);
  EXPECT_TRUE(text.Selected);
}

TEST_F(DiagramKeysTest, ArrowsMoveTheSelectionByTheStep) {
  DiagramObjectRec& box = Object(PlotObjecttype::PBox, {10, 10, 20, 20});
  DiagramObjectRec& locked = Object(PlotObjecttype::PBox, {30, 30, 40, 40});
  DiagramObjectRec& poly = Object(PlotObjecttype::PPolyLine, {0, 0, 10, 10});
  poly.Pts = {{0, 0}, {10, 10}};
  // The count is kept beside the list of points and has to match its size.
  poly.NPts = 2;
  DiagramTextRec& text = Text({50, 50, 60, 60});
  auto button = std::make_unique<TPlotButton>();
  button->Bounds = {100, 100, 20, 10};
  // The held position starts equal to the bounds; the loop checks that an arrow moves both.
  button->HoldLeft = 100;
  button->HoldTop = 100;
  // The reference is taken before ownership moves to the list; the button itself stays where it is
  // in memory.
  TPlotButton& b = *button;
  Form().ButtonList.push_back(std::move(button));

  // Run mode with nothing selected: nothing moves.
  EXPECT_FALSE(Press(DiagramKey::Right, 5, /*run_mode=*/true).repaint);
  EXPECT_EQ(box.theRect.Left, 10);

  box.Selected = locked.Selected = poly.Selected = text.Selected = true;
  // Locking holds the box in place but not the text, so the two are checked with opposite
  // expectations below.
  locked.Locked = text.Locked = true;  // a locked text moves all the same
  b.Selected = true;
  struct Case {
    DiagramKey key;
    std::int32_t step;
    std::int32_t dx, dy;
  };
  const Case cases[] = {{DiagramKey::Right, 5, 5, 0},
                        {DiagramKey::Down, 1, 0, 1},
                        {DiagramKey::Left, 1, -1, 0},
                        {DiagramKey::Up, 5, 0, -5}};
  // Running totals of the moves: x goes 5, 5, 4, 4 and y goes 0, 1, 1, -4, so the box ends at 14,
  // 6, 24, 16.
  std::int32_t x = 0, y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_TRUE(Press(c.key, c.step).repaint);
    x += c.dx;
    y += c.dy;
    // SmallRect holds 16-bit sides, and braces do not allow narrowing from 32 bits without the
    // casts.
    EXPECT_EQ(box.theRect, (SmallRect{static_cast<std::int16_t>(10 + x),
                                      static_cast<std::int16_t>(10 + y),
                                      static_cast<std::int16_t>(20 + x),
                                      static_cast<std::int16_t>(20 + y)}));
    EXPECT_EQ(locked.theRect.Left, 30);
    // A polyline has to move its points along with its rectangle, or the drawing and its outline
    // would part.
    EXPECT_EQ(poly.Pts[1].X, 10 + x);
    EXPECT_EQ(poly.theRect.Top, y);
    EXPECT_EQ(text.theRect.Left, 50 + x);
    EXPECT_EQ(b.Bounds.Left, 100 + x);
    EXPECT_EQ(b.HoldTop, 100 + y);
  }
}

TEST_F(DiagramKeysTest, RichTextFocusKeepsDeleteAndArrowsForTheText) {
  DiagramObjectRec& rtf = Object(PlotObjecttype::PRTF, {0, 0, 100, 50});
  rtf.Selected = true;
  // Left unhandled, the key can go on to the rich text; the object must be neither deleted nor
  // moved while the text has the focus.
  const DiagramKeyOutcome del = Press(DiagramKey::Delete, 1, false, /*rich=*/true);
  EXPECT_FALSE(del.handled);
  EXPECT_FALSE(del.delete_selection);
  Press(DiagramKey::Right, 1, false, /*rich=*/true);
  EXPECT_EQ(rtf.theRect.Left, 0);
  // The outcome is just a request to delete: the object is still in the list and is used again
  // below.
  EXPECT_TRUE(Press(DiagramKey::Delete).delete_selection);
  rtf.Selected = false;
  const DiagramKeyOutcome none = Press(DiagramKey::Delete);
  EXPECT_TRUE(none.handled);  // consumed, nothing to remove
  EXPECT_FALSE(none.delete_selection);
}

TEST_F(DiagramKeysTest, CtrlShiftArrowsMoveTheHotAreaUnderTheCursor) {
  // Nothing is selected in this test; the cursor alone decides which hot area moves.
  HotArea({10, 10, 50, 50});
  HotArea({100, 100, 150, 150});
  DiagramKeyPress k;
  k.key = DiagramKey::Right;
  k.ctrl = k.shift = true;
  k.step = 5;
  k.cursor = {120, 120};
  k.now_ms = 1000;
  EXPECT_TRUE(DiagramKeyDown(sel_, keys_, k).show_hot_areas);
  EXPECT_EQ(Form().HotAreaList[1]->theRect.Left, 105);
  // Hot areas are numbered from 1 here, so 2 is the second in the list.
  EXPECT_EQ(keys_.LastHA, 2);
  // A repeat within 100 ms keeps the hot area though the cursor left it.
  k.cursor = {20, 20};
  // 50 ms after the first press, so the second hot area moves on from 105 to 106 with the cursor
  // over the first.
  k.now_ms = 1050;
  k.step = 1;
  (void)DiagramKeyDown(sel_, keys_, k);
  EXPECT_EQ(Form().HotAreaList[1]->theRect.Left, 106);
  // 250 ms after the last press the hold has run out, and the hot area under the cursor is looked
  // up again: the first moves from 10 to 11.
  k.now_ms = 1300;
  (void)DiagramKeyDown(sel_, keys_, k);
  EXPECT_EQ(Form().HotAreaList[0]->theRect.Left, 11);
  EXPECT_EQ(Form().HotAreaList[1]->theRect.Left, 106);
}

TEST_F(DiagramKeysTest, FourRotatesGiveTheAngleBack) {
  DiagramObjectRec& pic = Object(PlotObjecttype::PMeta, {0, 0, 10, 10});
  // One byte of content, so that the picture is not empty when it is turned.
  pic.aMeta = {1};
  DiagramSelection sel;
  sel.SelectedObjectPtr = &pic;
  // The angle has to wrap at a full turn: a start of 270 must come back as 270 and not as 630.
  for (const std::int32_t start : {0, 90, 270}) {
    SCOPED_TRACE(start);
    pic.Angle = start;
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(RotateDiagramPicture(sel));
    EXPECT_EQ(pic.Angle, start);
  }
}

// Texts of all windows share one list whose order is the stacking order. To the front means the
// end of that whole list, past the main window's text too, not just past the last text of the
// child window.
TEST_F(DiagramKeysTest, ChildWindowTextToFrontGoesToTheEndOfTheSharedList) {
  Text({0, 0, 1, 1}, 1);
  DiagramTextRec& t = Text({0, 0, 2, 2}, 1);
  Text({0, 0, 3, 3}, 0);  // the main window's, last
  // The flag on the text marks what is to move; the selection passed in carries just the window
  // number.
  t.Selected = true;
  DiagramSelection sel;
  sel.window_no = 1;
  ASSERT_TRUE(MoveInStack(sel, StackingMove::ToFront));
  EXPECT_EQ(Form().TextList.back().get(), &t);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
