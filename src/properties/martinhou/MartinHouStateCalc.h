// MartinHouStateCalc.h - the one routine through which every property of a
// Martin-Hou refrigerant finds its state: checks the input codes, answers
// from the last state when it can, converts the inputs to English units,
// runs the solver of the pair and leaves the state in the user's units in
// MHStateCache (slots 1..7 T, P, h, u, s, v, x; 12 the phase text's string
// number). The caller loads the fluid (LoadMHFluid) first and reads the
// slot it wants; failures are in the error number.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// What a refrigerant object hands over with one property call.
struct MHStateCalcArgs {
  std::int32_t SubstanceNo = 0;
  bool Checking = false;  // test the codes only
  bool WarningsHeld = false;  // a neighbouring state, whose warnings no one asked for
  bool isBlend = false;
  Real MW = 0.0L;    // [kg/kmol], for molar units
  Real PMax = 0.0L;  // [psia]; above it warning 140, none when <= 0
  std::int32_t NIndVar = 2;
  std::int32_t Asked = 0;  // code asked for; 9 or more: the transport path
  std::int32_t Code1 = 0;
  std::int32_t Code2 = 0;
  Real Value1 = 0.0L;  // user's units
  Real Value2 = 0.0L;
};

// Input codes of the property calls.
inline constexpr std::int32_t kMHCodeT = 1;
inline constexpr std::int32_t kMHCodeP = 2;
inline constexpr std::int32_t kMHCodeH = 3;
inline constexpr std::int32_t kMHCodeU = 4;
inline constexpr std::int32_t kMHCodeS = 5;
inline constexpr std::int32_t kMHCodeV = 6;
inline constexpr std::int32_t kMHCodeX = 7;
// Slots of MHStateCache beyond the state itself.
inline constexpr std::int32_t kMHSlotPSat = 8;
inline constexpr std::int32_t kMHSlotPhase = 12;
// Asked code of the transport path: Value1 T [R], Value2 P [psia]; slot 6
// gets v [ft3/lb], slot 8 the saturation pressure [psia] (9.99e99 from
// Tc up), the other state slots the no-value sentinel.
inline constexpr std::int32_t kMHAskedTransport = 9;

void MHStateCalc(const MHStateCalcArgs& args);

}  // namespace kyv
