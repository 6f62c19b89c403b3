// IdealGasPlotsTest.cpp - the plot data of an ideal gas: default lists of
// line values and the points of one line, checked on air against the
// ideal-gas law v = R T / P.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PropertyTestFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/IdealGas.h"

namespace kyv {
namespace KYV_TEST_UID {

// Air: R = 8.31434 / 28.9669 kJ/kg-K, plotted from 273.15 K to 3000 K.
constexpr Real kRAir = 8.31434L / 28.9669L;
constexpr Real kTLow = 273.15L;
constexpr Real kTHigh = 3000.0L;
// Values pass through one or two unit conversions of Real.
constexpr Real kRelTol = 1e-15L;

class IdealGasPlotsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ(Mass);
  }

  // Calls Plots with sentinel-filled outputs.
  void Request(IdealG& gas, std::int32_t code, std::int32_t ncode = -7) {
    ncode_ = ncode;
    n_ = -7;
    gas.Plots(code, ncode_, info_, n_, x_, y_);
  }

  InfoArray info_{};
  std::int32_t ncode_ = 0;
  std::int32_t n_ = 0;
  XYArrayPtr x_;
  XYArrayPtr y_;
};

TEST_F(IdealGasPlotsTest, ListsInCelsiusAndKilopascal) {
  G().UnitInfo.TUnits = CF;
  IdealG air;
  x_ = std::make_unique<XYArray>(1);
  Request(air, 30);
  EXPECT_EQ(ncode_, 6);
  // (3000 - 273.15) / 5 = 545.37 K apart, from 0 C.
  const Real isotherms[] = {0, 545.37L, 1090.74L, 1636.11L, 2181.48L, 2726.85L};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(info_[i + 1], isotherms[i], 1e-12L);
  EXPECT_EQ(x_, nullptr);
  Request(air, 10);
  EXPECT_EQ(ncode_, 4);
  const Real isobars[] = {100, 200, 500, 1000};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(info_[i + 1], isobars[i]);
  Request(air, 1);
  EXPECT_EQ(ncode_, 4);
  EXPECT_EQ(info_[1], 28.9669L);
  EXPECT_EQ(info_[2], 0);
}

TEST_F(IdealGasPlotsTest, IsochoreListSpansTheChartGeometrically) {
  IdealG air;
  Request(air, 15);
  ASSERT_EQ(ncode_, 6);
  const Real vlow = kRAir * kTLow / 1000, vhigh = kRAir * kTHigh / 5;
  EXPECT_NEAR(info_[1], vlow, vlow * kRelTol);
  EXPECT_NEAR(info_[6], vhigh, vhigh * kRelTol);
  const Real ratio = std::pow(vhigh / vlow, 0.2L);
  for (int i = 2; i <= 6; ++i)
    EXPECT_NEAR(info_[i] / info_[i - 1], ratio, 1e-12L);
}

TEST_F(IdealGasPlotsTest, LinesFollowTheIdealGasLaw) {
  IdealG air;
  info_[2] = 200;  // kPa
  Request(air, 23, /*ncode=*/2);
  ASSERT_EQ(n_, 48);
  ASSERT_NE(x_, nullptr);
  EXPECT_EQ((*y_)[0], kTLow);
  EXPECT_NEAR((*y_)[47], kTHigh, kTHigh * kRelTol);
  for (int i = 0; i < 48; ++i) {
    const Real T = kTLow + i * (kTHigh - kTLow) / 47;
    EXPECT_NEAR((*y_)[i], T, T * kRelTol);
    EXPECT_NEAR((*x_)[i], kRAir * T / 200, kRAir * T / 200 * 1e-14L);
  }
  // The isotherm: P from 5 to 1000 kPa, evenly spaced in ln P.
  info_[3] = 500;  // K
  Request(air, 33, /*ncode=*/3);
  ASSERT_EQ(n_, 48);
  EXPECT_NEAR((*y_)[0], 5, 5 * kRelTol);
  EXPECT_NEAR((*y_)[47], 1000, 1000 * 1e-14L);
  for (int i = 0; i < 48; ++i) {
    const Real P = 5 * std::pow(200.0L, i / 47.0L);
    EXPECT_NEAR((*y_)[i], P, P * 1e-14L);
    EXPECT_NEAR((*x_)[i], kRAir * 500 / P, kRAir * 500 / P * 1e-14L);
  }
}

TEST_F(IdealGasPlotsTest, IsobarOfTheTsChartRises) {
  IdealG air;
  info_[1] = 100;
  Request(air, 13, /*ncode=*/1);
  ASSERT_EQ(n_, 48);
  EXPECT_EQ((*y_)[0], kTLow);
  for (int i = 1; i < 48; ++i) EXPECT_GT((*x_)[i], (*x_)[i - 1]);
  EXPECT_FALSE(HasError());
}

// The isentrope through 300 K and 1000 kPa: T = 300 K (P/1000)^(R/cp),
// R/cp about 2/7, falls below 273.15 K under about 720 kPa, so only the
// few highest of the pressures from 5 to 1000 kPa remain.
TEST_F(IdealGasPlotsTest, IsentropeKeepsOnlyPointsWithinTheRange) {
  IdealG air;
  air.NIndVar = 2;
  air.VarType = {kInT, kInP, 0};
  SetPropertyConversion(true);
  info_[4] = air.Entropy({300.0L, 1000.0L, 0});
  Request(air, 46, /*ncode=*/4);
  EXPECT_GT(n_, 0);
  EXPECT_LT(n_, 48);
  // The points kept are the highest pressures, in rising order.
  EXPECT_NEAR((*y_)[n_ - 1], 1000, 1000 * 1e-14L);
  for (int i = 1; i < n_; ++i) EXPECT_GT((*y_)[i], (*y_)[i - 1]);
  EXPECT_FALSE(HasError());
}

// The isentrope lists start and step at values rounded to one decimal
// between the entropies of the chart's corners (taken from Entropy, which
// other tests check).
TEST_F(IdealGasPlotsTest, IsentropeListsAreRoundedBetweenTheCorners) {
  IdealG air;
  const auto s_at = [&](std::int32_t second, Real T, Real x) {
    air.NIndVar = 2;
    air.VarType = {kInT, second, 0};
    SetPropertyConversion(true);
    return air.Entropy({T, x, 0});
  };
  const auto round1 = [](Real x) { return std::nearbyint(x * 10) / 10; };
  Real s1 = s_at(kInP, kTLow, 500), s2 = s_at(kInP, kTHigh, 1000);
  ASSERT_GT(s2, s1);
  Request(air, 45);
  ASSERT_EQ(ncode_, 6);
  EXPECT_EQ(info_[1], round1(s1 + 1.5L * (s2 - s1) / 6));
  for (int i = 2; i <= 6; ++i)
    EXPECT_EQ(info_[i], info_[i - 1] + round1((s2 - s1) / 6));
  s1 = s_at(kInV, kTLow, 1000);
  s2 = s_at(kInV, kTHigh, 0.001L);
  Request(air, 25);
  ASSERT_EQ(ncode_, 6);
  const Real first = round1(s1 + 0.5L * (s2 - s1) / 6);
  EXPECT_EQ(info_[1], first);
  for (int i = 2; i <= 6; ++i)
    EXPECT_EQ(info_[i], info_[i - 1] + round1((s2 - first) / 6));
}

TEST_F(IdealGasPlotsTest, SaturationAndUnknownCodes) {
  IdealG air;
  x_ = std::make_unique<XYArray>(1);
  y_ = std::make_unique<XYArray>(1);
  Request(air, 12);
  EXPECT_EQ(n_, 0);
  EXPECT_EQ(x_, nullptr);
  EXPECT_EQ(y_, nullptr);
  // Code 88 changes nothing but Checking.
  air.Checking = true;
  info_.fill(-5);
  x_ = std::make_unique<XYArray>(1);
  Request(air, 88, /*ncode=*/3);
  EXPECT_FALSE(air.Checking);
  EXPECT_EQ(ncode_, 3);
  EXPECT_EQ(n_, -7);
  EXPECT_EQ(info_[1], -5);
  EXPECT_NE(x_, nullptr);
}

}  // namespace
}  // namespace kyv
