// SparseLU.h - in-place sparse LU factorisation of one diagonal block of
// the partition and the solution of J * dx = r. Pivots are chosen by the
// fewest row entries (Markowitz-style buckets) and, within the pivot row,
// the shortest column among the entries of at least a tenth of the row's
// largest magnitude (threshold partial pivoting). A block with a pivot
// order (FillReducingOrder.h) is factorised row by row in it
// (UpLookingLU.h), under the same threshold and tolerance, in double; its
// step is then refined in Real.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct LinearWorkspace;
struct SolveContext;

// Pivots below this magnitude are refused (unless the row was made by
// elimination), and the pivot search moves on to other rows.
inline constexpr Real kPivotTolerance = 1e-20L;
// A pivot must be at least this fraction of its row's largest magnitude.
inline constexpr Real kPivotThreshold = 0.1L;

// Sizes the workspace for rows and columns up to `size`; allocates only
// when it must grow. False after error 75.
[[nodiscard]] bool PrepareLinearWorkspace(LinearWorkspace& work,
                                          std::int32_t size);

// Factorises rows and columns RowStart..RowStop of `block` and overwrites
// ctx.rhs, given by row, with the solution dx by column. A block without
// a pivot order is factorised in its nodes: fill-in nodes join the lists
// and stay while later factorisations use them; those a factorisation
// leaves at 0 are dropped. A block factorised in its order keeps the
// Jacobian in its nodes and its factors in the workspace. Records the
// pivot ratio, the last pivot, ctx.block_no and the equilibrated norm in
// ctx.factor. Errors 19 (no usable pivot; the block's LastEqnHndl is the
// pivot row's equation), 55 (a one-row block), 58 (stop request), 75, and
// 319 when the solution is not finite.
void SolveLinearSystem(SolveContext& ctx, BlockRec& block);

// Estimate of the 1-norm condition number of the Jacobian that the last
// SolveLinearSystem of `block` factorised, once equilibrated:
// ||R J C||_1 * ||(R J C)^-1||_1, the second factor estimated from the LU
// factors left in the workspace (at most 11 solves, no inverse). Scaling
// every row and column to a largest magnitude of 1 leaves out what units
// alone make (pascals beside cubic metres). kNoValue when the factors are
// not those of ctx.block_no's last Jacobian.
[[nodiscard]] Real EstimateConditionNumber(SolveContext& ctx,
                                           const BlockRec& block);

}  // namespace kyv
