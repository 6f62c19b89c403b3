// Plot3DViewTest.cpp - the 3-D plot view without its widgets: surface
// heights and colours from a hand-built grid record, the point sets, the
// colour key, the panel's handlers, the view's state kept in its plot, and
// the renderer's pixels probed where the camera puts them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "plots/Plot3DFixture.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/PlotWindow.h"
#include "plots/view3d/Scene3D.h"
#include "plots/xyz/XYZRecordWriter.h"

namespace kyv {
namespace KYV_TEST_UID {

using Px = std::array<std::uint8_t, 4>;
constexpr Px kWhite{255, 255, 255, 255};
constexpr Px kRed{255, 0, 0, 255};

class Plot3DViewTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
  }
  // Hooks set by a test read its locals: they go with the test.
  void TearDown() override { PlotHooks() = {}; }
  // A plot whose first line is `line`, shown.
  MultiplePlotRec& ShowPlot(std::unique_ptr<PlotInfoRec> line) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    r.PlotInfoList.push_back(std::move(line));
    Show(static_cast<int>(PlotFormState().PlotList.size()) - 1);
    return r;
  }
  static void Show(int tab) {
    PlotFormState().TabIndex = tab;
    PlotTabControlChange(PlotFormState());
  }
  static Plot3DPanelModel& Panel() { return Panel3DState(PlotFormState()); }
};

// The picture with nothing but the surface.
void SurfaceOnly(Scene3D& s) {
  for (LineGrid3D& g : s.Grids) g.Visible = false;
  s.Field.ShowAxes = false;
  s.Field.XGridLines = false;
  s.Field.YGridLines = false;
}

TEST_F(Plot3DViewTest, SurfaceHeightAndColourTakeTheNearestNode) {
  // Node values z = i/4 and colour 1 - j/4 on a 4 x 4 grid.
  auto surface = Make3DSurfaceLine(4, [](int i, int) { return i / 4.0L; },
                             [](int, int j) { return 1.0L - j / 4.0L; });
  auto points = Make3DPointsLine(3, 1);
  const TrackBar3D bar{200, 1000, 500};
  const TrackBar3D doubled{200, 1000, 1000};
  struct Case {
    const char* name;
    const PlotInfoRec* line;
    CheckState3D colour;
    TrackBar3D bar;
    float x, y;
    float z;
    Colour3D rgb;
  };
  const Case cases[] = {
      {"points plot", points.get(), CheckState3D::Checked, bar, 0.3F, 0.3F, -100.0F, {0.4F, 0.4F, 0.4F}},
      // x 0.3 -> i round(0.65 x 4) = 3, y -0.3 -> j round(0.35 x 4) = 1
      {"grey", surface.get(), CheckState3D::Unchecked, bar, 0.3F, -0.3F, 0.5F, {0.75F, 0.75F, 0.75F}},
      {"grayed", surface.get(), CheckState3D::Grayed, bar, 0.3F, -0.3F, 0.5F, {0.75F, 0.0F, 0.25F}},
      // c 0.75: t 0.25 -> (1, 0.75, 0)
      {"spectrum high", surface.get(), CheckState3D::Checked, bar, 0.3F, -0.3F, 0.5F, {1.0F, 0.75F, 0.0F}},
      // the far corner (4, 4): c 0, blue
      {"spectrum low", surface.get(), CheckState3D::Checked, bar, 1.0F, 1.0F, 1.0F, {0.0F, 0.0F, 1.0F}},
      // (0, 2): c 0.5 -> t 0.5 -> (0.5, 1, 0)
      {"spectrum middle", surface.get(), CheckState3D::Checked, bar, -1.0F, 0.0F, -1.0F, {0.5F, 1.0F, 0.0F}},
      // the bar at 1000 doubles c: 0.5 -> 1, red
      {"doubled", surface.get(), CheckState3D::Checked, doubled, -1.0F, 0.0F, -1.0F, {1.0F, 0.0F, 0.0F}},
      {"doubled grey", surface.get(), CheckState3D::Unchecked, doubled, -1.0F, 0.0F, -1.0F, {1.0F, 1.0F, 1.0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = SurfaceHeight(c.line, c.colour, c.bar, c.x, c.y);
    ASSERT_TRUE(s.has_value());
    EXPECT_FLOAT_EQ(s->Z, c.z);
    EXPECT_NEAR(s->Colour.R, c.rgb.R, 1e-6);
    EXPECT_NEAR(s->Colour.G, c.rgb.G, 1e-6);
    EXPECT_NEAR(s->Colour.B, c.rgb.B, 1e-6);
  }
  EXPECT_FALSE(SurfaceHeight(nullptr, CheckState3D::Checked, bar, 0, 0).has_value());
  // Colours beyond 0..1 become bytes clamped, never wrapped.
  EXPECT_EQ(ColourByte(2.0F), 255);
  EXPECT_EQ(ColourByte(-0.5F), 0);
  EXPECT_EQ(ColourByte(0.5F), 128);
}

TEST_F(Plot3DViewTest, NodesBeyondTheArraysAreNeverRead) {
  // The counts claim 4 x 4 cells but the arrays end after the header
  // and a few nodes: samples there fall out of view.
  auto line = Make3DSurfaceLine(4, [](int, int) { return 0.5L; }, [](int, int) { return 0.5L; });
  line->NPts = 23;  // nodes (0, 0), (0, 1), (0, 2) only
  const TrackBar3D bar{200, 1000, 500};
  EXPECT_FLOAT_EQ(SurfaceHeight(line.get(), CheckState3D::Checked, bar, -1, -1)->Z, 0.0F);
  EXPECT_FLOAT_EQ(SurfaceHeight(line.get(), CheckState3D::Checked, bar, 1, 1)->Z, -100.0F);
  line->XYData[1][0] = 1e30L;  // no count at all
  EXPECT_FLOAT_EQ(SurfaceHeight(line.get(), CheckState3D::Checked, bar, -1, -1)->Z, -100.0F);
}

TEST_F(Plot3DViewTest, PointLinesFillTheirSets) {
  MultiplePlotRec& r = ShowPlot(Make3DPointsLine(10, 5));
  PlotInfoRec& first = *r.PlotInfoList[0];
  first.SymbolNo = 2;
  first.SymbolSize = 7;
  first.SymbolShowEvery = 4;
  first.LineNo = 3;
  first.ColorNo = 2;
  auto second = Make3DPointsLine(3, 2);
  second->SymbolShowEvery = 1;
  r.PlotInfoList.push_back(std::move(second));
  Plot3DPanelModel& m = Panel();
  m.ClearGLPoints();
  m.DrawGLPoints();
  // PlotNo 5 goes to the first set: points 4 and 8 of 10 and their nodes.
  const PointSet3D& set = m.Scene.Points[0];
  ASSERT_EQ(set.Positions.size(), 2u);
  EXPECT_DOUBLE_EQ(set.Positions[0].X, static_cast<float>(0.04L));
  EXPECT_DOUBLE_EQ(set.Positions[1].Z, static_cast<float>(0.16L));
  EXPECT_EQ(set.LineNodes.size(), 2u);
  EXPECT_EQ(set.PointSize, 7.0F);
  EXPECT_FALSE(set.Round);
  EXPECT_EQ(set.LineWidth, 3.0F);
  EXPECT_EQ(set.Colours[0].R, 1.0F);
  EXPECT_EQ(m.Scene.Points[1].Positions.size(), 3u);
  EXPECT_TRUE(m.Scene.Points[1].LineNodes.empty());
  // A points plot hides the colour controls and shows Modify Plot.
  EXPECT_TRUE(m.c.ModPlot3DBtnVisible);
  EXPECT_FALSE(m.c.ColourControlsVisible);
  EXPECT_FALSE(m.c.ShowLegendCB);
  EXPECT_FALSE(m.c.GridLinesCBVisible);
  m.ClearGLPoints();
  EXPECT_TRUE(m.Scene.Points[0].Positions.empty());
}

TEST_F(Plot3DViewTest, ColourKeyRunsFromRedAtTopToBlueAtBottom) {
  auto line = Make3DSurfaceLine(2, [](int, int) { return 0.0L; }, [](int, int) { return 0.0L; });
  line->XYData[1][3] = 0.0L;  // Z from 0 to 1000
  line->XYData[2][3] = 1000.0L;
  const Legend3D key = Draw3DLegend(line.get(), CheckState3D::Checked, {200, 1000, 500}, 1.0);
  ASSERT_EQ(key.Bands.size(), 11u);
  const auto top = std::min_element(key.Bands.begin(), key.Bands.end(), [](auto& a, auto& b) {
    return a.Box.Top < b.Box.Top;
  });
  const auto bottom = std::max_element(key.Bands.begin(), key.Bands.end(), [](auto& a, auto& b) {
    return a.Box.Top < b.Box.Top;
  });
  EXPECT_EQ((std::array<int, 3>{top->R, top->G, top->B}), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ((std::array<int, 3>{bottom->R, bottom->G, bottom->B}), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(top->Box.Top, 100);
  EXPECT_EQ(bottom->Box.Top, 100 + 167);
  ASSERT_EQ(key.Labels.size(), 11u);
  EXPECT_EQ(key.Labels.front().Text, "1000");
  EXPECT_EQ(key.Labels[5].Text, "500");
  EXPECT_EQ(key.Labels.back().Text, "0");
  EXPECT_EQ(key.Labels.front().Y, 102);
  EXPECT_EQ(key.Labels.front().X, 30);
  // The bar at 1000 halves the labels; grey bands with the box unchecked.
  const Legend3D halved = Draw3DLegend(line.get(), CheckState3D::Unchecked, {200, 1000, 1000}, 1.0);
  EXPECT_EQ(halved.Labels.front().Text, "500");
  EXPECT_EQ(halved.Labels[1].Text, "450");
  EXPECT_EQ(halved.Labels.back().Text, "0");
  EXPECT_EQ(halved.Bands.back().R, 229);  // the top band: ((9 x 254) div 10) + 1
  EXPECT_EQ(halved.Bands.front().R, 0);
}

TEST_F(Plot3DViewTest, PanelHandlers) {
  MultiplePlotRec& r = ShowPlot(Make3DSurfaceLine(4, [](int i, int) { return i / 4.0L; },
                                            [](int, int) { return 0.5L; }));
  Plot3DPanelModel& m = Panel();
  struct Step {
    std::int32_t position;
    float step;
  };
  for (const Step& s : {Step{100, 0.005F}, Step{60, 0.013F}, Step{0, 0.025F}}) {
    m.c.ResolutionTB.Position = s.position;
    m.ResolutionTBChange();
    EXPECT_NEAR(m.Scene.Field.XSampling.Step, s.step, 1e-7);
    EXPECT_EQ(m.Scene.Field.YSampling.Step, m.Scene.Field.XSampling.Step);
  }
  m.c.XScaleTB.Position = -10;
  m.XScaleTBChange();
  m.c.ZscaleTB.Position = 10;
  m.ZscaleTBChange();
  EXPECT_NEAR(m.Scene.Field.Scale.X, 0.1, 1e-12);
  EXPECT_NEAR(m.Scene.Field.Scale.Z, 10.0, 1e-12);
  EXPECT_NEAR(m.Scene.Texts[kZText2].Position.Y, 10.0, 1e-12);  // (-Sx, Sz, Sy + 1)
  EXPECT_NEAR(m.Scene.Texts[kZText2].Position.X, -0.1, 1e-12);

  m.c.ColorBar1.Position = 900;
  m.c.ShowLegendCB = false;
  m.ShowLegendCBClick();
  EXPECT_EQ(m.c.ColorBar1.Position, 500);
  EXPECT_EQ(r.PlotInfoList[0]->XYData[1][4], 0.0L);  // X[5]

  struct View {
    void (Plot3DPanelModel::*click)();
    Vec3 at;
  };
  const View views[] = {{&Plot3DPanelModel::FrontBtnClick, {8.6, 0, 1.008608}},
                        {&Plot3DPanelModel::SideBtnClick, {0.00029, 0, 9.608}},
                        {&Plot3DPanelModel::TopBtnClick, {0, 8.608521, 1.008608}},
                        {&Plot3DPanelModel::IsometricBtnClick, {5.54, 3.6, 6.5}}};
  for (const View& v : views) {
    (m.*v.click)();
    EXPECT_DOUBLE_EQ(m.Scene.Camera.Position.X, v.at.X);
    EXPECT_DOUBLE_EQ(m.Scene.Camera.Position.Y, v.at.Y);
    EXPECT_DOUBLE_EQ(m.Scene.Camera.Position.Z, v.at.Z);
  }
  // Isometric also moves the planes to their far sides and stores the plot.
  EXPECT_EQ(m.c.YGridPosition.Position, 500);
  EXPECT_EQ(m.Scene.Grids[0].X.Origin, -1.0F);
  EXPECT_EQ(r.PlotWInfo.View3D.YGridPosition, 500);

  m.c.FocalLengthTB.Position = 100;
  m.c.PerspectiveCB = true;
  m.PerspectiveCBClick();
  EXPECT_EQ(m.Scene.Camera.FocalLength, 100.0);
  m.ZoomKey(true);
  EXPECT_EQ(m.Scene.Camera.FocalLength, 105.0);
  m.ZoomKey(false);
  EXPECT_EQ(m.Scene.Camera.FocalLength, 100.0);
  m.c.PerspectiveCB = false;
  m.PerspectiveCBClick();
  EXPECT_EQ(m.Scene.Camera.FocalLength, 10.0);

  // Resizing keeps at least 640 pixels and scales the focal length by the
  // diagonal.
  const Resize3D narrow = m.FormCanResize(500, 400, 800, 600, true, 150);
  EXPECT_EQ(narrow.Width, 640);
  EXPECT_EQ(narrow.ViewHeight, 250);
  EXPECT_NEAR(narrow.FocalLength, 10.0 * std::sqrt((640.0 * 640 + 400 * 400) / (800.0 * 800 + 600 * 600)), 1e-12);
  EXPECT_EQ(m.FormCanResize(900, 400, 800, 600, false, 150).ViewHeight, 400);
}

TEST_F(Plot3DViewTest, GridPlanesReadOutAndTakeTypedValues) {
  auto line = Make3DSurfaceLine(10, [](int i, int j) { return (i + j) / 20.0L; },
                          [](int i, int) { return i / 10.0L; });
  line->LogLinear[1] = 1;  // X from 1 to 1000 on a log axis
  line->XYData[1][1] = 0.0L;
  line->XYData[1][2] = 3.0L;
  ShowPlot(std::move(line));
  Plot3DPanelModel& m = Panel();
  m.c.XGridPosition.Position = 0;
  m.GridPositionChange(0);
  EXPECT_EQ(m.c.XValue, "31.62");
  EXPECT_EQ(m.Scene.Grids[0].X.Origin, 0.0F);
  // Z from 100 to 300: a typed 250 puts the plane three quarters up.
  ASSERT_TRUE(m.GridValueExit(2, "250"));
  EXPECT_EQ(m.c.ZGridPosition.Position, 250);
  EXPECT_FLOAT_EQ(m.Scene.Grids[2].Z.Origin, 0.5F);
  EXPECT_EQ(m.c.ZValue, "250");
  // On the log axis a typed value goes by its logarithm.
  ASSERT_TRUE(m.GridValueExit(0, "100"));
  EXPECT_EQ(m.c.XGridPosition.Position, 167);
  EXPECT_FALSE(m.GridValueExit(1, "abc"));
  EXPECT_EQ(m.c.YGridPosition.Position, 0);

  // The read-out at the X and Y planes: node (i, j) = (5, 5) of 10 x 10.
  m.c.XGridPosition.Position = 0;
  EXPECT_EQ(m.do3DCoordinates(), "at x=31.62 and y=10,   T=200 and  P=25");

  const auto limits = m.GridLimits(0);
  EXPECT_EQ(limits.Title, "Grid limits for x (X-axis)");
  EXPECT_TRUE(m.GridLimits(2).Title.empty());
  m.ApplyGridLimits(1, 2.0L, 18.0L);  // Y 0..20: X of the XZ plane -0.8..0.8
  EXPECT_FLOAT_EQ(m.Scene.Grids[1].X.Min, -0.8F);
  EXPECT_FLOAT_EQ(m.Scene.Grids[1].X.Max, 0.8F);
}

TEST_F(Plot3DViewTest, SwitchingTabsKeepsTheViewOfEachPlot) {
  std::vector<bool> hot_wired;
  PlotHooks().CheckHotWire = [&](bool redraw) { hot_wired.push_back(redraw); };
  MultiplePlotRec& flat = *AppendNewPlot(PlotFormState());
  flat.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  MultiplePlotRec& r = ShowPlot(Make3DSurfaceLine(4, [](int, int) { return 0.5L; },
                                            [](int, int) { return 0.5L; }));
  EXPECT_TRUE(hot_wired.empty());  // a 3-D plot is not refreshed
  Plot3DPanelModel& m = Panel();
  Plot3DControls& c = m.c;
  c.XGridCB = false;
  c.YGridCB = true;
  c.ZGridCB = false;
  c.XGridLinesCB = true;
  c.AxisScalesCB = false;
  c.AxisNamesCB = true;
  c.PerspectiveCB = true;
  c.ShowAxesCB = CheckState3D::Grayed;
  c.YGridLinesCB = false;
  c.ColorCB = CheckState3D::Grayed;
  c.XGridPosition.Position = -120;
  c.YGridPosition.Position = 40;
  c.ZGridPosition.Position = 333;
  c.FocalLengthTB.Position = 240;
  c.ResolutionTB.Position = 80;
  c.ColorBar1.Position = 700;
  m.Scene.Camera.Position = {1.5, 2.5, -3.5};
  m.Scene.Field.Scale = {0.5, 2.0, 4.0};
  m.Scene.Field.XSampling.Min = -0.5F;
  m.Scene.Field.YSampling.Max = 0.75F;
  m.ViewWidth = 700;
  m.ViewHeight = 420;
  StoreShownPlot(PlotFormState(), 2);
  EXPECT_EQ(View3DFlags(r.PlotWInfo.View3D),
            (std::array<std::uint8_t, 8>{0, 1, 0, 2, 1, 2, 1, 2}));
  EXPECT_EQ(View3DBars(r.PlotWInfo.View3D),
            (std::array<std::int32_t, 6>{-120, 40, 333, 240, 80, 700}));
  EXPECT_EQ(r.PlotWInfo.PlotClipRect, (SmallRect{0, 0, 700, 420}));
  EXPECT_EQ(r.PlotInfoList[0]->XYData[1][5], static_cast<Real>(1.5));  // X[6]

  Show(0);
  EXPECT_EQ(hot_wired.size(), 1u);
  EXPECT_EQ(m.Plot, nullptr);
  Show(1);
  EXPECT_EQ(hot_wired.size(), 1u);
  EXPECT_EQ(m.Plot, &r);
  EXPECT_FALSE(c.XGridCB);
  EXPECT_TRUE(c.YGridCB);
  EXPECT_FALSE(c.ZGridCB);
  EXPECT_FALSE(c.AxisScalesCB);
  EXPECT_TRUE(c.AxisNamesCB);
  EXPECT_TRUE(c.PerspectiveCB);
  EXPECT_EQ(c.ShowAxesCB, CheckState3D::Grayed);
  EXPECT_TRUE(c.XGridLinesCB);
  EXPECT_FALSE(c.YGridLinesCB);
  EXPECT_EQ(c.ColorCB, CheckState3D::Grayed);
  EXPECT_EQ(c.XGridPosition.Position, -120);
  EXPECT_EQ(c.ZGridPosition.Position, 333);
  EXPECT_EQ(c.ColorBar1.Position, 700);
  EXPECT_FLOAT_EQ(m.Scene.Field.XSampling.Step, 0.009F);
  EXPECT_EQ(m.Scene.Camera.FocalLength, 240.0);
  EXPECT_EQ(m.Scene.Camera.Position.Z, -3.5);
  EXPECT_EQ(m.Scene.Field.Scale.Y, 2.0);
  EXPECT_EQ(m.Scene.Field.XSampling.Min, -0.5F);
  EXPECT_EQ(m.Scene.Field.YSampling.Max, 0.75F);
  EXPECT_FALSE(m.Scene.Grids[0].Visible);
  EXPECT_FLOAT_EQ(m.Scene.Grids[2].Z.Origin, 0.666F);
  // The X plane stands where its bar says, as the Y and Z planes do.
  EXPECT_FLOAT_EQ(m.Scene.Grids[0].X.Origin, -0.24F);
  EXPECT_FLOAT_EQ(m.Scene.Grids[1].Y.Origin, 0.08F);
  EXPECT_TRUE(m.Scene.Field.ShowAxes);
  EXPECT_FALSE(m.Scene.Camera.ShowLegend);
  EXPECT_EQ(m.ViewWidth, 700);
  EXPECT_EQ(m.ViewHeight, 420);
  EXPECT_TRUE(m.Scene.Texts[kXText1].Text.empty());
  EXPECT_EQ(m.Scene.Texts[kZName].Text, "T");
}

// Pixel (x, y) or one of its eight neighbours is `colour`.
bool Near(const RenderBuffer3D& b, double x, double y, const Px& colour) {
  const int cx = static_cast<int>(std::floor(x));
  const int cy = static_cast<int>(std::floor(y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (b.Pixel(cx + dx, cy + dy) == colour) return true;
  return false;
}

TEST_F(Plot3DViewTest, CornersLandWhereTheCameraPutsThem) {
  Scene3D s;
  SurfaceOnly(s);
  s.Camera.Position = {8.6, 0, 1.008608};  // Front, orthogonal, focal 10
  PointSet3D& set = s.Points[0];
  for (int k = 0; k < 8; ++k) {
    set.Positions.push_back({k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0});
    set.Colours.push_back({1.0F, 0.0F, 0.0F});
  }
  RenderBuffer3D b;
  s.Render(b, 600, 500);
  // Seen from the front the surface's y runs to the right and its z up:
  // 100 pixels a unit about the picture's centre (focal 10 x 15 pixels on
  // a picture of 750, here 500 high; x shifts 0.001 a unit).
  for (const Vec3& p : set.Positions) {
    const Projection3D at = s.Project(s.FieldToScene(p), 600, 500);
    EXPECT_NEAR(at.X, 300 + 100 * (p.Y + 0.001 * p.X), 0.01);
    EXPECT_NEAR(at.Y, 250 - 100 * p.Z, 0.01);
    EXPECT_EQ(b.Pixel(static_cast<int>(at.X), static_cast<int>(at.Y)), kRed);
  }
  EXPECT_EQ(b.Pixel(300, 250), kWhite);
  // Perspective: the near corners stand farther out than the far ones.
  s.Camera.Perspective = true;
  s.Camera.FocalLength = 100;
  const double near_x = s.Project(s.FieldToScene({1, 1, 1}), 600, 500).X;
  const double far_x = s.Project(s.FieldToScene({-1, 1, 1}), 600, 500).X;
  EXPECT_GT(near_x, far_x);
}

// A new plot's view (the set-up's focal length and camera, then the
// Isometric button) shows the whole scene, the surface's cube and the grid
// planes on its faces, in a window of the usual size and maximised on a
// 1400 x 900 screen: nothing runs under the panel below the view.
TEST_F(Plot3DViewTest, NewPlotsSceneFitsTheViewsHeight) {
  MultiplePlotRec& r = ShowPlot(Make3DSurfaceLine(
      4, [](int i, int) { return i / 4.0L; }, [](int, int) { return 0.5L; }));
  Preset3DView(r);
  Show(static_cast<int>(PlotFormState().PlotList.size()) - 1);
  Plot3DPanelModel& m = Panel();
  ASSERT_EQ(m.c.FocalLengthTB.Position, 150);
  struct Size {
    const char* name;
    int width, height;  // [px] of the view
  };
  const Size sizes[] = {{"window", 752, 324}, {"maximised", 1400, 638}, {"tall", 500, 700}};
  for (const bool isometric : {false, true}) {
    if (isometric) m.IsometricBtnClick();
    for (const Size& v : sizes) {
      SCOPED_TRACE(std::string(v.name) + (isometric ? ", isometric" : ", new"));
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner{k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0};
        const Projection3D at = m.Scene.Project(m.Scene.FieldToScene(corner), v.width, v.height);
        EXPECT_GE(at.Y, 0.0) << k;
        EXPECT_LT(at.Y, v.height) << k;
        EXPECT_GE(at.X, 0.0) << k;
        EXPECT_LT(at.X, v.width) << k;
      }
    }
  }
}

// Seen along an axis, labels of different corners fall on one place; one
// of each such pair is left out, so none lies over another ("1800" printed
// over "1200"). The isometric view keeps all six values.
TEST_F(Plot3DViewTest, StandardViewsPrintNoLabelOverAnother) {
  ShowPlot(Make3DSurfaceLine(4, [](int i, int) { return i / 4.0L; },
                             [](int, int) { return 0.5L; }));
  Plot3DPanelModel& m = Panel();
  m.c.AxisScalesCB = true;
  m.AxisScalesCBClick();
  struct View {
    const char* name;
    void (Plot3DPanelModel::*press)();
  };
  const View views[] = {{"front", &Plot3DPanelModel::FrontBtnClick},
                        {"top", &Plot3DPanelModel::TopBtnClick},
                        {"isometric", &Plot3DPanelModel::IsometricBtnClick}};
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    (m.*v.press)();
    // 150 pixels a unit, as on a maximised window.
    const std::vector<ProjectedText3D> texts = m.Scene.ProjectedTexts(1000, 750);
    // Boxes of the horizontal texts, characters half their height wide.
    const auto box = [](const ProjectedText3D& t) {
      const double w = 0.5 * t.Height * static_cast<double>(t.Text.size());
      double left = t.X, top = t.Y;
      if (t.Align == TextAlign3D::Centre) left -= w / 2;
      if (t.Align == TextAlign3D::Right) left -= w;
      if (t.Layout == TextLayout3D::Centre) top -= t.Height / 2;
      if (t.Layout == TextLayout3D::Bottom) top -= t.Height;
      return std::array<double, 4>{left, top, left + w, top + t.Height};
    };
    std::size_t values = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      values += texts[i].Text.find_first_of("0123456789") != std::string::npos;
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        if (texts[i].Rolled || texts[j].Rolled) continue;
        const auto a = box(texts[i]);
        const auto b = box(texts[j]);
        EXPECT_FALSE(a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3])
            << texts[i].Text << " and " << texts[j].Text;
      }
    }
    if (std::string(v.name) == "isometric") {
      EXPECT_EQ(values, 6u);
    }
  }
}

TEST_F(Plot3DViewTest, SurfaceSeenFromTheTop) {
  // Flat: one colour; z = x: blue at the left to red at the right.
  struct Case {
    const char* name;
    bool tilted;
  };
  for (const Case& c : {Case{"flat", false}, Case{"z = x", true}}) {
    SCOPED_TRACE(c.name);
    const bool tilted = c.tilted;
    auto line = Make3DSurfaceLine(
        20, [tilted](int i, int) { return tilted ? i / 20.0L : 0.5L; },
        [tilted](int i, int) { return tilted ? i / 20.0L : 0.5L; });
    auto m = std::make_unique<Plot3DPanelModel>();
    MultiplePlotRec plot;
    plot.PlotInfoList.push_back(std::move(line));
    m->Plot = &plot;
    SurfaceOnly(m->Scene);
    m->TopBtnClick();
    m->Scene.Camera.FocalLength = 18.75;  // 150 pixels a unit on 400 x 400
    RenderBuffer3D b;
    m->Scene.Render(b, 400, 400);
    EXPECT_EQ(b.Pixel(2, 2), kWhite);
    std::vector<Px> row;
    for (int x = 0; x < 400; ++x)
      if (b.Pixel(x, 200) != kWhite) row.push_back(b.Pixel(x, 200));
    ASSERT_GT(row.size(), 280u);  // 300 pixels across less the sampling's edge
    if (!tilted) {
      for (const Px& p : row) EXPECT_EQ(p, (Px{128, 255, 0, 255}));
      for (int y = 60; y < 340; y += 7)
        for (int x = 60; x < 340; x += 7) ASSERT_EQ(b.Pixel(x, y), row.front());
      continue;
    }
    EXPECT_EQ(row.front()[0], 0);  // blue, a little green from the next node
    EXPECT_GE(row.front()[2], 240);
    EXPECT_EQ(row.back(), (Px{255, 0, 0, 255}));
    // Red less blue never falls along the spectrum.
    for (std::size_t k = 1; k < row.size(); ++k)
      ASSERT_GE(row[k][0] - row[k][2], row[k - 1][0] - row[k - 1][2]) << k;
  }
}

TEST_F(Plot3DViewTest, GridPlaneBehindTheSurfaceIsHidden) {
  auto line = Make3DSurfaceLine(4, [](int, int) { return 0.5L; }, [](int, int) { return 0.5L; });
  MultiplePlotRec plot;
  plot.PlotInfoList.push_back(std::move(line));
  Plot3DPanelModel m;
  m.Plot = &plot;
  SurfaceOnly(m.Scene);
  m.Scene.Grids[0].Visible = true;  // the red plane of constant x
  m.Scene.Camera.Position = {8.0, 5.0, 1.0};  // above the +x side
  const auto probe = [&](float plane_x, double x, double z) {
    m.Scene.Grids[0].X.Origin = plane_x;
    RenderBuffer3D b;
    m.Scene.Render(b, 500, 500);
    const Projection3D p = m.Scene.Project(m.Scene.FieldToScene({x, 0.0, z}), 500, 500);
    return Near(b, p.X, p.Y, kRed);
  };
  EXPECT_FALSE(probe(-1.0F, -1.0, -0.5)) << "far side, under the surface";
  EXPECT_TRUE(probe(-1.0F, -1.0, 0.5)) << "far side, above the surface";
  EXPECT_TRUE(probe(1.0F, 1.0, -0.5)) << "near side, under the surface's edge";
  // Without the surface the hidden part shows.
  m.Plot = nullptr;
  EXPECT_TRUE(probe(-1.0F, -1.0, -0.5));
}

TEST_F(Plot3DViewTest, OrbitingAFullTurnReturnsTheSamePicture) {
  auto line = Make3DSurfaceLine(8, [](int i, int j) { return (i * j) / 64.0L; },
                          [](int i, int) { return i / 8.0L; });
  MultiplePlotRec plot;
  plot.PlotInfoList.push_back(std::move(line));
  Plot3DPanelModel m;
  m.Plot = &plot;
  RenderBuffer3D before, quarter, after;
  m.Scene.Render(before, 300, 200);
  m.OrbitStart(100, 100);
  EXPECT_FALSE(m.OrbitMove(100, 100));  // the first move only records
  EXPECT_TRUE(m.OrbitMove(10, 100));    // a quarter turn
  m.Scene.Render(quarter, 300, 200);
  EXPECT_NE(quarter.Rgba, before.Rgba);
  for (int k = 0; k < 3; ++k) m.Scene.Camera.MoveAroundTarget(0.0, 90.0);
  m.Scene.Render(after, 300, 200);
  EXPECT_EQ(after.Rgba, before.Rgba);
  // Pitching over the pole is refused.
  const Vec3 at = m.Scene.Camera.Position;
  m.Scene.Camera.MoveAroundTarget(120.0, 0.0);
  EXPECT_EQ(m.Scene.Camera.Position.X, at.X);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
