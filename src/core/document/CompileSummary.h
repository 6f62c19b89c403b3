// CompileSummary.h - the sentence that tells after a compile how many
// equations and variables a block has and whether it can be solved, in
// English or in French, and the count of free variables behind it.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct BlockRec;

// Equations of `block` that count for the summary: all but the hidden
// diagram-input equations, of which those whose text has "@" as second
// character count too. Walks the chain with CurrentEqn, null afterwards.
std::int32_t CountEquations(const BlockRec& block);

// Tenths of a second between two tick counts [ms], as "12.3 sec" with the
// user's decimal separator; under a second without the leading zero
// (".5 sec"). Right across a wrap of the tick counter.
std::string ElapsedTimeText(std::uint32_t start_tick, std::uint32_t end_tick);

// The summary of `block` (at most 255 characters), `parametric_count`
// variables being set by the Parametric table; sets FreeVariables. After a
// compile that only compiles (`compile_only`) free variables are not
// called an under-specified problem. French
// when the user's language (LC_ALL, LC_MESSAGES or LANG) is French and
// KYV.FRA exists in WorkingFolder.
void GetCompileSummary(const BlockRec& block, std::int32_t parametric_count,
                       bool compile_only, std::string& summary);

}  // namespace kyv
