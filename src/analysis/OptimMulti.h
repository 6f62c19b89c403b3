// OptimMulti.h - the methods of several independent variables: conjugate
// directions (Powell's method, Comput. J. 7 (1964) 155), variable metric
// (the Broyden-Fletcher-Goldfarb-Shanno update with a numeric gradient)
// and the Nelder-Mead simplex (Comput. J. 7 (1965) 308). Every point is
// kept inside the bounds and every value comes from the MinMaxContext.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/Real.h"

namespace kyv {

class MinMaxContext;

// The start of a variable whose value is exactly 0: 0.34 lower + 0.66 upper.
Real SeveralVariableStart(Real value, Real lower, Real upper);

// Nelder-Mead's reflection and expansion: from + t (from - away) with
// the largest t <= `most` that keeps every coordinate within its bounds.
std::vector<Real> StepWithinBounds(const MinMaxContext& ctx,
                                   const std::vector<Real>& from,
                                   const std::vector<Real>& away,
                                   Real most = 1.0L);

// Nelder-Mead's coefficients for n variables (Gao and Han, Comput. Optim.
// Appl. 51 (2012) 259): the expansion beyond the reflected point, the
// contraction towards the centroid and the shrink towards the best vertex;
// for two variables 1, 1/2 and 1/2, the classical ones.
struct SimplexCoefficients {
  Real expansion;
  Real contraction;
  Real shrink;
};
SimplexCoefficients SimplexCoefficientsFor(std::size_t n);

// One search by each method from `start`; the best point and value are
// left in the context's state.
void ConjugateDirections(MinMaxContext& ctx, std::span<const Real> start);
void VariableMetric(MinMaxContext& ctx, std::span<const Real> start);
void NelderMeadSearch(MinMaxContext& ctx, std::span<const Real> start);

// The optimisation of several variables from `start` by `ctx.method`
// (1 conjugate directions, 2 variable metric, 4 Nelder-Mead), the first
// two run again from the best point while the call limit is doubled.
// Ends with the model solved at the best point, also after a stop or an
// error; a pending error and the stop flag are kept.
void MinimiseSeveralVariables(MinMaxContext& ctx, std::span<const Real> start);

}  // namespace kyv
