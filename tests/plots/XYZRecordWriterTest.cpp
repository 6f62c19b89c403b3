// XYZRecordWriterTest.cpp - the band and 3-D records as the X-Y-Z set-up
// writes them. Elements are read straight from the arrays, counted from 1
// as the set-up's layout lists them (element e at index e - 1), and also
// through the accessor's entries counted from 0; a band record of z = x
// drawn by the band renderer.
#include "plots/xyz/XYZRecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CoreFixture.h"
#include "PlotDrawing.h"
#include "plots/Plot3DFixture.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/ContourPlot.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {
namespace KYV_TEST_UID {

// Element `e` (from 1) of array 1 (X) or 2 (Y).
Real El(const PlotInfoRec& line, int array, std::size_t e) {
  return line.XYData[array].at(e - 1);
}

// Z(i, j) = 1000 + 100 i + j, every node told apart.
XYZGrid NumberedGrid(std::int32_t n) {
  XYZGrid g;
  g.NX = n;
  for (std::int32_t i = 0; i <= n; ++i)
    for (std::int32_t j = 0; j <= n; ++j) g.Z.push_back(1000 + 100 * i + j);
  return g;
}

PlotInfoRec LineOver(Real xlo, Real xhi, Real ylo, Real yhi) {
  PlotInfoRec line;
  line.MinV = {0, xlo, ylo};
  line.MaxV = {0, xhi, yhi};
  return line;
}

class XYZRecordWriter : public CoreTest {};

TEST_F(XYZRecordWriter, NewBandRecordAtTheDefaultResolution) {
  const XYZGrid grid = NumberedGrid(57);
  for (const bool gradient : {true, false}) {
    SCOPED_TRACE(gradient ? "Gradient Plot" : "Color Bands");
    PlotInfoRec line = LineOver(-2, 8, 3, 4);
    StoreBandedGrid(grid, line, {0.5L, 4.5L, 0.25L}, {11, 12, 13, 14},
                    gradient, /*existing=*/nullptr);
    ASSERT_EQ(line.NPts, 3367);  // 58 x 58 + 3
    ASSERT_EQ(line.XYData[1].size(), 3367u);
    ASSERT_EQ(line.XYData[2].size(), 3367u);
    EXPECT_EQ(El(line, 1, 1), 57);
    EXPECT_EQ(El(line, 1, 2), -2);
    EXPECT_EQ(El(line, 1, 3), 8);
    EXPECT_EQ(El(line, 2, 1), 57);
    EXPECT_EQ(El(line, 2, 2), 3);
    EXPECT_EQ(El(line, 2, 3), 4);
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{
             {0, 0}, {0, 57}, {1, 0}, {20, 33}, {57, 57}}) {
      const Real z = 1000 + 100 * i + j;
      EXPECT_EQ(El(line, 1, static_cast<std::size_t>(4 + 58 * i + j)), z);
      EXPECT_EQ(XYZEntry(line, XYZArray::X, BandNodeEntry(i, j, 57)), z);
    }
    const std::vector<Real> y4to16 = {0.5L, 4.5L, 0.25L, 1, 11, 12, 13,
                                      14, gradient ? 5.0L : -5.0L, 10, 60, 3,
                                      1};
    for (std::size_t e = 4; e <= 16; ++e)
      EXPECT_EQ(El(line, 2, e), y4to16[e - 4]) << "Y element " << e;
    // The records the band renderer reads back.
    const auto band = ReadBandRecord(line);
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->NX, 57);
    EXPECT_EQ(band->Z(20, 33), 1000 + 2000 + 33);
  }
}

TEST_F(XYZRecordWriter, UpdateKeepsBandSettingsAndSetsTheArrowSign) {
  struct Case {
    const char* name;
    Real kept_arrows;
    bool gradient;
    Real arrows;
  };
  const std::vector<Case> cases = {
      {"bands to gradient", -8, true, 8},
      {"gradient to bands", 8, false, -8},
      {"gradient stays", 7, true, 7},
      {"bands stay", -7, false, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotInfoRec existing = LineOver(0, 1, 0, 1);
    StoreBandedGrid(NumberedGrid(4), existing, {0, 1, 0.5L}, {1, 2, 3, 4},
                    false, nullptr);
    existing.XYData[2][7 - 1] = -1;  // grey
    existing.XYData[2][12 - 1] = c.kept_arrows;
    existing.XYData[2][13 - 1] = 11;
    existing.XYData[2][14 - 1] = 70;
    existing.XYData[2][15 - 1] = 4;
    existing.XYData[2][16 - 1] = 0;
    PlotInfoRec line = LineOver(0, 2, 0, 2);
    StoreBandedGrid(NumberedGrid(50), line, {0, 2, 0.2L}, {1, 2, 3, 4},
                    c.gradient, &existing);
    EXPECT_EQ(El(line, 2, 7), -1);
    EXPECT_EQ(El(line, 2, 12), c.arrows);
    EXPECT_EQ(El(line, 2, 13), 11);
    EXPECT_EQ(El(line, 2, 14), 70);
    EXPECT_EQ(El(line, 2, 15), 4);
    EXPECT_EQ(El(line, 2, 16), 0);
    EXPECT_EQ(El(existing, 2, 12), c.arrows);
  }
}

TEST_F(XYZRecordWriter, SetupChoicesFollowTheMark) {
  PlotInfoRec line = LineOver(0, 1, 0, 1);
  StoreBandedGrid(NumberedGrid(50), line, {0, 1, 0.1L}, {1, 2, 3, 4}, false,
                  nullptr);
  StoreBandSetupChoices(line, {2, 5, 6, 7});
  EXPECT_EQ(El(line, 2, 21), 999);
  EXPECT_EQ(El(line, 2, 22), 2);
  EXPECT_EQ(El(line, 2, 25), 7);
}

// The header both 3-D records share, elements 2 to 20.
void Expect3DHeader(const PlotInfoRec& line) {
  const std::vector<std::pair<Real, Real>> header = {
      {-2, 3},          // 2: MinV
      {8, 4},           // 3: MaxV
      {0.5L, 4.5L},     // 4: Z minimum and maximum
      {1, 0.25L},       // 5: labels shown, interval
      {3, 1},  {4, 1},  {8, 1},    // 6-8: camera, height-field scale
      {-1, -1}, {1, 1},            // 9-10: sampling ranges
      {0.125L, 0.875L},            // 11: colour range
  };
  for (std::size_t e = 2; e <= 11; ++e) {
    EXPECT_EQ(El(line, 1, e), header[e - 2].first) << "X element " << e;
    EXPECT_EQ(El(line, 2, e), header[e - 2].second) << "Y element " << e;
  }
  for (std::size_t e = 12; e <= 20; ++e) {
    EXPECT_EQ(El(line, 1, e), 0) << e;
    EXPECT_EQ(El(line, 2, e), 0) << e;
  }
}

Plot3DSetup TestSetup(bool colour_is_z) {
  Plot3DSetup s;
  s.Levels = {0.5L, 4.5L, 0.25L};
  s.LabelContours = true;
  s.ColourMin = 0.125L;
  s.ColourMax = 0.875L;
  s.ColourIsZ = colour_is_z;
  return s;
}

TEST_F(XYZRecordWriter, SurfaceHoldsNormalisedZAndItsColour) {
  // Z(i, j) = 0.5 + 4 (i + j) / 10 on 5 intervals: normalised (i + j) / 10.
  XYZGrid grid;
  grid.NX = 5;
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j) {
      grid.Z.push_back(0.5L + 0.4L * (i + j));
      grid.Colour.push_back(0.3L + 0.01L * i);
    }
  struct Case {
    const char* name;
    bool colour_is_z;
    bool colour_grid;
  };
  const std::vector<Case> cases = {
      {"colour variable of its own", false, true},
      {"colour variable is Z", true, true},
      {"no colour grid", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XYZGrid g = grid;
    if (!c.colour_grid) g.Colour.clear();
    PlotInfoRec line = LineOver(-2, 8, 3, 4);
    Build3DSurface(g, line, TestSetup(c.colour_is_z));
    ASSERT_EQ(line.NPts, 36 + 20);
    EXPECT_EQ(line.YScale, 1);
    EXPECT_EQ(El(line, 1, 1), 5);
    EXPECT_EQ(El(line, 2, 1), 5);
    Expect3DHeader(line);
    for (int i = 0; i <= 5; ++i)
      for (int j = 0; j <= 5; ++j) {
        const std::size_t k = static_cast<std::size_t>(21 + i * 6 + j);
        const Real height = (i + j) / 10.0L;
        EXPECT_NEAR(El(line, 1, k), height, 1e-18L) << i << " " << j;
        const Real colour =
            c.colour_is_z || !c.colour_grid ? El(line, 1, k) : 0.3L + 0.01L * i;
        EXPECT_EQ(El(line, 2, k), colour) << i << " " << j;
      }
  }
}

TEST_F(XYZRecordWriter, PointsInsideTheRangesScaledToPlusMinusOne) {
  // Ranges x 0..10, y -4..4, z 100..200; bounds are inside.
  const PointRanges r{0, 10, -4, 4, 100, 200};
  const std::vector<Real> x = {5, 10, 11, 0, 2.5L, -1};
  const std::vector<Real> y = {0, 4, 0, -4, 2, 0};
  const std::vector<Real> z = {150, 200, 150, 100, 250, 150};
  PlotInfoRec line = LineOver(-2, 8, 3, 4);
  ASSERT_EQ(Build3DPoints(x, y, z, r, line, TestSetup(true)), 3);
  ASSERT_EQ(line.NPts, 26);
  EXPECT_EQ(line.YScale, 2);
  EXPECT_EQ(El(line, 1, 1), 2);
  EXPECT_EQ(El(line, 2, 1), 2);
  Expect3DHeader(line);
  // Kept: samples 1, 2 and 4 (x 11, z 250 and x -1 lie outside).
  const std::vector<std::array<Real, 3>> kept = {
      {0, 0, 0}, {1, 1, 1}, {-1, -1, -1}};
  for (std::size_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(El(line, 1, 20 + k), kept[k - 1][0]) << k;
    EXPECT_EQ(El(line, 2, 20 + k), kept[k - 1][1]) << k;
    EXPECT_EQ(El(line, 1, 23 + k), kept[k - 1][2]) << k;
  }

  PlotInfoRec none = LineOver(-2, 8, 3, 4);
  EXPECT_EQ(Build3DPoints(std::vector<Real>{20}, std::vector<Real>{0},
                          std::vector<Real>{150}, r, none, TestSetup(true)),
            0);
  EXPECT_EQ(none.NPts, 20);
}

TEST_F(XYZRecordWriter, Preset3DView) {
  MultiplePlotRec plot;
  plot.PlotWInfo.BandedLegend = true;
  plot.PlotWInfo.View3D.GridLines = 9;
  Preset3DView(plot);
  const PlotWInfoRec& w = plot.PlotWInfo;
  EXPECT_FALSE(w.BandedLegend);
  // The grid planes, axis labels, perspective, axes shown, surface grid
  // lines (left as they were), colour.
  EXPECT_EQ(View3DFlags(w.View3D),
            (std::array<std::uint8_t, 8>{1, 1, 1, 0, 0, 1, 9, 1}));
  EXPECT_EQ(View3DBars(w.View3D),
            (std::array<std::int32_t, 6>{-500, -500, -500, 150, 50, 500}));
}

// z = x gridded and written as a new band record, then drawn: the bands'
// colours run from blue at the left to red at the right.
TEST_F(XYZRecordWriter, BandsOfAGriddedPlaneRunBlueToRed) {
  std::vector<Real> xs, ys, zs;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 4; ++j) {
      xs.push_back(i);
      ys.push_back(j);
      zs.push_back(i);
    }
  GridInput in;
  in.X = xs;
  in.Y = ys;
  in.Z = zs;
  in.XMin = 0;
  in.XMax = 10;
  in.YMin = 0;
  in.YMax = 4;
  in.NGridX = 50;
  XYZGrid grid;
  ASSERT_EQ(GridByLocalBiquadratic(in, grid), GridStatus::kDone);

  MultiplePlotRec plot = TestPlot();
  PlotInfoRec& line = AddLine(plot, 0, 10, 0, 4);
  line.PlotType = PlotTypeInd::BandedPlot;
  StoreBandedGrid(grid, line, {0, 10, 2}, {1, 2, 3, 3}, false, nullptr);
  const PlotPicture pic = Draw(plot);
  // Band of each rainbow colour of 5 inner bands (0 below 0 .. 6 above 10).
  const PlotOutputContext out;
  const auto band_of = [&out](RGBColour c) {
    for (std::int32_t b = 0; b <= 6; ++b)
      if (BandColour(b, 5, 1, out) == c) return b;
    return -1;
  };
  std::vector<std::pair<Real, std::int32_t>> by_x;  // mean x pixel, band
  RGBColour brush{};
  for (const DisplayItem& item : pic.Items()) {
    if (item.Kind == DisplayItemKind::Brush) brush = item.Colour;
    if (item.Kind != DisplayItemKind::Polygon) continue;
    const std::int32_t b = band_of(brush);
    if (b < 1 || b > 5) continue;  // frame and legend fills
    Real sum = 0;
    for (const Point32& p : item.Points) sum += p.X;
    by_x.push_back({sum / item.Points.size(), b});
  }
  ASSERT_GT(by_x.size(), 5u);
  std::sort(by_x.begin(), by_x.end());
  EXPECT_EQ(by_x.front().second, 1);
  EXPECT_EQ(by_x.back().second, 5);
  EXPECT_TRUE(std::is_sorted(by_x.begin(), by_x.end(),
                             [](const auto& a, const auto& b) {
                               return a.second < b.second;
                             }));
  EXPECT_EQ(BandColour(1, 5, 1, out), (RGBColour{0, 153, 102}));  // blue-green
  EXPECT_EQ(BandColour(5, 5, 1, out), (RGBColour{255, 0, 0}));    // red
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
