// SmallBuiltins.h - single built-ins of the evaluator: the guarded tangent
// and inverse sine and cosine, the operand check of AND and OR, and
// CONVERTTEMP.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// TAN of x already multiplied by the angle factor: 1e3999 when x is
// exactly 1.570796326795, else sin(x)/cos(x).
Real GuardedTan(Real x);

// ARCSIN: pi/2 for x >= 1, -pi/2 for x <= -1, else
// arctan(x / sqrt(1 - x^2)).
Real ArcSinGuarded(Real x);

// ARCCOS: 0 for x >= 1, pi for x <= -1, else
// pi/2 - arctan(x / sqrt(1 - x^2)).
Real ArcCosGuarded(Real x);

// The operands of AND and OR rounded to the nearest integers: true with
// `a_set` and `b_set` when each is 0 or 1; otherwise error 380 (help
// context 176) and false.
[[nodiscard]] bool CheckLogicalOperands(Real a, Real b, bool& a_set,
                                        bool& b_set);

// AND and OR of checked operands: 1 or 0, or -999 after error 380.
Real LogicalAnd(Real a, Real b);
Real LogicalOr(Real a, Real b);

// CONVERTTEMP: `t` converted from the scale named by `from` to the one
// named by `to`. Each is a string-value number (less 216006 when above
// it) of "C", "F", "K" or "R" (any case), or of a reference "$n_m" to the
// string held by variable m of block n or, when `routine_no` > 0, by that
// routine's parameter m. Any other text is error 496 (help context 323)
// and gives -999.
Real ConvertTemperature(Real from, Real to, Real t, std::int32_t routine_no);

}  // namespace kyv
