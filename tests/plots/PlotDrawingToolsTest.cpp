// PlotDrawingToolsTest.cpp - the drawing tool bar's commands and the
// pop-up menu's Properties on the mouse model: which dialog or tool each
// one starts, and the undo copy each takes first.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PlotMouseFixture.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotDrawingTools.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the drawing tool commands on the fixture's form and mouse model and compares the returned
// PlotToolStep with the selection, undo kind and rectangles left behind. The form and plot are
// shared state, so table rows rebuild their items with FreshItems, select them in the order that
// decides the reference item, and then issue the command. Rectangles are copied before a command,
// and after a change to the plot doUndo must bring back that copy.
class PlotDrawingToolsTest : public PlotMouseTest {
 protected:
  // Objects of the given kinds at distinct places; texts likewise.
  void MakeItems(const std::vector<PlotObjecttype>& objects,
                 std::int32_t texts) {
    // Text k spans 120 + 40k to 150 + 40k, so text 1 lies at 160..190. The rectangles differ,
    // which lets comparisons by rectangle notice a missing or moved text.
    for (std::int16_t k = 0; k < texts; ++k)
      AddText({static_cast<std::int16_t>(120 + 40 * k), 70,
               static_cast<std::int16_t>(150 + 40 * k), 85});
    std::int16_t k = 0;
    for (PlotObjecttype type : objects) {
      // The counter steps on here, ahead of the continue below, so objects of other kinds take up
      // a place too: 150..190, then 210..250.
      const auto left = static_cast<std::int16_t>(150 + 60 * k++);
      PlotObjectRec& o = AddObject(type, {left, 200, static_cast<std::int16_t>(left + 40), 240});
      if (type != PlotObjecttype::PPolyLine) continue;
      o.Pts = {{left, 200}, {static_cast<std::int16_t>(left + 40), 240}};
      o.NPts = 2;
      // Padding comes after the assignment, which leaves just two entries; NPts still says that
      // two points are in use.
      o.Pts.resize(kPolyLinePoints);
    }
  }
  // Only the given items, none selected, no undo copy.
  void FreshItems(const std::vector<PlotObjecttype>& objects,
                  std::int32_t texts) {
    Plot().PlotTextList.clear();
    Plot().PlotObjectList.clear();
    UnselectAll(Form());
    // Clearing the undo state here means that an UndoType seen later comes from the command under
    // test and not from the previous row.
    ClearUndo(Form());
    MakeItems(objects, texts);
  }
  // The first item selected is the reference item.
  static void SelectObject(std::int32_t i) {
    Plot().PlotObjectList.at(static_cast<std::size_t>(i))->Selected = true;
    Form().SelectedObjectNo = i;
    // A reference already set is kept, while SelectedObjectNo moves on with each call.
    // SelectText(0) followed by SelectObject(1) leaves FirstSelected 0 with type PText. An index
    // outside the list makes at() throw.
    if (Form().Shown.FirstSelected >= 0) return;
    Form().Shown.FirstSelected = i;
    Form().Shown.FirstSelectedType = PSelectType::PObject;
  }
  static void SelectText(std::int32_t i) {
    Plot().PlotTextList.at(static_cast<std::size_t>(i))->Selected = true;
    Form().Shown.SelectedTextNo = i;
    if (Form().Shown.FirstSelected >= 0) return;
    Form().Shown.FirstSelected = i;
    Form().Shown.FirstSelectedType = PSelectType::PText;
  }
  // Returns copies of the rectangles, so a list taken before a command keeps its values when the
  // plot changes.
  static std::vector<SmallRect> ObjectRects() {
    std::vector<SmallRect> r;
    for (const auto& o : Plot().PlotObjectList) r.push_back(o->theRect);
    return r;
  }
  static std::vector<SmallRect> TextRects() {
    std::vector<SmallRect> r;
    for (const auto& t : Plot().PlotTextList) r.push_back(t->theRect);
    return r;
  }
};

TEST_F(PlotDrawingToolsTest, TextToolEditsTwoOrMoreSelectedTextsElseStartsANewOne) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> selected;
    PlotToolStep step;
    std::int32_t left_selected;
    std::int32_t first;  // FirstSelectedText (the last selected) when editing
  };
  const Case cases[] = {
      {"none selected", {}, PlotToolStep::NewText, 0, -1},
      {"one selected is not edited here", {1}, PlotToolStep::NewText, 0, -1},
      {"two selected open together", {0, 1}, PlotToolStep::EditTexts, 2, 1},
      {"three selected", {0, 1, 2}, PlotToolStep::EditTexts, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshItems({}, 3);
    for (std::int32_t i : c.selected) SelectText(i);
    // The cross hairs are put down first so that the NewText rows can show that the click releases
    // them.
    mouse_->CrossHairsButtonClick(true);
    EXPECT_EQ(TextToolClick(Form(), *mouse_), c.step);
    EXPECT_EQ(NTextItemsSelected(Form()), c.left_selected);
    // The undo copy is expected for both outcomes, before it is known whether a dialog will change
    // anything.
    EXPECT_EQ(Form().Shown.UndoType, kUPlotText);
    if (c.step == PlotToolStep::NewText) {
      EXPECT_FALSE(mouse_->CrossHairsDown());
      continue;
    }
    EXPECT_EQ(Form().Shown.FirstSelectedText, c.first);
  }
  // The dialog's new text goes again with one undo.
  UnselectAll(Form());
  // The three texts of the last row are still in the plot. AddText plays the part of the dialog
  // with a fourth, and undo must leave the three.
  const std::vector<SmallRect> before = TextRects();
  ASSERT_EQ(TextToolClick(Form(), *mouse_), PlotToolStep::NewText);
  AddText({300, 300, 340, 315});
  doUndo(Form());
  EXPECT_EQ(TextRects(), before);
}

TEST_F(PlotDrawingToolsTest, ShapeToolOpensTheSelectedObjectOfItsKindElseDraws) {
  using T = PlotObjecttype;
  struct Case {
    const char* name;
    T selected;
    bool reference_is_text;  // a text was selected first
    T tool;
    PlotToolStep step;
  };
  const Case cases[] = {
      {"box with the rectangle tool", T::PBox, false, T::PBox,
       PlotToolStep::BoxProperties},
      {"ellipse with the ellipse tool", T::PCircle, false, T::PCircle,
       PlotToolStep::BoxProperties},
      {"line with the line tool", T::PLine, false, T::PLine,
       PlotToolStep::LineProperties},
      {"box with the line tool", T::PBox, false, T::PLine,
       PlotToolStep::Drawing},
      {"box with the ellipse tool", T::PBox, false, T::PCircle,
       PlotToolStep::Drawing},
      {"box after a text", T::PBox, true, T::PBox, PlotToolStep::Drawing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mouse model lives on from row to row, so it is cancelled before the check for
    // PlotTool::None below.
    mouse_->Cancel();
    // Object 0 is a line that stays unselected, so a tool that looked at the first object rather
    // than the selected one would fail. The object under test is number 1.
    FreshItems({T::PLine, c.selected}, 1);
    // Selecting the text first makes it the reference item. The box is then selected as well, yet
    // the rectangle tool starts a drawing instead of opening it.
    if (c.reference_is_text) SelectText(0);
    SelectObject(1);
    const std::vector<SmallRect> before = ObjectRects();
    EXPECT_EQ(ShapeToolClick(Form(), *mouse_, c.tool), c.step);
    if (c.step != PlotToolStep::Drawing) {
      EXPECT_EQ(mouse_->Tool(), PlotTool::None);
      EXPECT_EQ(ObjectRects(), before);
      EXPECT_TRUE(Plot().PlotObjectList[1]->Selected);
      continue;
    }
    EXPECT_EQ(NTextItemsSelected(Form()) + NObjectItemsSelected(Form()), 0);
    EXPECT_EQ(Form().Shown.UndoType, kUPlotObjects);
    // The drag runs after the click has taken its undo copy. It adds object 2 with the tool's
    // kind, and one undo goes back to the two objects in `before`.
    Drag({300, 100}, {360, 150});
    ASSERT_EQ(Plot().PlotObjectList.size(), 3u);
    EXPECT_EQ(Plot().PlotObjectList[2]->ObjectType, c.tool);
    EXPECT_EQ(Plot().PlotObjectList[2]->theRect, (SmallRect{300, 100, 360, 150}));
    doUndo(Form());
    EXPECT_EQ(ObjectRects(), before);
  }
}

TEST_F(PlotDrawingToolsTest, PolylineButtonOpensASelectedPolylineElseEnters) {
  MakeItems({PlotObjecttype::PPolyLine, PlotObjecttype::PBox}, 0);
  SelectObject(0);
  EXPECT_EQ(PolylineButtonClick(Form(), *mouse_, /*isPolyLine=*/false),
            PlotToolStep::PolyLineProperties);
  EXPECT_EQ(mouse_->Tool(), PlotTool::None);
  // Without this the polyline would remain the reference item, because SelectObject does not
  // replace one that is set.
  UnselectAll(Form());
  SelectObject(1);
  const std::vector<SmallRect> before = ObjectRects();
  ASSERT_EQ(PolylineButtonClick(Form(), *mouse_, /*isPolyLine=*/false),
            PlotToolStep::Drawing);
  EXPECT_EQ(mouse_->Tool(), PlotTool::Polygon);
  EXPECT_EQ(NObjectItemsSelected(Form()), 0);
  // The fourth click is one pixel right of and below the first. It ends the polygon, and the
  // finished object counts four points.
  for (const Point32 p : {Point32{200, 100}, Point32{300, 100},
                          Point32{300, 200}, Point32{201, 101}}) {
    mouse_->Move(At(p.X, p.Y));
    mouse_->Press(At(p.X, p.Y));
    mouse_->Release(At(p.X, p.Y));
  }
  ASSERT_EQ(Plot().PlotObjectList.size(), 3u);
  EXPECT_EQ(Plot().PlotObjectList[2]->NPts, 4);
  EXPECT_EQ(Form().Shown.UndoType, kUPlotObjects);
  doUndo(Form());
  EXPECT_EQ(ObjectRects(), before);
}

TEST_F(PlotDrawingToolsTest, AlignNeedsAReferenceAndTakesTextsAndObjectsFirst) {
  MakeItems({PlotObjecttype::PBox, PlotObjecttype::PCircle}, 2);
  // The flags are set directly, bypassing SelectText and SelectObject, so two items are selected
  // but there is no reference item. Align must then refuse and take no undo copy.
  Plot().PlotTextList[0]->Selected = true;
  Plot().PlotObjectList[1]->Selected = true;
  EXPECT_EQ(AlignButtonClick(Form()), PlotToolStep::None);
  EXPECT_EQ(Form().Shown.UndoType, 0);
  SelectObject(0);
  const std::vector<SmallRect> objects = ObjectRects();
  const std::vector<SmallRect> texts = TextRects();
  ASSERT_EQ(AlignButtonClick(Form()), PlotToolStep::AlignDialog);
  EXPECT_EQ(Form().Shown.UndoType, kUPlotText | kUPlotObjects);
  // Text 0, object 1 and now the reference object 0 make three.
  EXPECT_EQ(AlignDialogPreselect(Form()).NSelected, 3);
  DoAlign(Form(), kAlignHigh, kAlignLow);
  // Both lists have to change here, otherwise the comparisons after undo would pass without
  // proving anything.
  ASSERT_NE(TextRects(), texts);
  ASSERT_NE(ObjectRects(), objects);
  doUndo(Form());
  EXPECT_EQ(TextRects(), texts);
  EXPECT_EQ(ObjectRects(), objects);
}

TEST_F(PlotDrawingToolsTest, PropertiesOpensTheDialogOfTheSelectedKind) {
  using T = PlotObjecttype;
  struct Case {
    const char* name;
    bool text;
    T object;
    bool right_click;
    PlotToolStep step;
    bool dbl_click_after;
  };
  const Case cases[] = {
      {"a text before an object", true, T::PBox, false,
       PlotToolStep::EditTexts, false},
      {"line", false, T::PLine, false, PlotToolStep::LineProperties, false},
      {"rectangle", false, T::PBox, false, PlotToolStep::BoxProperties, false},
      {"ellipse", false, T::PCircle, false, PlotToolStep::BoxProperties,
       false},
      {"picture", false, T::PMeta, false, PlotToolStep::BoxProperties, false},
      {"polyline from the menu", false, T::PPolyLine, false,
       PlotToolStep::PolyLineProperties, true},
      {"polyline from a right click", false, T::PPolyLine, true,
       PlotToolStep::PolyLineProperties, false},
      {"a rich text box has none", false, T::PRTF, false, PlotToolStep::None,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshItems({c.object}, 1);
    SelectObject(0);
    // The text is selected after the object, so the object is the reference item; the text's
    // dialog is expected all the same.
    if (c.text) SelectText(0);
    Form().isRightMouseClick = c.right_click;
    // Reset for each row so that the flag read below was set by this call. A polyline sets it from
    // the menu but not after a right click.
    Form().IsDblClick = false;
    EXPECT_EQ(PropertiesClick(Form()), c.step);
    EXPECT_EQ(Form().IsDblClick, c.dbl_click_after);
    // The polyline rows lose their object selection; the other rows keep it, even the rich text
    // box, which opens nothing.
    const bool cleared = c.object == T::PPolyLine;
    EXPECT_EQ(NObjectItemsSelected(Form()) == 0, cleared);
  }
  UnselectAll(Form());
  EXPECT_EQ(PropertiesClick(Form()), PlotToolStep::None);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
