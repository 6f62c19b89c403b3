// LookupAssign.h - the routine statements Lookup(table, row, column) :=
// value, which stores into a cell of a Lookup window table and may add
// rows to it, and LOOKUPCOLNAME$(table, column) := name, which renames a
// column. Called by the code that runs routine statements.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct EquationRec;

// Rows beyond this are refused (error 1223): a runaway row index would
// otherwise allocate without bound.
inline constexpr std::int32_t kMaxLookupAssignRow = 100000;

// Stores `right_side`, the value routine `routine_no`'s statement `stmt`
// evaluated to, into the statement's cell. The code is read as compiled:
// the sub-code, then the table, row, column and name flag, each argument
// ended by a separator. The table is a tab of the Lookup window (error
// 153 for a file, the current-table shortcut or no window); the row a
// constant or a single variable (error 168 below 1, 1223 beyond
// kMaxLookupAssignRow); the column a number, a string constant ("#n" or a
// name) or a variable (error 167 for an expression, 169 out of range). A
// row below the table asks, once per document, whether to add rows; No is
// the silent stop 58. After rows were added `repeat` is set: the caller
// evaluates the statement again and calls this once more.
void AssignLookupCell(EquationRec& stmt, Real right_side,
                      std::int32_t routine_no, bool& repeat);

// Gives the column that the evaluation of a LOOKUPCOLNAME$ statement noted
// (LookupColumnTarget of tab LookupColumnTargetTab) the title of string
// number `new_name`, its first "\" made the break between name and units.
// Error 153 when the statement named no Lookup window tab, 169 for a
// column outside it.
void RenameLookupColumn(Real new_name);

}  // namespace kyv
