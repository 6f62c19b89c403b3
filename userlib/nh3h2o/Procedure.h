// Procedure.h - the ammonia-water procedure: a combination code naming
// three inputs and their values give the eight properties of the state.
// Units: T [K], P [bar], x [kg ammonia/kg], h, u [kJ/kg], s [kJ/kg-K],
// v [m3/kg], q [kg vapour/kg]; single-phase states have q = -100 (liquid)
// or 100 (vapour).
#pragma once

#include <array>
#include <string>

#include "Jet.h"

namespace nh3h2o {

// Indices of the results, also the digits of the code less one.
enum Output { kT, kP, kX, kH, kS, kU, kV, kQ };

struct Answer {
  std::array<Real, 8> values{};
  std::string message;  // empty on success
};

inline constexpr Real kLiquidQuality = -100.0L;
inline constexpr Real kVapourQuality = 100.0L;

// The state of the given code (e.g. 123 for T, P, x) and values.
Answer Solve(int code, Real value1, Real value2, Real value3);

}  // namespace nh3h2o
