// TableCells.h - the cell interface of the table windows, through which
// Solve Table, the evaluator, macros, plots and files read and write
// table cells; and the Parametric table's run clearing and sum row.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

struct TDataLink;
struct TableCellView;

// What GetMyCell reads from a cell row.
enum class CellMode : std::uint8_t {
  Number = 0,    // a number; error 247 on a string column
  String = 1,    // a string cell's string number; error 247 otherwise
  TextOnly = 2,  // the display text, with no type check
  AltUnits = 3,  // the value in the column's alternate units
  // The display text without digit grouping, with no type check: text
  // that must read back as the same number (saved files, copied cells).
  PlainText = 4,
};

// Negative rows of GetMyCell ask for header items.
inline constexpr std::int32_t kTitleRow = -1;         // the title's name
inline constexpr std::int32_t kTableNameRow = -2;     // the table's name
inline constexpr std::int32_t kColumnByNameRow = -3;  // column named `text`
inline constexpr std::int32_t kUnitsRow = -4;         // the column's units

// What GetMyCell gives for a read that does not match the column's type.
inline constexpr Real kCellTypeMismatch = -999.0L;

// Reads cell (`row`, `col`) of table `id` of the window's kind (another
// table than the current one is read through its record; the current
// table stays current). A negative `col` returns the cell's uncertainty.
// `text` receives the display text and `is_input` the input flag. Rows
// 1..NR are cells, NR + 1 the sum element; negative rows are the header
// items above. A missing table, column or cell gives kNoValue and leaves
// `text` alone.
Real GetMyCell(TableCellView& form, std::int32_t id, std::int32_t row,
               std::int32_t col, std::string& text, bool& is_input,
               CellMode mode);

// Stores `v` into cell (`row`, `col`) of table `id` (the current table
// when there is no such table). `a_tn` > 0 keeps the sum element current.
// `set_table_const` > 0 is a user entry (input flag from the value, the
// run's calculated cells cleared, a macro line recorded); < 0 sets the
// flag from the value only; 0 (a calculated result) leaves it.
void SetmyCell(TableCellView& form, std::int32_t id, Real v, std::int32_t a_tn,
               std::int32_t row, std::int32_t col,
               std::int32_t set_table_const);

// Empties the calculated cells of run `run_no` of the current Parametric
// table (and their sum elements while the sum row shows).
void ClearTableRun(TableCellView& form, std::int32_t run_no);

// Recomputes the sum element of column `column` of the current Parametric
// table while the sum row is on; the uncertainties of the summed rows
// combine into SumUncertainty when `form` shows uncertainties.
void FillSumAvg(const TableCellView& form, std::int32_t column);

// The text cell `row` of `link` prints with, in a window of kind
// `form.TN` whose table has `nr` rows (row nr + 1 is the sum row):
// empty for an empty cell; "  {" value "}" appended for alternate units
// (empty braces when the conversion fails, the error number left as it
// was); with `show_uncertainty` and a column that carries uncertainties,
// "\xB1" and the uncertainty, 0 when the cell has none. `is_input` tells
// an entered Parametric cell.
std::string PrintCellText(const TableCellView& form, const TDataLink& link,
                          std::int32_t row, std::int32_t nr,
                          bool show_uncertainty, bool& is_input);

}  // namespace kyv
