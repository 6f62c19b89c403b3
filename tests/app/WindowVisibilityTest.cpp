// WindowVisibilityTest.cpp - the show and hide lists as plans: the slot
// keywords, tab selection by name, number and string variable, the
// warnings dialog's pause, and the clamp of a shown window's corner.
#include "app/WindowVisibility.h"

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/ProgramInit.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class WindowVisibilityTest : public ProgramTest {
 protected:
  // Every slot but 11 and 13 holds a window.
  static WindowSlotsRec AllWindows() {
    WindowSlotsRec w;
    for (int slot = 1; slot <= kWindowSlots; ++slot)
      w.Filled[slot] = slot != 11 && slot != kSlotCalculator;
    return w;
  }
};

// The window directive keywords, one per slot; slot 11 (Debug) has none.
TEST(WindowSlotKeyword, NamesEachSlot) {
  const char* const kExpected[] = {
      "",         "EQUATION", "SOLUTION", "RESIDUALS",  "PARAMETRIC",
      "FORMAT",   "LOOKUP",   "DIAGRAM",  "ARRAYS",     "PLOT",
      "INTEGRAL", "",         "REPORT",   "CALCULATOR", "COMP",
      "WARNINGS"};
  for (int slot = 0; slot <= kWindowSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(WindowSlotKeyword(slot), kExpected[slot]);
  }
  EXPECT_EQ(WindowSlotKeyword(16), "");
}

TEST_F(WindowVisibilityTest, ShowsFilledSlotsInOrderAndSkipsEmptyOnes) {
  WindowSlotsRec w = AllWindows();
  w.Filled[kSlotPlot] = false;  // no Plot window
  G().ShowWindowFlags[kSlotPlot] = true;
  G().ShowWindowFlags[kSlotReport] = true;
  G().ShowWindowFlags[kSlotEquations] = true;
  const ShowWindowPlan plan = CheckShowWindow(w);
  ASSERT_EQ(plan.Steps.size(), 2u);
  EXPECT_EQ(plan.Steps[0].Slot, kSlotEquations);
  EXPECT_EQ(plan.Steps[1].Slot, kSlotReport);
  EXPECT_EQ(plan.Steps[1].Tab, -1);
  EXPECT_FALSE(plan.ShowWarnings);
}

// Tab names are upper-cased and unquoted; the Solution and table windows
// take the first caption beginning with the name, the Diagram window the
// last child whose caption is the name, the Plot window also a 1-based
// number whatever the tab's caption.
TEST_F(WindowVisibilityTest, SelectsTabByName) {
  struct Case {
    const char* name;
    int slot;
    std::vector<std::string> captions;
    const char* tab;
    int expected;
  };
  const Case kCases[] = {
      {"solution prefix", kSlotSolution, {"Main", "Pump", "Pipe"}, "pi", 2},
      {"quoted lower case", kSlotSolution, {"Main", "Heat Loss"},
       "'heat loss'", 1},
      {"no match keeps the tab", kSlotSolution, {"Main"}, "Turbine", -1},
      {"parametric", kSlotParametric, {"Table 1", "Sweep"}, "SWEEP", 1},
      {"lookup", kSlotLookup, {"Lookup 1", "Water"}, "water", 1},
      {"arrays", kSlotArrays, {"Arrays", "Second"}, "sec", 1},
      {"plot by number", kSlotPlot, {"Efficiency", "Pressure", "T-s"}, "2",
       1},
      {"plot by caption", kSlotPlot, {"Efficiency", "T-s"}, "t-s", 1},
      {"diagram last exact child", kSlotDiagram, {"Pump", "Pumps", "pump"},
       "PUMP", 2},
      {"diagram prefix is no match", kSlotDiagram, {"Pumps"}, "pump", -1},
      {"residuals ignore the name", kSlotResiduals, {"A"}, "A", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    G().ShowWindowFlags = {};
    G().ShowWindowFlags[c.slot] = true;
    G().ShowWindowTabs[c.slot] = c.tab;
    WindowSlotsRec w = AllWindows();
    w.TabCaptions[c.slot] = c.captions;
    const ShowWindowPlan plan = CheckShowWindow(w);
    ASSERT_EQ(plan.Steps.size(), 1u);
    EXPECT_EQ(plan.Steps[0].Slot, c.slot);
    EXPECT_EQ(plan.Steps[0].Tab, c.expected);
  }
}

TEST_F(WindowVisibilityTest, OddQuotesRaiseError343) {
  G().ShowWindowFlags[kSlotSolution] = true;
  G().ShowWindowTabs[kSlotSolution] = "'Main";
  WindowSlotsRec w = AllWindows();
  w.TabCaptions[kSlotSolution] = {"Main"};
  const ShowWindowPlan plan = CheckShowWindow(w);
  EXPECT_EQ(ErrorNumber(G()), kErrUnmatchedQuotes);
  ASSERT_EQ(plan.Steps.size(), 1u);  // still shown, on its own tab
  EXPECT_EQ(plan.Steps[0].Tab, -1);
}

// A tab name ending in "$" is the value of that string variable of the
// main program after a solution.
TEST_F(WindowVisibilityTest, StringVariableNamesTheTab) {
  G().EquationsText.Text = "Which$ = 'Second'\nx = 2\n";
  G().EquationsText.Modified = true;
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_TRUE(G().CalcDone);
  G().ShowWindowFlags = {};
  G().ShowWindowFlags[kSlotPlot] = true;
  G().ShowWindowTabs[kSlotPlot] = "which$";
  WindowSlotsRec w = AllWindows();
  w.TabCaptions[kSlotPlot] = {"First", "Third", "second"};
  const ShowWindowPlan plan = CheckShowWindow(w);
  ASSERT_EQ(plan.Steps.size(), 1u);
  EXPECT_EQ(plan.Steps[0].Tab, 2);
}

// The warnings dialog comes up only with warnings, no error, warnings
// switched on and more than 1000 ms after it last closed.
TEST_F(WindowVisibilityTest, WarningsDialogWaitsAfterItClosed) {
  struct Case {
    const char* name;
    std::uint32_t since_close_ms;
    bool have_warnings;
    bool enabled;
    bool error;
    bool shown;
  };
  const Case kCases[] = {
      {"due", 1001, true, true, false, true},
      {"exactly 1000 ms", 1000, true, true, false, false},
      {"just closed", 10, true, true, false, false},
      {"no warnings", 5000, false, true, false, false},
      {"switched off", 5000, true, false, false, false},
      {"error pending", 5000, true, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearError(G());
    if (c.error) SetErrorNumber(G(), kErrUserStop);
    G().WarningList.clear();
    if (c.have_warnings) G().WarningList.push_back("check the units");
    G().WarningsEnabled = c.enabled;
    G().ShowWindowFlags = {};
    G().ShowWindowFlags[kSlotWarnings] = true;
    WindowSlotsRec w = AllWindows();
    w.WarningsClosedTick = clock().TickCount();
    clock().AdvanceMs(c.since_close_ms);
    EXPECT_EQ(CheckShowWindow(w).ShowWarnings, c.shown);
  }
}

TEST_F(WindowVisibilityTest, HidesFilledSlotsAndAVisibleWarningsDialog) {
  WindowSlotsRec w = AllWindows();
  w.Filled[kSlotDiagram] = false;
  G().HideWindowFlags[kSlotSolution] = true;
  G().HideWindowFlags[kSlotDiagram] = true;
  G().HideWindowFlags[kSlotComputationalFlow] = true;
  G().HideWindowFlags[kSlotWarnings] = true;
  HideWindowPlan plan = CheckHideWindow(w);
  EXPECT_EQ(plan.Close, (std::vector<int>{kSlotSolution,
                                          kSlotComputationalFlow}));
  EXPECT_FALSE(plan.CloseWarnings);  // not visible: nothing to close
  w.WarningsDialogVisible = true;
  plan = CheckHideWindow(w);
  EXPECT_TRUE(plan.CloseWarnings);
}

// Client 800 x 600: Top at most 600 - 72 = 528, Left at most 800 - 96 =
// 704; a corner already inside stays.
TEST(ClampShownCorner, KeepsTheCornerInsideTheMainWindow) {
  struct Case {
    const char* name;
    WindowCorner in;
    WindowCorner out;
  };
  const Case kCases[] = {
      {"inside", {100, 50}, {100, 50}},
      {"bottom right", {790, 590}, {704, 528}},
      {"right only", {750, 10}, {704, 10}},
      {"on the limit", {704, 528}, {704, 528}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const WindowCorner got = ClampShownCorner(c.in, 800, 600);
    EXPECT_EQ(got.Left, c.out.Left);
    EXPECT_EQ(got.Top, c.out.Top);
  }
}

// A window shown for the first time on a 1000 x 700 work area with a
// cascade step of 30: the next step after the windows shown, its size
// kept while it ends 48 pixels before an edge, else cut at the edge; a
// step that would leave less than the least size starts again at 0.
TEST(NewWindowPlace, CascadesAndStaysInsideTheWorkArea) {
  struct Case {
    const char* name;
    WindowBox wanted;  // only the size counts
    int shown;
    WindowBox out;
  };
  const Case kCases[] = {
      {"first window keeps its size", {0, 0, 400, 300}, 0, {0, 0, 400, 300}},
      {"third steps twice", {0, 0, 400, 300}, 2, {60, 60, 400, 300}},
      {"tall plot cut at the bottom", {0, 0, 700, 1200}, 1, {30, 30, 700, 670}},
      {"wide and within 48 of the edge", {0, 0, 930, 200}, 1,
       {30, 30, 970, 200}},
      {"step past the room starts again", {0, 0, 400, 300}, 22,
       {0, 0, 400, 300}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const WindowBox got = NewWindowPlace(c.wanted, c.shown, 1000, 700, 30);
    EXPECT_EQ(got.Left, c.out.Left);
    EXPECT_EQ(got.Top, c.out.Top);
    EXPECT_EQ(got.Width, c.out.Width);
    EXPECT_EQ(got.Height, c.out.Height);
    EXPECT_LE(got.Left + got.Width, 1000);
    EXPECT_LE(got.Top + got.Height, 700);
  }
}

}  // namespace
}  // namespace kyv
