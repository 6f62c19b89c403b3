// TableKinds.h - the names and window tags of the four table kinds, and
// the notice to the desktop that the tables of a kind changed.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace kyv
