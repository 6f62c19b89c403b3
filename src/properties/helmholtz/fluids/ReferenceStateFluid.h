// ReferenceStateFluid.h - a fluid whose ideal-gas part integrates its
// heat capacity from a reference state (T0, P0) given an enthalpy h0 and
// entropy s0:
//   alpha0 = ln(delta T/(delta0 T0)) + hR(T)/T - sR(T) - 1,
// delta0 the ideal gas at T0 and P0, hR = (h0 + int cp0 dT)/R [K] and
// sR = (s0 + int cp0/T dT)/R. In tau = TCC/T the cp0 terms cancel from
// the first derivative, -1/tau + hR/TCC, and the second is
// (1 - cp0/R)/tau^2.
#pragma once

#include <array>
#include <cmath>

#include "core/math/GuardedMath.h"
#include "platform/Real.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

class ReferenceStateFluid : public HelmholtzFluid<GenEOST1> {
 public:
  Real Phi_id(Real tau, Real delta) final {
    const Real T = TCC / tau;
    const Real delta0 = P0_ * MW * VCC / (R * T0_);
    return std::log(delta * T / (delta0 * T0_)) + EnthalpyOverR(T) / T -
           EntropyOverR(T) - 1.0L;
  }
  Real dPhi_id_tau(Real tau, Real) final {
    return -1.0L / tau + EnthalpyOverR(TCC / tau) / TCC;
  }
  Real dPhi_id_tau_tau(Real tau, Real) final {
    return (1.0L - HeatCapacityOverR(TCC / tau)) / (tau * tau);
  }

  // hR [K], sR and cp0/R at T [K].
  virtual Real EnthalpyOverR(Real T) const = 0;
  virtual Real EntropyOverR(Real T) const = 0;
  virtual Real HeatCapacityOverR(Real T) const = 0;

 protected:
  // T0 [K], P0 [kPa].
  ReferenceStateFluid(const ResidualTable* residual, Real T0, Real P0)
      : HelmholtzFluid(residual, nullptr), T0_(T0), P0_(P0) {}

  Real T0_;
  Real P0_;
};

// cp0 = sum c_k (T/scale)^k, k = 0..3, with its integrals from T0.
struct CubicHeatCapacity {
  std::array<Real, 4> c;
  Real scale;  // [K]

  Real At(Real T) const {
    const Real x = T / scale;
    return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
  }
  // int cp0 dT from T0 to T.
  Real Integral(Real T, Real T0) const {
    Real sum = 0.0L;
    for (int k = 0; k < 4; ++k)
      sum += c[k] * (IntPower(T, k + 1) - IntPower(T0, k + 1)) /
             ((k + 1) * IntPower(scale, k));
    return sum;
  }
  // int cp0/T dT from T0 to T.
  Real EntropyIntegral(Real T, Real T0) const {
    Real sum = c[0] * std::log(T / T0);
    for (int k = 1; k < 4; ++k)
      sum += c[k] * (IntPower(T, k) - IntPower(T0, k)) / (k * IntPower(scale, k));
    return sum;
  }
};

}  // namespace kyv
