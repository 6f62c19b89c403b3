// Mixture.h - the Helmholtz energy of ammonia-water mixtures (IAPWS
// Guideline G4-01 (2001); Tillner-Roth and Friend, J. Phys. Chem. Ref.
// Data 27 (1998) 63) and the single-phase states it gives. Molar units:
// T [K], rho [kmol/m3], x mole fraction of ammonia, P [kPa], energies
// [kJ/kmol].
#pragma once

#include "Jet.h"

namespace nh3h2o {

inline constexpr Real kR = 8.314471L;          // [kJ/kmol-K]
inline constexpr Real kMWater = 18.015268L;    // [kg/kmol]
inline constexpr Real kMAmmonia = 17.03026L;   // [kg/kmol]
inline constexpr Real kTcWater = 647.096L;     // [K]
inline constexpr Real kTcAmmonia = 405.40L;    // [K]
inline constexpr Real kPcWater = 22064.0L;     // [kPa]
inline constexpr Real kPcAmmonia = 11333.0L;   // [kPa]

// Mole fraction of ammonia from its mass fraction, and back.
Real MoleFraction(Real mass_fraction);
Real MassFraction(Real mole_fraction);
Real MolarMass(Real x);

// Reducing temperature and density of the mixture.
Real ReducingTemperature(Real x);
Real ReducingDensity(Real x);

// One homogeneous state.
struct Phase {
  Real T = 0.0L;
  Real rho = 0.0L;
  Real x = 0.0L;
  Real P = 0.0L;
  Real h = 0.0L;
  Real s = 0.0L;
  Real u = 0.0L;
  Real ln_phi_water = 0.0L;  // fugacity coefficients
  Real ln_phi_ammonia = 0.0L;
  bool ok = false;
};

// All properties at (T, rho, x).
Phase StateAt(Real T, Real rho, Real x);

// Pressure and dP/drho at (T, rho, x).
Real PressureAt(Real T, Real rho, Real x, Real* dp_drho);

// The liquid-like or vapour-like density root of P(T, rho, x) = P;
// 0 when that root does not exist.
Real DensityAt(Real T, Real P, Real x, bool liquid);

// Vapour pressure ancillaries of the pure fluids, extrapolated above the
// critical temperature; starting values only.
Real WaterVapourPressure(Real T);
Real AmmoniaVapourPressure(Real T);

}  // namespace nh3h2o
