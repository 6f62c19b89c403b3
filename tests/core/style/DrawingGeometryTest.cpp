// DrawingGeometryTest.cpp - stored rectangles, arrow-head corners, line
// styles and the polyline hit test.
#include "core/style/DrawingGeometry.h"

#include "core/style/LineStyles.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

std::string Show(Point32 p) {
  KYV_GCC12_STRING_WARNINGS_OFF
  return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
  KYV_GCC12_STRING_WARNINGS_ON
}

TEST(DrawingGeometry, SmallRectsConvertAndMove) {
  const SmallRect small{-5, 10, 300, 400};
  EXPECT_EQ(SmallRectToRect(small), (Rect32{-5, 10, 300, 400}));
  EXPECT_EQ(RectToSmallRect({-5, 10, 300, 400}), small);
  // Beyond the 16-bit range the ends are kept, not wrapped.
  EXPECT_EQ(RectToSmallRect({-40000, 0, 70000, 32767}),
            (SmallRect{-32768, 0, 32767, 32767}));
  SmallRect r = small;
  OffsetSmallRect(r, 7, -3);
  EXPECT_EQ(r, (SmallRect{2, 7, 307, 397}));
  OffsetSmallRect(r, 40000, 0);
  EXPECT_EQ(r.Right, 32767);
  SetSmallRect(r, 1, 2, 3, 4);
  EXPECT_EQ(r, (SmallRect{1, 2, 3, 4}));
}

struct ArrowCase {
  const char* name;
  Point32 from;
  Point32 tip;
  std::int16_t width;
  Real scale;
  Point32 a;  // A and B in either order
  Point32 b;
  Point32 m;
  std::int32_t half;
};

TEST(DrawingGeometry, ArrowHeadCornersSitBehindTheTip) {
  // Length = round(3 w s), Half = round(w s), halves to even. Slanted cases
  // use a 3-4-5 triangle: a line of slope 4/3 and length 15 runs 9 across
  // and 12 up; a perpendicular of length 5 runs 4 across and 3 up; the
  // notch 10.5 back runs 6.3 across and 8.4 up.
  const ArrowCase cases[] = {
      {"rightward", {0, 0}, {100, 0}, 2, 1.0L, {94, -2}, {94, 2}, {97, 0}, 2},
      {"leftward, notch truncates toward zero",
       {200, 50},
       {100, 50},
       1,
       5.0L / 3.0L,
       {105, 48},
       {105, 52},
       {102, 50},
       2},
      {"coincident points count as leftward",
       {10, 10},
       {10, 10},
       1,
       1.0L,
       {13, 9},
       {13, 11},
       {11, 10},
       1},
      {"downward", {5, 0}, {5, 40}, 1, 2.0L, {3, 34}, {7, 34}, {5, 37}, 2},
      {"upward", {5, 40}, {5, 0}, 1, 2.0L, {3, 6}, {7, 6}, {5, 3}, 2},
      {"width 0 draws as 1",
       {0, 0},
       {100, 0},
       0,
       1.0L,
       {97, -1},
       {97, 1},
       {99, 0},
       1},
      {"negative width draws as 1",
       {0, 0},
       {100, 0},
       -4,
       1.0L,
       {97, -1},
       {97, 1},
       {99, 0},
       1},
      {"4.5 and 1.5 round to even",
       {0, 0},
       {100, 0},
       1,
       1.5L,
       {96, -2},
       {96, 2},
       {98, 0},
       2},
      {"slanted up to the right",
       {0, 0},
       {30, 40},
       5,
       1.0L,
       {25, 25},
       {17, 31},
       {24, 32},
       5},
      {"slanted down to the left",
       {60, 80},
       {30, 40},
       5,
       1.0L,
       {43, 49},
       {35, 55},
       {36, 48},
       5},
      {"negative slope",
       {0, 40},
       {30, 0},
       5,
       1.0L,
       {25, 15},
       {17, 9},
       {24, 8},
       5},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArrowHeadShape s = ArrowHeadGeometry(c.from, c.tip, c.width, c.scale);
    EXPECT_EQ(s.Tip, c.tip);
    const bool corners =
        (s.A == c.a && s.B == c.b) || (s.A == c.b && s.B == c.a);
    EXPECT_TRUE(corners) << "A " << Show(s.A) << " B " << Show(s.B);
    EXPECT_EQ(s.M, c.m) << Show(s.M);
    EXPECT_EQ(s.Half, c.half);
  }
}

// A head drawn beyond the 32-bit range keeps to its edge: a corner that
// became 0 there would be drawn at the far-away origin. The line comes
// from the right along a 3-4-5 slope, so the head lies to the right of
// and above (in Y) the tip.
TEST(DrawingGeometry, ArrowHeadBeyondTheRangeKeepsToItsEdge) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Point32 tip{kMax - 10, 0};
  const Point32 from{kMax - 7, 4};
  const ArrowHeadShape s = ArrowHeadGeometry(from, tip, 5, 1000.0L);
  EXPECT_EQ(s.Half, 5000);
  for (const Point32 p : {s.A, s.B, s.M}) {
    SCOPED_TRACE(Show(p));
    EXPECT_EQ(p.X, kMax);
    EXPECT_GT(p.Y, tip.Y);
  }
}

TEST(DrawingGeometry, LineStylesGivePenAndDashes) {
  struct StyleCase {
    int index;
    bool drawn;
    int pen;
    std::vector<std::int32_t> dashes;
  };
  const StyleCase cases[] = {
      {0, false, 0, {}},           {1, true, 1, {}},
      {2, true, 1, {5, 3}},        {3, true, 2, {}},
      {4, true, 1, {12, 4}},       {5, true, 2, {5, 3}},
      {6, true, 2, {12, 4}},       {7, true, 1, {12, 4, 4, 4}},
      {8, true, 2, {12, 4, 4, 4}}, {9, false, 0, {}},
      {-1, false, 0, {}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.index);
    const LineStyleRec s = LineStyleOf(c.index);
    EXPECT_EQ(s.Drawn, c.drawn);
    EXPECT_EQ(s.PenWidth, c.pen);
    const std::vector<std::int32_t> dashes(s.Dashes.begin(),
                                           s.Dashes.begin() + s.NumDashes);
    EXPECT_EQ(dashes, c.dashes);
  }
  EXPECT_EQ(kLineStyleNoneText, "None");
}

TEST(DrawingGeometry, PolyLineBoundsSpanThePoints) {
  const std::vector<Point32> pts = {{3, 7}, {-2, 10}, {8, -4}};
  SmallRect r{1, 1, 1, 1};
  CalcPolyLineBounds(pts, r);
  EXPECT_EQ(r, (SmallRect{-2, -4, 8, 10}));

  const std::vector<Point32> one = {{3, 7}};
  SmallRect kept{1, 2, 3, 4};
  CalcPolyLineBounds(one, kept);
  EXPECT_EQ(kept, (SmallRect{1, 2, 3, 4}));
  CalcPolyLineBounds({}, kept);
  EXPECT_EQ(kept, (SmallRect{1, 2, 3, 4}));

  const std::vector<Point32> far = {{40000, 5}, {0, -40000}};
  CalcPolyLineBounds(far, r);
  EXPECT_EQ(r, (SmallRect{0, -32768, 32767, 5}));
}

// Hit test on the polyline `pts` with its computed bounds.
bool Hit(Point32 p, const std::vector<Point32>& pts) {
  SmallRect bounds;
  CalcPolyLineBounds(pts, bounds);
  return PtInPolyLine(p, bounds, pts);
}

TEST(DrawingGeometry, PtInPolyLineOnHandMadeShapes) {
  // A "C" open to the right: only the closing edge lies right of (5, 5).
  const std::vector<Point32> open_c = {{10, 0}, {0, 0}, {0, 10}, {10, 10}};
  // An "L": the square 10..20 x 10..20 is cut away.
  const std::vector<Point32> ell = {{0, 0},   {20, 0},  {20, 10},
                                    {10, 10}, {10, 20}, {0, 20}};
  // The closing edge runs from (20, 10) to (10, 0) through (15, 5).
  const std::vector<Point32> slanted_close = {
      {10, 0}, {0, 0}, {0, 20}, {10, 20}, {20, 10}};
  struct HitCase {
    const char* name;
    const std::vector<Point32>* pts;
    Point32 p;
    bool inside;
  };
  const HitCase cases[] = {
      {"closing edge counts", &open_c, {5, 5}, true},
      {"closing edge on the right bound is outside", &open_c, {10, 5}, false},
      {"L arm", &ell, {5, 15}, true},
      {"L foot", &ell, {15, 5}, true},
      {"L notch", &ell, {15, 15}, false},
      {"right edge is outside the bounds", &ell, {20, 5}, false},
      {"bottom edge is outside the bounds", &ell, {5, 20}, false},
      {"left of the bounds", &ell, {-1, 5}, false},
      {"point on the closing edge", &slanted_close, {15, 5}, true},
      {"inside, left of the closing edge", &slanted_close, {12, 8}, true},
      {"right of the closing edge", &slanted_close, {18, 4}, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + Show(c.p));
    EXPECT_EQ(Hit(c.p, *c.pts), c.inside);
  }
}

TEST(DrawingGeometry, PtInPolyLineWithoutPointsHitsNothing) {
  const SmallRect bounds{0, 0, 10, 10};
  EXPECT_FALSE(PtInPolyLine({5, 5}, bounds, {}));
  const std::vector<Point32> one = {{5, 5}};
  EXPECT_FALSE(PtInPolyLine({5, 5}, bounds, one));
}

// Even-odd oracle: count the edges that a rightward ray from p crosses,
// with the crossing's x compared exactly as a fraction. Only for points
// whose row holds no vertex.
bool InsideByCrossings(Point32 p, const std::vector<Point32>& pts) {
  bool inside = false;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Point32 a = pts[i];
    const Point32 b = pts[(i + 1) % pts.size()];
    if ((a.Y < p.Y) == (b.Y < p.Y)) continue;
    // x = a.X + (p.Y - a.Y) (b.X - a.X) / (b.Y - a.Y) > p.X
    const std::int64_t num = std::int64_t{p.Y - a.Y} * (b.X - a.X);
    const std::int64_t den = b.Y - a.Y;
    const std::int64_t lhs = std::int64_t{a.X - p.X} * den + num;
    if (den > 0 ? lhs > 0 : lhs < 0) inside = !inside;
  }
  return inside;
}

bool OnAnEdge(Point32 p, const std::vector<Point32>& pts) {
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Point32 a = pts[i];
    const Point32 b = pts[(i + 1) % pts.size()];
    const std::int64_t cross = std::int64_t{b.X - a.X} * (p.Y - a.Y) -
                               std::int64_t{b.Y - a.Y} * (p.X - a.X);
    const bool between = std::min(a.X, b.X) <= p.X &&
                         p.X <= std::max(a.X, b.X) &&
                         std::min(a.Y, b.Y) <= p.Y && p.Y <= std::max(a.Y, b.Y);
    if (cross == 0 && between) return true;
  }
  return false;
}

TEST(DrawingGeometry, PtInPolyLineAgreesWithCrossingCount) {
  // Shapes with every vertex on an even row; probes on odd rows never meet
  // a vertex. Probes on an edge are skipped: either answer is allowed.
  const std::vector<std::vector<Point32>> shapes = {
      {{0, 0},
       {30, 0},
       {30, 20},
       {20, 20},
       {20, 8},
       {10, 8},
       {10, 20},
       {0, 20}},
      {{0, 0}, {40, 10}, {20, 20}, {40, 30}, {0, 40}, {10, 20}},
      {{5, 2}, {37, 16}, {3, 34}, {21, 18}},
  };
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    const std::vector<Point32>& pts = shapes[s];
    SmallRect bounds;
    CalcPolyLineBounds(pts, bounds);
    for (int y = bounds.Top + 1; y < bounds.Bottom; y += 2) {
      for (int x = bounds.Left; x < bounds.Right; ++x) {
        const Point32 p{x, y};
        if (OnAnEdge(p, pts)) continue;
        SCOPED_TRACE("shape " + std::to_string(s) + " at " + Show(p));
        EXPECT_EQ(PtInPolyLine(p, bounds, pts), InsideByCrossings(p, pts));
      }
    }
  }
}

}  // namespace
}  // namespace kyv
