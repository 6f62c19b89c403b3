// Bookkeeping.h - keeping the per-variable records of the blocks
// consistent: guesses from the last solution or the defaults, bounds from
// the defaults, the list of referenced variables, whether a main-program
// variable holds a value, the units the system set by itself, and the
// table-run range test.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

struct BlockRec;

// Guesses := last values, for block `block_no` of BlockList counted from 1
// (1 is the main program), or for every block with -1. Only blocks in use;
// a value that is not set, the blank-input marker or no number at all is
// not taken.
void UpdateGuessesFromValues(std::int32_t block_no);

// UpdateGuessesFromValues for each block that asks for it, then the file
// of the SAVEVARINFO directive when it was given.
void AutoUpdateGuesses();

// For every block of the Equations window that does not come from a
// library: the guess (or bounds) of variable `var_no`, or of every variable
// when `var_no` is outside 1..NVars, from DefaultVarInfo by the name's
// initial letter. A name that does not begin with a letter gets the guess
// 1 and the bounds of letter A, which new variables of that kind get too.
void ResetGuessesToDefaults(std::int32_t var_no);
void ResetBoundsToDefaults(std::int32_t var_no);

// Gives variable `var_no` of CurrentBlock the next reference number and a
// place in the alphabetical list, unless it has one; a non-empty
// `display_name` becomes its Name. In single-statement mode only the name
// is set.
void MarkVarInUse(std::int32_t var_no, std::string_view display_name);
// MarkVarInUse in `block` instead of the block in hand.
void MarkVarInUse(BlockRec& block, std::int32_t var_no,
                  std::string_view display_name);

// Takes variable `var_no` out of CurrentBlock's reference list (its last
// occurrence); the variables behind it move up and get their new numbers.
// The variable's own InUse is left to the caller.
void RemoveVarRefNo(std::int32_t var_no);
// RemoveVarRefNo in `block` instead of the block in hand.
void RemoveVarRefNo(BlockRec& block, std::int32_t var_no);

// Main-program variable `var_no` holds a value. No value becomes the
// blank-input marker -9999; the marker itself asks for a second pass.
bool MainVarHasValue(std::int32_t var_no);
// The same, or it keeps a value from the first pass in HoldValue; never
// asks for a second pass.
bool MainVarHasValueOrHold(std::int32_t var_no);

// Removes every unit the system set by itself (blocks not from libraries,
// parameters of routines not from libraries).
void ClearAutoSetUnits();

// When units are set automatically and `name` is element [1] of an array:
// every element of that array in `block` gets `new_units`, except those
// whose units the user set to something other than `old_units`.
void SetArrayElementUnits(std::string_view name, BlockRec& block,
                          std::string_view new_units, bool auto_flag,
                          std::string_view old_units);

// Run `run_no` lies on the near side of the table run range: at or after
// the first run when running backwards, before the last one otherwise.
// False when there is no Parametric table window.
bool InTableVarRange(std::int32_t run_no);

}  // namespace kyv
