// ModuleStatements.h - the heads and ENDs of SUBPROGRAM and MODULE bodies:
// the block of the body, its inputs and outputs, and the checks at END.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct BlockRec;

// A SUBPROGRAM or MODULE head (errors 31, 32, 83, 250, 387, 622, 755 and
// those of the names) or the END of such a body (error 35 when no body is
// open; 251 during a calculation when the block is not square).
void ModuleStatement(std::string& text, bool& handled);

// Sorts positions first..last (1-based) of `block`'s alphabetical list by
// name; the elements of one array go by their numeric indices.
void SortAlphaVars(BlockRec& block, std::int32_t first, std::int32_t last);

}  // namespace kyv
