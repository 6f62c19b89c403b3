// SteamState.h - the state of water substance from any admissible pair of
// inputs, kept in the engine's SteamStateArray (SteamRecords().State),
// which also answers a repeated call with the same inputs.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Molar mass of water [kg/kmol].
inline constexpr Real kWaterMolarMass = 18.015268L;

// Computes the state of the pair (Code1, X1), (Code2, X2), given in the
// user's units, for a call asking for the property of code `Asked`, into
// SteamRecords().State (slot c holds the value of input code c, in the
// user's units). Failures set the error and put 999 in slots 1..11. `Ice`
// picks the ice side of 273.15 K. In checking mode only the codes are checked.
// An error or warning pending on entry is kept unless this call fails.
void CalcSteamState(bool Checking, bool Ice, std::int32_t NIndVar,
                    std::int32_t Asked, std::int32_t Code1,
                    std::int32_t Code2, Real X1, Real X2);

// A document reset: no valid state (slots 1..6 -999, mark 0) and no
// remembered saturation solve.
void ResetSteamState();
// Compiled equations disposed of or the unit system changed: slots 1..10
// hold the no-value sentinel, so nothing remembered is reused.
void StaleSteamState();

}  // namespace kyv
