// HelmholtzCliTest.cpp - water on the Helmholtz engine (Steam_IAPWS)
// solved end to end by kyv-cli: a Rankine cycle against the same cycle on
// the steam tables and against IAPWS-95 values, and the saturation and
// error messages a user sees.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class HelmholtzCli : public CliDocumentFixture {};

// Turbine inlet 8000 kPa and 773.15 K, condenser 10 kPa, saturated liquid
// to the pump, isentropic pump and turbine, all on `fluid`.
std::string RankineOn(const std::string& fluid) {
  std::string text = std::string(kSIKelvin) +
                     "P_low = 10\n"
                     "P_high = 8000\n"
                     "T3 = 773.15\n"
                     "T1 = Temperature(FLUID, P=P_low, x=0)\n"
                     "h1 = Enthalpy(FLUID, T=T1, x=0)\n"
                     "s1 = Entropy(FLUID, P=P_low, x=0)\n"
                     "h2 = Enthalpy(FLUID, P=P_high, s=s1)\n"
                     "h3 = Enthalpy(FLUID, T=T3, P=P_high)\n"
                     "s3 = Entropy(FLUID, T=T3, P=P_high)\n"
                     "h4 = Enthalpy(FLUID, P=P_low, s=s3)\n"
                     "q_in = h3 - h2\n"
                     "w_net = (h3 - h4) - (h2 - h1)\n"
                     "eta = w_net/q_in\n";
  for (std::size_t at = text.find("FLUID"); at != std::string::npos;
       at = text.find("FLUID", at))
    text.replace(at, 5, fluid);
  return text;
}

// IAPWS-95 (python3-iapws 1.5.2): Tsat(10 kPa) = 318.956 K, h3 =
// 3399.49 kJ/kg, thermal efficiency 0.393879; kyv-cli prints four
// significant digits. The steam tables of the other steam object are the
// 1984 formulation on the 1968 temperature scale: within 0.5 %.
TEST_F(HelmholtzCli, RankineCycleAgreesWithTheSteamTables) {
  const CliResult helmholtz = Solve(RankineOn("Steam_IAPWS"));
  ASSERT_EQ(helmholtz.status, kSolved) << helmholtz.err << helmholtz.out;
  const std::map<std::string, double> a = SolutionValues(helmholtz.out);
  const CliResult steam = Solve(RankineOn("Steam"));
  ASSERT_EQ(steam.status, kSolved) << steam.err << steam.out;
  const std::map<std::string, double> b = SolutionValues(steam.out);
  for (const char* name : {"q_in", "w_net"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(a.count(name) && b.count(name)) << helmholtz.out;
    EXPECT_NEAR(a.at(name), b.at(name), 0.005 * b.at(name));
  }
  EXPECT_NEAR(a.at("eta"), 0.393879, 0.0005);
  EXPECT_NEAR(a.at("T1"), 318.956, 0.05);
  EXPECT_NEAR(a.at("h3"), 3399.49, 0.5);
}

// IAPWS-95 (python3-iapws 1.5.2), tests/properties/data.
const ValueCase kValues[] = {
    {"vapour volume", "v = Volume(Steam_IAPWS, T=500, P=1000)\n", "v",
     0.220638807, 0.0005},
    {"liquid from P and h",
     "T = Temperature(Steam_IAPWS, P=2000, h=749.7148)\n", "T", 450.0,
     0.0005},
    {"saturation pressure", "P = P_sat(Steam_IAPWS, T=450)\n", "P",
     932.203564, 0.0005},
    {"normal boiling point", "T = T_sat(Steam_IAPWS, P=101.325)\n", "T",
     373.124, 0.0005},
    {"quality from h", "x = Quality(Steam_IAPWS, T=450, h=1356.736)\n", "x",
     0.3, 0.0005},
};

TEST_F(HelmholtzCli, SolvesWaterPropertyCalls) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// Water at 300 K and the critical pressure, 22.064 MPa, is a compressed
// liquid (IAPWS-95, python3-iapws 1.5.3: h = 132.708 kJ/kg): named by
// (P, h) it is marked liquid, as (T, P) marks it.
TEST_F(HelmholtzCli, CompressedLiquidAtTheCriticalPressureIsLiquid) {
  const CliResult r =
      Solve(std::string(kSIKelvin) +
            "x_Tp = Quality(Steam_IAPWS, T=300, P=22064)\n"
            "x_Ph = Quality(Steam_IAPWS, P=22064, h=132.708)\n"
            "T_Ph = Temperature(Steam_IAPWS, P=22064, h=132.708)\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PrintedValue(r.out, "x_Tp"), -100.0) << r.out;
  EXPECT_EQ(PrintedValue(r.out, "x_Ph"), -100.0) << r.out;
  EXPECT_NEAR(PrintedValue(r.out, "T_Ph"), 300.0, 0.05) << r.out;
}

// No state of water has h = 100 kJ/kg with s = -5 kJ/kg-K.
TEST_F(HelmholtzCli, EntropyOutsideTheFluidsRangeIsRefused) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "T = Temperature(Steam_IAPWS, h=100, s=-5)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 115: The entropy value provided to the "
                       "property function is -5 kJ/kg-K with h=100 kJ/kg"),
            std::string::npos)
      << r.err;
}

TEST_F(HelmholtzCli, QualityAboveOneIsReported) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "h = Enthalpy(Steam_IAPWS, T=400, x=1.2)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Quality must be between 0 and 1."), std::string::npos)
      << r.err;
}

// IAPWS-95 release, Table 7, at 500 K and 838.025 kg/m3: cv 3.22106219
// kJ/kg-K, w 1271.28441 m/s; cp 4.60222 kJ/kg-K (python3-iapws). The
// viscosity and conductivity of the IAPS 1985 formulations come within 1 %
// and 3 % of python3-iapws's IAPWS 2008 and 2011 values, 1.19828e-4 Pa s
// and 0.646409 W/m-K.
const ValueCase kDerivedValues[] = {
    {"cp", "cp = Cp(Steam_IAPWS, T=500, v=1/838.025)\n", "cp", 4.60222, 0.0005},
    {"cv", "cv = Cv(Steam_IAPWS, T=500, v=1/838.025)\n", "cv", 3.22106, 0.0005},
    {"speed of sound", "w = SoundSpeed(Steam_IAPWS, T=500, v=1/838.025)\n",
     "w", 1271.28, 0.0005},
    {"viscosity", "mu = Viscosity(Steam_IAPWS, T=500, v=1/838.025)\n", "mu",
     1.19828e-4, 0.01},
    {"conductivity", "k = Conductivity(Steam_IAPWS, T=500, v=1/838.025)\n",
     "k", 0.646409, 0.03},
    {"heat of vaporization",
     "dh = Enthalpy_vaporization(Steam_IAPWS, T=373.124)\n", "dh", 2256.4,
     0.0005},
};

TEST_F(HelmholtzCli, SolvesDerivedAndTransportProperties) {
  for (const ValueCase& c : kDerivedValues) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// IIR: h = 200 kJ/kg and s = 1 kJ/kg-K for saturated liquid at 0 C, that
// is 85.9845 Btu/lb and 0.238846 Btu/lb-R at 32 F, and 3603.05 kJ/kmol
// and 18.0153 kJ/kmol-K per kmol (M = 18.015268 kg/kmol).
TEST_F(HelmholtzCli, IirReferenceInEveryUnitSystem) {
  struct Case {
    const char* name;
    const char* units;
    const char* T;
    double h;
    double s;
  };
  const Case cases[] = {
      {"SI", "$UnitSystem SI C kPa kJ mass\n", "0", 200.0, 1.0},
      {"English", "$UnitSystem Eng F psia Btu mass\n", "32", 85.9845,
       0.238846},
      {"molar", "$UnitSystem SI C kPa kJ molar\n", "0", 3603.05, 18.0153},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(std::string(c.units) +
                              "$REFERENCE Steam_IAPWS IIR\n"
                              "h = Enthalpy(Steam_IAPWS, T=" + c.T +
                              ", x=0)\n"
                              "s = Entropy(Steam_IAPWS, T=" + c.T + ", x=0)\n");
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> v = SolutionValues(r.out);
    ASSERT_TRUE(v.count("h") && v.count("s")) << r.out;
    EXPECT_NEAR(v.at("h"), c.h, 0.0005 * c.h);
    EXPECT_NEAR(v.at("s"), c.s, 0.0005 * c.s);
  }
}

}  // namespace
}  // namespace kyv
