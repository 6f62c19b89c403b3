// EvalConstants.h - the decimal constants of the evaluator's built-ins.
// Documents rely on the numbers these exact values produce, so they stay
// as the program has always written them, not as the full-precision math.
#pragma once

#include "platform/Real.h"

namespace kyv {

// pi as PI compiles it, in the degree conversions of operands and in the
// reflection of negative Bessel orders.
inline constexpr Real kPiDecimal = 3.14159265359L;
// pi/2 of the tangent pole and the arcsine and arccosine limits.
inline constexpr Real kHalfPiDecimal = 1.570796326795L;
// RDConv in degree mode: radians per degree as the program rounds it
// (SIN(90) = 0.9999999999999991), not pi/180.
inline constexpr Real kDegreeFactor = 0.017453293L;
// 2/pi of the Bessel functions Y0 and the negative-order I.
inline constexpr Real kTwoOverPiDecimal = 0.6366197723675394444L;
// Result of a built-in that failed with an error.
inline constexpr Real kFailedResult = -999.0L;

}  // namespace kyv
