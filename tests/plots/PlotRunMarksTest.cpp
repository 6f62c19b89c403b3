// PlotRunMarksTest.cpp - the run of a table calculation marked on the hot
// lines of the shown plot.
#include "plots/output/PlotRunMarks.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks what UpdateAnimate marks on the shown plot for a given run. SetUp lays out a plot with
// known pixel edges and fills the global hooks: one counts refreshes, the other draws the marks
// into a canvas and keeps its items. A test adds its lines, calls UpdateAnimate, then reads the
// counters and Dots(). The hooks hold a pointer to this fixture, so TearDown must empty them
// before the fixture goes away.
class PlotRunMarksTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlotHooks() = {};
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    PlotFormRec& form = PlotFormState();
    form.TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    // Pixel y grows downwards, so V0 = 450 is the lower edge and VMax = 50 the upper one; larger Y
    // values get smaller pixel values.
    form.Shown.H0 = 100;
    form.Shown.HMax = 600;
    form.Shown.V0 = 450;
    form.Shown.VMax = 50;
    form.Shown.PlotWInfo.PlotClipRect = RectToSmallRect({100, 50, 600, 450});
    plot_ = &r;
    PlotHooks().CheckHotWire = [this](bool force) {
      EXPECT_FALSE(force);
      ++refreshes_;
    };
    PlotHooks().ShowRunMarks = [this](std::int32_t run) {
      PlotCanvas canvas(metrics_);
      PlotOutputContext out = ScreenPlotOutput(SettingsState().FormatInfo);
      marks_ = DrawRunMarks(canvas, out, PlotFormState(), run, 0);
      items_ = canvas.TakeItems();
    };
  }
  void TearDown() override {
    PlotHooks() = {};
    // Cleared here too, since a test that stops halfway would leave the global flag set for the
    // next one.
    WindowLinks().PrintingActive = false;
  }

  // A line of `n` points (k, k) for k = 0, 1, ... on axes from 0 to 19.
  void AddLine(int n, bool hot, Real x_shift = 0.0L) {
    auto line = std::make_unique<PlotInfoRec>();
    line->HotWire = hot;
    line->NPts = n;
    line->XScale = 1;
    line->YScale = 1;
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 19, 19};
    for (int k = 0; k < n; ++k) {
      line->XYData[1].push_back(k + x_shift);
      line->XYData[2].push_back(k);
    }
    plot_->PlotInfoList.push_back(std::move(line));
  }

  // The ellipses drawn, by their centres.
  std::vector<Point32> Dots() const {
    std::vector<Point32> dots;
    for (const DisplayItem& i : items_) {
      if (i.Kind != DisplayItemKind::Ellipse) continue;
      // Whole-number division drops half pixels, so the centres are compared with a tolerance of
      // 1.
      dots.push_back({(i.Box.Left + i.Box.Right) / 2,
                      (i.Box.Top + i.Box.Bottom) / 2});
    }
    return dots;
  }

  FixedWidthPlotTextMetrics metrics_;
  MultiplePlotRec* plot_ = nullptr;
  int refreshes_ = 0;
  // -1 tells that the draw hook has not run, as the hook overwrites it with the result of
  // DrawRunMarks.
  int marks_ = -1;
  std::vector<DisplayItem> items_;
};

TEST_F(PlotRunMarksTest, TheRunsPointOfEachLongEnoughHotLine) {
  // Run 12 needs at least 12 points, so this line of 10 gets no mark.
  AddLine(10, /*hot=*/true);
  AddLine(20, /*hot=*/true);
  AddLine(20, /*hot=*/false);
  AddLine(20, /*hot=*/true, /*x_shift=*/30.0L);  // past the X axis's end
  UpdateAnimate(12);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(marks_, 1);
  // Point 12 is (11, 11): x = 100 + 500 * 11/19 = 389.47, y = 450 -
  // 400 * 11/19 = 218.42, each rounded.
  const std::vector<Point32> dots = Dots();
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_NEAR(dots[0].X, 389, 1);
  EXPECT_NEAR(dots[0].Y, 218, 1);
  // Symbol 99 is a filled red dot.
  bool red_brush = false;
  for (const DisplayItem& i : items_)
    if (i.Kind == DisplayItemKind::Brush && i.Colour == RGBColour{255, 0, 0})
      red_brush = true;
  EXPECT_TRUE(red_brush);
}

TEST_F(PlotRunMarksTest, NothingWhilePrintingOrWithoutAWindow) {
  AddLine(20, /*hot=*/true);
  WindowLinks().PrintingActive = true;
  UpdateAnimate(5);
  EXPECT_EQ(refreshes_, 0);
  EXPECT_EQ(marks_, -1);
  // Lifted first, or the flag alone would explain the missing refresh and the empty hook would go
  // untested.
  WindowLinks().PrintingActive = false;
  PlotHooks().ShowRunMarks = nullptr;
  UpdateAnimate(5);
  EXPECT_EQ(refreshes_, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
