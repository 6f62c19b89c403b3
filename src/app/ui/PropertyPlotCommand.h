// PropertyPlotCommand.h - the Plots menu's Property Plot command.
#pragma once

namespace kyv {

class MainWindow;

// Registers the Property Plot dialog for its menu item and tool-bar
// button: it opens on the substance and chart last plotted.
void RegisterPropertyPlotDialog(MainWindow& w);

}  // namespace kyv
