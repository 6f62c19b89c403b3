// Equilibrium.h - vapour-liquid equilibrium of ammonia-water: equal T, P
// and fugacities of both components, by successive substitution of the
// K-values, and the bounded one-dimensional searches built on it.
#pragma once

#include <functional>

#include "Mixture.h"

namespace nh3h2o {

// Two phases in equilibrium (mole fractions).
struct Equilibrium {
  Phase liquid;
  Phase vapour;
  bool ok = false;
};

// Bubble point of liquid composition x at temperature T: P and the vapour.
Equilibrium BubbleAtT(Real T, Real x);
// Dew point of vapour composition y at temperature T.
Equilibrium DewAtT(Real T, Real y);
// Bubble and dew points at pressure P [kPa].
Equilibrium BubbleAtP(Real P, Real x);
Equilibrium DewAtP(Real P, Real y);
// Both phases at (T, P).
Equilibrium AtTP(Real T, Real P);

// A root of f in [a, b] where f(a) and f(b) differ in sign (Illinois
// regula falsi, at most 100 steps); ok false without a bracket or root.
Real SolveBracketed(const std::function<Real(Real)>& f, Real a, Real b,
                    Real tolerance, bool* ok);

}  // namespace nh3h2o
