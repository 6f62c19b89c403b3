// TableWindow.h - what a table window does to its tables apart from
// making them: the grid's font and sizes, automatic column widths, tabs
// found by name or ID, deleting, duplicating and moving tables, the tab
// information dialog's requests and results, and closing the window.
// Headless, a kind's TableForms entry is its window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableUndo.h"

namespace kyv {

inline constexpr std::int32_t kRowHeaderChars = 12;  // up to 9,999 grid rows
inline constexpr std::int32_t kMinRowHeight = 19;    // [px]
inline constexpr std::int32_t kMinMaxColWidth = 25;  // [px] before measuring
inline constexpr std::int32_t kMeasuredRows = 50;    // rows automatic widths
                                                     // measure at most
inline constexpr std::int32_t kAutoWidthMargin = 20;  // [px]

// The grid's font from the preferences SFontNo and SFontSizeNo (a number
// outside 0..7 or 0..6 keeps the previous choice), the default row height
// (CharHeight + 2, at least 19), the header row height (two rows and 8)
// and, with `reset_width`, the default column width (13 characters, at
// least the program's).
void SetFont(TableFormRec& form, bool reset_width);

// Width of the grid's row-header column: 12 characters, 13 with more
// than 9,999 grid rows and 14 with more than 99,999.
std::int32_t RowHeaderWidth(const TableFormRec& form);

// Measures each column's header and up to 50 rows of its text into
// MaxColWidth (at least 25), then SetAutoColWidths.
void AutoResizeColWidths(TableFormRec& form);

// While uncertainties show or AutoResize is on, each grid column becomes
// its column's MaxColWidth + 20.
void SetAutoColWidths(TableFormRec& form);

// Row and column counts of table `id`: the kind's TableNR and TableNC
// for ID 0 or the current table, else the record's. False for no table.
bool MultipleTableRowsCols(const TableFormRec& form, std::int32_t id,
                           std::int32_t& rows, std::int32_t& cols);

// Whether a tab caption equals `name` in any case; `position` becomes the
// first such tab's 1-based position, 0 when none.
bool ExistingName(const TableFormRec& form, std::string_view name,
                  std::int32_t& position);

// Sets every ID of the kind to its position.
void RenumberTableIDs(std::int32_t kind);

// Deletes the table at position `n` (1-based); the current one first
// hands over to its neighbour. Nothing happens without such a table.
void DeleteSingleTable(TableFormRec& form, std::int32_t n);

// Adds "name (copy)" as the last tab with the current table's values,
// flags, formats, widths, row information, description, print flag and
// tab colour. Null after an error.
MultipleTableRec* DuplicateTable(TableFormRec& form);

// Moves the current table to tab index `to` (0-based) and renumbers the
// kind; with `recompile` the compiled equations go, as they name tables
// by position. False when `to` is outside the tabs or unchanged.
bool MoveCurrentTable(TableFormRec& form, std::int32_t to, bool recompile);

// A left press on tab `tab`: a press on another tab than the last one
// makes it current; a second press on the same tab may start a drag
// (true).
bool TabPressed(TableFormRec& form, std::int32_t tab);

// A tab dragged and dropped on tab `tab`: the current table moves there
// (no recompile for the Arrays window).
void TabDropped(TableFormRec& form, std::int32_t tab);

// What the tab information dialog shows of a table.
struct TabInfoRec {
  std::int32_t TN = 0;  // table kind
  std::string Caption;  // "Information for Lookup Table 2"
  std::string Title;
  std::string Description;
  std::int32_t Position = 1;     // 1-based
  std::int32_t MaxPosition = 1;  // the number of tabs
  bool PrintDescription = false;
  std::int32_t TabColor = 0;
  bool Modified = false;     // a Lookup table changed since read
  std::string FileName;      // a Lookup table's file
  std::string Ext;           // its upper-case extension, at most 4
  bool TitleEnabled = true;  // not for the Arrays table
};

// The dialog's modal results.
enum class TabInfoResult : std::int32_t {
  Ok = 1,
  Cancel = 2,
  Save = 3,
  Duplicate = 4,
  Delete = 6,
};

// Makes tab `tab` (0-based) current and describes it for the dialog.
TabInfoRec OpenTabInfo(TableFormRec& form, std::int32_t tab);

// The dialog's Delete: asks 762 for a modified Lookup table (false keeps
// the dialog open); otherwise the compiled equations go and the document
// counts as changed.
[[nodiscard]] bool ConfirmTabDelete(const TabInfoRec& info);

// The dialog's Save: its description, print flag and colour go into the
// current table before the table is saved.
void StoreTabInfoForSave(TableFormRec& form, const TabInfoRec& info);

// Acts on the dialog's result for the current table; with the last table
// deleted the window is freed. Compiled equations go in every case.
void ApplyTabInfo(TableFormRec& form, const TabInfoRec& info,
                  TabInfoResult result);

// Integral windows of old documents: tab `index` of IntegralTabs shows
// the columns' values of that entry of their integral data lists.
void SelectIntegralTab(TableFormRec& form, std::int32_t index);

// After the preferences change: each window takes the table font, and the
// Parametric sum row shows or goes as ShowSum says.
void RefreshTableWindows();

// The window's close: it is only hidden; its tables stay.
void FormClose(TableFormRec& form);

// Frees the window of `kind` and sets the kind's no-table marker.
void DropTableWindow(std::int32_t kind);

}  // namespace kyv
