// GaussianRefrigerantsTest.cpp - R236ea, R236fa and R365mfc beyond the
// checks every fluid passes (FluidChecksTest): the ancillaries at and
// above the critical temperature, and the own transport of the R236 pair.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/GaussianRefrigerants.h"

namespace kyv {
namespace KYV_TEST_UID {

class GaussianRefrigerantsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

using Op = Real (PropertyObject::*)(const PropInfoItems&);

struct CriticalCase {
  const char* name;
  std::int32_t substance_no;
  bool pcc_above_tcc;  // PSat above TCC: PCC itself, or slightly below
};
const CriticalCase kCritical[] = {
    {"R236ea", 153, false}, {"R236fa", 150, true}, {"R365mfc", 154, false}};

TEST_F(GaussianRefrigerantsTest, AncillariesAtAndAboveTheCriticalPoint) {
  for (const CriticalCase& c : kCritical) {
    SCOPED_TRACE(c.name);
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    GenEOS& f = dynamic_cast<GenEOS&>(*o);
    EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
    EXPECT_NEAR(f.rho_f(f.TCC), 1.0L / f.VCC, 1E-12L / f.VCC);
    EXPECT_NEAR(f.rho_g(f.TCC), 1.0L / f.VCC, 1E-12L / f.VCC);
    for (Real T : {f.TCC + 0.01L, f.TCC + 20.0L}) {
      const Real p = f.PSat(T, 0.0L);
      if (c.pcc_above_tcc) {
        EXPECT_EQ(p, f.PCC);
      } else {
        // theta held at 1e-6: about 8 ppm below PCC.
        EXPECT_LT(p, f.PCC);
        EXPECT_GT(p, (1.0L - 1E-5L) * f.PCC);
      }
    }
  }
}

// Saturated liquid takes the liquid forms, saturated vapour the vapour
// polynomials; each class with its own beta1, beta6 and rho0. R236fa's
// viscosity is the corresponding-states model over R134a instead
// (RealFluidChecksViscosity.csv), these forms being up to 79 % low.
struct LiquidCase {
  const char* name;
  std::int32_t substance_no;
  Real beta1, beta6, rho0;  // Part values of the class
  bool viscosity_forms;
};
const LiquidCase kLiquids[] = {
    {"R236ea", 153, 3.83705e-8L, 0.000347003L, 1836.3L, true},
    {"R236fa", 150, 3.54506e-8L, 0.000469278L, 1860.24L, false},
};

TEST_F(GaussianRefrigerantsTest, SaturatedStatesTakeTheirOwnForms) {
  constexpr Real T = 300.0L;
  for (const LiquidCase& c : kLiquids) {
    SCOPED_TRACE(c.name);
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    GenEOS& f = dynamic_cast<GenEOS&>(*o);
    const Real v_liquid =
        Call(*o, &PropertyObject::Volume, {kInT, kInX}, {T, 0.0L});
    const Real mu_liquid =
        Call(*o, &PropertyObject::Viscosity, {kInT, kInX}, {T, 0.0L});
    if (c.viscosity_forms) {
      EXPECT_NEAR(mu_liquid,
                  c.beta1 / (v_liquid - (1.0L + c.beta6 * T) / c.rho0),
                  1E-9L * mu_liquid);
    }
    // 0.92 TCC^(1/3) / MW^0.75 (1 - 0.75 T/TCC).
    const Real k_liquid =
        Call(*o, &PropertyObject::Conductivity, {kInT, kInX}, {T, 0.0L});
    EXPECT_NEAR(k_liquid,
                0.92L * std::cbrt(f.TCC) / std::pow(152.0384L, 0.75L) *
                    (1.0L - 0.75L * T / f.TCC),
                1E-12L);
    // Vapour: the same polynomials for both (VisCoef, ConCoef [3..]).
    const Real mu_vapour =
        Call(*o, &PropertyObject::Viscosity, {kInT, kInX}, {T, 1.0L});
    const Real k_vapour =
        Call(*o, &PropertyObject::Conductivity, {kInT, kInX}, {T, 1.0L});
    if (c.viscosity_forms) {
      EXPECT_NEAR(mu_vapour,
                  -0.0001954669L + 0.00003710696L * std::sqrt(T) -
                      0.00000230052L * T + 4.883258e-8L * T * std::sqrt(T),
                  1E-15L);
    }
    EXPECT_NEAR(k_vapour, 0.01593952L - 0.0001217531L * T + 3.736599e-7L * T * T,
                1E-15L);
    // A vapour of about 11 micro-Pa s and 14 mW/m-K, a liquid some twenty
    // times as viscous and five times as conductive.
    EXPECT_GT(mu_vapour, 1.0E-5L);
    EXPECT_LT(mu_vapour, 1.2E-5L);
    EXPECT_GT(mu_liquid, 10.0L * mu_vapour);
    EXPECT_GT(k_liquid, 3.0L * k_vapour);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(GaussianRefrigerantsTest, TransportRefusesTwoPhaseAndIsTheSameOnBothBases) {
  R236fa f;
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity},
             {"Conductivity", &PropertyObject::Conductivity}};
  for (const auto& op : ops) {
    SCOPED_TRACE(op.name);
    ClearError();
    EXPECT_EQ(Call(f, op.op, {kInT, kInX}, {300.0L, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], op.name);
    ClearError();
    UseKelvinKJ(Mass);
    const Real liquid = Call(f, op.op, {kInT, kInP}, {280.0L, 2000.0L});
    UseKelvinKJ(Molar);
    EXPECT_NEAR(Call(f, op.op, {kInT, kInP}, {280.0L, 2000.0L}), liquid,
                1E-12L * liquid);
    EXPECT_FALSE(HasError());
    UseKelvinKJ(Mass);
  }
}

// The corresponding-states viscosity warns (137, the call still answers)
// where the conformal temperature would leave R134a's 169.85..460 K:
// below 169.85 TCC/374.18 K, 180.7 K for R236fa and 193.9 K for R245fa.
TEST_F(GaussianRefrigerantsTest, CorrespondingStatesViscosityWarnsOutsideItsRange) {
  const struct {
    const char* name;
    std::int32_t substance_no;
    Real inside, outside;  // [K], liquid at 2000 kPa
  } cases[] = {{"R236fa", 150, 181.0L, 180.0L}, {"R245fa", 98, 195.0L, 190.0L}};
  G().FormatInfo.ShowWarnings = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    ClearError();
    G().WarningList.clear();
    EXPECT_GT(Call(*o, &PropertyObject::Viscosity, {kInT, kInP},
                   {c.inside, 2000.0L}),
              0.0L);
    EXPECT_TRUE(G().WarningList.empty());
    EXPECT_GT(Call(*o, &PropertyObject::Viscosity, {kInT, kInP},
                   {c.outside, 2000.0L}),
              0.0L);
    EXPECT_FALSE(HasError());
    ASSERT_EQ(G().WarningList.size(), 1u);
    EXPECT_NE(G().WarningList[0].find(std::string(" for the viscosity of ") +
                                      c.name),
              std::string::npos)
        << G().WarningList[0];
  }
}

// At 300 K and 1 kPa, where the conformal conditions all but coincide,
// the viscosity is the dilute gas's: Chapman-Enskog with Neufeld's
// collision integral, 10.4670, 11.0996 and 10.5188 micro-Pa s (the
// dilute part of tools/corresponding-states-viscosity-checks.py).
TEST_F(GaussianRefrigerantsTest, CorrespondingStatesViscosityOfTheDiluteGas) {
  const struct {
    const char* name;
    std::int32_t substance_no;
    Real dilute;  // [Pa s]
  } cases[] = {{"R245fa", 98, 1.04670275666E-5L},
               {"R236fa", 150, 1.10996100111E-5L},
               {"R142b", 101, 1.05187695536E-5L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    ClearError();
    const Real mu =
        Call(*o, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 1.0L});
    EXPECT_NEAR(mu, c.dilute, 1E-3L * c.dilute);
    EXPECT_FALSE(HasError());
  }
}

// Denser than the free-volume form allows (1/rho at or below
// (1 + beta6 T)/rho0, about 1663 kg/m3 at 300 K): no value, error 142.
TEST_F(GaussianRefrigerantsTest, LiquidViscosityBeyondTheClosePackedVolume) {
  R236ea f;
  const Real limit = f.rho0 / (1.0L + f.beta6 * 300.0L);
  EXPECT_GT(f.ViscosityAt(300.0L, 0.999L * limit, -100.0L), 0.0L);
  EXPECT_FALSE(HasError());
  for (Real rho : {limit, 1.01L * limit, 3000.0L}) {
    ClearError();
    EXPECT_EQ(f.ViscosityAt(300.0L, rho, -100.0L), kNoProperty);
    EXPECT_TRUE(IsError(kErrDataNotAvailable));
    EXPECT_EQ(ErrorState().MessageArgs[0], "Viscosity");
  }
  EXPECT_EQ(MessageWithArgs(kErrDataNotAvailable, "Viscosity"),
            "Viscosity data are not available for these conditions.");
  // A vapour state never reaches the liquid form.
  ClearError();
  EXPECT_GT(f.ViscosityAt(300.0L, 3000.0L, 100.0L), 0.0L);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv
