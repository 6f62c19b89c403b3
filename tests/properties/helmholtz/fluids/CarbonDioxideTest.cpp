// CarbonDioxideTest.cpp - carbon dioxide: the exact derivatives of its
// equation (the non-analytic terms included) approaching the critical
// density and temperature, its own viscosity and conductivity with their
// range warnings, the critical enhancement where it applies, and the
// saturated states that the conductivity evaluates beside the single-phase
// ones.
#include "properties/helmholtz/fluids/CarbonDioxide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// Richardson differences of a function that changes over |delta - 1| or
// |tau - 1| resolve it to about 1e-8 with a step a hundredth of that
// distance (the steps' rounding, eps / h, is far below).
constexpr Real kNearCriticalTol = 1E-7L;
// A saturated state against the single-phase one 0.05 K away.
constexpr Real kSaturatedTol = 0.01L;

class CarbonDioxideTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    G().FormatInfo.ShowWarnings = true;
    G().WarningList.clear();
    co2_.SubstanceNo = 29;
  }

  bool Warned(const std::string& text) const {
    for (const std::string& w : G().WarningList)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }

  Real Conductivity(std::int32_t in2, Real T, Real value) {
    return Call(co2_, &PropertyObject::Conductivity, {kInT, in2}, {T, value});
  }

  CarbonDioxide co2_;
};

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * (1.0L + std::fabs(expected)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected);
}

// Every slot against Richardson differences on a grid that closes in on
// delta = 1 and tau = 1, where the non-analytic terms count; the step stays
// a hundredth of the distance to the cusp.
TEST_F(CarbonDioxideTest, ExactDerivativesApproachTheCriticalPoint) {
  using fluid_checks::Richardson;
  CarbonDioxide& f = co2_;
  for (Real dt : {-0.05L, -0.005L, 0.002L, 0.02L}) {
    for (Real dd : {-0.1L, -0.01L, -0.001L, 0.001L, 0.01L, 0.1L}) {
      const Real tau = 1.0L + dt;
      const Real delta = 1.0L + dd;
      SCOPED_TRACE(::testing::Message() << "tau " << static_cast<double>(tau)
                                        << " delta "
                                        << static_cast<double>(delta));
      const Real h_d = 0.01L * std::fabs(dd);
      const Real h_t = 0.01L * std::fabs(dt);
      const auto in_delta = [&](auto g) {
        return Richardson([&](Real d) { return g(tau, d); }, delta, h_d);
      };
      const auto in_tau = [&](auto g) {
        return Richardson([&](Real t) { return g(t, delta); }, tau, h_t);
      };
      const auto phir = [&](Real t, Real d) { return f.phi_res(t, d); };
      const auto phir_d = [&](Real t, Real d) {
        return f.dPhi_res_delta(t, d);
      };
      const auto phir_t = [&](Real t, Real d) { return f.dPhi_res_tau(t, d); };
      EXPECT_TRUE(Near(f.dPhi_res_delta(tau, delta), in_delta(phir),
                       kNearCriticalTol));
      EXPECT_TRUE(Near(f.dPhi_res_tau(tau, delta), in_tau(phir),
                       kNearCriticalTol));
      EXPECT_TRUE(Near(f.dPhi_res_delta_delta(tau, delta), in_delta(phir_d),
                       kNearCriticalTol));
      EXPECT_TRUE(Near(f.dPhi_res_delta_tau(tau, delta), in_tau(phir_d),
                       kNearCriticalTol));
      EXPECT_TRUE(Near(f.dPhi_res_tau_tau(tau, delta), in_tau(phir_t),
                       kNearCriticalTol));
    }
  }
}

// On the critical isochore and at the critical point itself the slots
// are finite: the non-analytic terms take their limits there.
TEST_F(CarbonDioxideTest, DerivativesAreFiniteAtTheCriticalDensity) {
  CarbonDioxide& f = co2_;
  for (Real tau : {0.9L, 1.0L, 1.1L}) {
    SCOPED_TRACE(static_cast<double>(tau));
    for (Real v : {f.phi_res(tau, 1.0L), f.dPhi_res_delta(tau, 1.0L),
                   f.dPhi_res_delta_delta(tau, 1.0L),
                   f.dPhi_res_delta_tau(tau, 1.0L), f.dPhi_res_tau(tau, 1.0L),
                   f.dPhi_res_tau_tau(tau, 1.0L)})
      EXPECT_TRUE(std::isfinite(v));
  }
  // Off the point the delta derivatives are smooth across delta = 1.
  const Real tau = 1.05L;
  const Real below = f.dPhi_res_delta_delta(tau, 1.0L - 1E-6L);
  const Real above = f.dPhi_res_delta_delta(tau, 1.0L + 1E-6L);
  EXPECT_TRUE(Near(f.dPhi_res_delta_delta(tau, 1.0L), 0.5L * (below + above),
                   1E-6L));
}

TEST_F(CarbonDioxideTest, ViscosityWarnsOutsideItsRange) {
  const Real mu = Call(co2_, &PropertyObject::Viscosity, {kInT, kInP},
                       {300.0L, 350000.0L});
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(mu, 0.0L);
  EXPECT_TRUE(Warned("P <= 300 MPa"));
  EXPECT_FALSE(Warned("for the viscosity of CarbonDioxide"));
  G().WarningList.clear();
  const Real cold = Call(co2_, &PropertyObject::Viscosity, {kInT, kInP},
                         {190.0L, 50.0L});
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(cold, 0.0L);
  EXPECT_TRUE(Warned("The allowable range is 200 K <= T <= 1500 K. The "
                     "temperature at this state is 190 K"));
  EXPECT_TRUE(Warned(" for the viscosity of CarbonDioxide"));
}

// Above 445 K the conductivity is the background alone; at 310 K on the
// critical isochore the enhancement adds to it.
TEST_F(CarbonDioxideTest, CriticalEnhancementOnlyWhereItApplies) {
  struct Case {
    const char* name;
    Real T;    // [K]
    Real rho;  // [kg/m3]
    bool enhanced;
  };
  const Case cases[] = {{"500 K", 500.0L, 467.0L, false},
                        {"500 K gas", 500.0L, 20.0L, false},
                        {"310 K", 310.0L, 467.0L, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const Real k = Conductivity(kInV, c.T, 1.0L / c.rho);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    const Real background =
        CarbonDioxide::BackgroundConductivity(c.T, c.rho) / 1000.0L;
    if (c.enhanced)
      EXPECT_GT(k, 1.2L * background);
    else
      EXPECT_NEAR(k, background, 1E-15L);
  }
}

// The saturated liquid and vapour at 250 K are evaluated, and lie within
// 1 % of the compressed liquid 0.05 K below and the vapour 0.05 K above at
// the same pressure.
TEST_F(CarbonDioxideTest, SaturatedStatesMatchTheirNeighbours) {
  const Real T = 250.0L;
  const Real P = Call(co2_, &PropertyObject::Pressure, {kInT, kInX}, {T, 0.0L});
  ASSERT_FALSE(HasError());
  const Real liquid = Conductivity(kInX, T, 0.0L);
  const Real vapour = Conductivity(kInX, T, 1.0L);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const Real below = Conductivity(kInP, T - 0.05L, P);
  const Real above = Conductivity(kInP, T + 0.05L, P);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(liquid, below, kSaturatedTol * below);
  EXPECT_NEAR(vapour, above, kSaturatedTol * above);
  EXPECT_GT(liquid, 4.0L * vapour);
}

// Near the critical point, where the enhancement counts, a liquid 0.05 %
// above the vapour pressure (some 0.02 K from saturation) lies within 1 %
// of the saturated liquid. A cv differenced 0.1 K downward at constant v
// reached into the two-phase region there (v_f falls with T) and took in
// latent heat: 4.5 % too high.
TEST_F(CarbonDioxideTest, CompressedLiquidNearSaturationMatchesIt) {
  for (Real T : {290.0L, 300.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real P =
        Call(co2_, &PropertyObject::Pressure, {kInT, kInX}, {T, 0.0L});
    const Real saturated = Conductivity(kInX, T, 0.0L);
    const Real compressed = Conductivity(kInP, T, 1.0005L * P);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(compressed, saturated, kSaturatedTol * saturated);
  }
}

// The enhancement's auxiliary states are solved in the user's units: the
// molar basis gives the same values.
TEST_F(CarbonDioxideTest, TransportIsTheSameOnAMolarBasis) {
  const Real states[][2] = {{310.0L, 8000.0L}, {260.0L, 5000.0L},
                            {300.0L, 100.0L}};
  for (const auto& s : states) {
    SCOPED_TRACE(static_cast<double>(s[0]));
    for (auto op :
         {&PropertyObject::Viscosity, &PropertyObject::Conductivity}) {
      UseKelvinKJ(Mass);
      const Real mass = Call(co2_, op, {kInT, kInP}, {s[0], s[1]});
      UseKelvinKJ(Molar);
      const Real molar = Call(co2_, op, {kInT, kInP}, {s[0], s[1]});
      EXPECT_NEAR(molar, mass, 1E-9L * mass);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
  }
}

TEST_F(CarbonDioxideTest, ConductivityWarnsOutsideItsRange) {
  const Real k = Conductivity(kInP, 1050.0L, 150000.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(k, 0.0L);
  EXPECT_TRUE(Warned("200 K <= T <= 1000 K"));
  EXPECT_TRUE(Warned(" for the conductivity of CarbonDioxide"));
  EXPECT_TRUE(Warned("P <= 100 MPa"));
}

TEST_F(CarbonDioxideTest, TransportRefusesATwoPhaseState) {
  EXPECT_EQ(Conductivity(kInX, 280.0L, 0.5L), kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
  EXPECT_EQ(ErrorState().MessageArgs[0], "Conductivity");
}

}  // namespace
}  // namespace kyv
