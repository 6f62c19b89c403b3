// ContourPlotTest.cpp - contour and banded lines drawn into the display
// list: band counts and colours (worked by hand from the colour rules),
// triangles split at the levels (areas by the shoelace formula, values by
// the plane the corners lie on), a banded plot of z = x whose bands tile
// the frame, the legend, contour segments, gradient arrows and the plane
// gradient. Band records are built by hand in the set-up's layout.
#include "plots/render/ContourPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CoreFixture.h"
#include "PlotDrawing.h"
#include "plots/render/PlotOutput.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kWhite{255, 255, 255};
constexpr RGBColour kRed{255, 0, 0};

// Rainbow colours of bands 0 .. 6 of five inner bands, by hand:
// v = Round(b / 5 x 255), c = 255 - v, then the scheme's three pieces.
const std::vector<RGBColour> kRainbow5 = {
    {0, 0, 255},    // v 0, c 255: d 255
    {0, 153, 102},  // v 51, c 204: d 102
    {51, 255, 0},   // v 102, c 153: 255 - 3 x 68
    {204, 255, 0},  // v 153, c 102: 255 - 3 x 17
    {255, 153, 0},  // v 204, c 51: 3 x 51
    {255, 0, 0},    // v 255
    {255, 0, 0},    // above Zhi
};

// A banded line over x 0..10 and y 0..4 in TestPlot's rectangle (50
// pixels per unit of x, 100 per unit of y), with z = f(x, y) on nx x ny
// cells. Elements are numbered from 1 as the set-up writes them.
struct BandCase {
  std::int32_t nx = 10, ny = 4;
  std::function<Real(Real, Real)> f = [](Real x, Real) { return x; };
  Real zlo = 0, zhi = 10, dz = 2;
  Real scheme = 1;     // Y element 7
  Real arrows = -5;    // Y element 12
  Real length = 60;    // Y element 14
  Real head = 3;       // Y element 15
  Real with_bands = 1;  // Y element 16
  bool legend = true;
};

MultiplePlotRec BandPlot(const BandCase& s) {
  MultiplePlotRec plot = TestPlot();
  plot.PlotWInfo.BandedLegend = s.legend;
  PlotInfoRec& line = AddLine(plot, 0, 10, 0, 4);
  line.PlotType = PlotTypeInd::BandedPlot;
  const std::int32_t npts = (s.nx + 1) * (s.ny + 1) + 3;
  std::vector<Real> X(static_cast<std::size_t>(std::max(npts, 25)), 0);
  std::vector<Real> Y(X.size(), 0);
  const auto el = [](std::vector<Real>& a, std::size_t k) -> Real& {
    return a[k - 1];
  };
  el(X, 1) = s.nx;
  el(X, 2) = 0;
  el(X, 3) = 10;
  el(Y, 1) = s.ny;
  el(Y, 2) = 0;
  el(Y, 3) = 4;
  for (std::int32_t i = 0; i <= s.nx; ++i)
    for (std::int32_t j = 0; j <= s.ny; ++j)
      el(X, static_cast<std::size_t>(4 + i * (s.ny + 1) + j)) =
          s.f(10.0L * i / s.nx, 4.0L * j / s.ny);
  el(Y, 4) = s.zlo;
  el(Y, 5) = s.zhi;
  el(Y, 6) = s.dz;
  el(Y, 7) = s.scheme;
  el(Y, 12) = s.arrows;
  el(Y, 13) = 10;
  el(Y, 14) = s.length;
  el(Y, 15) = s.head;
  el(Y, 16) = s.with_bands;
  SetPoints(line, std::move(X), std::move(Y));
  line.NPts = std::max(npts, 16);
  return plot;
}

// A polygon with the brush it was filled with.
struct FilledPolygon {
  std::vector<Point32> points;
  RGBColour colour;
};

std::vector<FilledPolygon> Polygons(const PlotPicture& pic) {
  std::vector<FilledPolygon> out;
  RGBColour brush = kWhite;
  for (const DisplayItem& item : pic.Items()) {
    if (item.Kind == DisplayItemKind::Brush) brush = item.Colour;
    if (item.Kind == DisplayItemKind::Polygon)
      out.push_back({item.Points, brush});
  }
  return out;
}

Real ShoelaceArea(const std::vector<Point32>& p) {
  Real s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point32& a = p[i];
    const Point32& b = p[(i + 1) % p.size()];
    s += static_cast<Real>(a.X) * b.Y - static_cast<Real>(b.X) * a.Y;
  }
  return std::fabs(s) / 2;
}

Real ShoelaceArea(const std::vector<XYZPoint>& p) {
  Real s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const XYZPoint& a = p[i];
    const XYZPoint& b = p[(i + 1) % p.size()];
    s += a.X * b.Y - b.X * a.Y;
  }
  return std::fabs(s) / 2;
}

class ContourPlotTest : public CoreTest {};

TEST_F(ContourPlotTest, BandCount) {
  struct Case {
    const char* name;
    Real zlo, zhi, dz;
    std::int32_t n;
  };
  const std::vector<Case> cases = {
      {"0 to 10 by 2", 0, 10, 2, 5},
      {"a step that does not divide", 0, 10, 3, 3},
      {"levels falling", 10, 0, 2, 5},
      {"range below one step is one band", 0, 1, 2, 1},
      {"step 0 cannot be formed", 0, 10, 0, 5},
      {"no number", 0, std::nanl(""), 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BandCount(c.zlo, c.zhi, c.dz), c.n);
  }
}

TEST_F(ContourPlotTest, BandColours) {
  PlotOutputContext screen;
  PlotOutputContext paper;
  paper.IsPrinting = true;
  PlotOutputContext colour_paper = paper;
  colour_paper.PrintColor = true;
  struct Case {
    const char* name;
    std::int32_t b;
    Real scheme;
    const PlotOutputContext* out;
    RGBColour colour;
  };
  const std::vector<Case> cases = {
      {"blue-red band 2", 2, 0, &screen, {102, 0, 153}},
      {"blue-red below", 0, 0.05L, &screen, {0, 0, 255}},
      {"blue-red above", 6, -0.05L, &screen, {255, 0, 0}},
      {"grey band 2", 2, -1, &screen, {102, 102, 102}},
      {"grey above", 9, -1, &screen, {255, 255, 255}},
      {"paper band 0 black", 0, 1, &paper, {0, 0, 0}},
      {"paper below band 0 black", -3, 1, &paper, {0, 0, 0}},
      {"paper band 1", 1, 1, &paper, {1, 1, 1}},
      {"paper band 3: 1 + 508 div 5", 3, 1, &paper, {102, 102, 102}},
      {"paper above", 6, 1, &paper, {255, 255, 255}},
      {"colour paper keeps colour", 2, 0, &colour_paper, {102, 0, 153}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BandColour(c.b, 5, c.scheme, *c.out), c.colour);
  }
  for (std::int32_t b = 0; b <= 6; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(BandColour(b, 5, 1, screen), kRainbow5[static_cast<std::size_t>(b)]);
  }
}

TEST_F(ContourPlotTest, TriangleSplitAtLevels) {
  // Levels 0, 2, ... 10 (n = 5). Triangles of the plane z = 1 + x + y.
  const auto plane = [](Real x, Real y) { return 1 + x + y; };
  struct Case {
    const char* name;
    XYZPoint t[3];
    std::vector<std::int32_t> bands;
  };
  const std::vector<Case> cases = {
      {"all below Zlo", {{0, 0, -3}, {1, 0, -1}, {0, 1, -2}}, {0}},
      {"highest corner on Zlo", {{0, 0, -3}, {1, 0, 0}, {0, 1, -2}}, {0}},
      {"flat at 5", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {3}},
      {"flat on level 4", {{0, 0, 4}, {1, 0, 4}, {0, 1, 4}}, {3}},
      {"lowest corner on Zhi", {{0, 0, 10}, {1, 0, 12}, {0, 1, 11}}, {5}},
      {"all above Zhi", {{0, 0, 11}, {1, 0, 12}, {0, 1, 13}}, {6}},
      {"1 to 7 over four bands",
       {{0, 0, plane(0, 0)}, {4, 0, plane(4, 0)}, {4, 2, plane(4, 2)}},
       {1, 2, 3, 4}},
      {"-1 to 13 over every band",
       {{-2, 0, plane(-2, 0)}, {8, 0, plane(8, 0)}, {8, 4, plane(8, 4)}},
       {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BandPiece> pieces = TriangleBands(c.t, 0, 10, 2, 5);
    std::vector<std::int32_t> bands;
    Real area = 0;
    for (const BandPiece& p : pieces) {
      bands.push_back(p.Band);
      area += ShoelaceArea(p.Points);
    }
    EXPECT_EQ(bands, c.bands);
    const std::vector<XYZPoint> whole(std::begin(c.t), std::end(c.t));
    EXPECT_NEAR(static_cast<double>(area),
                static_cast<double>(ShoelaceArea(whole)), 1e-12);
    if (c.t[0].Z != plane(c.t[0].X, c.t[0].Y)) continue;
    // Every corner of a piece lies in its band.
    for (const BandPiece& p : pieces) {
      const Real lo = p.Band == 0 ? -1e9L : 2 * (p.Band - 1);
      const Real hi = p.Band == 6 ? 1e9L : 2 * p.Band;
      for (const XYZPoint& q : p.Points) {
        const Real z = plane(q.X, q.Y);
        EXPECT_GE(z, lo - 1e-15L) << p.Band;
        EXPECT_LE(z, hi + 1e-15L) << p.Band;
      }
    }
  }
}

TEST_F(ContourPlotTest, PlaneGradient) {
  // z = 2x + 3y: gradient (2, 3), magnitude sqrt(13), exactly.
  const XYZPoint t[3] = {{0, 0, 0}, {1, 0, 2}, {0, 1, 3}};
  const std::optional<PlaneSlope> s = PlaneGradient(t);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->dzdx, 2);
  EXPECT_EQ(s->dzdy, 3);
  EXPECT_EQ(s->g, std::sqrt(13.0L));
  const XYZPoint reversed[3] = {t[2], t[1], t[0]};
  ASSERT_TRUE(PlaneGradient(reversed).has_value());
  EXPECT_EQ(PlaneGradient(reversed)->dzdx, 2);
  // Corners on one line have no plane.
  const XYZPoint line[3] = {{0, 0, 0}, {1, 1, 2}, {2, 2, 5}};
  EXPECT_FALSE(PlaneGradient(line).has_value());
}

// The band of each inner band colour of the rainbow of five bands.
std::int32_t RainbowBand(RGBColour c) {
  for (std::int32_t b = 0; b <= 5; ++b)
    if (kRainbow5[static_cast<std::size_t>(b)] == c) return b;
  return -1;
}

TEST_F(ContourPlotTest, BandsOfZEqualsXTileTheFrame) {
  MultiplePlotRec plot = BandPlot({});
  const PlotPicture pic = Draw(plot);
  Real area = 0;
  std::map<std::int32_t, Real> left_of_band;
  int pieces = 0;
  for (const FilledPolygon& p : Polygons(pic)) {
    const bool in_frame = std::all_of(
        p.points.begin(), p.points.end(),
        [](Point32 q) { return q.X <= 600 && q.Y >= 50 && q.Y <= 450; });
    if (!in_frame || p.colour == kWhite) continue;
    const std::int32_t b = RainbowBand(p.colour);
    ASSERT_GE(b, 1) << "a band colour";
    ++pieces;
    area += ShoelaceArea(p.points);
    // Band b holds z = x from 2(b - 1) to 2b: pixels 100 + 50 x.
    for (const Point32& q : p.points) {
      EXPECT_GE(q.X, 100 + 100 * (b - 1)) << b;
      EXPECT_LE(q.X, 100 + 100 * b) << b;
    }
  }
  EXPECT_GT(pieces, 0);
  EXPECT_EQ(area, 500.0L * 400.0L);
}

TEST_F(ContourPlotTest, LegendBoxesAndLabels) {
  MultiplePlotRec plot = BandPlot({});
  const PlotPicture pic = Draw(plot);
  std::vector<FilledPolygon> boxes;
  for (const FilledPolygon& p : Polygons(pic))
    if (p.points.front().X >= 620) boxes.push_back(p);
  ASSERT_EQ(boxes.size(), 7u);
  std::sort(boxes.begin(), boxes.end(),
            [](const FilledPolygon& a, const FilledPolygon& b) {
              return a.points.front().Y < b.points.front().Y;
            });
  // Right of the frame: 20 pixels off, 20 wide; band 6 at the top.
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    SCOPED_TRACE(k);
    for (const Point32& q : boxes[k].points) {
      EXPECT_GE(q.X, 620);
      EXPECT_LE(q.X, 640);
    }
    EXPECT_EQ(boxes[k].colour, kRainbow5[6 - k]);
  }
  EXPECT_EQ(boxes.front().points.front().Y, 50);
  std::vector<std::string> labels;
  for (const DisplayItem* t : pic.Texts())
    if (t->Box.Left == 650) labels.push_back(t->Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"10", "8", "6", "4", "2", "0"}));
  // Without BandedLegend no box and no label.
  plot.PlotWInfo.BandedLegend = false;
  const PlotPicture bare = Draw(plot);
  for (const FilledPolygon& p : Polygons(bare))
    EXPECT_LT(p.points.front().X, 610);
}

TEST_F(ContourPlotTest, MonochromePaperBands) {
  MultiplePlotRec plot = BandPlot({});
  PlotOutputContext out;
  out.IsPrinting = true;
  const PlotPicture pic = Draw(plot, out);
  // Legend from the top: bands 6 .. 0 as 1 + ((b - 1) x 254) div 5.
  const std::vector<std::uint8_t> grey = {255, 204, 153, 102, 51, 1, 0};
  std::vector<std::pair<std::int32_t, RGBColour>> by_top;
  for (const FilledPolygon& p : Polygons(pic))
    if (p.points.front().X >= 620)
      by_top.push_back({p.points.front().Y, p.colour});
  ASSERT_EQ(by_top.size(), grey.size());
  std::sort(by_top.begin(), by_top.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < grey.size(); ++k)
    EXPECT_EQ(by_top[k].second, (RGBColour{grey[k], grey[k], grey[k]})) << k;
}

TEST_F(ContourPlotTest, BandLineThatIsNotDrawn) {
  struct Case {
    const char* name;
    std::function<void(PlotInfoRec&)> spoil;
  };
  const std::vector<Case> cases = {
      {"more cells than the X data hold",
       [](PlotInfoRec& l) { l.XYData[1][0] = 40; }},
      {"no cells along y", [](PlotInfoRec& l) { l.XYData[2][0] = 0; }},
      {"hidden line", [](PlotInfoRec& l) { l.LineNo = -1; }},
      {"line style 17", [](PlotInfoRec& l) { l.LineNo = 17; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = BandPlot({});
    c.spoil(*plot.PlotInfoList.front());
    const PlotPicture pic = Draw(plot);
    for (const FilledPolygon& p : Polygons(pic)) EXPECT_EQ(p.colour, kWhite);
  }
}

TEST_F(ContourPlotTest, ContourSegmentsInPairs) {
  struct Case {
    const char* name;
    std::int32_t colour_value;
    RGBColour pen;
  };
  const std::vector<Case> cases = {
      {"the line's colour", -1, kRed},
      {"a colour value 0x00BBGGRR", 0x00336699, {0x99, 0x66, 0x33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot = TestPlot();
    PlotInfoRec& line = AddLine(plot, 0, 10, 0, 4);
    line.PlotType = PlotTypeInd::ContourPlot;
    line.ColorNo = 2;  // red
    line.ContourColorVarNo = c.colour_value;
    SetPoints(line, {1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 2, 3, 3, 2});
    const PlotPicture pic = Draw(plot);
    const auto px = [](Real x, Real y) {
      return Point32{100 + static_cast<std::int32_t>(50 * x),
                     450 - static_cast<std::int32_t>(100 * y)};
    };
    EXPECT_TRUE(pic.HasStroke(px(1, 1), px(2, 1), c.pen));
    EXPECT_TRUE(pic.HasStroke(px(3, 1), px(4, 2), c.pen));
    EXPECT_TRUE(pic.HasStroke(px(5, 3), px(6, 3), c.pen));
    EXPECT_FALSE(pic.HasStroke(px(2, 1), px(3, 1)));
    EXPECT_FALSE(pic.HasStroke(px(4, 2), px(5, 3)));
    EXPECT_FALSE(pic.HasStroke(px(6, 3), px(7, 2)));
    EXPECT_EQ(pic.Polylines(c.pen).size(), 3u);
  }
}

// Arrows drawn: the centre of each (the middle of its stroke, or a
// circle's centre) with the circle's radius, 0 for a stroke.
struct ArrowMark {
  Point32 centre;
  std::int32_t radius;
  bool operator<(const ArrowMark& o) const {
    return std::tie(centre.X, centre.Y, radius) <
           std::tie(o.centre.X, o.centre.Y, o.radius);
  }
  bool operator==(const ArrowMark&) const = default;
};

std::vector<ArrowMark> Arrows(const PlotPicture& pic) {
  std::vector<ArrowMark> marks;
  for (const std::vector<Point32>& s : pic.Polylines(kBlack)) {
    if (s.size() != 2) continue;
    const Point32 c{(s[0].X + s[1].X) / 2, (s[0].Y + s[1].Y) / 2};
    // Frame and ticks lie on the rectangle's edges.
    if (c.X <= 110 || c.X >= 590 || c.Y <= 60 || c.Y >= 440) continue;
    marks.push_back({c, 0});
  }
  for (const DisplayItem& item : pic.Items())
    if (item.Kind == DisplayItemKind::Ellipse)
      marks.push_back({{(item.Box.Left + item.Box.Right) / 2,
                        (item.Box.Top + item.Box.Bottom) / 2},
                       (item.Box.Right - item.Box.Left) / 2});
  std::sort(marks.begin(), marks.end());
  return marks;
}

TEST_F(ContourPlotTest, ArrowSpacing) {
  struct Case {
    const char* name;
    Real arrows;
    std::vector<std::int32_t> cells_i, cells_j;
  };
  const std::vector<Case> cases = {
      {"spacing 0: none", 0, {}, {}},
      {"spacing 0.4 rounds to none", 0.4L, {}, {}},
      {"hidden (colour bands)", -3, {}, {}},
      {"spacing 3", 3, {0, 3, 6, 9}, {0, 3}},
      {"spacing 5", 5, {0, 5}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BandCase band;
    band.f = [](Real x, Real y) { return x * x + y; };
    band.zhi = 110;
    band.dz = 10;
    band.arrows = c.arrows;
    band.with_bands = 0;
    MultiplePlotRec plot = BandPlot(band);
    const std::vector<ArrowMark> marks = Arrows(Draw(plot));
    std::vector<Point32> centres;
    for (const ArrowMark& m : marks) centres.push_back(m.centre);
    std::vector<Point32> expected;
    for (std::int32_t i : c.cells_i)
      for (std::int32_t j : c.cells_j)
        expected.push_back({100 + 50 * i + 25, 450 - 100 * j - 50});
    std::sort(expected.begin(), expected.end(), [](Point32 a, Point32 b) {
      return std::tie(a.X, a.Y) < std::tie(b.X, b.Y);
    });
    EXPECT_EQ(centres, expected);
  }
}

TEST_F(ContourPlotTest, ArrowsPointAndEqualGradientsAreCircles) {
  BandCase band;
  band.f = [](Real x, Real y) { return x * x + y; };
  band.zhi = 110;
  band.dz = 10;
  band.arrows = 3;
  band.with_bands = 0;
  MultiplePlotRec plot = BandPlot(band);
  const PlotPicture pic = Draw(plot);
  // Cells (0, 0) and (0, 3) have the smallest gradient, (1, 1): length
  // 0, circles of the head's size.
  const std::vector<ArrowMark> marks = Arrows(pic);
  ASSERT_GE(marks.size(), 2u);
  EXPECT_EQ(marks[0], (ArrowMark{{125, 100}, 3}));
  EXPECT_EQ(marks[1], (ArrowMark{{125, 400}, 3}));
  for (std::size_t k = 2; k < marks.size(); ++k)
    EXPECT_EQ(marks[k].radius, 0) << k;
  // Cell (9, 3), the steepest: dz/dx = 19, dz/dy = 1, both positive; the
  // stroke starts up the gradient (right and up on the screen) and its
  // head is at the other end.
  const Point32 c{100 + 450 + 25, 450 - 300 - 50};
  bool found = false;
  for (const std::vector<Point32>& s : pic.Polylines(kBlack)) {
    if (s.size() != 2 || (s[0].X + s[1].X) / 2 != c.X) continue;
    if ((s[0].Y + s[1].Y) / 2 != c.Y) continue;
    found = true;
    EXPECT_GT(s[0].X, c.X);
    EXPECT_LE(s[0].Y, c.Y);
    // The longest arrow spans A / 1414 x 1000 pixels each way along x.
    EXPECT_NEAR(s[0].X - c.X, 60.0 * 1000 / 1414, 1.0);
    bool head = false;
    for (const FilledPolygon& p : Polygons(pic))
      head = head || (p.points.size() == 3 && p.points[0] == s[1]);
    EXPECT_TRUE(head);
  }
  EXPECT_TRUE(found);

  struct Case {
    const char* name;
    Real head;
    std::int32_t radius;
  };
  for (const Case& k : std::vector<Case>{{"head 3", 3, 3}, {"head 1 is 2", 1, 2}}) {
    SCOPED_TRACE(k.name);
    BandCase flat;
    flat.f = [](Real x, Real y) { return 2 * x + 3 * y; };
    flat.zhi = 30;
    flat.dz = 5;
    flat.arrows = 5;
    flat.head = k.head;
    flat.with_bands = 0;
    MultiplePlotRec p = BandPlot(flat);
    const std::vector<ArrowMark> circles = Arrows(Draw(p));
    ASSERT_EQ(circles.size(), 2u);
    for (const ArrowMark& m : circles) EXPECT_EQ(m.radius, k.radius);
  }
}

TEST_F(ContourPlotTest, ArrowsWithBandsAndLegend) {
  BandCase band;
  band.arrows = 3;
  band.with_bands = 1;
  MultiplePlotRec with = BandPlot(band);
  const PlotPicture pic = Draw(with);
  int coloured = 0;
  for (const FilledPolygon& p : Polygons(pic))
    if (p.colour != kWhite && p.colour != kBlack) ++coloured;
  EXPECT_GT(coloured, 7) << "bands and legend";
  EXPECT_FALSE(Arrows(pic).empty());
  // Arrows alone: no band and no legend.
  band.with_bands = 0;
  MultiplePlotRec alone = BandPlot(band);
  const PlotPicture bare = Draw(alone);
  for (const FilledPolygon& p : Polygons(bare))
    EXPECT_TRUE(p.colour == kWhite || p.colour == kBlack);
  EXPECT_FALSE(Arrows(bare).empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
