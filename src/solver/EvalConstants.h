// EvalConstants.h - the constants of the evaluator's built-ins: pi and the
// angle factors to the precision of Real, and the degree factor documents
// store.
#pragma once

#include <numbers>

#include "platform/Real.h"

namespace kyv {

// pi to the precision of Real: PI, the degree conversions of operands and
// the reflection of negative Bessel orders.
inline constexpr Real kPiReal = std::numbers::pi_v<Real>;
// pi/2 of the tangent pole and the arcsine and arccosine limits.
inline constexpr Real kHalfPiReal = kPiReal / 2;
// 2/pi of the Bessel functions Y0 and the negative-order I.
inline constexpr Real kTwoOverPiReal = 2 / kPiReal;
// Radians per degree as angles are converted, so that SIN(180) in degrees
// is 0 to within a few units in the last place of Real.
inline constexpr Real kDegreeFactor = kPiReal / 180;
// RDConv in degree mode as documents and the settings records store it;
// files and programs that read them rely on this very number.
inline constexpr Real kStoredDegreeFactor = 0.017453293L;
// Result of a built-in that failed with an error.
inline constexpr Real kFailedResult = -999.0L;

}  // namespace kyv
