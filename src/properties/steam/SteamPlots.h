// SteamPlots.h - the property-plot data of water substance: critical data,
// default lists of line values, and the points of the saturation lines,
// isobars, isotherms and lines of constant quality, volume or entropy on
// T-s, T-v, P-v, P-h and h-s charts, all in the user's units.
#pragma once

#include <cstdint>

#include "properties/framework/PropertyObject.h"

namespace kyv {

// The Plots operation of the water substance object `o` (`ice` its isIce).
// Codes it does not know leave every argument as it was.
void SteamPlots(PropertyObject& o, bool ice, std::int32_t Code,
                std::int32_t& NCode, InfoArray& Info, std::int32_t& N,
                XYArrayPtr& theXData, XYArrayPtr& theYData);

}  // namespace kyv
