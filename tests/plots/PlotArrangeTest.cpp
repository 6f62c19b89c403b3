// PlotArrangeTest.cpp - alignment and equal spacing of selected items,
// the stacking order within each list, and adding and deleting the points
// of a polyline.
#include "plots/edit/PlotArrange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/errors/Messages.h"
#include "plots/edit/PlotSelection.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the edits that rearrange items on a plot: aligning and spacing, stacking order, the
// object menu's choice of target, and adding or deleting polyline points. The helpers build
// selected objects, and SetItems replaces the contents of plot 0 with copies of them, numbered so
// that they can be recognised after a move. A test then sets the reference item or the selected
// index on the shared form, calls the edit and compares rectangles, order or points. Those form
// fields are not reset by SetItems, so each test sets the ones its edit depends on.
PlotObjectRec Obj(PlotObjecttype type, SmallRect r, bool locked = false) {
  PlotObjectRec o;
  o.ObjectType = type;
  o.theRect = r;
  o.Selected = true;
  o.Locked = locked;
  return o;
}
// The box comes out selected; a test that wants it unselected has to clear the flag or pass false
// to SetItems.
PlotObjectRec Box(SmallRect r, bool locked = false) {
  return Obj(PlotObjecttype::PBox, r, locked);
}
// NPts is read before the vector is moved from, since its size cannot be relied on afterwards. The
// points are then padded to the fixed length kPolyLinePoints, so only the first NPts are real. The
// bounds come last because they depend on both.
PlotObjectRec Poly(std::vector<PlotPoint> pts) {
  PlotObjectRec o = Obj(PlotObjecttype::PPolyLine, {});
  o.NPts = static_cast<std::int32_t>(pts.size());
  o.Pts = std::move(pts);
  o.Pts.resize(kPolyLinePoints);
  PolyLineBounds(o);
  return o;
}
// Leaves out the padding after NPts, so that a comparison sees only real points.
std::vector<PlotPoint> PointsOf(const PlotObjectRec& o) {
  return {o.Pts.begin(), o.Pts.begin() + o.NPts};
}

// Gives every test one empty plot, shown as tab 0, with a plot area of known size. Tests reach it
// through Plot(), which is always the first plot in the list.
class PlotArrangeTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    AppendNewPlot(PlotFormState());
    Form().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    // The plot area spans 100..500 across and 50..350 down.
    Form().Shown.H0 = 100;
    Form().Shown.HMax = 500;
    // Vertical positions grow downward, so VMax, the top of the area, is the smaller number. The
    // centre used by the plot centring cases is (100 + 500) / 2 = 300 across and (50 + 350) / 2 =
    // 200 down.
    Form().Shown.VMax = 50;
    Form().Shown.V0 = 350;
  }
  static PlotFormRec& Form() { return PlotFormState(); }
  static MultiplePlotRec& Plot() { return *Form().PlotList.at(0); }
  // Clears both lists first, so references to earlier items are dead after a call. Passing false
  // unselects everything; passing true selects all texts but keeps each object's own flag.
  static void SetItems(const std::vector<SmallRect>& texts,
                       const std::vector<PlotObjectRec>& objects,
                       bool selected = true) {
    Plot().PlotTextList.clear();
    Plot().PlotObjectList.clear();
    int k = 0;
    for (const SmallRect& r : texts) {
      auto t = std::make_unique<PlotTextRec>();
      t->theText.assign(1, 't');
      // The digit after the t is the text's original position, which the stacking test reads back
      // to learn the new order.
      t->theText += std::to_string(k++);
      t->theRect = r;
      t->Selected = selected;
      Plot().PlotTextList.push_back(std::move(t));
    }
    k = 0;
    for (const PlotObjectRec& o : objects) {
      auto p = std::make_unique<PlotObjectRec>(o);
      // LineNo serves as the object's identity tag here and overwrites whatever the helper object
      // carried.
      p->LineNo = k++;
      p->Selected = selected && o.Selected;
      Plot().PlotObjectList.push_back(std::move(p));
    }
  }
  // Names the item the others are aligned to; pNone with -1 stands for no reference.
  static void Reference(PSelectType type, std::int32_t index) {
    Form().Shown.FirstSelectedType = type;
    Form().Shown.FirstSelected = index;
  }
};

// --------------------------------------------------------------- DoAlign

TEST_F(PlotArrangeTest, AlignMovesSelectedItemsByEachChoice) {
  // One call of DoAlign with a horizontal and a vertical choice. The two after lists are in the
  // same order as the input and must name every item, including those expected to stay put.
  struct AlignCase {
    const char* name;
    std::vector<SmallRect> texts;
    std::vector<PlotObjectRec> objects;
    PSelectType ref_type;
    std::int32_t ref;
    int h, v;
    std::vector<SmallRect> texts_after;
    std::vector<SmallRect> objects_after;
    std::vector<PlotPoint> poly_after;  // of the one polyline, if any
  };
  // Rectangles read left, top, right, bottom. This one is 40 wide and 20 high with its centre at
  // (30, 20), which gives the expected centred positions below.
  const SmallRect ref{10, 10, 50, 30};
  const PlotObjectRec tall = Box({100, 0, 160, 60});
  // Alignment shifts an item without resizing it: for right sides, tall moves by 50 - 160 = -110
  // and becomes -10 to 50. Equal spacing puts the left edges at even steps from the smallest left
  // to the left of the widest item. With lefts 0, 50 and 100 and the widest at 50, the step is 50
  // / 2 = 25, giving 0, 25 and 50. When the widest item already starts at the smallest edge the
  // step is 0. Locked objects resist alignment and centring but not spacing. Plot centring moves
  // the reference too.
  const std::vector<AlignCase> cases = {
      {"left sides of a line drawn right to left keep its direction",
       {},
       {Box(ref), Obj(PlotObjecttype::PLine, {200, 40, 120, 80})},
       PSelectType::PObject, 0, kAlignLow, kAlignNoChange, {},
       {ref, {90, 40, 10, 80}}, {}},
      {"right sides", {}, {Box(ref), tall}, PSelectType::PObject, 0,
       kAlignHigh, kAlignNoChange, {}, {ref, {-10, 0, 50, 60}}, {}},
      {"centres across", {}, {Box(ref), tall}, PSelectType::PObject, 0,
       kAlignCentre, kAlignNoChange, {}, {ref, {0, 0, 60, 60}}, {}},
      {"tops", {}, {Box(ref), tall}, PSelectType::PObject, 0,
       kAlignNoChange, kAlignLow, {}, {ref, {100, 10, 160, 70}}, {}},
      {"bottoms", {}, {Box(ref), tall}, PSelectType::PObject, 0,
       kAlignNoChange, kAlignHigh, {}, {ref, {100, -30, 160, 30}}, {}},
      {"centres down, on a reference text", {ref}, {tall},
       PSelectType::PText, 0, kAlignNoChange, kAlignCentre, {ref},
       {{100, -10, 160, 50}}, {}},
      {"a locked object stays under left sides",
       {}, {Box(ref), Box({100, 0, 160, 60}, true), Box({200, 0, 260, 60})},
       PSelectType::PObject, 0, kAlignLow, kAlignNoChange, {},
       {ref, {100, 0, 160, 60}, {10, 0, 70, 60}}, {}},
      {"a locked object stays under right sides and bottoms",
       {}, {Box(ref), Box({100, 0, 160, 60}, true), Box({200, 0, 260, 60})},
       PSelectType::PObject, 0, kAlignHigh, kAlignHigh, {},
       {ref, {100, 0, 160, 60}, {-10, -30, 50, 30}}, {}},
      {"a locked object stays under centres",
       {}, {Box(ref), Box({100, 0, 160, 60}, true), Box({200, 0, 260, 60})},
       PSelectType::PObject, 0, kAlignCentre, kAlignNoChange, {},
       {ref, {100, 0, 160, 60}, {0, 0, 60, 60}}, {}},
      {"a locked object stays under centring on the plot area",
       {}, {Box(ref), Box({100, 0, 160, 60}, true), Box({200, 0, 260, 60})},
       PSelectType::PObject, 0, kAlignPlotCentre, kAlignPlotCentre, {},
       {{280, 190, 320, 210}, {100, 0, 160, 60}, {270, 170, 330, 230}}, {}},
      {"space equally: three items up to the left of the widest",
       {{0, 0, 20, 10}}, {Box({50, 0, 400, 10}), Poly({{100, 0}, {120, 20}})},
       PSelectType::PText, 0, kAlignSpaceEqually, kAlignNoChange,
       {{0, 0, 20, 10}}, {{25, 0, 375, 10}, {50, 0, 70, 20}},
       {{50, 0}, {70, 20}}},
      {"space equally moves a locked object and a polyline's points",
       {{0, 0, 20, 10}},
       {Poly({{40, 0}, {70, 40}, {50, 80}}), Box({90, 100, 110, 120}, true),
        Box({300, 0, 400, 20})},
       PSelectType::pNone, -1, kAlignSpaceEqually, kAlignNoChange,
       {{0, 0, 20, 10}},
       {{100, 0, 130, 80}, {200, 100, 220, 120}, {300, 0, 400, 20}},
       {{100, 0}, {130, 40}, {110, 80}}},
      {"space equally down with no room puts every top together",
       {{0, 0, 20, 10}, {0, 40, 20, 50}}, {Box({30, 0, 50, 100})},
       PSelectType::pNone, -1, kAlignNoChange, kAlignSpaceEqually,
       {{0, 0, 20, 10}, {0, 0, 20, 10}}, {{30, 0, 50, 100}}, {}},
      {"centre of the X axis for one horizontal text", {ref}, {},
       PSelectType::PText, 0, kAlignPlotCentre, kAlignNoChange,
       {{280, 10, 320, 30}}, {}, {}},
      {"choices 1-3 without a reference move nothing", {{0, 0, 20, 10}},
       {tall}, PSelectType::pNone, -1, kAlignCentre, kAlignLow,
       {{0, 0, 20, 10}}, {{100, 0, 160, 60}}, {}},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetItems(c.texts, c.objects);
    // Set for every case, since the reference from the previous one would otherwise remain on the
    // form.
    Reference(c.ref_type, c.ref);
    DoAlign(Form(), c.h, c.v);
    // A wrong size has to stop the test here, because the loop below indexes the list by the
    // expected count.
    ASSERT_EQ(Plot().PlotTextList.size(), c.texts_after.size());
    for (std::size_t i = 0; i < c.texts_after.size(); ++i)
      EXPECT_EQ(Plot().PlotTextList[i]->theRect, c.texts_after[i]) << i;
    ASSERT_EQ(Plot().PlotObjectList.size(), c.objects_after.size());
    for (std::size_t i = 0; i < c.objects_after.size(); ++i) {
      const PlotObjectRec& o = *Plot().PlotObjectList[i];
      EXPECT_EQ(o.theRect, c.objects_after[i]) << i;
      // A polyline is stored both as a rectangle and as points, and both must shift by the same
      // amount or the bounds would no longer fit the drawing.
      if (o.ObjectType == PlotObjecttype::PPolyLine) {
        EXPECT_EQ(PointsOf(o), c.poly_after);
      }
    }
  }
}

TEST_F(PlotArrangeTest, UnselectedItemsNeverMove) {
  SetItems({{0, 0, 20, 10}}, {Box({100, 0, 160, 60})}, false);
  // This box keeps the selected flag from its helper, so it is the one selected item and, at index
  // 1, the reference. If selection were ignored, the text would move to {10, 10, 30, 20}.
  Plot().PlotObjectList.push_back(
      std::make_unique<PlotObjectRec>(Box({10, 10, 50, 30})));
  Reference(PSelectType::PObject, 1);
  DoAlign(Form(), kAlignLow, kAlignLow);
  EXPECT_EQ(Plot().PlotTextList[0]->theRect, (SmallRect{0, 0, 20, 10}));
  EXPECT_EQ(Plot().PlotObjectList[0]->theRect, (SmallRect{100, 0, 160, 60}));
}

TEST_F(PlotArrangeTest, DialogPreselectsCentringForOneText) {
  struct PreCase {
    OrientationType orientation;
    bool second_item;
    AlignPreselect expected;
  };
  // A lone horizontal text preselects centring across, a lone vertical one centring down, and an
  // inclined one neither. The last case adds a selected object, which raises the count to 2 and
  // turns the preselection off, so both lists are counted.
  const std::vector<PreCase> cases = {
      {OrientationType::Horizontal, false, {1, true, false}},
      {OrientationType::Vertical, false, {1, false, true}},
      {OrientationType::Inclined, false, {1, false, false}},
      {OrientationType::Horizontal, true, {2, false, false}},
  };
  for (const PreCase& c : cases) {
    SetItems({{0, 0, 20, 10}}, {});
    Plot().PlotTextList[0]->Orientation = c.orientation;
    if (c.second_item)
      Plot().PlotObjectList.push_back(
          std::make_unique<PlotObjectRec>(Box({0, 0, 5, 5})));
    const AlignPreselect p = AlignDialogPreselect(Form());
    EXPECT_EQ(p.NSelected, c.expected.NSelected);
    EXPECT_EQ(p.CenterX, c.expected.CenterX);
    EXPECT_EQ(p.CenterY, c.expected.CenterY);
  }
}

// -------------------------------------------------------------- stacking

TEST_F(PlotArrangeTest, StackingMovesWithinItsOwnList) {
  struct StackCase {
    bool text;  // the selected item is a text, else an object
    std::int32_t selected;
    StackMove how;
    std::string order;  // of the list acted on, afterwards
    bool moved;
  };
  // The end of a list is its front. Moving object 0 forward swaps it with its neighbour and gives
  // 102, while moving it to the front gives 120. An item already at the end it is sent towards
  // stays there, and the result is false.
  const std::vector<StackCase> cases = {
      {false, 0, StackMove::Forward, "102", true},
      {false, 0, StackMove::ToFront, "120", true},
      {false, 2, StackMove::ToFront, "012", false},
      {false, 2, StackMove::Forward, "012", false},
      {false, 2, StackMove::Backward, "021", true},
      {false, 2, StackMove::ToBack, "201", true},
      {false, 0, StackMove::ToBack, "012", false},
      {true, 1, StackMove::ToFront, "021", true},
      {true, 1, StackMove::ToBack, "102", true},
      {true, 0, StackMove::Backward, "012", false},
  };
  // Reads the original positions in their present order by dropping the leading t of each text.
  const auto text_order = [] {
    std::string s;
    for (const auto& t : Plot().PlotTextList) s += t->theText.substr(1);
    return s;
  };
  const auto object_order = [] {
    std::string s;
    for (const auto& o : Plot().PlotObjectList) s += std::to_string(o->LineNo);
    return s;
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << c.selected);
    // Everything starts unselected because a move needs exactly one selected item; the branch
    // below then marks it and stores its index in the field for its kind.
    SetItems({{}, {}, {}}, {Box({}), Box({}), Box({})}, false);
    if (c.text) {
      Plot().PlotTextList[c.selected]->Selected = true;
      Form().Shown.SelectedTextNo = c.selected;
    } else {
      Plot().PlotObjectList[c.selected]->Selected = true;
      Form().SelectedObjectNo = c.selected;
    }
    EXPECT_EQ(MoveInStack(Form(), c.how), c.moved);
    // The list that was not acted on must still read 012, so a move may not spill over from texts
    // to objects or back.
    EXPECT_EQ(text_order(), c.text ? c.order : "012");
    EXPECT_EQ(object_order(), c.text ? "012" : c.order);
    // The selection follows the item it names.
    const bool still_selected =
        c.text ? Plot().PlotTextList.at(static_cast<std::size_t>(
                                            Form().Shown.SelectedTextNo))
                     ->Selected
               : Plot().PlotObjectList.at(static_cast<std::size_t>(
                                              Form().SelectedObjectNo))
                     ->Selected;
    // Only one item is selected, so this holds only if the stored index moved along with it. After
    // object 0 goes forward, for example, SelectedObjectNo has to be 1.
    EXPECT_TRUE(still_selected);
  }
}

// Four items are selected across the two lists, so the move is refused and the first item of each
// list keeps its place.
TEST_F(PlotArrangeTest, StackingNeedsExactlyOneItem) {
  SetItems({{}, {}}, {Box({}), Box({})});  // everything selected
  EXPECT_FALSE(MoveInStack(Form(), StackMove::ToFront));
  EXPECT_EQ(Plot().PlotObjectList[0]->LineNo, 0);
  EXPECT_EQ(Plot().PlotTextList[0]->theText, "t0");
}

// ------------------------------------------------------- the pop-up menu

TEST_F(PlotArrangeTest, ObjectMenuActsOnTheObjectUnderThePointer) {
  // Not selected: it becomes the only selection and the reference.
  SetItems({{0, 0, 20, 10}}, {Box({}), Box({}), Box({})});
  // The other three items stay selected and the reference is a text, so the checks below show that
  // the old selection is dropped and the reference replaced.
  Plot().PlotObjectList[1]->Selected = false;
  Reference(PSelectType::PText, 0);
  ASSERT_EQ(ObjectMenuTarget(Form(), 1), Plot().PlotObjectList[1].get());
  EXPECT_EQ(NTextItemsSelected(Form()), 0);
  EXPECT_EQ(NObjectItemsSelected(Form()), 1);
  EXPECT_TRUE(Plot().PlotObjectList[1]->Selected);
  EXPECT_EQ(Form().SelectedObjectNo, 1);
  EXPECT_EQ(Form().Shown.FirstSelectedType, PSelectType::PObject);
  EXPECT_EQ(Form().Shown.FirstSelected, 1);
  // Selected already: the selection and its reference stay.
  SetItems({{0, 0, 20, 10}}, {Box({}), Box({}), Box({})});
  Reference(PSelectType::PText, 0);
  ASSERT_EQ(ObjectMenuTarget(Form(), 2), Plot().PlotObjectList[2].get());
  // One text and three objects remain selected. Only SelectedObjectNo follows the pointer; the
  // reference is still the text.
  EXPECT_EQ(NTextItemsSelected(Form()) + NObjectItemsSelected(Form()), 4);
  EXPECT_EQ(Form().SelectedObjectNo, 2);
  EXPECT_EQ(Form().Shown.FirstSelectedType, PSelectType::PText);
  // The indexes just below and just above the list of three give null and leave SelectedObjectNo
  // at its last valid value.
  for (const std::int32_t index : {-1, 3}) {
    EXPECT_EQ(ObjectMenuTarget(Form(), index), nullptr) << index;
    EXPECT_EQ(Form().SelectedObjectNo, 2);
  }
}

// ------------------------------------------------------- polyline points

TEST_F(PlotArrangeTest, AddAndDeletePointOnTheSelectedPolyline) {
  // selected_pt counts from 1, and 0 means that no point is selected.
  struct PointCase {
    const char* name;
    bool add;
    std::vector<PlotPoint> pts;
    std::int32_t selected_pt;
    std::vector<PlotPoint> after;
    bool changed;
  };
  const std::vector<PlotPoint> three = {{0, 0}, {100, 50}, {200, 0}};
  // The new point goes halfway along the segment that ends at the selected point, shifted by 10
  // each way. For point 3 that is (100 + 200) / 2 + 10 = 160 and (50 + 0) / 2 + 10 = 35. Point 1
  // has no segment before it and uses the one after, so it gives the same result as point 2. For
  // -5 and 0 the half is -2, not -3, hence 8.
  const std::vector<PointCase> cases = {
      {"add with point 2 of 3", true, three, 2,
       {{0, 0}, {60, 35}, {100, 50}, {200, 0}}, true},
      {"add with point 1", true, three, 1,
       {{0, 0}, {60, 35}, {100, 50}, {200, 0}}, true},
      {"add with point 3", true, three, 3,
       {{0, 0}, {100, 50}, {160, 35}, {200, 0}}, true},
      {"add halves toward zero", true, {{-5, -5}, {0, 0}}, 2,
       {{-5, -5}, {8, 8}, {0, 0}}, true},
      {"add on a single point does nothing", true, {{7, 7}}, 1, {{7, 7}},
       false},
      {"add without a selected point", true, three, 0, three, false},
      {"delete point 2 of 3", false, three, 2, {{0, 0}, {200, 0}}, true},
      {"delete above the last point keeps every point", false, three, 4,
       three, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetItems({}, {Poly(c.pts)});
    Form().SelectedObjectNo = 0;
    // Taken after SetItems, which destroys the object used by the previous case.
    PlotObjectRec& o = *Plot().PlotObjectList[0];
    o.SelectedPt = c.selected_pt;
    const bool changed =
        c.add ? AddPolyLinePoint(Form()) : DeletePolyLinePoint(Form());
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(PointsOf(o), c.after);
    // Adding or deleting changes NPts but must keep the padded length, which every polyline here
    // has.
    EXPECT_EQ(o.Pts.size(), static_cast<std::size_t>(kPolyLinePoints));
    // Building a fresh polyline from the expected points gives the rectangle to compare with, so
    // the bounds must have been recomputed after the edit.
    PlotObjectRec expected = Poly(c.after);
    EXPECT_EQ(o.theRect, expected.theRect);
  }
  // The cases that change nothing do so silently, without a message box.
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(PlotArrangeTest, AddPointRefusesTheFiveHundredAndFirst) {
  std::vector<PlotPoint> full;
  // Every point differs from its neighbours, so a shift or overwrite anywhere in the full line
  // would show in the comparison.
  for (std::int32_t k = 0; k < kPolyLinePoints; ++k) full.push_back({k, k});
  SetItems({}, {Poly(full)});
  Form().SelectedObjectNo = 0;
  // Point 2 is a valid place to add, which leaves the full line as the only ground for refusal.
  Plot().PlotObjectList[0]->SelectedPt = 2;
  EXPECT_FALSE(AddPolyLinePoint(Form()));
  EXPECT_EQ(PointsOf(*Plot().PlotObjectList[0]), full);
  // Unlike the silent refusals, this one tells the user. The count is asserted first because the
  // next line reads the first box.
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(810));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
