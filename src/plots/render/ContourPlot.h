// ContourPlot.h - the curve step of X-Y-Z lines: contour segments, and
// colour bands between contour levels over a regular grid (band record,
// XYZRecords.h) with gradient arrows and the band legend right of the
// plot rectangle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

struct PlotLineDraw;
struct PlotOutputContext;

// Inner bands of levels Zlo to Zhi in steps of dZ: |Trunc((Zhi - Zlo) /
// dZ)|, 5 when the quotient cannot be formed, at least 1 and at most
// 1000.
std::int32_t BandCount(Real Zlo, Real Zhi, Real dZ);

// Colour of band b (0 below Zlo .. n + 1 above Zhi) of n inner bands in
// `scheme` (above 0.1 rainbow, below -0.1 grey, else blue to red); on
// paper without colour a grey, black for b <= 0.
RGBColour BandColour(std::int32_t b, std::int32_t n, Real scheme,
                     const PlotOutputContext& out);

// A point of the plane with its value.
struct XYZPoint {
  Real X = 0.0L, Y = 0.0L, Z = 0.0L;
};

// One part of a triangle that lies in one band.
struct BandPiece {
  std::int32_t Band = 0;
  std::vector<XYZPoint> Points;  // a convex polygon, z not set
};

// The parts of triangle `t` in each band of levels Zlo + b dZ, b = 0 ..
// n: band 0 at or below Zlo, band b (1 .. n) above Zlo + (b - 1) dZ up to
// Zlo + b dZ, band n + 1 above Zlo + n dZ. A triangle of one value lies
// in one band: 0 at or below Zlo, n at Zhi, n + 1 above it, else the band
// whose lower level it reaches.
std::vector<BandPiece> TriangleBands(const XYZPoint (&t)[3], Real Zlo,
                                     Real Zhi, Real dZ, std::int32_t n);

// The gradient of the plane through three points; nothing when they lie
// on one line.
struct PlaneSlope {
  Real dzdx = 0.0L;
  Real dzdy = 0.0L;
  Real g = 0.0L;  // sqrt(dzdx^2 + dzdy^2)
};
std::optional<PlaneSlope> PlaneGradient(const XYZPoint (&t)[3]);

// The curve step of a contour or banded line, with the line's clip and
// pen; nothing for other lines. The band legend widens `PlotMinMax`.
void DrawXYZCurve(PlotLineDraw& d, Rect32& PlotMinMax);

}  // namespace kyv
