// DuplicateLoops.h - DUPLICATE i=a,b ... END loops of the equation text.
// In the main program and in blocks the loop is unrolled while compiling:
// each body statement is translated once per index value, with the index
// written in. Inside a FUNCTION or PROCEDURE the loop becomes code: an
// index assignment, numbered labels from 28001 on, a conditional jump and
// an increment. One loop may be nested inside each loop.
#pragma once

#include <string>

namespace kyv {

// Takes a DUPLICATE head, the END of an open loop, or a statement of an
// open loop's body; false when `stmt` is none of these. The END of the
// outermost loop expands the nest. Errors 158, 219, 221, 224, 227 and
// those of the expanded statements (their range selected).
bool DuplicateStatement(std::string& stmt);

// Forgets every loop of the nest, expanded or not.
void DisposeDuplicateChain();

}  // namespace kyv
