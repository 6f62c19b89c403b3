// PlotDialogsCommand.h - the Plots menu's Modify Axes, Modify Plot (of a
// 2-D plot or a 3-D points plot) and Delete Plot Window, and the plot
// window's double clicks that open them.
#pragma once

class QDialog;

namespace kyv {

class MainWindow;

// The plot window shows what the plots now hold (and hides with none);
// `to_front` brings it up.
void RefreshPlotWindow(MainWindow& w, bool to_front);

// Runs a modal plot dialog with automatic saving held off.
int RunPlotDialog(QDialog& dialog);

// Registers the Modify Axis, Modify Plot (or Modify 3D Points Plot) and
// Delete Plot Window dialogs for their menu items.
void RegisterPlotDialogs(MainWindow& w);

}  // namespace kyv
