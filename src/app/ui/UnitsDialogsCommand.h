// UnitsDialogsCommand.h - Options > Unit Conversion Info and Options >
// Constants: each dialog made for one modal showing and freed after it.
#pragma once

namespace kyv {

class MainWindow;

// Registers both dialogs for their commands; the Constants dialog's Paste
// puts the name at the Equations window's caret.
void RegisterUnitsDialogsCommand(MainWindow& w);

}  // namespace kyv
