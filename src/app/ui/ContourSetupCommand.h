// ContourSetupCommand.h - the Plots menu's X-Y-Z Plot item and the overlay
// items on a contour or 3-D plot, which open the X-Y-Z Plot Setup dialog.
#pragma once

#include <string>

#include "plots/dialogs/ContourSetup.h"

namespace kyv {

class MainWindow;

// Registers the X-Y-Z Plot Setup dialog; the item that runs it names its
// mode.
void RegisterContourSetupDialog(MainWindow& w);

// The mode of the menu item or button `item`: an overlay for the Overlay
// Plot items and button, else a new plot.
ContourSetupMode ContourSetupModeOfItem(const std::string& item);

}  // namespace kyv
