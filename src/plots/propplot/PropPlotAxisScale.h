// PropPlotAxisScale.h - the axis scaling of property plots: the data
// range over the plot's lines, decades with halves and fifths on a
// logarithmic axis, and on a linear one outward rounding to a decimal
// step, a tick count by divisors and a tightening that drops empty end
// intervals; the result goes to every line of the plot.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct MultiplePlotRec;
struct PlotInfoRec;

// How a property plot scales one axis.
struct PropPlotAxisKind {
  // Psychrometric chart: the data range comes from its first line only.
  bool psychrometric = false;
  // The chart's temperature axis: it runs over the data range itself.
  bool temperature_axis = false;
};

// The smallest and largest value of `axis` (1 x, 2 y) over the plot's
// lines (the first only on the psychrometric chart); false when no line
// holds a value.
[[nodiscard]] bool PropPlotDataRange(const MultiplePlotRec& plot,
                                     std::int32_t axis, bool psychrometric,
                                     Real& data_min, Real& data_max);

// PlotDigits and Style of `axis` in `line` for a range of
// line.MajorTicks intervals whose span had the decimal exponent `e`:
// the interval's digits in FixedDecimal while |e| < 5, else FloatDecimal
// with 0 digits, 1 in SI units with J.
void PropPlotAxisDigits(PlotInfoRec& line, std::int32_t axis, Real min,
                        Real max, std::int32_t e);

// Five intervals are tested as ten; the top interval goes while it is
// empty (a count below 6 then doubles), the bottom one while the data
// minimum lies at or above its top, pass by pass until a pass changes
// nothing.
void TightenPropPlotAxis(PlotInfoRec& line, std::int32_t axis, Real data_min,
                         Real data_max, std::int32_t e, Real& min, Real& max);

// Scales `axis` of the plot: computed on its last line, then copied with
// both axes' Style and PlotDigits to every line, each on the lower X
// scale with no contour variable; the plot's background colour becomes 0.
// A plot without values is left as it is.
void ScalePropPlotAxis(MultiplePlotRec& plot, std::int32_t axis,
                       PropPlotAxisKind kind);

}  // namespace kyv
