// AmmoniaTest.cpp - ammonia on the Helmholtz engine: its ancillaries at
// and above the critical point, the normal boiling point, its two
// substance names sharing one class and cache entry, and its own transport
// operations (checking mode, two-phase refusal, saturated states, mass and
// molar basis).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/fluids/Ammonia.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kR717 = 41;
constexpr std::int32_t kAmmonia = 50;
constexpr std::int32_t kHelpViscosity = 144;
constexpr std::int32_t kHelpConductivity = 130;
// Normal boiling point of ammonia, 239.82 K at 101.325 kPa (Tillner-Roth
// et al. 1993).
constexpr Real kNbpT = 239.82L;
constexpr Real kNbpP = 101.325L;

class AmmoniaTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  std::unique_ptr<PropertyObject> Make(std::int32_t no) {
    auto o = CreatePropertyObject(no);
    EXPECT_NE(o, nullptr);
    return o;
  }

  ammonia nh3_;
};

TEST_F(AmmoniaTest, AncillariesAtTheCriticalPoint) {
  EXPECT_NEAR(nh3_.PSat(nh3_.TCC, 0.0L) / nh3_.PCC, 0.99889L, 1E-5L);
  EXPECT_EQ(nh3_.rho_f(nh3_.TCC), 224.7745L);
  // Above TCC the root terms vanish: only the term linear in theta stays,
  // and the pressure stays at PCC.
  const Real T = 420.0L;
  EXPECT_NEAR(nh3_.rho_f(T), 224.7745L + 115.0308L * (1.0L - T / nh3_.TCC),
              1E-12L);
  EXPECT_EQ(nh3_.PSat(T, 0.0L), nh3_.PCC);
  EXPECT_FALSE(HasError());
}

TEST_F(AmmoniaTest, VapourPressureAtTheNormalBoilingPoint) {
  EXPECT_NEAR(nh3_.PSat(kNbpT, 0.0L), kNbpP, 0.001L * kNbpP);
}

// One class under "R717" and "Ammonia": same ID, same answers, one state
// cache entry (a value put into the cache by one answers the other).
TEST_F(AmmoniaTest, BothNamesShareOneClassAndCacheEntry) {
  auto r717 = Make(kR717);
  auto nh3 = Make(kAmmonia);
  ASSERT_TRUE(r717 && nh3);
  EXPECT_EQ(dynamic_cast<GenEOS&>(*r717).ID, 50);
  EXPECT_EQ(dynamic_cast<GenEOS&>(*nh3).ID, 50);
  const Real h_r717 =
      Call(*r717, &PropertyObject::Enthalpy, {kInT, kInP}, {300.0L, 500.0L});
  const Real h_nh3 =
      Call(*nh3, &PropertyObject::Enthalpy, {kInT, kInP}, {300.0L, 500.0L});
  EXPECT_EQ(h_r717, h_nh3);
  Call(*r717, &PropertyObject::Enthalpy, {kInT, kInX}, {280.0L, 0.5L});
  const Real marker = 12345.0L;
  HelmholtzRecords().StateCache[kInH] = marker;
  EXPECT_EQ(Call(*nh3, &PropertyObject::Enthalpy, {kInT, kInX}, {280.0L, 0.5L}),
            marker);
  EXPECT_FALSE(HasError());
}

using Op = Real (PropertyObject::*)(const PropInfoItems&);

struct TransportCase {
  const char* name;
  Op op;
  std::int32_t help;
};

const TransportCase kTransport[] = {
    {"Viscosity", &PropertyObject::Viscosity, kHelpViscosity},
    {"Conductivity", &PropertyObject::Conductivity, kHelpConductivity},
};

TEST_F(AmmoniaTest, TransportRefusesATwoPhaseState) {
  for (const TransportCase& c : kTransport) {
    SCOPED_TRACE(c.name);
    ClearError();
    G().NextHelpContext = 0;
    EXPECT_EQ(Call(nh3_, c.op, {kInT, kInX}, {280.0L, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], c.name);
    EXPECT_EQ(ErrorState().MessageArgs[1], "0.5");
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
}

TEST_F(AmmoniaTest, TransportOfSaturatedAndCheckedStates) {
  for (const TransportCase& c : kTransport) {
    SCOPED_TRACE(c.name);
    ClearError();
    const Real liquid = Call(nh3_, c.op, {kInT, kInX}, {280.0L, 0.0L});
    const Real vapour = Call(nh3_, c.op, {kInT, kInX}, {280.0L, 1.0L});
    EXPECT_FALSE(HasError());
    EXPECT_GT(vapour, 0.0L);
    EXPECT_GT(liquid, 5.0L * vapour);
    nh3_.Checking = true;
    EXPECT_EQ(Call(nh3_, c.op, {kInT, kInX}, {280.0L, 0.5L}), kNoProperty);
    EXPECT_FALSE(HasError());
    nh3_.Checking = false;
  }
}

// Plausible magnitudes at 300 K: dilute gas about 10 micro Pa s and
// 25 mW/m-K, liquid about 0.13 mPa s and 0.48 W/m-K.
TEST_F(AmmoniaTest, TransportMagnitudes) {
  const Real mu_gas = Call(nh3_, &PropertyObject::Viscosity, {kInT, kInP},
                           {300.0L, 100.0L});
  const Real k_gas = Call(nh3_, &PropertyObject::Conductivity, {kInT, kInP},
                          {300.0L, 100.0L});
  const Real mu_liq = Call(nh3_, &PropertyObject::Viscosity, {kInT, kInP},
                           {300.0L, 2000.0L});
  const Real k_liq = Call(nh3_, &PropertyObject::Conductivity, {kInT, kInP},
                          {300.0L, 2000.0L});
  EXPECT_NEAR(mu_gas, 10.1E-6L, 1.0E-6L);
  EXPECT_NEAR(k_gas, 0.025L, 0.003L);
  EXPECT_NEAR(mu_liq, 0.13E-3L, 0.02E-3L);
  EXPECT_NEAR(k_liq, 0.48L, 0.05L);
  EXPECT_FALSE(HasError());
}

TEST_F(AmmoniaTest, TransportIsTheSameOnAMolarBasis) {
  for (const TransportCase& c : kTransport) {
    for (Real P : {100.0L, 2000.0L}) {
      SCOPED_TRACE(c.name);
      UseKelvinKJ(Mass);
      const Real mass = Call(nh3_, c.op, {kInT, kInP}, {300.0L, P});
      UseKelvinKJ(Molar);
      const Real molar = Call(nh3_, c.op, {kInT, kInP}, {300.0L, P});
      EXPECT_NEAR(molar, mass, 1E-12L * mass);
      EXPECT_FALSE(HasError());
    }
  }
}

}  // namespace
}  // namespace kyv
