// MacroWindowStatements.h - SHOW and HIDE (decided here as plans that the
// run's host applies), COPY of equations, results, tables and pictures,
// PASTE into a table, NEWLOOKUP and CHECK. Tables are copied and pasted
// on their models through the services' clipboard, so they work without
// the desktop.
#pragma once

#include <string>

#include "macros/MacroShared.h"

namespace kyv {

void MacroShow(std::string& statement, MacroStatementContext& context);
void MacroHide(std::string& statement, MacroStatementContext& context);
void MacroCopy(std::string& statement, MacroStatementContext& context);
void MacroPaste(std::string& statement, MacroStatementContext& context);
void MacroNewLookup(std::string& statement, MacroStatementContext& context);
void MacroCheck(std::string& statement, MacroStatementContext& context);

// The text `position` names in the Equations text ("L3C1:L7C20", "L3",
// "12:40", "" for the whole text) as a start and a length, both within
// the text. False with error 100 when a number is no whole number.
bool SelectEquationRange(std::string_view position, std::int32_t& start,
                         std::int32_t& length);

}  // namespace kyv
