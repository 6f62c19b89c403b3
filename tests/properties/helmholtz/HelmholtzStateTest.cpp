// HelmholtzStateTest.cpp - the state at a reduced temperature and density
// and the density of a temperature and pressure, on water against the
// check values of IAPWS R6-95(2018).
#include "properties/helmholtz/HelmholtzState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HelmholtzTestFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {
namespace KYV_TEST_UID {

// The release prints p and s to 9 digits; the issue asks for 8.
constexpr Real kEightDigits = 5E-8L;

// IAPWS R6-95(2018), Table 7: the single-phase check states.
struct Table7Row {
  const char* name;
  Real T;          // [K]
  Real rho;        // [kg/m3]
  Real p_mpa;      // [MPa]
  Real s;          // [kJ/kg-K]
  Real rho_start;  // [kg/m3] start of the density iteration
};

// Starts: the liquid ancillary's neighbourhood for liquids (near the
// critical point the isotherm has three roots at this pressure), the ideal
// gas for vapours, and a dense liquid for the 700 MPa states.
const Table7Row kTable7[] = {
    {"300 K liquid", 300.0L, 0.9965560e3L, 0.992418352e-1L, 0.393062643L,
     1000.0L},
    {"300 K 20 MPa", 300.0L, 0.1005308e4L, 0.200022515e2L, 0.387405401L,
     1000.0L},
    {"300 K 700 MPa", 300.0L, 0.1188202e4L, 0.700004704e3L, 0.132609616L,
     1100.0L},
    {"500 K low-pressure vapour", 500.0L, 0.4350000L, 0.999679423e-1L,
     0.794488271e1L, 0.4333L},
    {"500 K vapour", 500.0L, 0.4532000e1L, 0.999938125L, 0.682502725e1L,
     4.333L},
    {"500 K liquid", 500.0L, 0.8380250e3L, 0.100003858e2L, 0.256690919e1L,
     830.0L},
    {"500 K 700 MPa", 500.0L, 0.1084564e4L, 0.700000405e3L, 0.203237509e1L,
     1100.0L},
    {"647 K near-critical", 647.0L, 0.3580000e3L, 0.220384756e2L,
     0.432092307e1L, 357.0L},
    {"900 K low-pressure", 900.0L, 0.2410000L, 0.100062559L, 0.916653194e1L,
     0.2409L},
    {"900 K 20 MPa", 900.0L, 0.5261500e2L, 0.200000690e2L, 0.659070225e1L,
     48.15L},
    {"900 K 700 MPa", 900.0L, 0.8707690e3L, 0.700000006e3L, 0.417223802e1L,
     1100.0L},
};

class HelmholtzStateTest : public HelmholtzTest {
 protected:
  HelmholtzCalc StateAt(Real T, Real rho) {
    HelmholtzCalc state;
    StateFromTauDelta(water_, water_.TCC / T, rho * water_.VCC, state);
    return state;
  }
};

TEST_F(HelmholtzStateTest, SingleStatesMatchTable7) {
  for (const Table7Row& r : kTable7) {
    SCOPED_TRACE(r.name);
    const HelmholtzCalc state = StateAt(r.T, r.rho);
    EXPECT_TRUE(RelativelyNear(state.P, r.p_mpa * 1000.0L, kEightDigits));
    EXPECT_TRUE(RelativelyNear(state.s, r.s, kEightDigits));
    EXPECT_TRUE(RelativelyNear(state.T, r.T, 1E-18L));
    EXPECT_TRUE(RelativelyNear(state.v, 1.0L / r.rho, 1E-18L));
    // h - u = P v.
    EXPECT_TRUE(RelativelyNear(state.h - state.u, state.P * state.v, 1E-12L));
    EXPECT_FALSE(HasErrorOrWarning());
  }
}

TEST_F(HelmholtzStateTest, DensityFromTPReachesTable7) {
  // The table's pressures are rounded to 5e-9 of their value, as much as
  // a gas's density then moves; the pressure of the equation at the
  // table's density (checked against the table above) is the input
  // instead. The iteration stops at |F| < 1e-7 kPa, 1e-9 of the lowest
  // pressures (100 kPa of a near-ideal gas).
  constexpr Real kDensityTol = 1E-9L;
  for (const Table7Row& r : kTable7) {
    SCOPED_TRACE(r.name);
    HelmholtzCalc calc;
    calc.T = r.T;
    calc.P = StateAt(r.T, r.rho).P;
    calc.v = 1.0L / r.rho_start;
    DensityFromTP(water_, calc);
    EXPECT_FALSE(HasErrorOrWarning());
    EXPECT_TRUE(RelativelyNear(1.0L / calc.v, r.rho, kDensityTol));
    EXPECT_TRUE(RelativelyNear(calc.delta, water_.VCC / calc.v, 1E-18L));
    EXPECT_EQ(calc.tau, water_.TCC / r.T);
    EXPECT_LE(calc.k, 51);
  }
}

TEST_F(HelmholtzStateTest, DensityFromTPAtTheCriticalTemperature) {
  HelmholtzCalc calc;
  calc.T = water_.TCC;
  calc.P = 30000.0L;
  calc.v = 1.0L / 500.0L;
  DensityFromTP(water_, calc);
  EXPECT_EQ(calc.tau, 0.999999L);
  // The root of F(d) = (1 + d phir_delta(0.999999, d)) (R/MW) T d / VCC - P
  // with T = TCC.
  const Real delta = water_.VCC / calc.v;
  const Real P = (1.0L + delta * water_.dPhi_res_delta(0.999999L, delta)) *
                 0.46151805L * water_.TCC / calc.v;
  EXPECT_NEAR(P, 30000.0L, 1E-7L);
}

// The pressure of this fluid is that of an ideal gas until its gas
// constant is taken away in pressure evaluation `calls_before_flat`; from
// then on every residual is -P exactly.
class FlatteningFluid : public stm_IAPWS {
 public:
  explicit FlatteningFluid(int calls_before_flat)
      : calls_before_flat_(calls_before_flat) {
    if (calls_before_flat_ == 0) R = 0.0L;
  }
  Real dPhi_res_delta(Real, Real) override {
    if (++calls_ >= calls_before_flat_) R = 0.0L;
    return 0.0L;
  }

 private:
  int calls_before_flat_;
  int calls_ = 0;
};

TEST_F(HelmholtzStateTest, DensityFromTPOnEqualResiduals) {
  struct FlatCase {
    const char* name;
    int calls_before_flat;
    Real P;  // [kPa]
    std::int32_t error;
  };
  const FlatCase cases[] = {
      // Flat from the start: equal residuals in the second iteration.
      {"flat at once, small residual", 0, 5E-6L, kErrSaturationPair},
      // Flat from the third evaluation: equal residuals in the fourth
      // iteration, where a residual below 1e-5 kPa withdraws the error.
      {"flat later, small residual", 3, 5E-6L, 0},
      {"flat later, large residual", 3, 2E-5L, kErrSaturationPair},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    FlatteningFluid fluid(c.calls_before_flat);
    HelmholtzCalc calc;
    calc.T = 500.0L;
    calc.P = c.P;
    calc.v = 1.0L;
    DensityFromTP(fluid, calc);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_GT(calc.v, 0.0L);
  }
  // P and T with their units.
  const std::string& p_text = G().MessageArgs[0];
  const std::string& t_text = G().MessageArgs[1];
  EXPECT_EQ(p_text.substr(p_text.size() - 4), " kPa") << p_text;
  EXPECT_EQ(t_text, "500 K");
}

TEST_F(HelmholtzStateTest, SaturatedStatesUseTheVapourPressure) {
  // IAPWS R6-95(2018), Table 8 at 450 K: h' = 749.161585, s' = 2.10865845,
  // h'' = 2774.41078, s'' = 6.60921221, p = 932.203564 kPa: the equation's
  // own phase equilibrium, printed to nine digits.
  constexpr Real kSaturatedTol = 1E-8L;
  const Real T = 450.0L;
  const Real Ps = water_.SatPressure(T, 0.0L);
  const HelmholtzCalc liquid = StateAt(T, water_.SatLiquidDensity(T));
  EXPECT_EQ(liquid.P, Ps);
  EXPECT_TRUE(RelativelyNear(liquid.h, 749.161585L, kSaturatedTol));
  EXPECT_TRUE(RelativelyNear(liquid.s, 2.10865845L, kSaturatedTol));
  EXPECT_TRUE(RelativelyNear(liquid.h - liquid.u, Ps * liquid.v, 1E-12L));
  const HelmholtzCalc vapour = StateAt(T, water_.SatVapourDensity(T));
  EXPECT_EQ(vapour.P, Ps);
  EXPECT_TRUE(RelativelyNear(vapour.h, 2774.41078L, kSaturatedTol));
  EXPECT_TRUE(RelativelyNear(vapour.s, 6.60921221L, kSaturatedTol));
  EXPECT_TRUE(RelativelyNear(Ps, 932.203564L, kSaturatedTol));
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzStateTest, TwoPhaseStatesMixByTheLeverRule) {
  const Real T = 450.0L;
  const HelmholtzCalc liquid = StateAt(T, water_.SatLiquidDensity(T));
  const HelmholtzCalc vapour = StateAt(T, water_.SatVapourDensity(T));
  for (Real x : {0.3L, 0.75L}) {
    SCOPED_TRACE(static_cast<double>(x));
    const Real v = (1.0L - x) * liquid.v + x * vapour.v;
    const HelmholtzCalc mixed = StateAt(T, 1.0L / v);
    EXPECT_EQ(mixed.P, water_.SatPressure(T, x));
    EXPECT_TRUE(RelativelyNear(mixed.v, v, 1E-15L));
    EXPECT_TRUE(
        RelativelyNear(mixed.u, (1.0L - x) * liquid.u + x * vapour.u, 1E-12L));
    EXPECT_TRUE(
        RelativelyNear(mixed.s, (1.0L - x) * liquid.s + x * vapour.s, 1E-12L));
    EXPECT_TRUE(
        RelativelyNear(mixed.h, (1.0L - x) * liquid.h + x * vapour.h, 1E-12L));
  }
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzStateTest, ColdStateIsNotEvaluated) {
  // tau above 1000: T below 0.647 K.
  HelmholtzCalc state;
  StateFromTauDelta(water_, 2000.0L, 0.002L, state);
  EXPECT_TRUE(IsError(kErrPropertyNoConvergenceAt));
  EXPECT_EQ(G().MessageArgs[0], "T");
  EXPECT_EQ(G().MessageArgs[2], "v");
  EXPECT_EQ(state.u, -999.0L);
  EXPECT_EQ(state.h, -999.0L);
  EXPECT_EQ(state.s, -999.0L);
}

}  // namespace
}  // namespace kyv
