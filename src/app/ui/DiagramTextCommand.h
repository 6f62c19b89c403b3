// DiagramTextCommand.h - the text item dialog run from a diagram window:
// a new item for the window's text button, after a compile that makes
// the variable list current.
#pragma once

namespace kyv {

class MainWindow;
class TDiagramForm;

// Compiles first (keeping the values and the solved state); after a
// compile error, which the compile has reported, nothing opens. On OK the
// window comes to the front.
void AddDiagramTextClick(MainWindow& w, TDiagramForm& form);

// The dialog on the window's selected text items (one, or several whose
// common appearance it changes).
void EditDiagramText(MainWindow& w, TDiagramForm& form);

}  // namespace kyv
