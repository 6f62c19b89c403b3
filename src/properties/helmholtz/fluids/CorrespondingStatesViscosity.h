// CorrespondingStatesViscosity.h - the extended corresponding-states
// viscosity over R134a of Huber, Laesecke and Perkins (Ind. Eng. Chem.
// Res. 42 (2003) 3163) for fluids that have no correlation of their own:
// eta = eta*(T) + [eta_0(T0, rho0 psi) - eta*_0(T0)] F, F = f^(1/2)
// h^(-2/3) (M/M0)^(1/2), with the conformal state (T0 = T/f, rho0 = rho h)
// where the residual Helmholtz energy and the compressibility factor of
// R134a (Tillner-Roth and Baehr) equal the fluid's, and the reference
// viscosity that of R134a by the same paper.
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

struct CorrespondingStatesViscosity {
  Real epsilon_over_k;     // [K] of the fluid's dilute gas
  Real sigma;              // [nm]
  std::array<Real, 2> psi;  // psi = psi[0] + psi[1] rho/rho_r
  Real rho_r;              // [kmol/m3]
};

// The conformal state of `fluid` at T [K] and the mass density rho [kg/m3]
// on R134a: T0 [K] and the molar density rho0 [kmol/m3]. False when the
// iteration does not settle, or settles more than a factor 2 from the
// critical points' ratios (near zero density, where the conditions
// become one): then T0 and rho0 are those ratios' estimate.
bool ConformalStateOnR134a(GenEOS& fluid, Real T, Real rho, Real& T0,
                           Real& rho0);

// The fluid's temperatures [K] whose conformal ones lie in the range of
// R134a's equation, 169.85 to 460 K, scaled by the critical temperatures.
void CorrespondingStatesRange(const GenEOS& fluid, Real& t_min, Real& t_max);

// [Pa s] at T [K] and rho [kg/m3].
Real ViscosityOverR134a(GenEOS& fluid, const CorrespondingStatesViscosity& m,
                        Real T, Real rho);

// R134a's own viscosity by Huber, Laesecke and Perkins: the dilute gas,
// its Rainwater-Friend initial-density term and the residual part [Pa s]
// at T [K] and the molar density [kmol/m3]; and the dilute gas alone.
Real R134aViscosity(Real T, Real rho_molar);
Real R134aDiluteViscosity(Real T);

}  // namespace kyv
