// SteamIAPWSTest.cpp - water on the Helmholtz engine: the equation of
// state against the published check values of IAPWS R6-95(2018), the
// saturation ancillaries, the saturation temperature, the constants in
// each unit system and the surface tension.
#include "properties/helmholtz/SteamIAPWS.h"

#include <gtest/gtest.h>

#include <string>

#include "HelmholtzTestFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/SteamIAPWSData.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// The release prints its check values to 9 significant digits: half a
// unit of the ninth digit is at most 5e-9 of the value.
constexpr Real kNineDigits = 5E-9L;

TEST(SteamIAPWSData, KeepsThePublishedCoefficients) {
  struct Pin {
    const char* name;
    Real actual;
    Real published;
  };
  // IAPWS R6-95(2018), Tables 1 and 2.
  const Pin pins[] = {
      {"ideal n1", iapws95::kIdealN1, -8.3204464837497L},
      {"ideal n2", iapws95::kIdealN2, 6.6832105275932L},
      {"n1", iapws95::kPolynomialTerms[0].n, 0.012533547935523L},
      {"n2", iapws95::kPolynomialTerms[1].n, 7.8957634722828L},
      {"n8", iapws95::kExponentialTerms[0].n, -0.66856572307965L},
      {"n52", iapws95::kGaussianTerms[0].n, -31.306260323435L},
      {"n54", iapws95::kGaussianTerms[2].n, -2521.3154341695L},
      {"n55", iapws95::kNonAnalyticTerms[0].n, -0.14874640856724L},
      {"n56", iapws95::kNonAnalyticTerms[1].n, 0.31806110878444L},
  };
  for (const Pin& p : pins) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.actual, p.published);
  }
  // The exponents that fix the layout: t1 = -0.5, c of terms 22/23, 46/47.
  EXPECT_EQ(iapws95::kPolynomialTerms[0].t, -0.5L);
  EXPECT_EQ(iapws95::kExponentialTerms[14].c, 1);
  EXPECT_EQ(iapws95::kExponentialTerms[15].c, 2);
  EXPECT_EQ(iapws95::kExponentialTerms[39].c, 4);
  EXPECT_EQ(iapws95::kExponentialTerms[40].c, 6);
}

TEST(SteamIAPWS, MatchesTable6AtFiveHundredKelvin) {
  // IAPWS R6-95(2018), Table 6: T = 500 K, rho = 838.025 kg/m3.
  const Real tau = 647.096L / 500.0L;
  const Real delta = 838.025L / 322.0L;
  const HelmholtzWanted all{true, true, true, true, true, true};
  const HelmholtzParts ideal = AIDEAL(all, tau, delta);
  const HelmholtzParts res = ARESID(all, tau, delta);
  struct Value {
    const char* name;
    Real actual;
    Real published;
  };
  const Value values[] = {
      {"phi0", ideal.PHI, 0.204797733e1L},
      {"phi0_delta", ideal.PHID, 0.384236747L},
      {"phi0_deltadelta", ideal.PHIDD, -0.147637878L},
      {"phi0_tau", ideal.PHIT, 0.904611106e1L},
      {"phi0_tautau", ideal.PHITT, -0.193249185e1L},
      {"phir", res.PHI, -0.342693206e1L},
      {"phir_delta", res.PHID, -0.364366650L},
      {"phir_deltadelta", res.PHIDD, 0.856063701L},
      {"phir_tau", res.PHIT, -0.581403435e1L},
      {"phir_tautau", res.PHITT, -0.223440737e1L},
      {"phir_deltatau", res.PHIDT, -0.112176915e1L},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    EXPECT_TRUE(RelativelyNear(v.actual, v.published, kNineDigits));
  }
  EXPECT_EQ(ideal.PHIDT, 0.0L);
}

TEST(SteamIAPWS, ComputesOnlyTheOutputsAsked) {
  const Real tau = 647.096L / 500.0L;
  const Real delta = 838.025L / 322.0L;
  const HelmholtzParts res =
      ARESID(HelmholtzWanted{.LPHID = true, .LPHITT = true}, tau, delta);
  EXPECT_EQ(res.PHI, 0.0L);
  EXPECT_EQ(res.PHIDD, 0.0L);
  EXPECT_EQ(res.PHIT, 0.0L);
  EXPECT_EQ(res.PHIDT, 0.0L);
  EXPECT_TRUE(RelativelyNear(res.PHID, -0.364366650L, kNineDigits));
  EXPECT_TRUE(RelativelyNear(res.PHITT, -0.223440737e1L, kNineDigits));
}

TEST_F(HelmholtzTest, VirtualOperationsAreTheAnalyticParts) {
  const Real tau = 647.096L / 500.0L;
  const Real delta = 838.025L / 322.0L;
  EXPECT_TRUE(
      RelativelyNear(water_.Phi_id(tau, delta), 0.204797733e1L, kNineDigits));
  EXPECT_TRUE(RelativelyNear(water_.dPhi_id_tau(tau, delta), 0.904611106e1L,
                             kNineDigits));
  EXPECT_TRUE(
      RelativelyNear(water_.phi_res(tau, delta), -0.342693206e1L, kNineDigits));
  EXPECT_TRUE(RelativelyNear(water_.dPhi_res_delta(tau, delta), -0.364366650L,
                             kNineDigits));
  EXPECT_TRUE(RelativelyNear(water_.dPhi_res_tau(tau, delta), -0.581403435e1L,
                             kNineDigits));
}

TEST_F(HelmholtzTest, AncillariesMeetAtTheCriticalPoint) {
  EXPECT_EQ(water_.PSat(water_.TCC, 0.0L), water_.PCC);
  EXPECT_NEAR(water_.rho_f(water_.TCC), 322.0L, 1E-12L);
  EXPECT_NEAR(water_.rho_g(water_.TCC), 322.0L, 1E-12L);
}

TEST_F(HelmholtzTest, AncillariesGivePublishedSaturationValues) {
  // The normal boiling point of IAPWS-95 is 373.1243 K; the vapour-
  // pressure ancillary reproduces 101.325 kPa there to 1e-6.
  EXPECT_TRUE(RelativelyNear(water_.PSat(373.1243L, 0.0L), 101.325L, 1E-6L));
  // Saturated liquid density at the triple point, 999.789 kg/m3 (the
  // ancillary's value; IAPWS-95 gives 999.793).
  EXPECT_NEAR(water_.rho_f(273.16L), 999.789L, 5E-4L);
  // PDew and PBub of a pure fluid are the vapour pressure.
  EXPECT_EQ(water_.PBub(400.0L), water_.PSat(400.0L, 0.0L));
  EXPECT_EQ(water_.PDew(400.0L), water_.PSat(400.0L, 0.0L));
}

TEST_F(HelmholtzTest, SaturationTemperatureInvertsThePressure) {
  // The iteration stops once the vapour pressure is within 8e-6 of its
  // value; d ln p / dT is at least 0.015 / K up to 647 K, so T is within
  // 8e-6 / 0.015 = 5.3e-4 K.
  constexpr Real kTSatTol = 6E-4L;  // [K]
  for (Real T = 273.16L; T <= 647.0L; T += 7.3L) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real P = water_.PSat(T, 0.0L);
    EXPECT_NEAR(water_.TSat(P, 0.0L), T, kTSatTol);
    EXPECT_FALSE(HasError());
  }
  EXPECT_NEAR(water_.TSat(water_.PSat(647.0L, 0.0L), 0.0L), 647.0L, kTSatTol);
  const Real T_c = water_.TSat(water_.PCC, 0.0L);
  EXPECT_LT(T_c, water_.TCC);
  EXPECT_GT(T_c, water_.TCC - 0.01L);
  EXPECT_FALSE(HasError());
}

// What the constants should read in one unit system.
struct ConstantCase {
  const char* name;
  UnitSystem units;
  SpecificBasis basis;
  Real T_c;     // TCC in the user's temperature unit
  Real v_c;     // VCC, per kmol on a molar basis
  Real ek;      // eps/k
  Real sigma;   // in m or ft
  Real fusion;  // enthalpy of fusion
};

TEST_F(HelmholtzTest, ConstantsFollowTheUnitSystem) {
  const Real MW = 18.015268L;
  const Real v_c = 1.0L / 322.0L;
  const ConstantCase cases[] = {
      {"SI mass", SI, Mass, 647.096L, v_c, 809.1L, 2.641E-10L, 6010.0L / MW},
      {"SI molar", SI, Molar, 647.096L, v_c * MW, 809.1L, 2.641E-10L, 6010.0L},
      // R = 1.8 K; ft3/lb = m3/kg / 0.06242797; Btu/lb = kJ/kg / 2.326.
      {"English mass", Eng, Mass, 647.096L * 1.8L, v_c / 0.06242797L,
       809.1L * 1.8L, 2.641E-10L / 0.3048L, 6010.0L / MW / 2.326L},
  };
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnitInfoRec& u = G().UnitInfo;
    u.Units = c.units;
    u.Specific = c.basis;
    u.TUnits = KR;
    u.PUnits = kP;
    u.EUnits = kJoule;
    SetPropertyConversion(false);
    EXPECT_TRUE(RelativelyNear(water_.Tcrit(), c.T_c, 1E-15L));
    EXPECT_TRUE(RelativelyNear(water_.vcrit(), c.v_c, 1E-6L));
    EXPECT_TRUE(RelativelyNear(water_.LJ_ek(), c.ek, 1E-15L));
    EXPECT_TRUE(RelativelyNear(water_.LJ_sigma(), c.sigma, 1E-15L));
    EXPECT_TRUE(RelativelyNear(water_.enthalpyoffusion(), c.fusion, 1E-6L));
    EXPECT_EQ(water_.MolarMass(), MW);
    EXPECT_EQ(water_.diPoleF(), 1.8L);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(HelmholtzTest, AcentricFactorOfWater) {
  // Published acentric factor of water 0.3443 (IAPWS-95 vapour pressure
  // at 0.7 Tc).
  EXPECT_NEAR(water_.aCentricFactor(), 0.3443L, 5E-5L);
}

TEST_F(HelmholtzTest, SurfaceTensionMatchesIAPWS2014) {
  // IAPWS R1-76(2014), Table 1: 71.69 mN/m at 300 K, 58.91 mN/m at
  // 373.15 K.
  constexpr Real kTensionTol = 2E-5L;  // [N/m]
  const Op op = &PropertyObject::SurfaceTension;
  EXPECT_NEAR(Call(water_, op, {kInT}, {300.0L}), 0.07169L, kTensionTol);
  EXPECT_NEAR(Call(water_, op, {kInT}, {373.15L}), 0.05891L, kTensionTol);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_FALSE(HasError());
}

TEST_F(HelmholtzTest, SurfaceTensionInEnglishUnits) {
  // 1 N/m = 0.06852176 lbf/ft; 80.33 F = 300 K.
  G().UnitInfo.Units = Eng;
  G().UnitInfo.TUnits = CF;
  const Real sigma = Call(water_, &PropertyObject::SurfaceTension, {kInT},
                          {300.0L * 1.8L - 459.67L});
  EXPECT_NEAR(sigma, 0.07169L * 0.06852176L, 2E-5L * 0.06852176L);
}

TEST_F(HelmholtzTest, SurfaceTensionWarnsAboveTheCriticalTemperature) {
  G().FormatInfo.ShowWarnings = true;
  Call(water_, &PropertyObject::SurfaceTension, {kInT}, {647.0L});
  EXPECT_TRUE(G().WarningList.empty());
  Call(water_, &PropertyObject::SurfaceTension, {kInT}, {273.149L});
  EXPECT_TRUE(G().WarningList.empty());
  Call(water_, &PropertyObject::SurfaceTension, {kInT}, {647.1L});
  ASSERT_EQ(G().WarningList.size(), 1u);
  const std::string& text = G().WarningList[0];
  EXPECT_NE(text.find("for the surface tension of Steam_IAPWS"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("273.15 K < T < 647.09 K"), std::string::npos) << text;
  EXPECT_NE(text.find("647.1 K"), std::string::npos) << text;
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzTest, SurfaceTensionTakesOnlyTemperature) {
  const Real sigma = Call(water_, &PropertyObject::SurfaceTension, {kInT, kInP},
                          {300.0L, 100.0L});
  EXPECT_EQ(sigma, kNoProperty);
  EXPECT_TRUE(IsError(kErrTemperatureOnly));
  EXPECT_EQ(G().MessageArgs[0], "SurfaceTension");
}

}  // namespace
}  // namespace kyv
