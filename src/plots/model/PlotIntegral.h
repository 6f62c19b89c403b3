// PlotIntegral.h - the integral of y dx over a plot line's points, as a
// plot text shows it: Simpson's rules on runs of equally spaced points,
// the trapezoidal rule elsewhere.
#pragma once

#include <string>

namespace kyv {

struct PlotInfoRec;

// The integral over the line's points in stored order, formatted Auto with
// 4 digits; "0" for fewer than two points, "?" when a point has no value
// or the arithmetic faults.
std::string Integral(const PlotInfoRec& line);

}  // namespace kyv
