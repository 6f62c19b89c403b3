// SolutionWindowTest.cpp - the Solution window's tab strip, clicks, keys and
// pop-up menu items on solved documents, laid out on a fixed-width device,
// without a widget.
#include "solution/SolutionWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthTextMetrics.h"
#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the Solution window's model through solved documents and checks tabs, selection, key
// variables and dialog requests. Solve runs the equations, Activate rebuilds the tab strip, and
// Paint lays out the selected tab and hands the result back to the window. Click aims at the
// SolnRect a variable got from that layout, so a test paints after activating or changing tabs and
// before it clicks. The format dialog is replaced by a callback that records each request, answers
// with dialog_ok_, and adds the variable in pick_ to the key variables.
class SolutionWindowTest : public ProgramTest {
 protected:
  SolutionWindowTest() : metrics_(7, 14, 5) {}

  void SetUp() override {
    ProgramTest::SetUp();
    G().MainBlock->UnitInfo = G().UnitInfo;
    G().FormatInfo.ShowLocal = true;
    w_.FormatDialog = [this](const FormatDialogRequest& r) {
      requests_.push_back(r);
      if (pick_ > 0) {  // the picker adds its choice last
        // The choice gets the number after the last entry: with three key variables listed it
        // becomes 4. Moving it to the wanted place is left to the window.
        At(pick_).KeyVarNo = static_cast<std::int32_t>(G().KeyVarList.size()) + 1;
        // One pick serves one dialog; later requests add nothing unless the test sets pick_ again.
        pick_ = 0;
      }
      return dialog_ok_;
    };
  }

  static void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    // A failed assertion returns from this helper but not from the test that called it, which goes
    // on with the unsolved document.
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }

  // Leaves MainBlock current as a side effect, so variables of a subprogram have to be looked up
  // with the overload that takes the block.
  static std::int32_t Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& At(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }

  // Activation past the click guard, then a layout of the selected tab.
  void Activate() {
    w_.Activate();
    // Clicks count for nothing within 100 ms of the activation; 200 ms on the test clock is well
    // past that.
    clock().AdvanceMs(200);
    Paint();
  }

  void Paint() {
    SolutionLayoutInputs in;
    w_.FillLayoutInputs(in);
    in.Width = 100;
    lines_ = PlainLineCounter{};
    const SolutionDisplay d = layout_.DisplaySolution(in);
    w_.TakeLayout(d, layout_.LineHeight());
  }

  static std::vector<std::string> Captions(const SolutionWindowModel& w) {
    std::vector<std::string> out;
    for (const SolutionTab& t : w.Tabs) out.push_back(t.Caption);
    return out;
  }

  // Makes `names` key variables 1, 2, ... in that order.
  static void KeyVars(const std::vector<std::string>& names) {
    std::int32_t k = 0;
    // The place in the list gives the number: {"C", "A"} makes C key variable 1 and A number 2,
    // whatever their alphabetical order.
    for (const std::string& name : names) At(Var(name)).KeyVarNo = ++k;
  }

  // If no tab has this caption, the selected one stays and is laid out again.
  void ShowTab(std::string_view caption) {
    for (std::size_t i = 0; i < w_.Tabs.size(); ++i)
      if (w_.Tabs[i].Caption == caption)
        w_.TabControlChange(static_cast<int>(i));
    Paint();
  }

  static std::int32_t MidX(const TRect& r) { return (r.Left + r.Right) / 2; }
  static std::int32_t MidY(const TRect& r) { return (r.Top + r.Bottom) / 2; }

  SolutionClick Click(std::int32_t n, bool add = false) {
    const TRect& r = At(n).SolnRect;
    // The third argument is the position a drag is measured from; a plain click passes its own y.
    return w_.MouseDown(MidX(r), MidY(r), MidY(r), add);
  }

  FixedWidthTextMetrics metrics_;
  PlainLineCounter lines_;
  // Must stay below metrics_ and lines_: members are initialised in the order they are declared,
  // and the layout is built from both.
  SolutionLayout layout_{metrics_, lines_};
  SolutionWindowModel w_;
  std::vector<FormatDialogRequest> requests_;
  bool dialog_ok_ = true;
  std::int32_t pick_ = 0;
};

// Gives the tabs Main, F and S. The locals of F mix upper and lower case, so that an order by
// character code would differ from one that ignores case.
constexpr const char* kDocument =
    "FUNCTION F(a)\n  Zeta := 2\n  beta := a * Zeta\n  F := beta\nEND\n"
    "SUBPROGRAM S(a : x)\n  x = 2 * a\nEND\n"
    "y = F(1)\nCALL S(3 : q)\nA = 1\nB = 2\nC = 3\n";

TEST_F(SolutionWindowTest, ActivationRebuildsTheTabStrip) {
  Solve(kDocument);
  KeyVars({"C", "A"});
  G().MacroVarList = {Var("B")};
  w_.Activate();
  EXPECT_EQ(Captions(w_), (std::vector<std::string>{
                              "Main", "F", "Key Variables", "S",
                              "Macro Variables"}));
  // The sign of Object tells the kinds apart: negative for a routine, positive for the block of a
  // subprogram. The two special tabs have constants of their own.
  EXPECT_LT(w_.Tabs[1].Object, 0);
  EXPECT_EQ(w_.Tabs[2].Object, kKeyVariablesTabObject);
  EXPECT_GT(w_.Tabs[3].Object, 0);
  EXPECT_EQ(w_.Tabs[4].Object, kMacroVariablesTabObject);
  // Activation builds the list from the KeyVarNo values, so C, number 1, comes before A.
  EXPECT_EQ(G().KeyVarList, (std::vector<std::int32_t>{Var("C"), Var("A")}));
  EXPECT_EQ(w_.SelectedTab, 0);
  EXPECT_EQ(w_.Caption, "Solution");

  // The selected tab is kept over a new activation while it exists.
  w_.TabControlChange(3);
  G().FormatInfo.doComplex = true;
  w_.Activate();
  EXPECT_EQ(w_.TabName(), "S");
  EXPECT_EQ(w_.Caption, "Solution (Complex Mode)");

  // Uncertainty results: their tab, then the solution, none selected.
  G().UncertaintyResults.Shown = G().UncertaintyResults.Current = true;
  G().UncertaintyResults.CalculatedVars = {Var("A")};
  w_.Activate();
  // F has no tab in this strip, so the positions shift: Solution is now 1 and Key Variables 2,
  // which the tab changes below rely on.
  EXPECT_EQ(Captions(w_),
            (std::vector<std::string>{"Uncertainty Results", "Solution",
                                      "Key Variables", "S", "Macro Variables"}));
  EXPECT_EQ(w_.SelectedTab, -1);
  EXPECT_EQ(w_.TabName(), "Uncertainty Results");
  // The uncertainty results show on the first two tabs only.
  w_.TabControlChange(2);
  EXPECT_FALSE(G().UncertaintyResults.Shown);
  w_.TabControlChange(1);
  EXPECT_TRUE(G().UncertaintyResults.Shown);
  // A calculation while the window is active drops the results; neither a
  // tab change nor the deactivation brings the kept flag back to them.
  ForgetAnalysisResults();
  w_.TabControlChange(0);
  EXPECT_FALSE(G().UncertaintyResults.Shown);
  w_.Deactivate();
  EXPECT_FALSE(G().UncertaintyResults.Shown);

  // Without locals the strip is hidden and the window shows Main.
  G().UncertaintyResults.Shown = false;
  G().FormatInfo.ShowLocal = false;
  w_.Activate();
  EXPECT_FALSE(w_.TabStripShown);
  EXPECT_EQ(w_.TabName(), "Main");
}

TEST_F(SolutionWindowTest, LeftAndRightWrapAroundTheTabs) {
  Solve(kDocument);
  w_.Activate();
  ASSERT_EQ(w_.Tabs.size(), 3u);  // Main, F, S
  // From Main, the first of three tabs, a step to the left goes round to S, and a step to the
  // right comes back.
  EXPECT_TRUE(w_.StepTab(-1));
  EXPECT_EQ(w_.TabName(), "S");
  EXPECT_TRUE(w_.StepTab(+1));
  EXPECT_EQ(w_.TabName(), "Main");
  Solve("A = 1\n");
  w_.Activate();
  EXPECT_FALSE(w_.StepTab(-1));  // one tab: the window scrolls instead
}

TEST_F(SolutionWindowTest, ClicksSelectAddAndClear) {
  Solve(kDocument);
  w_.Activate();
  const std::int32_t a = Var("A"), b = Var("B");
  // Within 100 ms of the activation a click counts for nothing.
  EXPECT_EQ(Click(a), SolutionClick::Ignored);
  clock().AdvanceMs(200);
  Paint();
  // An empty rectangle would mean that A was not laid out, and the clicks below would aim at
  // nothing.
  ASSERT_NE(At(a).SolnRect, TRect{});
  EXPECT_EQ(Click(a), SolutionClick::Hit);
  EXPECT_LT(At(a).Show, 0);
  EXPECT_EQ(Click(b, /*add=*/true), SolutionClick::Hit);
  EXPECT_LT(At(a).Show, 0);
  EXPECT_LT(At(b).Show, 0);
  EXPECT_EQ(w_.Sel.LastSelVarNo, b);
  EXPECT_EQ(Click(a), SolutionClick::Hit);  // a plain click: a alone
  EXPECT_GT(At(b).Show, 0);
  // Far outside the layout, which is 100 wide, so the click hits no variable and clears the
  // selection.
  EXPECT_EQ(w_.MouseDown(5000, 5000, 5000, false), SolutionClick::Unselected);
  EXPECT_GT(At(a).Show, 0);

  // The warnings line asks for the warnings list.
  w_.WarningBox = {0, 0, 50, 10};
  EXPECT_EQ(w_.MouseDown(5, 5, 5, false), SolutionClick::Warnings);
}

TEST_F(SolutionWindowTest, SubprogramTabClickFindsItsBlock) {
  Solve(kDocument);
  Activate();
  ShowTab("S");
  BlockRec* s = w_.TabBlock();
  ASSERT_NE(s, G().MainBlock);
  // The number counts within S, so At and Click, which look in MainBlock, can't be used here; the
  // test passes the middle of the rectangle itself.
  const std::int32_t x = GetVarNo(*s, "x");
  VariableRec& v = *VariableAt(*s, x);
  ASSERT_NE(v.SolnRect, TRect{});
  // A view: the block in hand is the engine's, whatever it is now.
  BlockRec* const in_hand = G().CurrentBlock;
  EXPECT_EQ(w_.MouseDown(MidX(v.SolnRect), MidY(v.SolnRect), 0, false),
            SolutionClick::Hit);
  EXPECT_LT(v.Show, 0);
  EXPECT_EQ(G().CurrentBlock, in_hand);
  // Enter opens the dialog for it with its block in the request.
  (void)w_.EnterKey();
  EXPECT_EQ(G().CurrentBlock, in_hand);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].VarNo, x);
  EXPECT_EQ(requests_[0].Block, s);
  EXPECT_EQ(requests_[0].Caption, "x");
  EXPECT_GT(v.Show, 0);  // unselected after the dialog
}

TEST_F(SolutionWindowTest, RoutineTabWalksItsLocalsInNameOrder) {
  Solve(kDocument);
  Activate();
  ShowTab("F");
  std::vector<std::string> names;
  for (const ParRec* p : w_.FuncParTabHndlList) names.push_back(p->Name);
  // The order ignores case, and the function's result F is listed among its locals. By character
  // code F and Zeta would come before a and beta.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "beta", "F", "Zeta"}));
  std::vector<std::string> walked;
  // Five steps over four locals, so the last one shows the way round from Zeta back to a.
  for (int i = 0; i < 5; ++i) {
    (void)w_.TabKey(false);
    walked.push_back(w_.SelectedParHndl->Name);
    EXPECT_TRUE(w_.SelectedParHndl->Selected);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"a", "beta", "F", "Zeta", "a"}));
  (void)w_.SpaceKey();
  // Space takes the selection away but leaves SelectedParHndl on the local, which is why Enter can
  // still open the dialog for a.
  EXPECT_FALSE(w_.SelectedParHndl->Selected);
  (void)w_.EnterKey();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].VarNo, 0);
  // The routine's number is the tab's Object with the sign reversed. VarNo is 0, since a routine
  // local is known by its record and not by a variable number.
  EXPECT_EQ(requests_[0].FuncNo, -w_.TabObject());
  EXPECT_EQ(requests_[0].SParHndl, w_.SelectedParHndl);
  EXPECT_EQ(requests_[0].Caption, "a");
}

// Starts each test on the Key Variables tab with A, B and C as entries 1 to 3. D and E stay
// outside the list as candidates for a pick. The numbers are set before the activation because
// that is when the list is built from them.
class KeyVariablesWindowTest : public SolutionWindowTest {
 protected:
  void SetUp() override {
    SolutionWindowTest::SetUp();
    Solve("A = 1\nB = 2\nC = 3\nD = 4\nE = 5\n");
    KeyVars({"A", "B", "C"});
    Activate();
    ShowTab("Key Variables");
  }

  static std::vector<std::int32_t> List() { return G().KeyVarList; }
};

TEST_F(KeyVariablesWindowTest, DoubleClickOnEmptySpaceAddsAtTheEnd) {
  const SolutionPopup popup = w_.DoubleClick(5000, 5000);
  EXPECT_TRUE(popup.Open);
  EXPECT_FALSE(popup.PropertiesEnabled);
  EXPECT_EQ(w_.SelectedKeyVarNo, kKeyVarListEnd);
  pick_ = Var("E");
  EXPECT_TRUE(w_.AddKeyVariable());
  EXPECT_EQ(requests_.back().Caption, "Select Key Variable");
  EXPECT_EQ(List(),
            (std::vector<std::int32_t>{Var("A"), Var("B"), Var("C"), Var("E")}));
}

TEST_F(KeyVariablesWindowTest, InsertPutsThePickAtTheSelectedEntry) {
  ASSERT_EQ(Click(Var("B")), SolutionClick::Hit);
  const SolutionPopup popup = w_.InsertKey();
  EXPECT_TRUE(popup.Open && popup.AtCentre && !popup.PropertiesEnabled);
  EXPECT_EQ(w_.SelectedKeyVarNo, 2);
  pick_ = Var("D");
  EXPECT_TRUE(w_.AddKeyVariable());
  // The dialog gives D number 4, then the window moves it to place 2, where B was; B and C shift
  // to 3 and 4. The loop checks that the numbers follow the list without gaps.
  EXPECT_EQ(List(),
            (std::vector<std::int32_t>{Var("A"), Var("D"), Var("B"), Var("C")}));
  for (std::size_t i = 0; i < List().size(); ++i)
    EXPECT_EQ(At(List()[i]).KeyVarNo, static_cast<std::int32_t>(i + 1));
}

TEST_F(KeyVariablesWindowTest, TextItemsAndSeparators) {
  w_.SelectedKeyVarNo = 1;
  dialog_ok_ = false;
  EXPECT_FALSE(w_.AddText());
  EXPECT_EQ(List(), (std::vector<std::int32_t>{Var("A"), Var("B"), Var("C")}));
  // The variable for the text is made before the dialog opens and outlives a cancel, with no place
  // in the list. Its name is used up, so the next text is @KeyVar_1.
  const std::int32_t cancelled = Var("@KeyVar_0");
  EXPECT_EQ(At(cancelled).KeyVarNo, 0);
  EXPECT_FALSE(At(cancelled).isKeyVarComment);

  // A confirmed text goes where the menu was opened.
  dialog_ok_ = true;
  w_.SelectedKeyVarNo = 2;
  EXPECT_TRUE(w_.AddText());
  const std::int32_t text = Var("@KeyVar_1");
  EXPECT_EQ(List(), (std::vector<std::int32_t>{Var("A"), text, Var("B"),
                                               Var("C")}));
  EXPECT_TRUE(At(text).isKeyVarComment);

  // A separator at the end; its Properties item deletes it.
  w_.SelectedKeyVarNo = kKeyVarListEnd;
  EXPECT_TRUE(w_.AddSeparator());
  const std::int32_t sep = Var("@KeyVar_2");
  EXPECT_EQ(List().back(), sep);
  // The separator has no rectangle until the strip is rebuilt and its tab laid out again.
  w_.Activate();
  ShowTab("Key Variables");
  const TRect r = At(sep).SolnRect;
  ASSERT_NE(r, TRect{});
  const SolutionPopup popup = w_.DoubleClick(MidX(r), MidY(r));
  EXPECT_TRUE(popup.PropertiesEnabled);
  EXPECT_EQ(popup.PropertiesCaption, "Delete Separator");
  w_.Properties();
  w_.Activate();
  EXPECT_EQ(List(), (std::vector<std::int32_t>{Var("A"), text, Var("B"),
                                               Var("C")}));
}

TEST_F(KeyVariablesWindowTest, DragUnselectsOthersOnlyPastThreePixels) {
  ASSERT_EQ(Click(Var("A")), SolutionClick::Hit);
  const TRect c = At(Var("C")).SolnRect;
  EXPECT_EQ(w_.MouseDown(MidX(c), MidY(c), 100, /*add=*/true),
            SolutionClick::Hit);
  // The drag began at 100, so 103 is exactly 3 pixels away and A stays selected; 90 is 10 away,
  // and C alone remains selected.
  EXPECT_TRUE(w_.MouseMove(103));
  EXPECT_LT(At(Var("A")).Show, 0);
  EXPECT_TRUE(w_.MouseMove(90));
  EXPECT_GT(At(Var("A")).Show, 0);
  const TRect a = At(Var("A")).SolnRect;
  // Let go just below the top edge of A, C lands before it, and the order A, B, C becomes C, A, B.
  // The drop also ends the selection of C.
  EXPECT_TRUE(w_.MouseUp(a.Top + 1));
  EXPECT_EQ(List(), (std::vector<std::int32_t>{Var("C"), Var("A"), Var("B")}));
  EXPECT_GT(At(Var("C")).Show, 0);
}

TEST_F(KeyVariablesWindowTest, EnterOffersTheFirstSelectedEntry) {
  ASSERT_EQ(Click(Var("C")), SolutionClick::Hit);
  ASSERT_EQ(Click(Var("B"), true), SolutionClick::Hit);
  const SolutionPopup popup = w_.EnterKey();
  EXPECT_TRUE(popup.Open && popup.AtCentre && popup.PropertiesEnabled);
  EXPECT_EQ(popup.PropertiesCaption, "Properties");
  // The place in the list decides, not the order of the clicks: C was clicked first, but B is
  // entry 2 and C entry 3.
  EXPECT_EQ(w_.SelectedKeyVarNo, 2);
  EXPECT_EQ(w_.SelectedVarNo, Var("B"));
  w_.Properties();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].VarNo, Var("B"));
  // Without anything to work on Properties only beeps.
  w_.SelectedKeyVarNo = w_.SelectedVarNo = 0;
  w_.Properties();
  EXPECT_EQ(requests_.size(), 1u);
}

}  // namespace
}  // namespace kyv
