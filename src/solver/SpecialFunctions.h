// SpecialFunctions.h - the Gamma function, the chi-square and normal
// probabilities and the error functions of the equation language
// (GAMMA_, CHI_SQUARE, PROBABILITY, ERF, ERFC).
#pragma once

#include "platform/Real.h"

namespace kyv {

// GAMMA_: Gamma(x) from the series of 1/Gamma (Abramowitz and Stegun
// 6.1.34) after moving x into [-1, 1] by Gamma(x + 1) = x Gamma(x).
// A pole (0, -1, -2, ...) is error 318, a result beyond the largest Real
// (x above about 1755.5) error 319; both give 1. Far below -1756 the
// result is 0, the Real nearest |Gamma(x)|.
Real GammaFunction(Real x);

// CHI_SQUARE: the lower-tail probability P(k/2, x2/2) of the chi-square
// distribution with k degrees of freedom; 0 for x2 <= 0. Where the
// program's 201-term series has not converged, the regularized incomplete
// gamma function of Numerical Recipes 6.2 (k > 0). Arguments that neither
// method can evaluate are error 741 ("Chi_Square", "x2, k") and give -999.
Real ChiSquareProbability(Real x2, Real k);

// ERF: the Maclaurin series (A&S 7.1.5) of 15, or round(15 |x|), terms
// for |x| <= 4; +-1 beyond.
Real ErrorFunction(Real x);

// ERFC: 1 - ErrorFunction(x) for |x| <= 4; 0 above 4 and 2 below -4.
Real ComplementaryErrorFunction(Real x);

// PROBABILITY: the probability that a normal variable with mean `x_avg`
// and deviation `sigma` lies between x_1 and x_2:
// (erf((x_2 - x_avg) / (sigma sqrt 2)) - erf((x_1 - x_avg) / (sigma
// sqrt 2))) / 2. sigma = 0 is error 318 and gives 1.
Real NormalProbability(Real x_1, Real x_2, Real x_avg, Real sigma);

}  // namespace kyv
