// SteamNBSTest.cpp - the steam and water property object: states from
// every input pair, two-phase states, the cache, the error numbers, molar
// and English units, against the IAPWS-95 reference states of
// data/SteamReference.csv and values built backwards from chosen states.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SteamReference.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamNBS.h"
#include "properties/steam/SteamRecs.h"
#include "properties/steam/SteamState.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

class SteamNBSTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    steam_ = CreatePropertyObject(26);
    ASSERT_NE(steam_, nullptr);
  }

  Real Get(Op op, std::int32_t c1, Real x1, std::int32_t c2, Real x2) {
    return Call(*steam_, op, {c1, c2}, {x1, x2});
  }

  std::unique_ptr<PropertyObject> steam_;
};

// Round trips solve to the iteration's residual test of 1e-7 in the
// residual's unit; through v of a liquid (1e-7 m3/kg is 1e-4 of v, and
// liquid is stiff) P is fixed only to a few MPa.
constexpr Real kTripT = 0.01L;      // [K]
constexpr Real kTripP = 1e-3L;      // relative
constexpr Real kTripPStiff = 0.3L;  // relative, liquid pairs of T or s with v

struct PairCase {
  std::int32_t c1, c2;
};

// Every pair of T, P, h, u, s, v the object accepts ((h, u) is refused).
const PairCase kPairs[] = {
    {kInT, kInH}, {kInT, kInU}, {kInT, kInS}, {kInT, kInV}, {kInP, kInH},
    {kInP, kInU}, {kInP, kInS}, {kInP, kInV}, {kInH, kInS}, {kInU, kInS},
    {kInH, kInV}, {kInU, kInV}, {kInS, kInV},
};

Real ValueOf(std::int32_t code, Real T, Real P, Real h, Real u, Real s,
             Real v) {
  const Real values[] = {0, T, P, h, u, s, v};
  return values[code];
}

TEST_F(SteamNBSTest, EveryPairSolvesBackToTheState) {
  for (const SteamRef& r : SteamReferenceRows()) {
    if (r.kind != "tp") continue;
    const Real h = Get(&PropertyObject::Enthalpy, kInT, r.T, kInP, r.P);
    const Real u = Get(&PropertyObject::IntEnergy, kInT, r.T, kInP, r.P);
    const Real s = Get(&PropertyObject::Entropy, kInT, r.T, kInP, r.P);
    const Real v = Get(&PropertyObject::Volume, kInT, r.T, kInP, r.P);
    {
      SCOPED_TRACE(r.Name());
      ASSERT_FALSE(HasError());
      EXPECT_NEAR(h, r.h, RefH(r));
      EXPECT_NEAR(u, r.u, RefH(r));
      EXPECT_NEAR(s, r.s, RefS(r));
      EXPECT_NEAR(v, r.v, kRefV * r.v);
    }
    for (const PairCase& p : kPairs) {
      const Real x1 = ValueOf(p.c1, r.T, r.P, h, u, s, v);
      const Real x2 = ValueOf(p.c2, r.T, r.P, h, u, s, v);
      SCOPED_TRACE(r.Name() + " from codes " + std::to_string(p.c1) + "," +
                   std::to_string(p.c2));
      ClearError();
      const bool stiff = r.region == "liquid" && p.c2 == kInV;
      if (p.c1 != kInT) {
        const Real T = Get(&PropertyObject::Temperature, p.c1, x1, p.c2, x2);
        EXPECT_EQ(ErrorNumber(), 0);
        EXPECT_NEAR(T, r.T, stiff ? 1.0L : kTripT);
      }
      if (p.c1 != kInP) {
        const Real P = Get(&PropertyObject::Pressure, p.c1, x1, p.c2, x2);
        EXPECT_EQ(ErrorNumber(), 0);
        EXPECT_NEAR(P, r.P, (stiff ? kTripPStiff : kTripP) * r.P);
      }
    }
  }
}

// Saturated mixtures: (T, x) and (P, x) against the reference's lever
// rule, and every (y, x) pair back to the saturation temperature.
TEST_F(SteamNBSTest, TwoPhasePairs) {
  constexpr Real kX = 0.35L;
  const std::vector<SteamRef> rows = SteamReferenceRows();
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const SteamRef& f = rows[i];
    const SteamRef& g = rows[i + 1];
    if (f.kind != "satT" || f.region != "f") continue;
    SCOPED_TRACE(f.Name());
    const Real h_ref = f.h + kX * (g.h - f.h);
    const Real s_ref = f.s + kX * (g.s - f.s);
    EXPECT_NEAR(Get(&PropertyObject::Enthalpy, kInT, f.T, kInX, kX), h_ref,
                kRefH);
    EXPECT_NEAR(Get(&PropertyObject::Entropy, kInT, f.T, kInX, kX), s_ref,
                kRefS);
    EXPECT_NEAR(Get(&PropertyObject::Pressure, kInT, f.T, kInX, kX), f.P,
                kRefP * f.P);
    const Real h = Get(&PropertyObject::Enthalpy, kInT, f.T, kInX, kX);
    const Real u = Get(&PropertyObject::IntEnergy, kInT, f.T, kInX, kX);
    const Real s = Get(&PropertyObject::Entropy, kInT, f.T, kInX, kX);
    const Real v = Get(&PropertyObject::Volume, kInT, f.T, kInX, kX);
    const Real P = Get(&PropertyObject::Pressure, kInT, f.T, kInX, kX);
    struct YCase {
      std::int32_t code;
      Real y;
    };
    for (const YCase& y : {YCase{kInH, h}, YCase{kInU, u}, YCase{kInS, s},
                           YCase{kInV, v}}) {
      SCOPED_TRACE(y.code);
      ClearError();
      EXPECT_NEAR(Get(&PropertyObject::Temperature, y.code, y.y, kInX, kX),
                  f.T, kTripT);
      EXPECT_NEAR(Get(&PropertyObject::Quality, kInP, P, y.code, y.y), kX,
                  1e-4L);
      EXPECT_NEAR(Get(&PropertyObject::Quality, kInT, f.T, y.code, y.y), kX,
                  1e-6L);
      EXPECT_EQ(ErrorNumber(), 0);
    }
    EXPECT_NEAR(Get(&PropertyObject::Temperature, kInP, P, kInX, kX), f.T,
                kTripT);
    EXPECT_NEAR(Get(&PropertyObject::Quality, kInH, h, kInS, s), kX, 1e-4L);
  }
}

TEST_F(SteamNBSTest, PhaseTexts) {
  struct Case {
    const char* name;
    std::int32_t c2;
    Real x1, x2;
    const char* text;
  };
  const Case cases[] = {
      {"compressed liquid", kInP, 300.0L, 100.0L, "liquid"},
      {"vapour", kInP, 500.0L, 100.0L, "superheated"},
      {"supercritical", kInP, 700.0L, 25000.0L, "supercritical"},
      {"mixture", kInX, 400.0L, 0.5L, "saturated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real n = Get(&PropertyObject::Phase, kInT, c.x1, c.c2, c.x2);
    EXPECT_EQ(StringTableText(static_cast<std::int32_t>(n)), c.text);
  }
}

TEST_F(SteamNBSTest, ErrorNumbers) {
  Real P = 0, rhoL = 0, rhoV = 0;
  SteamPsat(400.0L, P, rhoL, rhoV);
  struct Case {
    const char* name;
    Op op;
    std::int32_t c1;
    Real x1;
    std::int32_t c2;
    Real x2;
    int error;
  };
  const Case cases[] = {
      {"on the saturation line", &PropertyObject::Enthalpy, kInT, 400.0L, kInP,
       P * 1000.0L, kErrSaturationPair},
      {"negative pressure", &PropertyObject::Enthalpy, kInT, 400.0L, kInP,
       -5.0L, kErrNegativePressure},
      {"(T, x) above critical", &PropertyObject::Enthalpy, kInT, 650.0L, kInX,
       0.5L, kErrAboveCritical},
      {"(P, x) above critical", &PropertyObject::Enthalpy, kInP, 22100.0L, kInX,
       0.5L, kErrAboveCritical},
      {"quality above 1", &PropertyObject::Enthalpy, kInT, 400.0L, kInX, 1.5L,
       kErrQualityRange},
      {"h and u", &PropertyObject::Entropy, kInH, 1000.0L, kInU, 900.0L,
       kErrEnthalpyAndEnergy},
      {"u and h", &PropertyObject::Entropy, kInU, 900.0L, kInH, 1000.0L,
       kErrEnthalpyAndEnergy},
      {"same input twice", &PropertyObject::Entropy, kInT, 400.0L, kInT, 410.0L,
       kErrSameInputs},
      {"output given", &PropertyObject::Enthalpy, kInT, 400.0L, kInH, 100.0L,
       kErrInputIsOutput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const Real r = Get(c.op, c.c1, c.x1, c.c2, c.x2);
    EXPECT_EQ(ErrorNumber(), c.error);
    if (c.op == &PropertyObject::Enthalpy) {
      EXPECT_EQ(r, kNoProperty);
    }
  }
  ClearError();
  Get(&PropertyObject::Enthalpy, kInT, 400.0L, kInP, P * 1000.0L);
  EXPECT_EQ(G().MessageArgs[0].rfind("245.", 0), 0u) << G().MessageArgs[0];
  EXPECT_NE(G().MessageArgs[1].find("400"), std::string::npos);
  ClearError();
  EXPECT_EQ(Call(*steam_, &PropertyObject::Enthalpy, {kInT}, {400.0L}),
            kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrTwoInputsNeeded);
  ClearError();
  Call(*steam_, &PropertyObject::Enthalpy, {0}, {400.0L});
  EXPECT_EQ(ErrorNumber(), kErrPropertyIndicator);
}

// A repeat of the same inputs is answered from the state array; a
// two-phase state never answers (T, P), which do not fix it.
TEST_F(SteamNBSTest, CacheAnswersOnlyRepeats) {
  Get(&PropertyObject::Enthalpy, kInT, 500.0L, kInP, 100.0L);
  SteamRecords().State[kInS] = 1234.5L;  // shows whether the slot is re-read
  EXPECT_EQ(Get(&PropertyObject::Entropy, kInP, 100.0L, kInT, 500.0L),
            1234.5L);
  EXPECT_NE(Get(&PropertyObject::Entropy, kInT, 501.0L, kInP, 100.0L),
            1234.5L);
  // The same numbers under other unit settings (as the Property Plot's
  // read-out computes in the plot's units) are another state.
  Get(&PropertyObject::Enthalpy, kInT, 500.0L, kInP, 100.0L);
  SteamRecords().State[kInS] = 1234.5L;
  const UnitInfoRec user_units = G().UnitInfo;
  G().UnitInfo.PUnits = MPa;
  EXPECT_NE(Get(&PropertyObject::Entropy, kInP, 100.0L, kInT, 500.0L),
            1234.5L);
  G().UnitInfo = user_units;
  const Real P = Get(&PropertyObject::Pressure, kInT, 400.0L, kInX, 0.5L);
  ClearError();
  Get(&PropertyObject::Enthalpy, kInT, 400.0L, kInP, P);
  EXPECT_EQ(ErrorNumber(), kErrSaturationPair);
  StaleSteamState();
  SteamRecords().State[kSteamSlotQuality] = 100.0L;
  ClearError();
  EXPECT_NE(Get(&PropertyObject::Entropy, kInT, 500.0L, kInP, 100.0L),
            1234.5L);
}

// A call that succeeds must not swallow an error or warning already set
// by the evaluation in hand.
TEST_F(SteamNBSTest, KeepsAPendingError) {
  struct Case {
    const char* name;
    int pending;
  };
  const Case cases[] = {{"pending warning", -kMsgTemperatureRange},
                        {"pending error", kErrLogDomain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetErrorNumber(c.pending);
    Get(&PropertyObject::Entropy, kInT, 450.0L, kInP, 200.0L);
    EXPECT_EQ(ErrorNumber(), c.pending);
    ClearError();
  }
  // A failing call keeps the first error too.
  SetErrorNumber(kErrLogDomain);
  Get(&PropertyObject::Entropy, kInT, 400.0L, kInX, 2.0L);
  EXPECT_EQ(ErrorNumber(), kErrLogDomain);
}

// Ice is the state of the ice branch below 273.15 K; liquid just above
// the ice point has a negative enthalpy as well (u = 0 at 273.16 K) and
// is not ice.
TEST_F(SteamNBSTest, IceIsTheBranchBelowTheIcePoint) {
  const Real h_liquid =
      Get(&PropertyObject::Enthalpy, kInT, 273.155L, kInP, 1.0L);
  EXPECT_LT(h_liquid, 0.0L);
  EXPECT_FALSE(SteamRecords().StateIsIce);
  Get(&PropertyObject::Enthalpy, kInT, 263.15L, kInP, 100.0L);
  EXPECT_TRUE(SteamRecords().StateIsIce);
  // The Ice substance takes the solid side of 273.15 K itself.
  std::unique_ptr<PropertyObject> ice = CreatePropertyObject(77);
  const Real h_ice =
      Call(*ice, &PropertyObject::Enthalpy, {kInT, kInP}, {273.15L, 100.0L});
  EXPECT_TRUE(SteamRecords().StateIsIce);
  // Published heat of fusion at 0 C: 333.4 kJ/kg.
  const Real h_water =
      Get(&PropertyObject::Enthalpy, kInT, 273.15L, kInP, 100.0L);
  EXPECT_NEAR(h_water - h_ice, 333.4L, 1.5L);
}

// On a molar basis specific values are per kmol: 18.015268 times the mass
// values, and a molar input gives the same state.
TEST_F(SteamNBSTest, MolarBasis) {
  const Real h = Get(&PropertyObject::Enthalpy, kInT, 600.0L, kInP, 5000.0L);
  const Real s = Get(&PropertyObject::Entropy, kInT, 600.0L, kInP, 5000.0L);
  UseKelvinKJ(Molar);
  StaleSteamState();  // as a change of the unit system does
  steam_ = CreatePropertyObject(26);
  EXPECT_NEAR(Get(&PropertyObject::Enthalpy, kInT, 600.0L, kInP, 5000.0L),
              kWaterMolarMass * h, 1e-9L * std::fabs(h) * kWaterMolarMass);
  EXPECT_NEAR(Get(&PropertyObject::Temperature, kInP, 5000.0L, kInS,
                  kWaterMolarMass * s),
              600.0L, kTripT);
  EXPECT_NEAR(Get(&PropertyObject::Temperature, kInP, 5000.0L, kInH,
                  kWaterMolarMass * h),
              600.0L, kTripT);
}

// English units: 14.6959 psia boils at 212 F (IPTS-68), and the IAPWS-95
// saturated vapour at 101.325 kPa, 2675.6 kJ/kg, is 1150.3 Btu/lbm at
// 2.326 kJ/kg per Btu/lbm.
TEST_F(SteamNBSTest, EnglishUnits) {
  UnitInfoRec& u = G().UnitInfo;
  u.Units = Eng;
  u.TUnits = CF;
  u.PUnits = kP;  // psia
  StaleSteamState();
  steam_ = CreatePropertyObject(26);
  EXPECT_NEAR(Get(&PropertyObject::Temperature, kInP, 14.6959L, kInX, 1.0L),
              212.0L, 0.02L);
  EXPECT_NEAR(Get(&PropertyObject::Enthalpy, kInP, 14.6959L, kInX, 1.0L),
              1150.3L, kRefH / 2.326L);
}

// Substances the fluids library did not register keep error 1240.
TEST(SteamRegistration, UnregisteredSteamIsNotAvailable) {
  ResetGlobals();
  BuildSubstanceTable();
  EXPECT_EQ(CreatePropertyObject(26), nullptr);
  EXPECT_EQ(ErrorNumber(), kErrSubstanceNotYet);
}

}  // namespace
}  // namespace kyv
