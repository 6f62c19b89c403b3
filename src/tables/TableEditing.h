// TableEditing.h - typing into a table window's cells, its keys and mouse
// clicks as the view reports them (with the modifiers held then; nothing
// here polls a key), and moving a column. Grid coordinates: row 0 is the
// header row, column 0 the row numbers; data cells start at 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/errors/RunPolicies.h"
#include "tables/TableForm.h"
#include "tables/data/TableUndo.h"

namespace kyv {

struct TableFormRec;

// Modifier keys held during a key or mouse event.
struct KeyModifiers {
  bool Shift = false;
  bool Ctrl = false;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// What a table window remembers of the mouse between events.
struct TableMouseState {
  std::int32_t LastX = 0;
  std::int32_t LastY = 0;
  std::int32_t LastCol = 0;
  std::int32_t LastRow = 0;
  bool LeftButtonDown = false;
  std::int32_t DragCol = 0;            // header being dragged, 0 none
  std::int32_t TableChangeColumn = 0;  // column of the last header action
  std::int32_t SelRowInfo = 0;         // row under the last row-number menu
  std::int32_t CurrentCol = 1;  // the grid's column before the last press
  bool LastPressOnHeader = false;  // the last left press hit the header row
  std::uint32_t ActivatedAt = 0;   // [ms] tick of the window's activation
  std::uint32_t LastHit = 0;       // [ms] tick of the last wheel step
  bool Pasting = false;  // the program moves the cursor itself
};

// A mouse press as the view found it: the point, the cell under it and
// that cell's box [px], and which hot rectangle of the top-left cell it
// hit.
struct GridPress {
  MouseButton Button = MouseButton::Left;
  KeyModifiers Mods;
  std::uint32_t Tick = 0;  // [ms] the event's time on the engine clock
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Col = -1;
  std::int32_t Row = -1;
  std::int32_t CellTop = 0;
  std::int32_t CellRight = 0;
  bool InGoSquare = false;
  bool InResizeRect = false;
  bool InPasteSpecialRect = false;
};

// What the view does after a press.
enum class PressAction : std::uint8_t {
  None,
  Repaint,            // the selection or widths changed
  StartHeaderDrag,    // a drag of column DragCol may follow
  RowMenuNext,        // the row-number menu follows
  SolveTableCommand,  // the main window's Solve Table command
  SolveRuns,          // SolveShownRuns
  AlterValues,        // the Alter Values dialog of TableChangeColumn
  PasteSpecial,       // the Lookup "Paste Special" dialog
  ColumnFormat,       // Properties of TableChangeColumn (Arrays, Integral)
};

// Clicks this soon after the window came to the front do nothing [ms].
inline constexpr std::uint32_t kActivationGuardMs = 100;
// The Alter Values hot spot: this far left of a header cell's right edge
// and down from its top [px].
inline constexpr std::int32_t kAlterSpotWidth = 15;
inline constexpr std::int32_t kAlterSpotHeight = 12;

// Whether the Parametric or Lookup grid lets its cells be edited: only
// while the selection covers a single row, Shift is up and the program is
// not moving the cursor itself (a paste).
bool GridEditable(std::int32_t kind, const TRect& selection, bool shift_down,
                  bool pasting);

// The editor's text for cell (`col`, `row`): the rejected entry while the
// last commit of that cell failed, else the cell's display text.
std::string GridGetEditText(TableFormRec& form, std::int32_t col,
                            std::int32_t row);

// Takes the editor's text as the pending entry of cell (`col`, `row`);
// rows below the data (the sum row) are never edited.
void GridSetEditText(TableFormRec& form, std::int32_t col, std::int32_t row,
                     std::string_view text);

// Commits the pending entry. True with nothing to commit or when it was
// stored; false, with the error sound and EditErr set, when a numeric
// column gets text that is not a number; the cell stays selected with the
// entry pending. Retyping the shown text changes nothing; a string typed
// in other letter case than a stored one replaces that stored text.
[[nodiscard]] bool RegisterEdit(TableFormRec& form);

// Whether (`x`, `y`) lies in the Alter Values spot of a header cell whose
// right edge is `cell_right` and top `cell_top`.
bool InAlterValuesSpot(std::int32_t x, std::int32_t y, std::int32_t cell_right,
                       std::int32_t cell_top);

// Selects whole column `col` (rows 1 .. the grid's last); nothing for
// column 0 or one beyond the grid.
void GridSelectCol(TableFormRec& form, std::int32_t col);

// Selects all data cells / no cell.
void SelectAll(TableFormRec& form);
void ClearSelection(TableFormRec& form);

// A press on the grid; `mouse` keeps what the next events need.
PressAction GridMouseDown(TableFormRec& form, TableMouseState& mouse,
                          const GridPress& press);

// The mouse moved to cell (`col`, `row`) with the left button held.
void GridMouseMoveHeld(TableFormRec& form, const TableMouseState& mouse,
                       std::int32_t col, std::int32_t row);

// Keys the view hands over. Enter moves one row down, or at the last row
// commits (`in_grid`; the window's own Enter only moves). True when the
// key was used.
bool GridEnterKey(TableFormRec& form, bool in_grid);
// Home / End with their modifiers: column 1 or the last (Ctrl: also the
// first or last row).
void GridHomeKey(TableFormRec& form, KeyModifiers mods);
void GridEndKey(TableFormRec& form, KeyModifiers mods);
// Shift pressed / released: the Parametric run range follows the selected
// rows, then goes back to the Solve Table range. True when it changed.
bool GridShiftDown(TableFormRec& form);
bool GridShiftUp(TableFormRec& form, const TableMouseState& mouse);

// The top-left cell's solve spot: RegisterEdit, then `solve` is given the
// window's run range FirstTableRun..LastTableRun (forwards) to run as a
// Solve Table; the range stored with the table is not touched. False when
// the entry is bad.
bool SolveShownRuns(TableFormRec& form,
                    const std::function<void(const TableRunRange&)>& solve);

// The top-left cell's resize spot: automatic widths on, or (off, or with
// Ctrl) each column its own width, and a column already at its own width
// (every column with Ctrl) the default width.
void ToggleAutoResize(TableFormRec& form, bool ctrl);

}  // namespace kyv
