// TableUndo.h - the one-level Undo of the Parametric and Lookup tables and
// the edits that change a table's shape or clear it, on the kind's current
// table: the undo copy (one per kind, dropped with the kind's tables), rows
// and runs inserted or deleted, Lookup columns inserted or deleted, columns
// deleted, cells or rows cleared, the current table deleted; and the
// holders of column numbers told of moved columns. What the window showing
// a kind must follow it hears through the actions the window half
// registers (`TableWindowHooks` and `TableShapeHooks`).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "tables/data/TableCellView.h"

namespace kyv {

// What the window half does when a shape edit changes what a window of a
// kind shows, beside the actions of TableWindowHooks (the window's view,
// its state stored into the current table); set by it with those
// (RegisterTableShapeActions), empty without it.
struct TableShapeActions {
  // The window's grid widths (row header first), which the undo copy
  // keeps, and their exchange with `widths` when Undo restores them.
  std::function<std::vector<std::int32_t>(std::int32_t kind)> GridWidths;
  std::function<void(std::int32_t kind, std::vector<std::int32_t>& widths)>
      TradeGridWidths;
  // Lookup columns change: the grid's widths go into the columns' own
  // before, a new column takes the default width, and the grid takes the
  // columns' widths after.
  std::function<void(std::int32_t kind)> WidthsToColumns;
  std::function<std::int32_t(std::int32_t kind)> DefaultColumnWidth;
  std::function<void(std::int32_t kind)> WidthsFromColumns;
  // Column `col` of the window's grid went.
  std::function<void(std::int32_t kind, std::int32_t col)> ColumnDeleted;
  // The window's current tab and its table go; the first tab shows.
  std::function<void(std::int32_t kind)> DeleteCurrentTab;
  // The window of `kind` and every table of the kind go.
  std::function<void(std::int32_t kind)> DropWindow;
};

// The actions, held by the shared area.
TableShapeActions& TableShapeHooks();

// Grid rows of the kind's current table: a header row, the rows and the
// rows kept below them.
std::int32_t GridRowsOf(const TableCellView& view);

// Keeps the current table's row information as long as the grid's rows
// (new items without border or colour); true when it was resized from a
// length it had.
bool FitRowInfo(const TableCellView& view);

// Drops the undo copy of the view's kind.
void DisposeUndo(const TableCellView& view);

// Parametric and Lookup tables: the current columns become the one-level
// undo copy (any earlier copy is dropped) with the row information, the
// counts, the grid widths and the run range; other kinds keep none.
// Without `with_cells` the copy's columns have no values and flags yet:
// the caller that replaces the arrays gives it the old ones.
void MakeUndo(const TableCellView& view, bool with_cells = true);

// The undo copy and the current table change places (a second Undo
// redoes): columns, row and column counts, row information, grid widths
// and, for the Parametric table, the run range; the Parametric column
// variables and their display formats follow the restored columns.
// Nothing without a copy or in the Arrays and Integral windows.
void Undo(TableCellView& view);

// Lets holders of column numbers follow moved columns of table `id` of a
// kind: new_cols[old number] is the column's new number. The plots set it
// at start-up.
using ColumnsMovedHook =
    std::function<void(std::int32_t kind, std::int32_t id,
                       std::span<const std::int32_t> new_cols)>;
ColumnsMovedHook& TableColumnsMoved();

// Columns of the view's current table moved (new_cols[old number] is the
// new number, 0 for a deleted column): the holders of Lookup and Arrays
// column numbers follow, and the undo copy keeps the map so Undo sends
// them back.
void NoteColumnsMoved(const TableCellView& view,
                      std::span<const std::int32_t> new_cols);

// Undo traded the table with its copy: the holders follow the columns back
// and the copy keeps the reverse map for a second Undo.
void ReverseColumnsMoved(const TableCellView& view, std::int32_t columns_now);

// Equations that read tables of `kind` by column number lose their text,
// so they are compiled again: in every block and routine, as any of them
// may read a moved, inserted or deleted column.
void DropTableReaders(std::int32_t kind);

// Equations that read Lookup tables resolve their columns again.
void DropLookupCaches();

// Frees every column's cell uncertainties in the view's current table,
// which stops showing them.
void DisposeUncertainty(TableCellView& view);

// Inserts `count` > 0 rows after row `after` of the current table of
// `kind`'s window, or deletes -`count` rows following it. `after` is held
// to 0..NR and a deletion is cut to the rows that exist. Inserted rows are
// empty, calculated in the Parametric table and entered in the others.
// The Parametric run range ends at the new last run and its sums are
// computed again. False when nothing changed (no table, error 75).
bool InsertDeleteTableRows(std::int32_t kind, std::int32_t count,
                           std::int32_t after);

// The same on the view's current table after the undo copy is taken
// (and, except in the Lookup table, the uncertainties freed).
bool InsertDeleteRows(TableCellView& view, std::int32_t after,
                      std::int32_t count);

// The most columns a Lookup table may have.
inline constexpr std::int32_t kMaxLookupColumns = 1500;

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

// Numbers the columns 1..n in order; the Parametric column variables
// follow, Lookup and Arrays columns are numbered by position.
void RenumberColumns(const TableCellView& view, MultipleTableRec& table);

// Removes column `link` of the view's current table; the rest are
// renumbered and the Parametric column variables follow. A table's last
// column stays.
void DeleteColumn(const TableCellView& view, TDataLink* link);

// The column pop-up's Delete column: the whole columns of `selection`,
// else column `popup_col`; deleting every column deletes the table (asking
// 416 first). `selection` is the popup column's while asking and nothing
// after the columns went. False when the window was freed.
bool DeleteSelectedColumns(TableCellView& view, TRect& selection,
                           std::int32_t popup_col);

// Deletes the view's current table; with only one tab the window and its
// kind's tables are freed (the view is gone then) and the result is false.
bool DeleteCurrentTable(const TableCellView& view);

// "Clear Row(s)": every cell of rows `selection`.Top..Bottom becomes
// empty, its input flag following the empty value.
void ClearRows(TableCellView& view, const TRect& selection);

// Every cell of `selection` becomes empty, its input flag following the
// empty value; the Parametric sums follow.
void ClearSelectedCells(TableCellView& view, const TRect& selection);

// What Clear did.
enum class ClearOutcome : std::uint8_t {
  Nothing,       // not a Parametric or Lookup table
  CellsCleared,  // a part of the table was emptied
  RowsDeleted,   // whole rows were selected and deleted
  TableKept,     // everything was selected and the question was cancelled
  TableDeleted,  // the table went; other tabs remain
  WindowFreed,   // the window went with its only table (the view is gone)
};

// The Clear command and the grid's Delete key on `selection`, after the
// undo copy is taken: whole rows selected are deleted; everything selected
// asks 392 (Parametric) or 393 (Lookup) before the table goes; any other
// selection is emptied, the input flags following the empty value.
ClearOutcome Clear(TableCellView& view, const TRect& selection);

}  // namespace kyv
