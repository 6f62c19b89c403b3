// SolveTableCommand.h - the main window's side of Solve Table: the Solve
// Table dialog run over the main window's windows.
#pragma once

namespace kyv {

class MainWindow;

// Shows the Solve Table dialog, which solves the tables chosen: result
// windows closed and the Lookup window kept across the runs, the
// Parametric grid showing each run as it is written. True on OK.
bool RunSolveTableDialog(MainWindow& w);

}  // namespace kyv
