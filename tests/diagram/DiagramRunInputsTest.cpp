// DiagramRunInputsTest.cpp - the Diagram window's inputs in run mode
// without widgets: committing typed values (bounds, unreadable text, the
// once-a-second box, string inputs) and the Tab walk over inputs and
// buttons, and the inputs refreshed from their variables.
#include "diagram/DiagramRunInputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// Text 7 pixels a character, lines 16 high.
constexpr std::int32_t kCharWidth = 7;
constexpr std::int32_t kLineHeight = 16;

class DiagramRunInputsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    clock().SetTicks(50000);
    Form().Main.ToolBar.Visible = false;  // run mode
    metrics_.width = [](std::string_view s) {
      return static_cast<std::int32_t>(s.size()) * kCharWidth;
    };
    metrics_.line_height = kLineHeight;
  }
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static std::int32_t Var(const char* name, Real lower, Real upper) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableRec& v = *VariableAt(*G().MainBlock, n);
    v.Lower = lower;
    v.Upper = upper;
    return n;
  }
  static VariableRec& V(std::int32_t n) { return *VariableAt(*G().MainBlock, n); }
  static DiagramTextRec& Input(std::int32_t var_no) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::inputvar;
    t->VarNo = var_no;
    t->theRect = {20, 30, 60, 46};
    t->VarNameWidth = 25;
    t->UnitsWidth = 12;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  static TPlotButton& Button() {
    Form().ButtonList.push_back(std::make_unique<TPlotButton>());
    return *Form().ButtonList.back();
  }
  // The editor open on `item`, as a click leaves it.
  DiagramEditorState& EditOn(DiagramTextRec& item) {
    DiagramEditorState& e = DiagramEditorOf(0);
    e.SelectedText = &item;
    LoadShow(e, /*run_mode=*/true);
    return e;
  }
  EditorMetrics metrics_;
};

TEST_F(DiagramRunInputsTest, CommitChecksTheTextAndTheBounds) {
  struct Case {
    const char* typed;
    char decimal;
    Real lower;
    Real upper;
    bool accepted;
    Real value;           // when accepted
    const char* message;  // when refused
  };
  const Case cases[] = {
      {"11", '.', 0, 10, false, 0, "The value of X must be between 0 and 10."},
      {"10", '.', 0, 10, true, 10, ""},
      {"0", '.', 0, 10, true, 0, ""},
      {"-1E6", '.', -9999, 10, true, -1e6L, ""},
      {"abc", '.', 0, 10, false, 0, "Illegal input for X."},
      {"INF", '.', -9999, -9999, true, kInfinity, ""},
      {"1,5", ',', 0, 10, true, 1.5L, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    G().DecimalSeparator = c.decimal;
    SetSeparatorCharacterSets(c.decimal);
    Form().TextList.clear();
    Form().Editors.clear();
    services().boxes.clear();
    clock().AdvanceMs(5000);
    const std::int32_t x = Var("X", c.lower, c.upper);
    DiagramTextRec& item = Input(x);
    MarkResultsCurrent(StatusReason::RunSolved);
    DiagramEditorState& e = EditOn(item);
    EXPECT_EQ(UnloadHide(e, c.typed, metrics_), c.accepted);
    // Unreadable text changes nothing; a value out of bounds, or taken,
    // makes the solution stale.
    EXPECT_EQ(ResultsCurrent(), std::string_view(c.typed) == "abc");
    if (c.accepted) {
      EXPECT_TRUE(services().boxes.empty());
      EXPECT_EQ(V(x).Value, c.value);
      EXPECT_EQ(item.Value, c.value);
      EXPECT_EQ(e.ETextPtr, nullptr);
      EXPECT_FALSE(e.Shown);
      EXPECT_EQ(item.theRect.Right,
                20 + static_cast<std::int32_t>(item.theText.size()) * kCharWidth +
                    25 + 12);
      EXPECT_EQ(item.theRect.Bottom, 30 + kLineHeight);
    } else {
      ASSERT_EQ(services().boxes.size(), 1U);
      EXPECT_EQ(services().boxes[0].text, c.message);
      EXPECT_EQ(e.ETextPtr, &item);  // the editor stays
      EXPECT_TRUE(e.Shown);
      EXPECT_TRUE(e.HasError);
      EXPECT_EQ(V(x).Value, kNoValue);
    }
  }
  G().DecimalSeparator = '.';
  SetSeparatorCharacterSets('.');
}

// The text an accepted 10 leaves: the display form, here "10".
TEST_F(DiagramRunInputsTest, AcceptedTextIsTheDisplayForm) {
  const std::int32_t x = Var("X", 0, 10);
  DiagramTextRec& item = Input(x);
  ASSERT_TRUE(UnloadHide(EditOn(item), "10", metrics_));
  EXPECT_EQ(item.theText, "10");
  EXPECT_EQ(item.theRect.Right, 20 + 2 * kCharWidth + 25 + 12);
}

TEST_F(DiagramRunInputsTest, TwoBadEntriesWithinASecondShowOneBox) {
  const std::int32_t x = Var("X", 0, 10);
  DiagramEditorState& e = EditOn(Input(x));
  EXPECT_FALSE(UnloadHide(e, "abc", metrics_));
  clock().AdvanceMs(400);
  EXPECT_FALSE(UnloadHide(e, "11", metrics_));
  EXPECT_EQ(services().boxes.size(), 1U);
  clock().AdvanceMs(1001);
  EXPECT_FALSE(UnloadHide(e, "12", metrics_));
  EXPECT_EQ(services().boxes.size(), 2U);
}

TEST_F(DiagramRunInputsTest, StringInputStoresItsTextNumberAsTheGuess) {
  const std::int32_t s = Var("name$", 0, 0);
  V(s).isStringVar = true;
  DiagramTextRec& item = Input(s);
  ASSERT_TRUE(UnloadHide(EditOn(item), "steel", metrics_));
  const Real n = static_cast<Real>(StoreStringValue("steel"));
  EXPECT_EQ(V(s).Guess, n);
  EXPECT_EQ(V(s).Value, n);
  EXPECT_EQ(item.theText, "steel");
}

// Every input and output takes its variable's stored guess again: a
// number shown in the display format, a string from the string table, a
// drop-down moved to its entry; the solution is stale afterwards.
TEST_F(DiagramRunInputsTest, UpdateInputsShowsTheGuesses) {
  const std::int32_t x = Var("x", -9999, -9999);
  V(x).Guess = 3.0L;
  V(x).Value = kNoValue;
  const std::int32_t y = Var("y", -9999, -9999);
  V(y).Guess = 7.0L;
  const std::int32_t m = Var("m$", 0, 0);
  V(m).isStringVar = true;
  V(m).Value = static_cast<Real>(StoreStringValue("copper"));
  DiagramTextRec& input = Input(x);
  input.theText = "-9999";
  DiagramTextRec& output = Input(y);
  output.TextType = DiagTextType::outputvar;
  output.theText = "kept";
  DiagramTextRec& list = Input(m);
  list.DropDown = TDropDown{};
  list.DropDown->Items = {"steel", "copper"};
  list.DropDown->ItemIndex = 0;
  MarkResultsCurrent(StatusReason::RunSolved);
  UpdateInputs();
  EXPECT_EQ(input.theText, "3");
  EXPECT_EQ(input.Value, 3.0L);
  EXPECT_EQ(V(x).Value, 3.0L);
  EXPECT_EQ(output.Value, 7.0L);
  EXPECT_EQ(output.theText, "kept");  // an output draws its variable
  EXPECT_EQ(list.theText, "copper");
  EXPECT_EQ(list.DropDown->ItemIndex, 1);
  EXPECT_FALSE(ResultsCurrent());
}

// A committed number is what UpdateInputs (and a reopened document) shows
// later: the commit keeps it as the guess too.
TEST_F(DiagramRunInputsTest, CommittedNumberOutlivesUpdateInputs) {
  const std::int32_t x = Var("x", -9999, -9999);
  DiagramTextRec& item = Input(x);
  ASSERT_TRUE(UnloadHide(EditOn(item), "4.5", metrics_));
  EXPECT_EQ(V(x).Guess, 4.5L);
  V(x).Value = 1.0L;  // a later calculation moved it
  UpdateInputs();
  EXPECT_EQ(item.theText, "4.5");
  EXPECT_EQ(V(x).Value, 4.5L);
  // A compile marks the value unset; the window's activation keeps the
  // text instead of showing the mark.
  V(x).Value = kInputNotSet;
  FormActivate(0);
  EXPECT_EQ(item.theText, "4.5");
}

class DiagramTabTest : public DiagramRunInputsTest {
 protected:
  // Inputs a, b (hidden by a variable of 1), c and two buttons.
  void SetUp() override {
    DiagramRunInputsTest::SetUp();
    const std::int32_t hide = Var("hide", 0, 0);
    V(hide).Value = 1.0L;
    a_ = &Input(Var("a", -9999, -9999));
    b_ = &Input(Var("b", -9999, -9999));
    b_->HideVarNo = hide;
    c_ = &Input(Var("c", -9999, -9999));
    Button().Enabled = false;  // skipped: disabled
    first_ = &Button();
    second_ = &Button();
  }
  DiagramFocus Tab(const DiagramFocus& from, bool accept = true) {
    DiagramEditorState& e = DiagramEditorOf(0);
    return RespondtoTabKey(0, e, from, [&] {
      ++commits_;
      return accept;
    });
  }
  static DiagramFocus OnEditor(DiagramTextRec* t) {
    return {DiagramFocus::Kind::Editor, t, nullptr};
  }
  static DiagramFocus OnButton(TPlotButton* b) {
    return {DiagramFocus::Kind::Button, nullptr, b};
  }
  DiagramTextRec* a_ = nullptr;
  DiagramTextRec* b_ = nullptr;
  DiagramTextRec* c_ = nullptr;
  TPlotButton* first_ = nullptr;
  TPlotButton* second_ = nullptr;
  int commits_ = 0;
};

TEST_F(DiagramTabTest, WalksInputsThenButtonsThenTheFirstInput) {
  EditOn(*a_);
  DiagramFocus f = Tab(OnEditor(a_));
  EXPECT_EQ(f, OnEditor(c_));  // b is hidden
  EXPECT_EQ(DiagramEditorOf(0).ETextPtr, c_);
  f = Tab(f);
  EXPECT_EQ(f, OnButton(first_));
  f = Tab(f);
  EXPECT_EQ(f, OnButton(second_));
  f = Tab(f);
  EXPECT_EQ(f, OnEditor(a_));
  EXPECT_EQ(commits_, 2);
}

TEST_F(DiagramTabTest, OnlyHiddenInputsAfterTakeTheFocus) {
  c_->HideVarNo = b_->HideVarNo;
  EditOn(*a_);
  EXPECT_EQ(Tab(OnEditor(a_)), OnEditor(b_));
}

// An input the painting leaves out (a hide value of 0.5) is not a stop.
TEST_F(DiagramTabTest, AnInputNotDrawnIsSkipped) {
  V(b_->HideVarNo).Value = 0.5L;
  EditOn(*a_);
  EXPECT_EQ(Tab(OnEditor(a_)), OnEditor(c_));
}

TEST_F(DiagramTabTest, ARefusedCommitStopsTheWalk) {
  EditOn(*a_);
  EXPECT_EQ(Tab(OnEditor(a_), /*accept=*/false), OnEditor(a_));
  EXPECT_EQ(DiagramEditorOf(0).SelectedText, a_);
}

TEST_F(DiagramTabTest, NothingInDevelopmentMode) {
  Form().Main.ToolBar.Visible = true;
  EditOn(*a_);
  EXPECT_EQ(Tab(OnEditor(a_)), OnEditor(a_));
  EXPECT_EQ(commits_, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
