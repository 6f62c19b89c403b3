// TableIntegrals.h - INTEGRAL(f, x) taken along the runs of the Parametric
// table: before the runs each such integral finds the column of its
// variable and starts from zero; after each run it takes one trapezoid
// (StepTableIntegrals of the solver).
#pragma once

#include <cstdint>

namespace kyv {

struct MultipleTableRec;

// The 1-based position of the first column of `table` whose variable is
// `var_no`; 0 when none.
[[nodiscard]] std::int32_t FindIntegralColumn(const MultipleTableRec& table,
                                              std::int32_t var_no);

// Clears the sums of every integral along the table in the equations of
// the current block. Error 71 (help context 107) naming the variable when
// `table` (null: no table) has no column for it; the equation becomes the
// block's LastEqnHndl and the preparation stops.
void PrepareTableIntegrals(const MultipleTableRec* table);

}  // namespace kyv
