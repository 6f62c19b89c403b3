// DiagramClipboardCommands.h - the Diagram window's Edit commands on the
// services' clipboard: Copy, Cut and Delete of the selected items, Paste of
// the diagram's own blocks, and Undo.
#pragma once

#include <cstdint>

#include "diagram/DiagramUndo.h"

namespace kyv {

enum class DiagramEdit : std::uint8_t { Copy, Cut, Delete, Paste, Undo };

// Runs `command` in window `window_no`; `client` is its client size, which
// Undo may change. False when the command found nothing to do.
bool DiagramEditCommand(DiagramEdit command, std::int32_t window_no,
                        DiagramClientSize& client);

}  // namespace kyv
