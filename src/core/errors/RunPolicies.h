// RunPolicies.h - what each run policy does to the reports of a run: the
// one place that reads the run modes (table run, macro, Diagram input and
// button, library load, purge, distributable program, batch, hidden program,
// remote command, Min/Max, uncertainty and animation). Code of every layer
// asks it instead of the modes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/errors/Reporter.h"

namespace kyv {

// How errors and summaries are reported under the policies in force; each
// policy changes its own fields (RunPolicies.cpp, one function each).
struct ReportRules {
  std::string prefix;             // before the text: "Run 3: " in a table row
  bool diagram_input = false;     // the statement is a Diagram input
  bool keeps_line = true;         // the statement's line is reported
  bool selects = true;            // the statement is selected in Equations
  bool names_place = true;        // the box names its line and statement
  bool brings_windows = true;     // Equations or Table is brought forward
  bool to_macro_log = false;      // reports go to the macro log
  bool summary_as_error = false;  // a summary becomes the free-text error
  bool offers_residuals = true;   // "The Residuals ..." is offered
  bool quiet_summary = false;     // the compile summary is not shown
  bool drops_too_many_variables = false;  // that error is dropped
  bool quiet_progress = false;    // no progress display is shown
  bool summary_waits = true;      // the ended display waits for the user
  bool asks_first = true;         // guess resets ask before they change
  bool asks_before_limit_reset = true;  // Reset Limits asks first
};

// The rules of every policy in force now.
[[nodiscard]] ReportRules ReportRulesInForce();

// The reporter of the run in progress: the one its starter chose, else the
// macro log while a macro runs, else the message box.
[[nodiscard]] Reporter& ReporterInForce();

// While it lives, the run has `policy` and reports through `reporter`
// (null: the reporter the modes choose), and reads the Diagram window's
// inputs when `diagram_inputs` (without it, as the run around it does); the
// engine entry makes one per request.
class RunScope {
 public:
  RunScope(RunPolicy policy, Reporter* reporter);
  RunScope(RunPolicy policy, Reporter* reporter, bool diagram_inputs);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  std::optional<RunPolicy> outer_policy_;
  Reporter* outer_reporter_;
  bool outer_diagram_inputs_;
};

// The runs a table run solves: `first`..`last`, from `last` down when
// `backwards`.
struct TableRunRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool backwards = false;
};

// The range stored with the current Parametric table: the one Solve Table
// and the dialogs offer next.
[[nodiscard]] TableRunRange StoredTableRunRange();

// While it lives, `range` is the range of the table run in progress; the
// Solve Table loop makes one from its request.
class TableRunScope {
 public:
  explicit TableRunScope(const TableRunRange& range);
  ~TableRunScope();
  TableRunScope(const TableRunScope&) = delete;
  TableRunScope& operator=(const TableRunScope&) = delete;

 private:
  std::optional<TableRunRange> outer_;
};

// Questions about the run in progress, for code that would otherwise read
// the modes itself.

// The range of the table run in progress; outside one, the stored range
// (a set-up compile before the run asks it too).
[[nodiscard]] TableRunRange TableRangeInForce();

// A macro or a remote command drives the program: nobody is asked.
[[nodiscard]] bool CommandDriven();

// A macro runs (from a file or the Macro window).
[[nodiscard]] bool MacroRuns();

// Warnings come up in their dialog as they arise.
[[nodiscard]] bool ShowsWarningsDialog();

// A row of a table is calculated.
[[nodiscard]] bool RunsTableRow();

// The program runs as a distributable one: no editing of the equations,
// no recent files, autosave or stored preferences.
[[nodiscard]] bool DistributableProgram();

// Confirmation dialogs are left out: the run goes on with what is set.
[[nodiscard]] bool SkipsConfirmations();
// An animation steps through its frames.
[[nodiscard]] bool AnimationRuns();

// A batch command line started the program.
[[nodiscard]] bool BatchRuns();

// The ended progress display waits for the user's Continue: not in a
// hidden program nor in an uncertainty run.
[[nodiscard]] bool ProgressWaitsAtEnd();

// A library file is compiled: its text is not the Equations window's.
[[nodiscard]] bool LoadsLibrary();

// A Diagram input statement is compiled: not coloured in the editor.
[[nodiscard]] bool CompilesDiagramInput();

// The calculation reads the Diagram window's inputs (its request asked).
[[nodiscard]] bool UsesDiagramInputs();

// The compile follows a change of a Diagram control: only the controls
// that act on a change take part, and no progress is shown.
[[nodiscard]] bool UpdatesDiagram();

// The compile shows its progress: not for a library, a Diagram button, a
// remote command nor a table row.
[[nodiscard]] bool ShowsCompileProgress();

// The editor keeps its tab stops: while a library loads and between the
// first and last rows of a table.
[[nodiscard]] bool KeepsEditorTabStops();

// The row of the table being calculated, from 1; 0 outside a table run.
[[nodiscard]] std::int32_t TableRowNumber();

// The row is the first of the range a table run solves (its last when
// solved in reverse); false outside a table run.
[[nodiscard]] bool FirstRowOfTableRange();

// A Min/Max search is set up or runs.
[[nodiscard]] bool SeeksMinMax();

// An optimisation is searching: each of its trials solves the main
// program with the partition that the optimisation keeps.
[[nodiscard]] bool OptimisationRuns();

// An uncertainty propagation is set up or runs.
[[nodiscard]] bool PropagatesUncertainty();

// The uncertainties are propagated over the rows of a table.
[[nodiscard]] bool PropagatesUncertaintyOverTable();

// The uncertainty step of a table run solves at a perturbed value.
[[nodiscard]] bool PerturbsForUncertainty();

// A web page's batch command runs: the solution and the errors go to a file
// in its folder and nothing outside that folder is read or written.
[[nodiscard]] bool SolvesForWebPage();

// A macro file runs: its messages are only logged, never shown.
[[nodiscard]] bool RunsMacroFile();

// A macro is played in the Macro window.
[[nodiscard]] bool PlaysMacroInWindow();

// The messages of the run are written to the macro log.
[[nodiscard]] bool ReportsToMacroLog();

// The macro asked for a log of its messages.
[[nodiscard]] bool KeepsMacroLog();

// New warnings are not recorded.
[[nodiscard]] bool WarningsSuppressed();

// The engines make their warnings: the user's preference asks for them, or
// a ShownWarnings of the run in progress does.
[[nodiscard]] bool WarningsAsked();

// While it lives, the engines make their warnings whatever the preference,
// which stays as the user set it.
class ShownWarnings {
 public:
  ShownWarnings();
  ~ShownWarnings();
  ShownWarnings(const ShownWarnings&) = delete;
  ShownWarnings& operator=(const ShownWarnings&) = delete;
};

// While it lives, new warnings are not recorded; the setting before it
// returns after.
class QuietWarnings {
 public:
  QuietWarnings();
  ~QuietWarnings();
  QuietWarnings(const QuietWarnings&) = delete;
  QuietWarnings& operator=(const QuietWarnings&) = delete;

 private:
  bool outer_;
};

// While it lives a library file is being loaded (LoadsLibrary()); the
// mode before it returns however the load ends.
class LoadingLibraryScope {
 public:
  LoadingLibraryScope();
  ~LoadingLibraryScope();
  LoadingLibraryScope(const LoadingLibraryScope&) = delete;
  LoadingLibraryScope& operator=(const LoadingLibraryScope&) = delete;

 private:
  bool outer_;
};

// While it lives a command of the local command server runs: its run
// policy is in force (quiet progress, no waiting summary) and a document
// may be replaced without asking. The mode clears with it, so a later
// New, Open or Exit asks again.
class RemoteCommandScope {
 public:
  RemoteCommandScope();
  ~RemoteCommandScope();
  RemoteCommandScope(const RemoteCommandScope&) = delete;
  RemoteCommandScope& operator=(const RemoteCommandScope&) = delete;

 private:
  bool outer_;
  RunScope run_;
};

// The policy of the run in progress: its scope's, else what the modes say
// (a command of the menus when none is on).
[[nodiscard]] RunPolicy PolicyInForce();

}  // namespace kyv
