// RegressionPlotTest.cpp - the predicted-versus-actual plot of a linear
// regression: axis limits and tick counts, the two lines, the axis titles
// and when a Plot replaces the previous regression plot.
#include "plots/dialogs/RegressionPlot.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "plots/model/PlotList.h"
#include "tables/LinearRegression.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// Tick values are sums of a few decimal steps: within a few ulps.
constexpr Real kLimitTolerance = 1e-15L;

TEST(RegressionAxes, RoundsToTidyLimitsAndTickCounts) {
  struct AxisCase {
    const char* name;
    Real lo, hi;
    Real want_lo, want_hi;
    std::int32_t ticks;
  } cases[] = {
      {"tens", 23.5L, 61.2L, 20.0L, 65.0L, 9},
      {"hundredths", 0.013L, 0.087L, 0.01L, 0.09L, 8},
      {"already round", 0.0L, 100.0L, 0.0L, 100.0L, 5},
      {"negative", -61.2L, -23.5L, -65.0L, -20.0L, 9},
      {"one value", 42.0L, 42.0L, 42.0L, 42.0L, 5},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RegressionAxes axes = ScaleRegressionAxes(c.lo, c.hi);
    EXPECT_NEAR(axes.Lo, c.want_lo, kLimitTolerance * 100);
    EXPECT_NEAR(axes.Hi, c.want_hi, kLimitTolerance * 100);
    EXPECT_EQ(axes.Ticks, c.ticks);
  }
  // A range that is not finite keeps its limits and 5 intervals.
  const Real inf = std::numeric_limits<Real>::infinity();
  const RegressionAxes wide = ScaleRegressionAxes(-2.0L, inf);
  EXPECT_EQ(wide.Ticks, 5);
  EXPECT_EQ(wide.Lo, -2.0L);
  EXPECT_EQ(wide.Hi, inf);
}

class RegressionPlotTest : public CoreTest {
 protected:
  // Rows 1..24 of a Lookup table: x = row, y = 3 + 2x + a wiggle, so the
  // fit is not exact and the points lie off the correlation line.
  void SetUp() override {
    CoreTest::SetUp();
    MultipleTableRec& t = *AddLookupTable(24, 2);
    t.Links[0]->Title = "x";
    t.Links[1]->Title = "Flow";  // no units line
    for (int r = 0; r < 24; ++r) {
      t.Links[0]->Data[r] = r + 1;
      t.Links[1]->Data[r] = 3 + 2 * (r + 1) + (r % 2 == 0 ? 0.5L : -0.5L);
    }
    ASSERT_TRUE(fit_.FormActivate(kLookupKind));
    fit_.SetVariables(1, {0});
    fit_.PolyOrder = 1;
    fit_.MakeEqn(false);
    ASSERT_EQ(fit_.OKBtnClick(5, 20), FitOutcome::Fitted);
  }

  static PlotFormRec& Plots() { return PlotFormState(); }

  LinearRegression fit_;
  FixedWidthPlotTextMetrics metrics_;
};

TEST_F(RegressionPlotTest, PlotsFittedRowsAgainstActualValues) {
  // Each side's font and size, as the settings keep them (16-bit entries:
  // top, bottom, left, right).
  FormatInfoRec& f = SettingsState().FormatInfo;
  SetInt16Group(f.AxisFontNo, {2, 3, 4, 5});
  SetInt16Group(f.AxisSizeNo, {10, 12, 14, 16});
  ASSERT_TRUE(DoRegressionPlot(fit_, metrics_, 16));
  ASSERT_EQ(Plots().PlotList.size(), 1u);
  const MultiplePlotRec& plot = *Plots().PlotList[0];
  ASSERT_EQ(plot.PlotInfoList.size(), 2u);
  const PlotInfoRec& data = *plot.PlotInfoList[0];
  EXPECT_EQ(data.NPts, 16);
  EXPECT_EQ(data.TableNo, kRegressionDataLine);
  EXPECT_EQ(data.FirstRun, 5);
  EXPECT_EQ(data.LastRun, 20);
  ASSERT_EQ(data.XYData[1].size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const int row = 5 + i;
    const Real actual = 3 + 2 * row + (row % 2 == 1 ? 0.5L : -0.5L);
    EXPECT_EQ(data.XYData[1][i], actual) << row;
    // The wiggle moves the line by less than 0.5 anywhere in the range.
    EXPECT_NEAR(data.XYData[2][i], 3 + 2 * row, 0.5L) << row;
    EXPECT_NE(data.XYData[2][i], actual) << row;
  }
  EXPECT_EQ(data.MinV[1], data.MinV[2]);
  EXPECT_EQ(data.MaxV[1], data.MaxV[2]);
  EXPECT_LE(data.MinV[1], 13.0L);
  EXPECT_GE(data.MaxV[1], 42.5L);
  EXPECT_EQ(data.AxisName[2], "Flow (predicted)");

  const PlotInfoRec& line = *plot.PlotInfoList[1];
  EXPECT_EQ(line.TableNo, kCorrelationLine);
  EXPECT_EQ(line.NPts, 2);
  EXPECT_EQ(line.XYData[1], (std::vector<Real>{data.MinV[1], data.MaxV[2]}));
  EXPECT_EQ(line.XYData[2], line.XYData[1]);
  EXPECT_EQ(line.AxisName[1], "Line of perfect correlation");

  // A Lookup title without a units line is its own units text.
  ASSERT_EQ(plot.PlotTextList.size(), 2u);
  EXPECT_EQ(plot.PlotTextList[0]->theText, "Flow Flow");
  EXPECT_EQ(plot.PlotTextList[0]->IsAxisTitle, 1);
  EXPECT_EQ(plot.PlotTextList[1]->theText, "Flow Flow (predicted)");
  EXPECT_EQ(plot.PlotTextList[1]->IsAxisTitle, 2);
  EXPECT_EQ(plot.PlotTextList[1]->Orientation, OrientationType::Vertical);
  // The titles take the bottom and left axes' fonts, a quarter larger.
  EXPECT_EQ(plot.PlotTextList[0]->FontNo, 3);
  EXPECT_EQ(plot.PlotTextList[0]->SizeNo, 15);
  EXPECT_EQ(plot.PlotTextList[1]->FontNo, 4);
  EXPECT_EQ(plot.PlotTextList[1]->SizeNo, 17);
}

// "Plot" again replaces the regression plot while it is the last tab;
// after another plot has been added, a new tab is made.
TEST_F(RegressionPlotTest, SecondPlotReplacesOnlyTheLastTab) {
  ASSERT_TRUE(DoRegressionPlot(fit_, metrics_, 16));
  ASSERT_TRUE(DoRegressionPlot(fit_, metrics_, 16));
  EXPECT_EQ(Plots().PlotList.size(), 1u);
  EXPECT_EQ(fit_.LastPlot, 1);
  ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
  ASSERT_TRUE(DoRegressionPlot(fit_, metrics_, 16));
  EXPECT_EQ(Plots().PlotList.size(), 3u);
  EXPECT_EQ(fit_.LastPlot, 3);
  EXPECT_EQ(Plots().PlotList[0]->PlotInfoList.size(), 2u);
  EXPECT_EQ(Plots().TabIndex, 2);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
