// SolveDriver.cpp - the block-by-block solve of a partitioned block.
#include "solver/SolveDriver.h"

#include <new>
#include <optional>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/IntegralStepping.h"
#include "solver/NewtonSolver.h"
#include "solver/SparseLU.h"

namespace kyv {

inline constexpr const char* kProgressCaption = "Calculation Progress";

// The progress display belongs to the program's own block outside table
// runs, uncertainty propagation and optimisation.
static bool OwnsProgress(const BlockRec& block) {
  return block.Tag == 0 && TableRowNumber() == 0 && !PropagatesUncertainty() &&
         !OptimisationRuns();
}

void EndProgressDisplay(bool completed) {
  Globals& g = G();
  const std::uint32_t wait_start = g.clock->TickCount();
  g.services->EndProgress(completed);
  g.CalcStartTicks += g.clock->TickCount() - wait_start;
}

void SolveBlockRange(SolveContext& ctx, std::int32_t first, std::int32_t last) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  // Once a block has needed its second attempt, the rest of the range is
  // solved without enhancement too.
  std::optional<PlainEvaluation> plain;
  std::int32_t rows_done = 0;
  const std::int32_t blocks = BlocksSolved(ctx, block);
  for (std::int32_t b = 1; b <= blocks; ++b) {
    block.N = block.StartElem[b] - rows_done;
    block.RowStart = b == 1 ? 1 : block.StartElem[b - 1] + 1;
    block.RowStop = block.StartElem[b];
    rows_done += block.N;
    if (b < first || b > last || b < block.FirstBlock) continue;
    SolveBlockNewton(ctx, block, b);
    if (IsError(g, kErrNoConvergence) && ConvergenceEnhanced()) {
      plain.emplace();
      ClearError(g);
      g.NextHelpContext = 0;
      SolveBlockNewton(ctx, block, b);
    }
    if (!HasError(g) && !g.UserStop) continue;
    // Block b and those after it keep values that solve nothing; the
    // views of the main program's values mark them.
    if (&block == g.MainBlock) g.FirstUnsolvedBlock = b;
    break;
  }
  if (blocks == 0) {
    block.Iteration = 1;
    block.MaxRes = 0.0L;
    block.MaxChange = 0.0L;
  }
}

void SolveBlocks(SolveContext& ctx) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  ctx.zero_threshold = kInitialZeroThreshold;
  if (HasError(g)) return;
  if (block.NVarRefNo > kMaxVariables) {
    SetError(kErrTooManyEquations);
    return;
  }
  try {
    ctx.rhs.assign(static_cast<std::size_t>(block.NVarRefNo) + 1, 0.0L);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  if (!PrepareLinearWorkspace(ctx.work, block.NVarRefNo)) return;
  if (&block == g.MainBlock) g.FirstUnsolvedBlock = 0;
  ctx.start_tick = g.clock->TickCount();
  const bool progress = OwnsProgress(block);
  if (progress) g.services->BeginProgress(kProgressCaption);
  if (block.NEqnIntegralVars > 0) {
    SolveWithIntegrals(ctx);
  } else {
    SolveBlockRange(ctx, 1, kAllBlocks);
  }
  const bool failed = HasError(g);
  const bool completed = progress && !failed && !g.UserStop;
  if (completed) MaxAbsResidual(block);
  if (block.Tag != 0) {
    // A called block is solved inside its caller's solve, whose structures
    // stay as they are; its own are made again at its next call.
    if (failed) FreeSparseMatrix(&block);
  } else if (TableRowNumber() == 0 && !PropagatesUncertainty() &&
             !OptimisationRuns()) {
    if (progress) EndProgressDisplay(completed);
    FreeSparseMatrix(nullptr);
    if (failed) g.CurrentBlock = &block;
  }
  ctx.rhs.clear();
}

void SolveBlocks(SolveContext& ctx, BlockRec& block) {
  G().CurrentBlock = &block;
  SolveBlocks(ctx);
}

void SolveBlocks(const EquationEvaluator& evaluate) {
  SolveContext ctx;
  ctx.evaluate = evaluate;
  SolveBlocks(ctx);
}

}  // namespace kyv
