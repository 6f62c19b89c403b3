// BesselIntegerOrder.h - the Bessel functions of order 0 and 1 of the
// equation language (BESSEL_J0 ... BESSEL_K1) by the polynomial
// approximations of Abramowitz and Stegun (1964) 9.4 and 9.8.
#pragma once

#include "platform/Real.h"

namespace kyv {

// Each returns the function at x. An x outside its domain (below -3 for
// J0 and J1, below -3.75 for I0 and I1, x <= 0 for Y and K) is error 226
// naming the function ("Bessel_J0" ...) with its help context, and gives
// -1. I0 and I1 above x = 10000, where e^-x is taken as 0, are error 318
// and give 1. K0 and K1 above 10000 are 0.
Real BesselJ0(Real x);
Real BesselY0(Real x);
Real BesselJ1(Real x);
Real BesselY1(Real x);
Real BesselI0(Real x);
Real BesselK0(Real x);
Real BesselI1(Real x);
Real BesselK1(Real x);

}  // namespace kyv
