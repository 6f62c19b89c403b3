// IfRewrite.h - IF-THEN-ELSE-ENDIF blocks of routine bodies, over several
// lines or on one, rewritten into conditional jumps to generated labels.
#pragma once

#include <string>

namespace kyv {

// Takes a statement of a routine or block body that opens an IF, holds an
// ELSE or closes an IF with ENDIF; sets `handled` when nothing of it is
// left. The n-th IF of a body jumps to 30001 + 2n for its false branch
// and ends its THEN part with a jump to 30002 + 2n. Errors 1 and 91, and
// those of the translated pieces.
void RewriteIfStatement(std::string& stmt, bool& handled);

// Error 1 when the numbers of "(" and ")" in `text` differ.
void CheckParenBalance(const std::string& text);

}  // namespace kyv
