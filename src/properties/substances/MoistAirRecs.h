// MoistAirRecs.h - the records the moist-air property object owns: the state
// its operations resolve from their inputs, which inner calls overwrite and
// outer ones read back, and the bracket of its temperature iterations.
#pragma once

#include <cstdint>

#include "core/model/OwnedState.h"
#include "platform/Real.h"

namespace kyv {

// Dry bulb T, total pressure P, humidity ratio W and relative humidity Phi
// in the user's units; which of them (and h, B, D) the last resolution was
// given, and at which input position (1..3).
struct MoistAirState {
  Real T = 0.0L;
  Real P = 0.0L;
  Real W = 0.0L;
  Real Phi = 0.0L;
  bool HasT = false, HasP = false, HasH = false, HasW = false, HasPhi = false,
       HasB = false, HasD = false;
  std::int32_t PosT = 0, PosP = 0, PosW = 0, PosPhi = 0, PosB = 0;
};

// The points with the smallest positive and negative residual of a
// temperature iteration so far (residual 0: none yet).
struct MoistAirBracket {
  Real XPos = 9.99e3998L;
  Real FPos = 0.0L;
  Real XNeg = -9.99e3998L;
  Real FNeg = 0.0L;
};

struct MoistAirArea {
  MoistAirState State;
  MoistAirBracket Bracket;
};

// The moist-air records in the shared area, made on first use.
inline MoistAirArea& MoistAirRecords() { return OwnedState<MoistAirArea>(); }

}  // namespace kyv
