// HelmholtzOperationsTest.cpp - the operations built on water's state
// calculation: the state values, T_sat, P_sat, the normal boiling point,
// GetTrhoP and the fugacity, against IAPWS-95 (python3-iapws, in
// tests/properties/data).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HelmholtzTestFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// The saturation ancillaries follow the equation's own phase equilibrium
// to about 1e-4.
constexpr Real kAncillaryTol = 1E-4L;
// The oracle's double precision and its solver.
constexpr Real kOracleTol = 1E-6L;

// IAPWS-95 saturation at 450 K (SteamSaturation.csv).
constexpr Real kPsat450 = 932.203564L;    // [kPa]
constexpr Real kVf450 = 0.00112316485L;   // [m3/kg]
constexpr Real kVg450 = 0.207813643L;     // [m3/kg]

class HelmholtzOperationsTest : public HelmholtzTest {};

TEST_F(HelmholtzOperationsTest, FactoryMakesWaterOnTheHelmholtzEngine) {
  const std::unique_ptr<PropertyObject> o =
      CreatePropertyObject(kSteamIAPWSNo);
  ASSERT_NE(o, nullptr) << ErrorNumber();
  EXPECT_NE(dynamic_cast<stm_IAPWS*>(o.get()), nullptr);
  // IAPWS-95 at 500 K and 1000 kPa (HelmholtzWaterStates.csv).
  EXPECT_TRUE(RelativelyNear(
      Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {500.0L, 1000.0L}),
      2891.21829896L, 1E-7L));
}

TEST_F(HelmholtzOperationsTest, SaturationTemperatureAndPressure) {
  // IAPWS-95 normal boiling point 373.124296 K (HelmholtzWaterStates.csv).
  EXPECT_TRUE(RelativelyNear(
      Call(water_, &PropertyObject::T_sat, {kInP}, {101.325L}), 373.124296L,
      kAncillaryTol));
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_TRUE(RelativelyNear(
      Call(water_, &PropertyObject::P_sat, {kInT}, {450.0L}), kPsat450,
      kAncillaryTol));
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_EQ(water_.NIndVar, 1);
}

TEST_F(HelmholtzOperationsTest, SaturationOperationsTakeOneInput) {
  struct Case {
    const char* name;
    Op op;
    std::initializer_list<std::int32_t> codes;
    const char* arg1;
    const char* arg2;
  };
  const Case cases[] = {
      {"T_sat of a temperature", &PropertyObject::T_sat, {kInT}, "T_sat",
       "pressure"},
      {"P_sat of two inputs", &PropertyObject::P_sat, {kInT, kInX}, "P_sat",
       "temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(water_, c.op, c.codes, {400.0L, 0.5L}), -999.0L);
    EXPECT_EQ(ErrorNumber(), kErrOnlyInput);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
    ClearError();
  }
}

TEST_F(HelmholtzOperationsTest, NormalBoilingPointAtStandardPressure) {
  // IAPWS-95: 373.124 K at 101.325 kPa (at 101.3 kPa it would be
  // 373.117 K).
  EXPECT_NEAR(water_.NormalBoilingPt(), 373.124L, 0.002L);
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzOperationsTest, GetTrhoPRefusesTwoPhaseStates) {
  water_.NIndVar = 2;
  water_.VarType = {kInT, kInX, 0};
  SetPropertyConversion(true);
  Real T = -1.0L, rho = -1.0L, P = -1.0L;
  water_.GetTrhoP("Viscosity", {450.0L, 0.5L, 0.0L}, T, rho, P);
  EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
  EXPECT_EQ(G().MessageArgs[0], "Viscosity");
  EXPECT_EQ(G().MessageArgs[1], "0.5");
  ClearError();
  // x = 0.001 counts as saturated liquid: its density is the saturated
  // liquid's, not the mixture's inside the two-phase region.
  water_.GetTrhoP("Viscosity", {450.0L, 0.001L, 0.0L}, T, rho, P);
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_TRUE(RelativelyNear(T, 450.0L, 1E-12L));
  EXPECT_TRUE(RelativelyNear(P, kPsat450, kAncillaryTol));
  EXPECT_TRUE(RelativelyNear(rho, 1.0L / kVf450, kAncillaryTol));
  water_.GetTrhoP("Viscosity", {450.0L, 0.999L, 0.0L}, T, rho, P);
  EXPECT_TRUE(RelativelyNear(rho, 1.0L / kVg450, kAncillaryTol));
  // Checking: nothing is solved or written.
  water_.Checking = true;
  Real untouched = -1.0L;
  water_.GetTrhoP("Viscosity", {450.0L, 0.5L, 0.0L}, untouched, untouched,
                  untouched);
  EXPECT_EQ(untouched, -1.0L);
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzOperationsTest, FugacityOfVapour) {
  // P exp(ln phi) of IAPWS-95 at 500 K and 100 kPa: 99.5914654042 kPa.
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::Fugacity,
                                  {kInT, kInP}, {500.0L, 100.0L}),
                             99.5914654042L, kOracleTol));
  EXPECT_FALSE(HasErrorOrWarning());
  water_.Checking = true;
  EXPECT_EQ(Call(water_, &PropertyObject::Fugacity, {kInT, kInP},
                 {500.0L, 100.0L}),
            1.0L);
  EXPECT_TRUE(water_.Checking);
}

TEST_F(HelmholtzOperationsTest, StateValuesOfOneCall) {
  // IAPWS-95 at 500 K and 1000 kPa (HelmholtzWaterStates.csv).
  struct Case {
    const char* name;
    Op op;
    Real want;
  };
  const Case cases[] = {
      {"Enthalpy", &PropertyObject::Enthalpy, 2891.21829896L},
      {"IntEnergy", &PropertyObject::IntEnergy, 2670.5794922L},
      {"Entropy", &PropertyObject::Entropy, 6.82499437914L},
      {"Volume", &PropertyObject::Volume, 0.220638806755L},
      {"Quality", &PropertyObject::Quality, 100.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(RelativelyNear(
        Call(water_, c.op, {kInT, kInP}, {500.0L, 1000.0L}), c.want, 1E-7L));
  }
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::Temperature,
                                  {kInP, kInH}, {1000.0L, 2891.21829896L}),
                             500.0L, 1E-7L));
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::Pressure,
                                  {kInT, kInS}, {500.0L, 6.82499437914L}),
                             1000.0L, 1E-6L));
  EXPECT_FALSE(HasErrorOrWarning());
}

}  // namespace
}  // namespace kyv
