// ColumnEquation.h - a Lookup table column computed row by row from an
// equation that refers to the table's columns as #x (this row) or
// #x[row expression] (#R the row): each row's expression is translated
// as one statement of the main program and evaluated once, and the value
// is entered in the column through the table fill.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/data/TableCellView.h"

namespace kyv {

struct TDataLink;
struct TableCellView;

// Stands for the row being computed in an expanded equation.
inline constexpr char kRowPlaceholder = '\x01';

// The expression of `text` with every column reference written as
// Lookup('table_name', row, x) (with the argument separator), the row as
// kRowPlaceholder, blanks dropped and letters in upper case. Error 802 (argument: `columns`) and
// false when a reference names no column 1..`columns`.
[[nodiscard]] bool ExpandColumnReferences(std::string_view text,
                                          const std::string& table_name,
                                          std::int32_t columns,
                                          std::string& expression);

// Rows `first`..`last` of `link`, a column of the window's current Lookup
// table, get the value of `equation` one after the other. A bad column
// reference (802), a name that is no variable (804; the variables the
// translation added go again), a variable without value (321) or a
// translation error is shown and gives false: the dialog stays open. An
// evaluation error is shown and ends the rows; the rows done keep their
// values and the result is true. The scratch statement and its variable
// are gone afterwards, and the equations compile again before the next
// calculation.
bool EvaluateColumnEquation(TableCellView& form, TDataLink& link,
                            std::int32_t first, std::int32_t last,
                            const std::string& equation);

}  // namespace kyv
