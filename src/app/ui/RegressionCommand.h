// RegressionCommand.h - the Tables menu's Linear Regression command.
#pragma once

namespace kyv {

class TKYV_D;

// Registers the Linear Regression dialog for its menu item; its Plot
// button makes the predicted-versus-actual plot.
void RegisterRegressionDialog(TKYV_D& w);

}  // namespace kyv
