// ConductivityCorrelation.h - the thermal conductivity of a fluid's own
// reference correlation in the form of Assael, Huber, Perkins et al.:
//   lambda = lambda0(T) + dlambda(T, rho) + dlambda_c(T, rho)
// with a dilute-gas ratio of polynomials in Tr = T/Tc, a residual sum
// (B1_i + B2_i Tr) (rho/rho_c)^i, i = 1..5, and the simplified
// critical enhancement of Olchowy and Sengers (Int. J. Thermophys. 10
// (1989) 417) over the fluid's equation of state. Coefficients: normal
// and parahydrogen Assael et al., J. Phys. Chem. Ref. Data 40 (2011)
// 033101;
// n-pentane and isopentane Vassiliou et al., J. Phys. Chem. Ref. Data 44
// (2015) 033102.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Real.h"

namespace kyv {

class GenEOS;

struct ConductivityCorrelation {
  Real Tc = 0.0L;     // [K] the correlation's reducing temperature
  Real rho_c = 0.0L;  // [kg/m3] its reducing density
  // lambda0 = sum A_i Tr^i / sum B_j Tr^j [W/m-K]; unused entries 0.
  std::array<Real, 8> A{};
  std::array<Real, 7> B{};
  std::array<Real, 5> B1{};  // [W/m-K] residual, i = 1..5
  std::array<Real, 5> B2{};  // [W/m-K] its Tr factor
  // Critical enhancement: xi0 [m], Gamma, the exponent gamma, R_D and the
  // cut-off wave number qD [1/m].
  Real xi0 = 0.0L;
  Real Gamma = 0.0L;
  Real gamma = 0.0L;
  Real R_D = 0.0L;
  Real qD = 0.0L;

  Real Dilute(Real T) const;              // [W/m-K]
  Real Residual(Real T, Real rho) const;  // [W/m-K], rho [kg/m3]
  // [W/m-K] at T [K] and rho [kg/m3] of `fluid`'s equation of state (its
  // critical constants, cp, cv and compressibility at T and at 1.5 TCC),
  // with the viscosity eta [Pa s]; 0 where the reduced compressibility
  // lies below its value at the reference temperature.
  Real CriticalEnhancement(GenEOS& fluid, Real T, Real rho, Real eta) const;
  // The whole conductivity [W/m-K].
  Real At(GenEOS& fluid, Real T, Real rho, Real eta) const;
};

extern const ConductivityCorrelation kNormalHydrogenConductivity;
extern const ConductivityCorrelation kParaHydrogenConductivity;
extern const ConductivityCorrelation kPentaneConductivity;
extern const ConductivityCorrelation kIsoPentaneOwnConductivity;

// The viscosity [Pa s] the critical enhancement divides by for a fluid
// whose viscosity correlation is a generic one: the corresponding-states
// estimate at T [K] and rho [kg/m3], closer there than the generic
// correlations and free of their range warnings.
Real EnhancementViscosity(GenEOS& fluid, Real T, Real rho);

}  // namespace kyv
