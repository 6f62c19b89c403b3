// PlotSetupCommand.h - the Plots menu's X-Y, Bar, Polar and Overlay Plot
// items and the New Plot Window and Overlay Plot buttons, which open the
// Plot Setup dialog.
#pragma once

namespace kyv {

class MainWindow;

// Registers the Plot Setup dialog; the item or button that runs it names
// its mode.
void RegisterPlotSetupDialog(MainWindow& w);

// Whether a table has a tab whose columns the dialog can plot.
bool PlotSetupHasTable();

}  // namespace kyv
