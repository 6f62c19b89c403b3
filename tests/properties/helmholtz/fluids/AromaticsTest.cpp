// AromaticsTest.cpp - benzene, toluene and methanol beyond the checks every
// fluid passes (FluidChecksTest): the branches of the two-branch
// conductivity, toluene's liquid density at the critical temperature and
// its missing Lennard-Jones parameters, methanol's liquid and vapour
// viscosity.
#include <gtest/gtest.h>

#include <cmath>

#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Aromatics.h"

namespace kyv {
namespace KYV_TEST_UID {

class AromaticsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

// 10^(A + B (1 - T/Tref)^(2/7)) and a + b T + c T^2 of benzene.
Real BenzeneLiquid(Real T) {
  return std::pow(10.0L, -1.6846L + 1.052L * std::pow(1.0L - T / 562.16L,
                                                      2.0L / 7.0L));
}
Real BenzeneVapour(Real T) {
  return -0.00565L + 3.44935E-5L * T + 6.9298E-8L * T * T;
}

TEST_F(AromaticsTest, BenzeneConductivityTakesTheBranchOfTheState) {
  Benzene f;
  const struct {
    const char* name;
    std::int32_t in2;
    Real T;
    Real value2;
    Real expected;
  } cases[] = {
      {"saturated liquid", kInX, 400.0L, 0.0L, BenzeneLiquid(400.0L)},
      {"quality 0.999", kInX, 400.0L, 0.999L, BenzeneLiquid(400.0L)},
      {"saturated vapour", kInX, 400.0L, 1.0L, BenzeneVapour(400.0L)},
      {"compressed liquid", kInP, 350.0L, 1000.0L, BenzeneLiquid(350.0L)},
      {"superheated vapour", kInP, 400.0L, 100.0L, BenzeneVapour(400.0L)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Real k = Call(f, &PropertyObject::Conductivity, {kInT, c.in2},
                        {c.T, c.value2});
    EXPECT_NEAR(k, c.expected, 1E-15L);
    EXPECT_FALSE(HasError());
  }
  // -0.00565 + 3.44935E-5 400 + 6.9298E-8 400^2.
  EXPECT_NEAR(BenzeneVapour(400.0L), 0.019235L, 1E-6L);
  EXPECT_EQ(Call(f, &PropertyObject::Conductivity, {kInT, kInX},
                 {400.0L, 0.5L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
}

TEST_F(AromaticsTest, TolueneLiquidDensityAtTheCriticalTemperature) {
  Toluene f;
  EXPECT_NEAR(f.rho_f(f.TCC), 291.99L, 1E-12L);
  EXPECT_NEAR(f.rho_f(f.TCC - 5E-6L), 291.99L, 1E-12L);
  EXPECT_GT(f.rho_f(0.9L * f.TCC), 291.99L);
}

// Benzene's enthalpy of fusion is per kmol (once stored per mol);
// toluene's Lennard-Jones parameters were water's and are gone.
TEST_F(AromaticsTest, StoredConstantsMended) {
  Benzene benzene;
  EXPECT_EQ(benzene.DELTAH_Fusion, 9866.0L);
  Toluene toluene;
  for (auto op : {&PropertyObject::LJ_ek, &PropertyObject::LJ_sigma}) {
    ClearError();
    (toluene.*op)();
    EXPECT_TRUE(IsError(kErrPropertyData));
  }
}

TEST_F(AromaticsTest, MethanolLiquidViscosityRisesWithPressure) {
  Methanol f;
  // 8.203E-6 exp(1251.4/298.15).
  const Real at_1atm = Call(f, &PropertyObject::Viscosity, {kInT, kInP},
                            {298.15L, 101.3L});
  EXPECT_NEAR(at_1atm, 8.203E-6L * std::exp(1251.4L / 298.15L), 1E-15L);
  EXPECT_NEAR(at_1atm, 5.455E-4L, 5E-7L);
  Real last = at_1atm;
  for (Real P : {1000.0L, 10000.0L, 50000.0L}) {
    const Real eta =
        Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {298.15L, P});
    EXPECT_GT(eta, last) << static_cast<double>(P);
    last = eta;
  }
  EXPECT_FALSE(HasError());
}

// A vapour's viscosity is the generic correlation's for the same state.
TEST_F(AromaticsTest, MethanolVapourViscosityIsTheGenericOne) {
  Methanol f;
  const Real states[][2] = {{400.0L, 100.0L}, {500.0L, 1000.0L}};
  for (const auto& s : states) {
    SCOPED_TRACE(static_cast<double>(s[0]));
    const Real own =
        Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {s[0], s[1]});
    PropInfoItems v{};
    v[0] = s[0];
    v[1] = s[1];
    SetPropertyConversion(true);
    const Real generic = f.GenEOST1::Viscosity(v);
    SetPropertyConversion(false);
    EXPECT_EQ(own, generic);
    EXPECT_GT(own, 0.0L);
    EXPECT_FALSE(HasError());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
