// SumProduct.h - the compile-time expansion of SUM(term, i=a,b) and
// PRODUCT(term, i=a,b) into the continuation chain the translator reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/BuiltinCalls.h"

namespace kyv {

// The most terms a SUM or PRODUCT, and the most statements an unrolled
// DUPLICATE nest, expand into (error 1320 beyond): a block holds at most
// 12,000 variables, and each term costs some 60 bytes while it waits in
// the continuation chain.
inline constexpr std::int32_t kMaxExpansion = 100000;

// Expands the indexed call joined by `op` ('+' or '*'). Error 233 when
// the call has no index range (the reader then compiles it as a
// list function); errors 224, 227, 231, 235, 1320 (more than
// kMaxExpansion terms), those of the limits, and 58 when the user stops
// the expansion.
void ExpandSumProduct(char op, BuiltinCallRec& call);

// Moves `pos` to the next argument separator outside parentheses and
// brackets; false (and `pos` at the end of `text`) when there is none
// before the end or before the ")" or "]" that closes the list `pos`
// stands in.
bool FindNextArgSeparator(std::string_view text, std::size_t& pos);

}  // namespace kyv
