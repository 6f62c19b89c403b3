// MartinHouTransportCliTest.cpp - R12's viscosity and Prandtl number
// through kyv-cli at 300 K, 100 kPa: the values the engine tests check,
// in SI and English units.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouTransportCli : public CliDocumentFixture {
 protected:
  std::map<std::string, double> Values(const std::string& document) {
    const CliResult r = Solve(document);
    EXPECT_EQ(r.status, kSolved) << r.err << r.out;
    return SolutionValues(r.out);
  }
};

// The gas form 1 of the record plus a small polar dense-gas term; 1.1928e-5
// Pa s is the Chapman-Enskog dilute gas over R12's Lennard-Jones constants
// (tests/properties/martinhou/data/MartinHouTransportReference.csv).
TEST_F(MartinHouTransportCli, R12ViscosityAndPrandtl) {
  std::map<std::string, double> si =
      Values(std::string(kSIKelvin) +
             "mu = Viscosity(R12, T=300, P=100)\n"
             "mu0 = 1e-12*sqrt(300)/(7.5309e-07 + 0.000188969/300 - "
             "0.000803786/300^2)\n"
             "excess = 1000*(mu/mu0 - 1)\n"
             "ce = mu/1.192762e-5 - 1\n"
             "Pr = Prandtl(R12, T=300, P=100)\n");
  ASSERT_EQ(si.count("mu"), 1U);
  EXPECT_GT(si["excess"], 0.0);
  EXPECT_LT(si["excess"], 10.0);
  EXPECT_LT(std::fabs(si["ce"]), 0.07);
  EXPECT_GT(si["Pr"], 0.6);
  EXPECT_LT(si["Pr"], 1.0);
  // lbm/ft-hr; Pr the same number.
  std::map<std::string, double> english = Values(
      "$UnitSystem Eng R psia Btu mass\n"
      "mu = Viscosity(R12, T=540, P=14.503774)\n"
      "Pr = Prandtl(R12, T=540, P=14.503774)\n");
  ASSERT_EQ(english.count("mu"), 1U);
  EXPECT_NEAR(english["mu"] / (si["mu"] * 2419.1), 1.0, 3e-3);
  EXPECT_NEAR(english["Pr"] / si["Pr"], 1.0, 2e-3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
