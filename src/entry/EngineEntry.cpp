// EngineEntry.cpp - Compile and Solve: the compile's passes with the
// calculation between them, and the outcome they leave.
#include "entry/EngineEntry.h"

#include "compiler/CompileDriver.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "entry/SolveAndReport.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ExternalCalls.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kyv {

// Runs the compile and solve commands over the shared state from G() and copies what they leave
// there into a CalcOutcome. A command puts its RunScope in force, is refused or accepted, and only
// then takes a CalcBusyGuard, whose destructor clears CalcBusy without asking who set it. Solve
// hands each pass to CompileAndSolve, which alternates compile passes with SolveAndReport. The
// compile-only commands call the compiler directly and read the outcome the same way.
CalcBusyGuard::CalcBusyGuard() { G().CalcBusy = true; }
CalcBusyGuard::~CalcBusyGuard() { G().CalcBusy = false; }

bool RefuseWhileBusy() {
  Globals& g = G();
  if (!g.CalcBusy && !AnimationRuns()) return false;
  // The number lands in the error state that the running calculation shares, so a caller must
  // clear old errors before this call; clearing afterwards would wipe out the stop request.
  SetErrorNumber(g, kErrUserStop);
  return true;
}

void CompileAndSolve(bool show_summary, bool solve_request) {
  CompileSequence compile(CompileAim::Calculate, show_summary, solve_request);
  // One compile can stop for several calculations, so the flags below are reset after each of
  // them, not once at the end.
  while (compile.NextCalculation()) {
    SolveAndReport();
    Globals& g = G();
    g.AnimationRunning = false;
    g.SkipConfirmDialogs = false;
    g.CalcBusy = false;
  }
}

static CalcOutcome OutcomeOfRun() {
  const Globals& g = G();
  CalcOutcome outcome;
  outcome.compiled = CompiledCurrent();
  outcome.solved = ResultsCurrent();
  outcome.error = ErrorNumber(g);
  outcome.report = g.LastErrorReport;
  outcome.failed_block = g.FirstUnsolvedBlock;
  if (g.MainBlock != nullptr) {
    outcome.equations = g.MainBlock->NEqns;
    outcome.unknowns = g.MainBlock->NVarRefNo;
  }
  // The counts above need just MainBlock and stay 0 without it; the summary needs a current block
  // as well.
  if (g.CurrentBlock != nullptr && g.MainBlock != nullptr)
    outcome.summary = GetCalculationSummary();
  return outcome;
}

// The other fields still describe the shared state at this moment, so the error is the stop number
// just set.
static CalcOutcome Refused() {
  CalcOutcome outcome = OutcomeOfRun();
  outcome.refused = true;
  return outcome;
}

// Solve's start; false when refused.
static bool StartSolve() {
  Globals& g = G();
  g.TableRunName.clear();
  ClearError(g);
  // The run number and the uncertainty modes change only after this test, because a calculation in
  // progress may depend on them.
  if (RefuseWhileBusy()) return false;
  g.TableRunNo = 0;
  g.UncertaintyMode = false;
  g.UncertaintyTableMode = false;
  return true;
}

CalcOutcome StartSolveOnly(const CalcRequest& request) {
  const RunScope run(request.policy, request.reporter,
                     request.use_diagram_inputs);
  if (!StartSolve()) return Refused();
  return OutcomeOfRun();
}

CalcOutcome Solve(const CalcRequest& request) {
  const RunScope run(request.policy, request.reporter,
                     request.use_diagram_inputs);
  if (!StartSolve()) return Refused();
  Globals& g = G();
  {
    // Taken after the refusal test: a guard made earlier would, on a refused Solve, mark the
    // calculation that is still running as idle.
    CalcBusyGuard busy;
    g.MinMaxMode = false;
    SetCompileForInfo(false);
    if (g.MacroMemoAdd) g.MacroMemoAdd("Solve");
    ForgetExternalProcedureCalls();
    const CalcAnimation* animation = request.animation;
    for (std::int32_t pass = 1;; ++pass) {
      // CompileAndSolve clears this flag after each calculation, so every pass of an animation has
      // to set it again.
      g.AnimationRunning = animation != nullptr;
      if (animation && animation->before_pass) animation->before_pass(pass);
      CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
      // Without an animation the loop ends after pass 1. `repeat` is asked before the error and
      // stop tests, so it is also called after a pass that failed.
      if (!animation || !animation->repeat || !animation->repeat() ||
          HasError(g) || g.UserStop)
        break;
    }
    g.AnimationRunning = false;
    // A warning is enough to leave the guesses alone, even though the results count as current.
    if (ResultsCurrent() && !HasErrorOrWarning(g)) {
      AutoUpdateGuesses();
      // The .VAR file of $SAVEVARINFO was not written: say why.
      if (HasError(g)) {
        MessageBoxReporter message_box;
        Reporter& to = request.reporter ? *request.reporter : message_box;
        (void)to.Report(GetMessageText(ErrorNumber(g)),
                        /*information=*/false, /*sound=*/true);
      }
    }
  }
  return OutcomeOfRun();
}

CalcOutcome SolveThroughBlock(const CalcRequest& request,
                              std::int32_t bad_block) {
  const RunScope run(request.policy, request.reporter,
                     request.use_diagram_inputs);
  Globals& g = G();
  ClearError(g);
  if (RefuseWhileBusy()) return Refused();
  BlockRec* main = g.MainBlock;
  // `bad_block` is the first block not to solve, so Blocks + 1 is valid and means the whole
  // program: with 5 blocks, 6 gives a last_block of 5.
  if (main == nullptr || !CompiledCurrent() || bad_block < 1 ||
      bad_block > main->Blocks + 1)
    return OutcomeOfRun();
  {
    CalcBusyGuard busy;
    g.UserStop = false;
    InvalidateResults(StatusReason::RunStarted);
    // ReportSolveError reads the current block without a null test, so it is set before any step
    // that can fail.
    g.CurrentBlock = main;
    // If the bounds or the partition fail, this 1 survives to the end and the whole program counts
    // as unsolved.
    g.FirstUnsolvedBlock = 1;  // until the solve starts
    g.CalcStartTicks = g.clock->TickCount();
    ClearCallTrace();
    ApplyAllBounds();
    if (!HasError(g)) {
      PartitionBlocks(nullptr);
      // An under-specified partition leaves the error of its mismatch.
      if (!IsError(g, kErrNotEnoughMemory)) ClearError(g);
    }
    if (!HasError(g)) {
      SolveContext ctx;
      ctx.evaluate = MakeEquationEvaluator();
      ctx.last_block = bad_block - 1;
      SolveBlocks(ctx, *main);
    }
  }
  // With bad_block 4, a result of 0 (none failed) or 6 becomes 4, while a failure in block 2 stays
  // 2, since the values from there on are not solved.
  const std::int32_t failed = g.FirstUnsolvedBlock;
  if (failed == 0 || failed > bad_block) g.FirstUnsolvedBlock = bad_block;
  // A stop without an error takes neither branch, so the results stay invalid as they were set at
  // the start.
  if (HasError(g)) {
    ReportSolveError();
  } else if (!g.UserStop) {
    MarkResultsCurrent(StatusReason::RunSolved);
  }
  return OutcomeOfRun();
}

CalcOutcome Compile(const CalcRequest& request) {
  const RunScope run(request.policy, request.reporter,
                     request.use_diagram_inputs);
  Globals& g = G();
  if (RefuseWhileBusy()) return Refused();
  g.AnimationRunning = false;
  g.UncertaintyMode = false;
  g.UncertaintyTableMode = false;
  {
    CalcBusyGuard busy;
    ResetCommentInfo();
    // Frees the old compile first, so the new one starts from nothing even when the text has not
    // changed.
    DisposeCompiledEquations(1);
    CompileEquations(request.show_summary, /*SolveRequest=*/false);
  }
  return OutcomeOfRun();
}

namespace {

// What a library compile must leave as it found it, put back however the
// compile ends.
class LibraryCompileScope {
 public:
  explicit LibraryCompileScope(std::string text)
      : text_(std::move(G().EquationsText)),
        edits_(std::move(G().EditorEdits)),
        effects_(std::move(G().EditorEffects)),
        changed_(DocumentChanged()) {
    Globals& g = G();
    g.NeedSecondPass = false;
    // The move in the initialiser list leaves the old record in an unspecified state, so it is
    // replaced whole before the library's text goes in.
    g.EquationsText = EquationsTextRec{};
    g.EquationsText.Text = std::move(text);
    g.EquationsText.Modified = true;
    g.EditorEdits.clear();
    g.EditorEffects.clear();
  }
  ~LibraryCompileScope() {
    Globals& g = G();
    g.NeedSecondPass = false;
    g.EquationsText = std::move(text_);
    g.EditorEdits = std::move(edits_);
    g.EditorEffects = std::move(effects_);
    // The compiled equations now come from the library's text, so the restored document must not
    // pass for compiled. The changed flag is put back last, overriding whatever the compile or the
    // steps above did to it.
    InvalidateCompile(StatusReason::LibraryLoaded);
    SetDocumentChanged(changed_, StatusReason::StatusRestored);
  }
  LibraryCompileScope(const LibraryCompileScope&) = delete;
  LibraryCompileScope& operator=(const LibraryCompileScope&) = delete;

 private:
  // Declared first, so it is built before the document's parts are moved out and destroyed after
  // the destructor body has put them back. Moving it down would shorten that cover.
  const LoadingLibraryScope loading_;
  EquationsTextRec text_;
  std::vector<EditorTextEdit> edits_;
  std::vector<EditorEffect> effects_;
  bool changed_;
};

}  // namespace

CalcOutcome CompileLibrary(std::string text, Reporter* reporter) {
  const RunScope run(RunPolicy::LibraryLoad, reporter);
  CalcOutcome outcome;
  {
    const LibraryCompileScope scope(std::move(text));
    ClearError(G());
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    // Read inside the scope: its destructor invalidates the compile, after which `compiled` would
    // be false even for a good library.
    outcome = OutcomeOfRun();
  }
  return outcome;
}

CalcOutcome CompileIfChanged(bool update_residuals, bool for_information) {
  // The flag is touched only when asked for, so a plain call leaves a setting made by its caller
  // in force.
  if (for_information) SetCompileForInfo(true);
  CompileIfModified(update_residuals);
  if (for_information) SetCompileForInfo(false);
  return OutcomeOfRun();
}

CalcOutcome CompileKeepingSolution() {
  Globals& g = G();
  g.UserStop = false;
  // Read before the compile, which can change the state.
  const bool solved = ResultsCurrent();
  // A compile only appends blocks and variables, so positions name them.
  std::vector<std::vector<Real>> values;
  // values[b][n] mirrors variable n of block b. Values are copied, not pointers, so they do not
  // depend on what the compile does to the old records.
  for (const auto& block : g.BlockList) {
    std::vector<Real>& kept = values.emplace_back();
    for (std::int32_t n = 0; n < block->NVars; ++n)
      kept.push_back(block->Variable[static_cast<std::size_t>(n)]->Value);
  }
  CompileIfModified(/*UpdateResid=*/false);
  for (std::size_t b = 0; b < values.size() && b < g.BlockList.size(); ++b) {
    BlockRec& block = *g.BlockList[b];
    // Only positions present on both sides are restored: 3 kept values and 5 variables now give 3,
    // and the 2 new ones keep what the compile gave them. The max stops a negative count from
    // turning into a huge unsigned one.
    const std::size_t n = std::min(
        values[b].size(), static_cast<std::size_t>(std::max(block.NVars, 0)));
    for (std::size_t k = 0; k < n; ++k) block.Variable[k]->Value = values[b][k];
  }
  // Puts back the old state, not simply true: an unsolved document stays unsolved. After a failed
  // compile the state is left as the compile set it.
  if (!HasError(g) && CompiledCurrent())
    SetResultsCurrent(solved, StatusReason::StatusRestored);
  return OutcomeOfRun();
}

CalcOutcome CompileAfresh() {
  Globals& g = G();
  DisposeCompiledEquations(1);
  ClearError(g);
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  return OutcomeOfRun();
}

CalcOutcome CompileForSaving() {
  Globals& g = G();
  SetCompileForInfo(true);
  ClearError(g);
  // An existing compile is reused, and the outcome then carries no error because the pending one
  // was just cleared.
  if (!CompiledCurrent())
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  SetCompileForInfo(false);
  return OutcomeOfRun();
}

}  // namespace kyv
