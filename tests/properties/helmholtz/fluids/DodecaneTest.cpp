// DodecaneTest.cpp - n-dodecane's own viscosity and conductivity (the
// saturated and two-phase states, mass and molar bases, the dilute-gas
// limits) and the ends of its ancillaries at the critical temperature.
#include <gtest/gtest.h>

#include <cmath>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Dodecane.h"

namespace kyv {
namespace KYV_TEST_UID {

class DodecaneTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
};

TEST_F(DodecaneTest, SaturatedLiquidIsComputedTwoPhaseIsRefused) {
  n_dodecane f;
  const Real T = 450.0L;
  const Real v = Call(f, &PropertyObject::Volume, {kInT, kInX}, {T, 0.0L});
  const Real eta = Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {T, 0.0L});
  EXPECT_NEAR(eta, f.ViscosityAt(T, 1.0L / (v * f.MW)), 1E-12L * eta);
  EXPECT_GT(eta, 1E-4L);  // a liquid's, not a gas's
  EXPECT_FALSE(HasError());
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity},
             {"Conductivity", &PropertyObject::Conductivity}};
  for (const auto& o : ops) {
    SCOPED_TRACE(o.name);
    ClearError();
    EXPECT_EQ(Call(f, o.op, {kInT, kInX}, {T, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], o.name);
  }
}

// The molar basis gives the state per kmol; the correlations take the
// same molar density either way.
TEST_F(DodecaneTest, MassAndMolarBasesAgree) {
  const Real states[][2] = {{300.0L, 100.0L}, {600.0L, 50.0L},
                            {700.0L, 5000.0L}};
  const Op ops[] = {&PropertyObject::Viscosity, &PropertyObject::Conductivity};
  for (const auto& s : states)
    for (Op op : ops) {
      SCOPED_TRACE(static_cast<double>(s[0]));
      n_dodecane mass_fluid;
      UseKelvinKJ(Mass);
      const Real mass = Call(mass_fluid, op, {kInT, kInP}, {s[0], s[1]});
      n_dodecane molar_fluid;
      UseKelvinKJ(Molar);
      const Real molar = Call(molar_fluid, op, {kInT, kInP}, {s[0], s[1]});
      EXPECT_GT(mass, 0.0L);
      EXPECT_NEAR(molar, mass, 1E-9L * mass);
      EXPECT_FALSE(HasError());
    }
}

// As the pressure falls every density term goes: eta0 and lambda0.
TEST_F(DodecaneTest, DiluteGasLimits) {
  n_dodecane f;
  for (Real T : {500.0L, 650.0L, 750.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real eta =
        Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {T, 1E-5L});
    const Real lambda =
        Call(f, &PropertyObject::Conductivity, {kInT, kInP}, {T, 1E-5L});
    EXPECT_NEAR(eta, f.DiluteGasViscosity(T), 1E-8L * eta);
    EXPECT_NEAR(lambda, f.DiluteGasConductivity(T), 1E-8L * lambda);
    const Real Tr = T / 658.1L;
    EXPECT_NEAR(f.DiluteGasConductivity(T),
                0.00436343L - 0.0264054L * Tr + 0.0922394L * Tr * Tr -
                    0.0291756L * Tr * Tr * Tr,
                1E-18L);
    EXPECT_FALSE(HasError());
  }
}

// At TCC: the liquid ancillary's start is b1, the vapour's exp(c0)/VCC,
// and the vapour pressure, PCC exp(0.08482288) as written, is held at PCC
// there and above.
TEST_F(DodecaneTest, AncillariesAtTheCriticalTemperature) {
  n_dodecane f;
  EXPECT_EQ(f.LiquidDensityStart(f.TCC), 217.9131L);
  EXPECT_NEAR(f.rho_g(f.TCC), std::exp(0.9424839L) / f.VCC, 1E-12L);
  for (Real T : {f.TCC - 0.5L, f.TCC, f.TCC + 20.0L})
    EXPECT_LE(f.PSat(T, 0.0L), f.PCC) << static_cast<double>(T);
  EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
  EXPECT_LT(f.PSat(0.9L * f.TCC, 0.0L), f.PCC);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
