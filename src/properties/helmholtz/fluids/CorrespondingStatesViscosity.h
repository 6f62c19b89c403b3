// CorrespondingStatesViscosity.h - the extended corresponding-states
// viscosity of Huber, Laesecke and Perkins (Ind. Eng. Chem. Res. 42
// (2003) 3163) for fluids that have no correlation of their own:
// eta = eta*(T) + [eta_0(T0, rho0 psi) - eta*_0(T0)] F, F = f^(1/2)
// h^(-2/3) (M/M0)^(1/2), with the conformal state (T0 = T/f, rho0 = rho h)
// where the residual Helmholtz energy and the compressibility factor of
// the reference fluid equal the fluid's, and the reference viscosity that
// fluid's own correlation: R134a (Tillner-Roth and Baehr's equation,
// Huber, Laesecke and Perkins's viscosity) or propane (Lemmon, McLinden
// and Wagner's equation of 2009, Vogel, Kuechenmeister, Bich and
// Laesecke's viscosity of 1998).
#pragma once

#include <array>

#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {

// A reference fluid: its equation and its viscosity (defined in the .cpp).
struct ViscosityReference;
extern const ViscosityReference kR134aViscosityReference;
extern const ViscosityReference kPropaneViscosityReference;

struct CorrespondingStatesViscosity {
  const ViscosityReference* reference;
  Real epsilon_over_k;      // [K] of the fluid's dilute gas
  Real sigma;               // [nm]
  std::array<Real, 2> psi;  // psi = psi[0] + psi[1] rho/rho_r
  Real rho_r;               // [kmol/m3]
};

// The conformal state of `fluid` at T [K] and the mass density rho [kg/m3]
// on the reference: T0 [K] and the molar density rho0 [kmol/m3]. False
// when the iteration does not settle, or settles more than a factor 2 from
// the critical points' ratios (near zero density, where the conditions
// become one): then T0 and rho0 are those ratios' estimate.
bool ConformalState(GenEOS& fluid, const ViscosityReference& reference,
                    Real T, Real rho, Real& T0, Real& rho0);

// The fluid's temperatures [K] whose conformal ones lie in the range of
// the reference's equation (R134a 169.85 to 460 K, propane 85.525 to
// 650 K), scaled by the critical temperatures.
void CorrespondingStatesRange(const GenEOS& fluid,
                              const ViscosityReference& reference,
                              Real& t_min, Real& t_max);

// [Pa s] at T [K] and rho [kg/m3].
Real CorrespondingStatesViscosityAt(GenEOS& fluid,
                                    const CorrespondingStatesViscosity& m,
                                    Real T, Real rho);

// The reference's own viscosity: the dilute gas, its Rainwater-Friend
// initial-density term and the residual part [Pa s] at T [K] and the
// molar density [kmol/m3]; and the dilute gas alone.
Real ReferenceViscosity(const ViscosityReference& reference, Real T,
                        Real rho_molar);
Real ReferenceDiluteViscosity(const ViscosityReference& reference, Real T);

}  // namespace kyv
