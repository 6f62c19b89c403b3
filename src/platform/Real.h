// Real.h - the one numeric type of KYV and the sentinel values that every
// subsystem compares against exactly.
#pragma once

#include <limits>

namespace kyv {

// 80-bit x87 extended precision; documents store these values bit for bit.
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64,
              "KYV needs the 80-bit extended format (64-bit mantissa)");

// No value: an empty table cell, an unset bound.
// Bytes, low first: 72 50 17 77 18 75 9D A7 E3 73.
inline constexpr Real kNoValue = 9.99e3998L;
// Not set: a function variable that has no value yet.
// Bytes, low first: C7 79 07 EA E3 1B 3C A4 12 B3.
inline constexpr Real kNotSet = -9.99999e-997L;
// Result of a property that the substance does not provide.
inline constexpr Real kUnavailableProperty = -999.0L;
// An input or axis limit taken from a variable that is not set.
inline constexpr Real kInputNotSet = -9999.0L;
// What "INF" reads as; the program's infinity.
inline constexpr Real kInfinity = 1e3999L;

}  // namespace kyv
