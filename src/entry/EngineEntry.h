// EngineEntry.h - the one way into a calculation: Compile and Solve take a
// request and return the outcome, for kyv-cli, the desktop's Calculate
// commands and the tests alike. The compile runs its passes; where a pass
// ends ready to calculate, the entry solves and lets the compile go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/errors/Reporter.h"
#include "core/model/EquationsText.h"
#include "core/report/CalculationSummary.h"

namespace kyv {

// An animated Solve (AnimationRuns() while it lasts): before each pass
// `before_pass` gets its number from 1, and passes repeat while `repeat`
// says so (the animation bar's Loop) and nothing failed or stopped.
struct CalcAnimation {
  std::function<void(std::int32_t pass)> before_pass;
  std::function<bool()> repeat;
};

// What a Compile or Solve is asked to do, and by whom.
struct CalcRequest {
  RunPolicy policy = RunPolicy::MenuCommand;  // who started the run
  // Where the run's messages go; null: the message box, or the macro log
  // while a macro runs.
  Reporter* reporter = nullptr;
  bool show_summary = false;  // Compile: show the compile summary
  bool use_diagram_inputs = false;  // the Diagram window's inputs take part
  // Solve animates the Diagram window while it runs; null: it does not.
  const CalcAnimation* animation = nullptr;
};

// What a Compile or Solve leaves, read from the shared area once it ends.
struct CalcOutcome {
  bool refused = false;   // another calculation ran: error 58 was set
  bool compiled = false;  // the equations compiled (CompiledOK)
  bool solved = false;    // a solution exists (CalcDone)
  std::int32_t error = 0;         // error number left: 0 none, < 0 warning
  ErrorReportRec report;          // the last error reported and its place
  std::int32_t failed_block = 0;  // first block left unsolved, 0 none
  std::int32_t equations = 0;     // the main program's equations (NEqns)
  std::int32_t unknowns = 0;      // its referenced variables (NVarRefNo)
  CalculationSummary summary;     // what the ended progress display shows
};

// The Debug window's Solve of an under-specified main program: solves its
// partition blocks 1 up to `bad_block` - 1 only, from the guesses, with
// Blocks put back on every path. Without an error a solution counts as
// available (CalcDone); the values from `bad_block` on (or from the block
// that failed) count as unsolved (FirstUnsolvedBlock). An error is
// reported. Refused like Solve; nothing is done without a compiled main
// program or with `bad_block` outside 1 to Blocks + 1.
CalcOutcome SolveThroughBlock(const CalcRequest& request,
                              std::int32_t bad_block);

// Check/Format's compile: refused while a calculation runs, else frees the
// compiled equations and compiles them afresh without calculating,
// showing the compile summary when asked.
CalcOutcome Compile(const CalcRequest& request);

// The Solve command: refused while a calculation runs, else compiles the
// Equations text and solves it, reporting errors on the way; after a
// solution the guesses follow it when the settings say so.
CalcOutcome Solve(const CalcRequest& request);

// The start of Solve without the calculation (the active window took the
// command): the pending error cleared, the table run and uncertainty modes
// left. Refused like Solve.
CalcOutcome StartSolveOnly(const CalcRequest& request);

// The compiles of commands that need the compiled equations but no
// calculation: the unit check, the Variable Information list, a document
// just opened, Save and the settings commands. None refuses while busy:
// the command that asks has decided that.
//
// Compiles only when the equations changed since the last compile; with
// `update_residuals` the residuals of the new compile are evaluated too.
// `for_information`: the compile only serves a listing (the unit check).
CalcOutcome CompileIfChanged(bool update_residuals,
                             bool for_information = false);

// Compiles when the equations changed, for a window that only shows them
// (the Formatted Equations window): the variables keep their values and,
// unless the compile failed, the solved state stays as it was, so the
// result windows and the commands that show them stay available.
CalcOutcome CompileKeepingSolution();

// Compiles afresh without calculating: a settings change (unit system,
// stop criteria) makes the compiled equations stale.
CalcOutcome CompileAfresh();

// Save's compile: only when nothing is compiled, for information.
CalcOutcome CompileForSaving();

// Compiles with `show_summary` and `solve_request` as they are and solves
// where a pass ends ready to: the calculation of Solve without its start
// and end, for the tests and Min/Max.
void CompileAndSolve(bool show_summary, bool solve_request);

// A library file's compile: `text`, its equations, compiled under
// RunPolicy::LibraryLoad (messages to `reporter`, null: the one in force)
// into the routine table and the block list, LoadingLibrary set while it
// runs and put back on every path. The Equations text, what the compile
// asked of the editor and whether the document changed are left as they
// were; the document's own compile is stale afterwards. Not refused while
// busy: a compile may load a library it includes.
CalcOutcome CompileLibrary(std::string text, Reporter* reporter = nullptr);

// Every command's start: while a calculation or an animation runs, the
// command becomes a stop request for it (error 58) and true is returned.
bool RefuseWhileBusy();

// A calculation command must never leave CalcBusy set, whatever path ends
// it.
class CalcBusyGuard {
 public:
  CalcBusyGuard();
  ~CalcBusyGuard();
  CalcBusyGuard(const CalcBusyGuard&) = delete;
  CalcBusyGuard& operator=(const CalcBusyGuard&) = delete;
};

}  // namespace kyv
