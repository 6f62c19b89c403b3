// FunctionInfoCommand.h - Options > Function Info: the catalogue dialog,
// made once with the main window and shown modally each time; its Paste
// puts the example at the Equations window's caret.
#pragma once

namespace kyv {

class MainWindow;

// Makes the dialog (object name "FunctionInfoDialog"), which lives as long
// as the window, and registers it for the command.
void RegisterFunctionInfoCommand(MainWindow& w);

}  // namespace kyv
