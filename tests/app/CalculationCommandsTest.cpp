// CalculationCommandsTest.cpp - the Solve command without windows: the
// refusal while another calculation runs, and the window plan after a
// solution and after a failure.
#include "app/CalculationCommands.h"

#include "ProgramFixture.h"
#include "app/ProgramInit.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kyv {
namespace {

using Action = CalcWindowAction;

class SolveCommandTest : public ProgramTest {
 protected:
  void SetText(const std::string& text) {
    SetEquations(text);
  }
};

bool Has(const CalcPlan& plan, Action a) {
  return std::find(plan.Actions.begin(), plan.Actions.end(), a) !=
         plan.Actions.end();
}

TEST_F(SolveCommandTest, RefusedWhileACalculationRuns) {
  for (const bool animation : {false, true}) {
    SCOPED_TRACE(animation ? "animation" : "calculation");
    SetText("x = 3.5\n");
    G().CalcBusy = !animation;
    G().AnimationRunning = animation;
    G().CalcDone = false;
    const CalcPlan plan = Solve1Click(CalcWindowsRec{});
    EXPECT_TRUE(plan.Refused);
    EXPECT_TRUE(plan.Actions.empty());
    EXPECT_EQ(G().ErrorNo, kErrUserStop);
    EXPECT_FALSE(G().CalcDone);  // nothing was calculated
    // The running calculation keeps its flag; it clears it itself.
    EXPECT_EQ(G().CalcBusy, !animation);
  }
}

// After a solution the Solution window is captioned "Solution" and shown,
// unless the Diagram window in front has inputs or outputs; after a failure
// it is captioned with the last iteration. Every path clears CalcBusy.
TEST_F(SolveCommandTest, PlanFollowsTheOutcome) {
  struct Case {
    const char* name;
    const char* text;
    bool diagram_in_front;
    bool solved;
    std::vector<Action> present;
    std::vector<Action> absent;
  };
  const Case kCases[] = {
      {"solved",
       "x + y = 10\nx - y = 4\n",
       false,
       true,
       {Action::CaptionSolution, Action::RestartUndo,
        Action::ShowSolutionOrArrays, Action::CheckShowWindow},
       {Action::CaptionLastIteration, Action::FrontDiagram}},
      {"solved, diagram in front",
       "x + y = 10\nx - y = 4\n",
       true,
       true,
       {Action::CaptionSolution, Action::FrontDiagram, Action::ActivateDiagram},
       {Action::ShowSolutionOrArrays, Action::RunAfterCalcMacro}},
      {"error",
       "x + y = 10\nx - y = 4 = 3\n",
       false,
       false,
       {Action::CaptionLastIteration, Action::CloseResultWindows},
       {Action::CaptionSolution, Action::ShowSolutionOrArrays}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    CalcWindowsRec windows;
    windows.DiagramActive = c.diagram_in_front;
    windows.DiagramShown = c.diagram_in_front;
    windows.DiagramHasInputOrOutput = c.diagram_in_front;
    windows.DiagramHasInput = c.diagram_in_front;
    const CalcPlan plan = Solve1Click(windows);
    EXPECT_FALSE(plan.Refused);
    EXPECT_EQ(G().CalcDone, c.solved);
    EXPECT_FALSE(G().CalcBusy);
    ASSERT_FALSE(plan.Actions.empty());
    EXPECT_EQ(plan.Actions.front(), Action::ReleaseDebug);
    EXPECT_EQ(plan.Actions.back(), Action::CheckHideWindow);
    for (const Action a : c.present)
      EXPECT_TRUE(Has(plan, a)) << static_cast<int>(a);
    for (const Action a : c.absent)
      EXPECT_FALSE(Has(plan, a)) << static_cast<int>(a);
  }
}

}  // namespace
}  // namespace kyv
