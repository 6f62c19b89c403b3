// HelmholtzTransportTest.cpp - the transport of the Helmholtz fluids:
// water's IAPS 1985 viscosity and conductivity against the published
// values and python3-iapws (IAPWS 2008 and 2011, tests/properties/data/
// HelmholtzWaterTransport.csv), and the four variants on test fluids with
// water's equation of state and chosen coefficients.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HelmholtzTestFixture.h"
#include "WaterEOSFluid.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// Published check values of the IAPS 1985 viscosity at 298.15 K [Pa s].
constexpr Real kMu998 = 889.6E-6L;    // 998 kg/m3
constexpr Real kMu1200 = 1326.5E-6L;  // 1200 kg/m3
// Four digits of the published values.
constexpr Real kPublishedTol = 6E-5L;
// IAPS 1985 against the IAPWS 2008 and 2011 formulations.
constexpr Real kViscosityTol = 0.01L;
constexpr Real kConductivityTol = 0.03L;
// Where the critical enhancement still counts (supercritical, T/Tc < 1.3,
// density between half and one and a half times the critical) the two
// enhancement terms differ more.
constexpr Real kEnhancedConductivityTol = 0.04L;
// English result factors: lbm/ft-hr per Pa s and Btu/hr-ft-R per W/m-K.
constexpr Real kEnglishViscosity = 2419.1L;
constexpr Real kEnglishConductivity = 0.577789L;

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

using HelmholtzWaterTransportTest = HelmholtzTest;

TEST_F(HelmholtzWaterTransportTest, PublishedViscosities) {
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::Viscosity,
                                  {kInT, kInV}, {298.15L, 1.0L / 998.0L}),
                             kMu998, kPublishedTol));
  EXPECT_TRUE(RelativelyNear(Call(water_, &PropertyObject::Viscosity,
                                  {kInT, kInV}, {298.15L, 1.0L / 1200.0L}),
                             kMu1200, kPublishedTol));
  EXPECT_FALSE(HasError());
}

// The 1985 formulations hold to 150 MPa or more, depending on the
// temperature; the states at 700 MPa lie beyond.
bool InTheirRange(const OracleRow& r) {
  return r.mu != 0.0L && r.P <= 150000.0L && !(r.T > 640.0L && r.T < 655.0L);
}

TEST_F(HelmholtzWaterTransportTest, CloseToTheLaterFormulations) {
  for (const OracleRow& r : OracleRows()) {
    if (!InTheirRange(r)) continue;
    SCOPED_TRACE(std::to_string(static_cast<double>(r.T)) + " K, " +
                 std::to_string(static_cast<double>(r.rho)) + " kg/m3");
    const Real mu = Call(water_, &PropertyObject::Viscosity, {kInT, kInV},
                         {r.T, 1.0L / r.rho});
    const Real k = Call(water_, &PropertyObject::Conductivity, {kInT, kInV},
                        {r.T, 1.0L / r.rho});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_TRUE(RelativelyNear(mu, r.mu, kViscosityTol)) << mu;
    const bool enhanced =
        r.T < 1.3L * 647.096L && r.rho > 161.0L && r.rho < 483.0L;
    EXPECT_TRUE(RelativelyNear(
        k, r.k, enhanced ? kEnhancedConductivityTol : kConductivityTol))
        << k;
  }
}

TEST_F(HelmholtzWaterTransportTest, TwoPhaseAndPressureLimit) {
  for (Op op : {&PropertyObject::Viscosity, &PropertyObject::Conductivity}) {
    ClearError();
    EXPECT_EQ(Call(water_, op, {kInT, kInX}, {400.0L, 0.5L}), -999.0L);
    EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
    EXPECT_EQ(G().MessageArgs[0], "Viscosity");
  }
  // At the edge of the two-phase region: the saturated state.
  ClearError();
  for (Op op : {&PropertyObject::Viscosity, &PropertyObject::Conductivity}) {
    EXPECT_TRUE(RelativelyNear(
        Call(water_, op, {kInT, kInX}, {400.0L, 0.001L}),
        Call(water_, op, {kInT, kInX}, {400.0L, 0.0L}), 1E-12L));
    EXPECT_TRUE(RelativelyNear(
        Call(water_, op, {kInT, kInX}, {400.0L, 0.999L}),
        Call(water_, op, {kInT, kInX}, {400.0L, 1.0L}), 1E-12L));
  }
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // 1000 K and 1850 kg/m3: some 1.4e7 kPa, beyond the formulations.
  G().FormatInfo.ShowWarnings = true;
  G().WarningList.clear();
  const Real mu = Call(water_, &PropertyObject::Viscosity, {kInT, kInV},
                       {1000.0L, 1.0L / 1850.0L});
  EXPECT_GT(HelmholtzRecords().StateCache[kInP], 1E7L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(mu, 0.0L);
  bool warned = false;
  for (const std::string& w : G().WarningList)
    warned = warned || w.find("P <= 10000 MPa") != std::string::npos;
  EXPECT_TRUE(warned);
}

// Test fluids: water's equation of state with chosen correlations, their
// protected terms opened for the band tests.
class GenericFluid : public WaterEOS<GenEOST1> {
 public:
  using GenEOST1::DenseConductivity;
  using GenEOST1::DenseViscosity;
};
class HardSphereFluid : public WaterEOS<GenEOST4> {};

// Ammonia's correlations (code 21): dilute gas 1e-12 (a0 + a1 T + a2 T^2 +
// a3 T^3), liquid 1e-6 (b0 + b1 T + b2 T^2 + b3 T^3), valid 200..700 K and
// 200..400 K.
constexpr std::array<Real, 13> kAmmoniaVisCoef = {
    21.0L,  200.0L,     700.0L,   365750.0L, 29975.0L, 12.579L,   -0.0070761L,
    200.0L, 400.0L, 2082.2L, -13.582L,  0.031014L, -2.437E-5L};
// eta0(300 K) = 1e-12 (365750 + 29975 300 + 12.579 300^2 - 0.0070761
// 300^3) and etaL(300 K) = 1e-6 (2082.2 - 13.582 300 + 0.031014 300^2 -
// 2.437e-5 300^3).
constexpr Real kAmmoniaGas300 = 1.0299305E-5L;
constexpr Real kAmmoniaLiquid300 = 1.4087E-4L;

class HelmholtzTransportVariantsTest : public HelmholtzTest {
 protected:
  void SetUp() override {
    HelmholtzTest::SetUp();
    G().FormatInfo.ShowWarnings = true;
    for (GenEOS* f : {static_cast<GenEOS*>(&t1_), static_cast<GenEOS*>(&t4_)})
      f->SubstanceNo = kSteamIAPWSNo;
    t1_.VisCoef = kAmmoniaVisCoef;
    t4_.VisCoef = kAmmoniaVisCoef;
    t4_.vo = {10.0L, 5.0L, 0.0L};
    t4_.co = {1.0L, 0.0L};
  }
  // Water at 300 K and 1000 kPa is a liquid; at 300 K and 1 kPa, and at
  // 500 K and 1 kPa, a vapour so dilute that the dense-fluid terms add
  // less than 1e-4.
  template <class F>
  static Real Liquid(F& f, Op op) {
    return Call(f, op, {kInT, kInP}, {300.0L, 1000.0L});
  }
  template <class F>
  static Real Gas(F& f, Op op, Real T = 500.0L) {
    return Call(f, op, {kInT, kInP}, {T, 1.0L});
  }
  GenericFluid t1_;
  HardSphereFluid t4_;
};

TEST_F(HelmholtzTransportVariantsTest, AmmoniaCorrelations) {
  EXPECT_TRUE(RelativelyNear(Gas(t1_, &PropertyObject::Viscosity, 300.0L),
                             kAmmoniaGas300, 1E-4L));
  EXPECT_TRUE(RelativelyNear(Liquid(t1_, &PropertyObject::Viscosity),
                             kAmmoniaLiquid300, 1E-4L));
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_TRUE(G().WarningList.empty());
}

TEST_F(HelmholtzTransportVariantsTest, FormCodesSelectTheCorrelations) {
  const Real T = 300.0L;  // liquid
  const Real Tg = 500.0L;  // gas
  struct Case {
    const char* name;
    Real code;
    std::array<Real, 4> a;  // dilute gas
    std::array<Real, 4> b;  // liquid
    Real gas;               // expected at 500 K
    Real liquid;            // expected at 300 K
  };
  const std::array<Real, 4> ammonia_a = {365750.0L, 29975.0L, 12.579L,
                                         -0.0070761L};
  const std::array<Real, 4> ammonia_b = {2082.2L, -13.582L, 0.031014L,
                                         -2.437E-5L};
  const Real ammonia_gas =
      1E-12L * (365750.0L + Tg * (29975.0L + Tg * (12.579L - Tg * 0.0070761L)));
  const Case cases[] = {
      {"11: sqrt form, cubic", 11.0L, {1E-6L, 1.5E-4L, 0.0L, 0.0L}, ammonia_b,
       1E-12L * std::sqrt(Tg) / (1E-6L + 1.5E-4L / Tg), kAmmoniaLiquid300},
      {"20: cubic, cubic", 20.0L, ammonia_a, ammonia_b, ammonia_gas,
       kAmmoniaLiquid300},
      {"22: inverse powers", 22.0L, ammonia_a, {-100.0L, 1E5L, 0.0L, 0.0L},
       ammonia_gas, 1E-6L * (-100.0L + 1E5L / T)},
      {"23: exponential", 23.0L, ammonia_a, {-3.5L, 1000.0L, 0.0L, 0.0L},
       ammonia_gas, 0.001L * std::exp(-3.5L + 1000.0L / T)},
      {"24: power", 24.0L, ammonia_a, {1E3L, -3.5L, 0.0L, 0.0L}, ammonia_gas,
       1E3L * std::pow(T, -3.5L)},
      {"25: power of ten", 25.0L, ammonia_a, {-4.0L, 200.0L, 0.0L, 0.0L},
       ammonia_gas, std::pow(10.0L, -4.0L + 200.0L / T)},
      {"55: root series, power of ten", 55.0L, {1E-6L, 5E-7L, 1E-8L, 0.0L},
       {-4.0L, 200.0L, 0.0L, 0.0L},
       1E-6L + 5E-7L * std::sqrt(Tg) + 1E-8L * Tg,
       std::pow(10.0L, -4.0L + 200.0L / T)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t1_.VisCoef = {c.code, 200.0L, 700.0L, c.a[0], c.a[1], c.a[2], c.a[3],
                   200.0L, 400.0L, c.b[0], c.b[1], c.b[2], c.b[3]};
    EXPECT_TRUE(RelativelyNear(Gas(t1_, &PropertyObject::Viscosity), c.gas,
                               1E-4L));
    EXPECT_TRUE(RelativelyNear(Liquid(t1_, &PropertyObject::Viscosity),
                               c.liquid, 1E-12L));
    EXPECT_FALSE(HasErrorOrWarning()) << ErrorNumber();
  }
  struct ConductivityCase {
    const char* name;
    Real code;
    Real gas;
    Real liquid;
  };
  // Dilute gas c0 + c1 T = 0.01 + 5e-5 T; liquid cubic -0.5 + 7e-3 T -
  // 1e-5 T^2, or Yaws 10^(-1 + 0.8 (1 - T/700)^(2/7)) with d2 = 700.
  const Real yaws =
      std::pow(10.0L, -1.0L + 0.8L * std::pow(1.0L - T / 700.0L, 2.0L / 7.0L));
  const ConductivityCase conductivity[] = {
      {"2: cubic, cubic", 2.0L, 0.01L + 5E-5L * Tg,
       -0.5L + 7E-3L * T - 1E-5L * T * T},
      {"2.1: cubic, Yaws", 2.1L, 0.01L + 5E-5L * Tg, yaws},
      {"2.2: cubic, cubic", 2.2L, 0.01L + 5E-5L * Tg,
       -0.5L + 7E-3L * T - 1E-5L * T * T},
      {"25: no gas form, cubic", 25.0L, 1.0L,
       -0.5L + 7E-3L * T - 1E-5L * T * T},
  };
  for (const ConductivityCase& c : conductivity) {
    SCOPED_TRACE(c.name);
    const bool yaws_form = c.code == 2.1L;
    t1_.ConCoef = {c.code, 200.0L, 700.0L, 0.01L, 5E-5L, 0.0L, 0.0L,
                   200.0L, 400.0L, yaws_form ? -1.0L : -0.5L,
                   yaws_form ? 0.8L : 7E-3L, yaws_form ? 700.0L : -1E-5L, 0.0L};
    EXPECT_TRUE(RelativelyNear(Gas(t1_, &PropertyObject::Conductivity), c.gas,
                               1E-4L));
    EXPECT_TRUE(RelativelyNear(Liquid(t1_, &PropertyObject::Conductivity),
                               c.liquid, 1E-12L));
    EXPECT_FALSE(HasErrorOrWarning()) << ErrorNumber();
  }
}

TEST_F(HelmholtzTransportVariantsTest, DenseTermsJoinAtTheirBands) {
  const Real eps = 1E-12L;
  for (Real band : {0.1L, 0.9L, 2.2L}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(band)));
    const Real below = t1_.DenseViscosity(band, true, true);
    const Real above = t1_.DenseViscosity(band + eps, true, true);
    EXPECT_TRUE(RelativelyNear(below, above, band == 2.2L ? 1E-6L : 0.01L));
  }
  for (Real band : {0.5L, 2.0L}) {
    SCOPED_TRACE(std::to_string(static_cast<double>(band)));
    EXPECT_TRUE(RelativelyNear(t1_.DenseConductivity(band),
                               t1_.DenseConductivity(band + eps), 0.01L));
  }
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(HelmholtzTransportVariantsTest, DenseLimits) {
  const Real at_limit = t1_.DenseViscosity(2.6L, true, true);
  // Beyond 2.6 the band is held there: an error for GenEOST1, a warning
  // for GenEOST4.
  G().WarningList.clear();
  EXPECT_EQ(t1_.DenseViscosity(2.7L, true, true), at_limit);
  EXPECT_EQ(ErrorNumber(), kErrPressureRange);
  EXPECT_EQ(G().MessageArgs[0], "reduced density < 2.6");
  EXPECT_EQ(G().WarningList.size(), 1u);
  ClearError();
  // 700 K and 900 kg/m3 (reduced density 2.8) is supercritical: the gas
  // path with the dense term.
  EXPECT_EQ(Call(t1_, &PropertyObject::Viscosity, {kInT, kInV},
                 {700.0L, 1.0L / 900.0L}),
            -999.0L);
  EXPECT_EQ(ErrorNumber(), kErrPressureRange);
  ClearError();
  G().WarningList.clear();
  EXPECT_GT(Call(t4_, &PropertyObject::Viscosity, {kInT, kInV},
                 {700.0L, 1.0L / 900.0L}),
            0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(G().WarningList.size(), 1u);
  // Conductivity above a reduced density of 2.8: error 141 and -1.
  t1_.ConCoef = {2.0L, 200.0L, 1000.0L, 0.01L, 5E-5L, 0.0L, 0.0L,
                 200.0L, 400.0L, -0.5L, 7E-3L, -1E-5L, 0.0L};
  EXPECT_EQ(Call(t1_, &PropertyObject::Conductivity, {kInT, kInV},
                 {700.0L, 1.0L / 940.0L}),
            -1.0L);
  EXPECT_EQ(ErrorNumber(), kErrConductivityPressure);
}

TEST_F(HelmholtzTransportVariantsTest, MissingData) {
  // GenEOST3 has no transport, in checking mode too.
  WaterEOS<GenEOST3> t3;
  t3.Checking = true;
  EXPECT_EQ(Liquid(t3, &PropertyObject::Viscosity), -1.0L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(G().MessageArgs[0], "Viscosity");
  ClearError();
  EXPECT_EQ(Liquid(t3, &PropertyObject::Conductivity), -1.0L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(G().MessageArgs[0], "Conductivity");
  ClearError();
  // GenEOST4 liquid conductivity without its factor.
  t4_.co = {-999.0L, 0.0L};
  Liquid(t4_, &PropertyObject::Conductivity);
  EXPECT_EQ(ErrorNumber(), kErrDataNotAvailable);
  EXPECT_EQ(G().MessageArgs[0], "Conductivity");
  ClearError();
  // No dilute-gas data at all: the corresponding-states estimate.
  t1_.VisCoef[1] = -999.0L;
  EXPECT_GT(Gas(t1_, &PropertyObject::Viscosity), 0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
}

TEST_F(HelmholtzTransportVariantsTest, LiquidCorrelationBeyondItsRange) {
  // 300 K is below the range 310..400 K: the correlation is evaluated all
  // the same, with a warning.
  t1_.VisCoef[7] = 310.0L;
  G().WarningList.clear();
  EXPECT_TRUE(RelativelyNear(Liquid(t1_, &PropertyObject::Viscosity),
                             kAmmoniaLiquid300, 1E-12L));
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(G().WarningList.size(), 1u);
  // A value it cannot give there is an error.
  t1_.VisCoef[9] = -1000.0L;
  Liquid(t1_, &PropertyObject::Viscosity);
  EXPECT_EQ(ErrorNumber(), kMsgTemperatureRange);
}

TEST_F(HelmholtzTransportVariantsTest, FieldsOfTheDensityTerms) {
  // Without the dilute-gas and excess terms the viscosity is 1e-6 Fv1
  // rho_m (Fv2 = 0; Ev = 0 makes the excess exp(0) - exp(0)); without the
  // dilute-gas conductivity (C0 = 0) it is rho_m Et1 (Et2..Et8 = 0).
  WaterEOS<GenEOST2> t2;
  t2.SubstanceNo = kSteamIAPWSNo;
  t2.sigma = 0.3L;
  t2.eps_k = 500.0L;
  t2.Fv = {0.0L, 50.0L, 0.0L, 1.0L, 100.0L};
  t2.Et = {0.0L, 0.01L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  t2.Gt = {0.0L, 1.0L, 0.0L};
  t2.Gi = {0.0L, 0.0L, 0.0L, 0.0L, 4.0L, 0.0L, 0.0L, 0.0L, 0.0L, 1000.0L};
  const Real mu = Liquid(t2, &PropertyObject::Viscosity);
  const Real k = Liquid(t2, &PropertyObject::Conductivity);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const Real rho_m =
      1.0L / (HelmholtzRecords().StateCache[kInV] * t2.MW);  // [mol/dm3]
  EXPECT_TRUE(RelativelyNear(mu, 1E-6L * 50.0L * rho_m, 1E-12L));
  EXPECT_TRUE(RelativelyNear(k, 0.01L * rho_m, 1E-12L));
}

TEST_F(HelmholtzTransportVariantsTest, VapourSideKeepsItsCachedQuality) {
  t4_.ConCoef = {2.0L, 200.0L, 700.0L, 0.01L, 5E-5L, 0.0L, 0.0L,
                 -999.0L, -999.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  // Saturated vapour takes the dilute-gas path.
  const Real k = Call(t4_, &PropertyObject::Conductivity, {kInT, kInX},
                      {400.0L, 1.0L});
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(k, 0.01L + 5E-5L * 400.0L, 1E-3L);
  EXPECT_EQ(HelmholtzRecords().StateCache[kInX], 1.0L);
}

TEST_F(HelmholtzTransportVariantsTest, SameStateInEveryUnitSetting) {
  t1_.ConCoef = {2.0L, 200.0L, 700.0L, 0.01L, 5E-5L, 0.0L, 0.0L,
                 200.0L, 400.0L, -0.5L, 7E-3L, -1E-5L, 0.0L};
  for (bool liquid : {false, true}) {
    SCOPED_TRACE(liquid ? "liquid" : "gas");
    const Real T = liquid ? 300.0L : 500.0L;
    const Real P = liquid ? 1000.0L : 1.0L;
    const auto both = [&](auto& f, Real t, Real p) {
      return std::array<Real, 4>{
          Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {t, p}),
          Call(f, &PropertyObject::Conductivity, {kInT, kInP}, {t, p}),
          Call(t4_, &PropertyObject::Viscosity, {kInT, kInP}, {t, p}),
          Call(t4_, &PropertyObject::Conductivity, {kInT, kInP}, {t, p})};
    };
    UseKelvinKJ();
    const auto si = both(t1_, T, P);
    UseKelvinKJ(Molar);
    const auto molar = both(t1_, T, P);
    UseKelvinKJ();
    G().UnitInfo.Units = Eng;
    const auto english = both(t1_, 1.8L * T, P / 6.894758L);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    for (std::size_t i = 0; i < si.size(); ++i) {
      SCOPED_TRACE(i);
      const Real factor = i % 2 == 0 ? kEnglishViscosity : kEnglishConductivity;
      EXPECT_TRUE(RelativelyNear(molar[i], si[i], 1E-12L));
      EXPECT_TRUE(RelativelyNear(english[i], si[i] * factor, 1E-4L));
    }
  }
}

}  // namespace
}  // namespace kyv
