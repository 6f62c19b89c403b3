// SteamCoreTest.cpp - the steam equation-of-state core against the
// published 1984 steam-table values it must reproduce and against the
// IAPWS-95 reference states of data/SteamReference.csv.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SteamReference.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

class SteamCoreTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    BuildSteamCoefficients();
  }
};

// Values stated for this formulation: Tsat(101.325 kPa) = 373.15 K (IPTS-68
// normal boiling point) to 0.01 K; Psat(300 K) = 3.536 kPa with a liquid
// density of 0.99652 g/cm3.
TEST_F(SteamCoreTest, ReproducesStatedSaturationPoints) {
  EXPECT_NEAR(SteamTsat(101.325L), 373.15L, 0.01L);
  Real P = 0, rhoL = 0, rhoV = 0;
  SteamPsat(300.0L, P, rhoL, rhoV);
  EXPECT_NEAR(P * 1000.0L, 3.536L, 0.0005L);
  EXPECT_NEAR(rhoL, 0.99652L, 0.00001L);
  EXPECT_FALSE(HasError());
}

// The single-phase state against IAPWS-95 (the 1984 formulation differs
// from it by less than the tolerances of SteamReference.h).
TEST_F(SteamCoreTest, StateTPMatchesReference) {
  for (const SteamRef& r : SteamReferenceRows()) {
    if (r.kind != "tp") continue;
    SCOPED_TRACE(r.Name());
    const SteamPhaseState st = SteamStateTP(r.T, r.P);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(st.h, r.h, RefH(r));
    EXPECT_NEAR(st.u, r.u, RefH(r));
    EXPECT_NEAR(st.s, r.s, RefS(r));
    EXPECT_NEAR(st.v, r.v, kRefV * r.v);
    const bool liquid_side = r.region == "liquid";
    EXPECT_EQ(st.x, liquid_side ? kSteamLiquidMark : kSteamVapourMark);
  }
}

// The stated value h(500 K, 100 kPa) = 2927.9 kJ/kg of this formulation.
TEST_F(SteamCoreTest, ReproducesStatedVapourEnthalpy) {
  EXPECT_NEAR(SteamStateTP(500.0L, 100.0L).h, 2927.9L, 0.05L);
}

TEST_F(SteamCoreTest, SaturationStatesMatchReference) {
  for (const SteamRef& r : SteamReferenceRows()) {
    if (r.kind != "satT" && r.kind != "satP") continue;
    SCOPED_TRACE(r.Name());
    const Real T = r.kind == "satT" ? r.T : SteamTsat(r.P);
    if (r.kind == "satP") {
      EXPECT_NEAR(T, r.T, kRefT);
    }
    const SteamSaturation sat = SteamSaturationState(T);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(sat.P, r.P, kRefP * r.P);
    const bool liquid = r.region == "f";
    EXPECT_NEAR(liquid ? sat.hL : sat.hV, r.h, kRefH);
    EXPECT_NEAR(liquid ? sat.uL : sat.uV, r.u, kRefH);
    EXPECT_NEAR(liquid ? sat.sL : sat.sV, r.s, kRefS);
    const Real v = liquid ? sat.vL : sat.vV;
    EXPECT_NEAR(v, r.v, kRefV * r.v);
  }
}

// On the liquid side the guess passed to the density solver is the
// saturated liquid's; at 300 K and 3 kPa (below Psat = 3.536 kPa) the
// state is vapour; at 700 K there is no saturation.
TEST_F(SteamCoreTest, PhaseMarkFollowsSaturationPressure) {
  struct Case {
    const char* name;
    Real T, P;
    Real mark;
  };
  const Case cases[] = {
      {"compressed liquid", 300.0L, 100.0L, kSteamLiquidMark},
      {"vapour below Psat", 300.0L, 3.0L, kSteamVapourMark},
      {"above critical T, low P", 700.0L, 100.0L, kSteamVapourMark},
      {"above critical T, high P", 700.0L, 100000.0L, kSteamVapourMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SteamStateTP(c.T, c.P).x, c.mark);
    EXPECT_FALSE(HasError());
  }
}

// Below 273.15 K and above the sublimation pressure the state is ice, its
// enthalpy that of ice at the sublimation pressure.
TEST_F(SteamCoreTest, IceBelowTheIcePoint) {
  const Real T = 263.15L;
  const SteamPhaseState st = SteamStateTP(T, 100.0L);
  EXPECT_EQ(st.x, kSteamLiquidMark);
  EXPECT_NEAR(st.h, IceEnthalpy(SteamPsatEstimate(T), T), 1e-9L);
  // IAPWS-06 ice Ih at 263.15 K and 100 kPa (python3-iapws 1.5.2, on the
  // triple-point liquid reference): h = -353.96 kJ/kg, 918.17 kg/m3.
  EXPECT_NEAR(st.h, -353.96L, kRefH);
  EXPECT_NEAR(1.0L / st.v, 918.17L, 1.0L);
}

TEST_F(SteamCoreTest, SaturationErrors) {
  struct Case {
    const char* name;
    Real T;
    int error;
  };
  const Case cases[] = {
      {"below 100 K", 99.0L, kMsgTemperatureRange},
      {"above the critical cap", 647.15L, kErrAboveCritical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const SteamSaturation sat = SteamSaturationState(c.T);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(sat.P, 999.0L);
    EXPECT_EQ(sat.hV, 999.0L);
  }
  ClearError();
  SteamSaturationState(99.0L);
  EXPECT_EQ(G().MessageArgs[0], ">173 K");
}

TEST_F(SteamCoreTest, TsatLimitsAndIceLine) {
  struct Case {
    const char* name;
    Real P;
    int error;
  };
  const Case cases[] = {
      {"negative pressure", -1.0L, kErrPressureNotPositive},
      {"above the critical pressure", 22065.0L, kErrAboveCritical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    EXPECT_EQ(SteamTsat(c.P), 999.0L);
    EXPECT_EQ(ErrorNumber(), c.error);
  }
  ClearError();
  EXPECT_LE(SteamTsat(22064.0L), 647.1421L);
  EXPECT_GT(SteamTsat(22064.0L), 647.0L);
  // 0.5 kPa lies on the ice-vapour line: the IAPWS 2011 sublimation
  // pressure is 0.5 kPa at 270.734 K (python3-iapws 1.5.2).
  const Real T_ice = SteamTsat(0.5L);
  EXPECT_FALSE(HasError());
  EXPECT_NEAR(T_ice, 270.734L, kRefT);
  EXPECT_NEAR(SteamPsatEstimate(T_ice), 0.0005L, 1e-6L);
}

// Near the critical point the saturation pressure is the estimate itself
// and the densities come from the near-critical expressions, which meet
// at the critical density 0.322 g/cm3.
TEST_F(SteamCoreTest, NearCriticalSaturationUsesEstimate) {
  Real P = 0, rhoL = 0, rhoV = 0;
  SteamPsat(646.5L, P, rhoL, rhoV);
  EXPECT_EQ(P, SteamPsatEstimate(646.5L));
  EXPECT_GT(rhoL, 0.322L);
  EXPECT_LT(rhoV, 0.322L);
  EXPECT_NEAR(rhoL - rhoV, 0.2L, 0.1L);
}

// A call with the remembered (rho, T) returns without computing; another
// rho computes again.
TEST_F(SteamCoreTest, ResidualCacheAnswersOnlyIdenticalArguments) {
  SteamResidual(0.5L, 600.0L);
  const Real Pr = SteamRecords().Caches.Pr;
  SteamRecords().Caches.Pr = 12345.0L;  // a stale result would show
  SteamResidual(0.5L, 600.0L);
  EXPECT_EQ(SteamRecords().Caches.Pr, 12345.0L);
  SteamResidual(0.51L, 600.0L);
  EXPECT_NE(SteamRecords().Caches.Pr, 12345.0L);
  SteamResidual(0.5L, 600.0L);
  EXPECT_EQ(SteamRecords().Caches.Pr, Pr);
}

// dP/drho of the density solver against a central difference of the
// pressure it solves for.
TEST_F(SteamCoreTest, DensitySolverSlopeMatchesDifference) {
  const Real T = 550.0L;
  Real slope = 0;
  const Real rho = SteamDensityFromPT(10.0L, 0.8L, T, slope);
  const Real d = 1e-5L;
  const Real r1 = rho - d, r2 = rho + d;
  SteamResidual(r1, T);
  const Real p1 = 0.461522L * T * r1 * SteamBaseFunction(T, r1).Zb +
                  SteamRecords().Caches.Pr;
  SteamResidual(r2, T);
  const Real p2 = 0.461522L * T * r2 * SteamBaseFunction(T, r2).Zb +
                  SteamRecords().Caches.Pr;
  EXPECT_NEAR(slope, (p2 - p1) / (2 * d), 1e-4L * std::fabs(slope));
}

}  // namespace
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// Thermodynamic consistency of the single-phase state, by central
// differences: (dh/dP)_T = v - T (dv/dT)_P and the Maxwell relation
// (ds/dP)_T = -(dv/dT)_P. Step sizes balance truncation against the
// density solver's 1e-8 relative tolerance.
TEST_F(SteamCoreTest, StateTPIsThermodynamicallyConsistent) {
  struct Case {
    const char* name;
    Real T, P;  // [K], [kPa]
  };
  const Case cases[] = {
      {"liquid", 400.0L, 10000.0L},
      {"vapour", 600.0L, 5000.0L},
      {"dense vapour", 1000.0L, 20000.0L},
      {"supercritical", 1000.0L, 60000.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real dT = 0.01L, dP = 1.0L;
    const SteamPhaseState t1 = SteamStateTP(c.T - dT, c.P);
    const SteamPhaseState t2 = SteamStateTP(c.T + dT, c.P);
    const SteamPhaseState p1 = SteamStateTP(c.T, c.P - dP);
    const SteamPhaseState p2 = SteamStateTP(c.T, c.P + dP);
    const SteamPhaseState st = SteamStateTP(c.T, c.P);
    const Real dvdT = (t2.v - t1.v) / (2 * dT);
    const Real dhdP = (p2.h - p1.h) / (2 * dP);
    const Real dsdP = (p2.s - p1.s) / (2 * dP);
    EXPECT_NEAR(dhdP, st.v - c.T * dvdT, 1e-4L * st.v);
    EXPECT_NEAR(dsdP, -dvdT, 1e-4L * std::fabs(dvdT));
    // h = u + P v up to the density solver's relative tolerance of 1e-6.
    EXPECT_NEAR(st.h, st.u + c.P * st.v, 1e-6L * c.P * st.v);
  }
}

}  // namespace
}  // namespace kyv
