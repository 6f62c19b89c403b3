// VarToolsCommands.h - Options > Default Info and Edit > Array Editor
// around their dialogs.
#pragma once

namespace kyv {

class MainWindow;

// Registers both dialogs with the main window's menus.
void RegisterVarToolsCommands(MainWindow& w);

}  // namespace kyv
