// HalocarbonsTest.cpp - R113, R1233zd(E), R227ea and RC318 beyond the
// checks every fluid passes (FluidChecksTest, RefrigerantsTest): the
// vapour-pressure ancillaries at and above the critical temperature, the
// residual parts at zero density, and R227ea's missing transport data.
#include <gtest/gtest.h>

#include <cmath>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Halocarbons.h"

namespace kyv {
namespace KYV_TEST_UID {

class HalocarbonsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

TEST_F(HalocarbonsTest, R227eaVapourPressureNeverExceedsTheCriticalPressure) {
  R227ea f;
  for (Real tr : {0.9L, 0.99L, 0.999L, 1.0L, 1.001L, 1.05L, 1.3L}) {
    SCOPED_TRACE(static_cast<double>(tr));
    const Real p = f.PSat(tr * f.TCC, 0.0L);
    EXPECT_LE(p, f.PCC);
    EXPECT_GT(p, 0.4L * f.PCC);
  }
}

// Above TCC the ancillary is held at T/TCC = 0.999999: PCC exp(-7.569368
// 1e-6 / 0.999999 + ...), just below PCC.
TEST_F(HalocarbonsTest, R1233zdVapourPressureAboveTheCriticalTemperature) {
  R1233zd f;
  const Real expected = f.PCC * std::exp(-7.569368E-6L / 0.999999L);
  for (Real T : {f.TCC + 0.001L, f.TCC + 10.0L, 550.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    EXPECT_NEAR(f.PSat(T, 0.0L), expected, 1E-8L * f.PCC);
    EXPECT_LT(f.PSat(T, 0.0L), f.PCC);
  }
}

// Mondejar et al. (2015): the saturated liquid at 293 K is about 1275
// kg/m3.
TEST_F(HalocarbonsTest, R1233zdSaturatedLiquidDensityAt293K) {
  R1233zd f;
  EXPECT_NEAR(f.rho_f(293.0L), 1275.0L, 5.0L);
}

// RC318's terms 1..3 and 17..19 together vanish with the density, as all
// others do.
TEST_F(HalocarbonsTest, ResidualPartsVanishAtZeroDensity) {
  R113 r113;
  RC318 rc318;
  for (GenEOS* f : {static_cast<GenEOS*>(&r113), static_cast<GenEOS*>(&rc318)})
    for (Real tau : {0.6L, 1.0L, 1.7L}) {
      SCOPED_TRACE(::testing::Message() << f->ID << " tau "
                                        << static_cast<double>(tau));
      EXPECT_NEAR(f->phi_res(tau, 0.0L), 0.0L, 1E-15L);
      // And linearly: the second virial term at a small density.
      EXPECT_NEAR(f->phi_res(tau, 1E-6L) / 1E-6L,
                  f->phi_res(tau, 2E-6L) / 2E-6L, 1E-5L);
    }
}

// Its records' negative ranges: no correlation of its own, so the
// corresponding-states estimate (ChungTransportTest checks its values)
// for any state, gas, liquid or supercritical; it was error 215.
TEST_F(HalocarbonsTest, R227eaTakesTheTransportEstimate) {
  R227ea f;
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity},
             {"Conductivity", &PropertyObject::Conductivity}};
  const Real states[][2] = {{300.0L, 100.0L}, {250.0L, 2000.0L},
                            {400.0L, 5000.0L}};
  for (const auto& op : ops)
    for (const auto& s : states) {
      SCOPED_TRACE(::testing::Message() << op.name << " "
                                        << static_cast<double>(s[0]));
      ClearError();
      EXPECT_GT(Call(f, op.op, {kInT, kInP}, {s[0], s[1]}), 0.0L);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
}

}  // namespace
}  // namespace kyv
