// SteamTransport.h - viscosity and thermal conductivity of water and steam
// as functions of temperature and density, the conductivity of ice and the
// surface tension of water.
//
// Viscosity and conductivity are the IAPS 1985 formulations for ordinary
// water substance (Sengers and Watson, J. Phys. Chem. Ref. Data 15 (1986)
// 1291), for any equation of state that supplies the state; the steam of
// the 1984 tables uses them without their critical-enhancement terms. The
// surface tension has the form of the IAPWS 1994 release.
#pragma once

#include "platform/Real.h"

namespace kyv {

// Reducing constants of an evaluation of the IAPS 1985 formulations.
struct Iaps85Reference {
  Real T;       // [K]
  Real rho;     // [kg/m^3]
  Real p;       // [MPa]
  Real mu;      // [Pa s]
  Real lambda;  // [W/(m K)]
};

// The constants of the 1985 releases, and those of their revised
// releases (critical point of the 1995 equation of state).
inline constexpr Iaps85Reference kIaps85Original{647.27L, 317.763L, 22.115L,
                                                 55.071e-6L, 0.4945L};
inline constexpr Iaps85Reference kIaps85Revised{647.226L, 317.763L, 22.115L,
                                                55.071e-6L, 0.4945L};

// The state an equation of state hands to the transport: `T` [K], `rho`
// [kg/m^3], the isothermal compressibility `kappa_T` [1/MPa] and
// (dp/dT)_rho `dp_dT` [MPa/K]. kappa_T = dp_dT = 0 leaves out the
// critical enhancement.
struct Iaps85State {
  Real T = 0.0L;
  Real rho = 0.0L;
  Real kappa_T = 0.0L;
  Real dp_dT = 0.0L;
};

// Viscosity [Pa s] and thermal conductivity [W/(m K)] of IAPS 1985 with
// the critical enhancement of both:
//   mu = mu0 mu1 mu2, mu2 = 0.922 chi^0.0263 near the critical point;
//   lambda = lambda0 lambda1 + lambda2 (rho* < 3), chi = kappa_T p* rho*^2.
struct Iaps85Transport {
  Real viscosity = 0.0L;
  Real conductivity = 0.0L;
};
Iaps85Transport Iaps85TransportOf(const Iaps85Reference& ref,
                                  const Iaps85State& state);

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
