// FillReducingOrder.h - the order in which the LU factorisation of a large
// block seeks its pivots. The partition matches each row with a column,
// but on structure alone: a grid's equation may be paired with a
// neighbour's variable. So the rows are matched again, each preferring the
// columns where it has its largest entries (a maximum transversal), and
// the pairs are ordered by SYMAMD on the pattern of the matched matrix and
// its transpose. Pivoted by entry counts alone, a grid's L and U grow
// faster than n log n (k = 70: 68 n) and the search over long rows costs
// more still; in this order they stay near n log n in 2-D (38 n at
// k = 100). The order depends on the pattern (and the first Jacobian's
// magnitudes), so it is computed once per pattern and kept with the
// block's nodes, for every Newton iteration and every later solve of the
// same structure.
#pragma once

#include <cstdint>

#include "solver/SparseMatrix.h"

namespace kyv {

struct BlockRec;

// Blocks of fewer rows keep the pivot search by entry counts alone: their
// fill costs little, and their pivots stay those they always had.
inline constexpr std::int32_t kOrderedBlockRows = 100;

// The pivot order of RowStart..RowStop, from the nodes that carry an
// equation or a variable (fill-in left by earlier factorisations does not
// count). Null when the block is smaller than kOrderedBlockRows or the
// order cannot be had, as for a structurally singular block; the search by
// entry counts then serves. Throws std::bad_alloc.
const PivotOrder* FillReducingOrder(BlockRec& block);

}  // namespace kyv
