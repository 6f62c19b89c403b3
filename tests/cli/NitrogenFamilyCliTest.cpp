// NitrogenFamilyCliTest.cpp - nitrogen, air and R410A through kyv-cli:
// equations that call the property functions by fluid name, against
// published values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// kyv-cli prints four significant digits.
constexpr double kPrinted = 6E-4;

class NitrogenFamilyCli : public CliDocumentFixture {};

// Lemmon and Jacobsen (2004), check values of nitrogen at 300 K in the
// dilute gas (here 0.01 kPa): 17.8771 micro Pa s and 25.9361 mW/m-K.
// Lemmon (2003): R410A at 273.15 K boils at 800.7 kPa, condenses at
// 798.1 kPa. Lemmon et al. (2000): air at 80 K between 82.3 and 114.6 kPa
// is two-phase.
TEST_F(NitrogenFamilyCli, PropertyFunctionsByFluidName) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "mu = Viscosity(Nitrogen, T=300, P=0.01)\n"
                            "k = Conductivity(Nitrogen, T=300, P=0.01)\n"
                            "mu_micro = mu * 1E6\n"
                            "k_milli = k * 1000\n"
                            "P_bub = Pressure(R410A, T=273.15, x=0)\n"
                            "P_dew = Pressure(R410A, T=273.15, x=1)\n"
                            "x_air = Quality(Air_ha, T=80, P=100)\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> got = SolutionValues(r.out);
  EXPECT_NEAR(got.at("mu_micro"), 17.8771, kPrinted * 17.8771);
  EXPECT_NEAR(got.at("k_milli"), 25.9361, kPrinted * 25.9361);
  EXPECT_NEAR(got.at("P_bub"), 800.7, kPrinted * 800.7);
  EXPECT_NEAR(got.at("P_dew"), 798.1, kPrinted * 798.1);
  EXPECT_GT(got.at("x_air"), 0.0);
  EXPECT_LT(got.at("x_air"), 1.0);
}

}  // namespace
}  // namespace kyv
