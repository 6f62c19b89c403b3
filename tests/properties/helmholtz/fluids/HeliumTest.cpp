// HeliumTest.cpp - helium, which has no check states in the outside files:
// its exact derivatives, its ancillaries against its own phase equilibrium
// and at the critical temperature, the blend of its two viscosity forms,
// and its missing triple point.
#include <gtest/gtest.h>

#include <cmath>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Helium.h"

namespace kyv {
namespace KYV_TEST_UID {

class HeliumTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
  Helium f_;
};

TEST_F(HeliumTest, ExactDerivativesAgreeWithRichardsonDifferences) {
  for (Real tau : {0.004L, 0.6L, 1.0L, 1.3L, 2.3L})
    for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 2.6L}) {
      SCOPED_TRACE(::testing::Message()
                   << "tau " << static_cast<double>(tau) << " delta "
                   << static_cast<double>(delta));
      fluid_checks::ExpectExactDerivatives(f_, tau, delta);
    }
}

// The normal boiling point, 4.222 K at 101.32 kPa, and the lambda point's
// neighbourhood.
TEST_F(HeliumTest, VapourPressureAncillary) {
  EXPECT_NEAR(f_.PSat(4.222L, 0.0L), 101.32L, 0.005L);
  EXPECT_NEAR(f_.PSat(2.2L, 0.0L), 5.34L, 0.01L);
}

// The ancillaries against the equation's own saturation: the equation's
// vapour pressure is 0.16 % below ITS-90's at the normal boiling point
// (101.15 kPa at 4.222 K, where the ancillary gives 101.32); the liquid
// density ancillary 1.2 % apart at 5 K.
TEST_F(HeliumTest, AncillariesMatchTheEquationsPhaseEquilibrium) {
  constexpr Real kTol = 0.025L;
  for (Real T : {2.5L, 3.5L, 4.5L, 5.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const fluid_checks::Equilibrium eq =
        fluid_checks::SolveEquilibrium(f_, T, f_.rho_f(T), f_.rho_g(T));
    ASSERT_TRUE(eq.converged);
    ASSERT_GT(eq.rho_l, 1.5L * eq.rho_v);
    EXPECT_NEAR(f_.PSat(T, 0.0L), eq.p, kTol * eq.p);
    EXPECT_NEAR(f_.rho_f(T), eq.rho_l, kTol * eq.rho_l);
    EXPECT_NEAR(f_.rho_g(T), eq.rho_v, kTol * eq.rho_v);
  }
}

// The engine's saturation is the equation's: 4.22380677 K at 101.325 kPa
// (tools/helium-saturation-reference.py), not the ancillary's 4.2222 K.
TEST_F(HeliumTest, SaturationTemperatureOfTheEquation) {
  ClearError();
  EXPECT_NEAR(Call(f_, &PropertyObject::T_sat, {kInP}, {101.325L}), 4.22380677L,
              1E-7L * 4.22380677L);
  EXPECT_FALSE(HasError());
}

// At TCC the vapour ancillary starts from its reducing density, 18.13
// kmol/m3: a finite density near the critical one.
TEST_F(HeliumTest, VapourDensityAtTheCriticalTemperature) {
  const Real rho = f_.rho_g(f_.TCC);
  EXPECT_TRUE(std::isfinite(rho));
  EXPECT_NEAR(rho, 1.0L / f_.VCC, 0.2L / f_.VCC);
}

// The low- and high-temperature forms blend linearly from 100 to 120 K.
TEST_F(HeliumTest, ViscosityIsContinuousAcrossTheBlend) {
  for (Real rho : {0.1L, 10.0L, 100.0L})
    for (Real T : {100.0L, 120.0L}) {
      SCOPED_TRACE(::testing::Message() << static_cast<double>(rho) << " "
                                        << static_cast<double>(T));
      const Real below = Helium::ViscosityAt(T - 1E-9L, rho);
      const Real above = Helium::ViscosityAt(T + 1E-9L, rho);
      EXPECT_NEAR(below, above, 1E-8L * above);
      // Gaseous helium near 100 K: about 1e-5 Pa s.
      EXPECT_GT(above, 5E-6L);
      EXPECT_LT(above, 5E-5L);
    }
}

TEST_F(HeliumTest, TransportThroughTheEngine) {
  // Helium gas at 300 K and 100 kPa: about 19.9 uPa s and 0.155 W/m-K.
  ClearError();
  EXPECT_NEAR(
      Call(f_, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 100.0L}),
      19.9E-6L, 0.03L * 19.9E-6L);
  EXPECT_NEAR(
      Call(f_, &PropertyObject::Conductivity, {kInT, kInP}, {300.0L, 100.0L}),
      0.155L, 0.03L * 0.155L);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Call(f_, &PropertyObject::Viscosity, {kInT, kInX}, {4.0L, 0.5L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
}

TEST_F(HeliumTest, HasNoTriplePointInAnyMode) {
  for (bool checking : {false, true}) {
    SCOPED_TRACE(checking);
    ClearError();
    f_.Checking = checking;
    EXPECT_EQ(f_.Ttriple(), kNoProperty);
    EXPECT_TRUE(IsError(kErrNotAvailable));
    EXPECT_EQ(ErrorState().MessageArgs[0], "Triple point");
  }
  f_.Checking = false;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
