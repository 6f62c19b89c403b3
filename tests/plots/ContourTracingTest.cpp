// ContourTracingTest.cpp - contour levels, the tracing of planes whose
// contours are known (z = x meets a level along the line x = level), flat
// triangles, the cap on points, the lines of a set-up and their labels.
#include "plots/xyz/ContourTracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CoreFixture.h"
#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {
namespace KYV_TEST_UID {

// A few roundings of long double on values of order 1.
constexpr Real kTol = 1e-17L;

XYZGrid GridOf(std::int32_t n, const std::function<Real(Real, Real)>& f) {
  XYZGrid g;
  g.NX = n;
  for (std::int32_t i = 0; i <= n; ++i)
    for (std::int32_t j = 0; j <= n; ++j)
      g.Z.push_back(f(static_cast<Real>(i) / n, static_cast<Real>(j) / n));
  return g;
}

PlotInfoRec UnitSquareLine() {
  PlotInfoRec line;
  line.MinV = {0, 0, 0};
  line.MaxV = {0, 1, 1};
  return line;
}

class ContourTracing : public CoreTest {};

TEST_F(ContourTracing, Levels) {
  struct Case {
    const char* name;
    Real first, last, interval;
    std::vector<Real> levels;
  };
  const std::vector<Case> cases = {
      {"0 to 1 by 0.3", 0, 1, 0.3L, {0, 0.3L, 0.6L, 0.9L}},
      {"one level", 5, 5, 1, {5}},
      {"first above last", 2, 1, 0.5L, {}},
      {"no interval", 2, 3, 0, {2}},
      {"negative interval", 2, 3, -1, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Real> got = ContourLevels(c.first, c.last, c.interval);
    ASSERT_EQ(got.size(), c.levels.size());
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], c.levels[k], kTol) << k;
  }
  // Added up, 0.1 ten times passes 1 and the last level was lost.
  const std::vector<Real> tenths = ContourLevels(0, 1, 0.1L);
  ASSERT_EQ(tenths.size(), 11u);
  EXPECT_NEAR(tenths.back(), 1, kTol);
}

TEST_F(ContourTracing, EdgePoint) {
  struct Case {
    const char* name;
    XYZPoint a, b;
    Real level;
    Real x, y;
  };
  const std::vector<Case> cases = {
      {"a quarter along", {0, 0, 1}, {4, 8, 5}, 2, 1, 2},
      {"at b", {0, 0, 1}, {4, 8, 5}, 5, 4, 8},
      {"beyond b is held at b", {0, 0, 1}, {4, 8, 5}, 9, 4, 8},
      {"falling edge", {2, 2, 6}, {2, 6, 2}, 3, 2, 5},
      {"flat edge, level above", {1, 1, 3}, {5, 1, 3}, 4, 5, 1},
      {"flat edge, level on it", {1, 1, 3}, {5, 1, 3}, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XYZPoint p = ContourEdgePoint(c.a, c.b, c.level);
    EXPECT_EQ(p.X, c.x);
    EXPECT_EQ(p.Y, c.y);
  }
}

TEST_F(ContourTracing, PlaneZEqualsXMeetsALevelAlongAVerticalLine) {
  const XYZGrid grid = GridOf(50, [](Real x, Real) { return x; });
  PlotInfoRec line = UnitSquareLine();
  // Level 0.51 lies inside the cells of column 25: 50 cells, 2 triangles
  // each, one segment per triangle.
  ASSERT_EQ(TraceContourLevel(grid, line, 0.51L), 200);
  ASSERT_EQ(line.XYData[1].size(), 200u);
  ASSERT_EQ(line.XYData[2].size(), 200u);
  for (std::size_t k = 0; k < 200; ++k) {
    EXPECT_NEAR(line.XYData[1][k], 0.51L, kTol) << k;
    EXPECT_GE(line.XYData[2][k], 0);
    EXPECT_LE(line.XYData[2][k], 1);
  }
  for (const Real outside : {-0.1L, 1.2L}) {
    EXPECT_EQ(TraceContourLevel(grid, line, outside), 0);
    EXPECT_TRUE(line.XYData[1].empty());
  }
}

TEST_F(ContourTracing, FlatTriangleGivesItsLowestToMiddleEdge) {
  // One cell over x 0..2, y 0..3 at z = 4: its first triangle (corners
  // (0,0), (2,0), (2,3)) gives (0,0)-(2,0), its second ((0,0), (0,3),
  // (2,3)) gives (0,0)-(0,3).
  const XYZGrid grid = GridOf(1, [](Real, Real) { return 4; });
  PlotInfoRec line;
  line.MinV = {0, 0, 0};
  line.MaxV = {0, 2, 3};
  ASSERT_EQ(TraceContourLevel(grid, line, 4), 4);
  EXPECT_EQ(line.XYData[1], (std::vector<Real>{0, 2, 0, 0}));
  EXPECT_EQ(line.XYData[2], (std::vector<Real>{0, 0, 0, 3}));
}

TEST_F(ContourTracing, PointsBeyondTwiceTheNodesAreLeftOut) {
  // A flat grid at the level meets all 2 n^2 triangles: 4 n^2 points.
  struct Case {
    std::int32_t n;
    std::int32_t kept;
  };
  for (const Case c : {Case{2, 16}, Case{10, 2 * 11 * 11}}) {
    SCOPED_TRACE(c.n);
    const XYZGrid grid = GridOf(c.n, [](Real, Real) { return 1; });
    PlotInfoRec line = UnitSquareLine();
    EXPECT_EQ(TraceContourLevel(grid, line, 1), c.kept);
  }
}

class ContourLines : public ContourTracing {
 protected:
  void SetUp() override {
    ContourTracing::SetUp();
    ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
    PlotFormRec& form = PlotFormState();
    form.CurrentPlot = 1;
    form.Shown.H0 = 100;
    form.Shown.HMax = 600;
    form.Shown.V0 = 450;
    form.Shown.VMax = 50;
    FormatInfoRec& f = SettingsState().FormatInfo;
    SetInt16Group(f.AxisFontNo, {3, 5, 3, 3});
    SetInt16Group(f.AxisSizeNo, {10, 12, 10, 10});
  }
  std::vector<std::unique_ptr<PlotTextRec>>& Texts() {
    return PlotFormState().PlotList[0]->PlotTextList;
  }
};

TEST_F(ContourLines, LinesOfTheLevelsThatMeetTheGridNumberedFromOne) {
  const XYZGrid grid = GridOf(50, [](Real x, Real) { return x; });
  PlotInfoRec model = UnitSquareLine();
  model.ColorNo = 6;
  model.PlotType = PlotTypeInd::ContourPlot;
  const auto lines =
      TraceContourLines(grid, model, {-1, 0.25L, 2, 0.75L}, /*label=*/false);
  ASSERT_EQ(lines.size(), 2u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k]->PlotNo, static_cast<std::int32_t>(k) + 1);
    EXPECT_EQ(lines[k]->ColorNo, 6);
    EXPECT_EQ(lines[k]->PlotType, PlotTypeInd::ContourPlot);
  }
  EXPECT_NEAR(lines[1]->XYData[1][0], 0.75L, kTol);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ContourLines, LabelSitsAtTheMiddlePoint) {
  const XYZGrid grid = GridOf(50, [](Real x, Real) { return x; });
  const auto lines =
      TraceContourLines(grid, UnitSquareLine(), {0.51L}, /*label=*/true);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(Texts().size(), 1u);
  const PlotTextRec& t = *Texts()[0];
  EXPECT_EQ(t.theText80, "0.51");
  // Point 100 of 200 closes the second triangle of cell (25, 24): the
  // crossing on its top edge, (0.51, 0.5). Pixels: 100 + 0.51 x 500 and
  // 450 - 0.5 x 400, less 12 div 2 + 1.
  EXPECT_NEAR(lines[0]->XYData[1][99], 0.51L, kTol);
  EXPECT_NEAR(lines[0]->XYData[2][99], 0.5L, kTol);
  EXPECT_EQ(t.theRect.Left, 355);
  EXPECT_EQ(t.theRect.Top, 243);
  EXPECT_EQ(t.theRect.Right, kUnmeasuredExtent);
  EXPECT_EQ(t.theRect.Bottom, kUnmeasuredExtent);
  EXPECT_EQ(t.FontNo, 5);
  EXPECT_EQ(t.SizeNo, 11);
  EXPECT_TRUE(t.Opaque);
  EXPECT_EQ(t.LegendPlotNo, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
