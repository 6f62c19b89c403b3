// MacroCalcStatements.h - the statements that run the calculations of the
// analysis engines without their dialogs: SOLVETABLE, MINIMIZE, MAXIMIZE
// and their TABLE forms, UNCERTAINTY and UNCERTAINTYTABLE, and those that
// change guesses and the macros' marks: UPDATEGUESSES, RESETGUESSES and
// RESET. Every word is checked before anything is solved; a calculation
// that ends without a result leaves a numbered error, never success.
#pragma once

#include <string>
#include <string_view>

#include "macros/MacroShared.h"

namespace kyv {

void MacroSolveTable(std::string& statement, MacroStatementContext& context);
void MacroMinMax(std::string& statement, MacroStatementContext& context);
void MacroUncertainty(std::string& statement, MacroStatementContext& context);
void MacroUpdateGuesses(std::string& statement, MacroStatementContext& context);
void MacroResetGuesses(std::string& statement, MacroStatementContext& context);
void MacroReset(std::string& statement, MacroStatementContext& context);

// Whether the first word of `upper` is MINIMIZE, MAXIMIZE, MINIMIZETABLE
// or MAXIMIZETABLE.
bool IsMinMaxKeyword(std::string_view upper);

}  // namespace kyv
