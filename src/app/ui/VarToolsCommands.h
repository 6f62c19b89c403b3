// VarToolsCommands.h - Options > Default Info and Edit > Array Editor
// around their dialogs.
#pragma once

namespace kyv {

class TKYV_D;

// Registers both dialogs with the main window's menus.
void RegisterVarToolsCommands(TKYV_D& w);

}  // namespace kyv
