// CalculationCommands.cpp - the calculation commands' cores.
#include "app/CalculationCommands.h"

#include <vector>

#include "analysis/MinMaxDriver.h"
#include "analysis/SolveTable.h"
#include "analysis/SolveTableDlgModel.h"
#include "analysis/Uncertainty.h"
#include "app/UnitCheckCommands.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "entry/EngineEntry.h"
#include "platform/FixedText.h"
#include "solver/ExternalCalls.h"
#include "tables/TableForm.h"
#include "tables/TableWindow.h"
#include "tables/data/TableKinds.h"

namespace kyv {

using Action = CalcWindowAction;

// What follows a calculation that produced a solution.
static void PlanAfterSolution(const CalcWindowsRec& windows, CalcPlan& plan) {
  // Nothing is done to a window here; the actions are carried out later in the order they are
  // pushed.
  plan.Actions.push_back(Action::RestartUndo);
  plan.Actions.push_back(Action::CaptionSolution);
  if (windows.DiagramShown) plan.Actions.push_back(Action::RepaintDiagrams);
  // An active Diagram with inputs or outputs stays in front, and then neither the Solution window
  // nor the macro lines are planned. An active Diagram without them is treated like any other
  // window.
  if (windows.DiagramActive && windows.DiagramHasInputOrOutput) {
    plan.Actions.push_back(Action::FrontDiagram);
  } else {
    plan.Actions.push_back(Action::ShowSolutionOrArrays);
    if (!RunMacroAfterLines().empty())
      plan.Actions.push_back(Action::RunAfterCalcMacro);
  }
  plan.Actions.push_back(Action::CheckShowWindow);
}

// The windows closed before the calculation and the ones shown after it.
static void PlanCalculation(const CalcWindowsRec& windows,
                            const CalcOutcome& outcome, CalcPlan& plan) {
  plan.Actions.push_back(Action::CloseResultWindows);
  // The Report and lookup closings are paired with ShowReport and RestoreLookup in
  // RunSolveCommand, which test the same fields. A change to one condition needs the same change
  // to the other.
  if (windows.ReportActive) plan.Actions.push_back(Action::CloseReport);
  if (windows.LookupWindowExists)
    plan.Actions.push_back(Action::StoreAndCloseLookup);
  plan.Actions.push_back(Action::CloseArraysTable);
  plan.Actions.push_back(Action::DisposeIntegralTable);
  if (outcome.solved) {
    PlanAfterSolution(windows, plan);
  } else {
    plan.Actions.push_back(Action::CaptionLastIteration);
  }
}

// The current table of the parametric table window; null without one.
static MultipleTableRec* CurrentParametricTable() {
  Globals& g = G();
  const TableFormRec* form = TableForms()[kParametricKind].get();
  if (form == nullptr) return nullptr;
  // The match is by ID and not by position: with tables of ID 3 and 7 and a form on 7, the second
  // is returned. A form whose ID is in no table gives null, as does a missing form.
  for (const auto& table : g.TableLists[kParametricKind])
    if (table && table->ID == form->MultipleTableID()) return table.get();
  return nullptr;
}

// Titles each column of the parametric table with its variable's name (the
// units after it stay); "??" for a number that names no main variable.
static int RetitleParametricColumns() {
  Globals& g = G();
  MultipleTableRec* table = CurrentParametricTable();
  if (table == nullptr || g.MainBlock == nullptr) return 0;
  int unknown = 0;
  for (const auto& link : table->Links) {
    const VariableRec* v = VariableAt(*g.MainBlock, link->VarNo);
    if (v == nullptr) {
      // The whole title is replaced, so units after a carriage return are lost here, unlike in the
      // case below.
      link->Title = "??";
      ++unknown;
      continue;
    }
    // A title is the name, optionally followed by a carriage return and the units. For a variable
    // now named T2, "T1\r[C]" becomes "T2\r[C]", and a title without the return becomes just "T2".
    const std::size_t cr = link->Title.find('\r');
    link->Title = cr == std::string::npos ? v->Name
                                          : v->Name + link->Title.substr(cr);
  }
  return unknown;
}

// Message box kind 4: a warning with OK.
inline constexpr int kWarningBox = 4;

// After the runs: unit problems, else units set automatically.
static void ShowUnitFollowUp() {
  // Unit problems take precedence: when there are some, the list of automatically set units is not
  // shown as well.
  if (HasUnitErrors()) {
    ShowMessageDlg(GetMessageText(kMsgUnitProblemsDetected), kWarningBox,
                   /*sound=*/true);
    return;
  }
  std::string names;
  if (!HasAutoSetUnits(names, kMessageArgCapacity)) return;
  ShowMessageDlg(MessageWithArgs(kMsgSuggestedUnitsCheck, names), kWarningBox,
                 /*sound=*/true);
}

CalcPlan RunSolveTableCommand(const CalcWindowsRec& windows,
                              const std::function<bool()>& run_dialog) {
  Globals& g = G();
  CalcPlan plan;
  // The table is looked for before the busy test, so a missing table gives its message even during
  // a calculation, and Refused stays false.
  if (CurrentParametricTable() == nullptr) {
    ShowMessageDlg(MessageWithArgs(kErrTableMustExist, "Parametric"), 0,
                   /*sound=*/true);
    return plan;
  }
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  // The runs rewrite the table: an undo copy would restore stale values.
  if (TableFormRec* form = TableForms()[kParametricKind].get())
    DisposeUndo(*form);
  // All three modes are turned off so that the runs are plain solves, whatever an earlier
  // propagation or optimisation left set.
  g.UncertaintyMode = g.UncertaintyTableMode = false;
  g.MinMaxMode = false;
  plan.Actions.push_back(Action::ReleaseDebug);
  // Cleared before the dialog and read after it, so macro lines left due by an earlier table run
  // are not planned again.
  SolveTableDialogMemory().RunAfterMacros = false;
  // An empty run_dialog counts as a cancelled dialog.
  const bool solved = run_dialog && run_dialog();
  // Looked up again because the table may have gone while the dialog was open. The plan then holds
  // only ReleaseDebug.
  if (CurrentParametricTable() == nullptr) return plan;
  plan.Actions.push_back(Action::RepaintTable);
  if (!HasError(g)) plan.Actions.push_back(Action::RefreshSolutionHidden);
  if (windows.DiagramShown || windows.DiagramActive)
    plan.Actions.push_back(Action::RepaintDiagrams);
  if (SolveTableDialogMemory().RunAfterMacros && !RunMacroAfterLines().empty())
    plan.Actions.push_back(Action::RunAfterCalcMacro);
  // The message box opens here, before the caller has applied any of the plan's actions.
  if (solved && SolveTableDialogMemory().ShowUnitWarnings) ShowUnitFollowUp();
  plan.Actions.push_back(Action::CheckHideWindow);
  plan.Actions.push_back(Action::CheckShowWindow);
  plan.Actions.push_back(Action::RestartUndo);
  return plan;
}

CalcPlan RunTableRangeCommand(const TableRunRange& runs) {
  CalcPlan plan;
  // Only the range is set; everything else in the request keeps its default, whatever the Solve
  // Table settings say.
  SolveTableRequest request;
  request.range = runs;
  const SolveTableOutcome outcome = DoSolveTable(request);
  MarkChanged(StatusReason::AnalysisStored);
  if (outcome.run_after_macros && !RunMacroAfterLines().empty())
    plan.Actions.push_back(Action::RunAfterCalcMacro);
  return plan;
}

static void CalculationCommandsRecord(const char* statement) {
  // With no recorder installed the statement is dropped silently, so callers need not test for
  // one.
  if (G().MacroMemoAdd) G().MacroMemoAdd(statement);
}

// Each part of a recorded statement is held to this many characters.
inline constexpr std::size_t kMaxStatementPart = 255;

// The windows a propagation replaces.
static void PlanUncertaintyStart(CalcPlan& plan) {
  // Both propagation commands plan these before compiling, so a failed compile still returns a
  // plan that closes the old result windows.
  plan.Actions.push_back(Action::ReleaseDebug);
  plan.Actions.push_back(Action::CloseResultWindows);
  plan.Actions.push_back(Action::CloseArraysTable);
  plan.Actions.push_back(Action::DisposeIntegralTable);
}

static void ClearUncertaintyModes() {
  Globals& g = G();
  g.UncertaintyMode = g.UncertaintyTableMode = false;
}

// Every main-block variable's uncertainty mark cleared.
static void ClearUncertaintyMarks() {
  const Globals& g = G();
  if (!g.MainBlock) return;
  // Variables are numbered from 1 to NVars inclusive, and a number without a variable is passed
  // over.
  for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n)
    if (VariableRec* v = VariableAt(*g.MainBlock, n)) v->UCXTra = 0;
}

CalcPlan RunUncertaintyPropagationCommand(
    const CalcWindowsRec& windows,
    const std::function<UncertaintyDialogResult()>& run_dialog) {
  Globals& g = G();
  CalcPlan plan;
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  g.TableRunNo = 0;
  // Text the Diagram did not accept ends the command with an empty plan. Refused stays false,
  // since that flag stands only for another calculation running.
  if (!windows.DiagramAccepts) return plan;
  g.MinMaxMode = false;
  PlanUncertaintyStart(plan);
  ClearUncertaintyMarks();
  if (!CompileForUncertainty(nullptr)) {
    ClearUncertaintyModes();
    return plan;
  }
  // Planned once the compile has succeeded, so the undo ring restarts even when the dialog is
  // cancelled.
  plan.Actions.push_back(Action::RestartUndo);
  // Without a dialog the default result has Ok false, which takes the same path as Cancel.
  const UncertaintyDialogResult result =
      run_dialog ? run_dialog() : UncertaintyDialogResult{};
  if (!result.Ok) {
    ClearUncertaintyModes();
  } else {
    // Recorded as soon as the dialog ends with OK, before success is tested, so a propagation that
    // failed is recorded too. Items "y, x=A0.2" gives "UNCERTAINTY y, x=A0.2".
    CalculationCommandsRecord(("UNCERTAINTY " + result.Items).c_str());
  }
  // OK alone is not proof of a result: no error may be pending and the results must be marked as
  // shown.
  const bool propagated =
      result.Ok && !HasError(g) && g.UncertaintyResults.Shown;
  if (propagated) MarkResultsCurrent(StatusReason::RunSolved);
  // The directives run only after a successful propagation. If they fail, the Solution window and
  // macro lines stay out of the plan, but the results have already been marked current.
  if (propagated && RunDirectivesAfterPropagation(nullptr)) {
    plan.Actions.push_back(Action::ShowSolutionOrArrays);
    plan.Actions.push_back(Action::CaptionSolution);
    if (!RunMacroAfterLines().empty())
      plan.Actions.push_back(Action::RunAfterCalcMacro);
  }
  plan.Actions.push_back(Action::CheckShowWindow);
  plan.Actions.push_back(Action::CheckHideWindow);
  return plan;
}

// " /U /S /R" as the Solve Table settings ask, at most 255 characters.
static std::string UncertaintyTableOptions() {
  const Globals& g = G();
  // The first two options come from the stored settings, the direction from the global run state.
  // Each ends with a space, so the quoted table name can follow directly; all three give "/U /S /R
  // ".
  const SolveTableOptions stored = StoredSolveTableOptions();
  std::string options;
  if (stored.UpdateGuesses) options += "/U ";
  if (stored.StopOnError) options += "/S ";
  if (g.TableRunBackwards) options += "/R ";
  return options.substr(0, kMaxStatementPart);
}

CalcPlan RunUncertaintyPropagationTableCommand(
    const CalcWindowsRec& windows,
    const std::function<UncertaintyDialogResult()>& run_dialog,
    const std::function<void(std::int32_t run)>& after_run) {
  Globals& g = G();
  CalcPlan plan;
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  MultipleTableRec* table = CurrentParametricTable();
  // No message here, unlike the other table commands: without a table the plan comes back empty
  // and Refused stays false.
  if (table == nullptr) return plan;
  // The dereference relies on the test above, because CurrentParametricTable returns a table only
  // when the form exists.
  TableFormRec& form = *TableForms()[kParametricKind];
  DisposeUndo(form);
  if (!windows.DiagramAccepts) return plan;
  PlanUncertaintyStart(plan);
  ClearUncertaintyMarks();
  if (!CompileForUncertainty(nullptr, /*table_mode=*/true)) {
    ClearUncertaintyModes();
    return plan;
  }
  ClearUncertaintyPos(/*table_mode=*/true);
  const UncertaintyDialogResult result =
      run_dialog ? run_dialog() : UncertaintyDialogResult{};
  if (!result.Ok) {
    ClearUncertaintyModes();
  } else {
    // A FirstRun of 0, the default, means the dialog named no runs, and the range already in the
    // globals stands. Otherwise both ends are written again, in case they changed while the dialog
    // was open.
    if (result.FirstRun >= 1) {
      g.TableRunFirst = result.FirstRun;
      g.TableRunLast = result.LastRun;
    }
    const std::string items = result.Items.substr(0, kMaxStatementPart);
    // With /U and /S set, a table named Table 1, runs 1 to 10 and items "y, x=A0.2", the statement
    // reads: UNCERTAINTYTABLE /U /S 'Table 1'  Rows=1..10 y, x=A0.2. The rows are read from the
    // globals, so the range must be stored before this point.
    CalculationCommandsRecord(
        ("UNCERTAINTYTABLE " + UncertaintyTableOptions() + "'" +
         form.TableName() + "'  Rows=" + std::to_string(g.TableRunFirst) +
         ".." + std::to_string(g.TableRunLast) + " " + items)
            .c_str());
    const SolveTableOptions stored = StoredSolveTableOptions();
    // The request's own range is left at its default here; the chosen runs stand in TableRunFirst
    // and TableRunLast.
    SolveTableRequest request;
    request.update_guesses = stored.UpdateGuesses;
    request.stop_on_error = stored.StopOnError;
    request.after_run = after_run;
    (void)DoSolveTable(request);
    // An error turns the modes off as a cancel does; after a successful run this command leaves
    // them as they are. The form is set to show uncertainties in both cases.
    if (HasError(g)) ClearUncertaintyModes();
    form.ShowUncertainty = true;
  }
  // The repaint is planned even after a cancel, but the table comes to the front only after OK
  // with no error pending.
  plan.Actions.push_back(Action::RepaintTable);
  if (result.Ok && !HasError(g)) {
    plan.Actions.push_back(Action::RefreshSolutionHidden);
    plan.Actions.push_back(Action::ShowTable);
  }
  plan.Actions.push_back(Action::CheckHideWindow);
  plan.Actions.push_back(Action::CheckShowWindow);
  plan.Actions.push_back(Action::RestartUndo);
  return plan;
}

CheckFormatPlan RunCheckFormatCommand() {
  Globals& g = G();
  CheckFormatPlan plan;
  CalcRequest request;
  request.policy = PolicyInForce();
  request.show_summary = true;
  // Only a refusal returns early. After a compile error the command still goes on to the column
  // titles.
  if (Compile(request).refused) {
    plan.Refused = true;
    return plan;
  }
  plan.UnknownColumns = RetitleParametricColumns();
  // One sound for each unknown column, so two of them play it twice. The sound constants count
  // from 1 and the array from 0.
  for (int i = 0; i < plan.UnknownColumns; ++i)
    PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
  ForgetExternalProcedureCalls();
  return plan;
}

bool CheckUnitsClick() {
  Globals& g = G();
  if (RefuseWhileBusy()) return false;
  ClearError(g);
  // Both states are read before the compile below can change them, so that checking units does not
  // alter whether the document counts as solved.
  const bool solved = ResultsCurrent();
  const bool compiled = CompiledCurrent();
  // Each block keeps its own saved count, which is copied back after the compile so that the check
  // does not show up in the call counts.
  for (const auto& block : g.BlockList) block->HoldNCalls = block->NCalls;
  if (!solved) {
    // Compiling is needed only without a current solution. The guard ends with this block, before
    // the saved counts and states are put back.
    CalcBusyGuard busy;
    (void)CompileIfChanged(/*update_residuals=*/true, /*for_information=*/true);
  }
  for (const auto& block : g.BlockList) block->NCalls = block->HoldNCalls;
  SetResultsCurrent(solved, StatusReason::StatusRestored);
  // Without an earlier solution the compiled state stays as the compile just made it; putting the
  // old one back would discard that result.
  if (solved) SetCompiled(compiled, StatusReason::StatusRestored);
  return !HasError(g);
}

bool DebugSolveClick(std::int32_t bad_block) {
  CalcRequest request;
  // The policy of the surrounding run is used, so the same call follows a macro's rules when a
  // macro is what runs it.
  request.policy = PolicyInForce();
  return SolveThroughBlock(request, bad_block).solved;
}

// Whether the guess resets ask first: not while a macro runs.
static bool AsksFirst() { return ReportRulesInForce().asks_first; }

static bool Confirmed(int number, std::string_view arg = {}) {
  const std::string text = MessageWithArgs(number, arg);
  // Any answer other than Yes, including a closed box, counts as a refusal.
  return ShowMessageDlg(text, 5, /*sound=*/false) == kResultYes;
}

bool RunUpdateGuessesCommand() {
  if (RefuseWhileBusy()) return false;
  // AsksFirst is tested first, so under a macro no box opens and the update goes ahead.
  if (AsksFirst() && !Confirmed(kMsgUpdateGuessesQuestion)) return false;
  UpdateGuessesFromValues(-1);
  CalculationCommandsRecord("UpdateGuesses");
  return true;
}

bool RunResetGuessesCommand() {
  if (RefuseWhileBusy()) return false;
  // This path returns without recording a statement, whereas RunUpdateGuessesCommand records in
  // both cases.
  if (!AsksFirst()) {
    ResetGuessesToDefaults(0);
    return true;
  }
  if (!Confirmed(kMsgResetDefaultsQuestion, "guess values")) return false;
  ResetGuessesToDefaults(0);
  CalculationCommandsRecord("ResetGuesses");
  return true;
}

bool RunResetLimitsCommand() {
  if (RefuseWhileBusy()) return false;
  // This command has its own rule, separate from AsksFirst, so it can ask where the guess commands
  // do not. It records no statement.
  if (ReportRulesInForce().asks_before_limit_reset &&
      !Confirmed(kMsgResetDefaultsQuestion, "limits")) {
    return false;
  }
  ResetBoundsToDefaults(0);
  return true;
}

CalcPlan RunSolveCommand(const CalcWindowsRec& windows,
                         const CalcAnimation* animation) {
  CalcPlan plan;
  // Both conditions are needed for a calculation. Otherwise StartSolveOnly is called, which can
  // still be refused, and the plan leaves out the closing of result windows and the solution's
  // display.
  const bool calculate = windows.DiagramAccepts && windows.HasActiveWindow;
  CalcRequest request;
  request.animation = animation;
  request.policy = PolicyInForce();
  // A macro's Solve reports to the run, which decides what its error means.
  request.reporter = &ReporterInForce();
  request.use_diagram_inputs = true;
  const CalcOutcome outcome =
      calculate ? Solve(request) : StartSolveOnly(request);
  // The engine has already returned by now, and the plan is built from its outcome. A refusal
  // returns no actions, so the windows stay as they were.
  if (outcome.refused) {
    plan.Refused = true;
    return plan;
  }
  plan.Actions.push_back(Action::ReleaseDebug);
  if (calculate) PlanCalculation(windows, outcome, plan);
  if (windows.LookupWindowExists) plan.Actions.push_back(Action::RestoreLookup);
  if (G().TraceCount > 0) plan.Actions.push_back(Action::MakeTraceTable);
  // This asks for an input in particular, a narrower test than the input or output that keeps the
  // Diagram in front in PlanAfterSolution.
  if (windows.DiagramActive && windows.DiagramHasInput)
    plan.Actions.push_back(Action::ActivateDiagram);
  if (windows.ReportActive) plan.Actions.push_back(Action::ShowReport);
  plan.Actions.push_back(Action::CheckHideWindow);
  return plan;
}

// The result windows' plan after an optimisation.
static void PlanAfterMinMax(const CalcWindowsRec& windows, CalcPlan& plan) {
  // Success is judged by whether the results are current. After a failure or a cancel only the
  // caption changes, with no show or hide lists and no macro lines.
  if (!ResultsCurrent()) {
    plan.Actions.push_back(Action::CaptionLastIteration);
    return;
  }
  plan.Actions.push_back(Action::CaptionSolution);
  plan.Actions.push_back(Action::RestartUndo);
  if (windows.DiagramShown) plan.Actions.push_back(Action::RepaintDiagrams);
  if (windows.DiagramActive) {
    plan.Actions.push_back(Action::FrontDiagram);
  } else {
    plan.Actions.push_back(Action::ShowSolutionOrArrays);
  }
  plan.Actions.push_back(Action::CheckShowWindow);
  plan.Actions.push_back(Action::CheckHideWindow);
  // Planned whichever window came to the front, unlike in PlanAfterSolution, where a Diagram in
  // front leaves the macro lines out.
  if (!RunMacroAfterLines().empty())
    plan.Actions.push_back(Action::RunAfterCalcMacro);
}

CalcPlan RunMinMaxCommand(const CalcWindowsRec& windows) {
  Globals& g = G();
  CalcPlan plan;
  g.TableRunName.clear();
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  // Begun only after the busy test, so a refused command does not touch the policy of the
  // calculation under way. It lasts until the function returns.
  const RunScope run(PolicyInForce(), nullptr);
  ClearError(g);
  g.TableRunNo = 0;
  g.UncertaintyMode = g.UncertaintyTableMode = false;
  g.MinMaxMode = true;
  plan.Actions.push_back(Action::ReleaseDebug);
  if (!windows.DiagramAccepts) return plan;
  plan.Actions.push_back(Action::CloseResultWindows);
  plan.Actions.push_back(Action::CloseArraysTable);
  plan.Actions.push_back(Action::DisposeIntegralTable);
  {
    // The busy mark covers only the compile and solve, and is lifted before the guesses are
    // updated and the plan is built.
    CalcBusyGuard busy;
    SetCompileForInfo(false);
    CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
    g.AnimationRunning = false;
  }
  // A warning is enough to keep the old guesses, even when the results are current.
  if (ResultsCurrent() && !HasErrorOrWarning(g)) AutoUpdateGuesses();
  PlanAfterMinMax(windows, plan);
  return plan;
}

// The uncertainties of an earlier propagation no longer belong to the
// table's values.
static void DropTableUncertainties(TableFormRec& form) {
  form.ShowUncertainty = false;
  MultipleTableRec* table = CurrentTableOf(form);
  // Without a current table only the form's own flag is changed.
  if (table == nullptr) return;
  table->ShowMTRUncertainty = false;
  for (const auto& column : table->Links) {
    if (!column) continue;
    // The values and their position go together, so that no column keeps a position for data that
    // has been emptied.
    column->UncertData.clear();
    column->UncertaintyPos = kNoUncertaintyPos;
  }
}

// The compile of a min/max table: the equations only, as the first run
// would see them; false after an error was reported.
static bool CompileMinMaxTable() {
  Globals& g = G();
  DisposeCompiledEquations(1);
  // Run number 1 is in force only during the compile, so the equations are read as for a table
  // run. It returns to 0 before any error is reported.
  g.TableRunNo = 1;
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  g.TableRunNo = 0;
  g.CurrentBlock = g.MainBlock;
  if (HasError(g)) ReportCompileError();
  // Also false when the compile leaves no main block, even with no error pending, so the caller
  // may rely on MainBlock after true.
  return !HasError(g) && g.MainBlock != nullptr;
}

CalcPlan RunMinMaxTableCommand(
    const CalcWindowsRec& windows,
    const std::function<bool(bool& stop_on_error)>& run_dialog) {
  Globals& g = G();
  CalcPlan plan;
  if (RefuseWhileBusy()) {
    plan.Refused = true;
    return plan;
  }
  TableFormRec* form = TableForms()[kParametricKind].get();
  // Both are tested although a table implies a form, so the dereferences of form below rest on a
  // check made here.
  if (CurrentParametricTable() == nullptr || form == nullptr) {
    ShowMessageDlg(MessageWithArgs(kErrTableMustExist, "Parametric"), 0,
                   /*sound=*/true);
    return plan;
  }
  const RunScope run(PolicyInForce(), nullptr);
  ClearError(g);
  DisposeUndo(*form);
  g.UncertaintyMode = g.UncertaintyTableMode = false;
  g.MinMaxMode = true;
  plan.Actions.push_back(Action::ReleaseDebug);
  if (!windows.DiagramAccepts) return plan;
  plan.Actions.push_back(Action::CloseResultWindows);
  plan.Actions.push_back(Action::CloseArraysTable);
  plan.Actions.push_back(Action::DisposeIntegralTable);
  bool accepted = false;
  bool stop_on_error = false;
  {
    CalcBusyGuard busy;
    // A failed compile ends the command here. The returned plan holds only the closings already
    // pushed, and the dialog does not open.
    if (!CompileMinMaxTable()) return plan;
    // The row that will be solved first: for runs 1 to 10 this is row 1, or row 10 when the table
    // runs backwards. Its input columns count in the freedom check.
    const std::int32_t first =
        g.TableRunBackwards ? g.TableRunLast : g.TableRunFirst;
    if (!CheckMinMaxFreedom(/*table_mode=*/true,
                            CountTableInputColumns(*form, first))) {
      SetErrorNumber(g, kErrUserStop);  // told already
    } else {
      // An empty run_dialog leaves accepted false, so the table keeps its values and
      // uncertainties.
      accepted = run_dialog && run_dialog(stop_on_error);
    }
  }
  // The table run is a calculation of its own: it refuses to start
  // while one is marked busy.
  if (accepted) {
    DropTableUncertainties(*form);
    SolveTableRequest request;
    // Updating guesses follows the window's setting, while stopping on an error follows the choice
    // just made in the dialog.
    request.update_guesses = g.DocumentWindows.UpdateGuessBox;
    request.stop_on_error = stop_on_error;
    (void)DoSolveTable(request);
  }
  // Turned off before the messages and the plan, whether the runs took place or not, so that later
  // calculations do not optimise.
  g.MinMaxMode = false;
  ShowUnitFollowUp();
  plan.Actions.push_back(Action::RepaintTable);
  if (!HasError(g)) plan.Actions.push_back(Action::RefreshSolutionHidden);
  plan.Actions.push_back(Action::CheckHideWindow);
  plan.Actions.push_back(Action::CheckShowWindow);
  plan.Actions.push_back(Action::RestartUndo);
  return plan;
}

namespace {

// The diagram update keeps its errors to itself.
class SilentReporter final : public Reporter {
 public:
  bool Report(std::string_view, bool, bool) override { return true; }
};

}  // namespace

bool DiagramUpdate() {
  if (RefuseWhileBusy()) return false;
  // Declared before the scope that holds its address, because locals are destroyed in reverse
  // order and the reporter must outlive the scope.
  SilentReporter silent;
  const RunScope run(RunPolicy::DiagramUpdate, &silent,
                     /*diagram_inputs=*/true);
  // Without this CompileIfChanged could find the equations unchanged and do nothing, since it was
  // a Diagram control that changed and not the text.
  InvalidateCompile(StatusReason::DiagramEdited);
  {
    CalcBusyGuard busy;
    (void)CompileIfChanged(/*update_residuals=*/true);
  }
  // Cleared after the compile, so a failed compile also returns true; false means only that the
  // command was refused.
  ClearError(G());
  // The Equations editor keeps its selection and scroll: of what the
  // compile asked of it only the colouring stays.
  std::erase_if(WindowLinks().EditorEffects, [](const EditorEffect& e) {
    // The whole queue is filtered, so effects other than colouring that were waiting before this
    // command are removed as well.
    return e.Kind != EditorEffectKind::Colour;
  });
  return true;
}

}  // namespace kyv
