// TableKinds.h - the names and window tags of the four table kinds, the
// notice to the desktop that the tables of a kind changed, the Arrays tab
// of a block, and what the window half does when a compile changes tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/model/BlockRec.h"
#include "core/model/TableRecs.h"

namespace kyv {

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

// What the tables' window half does when a compile changes the tables it
// shows; set by it at program start (RegisterTableWindowActions), empty
// without it.
struct TableWindowActions {
  // The tables of `kind` are being made: its window's record is made when
  // there is none.
  std::function<void(std::int32_t kind)> TablesMade;
  // Arrays tab `n` (1-based) goes, and the window with its last tab.
  std::function<void(std::int32_t n)> DeleteArraysTab;
  // The Parametric sum row now shows: its cells are filled.
  std::function<void()> SumRowShown;
};

// The actions, held by the shared area.
TableWindowActions& TableWindowHooks();

}  // namespace kyv
