// SteamDerived.h - the steam and water operations that are not read
// straight from one state: saturation temperature and pressure, normal
// boiling point, enthalpy of vaporization, cp and cv, speed of sound,
// expansion coefficient, isentropic exponent, compressibility factor and
// fugacity. Each works on the object `o` of water substance (`ice` its
// isIce) and differentiates numerically through the object's own state
// operations, so every step is in the user's units.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

// The result of SpecHeat and SoundSpeed after an error.
inline constexpr Real kSteamFailedSpecHeat = -99.0L;

// The code a call asks for the state of the caller's inputs: h when one
// input is u, else u, so that it is never an input.
std::int32_t SteamAskedCode(const PropertyObject& o);
// CalcSteamState of the caller's first two inputs, with `checking`.
void SteamStateOfInputs(const PropertyObject& o, bool ice, bool checking,
                        const PropInfoItems& Value);
// Error 214 with `what` and the quality when the state in the array is
// two-phase (0.001 < x < 0.999); `help` 0 leaves the help context alone.
bool SteamRefusesTwoPhase(const char* what, std::int32_t help);

Real SteamT_sat(PropertyObject& o, bool ice, const PropInfoItems& Value);
Real SteamP_sat(PropertyObject& o, bool ice, const PropInfoItems& Value);
Real SteamNormalBoilingPt(PropertyObject& o);
Real SteamEnthalpy_vaporization(PropertyObject& o, bool ice,
                                const PropInfoItems& Value);
Real SteamSpecHeat(PropertyObject& o, bool ice, const PropInfoItems& Value);
// cv of the state that the preceding call left in the state array.
Real SteamSpecHeat_v(PropertyObject& o);
Real SteamCVF(PropertyObject& o, const PropInfoItems& Value);
Real SteamSoundSpeed(PropertyObject& o, const PropInfoItems& Value);
Real SteamVolExpCoef(PropertyObject& o, bool ice, const PropInfoItems& Value);
Real SteamIsentropicExponent(PropertyObject& o, bool ice,
                             const PropInfoItems& Value);
Real SteamCompressibility(PropertyObject& o, bool ice,
                          const PropInfoItems& Value);
Real SteamFugacity(PropertyObject& o, bool ice, const PropInfoItems& Value);

}  // namespace kyv
