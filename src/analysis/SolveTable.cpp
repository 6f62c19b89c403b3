// SolveTable.cpp - the Solve Table run loop and its summary.
#include "analysis/SolveTable.h"

#include <string>

#include "analysis/CompiledState.h"
#include "analysis/IntegralRunLists.h"
#include "analysis/RunInputs.h"
#include "analysis/TableIntegrals.h"
#include "analysis/Uncertainty.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "compiler/VarInfoDirective.h"
#include "core/document/CompileSummary.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/report/ErrorReporter.h"
#include "core/report/ProgressDisplay.h"
#include "core/report/WarningsList.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "entry/EngineEntry.h"
#include "entry/SolveAndReport.h"
#include "platform/FixedText.h"
#include "plots/output/PlotRunMarks.h"
#include "solution/ConstrainedResults.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/IntegralTerms.h"
#include "solver/ResidualCheck.h"
#include "solver/ResidualSweep.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

namespace kyv {

namespace {

inline constexpr char kTableProgressCaption[] = "Table Solution Progress";
inline constexpr char kMinMaxProgressCaption[] = "Table Optimization Progress";
// The run lists of the summary are cut to this many characters.
inline constexpr std::size_t kRunListCapacity = 120;
// Message box kinds: OK-Cancel warning, Yes-No error.
inline constexpr int kOkCancelBox = 2;
inline constexpr int kSolveTableYesNoBox = 3;

TableFormRec* SolveTableParametricForm() {
  TableFormRec* form = TableForms()[kParametricKind].get();
  return form && CurrentTableOf(*form) ? form : nullptr;
}

// The place of the equation that failed, for the report.
void ReportAtLastEquation() {
  const Globals& g = G();
  const EquationRec* last =
      g.CurrentBlock ? g.CurrentBlock->LastEqnHndl : nullptr;
  if (!last || !g.EquationStore.Owns(last)) {
    ReportPendingError(0, 0, -4);
    return;
  }
  ReportPendingError(last->SelBeg, last->SelEnd, last->LineNo);
}

// A box's text without the question that closes it ("... Show Residuals
// Window?") and without trailing blanks: the summary asks nothing.
std::string WithoutClosingQuestion(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty() || text.back() != '?') return text;
  for (std::size_t i = text.size() - 1; i-- > 0;)
    if (text[i] == '.' && text[i + 1] == ' ') return text.substr(0, i + 1);
  return text;
}

// "line 3: x^2 + y = c": where `eqn` stands in the Equations text, its
// stored form when the text does not hold it.
std::string EquationPlace(const EquationRec& eqn) {
  const std::string& source = G().EquationsText.Text;
  std::string text;
  if (eqn.SelBeg >= 0 && eqn.SelEnd > eqn.SelBeg &&
      static_cast<std::size_t>(eqn.SelEnd) <= source.size()) {
    text = source.substr(static_cast<std::size_t>(eqn.SelBeg),
                         static_cast<std::size_t>(eqn.SelEnd - eqn.SelBeg));
  } else {
    text = eqn.PEqn;
    if (!text.empty() && text.front() == '~') text.erase(0, 1);
  }
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  text = std::string(TrimSpaces(text));
  if (eqn.LineNo <= 0) return text;
  return "line " + std::to_string(eqn.LineNo) + ": " + text;
}

// The error a run failed with, and the equation it stopped at.
TableRunError FailedRunError(std::int32_t run) {
  const Globals& g = G();
  TableRunError e;
  e.run = run;
  e.number = ErrorNumber(g);
  if (IsError(g, kErrFreeText) || IsError(g, kErrFreeText900)) {
    e.text = g.ErrorText;
  } else if (IsError(g, kErrTableRunMismatch)) {
    // The compile summary without its "Error in Run 3: ".
    const std::size_t colon = g.ErrorText.find(": ");
    e.text = colon == std::string::npos ? g.ErrorText
                                        : g.ErrorText.substr(colon + 2);
  } else {
    e.text = GetMessageText(e.number);
  }
  e.text = WithoutClosingQuestion(std::move(e.text));
  const EquationRec* last =
      g.CurrentBlock ? g.CurrentBlock->LastEqnHndl : nullptr;
  if (last && g.EquationStore.Owns(last)) e.where = EquationPlace(*last);
  return e;
}

// Where a constrained run stopped: the first variable at or beyond a limit
// and the first equation outside the tolerance.
TableRunError ConstrainedRunError(std::int32_t run) {
  TableRunError e;
  e.run = run;
  e.number = kErrConstrained;
  e.text = WithoutClosingQuestion(GetMessageText(kErrConstrained));
  const ConstrainedInfo info = AnalyseConstrained();
  if (!info.variables.empty()) {
    const ConstrainedVariableItem& v = info.variables.front();
    const Real limit = v.at_lower ? v.lower : v.upper;
    const bool beyond = v.at_lower ? v.value < limit : v.value > limit;
    e.where = v.name + "=" + FormatValue(v.form, v.value) + " (" +
              (beyond ? (v.at_lower ? "below " : "above ") : "") +
              (v.at_lower ? "lower" : "upper") + " limit " +
              FormatValue(v.form, limit) + ")";
  }
  if (!info.equations.empty() && info.equations.front().equation) {
    if (!e.where.empty()) e.where += "; ";
    e.where += EquationPlace(*info.equations.front().equation);
  }
  return e;
}

// The compile of the runs only compiles, and so leaves out the $VARINFO
// settings a solve takes: every run starts from them, as a single solve
// does. The guesses they set are put back after the table with the
// others; a run's own guesses ("update guesses") come on top.
void ApplyVarInfoToRuns() { VarInfoDirective(1, *G().MainBlock); }

// One call of the loop: its snapshot, run lists and counters.
class TableRunLoop {
 public:
  TableRunLoop(const SolveTableRequest& request, const TableRunRange& range,
               TableFormRec& form, SolveTableOutcome& outcome)
      : request_(request), range_(range), form_(form), outcome_(outcome) {}

  // Compiles, runs the range and sums up; false when the compile or the
  // preparation failed (nothing was run).
  bool Run();

 private:
  bool Prepare();
  void SolveRun(std::int32_t run);
  bool SolveRunEquations(std::int32_t run);
  void RecompileForRun();
  void ExplainMismatch(std::int32_t run, std::int32_t inputs);
  void AskAboutResiduals(std::int32_t run);
  void FileRunOutcome(std::int32_t run);
  void AfterRun(std::int32_t run);
  void FinishRuns();
  void Summarize();
  void ReportSummary(bool to_warnings, bool constrained);
  void FinalSave();

  const SolveTableRequest& request_;
  const TableRunRange range_;
  TableFormRec& form_;
  SolveTableOutcome& outcome_;
  CompiledStateSnapshot snapshot_;
  SolveContext ctx_;
  bool partition_needed_ = true;
  bool partition_failed_ = false;   // the loop ended at once
  bool skip_guess_update_ = false;  // the run failed
  std::int32_t start_run_ = 0;      // first run processed
};

bool TableRunLoop::Prepare() {
  Globals& g = G();
  start_run_ = range_.backwards ? range_.last : range_.first;
  g.TableRunNo = start_run_;
  DisposeCompiledEquations(1);
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  if (HasError(g)) {
    if (g.CurrentBlock) g.CurrentBlock->LastEqnHndl = nullptr;
    outcome_.compile_failed = true;
    return false;
  }
  g.CurrentBlock = g.MainBlock;
  PrepareTableIntegrals(CurrentTableOf(form_));
  if (HasError(g)) return false;
  SaveBlockGuesses();
  // Before the sweep, which solves the equations of one unknown from the
  // guesses and limits.
  ApplyVarInfoToRuns();
  if (HasError(g)) return false;
  ctx_.evaluate = MakeEquationEvaluator();
  UpdateResiduals(ctx_, /*partition_first=*/true);
  if (HasError(g)) return false;
  snapshot_.Save();
  g.UserStop = false;
  for (std::int32_t run = range_.first; run <= range_.last; ++run)
    ClearTableRun(form_, run);
  g.CalcStartTicks = g.clock->TickCount();
  g.MainBlock->FirstBlock = 0;
  g.MainBlock->Blocks = 0;
  MarkChanged(StatusReason::AnalysisStored);
  if (!PropagatesUncertaintyOverTable() && g.CompileHooks.SetupIntegralTable &&
      g.CurrentBlock == g.MainBlock) {
    g.CompileHooks.SetupIntegralTable();
    if (!HasError(g)) StartIntegralRunLists();
  }
  return true;
}

bool TableRunLoop::Run() {
  Globals& g = G();
  if (!Prepare()) {
    RestoreBlockGuesses();
    return false;
  }
  if (!ProgressQuiet())
    g.services->BeginProgress(SeeksMinMax() ? kMinMaxProgressCaption
                                            : kTableProgressCaption);
  std::int32_t run = range_.backwards ? range_.last + 1 : range_.first - 1;
  const bool looping = AnimationRuns() && request_.animation_loop;
  while (!g.UserStop && !HasError(g) && NextTableRun(run, range_, looping)) {
    SolveRun(run);
    if (!ProgressQuiet()) {
      const std::int32_t span = range_.last - range_.first + 1;
      g.services->UpdateProgress(
          span > 0 ? static_cast<double>(outcome_.runs) / span : 1.0,
          "Run " + std::to_string(run));
    }
    if (partition_failed_) break;
  }
  if (!ProgressQuiet()) g.services->EndProgress(/*completed=*/false);
  FinishRuns();
  return true;
}

void TableRunLoop::RecompileForRun() {
  Globals& g = G();
  RestoreBlockGuesses();
  DisposeCompiledEquations(1);
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  g.CurrentBlock = g.MainBlock;
  snapshot_.Save();
  partition_needed_ = true;
  SaveBlockGuesses();
  ApplyVarInfoToRuns();
  ++outcome_.recompiles;
}

void TableRunLoop::ExplainMismatch(std::int32_t run, std::int32_t inputs) {
  Globals& g = G();
  std::string summary;
  GetCompileSummary(*g.MainBlock, inputs, /*compile_only=*/false, summary);
  SetError(kErrTableRunMismatch);
  g.ErrorText = "Error in Run " + std::to_string(run) + ": " + summary;
  g.MainBlock->LastEqnHndl = nullptr;
}

// With "Stop if error occurs", a block that did not converge or is
// inconsistent is shown at once with the offer of the Residuals window;
// the table then ends without another message.
void TableRunLoop::AskAboutResiduals(std::int32_t run) {
  Globals& g = G();
  const std::string text =
      "Run " + std::to_string(run) + ": " + GetMessageText(ErrorNumber(g));
  ClearError(g);
  if (ShowMessageDlg(text, kOkCancelBox, true) == kResultOk)
    g.EditorEffects.push_back({EditorEffectKind::ShowResiduals, 0, 0, run});
  SetErrorNumber(g, kErrUserStop);
}

// The sweep, the bounds and the solve of a run whose equations balance.
// False when the partition failed: the loop ends at once.
bool TableRunLoop::SolveRunEquations(std::int32_t run) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  if (HasError(g) || main.NVarRefNo < 1) return true;
  // The perturbed solves of an uncertainty table must solve every equation
  // again: only the measured variables' own equations are swept.
  if (PropagatesUncertaintyOverTable()) {
    FixMeasuredVariables(ctx_);
  } else {
    UpdateResiduals(ctx_, /*partition_first=*/false);
  }
  if (HasError(g) || main.NVarRefNo < 1) return true;
  ApplyAllBounds();
  if (HasError(g)) return true;
  if (SeeksMinMax()) {
    main.FirstBlock = 0;
    if (g.CompileHooks.RunMinMax) {
      g.CompileHooks.RunMinMax();
    } else {
      SetError(kErrNotSupportedYet, "Min/Max");
    }
    return true;
  }
  if (partition_needed_) {
    PartitionBlocks(nullptr);
    ++outcome_.partitions;
    if (HasError(g)) return false;
  }
  SolveBlocks(ctx_, main);
  if (PropagatesUncertaintyOverTable() && !HasError(g))
    TableUncertaintyStep(ctx_);
  const bool unsolvable =
      IsError(g, kErrNoConvergence) || IsError(g, kErrBlockInconsistent);
  if (unsolvable && request_.stop_on_error) AskAboutResiduals(run);
  return true;
}

void TableRunLoop::SolveRun(std::int32_t run) {
  Globals& g = G();
  ++outcome_.runs;
  skip_guess_update_ = false;
  g.TableRunNo = run;
  if (AnimationRuns() && run == start_run_)
    PrepareTableIntegrals(CurrentTableOf(form_));
  CheckUserAbort();
  if (g.UserStop) return;
  snapshot_.Restore();
  if (g.UsesTableRun) {
    RecompileForRun();
  } else {
    ClearCallTrace();
  }
  const std::int32_t inputs =
      ReadRunInputs(form_, run, PropagatesUncertainty());
  BlockRec& main = *g.MainBlock;
  if (!HasError(g) && !SeeksMinMax() && main.NEqns != main.NVarRefNo)
    ExplainMismatch(run, inputs);
  if (!SolveRunEquations(run)) {
    partition_failed_ = true;
    return;
  }
  FileRunOutcome(run);
  AfterRun(run);
  // The plot window marks the run on its hot lines as it goes.
  UpdateAnimate(run);
  if (request_.after_run) request_.after_run(run);
}

// The run's outcome goes into its list and its row.
void TableRunLoop::FileRunOutcome(std::int32_t run) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  const std::string number = std::to_string(run) + " ";
  if (HasError(g) && request_.stop_on_error) {
    g.UserStop = true;
    ClearTableRun(form_, run);
    StepTableIntegrals(main);
    return;
  }
  if (HasError(g)) {
    outcome_.failed_runs += number;
    outcome_.run_errors.push_back(FailedRunError(run));
    skip_guess_update_ = true;
    ClearTableRun(form_, run);
    StepTableIntegrals(main);
    if (!AnimationRuns()) {
      ClearError(g);
      g.CurrentBlock = g.MainBlock;
    }
  } else {
    // A warning leaves the run's values standing: they are written.
    if (HasWarning(g)) {
      outcome_.warned_runs += number;
      ClearError(g);
    }
    CheckResiduals(/*quiet=*/true);
    if (HasError(g)) {
      // Values that miss the tolerance are no solution: the run's cells
      // stay empty, as a failed run's.
      outcome_.constrained_runs += number;
      outcome_.run_errors.push_back(ConstrainedRunError(run));
      ClearError(g);
      ClearTableRun(form_, run);
    } else {
      WriteRunResults(form_, run);
      ++outcome_.solved;
    }
    StepTableIntegrals(main);
  }
  if (request_.update_guesses && !skip_guess_update_) UpdateGuessesFromRun();
}

// The partition test after the first run, and the directives that act on
// each run.
void TableRunLoop::AfterRun(std::int32_t run) {
  Globals& g = G();
  if (HasError(g)) {
    g.UserStop = true;
    return;
  }
  if (run == start_run_)
    partition_needed_ =
        InputPatternDiffers(form_, range_.first, range_.last);
  if (g.CompileHooks.AfterSolutionDirectives)
    g.CompileHooks.AfterSolutionDirectives();
  if (!HasError(g) && g.CompileHooks.SaveTableDirective)
    g.CompileHooks.SaveTableDirective();
}

void TableRunLoop::FinishRuns() {
  Globals& g = G();
  if (g.CompileHooks.UpdateArraysTable) {
    const std::int32_t kept = ErrorNumber(g);
    g.CompileHooks.UpdateArraysTable(kept == 0);
    SetErrorNumber(g, kept);
  }
  RestoreBlockGuesses();
  if (partition_failed_) return;
  if (const MultipleTableRec* table = CurrentTableOf(form_))
    for (const auto& column : table->Links)
      if (column) FillSumAvg(form_, column->Column);
  Summarize();
  FinalSave();
}

// Where a summary goes: a report, or a line of the warnings list that is
// tied to no equation.
// Failed and warned runs are reported at no equation, constrained ones at
// the equation that missed the tolerance.
// Below the summary, the error of every failed or constrained run (the
// summary shows one kind only, but the cells of both are empty).
void TableRunLoop::ReportSummary(bool to_warnings, bool constrained) {
  Globals& g = G();
  std::vector<std::string> lines;
  for (const TableRunError& e : outcome_.run_errors)
    lines.push_back(TableRunErrorLine(e));
  if (to_warnings && !request_.summary_reported) {
    // Lines tied to no equation replace each other in the list: the
    // runs' errors follow the summary on its own line, as far as it goes.
    std::string text = GetMessageText(ErrorNumber(g));
    for (const std::string& line : lines) {
      text += "  ";
      text += line;
    }
    EquationRec* held = g.WarningEqn;
    g.WarningEqn = nullptr;
    AddWarning(text);
    g.WarningEqn = held;
    ClearError(g);
    return;
  }
  std::string detail;
  for (const std::string& line : lines) {
    if (!detail.empty()) detail += '\n';
    detail += line;
  }
  const EquationRec* last =
      g.CurrentBlock ? g.CurrentBlock->LastEqnHndl : nullptr;
  std::int32_t error = ErrorNumber(g);
  if (constrained && last && g.EquationStore.Owns(last)) {
    ReportError(error, last->SelBeg, last->SelEnd, last->LineNo, detail);
  } else {
    ReportError(error, 0, 0, -4, detail);
  }
  ClearError(g);
}

void TableRunLoop::Summarize() {
  Globals& g = G();
  const bool reports = request_.dialog_open && (request_.stop_on_error ||
                                                request_.selected_tables <= 1);
  const std::string caption = form_.TableName();
  auto runs = [](const std::string& list) {
    return list.substr(0, kRunListCapacity);
  };
  if (!outcome_.failed_runs.empty()) {
    if (IsError(g, kErrUserStop)) return;
    SetError(kErrTableRunsFailed, runs(outcome_.failed_runs),
             "One or more errors", caption);
    g.TableRunNo = 0;
    ReportSummary(!reports, /*constrained=*/false);
  } else if (!outcome_.warned_runs.empty() && ShowsWarningsDialog()) {
    SetError(kErrTableRunsFailed, runs(outcome_.warned_runs),
             "One or more warnings", caption);
    g.TableRunNo = 0;
    ReportSummary(!reports, /*constrained=*/false);
  } else if (!HasError(g) && !outcome_.constrained_runs.empty()) {
    SetError(kErrConstrainedRuns, runs(outcome_.constrained_runs), caption);
    g.TableRunNo = 0;
    ReportSummary(request_.dialog_open && !request_.stop_on_error,
                  /*constrained=*/true);
  }
}

// The final $SAVETABLE and $SAVELOOKUP save of the whole table (run 0),
// also after a stop, the pending error kept.
void TableRunLoop::FinalSave() {
  Globals& g = G();
  if (!g.CompileHooks.SaveTableDirective) return;
  const std::int32_t run = TableRowNumber();
  if (HasError(g) && run == start_run_) return;
  const std::int32_t kept = ErrorNumber(g);
  ClearError(g);
  g.TableRunNo = 0;
  g.CompileHooks.SaveTableDirective();
  g.TableRunNo = run;
  SetErrorNumber(g, kept);
}

// The $DOLAST part after the runs, solved once.
void SolveDoLast() {
  Globals& g = G();
  if (!g.DoLastPresent || HasErrorOrWarning(g)) return;
  g.TableRunNo = 0;
  MarkResultsCurrent(StatusReason::RunSolved);
  CompileSequence compile = CompileSequence::DoLastOnly();
  while (compile.NextCalculation()) SolveAndReport();
}

// A run's equations and unknowns did not balance and the table stopped:
// the Debug window is offered (a macro or batch run only keeps the text
// as its error).
void OfferDebugWindow() {
  Globals& g = G();
  if (MacroRuns() || BatchRuns()) {
    SetErrorNumber(g, kErrFreeText);
    return;
  }
  const std::string text = g.ErrorText + GetMessageText(kMsgShowDebug);
  if (ShowMessageDlg(text, kSolveTableYesNoBox, true) != kResultYes) {
    ClearError(g);
    return;
  }
  ClearError(g);
  g.UserStop = false;
  PartitionBlocks(nullptr);
  if (HasError(g)) return;
  g.EditorEffects.push_back({EditorEffectKind::ShowDebug, 0, 0, 0});
}

void ReportStop() {
  Globals& g = G();
  if (IsError(g, kErrTableRunMismatch)) {
    OfferDebugWindow();
    return;
  }
  if (IsError(g, kErrUserStop)) return;  // nothing is shown
  ReportAtLastEquation();
}

SolveTableOutcome Refused() {
  SolveTableOutcome outcome;
  outcome.refused = true;
  outcome.error = ErrorNumber(G());
  return outcome;
}

}  // namespace

std::string TableRunErrorLine(const TableRunError& e) {
  std::string line = "Run ";
  line += std::to_string(e.run);
  line += ": Error";
  if (e.number != kErrFreeText && e.number != kErrFreeText900) {
    line += ' ';
    line += std::to_string(e.number);
  }
  if (!e.where.empty()) {
    line += " (";
    line += e.where;
    line += ')';
  }
  line += ": ";
  line += e.text;
  return line;
}

bool NextTableRun(std::int32_t& run, const TableRunRange& range,
                  bool looping) {
  if (!SolveTableParametricForm()) return false;
  if (!range.backwards) {
    if (run >= range.last) {
      if (!looping || range.first > range.last) return false;
      run = 1;
      return true;
    }
    ++run;
    return true;
  }
  if (run <= range.first) return false;
  --run;
  if (looping && run == range.first) run = range.last;
  return true;
}

SolveTableOutcome DoSolveTable(const SolveTableRequest& request) {
  const RunScope scope(RunPolicy::TableRow, request.reporter,
                       request.use_diagram_inputs || UsesDiagramInputs());
  const TableRunRange range = request.range.value_or(StoredTableRunRange());
  const TableRunScope in_force(range);
  Globals& g = G();
  ClearError(g);
  if (RefuseWhileBusy()) return Refused();
  SolveTableOutcome outcome;
  TableFormRec* form = SolveTableParametricForm();
  if (!form) {
    SetError(kErrNoParametricTable);
    ReportPendingError(0, 0, -4);
    outcome.error = kErrNoParametricTable;
    return outcome;
  }
  {
    CalcBusyGuard busy;
    if (request.animate) g.AnimationRunning = true;
    ClearWarningsList();
    g.TableRunName = form->TableName();
    InvalidateResults(StatusReason::RunStarted);
    TableRunLoop loop(request, range, *form, outcome);
    const bool ran = loop.Run();
    if (ran && !HasError(g) && outcome.solved > 0) SolveDoLast();
    // The runs kept the partition's structures from run to run.
    FreeSparseMatrix(nullptr);
    g.CalcEndTicks = g.clock->TickCount();
    const std::int32_t stopped = ErrorNumber(g);
    outcome.run_after_macros = stopped != kErrTableRunMismatch;
    if (HasError(g) && !outcome.compile_failed) ReportStop();
    outcome.error = HasError(g) ? ErrorNumber(g) : stopped;
    SetResultsCurrent(outcome.solved > 0, StatusReason::RunSolved);
  }
  g.TableRunNo = 0;
  g.TableRunName.clear();
  if (request.animate) g.AnimationRunning = false;
  return outcome;
}

}  // namespace kyv
