// MacroStatements.h - the statements that compute with the main program's
// variables: assignments (with or without ASSIGN) and CALLs, translated by
// the equation compiler and evaluated at once; IF with its comparisons
// joined by AND and OR; GOTO to a label of the running macro.
#pragma once

#include <string>
#include <string_view>

#include "macros/MacroShared.h"

namespace kyv {

// An assignment or CALL; hands the statement back (Handled cleared, no
// error) when the compiler cannot translate it.
void MacroAssign(std::string& statement, MacroStatementContext& context);
// "ASSIGN " at the start: subscripts that name variables go by value.
void MacroAssignCommand(std::string& statement, MacroStatementContext& context);
void MacroIf(std::string& statement, MacroStatementContext& context);
void MacroGoto(std::string& statement, MacroStatementContext& context);

// The number of "(" minus the number of ")".
int ParenthesisBalance(std::string_view text);

// A string operand ("S$", "'abc'") turned into its string number; any
// other operand as it is.
std::string StringOperandToNumber(std::string_view operand);

// One comparison ("<=", "<>", "<", ">=", ">", "="); false with error 3
// when it has no operator.
bool EvaluateComparison(std::string_view text);

// Comparisons joined by AND and OR, of equal precedence, grouped from the
// left unless parentheses say otherwise.
bool EvaluateCondition(std::string_view text);

}  // namespace kyv
