// LookupAssign.h - the routine statement Lookup(table, row, column) :=
// value, which stores into a cell of a Lookup window table and may add
// rows to it. Called by the code that runs routine statements.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct EquationRec;
struct MultipleTableRec;

// Rows beyond this are refused (error 1223): a runaway row index would
// otherwise allocate without bound.
inline constexpr std::int32_t kMaxLookupAssignRow = 100000;

// Stores the right-hand side of `stmt`, evaluated with residual
// `residual` (old cell value minus new value) for routine `routine_no`,
// into its cell. The table is a tab of the Lookup window (error 153 for a
// file, the current-table shortcut or no window); the row a constant or a
// single variable (error 168 below 1, 1223 beyond kMaxLookupAssignRow);
// the column a number, a string constant ("#n" or a name) or a variable
// (error 167 for an expression, 169 out of range). A row below the table
// asks, once per document, whether to add rows; No is the silent stop 58.
// After rows were added `repeat` is set: the caller evaluates the
// statement again and calls this once more.
void AssignLookupCell(EquationRec& stmt, Real residual,
                      std::int32_t routine_no, bool& repeat);

// Extends every column of `table` to `new_rows` rows (plus the sum row
// while it shows), the new cells empty input cells.
void GrowTableRows(MultipleTableRec& table, std::int32_t new_rows);

}  // namespace kyv
