// HelmholtzRecs.h - the records the Helmholtz-energy engine owns: the last
// state computed, shared by all its fluids, which answers a repeated call
// with the same inputs, and what else that state must match.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/OwnedState.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// The last state of the Helmholtz-energy fluids, slots numbered from 1:
// slots 1..7 are also the input codes T, P, h, u, s, v, x, in the user's
// units and basis; then the fluid's ID, its reference choice and the
// string number of the phase text.
inline constexpr std::int32_t kStateSlotID = 10;
inline constexpr std::int32_t kStateSlotRefChoice = 11;
inline constexpr std::int32_t kStateSlotPhase = 12;
using HelmholtzStateArray = std::array<Real, 13>;

// What else a cached Helmholtz state must match to answer a call: its
// values are in the units that were set when it was solved.
struct HelmholtzCacheKey {
  UnitInfoRec Units;       // the unit settings of the cached values
  bool Converted = false;  // they were converted (PropertyUnitsConverted)
  bool Usable = false;     // false: a state that may not answer again
};

struct HelmholtzArea {
  // All zeros at start and after a document reset.
  HelmholtzStateArray StateCache{};
  HelmholtzCacheKey StateCacheKey;
};

// The engine's records in the shared area, made on first use.
inline HelmholtzArea& HelmholtzRecords() { return OwnedState<HelmholtzArea>(); }

// Forgets the last state (a document reset).
void ResetHelmholtzStateCache();

}  // namespace kyv
