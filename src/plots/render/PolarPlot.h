// PolarPlot.h - a plot whose first line is polar: angles in the X column,
// radii in the Y column, drawn in a circle of radius (HMax - H0) div 2 at
// the top left of the plot rectangle. The background (outer circle,
// radius circles, radial lines, angle and radius labels, the radius
// title), each line's curve clipped by the circle and its symbols.
#pragma once

#include <cstdint>
#include <string>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

class PlotCanvas;
struct MultiplePlotRec;
struct PlotInfoRec;
struct PlotOutputContext;

// Whether `plot` is drawn as a polar plot (its first line is polar).
bool IsPolarPlot(const MultiplePlotRec& plot);

// The pixel of radius r at the stored angle theta of `line` (degrees or
// radians and the zero direction of the plot's first line, the outer
// circle at the line's MaxV[2]): coordinate 1 x, 2 y; held within
// +-32600.
std::int32_t PolarToPixel(const MultiplePlotRec& plot, const PlotInfoRec& line,
                          int coordinate, Real r, Real theta);

// The label of the radial line at screen angle phi [radians,
// counter-clockwise from the right] of `n` radial lines for zero code
// `zero_code`: whole degrees and a degree sign, or a multiple of pi
// written with the Symbol font's "p".
std::string PolarAngleLabel(Real phi, std::int32_t n, int zero_code,
                            bool degrees);

// The outer circle filled white, the radius circles, radial lines, angle
// and radius labels; places the radius title once. `PlotMinMax` grows to
// hold the labels.
void DrawPolarBackground(MultiplePlotRec& plot, PlotCanvas& canvas,
                         PlotOutputContext& out, Rect32& PlotMinMax);
// One line's curve and then its symbols.
void DrawPolarLine(MultiplePlotRec& plot, const PlotInfoRec& line,
                   PlotCanvas& canvas, PlotOutputContext& out);

}  // namespace kyv
