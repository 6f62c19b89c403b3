// MoistAirCliTest.cpp - moist air (AirH2O) solved end to end by kyv-cli:
// the adiabatic mixing of two air streams.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class MoistAirCli : public CliDocumentFixture {};

// 2 kg/s of dry air at 35 C and 60 % meet 3 kg/s at 15 C and 40 %, at
// 101.325 kPa. The expected state comes from python3-iapws 1.5.2
// (humidAir, IAPWS G8-10, with phi = p_w / p_ws of IAPWS-95): W3 =
// 0.0111085, T3 = 296.300 K, phi3 = 0.62676, wet bulb 291.409 K (from
// the balance h3 + (W_s - W3) h_w(B) = h_s(B)).
TEST_F(MoistAirCli, MixesTwoAirStreams) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "P = 101.325\n"
                            "m1 = 2; m2 = 3\n"
                            "w1 = HumRat(AirH2O, T=308.15, P=P, R=0.6)\n"
                            "w2 = HumRat(AirH2O, T=288.15, P=P, R=0.4)\n"
                            "h1 = Enthalpy(AirH2O, T=308.15, P=P, w=w1)\n"
                            "h2 = Enthalpy(AirH2O, T=288.15, P=P, R=0.4)\n"
                            "m1*w1 + m2*w2 = (m1 + m2)*w3\n"
                            "m1*h1 + m2*h2 = (m1 + m2)*h3\n"
                            "h3 = Enthalpy(AirH2O, T=T3, P=P, w=w3)\n"
                            "phi3 = RelHum(AirH2O, T=T3, P=P, w=w3)\n"
                            "B3 = WetBulb(AirH2O, T=T3, P=P, w=w3)\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> v = SolutionValues(r.out);
  ASSERT_TRUE(v.count("w3") && v.count("T3") && v.count("phi3") &&
              v.count("B3"))
      << r.out;
  EXPECT_NEAR(v.at("w3"), 0.0111085, 0.0111085 * 0.005);
  EXPECT_NEAR(v.at("T3"), 296.300, 0.05);
  EXPECT_NEAR(v.at("phi3"), 0.62676, 0.005);
  EXPECT_NEAR(v.at("B3"), 291.409, 0.1);
}

// A wet-bulb reading of cold air: 5 C, 80 % at 110 kPa has W = 0.003971888
// and wet bulb 276.79893 K, both worked by hand from the Hyland-Wexler
// saturation pressure and the balance h + (W_s - W) h_w(B) = h_s(B).
TEST_F(MoistAirCli, FindsColdAirFromItsWetBulb) {
  const CliResult r =
      Solve(std::string(kSIKelvin) +
            "P = 110\n"
            "B = 276.79893\n"
            "T_R = Temperature(AirH2O, B=B, P=P, R=0.8)\n"
            "T_w = Temperature(AirH2O, B=B, P=P, w=0.003971888)\n"
            "t_R_C = T_R - 273.15; t_w_C = T_w - 273.15\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  // In Celsius, so that the four digits shown resolve the answer.
  const std::map<std::string, double> v = SolutionValues(r.out);
  ASSERT_TRUE(v.count("t_R_C") && v.count("t_w_C")) << r.out;
  EXPECT_NEAR(v.at("t_R_C"), 5.0, 0.05);
  EXPECT_NEAR(v.at("t_w_C"), 5.0, 0.05);
}

// Dry, cool air at altitude: 7 C, 20 % at 80 kPa has its wet bulb on ice,
// 272.156 K by the balance with ice's enthalpy (brentq in python3 with the
// IAPWS sublimation pressure); the jump of the balance at 0 C used to
// stop the iteration with error 145.
TEST_F(MoistAirCli, FindsAWetBulbBelowFreezing) {
  const CliResult r =
      Solve(std::string(kSIKelvin) +
            "B = WetBulb(AirH2O, T=280.15, P=80, R=0.2)\n"
            "b_C = B - 273.15\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> v = SolutionValues(r.out);
  ASSERT_TRUE(v.count("b_C")) << r.out;
  EXPECT_NEAR(v.at("b_C"), -0.994, 0.05);
}

TEST_F(MoistAirCli, ReportsAnOutOfRangeHumidity) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "h = Enthalpy(AirH2O, T=300, P=101.325, R=1.5)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("must be between 0 and 1"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
