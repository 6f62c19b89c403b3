// IterationTrace.h - the histories of traced variables that the TRACE
// directive asks for, and the evaluator's call trace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// Position (1-based) of main variable `var_no` among TracedVarNos, 0 when
// it is not traced.
std::int32_t FindTraceIndex(std::int32_t var_no);

// Appends the value of traced main variable `var_no` to its history: entry
// 0 of the history holds the next free position in its whole part and
// the solution block of the last stored value / 10000 in its fraction.
// Nothing outside the main block, while derivatives are evaluated, or when
// the history is full.
void StoreIterationValue(std::int32_t var_no);

// Iterations a history keeps at most: the most the stop criteria allow,
// so that a longer history could never fill. It bounds what $TRACE may
// allocate (about 0.5 MB a variable).
inline constexpr std::int32_t kMaxTraceLength = 32760;

// Entry 0 of a history before its first value: the guess stands in entry
// 1, the next value goes to entry 2.
inline constexpr Real kTraceHistoryStart = 2.0L;

// Empties every history for the next calculation, keeping its guess.
void RestartTraceHistories();

// Empties CallTraceList.
void ClearCallTrace();

// Notes that `eqn` of `block` (routine slot `routine_no`, 0 at block level;
// `call_no` its call count) is being evaluated: an entry of the same block
// or routine takes the statement and drops the entries newer than it, else
// a new entry goes to the front. A trace over kMaxCallTrace entries is
// emptied first.
void EnterCallTrace(BlockRec* block, std::int32_t routine_no,
                    std::int32_t call_no, EquationRec* eqn);

inline constexpr std::size_t kMaxCallTrace = 200;

}  // namespace kyv
