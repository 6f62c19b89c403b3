// TableForm.h - the table windows' records: one per kind while the kind
// has a window, held by this half of the tables (not by the document's
// records) and freed with the document's tables. Headless, a kind's
// record is its window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/TableRecs.h"
#include "tables/data/TableCellView.h"

namespace kyv {

class TextMetrics;

// The state of one table window (TTableForm) without its widgets; the
// window is a view of it. Its current table is the kind's current table of
// the tables' data.
struct TableFormRec : TableCellView {
  bool AutoResize = false;
  std::int32_t FirstVarNo = 0;
  std::int32_t LastVarNo = 0;
  bool Changed = false;
  // Arrays: the array index that row 1 shows (MinArrayNumber of a table).
  std::int32_t ArraysFirstIndex = 1;
  // Integral: the run that the first tab shows when the columns carry
  // integral data lists.
  std::int32_t FirstPRun = 0;
  // Integral windows of old documents: one tab caption per entry of the
  // columns' integral data lists.
  std::vector<std::string> IntegralTabs;
  std::int32_t IntegralTabIndex = 0;  // the one of those shown, 0-based
  // The window's outer box as last placed [px]; a stored .PAR table
  // carries it. Width 0: not placed yet.
  std::int32_t BoxTop = 0;
  std::int32_t BoxLeft = 0;
  std::int32_t BoxWidth = 0;
  std::int32_t BoxHeight = 0;
  // Shown in the program's sense; closing only hides the window.
  bool Visible = false;
  bool Maximised = false;
  // The grid as the window shows it: widths of the row header (entry 0)
  // and of each column [px] (kOwnColumnWidth: the column's ColWidth, which
  // readers may set while the table is current), the scroll position and
  // the selection.
  std::vector<std::int32_t> GridColWidths;
  std::int32_t TopRow = 1;
  std::int32_t LeftCol = 1;
  TRect Selection{1, 1, 1, 1};
  // The cell being edited (-1 none), its text, the value it read, whether
  // that text is invalid, and whether the column holds strings.
  std::int32_t EditRow = -1;
  std::int32_t EditCol = -1;
  std::string EditS;
  Real EditV = kNoValue;
  bool EditErr = false;
  bool EditStrVar = false;
  // Parametric: the Solve Table run range shown in the top-left cell.
  std::int32_t FirstTableRun = 0;
  std::int32_t LastTableRun = 0;
  std::int32_t OnTab = -1;  // the tab pressed last with the left button
  // Font and sizes of the grid.
  std::string FontName;  // family; empty: the desktop's face
  std::int32_t FontSize = 10;          // [pt]
  std::int32_t CharWidth = 7;          // [px] average width of the font
  std::int32_t CharHeight = 16;        // [px] height of the font
  std::int32_t DefaultRowHeight = 19;  // [px]
  std::int32_t DefaultColWidth = 80;   // [px]
  std::int32_t HeaderRowHeight = 46;   // [px] name and units lines
  // Width in pixels of a text in the grid's font; the desktop measures
  // its font, headless a text is CharWidth per character.
  std::function<std::int32_t(const std::string&)> MeasureText;
  // The measurements the window draws column headers with; null without a
  // window.
  std::shared_ptr<const TextMetrics> HeaderMetrics;
};

using TableFormSlots =
    std::array<std::unique_ptr<TableFormRec>, kTableKindSlots>;

// The table window of each kind (entries 1..4), null while the kind has
// no window; dropped with the shared area.
TableFormSlots& TableForms();

// Makes the window record of `kind` (1..4) afresh: no table current yet.
TableFormRec& NewTableForm(std::int32_t kind);

// Frees the window record of `kind` and forgets its current table.
void FreeTableForm(std::int32_t kind);

}  // namespace kyv
