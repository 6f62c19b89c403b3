// RunPolicies.cpp - the rules of each run policy over the run modes.
#include "core/errors/RunPolicies.h"

#include "core/model/Globals.h"

namespace kyv {

namespace {

// The run a RunScope set up; empty outside one.
struct ScopedRun {
  std::optional<RunPolicy> policy;
  Reporter* reporter = nullptr;
  std::optional<TableRunRange> table_range;
  bool diagram_inputs = false;
};

ScopedRun& Scoped() {
  static ScopedRun run;
  return run;
}

void TableRowRules(ReportRules& r) {
  const Globals& g = G();
  const std::string run = std::to_string(g.TableRunNo);
  r.prefix = (g.TableRunName.empty() ? "Run " + run
                                     : g.TableRunName + ", Run " + run) +
             ": ";
}

// A macro answers for itself; one from a file also resets limits without
// asking (one played in the Macro window is asked), and shows progress only
// when it asked to.
void MacroStatementRules(ReportRules& r) {
  const Globals& g = G();
  r.to_macro_log = true;
  r.names_place = false;  // the log's line is the message alone
  r.summary_waits = false;
  r.asks_first = false;
  if (g.MacroRunning != MacroRunKind::FromFile) return;
  r.asks_before_limit_reset = false;
  if (!g.ShowProgressInMacro) r.quiet_progress = true;
}

// A Diagram input statement: marked in the text, never selected.
void DiagramInputRules(ReportRules& r) {
  r.diagram_input = true;
  r.selects = false;
}

// Run from a Diagram button, a summary from a macro becomes its error.
// Without confirmations its summary does not wait either.
void DiagramButtonRules(ReportRules& r) {
  r.selects = false;
  r.brings_windows = false;
  r.summary_as_error = MacroRuns();
  if (G().SkipConfirmDialogs) r.summary_waits = false;
}

void LibraryLoadRules(ReportRules& r) { r.keeps_line = false; }

// A batch command line, a hidden program or a remote command: nobody
// watches the progress. For a web page the box becomes the one line of
// the solution file.
void BatchRules(ReportRules& r) {
  r.quiet_progress = true;
  if (SolvesForWebPage()) r.names_place = false;
}

// An animation draws the Diagram window while it calculates: a modal
// progress dialog would keep the animation bar from acting.
void AnimationRules(ReportRules& r) { r.quiet_progress = true; }

void PurgeRules(ReportRules& r) {
  r.quiet_summary = true;
  r.drops_too_many_variables = true;
}

// A distributable program shows no equations and no Residuals window.
void DistributableRules(ReportRules& r) {
  r.keeps_line = false;
  r.selects = false;
  r.brings_windows = false;
  r.offers_residuals = false;
}

}  // namespace

bool MacroRuns() { return G().MacroRunning != MacroRunKind::None; }

bool CommandDriven() { return MacroRuns() || G().RemoteCommandRunning; }

bool ShowsWarningsDialog() { return G().WarningsDialogOn; }

bool RunsTableRow() { return G().TableRunNo != 0; }

bool DistributableProgram() { return G().DistributableMode; }

bool SkipsConfirmations() { return G().SkipConfirmDialogs; }

bool AnimationRuns() { return G().AnimationRunning; }

bool BatchRuns() { return G().BatchMode != kBatchNone; }

bool ProgressWaitsAtEnd() {
  return !G().ProgramHidden && !G().UncertaintyMode;
}

bool LoadsLibrary() { return G().LoadingLibrary; }

bool CompilesDiagramInput() { return G().DiagramStatement; }

bool UsesDiagramInputs() { return Scoped().diagram_inputs; }

bool UpdatesDiagram() { return PolicyInForce() == RunPolicy::DiagramUpdate; }

bool ShowsCompileProgress() {
  const Globals& g = G();
  return !LoadsLibrary() && !g.DiagramButtonRun && !g.RemoteCommandRunning &&
         !RunsTableRow() && !UpdatesDiagram();
}

bool KeepsEditorTabStops() {
  const Globals& g = G();
  const TableRunRange range = TableRangeInForce();
  const bool inner_table_row = g.TableRunNo > 0 &&
                               g.TableRunNo != range.first &&
                               g.TableRunNo != range.last;
  return g.LoadingLibrary || inner_table_row;
}

std::int32_t TableRowNumber() { return G().TableRunNo; }

bool FirstRowOfTableRange() {
  const TableRunRange range = TableRangeInForce();
  const std::int32_t run = TableRowNumber();
  return run > 0 && run == (range.backwards ? range.last : range.first);
}

TableRunRange StoredTableRunRange() {
  const Globals& g = G();
  return {g.TableRunFirst, g.TableRunLast, g.TableRunBackwards};
}

TableRunRange TableRangeInForce() {
  if (Scoped().table_range) return *Scoped().table_range;
  return StoredTableRunRange();
}

TableRunScope::TableRunScope(const TableRunRange& range)
    : outer_(Scoped().table_range) {
  Scoped().table_range = range;
}

TableRunScope::~TableRunScope() { Scoped().table_range = outer_; }

bool SeeksMinMax() { return G().MinMaxMode; }

bool OptimisationRuns() { return G().MinMaxState.Running; }

bool PropagatesUncertainty() { return G().UncertaintyMode; }

bool PropagatesUncertaintyOverTable() { return G().UncertaintyTableMode; }

bool PerturbsForUncertainty() { return G().UncertaintyPerturbing; }

bool SolvesForWebPage() { return G().BatchMode == kBatchSolveIW; }

bool RunsMacroFile() { return G().MacroRunning == MacroRunKind::FromFile; }

bool PlaysMacroInWindow() {
  return G().MacroRunning == MacroRunKind::InWindow;
}

bool ReportsToMacroLog() { return MacroRuns() && KeepsMacroLog(); }

bool KeepsMacroLog() { return G().MacroLogOn; }

bool WarningsSuppressed() { return G().SuppressWarnings; }

QuietWarnings::QuietWarnings() : outer_(G().SuppressWarnings) {
  G().SuppressWarnings = true;
}

QuietWarnings::~QuietWarnings() { G().SuppressWarnings = outer_; }

bool WarningsAsked() {
  const Globals& g = G();
  return g.FormatInfo.ShowWarnings || g.ShownWarningsDepth > 0;
}

ShownWarnings::ShownWarnings() { ++G().ShownWarningsDepth; }

ShownWarnings::~ShownWarnings() { --G().ShownWarningsDepth; }

LoadingLibraryScope::LoadingLibraryScope() : outer_(G().LoadingLibrary) {
  G().LoadingLibrary = true;
}

LoadingLibraryScope::~LoadingLibraryScope() { G().LoadingLibrary = outer_; }

ReportRules ReportRulesInForce() {
  const Globals& g = G();
  ReportRules rules;
  if (g.TableRunNo > 0) TableRowRules(rules);
  if (MacroRuns()) MacroStatementRules(rules);
  if (CompilesDiagramInput()) DiagramInputRules(rules);
  if (g.DiagramButtonRun) DiagramButtonRules(rules);
  if (LoadsLibrary()) LibraryLoadRules(rules);
  if (BatchRuns() || g.ProgramHidden || g.RemoteCommandRunning)
    BatchRules(rules);
  if (g.PurgeRunning) PurgeRules(rules);
  if (AnimationRuns()) AnimationRules(rules);
  if (DistributableProgram()) DistributableRules(rules);
  return rules;
}

Reporter& ReporterInForce() {
  static MessageBoxReporter message_box;
  static MacroLogReporter macro_log;
  if (Scoped().reporter != nullptr) return *Scoped().reporter;
  if (MacroRuns()) return macro_log;
  return message_box;
}

RunScope::RunScope(RunPolicy policy, Reporter* reporter)
    : RunScope(policy, reporter, Scoped().diagram_inputs) {}

RunScope::RunScope(RunPolicy policy, Reporter* reporter, bool diagram_inputs)
    : outer_policy_(Scoped().policy),
      outer_reporter_(Scoped().reporter),
      outer_diagram_inputs_(Scoped().diagram_inputs) {
  Scoped().policy = policy;
  Scoped().reporter = reporter;
  Scoped().diagram_inputs = diagram_inputs;
}

RunScope::~RunScope() {
  Scoped().policy = outer_policy_;
  Scoped().reporter = outer_reporter_;
  Scoped().diagram_inputs = outer_diagram_inputs_;
}

RemoteCommandScope::RemoteCommandScope()
    : outer_(G().RemoteCommandRunning),
      run_(RunPolicy::RemoteCommand, nullptr) {
  G().RemoteCommandRunning = true;
}

RemoteCommandScope::~RemoteCommandScope() {
  G().RemoteCommandRunning = outer_;
}

RunPolicy PolicyInForce() {
  if (Scoped().policy) return *Scoped().policy;
  const Globals& g = G();
  if (g.PurgeRunning) return RunPolicy::Purge;
  if (g.RemoteCommandRunning) return RunPolicy::RemoteCommand;
  if (LoadsLibrary()) return RunPolicy::LibraryLoad;
  if (g.DiagramButtonRun) return RunPolicy::DiagramButton;
  if (g.TableRunNo > 0) return RunPolicy::TableRow;
  if (MacroRuns()) return RunPolicy::MacroStatement;
  return RunPolicy::MenuCommand;
}

}  // namespace kyv
