// SolveAndReport.cpp - the calculation after a compile pass.
#include "entry/SolveAndReport.h"

#include <string>

#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "core/document/CompileSummary.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualCheck.h"
#include "solver/ResidualSweep.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"

namespace kyv {

namespace {

// The part of messages 57 and 19 a distributable program leaves out.
constexpr std::string_view kResidualsOffer = "The Residuals";

// Tells the user that the solve failed and, where the rules in force allow it, offers the
// residuals. The text is fetched first because the error number it comes from is replaced at the
// end.
void OfferResiduals() {
  Globals& g = G();
  std::string text = GetMessageText(ErrorNumber(g));
  if (!ReportRulesInForce().offers_residuals) {
    // Cuts from the phrase to the end of the message, so the offer goes and the explanation before
    // it stays. A message without the phrase is shown whole.
    const std::size_t cut = text.find(kResidualsOffer);
    if (cut != std::string::npos) text.resize(cut);
    g.NextHelpContext = 0;
    ShowMessageDlg(text, 0, true);
  } else if (ShowMessageDlg(text, 3, true) == kResultYes) {
    // The window is not opened here; the request is queued with the other editor effects.
    g.EditorEffects.push_back({EditorEffectKind::ShowResiduals, 0, 0, 0});
  }
  g.NeedSecondPass = false;
  // Both answers end here: the user has seen the message, so the stop number replaces the solver's
  // error and no second pass follows.
  SetErrorNumber(g, kErrUserStop);
}

void RunOptimisation() {
  Globals& g = G();
  // The results count as current before the hooks run, so the paths that do not optimise have to
  // take that back.
  MarkResultsCurrent(StatusReason::RunSolved);
  g.ResidualsCurrent = true;
  g.TableRunNo = 0;
  // Without a confirm hook the run goes ahead unasked.
  if (g.CompileHooks.ConfirmMinMax && !g.CompileHooks.ConfirmMinMax()) {
    InvalidateResults(StatusReason::RunFailed);
    g.ResidualsCurrent = false;
    // A refusal was told already, a cancel needs no message.
    SetErrorNumber(g, kErrUserStop);
    return;
  }
  if (g.CompileHooks.RunMinMax) {
    g.CompileHooks.RunMinMax();
  } else {
    InvalidateResults(StatusReason::RunFailed);
    SetError(kErrNotSupportedYet, "Min/Max");
  }
}

// `partition_kept`: the sweep kept the structure it was given, which is
// what partitioning again would build.
void SolveMainProgram(SolveContext& ctx, bool partition_kept) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  // With no unknowns there is nothing for SolveBlocks to do. A kept structure is freed here, as on
  // each exit that comes before its use.
  if (main.NVarRefNo < 1) {
    if (partition_kept) FreeSparseMatrix(nullptr);
    MarkResultsCurrent(StatusReason::RunSolved);  // all found compiling
    return;
  }
  ApplyAllBounds();
  if (HasError(g)) {
    if (partition_kept) FreeSparseMatrix(nullptr);
    return;
  }
  if (partition_kept) {
    g.CurrentBlock = g.MainBlock;
  } else {
    PartitionBlocks(nullptr);
  }
  if (HasError(g)) return;
  g.TableRunNo = 0;
  SolveBlocks(ctx, *g.MainBlock);
  // Only these two errors lead to the residuals offer; any other is left pending for SolveBranch
  // to report.
  if (IsError(g, kErrNoConvergence) || IsError(g, kErrBlockInconsistent)) {
    OfferResiduals();
    return;
  }
  if (!HasError(g)) MarkResultsCurrent(StatusReason::RunSolved);
}

void SolveBranch(SolveContext& ctx) {
  Globals& g = G();
  g.UserStop = false;
  // Drops the block count of an earlier partition before a new one is made.
  g.MainBlock->Blocks = 0;
  bool partition_kept = false;
  if (!HasError(g)) {
    g.TableRunNo = 0;
    // With DoLastPresent set and DoLastMode not yet on, the program is solved normally here; in
    // the other cases the results stay invalid, as SolveAndReport set them.
    if ((PropagatesUncertainty() || PropagatesUncertaintyOverTable()) &&
        !(g.DoLastPresent && !g.DoLastMode))
      return;  // the uncertainty command solves for itself
    // When this returns true a matrix structure is still held, and each path below must either
    // pass it to SolveMainProgram or free it.
    partition_kept = UpdateResidualsKeepingPartition(ctx);
    g.ResidualsCurrent = true;
  }
  if (!HasError(g) && !g.UserStop) {
    if (SeeksMinMax() && (!g.DoLastPresent || g.DoLastMode)) {
      if (partition_kept) FreeSparseMatrix(nullptr);
      RunOptimisation();
    } else {
      SolveMainProgram(ctx, partition_kept);
    }
  } else if (partition_kept) {
    FreeSparseMatrix(nullptr);
  }
  if (g.UserStop) InvalidateResults(StatusReason::RunStopped);
  // The residuals are checked only after a run without error or stop; a stop that set no error
  // ends without a report.
  if (!HasError(g) && !g.UserStop) {
    CheckResiduals(/*quiet=*/false);
  } else if (HasError(g)) {
    InvalidateResults(StatusReason::RunFailed);
    ReportSolveError();
  }
}

void MismatchBranch(SolveContext& ctx) {
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  g.TableRunNo = 0;
  UpdateResiduals(ctx, /*partition_first=*/true);
  if (HasError(g)) {
    ReportSolveError();
    return;
  }
  std::string summary;
  GetCompileSummary(*g.MainBlock, 0, /*compile_only=*/false, summary);
  // Under these rules no question is asked: the summary itself becomes the text of the error left
  // behind.
  if (ReportRulesInForce().summary_as_error) {
    g.ErrorText = summary;
    SetErrorNumber(g, kErrFreeText);
    return;
  }
  summary += GetMessageText(kMsgShowDebug);
  const int answer = ShowMessageDlg(summary, 3, true);
  g.AnimationRunning = false;
  if (answer == kResultYes) {
    // Cleared before partitioning so the old error does not count, and again after it, because an
    // under-specified partition leaves a mismatch error that the user has already been told about.
    ClearError(g);
    PartitionBlocks(nullptr);
    ClearError(g);
    g.EditorEffects.push_back({EditorEffectKind::ShowDebug, 0, 0, 0});
  } else {
    DisposeCompiledEquations(1);
    SetErrorNumber(g, kErrUserStop);
  }
}

}  // namespace

void ReportSolveError() {
  Globals& g = G();
  const EquationRec* last = g.CurrentBlock->LastEqnHndl;
  // The handle may outlive its equation, so ownership is tested before its fields are read;
  // otherwise the error is reported without a place.
  if (!last || !g.EquationStore.Owns(last)) {
    ReportPendingError(0, 0, 0);
    return;
  }
  ReportPendingError(last->SelBeg, last->SelEnd, last->LineNo);
}

void SolveAndReport() {
  Globals& g = G();
  ClearCallTrace();
  ClearRandomValues();
  g.NextHelpContext = 0;
  // The elapsed time shown includes the compile.
  if (!CompilingDoLast())
    g.CalcStartTicks =
        g.clock->TickCount() + g.CompileStartTick - g.CompileEndTick;
  BlockRec& main = *g.MainBlock;
  g.FreeVariables = main.NVarRefNo - main.NEqns;
  InvalidateResults(StatusReason::RunStarted);
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  // 10 unknowns and 8 equations give 2, and too many equations give a negative number; both go to
  // MismatchBranch. Min/Max may have free variables, but not while uncertainty is propagated.
  if ((SeeksMinMax() && !PropagatesUncertainty()) || g.FreeVariables == 0) {
    SolveBranch(ctx);
  } else {
    MismatchBranch(ctx);
  }
  g.CalcEndTicks = g.clock->TickCount();
  // The directives that act on the solution; the solver's own errors were
  // reported above and no longer count.
  const std::int32_t solver_error = ErrorNumber(g);
  ClearError(g);
  if (g.CompileHooks.AfterSolutionDirectives)
    g.CompileHooks.AfterSolutionDirectives();
  const std::int32_t directive_error = ErrorNumber(g);
  if (!AnimationRuns() && g.CompileHooks.UpdateArraysTable) {
    // The hook is told whether the directives ended at exactly 0, so a warning counts as false
    // too. Their number is put back afterwards in case the hook changed it.
    g.CompileHooks.UpdateArraysTable(directive_error == 0);
    SetErrorNumber(g, directive_error);
  }
  if (directive_error > 0) {
    ShowMessageDlg(GetMessageText(directive_error), 0, true);
  } else if (!AnimationRuns() && ResultsCurrent() &&
             g.CompileHooks.SaveTableDirective) {
    g.CompileHooks.SaveTableDirective();
  }
  // During an animation the solver's error must survive, since Solve's pass loop stops on it.
  // Otherwise only the directives' number is left.
  SetErrorNumber(g, AnimationRuns() ? solver_error : directive_error);
}

}  // namespace kyv
