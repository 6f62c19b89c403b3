// MacroDialogStatements.h - the statements that talk to the macro's user:
// MESSAGEDIALOG (a box with up to three buttons, the one pressed stored),
// PAUSE (a wait the user can end with Escape or Stop), BEEP (a sound
// setting or the plain beep) and SAVEPLOT (a plot tab as a picture file).
#pragma once

#include <string>

#include "macros/MacroShared.h"

namespace kyv {

void MacroMessageDialog(std::string& statement, MacroStatementContext& context);
void MacroPause(std::string& statement, MacroStatementContext& context);
void MacroBeep(std::string& statement, MacroStatementContext& context);
void MacroSavePlot(std::string& statement, MacroStatementContext& context);

}  // namespace kyv
