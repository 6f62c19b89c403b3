// LookupFamily.h - tokens 244 to 246: LOOKUP, LOOKUP$, LOOKUPCELLEMPTY,
// LOOKUPCOL, LOOKUPCOL1, LOOKUPROW, LOOKUPROW1 and LOOKUP$ROW. Private to
// the evaluator's files.
#pragma once

#include <cstdint>

namespace kyv {

struct EvalFrame;

// Runs the call of `token` on the frame's stack: the sub-code (the lookup
// mode) below the arguments, the compiler's layout above it (table, row,
// column, column flag for 244; table, row, value for 245; table, column,
// column flag, value for 246). The result takes the sub-code slot; a failed
// call leaves -999 there with the error set. Error 3 when the stack holds
// too few values.
void RunLookupFamily(EvalFrame& f, std::int32_t token);

}  // namespace kyv
