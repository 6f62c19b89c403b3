// MacroProgramStatements.h - RUN starts a program (never through a shell)
// and waits for it; DELETE and RENAME act on the named path from the
// working folder. Missing files and programs are logged, not errors;
// what the macro may not do without consent is.
#pragma once

#include <string>

#include "macros/MacroShared.h"

namespace kyv {

void MacroRun(std::string& statement, MacroStatementContext& context);
void MacroDelete(std::string& statement, MacroStatementContext& context);
void MacroRename(std::string& statement, MacroStatementContext& context);

}  // namespace kyv
