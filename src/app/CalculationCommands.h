// CalculationCommands.h - the calculation commands without windows: Solve,
// Check/Format, Check Units and the guess and limit resets. What a command
// would do to windows is returned as a plan, in order, which the desktop
// program applies; kyv-cli, macros and remote commands call the same
// functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/errors/RunPolicies.h"
#include "entry/EngineEntry.h"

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
  // Solve Table: the table grid repainted; the Solution window brought up
  // to date without being left shown.
  RepaintTable,
  RefreshSolutionHidden,
  ShowTable,  // the filled Parametric table comes to the front
};

struct CalcPlan {
  bool Refused = false;  // another calculation runs: error 58 was set
  std::vector<CalcWindowAction> Actions;
};

// Solve: the engine entry's Solve of the Equations text (G().EquationsText)
// and the windows to close and show around it. A solution exists
// afterwards when G().CalcDone is set.
// `animation`: the Diagram's animation bar runs it (EngineEntry.h).
CalcPlan RunSolveCommand(const CalcWindowsRec& windows,
                         const CalcAnimation* animation = nullptr);

// Solve Table: message 304 without a Parametric table; refused while a
// calculation runs; else `run_dialog` runs the Solve Table dialog, which
// solves the tables it is given (true when it ended with OK). Afterwards,
// when the dialog asked for unit warnings, message 463 for unit problems
// or else 456 for units set automatically. The plan holds the windows to
// refresh, and the after-calculation macro lines when the runs left them
// due.
CalcPlan RunSolveTableCommand(const CalcWindowsRec& windows,
                              const std::function<bool()>& run_dialog);

// The Parametric window's own run of `runs`, without the Solve Table
// dialog; the document keeps the table's new values. The plan holds the
// after-calculation macro lines when the runs left them due.
CalcPlan RunTableRangeCommand(const TableRunRange& runs);

// Min/Max: the equations compiled and optimised, the compile pass
// opening the Min/Max dialog (refused while a calculation runs). A
// solution captions the Solution window "Solution"; a failure or a cancel
// "Last Iteration Values".
CalcPlan RunMinMaxCommand(const CalcWindowsRec& windows);

// Min/Max Table: message 304 without a Parametric table; refused while a
// calculation runs; else the equations compiled, the degrees of freedom
// checked and `run_dialog` asked for the choices (true: OK, its "Stop if
// error occurs" in `stop_on_error`); then every run of the range
// optimised and the table's uncertainties dropped. Unit problems are
// told afterwards in every case.
CalcPlan RunMinMaxTableCommand(
    const CalcWindowsRec& windows,
    const std::function<bool(bool& stop_on_error)>& run_dialog);

// How the uncertainty dialog ended.
struct UncertaintyDialogResult {
  bool Ok = false;
  // The variable list the command records: "y, x=A0.2" (in table mode an
  // uncertainty given by a variable shows that variable's name).
  std::string Items;
  // Table mode: the runs chosen, which the command runs whatever showing
  // the table window did to the range.
  std::int32_t FirstRun = 0;
  std::int32_t LastRun = 0;
};

// Uncertainty Propagation: refused while a calculation runs; otherwise the
// equations are compiled for a propagation and `run_dialog` runs the
// uncertainty dialog, whose OK propagates. After OK "UNCERTAINTY " and the
// dialog's list are recorded. The plan shows the Solution window when the
// propagation succeeded. Cancel or a failed compile clears both
// uncertainty modes.
CalcPlan RunUncertaintyPropagationCommand(
    const CalcWindowsRec& windows,
    const std::function<UncertaintyDialogResult()>& run_dialog);

// Uncertainty Propagation Table: nothing without a Parametric table;
// refused while a calculation runs; else compiled for the table's first
// run, `run_dialog` prepares the table and after OK the
// "UNCERTAINTYTABLE" statement is recorded and the table is solved run by
// run with its uncertainties. `after_run` as for Solve Table.
CalcPlan RunUncertaintyPropagationTableCommand(
    const CalcWindowsRec& windows,
    const std::function<UncertaintyDialogResult()>& run_dialog,
    const std::function<void(std::int32_t run)>& after_run = {});

// Check/Format: the engine entry's Compile with the summary, then retitles the parametric
// table's columns and lets external routines be called afresh.
struct CheckFormatPlan {
  bool Refused = false;
  // Columns of the current parametric table whose variable number is not
  // a variable of the main block: titled "??", each with the unexpected
  // sound.
  int UnknownColumns = 0;
};
CheckFormatPlan RunCheckFormatCommand();

// Check Units: compiles when there is no solution, keeping the values and
// the blocks' call counts; true when the unit check may be shown (no error
// pending and the command was not refused).
bool CheckUnitsClick();

// The Debug window's Solve: the main program solved through the block
// before `bad_block` (SolveThroughBlock); true when a solution is
// available.
bool DebugSolveClick(std::int32_t bad_block);

// Update Guesses, Reset Guesses and Reset Limits, each asking first unless
// a macro runs (Reset Limits asks a macro played in the Macro window too).
// True when the values were changed.
bool RunUpdateGuessesCommand();
bool RunResetGuessesCommand();
bool RunResetLimitsCommand();

// A Diagram control that acts on a change was changed: the equations are
// compiled again with the diagram's inputs, only such controls taking
// part, without progress and without reporting an error, which is then
// cleared. Refused (58) while a calculation runs; false then.
bool DiagramUpdate();

}  // namespace kyv
