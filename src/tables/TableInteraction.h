// TableInteraction.h - what a table window does apart from typing into
// cells: which pop-up menu opens where and how its items read, borders and
// background colours of rows, the wheel over the row numbers, the Arrays
// table's Sort, the Parametric sum row, column widths after a drag of a
// header border, and the window size snapped to whole rows and columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/TableEditing.h"
#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;

// The pop-up menu a right click opens.
enum class TableMenu : std::uint8_t { None, Cells, RowNumbers, ColumnHeader };

// How the items of the opened menu read and whether they are enabled.
struct TableMenuState {
  TableMenu Menu = TableMenu::None;
  // Cells and column header menus.
  bool AlterValues = false;
  // Row-number menu.
  std::string BorderCaption;  // "Add Border" / "Remove Border"
  bool ShowSumEnabled = false;
  std::string ShowSumCaption;  // "Show Sum" / "Hide Sum"
  bool RowItemsEnabled = false;
  std::string InsertCaption;  // "Insert Runs" / "Insert Rows" / ...
  std::string DeleteCaption;
  std::string ClearCaption;
};

// A right click on cell (`col`, `row`) (-1 outside the cells): the
// selection follows the Part of the grid clicked, and the state of the
// menu to open. `cell_in_edit`: a single cell's editor is open.
TableMenuState GridContextPopup(TableFormRec& form, TableMouseState& mouse,
                                std::int32_t col, std::int32_t row,
                                bool cell_in_edit);

// "Add Border" / "Remove Border": the border under the selection's bottom
// row toggles, and with several rows the one under the row above its top,
// so the pair frames the rows. The selection collapses to its top-left.
void ToggleRowBorder(TableFormRec& form);

// A background colour item: every selected row takes colour `color_no`
// (-1 none, 0..7 the row colour table).
void SetRowColor(TableFormRec& form, std::int32_t color_no);

// The colour numbers of the "Background Color" items in menu order:
// "None", "White", "Aqua", "Gray", "Yellow", three unnamed, "Lime".
inline constexpr std::int32_t kRowColorItems[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
// The captions of those items; the unnamed ones are empty.
std::string RowColorCaption(std::int32_t color_no);

// A wheel step over the row numbers at `tick` [ms]: the selection moves or
// grows by one row. Steps less than 2 ms after the last handled one are
// ignored (false).
bool RowNumberWheel(TableFormRec& form, TableMouseState& mouse, bool down,
                    KeyModifiers mods, std::uint32_t tick);
inline constexpr std::uint32_t kWheelThrottleMs = 2;

// A header of column `from` dropped on column `to`: the column moves
// there and becomes the selection. False when nothing moved.
bool HeaderDropped(TableFormRec& form, std::int32_t from, std::int32_t to);

// The Arrays table's Sort: columns by array name, then index (A[1],
// X[2], X[10]), renumbered, and the variables the tab shows find their
// columns again.
void SortArraysColumns(TableFormRec& form);

// "Show Sum" / "Hide Sum" of the Parametric table: the preference toggles
// and the sum row comes or goes with its sums filled.
void ToggleShowSum(TableFormRec& form);

// After a drag of a header border: each column in order takes its grid
// width as its own, up to the first one that changed. True when one did.
bool StoreDraggedWidths(TableFormRec& form,
                        const std::vector<std::int32_t>& grid_widths);

// What the window's size rule needs: the proposed outer size, the
// window's frame, tab strip and scroll bars, the grid's uniform row
// height and its column widths (entry 0 the row numbers).
struct ResizeQuery {
  std::int32_t Width = 0;   // proposed [px]
  std::int32_t Height = 0;  // proposed [px]
  std::int32_t NonClientWidth = 0;   // outer minus client [px]
  std::int32_t NonClientHeight = 0;  // outer minus client [px]
  std::int32_t FrameWidth = 2;       // of the grid [px]
  bool GridInTabs = true;
  std::int32_t TabHeight = 0;  // tab strip [px]
  std::int32_t HeaderRowHeight = 46;
  std::int32_t RowHeight = 19;
  std::int32_t Rows = 0;  // grid rows below the header
  std::vector<std::int32_t> ColWidths;
  std::int32_t LeftCol = 1;
  std::int32_t ScrollBarSize = 16;
  std::int32_t Top = 0;        // the window's top [px]
  std::int32_t MaxBottom = 0;  // lowest bottom allowed, 0 no limit [px]
  bool AnySize = false;  // a document is read, Ctrl is held, no grid yet,
                         // or the window is maximised or minimised
};

struct ResizeAnswer {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool HorizontalBar = false;
  bool VerticalBar = false;
  std::int32_t LeftCol = 0;  // 1 when all columns show, 0 unchanged
  std::int32_t TopRow = 0;   // 1 when all rows show, 0 unchanged
  std::int32_t RowsShown = 0;
};

// The size a table window takes for a proposed one: whole rows and
// columns, no more than the table needs. Arithmetic on the sizes only.
ResizeAnswer FormCanResize(const ResizeQuery& q);

}  // namespace kyv
