// VariableLimits.h - limits and guesses of variables: limits and guesses
// taken from other variables, guesses moved inside the limits (with a
// warning), and trial values of the solvers clipped into the limits.
// All act on variables of the current block unless given another.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct VariableRec;

// Limits of a variable with no limit: the no-value sentinel, which the
// built-in defaults and stored documents hold for "no bound".
inline constexpr Real kUnboundedLower = -kNoValue;
inline constexpr Real kUnboundedUpper = kNoValue;

// A limit at or beyond the sentinel bounds nothing; an INF (1e3999) that
// the user typed is no bound either.
inline bool IsUnboundedLimit(Real limit) {
  return std::fabs(limit) >= kNoValue;
}
// A trial value clipped to a limit is placed this far inside it.
inline constexpr Real kClipMargin = 1e-100L;
// Longest name VariableDisplayName returns.
inline constexpr std::size_t kDisplayNameCapacity = 71;

// Clips trial `value` of variable `var_no` into its limits (limits taken
// from other variables are read afresh, -9999 meaning none), 1e-100 inside
// a limit it crossed; `clipped` tells whether it moved. A value sitting on
// equal limits is error 225. A number outside the block plays the
// "unexpected" sound and changes nothing.
void ClipValueToBounds(std::int32_t var_no, Real& value, bool& clipped);
// The same for variable `var_no` of `block`.
void ClipValueToBounds(BlockRec& block, std::int32_t var_no, Real& value,
                       bool& clipped);

// Refreshes variable `var_no`'s limits and guess from the variables that
// supply them, sets Value := Guess when `guess_as_value` (or the guess
// comes from a variable), and moves a guess outside the limits onto the
// limit with warning 52. Crossed limits are error 225, except when they
// come from variables outside the main program.
void ClipGuessToBounds(std::int32_t var_no, bool guess_as_value);
// The same for variable `var_no` of `block`.
void ClipGuessToBounds(BlockRec& block, std::int32_t var_no,
                       bool guess_as_value);

// ClipGuessToBounds with the guess as value for every open variable that
// the equation's code names.
void ApplyEquationBounds(const EquationRec& eqn);

// ClipGuessToBounds with the guess as value for the referenced variables
// of every block in use; stops at the first error. Does nothing while the compiler suspends limits.
void ApplyAllBounds();

// The name of a variable in messages: a module variable
// "@<n>\<prefix>.<name>" reads "<name> in module <block n's name>".
std::string VariableDisplayName(const VariableRec& var);

}  // namespace kyv
