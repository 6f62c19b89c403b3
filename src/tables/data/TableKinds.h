// TableKinds.h - the names and window tags of the four table kinds, the
// notice to the desktop that the tables of a kind changed, the Arrays tab
// of a block, and what the window half does when a compile or a table
// file changes tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/model/BlockRec.h"
#include "core/model/TableRecs.h"

namespace kyv {

struct TableCellView;

// "Parametric Table", "Lookup Table", "Arrays Table", "Integral Table" for
// kinds 1..4, "?" for any other kind.
std::string TableKindName(std::int32_t kind);

// The window tag of kind 1..4 (4, 6, 8, 10), 0 for any other kind.
std::int32_t TableKindTag(std::int32_t kind);

// The kind of window tag 4, 6, 8 or 10 (1..4), 0 for any other tag.
std::int32_t TagTableKind(std::int32_t tag);

// Tells the desktop what happened to the window of `kind`.
void NoteTableWindow(std::int32_t kind, TableWindowEvent event);

// The 1-based Arrays tab whose name is `name` (any case); for a module
// appended to the main program the tab of any of its calls, "name\\k",
// matches too. 0 when none.
std::int32_t ArrayTablePosition(std::string_view name, const BlockRec* block);

// A table window's outer box [px], as a stored Parametric table carries
// it. Width 0: not placed yet.
struct ParBoxRec {
  std::int32_t Top = 0;
  std::int32_t Left = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool operator==(const ParBoxRec&) const = default;
};

// What the tables' window half does when a compile, or a table file read
// or written, changes the tables it shows; set by it at program start
// (RegisterTableWindowActions), empty without it. Headless, a kind's
// window is its record, so reads that make tables need these too.
struct TableWindowActions {
  // The tables of `kind` are being made: its window's record is made when
  // there is none.
  std::function<void(std::int32_t kind)> TablesMade;
  // Arrays tab `n` (1-based) goes, and the window with its last tab.
  std::function<void(std::int32_t n)> DeleteArraysTab;
  // The Parametric sum row now shows: its cells are filled.
  std::function<void()> SumRowShown;

  // A new table of `kind` for the kind's TableNR x TableNC, made on its
  // window (made when the kind has none); current and last of its kind.
  // Null after an error.
  std::function<MultipleTableRec*(std::int32_t kind)> NewTable;
  // The window of `kind`, when there is one, writes what it shows (counts,
  // column widths, run range, first array index) into the kind's current
  // table.
  std::function<void(std::int32_t kind)> StoreShown;
  // The window of `kind` stores the table it shows and shows tab `index`
  // (0-based) instead.
  std::function<void(std::int32_t kind, std::int32_t index)> ShowTab;
  // The row information of the kind's current table grows or shrinks to
  // the rows its window shows.
  std::function<void(std::int32_t kind)> FitRowInfo;
  // Every table of `kind` goes, and its window.
  std::function<void(std::int32_t kind)> DisposeTables;
  // The last table of `kind` went: its window goes.
  std::function<void(std::int32_t kind)> LastTableGone;
  // The view of the kind's window that cell texts are taken through; null
  // when the kind has no window.
  std::function<TableCellView*(std::int32_t kind)> ViewOf;
  // Arrays: the array index that row 1 of `table` shows while the window
  // shows that table; the table's own MinArrayNumber otherwise.
  std::function<std::int32_t(const MultipleTableRec& table)> ArraysFirstIndex;
  // Arrays: the window's row 1 now shows array index `index`.
  std::function<void(std::int32_t index)> ShowArraysFrom;
  // Integral: the window's first tab shows run `run`.
  std::function<void(std::int32_t run)> IntegralRunsFrom;
  // The Parametric window's box, and a box read for it.
  std::function<ParBoxRec()> ParametricBox;
  std::function<void(const ParBoxRec& box)> PlaceParametric;
};

// The actions, held by the shared area.
TableWindowActions& TableWindowHooks();

// The view of the kind's window (ViewOf); null without one.
TableCellView* TableWindowView(std::int32_t kind);

// The kind's window, when there is one, writes what it shows into the
// kind's current table (StoreShown).
void StoreShownTable(std::int32_t kind);

}  // namespace kyv
