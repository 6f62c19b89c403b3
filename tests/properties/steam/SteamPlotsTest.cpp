// SteamPlotsTest.cpp - the property-plot data of steam: critical data,
// default line values, and points of the saturation dome, an isotherm and
// an isobar against the IAPWS saturation table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "WaterReferenceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/steam/SteamNBS.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real kTt = 273.16L;   // [K]
constexpr Real kTc = 647.134L;  // [K]
constexpr Real kSc = 4.4298L;   // [kJ/(kg K)]
// The two formulations' saturation states (see SteamReference.h):
// volumes within 0.2 %, enthalpies within 1.5 kJ/kg, entropies within
// 0.003 kJ/(kg K), pressures within 0.1 %.
constexpr Real kVolumeTol = 0.002L;
constexpr Real kEnthalpyTol = 1.5L;
constexpr Real kEntropyTol = 0.003L;
constexpr Real kPressureTol = 0.001L;

class SteamPlotsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    Info.fill(-5.0L);
    steam_ = std::make_unique<SteamNBS>();
  }
  // Plots of `Code` for the line at Info[NCode].
  void Line(std::int32_t Code, Real value) {
    NCode = 1;
    Info[1] = value;
    steam_->Plots(Code, NCode, Info, N, X, Y);
  }
  std::unique_ptr<SteamNBS> steam_;
  std::int32_t NCode = 0;
  InfoArray Info{};
  std::int32_t N = -1;
  XYArrayPtr X;
  XYArrayPtr Y;
};

TEST_F(SteamPlotsTest, CriticalDataAndDefaultLists) {
  steam_->Plots(1, NCode, Info, N, X, Y);
  EXPECT_EQ(NCode, 4);
  EXPECT_EQ(Info[1], 18.0L);
  EXPECT_NEAR(Info[2], kTc, 1e-12L);
  EXPECT_NEAR(Info[3], 22064.0L, 1e-9L);
  EXPECT_NEAR(Info[4], 0.0031059L, 1e-15L);

  // 300 * 3^(i/5) K.
  steam_->Plots(30, NCode, Info, N, X, Y);
  ASSERT_EQ(NCode, 5);
  for (std::int32_t i = 1; i <= 5; ++i)
    EXPECT_NEAR(Info[i], 300.0L * std::pow(3.0L, i / 5.0L), 1e-9L) << i;
  EXPECT_EQ(X, nullptr);

  struct Entropies {
    std::int32_t code;
    Real values[4];
  };
  // First value 5.0, step (last - first)/4 to the nearest tenth.
  const Entropies lists[] = {{25, {5.0L, 5.4L, 5.8L, 6.2L}},
                             {35, {5.0L, 6.1L, 7.2L, 8.3L}}};
  for (const Entropies& e : lists) {
    SCOPED_TRACE(e.code);
    steam_->Plots(e.code, NCode, Info, N, X, Y);
    ASSERT_EQ(NCode, 4);
    for (std::int32_t i = 1; i <= 4; ++i)
      EXPECT_NEAR(Info[i], e.values[i - 1], 1e-12L) << i;
  }
}

// The volume lines' defaults run from the liquid to the vapour at the
// triple point, geometrically, in K and in C alike.
TEST_F(SteamPlotsTest, VolumeDefaultsInKelvinAndCelsius) {
  InfoArray kelvin{};
  steam_->Plots(15, NCode, kelvin, N, X, Y);
  ASSERT_EQ(NCode, 6);
  G().UnitInfo.TUnits = CF;
  steam_->Plots(15, NCode, Info, N, X, Y);
  ASSERT_EQ(NCode, 6);
  for (std::int32_t i = 1; i <= 6; ++i)
    EXPECT_NEAR(Info[i], kelvin[i], 1e-9L * kelvin[i]) << i;
  // IAPWS-95 at the triple point: liquid 0.0010002 m3/kg, vapour 205.99.
  EXPECT_NEAR(Info[6], 205.99L, 205.99L * kVolumeTol);
  const Real vf = 0.0010002L;
  EXPECT_NEAR(Info[1], vf * std::pow(205.99L / vf, 1.0L / 6.0L),
              Info[1] * 2.0L * kVolumeTol);
}

// The P-h chart's entropy lines: from s'' at 9.21 MPa (5.66 kJ/kg-K in the
// steam tables) by a sixth of the way to s'' at 1.48 kPa (8.83), both
// rounded to tenths.
TEST_F(SteamPlotsTest, EntropyDefaultsOfThePhChart) {
  steam_->Plots(45, NCode, Info, N, X, Y);
  ASSERT_EQ(NCode, 6);
  for (std::int32_t i = 1; i <= 6; ++i)
    EXPECT_NEAR(Info[i], 5.7L + 0.5L * (i - 1), 1e-12L) << i;
}

TEST_F(SteamPlotsTest, UnknownCodesChangeNothing) {
  for (std::int32_t code : {50, 65, 71, 99}) {
    SCOPED_TRACE(code);
    NCode = 3;
    N = 7;
    steam_->Plots(code, NCode, Info, N, X, Y);
    EXPECT_EQ(NCode, 3);
    EXPECT_EQ(N, 7);
    EXPECT_EQ(Info[1], -5.0L);
    EXPECT_EQ(X, nullptr);
  }
}

// The saturated-liquid line on T-s starts at the triple point, where the
// liquid's entropy is 0, and ends at the critical point.
TEST_F(SteamPlotsTest, SaturationDomeOnTsChart) {
  Line(11, 0.0L);
  ASSERT_EQ(N, 18);
  ASSERT_NE(X, nullptr);
  EXPECT_NEAR((*Y)[0], kTt, 1e-9L);
  EXPECT_NEAR((*X)[0], 0.0L, kEntropyTol);
  EXPECT_NEAR((*X)[17], kSc, 1e-12L);
  EXPECT_NEAR((*Y)[17], kTc, 1e-12L);
  for (std::int32_t i = 1; i < 14; ++i) EXPECT_GT((*X)[i], (*X)[i - 1]);

  Line(12, 0.0L);
  ASSERT_EQ(N, 14);
  EXPECT_NEAR((*X)[0], kSc, 1e-12L);
  EXPECT_NEAR((*Y)[13], kTt, 1e-9L);
  // IAPWS-95: s of saturated vapour at the triple point 9.1555 kJ/(kg K).
  EXPECT_NEAR((*X)[13], 9.1555L, kEntropyTol);
  EXPECT_FALSE(HasError());
}

// Points 17 and 18 of an isotherm below Tc are the saturated liquid and
// vapour; on an isobar below Pc points 1 and 2 are.
TEST_F(SteamPlotsTest, LinesPassThroughSaturationStates) {
  for (const SteamReferenceRow& r : ReadSteamReference("SteamSaturation.csv")) {
    if (r.at("T") < 350.0L || r.at("T") > 600.0L) continue;
    SCOPED_TRACE(std::to_string(static_cast<double>(r.at("T"))));
    Line(33, r.at("T"));
    ASSERT_EQ(N, 47);
    EXPECT_TRUE(RelativelyNear((*X)[16], r.at("vL"), kVolumeTol));
    EXPECT_TRUE(RelativelyNear((*X)[17], r.at("vV"), kVolumeTol));
    EXPECT_TRUE(RelativelyNear((*Y)[16], r.at("P"), kPressureTol));
    Line(43, r.at("T"));
    ASSERT_EQ(N, 27);
    EXPECT_NEAR((*X)[16], r.at("hL"), kEnthalpyTol);
    EXPECT_NEAR((*X)[17], r.at("hV"), kEnthalpyTol);
    Line(13, r.at("P"));
    ASSERT_EQ(N, 22);
    EXPECT_NEAR((*X)[0], r.at("sL"), kEntropyTol);
    EXPECT_NEAR((*X)[1], r.at("sV"), kEntropyTol);
    EXPECT_NEAR((*Y)[1], r.at("T"), 0.05L);
    // The superheated part rises to 946.3132 K.
    EXPECT_NEAR((*Y)[21], kTc + 0.8L * (kTc - kTt), 1e-3L);
    EXPECT_FALSE(HasError());
  }
}

// Above Pc the isobar runs from 946.3132 K down towards the entropy of
// saturated liquid at 628.4353 K, which at 30 MPa lies between that
// temperature and the critical one.
TEST_F(SteamPlotsTest, SupercriticalIsobar) {
  Line(13, 30000.0L);
  ASSERT_EQ(N, 22);
  EXPECT_NEAR((*Y)[0], kTc + 0.8L * (kTc - kTt), 1e-3L);
  for (std::int32_t i = 1; i < N; ++i) EXPECT_LT((*Y)[i], (*Y)[i - 1]) << i;
  EXPECT_GT((*Y)[N - 1], 628.4353L);
  EXPECT_LT((*Y)[N - 1], kTc);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv
