// MacroDispatch.h - macro text turned into actions: the next statement of
// the running macro (comments, //NOLOG, %%n arguments), a line cut into
// statements at the list separator, and each statement offered to one
// ordered table of handlers, the first that knows its keyword acting.
#pragma once

#include <string>
#include <string_view>

#include "macros/MacroRun.h"

namespace kyv {

// The next piece of text of the running macro: a pending IF branch as it
// is, else the next line with its comment removed and its arguments put in.
std::string ReadMacroStatement(MacroRunState& state);

// The statements of `line` one after another until one fails.
void ExecuteMacroLine(std::string_view line, bool log);

// One statement; error 359 when no handler knows it.
void ExecuteMacroStatement(std::string statement, bool log);

// The name of the handler row that takes `statement` by its keyword, as
// the table's order decides; empty when only the assignment and later
// rows could. For the tests of the table's order.
std::string_view MacroKeywordRow(std::string_view statement);

}  // namespace kyv
