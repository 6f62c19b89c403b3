// CalculationCommands.cpp - the Solve command's calculation core.
#include "app/CalculationCommands.h"

#include "compiler/CompileDriver.h"
#include "core/document/Bookkeeping.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/ExternalCalls.h"

namespace kyv {

using Action = CalcWindowAction;

// A calculation command must never leave CalcBusy set, whatever path ends
// it.
namespace {
class CalcBusyGuard {
 public:
  CalcBusyGuard() { G().CalcBusy = true; }
  ~CalcBusyGuard() { G().CalcBusy = false; }
  CalcBusyGuard(const CalcBusyGuard&) = delete;
  CalcBusyGuard& operator=(const CalcBusyGuard&) = delete;
};
}  // namespace

// The calculation command's common start: a command while another one (or
// an animation) runs becomes a stop request for that one.
static bool RefuseWhileBusy() {
  Globals& g = G();
  if (!g.CalcBusy && !g.AnimationRunning) return false;
  SetErrorNumber(g, kErrUserStop);
  return true;
}

// What follows a calculation that produced a solution.
static void PlanAfterSolution(const CalcWindowsRec& windows, CalcPlan& plan) {
  Globals& g = G();
  plan.Actions.push_back(Action::RestartUndo);
  plan.Actions.push_back(Action::CaptionSolution);
  if (!HasErrorOrWarning(g)) AutoUpdateGuesses();
  if (windows.DiagramShown) plan.Actions.push_back(Action::RepaintDiagrams);
  if (windows.DiagramActive && windows.DiagramHasInputOrOutput) {
    plan.Actions.push_back(Action::FrontDiagram);
  } else {
    plan.Actions.push_back(Action::ShowSolutionOrArrays);
    if (!g.RunMacroAfterList.empty())
      plan.Actions.push_back(Action::RunAfterCalcMacro);
  }
  plan.Actions.push_back(Action::CheckShowWindow);
}

static void CompileAndSolve(const CalcWindowsRec& windows, CalcPlan& plan) {
  Globals& g = G();
  CalcBusyGuard busy;
  g.MinMaxMode = false;
  plan.Actions.push_back(Action::CloseResultWindows);
  if (windows.ReportActive) plan.Actions.push_back(Action::CloseReport);
  if (windows.LookupWindowExists)
    plan.Actions.push_back(Action::StoreAndCloseLookup);
  plan.Actions.push_back(Action::CloseArraysTable);
  plan.Actions.push_back(Action::DisposeIntegralTable);
  g.CompileOnly = false;
  g.CompileForInfo = false;
  if (g.MacroMemoAdd) g.MacroMemoAdd("Solve");
  ForgetExternalProcedureCalls();
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/true);
  g.AnimationRunning = false;
  if (g.CalcDone) {
    PlanAfterSolution(windows, plan);
  } else {
    plan.Actions.push_back(Action::CaptionLastIteration);
  }
}

CalcPlan Solve1Click(const CalcWindowsRec& windows) {
  Globals& g = G();
  CalcPlan plan;
  g.TableRunName.clear();
  ClearError(g);
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  g.TableRunNo = 0;
  g.UncertaintyMode = false;
  g.UncertaintyTableMode = false;
  plan.Actions.push_back(Action::ReleaseDebug);
  if (windows.DiagramAccepts && windows.HasActiveWindow)
    CompileAndSolve(windows, plan);
  if (windows.LookupWindowExists) plan.Actions.push_back(Action::RestoreLookup);
  if (g.TraceCount > 0) plan.Actions.push_back(Action::MakeTraceTable);
  if (windows.DiagramActive && windows.DiagramHasInput)
    plan.Actions.push_back(Action::ActivateDiagram);
  if (windows.ReportActive) plan.Actions.push_back(Action::ShowReport);
  plan.Actions.push_back(Action::CheckHideWindow);
  return plan;
}

}  // namespace kyv
