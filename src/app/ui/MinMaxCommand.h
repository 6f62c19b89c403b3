// MinMaxCommand.h - the Min/Max dialog over the main window: for the
// compile pass's single optimisation and for Min/Max Table.
#pragma once

namespace kyv {

class MainWindow;

// Registers Min/Max and Min/Max Table with the main window and lets the
// compile pass open the dialog while the window lives.
void RegisterMinMaxCommands(MainWindow& w);

// The dialog, modal; true when it was accepted, with its "Stop if error
// occurs" in `stop_on_error` when given.
bool RunMinMaxDialog(MainWindow& w, bool table_mode, bool* stop_on_error);

}  // namespace kyv
