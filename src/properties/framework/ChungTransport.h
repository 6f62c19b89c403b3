// ChungTransport.h - the corresponding-states estimate of viscosity and
// thermal conductivity of Chung, Ajlan, Lee and Starling, Ind. Eng. Chem.
// Res. 27 (1988) 671, for fluids without a correlation of their own: from
// Tc, Vc, the molar mass, the acentric factor and the dipole moment, dilute
// gas to dense liquid in one form of the density.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// What the estimate takes of a fluid.
struct ChungConstants {
  Real Tc = 0.0L;     // [K]
  Real Vc = 0.0L;     // critical molar volume [cm3/mol]
  Real M = 0.0L;      // molar mass [g/mol]
  Real omega = 0.0L;  // acentric factor
  Real mu = 0.0L;     // dipole moment [debye]; 0 for a non-polar fluid
  Real kappa = 0.0L;  // association factor; 0 but for alcohols and water
};

// T* = 1.2593 T / Tc; the collision integral of Neufeld, Janzen and Aziz
// (J. Chem. Phys. 57 (1972) 1100) the estimate rests on was fitted over
// 0.3 <= T* <= 100.
inline constexpr Real kChungTStarMin = 0.3L;
inline constexpr Real kChungTStarMax = 100.0L;
inline constexpr Real kChungTStarPerTr = 1.2593L;
// Against published correlations of nitrogen, argon, R134a and ammonia
// the estimate holds within 15 % (ammonia's conductivity 21 %) in gases
// and supercritical states up to 1.5 times the critical density (without
// the conductivity's critical enhancement); in denser liquids viscosity
// comes out 12 to 56 % low, conductivity from 15 % low to 85 % high.
inline constexpr Real kChungDenseLimit = 1.5L;  // rho / rho_c
inline constexpr char kChungDenseRange[] = "reduced density < 1.5";

// Warning 140 for a state denser than that (rho_r = rho / rho_c), with the
// fluid's help context.
void WarnChungDense(std::int32_t help, Real rho_r);

// Viscosity [Pa s] at T [K] and molar density rho [mol/cm3].
Real ChungViscosity(const ChungConstants& c, Real T, Real rho);

// Thermal conductivity [W/m-K] at T [K] and molar density rho [mol/cm3];
// cv0_R is the ideal-gas isochoric heat capacity over R at T.
Real ChungConductivity(const ChungConstants& c, Real T, Real rho, Real cv0_R);

}  // namespace kyv
