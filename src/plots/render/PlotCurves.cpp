// PlotCurves.cpp - the curve, error bars, symbols and bars of one X-Y
// plot line, and the spline and polynomial smoothing behind the curve.
#include "plots/render/PlotCurves.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/math/CurveFitKernel.h"
#include "core/model/ErrorState.h"
#include "plots/model/PlotMaths.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {
namespace {

// Turns one plot line's data arrays into a curve, error bars, symbols and bars on the canvas.
// PrepareSmoothing must come before DrawPlotCurve for a spline or polynomial: it fills the
// smoothing record, whose Active flag decides whether the curve is sampled from coefficients or
// drawn from the data. LayoutSideBySideBars must likewise come before DrawLineSymbols, which reads
// the offsets and the common bar width it leaves behind. Where the output has no clip region,
// curve segments are cut one by one in SegmentPen; otherwise a clip region is set around the
// drawing and removed afterwards.
constexpr std::int32_t kSmoothSteps = 200;  // abscissae of a smoothed curve
// Smoothed pixels are clamped to this distance on either side of 0, which stays inside the signed
// 16-bit range of 32767.
constexpr std::int32_t kPlotCurvesPixelLimit = 32600;

// An exact comparison is right here because the missing value is a marker that is stored, not the
// result of a calculation.
bool Missing(Real v) { return v == kNoValue; }

// Point i has a place on the plot: no missing value, and nothing at or
// below 0 on a logarithmic axis.
bool Drawable(const PlotInfoRec& line, std::size_t i) {
  const Real x = line.XYData[1][i];
  const Real y = line.XYData[2][i];
  return !Missing(x) && !Missing(y) && ShowableOnAxis(line, 1, x) &&
         ShowableOnAxis(line, 2, y);
}

// Styles drawn as plain strokes; the others dash segment by segment.
bool PlainStroke(int style) {
  return style == 1 || style == 3 || style == 15 || style == 16;
}

// Output with no clip region: segments are clipped one by one.
bool PlotCurvesClipsSegments(const PlotOutputContext& out) {
  return out.ToClip || out.PrintCanvasMode;
}

Rect32 ClipRect(const MultiplePlotRec& plot) {
  return SmallRectToRect(plot.PlotWInfo.PlotClipRect);
}

Rect32 Grown(Rect32 r, std::int32_t by) {
  return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

// Draws curve segments from point to point: plain strokes or a dash
// pattern carried over the joints, clipped one by one where the output
// has no clip region.
class SegmentPen {
 public:
  // The rectangle is one pixel larger than the plot's clip rectangle on every side, so a curve
  // running along the edge is not cut away.
  explicit SegmentPen(PlotLineDraw& d)
      : d_(d),
        style_(d.line.LineNo),
        clip_(PlotCurvesClipsSegments(d.out)),
        rect_(Grown(ClipRect(d.plot), 1)) {}

  void Start(Point32 p) {
    last_ = p;
    started_ = true;
    d_.canvas.MoveTo(p);
  }
  // The next To after a break only moves, so no stroke crosses the gap. The dash state is kept and
  // the pattern goes on behind it.
  void Break() { started_ = false; }
  bool Started() const { return started_; }
  void To(Point32 p) {
    if (!started_) {
      Start(p);
      return;
    }
    Point32 a = last_;
    Point32 b = p;
    // The unclipped point is stored, and before the clip test. The next segment then starts at the
    // true data point with its true slope, even when this one was shortened or dropped.
    last_ = p;
    if (clip_ && !ClipSegmentToRect(rect_, a, b)) return;
    if (PlainStroke(style_)) {
      // Moving only when the position differs lets consecutive strokes join into one on the
      // canvas. After a clipped segment the position is the cut end, so a move is needed.
      if (d_.canvas.Position() != a) d_.canvas.MoveTo(a);
      d_.canvas.LineTo(b);
    } else {
      DrawDottedLine(d_.canvas, d_.out, a, b, dash_);
    }
  }

 private:
  PlotLineDraw& d_;
  int style_;
  bool clip_;
  Rect32 rect_;
  Point32 last_;
  bool started_ = false;
  DottedLineState dash_;
};

// A point's pixel; false for a point with no place on the plot.
bool PointPixel(const PlotLineDraw& d, std::size_t i, Point32& p) {
  if (!Drawable(d.line, i)) return false;
  const Real x = d.line.XYData[1][i];
  const Real y = d.line.XYData[2][i];
  p = {AxisToPixel(d.plot, d.line, 1, x), AxisToPixel(d.plot, d.line, 2, y)};
  return true;
}

// Indices below this count are valid in both arrays. A negative NPts counts as 0, and NPts 10 with
// 8 abscissae and 9 ordinates gives 8.
std::size_t PointCount(const PlotInfoRec& line) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, line.NPts));
  return std::min({n, line.XYData[1].size(), line.XYData[2].size()});
}

// A drawable point between two undrawable ones leaves no stroke, since it only restarts the pen.
void DrawStraight(PlotLineDraw& d) {
  SegmentPen pen(d);
  const std::size_t n = PointCount(d.line);
  for (std::size_t i = 0; i < n; ++i) {
    Point32 p;
    if (!PointPixel(d, i, p)) {
      pen.Break();  // a point with no place breaks the curve
      continue;
    }
    pen.To(p);
  }
}

void DrawMovingAverage(PlotLineDraw& d) {
  const std::size_t n = PointCount(d.line);
  const auto& xs = d.line.XYData[1];
  const auto& ys = d.line.XYData[2];
  // The window is 2 to the power DoSpline - 2 points, at most n, and h is half of it. DoSpline 5
  // gives 8 points and h = 4; DoSpline 2 gives 1 and h = 0, which leaves the data as they are. The
  // limit n also keeps h small enough for the index sums below.
  const Real width =
      std::min(std::pow(2.0L, d.line.DoSpline - 2), static_cast<Real>(n));
  const std::int64_t h = PlotRound(width) / 2;
  SegmentPen pen(d);
  Point32 first;
  if (n == 0) return;
  // The curve starts at the first point's own value, not at an average. If that point cannot be
  // drawn, the first drawable one after it starts the pen.
  if (PointPixel(d, 0, first)) pen.Start(first);
  for (std::size_t s = 1; s < n; ++s) {
    if (!Drawable(d.line, s)) {
      pen.Break();
      continue;
    }
    Real sum = 0.0L;
    Real weight = 0.0L;
    const std::int64_t lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(s) - h);
    const std::int64_t hi = std::min<std::int64_t>(static_cast<std::int64_t>(n) - 1,
                                                   static_cast<std::int64_t>(s) + h);
    for (std::int64_t l = lo; l <= hi; ++l) {
      // Undrawable neighbours are left out of both the sum and the weight, so they do not pull the
      // average towards zero.
      if (!Drawable(d.line, static_cast<std::size_t>(l))) continue;
      // The weight falls with the distance in points: 1, 1/2, 1/3 and so on. With h = 1 and the
      // values 0, 4 and 10 the middle point becomes (0 + 4 + 5) / 2 = 4.5. The point itself is
      // drawable and weighs 1, so the division below cannot be by zero.
      const Real wl = 1.0L / static_cast<Real>(std::llabs(l - static_cast<std::int64_t>(s)) + 1);
      sum += ys[static_cast<std::size_t>(l)] * wl;
      weight += wl;
    }
    pen.To({AxisToPixel(d.plot, d.line, 1, xs[s]),
            AxisToPixel(d.plot, d.line, 2, sum / weight)});
  }
}

// Horner's scheme from the highest power down, with a[0] the constant term. For a = {1, 2, 3} and
// t = 2 the value goes 3, 8, 17; no coefficients give 0.
Real PolynomialValue(std::span<const Real> a, Real t) {
  Real v = 0.0L;
  for (std::size_t p = a.size(); p-- > 0;) v = v * t + a[p];
  return v;
}

// Pixel of v in the smoothing arrays' space; 0 when it fails.
std::int32_t SmoothPixel(const PlotLineDraw& d, int axis, Real v) {
  std::int32_t origin = 0;
  std::int32_t span = 0;
  AxisOriginSpan(d.plot, d.line, axis, origin, span);
  Real lo = d.line.MinV[axis];
  Real hi = d.line.MaxV[axis];
  // Only the limits are converted: v comes from the smoothing arrays and is a logarithm already on
  // a logarithmic axis.
  if (d.line.LogLinear[axis] == 1) {
    lo = Log10Safe(lo);
    hi = Log10Safe(hi);
  }
  const Real r = (v - lo) / (hi - lo) * span;
  // Equal axis limits make r infinite or not a number, and a steep polynomial can make it huge;
  // both are stopped before the rounding to an integer.
  if (!std::isfinite(r) || std::fabs(r) >= 2147483520.0L) return 0;
  return std::clamp(origin + PlotRound(r), -kPlotCurvesPixelLimit,
                    kPlotCurvesPixelLimit);
}

// Samples the curve at evenly spaced abscissae from the first kept point to the last. It needs
// Active smoothing, because front and back of an empty array are undefined.
void DrawSmoothed(PlotLineDraw& d) {
  const PlotSmoothing& sm = d.smoothing;
  const std::int32_t n = sm.N();
  const bool spline = d.line.DoSpline == 1;
  const Real t1 = sm.X.front();
  const Real tn = sm.X.back();
  const auto value = [&](Real t) {
    return spline ? SplineValue(sm.X, sm.Y, sm.B, sm.C, sm.D, t)
                  : PolynomialValue(sm.A, t);
  };
  const int style = d.line.LineNo;
  std::vector<Point32> points;
  points.reserve(kSmoothSteps);
  const auto pixel = [&](Real t, Real v) {
    return Point32{SmoothPixel(d, 1, t), SmoothPixel(d, 2, v)};
  };
  points.push_back(pixel(t1, spline ? sm.Y.front() : value(t1)));
  for (std::int32_t j = 2; j <= kSmoothSteps; ++j) {
    // Style 2 uses every other abscissa, which leaves 100 of the 200 points.
    if (style == 2 && j % 2 == 0) continue;
    // There are 199 steps between 200 abscissae, so j = 200 lands on tn. From 0 to 199 the step is
    // 1 and j = 3 gives t = 2.
    const Real t = t1 + (tn - t1) / (kSmoothSteps - 1) * (j - 1);
    points.push_back(pixel(t, value(t)));
  }
  (void)n;
  // Dashes and outputs without a clip region need the points one segment at a time. Otherwise one
  // polyline does, cut by the clip region that DrawPlotCurve has set.
  if (PlotCurvesClipsSegments(d.out) || !PlainStroke(style)) {
    SegmentPen pen(d);
    for (const Point32& p : points) pen.To(p);
    return;
  }
  d.canvas.Polyline(points);
}

bool CheckedValue(const PlotLineDraw& d, int axis, Real v, std::int32_t& px) {
  return AxisToPixelChecked(d.plot, d.line, axis, v, px);
}

}  // namespace

bool SplineCoefficients(std::vector<Real>& x, std::vector<Real>& y,
                        std::vector<Real>& b, std::vector<Real>& c,
                        std::vector<Real>& d) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return false;
  // The first two abscissae decide the direction. Data that change direction later fail the test
  // below, by which time x and y may already have been reversed.
  if (x[1] < x[0]) {
    std::reverse(x.begin(), x.begin() + static_cast<long>(n));
    std::reverse(y.begin(), y.begin() + static_cast<long>(n));
  }
  // Written as a negated comparison so that a value that is not a number fails too. Equal
  // abscissae would give a zero width to divide by.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (!(x[i + 1] > x[i])) return false;
  b.assign(n, 0.0L);
  c.assign(n, 0.0L);
  d.assign(n, 0.0L);
  // Two points give a straight line; c and d stay 0. Through (1, 2) and (3, 8) the slope is 3.
  if (n == 2) {
    b[0] = b[1] = (y[1] - y[0]) / (x[1] - x[0]);
    return true;
  }
  const std::size_t last = n - 1;
  // Sets up a symmetric tridiagonal system: d holds the interval widths beside the diagonal, b the
  // diagonal and c the right side. c[i + 1] holds a slope until the next turn makes it a
  // difference of slopes. For x = 0, 1, 2, 3 and y = 0, 1, 8, 27 the slopes 1, 7, 19 give c[1] = 6
  // and c[2] = 12.
  d[0] = x[1] - x[0];
  c[1] = (y[1] - y[0]) / d[0];
  for (std::size_t i = 1; i < last; ++i) {
    d[i] = x[i + 1] - x[i];
    b[i] = 2.0L * (d[i - 1] + d[i]);
    c[i + 1] = (y[i + 1] - y[i]) / d[i];
    c[i] = c[i + 1] - c[i];
  }
  b[0] = -d[0];
  b[last] = -d[last - 1];
  c[0] = 0.0L;
  c[last] = 0.0L;
  // The end conditions take third differences from four points. With three points the end right
  // sides stay 0, which makes the second derivatives equal and the curve a parabola.
  if (n > 3) {
    c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
    c[last] = c[last - 1] / (x[last] - x[last - 2]) -
              c[last - 2] / (x[last - 1] - x[last - 3]);
    c[0] = c[0] * d[0] * d[0] / (x[3] - x[0]);
    c[last] = -c[last] * d[last - 1] * d[last - 1] / (x[last] - x[last - 3]);
  }
  // Forward elimination, then substitution from the end. Afterwards c holds a sixth of the second
  // derivative at each point: 0, 1, 2, 3 for the cubes of 0 to 3.
  for (std::size_t i = 1; i < n; ++i) {
    const Real t = d[i - 1] / b[i - 1];
    b[i] -= t * d[i - 1];
    c[i] -= t * c[i - 1];
  }
  c[last] /= b[last];
  for (std::size_t i = last; i-- > 0;) c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
  // The last slope has to be taken before the loop, which overwrites the last width in d and
  // scales c.
  b[last] = (y[last] - y[last - 1]) / d[last - 1] +
            d[last - 1] * (c[last - 1] + 2.0L * c[last]);
  for (std::size_t i = 0; i < last; ++i) {
    // The order matters: b needs d[i] as a width and c unscaled, then d becomes the cubic
    // coefficient, and c[i] is tripled last. For the cubes, piece 1 gets b = 3, c = 3 and d = 1.
    b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0L * c[i]);
    d[i] = (c[i + 1] - c[i]) / d[i];
    c[i] *= 3.0L;
  }
  c[last] *= 3.0L;
  d[last] = d[last - 1];
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(b[i]) || !std::isfinite(c[i]) || !std::isfinite(d[i]))
      return false;
  return true;
}

Real SplineValue(std::span<const Real> x, std::span<const Real> y,
                 std::span<const Real> b, std::span<const Real> c,
                 std::span<const Real> d, Real t) {
  // Needs at least one point and ascending abscissae, as SplineCoefficients leaves them.
  const std::size_t n = x.size();
  std::size_t i = 0;
  if (t >= x[n - 1]) {
    i = n - 1;
  } else if (t > x[0]) {
    std::size_t lo = 0;
    std::size_t hi = n - 1;
    // Halves the range while x[lo] <= t < x[hi]. For x = {0, 2, 5} and t = 3 it ends at lo = 1, so
    // dx is 1.
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (t < x[mid])
        hi = mid;
      else
        lo = mid;
    }
    i = lo;
  }
  const Real dx = t - x[i];
  return y[i] + dx * (b[i] + dx * (c[i] + dx * d[i]));
}

bool ClipSegmentToRect(const Rect32& rect, Point32& P1, Point32& P2) {
  // Liang-Barsky: a segment that crosses the rectangle with both ends
  // outside keeps its inside part.
  const Real x0 = P1.X;
  const Real y0 = P1.Y;
  const Real dx = static_cast<Real>(P2.X) - x0;
  const Real dy = static_cast<Real>(P2.Y) - y0;
  Real t0 = 0.0L;
  Real t1 = 1.0L;
  // A negative p means the segment enters across that edge and raises t0; a positive one means it
  // leaves and lowers t1. For edges 0 to 10, a segment from (-5, 5) to (15, 5) gets t0 = 0.25 and
  // t1 = 0.75, hence (0, 5) to (10, 5).
  const Real p[4] = {-dx, dx, -dy, dy};
  const Real q[4] = {x0 - rect.Left, rect.Right - x0, y0 - rect.Top,
                     rect.Bottom - y0};
  for (int k = 0; k < 4; ++k) {
    // The segment is parallel to this edge: it is either wholly outside or not limited by it. This
    // also handles a segment of no length.
    if (p[k] == 0.0L) {
      if (q[k] < 0.0L) return false;
      continue;
    }
    const Real r = q[k] / p[k];
    if (p[k] < 0.0L)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  const Point32 a{PlotRound(x0 + t0 * dx), PlotRound(y0 + t0 * dy)};
  const Point32 b{PlotRound(x0 + t1 * dx), PlotRound(y0 + t1 * dy)};
  P1 = a;
  P2 = b;
  return true;
}

// Call this for spline and polynomial lines only. A moving-average DoSpline such as 5 would be
// read as a polynomial degree, and Active would then win over the average in DrawPlotCurve.
void PrepareSmoothing(PlotLineDraw& d, std::int32_t Buckets) {
  PlotInfoRec& line = d.line;
  PlotSmoothing& sm = d.smoothing;
  sm = {};
  const std::size_t n = PointCount(line);
  const auto& xs = line.XYData[1];
  const auto& ys = line.XYData[2];
  const bool log_x = line.LogLinear[1] == 1;
  const bool log_y = line.LogLinear[2] == 1;
  const auto keep = [&](std::size_t i) {
    sm.X.push_back(log_x ? Log10Safe(xs[i]) : xs[i]);
    sm.Y.push_back(log_y ? Log10Safe(ys[i]) : ys[i]);
  };
  if (n <= static_cast<std::size_t>(kSmoothSteps)) {
    for (std::size_t i = 0; i < n; ++i)
      if (Drawable(line, i)) keep(i);
  } else {
    Real xmin = kNoValue;
    Real xmax = -kNoValue;
    for (std::size_t i = 0; i < n; ++i) {
      if (!Drawable(line, i)) continue;
      xmin = std::min(xmin, xs[i]);
      xmax = std::max(xmax, xs[i]);
    }
    // True when no point is drawable or all share one abscissa; the axis limits then stand in for
    // the data's range.
    if (xmin >= xmax) {
      xmin = line.MinV[1];
      xmax = line.MaxV[1];
    }
    xmin = std::max(xmin, line.MinV[1]);
    xmax = std::max(xmax, line.MaxV[1]);
    // A flat range has nothing to smooth: the curve is drawn straight.
    if (!(xmax > xmin)) return;
    std::vector<std::int64_t> first(static_cast<std::size_t>(Buckets) + 1, -1);
    for (std::size_t i = 0; i < n; ++i) {
      if (!Drawable(line, i)) continue;
      // Buckets count from 1 and slot 0 stays empty: with x from 0 to 10, x = 0 falls in bucket 1,
      // 5 in 101 and 10 in 201. Buckets beyond the given number are dropped.
      const std::int64_t bucket =
          PlotRound((xs[i] - xmin) / (xmax - xmin) * kSmoothSteps) + 1;
      if (bucket < 1 || bucket > Buckets) continue;
      auto& slot = first[static_cast<std::size_t>(bucket)];
      if (slot < 0) slot = static_cast<std::int64_t>(i);
    }
    // The first point of each filled bucket is kept, in bucket order. The abscissae therefore
    // ascend strictly even when the data are unsorted or repeat, as the spline demands.
    for (const std::int64_t i : first)
      if (i >= 0) keep(static_cast<std::size_t>(i));
  }
  bool ok = false;
  const std::int32_t held_error = ErrorNumber();
  if (line.DoSpline == 1) {
    ok = SplineCoefficients(sm.X, sm.Y, sm.B, sm.C, sm.D);
  } else {
    // DoSpline counts down from 256: 253 asks for degree 3. Fewer points lower the degree, so two
    // points give a line, and one or none fails.
    const std::int32_t degree = std::min(256 - line.DoSpline, sm.N() - 1);
    if (degree >= 1) {
      std::vector<double> inputs;
      inputs.reserve(sm.X.size() * 2);
      for (const Real v : sm.X) inputs.push_back(static_cast<double>(v));
      for (const Real v : sm.Y) inputs.push_back(static_cast<double>(v));
      std::vector<double> coefficients(static_cast<std::size_t>(degree) + 1);
      // Cleared so that an error pending from earlier is not taken for a failure of this fit; the
      // held number is put back below.
      ClearError();
      FitCurveToPoints("POLY" + std::to_string(degree), inputs, coefficients);
      ok = ErrorNumber() == 0;
      for (const double a : coefficients) {
        ok = ok && std::isfinite(a);
        sm.A.push_back(a);
      }
    }
  }
  // Drawing never leaves an error behind.
  SetErrorNumber(held_error);
  // After a failure the line has DoSpline 0, so DrawPlotCurve draws it straight.
  if (!ok || sm.X.empty()) {
    line.DoSpline = 0;
    line.CanSmooth = 0;
    sm = {};
    return;
  }
  sm.Active = true;
}

void DrawPlotCurve(PlotLineDraw& d) {
  PlotInfoRec& line = d.line;
  // Here clip means setting a clip region, the opposite case to cutting segment by segment.
  const bool clip = !PlotCurvesClipsSegments(d.out);
  if (line.LineNo < 1 || line.LineNo > 16) return;
  if (line.XYData[1].empty() || line.XYData[2].empty()) return;
  switch (line.PlotType) {
    case PlotTypeInd::Plot3D:
    case PlotTypeInd::BandedPlot:
    case PlotTypeInd::ContourPlot:
      return;  // drawn by their own steps
    default: break;
  }
  if (clip) d.canvas.ClipToRect(ClipRect(d.plot));
  SetLineStyle(d.canvas, d.out, line.LineNo, line.ColorNo);
  // Active is tested first. A spline or polynomial line whose smoothing is not active falls
  // through to the straight curve.
  if (d.smoothing.Active)
    DrawSmoothed(d);
  else if (line.DoSpline >= 2 && line.DoSpline <= 240)
    DrawMovingAverage(d);
  else
    DrawStraight(d);
  if (clip) d.canvas.ClipOff();
}

void DrawErrorBars(PlotLineDraw& d) {
  PlotInfoRec& line = d.line;
  if (line.SymbolShowEvery <= 0) return;
  const std::size_t n = PointCount(line);
  const std::size_t every = static_cast<std::size_t>(line.SymbolShowEvery);
  // Half the length of a bar's end cap: 3 pixels at scale 1.
  const std::int32_t a = PlotRound(3.0L * d.out.PlotScale);
  bool clipped = false;
  for (int axis = 1; axis <= 2; ++axis) {
    if (!line.DoUncertainty[axis]) continue;
    const auto& upper = line.Uncertainty[axis];
    if (upper.empty()) continue;
    const auto& lower = line.MUncertainty[axis];
    const bool own_lower =
        !line.IdenticalUpperandLowerUncertainty && !lower.empty();
    // Style and clip are set at the first axis that has bars, so a line without any leaves the
    // canvas state alone.
    if (!clipped) {
      SetLineStyle(d.canvas, d.out, 1, line.ColorNo);
      d.canvas.ClipToRect(ClipRect(d.plot));
      clipped = true;
    }
    for (std::size_t i = 0; i < n && i < upper.size(); i += every) {
      Point32 p;
      if (!PointPixel(d, i, p)) continue;
      const Real u = Missing(upper[i]) ? 0.0L : upper[i];
      Real l = u;
      // A missing lower value means no bar on that side, while a lower array that is too short
      // falls back to the upper value.
      if (own_lower && i < lower.size()) l = Missing(lower[i]) ? 0.0L : lower[i];
      const Real v = line.XYData[axis][i];
      std::int32_t e = 0;
      std::int32_t f = 0;
      // A bar that cannot be mapped is skipped; its values stay.
      if (!CheckedValue(d, axis, v + u, e) || !CheckedValue(d, axis, v - l, f))
        continue;
      const auto stroke = [&](Point32 from, Point32 to) {
        d.canvas.MoveTo(from);
        d.canvas.LineTo(to);
      };
      if (axis == 2) {
        stroke({p.X, e}, {p.X, f});
        // The extra pixel keeps the cap even on both sides where a stroke leaves out its end
        // pixel.
        stroke({p.X - a, e}, {p.X + a + 1, e});
        stroke({p.X - a, f}, {p.X + a + 1, f});
      } else {
        stroke({e, p.Y}, {f, p.Y});
        stroke({e, p.Y - a}, {e, p.Y + a + 1});
        stroke({f, p.Y - a}, {f, p.Y + a + 1});
      }
    }
  }
  if (clipped) d.canvas.ClipOff();
}

void DrawLineSymbols(PlotLineDraw& d) {
  PlotInfoRec& line = d.line;
  if (line.SymbolShowEvery <= 0 || line.SymbolNo <= 0) return;
  const bool clip = !PlotCurvesClipsSegments(d.out);
  const Rect32 rect = ClipRect(d.plot);
  Rect32 test = Grown(rect, 1);
  if (d.out.ToClip) {
    test.Left = rect.Left + 1;
    test.Right = rect.Right - 1;
  }
  if (clip) d.canvas.ClipToRect(rect);
  const std::int32_t base = AxisToPixel(d.plot, line, 2, 0.0L);
  const bool side_by_side =
      line.SymbolNo > 15 && d.plot.PlotWInfo.SidebySideBars;
  const std::int32_t count =
      d.smoothing.Active ? d.smoothing.N() : line.NPts;
  const std::size_t n = PointCount(line);
  for (std::size_t i = 0; i < n;
       i += static_cast<std::size_t>(line.SymbolShowEvery)) {
    Point32 p;
    if (!PointPixel(d, i, p)) continue;  // no symbol for a missing point
    std::int32_t x = p.X;
    std::int32_t size = line.SymbolSize;
    // Symbol numbers above 15 are bars. Side by side they move by the line's offset and take half
    // the common width, negated, in place of the symbol size.
    if (side_by_side) {
      x += line.BarOffset;
      size = -(d.window.BarWidth / 2);
    }
    // The test uses the data point's own pixel, not the shifted x, so the bars of one abscissa
    // appear or vanish together.
    if (p.X < test.Left || p.X > test.Right || p.Y < test.Top ||
        p.Y > test.Bottom)
      continue;
    DrawPlotSymbol(d.canvas, d.out, x, p.Y, line.SymbolNo, line.ColorNo, size,
                   count, rect, base);
  }
  if (clip) d.canvas.ClipOff();
}

void LayoutSideBySideBars(MultiplePlotRec& plot, const PlotOutputContext& out,
                          PlotDrawWindow& window) {
  PlotWInfoRec& w = plot.PlotWInfo;
  if (!w.SidebySideBars) {
    for (const auto& line : plot.PlotInfoList)
      if (line && line->SymbolNo > 15) line->BarOffset = 0;
    return;
  }
  std::int32_t bars = 0;
  std::int64_t total = 0;
  std::int32_t s = 0;
  std::int32_t n = 0;
  std::int32_t x1 = 0;
  std::int32_t xn = 0;
  for (const auto& line : plot.PlotInfoList) {
    if (!line) continue;
    if (line->SymbolNo > 15) {
      ++bars;
      total += line->NPts;
      line->BarPlotNo = static_cast<std::uint8_t>(std::min(bars, 255));
      s = line->SymbolSize;
    }
    const std::size_t count = PointCount(*line);
    // n, x1 and xn end up from the last line in the list, bar line or not, and s from the last bar
    // line.
    n = static_cast<std::int32_t>(count);
    if (count > 0) {
      x1 = AxisToPixel(plot, *line, 1, line->XYData[1].front());
      xn = AxisToPixel(plot, *line, 1, line->XYData[1][count - 1]);
    }
  }
  if (bars == 0) return;
  const std::int32_t m = PlotRound(15.0L * out.PlotScale);
  const std::int32_t span = xn - x1;
  // One point has no gap to share out.
  std::int32_t g = n > 1 ? PlotRound(static_cast<Real>(span - n * m) / (n - 1))
                         : m;
  g = std::max(g, m);
  // r is the room left between groups and shrinks as the symbol size grows. With a span of 300, 4
  // points and m = 15, g is 240 / 3 = 80; size 14 then gives 80 / 4 * 4 = 80.
  const std::int32_t r =
      n > 0 ? PlotRound(static_cast<Real>(g) / n * (18 - s)) : 0;
  if (bars == 1) {
    for (const auto& line : plot.PlotInfoList)
      if (line) line->BarOffset = 0;
    w.SidebySideBars = false;
    return;
  }
  w.MajorTickSize = 0;
  if (total > 1) {
    // The width stands on both sides of the formula, so it is repeated until it settles, five
    // times at most. With 2 bar lines, 8 points in total, a span of 300 and r = 80, a width of 10
    // gives 70 / 7 = 10 and stays. It never drops below 5.
    for (int pass = 0; pass < 5; ++pass) {
      const std::int32_t before = window.BarWidth;
      window.BarWidth = std::max(
          5, PlotTrunc(static_cast<Real>(window.BarWidth * (bars - 1) + span -
                                         static_cast<std::int64_t>(n - 1) * r) /
                       static_cast<Real>(total - 1)));
      if (window.BarWidth == before) break;
    }
  }
  bool first = true;
  std::int32_t offset = 0;
  for (const auto& line : plot.PlotInfoList) {
    if (!line || line->SymbolNo <= 15) continue;
    // The group is centred on the data point: three bars of width 10 start at -10, and each
    // further one moves right by about a bar's width.
    offset = first ? -PlotRound(window.BarWidth * (bars - 1) / 2.0L)
                   : offset + PlotRound(window.BarWidth + 0.5L);
    first = false;
    line->BarOffset = offset;
  }
}

}  // namespace kyv
