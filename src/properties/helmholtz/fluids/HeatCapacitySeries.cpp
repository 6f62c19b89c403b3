// HeatCapacitySeries.cpp - closed-form integrals of an ideal-gas heat
// capacity in whole powers of T and Planck-Einstein terms.
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"

#include <cmath>

#include "core/math/GuardedMath.h"

using kyv::Real;

// Evaluates an ideal-gas heat capacity and its enthalpy and entropy integrals, and hands them to
// the fluid divided by R. The three overrides at the end read one coefficient table, let
// HeatCapacitySeries sum its power and Planck-Einstein terms, add h0 or s0, and scale by PerR.
// Nothing is cached, so a result depends only on T, the table and the fluid's MW and R. T must be
// positive, since it is divided by and enters logarithms.
Real kyv::PlanckEinsteinHeatCapacity(Real u, Real T) {
  const Real x = u / T;
  const Real em1 = std::expm1(x);
  return x * x * (em1 + 1.0L) / (em1 * em1);
}

Real kyv::PlanckEinsteinEnthalpy(Real u, Real T) {
  return -u / std::expm1(-u / T);
}

Real kyv::PlanckEinsteinEntropy(Real u, Real T) {
  const Real x = u / T;
  return x / std::expm1(x) - std::log(-std::expm1(-x));
}

Real kyv::HeatCapacitySeries::At(Real T) const {
  Real cp = 0.0L;
  for (const HeatCapacityPower& p : powers) cp += p.c * IntPower(T, p.k);
  for (const HeatCapacityPlanck& p : planck)
    cp += p.v * PlanckEinsteinHeatCapacity(p.u, T);
  return cp;
}

// int c T^k dT: c ln(T/T0) for k = -1.
Real kyv::HeatCapacitySeries::Integral(Real T, Real T0) const {
  Real sum = 0.0L;
  for (const HeatCapacityPower& p : powers) {
    if (p.k == -1) {
      sum += p.c * std::log(T / T0);
      continue;
    }
    // With k = 1 this is c (T^2 - T0^2)/2; k = -1 would divide by zero, hence the logarithm above.
    sum += p.c * (IntPower(T, p.k + 1) - IntPower(T0, p.k + 1)) / (p.k + 1);
  }
  for (const HeatCapacityPlanck& p : planck)
    sum += p.v * PlanckEinsteinEnthalpy(p.u, T);
  return sum;
}

// int c T^(k-1) dT: c ln(T/T0) for k = 0.
Real kyv::HeatCapacitySeries::EntropyIntegral(Real T, Real T0) const {
  Real sum = 0.0L;
  for (const HeatCapacityPower& p : powers) {
    if (p.k == 0) {
      sum += p.c * std::log(T / T0);
      continue;
    }
    sum += p.c * (IntPower(T, p.k) - IntPower(T0, p.k)) / p.k;
  }
  for (const HeatCapacityPlanck& p : planck)
    sum += p.v * PlanckEinsteinEntropy(p.u, T);
  return sum;
}

kyv::IntegratedIdealFluid::IntegratedIdealFluid(const ResidualTable* residual,
                                                const IntegratedIdeal* ideal)
    : ReferenceStateFluid(residual, ideal->T0, ideal->P0), ideal_(ideal) {}

Real kyv::IntegratedIdealFluid::PerR(EnergyBasis basis) const {
  switch (basis) {
    case EnergyBasis::PerR:
      return 1.0L;
    case EnergyBasis::PerKg:
      // R is per kmol here, so a value per kg is first multiplied by MW.
      return MW / R;
    case EnergyBasis::PerKmol:
      return 1.0L / R;
  }
  return 1.0L;
}

Real kyv::IntegratedIdealFluid::EnthalpyOverR(Real T) const {
  const IntegratedIdeal& c = *ideal_;
  return c.h0 * PerR(c.h0_basis) + c.cp.Integral(T, c.T0) * PerR(c.cp_basis);
}

Real kyv::IntegratedIdealFluid::EntropyOverR(Real T) const {
  const IntegratedIdeal& c = *ideal_;
  // s0 shares h0's basis, while the integral uses cp's; the two may differ, so each is scaled
  // before adding.
  return c.s0 * PerR(c.h0_basis) +
         c.cp.EntropyIntegral(T, c.T0) * PerR(c.cp_basis);
}

Real kyv::IntegratedIdealFluid::HeatCapacityOverR(Real T) const {
  return ideal_->cp.At(T) * PerR(ideal_->cp_basis);
}
