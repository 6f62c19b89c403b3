// RegressionCommand.h - the Tables menu's Linear Regression command.
#pragma once

namespace kyv {

class MainWindow;

// Registers the Linear Regression dialog for its menu item; its Plot
// button makes the predicted-versus-actual plot.
void RegisterRegressionDialog(MainWindow& w);

}  // namespace kyv
