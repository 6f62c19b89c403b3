// CurveFitCommand.h - the Plots menu's Curve Fit command.
#pragma once

namespace kyv {

class MainWindow;

// Registers the Curve Fit dialog for its menu item: it fits a line of the
// plot the Plot window shows; after Plot the window comes to the front
// with the fitted curve.
void RegisterCurveFitDialog(MainWindow& w);

}  // namespace kyv
