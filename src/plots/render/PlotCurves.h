// PlotCurves.h - what an X-Y plot draws for each line after its scales:
// the curve (straight, a cubic spline, a least-squares polynomial or a
// moving average), error bars, symbols and bars with the side-by-side
// layout of several bar lines; and the smoothing maths behind the curve.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

class PlotCanvas;
struct PlotOutputContext;
struct PlotDrawWindow;

// The cubic spline through (x, y) with end conditions that fit the cubic
// through the first and the last four points (exact for a cubic): false
// for fewer than 2 points or abscissae that are not strictly monotonic.
// Descending abscissae are taken from the end; the coefficients then
// belong to the reversed points, which `x` and `y` are made into.
bool SplineCoefficients(std::vector<Real>& x, std::vector<Real>& y,
                        std::vector<Real>& b, std::vector<Real>& c,
                        std::vector<Real>& d);
// The spline's value at t; below the first point the first piece, at or
// beyond the last point the last point's coefficients.
Real SplineValue(std::span<const Real> x, std::span<const Real> y,
                 std::span<const Real> b, std::span<const Real> c,
                 std::span<const Real> d, Real t);

// Clips the segment to `rect` (edges included) in place; false when no
// part of it lies inside.
bool ClipSegmentToRect(const Rect32& rect, Point32& P1, Point32& P2);

// The points a smoothed curve is computed from, in the axes' own space
// (logarithms on logarithmic axes), and its coefficients.
struct PlotSmoothing {
  bool Active = false;  // a spline or polynomial is drawn
  std::vector<Real> X, Y;
  std::vector<Real> B, C, D;  // spline
  std::vector<Real> A;        // polynomial a0 .. ak
  std::int32_t N() const { return static_cast<std::int32_t>(X.size()); }
};

// One line being drawn, with what the pass knows about it.
struct PlotLineDraw {
  MultiplePlotRec& plot;
  PlotInfoRec& line;
  PlotCanvas& canvas;
  PlotOutputContext& out;
  PlotDrawWindow& window;
  PlotSmoothing smoothing;
};

// Thins and copies the points for a spline or polynomial and computes it
// (`Buckets` x buckets for large data sets); a failed smoothing clears
// the line's DoSpline and CanSmooth.
void PrepareSmoothing(PlotLineDraw& d, std::int32_t Buckets);

void DrawPlotCurve(PlotLineDraw& d);
void DrawErrorBars(PlotLineDraw& d);
void DrawLineSymbols(PlotLineDraw& d);
// Offsets of side-by-side bars in every bar line and the common width.
void LayoutSideBySideBars(MultiplePlotRec& plot, const PlotOutputContext& out,
                          PlotDrawWindow& window);

}  // namespace kyv
