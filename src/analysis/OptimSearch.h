// OptimSearch.h - the one-variable searches of an optimisation and the
// line search of the several-variable methods: golden section, the
// quadratic approximation (a parabolic search with golden-section steps,
// after Brent, "Algorithms for Minimization without Derivatives", 1973,
// ch. 5) and the bracketing of a minimum along a line (Press et al.,
// "Numerical Recipes", 2nd ed., sec. 10.1-10.2). Every function value
// comes from MinMaxContext::EvaluateLine.
#pragma once

#include <array>

#include "platform/Real.h"

namespace kyv {

class MinMaxContext;

// The golden-section fraction (sqrt(5) - 1) / 2 as the searches use it.
inline constexpr Real kGoldenFraction = 0.61803399L;

// An abscissa, its function value and a spare word.
struct SearchPoint {
  Real x = 0.0L;
  Real f = 0.0L;
  Real spare = 0.0L;
};

// P0..P3. On entry P1 is the left point, P2 the right point and P3 the
// start (for the quadratic search of one variable each with its value).
struct SearchRec {
  std::array<SearchPoint, 4> P{};
};

// The lowest value found between P1.x and P2.x (the start is not used);
// `result` its abscissa, where the model is left solved.
Real GoldenSectionSearch(MinMaxContext& ctx, SearchRec search, Real& result);

// The lowest value found from P3.x in [P1.x, P2.x], the entry bounds
// tried at the end; `result` its abscissa, where the model is left solved.
Real QuadraticSearch(MinMaxContext& ctx, SearchRec search, Real& result);

// Turns P1, P2 into a bracket P1.x < P3.x < P2.x along the current line.
void BracketMinimum(MinMaxContext& ctx, SearchRec& search);

// Minimises along the context's direction from its base point; the
// direction becomes the step taken and the base the new point (clamped).
// A direction of zero length moves nothing and gives the best + 1.
Real LineMinimize(MinMaxContext& ctx);

// The optimisation of the one independent variable between its bounds:
// one trial at the guess, then the best reset (to the guess) and the
// search by `ctx.method` (2 the quadratic approximation from the bounds
// and the guess, else golden section), run again while the call limit is
// doubled. Ends with the model solved at the search's last point.
void MinimiseOneVariable(MinMaxContext& ctx);

// |b| with the sign of a (a >= 0 counts as positive).
Real TransferSign(Real a, Real b);

}  // namespace kyv
