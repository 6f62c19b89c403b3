// TableInteraction.cpp - pop-up menus, row borders and colours, the wheel
// over the row numbers, column drops and the Arrays Sort, the sum row,
// dragged widths and the window's size rule.
#include "tables/TableInteraction.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "tables/ArraysTable.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Turns mouse and menu events on a table window into changes of its selection, its rows' borders
// and colours, its columns' order and widths, and the sum row. GridContextPopup settles the
// selection before a menu opens; the border and colour commands then act on that selection and
// collapse it. TableMouseState carries what one event must tell the next. Row, sort and width
// edits report themselves through MarkChanged. FormCanResize stands apart: it touches no form and
// computes only from the sizes it is given.
static std::int32_t Cols(const TableFormRec& form) {
  return G().TableNC[static_cast<std::size_t>(form.TN)];
}

// The grid's row count includes header row 0, so a count of 11 makes row 10 the last.
static std::int32_t LastRow(const TableFormRec& form) {
  return GridRowCount(form) - 1;
}

static bool Editable(const TableFormRec& form) {
  return form.TN == kParametricKind || form.TN == kLookupKind;
}

// The row information item of grid row `row`, null outside it.
static TRowInfoItem* RowItem(TableFormRec& form, std::int32_t row) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table || row < 1 ||
      row > static_cast<std::int32_t>(table->RowInfo.size()))
    return nullptr;
  // Grid rows start at 1 but RowInfo at 0, so grid row 1 is entry 0.
  return &table->RowInfo[static_cast<std::size_t>(row - 1)];
}

static void CollapseSelection(TableFormRec& form) {
  form.Selection.Right = form.Selection.Left;
  form.Selection.Bottom = form.Selection.Top;
}

static TableMenuState RowNumberMenu(TableFormRec& form,
                                    TableMouseState& mouse, std::int32_t row) {
  TableMenuState m;
  TRect& s = form.Selection;
  // A click inside the selected rows keeps them all, so the menu can act on several rows; a click
  // outside selects that row alone. Left and Right stay as they were.
  if (row < s.Top || row > s.Bottom) s.Top = s.Bottom = row;
  if (s.Bottom <= 0) return m;
  // Runs before RowItem looks up the row whose border decides the caption below.
  ManageRowInfo(form);
  m.Menu = TableMenu::RowNumbers;
  // The caption follows the bottom row, the same one whose border ToggleRowBorder flips first.
  const TRowInfoItem* item = RowItem(form, s.Bottom);
  m.BorderCaption =
      item && item->Border ? "Remove Border" : "Add Border";
  m.ShowSumEnabled = form.TN == kParametricKind;
  m.ShowSumCaption = form.NExtraRows() > 0 ? "Hide Sum" : "Show Sum";
  m.RowItemsEnabled = Editable(form);
  if (form.TN == kParametricKind) {
    m.InsertCaption = "Insert Runs";
    m.DeleteCaption = "Delete Runs";
    m.ClearCaption = "Clear Runs";
  } else if (form.TN == kLookupKind) {
    m.InsertCaption = "Insert Rows";
    m.DeleteCaption = "Delete Rows";
    m.ClearCaption = "Clear Rows";
  } else {
    m.InsertCaption = "Insert Row(s)";
    m.DeleteCaption = "Delete Row(s)";
    m.ClearCaption = "Clear Row(s)";
  }
  // Set only once the menu is certain to open; GridContextPopup has zeroed it, so 0 means no row
  // menu.
  mouse.SelRowInfo = row;
  return m;
}

}  // namespace kyv

kyv::TableMenuState kyv::GridContextPopup(TableFormRec& form,
                                          TableMouseState& mouse,
                                          std::int32_t col, std::int32_t row,
                                          bool cell_in_edit) {
  mouse.SelRowInfo = 0;
  mouse.TableChangeColumn = col;
  TableMenuState m;
  // Clicks outside the cells or on the top-left cell open nothing and leave the selection alone,
  // though both mouse fields above are already updated.
  if (col < 0 || row < 0 || (col == 0 && row == 0)) return m;
  TRect& s = form.Selection;
  if (col == 0) return RowNumberMenu(form, mouse, row);
  if (row == 0) {
    // With columns 2 to 4 selected, a click on header 3 keeps all three, while one on header 6
    // selects column 6 alone.
    if (col < s.Left || col > s.Right) s.Left = s.Right = col;
    s.Top = 1;
    s.Bottom = LastRow(form);
    // Other kinds get no header menu, but their column selection has already changed.
    if (!Editable(form)) return m;
    m.Menu = TableMenu::ColumnHeader;
    m.AlterValues = s.Left == s.Right && theDataLink(form, s.Left) != nullptr;
    return m;
  }
  // Clicks on data cells never move the selection. While a single cell is being edited, no table
  // menu opens.
  const bool single = s.Left == s.Right && s.Top == s.Bottom;
  if (single && cell_in_edit) return m;
  m.Menu = TableMenu::Cells;
  // Altering values needs one column with a data link that does not hold strings; several rows of
  // it may be selected.
  m.AlterValues = Editable(form) && s.Left == s.Right && s.Top >= 1 &&
                  theDataLink(form, s.Left) != nullptr &&
                  !StrVarType(form, s.Left);
  return m;
}

void kyv::ToggleRowBorder(TableFormRec& form) {
  ManageRowInfo(form);
  const TRect& s = form.Selection;
  if (TRowInfoItem* bottom = RowItem(form, s.Bottom))
    bottom->Border = !bottom->Border;
  // For rows 3 to 5 this flips the borders of rows 5 and 2. If the selection starts at row 1, the
  // row above is the header, RowItem gives null and only the bottom border changes. Each border
  // flips from its own state.
  if (s.Top < s.Bottom) {
    if (TRowInfoItem* above = RowItem(form, s.Top - 1))
      above->Border = !above->Border;
  }
  MarkChanged(StatusReason::TablesEdited);
  CollapseSelection(form);
}

void kyv::SetRowColor(TableFormRec& form, std::int32_t color_no) {
  ManageRowInfo(form);
  // Starting at 1 skips the header row, and rows without an information item are passed over.
  for (std::int32_t row = std::max(1, form.Selection.Top);
       row <= form.Selection.Bottom; ++row)
    if (TRowInfoItem* item = RowItem(form, row))
      item->ColorNo = static_cast<std::int16_t>(color_no);
  MarkChanged(StatusReason::TablesEdited);
  CollapseSelection(form);
}

std::string kyv::RowColorCaption(std::int32_t color_no) {
  switch (color_no) {
    case -1:
      return "None";
    case 0:
      return "White";
    case 1:
      return "Aqua";
    case 2:
      return "Gray";
    case 3:
      return "Yellow";
    case 7:
      return "Lime";
    default:
      return {};
  }
}

bool kyv::RowNumberWheel(TableFormRec& form, TableMouseState& mouse,
                         bool down, KeyModifiers mods, std::uint32_t tick) {
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFF to 1 is 2 ms,
  // which is accepted.
  if (tick - mouse.LastHit < kWheelThrottleMs) return false;
  mouse.LastHit = tick;
  TRect& s = form.Selection;
  const std::int32_t nc = Cols(form);
  const std::int32_t last = LastRow(form);
  if (down) {
    // A negative top becomes row 0, so the step below lands on row 1.
    if (s.Top < 0) s = TRect{0, 0, 0, 0};
    if (mods.Shift) {
      s.Top = std::max(1, s.Top);
      // Taking at least Top - 1 before adding one makes an inverted selection start at its top
      // row. Rows 2 to 4 become 2 to 5, and the last grid row is the limit.
      s.Bottom = std::min(last, std::max(s.Bottom, s.Top - 1) + 1);
      s.Left = 1;
      s.Right = nc;
    } else if (s.Top < last) {
      s = TRect{1, s.Top + 1, nc, s.Top + 1};
    }
    return true;
  }
  if (mods.Shift) {
    // LastRow acts as the anchor. With LastRow 3 and rows 3 to 5 selected, steps up give 3 to 4,
    // then 3 to 3, and after that the top moves: 2 to 3, then 1 to 3.
    if (s.Top == s.Bottom || s.Top < mouse.LastRow) {
      s.Top = std::max(1, s.Top - 1);
    } else {
      s.Bottom = std::max(s.Top, s.Bottom - 1);
    }
    s.Left = 1;
    s.Right = nc;
  } else if (s.Top > 1) {
    s = TRect{1, s.Top - 1, nc, s.Top - 1};
  }
  return true;
}

bool kyv::HeaderDropped(TableFormRec& form, std::int32_t from,
                        std::int32_t to) {
  const std::int32_t nc = Cols(form);
  if (from < 1 || to < 1 || from > nc || to > nc || from == to) return false;
  // The selection and automatic widths come after the move because both work on the new column
  // positions.
  Reorder(form, from, to);
  GridSelectCol(form, to);
  if (form.AutoResize) AutoResizeColWidths(form);
  return true;
}

void kyv::SortArraysColumns(TableFormRec& form) {
  if (form.TN != kArraysKind) return;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  auto& links = table->Links;
  // GridColWidths goes by position, so each shown width is saved in its link before sorting;
  // otherwise widths would stay behind while columns move.
  for (const auto& l : links) l->ColWidth = GridColumnWidth(form, l->Column);
  // Names compare without regard to ASCII letter case, and equal ones keep their present order.
  std::stable_sort(links.begin(), links.end(),
                   [](const auto& a, const auto& b) {
                     return CompareArrayVarNames(UpperAscii(a->Title),
                                                 UpperAscii(b->Title)) < 0;
                   });
  // One entry more than there are links, because entry 0 belongs to the row numbers.
  form.GridColWidths.assign(links.size() + 1, kOwnColumnWidth);
  for (std::size_t i = 0; i < links.size(); ++i) {
    links[i]->Column = static_cast<std::int32_t>(i + 1);
    links[i]->VarNo = links[i]->Column;
    form.GridColWidths[i + 1] = links[i]->ColWidth;
  }
  // The variables the sorted tab shows, wherever they live, find their
  // columns again by name.
  const ArraysColumnVars vars = ArraysTabVars(form, -1);
  // ArrayColumnOfElement needs this argument, but only the column it returns is used here. The
  // lookup must follow the renumbering above, or ColNo would hold old positions.
  std::int32_t count = 0;
  for (VariableRec* v : vars.Variables)
    v->ColNo = ArrayColumnOfElement(v->Name, count);
  for (ParRec* p : vars.Locals) p->ColNo = ArrayColumnOfElement(p->Name, count);
  MarkChanged(StatusReason::TablesEdited);
  MultipleTableRefresh(form);
}

void kyv::ToggleShowSum(TableFormRec& form) {
  if (form.TN != kParametricKind) return;
  Globals& g = G();
  g.FormatInfo.ShowSum = !g.FormatInfo.ShowSum;
  // The extra row is set before the sums are filled and before the row information and grid are
  // brought up to date.
  form.NExtraRows() = g.FormatInfo.ShowSum ? 1 : 0;
  if (g.FormatInfo.ShowSum)
    for (std::int32_t c = 1; c <= Cols(form); ++c) FillSumAvg(form, c);
  ManageRowInfo(form);
  MultipleTableRefresh(form);
}

bool kyv::StoreDraggedWidths(TableFormRec& form,
                             const std::vector<std::int32_t>& grid_widths) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return false;
  bool changed = false;
  for (const auto& link : table->Links) {
    const auto at = static_cast<std::size_t>(link->Column);
    if (at >= grid_widths.size()) break;
    const std::int32_t width = grid_widths[at];
    // Stopping at the first difference leaves later columns' stored widths untouched, so one call
    // stores at most one new width.
    changed = width != link->ColWidth;
    link->ColWidth = width;
    if (changed) break;
  }
  if (changed) MarkChanged(StatusReason::TablesEdited);
  return changed;
}

kyv::ResizeAnswer kyv::FormCanResize(const ResizeQuery& q) {
  ResizeAnswer a;
  a.Width = q.Width;
  a.Height = q.Height;
  if (q.AnySize) return a;
  const std::int32_t frames = q.GridInTabs ? 2 * q.FrameWidth : 0;
  std::int32_t full_width = frames;
  // Each column takes one extra pixel for its grid line. Widths 40, 80, 80, 80 with 2 px frames in
  // tabs give 4 + 41 + 3 * 81 = 288.
  for (const std::int32_t w : q.ColWidths) full_width += w + 1;
  const std::int32_t row_step = q.RowHeight + 1;
  const std::int32_t full_height = q.HeaderRowHeight + 1 + q.Rows * row_step;
  const auto cols = static_cast<std::int32_t>(q.ColWidths.size());
  // Columns: the last one that fits whole from the left column on.
  std::int32_t shown_width = full_width;
  std::int32_t first_col = std::clamp(q.LeftCol, 1, std::max(1, cols - 1));
  if (q.Width - q.NonClientWidth < full_width) {
    a.HorizontalBar = true;
    shown_width = frames + (cols > 0 ? q.ColWidths[0] + 1 : 0);
    for (std::int32_t c = first_col; c < cols; ++c) {
      const std::int32_t next = shown_width + q.ColWidths[static_cast<
                                                  std::size_t>(c)] + 1;
      // The first scrolled column is taken even if too wide, so one data column always shows. With
      // those widths and 240 px of room from column 1, the sums run 126, 207, 288, and 207 is
      // kept.
      if (next > q.Width - q.NonClientWidth && c > first_col) break;
      shown_width = next;
    }
  } else {
    a.LeftCol = 1;
    first_col = 1;
  }
  // Rows: whole ones, with half a row's tolerance.
  std::int32_t rows = q.Rows;
  const std::int32_t room = q.Height - q.NonClientHeight - q.TabHeight;
  if (room < full_height - q.RowHeight / 2) {
    a.VerticalBar = true;
    // With room 150, row height 19 and header 46, this gives (150 + 19 - 46 - 4) / 20 = 5 rows. A
    // nearly whole row thus counts as one.
    rows = (room + q.RowHeight - q.HeaderRowHeight - 4) / row_step;
    if (rows >= q.Rows) {
      rows = q.Rows;
      a.TopRow = 1;
    }
    rows = std::max(1, rows);
  } else {
    a.TopRow = 1;
  }
  a.RowsShown = rows;
  a.Width = std::min(shown_width, full_width) + q.NonClientWidth;
  if (a.VerticalBar) a.Width += q.ScrollBarSize;
  a.Height = q.HeaderRowHeight + rows * row_step + 1 + q.TabHeight +
             q.NonClientHeight;
  if (a.HorizontalBar && !a.VerticalBar) a.Height += q.ScrollBarSize;
  // This cut comes after the snapping, so the height may end inside a row and RowsShown is not
  // lowered to match.
  if (q.MaxBottom > 0 && q.Top + a.Height > q.MaxBottom)
    a.Height = std::max(0, q.MaxBottom - q.Top);
  // The floor is applied last, so the row numbers and the first shown column keep their room even
  // when the proposed width is smaller.
  std::int32_t least = 4 * q.FrameWidth + 2 + q.NonClientWidth;
  if (cols > 0) least += q.ColWidths[0];
  if (cols > first_col) least += q.ColWidths[static_cast<std::size_t>(first_col)];
  if (a.VerticalBar) least += q.ScrollBarSize;
  a.Width = std::max(a.Width, least);
  return a;
}
