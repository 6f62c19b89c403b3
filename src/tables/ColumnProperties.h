// ColumnProperties.h - a column's Properties command (doFormat): the column
// format dialog filled from the column and its result applied (format,
// units, alternate units, colour, width, position, string or numeric
// contents, or the column deleted); and moving a column to another
// position.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tables/ColumnFormat.h"
#include "tables/TableForm.h"
#include "tables/data/TableUndo.h"

namespace kyv {

struct ParRec;
struct TDataLink;
struct VariableRec;
struct TableFormRec;

// What Properties needs of the desktop: the column format dialog (run
// modally on the fields, its answer returned; unset, Properties does
// nothing) and the rebuild of the Arrays table after a hidden array
// variable was shown again.
struct ColumnPropertiesHooks {
  std::function<ColumnFormatResult(ColumnFormatFields&)> FormatDialog;
  std::function<void()> RebuildArraysTable;
};
ColumnPropertiesHooks& TableColumnHooks();

// The variables an Arrays tab shows in column `col` (any column for -1):
// Main's array variables on the first tab; on another tab those of the
// block the tab names (of one call "name\\k" of a module only), or a
// routine's locals.
struct ArraysColumnVars {
  std::vector<VariableRec*> Variables;
  std::vector<ParRec*> Locals;
};
ArraysColumnVars ArraysTabVars(const TableFormRec& form, std::int32_t col);

// The Properties command for column `col` of the window's current table.
void doFormat(TableFormRec& form, std::int32_t col);

// The grid width of column `col` [pixels]: the window's, else the
// column's own, else the default.
std::int32_t GridColumnWidth(const TableFormRec& form, std::int32_t col);

// Moves column `column` to position `new_col` (at the end when beyond
// it); the columns are renumbered, the Parametric column variables and
// the Arrays variables' column numbers follow, and the grid's widths move
// with their columns.
void Reorder(TableFormRec& form, std::int32_t column, std::int32_t new_col);

}  // namespace kyv
