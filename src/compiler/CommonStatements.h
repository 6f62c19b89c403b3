// CommonStatements.h - $COMMON in the body of a SUBPROGRAM, MODULE,
// FUNCTION or PROCEDURE: links from the body's variables to the main
// program's variables of the same names.
#pragma once

#include <string>

namespace kyv {

// Takes a "$COMMON list" statement (`handled`); anything else is left.
// Errors 3, 252 (in a block after its first equation), 266 (more than
// three index ranges), 342 (in a library).
void CommonStatement(std::string& text, bool& handled);

}  // namespace kyv
