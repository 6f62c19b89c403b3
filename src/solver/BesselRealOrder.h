// BesselRealOrder.h - Bessel functions of real order (BESSELJ, BESSELY,
// BESSELI, BESSELK) by the methods of Numerical Recipes (2nd ed.), with
// the Chebyshev helpers those methods use.
#pragma once

#include <span>

#include "platform/Real.h"
#include "solver/EvalConstants.h"

namespace kyv {

// J_nu(x), Y_nu(x) and their derivatives; -999 each until computed.
struct BesselJYValues {
  Real J = kFailedResult;
  Real Y = kFailedResult;
  Real Jp = kFailedResult;  // dJ/dx
  Real Yp = kFailedResult;  // dY/dx
};

// I_nu(x), K_nu(x) and their derivatives; -999 each until computed.
struct BesselIKValues {
  Real I = kFailedResult;
  Real K = kFailedResult;
  Real Ip = kFailedResult;  // dI/dx
  Real Kp = kFailedResult;  // dK/dx
};

// J_nu and Y_nu for x > 0, nu >= 0 (NR 6.7 bessjy). Other arguments, an
// iteration that does not converge in 10000 steps and arithmetic that
// overflows are error 741 (SetBesselArgumentError); `out` keeps -999.
[[nodiscard]] bool BesselJY(Real x, Real nu, BesselJYValues& out);

// I_nu and K_nu for x > 0, nu >= 0 (NR 6.7 bessik); failures as BesselJY.
[[nodiscard]] bool BesselIK(Real x, Real nu, BesselIKValues& out);

// Error 741 with "Bessel" and "nu, x" in the message number format.
void SetBesselArgumentError(Real nu, Real x);

// Temme's gamma helpers for |x| <= 1/2 (NR 6.7 beschb):
// 1/Gamma(1 + x) = GammaPlus, 1/Gamma(1 - x) = GammaMinus,
// Gamma1 = (GammaMinus - GammaPlus) / (2x), Gamma2 = (GammaMinus +
// GammaPlus) / 2.
struct GammaChebyshevValues {
  Real Gamma1 = 0.0L;
  Real Gamma2 = 0.0L;
  Real GammaPlus = 0.0L;
  Real GammaMinus = 0.0L;
};
[[nodiscard]] bool GammaChebyshev(Real x, GammaChebyshevValues& out);

// sum' c_k T_k(y), y = (2x - a - b)/(b - a), by Clenshaw's recurrence with
// the first coefficient halved (NR 5.8 chebev). x outside [a, b] is error
// 741 ("Chebyshev", "x") and false.
[[nodiscard]] bool ChebyshevEval(std::span<const Real> c, Real x, Real a,
                                 Real b, Real& value);

// The built-ins: order 0 uses BesselJ0 ... BesselK0; a negative order is
// reflected:
//   J_-n = cos(n pi) J_n - sin(n pi) Y_n,  Y_-n = sin(n pi) J_n + cos(n pi)
//   Y_n, I_-n = I_n + (2/pi) sin(n pi) K_n,     K_-n = K_n.
// A failure gives -999 (or the order-0 function's error value).
Real BesselJOfOrder(Real nu, Real x);
Real BesselYOfOrder(Real nu, Real x);
Real BesselIOfOrder(Real nu, Real x);
Real BesselKOfOrder(Real nu, Real x);

}  // namespace kyv
