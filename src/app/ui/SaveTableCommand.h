// SaveTableCommand.h - the Tables menu's Save Table over its dialog.
#pragma once

namespace kyv {

class TKYV_D;

// Registers the Save Table dialog, opened on the active table window.
void RegisterSaveTableDialog(TKYV_D& w);

}  // namespace kyv
