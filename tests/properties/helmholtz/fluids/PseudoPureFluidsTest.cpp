// PseudoPureFluidsTest.cpp - air and the blends R410A, R407C, R404A and
// R507A, the fluids with distinct bubble and dew pressures: the pressures
// against published values, their meeting at the reducing point, the
// two-phase region between them, the critical constants and the
// operations a mixture refuses.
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
#include "properties/helmholtz/fluids/Air.h"
#include "properties/helmholtz/fluids/RefrigerantBlends.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kAirNo = 74;
constexpr std::int32_t kR410ANo = 142;
constexpr std::int32_t kBlends[] = {142, 143, 144, 145};
// Published pressures are given to 0.1 kPa.
constexpr Real kPressureTol = 0.051L;  // [kPa]

class PseudoPureFluidsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(std::int32_t no) {
    auto o = CreatePropertyObject(no);
    EXPECT_NE(o, nullptr);
    return o;
  }
  static GenEOS& Fluid(PropertyObject& o) { return dynamic_cast<GenEOS&>(o); }
};

// Bubble and dew pressures at 273.15 K of Lemmon (2003), Table 4 of the
// pseudo-pure equations.
TEST_F(PseudoPureFluidsTest, BlendPressuresAtTheIcePoint) {
  struct Case {
    std::int32_t no;
    Real bubble;  // [kPa]
    Real dew;
  };
  const Case cases[] = {{142, 800.7L, 798.1L},
                        {143, 567.9L, 460.4L},
                        {144, 610.2L, 600.3L},
                        {145, 624.3L, 623.9L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    auto o = Make(c.no);
    GenEOS& f = Fluid(*o);
    const Real T = 273.15L;
    EXPECT_NEAR(f.PBub(T), c.bubble, kPressureTol);
    EXPECT_NEAR(f.PDew(T), c.dew, kPressureTol);
    EXPECT_EQ(f.PSat(T, 0.0L), f.PBub(T));
    EXPECT_EQ(f.PSat(T, 1.0L), f.PDew(T));
    EXPECT_NEAR(f.PSat(T, 0.5L), (c.bubble + c.dew) / 2.0L, kPressureTol);
  }
}

// From the reducing temperature on, the bubble and dew lines and the two
// saturated densities meet at the reducing point.
TEST_F(PseudoPureFluidsTest, BubbleAndDewMeetAtTheReducingPoint) {
  for (std::int32_t no : {142, 143, 144, 145, kAirNo}) {
    SCOPED_TRACE(no);
    auto o = Make(no);
    GenEOS& f = Fluid(*o);
    ASSERT_TRUE(f.isBlend);
    for (Real T : {f.TCC, f.TCC + 0.5L, 1.2L * f.TCC}) {
      EXPECT_NEAR(f.PBub(T), f.PCC, 1E-12L * f.PCC);
      EXPECT_NEAR(f.PDew(T), f.PCC, 1E-12L * f.PCC);
      EXPECT_NEAR(f.rho_f(T), 1.0L / f.VCC, 1E-12L / f.VCC);
      EXPECT_NEAR(f.rho_g(T), 1.0L / f.VCC, 1E-12L / f.VCC);
    }
    // Just below, the glide opens with the bubble pressure on top.
    const Real T = 0.98L * f.TCC;
    EXPECT_GT(f.PBub(T), f.PDew(T));
    EXPECT_GT(f.rho_f(T), f.rho_g(T));
  }
}

// Air (Lemmon et al. 2000): maxcondentherm 132.6312 K, 3785.02 kPa,
// 10.4477 mol/dm3; critical point 132.5306 K; at 80 K a bubble pressure of
// 114.6 kPa and a dew pressure of 82.3 kPa.
TEST_F(PseudoPureFluidsTest, AirSaturationBoundary) {
  Air_ha air;
  EXPECT_NEAR(air.Tcrit(), 132.5306L, 1E-12L);
  EXPECT_EQ(air.TCC, 132.6312L);
  EXPECT_EQ(air.PBub(132.6312L), 3785.02L);
  EXPECT_EQ(air.PDew(132.6312L), 3785.02L);
  const Real rho_j = 10.4477L * 28.9586L;
  EXPECT_NEAR(air.rho_f(132.6312L), rho_j, 1E-12L * rho_j);
  EXPECT_NEAR(air.rho_g(132.6312L), rho_j, 1E-12L * rho_j);
  EXPECT_NEAR(air.PBub(80.0L), 114.6L, kPressureTol);
  EXPECT_NEAR(air.PDew(80.0L), 82.3L, kPressureTol);
  EXPECT_NEAR(air.Pcrit(), 3786.0L, 1E-9L);
  EXPECT_NEAR(air.vcrit(),
              1.0L / (11.8398L * 28.9586L), 1E-15L);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_FALSE(HasError());
}

// Between the dew and the bubble pressure a (T, P) state is two-phase.
TEST_F(PseudoPureFluidsTest, AirBetweenDewAndBubbleIsTwoPhase) {
  Air_ha air;
  const Real x =
      Call(air, &PropertyObject::Quality, {kInT, kInP}, {80.0L, 100.0L});
  ASSERT_FALSE(HasError());
  EXPECT_GT(x, 0.0L);
  EXPECT_LT(x, 1.0L);
  EXPECT_EQ(Call(air, &PropertyObject::Quality, {kInT, kInP}, {80.0L, 120.0L}),
            -100.0L);
  EXPECT_EQ(Call(air, &PropertyObject::Quality, {kInT, kInP}, {80.0L, 80.0L}),
            100.0L);
}

TEST_F(PseudoPureFluidsTest, MixtureCriticalPointWarns) {
  G().FormatInfo.ShowWarnings = true;
  R410A f;
  f.SubstanceNo = kR410ANo;
  EXPECT_EQ(f.Tcrit(), 344.494L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "R410A is a mixture.  The value provided for the critial "
            "temperature is determined from a mixture model.");
  EXPECT_EQ(f.Pcrit(), 4901.2L);
  ASSERT_EQ(G().WarningList.size(), 2u);
  EXPECT_NE(G().WarningList[1].find("critial pressure"), std::string::npos);
  EXPECT_FALSE(HasError());
}

// Triple point, T_sat and P_sat have no meaning for a mixture: errors 334
// and 118 in every mode, over an error already pending.
TEST_F(PseudoPureFluidsTest, MixturesRefuseTriplePointAndSaturation) {
  for (std::int32_t no : {142, 143, 144, 145, kAirNo}) {
    for (bool checking : {false, true}) {
      SCOPED_TRACE(::testing::Message() << no << (checking ? " checking" : ""));
      auto o = Make(no);
      o->Checking = checking;
      SetError(kErrTwoPhaseState, "Viscosity", "0.5");
      EXPECT_EQ(o->Ttriple(), kNoProperty);
      EXPECT_TRUE(IsError(kErrNotAvailable));
      EXPECT_EQ(ErrorState().MessageArgs[0], "Triple point");
      EXPECT_EQ(Call(*o, &PropertyObject::T_sat, {kInP}, {500.0L}),
                kNoProperty);
      EXPECT_TRUE(IsError(kErrNotApplicable));
      EXPECT_EQ(ErrorState().MessageArgs[0], "T_sat");
      EXPECT_EQ(Call(*o, &PropertyObject::P_sat, {kInT}, {100.0L}),
                kNoProperty);
      EXPECT_TRUE(IsError(kErrNotApplicable));
      EXPECT_EQ(ErrorState().MessageArgs[0], "P_sat");
      ClearError();
    }
  }
}

// Blend transport: a saturated liquid and vapour give values, liquid
// above vapour; a two-phase state gives 214.
TEST_F(PseudoPureFluidsTest, BlendTransportAtSaturation) {
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
  for (std::int32_t no : kBlends) {
    for (Op op : {&PropertyObject::Viscosity, &PropertyObject::Conductivity}) {
      SCOPED_TRACE(no);
      ClearError();
      auto o = Make(no);
      const Real liquid = Call(*o, op, {kInT, kInX}, {273.15L, 0.0L});
      const Real vapour = Call(*o, op, {kInT, kInX}, {273.15L, 1.0L});
      EXPECT_FALSE(HasError());
      EXPECT_GT(vapour, 0.0L);
      EXPECT_GT(liquid, 3.0L * vapour);
      EXPECT_EQ(Call(*o, op, {kInT, kInX}, {273.15L, 0.5L}), kNoProperty);
      EXPECT_TRUE(IsError(kErrTwoPhaseState));
    }
  }
}

// R410A's own dilute-gas viscosity fit (Geller, as the outside fluid file
// holds it: -2.695e-6 + 5.85e-8 T - 2.129e-11 T^2 Pa s) gives 12.94
// micro Pa s at 300 K; R407C's set would give 12.33.
TEST_F(PseudoPureFluidsTest, R410AViscosityIsItsOwnFit) {
  R410A f;
  const Real eta =
      Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 1.0L});
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(eta * 1E6L, 12.94L, 0.02L);
}

}  // namespace
}  // namespace kyv
