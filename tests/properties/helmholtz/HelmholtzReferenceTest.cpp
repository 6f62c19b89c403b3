// HelmholtzReferenceTest.cpp - reference states of the Helmholtz fluids on
// water: the conventional h and s at the NBP, ASHRAE and IIR states in
// every unit setting, the refusals, and the cached state they invalidate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "HelmholtzTestFixture.h"
#include "core/document/Disposal.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/ReferenceChoice.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {
namespace KYV_TEST_UID {

// Reference choices of a substance entry.
constexpr std::uint8_t kNBP = 1;
constexpr std::uint8_t kASHRAE = 2;
constexpr std::uint8_t kIIR = 3;
// Zero at the reference state, up to the solve's round-off.
constexpr Real kZeroTol = 1E-9L;
// The quality of the equation's own saturated-liquid h: the saturation
// temperature of a pressure is solved to eps^(2/3) in ln P, which moves
// h_f by (dh_f/d ln P) eps^(2/3), below h_fg eps^(2/3) for water here
// (Clausius-Clapeyron: cp R T^2 / h_fg^2 ~ 0.05 at 373 K). A (T, h)
// quality meets only round-off.
const Real kSaturatedQualityTol =
    std::pow(std::numeric_limits<Real>::epsilon(), 2.0L / 3.0L);
// IIR: h = 200 kJ/kg and s = 1 kJ/kg-K at 273.15 K. In English units
// (Btu = 1.05505585262 kJ, lb = 0.45359237 kg, R = K/1.8) 85.9845 Btu/lb
// and 0.238846 Btu/lb-R; per kmol (M = 18.015268) 3603.0536 kJ/kmol and
// 18.015268 kJ/kmol-K.
constexpr Real kIIRH = 200.0L;
constexpr Real kIIRS = 1.0L;
constexpr Real kMW = 18.015268L;

class HelmholtzReferenceTest : public HelmholtzTest {
 protected:
  // A water object made after choosing `choice` for its entry.
  std::unique_ptr<stm_IAPWS> WaterWith(std::uint8_t choice) {
    G().SubstanceTable[kSteamIAPWSNo].RefChoice = choice;
    auto w = std::make_unique<stm_IAPWS>();
    w->SubstanceNo = kSteamIAPWSNo;
    return w;
  }
  static Real H(stm_IAPWS& w, std::int32_t code, Real value) {
    return Call(w, &PropertyObject::Enthalpy, {code, kInX}, {value, 0.0L});
  }
  static Real S(stm_IAPWS& w, std::int32_t code, Real value) {
    return Call(w, &PropertyObject::Entropy, {code, kInX}, {value, 0.0L});
  }
};

TEST_F(HelmholtzReferenceTest, ZeroAtTheNormalBoilingPointAndAshraeState) {
  {
    auto w = WaterWith(kNBP);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(H(*w, kInP, 101.325L), 0.0L, kZeroTol);
    EXPECT_NEAR(S(*w, kInP, 101.325L), 0.0L, kZeroTol);
    // The NBP state is saturated liquid: its h_f, given back with P, is x = 0.
    const Real h_f = H(*w, kInP, 101.325L);
    EXPECT_NEAR(Call(*w, &PropertyObject::Quality, {kInP, kInH},
                     {101.325L, h_f}),
                0.0L, kSaturatedQualityTol);
  }
  {
    auto w = WaterWith(kASHRAE);
    ClearError();
    EXPECT_NEAR(H(*w, kInT, 233.15L), 0.0L, kZeroTol);
    EXPECT_NEAR(S(*w, kInT, 233.15L), 0.0L, kZeroTol);
  }
}

TEST_F(HelmholtzReferenceTest, IirStateInEveryUnitSetting) {
  struct Case {
    const char* name;
    bool english;
    bool joule;
    bool molar;
    Real T;  // 273.15 K in the case's units
    Real h;
    Real s;
  };
  const Case cases[] = {
      {"SI kJ", false, false, false, 273.15L, kIIRH, kIIRS},
      {"SI J", false, true, false, 273.15L, 1000.0L * kIIRH, 1000.0L * kIIRS},
      {"English", true, false, false, 491.67L, kIIRH / 2.326L,
       kIIRS / 4.1868L},
      {"per kmol", false, false, true, 273.15L, kIIRH * kMW, kIIRS * kMW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseKelvinKJ(c.molar ? Molar : Mass);
    if (c.joule) G().UnitInfo.EUnits = Joule;
    if (c.english) G().UnitInfo.Units = Eng;
    auto w = WaterWith(kIIR);
    EXPECT_TRUE(RelativelyNear(H(*w, kInT, c.T), c.h, 1E-4L));
    EXPECT_TRUE(RelativelyNear(S(*w, kInT, c.T), c.s, 1E-4L));
  }
}

TEST_F(HelmholtzReferenceTest, OffsetsFollowAUnitChangeWithoutANewObject) {
  auto w = WaterWith(kIIR);
  // Offsets made in SI, used in English units and per kmol.
  G().UnitInfo.Units = Eng;
  EXPECT_TRUE(RelativelyNear(H(*w, kInT, 491.67L), kIIRH / 2.326L, 1E-4L));
  EXPECT_TRUE(RelativelyNear(S(*w, kInT, 491.67L), kIIRS / 4.1868L, 1E-4L));
  UseKelvinKJ(Molar);
  const Real h_f = H(*w, kInT, 273.15L);
  EXPECT_TRUE(RelativelyNear(h_f, kIIRH * kMW, 1E-9L));
  // A given h is shifted the same way: (T, h_f) solves back to x = 0.
  EXPECT_NEAR(Call(*w, &PropertyObject::Quality, {kInT, kInH},
                   {273.15L, h_f}),
              0.0L, kSaturatedQualityTol);
}

TEST_F(HelmholtzReferenceTest, ReferenceBelowTheCriticalPointIsRefused) {
  struct Case {
    std::uint8_t choice;
    Real TCC;
    Real PCC;
    const char* code;
  };
  // The critical point exactly at the limit refuses.
  const Case cases[] = {
      {kNBP, 647.096L, 101.3L, "NBP"},
      {kASHRAE, 233.15L, 22064.0L, "ASH"},
      {kIIR, 273.15L, 22064.0L, "IIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ClearError();
    G().SubstanceTable[kSteamIAPWSNo].RefChoice = c.choice;
    G().SubstanceTable[kSteamIAPWSNo].HOffset = 5.0L;
    GenEOS fluid;
    fluid.ID = kSteamIAPWSNo;
    fluid.TCC = c.TCC;
    fluid.PCC = c.PCC;
    fluid.ShiftReference();
    EXPECT_EQ(ErrorNumber(), kErrReferenceOption);
    EXPECT_EQ(G().MessageArgs[0], "Steam_IAPWS");
    EXPECT_EQ(G().MessageArgs[1], c.code);
    EXPECT_EQ(G().SubstanceTable[kSteamIAPWSNo].HOffset, 0.0L);
  }
}

TEST_F(HelmholtzReferenceTest, TheLastConstructionSetsTheSharedOffsets) {
  auto first = WaterWith(kNBP);
  auto second = WaterWith(kIIR);
  // Both objects read the entry's offsets: those of the IIR state.
  EXPECT_TRUE(RelativelyNear(H(*first, kInT, 273.15L), kIIRH, 1E-9L));
  EXPECT_TRUE(RelativelyNear(H(*second, kInT, 273.15L), kIIRH, 1E-9L));
}

// Water that counts its residual evaluations: a call that solves makes
// some, one the cache answers none.
class CountingWater : public stm_IAPWS {
 public:
  int evaluations = 0;
  Real phi_res(Real tau, Real delta) override {
    ++evaluations;
    return stm_IAPWS::phi_res(tau, delta);
  }
  Real dPhi_res_delta(Real tau, Real delta) override {
    ++evaluations;
    return stm_IAPWS::dPhi_res_delta(tau, delta);
  }
};

TEST_F(HelmholtzReferenceTest, ShiftInvalidatesTheCachedState) {
  G().SubstanceTable[kSteamIAPWSNo].RefChoice = kIIR;
  CountingWater w;
  w.SubstanceNo = kSteamIAPWSNo;
  const auto solves = [&] {
    w.evaluations = 0;
    Call(w, &PropertyObject::Enthalpy, {kInT, kInV}, {300.0L, 0.001L});
    return w.evaluations;
  };
  EXPECT_GT(solves(), 0);
  EXPECT_EQ(HelmholtzRecords().StateCache[kStateSlotRefChoice], kIIR);
  EXPECT_EQ(solves(), 0);
  // A reference choice of 999 matches no entry.
  HelmholtzRecords().StateCache[kStateSlotRefChoice] = 999.0L;
  EXPECT_GT(solves(), 0);
  EXPECT_EQ(solves(), 0);
  // A new shift leaves 999 there.
  w.ShiftReference();
  EXPECT_EQ(HelmholtzRecords().StateCache[kStateSlotRefChoice], 999.0L);
  EXPECT_GT(solves(), 0);
}

// What the engine's hooks leave of a cached state: a reference change
// (through the property framework) makes slots 1..11 stale, and the state
// of the last document never answers a call of the next.
TEST_F(HelmholtzReferenceTest, HooksForgetTheCachedState) {
  struct Case {
    const char* name;
    void (*act)();
    Real stale;  // slots 1..11 afterwards
    Real phase;  // slot 12 afterwards
  };
  const Case cases[] = {
      {"reference change",
       [] { EXPECT_TRUE(ChangeReferenceChoice(kSteamIAPWSNo, kASHRAE)); },
       999.0L, 5.0L},
      {"document reset", [] { ResetDocument(); }, 0.0L, 0.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelmholtzArea& area = HelmholtzRecords();
    area.StateCache.fill(5.0L);
    area.StateCacheKey.Usable = true;
    c.act();
    for (std::size_t i = 1; i <= 11; ++i)
      EXPECT_EQ(area.StateCache[i], c.stale) << i;
    EXPECT_EQ(area.StateCache[12], c.phase);
    EXPECT_FALSE(area.StateCacheKey.Usable);
  }
}

}  // namespace
}  // namespace kyv
