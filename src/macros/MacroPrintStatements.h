// MacroPrintStatements.h - PRINT and PRINTSETUP: the statement's items
// chosen in a Print dialog of their own and printed in one job on the
// main window's printer, and the printer, orientation and copies chosen
// among the printers there are. Both need the desktop.
#pragma once

#include <string>
#include <vector>

#include "macros/MacroShared.h"

namespace kyv {

void MacroPrint(std::string& statement, MacroStatementContext& context);
void MacroPrintSetup(std::string& statement, MacroStatementContext& context);

// The printer PRINTSETUP's name chooses among `printers`: the one whose
// name equals it ignoring letter case once a port suffix (" ON ...") is
// cut; empty, the default printer, when none does.
std::string ChoosePrinter(std::string name,
                          const std::vector<std::string>& printers);

}  // namespace kyv
