// SumProduct.h - the compile-time expansion of SUM(term, i=a,b) and
// PRODUCT(term, i=a,b) into the continuation chain the translator reads.
#pragma once

#include <cstddef>
#include <string_view>

#include "compiler/BuiltinCalls.h"

namespace kyv {

// Expands the indexed call joined by `op` ('+' or '*'). Error 233 when
// the call has no index range (the reader then compiles it as a
// list function); errors 224, 227, 231, 235 and those of the limits.
void ExpandSumProduct(char op, BuiltinCallRec& call);

// Moves `pos` to the next argument separator outside parentheses and
// brackets; false (and `pos` at the end of `text`) when there is none
// before the end or before the ")" or "]" that closes the list `pos`
// stands in.
bool FindNextArgSeparator(std::string_view text, std::size_t& pos);

}  // namespace kyv
