// InterpolateFamily.h - token 241: INTERPOLATE1 to INTERPOLATE3 and
// DIFFERENTIATE1 to DIFFERENTIATE over two columns of a lookup file or a
// Lookup window table. Private to the evaluator's files.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;

// Runs the call on the frame's stack: the method (1 to 3 interpolate with
// 2, 3 or 4 points, 4 to 6 differentiate) below the table, the result
// column, the known column (both string numbers of "#n" or a name), a
// direction whose negative asks for the reciprocal derivative, and the
// known value. The result takes the method's slot; a failure leaves -999
// with the error set.
void RunInterpolateFamily(EvalFrame& f);

// Neville's polynomial through (x[i], y[i]) at `at`, starting from the
// point nearest to it (Numerical Recipes, polint). False when two x are
// equal; `coincident` is then that x.
bool NevilleInterpolate(std::span<const Real> x, std::span<const Real> y,
                        Real at, Real& value, Real& coincident);

// The coefficients c[0..n-1] of the polynomial sum c_k t^k through the n
// points (Numerical Recipes, polcoe: the master polynomial). False when
// two x coincide.
bool InterpolatingPolynomialCoefficients(std::span<const Real> x,
                                         std::span<const Real> y,
                                         std::span<Real> c);

}  // namespace kyv
