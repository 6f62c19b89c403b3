// HelmholtzCliTest.cpp - water on the Helmholtz engine (Steam_IAPWS)
// solved end to end by kyv-cli: a Rankine cycle against the same cycle on
// the steam tables and against IAPWS-95 values, and the saturation and
// error messages a user sees.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace {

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

TEST_F(HelmholtzCli, QualityAboveOneIsReported) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "h = Enthalpy(Steam_IAPWS, T=400, x=1.2)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Quality must be between 0 and 1."), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
