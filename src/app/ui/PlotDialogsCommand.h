// PlotDialogsCommand.h - the Plots menu's Modify Axes, Modify Plot (of a
// 2-D plot or a 3-D points plot) and Delete Plot Window, and the plot
// window's double clicks that open them.
#pragma once

namespace kyv {

class TKYV_D;

// Registers the Modify Axis, Modify Plot (or Modify 3D Points Plot) and
// Delete Plot Window dialogs for their menu items.
void RegisterPlotDialogs(TKYV_D& w);

}  // namespace kyv
