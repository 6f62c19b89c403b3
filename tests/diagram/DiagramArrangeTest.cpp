// DiagramArrangeTest.cpp - groups of selected items, the Align, Group and
// Ungroup button states, and the alignment of text items and objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "diagram/DiagramArrange.h"
#include "diagram/DiagramForm.h"
#include "plots/edit/AlignRects.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds small diagrams in the shared form state and checks what grouping, ungrouping, the button
// states and alignment make of them. The helpers append a record to the list of its kind in Form()
// and return a reference to it, so a test reads the effect of a call back from the same record.
// sel_ brings the window number and the first selected item into the calls. The table-driven tests
// empty the lists they fill at the start of a pass, because the form state outlives the pass.
class DiagramArrangeTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // The list owns the record through a unique_ptr, so the returned reference stays good when later
  // calls make the vector grow.
  static DiagramObjectRec& Object(SmallRect r, bool selected = true,
                                  PlotObjecttype kind = PlotObjecttype::PBox) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->Selected = selected;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  // WindowNo keeps its default; a test that needs a text in another window sets it through the
  // returned reference.
  static DiagramTextRec& Text(SmallRect r, bool selected = true) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::justtext;
    t->theRect = r;
    t->Selected = selected;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // Bounds are left, top, width and height, unlike the left, top, right and bottom of a SmallRect:
  // {100, 50, 20, 10} covers 100..120 by 50..60. The control is selected on creation.
  template <class T>
  static T& Control(std::vector<std::unique_ptr<T>>& list, ControlBounds b) {
    auto c = std::make_unique<T>();
    c->Bounds = b;
    c->Selected = true;
    list.push_back(std::move(c));
    return *list.back();
  }
  static DiagramObjectRec& Figure() {
    DiagramObjectRec& f = Object({0, 0, 50, 50}, true, PlotObjecttype::PMeta);
    f.Figure = std::make_unique<DiagramObjectList>();
    auto part = std::make_unique<DiagramObjectRec>();
    part->ObjectType = PlotObjecttype::PCircle;
    // The parts carry a window number that differs from the figure's, so the ungroup test can tell
    // whether they are renumbered.
    part->WindowNo = 7;
    part->theRect = {1, 2, 3, 4};
    f.Figure->Objects.push_back(std::move(part));
    auto text = std::make_unique<DiagramTextRec>();
    text->WindowNo = 7;
    text->theText = "label";
    f.Figure->Items.push_back(std::move(text));
    return f;
  }
  DiagramSelection sel_;
};

// Takes one member of four kinds into a group, overwrites their flags, and expects ungrouping to
// bring back the flags they had when they were grouped.
TEST_F(DiagramArrangeTest, GroupListsEverySectionAndUngroupRestoresState) {
  DiagramObjectRec& box = Object({10, 20, 30, 40});
  // This flag, text.Locked and check.Hidden must be set before GroupSelected, since the state at
  // that moment is what ungrouping restores.
  box.Hide = true;
  Object({0, 0, 5, 5}, /*selected=*/false);
  DiagramTextRec& text = Text({40, 5, 60, 15});
  text.Locked = true;
  TPlotButton& button = Control(Form().ButtonList, {100, 50, 20, 10});
  TmyCheckBox& check = Control(Form().CheckButtonList, {5, 60, 10, 10});
  check.Hidden = true;
  TmyRadioGroup& radio = Control(Form().RadioGroupList, {0, 0, 1, 1});
  radio.WindowNo = 1;  // another window's: stays out

  DiagramObjectRec* g = GroupSelected(sel_);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(DocumentChanged());
  EXPECT_EQ(Form().ObjectList.Objects.back().get(), g);
  EXPECT_EQ(g->ObjectType, PlotObjecttype::PGroup);
  EXPECT_TRUE(g->Selected);
  // Bounding box of box, text, button (100..120, 50..60) and check box.
  EXPECT_EQ(g->theRect.Left, 5);
  // Top 5 comes from the text, right 100 + 20 from the button and bottom 60 + 10 from the check
  // box. The unselected object and the radio group both start at 0, so including either would pull
  // left and top to 0.
  EXPECT_EQ(g->theRect.Top, 5);
  EXPECT_EQ(g->theRect.Right, 120);
  EXPECT_EQ(g->theRect.Bottom, 70);
  const auto& list = *g->GroupList;
  // A marker closes each section, so a member is followed by its marker. The last section has no
  // member here, which leaves two markers side by side at the end.
  ASSERT_EQ(list.size(), 9u);  // four members, five separators
  const std::vector<GroupEntry::Kind> kinds = {
      GroupEntry::Kind::Member, GroupEntry::Kind::Marker,
      GroupEntry::Kind::Member, GroupEntry::Kind::Marker,
      GroupEntry::Kind::Member, GroupEntry::Kind::Marker,
      GroupEntry::Kind::Member, GroupEntry::Kind::Marker,
      GroupEntry::Kind::Marker};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list[k].kind, kinds[k]);
  }
  EXPECT_EQ(list[0].Object, &box);
  EXPECT_EQ(list[2].Item, &text);
  EXPECT_EQ(list[4].Button, &button);
  EXPECT_EQ(list[6].CheckBox, &check);
  EXPECT_EQ(box.InGroup, g);
  EXPECT_EQ(text.inGroup, g);
  EXPECT_EQ(button.inGroup, g);
  EXPECT_EQ(check.inGroup, g);
  EXPECT_EQ(radio.inGroup, nullptr);
  EXPECT_TRUE(IsInGroup(0));

  // The group's state laid over its members, as hiding it would.
  box.Hide = check.Hidden = false;
  // With box, check and button these flags are now the opposite of what they were at grouping, so
  // an ungroup that restored nothing would fail below.
  text.Locked = false;
  button.Hidden = button.Locked = true;
  // Grouping has already marked the document as changed; clearing the mark lets the next check
  // show that ungrouping sets it by itself.
  SetDocumentChanged(false, StatusReason::DiagramEdited);
  ASSERT_TRUE(UngroupSelected(sel_));
  EXPECT_TRUE(DocumentChanged());
  // The box and the unselected object remain. The group record has left the list, so g is not read
  // after this point.
  EXPECT_EQ(Form().ObjectList.Objects.size(), 2u);
  EXPECT_TRUE(box.Hide);
  EXPECT_TRUE(text.Locked);
  EXPECT_TRUE(check.Hidden);
  EXPECT_FALSE(button.Hidden);
  EXPECT_FALSE(button.Locked);
  EXPECT_EQ(box.InGroup, nullptr);
  EXPECT_EQ(text.inGroup, nullptr);
  EXPECT_EQ(button.inGroup, nullptr);
  EXPECT_EQ(check.inGroup, nullptr);
  EXPECT_FALSE(IsInGroup(0));
  EXPECT_FALSE(UngroupSelected(sel_));  // nothing left to take apart
}

// The selected text belongs to window 2 and the object is not selected, so no member is found: the
// result is null, no group object is added and the document stays unchanged.
TEST_F(DiagramArrangeTest, NothingSelectedMakesNoGroup) {
  Object({0, 0, 5, 5}, /*selected=*/false);
  Text({0, 0, 5, 5}).WindowNo = 2;  // selected, another window
  EXPECT_EQ(GroupSelected(sel_), nullptr);
  EXPECT_EQ(Form().ObjectList.Objects.size(), 1u);
  EXPECT_FALSE(DocumentChanged());
}

// UngroupSelected also takes a figure apart: its objects go to the form's object list and its
// texts to TextList, with window number 3 in place of 7.
TEST_F(DiagramArrangeTest, UngroupedFigurePartsJoinTheWindowLists) {
  sel_.window_no = 3;
  DiagramObjectRec& f = Figure();
  f.WindowNo = 3;
  ASSERT_TRUE(UngroupSelected(sel_));
  // The figure itself is gone and its one circle stands in the list instead. The ASSERT also
  // guards the index below.
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  const DiagramObjectRec& part = *Form().ObjectList.Objects[0];
  EXPECT_EQ(part.ObjectType, PlotObjecttype::PCircle);
  EXPECT_EQ(part.WindowNo, 3);
  // The part keeps its own right edge; it is not stretched to the figure's 50 by 50 frame.
  EXPECT_EQ(part.theRect.Right, 3);
  ASSERT_EQ(Form().TextList.size(), 1u);
  EXPECT_EQ(Form().TextList[0]->WindowNo, 3);
  EXPECT_EQ(Form().TextList[0]->theText, "label");
}

// Members selected together with their group do not count as further items: a lone group allows
// just Ungroup, a group with a free box allows Align, and two groups allow none of the three.
TEST_F(DiagramArrangeTest, ButtonStatesFollowTheSelection) {
  enum class Setup {
    OneBox, OneFigure, TwoBoxes, TextAndButton, Group, GroupAndBox, TwoGroups
  };
  struct Case {
    const char* name;
    Setup setup;
    DiagramArrangeButtons want;  // align, group, ungroup
  };
  // A text and a button can be grouped but not aligned, in keeping with AlignableCount, which
  // leaves buttons out.
  const Case cases[] = {
      {"one box", Setup::OneBox, {false, false, false}},
      {"one figure", Setup::OneFigure, {false, false, true}},
      {"two boxes", Setup::TwoBoxes, {true, true, false}},
      {"text and button", Setup::TextAndButton, {false, true, false}},
      {"a group with its members", Setup::Group, {false, false, true}},
      {"a group and an ungrouped box", Setup::GroupAndBox, {true, false, false}},
      {"two groups", Setup::TwoGroups, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    Form().ButtonList.clear();
    switch (c.setup) {
      case Setup::OneBox: Object({0, 0, 1, 1}); break;
      case Setup::OneFigure: Figure(); break;
      case Setup::TwoBoxes:
        Object({0, 0, 1, 1});
        Object({0, 0, 1, 1});
        break;
      case Setup::TextAndButton:
        Text({0, 0, 1, 1});
        Control(Form().ButtonList, {0, 0, 1, 1});
        break;
      case Setup::Group:
      case Setup::GroupAndBox:
      case Setup::TwoGroups:
        Object({0, 0, 1, 1});
        Object({0, 0, 1, 1});
        ASSERT_NE(GroupSelected(sel_), nullptr);
        if (c.setup == Setup::GroupAndBox) Object({0, 0, 1, 1});
        if (c.setup == Setup::TwoGroups) {
          // The first group and its boxes must be unselected here, or the second GroupSelected
          // would meet them besides the two new boxes. Everything is selected again afterwards, so
          // the states are read with both groups and their members selected.
          for (auto& o : Form().ObjectList.Objects) o->Selected = false;
          Object({0, 0, 1, 1});
          Object({0, 0, 1, 1});
          ASSERT_NE(GroupSelected(sel_), nullptr);
          for (auto& o : Form().ObjectList.Objects) o->Selected = true;
        }
        break;
    }
    EXPECT_EQ(ArrangeButtonStates(0), c.want);
  }
}

// Rectangles are hand computed from the moves; halves truncate.
TEST_F(DiagramArrangeTest, AlignMovesItemsOnTheReference) {
  // The flag text picks the list the item goes to; want is its rectangle after the alignment,
  // equal to r where nothing may move.
  struct Item {
    bool text;
    SmallRect r;
    bool locked;
    SmallRect want;
  };
  struct Case {
    const char* name;
    int h, v;
    PSelectType first_type;
    std::int32_t first;  // index in its own list
    std::vector<Item> items;
  };
  // The right-to-left line {50, 0, 20, 10} has its left side at 20; bringing that to 5 takes 15
  // off both ends and gives {35, 0, 5, 10}. For right sides and bottoms the box moves by 40 - 10 =
  // 30 and 30 - 10 = 20. The centres are 11 div 2 = 5 and 43 div 2 = 21, so 20..23 moves by -16 to
  // 4..7.
  const Case cases[] = {
      {"left sides keep a right-to-left line's direction",
       kAlignLow, kAlignNoChange, PSelectType::PObject, 0,
       {{false, {5, 0, 15, 10}, false, {5, 0, 15, 10}},
        {false, {50, 0, 20, 10}, false, {35, 0, 5, 10}}}},
      {"right sides and bottoms",
       kAlignHigh, kAlignHigh, PSelectType::PText, 0,
       {{true, {0, 0, 40, 30}, false, {0, 0, 40, 30}},
        {false, {0, 0, 10, 10}, false, {30, 20, 40, 30}}}},
      {"centres truncate",
       kAlignCentre, kAlignCentre, PSelectType::PObject, 0,
       {{false, {0, 0, 11, 11}, false, {0, 0, 11, 11}},
        {false, {20, 20, 23, 23}, false, {4, 4, 7, 7}}}},
      {"locked objects stay, locked texts move",
       kAlignLow, kAlignLow, PSelectType::PObject, 0,
       {{false, {10, 10, 20, 20}, false, {10, 10, 20, 20}},
        {false, {50, 50, 60, 60}, true, {50, 50, 60, 60}},
        {true, {70, 70, 80, 80}, true, {10, 10, 20, 20}}}},
      {"no object selected: the first text is the reference",
       kAlignLow, kAlignNoChange, PSelectType::PObject, 3,
       {{true, {30, 0, 40, 5}, false, {30, 0, 40, 5}},
        {true, {0, 0, 10, 5}, false, {30, 0, 40, 5}}}},
      {"a control as first item: the first text is the reference",
       kAlignNoChange, kAlignLow, PSelectType::PButton, 0,
       {{false, {0, 9, 5, 19}, false, {0, 4, 5, 14}},
        {true, {0, 4, 5, 8}, false, {0, 4, 5, 8}}}},
      {"no reference: nothing moves",
       kAlignLow, kAlignSpaceEqually, PSelectType::pNone, -1,
       {{false, {0, 0, 5, 5}, false, {0, 0, 5, 5}},
        {false, {9, 9, 15, 15}, false, {9, 9, 15, 15}},
        {false, {90, 90, 95, 95}, false, {90, 90, 95, 95}}}},
      {"codes 0 and 5 change nothing",
       kAlignNoChange, kAlignPlotCentre, PSelectType::PObject, 0,
       {{false, {0, 0, 5, 5}, false, {0, 0, 5, 5}},
        {false, {9, 9, 15, 15}, false, {9, 9, 15, 15}}}},
      // Lefts 0, 10, 100: step (100 - 0) div 2 = 50; the locked one too.
      {"space equally places locked objects",
       kAlignSpaceEqually, kAlignNoChange, PSelectType::PObject, 0,
       {{false, {0, 0, 10, 5}, false, {0, 0, 10, 5}},
        {false, {10, 0, 20, 5}, true, {50, 0, 60, 5}},
        {false, {100, 0, 110, 5}, false, {100, 0, 110, 5}}}},
      // Tops 0, 10, 10, 100: step 100 div 3 = 33; on equal tops the text
      // goes before the object.
      {"space equally puts a text before an object on a tie",
       kAlignNoChange, kAlignSpaceEqually, PSelectType::PObject, 0,
       {{false, {0, 10, 5, 15}, false, {0, 66, 5, 71}},
        {false, {0, 0, 5, 5}, false, {0, 0, 5, 5}},
        {false, {0, 100, 5, 110}, false, {0, 99, 5, 109}},
        {true, {0, 10, 5, 12}, false, {0, 33, 5, 35}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    // Texts and objects live in two lists, so these pointers keep the items in the order of the
    // case. They stay valid while the lists grow, as the records themselves do not move.
    std::vector<SmallRect*> rects;
    for (const Item& it : c.items) {
      if (it.text) {
        DiagramTextRec& t = Text(it.r);
        t.Locked = it.locked;
        rects.push_back(&t.theRect);
      } else {
        // A rectangle whose right is less than its left goes to a line, whose ends have a
        // direction; the others become boxes.
        DiagramObjectRec& o = Object(
            it.r, true, it.r.Right < it.r.Left ? PlotObjecttype::PLine
                                               : PlotObjecttype::PBox);
        o.Locked = it.locked;
        rects.push_back(&o.theRect);
      }
    }
    // sel_ is shared by the passes, so both fields are set anew; the reference of the previous
    // case would otherwise carry over.
    sel_.FirstSelectedType = c.first_type;
    sel_.FirstSelected = c.first;
    // In the tie case the sorted order is object, text, object, object, placed at tops 0, 33, 66
    // and 99. Because the step is truncated, the last one ends at 99 and not at its former 100.
    AlignDiagram(sel_, c.h, c.v);
    for (std::size_t k = 0; k < c.items.size(); ++k) {
      SCOPED_TRACE(k);
      const SmallRect& got = *rects[k];
      const SmallRect& want = c.items[k].want;
      EXPECT_EQ(got.Left, want.Left);
      EXPECT_EQ(got.Top, want.Top);
      EXPECT_EQ(got.Right, want.Right);
      EXPECT_EQ(got.Bottom, want.Bottom);
    }
  }
}

// Window 0 counts one selected object and one selected text; the unselected object and the button
// are left out. Window 4 counts just its own text.
TEST_F(DiagramArrangeTest, AlignableCountsTextsAndObjectsOfTheWindow) {
  Object({0, 0, 1, 1});
  Object({0, 0, 1, 1}, /*selected=*/false);
  Text({0, 0, 1, 1});
  Text({0, 0, 1, 1}).WindowNo = 4;
  Control(Form().ButtonList, {0, 0, 1, 1});
  EXPECT_EQ(AlignableCount(0), 2);
  EXPECT_EQ(AlignableCount(4), 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
