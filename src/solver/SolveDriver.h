// SolveDriver.h - solves the partitioned current block from its first
// block to its last with the Newton block solver, inside the progress
// display, retrying a block once without convergence enhancement.
#pragma once

#include <cstdint>

#include "solver/SolveContext.h"

namespace kyv {

// Last-block bound that means "up to the last block".
inline constexpr std::int32_t kAllBlocks = 32766;

// Solves the current block (partitioned beforehand) with the evaluator
// `evaluate`; the error number tells the outcome. Errors 26 (more than
// 12,000 referenced variables), 75, and those of the blocks. The program's
// own block frees the structures of all blocks afterwards; a called
// subprogram or module frees only its own, and only after an error.
void SolveBlocks(const EquationEvaluator& evaluate);

// The same with a caller's context (its evaluator and random stream); the
// zero threshold, right-hand side and start time are set afresh.
void SolveBlocks(SolveContext& ctx);
// SolveBlocks of `block`: it becomes the block in hand for the solve (the
// solver's loop is the one place that sets it), and stays so after.
void SolveBlocks(SolveContext& ctx, BlockRec& block);

// Solves blocks first..last (cut to the block count; blocks below
// FirstBlock are skipped) in order. A block that fails with 57 while
// convergence enhancement is on is solved once more with it off, which
// stays off for the rest of the range; the setting is restored at the end.
// A block of the main program that fails (or is stopped) becomes
// FirstUnsolvedBlock, which SolveBlocks clears as the main program's
// solve starts.
void SolveBlockRange(SolveContext& ctx, std::int32_t first, std::int32_t last);

// Ends a calculation's progress display. Its summary waits for the user;
// that time is no calculation time, so the calculation's start moves on by
// it. Every calculation that shows the display ends it here.
void EndProgressDisplay(bool completed);

}  // namespace kyv
