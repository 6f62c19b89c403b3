// HelmholtzState.h - the building blocks of a Helmholtz state calculation:
// the properties at a reduced temperature and density (with the test for
// the saturated and two-phase region by the fluid's saturation state), and
// the density at a temperature and pressure.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

class GenEOS;

// The state variables of one calculation, SI on a mass basis.
struct HelmholtzCalc {
  Real T = 0.0L;       // [K]
  Real P = 0.0L;       // [kPa]
  Real v = 0.0L;       // [m3/kg]
  Real u = 0.0L;       // [kJ/kg]
  Real h = 0.0L;       // [kJ/kg]
  Real s = 0.0L;       // [kJ/kg-K]
  Real x = 0.0L;       // quality, 100 vapour, -100 liquid; set by the solvers
  Real tau = 0.0L;     // TCC / T
  Real delta = 0.0L;   // VCC / v
  std::int32_t k = 0;  // iterations DensityFromTP used
};

// u, h and s at (tau, delta), with the T and P already in `state`:
//   u = RT tau (phi0_tau + phir_tau), h = u + P v,
//   s = (u - RT (phi0 + phir)) / T, RT = (R/MW) T, v = VCC / delta.
// tau above 1000 is error 217 naming T and v, with u, h, s -999.
void CaloricFromTauDelta(GenEOS& fluid, Real tau, Real delta,
                         HelmholtzCalc& state);

// T, P, v, u, h and s of (tau, delta) into `state` (x is left alone).
// Below TCC a volume at the saturated liquid (relative 1e-9) or vapour
// volume (absolute 1e-9 m3/kg) of GenEOS's saturation state is saturated,
// one between them two-phase with P = SatPressure(T, x) and u, s mixed by
// the lever rule; else
// P = (1 + delta phir_delta) RT / v.
void StateFromTauDelta(GenEOS& fluid, Real tau, Real delta,
                       HelmholtzCalc& state);

// The density of calc.T and calc.P by a damped secant iteration on delta
// from calc.v, until the pressure residual is below min(1e-7 kPa, 1e-11 P)
// or at rounding: leaves calc.v, calc.tau, calc.delta and the iteration
// count calc.k. A state at exactly TCC is evaluated at tau = 0.999999. Equal
// residuals are error 204, withdrawn when after more than 3 iterations
// the residual is below 1e-5 kPa; running out of iterations is no error.
void DensityFromTP(GenEOS& fluid, HelmholtzCalc& calc);

// %%1 and %%2: P and T of `calc` in the user's units with their unit texts.
void SetSatMessageArgs(const HelmholtzCalc& calc);

}  // namespace kyv
