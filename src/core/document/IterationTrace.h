// IterationTrace.h - the histories of traced variables that the TRACE
// directive asks for, and the evaluator's call trace.
#pragma once

#include <cstdint>

namespace kyv {

// Position (1-based) of main variable `var_no` among TracedVarNos, 0 when
// it is not traced.
std::int32_t FindTraceIndex(std::int32_t var_no);

// Appends the value of traced main variable `var_no` to its history: entry
// 0 of the history holds the next free position in its whole part and
// the solution block of the last stored value / 10000 in its fraction.
// Nothing outside the main block, while derivatives are evaluated, or when
// the history is full.
void StoreIterationValue(std::int32_t var_no);

// Empties CallTraceList.
void ClearCallTrace();

}  // namespace kyv
