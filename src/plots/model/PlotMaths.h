// PlotMaths.h - the numbers behind plot axes: a nice axis scale (steps of
// 1, 2 or 5 times a power of ten and limits at whole steps) for a data
// range, the guarded common logarithm of logarithmic axes and the power
// that takes their positions back to values; the roundings of pixel
// positions.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Limits NewMin and NewMax = NewMin + (N - 1) Step at whole multiples of a
// Step of 1, 2 or 5 times a power of ten for data from Lo to Hi on N tick
// positions, centred on the data and starting at 0 (or ending at 0) where
// the data allow; a flat range at or below 0 is taken as 0 to 1, a flat
// positive one as 0 to Hi. Trivial (limits as given, Step a fifth of
// Hi - Lo) when Lo > Hi, N <= 1 or the range is not finite. The result may
// leave data outside: the caller judges it.
void NiceAxisScale(int N, Real Lo, Real Hi, Real& NewMin, Real& Step,
                   Real& NewMax, bool& Trivial);

// ln x / 2.3025851, x at or below 0 taken as 1e-9.
Real Log10Safe(Real x);

// base^exponent for a positive base, else 0.
Real PositivePower(Real exponent, Real base);

// rnd: v in single precision, to the nearest integer, ties to even; held
// at the ends of the 32-bit range (NaN gives 0).
std::int32_t PlotRound(Real v);
// trunc: v in single precision, toward zero; held likewise.
std::int32_t PlotTrunc(Real v);

}  // namespace kyv
