// DiagramFindTest.cpp - Find and Next over the diagram's items.
#include "diagram/DiagramFind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Exercises the search for a variable's uses among the diagram's items, and the stepping from one
// found item to the next. The tests put items straight into the shared DiagramFormState and run
// FindDiagramVariable, which fills the find list and selects its first item. FindNextDiagramItem
// then works on that list, so a search has to come first. Results are read from the returned
// outcome and window number, the find list with its index counted from 1, and the Selected flags.
// The prompt for the name is tested apart from this, with answers queued in services().
class DiagramFindTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // The variable count after the addition serves as the new variable's number, so the first
  // variable of an empty block is number 1.
  static std::int32_t Var(const char* name) {
    AddVariable(*G().MainBlock, name);
    return G().MainBlock->NVars;
  }
  // The list owns the item on the heap, so the reference outlives later growth of TextList but not
  // the item's removal.
  static DiagramTextRec& Text(std::int32_t window = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->WindowNo = window;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // One flag per text item in list order, so the length also shows a deletion.
  static std::vector<bool> Selected() {
    std::vector<bool> s;
    for (const auto& t : Form().TextList) s.push_back(t->Selected);
    return s;
  }
};

TEST_F(DiagramFindTest, ListsEveryKindOfUseOnceEach) {
  const std::int32_t t = Var("T");
  const std::int32_t other = Var("P");
  DiagramTextRec& input = Text();
  input.TextType = DiagTextType::inputvar;
  input.VarNo = t;
  input.HideVarNo = t;  // a second use adds no second entry
  // Bound to P, not T, so it must stay out of the list.
  DiagramTextRec& bound_other = Text();
  bound_other.TextType = DiagTextType::outputvar;
  bound_other.VarNo = other;
  DiagramTextRec& after = Text();
  after.DropDown.emplace();
  // The part after // is what counts: T=20 there makes this item a use of T.
  after.DropDown->Items = {"Cold//T=20", "Hot"};
  DiagramTextRec& before = Text();
  before.DropDown.emplace();
  // Here T stands only in the label before //, and the part after it names P, so this is no use.
  before.DropDown->Items = {"T is the label//P=1"};
  DiagramTextRec& placed = Text(1);
  placed.VarNo_Top = t;
  auto object = std::make_unique<DiagramObjectRec>();
  object->AngleVarNo = t;
  DiagramObjectRec& o = *object;
  Form().ObjectList.Objects.push_back(std::move(object));
  // A second object with no variable set, which must not be listed.
  Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
  auto box = std::make_unique<TmyCheckBox>();
  // The lower-case t in an equation must match the variable T.
  box->DoWhenChecked = {"x = t + 1"};
  TmyCheckBox& b = *box;
  Form().CheckButtonList.push_back(std::move(box));
  auto radio = std::make_unique<TmyRadioGroup>();
  // Only the second item's equations use T, and the group is listed once as a whole.
  radio->Items = {{"a", {"y=1"}}, {"b", {"T=2"}}};
  Form().RadioGroupList.push_back(std::move(radio));
  auto button = std::make_unique<TPlotButton>();
  button->VarNo[3] = t;
  Form().ButtonList.push_back(std::move(button));

  const FindShown shown = FindDiagramVariable("t");
  EXPECT_EQ(shown.outcome, FindOutcome::Shown);
  EXPECT_EQ(shown.window_no, 0);
  const auto& list = Form().FindList.Items;
  using K = DiagramFound::Kind;
  // Grouped by kind, with the texts in list order whatever their window: the placed text of window
  // 1 comes before the object of window 0.
  const std::vector<DiagramFound> expected = {
      {K::Text, &input},
      {K::Text, &after},
      {K::Text, &placed},
      {K::Object, &o},
      {K::CheckBox, &b},
      {K::RadioGroup, Form().RadioGroupList[0].get()},
      {K::Button, Form().ButtonList[0].get()},
  };
  EXPECT_EQ(list, expected);
  EXPECT_EQ(FindListIndex(Form()), 1);
  EXPECT_TRUE(input.Selected);
  EXPECT_FALSE(before.Selected);
  EXPECT_FALSE(bound_other.Selected);
}

TEST_F(DiagramFindTest, NextWrapsShowsChildWindowsAndDropsItemsThatWent) {
  const std::int32_t t = Var("T");
  for (const std::int32_t w : {0, 2, 0}) Text(w).HideVarNo = t;
  ASSERT_EQ(FindDiagramVariable("T").outcome, FindOutcome::Shown);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
  const FindShown second = FindNextDiagramItem();
  EXPECT_EQ(second.window_no, 2);  // the child window comes up
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
  (void)FindNextDiagramItem();
  EXPECT_EQ(FindNextDiagramItem().window_no, 0);  // wrapped
  EXPECT_EQ(FindListIndex(Form()), 1);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
  // The child window's item is deleted: Next passes over it.
  Form().TextList.erase(Form().TextList.begin() + 1);
  // The list stood at entry 1 of 3. Entry 2 is gone and is dropped, so the old third entry is
  // shown and becomes entry 2 of 2.
  EXPECT_EQ(FindNextDiagramItem().outcome, FindOutcome::Shown);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
  EXPECT_EQ(FindListCount(Form()), 2);
  EXPECT_EQ(FindListIndex(Form()), 2);
  Form().TextList.clear();
  EXPECT_EQ(FindNextDiagramItem().outcome, FindOutcome::NoneFound);
  EXPECT_EQ(FindListCount(Form()), 0);
  EXPECT_EQ(FindListIndex(Form()), 0);
}

TEST_F(DiagramFindTest, UnknownNameSoundsAndEmptiesTheList) {
  const std::int32_t t = Var("T");
  Text().HideVarNo = t;
  ASSERT_EQ(FindDiagramVariable("T").outcome, FindOutcome::Shown);
  // With the other sounds at 0, a beep can only come from the one set next. Sound numbers start at
  // 1 and the array at 0, hence the - 1.
  G().FormatInfo.Sounds.fill(0);
  G().FormatInfo.Sounds[kSoundCompleted - 1] = 1;  // a beep
  const int beeps = services().beeps;
  EXPECT_EQ(FindDiagramVariable("NOSUCH").outcome, FindOutcome::UnknownName);
  EXPECT_EQ(services().beeps, beeps + 1);
  EXPECT_EQ(FindListCount(Form()), 0);
  EXPECT_TRUE(Form().TextList[0]->Selected);  // the selection stays
}

TEST_F(DiagramFindTest, TheNameIsAskedOrGivenAndCut) {
  struct Case {
    std::optional<std::string> given;
    std::optional<std::string> answer;
    std::optional<std::string> name;
  };
  const std::string long_name(40, 'A');
  const Case cases[] = {
      {std::nullopt, std::string("t"), std::string("t")},
      {std::nullopt, std::string(""), std::nullopt},  // empty: nothing
      {std::nullopt, std::nullopt, std::nullopt},     // cancelled
      {long_name, std::nullopt, std::string(30, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.value_or("asked"));
    // Queued for a given name too, where it must stay unused; the clear at the end of the loop
    // keeps it from the next case.
    services().text_answers.push_back(c.answer);
    const std::size_t asked = services().text_queries.size();
    const auto name = AskFindName(c.given ? std::optional<std::string_view>(*c.given)
                                          : std::nullopt);
    EXPECT_EQ(name, c.name);
    // One query when no name is given, none otherwise. The given name of 40 letters comes back cut
    // to 30.
    EXPECT_EQ(services().text_queries.size(), asked + (c.given ? 0 : 1));
    if (!c.given) {
      EXPECT_EQ(services().text_queries.back().caption, "Find Variables");
    }
    services().text_answers.clear();
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
