// SteamCliTest.cpp - steam and water property calls solved end to end by
// kyv-cli: a Rankine cycle against the IAPWS-95 values of
// tests/properties/data/SteamReference.csv.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class SteamCli : public CliDocumentFixture {};

// Turbine inlet 8000 kPa and 773.15 K, condenser 10 kPa, saturated liquid
// to the pump, isentropic pump and turbine; the pump side uses Water.
constexpr const char* kRankine =
    "$UnitSystem SI K kPa kJ mass\n"
    "P_low = 10\n"
    "P_high = 8000\n"
    "T3 = 773.15\n"
    "T1 = Temperature(Water, P=P_low, x=0)\n"
    "h1 = Enthalpy(Water, T=T1, x=0)\n"
    "s1 = Entropy(Water, P=P_low, x=0)\n"
    "h2 = Enthalpy(Water, P=P_high, s=s1)\n"
    "h3 = Enthalpy(Steam, T=T3, P=P_high)\n"
    "s3 = Entropy(Steam, T=T3, P=P_high)\n"
    "h4 = Enthalpy(Steam, P=P_low, s=s3)\n"
    "P4 = Pressure(Steam, h=h4, s=s3)\n"
    "eta = ((h3 - h4) - (h2 - h1))/(h3 - h2)\n";

// IAPWS-95 (python3-iapws 1.5.2): Tsat(10 kPa) = 318.956 K, h3 =
// 3399.49 kJ/kg, thermal efficiency 0.393879. The 1984 formulation and
// IPTS-68 differ by up to 0.05 K and 1.5 kJ/kg, which moves the efficiency
// by about 1e-3; kyv-cli prints four significant digits.
TEST_F(SteamCli, RankineCycleEfficiency) {
  const CliResult r = Solve(kRankine);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const std::map<std::string, double> v = SolutionValues(r.out);
  ASSERT_TRUE(v.count("eta")) << r.out;
  EXPECT_NEAR(v.at("eta"), 0.393879, 0.0015) << r.out;
  EXPECT_NEAR(v.at("T1"), 318.956, 0.1) << r.out;
  EXPECT_NEAR(v.at("h3"), 3399.49, 2.0) << r.out;
  EXPECT_NEAR(v.at("P4"), 10.0, 0.01) << r.out;
}

// The state on the saturation line is refused with the message's values.
TEST_F(SteamCli, SaturationLineIsAnError) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "P = Pressure(Steam, T=400, x=0.5)\n"
                            "h = Enthalpy(Steam, T=400, P=P)\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("Error 204: P ("), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kyv
