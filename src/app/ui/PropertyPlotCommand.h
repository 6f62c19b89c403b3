// PropertyPlotCommand.h - the Plots menu's Property Plot command.
#pragma once

namespace kyv {

class TKYV_D;

// Registers the Property Plot dialog for its menu item and tool-bar
// button: it opens on the substance and chart last plotted.
void RegisterPropertyPlotDialog(TKYV_D& w);

}  // namespace kyv
