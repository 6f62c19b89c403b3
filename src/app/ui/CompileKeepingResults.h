// CompileKeepingResults.h - a compile that a command needs before it
// shows something (a printed list, the variables of a new diagram item)
// while the values the user sees and the solved state stay.
#pragma once

#include "entry/EngineEntry.h"

namespace kyv {

class MainWindow;

// Compiles the equations when they changed (only when `compile`), puts
// back every variable's value, keeps the solved state and starts the
// Equations editor's undo afresh. The compile's outcome (default when
// nothing was compiled).
CalcOutcome CompileKeepingResults(MainWindow& w, bool compile,
                                  bool update_residuals);

}  // namespace kyv
