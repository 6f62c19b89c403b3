// TableEditing.cpp - cell entries committed, keys and mouse presses of a
// table window's grid.
#include "tables/TableEditing.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Longer typed text is cut to this many characters.
static constexpr std::size_t kEditCapacity = 255;

// Row and column counts are kept per table kind, and TN selects the kind. The sum row is not
// counted here, unlike in LastGridRow.
static std::int32_t KindRows(const TableFormRec& form) {
  return G().TableNR[static_cast<std::size_t>(form.TN)];
}

static std::int32_t KindCols(const TableFormRec& form) {
  return G().TableNC[static_cast<std::size_t>(form.TN)];
}

// The last grid row below the header (the sum row while it shows).
static std::int32_t LastGridRow(const TableFormRec& form) {
  return GridRowCount(form) - 1;
}

// Column 0 is the row header, so a full row starts at column 1. A cleared selection, with -1 on
// all sides, does not pass.
static bool SpansAllColumns(const TableFormRec& form) {
  return form.Selection.Left <= 1 && form.Selection.Right >= KindCols(form);
}

// Full columns reach down to the sum row while it shows, which is why this compares with the last
// grid row and not with the row count.
static bool SpansAllRows(const TableFormRec& form) {
  return form.Selection.Top <= 1 && form.Selection.Bottom >= LastGridRow(form);
}

static void SelectRows(TableFormRec& form, std::int32_t top,
                       std::int32_t bottom) {
  form.Selection = TRect{1, top, KindCols(form), bottom};
}

// An EditRow of -1 is what tells RegisterEdit that nothing is pending.
static void EndEdit(TableFormRec& form) {
  form.EditRow = -1;
  form.EditCol = -1;
  form.EditS.clear();
  form.EditStrVar = false;
}

// The string number for a typed text. The table keeps texts by case, so a
// text that matches a stored one in other letters takes that entry over:
// every cell and variable holding it shows the text typed last.
static std::int32_t StoreTypedString(const std::string& text) {
  // A text stored in exactly these letters is reused. Slots hold string numbers, which start at 1,
  // so zero marks a slot without an entry.
  const std::int32_t slot = FindStringSlot(text);
  ProgramTablesArea& p = ProgramTables();
  if (slot > 0 && p.StringHash[static_cast<std::size_t>(slot)] > 0)
    return p.StringHash[static_cast<std::size_t>(slot)];
  const std::string upper = UpperAscii(text);
  for (std::size_t i = 1; i < p.StringTable.size(); ++i) {
    if (UpperAscii(p.StringTable[i]) != upper) continue;
    // Same letters, same hash: the entry stays where probes find it.
    p.StringTable[i] = text;
    // The number is the index plus one: typing "WATER" when index 4 holds "Water" rewrites that
    // entry and returns 5.
    return static_cast<std::int32_t>(i + 1);
  }
  return StoreStringValue(text);
}

// The rejected cell is selected and scrolled to.
static void ShowRejectedCell(TableFormRec& form) {
  form.Selection = TRect{form.EditCol, form.EditRow, form.EditCol,
                         form.EditRow};
  if (form.EditRow < form.TopRow) form.TopRow = form.EditRow;
  if (form.EditCol < form.LeftCol) form.LeftCol = form.EditCol;
}

}  // namespace kyv

std::string kyv::GridGetEditText(TableFormRec& form, std::int32_t col,
                                 std::int32_t row) {
  // After RegisterEdit has refused an entry, its cell gives back the typed text instead of the
  // stored value, so the user can correct it.
  if (form.EditErr && row == form.EditRow && col == form.EditCol)
    return form.EditS;
  std::string text;
  bool is_input = false;
  (void)GetMyCell(form, form.MultipleTableID(), row, col, text, is_input,
                  CellMode::TextOnly);
  return text;
}

bool kyv::GridEditable(std::int32_t kind, const TRect& selection,
                       bool shift_down, bool pasting) {
  if (kind != kParametricKind && kind != kLookupKind) return false;
  // A selection of several rows blocks typing, while several columns within one row do not. Shift
  // is excluded because holding it belongs to extending a selection.
  return selection.Top == selection.Bottom && !shift_down && !pasting;
}

// Only remembers the typed text and its cell; the table is not changed until RegisterEdit runs.
void kyv::GridSetEditText(TableFormRec& form, std::int32_t col,
                          std::int32_t row, std::string_view text) {
  // The header and the sum row take no entry, and a pending one for another cell is left alone.
  if (row < 1 || row > KindRows(form)) return;
  form.EditS = std::string(text.substr(0, kEditCapacity));
  form.EditRow = row;
  form.EditCol = col;
  const TDataLink* link = theDataLink(form, col);
  form.EditStrVar = link != nullptr && link->isStrVar;
}

// Commits the pending entry. The result is true when it was stored or there was none, and false
// when the text is no number; then the edit fields stay filled and EditErr is set, so callers
// should stop what they were about to do.
bool kyv::RegisterEdit(TableFormRec& form) {
  form.EditErr = false;
  if (form.EditRow < 1 || form.EditCol < 1 || form.EditCol > KindCols(form))
    return true;
  if (StrVarType(form, form.EditCol)) {
    // Leading blanks are dropped and later ones kept. An entry of nothing but blanks empties the
    // cell.
    const std::size_t first = form.EditS.find_first_not_of(' ');
    form.EditS.erase(0, first == std::string::npos ? form.EditS.size() : first);
    form.EditV = form.EditS.empty()
                     ? kNoValue
                     : static_cast<Real>(StoreTypedString(form.EditS));
    SetmyCell(form, form.MultipleTableID(), form.EditV, form.TN, form.EditRow,
              form.EditCol, 1);
    EndEdit(form);
    return true;
  }
  // In a numeric column all blanks go, so "1 000" is read as 1000. An empty entry skips the parser
  // and clears the cell.
  std::erase_if(form.EditS, [](char c) { return c == ' ' || c == '\0'; });
  std::int32_t error_pos = 0;
  form.EditV = form.EditS.empty() ? kNoValue
                                  : ParseNumberText(form.EditS, error_pos);
  if (error_pos != 0) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    // The selection returns to the refused cell, and EndEdit is not called, so the typed text
    // survives for GridGetEditText.
    ShowRejectedCell(form);
    form.EditErr = true;
    return false;
  }
  std::string shown;
  bool is_input = false;
  (void)GetMyCell(form, form.MultipleTableID(), form.EditRow, form.EditCol,
                  shown, is_input, CellMode::TextOnly);
  // An entry equal to the displayed text is not stored. A cell holding 3.14159 and shown as "3.14"
  // would otherwise lose its hidden digits just by being entered and left.
  if (shown != form.EditS) {
    SetmyCell(form, form.MultipleTableID(), form.EditV, form.TN, form.EditRow,
              form.EditCol, 1);
  }
  EndEdit(form);
  return true;
}

bool kyv::InAlterValuesSpot(std::int32_t x, std::int32_t y,
                            std::int32_t cell_right, std::int32_t cell_top) {
  // The spot lies in the upper right corner of the header cell, with its borders included.
  return x >= cell_right - kAlterSpotWidth && x <= cell_right &&
         y >= cell_top && y <= cell_top + kAlterSpotHeight;
}

void kyv::GridSelectCol(TableFormRec& form, std::int32_t col) {
  // A column outside the table leaves the selection as it was.
  if (col < 1 || col > KindCols(form)) return;
  form.Selection = TRect{col, 1, col, LastGridRow(form)};
}

void kyv::SelectAll(TableFormRec& form) {
  form.Selection = TRect{1, 1, KindCols(form), LastGridRow(form)};
}

void kyv::ClearSelection(TableFormRec& form) {
  // -1 on all sides stands for no selection; the full-row and full-column tests and the Enter
  // key's move all fail on it.
  form.Selection = TRect{-1, -1, -1, -1};
}

namespace kyv {

static PressAction TopLeftPress(TableFormRec& form, const GridPress& press) {
  // Tested first and for all table kinds, so the resize area wins over the areas below, with
  // either button.
  if (press.InResizeRect) {
    ToggleAutoResize(form, press.Mods.Ctrl);
    return PressAction::Repaint;
  }
  if (form.TN == kParametricKind) {
    if (!press.InGoSquare) return PressAction::None;
    return press.Button == MouseButton::Right ? PressAction::SolveTableCommand
                                              : PressAction::SolveRuns;
  }
  if (form.TN == kLookupKind && press.InPasteSpecialRect)
    return PressAction::PasteSpecial;
  return PressAction::None;
}

static PressAction RowHeaderLeftPress(TableFormRec& form, std::int32_t row,
                                      KeyModifiers mods) {
  TRect& s = form.Selection;
  // Shift extends whole-row selections by one neighbouring row. With rows 3 to 5 selected, Shift
  // on row 6 gives 3 to 6, while Shift on row 9 selects row 9 alone.
  if (mods.Shift && SpansAllColumns(form)) {
    if (row == s.Top - 1) {
      s.Top = row;
      return PressAction::Repaint;
    }
    if (row == s.Bottom + 1) {
      s.Bottom = row;
      return PressAction::Repaint;
    }
  }
  SelectRows(form, row, row);
  return PressAction::Repaint;
}

static PressAction ColumnHeaderLeftPress(TableFormRec& form,
                                         TableMouseState& mouse,
                                         const GridPress& press,
                                         bool previous_on_header,
                                         std::int32_t current_col) {
  const std::int32_t col = press.Col;
  const bool alterable =
      form.TN == kParametricKind || form.TN == kLookupKind;
  if (alterable &&
      InAlterValuesSpot(press.X, press.Y, press.CellRight, press.CellTop)) {
    mouse.TableChangeColumn = col;
    // The undo copy is requested before the pending entry is committed, so undoing goes back to
    // the state ahead of both. A refused entry does not stop the command here.
    MakeUndo(form);
    (void)RegisterEdit(form);
    // Ends the press at once; with the button still marked down, GridMouseMoveHeld would treat
    // later movement as a drag.
    mouse.LeftButtonDown = false;
    mouse.DragCol = 0;
    return PressAction::AlterValues;
  }
  // On a refused entry the selection must stay on the cell that RegisterEdit has just selected.
  if (!RegisterEdit(form)) return PressAction::Repaint;
  TRect& s = form.Selection;
  const std::int32_t last = LastGridRow(form);
  if (press.Mods.Shift && SpansAllRows(form)) {
    if (col == s.Left - 1) {
      s.Left = col;
      return PressAction::Repaint;
    }
    if (col == s.Right + 1) {
      s.Right = col;
      return PressAction::Repaint;
    }
  }
  // Spans from the column of the press before to this one in either direction: after a header
  // press on column 5, Shift on column 2 selects 2 to 5.
  if (press.Mods.Shift && previous_on_header && current_col >= 1) {
    s = TRect{std::min(current_col, col), 1, std::max(current_col, col), last};
  } else {
    s = TRect{col, 1, col, last};
  }
  return PressAction::Repaint;
}

}  // namespace kyv

// Filters the press, records it in `mouse` and then dispatches by button and position. The
// returned action is left to the caller; apart from the mouse state, selection, edit and column
// widths are what may change here.
kyv::PressAction kyv::GridMouseDown(TableFormRec& form, TableMouseState& mouse,
                                    const GridPress& press) {
  // A press arriving right after the window was activated is ignored, before any mouse state is
  // touched.
  if (press.Tick - mouse.ActivatedAt < kActivationGuardMs)
    return PressAction::None;
  if (press.Button == MouseButton::Middle) return PressAction::None;
  mouse.LastX = press.X;
  mouse.LastY = press.Y;
  mouse.LastCol = press.Col;
  mouse.LastRow = press.Row;
  const bool left = press.Button == MouseButton::Left;
  if (left) mouse.LeftButtonDown = true;
  // Both values describe the press before this one and are saved because the next lines overwrite
  // them; the Shift range in ColumnHeaderLeftPress is built from them.
  const std::int32_t current_col = mouse.CurrentCol;
  const bool previous_on_header = mouse.LastPressOnHeader;
  if (left) mouse.LastPressOnHeader = press.Row == 0;
  if (press.Col >= 1) mouse.CurrentCol = press.Col;
  const std::int32_t col = press.Col;
  const std::int32_t row = press.Row;
  if (left && row == 0 && col >= 1) mouse.DragCol = col;
  if (!left && col == 0 && row >= 1) {
    // A selection of whole rows is kept when the row menu is about to open, so the menu can act on
    // several rows.
    if (!SpansAllColumns(form)) SelectRows(form, row, row);
    return PressAction::RowMenuNext;
  }
  if (col == 0 && row == 0) return TopLeftPress(form, press);
  if (!left && row == 0 && col >= 1 &&
      (form.TN == kArraysKind || form.TN == kIntegralKind)) {
    mouse.TableChangeColumn = col;
    const TRect& s = form.Selection;
    // With columns 2 to 4 selected, a right press on column 3 keeps 2 to 4 and stretches them to
    // full height, while one on column 6 selects just that column.
    const bool inside = col >= s.Left && col <= s.Right;
    if (inside) {
      form.Selection = TRect{s.Left, 1, s.Right, LastGridRow(form)};
    } else {
      GridSelectCol(form, col);
    }
    return PressAction::ColumnFormat;
  }
  if (!left) return PressAction::None;
  if (col == 0 && row >= 1) return RowHeaderLeftPress(form, row, press.Mods);
  if (row == 0 && col >= 1)
    return ColumnHeaderLeftPress(form, mouse, press, previous_on_header,
                                 current_col);
  // A left press on a cell changes nothing but the recorded mouse state.
  return PressAction::None;
}

void kyv::GridMouseMoveHeld(TableFormRec& form, const TableMouseState& mouse,
                            std::int32_t col, std::int32_t row) {
  if (!mouse.LeftButtonDown) return;
  TRect& s = form.Selection;
  if (col == 0 && row >= 1) {
    // LastRow is the row where the button went down. After a press on row 5 and a drag up to 3,
    // rows 3 to 5 are selected; moving back to 4 lies above row 5 and inside the selection, so the
    // top moves and 4 to 5 remain.
    const bool inside_upper = row >= s.Top && row <= s.Bottom &&
                              row < mouse.LastRow;
    if (row < s.Top || inside_upper) {
      s.Top = row;
    } else {
      s.Bottom = row;
    }
    return;
  }
  // Columns grow by one neighbour at a time and do not shrink when the mouse returns.
  if (row == 0 && col >= 1 && SpansAllRows(form)) {
    if (col == s.Left - 1) s.Left = col;
    if (col == s.Right + 1) s.Right = col;
  }
}

bool kyv::GridEnterKey(TableFormRec& form, bool in_grid) {
  TRect& s = form.Selection;
  // Moves to a single cell one row down in the leftmost selected column, stopping at the last data
  // row so that the sum row is not entered. Without a selection the top is -1 and the move is
  // skipped.
  if (s.Top >= 1 && s.Top < KindRows(form)) {
    const std::int32_t col = std::max(s.Left, 1);
    s = TRect{col, s.Top + 1, col, s.Top + 1};
    return true;
  }
  if (!in_grid) return false;
  return RegisterEdit(form);
}

void kyv::GridHomeKey(TableFormRec& form, KeyModifiers mods) {
  TRect& s = form.Selection;
  // Without Ctrl the selected rows stay, so a selection over several rows remains one, narrowed to
  // the first column.
  s.Left = s.Right = 1;
  form.LeftCol = 1;
  if (mods.Ctrl) {
    s.Top = s.Bottom = 1;
    form.TopRow = 1;
  }
}

void kyv::GridEndKey(TableFormRec& form, KeyModifiers mods) {
  TRect& s = form.Selection;
  s.Left = s.Right = KindCols(form);
  // Ctrl+End goes to the sum row while it shows; the lower limit keeps the selection off the
  // header in a table without rows.
  if (mods.Ctrl) s.Top = s.Bottom = std::max(1, LastGridRow(form));
}

// While Shift is down, the selected rows become the range of runs, and GridShiftUp puts the
// table's own range back. The result tells whether the range changed.
bool kyv::GridShiftDown(TableFormRec& form) {
  if (form.TN != kParametricKind) return false;
  const std::int32_t first = form.Selection.Top;
  const std::int32_t last = form.Selection.Bottom;
  const bool changed =
      first != form.FirstTableRun || last != form.LastTableRun;
  form.FirstTableRun = first;
  form.LastTableRun = last;
  return changed;
}

namespace kyv {

// The Solve Table range of the current table as its top-left cell shows.
static void SolveTableRange(const TableFormRec& form, std::int32_t& first,
                            std::int32_t& last) {
  const MultipleTableRec* table = CurrentTableOf(form);
  // Without a table the range is 1 to 0, which is empty. A LastR below 1 stands for the whole
  // table: with 10 rows and LastR 0 the range ends at 10.
  first = table ? table->FirstR : 1;
  last = table ? table->LastR : 0;
  if (table && last < 1) last = table->NR;
}

}  // namespace kyv

bool kyv::GridShiftUp(TableFormRec& form, const TableMouseState& mouse) {
  // During a paste the range is left as it is.
  if (mouse.Pasting || form.TN != kParametricKind) return false;
  std::int32_t first = 0;
  std::int32_t last = 0;
  SolveTableRange(form, first, last);
  const bool changed =
      first != form.FirstTableRun || last != form.LastTableRun;
  form.FirstTableRun = first;
  form.LastTableRun = last;
  return changed;
}

bool kyv::SolveShownRuns(
    TableFormRec& form,
    const std::function<void(const TableRunRange&)>& solve) {
  ClearError(G());
  ErrorState().UserStop = false;
  // The pending entry goes into the table before solving, and a refused one cancels the solve. The
  // error and the stop flag were cleared first, so leftovers of an earlier run do not count.
  if (!RegisterEdit(form)) return false;
  std::int32_t first = form.FirstTableRun;
  std::int32_t last = form.LastTableRun;
  // A cleared selection can leave -1 in the shown range; the table's own range is used then.
  if (first < 1 || last < 1) SolveTableRange(form, first, last);
  if (solve) solve({first, last, /*backwards=*/false});
  return true;
}

// Switching on without Ctrl fits the widths. Otherwise the automatic mode ends up off, and each
// column goes to its own width, or to the default with Ctrl or if it already showed its own.
void kyv::ToggleAutoResize(TableFormRec& form, bool ctrl) {
  form.AutoResize = !form.AutoResize;
  if (form.AutoResize && !ctrl) {
    AutoResizeColWidths(form);
    return;
  }
  form.AutoResize = false;
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // Entry 0 belongs to the row header column, hence one more than there are links. Added entries
  // mean "use the column's own width".
  form.GridColWidths.resize(table->Links.size() + 1, kOwnColumnWidth);
  for (const auto& link : table->Links) {
    const auto at = static_cast<std::size_t>(link->Column);
    if (at >= form.GridColWidths.size()) continue;
    const std::int32_t own =
        link->ColWidth > 0 ? link->ColWidth : form.DefaultColWidth;
    const std::int32_t shown = form.GridColWidths[at] == kOwnColumnWidth
                                   ? own
                                   : form.GridColWidths[at];
    // With an own width of 120 and a default of 80, a column shown at 95 goes to 120, and one
    // already shown at 120 goes to 80.
    form.GridColWidths[at] =
        ctrl || shown == own ? form.DefaultColWidth : own;
  }
}
