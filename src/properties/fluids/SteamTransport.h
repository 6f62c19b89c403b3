// SteamTransport.h - viscosity and thermal conductivity of water and steam
// as functions of temperature and density, the conductivity of ice and the
// surface tension of water.
//
// Viscosity and conductivity are the IAPS 1985 formulations for ordinary
// water substance without their critical-enhancement terms (Sengers and
// Watson, J. Phys. Chem. Ref. Data 15 (1986) 1291); the surface tension has
// the form of the IAPWS 1994 release.
#pragma once

#include "platform/Real.h"

namespace kyv {

// Viscosity [Pa s] at `T` [K] and density `rho` [kg/m^3].
Real SteamViscosity(Real T, Real rho);

// Thermal conductivity [W/(m K)] at `T` [K] and density `rho` [kg/m^3].
Real SteamConductivity(Real T, Real rho);

// Thermal conductivity of ice [W/(m K)] at `t_c` [C].
Real IceConductivity(Real t_c);

// Surface tension of water against its vapour [N/m] at `T` [K]; 0 from
// about 647.07 K on.
Real WaterSurfaceTension(Real T);

}  // namespace kyv
