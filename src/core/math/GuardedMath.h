// GuardedMath.h - powers, logarithms and roots that never raise a
// floating-point exception: a domain error sets ErrorNo and returns a
// harmless value, so the calculation stops at its next error check.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// exp(e * ln(b)) for b > 0; 0 for b <= 0 (no error). (-2)^2 needs IntPower.
Real PowerReal(Real base, Real exponent);
// ln(x); x <= 0 gives 1 and error 6.
Real SafeLn(Real x);
// exp(x) for -10000 <= x <= 10000; 0 below; above: 1 and error 323 with x
// as message argument 1.
Real SafeExp(Real x);
// x multiplied (n > 0) or divided (n < 0) |n| times into 1.
Real IntPower(Real x, std::int32_t n);
// sqrt(x); x < 0 gives 1 and error 8.
Real SafeSqrt(Real x);
// exp(x); an overflow or invalid result gives 1 and error 317.
Real TryExp(Real x);
// -1 for n < 0, else 1.
std::int32_t SignOf(std::int32_t n);
Real MinExt(Real a, Real b);
Real MaxExt(Real a, Real b);
// ln(x) / 2.3025851 (not ln 10: results differ from log10 by about 4e-9
// relative); x <= 0 is the caller's concern.
Real Log10(Real x);
// Polar form of (x, y) with the angle in (-pi, pi].
void RectToPolar(Real& r, Real& angle, Real x, Real y);
void PolarToRect(Real& x, Real& y, Real r, Real angle);
void SwapInt(std::int32_t& a, std::int32_t& b);
void SwapSmallInt(std::int32_t& a, std::int32_t& b);

}  // namespace kyv
