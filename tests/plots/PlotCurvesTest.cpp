// PlotCurvesTest.cpp - the curve steps of X-Y plot lines: the spline's
// exactness for cubics, smoothing that fails or thins, polynomial degrees,
// the moving average, segment clipping, missing points, symbols, error
// bars and side-by-side bars. Reference values come from the cubic and the
// polynomials the points are made from, and from pixels worked by hand.
#include "plots/render/PlotCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PlotDrawing.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kBlue{0, 0, 255};

Real Cubic(Real x) { return x * x * x - 2 * x * x + 0.5L * x + 1; }

// The centres of the ellipses (open circle symbols) drawn.
std::vector<Point32> CircleCentres(const PlotPicture& pic) {
  std::vector<Point32> centres;
  for (const DisplayItem& item : pic.Items())
    if (item.Kind == DisplayItemKind::Ellipse)
      centres.push_back({(item.Box.Left + item.Box.Right) / 2,
                         (item.Box.Top + item.Box.Bottom) / 2});
  return centres;
}

class PlotCurvesTest : public CoreTest {
 protected:
  FixedWidthPlotTextMetrics metrics_;
  PlotCanvas canvas_{metrics_};
};

// The spline's end conditions fit the cubics through the end points, so a
// cubic is reproduced between its points, ascending or descending; two
// points give the chord; equal or too few abscissae fail.
TEST_F(PlotCurvesTest, SplineThroughACubic) {
  const std::vector<Real> xs = {0, 1, 2.5L, 3, 4.2L, 5};
  for (const bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    std::vector<Real> x = xs;
    if (descending) std::reverse(x.begin(), x.end());
    std::vector<Real> y;
    for (const Real v : x) y.push_back(Cubic(v));
    std::vector<Real> b, c, d;
    ASSERT_TRUE(SplineCoefficients(x, y, b, c, d));
    for (Real t = -0.5L; t <= 5.5L; t += 0.125L)
      EXPECT_NEAR(static_cast<double>(SplineValue(x, y, b, c, d, t)),
                  static_cast<double>(Cubic(t)), 1e-12)
          << static_cast<double>(t);
  }
  std::vector<Real> x = {1, 3};
  std::vector<Real> y = {2, 6};
  std::vector<Real> b, c, d;
  ASSERT_TRUE(SplineCoefficients(x, y, b, c, d));
  EXPECT_EQ(SplineValue(x, y, b, c, d, 2), 4.0L);
  struct Bad {
    const char* name;
    std::vector<Real> x, y;
  };
  for (Bad bad : std::vector<Bad>{{"equal abscissae", {0, 1, 1, 2}, {0, 1, 2, 3}},
                                  {"one point", {1}, {1}},
                                  {"not monotonic", {0, 2, 1, 3}, {0, 1, 2, 3}}}) {
    SCOPED_TRACE(bad.name);
    EXPECT_FALSE(SplineCoefficients(bad.x, bad.y, b, c, d));
  }
}

// A segment is cut to the rectangle, also when both ends lie outside and
// it crosses it; one that misses it is dropped.
TEST_F(PlotCurvesTest, ClipSegmentToRect) {
  const Rect32 r{0, 0, 100, 100};
  struct Case {
    const char* name;
    Point32 a, b;
    bool visible;
    Point32 want_a, want_b;
  };
  const std::vector<Case> cases = {
      {"inside", {10, 10}, {90, 50}, true, {10, 10}, {90, 50}},
      {"one end out", {50, 50}, {150, 50}, true, {50, 50}, {100, 50}},
      {"crossing", {-50, 50}, {150, 50}, true, {0, 50}, {100, 50}},
      {"diagonal across", {-10, -10}, {110, 110}, true, {0, 0}, {100, 100}},
      {"vertical out", {150, -10}, {150, 110}, false, {}, {}},
      {"missing the corner", {90, -20}, {130, 20}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point32 a = c.a;
    Point32 b = c.b;
    EXPECT_EQ(ClipSegmentToRect(r, a, b), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(a, c.want_a);
    EXPECT_EQ(b, c.want_b);
  }
}

// Smoothing outcomes by DoSpline: the polynomial's degree is capped at the
// points less one and its fit reproduces the points; a degree the fit does
// not take, and equal abscissae for a spline, switch smoothing off for
// good and the line is drawn straight.
TEST_F(PlotCurvesTest, SmoothingByDoSpline) {
  struct Case {
    const char* name;
    std::uint8_t do_spline;
    int points;
    bool equal_x;
    bool smooths;
    std::size_t coefficients;
  };
  const std::vector<Case> cases = {
      {"243 on 2 points is the chord", 243, 2, false, true, 2},
      {"248 on 9 points is degree 8", 248, 9, false, true, 9},
      {"255 is a line", 255, 9, false, true, 2},
      {"241 on 16 points fails", 241, 16, false, false, 0},
      {"spline with equal abscissae", 1, 6, true, false, 0},
      {"spline", 1, 6, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 2, -1, 3);
    std::vector<Real> x, y;
    for (int i = 0; i < c.points; ++i) {
      const Real xi = c.equal_x && i == 3 ? x.back() : i * 2.0L / c.points;
      x.push_back(xi);
      y.push_back(0.3L * std::pow(xi, c.points - 1) - xi + 0.5L);
    }
    SetPoints(line, x, y);
    line.DoSpline = c.do_spline;
    line.CanSmooth = 1;
    PlotOutputContext out;
    PlotDrawWindow window;
    PlotLineDraw d{plot, line, canvas_, out,
                   window, {}};
    PrepareSmoothing(d, 201);
    EXPECT_EQ(d.smoothing.Active, c.smooths);
    EXPECT_EQ(line.DoSpline, c.smooths ? c.do_spline : 0);
    EXPECT_EQ(line.CanSmooth, c.smooths ? 1 : 0);
    EXPECT_EQ(d.smoothing.A.size(), c.coefficients);
    EXPECT_EQ(ErrorNumber(), 0);  // drawing leaves no error behind
    if (c.coefficients == static_cast<std::size_t>(c.points)) {
      for (int i = 0; i < c.points; ++i) {
        Real v = 0;
        for (std::size_t p = d.smoothing.A.size(); p-- > 0;)
          v = v * x[i] + d.smoothing.A[p];
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(y[i]), 1e-6);
      }
    }
    if (!c.smooths) {
      // Drawn straight: one polyline through every point.
      const PlotPicture pic = Draw(plot);
      const auto lines = pic.Polylines(kBlack);
      std::size_t longest = 0;
      for (const auto& l : lines) longest = std::max(longest, l.size());
      EXPECT_EQ(longest, static_cast<std::size_t>(c.points - (c.equal_x ? 1 : 0)));
    }
  }
}

// Large data sets are thinned to one point per x bucket before smoothing.
TEST_F(PlotCurvesTest, ThinningBeforeSmoothing) {
  for (const std::int32_t buckets : {201, 206}) {
    SCOPED_TRACE(buckets);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 10, -1, 1);
    std::vector<Real> x, y;
    for (int i = 0; i < 500; ++i) {
      x.push_back(i / 49.9L);
      y.push_back(std::sin(x.back()));
    }
    SetPoints(line, x, y);
    line.DoSpline = 1;
    PlotOutputContext out;
    PlotDrawWindow window;
    PlotLineDraw d{plot, line, canvas_, out,
                   window, {}};
    PrepareSmoothing(d, buckets);
    EXPECT_TRUE(d.smoothing.Active);
    EXPECT_LE(d.smoothing.N(), 201);
    EXPECT_GE(d.smoothing.N(), 190);
    EXPECT_TRUE(std::is_sorted(d.smoothing.X.begin(), d.smoothing.X.end()));
  }
  // The whole curve is 200 points, whatever the data.
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 10, -1, 1);
  std::vector<Real> x, y;
  for (int i = 0; i < 500; ++i) {
    x.push_back(i / 49.9L);
    y.push_back(std::sin(x.back()));
  }
  SetPoints(line, x, y);
  line.DoSpline = 1;
  const auto lines = Draw(plot).Polylines(kBlack);
  std::size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  EXPECT_EQ(longest, 200u);
}

// The moving average: DoSpline 2 averages over one point and draws as 0;
// 3 weighs the neighbours by a half; a huge window is capped at the data.
TEST_F(PlotCurvesTest, MovingAverage) {
  const auto curve = [](std::uint8_t do_spline) {
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 4, 0, 4);
    SetPoints(line, {0, 1, 2, 3, 4}, {0, 4, 0, 4, 0});
    line.DoSpline = do_spline;
    return Draw(plot);
  };
  EXPECT_EQ(curve(2).Polylines(kBlack), curve(0).Polylines(kBlack));
  // At x = 1: (0 / 2 + 4 + 0 / 2) / 2 = 2, 200 pixels up of 400 over 4.
  EXPECT_TRUE(curve(3).HasPolyline({{100, 450}, {225, 250}}, kBlack));
  // Over all 5 points at x = 2: (4/2 + 4/2) / (2/3 + 2/2 + 1) = 1.5.
  EXPECT_TRUE(curve(240).HasPolyline({{350, 300}}, kBlack));
}

// A missing value breaks the curve and gets no symbol; a line with no
// curve (LineNo 0) still draws its symbols and error bars.
TEST_F(PlotCurvesTest, MissingPointsAndHiddenCurve) {
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 4, 0, 4);
  SetPoints(line, {0, 1, 2, 3, 4}, {0, 1, kNoValue, 3, 4});
  line.SymbolNo = 1;
  line.SymbolSize = 6;
  line.ColorNo = 1;
  const PlotPicture pic = Draw(plot);
  const auto lines = pic.Polylines(kBlue);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<Point32>{{100, 450}, {225, 350}}));
  EXPECT_EQ(lines[1], (std::vector<Point32>{{475, 150}, {600, 50}}));
  EXPECT_EQ(CircleCentres(pic).size(), 4u);

  line.LineNo = 0;
  line.DoUncertainty[2] = true;
  line.Uncertainty[2] = {1, 1, 1, 1, 1};
  const PlotPicture hidden = Draw(plot);
  EXPECT_EQ(CircleCentres(hidden).size(), 4u);
  // The error bar of x = 1: from y = 2 to y = 0.
  EXPECT_TRUE(hidden.HasStroke({225, 250}, {225, 450}, kBlue));
  EXPECT_FALSE(hidden.HasStroke({100, 450}, {225, 350}, kBlue));
}

// On a logarithmic axis a point at or below 0 has no place: it is left
// out of the line, straight or smoothed, and gets no symbol (x = 0 was
// drawn as a long segment from the left edge). The line's points left out
// are counted for the message that tells the user.
TEST_F(PlotCurvesTest, PointsOffALogAxisAreLeftOut) {
  for (const int spline : {0, 1}) {
    SCOPED_TRACE(spline);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 1, 100, 0, 4);
    line.LogLinear[1] = 1;
    line.DoSpline = static_cast<std::uint8_t>(spline);
    SetPoints(line, {0, 1, 10, -5, 100}, {1, 1, 2, 3, 4});
    line.SymbolNo = 1;
    line.SymbolSize = 6;
    line.ColorNo = 1;
    EXPECT_EQ(UnshowablePoints(line), 2);
    const PlotPicture pic = Draw(plot);
    std::int32_t leftmost = plot.HMax;
    for (const auto& points : pic.Polylines(kBlue))
      for (const Point32& p : points) leftmost = std::min(leftmost, p.X);
    EXPECT_EQ(leftmost, plot.H0);  // x = 1 at the left edge, nothing beyond
    EXPECT_EQ(CircleCentres(pic).size(), 3u);
    if (spline == 0) {
      // Log 1..100 over 500 pixels: 10 at 350; y 0..4 over 400 pixels.
      const auto lines = pic.Polylines(kBlue);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], (std::vector<Point32>{{100, 350}, {350, 250}}));
    }
  }
}

// Error bars stand at every SymbolShowEvery-th point from the first; the
// lower array is used unless both sides are to be the same.
TEST_F(PlotCurvesTest, ErrorBars) {
  for (const bool identical : {false, true}) {
    SCOPED_TRACE(identical ? "identical" : "own lower");
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 8, 0, 8);
    SetPoints(line, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 4, 4, 4, 4, 4, 4, 4});
    line.LineNo = 0;
    line.ColorNo = 1;
    line.SymbolShowEvery = 3;
    line.DoUncertainty[2] = true;
    line.Uncertainty[2] = std::vector<Real>(8, 1);
    line.MUncertainty[2] = std::vector<Real>(8, 2);
    line.IdenticalUpperandLowerUncertainty = identical;
    const PlotPicture pic = Draw(plot);
    // y = 5 at 200, y = 3 at 300, y = 2 at 350; x = k at 100 + 62.5 k.
    const std::int32_t low = identical ? 300 : 350;
    std::vector<std::int32_t> at;
    for (int k = 0; k < 8; ++k) {
      const std::int32_t px =
          100 + static_cast<std::int32_t>(std::nearbyint(62.5 * k));
      if (pic.HasStroke({px, 200}, {px, low}, kBlue)) at.push_back(k);
    }
    EXPECT_EQ(at, (std::vector<std::int32_t>{0, 3, 6}));
  }
}

// Error bars that cannot be mapped are skipped; the stored uncertainties
// stay as they were.
TEST_F(PlotCurvesTest, UnmappableErrorBarKeepsItsValues) {
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 4, 0, 4);
  SetPoints(line, {1, 2}, {1, 2});
  line.ColorNo = 1;
  line.DoUncertainty[2] = true;
  line.Uncertainty[2] = {1e30L, 1};
  line.MUncertainty[2] = {1e30L, 1};
  const PlotPicture pic = Draw(plot);
  EXPECT_EQ(line.Uncertainty[2], (std::vector<Real>{1e30L, 1}));
  EXPECT_EQ(line.MUncertainty[2], (std::vector<Real>{1e30L, 1}));
  EXPECT_TRUE(pic.HasStroke({350, 150}, {350, 350}, kBlue));  // x = 2
}

// Output without a clip region (a clipboard picture) cuts each segment to
// the rectangle grown by a pixel, also one that crosses it with both ends
// outside.
TEST_F(PlotCurvesTest, ClippedOutputKeepsCrossingSegments) {
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 10, 0, 4);
  SetPoints(line, {-5, 15}, {2, 2});
  line.ColorNo = 1;
  PlotOutputContext out;
  out.ToClip = true;
  out.CopyPlotInColor = true;
  EXPECT_TRUE(Draw(plot, out).HasStroke({99, 250}, {601, 250}, kBlue));
}

// Smoothing a flat range of many points (every x and both X limits the
// same) has nothing to divide by: the line is drawn straight.
TEST_F(PlotCurvesTest, FlatRangeIsNotSmoothed) {
  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 5, 5, 0, 4);
  SetPoints(line, std::vector<Real>(300, 5), std::vector<Real>(300, 1));
  line.DoSpline = 1;
  PlotOutputContext out;
  PlotDrawWindow window;
  PlotLineDraw d{plot, line, canvas_, out, window, {}};
  PrepareSmoothing(d, 201);
  EXPECT_FALSE(d.smoothing.Active);
  (void)Draw(plot);
}

// Two bar lines side by side sit half a bar width either side of each X
// and take the major ticks away; one bar line alone turns the option off.
TEST_F(PlotCurvesTest, SideBySideBars) {
  for (const int bar_lines : {1, 2}) {
    SCOPED_TRACE(bar_lines);
    MultiplePlotRec plot = TestPlot();
    plot.PlotWInfo.SidebySideBars = true;
    for (int n = 0; n < bar_lines; ++n) {
      PlotInfoRec& line = AddLine(plot, 0, 10, 0, 10);
      // 3 points 40 pixels apart with touching bars keep the width 10.
      SetPoints(line, {0, 0.4L, 0.8L}, {1, 2, 3});
      line.SymbolNo = 16;
      line.SymbolSize = 18;
    }
    PlotOutputContext out;
    PlotDrawWindow window;
    window.BarWidth = 10;
    LayoutSideBySideBars(plot, out, window);
    if (bar_lines == 1) {
      EXPECT_FALSE(plot.PlotWInfo.SidebySideBars);
      EXPECT_EQ(plot.PlotInfoList[0]->BarOffset, 0);
      EXPECT_EQ(plot.PlotWInfo.MajorTickSize, 5);
      continue;
    }
    EXPECT_EQ(window.BarWidth, 10);
    EXPECT_EQ(plot.PlotInfoList[0]->BarOffset, -5);
    EXPECT_EQ(plot.PlotInfoList[1]->BarOffset, 5);
    EXPECT_EQ(plot.PlotInfoList[1]->BarPlotNo, 2);
    EXPECT_EQ(plot.PlotWInfo.MajorTickSize, 0);
  }
  // One point and one bar each: no division by zero.
  MultiplePlotRec plot = TestPlot();
  plot.PlotWInfo.SidebySideBars = true;
  for (int n = 0; n < 2; ++n) {
    PlotInfoRec& line = AddLine(plot, 0, 10, 0, 10);
    SetPoints(line, {5}, {1});
    line.SymbolNo = 16;
  }
  PlotOutputContext out;
  PlotDrawWindow window;
  LayoutSideBySideBars(plot, out, window);
  EXPECT_GE(window.BarWidth, 5);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
