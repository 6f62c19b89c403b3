// SolutionEditing.h - what the Solution window's mouse and keys do to the
// shared records: selection (a negative Show), the hit test of the last
// layout's rectangles and the arrangement of the Key Variables tab.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"

namespace kyv {

struct BlockRec;

// Whether (x, y) lies in `r`; its right and bottom edges lie outside.
template <class Rect>
bool RectHolds(const Rect& r, std::int32_t x, std::int32_t y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Most key variables and text items the Key Variables tab holds.
inline constexpr std::int32_t kMaxKeyVars = 500;

// Selection state the window keeps between events.
struct SolutionSelection {
  std::int32_t LastSelVarNo = 0;
  std::int32_t LastHitVarNo = 0;
  std::int32_t LastActiveBlockTag = 0;
  std::int32_t SelectedVarPos = 0;     // alphabetical position of the cursor
  std::int32_t SelectedKeyVar = 0;     // KeyVarList position of the cursor
  std::int32_t SelectedUncertVar = 0;  // position among calculated vars
};

// Rebuilds KeyVarList from the main program's KeyVarNo fields (variables in
// use and key-variable items, at most 500), in KeyVarNo order, and numbers
// the entries 1, 2, ... again.
void RebuildKeyVarList();

// KeyVarNo := position for every entry of KeyVarList.
void RenumberKeyVars();

// Moves KeyVarList entry `from` to position `to` (both 1-based, clamped to
// the list), the entries between shifting by one place; renumbers.
void MoveKeyVar(std::int32_t from, std::int32_t to);

// Where a key variable dragged from position `from` and let go at layout
// height `y` goes, by the rectangles of the last layout; 0 for no move.
std::int32_t KeyVarDropPosition(std::int32_t from, std::int32_t y);

// The end of a drag of key variable `var_no`: moved to its drop position,
// renumbered and unselected. True when it moved.
bool DropKeyVar(std::int32_t var_no, std::int32_t y);

// Position of the last selected KeyVarList entry, 0 when none.
std::int32_t LastSelectedKeyVar();

// Delete on the Key Variables tab: the last selected entry leaves the list
// (a text item or separator loses its comment). False when none is selected.
bool DeleteSelectedKeyVar();

// Removes entry `pos` of KeyVarList as Delete does.
void RemoveKeyVar(std::int32_t pos);

// A new separator (placed at `position` at once) or text item (left for
// the format dialog; PlaceNewKeyVar or CancelKeyVarText follows) named
// "@KeyVar_<n>" by the first free n of 0..500. 0 when all are taken.
std::int32_t AddKeyVarItem(bool separator, std::int32_t position);

// Key variable `var_no`, added last by the format dialog, is moved to
// `position` (raised to 1; beyond the list it stays last).
void PlaceNewKeyVar(std::int32_t var_no, std::int32_t position,
                    bool is_comment);

// A text item whose dialog was cancelled leaves the Key Variables tab.
void CancelKeyVarText(std::int32_t var_no);

// Clears every selection: routine locals, and either every variable of
// every block or, on the Key Variables tab, the main program's variables.
void UnselectSolution(SolutionSelection& sel, bool key_tab);

// Toggles the first KeyVarList entry whose rectangle holds (x, y); its
// variable number, 0 on a miss.
std::int32_t HitKeyVar(SolutionSelection& sel, std::int32_t x, std::int32_t y);

// Toggles the first variable of `block` in alphabetical order whose
// rectangle holds (x, y): hidden variables are passed over, array elements
// when `skip_elements`, names beginning with "@" when `skip_module_names`.
// Its number, 0 on a miss.
std::int32_t HitVariable(SolutionSelection& sel, BlockRec& block,
                         std::int32_t x, std::int32_t y, bool skip_elements,
                         bool skip_module_names);

// What the Tab key walks on the selected tab.
enum class SolutionTabKind {
  Hidden,        // no tab strip: the main program's variables
  Block,         // the main program or a SUBPROGRAM's variables
  MergedModule,  // a MODULE merged into the main program
  KeyVariables,
  Uncertainty,  // the calculated variables
};

// Tab key: the cursor moves to the next item of the tab (after the last,
// the first) and that item is toggled and becomes LastSelVarNo. `block` is
// the tab's block; `block_no` the MODULE's entry in the block list. Its
// variable number, 0 when the tab holds no item.
std::int32_t SelectNextItem(SolutionSelection& sel, SolutionTabKind kind,
                            BlockRec* block, std::int32_t block_no);

// Space key: toggles the cursor item of the tab without moving the cursor
// and makes it LastSelVarNo. Its variable number, 0 when there is none.
std::int32_t ToggleCursorItem(SolutionSelection& sel, SolutionTabKind kind,
                              BlockRec* block);

// One entry of the format undo list, filled by the format dialog before a
// change: a variable of `Block`, or local `Number` (0 at the chain's head)
// of routine `FuncNo`.
struct FormatUndoRec {
  BlockRec* Block = nullptr;
  std::int32_t Number = 0;
  std::int32_t FuncNo = 0;
  std::int32_t Show = 1;
  DecForm DisplayF;
  std::string Units;
  std::int32_t KeyVarNo = 0;
  bool AutoSetUnits = false;
  std::string AltUnits;
};

// Exchanges format code, display format, units and AutoSetUnits of every
// target with its entry, so that a second call redoes what the first undid.
// Entries naming no routine or variable are passed over.
void DoFormatUndo(std::vector<FormatUndoRec>& backup);

// Marks every equation's unit check as not yet done: those of the blocks
// always, those of the user routines when units are checked on their own.
void ClearUnitsCheck();

}  // namespace kyv
