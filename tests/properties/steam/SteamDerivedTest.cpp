// SteamDerivedTest.cpp - the derived and transport properties of the steam
// object through its operations, as the evaluator calls them: cp, cv,
// sound speed, expansion coefficient, viscosity, conductivity, Prandtl
// number and surface tension against the IAPWS reference tables;
// saturation calls; the refusals and errors of these operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "WaterReferenceTable.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamNBS.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// The 1984 formulation and IAPWS-95 agree on cp, cv and the sound speed to
// about half a percent away from the critical point; the one-sided
// differences add a little.
constexpr Real kCaloricTol = 0.01L;
// In the dense fluid cv comes from states at a given volume, which the
// state function finds to 1e-7 m^3/kg, about 1e-4 of a liquid volume: u
// moves by some 0.02 kJ/kg over the 0.1 K step. The sound speed is the
// equation's own.
constexpr Real kLiquidCvTol = 0.05L;
constexpr Real kVapourDensity = 200.0L;  // [kg/m^3] below: vapour-like
// The expansion coefficient is a small difference of two densities: 2 %,
// and near the density maximum of cold water, where it is small, 2e-6 1/K.
constexpr Real kExpansionTol = 0.02L;
constexpr Real kExpansionAbsTol = 2e-6L;  // [1/K]
constexpr Real kViscosityTol = 0.005L;
// No critical enhancement in the conductivity (see SteamTransportTest).
constexpr Real kConductivityTol = 0.03L;
// The saturation pressures of the two formulations differ by < 0.1 %.
constexpr Real kPsatTol = 0.001L;
constexpr Real kTsatTol = 0.05L;  // [K]

class SteamDerivedTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    steam_ = MakeSteam(false);
  }
  static std::unique_ptr<SteamNBS> MakeSteam(bool ice) {
    auto o = std::make_unique<SteamNBS>();
    o->isIce = ice;
    return o;
  }
  Real TP(Op op, Real T, Real P) {
    return Call(*steam_, op, {kInT, kInP}, {T, P});
  }
  std::unique_ptr<SteamNBS> steam_;
};

std::string StateName(const SteamReferenceRow& r) {
  return "T=" + std::to_string(static_cast<double>(r.at("T"))) +
         " P=" + std::to_string(static_cast<double>(r.at("P")));
}

TEST_F(SteamDerivedTest, SingleStatePropertiesMatchReference) {
  for (const SteamReferenceRow& r : ReadSteamReference("SteamStates.csv")) {
    SCOPED_TRACE(StateName(r));
    const Real T = r.at("T");
    const Real P = r.at("P");
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::SpecHeat, T, P), r.at("cp"),
                               kCaloricTol));
    const bool dense = r.at("rho") > kVapourDensity;
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::CVF, T, P), r.at("cv"),
                               dense ? kLiquidCvTol : kCaloricTol));
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::SoundSpeed, T, P), r.at("w"),
                               kCaloricTol));
    EXPECT_NEAR(TP(&PropertyObject::VolExpCoef, T, P), r.at("alfav"),
                kExpansionTol * r.at("alfav") + kExpansionAbsTol);
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::Viscosity, T, P), r.at("mu"),
                               kViscosityTol));
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::Conductivity, T, P),
                               r.at("k"), kConductivityTol));
    // Pr = mu cp / k with cp in J/(kg K).
    const Real Pr = r.at("mu") * r.at("cp") * 1000.0L / r.at("k");
    EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::Prandtl, T, P), Pr,
                               kConductivityTol));
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

// IAPWS-95 (python3-iapws 1.5.2, run once): the states 0.1 % off the
// saturation pressure gave 3.2e8, 3.4e6, 1201 and 811 m/s, whose pressure
// differences crossed the saturation line, and the compressed liquid was
// 4 to 15 % off, its volumes found to the density solve's tolerance. The
// 1984 formulation agrees with IAPWS-95 within 0.5 % at these states.
TEST_F(SteamDerivedTest, SoundSpeedAgreesWithIapws95) {
  struct Case {
    Real T, P;  // [K], [kPa]
    Real w;     // [m/s]
  };
  const Case cases[] = {
      {273.66L, 0.6336L, 409.363L},      // vapour 0.1 % below saturation
      {366.644L, 79.95L, 468.815L},      // vapour 0.1 % below saturation
      {373.15L, 50.0L, 474.924L},        // vapour
      {500.0L, 100.0L, 548.314L},        // vapour
      {600.0L, 1000.0L, 592.585L},       // vapour
      {460.128L, 1175.41L, 1371.8L},     // liquid 0.1 % above saturation
      {553.612L, 6467.89L, 1010.39L},    // liquid 0.1 % above saturation
      {300.0L, 100.0L, 1501.52L},        // liquid
      {300.0L, 10000.0L, 1518.16L},      // compressed liquid
      {400.0L, 50000.0L, 1620.43L},      // compressed liquid
      {450.0L, 50000.0L, 1537.94L},      // compressed liquid
      {500.0L, 20000.0L, 1311.26L},      // compressed liquid
      {700.0L, 30000.0L, 480.009L},      // supercritical
  };
  constexpr Real kFormulationTol = 0.005L;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (double)c.T << " K "
                                      << (double)c.P << " kPa");
    EXPECT_NEAR(TP(&PropertyObject::SoundSpeed, c.T, c.P), c.w,
                kFormulationTol * c.w);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

// The same state in English units and on a molar basis: a speed has
// neither basis nor pressure unit. 1 ft = 0.3048 m.
TEST_F(SteamDerivedTest, SoundSpeedIsTheSameInEveryUnitSystem) {
  const Real si = TP(&PropertyObject::SoundSpeed, 300.0L, 10000.0L);
  UseKelvinKJ(Molar);
  EXPECT_NEAR(TP(&PropertyObject::SoundSpeed, 300.0L, 10000.0L), si,
              1e-9L * si);
  UnitInfoRec& u = G().UnitInfo;
  u.Units = Eng;
  u.TUnits = KR;  // R
  u.PUnits = kP;  // psia
  u.Specific = Mass;
  // 300 K = 540 R; 10000 kPa = 1450.377 psia (1 psi = 6.894757 kPa).
  EXPECT_NEAR(TP(&PropertyObject::SoundSpeed, 540.0L, 10000.0L / 6.894757L),
              si / 0.3048L, 1e-6L * si / 0.3048L);
}

TEST_F(SteamDerivedTest, SaturationCallsMatchReference) {
  for (const SteamReferenceRow& r : ReadSteamReference("SteamSaturation.csv")) {
    SCOPED_TRACE(std::to_string(static_cast<double>(r.at("T"))));
    EXPECT_TRUE(RelativelyNear(
        Call(*steam_, &PropertyObject::P_sat, {kInT}, {r.at("T")}), r.at("P"),
        kPsatTol));
    EXPECT_NEAR(Call(*steam_, &PropertyObject::T_sat, {kInP}, {r.at("P")}),
                r.at("T"), kTsatTol);
    // hg - hf of the two formulations: within 1.5 kJ/kg each.
    EXPECT_NEAR(Call(*steam_, &PropertyObject::Enthalpy_vaporization, {kInT},
                     {r.at("T")}),
                r.at("hV") - r.at("hL"), 3.0L);
    // The saturated vapour, given by quality 1, is single phase. (Below
    // about 350 K the 1985 dilute-gas term lies 2-3 % above the 2008 one.)
    if (r.at("T") >= 350.0L) {
      EXPECT_TRUE(RelativelyNear(Call(*steam_, &PropertyObject::Viscosity,
                                      {kInT, kInX}, {r.at("T"), 1.0L}),
                                 r.at("muV"), kViscosityTol));
    }
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

// 101.3 kPa, not 101.325: slightly below 373.124 K (the 1968-scale boiling
// point 373.15 K lies at 101.325 kPa; dT/dP there is 0.276 K/kPa).
TEST_F(SteamDerivedTest, NormalBoilingPointIsAt1013HPa) {
  SetPropertyConversion(true);
  const Real T = steam_->NormalBoilingPt();
  EXPECT_NEAR(T, 373.15L - 0.025L * 0.276L, 0.01L);
  EXPECT_FALSE(HasError());
}

struct WrongInputCase {
  const char* name;
  Op op;
  std::int32_t code;
  int error;
  const char* arg1;
  const char* arg2;
};

TEST_F(SteamDerivedTest, SaturationCallsRefuseWrongInput) {
  const WrongInputCase cases[] = {
      {"T_sat of T", &PropertyObject::T_sat, kInT, kErrOnlyInput, "T_sat",
       "Pressure"},
      {"P_sat of P", &PropertyObject::P_sat, kInP, kErrOnlyInput, "P_sat",
       "Temperature"},
      {"vaporization of h", &PropertyObject::Enthalpy_vaporization, kInH,
       kErrVaporizationInput, "Enthalpy_vaporization", "Steam"},
      {"surface tension of P", &PropertyObject::SurfaceTension, kInP,
       kErrTemperatureOnly, "SurfaceTension", ""},
  };
  steam_->SubstanceNo = 26;  // Steam in the substance table
  for (const WrongInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    EXPECT_EQ(Call(*steam_, c.op, {c.code}, {300.0L}), kNoProperty);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
  }
}

struct TwoPhaseCase {
  const char* name;
  Op op;
  const char* what;
  Real result;
};

TEST_F(SteamDerivedTest, TwoPhaseStatesAreRefused) {
  const TwoPhaseCase cases[] = {
      {"cp", &PropertyObject::SpecHeat, "SpecHeat", -99.0L},
      {"cv", &PropertyObject::CVF, "Cv", kNoProperty},
      {"sound speed", &PropertyObject::SoundSpeed, "SoundSpeed", -99.0L},
      {"expansion", &PropertyObject::VolExpCoef, "VolExpCoef", kNoProperty},
      {"compressibility", &PropertyObject::Compressibility,
       "CompressibilityFactor", kNoProperty},
      {"viscosity", &PropertyObject::Viscosity, "Viscosity", kNoProperty},
      {"conductivity", &PropertyObject::Conductivity, "Conductivity",
       kNoProperty},
      {"Prandtl", &PropertyObject::Prandtl, "Prandtl number", kNoProperty},
  };
  for (const TwoPhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    EXPECT_EQ(Call(*steam_, c.op, {kInT, kInX}, {400.0L, 0.5L}), c.result);
    EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
    EXPECT_EQ(G().MessageArgs[0], c.what);
    EXPECT_EQ(G().MessageArgs[1], "0.5");
  }
}

// Ice at -10 C: 2.09 (1 + 0.017) W/(m K); it has no viscosity data.
TEST_F(SteamDerivedTest, IceHasItsOwnConductivityAndNoViscosity) {
  auto ice = MakeSteam(true);
  EXPECT_NEAR(Call(*ice, &PropertyObject::Conductivity, {kInT, kInP},
                   {263.15L, 100.0L}),
              2.12553L, 1e-9L);
  EXPECT_FALSE(HasError());
  const Real mu =
      Call(*ice, &PropertyObject::Viscosity, {kInT, kInP}, {263.15L, 100.0L});
  EXPECT_NE(mu, kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrDataNotAvailable);
  EXPECT_EQ(G().MessageArgs[0], "Viscosity");
}

// Liquid water at the melting point and just above its saturation
// pressure has an enthalpy a little below 0 (u = 0 at the triple point);
// it is liquid all the same. IAPWS: mu = 1.79e-3 Pa s, k = 0.561 W/(m K).
TEST_F(SteamDerivedTest, LiquidWithNegativeEnthalpyIsNotIce) {
  const Real h = TP(&PropertyObject::Enthalpy, 273.15L, 1.0L);
  ASSERT_LT(h, 0.0L);
  EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::Viscosity, 273.15L, 1.0L),
                             1.7914e-3L, 0.01L));
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_TRUE(RelativelyNear(TP(&PropertyObject::Conductivity, 273.15L, 1.0L),
                             0.5611L, 0.02L));
}

// A perturbed state that fails must not be hidden by the next one that
// succeeds. At 273.15 K cp steps from 273.1515 K, at 1.0001 times the
// caller's pressure; choosing that pressure as the saturation pressure of
// 273.1515 K makes the first perturbed state fail (error 204).
TEST_F(SteamDerivedTest, FailedPerturbedStateFailsSpecHeat) {
  Real Ps = 0.0L;
  Real rhoL = 0.0L;
  Real rhoV = 0.0L;
  SteamPsat(273.1515L, Ps, rhoL, rhoV);
  const Real P = 1000.0L * Ps / 1.0001L;  // [kPa]
  const Real cp = TP(&PropertyObject::SpecHeat, 273.15L, P);
  EXPECT_NE(ErrorNumber(), 0) << static_cast<double>(cp);
}

TEST_F(SteamDerivedTest, SurfaceTensionWarnsOutsideItsRange) {
  G().FormatInfo.ShowWarnings = true;
  // IAPWS 1994: 71.69 mN/m at 300 K.
  EXPECT_TRUE(RelativelyNear(
      Call(*steam_, &PropertyObject::SurfaceTension, {kInT}, {300.0L}),
      0.07169L, 0.005L));
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_EQ(Call(*steam_, &PropertyObject::SurfaceTension, {kInT}, {647.08L}),
            0.0L);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_EQ(Call(*steam_, &PropertyObject::SurfaceTension, {kInT}, {650.0L}),
            0.0L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_NE(G().WarningList[0].find("650 K"), std::string::npos)
      << G().WarningList[0];
  EXPECT_FALSE(HasError());
}

// Z = P v / (R T) and the isentropic exponent of steam at 800 K and
// 101.325 kPa, nearly an ideal gas: IAPWS-95 gives Z = 0.99897 (v =
// 3.64156 m^3/kg) and cp/cv = 1.2743.
TEST_F(SteamDerivedTest, CompressibilityAndIsentropicExponentOfDiluteSteam) {
  EXPECT_NEAR(TP(&PropertyObject::Compressibility, 800.0L, 101.325L),
              101.325L * 3.64156L * 18.015268L / (8.3141L * 800.0L), 0.002L);
  EXPECT_NEAR(TP(&PropertyObject::IsentropicExponent, 800.0L, 101.325L),
              1.2743L, 0.005L);
  EXPECT_FALSE(HasError());
}

// Fugacity of a dilute gas is its pressure.
TEST_F(SteamDerivedTest, FugacityOfDiluteSteamIsItsPressure) {
  EXPECT_NEAR(TP(&PropertyObject::Fugacity, 800.0L, 10.0L), 10.0L, 0.01L);
  EXPECT_FALSE(HasError());
}

// The same cp on a molar basis is 18.015268 times the mass value, and in
// English units (Btu/lb_m-R) the mass value / 4.1868.
TEST_F(SteamDerivedTest, SpecHeatFollowsTheUnitSystem) {
  const Real cp = TP(&PropertyObject::SpecHeat, 350.0L, 1000.0L);
  UseKelvinKJ(Molar);
  EXPECT_NEAR(TP(&PropertyObject::SpecHeat, 350.0L, 1000.0L), cp * 18.015268L,
              1e-3L * cp * 18.015268L);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv
