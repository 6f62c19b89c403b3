// HelmholtzTerms.h - the standard term kinds of a reduced Helmholtz energy
// as constant tables, and one evaluator that gives a table's value, or the
// value with its first and second derivatives in one pass.
//
// Residual kinds (tau = TCC/T, delta = rho VCC):
//   power        n tau^t delta^d exp(-g delta^l)   (l = 0: polynomial)
//   Gaussian     n tau^t delta^d exp(-alpha (delta - eps)^2
//                                    - beta (tau - gamma)^2)
//   delta-square n tau^t (exp(-delta^2) - 1)
//   real-delta   n tau^t delta^d exp(-delta^l)   (d real; l = 0: none)
//   tau-damped   n tau^t delta^d exp(-delta^l) exp(-tau^m)
//   non-analytic n Delta^b delta psi, psi = exp(-C (delta - 1)^2
//                - D (tau - 1)^2), Delta = theta^2 + B ((delta - 1)^2)^a,
//                theta = (1 - tau) + A ((delta - 1)^2)^(1/(2 beta))
//                (Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509)
// Ideal-gas part: ln delta + a1 + a2 tau + c ln tau + sum n tau^t
//   + sum m ln(1 - exp(-theta tau)).
// Whole exponents are multiplied out; the others are exp(t ln tau), as
// PowerReal forms them. tau and delta must be positive.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// A temperature exponent, with its integer value when it is whole.
struct TauExponent {
  // Implicit, so that tables write plain numbers.
  constexpr TauExponent(Real value)
      : t(value),
        whole(value >= -kWholeLimit && value <= kWholeLimit &&
              static_cast<Real>(static_cast<std::int32_t>(value)) == value),
        k(whole ? static_cast<std::int32_t>(value) : 0) {}

  static constexpr Real kWholeLimit = 1000.0L;
  Real t;
  bool whole;
  std::int32_t k;
};

struct PowerTerm {
  Real n;
  TauExponent t;
  std::int32_t d;
  std::int32_t l = 0;
  Real g = 1.0L;
};

struct GaussianTerm {
  Real n;
  TauExponent t;
  std::int32_t d;
  Real alpha;
  Real beta;
  Real gamma;
  Real epsilon;
};

struct DeltaSquareTerm {
  Real n;
  TauExponent t;
};

// A power term whose delta exponent is not whole: delta^d = exp(d ln
// delta).
struct RealDeltaTerm {
  Real n;
  TauExponent t;
  Real d;
  std::int32_t l = 0;
};

// A power term that also decays in tau: exp(-tau^m), m > 0 real (l = 0: no
// exp(-delta^l)).
struct TauDampedTerm {
  Real n;
  TauExponent t;
  std::int32_t d;
  std::int32_t l;
  Real m;
};

struct NonAnalyticTerm {
  Real n;
  Real a;
  Real b;
  Real B;
  Real C;
  Real D;
  Real A;
  Real beta;
};

// The residual part of one equation of state.
struct ResidualTable {
  std::span<const PowerTerm> power;
  std::span<const GaussianTerm> gaussian = {};
  std::span<const DeltaSquareTerm> delta_square = {};
  std::span<const NonAnalyticTerm> non_analytic = {};
  std::span<const RealDeltaTerm> real_delta = {};
  std::span<const TauDampedTerm> tau_damped = {};
};

struct IdealPowerTerm {
  Real n;
  TauExponent t;
};

// m ln(1 - exp(-theta tau)).
struct PlanckEinsteinTerm {
  Real m;
  Real theta;
};

// The ideal-gas part of one equation of state.
struct IdealTable {
  Real a1 = 0.0L;
  Real a2 = 0.0L;
  Real ln_tau = 0.0L;
  std::span<const IdealPowerTerm> powers = {};
  std::span<const PlanckEinsteinTerm> planck_einstein = {};
};

// A part of the reduced Helmholtz energy with its derivatives: _d by
// delta, _t by tau.
struct HelmholtzDerivatives {
  Real phi = 0.0L;
  Real phi_d = 0.0L;
  Real phi_dd = 0.0L;
  Real phi_t = 0.0L;
  Real phi_tt = 0.0L;
  Real phi_dt = 0.0L;
};

// tau^t of a table's power terms at one tau, kept by the caller: a
// density search evaluates many deltas at one tau.
struct PowerTermTaus {
  bool valid = false;
  Real tau = 0.0L;
  std::vector<Real> values;
};

// phir alone, and phir with every derivative (`taus` for one table only).
Real ResidualValue(const ResidualTable& table, Real tau, Real delta);
HelmholtzDerivatives ResidualDerivatives(const ResidualTable& table, Real tau,
                                         Real delta);
HelmholtzDerivatives ResidualDerivatives(const ResidualTable& table, Real tau,
                                         Real delta, PowerTermTaus& taus);

// phi0 alone, and phi0 with every derivative (phi_d = 1/delta,
// phi_dd = -1/delta^2, phi_dt = 0).
Real IdealValue(const IdealTable& table, Real tau, Real delta);
HelmholtzDerivatives IdealDerivatives(const IdealTable& table, Real tau,
                                      Real delta);

// One term a theta^t of a saturation ancillary, theta = 1 - T/TCC.
struct AncillaryPower {
  Real a;
  Real t;
};

// sum a theta^t, the powers as PowerReal forms them (0 for theta <= 0).
Real AncillarySum(std::span<const AncillaryPower> terms, Real theta);

// T/TCC, held at 0.999999 above 1, where a vapour-pressure ancillary
// answers its value just below the critical point.
Real HeldReducedTemperature(Real T, Real TCC);

}  // namespace kyv
