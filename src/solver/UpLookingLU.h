// UpLookingLU.h - the LU factorisation of a block that has a pivot order
// (FillReducingOrder.h): row by row in that order over compressed arrays,
// each row reduced once by the U rows it reaches, with the threshold test
// of SparseLU.h at its own step. The arithmetic is in double, the 80-bit
// multiply-subtract being most of a large block's factorisation; the
// solve refines the step in Real (SparseLU.cpp). The factors go into the
// block's nodes in the layout that SparseLU's substitutions read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct PivotOrder;
struct SolveContext;

// Arrays of the factorisation, kept in the solve's workspace so that the
// Newton iterations after the first allocate nothing. Columns and steps
// are 0-based within the block.
struct UpLookingWorkspace {
  // The block, first row and size whose pivots and pattern the arrays
  // hold, for the next factorisation of the same block; null when none.
  const BlockRec* pattern_block = nullptr;
  std::int32_t pattern_first = 0;
  std::int32_t pattern_rows = 0;
  // A refactorisation found every column of every U row that a row's L
  // part names within that row's own pattern, so the updates of later ones
  // cannot leave it and need no test; false after a fresh factorisation
  // (an exact cancellation there drops a column from a row's pattern).
  bool pattern_closed = false;
  std::vector<std::int32_t> rows;  // the row of each step
  // Per column: the step that pivoted it (-1 while open), the step whose
  // preferred column it is, the stamp of the row that listed it last.
  std::vector<std::int32_t> step_of_col;
  std::vector<std::int32_t> step_preferring;
  std::vector<std::int32_t> col_mark;
  // Per step: the column to try first, the pivot's column and value, the
  // row last to reach the step, the depth-first search's stack and edge
  // cursor, the reached steps in topological order.
  std::vector<std::int32_t> preferred;
  std::vector<std::int32_t> pivot_col;
  std::vector<double> pivot;
  std::vector<std::int32_t> visited;
  std::vector<std::int32_t> stack;
  std::vector<std::int64_t> next_edge;
  std::vector<std::int32_t> reach;
  std::vector<std::int32_t> row_cols;  // the row being reduced: its columns
  std::vector<std::int32_t> open;      // and its open columns so far
  std::vector<double> x;               // its values by column, else 0
  // Unit U rows u(k,:) / p(k) without the pivot, and L rows
  // (m, l(k,m) p(m)), by step.
  std::vector<std::int64_t> u_start;
  std::vector<std::int32_t> u_cols;
  std::vector<double> u_values;
  std::vector<std::int64_t> l_start;
  std::vector<std::int32_t> l_steps;
  std::vector<double> l_values;
};

enum class UpLookingOutcome {
  kFactored,  // the nodes hold the factors, the workspace the pivots
  kNoPivot,   // a row offered no pivot, or an entry or a pivot is beyond
              // double's range: nothing changed, the search by entry
              // counts must take the block
  kFailed,    // an error was raised (58, 75)
};

// Factorises rows and columns RowStart..RowStop of `block` (its Jacobian
// in the nodes) in `order`. At step k row order.rows[k] is reduced by the
// U rows of its pivoted columns; it pivots on its preferred column (at
// first order.columns[k]) when that entry passes the threshold test and
// the tolerance, else on its largest entry in an open column, which hands
// its own step's preference to the column passed over. When the workspace
// holds the pivots and the pattern of the block's last factorisation, and
// the Jacobian fits them with every pivot passing the threshold test,
// they serve again without a search; else the factorisation starts
// afresh. On kFactored the workspace's pivot_row, pivot_col, row_step and
// col_step give every step, its step rows hold l(k, m) for m < k, 1 / p(k)
// for m = k and u(k, m) / p(k) for m > k, and ctx.factor has the pivot
// figures. The nodes keep the Jacobian: the factors' fill-in makes none.
UpLookingOutcome FactorUpLooking(SolveContext& ctx, BlockRec& block,
                                 const PivotOrder& order);

}  // namespace kyv
