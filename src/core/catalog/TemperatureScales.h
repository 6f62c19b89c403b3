// TemperatureScales.h - the fixed relations between the temperature scales
// (NIST SP 811, Appendix B): T[K] = T[C] + 273.15, T[R] = 1.8 * T[K],
// T[F] = T[R] - 459.67 = 1.8 * T[C] + 32. All four are exact.
#pragma once

#include "platform/Real.h"

namespace kyv {

inline constexpr Real kKelvinAtZeroC = 273.15L;
inline constexpr Real kRankinePerKelvin = 1.8L;
inline constexpr Real kFahrenheitAtZeroC = 32.0L;
inline constexpr Real kRankineAtZeroF = 459.67L;

}  // namespace kyv
