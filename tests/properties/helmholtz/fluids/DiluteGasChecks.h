// DiluteGasChecks.h - independent estimates of a dilute gas's transport
// for the fluids' own correlations: the Chapman-Enskog viscosity with the
// collision integral of Neufeld, Janzen and Aziz (J. Chem. Phys. 57 (1972)
// 1100), and the thermal conductivity between the Eucken and the modified
// Eucken factors (Poling, Prausnitz and O'Connell, The Properties of Gases
// and Liquids, 5th ed., eqs. 9-3.9, 9-4.3, 10-3.1 and 10-3.3), which
// bracket most nonpolar gases.
#pragma once

#include <cmath>

#include "platform/Real.h"

namespace kyv::dilute_gas {

// eta = 26.69 sqrt(M T) / (sigma^2 Omega) micropoise, sigma in Angstrom,
// Omega = 1.16145 T*^-0.14874 + 0.52487 exp(-0.7732 T*)
//   + 2.16178 exp(-2.43787 T*), T* = T / (eps/k); result in Pa s.
inline Real ChapmanEnskogViscosity(Real M, Real T, Real sigma, Real eps_k) {
  const Real Ts = T / eps_k;
  const Real omega = 1.16145L * std::pow(Ts, -0.14874L) +
                     0.52487L * std::exp(-0.7732L * Ts) +
                     2.16178L * std::exp(-2.43787L * Ts);
  return 26.69L * std::sqrt(M * T) / (sigma * sigma * omega) * 1E-7L;
}

// lambda M / (eta Cv): 1 + 9/4 / (Cv/R) (Eucken), 1.32 + 1.77 / (Cv/R)
// (modified Eucken); eta [Pa s], cv0/R, M [kg/kmol], result [W/m-K].
struct Bounds {
  Real low;
  Real high;
};
inline Bounds EuckenBounds(Real eta, Real cv0_R, Real M) {
  constexpr Real kR = 8314.462618L;  // [J/kmol-K]
  const Real cv = cv0_R * kR / M;    // [J/kg-K]
  return {eta * cv * (1.0L + 2.25L / cv0_R),
          eta * cv * (1.32L + 1.77L / cv0_R)};
}

}  // namespace kyv::dilute_gas
