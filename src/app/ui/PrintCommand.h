// PrintCommand.h - File > Print (Ctrl+P): the equations compiled when no
// result window shows (every value kept), then the Print dialog, then the
// shown windows repainted.
#pragma once

namespace kyv {

class MainWindow;

// Registers the command's dialog with the main window.
void RegisterPrintCommand(MainWindow& w);

}  // namespace kyv
