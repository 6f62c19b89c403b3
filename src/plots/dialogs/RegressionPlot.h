// RegressionPlot.h - the predicted-versus-actual plot of a linear
// regression: a new plot tab with the fitted rows as symbols (actual
// value across, fitted value up) and the line of perfect correlation, on
// equal axes rounded to a tidy step, with axis titles naming the
// dependent column.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

class LinearRegression;
class PlotTextMetrics;

// Passes of TrimTickRange before it gives up on a range that keeps
// changing (each pass removes an interval; 9 intervals at most remain).
inline constexpr int kMaxTrimPasses = 32;
// A range narrower than this keeps its single value and 5 intervals.
inline constexpr Real kFlatRange = 1e-6L;

// Both axes' limits and their number of intervals.
struct RegressionAxes {
  Real Lo = 0.0L;
  Real Hi = 0.0L;
  std::int32_t Ticks = 5;
};

// Rounds lo..hi outward to multiples of a step of 1, 2 or 5 times a power
// of ten, drops empty end intervals and picks the tick count.
RegressionAxes ScaleRegressionAxes(Real lo, Real hi);

// The first of 9, 8 ... 3 intervals that divides lo..hi into whole
// steps (the span over `step` taken to at least 10); 5 when none does.
std::int32_t ChooseTickCount(Real lo, Real hi, Real step);

// Removes empty intervals at either end of lo..hi (n intervals) while the
// unrounded data range `data_lo`..`data_hi` stays covered.
void TrimTickRange(Real data_lo, Real data_hi, Real& lo, Real& hi,
                   std::int32_t& n);

// The whole Plot operation for the fit's rows: a new tab, the two lines
// and the axis titles (`screen_line_height` [px] places the x title).
// When the previous regression plot is still the last tab it is replaced.
// False with the error set when memory runs out (the new tab goes again).
bool DoRegressionPlot(LinearRegression& fit, const PlotTextMetrics& metrics,
                      std::int32_t screen_line_height);

}  // namespace kyv
