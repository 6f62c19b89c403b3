// SteamTransportProps.h - the transport operations of the water substance
// object `o` (`ice` its isIce): viscosity and conductivity of the state of
// its two inputs, Prandtl number, thermal diffusivity, kinematic viscosity
// and the surface tension of water, in the user's units.
#pragma once

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

Real SteamViscosityOp(PropertyObject& o, bool ice, const PropInfoItems& Value);
Real SteamConductivityOp(PropertyObject& o, bool ice,
                         const PropInfoItems& Value);
Real SteamPrandtl(PropertyObject& o, const PropInfoItems& Value);
Real SteamThermalDiffusivity(PropertyObject& o, const PropInfoItems& Value);
Real SteamKinematicViscosity(PropertyObject& o, const PropInfoItems& Value);
Real SteamSurfaceTension(PropertyObject& o, const PropInfoItems& Value);

}  // namespace kyv
