// AmmoniaWaterRecs.h - the record the ammonia-water property objects own: the
// procedure they call, the inputs of the last call in the procedure's units and
// its results.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/OwnedState.h"
#include "platform/Real.h"

namespace kyv {

struct AmmoniaWaterArea {
  // RoutineNumber of the external procedure "NH3H2O", 0 for none.
  std::int32_t ProcedureNumber = 0;
  // Given flags of T, P, x, h, s, u, v, q: the digits of the code.
  std::array<bool, 8> Given{};
  std::int32_t Code = 0;
  std::array<Real, 3> Inputs{};  // K, bar, kg/kg, kJ/kg, kJ/kg-K, m3/kg
  // The last call's results in the user's units, and as the procedure
  // gave them (converted again on every use, so that a repeated call
  // under other unit settings gets its own units).
  std::array<Real, 8> Results{};
  std::array<Real, 8> Raw{};
};

// The ammonia-water record in the shared area, made on first use.
inline AmmoniaWaterArea& AmmoniaWaterRecords() {
  return OwnedState<AmmoniaWaterArea>();
}

}  // namespace kyv
