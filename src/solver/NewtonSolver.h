// NewtonSolver.h - Newton iteration on one block of the partition: sparse
// Jacobian, linear solve, the step clipped into the variables' limits and
// halved while the largest residual grows, random restarts after a
// singular Jacobian, and the stop criteria.
#pragma once

#include <cstdint>

#include "solver/SolveContext.h"

namespace kyv {

struct BlockRec;

// Random restarts after a singular Jacobian within one block solve, the
// tries of one restart, and the successive good factorisations that end it.
inline constexpr int kMaxRandomRestarts = 2;
inline constexpr int kMaxRestartTries = 11;
inline constexpr int kRestartSuccesses = 2;
// A restart of a variable with an unbounded limit draws its value from
// guess * [0.25, 0.75).
inline constexpr Real kRestartGuessLow = 0.25L;
inline constexpr Real kRestartGuessSpan = 0.5L;
// Halving passes stop before this count (at most 7 follow a step).
inline constexpr int kHalvingLimit = 8;
inline constexpr Real kHalvingFactor = 0.5L;
// The change test may end the iteration only after this many iterations.
inline constexpr std::int32_t kChangeTestAfter = 8;
// A converged block warns when its largest change was below this fraction
// of the change tolerance while a residual stayed above its tolerance.
inline constexpr Real kSmallChangeFraction = 0.01L;
// Below this last pivot a restart that factorised reports ill-conditioning.
inline constexpr Real kIllConditionedPivot = 1e-20L;
inline constexpr std::int32_t kNoConvergenceHelpContext = 418;

// Solves rows and columns RowStart..RowStop of `block` (the current block)
// as block number `block_no`. Stops when |MaxRes| < ResidTol, or when
// MaxChange < VarChangeTol after more than 8 iterations; fails with 57
// after StopCriteria.Iterations iterations, 50 past the time limit, 51
// otherwise; errors of the Jacobian and the linear solve stand (19 after
// two random restarts). A block that stops with its residuals above
// ResidTol and hardly lower than at its start, while its values grew by
// 1/ResidTol, ran away rather than converged: error 19. Leaves the error
// number 0 on success; a block whose last Jacobian's condition number
// (EstimateConditionNumber) exceeds 10^ConditionNumberMaxExp then warns
// with message 53.
void SolveBlockNewton(SolveContext& ctx, BlockRec& block,
                      std::int32_t block_no);

// Res of every row's equation (the first node that has one), MaxRes := the
// RelRes of largest magnitude; with `store_rhs` the residuals go to
// ctx.rhs by row. Error 322 for a row without an equation.
void ComputeBlockResiduals(SolveContext& ctx, BlockRec& block, bool store_rhs);

// Clips variable `var_no`'s Value into its limits (noting a hit in
// ctx.limit_hit), stores the change from ctx.value_before_change at
// ctx.rhs[k] and raises MaxChange / MaxChangeVarNo. True when clipped.
bool ApplyVariableStep(SolveContext& ctx, BlockRec& block, std::int32_t k,
                       std::int32_t var_no);

// After a step: while the largest residual grew, or a limit was hit, and
// the residual before the step was above tolerance, moves every variable
// back by half its last change; then reloads ctx.rhs with the residuals.
void HalveStep(SolveContext& ctx, BlockRec& block);

// New values drawn inside the limits (or around the guess when a limit is
// unbounded) until two factorisations in a row succeed, at most 11 tries;
// the step of the last one is left in ctx.rhs. Error 53 when that
// factorisation's last pivot is below 1e-20.
void RandomRestart(SolveContext& ctx, BlockRec& block);

// MaxRes := the largest |Res| over the block's equations.
void MaxAbsResidual(BlockRec& block);

}  // namespace kyv
