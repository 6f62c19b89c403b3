// CalculationCommands.h - the calculation core of the Solve command without
// windows. What the command would do to windows is returned as a plan, in
// order, which the desktop program applies; kyv-cli ignores it.
#pragma once

#include <vector>

namespace kyv {

// What the windows report before the command runs.
struct CalcWindowsRec {
  bool HasActiveWindow = true;  // some document window is active
  bool DiagramAccepts = true;   // the Diagram window took the text typed
  bool ReportActive = false;    // the active window is the Report window
  bool DiagramActive = false;   // the active window is the Diagram window
  bool DiagramShown = false;
  bool DiagramHasInputOrOutput = false;
  bool DiagramHasInput = false;
  bool LookupWindowExists = false;
};

// Window actions of the plan.
enum class CalcWindowAction {
  ReleaseDebug,          // free the Debug window and empty its slot
  CloseResultWindows,    // close Solution, Residuals, Computational Flow
  CloseReport,           // close the Report window (shown again later)
  StoreAndCloseLookup,   // store the lookup window, remember shown and tab
  CloseArraysTable,      // close the Arrays table window
  DisposeIntegralTable,  // remember its place, free it
  RestartUndo,           // restart the Equations editor's undo ring
  CaptionSolution,       // caption the Solution window "Solution"
  CaptionLastIteration,  // caption it "Last Iteration Values"
  RepaintDiagrams,       // repaint all Diagram windows
  FrontDiagram,          // bring the Diagram window to the front
  // When the Solution window has something to show: show the integral
  // table, and the Solution window unless it is on the hide list; else
  // show the Arrays table window. Bring it to the front.
  ShowSolutionOrArrays,
  RunAfterCalcMacro,  // run the RUNMACROAFTER lines as a macro
  CheckShowWindow,    // apply the show list, with no window
  RestoreLookup,      // reselect the remembered tab, show when it was
  MakeTraceTable,     // build the trace's lookup table, free the trace
  ActivateDiagram,    // run the Diagram window's activation
  ShowReport,         // bring the Report window forward again
  CheckHideWindow,    // apply the hide list
};

struct CalcPlan {
  bool Refused = false;  // another calculation runs: error 58 was set
  std::vector<CalcWindowAction> Actions;
};

// Solve: compiles and solves the Equations text (G().EquationsText),
// reporting errors on the way. A solution exists afterwards when
// G().CalcDone is set.
CalcPlan Solve1Click(const CalcWindowsRec& windows);

}  // namespace kyv
