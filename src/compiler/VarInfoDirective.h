// VarInfoDirective.h - the $VARINFO settings of the Equations text applied
// to the variables a compile has made: guess, bounds (numbers, infinite or
// another variable), units, display format, style in the Solution window
// and key-variable state.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct BlockRec;
struct VariableRec;

// Applies VarInfoRequests from 1-based entry `first` on, in order. An entry
// is the UCName of its block, ":", the variable's name and its settings
// (GUESS=, LOWER=, UPPER=, UNITS=, DISPLAY=, STYLE=, KEY= in any letter
// case). Entries without ":" or for a variable that does not exist are
// skipped, as is the rest of an entry behind an empty GUESS, LOWER or
// UPPER value or a DISPLAY value that is not two characters long. A KEY
// when the key-variable list is full is error 1231, which ends the work.
// Entries whose block is not found are for the block in hand.
void VarInfoDirective(std::int32_t first);
// The same with `block` for the entries whose block is not found.
void VarInfoDirective(std::int32_t first, BlockRec& block);

// The upper-case name of the variable that entry `entry` (of the form of
// VarInfoRequests) sets, when the entry is for `block`; empty when it is
// for another block or has no ":".
std::string VarInfoEntryTarget(const std::string& entry, const BlockRec& block);

// Applies the GUESS, LOWER and UPPER settings of `entry` to `v` as
// VarInfoDirective does, and nothing else; the variables that a value
// names are looked up in `block`.
void ApplyVarInfoLimits(const std::string& entry, const BlockRec& block,
                        VariableRec& v);

}  // namespace kyv
