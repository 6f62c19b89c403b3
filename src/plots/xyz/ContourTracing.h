// ContourTracing.h - contour lines of a gridded surface: every grid cell
// cut along its rising diagonal into two triangles, each triangle met by a
// level in one straight segment (linear interpolation along its edges);
// the levels of a set-up and the label of each line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "plots/render/ContourPlot.h"

namespace kyv {

struct PlotInfoRec;
struct PlotTextRec;
struct XYZGrid;

// At most this many levels are traced for one plot.
inline constexpr std::size_t kMaxContourLevels = 10000;

// The levels first + k interval, k = 0, 1, ..., up to last + 1e-9
// interval (so that rounding cannot drop the last one); only `first`
// when the interval is not positive.
std::vector<Real> ContourLevels(Real first, Real last, Real interval);

// The crossing of `level` on the edge from `a` to `b`; on an edge of one
// value, b when the level lies above it, else a.
XYZPoint ContourEdgePoint(const XYZPoint& a, const XYZPoint& b, Real level);

// Traces `level` through `grid` over the rectangle MinV..MaxV of `line`
// into its XYData[1] (x) and XYData[2] (y): points 2k and 2k + 1 (from 0)
// form segment k. At most 2 (NX + 1)^2 points are kept. Sets and returns
// NPts.
std::int32_t TraceContourLevel(const XYZGrid& grid, PlotInfoRec& line,
                               Real level);

// The label's text: the level in the Auto style with 3 digits.
std::string ContourLabelText(Real level);

// Adds the label of the traced `line` to the current plot, at the line's
// middle point in the plot window's plot rectangle, in the preferences'
// lower-axis font one size smaller; null when there is no current plot.
PlotTextRec* LabelContourLine(const PlotInfoRec& line, Real level);

// One copy of `model` per level that meets the grid in at least 3 points,
// numbered (PlotNo) from 1, each labelled when `label` is set.
std::vector<std::unique_ptr<PlotInfoRec>> TraceContourLines(
    const XYZGrid& grid, const PlotInfoRec& model,
    const std::vector<Real>& levels, bool label);

}  // namespace kyv
