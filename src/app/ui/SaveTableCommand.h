// SaveTableCommand.h - the Tables menu's Save Table over its dialog.
#pragma once

namespace kyv {

class MainWindow;

// Registers the Save Table dialog, opened on the active table window.
void RegisterSaveTableDialog(MainWindow& w);

}  // namespace kyv
