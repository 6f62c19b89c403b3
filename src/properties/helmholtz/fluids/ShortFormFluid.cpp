// ShortFormFluid.cpp - the generic Helmholtz fluid class: the closed-form
// ideal-gas part of a hyperbolic heat capacity (Aly and Lee, Fluid Phase
// Equilib. 6 (1981) 169) with its exact tau derivatives, and the
// ancillaries of the short-form fluids.
#include "properties/helmholtz/fluids/ShortFormFluid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/math/GuardedMath.h"
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"

namespace kyv {

// The ideal gas that fixes the zero of delta in alpha0.
static constexpr Real kP0 = 101.325L;  // [kPa]
static constexpr Real kT0 = 273.15L;   // [K]

// A term c [(d/T)/sinh(d/T)]^2 of cp0/R is a Planck-Einstein term of
// temperature 2d: its enthalpy integral c d coth(d/T) is c (that term's
// - d), its entropy integral c [(d/T) coth(d/T) - ln sinh(d/T)] is
// c (that term's + ln 2).
static Real SinhEnthalpy(Real c, Real d, Real T) {
  return c * (PlanckEinsteinEnthalpy(2.0L * d, T) - d);
}

static Real SinhEntropy(Real c, Real d, Real T) {
  return c * (PlanckEinsteinEntropy(2.0L * d, T) + std::numbers::ln2_v<Real>);
}

}  // namespace kyv

using kyv::Real;
using kyv::ShortFormFluid;

Real kyv::AncillaryRootSum(std::span<const AncillaryTerm> terms, Real s) {
  Real sum = 0.0L;
  for (const AncillaryTerm& term : terms) sum += term.a * IntPower(s, term.m);
  return sum;
}

ShortFormFluid::ShortFormFluid(const ShortFormTables& tables)
    : HelmholtzFluid(&tables.residual, /*ideal=*/nullptr), tables_(tables) {}

Real ShortFormFluid::EnthalpyIntegral(Real T) const {
  const ShortFormTables& c = tables_;
  return c.B * T + SinhEnthalpy(c.C, c.D, T) -
         c.E * c.F * std::tanh(c.F / T) + SinhEnthalpy(c.G, c.H, T);
}

Real ShortFormFluid::IdealHeatCapacity(Real T) const {
  const ShortFormTables& c = tables_;
  const Real y = c.F / T;
  const Real cy = y / std::cosh(y);
  return c.B + c.C * PlanckEinsteinHeatCapacity(2.0L * c.D, T) +
         c.E * cy * cy + c.G * PlanckEinsteinHeatCapacity(2.0L * c.H, T);
}

Real ShortFormFluid::Phi_id(Real tau, Real delta) {
  const ShortFormTables& c = tables_;
  const Real T = TCC / tau;
  const Real delta0 = kP0 * VCC * MW / (R * kT0);
  const Real y = c.F / T;
  const Real S = c.B * std::log(T) + SinhEntropy(c.C, c.D, T) -
                 c.E * (y * std::tanh(y) - std::log(std::cosh(y))) +
                 SinhEntropy(c.G, c.H, T);
  return std::log(delta * T / (delta0 * kT0)) + MW * c.h0 / (R * T) -
         MW * c.s0 / R - 1.0L + EnthalpyIntegral(T) / T - S;
}

Real ShortFormFluid::dPhi_id_tau(Real tau, Real) {
  const Real T = TCC / tau;
  return (MW * tables_.h0 / R + EnthalpyIntegral(T)) / TCC - 1.0L / tau;
}

Real ShortFormFluid::dPhi_id_tau_tau(Real tau, Real) {
  return (1.0L - IdealHeatCapacity(TCC / tau)) / (tau * tau);
}

Real ShortFormFluid::VapourPressure(Real T, Real) {
  const Real Tr = T / TCC;
  const Real s = std::sqrt(std::max(1.0L - Tr, 0.0L));
  return PCC * std::exp(AncillaryRootSum(tables_.vapour_pressure, s) / Tr);
}

Real ShortFormFluid::LiquidDensityAncillary(Real T) const {
  const Real s = PowerReal(1.0L - T / TCC, 1.0L / 3.0L);
  return (1.0L + AncillaryRootSum(tables_.liquid_density, s)) / VCC;
}

Real ShortFormFluid::VapourDensityAncillary(Real T) const {
  const Real Tr = T / TCC;
  const Real s = PowerReal(1.0L - Tr, 1.0L / 3.0L);
  return std::exp(tables_.vapour_c0 * std::log(Tr) +
                  AncillaryRootSum(tables_.vapour_density, s)) /
         VCC;
}

Real ShortFormFluid::rho_f(Real T) {
  return Improve_rho(T, LiquidDensityAncillary(T), 0.0L);
}

Real ShortFormFluid::rho_g(Real T) {
  const Real rho = VapourDensityAncillary(T);
  if (!tables_.refines_vapour_density) return rho;
  return Improve_rho(T, rho, 1.0L);
}
