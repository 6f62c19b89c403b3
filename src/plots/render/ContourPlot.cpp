// ContourPlot.cpp - contour segments, colour bands with gradient arrows and
// the band legend. A band is the part of a grid triangle between two
// levels; z is linear over the triangle, so that part is the triangle
// clipped by two half-planes (Sutherland-Hodgman on z), a convex polygon.
#include "plots/render/ContourPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotCurves.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {
namespace {

// Contour lines are drawn as separate segments and banded grids as filled polygons, placed by the
// plot's axes. DrawXYZCurve checks the line, sets the clip and pen, and hands over to
// DrawContourSegments or to a BandPass. BandPass halves each grid cell into triangles, has
// TriangleBands cut them at the levels and paints the pieces in the colours of BandColour;
// gradient arrows go over the bands, and the legend comes last, after the clip is off. The
// cutting, the colours and the legend must work with the same band count, which BandCount gives.
constexpr std::int32_t kFallbackBands = 5;
// More bands than this are finer than a legend box or a colour step can
// show, and would only make the drawing crawl.
constexpr std::int32_t kMaxBands = 1000;
constexpr int kLegendDigits = 4;
constexpr Real kArrowScale = 1414.0L;   // offsets of a 1000-long arrow
constexpr Real kArrowSpan = 1000.0L;    // the longest arrow's length
constexpr std::int32_t kMinArrowLength = 5;
constexpr std::int32_t kMinArrowHead = 2;
constexpr Real kVerticalRatio = 1e20L;  // dz/dy over a dz/dx of 0
constexpr RGBColour kBlack{0, 0, 0};

bool ClipsSegments(const PlotOutputContext& out) {
  return out.ToClip || out.PrintCanvasMode;
}

Rect32 ContourPlotClipRect(const MultiplePlotRec& plot) {
  return SmallRectToRect(plot.PlotWInfo.PlotClipRect);
}

// The point of level L on the edge between a and b, worked from the lower
// end so that both triangles of an edge get the same point.
XYZPoint LevelPoint(XYZPoint a, XYZPoint b, Real L) {
  if (b.Z < a.Z) std::swap(a, b);
  // ClipAtLevel calls this only for ends on opposite sides of L, so the divisor is not zero. With
  // z of 2 and 6 and L = 3, t is 0.25; the clamp keeps rounding from leaving the edge.
  const Real t = std::clamp((L - a.Z) / (b.Z - a.Z), 0.0L, 1.0L);
  return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), L};
}

// The part of `poly` where sign * (z - L) >= 0.
std::vector<XYZPoint> ClipAtLevel(const std::vector<XYZPoint>& poly, Real L,
                                  Real sign) {
  std::vector<XYZPoint> out;
  const std::size_t n = poly.size();
  // Each kept corner is followed by the crossing on the edge after it, which keeps the points in
  // order round the polygon. A triangle of z 0, 4, 8 kept above 2 gives crossing, 4, 8, crossing:
  // four points.
  for (std::size_t i = 0; i < n; ++i) {
    const XYZPoint& a = poly[i];
    const XYZPoint& b = poly[(i + 1) % n];
    // A corner exactly on the level is inside for either sign, so it belongs to the pieces on both
    // sides; next to an outside corner it is put out twice.
    const bool a_in = sign * (a.Z - L) >= 0.0L;
    const bool b_in = sign * (b.Z - L) >= 0.0L;
    if (a_in) out.push_back(a);
    if (a_in != b_in) out.push_back(LevelPoint(a, b, L));
  }
  return out;
}

Real TwiceArea(const std::vector<XYZPoint>& poly) {
  Real s = 0.0L;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const XYZPoint& a = poly[i];
    const XYZPoint& b = poly[(i + 1) % poly.size()];
    s += a.X * b.Y - b.X * a.Y;
  }
  return s;
}

// The band of a value: 0 at or below Zlo, else the first whose upper
// level it does not pass.
std::int32_t BandOf(Real z, Real Zlo, Real dZ, std::int32_t n) {
  if (!(z > Zlo)) return 0;
  // Rounding up puts a value on a level into the band below it: with Zlo = 0 and dZ = 2, z = 4
  // gives 2 and z = 4.1 gives 3.
  const Real q = std::ceil((z - Zlo) / dZ);
  // Tested before the cast, since an infinite or huge quotient does not fit an integer; it goes to
  // the top band.
  if (!(q < n + 1)) return n + 1;
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(q));
}

// The band of a triangle of one value inside the levels: the one whose
// lower level it reaches.
std::int32_t FlatBand(Real z, Real Zlo, Real dZ, std::int32_t n) {
  // Rounding down and adding one puts a value on a level into the band above, the reverse of
  // BandOf: with Zlo = 0 and dZ = 2, z = 4 gives 3.
  const Real q = std::floor((z - Zlo) / dZ) + 1.0L;
  if (!(q < n + 1)) return n + 1;
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(q));
}

Real Sign(Real v) { return v < 0.0L ? -1.0L : 1.0L; }

// Draws one banded line. It keeps references to the line, its record and the bounds, so these must
// outlive it; n_ is worked out once, and pixels_ is a buffer used again for each piece.
class BandPass {
 public:
  BandPass(PlotLineDraw& d, const BandRecord& r, Rect32& PlotMinMax)
      : d_(d), r_(r), n_(BandCount(r.Zlo, r.Zhi, r.dZ)),
        min_max_(PlotMinMax) {}

  void Draw();

 private:
  Point32 Pixel(Real x, Real y) const {
    return {AxisToPixel(d_.plot, d_.line, 1, x),
            AxisToPixel(d_.plot, d_.line, 2, y)};
  }
  // NX and NY count cells, not nodes, so i runs from 0 to NX and j from 0 to NY, both ends
  // included.
  XYZPoint Node(std::int32_t i, std::int32_t j) const {
    return {r_.X(i), r_.Y(j), r_.Z(i, j)};
  }
  void FillBand(std::span<const Point32> points, std::int32_t band);
  void DrawBands();
  void DrawArrows(std::int32_t spacing);
  void DrawLegend();

  PlotLineDraw& d_;
  const BandRecord& r_;
  std::int32_t n_;
  Rect32& min_max_;
  std::vector<Point32> pixels_;
};

void BandPass::FillBand(std::span<const Point32> points, std::int32_t band) {
  const RGBColour c = BandColour(band, n_, r_.Scheme, d_.out);
  PlotCanvas& canvas = d_.canvas;
  // The outline takes the fill's colour, so no edge shows between pieces of one band; pen and
  // brush are put back for whatever is drawn next.
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({c, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({c, DisplayBrushStyle::Solid});
  canvas.Polygon(points);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void BandPass::DrawBands() {
  for (std::int32_t i = 0; i < r_.NX; ++i) {
    for (std::int32_t j = 0; j < r_.NY; ++j) {
      const XYZPoint lower[3] = {Node(i, j), Node(i + 1, j),
                                 Node(i + 1, j + 1)};
      const XYZPoint upper[3] = {Node(i, j), Node(i, j + 1),
                                 Node(i + 1, j + 1)};
      for (const auto* t : {&lower, &upper}) {
        for (const BandPiece& piece :
             TriangleBands(*t, r_.Zlo, r_.Zhi, r_.dZ, n_)) {
          pixels_.clear();
          for (const XYZPoint& p : piece.Points)
            pixels_.push_back(Pixel(p.X, p.Y));
          FillBand(pixels_, piece.Band);
        }
      }
    }
  }
}

void BandPass::DrawArrows(std::int32_t spacing) {
  struct Arrow {
    PlaneSlope slope;
    Point32 centre;
  };
  std::vector<Arrow> arrows;
  Real gmin = 1e99L;
  Real gmax = -1e99L;
  // One arrow stands for each sampled cell, taken from its lower triangle alone. Draw lets no
  // spacing below 1 through, without which these loops would not advance.
  for (std::int32_t i = 0; i < r_.NX; i += spacing) {
    for (std::int32_t j = 0; j < r_.NY; j += spacing) {
      XYZPoint t[3] = {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1)};
      std::sort(std::begin(t), std::end(t),
                [](const XYZPoint& a, const XYZPoint& b) { return a.Z < b.Z; });
      const std::optional<PlaneSlope> slope = PlaneGradient(t);
      if (!slope) continue;  // corners on one line: no gradient
      Rect32 box{std::numeric_limits<std::int32_t>::max(),
                 std::numeric_limits<std::int32_t>::max(),
                 std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::min()};
      for (const XYZPoint& p : t) {
        const Point32 px = Pixel(p.X, p.Y);
        box = {std::min(box.Left, px.X), std::min(box.Top, px.Y),
               std::max(box.Right, px.X), std::max(box.Bottom, px.Y)};
      }
      arrows.push_back({*slope, {(box.Left + box.Right) / 2,
                                 (box.Top + box.Bottom) / 2}});
      gmin = std::min(gmin, slope->g);
      gmax = std::max(gmax, slope->g);
    }
  }
  PlotCanvas& canvas = d_.canvas;
  SetLineStyle(canvas, d_.out, 1, 0);
  const Real s = d_.out.PlotScale;
  const std::int32_t A = std::max(kMinArrowLength, PlotRound(r_.ArrowLength));
  const std::int32_t head = std::max(kMinArrowHead, PlotRound(r_.ArrowHead));
  const PlotBrush held = canvas.Brush();
  for (const Arrow& a : arrows) {
    // The slopes are spread evenly from 0 for the gentlest to 1000 for the steepest: between 1 and
    // 5, a slope of 2 gives 250. Equal slopes would divide by zero and get 0, hence a circle.
    const Real L = gmax == gmin ? 0.0L
                                : PlotRound((a.slope.g - gmin) / (gmax - gmin) *
                                            kArrowSpan);
    const Real ratio = a.slope.dzdx == 0.0L ? kVerticalRatio
                                            : a.slope.dzdy / a.slope.dzdx;
    // The length is split in the ratio of the slopes: dz/dx = 3 and dz/dy = 4 at L = 1000 give 600
    // along x and 800 along y.
    const Real along = L / std::sqrt(ratio * ratio + 1.0L);
    const Real e1 = Sign(a.slope.dzdx) * along;
    const Real e2 =
        -Sign(a.slope.dzdy) * std::sqrt(std::max(0.0L, L * L - e1 * e1));
    // An offset goes to each side of the centre. With A = 20 and s = 1, the steepest slope along x
    // gives 14, an arrow of 28 pixels.
    const std::int32_t dx = PlotRound(A / kArrowScale * e1 * s);
    const std::int32_t dy = PlotRound(A / kArrowScale * e2 * s);
    const Point32 c = a.centre;
    if (dx == 0 && dy == 0) {
      const std::int32_t radius = PlotRound(head * s);
      canvas.SetBrush({kBlack, DisplayBrushStyle::Hollow});
      canvas.Ellipse({c.X - radius, c.Y - radius, c.X + radius, c.Y + radius});
      continue;
    }
    // The offset points uphill, so starting there and ending opposite makes the arrow point to
    // falling z on axes that are not reversed.
    const Point32 from{c.X + dx, c.Y + dy};
    const Point32 tip{c.X - dx, c.Y - dy};
    canvas.MoveTo(from);
    canvas.LineTo(tip);
    const ArrowHeadShape shape =
        ArrowHeadGeometry(from, tip, static_cast<std::int16_t>(head), s);
    canvas.SetBrush({canvas.Pen().Colour, DisplayBrushStyle::Solid});
    const std::array<Point32, 3> p{shape.Tip, shape.A, shape.B};
    canvas.Polygon(p);
  }
  canvas.SetBrush(held);
}

void BandPass::DrawLegend() {
  const MultiplePlotRec& plot = d_.plot;
  const PlotWInfoRec& w = plot.PlotWInfo;
  PlotOutputContext& out = d_.out;
  const Real s = out.PlotScale;
  const Real H = plot.V0 - plot.VMax;
  const Real step = 0.95L * H / (n_ + 2);
  const std::int32_t left = plot.HMax + PlotRound(20.0L * s);
  const std::int32_t right = left + PlotRound(20.0L * s);
  // Row 0 is at the top and takes band n + 1; row n + 1 at the bottom takes band 0.
  for (std::int32_t r = n_ + 1; r >= 0; --r) {
    const std::int32_t top = plot.VMax + PlotRound(r * step);
    const std::int32_t bottom = top + PlotRound(step);
    const std::array<Point32, 4> box{Point32{left, top}, Point32{right, top},
                                     Point32{right, bottom},
                                     Point32{left, bottom}};
    FillBand(box, n_ - r + 1);
  }
  d_.canvas.SetFont(MakeTextFont(out, w.AxisFontNo[2], w.AxisSizeNo[2],
                                 TextOrientation::Horizontal, 0,
                                 w.AxisColorNo[2], w.AxisStyleNo[2]));
  const PlotOutputGuard guard(out);
  SetTextAlignment(out, 1, 2);
  // Each row needs 19 scaled pixels for its label. Short of that, only the first, middle and last
  // are written: rows 1, 11 and 21 for 20 bands.
  const bool all_fit =
      H >= static_cast<Real>(PlotRound(19.0L * s)) * (n_ + 2);
  const DecForm form{DecStyle::Auto, kLegendDigits};
  Real value = r_.Zhi;
  Point32 last{right, plot.VMax};
  for (std::int32_t k = 1; k <= n_ + 1; ++k) {
    if (all_fit || k == 1 || k == n_ + 1 || k == (n_ + 2) / 2) {
      last = {right + PlotRound(10.0L * s), plot.VMax + PlotRound(k * step)};
      OutTextxyP(d_.canvas, out, last.X, last.Y, FormatValue(form, value),
                 false);
    }
    value -= r_.dZ;
    // Labels held to a thousandth of Zhi, so 0 reads "0".
    if (r_.Zhi != 0.0L)
      value = std::nearbyint(value * 1000.0L / r_.Zhi) * r_.Zhi / 1000.0L;
  }
  FillPlotMinMax(out, min_max_, last.X + 30, last.Y + 10);
}

void BandPass::Draw() {
  const bool arrows = r_.Arrows > 0.0L;
  const bool bands = !arrows || r_.WithArrows > 0.0L;
  const std::int32_t spacing = PlotRound(r_.Arrows);
  if (bands) DrawBands();
  if (arrows && spacing >= 1) DrawArrows(spacing);
  if (!bands || !d_.plot.PlotWInfo.BandedLegend) return;
  // The legend stands right of the plot rectangle.
  d_.canvas.ClipOff();
  DrawLegend();
}

void DrawContourSegments(PlotLineDraw& d) {
  const PlotInfoRec& line = d.line;
  if (line.ContourColorVarNo != -1) {
    PlotPen pen = d.canvas.Pen();
    pen.Colour = ColourOfValue(line.ContourColorVarNo);
    d.canvas.SetPen(pen);
  }
  const std::size_t n = std::min<std::size_t>(
      {static_cast<std::size_t>(std::max(line.NPts, 0)),
       line.XYData[1].size(), line.XYData[2].size()});
  const Rect32 r = ContourPlotClipRect(d.plot);
  const Rect32 grown{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
  const auto pixel = [&d, &line](std::size_t i) {
    return Point32{AxisToPixel(d.plot, line, 1, line.XYData[1][i]),
                   AxisToPixel(d.plot, line, 2, line.XYData[2][i])};
  };
  // A final odd point has no partner.
  for (std::size_t a = 0; a + 1 < n; a += 2) {
    Point32 p1 = pixel(a);
    Point32 p2 = pixel(a + 1);
    if (ClipsSegments(d.out) && !ClipSegmentToRect(grown, p1, p2)) continue;
    d.canvas.MoveTo(p1);
    d.canvas.LineTo(p2);
  }
}

}  // namespace

std::int32_t BandCount(Real Zlo, Real Zhi, Real dZ) {
  // A part step is cut off: 0 to 10 by 3 gives 3 bands, and values between 9 and 10 fall into the
  // outer band.
  const Real q = std::fabs(std::trunc((Zhi - Zlo) / dZ));
  if (!std::isfinite(q)) return kFallbackBands;
  // Levels closer than one step still make one band.
  if (q < 1.0L) return 1;
  return q > kMaxBands ? kMaxBands : static_cast<std::int32_t>(q);
}

RGBColour BandColour(std::int32_t b, std::int32_t n, Real scheme,
                     const PlotOutputContext& out) {
  if (out.IsPrinting && !out.PrintColor) {
    if (b <= 0) return kBlack;
    const auto grey = static_cast<std::uint8_t>(
        std::min<std::int64_t>(255, 1 + (static_cast<std::int64_t>(b) - 1) * 254 / n));
    return {grey, grey, grey};
  }
  // Position on a scale of 0 to 255: with n = 5, band 3 gives 153. Band n already reaches 255, the
  // same as band n + 1.
  std::int32_t v = 0;
  if (b >= n + 1)
    v = 255;
  else if (b > 0)
    v = PlotRound(static_cast<Real>(b) / n * 255.0L);
  const auto u8 = [](std::int32_t c) {
    return static_cast<std::uint8_t>(std::clamp(c, 0, 255));
  };
  if (scheme > 0.1L) {
    // Counted from the top: red at 0, yellow at 85, green at 170 and blue at 255. With v = 153, c
    // is 102 and the colour (204, 255, 0).
    const std::int32_t c = 255 - v;
    if (c <= 85) return {255, u8(PlotRound(3.0L * c)), 0};
    if (c <= 170) return {u8(255 - PlotRound(3.0L * (c - 85))), 255, 0};
    const std::int32_t dd = PlotRound(3.0L * (c - 170));
    return {0, u8(255 - dd), u8(dd)};
  }
  if (scheme < -0.1L) return {u8(v), u8(v), u8(v)};
  return {u8(v), 0, u8(255 - v)};
}

std::vector<BandPiece> TriangleBands(const XYZPoint (&t)[3], Real Zlo,
                                     Real Zhi, Real dZ, std::int32_t n) {
  const Real z1 = std::min({t[0].Z, t[1].Z, t[2].Z});
  const Real z3 = std::max({t[0].Z, t[1].Z, t[2].Z});
  const std::vector<XYZPoint> whole{t[0], t[1], t[2]};
  if (z3 <= Zlo) return {{0, whole}};
  if (Zhi <= z1) return {{z1 == Zhi ? n : n + 1, whole}};
  if (z1 == z3) return {{FlatBand(z1, Zlo, dZ, n), whole}};
  std::vector<BandPiece> pieces;
  // One band more is tried on either side, because BandOf divides while the cuts multiply, and
  // rounding can make them differ. For z from 1 to 5 with Zlo = 0, dZ = 2 and n = 5, bands 0 to 4
  // are tried and 1 to 3 remain.
  const std::int32_t first = std::max(0, BandOf(z1, Zlo, dZ, n) - 1);
  const std::int32_t last = std::min(n + 1, BandOf(z3, Zlo, dZ, n) + 1);
  for (std::int32_t b = first; b <= last; ++b) {
    std::vector<XYZPoint> poly = whole;
    if (b > 0) poly = ClipAtLevel(poly, Zlo + (b - 1) * dZ, 1.0L);
    if (b <= n && poly.size() >= 3) poly = ClipAtLevel(poly, Zlo + b * dZ, -1.0L);
    // A corner that only touches a level leaves repeated points, three of them but without area;
    // they are dropped here.
    if (poly.size() < 3 || TwiceArea(poly) == 0.0L) continue;
    pieces.push_back({b, std::move(poly)});
  }
  return pieces;
}

std::optional<PlaneSlope> PlaneGradient(const XYZPoint (&t)[3]) {
  const Real x21 = t[1].X - t[0].X, y21 = t[1].Y - t[0].Y;
  const Real x31 = t[2].X - t[0].X, y31 = t[2].Y - t[0].Y;
  const Real z21 = t[1].Z - t[0].Z, z31 = t[2].Z - t[0].Z;
  // D = (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1), twice the signed area.
  const Real D = x21 * y31 - x31 * y21;
  if (D == 0.0L || !std::isfinite(D)) return std::nullopt;
  PlaneSlope s;
  // Cramer's rule for the plane. Points (0, 0, 0), (1, 0, 3) and (1, 1, 7) give D = 1, dz/dx = 3,
  // dz/dy = 4 and g = 5. The order of the points does not matter, since D and both numerators
  // change sign together.
  s.dzdx = (z21 * y31 - z31 * y21) / D;
  s.dzdy = (z31 * x21 - z21 * x31) / D;
  s.g = std::sqrt(s.dzdx * s.dzdx + s.dzdy * s.dzdy);
  if (!std::isfinite(s.g)) return std::nullopt;
  return s;
}

void DrawXYZCurve(PlotLineDraw& d, Rect32& PlotMinMax) {
  const PlotInfoRec& line = d.line;
  const bool banded = line.PlotType == PlotTypeInd::BandedPlot;
  if (!banded && line.PlotType != PlotTypeInd::ContourPlot) return;
  if (line.LineNo < 1 || line.LineNo > 16) return;
  if (line.XYData[1].empty() || line.XYData[2].empty()) return;
  std::optional<BandRecord> record;
  if (banded) {
    record = ReadBandRecord(line);
    if (!record) return;  // counts that do not match the arrays
  }
  const bool clip = !ClipsSegments(d.out);
  if (clip) d.canvas.ClipToRect(ContourPlotClipRect(d.plot));
  SetLineStyle(d.canvas, d.out, line.LineNo, line.ColorNo);
  if (banded)
    BandPass(d, *record, PlotMinMax).Draw();
  else
    DrawContourSegments(d);
  // A drawn legend has already ended the clip; this ends it in the other cases.
  if (clip) d.canvas.ClipOff();
}

}  // namespace kyv
