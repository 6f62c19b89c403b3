// HeatCapacitySeries.h - an ideal-gas heat capacity of whole powers of T
// and Planck-Einstein terms with its closed-form integrals, and the fluid
// whose ideal part integrates it from a reference point T0, P0 with given
// h0 and s0 (the form of ReferenceStateFluid). The powers integrate from
// T0; a Planck-Einstein term is taken in closed form at T alone, its
// value at T0 being part of the fluid's h0 and s0.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Real.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/ReferenceStateFluid.h"

namespace kyv {

// c T^k (k may be negative).
struct HeatCapacityPower {
  Real c;
  std::int32_t k;
};

// v x^2 e^x / (e^x - 1)^2, x = u/T.
struct HeatCapacityPlanck {
  Real v;
  Real u;  // [K]
};

// One Planck-Einstein term of unit v at T [K]: its heat capacity, the
// enthalpy integral u/(1 - e^-x) [K] and the entropy integral x/(e^x - 1)
// - ln(1 - e^-x), each in closed form at T. I/T - S = ln(e^x - 1), as
// in the published forms that write u/(e^x - 1) and x/(e^x - 1) -
// ln(e^x - 1), whose entropy is no integral of cp/T.
Real PlanckEinsteinHeatCapacity(Real u, Real T);
Real PlanckEinsteinEnthalpy(Real u, Real T);
Real PlanckEinsteinEntropy(Real u, Real T);

struct HeatCapacitySeries {
  std::span<const HeatCapacityPower> powers;
  std::span<const HeatCapacityPlanck> planck = {};

  // cp0 at T [K], in the unit of the coefficients.
  Real At(Real T) const;
  // int cp0 dT and int cp0/T dT from T0 (powers; Planck-Einstein terms at
  // T alone).
  Real Integral(Real T, Real T0) const;
  Real EntropyIntegral(Real T, Real T0) const;
};

// The unit of a heat capacity or of h0 and s0: per R (cp0/R, h0/R in K),
// per kg (kJ/kg-K, kJ/kg) or per kmol (kJ/kmol-K, kJ/kmol).
enum class EnergyBasis { PerR, PerKg, PerKmol };

struct IntegratedIdeal {
  Real T0;  // [K] reference point
  Real P0;  // [kPa]
  HeatCapacitySeries cp;
  EnergyBasis cp_basis;
  Real h0 = 0.0L;
  Real s0 = 0.0L;
  EnergyBasis h0_basis = EnergyBasis::PerR;
};

// hR = (h0 + int cp0 dT)/R, sR = (s0 + int cp0/T dT)/R with each in its
// own basis.
class IntegratedIdealFluid : public ReferenceStateFluid {
 public:
  Real EnthalpyOverR(Real T) const final;
  Real EntropyOverR(Real T) const final;
  Real HeatCapacityOverR(Real T) const final;

 protected:
  // `ideal` outlives the object (a class table, or a field of the object
  // filled before ShiftReference).
  IntegratedIdealFluid(const ResidualTable* residual,
                       const IntegratedIdeal* ideal);

 private:
  // The factor that turns a quantity of `basis` into one per R.
  Real PerR(EnergyBasis basis) const;

  const IntegratedIdeal* ideal_;
};

}  // namespace kyv
