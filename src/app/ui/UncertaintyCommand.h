// UncertaintyCommand.h - the uncertainty dialog over the main window, for
// the Uncertainty Propagation commands.
#pragma once

#include "app/CalculationCommands.h"

namespace kyv {

class MainWindow;

// Runs the uncertainty dialog (in `table_mode` over the current
// Parametric table); what it ended with and the variable list to record.
UncertaintyDialogResult RunUncertaintyDialog(MainWindow& w, bool table_mode);

}  // namespace kyv
