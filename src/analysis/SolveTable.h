// SolveTable.h - Solve Table: the equations are compiled once and solved
// for every run of a range of the current Parametric table, each run
// taking its entered cells as fixed values and writing its results back
// into its row; failed, warned and constrained runs are summed up after
// the last run, each failed or constrained one with its error, its cells
// left empty; then the $DOLAST part is solved once.
//
// The caller gives the range in its request (or leaves the one stored with
// the table) and makes the table to solve the current tab of the
// Parametric window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "core/errors/RunPolicies.h"

namespace kyv {

class Reporter;

// How a Solve Table runs, as its dialog or command asks.
struct SolveTableRequest {
  // The runs to solve; none: the range stored with the table.
  std::optional<TableRunRange> range;
  // Where the run's messages go; null: the message box, or the macro log
  // while a macro runs.
  Reporter* reporter = nullptr;
  bool update_guesses = false;  // each run starts from the last solution
  bool stop_on_error = false;   // the first failing run ends the table
  // The Solve Table dialog is open: its "Stop if error occurs" box and the
  // number of tables chosen in it decide where summaries go. Without it
  // the summary of failed runs goes to the warnings list.
  bool dialog_open = false;
  std::int32_t selected_tables = 1;  // tables chosen in the dialog
  // Every summary goes to the reporter, with its runs' errors on lines of
  // their own, never to the warnings list (kyv-cli, which has no dialog).
  bool summary_reported = false;
  bool animation_loop = false;       // an animation repeats the range
  // The runs animate the Diagram window (AnimationRuns() while they last).
  bool animate = false;
  // The Diagram window's inputs take part (besides a run around this one
  // that reads them).
  bool use_diagram_inputs = false;
  // Called at the end of every run: the table window shows the run's row,
  // a Diagram animation draws and waits (AnimateTableRun). Empty: nothing.
  std::function<void(std::int32_t run)> after_run;
};

// Why a run failed (or was constrained), as the summary tells it.
struct TableRunError {
  std::int32_t run = 0;
  std::int32_t number = 0;  // its error number; 100 a free text
  std::string text;         // its message, without the question of its box
  // The equation it names: "line 3: x^2 + y = c"; empty when none. A
  // constrained run names the variable at a limit instead, or as well.
  std::string where;
};

// What a Solve Table did.
struct SolveTableOutcome {
  bool refused = false;         // another calculation ran: error 58
  bool compile_failed = false;  // the compiler reported its own error
  std::int32_t error = 0;       // error number left, 0 none
  std::int32_t runs = 0;        // runs started
  std::int32_t solved = 0;      // runs whose results were written
  // Block partitions the runs made: one while every run has the inputs of
  // the first one, one per run otherwise.
  std::int32_t partitions = 0;
  // Compiles for equations that read the run (TableRun#, table values).
  std::int32_t recompiles = 0;
  // Run numbers, each followed by a blank: failed, ended with a warning,
  // solved with constrained equations.
  std::string failed_runs;
  std::string warned_runs;
  std::string constrained_runs;
  // The error of each run of failed_runs and constrained_runs, in the
  // order the runs were solved. Their calculated cells are left empty.
  std::vector<TableRunError> run_errors;
  // The after-calculation macro lines are due: the runs took place and did
  // not stop on a wrong number of equations.
  bool run_after_macros = false;
};

// "Run 3: Error 57: ... (line 4: x^2 + y^2 = c)": the line the summary
// shows for `e`.
std::string TableRunErrorLine(const TableRunError& e);

// Solves the runs of the request's range of the current Parametric table
// (none when first > last); while they run, that range is the one in
// force. Error 361 without a Parametric table.
SolveTableOutcome DoSolveTable(const SolveTableRequest& request);

// Advances `run` to the next run of `range` in its direction; false when
// the range is done or there is no Parametric table. A `looping` animation
// starts again after the range: forwards at run 1, backwards at its last
// run, leaving its first out.
[[nodiscard]] bool NextTableRun(std::int32_t& run, const TableRunRange& range,
                                bool looping);

}  // namespace kyv
