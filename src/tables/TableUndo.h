// TableUndo.h - the one-level Undo of the Parametric and Lookup tables and
// the edits that change a table's shape or clear it: rows and runs
// inserted or deleted, Lookup columns inserted or deleted, cells, rows or
// the whole table cleared. MakeUndo, which takes the copy, is in
// ColumnProperties.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;

// The most columns a Lookup table may have.
inline constexpr std::int32_t kMaxLookupColumns = 1500;

// The undo copy and the current table change places (a second Undo
// redoes): columns, row and column counts, row information, grid widths
// and, for the Parametric table, the run range; the Parametric column
// variables and their display formats follow the restored columns.
// Nothing without a copy or in the Arrays and Integral windows.
void Undo(TableFormRec& form);

// Frees every column's cell uncertainties in the window's current table,
// which stops showing them.
void DisposeUncertainty(TableFormRec& form);

// Equations that read Lookup tables resolve their columns again.
void DropLookupCaches();

// Inserts `count` > 0 rows after row `after` of the current table of
// `kind`'s window, or deletes -`count` rows following it. `after` is held
// to 0..NR and a deletion is cut to the rows that exist. Inserted rows are
// empty, calculated in the Parametric table and entered in the others.
// The Parametric run range ends at the new last run and its sums are
// computed again. False when nothing changed (no table, error 75).
bool InsertDeleteTableRows(std::int32_t kind, std::int32_t count,
                           std::int32_t after);

// The same on the window's current table after the undo copy is taken
// (and, except in the Lookup table, the uncertainties freed).
bool InsertDeleteRows(TableFormRec& form, std::int32_t after,
                      std::int32_t count);

// Inserts `count` > 0 empty columns into the current Lookup table after
// column `after` (0: at the left), or deletes -`count` columns following
// it; `after` is held to 0..NC and a deletion is cut to the columns that
// exist. A single inserted column is titled `name` ("\" between name and
// units) when not empty, else "New " + its position; when `name` was empty
// or several were inserted, `name` becomes the last new title in single
// quotes. `format` is a display-format code: A, E, F, S (strings) or T,
// then the digits. More than kMaxLookupColumns columns are refused with
// message 417, and a deletion of every column is refused. With
// `free_equation_caches`, DropLookupCaches. 1 on success, 0 when refused.
std::int32_t ChangeLookupColumns(std::int32_t after, std::int32_t count,
                                 std::string& name,
                                 bool free_equation_caches,
                                 std::string_view format);

// Deletes the window's current table; with only one tab the window and its
// kind's tables are freed (`form` is gone then) and the result is false.
bool DeleteCurrentTable(TableFormRec& form);

// The column pop-up's Delete column: the selected whole columns, else
// column `popup_col`; deleting every column deletes the table (asking 416
// first). False when the window was freed.
bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col);

// "Clear Row(s)": every cell of the selected rows becomes empty, its input
// flag following the empty value.
void ClearRows(TableFormRec& form);

// Every selected cell becomes empty, its input flag following the empty
// value; the Parametric sums follow.
void ClearSelectedCells(TableFormRec& form);

// What Clear did.
enum class ClearOutcome : std::uint8_t {
  Nothing,       // not a Parametric or Lookup table
  CellsCleared,  // a part of the table was emptied
  RowsDeleted,   // whole rows were selected and deleted
  TableKept,     // everything was selected and the question was cancelled
  TableDeleted,  // the table went; other tabs remain
  WindowFreed,   // the window went with its only table (`form` is gone)
};

// The Clear command and the grid's Delete key, after the undo copy is
// taken: whole rows selected are deleted; everything selected asks 392
// (Parametric) or 393 (Lookup) before the table goes; any other selection
// is emptied, the input flags following the empty value.
ClearOutcome Clear(TableFormRec& form);

}  // namespace kyv
