// PropPlotAxisScaleTest.cpp - the axis scaling of property plots on
// hand-worked ranges: the tightening of a linear axis, decades with
// halves and fifths, the tick-number style of large spans, the
// psychrometric chart's first line and temperature axis, and that the
// result reaches every line.
#include "plots/propplot/PropPlotAxisScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Limits are sums of a few exact decimals: a few ulps of Real apart.
constexpr Real kLimitTol = 1e-15L;

class PropPlotAxisScaleTest : public CoreTest {
 protected:
  // A plot whose lines hold these x values (y 1, 2, ...).
  static MultiplePlotRec MakePlot(const std::vector<std::vector<Real>>& xs,
                                  bool log) {
    MultiplePlotRec plot;
    plot.PlotWInfo.PlotWindowBackgroundColor = 7;
    for (const auto& x : xs) {
      auto line = std::make_unique<PlotInfoRec>();
      line->NPts = static_cast<std::int32_t>(x.size());
      line->XYData[1] = x;
      line->XYData[2].assign(x.size(), 1.0L);
      line->LogLinear[1] = log ? 1 : 0;
      line->MajorTicks[1] = 5;
      line->XScale = 2;
      line->ContourVarNo = 4;
      plot.PlotInfoList.push_back(std::move(line));
    }
    return plot;
  }
};

TEST_F(PropPlotAxisScaleTest, ScalesAnAxisOfEveryLine) {
  struct Case {
    const char* name;
    std::vector<std::vector<Real>> xs;
    bool log;
    Real min, max;
    std::int32_t ticks;
    std::int32_t digits;
    std::uint8_t style;
  };
  const Case cases[] = {
      // Step 1 gives 0..1 in 5; tested as 10, the minimum rises by tenths
      // while the data allow: 0.3..1.0 in 7 of 0.1.
      {"tightened linear axis", {{0.37L, 0.6L}, {0.5L, 0.93L}}, false, 0.3L,
       1.0L, 7, 2, 1},
      // 10^5 steps: 0..3e5 in 6; |E| = 5 shows FloatDecimal, 1 digit in SI
      // with J.
      {"large span", {{0.0L, 300000.0L}}, false, 0.0L, 300000.0L, 6, 1, 0},
      // Decade 0.1 raised to 0.5; 1e5 cut to half of it.
      {"decades with fifths and halves", {{0.6L, 100.0L}, {22064.0L}}, true,
       0.5L, 50000.0L, 5, 0, 0},
      // Steps of 1 give 0..11 in 5, tightened to 10 intervals of 1.1 (the
      // s axis of a T-s chart): widened to 0..12 in steps of 2.
      {"interval 1.1 made nice", {{0.3L, 10.2L}}, false, 0.0L, 12.0L, 6, 1,
       1},
      // From just below 0: -1..10 in 10 intervals of 1.1, widened to -2..10
      // in steps of 2.
      {"interval 1.1 below 0 made nice", {{-0.0005L, 9.5L}}, false, -2.0L,
       10.0L, 6, 1, 1},
      // Regression: an absolute slack of 1e-9 ran the maximum down to 0.
      {"decades below 1e-9", {{2e-12L, 3e-11L}}, true, 1e-12L, 5e-11L, 5, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultiplePlotRec plot = MakePlot(c.xs, c.log);
    plot.PlotInfoList.back()->Style[2] = 1;
    plot.PlotInfoList.back()->PlotDigits[2] = 3;
    ScalePropPlotAxis(plot, 1, {});
    const Real tol = kLimitTol * std::fabs(c.max);
    EXPECT_EQ(plot.PlotWInfo.PlotWindowBackgroundColor, 0);
    for (const auto& line : plot.PlotInfoList) {
      EXPECT_NEAR(line->MinV[1], c.min, tol);
      EXPECT_NEAR(line->MaxV[1], c.max, tol);
      EXPECT_EQ(line->MajorTicks[1], c.ticks);
      EXPECT_NEAR(line->Interval[1], (c.max - c.min) / c.ticks, tol);
      EXPECT_EQ(line->PlotDigits[1], c.digits);
      EXPECT_EQ(line->Style[1], c.style);
      EXPECT_EQ(line->Style[2], 1);
      EXPECT_EQ(line->PlotDigits[2], 3);
      EXPECT_EQ(line->XScale, 1);
      EXPECT_EQ(line->ContourVarNo, 0);
    }
  }
}

TEST_F(PropPlotAxisScaleTest, LargeSpanDigitsFollowTheEnergyUnit) {
  G().UnitInfo.EUnits = kJoule;
  MultiplePlotRec plot = MakePlot({{0.0L, 300000.0L}}, false);
  ScalePropPlotAxis(plot, 1, {});
  EXPECT_EQ(plot.PlotInfoList[0]->PlotDigits[1], 0);
  EXPECT_EQ(plot.PlotInfoList[0]->Style[1], 0);
}

TEST_F(PropPlotAxisScaleTest, LogarithmicAxisFromZeroKeepsTheData) {
  MultiplePlotRec plot = MakePlot({{0.0L, 7.5L}}, true);
  plot.PlotInfoList[0]->MajorTicks[1] = 8;
  ScalePropPlotAxis(plot, 1, {});
  const PlotInfoRec& line = *plot.PlotInfoList[0];
  EXPECT_EQ(line.MinV[1], 0.0L);
  EXPECT_EQ(line.MaxV[1], 7.5L);
  EXPECT_EQ(line.MajorTicks[1], 5);
  EXPECT_EQ(line.MinorTicks[1], 1);
}

TEST_F(PropPlotAxisScaleTest, PsychrometricChartReadsItsFirstLine) {
  struct Case {
    const char* name;
    PropPlotAxisKind kind;
    Real min, max;
    std::int32_t ticks;
  };
  const Case cases[] = {
      // -10.3..51.7 rounds to -20..60 in 8 of 10 (80 divides by 8).
      {"first line only", {true, false}, -20.0L, 60.0L, 8},
      // 62 tenths: no divisor, 5 intervals.
      {"temperature axis: the data range", {true, true}, -10.3L, 51.7L, 5},
      {"every line", {false, false}, -40.0L, 80.0L, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultiplePlotRec plot =
        MakePlot({{-10.3L, 20.0L, 51.7L}, {-35.0L, 75.0L}}, false);
    ScalePropPlotAxis(plot, 1, c.kind);
    const PlotInfoRec& line = *plot.PlotInfoList[1];
    EXPECT_NEAR(line.MinV[1], c.min, kLimitTol * 100);
    EXPECT_NEAR(line.MaxV[1], c.max, kLimitTol * 100);
    EXPECT_EQ(line.MajorTicks[1], c.ticks);
  }
}

// Two neighbouring values near 3e25: no step moves a limit there, and
// the tightening, which has no bound of its own, must end.
TEST_F(PropPlotAxisScaleTest, HugeValuesWithASmallSpanEnd) {
  MultiplePlotRec plot =
      MakePlot({{3e25L, std::nextafter(3e25L, 4e25L)}}, false);
  ScalePropPlotAxis(plot, 1, {});
  EXPECT_GT(plot.PlotInfoList[0]->MajorTicks[1], 0);
}

TEST_F(PropPlotAxisScaleTest, PlotWithoutValuesIsLeftAlone) {
  MultiplePlotRec plot = MakePlot({{kNoValue}, {}}, false);
  plot.PlotInfoList[0]->MinV[1] = 2.0L;
  ScalePropPlotAxis(plot, 1, {});
  EXPECT_EQ(plot.PlotInfoList[0]->MinV[1], 2.0L);
  EXPECT_EQ(plot.PlotWInfo.PlotWindowBackgroundColor, 7);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
