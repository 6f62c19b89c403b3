// HelmholtzPropertiesTest.cpp - the derived properties of the Helmholtz
// engine: water's specific heats and speed of sound against the IAPWS-95
// release's Table 7 and python3-iapws (tests/properties/data/
// HelmholtzWaterTransport.csv), the generic operations on a test fluid
// with differenced second derivatives, and the error values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HelmholtzTestFixture.h"
#include "WaterEOSFluid.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// IAPWS-95 release, Table 7 (isochoric heat capacity and speed of sound).
constexpr Real kCv500 = 3.22106219L;  // [kJ/kg-K] 500 K, 838.025 kg/m3
constexpr Real kW500 = 1271.28441L;   // [m/s]
constexpr Real kCv647 = 6.18315728L;  // [kJ/kg-K] 647 K, 358 kg/m3
// Tolerances.
constexpr Real kAnalyticTol = 1E-8L;
constexpr Real kSpeedTol = 1E-6L;
// At 647 K (tau - 1 = 1.5e-4) the central differences of the second
// derivatives, with their relative step of 1e-4, are off by 1.5e-3.
constexpr Real kNearCriticalSpeedTol = 2E-3L;
constexpr Real kDifferencedTol = 1E-5L;
// IAPWS-95: the enthalpy of vaporization at the normal boiling point.
constexpr Real kHfgNbp = 2256.4L;  // [kJ/kg]
constexpr Real kHfgTol = 0.5L;
// English units: 1 m2/s = 38750.08 ft2/hr (ft = 0.3048 m).
constexpr Real kFt2HrPerM2S = 3600.0L / (0.3048L * 0.3048L);

struct OracleRow {
  Real T = 0, rho = 0, P = 0, cp = 0, cv = 0, w = 0, mu = 0, k = 0;
};

std::vector<OracleRow> OracleRows() {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) +
                   "/HelmholtzWaterTransport.csv");
  EXPECT_TRUE(in.good());
  std::vector<OracleRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'T') continue;
    std::stringstream fields(line);
    OracleRow r;
    for (Real* value : {&r.T, &r.rho, &r.P, &r.cp, &r.cv, &r.w, &r.mu, &r.k}) {
      std::string field;
      std::getline(fields, field, ',');
      const auto res =
          std::from_chars(field.data(), field.data() + field.size(), *value);
      EXPECT_TRUE(res.ec == std::errc()) << line;
    }
    rows.push_back(r);
  }
  EXPECT_FALSE(rows.empty());
  return rows;
}

bool NearCritical(const OracleRow& r) { return r.T > 640.0L && r.T < 655.0L; }

class HelmholtzPropertiesTest : public HelmholtzTest {
 protected:
  void SetUp() override {
    HelmholtzTest::SetUp();
    generic_.SubstanceNo = kSteamIAPWSNo;
  }
  // Water's equation without water's specific heats and transport.
  WaterEOS<GenEOST1> generic_;
};

TEST_F(HelmholtzPropertiesTest, WaterSpecificHeatsAndSoundSpeed) {
  // Table 7 directly, then every oracle state.
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::CVF, {kInT, kInV},
                                  {500.0L, 1.0L / 838.025L}),
                             kCv500, kAnalyticTol));
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::SoundSpeed,
                                  {kInT, kInV}, {500.0L, 1.0L / 838.025L}),
                             kW500, kSpeedTol));
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::CVF, {kInT, kInV},
                                  {647.0L, 1.0L / 358.0L}),
                             kCv647, kAnalyticTol));
  for (const OracleRow& r : OracleRows()) {
    SCOPED_TRACE(std::to_string(static_cast<double>(r.T)) + " K, " +
                 std::to_string(static_cast<double>(r.rho)) + " kg/m3");
    const Real cp = Call(water_, &PropertyObject::SpecHeat, {kInT, kInV},
                         {r.T, 1.0L / r.rho});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_TRUE(RelativelyNear(cp, r.cp, kAnalyticTol)) << cp;
    EXPECT_TRUE(RelativelyNear(water_.CV, r.cv, kAnalyticTol)) << water_.CV;
    const Real w = Call(water_, &PropertyObject::SoundSpeed, {kInT, kInV},
                        {r.T, 1.0L / r.rho});
    EXPECT_TRUE(RelativelyNear(
        w, r.w, NearCritical(r) ? kNearCriticalSpeedTol : kSpeedTol))
        << w;
  }
}

TEST_F(HelmholtzPropertiesTest, GenericOperationsDifferenceTheSecondDerivatives) {
  for (const OracleRow& r : OracleRows()) {
    if (NearCritical(r)) continue;
    SCOPED_TRACE(std::to_string(static_cast<double>(r.T)) + " K, " +
                 std::to_string(static_cast<double>(r.rho)) + " kg/m3");
    const PropInfoItems in{r.T, 1.0L / r.rho, 0.0L};
    struct Case {
      const char* name;
      Op op;
      Real expected;
    };
    const Case cases[] = {
        {"cp", &PropertyObject::SpecHeat, r.cp},
        {"cv", &PropertyObject::CVF, r.cv},
        {"w", &PropertyObject::SoundSpeed, r.w},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Real value =
          Call(generic_, c.op, {kInT, kInV}, {in[0], in[1]});
      ASSERT_FALSE(HasError()) << ErrorNumber();
      EXPECT_TRUE(RelativelyNear(value, c.expected, kDifferencedTol)) << value;
    }
    generic_.NIndVar = 2;
    generic_.VarType = {kInT, kInV, 0};
    EXPECT_TRUE(RelativelyNear(generic_.SpecHeat_v(in), r.cv, kDifferencedTol));
  }
}

TEST_F(HelmholtzPropertiesTest, ExpansionCoefficientAndCompressibility) {
  // An ideal gas: beta = 1/T and Z = 1; water vapour at 900 K and 1 kPa
  // departs by about b P/(R T) < 1e-4.
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::VolExpCoef,
                                  {kInT, kInP}, {900.0L, 1.0L}),
                             1.0L / 900.0L, 1E-4L));
  EXPECT_NEAR(Call(water_, &PropertyObject::Compressibility, {kInT, kInP},
                   {900.0L, 1.0L}),
              1.0L, 1E-4L);
  // Table 7 at 500 K, 838.025 kg/m3: p = 10.0003858 MPa, so
  // Z = p / (rho (R/M) T) with R/M = 0.46151805 kJ/kg-K.
  EXPECT_TRUE(RelativelyNear(
      Call(water_, &PropertyObject::Compressibility, {kInT, kInV},
           {500.0L, 1.0L / 838.025L}),
      10000.3858L / (838.025L * 0.46151805L * 500.0L), 1E-7L));
  EXPECT_FALSE(HasError());
}

TEST_F(HelmholtzPropertiesTest, IsentropicExponentOfANearlyIdealGas) {
  // At 900 K and 0.241 kg/m3 (Table 7) kappa is cp/cv within 1e-3.
  const OracleRow dilute = [] {
    for (const OracleRow& r : OracleRows())
      if (r.T == 900.0L && r.rho == 0.241L) return r;
    return OracleRow{};
  }();
  ASSERT_GT(dilute.cv, 0.0L);
  water_.Checking = true;
  const Real kappa = Call(water_, &PropertyObject::IsentropicExponent,
                          {kInT, kInV}, {900.0L, 1.0L / 0.241L});
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_TRUE(RelativelyNear(kappa, dilute.cp / dilute.cv, 1E-3L)) << kappa;
  // The call's codes and checking mode are back.
  EXPECT_TRUE(water_.Checking);
  EXPECT_EQ(water_.VarType[0], kInT);
  EXPECT_EQ(water_.VarType[1], kInV);
  EXPECT_EQ(water_.NIndVar, 2);
}

// A fluid whose equation fails at any density but one: the state of a
// (T, v) call solves, the perturbed (v, s) solves of the isentropic
// exponent do not.
class FailsAwayFromOneDensity : public WaterEOS<GenEOST1> {
 public:
  Real delta0 = 0.0L;
  Real dPhi_res_delta(Real tau, Real delta) override {
    if (std::fabs(delta / delta0 - 1.0L) > 1E-9L && !HasError())
      SetError(kErrPropertyNoConvergence);
    return WaterEOS<GenEOST1>::dPhi_res_delta(tau, delta);
  }
};

TEST_F(HelmholtzPropertiesTest, IsentropicExponentRestoresTheCallAfterAFailure) {
  FailsAwayFromOneDensity fluid;
  fluid.SubstanceNo = kSteamIAPWSNo;
  fluid.delta0 = 900.0L * fluid.VCC;
  fluid.Checking = true;
  EXPECT_EQ(Call(fluid, &PropertyObject::IsentropicExponent, {kInT, kInV},
                 {400.0L, 1.0L / 900.0L}),
            -999.0L);
  EXPECT_TRUE(HasError());
  EXPECT_TRUE(fluid.Checking);
  EXPECT_EQ(fluid.VarType[0], kInT);
  EXPECT_EQ(fluid.VarType[1], kInV);
  EXPECT_EQ(fluid.NIndVar, 2);
}

// A fluid whose saturation temperature ends with a negative temperature
// or pressure.
class NegativeState : public WaterEOS<GenEOST1> {
 public:
  int error = 0;
  Real TSat(Real P, Real Q) override {
    SetError(error);
    return WaterEOS<GenEOST1>::TSat(P, Q);
  }
};

TEST_F(HelmholtzPropertiesTest, TemperatureReportsUnavailableData) {
  NegativeState fluid;
  for (int error : {kErrNegativeTemperature, kErrNegativePressure}) {
    SCOPED_TRACE(error);
    ClearError();
    fluid.error = error;
    Call(fluid, &PropertyObject::Temperature, {kInP, kInX}, {100.0L, 0.5L});
    EXPECT_EQ(ErrorNumber(), kErrPropertyUnavailable);
  }
}

TEST_F(HelmholtzPropertiesTest, EnthalpyOfVaporization) {
  EXPECT_NEAR(Call(water_, &PropertyObject::Enthalpy_vaporization, {kInT},
                   {373.124L}),
              kHfgNbp, kHfgTol);
  EXPECT_NEAR(Call(water_, &PropertyObject::Enthalpy_vaporization, {kInP},
                   {101.325L}),
              kHfgNbp, kHfgTol);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(water_.NIndVar, 1);
}

TEST_F(HelmholtzPropertiesTest, TransportCombinationsAgreeWithTheirParts) {
  // Pr = mu cp / k, alpha = k / (rho cp), nu = mu / rho, each in the
  // units of its parts: kJ needs k in kW, English gives ft2/hr.
  struct UnitCase {
    const char* name;
    bool english;
    bool joule;
    bool molar;
  };
  const UnitCase units[] = {
      {"SI kJ", false, false, false},
      {"SI J", false, true, false},
      {"English", true, false, false},
      {"molar", false, false, true},
  };
  Real si_pr = 0.0L;
  Real si_alpha = 0.0L;
  Real si_nu = 0.0L;
  for (const UnitCase& u : units) {
    SCOPED_TRACE(u.name);
    UseKelvinKJ(u.molar ? Molar : Mass);
    UnitInfoRec& info = G().UnitInfo;
    if (u.joule) info.EUnits = Joule;
    if (u.english) {
      info.Units = Eng;
    }
    // 350 K (630 R) and 1000 kPa (145.0377 psia): compressed liquid.
    const Real T = u.english ? 630.0L : 350.0L;
    const Real P = u.english ? 1000.0L / 6.894757293L : 1000.0L;
    const auto call = [&](Op op) {
      return Call(water_, op, {kInT, kInP}, {T, P});
    };
    const Real mu = call(&PropertyObject::Viscosity);
    const Real cp = call(&PropertyObject::SpecHeat);
    const Real k = call(&PropertyObject::Conductivity);
    const Real rho = 1.0L / call(&PropertyObject::Volume);
    const Real Pr = call(&PropertyObject::Prandtl);
    const Real alpha = call(&PropertyObject::ThermalDiffusivity);
    const Real nu = call(&PropertyObject::KinematicViscosity);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    // cp in kJ against k in W; on a molar basis rho cp is per volume all
    // the same, and cp per unit mass is cp / MW.
    const Real kilo = !u.english && !u.joule ? 1000.0L : 1.0L;
    const Real per = u.molar ? water_.MW : 1.0L;
    EXPECT_TRUE(RelativelyNear(alpha, k / (rho * cp * kilo), 1E-12L));
    EXPECT_TRUE(RelativelyNear(Pr, mu * (cp / per) / (k / kilo), 1E-12L));
    EXPECT_TRUE(RelativelyNear(nu, mu / (rho * per), 1E-9L));
    if (si_pr == 0.0L) {
      si_pr = Pr;
      si_alpha = alpha;
      si_nu = nu;
      continue;
    }
    // The same state in other units: Pr is the same number, alpha and nu
    // convert (the English factors of the program are rounded to 1e-4).
    EXPECT_TRUE(RelativelyNear(Pr, si_pr, 1E-4L));
    const Real area = u.english ? kFt2HrPerM2S : 1.0L;
    EXPECT_TRUE(RelativelyNear(alpha, si_alpha * area, 1E-4L));
    EXPECT_TRUE(RelativelyNear(nu, si_nu * area, 1E-4L));
  }
}

TEST_F(HelmholtzPropertiesTest, ErrorValuesOfATwoPhaseState) {
  struct Case {
    const char* name;
    Op op;
    Real error_value;
    const char* label;
    std::int32_t help;
  };
  const Case cases[] = {
      {"SpecHeat", &PropertyObject::SpecHeat, -1.0L, "SpecHeat", 139},
      {"CVF", &PropertyObject::CVF, -1.0L, "Cv", 139},
      {"VolExpCoef", &PropertyObject::VolExpCoef, -1.0L, "VolExpCoef", 347},
      {"Compressibility", &PropertyObject::Compressibility, -1.0L,
       "CompressibilityFactor", 619},
      {"SoundSpeed", &PropertyObject::SoundSpeed, -99.0L, "SoundSpeed", 139},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    G().NextHelpContext = 0;
    EXPECT_EQ(Call(generic_, c.op, {kInT, kInX}, {400.0L, 0.5L}),
              c.error_value);
    EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
    EXPECT_EQ(G().MessageArgs[0], c.label);
    EXPECT_EQ(G().MessageArgs[1], "0.5");
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
  // SpecHeat_v names "SpecHeat" as SpecHeat does.
  ClearError();
  generic_.NIndVar = 2;
  generic_.VarType = {kInT, kInX, 0};
  EXPECT_EQ(generic_.SpecHeat_v({400.0L, 0.5L, 0.0L}), -1.0L);
  EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
  EXPECT_EQ(G().MessageArgs[0], "SpecHeat");
  // Saturated liquid and vapour are single-phase states; a quality at
  // the edge of the two-phase region takes the saturated density, not the
  // mixture's.
  ClearError();
  const Real cp_f =
      Call(generic_, &PropertyObject::SpecHeat, {kInT, kInX}, {400.0L, 0.0L});
  const Real cp_g =
      Call(generic_, &PropertyObject::SpecHeat, {kInT, kInX}, {400.0L, 1.0L});
  ASSERT_FALSE(HasError()) << ErrorNumber();
  // IAPWS-95 at 400 K (python3-iapws): cp' = 4.2555, cp'' = 2.2183 kJ/kg-K;
  // the ancillary densities are close to the saturated ones.
  EXPECT_NEAR(cp_f, 4.2555L, 0.01L);
  EXPECT_NEAR(cp_g, 2.2183L, 0.01L);
  for (Real x : {0.001L, 0.999L}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(x)));
    EXPECT_TRUE(RelativelyNear(
        Call(generic_, &PropertyObject::SpecHeat, {kInT, kInX}, {400.0L, x}),
        x < 0.5L ? cp_f : cp_g, 1E-12L));
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

TEST_F(HelmholtzPropertiesTest, ErrorsOfWrongInputsAndFailedSolves) {
  // Enthalpy_vaporization takes only T or P.
  EXPECT_EQ(Call(generic_, &PropertyObject::Enthalpy_vaporization, {kInH},
                 {2000.0L}),
            -999.0L);
  EXPECT_EQ(ErrorNumber(), kErrVaporizationInput);
  EXPECT_EQ(G().MessageArgs[0], "Enthalpy_vaporization");
  EXPECT_EQ(G().MessageArgs[1], "Steam_IAPWS");
  ClearError();
  // Surface tension: no data, or not T alone.
  EXPECT_EQ(Call(generic_, &PropertyObject::SurfaceTension, {kInT}, {300.0L}),
            -999.0L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(G().MessageArgs[0], "Surface tension");
  ClearError();
  generic_.TSurTenMin = 250.0L;
  generic_.TSurTenMax = 600.0L;
  EXPECT_EQ(Call(generic_, &PropertyObject::SurfaceTension, {kInP}, {300.0L}),
            -999.0L);
  EXPECT_EQ(ErrorNumber(), kErrTemperatureOnly);
  EXPECT_EQ(G().MessageArgs[0], "SurfaceTension");
  ClearError();
  // A failed solve: the phase is "Undefined", the derived values their
  // error values.
  const Real undefined = StoreStringValue("Undefined");
  EXPECT_EQ(Call(generic_, &PropertyObject::Phase, {kInT, kInP},
                 {400.0L, -5.0L}),
            undefined);
  EXPECT_TRUE(HasError());
  ClearError();
  EXPECT_EQ(Call(generic_, &PropertyObject::IsentropicExponent, {kInT, kInP},
                 {400.0L, -5.0L}),
            -999.0L);
  EXPECT_TRUE(HasError());
  ClearError();
  EXPECT_EQ(Call(generic_, &PropertyObject::Prandtl, {kInT}, {400.0L}),
            -999.0L);
  EXPECT_EQ(ErrorNumber(), kErrTwoInputsNeeded);
  EXPECT_EQ(G().MessageArgs[0], "Prandtl number");
}

TEST_F(HelmholtzPropertiesTest, CheckingModeSolvesOnlyWhereItMust) {
  struct Case {
    const char* name;
    Op op;
    Real expected;
  };
  const Real undefined = StoreStringValue("undefined");
  const Case cases[] = {
      {"SpecHeat", &PropertyObject::SpecHeat, 1.0L},
      {"CVF", &PropertyObject::CVF, 1.0L},
      {"SoundSpeed", &PropertyObject::SoundSpeed, -99.0L},
      {"Prandtl", &PropertyObject::Prandtl, -999.0L},
      {"ThermalDiffusivity", &PropertyObject::ThermalDiffusivity, -999.0L},
      {"KinematicViscosity", &PropertyObject::KinematicViscosity, -999.0L},
      {"Phase", &PropertyObject::Phase, undefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generic_.Checking = true;
    // A state the solve would refuse: nothing may be solved.
    EXPECT_EQ(Call(generic_, c.op, {kInT, kInX}, {400.0L, 0.5L}), c.expected);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_TRUE(generic_.Checking);
  }
  // These solve in checking mode too.
  generic_.Checking = true;
  EXPECT_EQ(Call(generic_, &PropertyObject::VolExpCoef, {kInT, kInX},
                 {400.0L, 0.5L}),
            -1.0L);
  EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
  EXPECT_TRUE(generic_.Checking);
  // Volume: a volume of exactly 0 (the slot the checking call leaves) is
  // -999.
  ClearError();
  HelmholtzRecords().StateCache[kInV] = 0.0L;
  EXPECT_EQ(Call(generic_, &PropertyObject::Volume, {kInT, kInP},
                 {400.0L, 100.0L}),
            -999.0L);
}

}  // namespace
}  // namespace kyv
