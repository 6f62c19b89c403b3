// AmmoniaWaterCliTest.cpp - an absorption-cycle generator balance with
// ammonia-water streams, solved by kyv-cli through the shipped procedure
// NH3H2O.DLP, against the procedure's own results taken directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CliDocumentFixture.h"
#include "Procedure.h"

namespace kyv {
namespace KYV_TEST_UID {

class AmmoniaWaterCli : public CliDocumentFixture {};

// Rich solution in, ammonia vapour and weak solution out, all at 15 bar.
TEST_F(AmmoniaWaterCli, GeneratorBalanceMatchesTheProcedure) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "P = 1500\n"
                            "m_r = 1\n"
                            "x_r = 0.4\n x_v = 0.98\n x_w = 0.3\n"
                            "m_r = m_v + m_w\n"
                            "m_r*x_r = m_v*x_v + m_w*x_w\n"
                            "h_r = Enthalpy(NH3H2O, T=340, P=P, x=x_r)\n"
                            "h_v = Enthalpy(NH3H2O, T=390, P=P, x=x_v)\n"
                            "h_w = Enthalpy(NH3H2O, T=410, P=P, x=x_w)\n"
                            "Q = m_v*h_v + m_w*h_w - m_r*h_r\n");
  ASSERT_EQ(r.status, kSolved) << r.out << r.err;
  const auto h = [](double T, double x) {
    const nh3h2o::Answer a = nh3h2o::Solve(123, T, 15.0L, x);
    EXPECT_TRUE(a.message.empty()) << a.message;
    return static_cast<double>(a.values[nh3h2o::kH]);
  };
  const double m_v = (0.4 - 0.3) / (0.98 - 0.3);
  const double want =
      m_v * h(390, 0.98) + (1 - m_v) * h(410, 0.3) - h(340, 0.4);
  const auto values = SolutionValues(r.out);
  ASSERT_TRUE(values.count("Q")) << r.out;
  EXPECT_NEAR(values.at("Q"), want, 5e-4 * std::fabs(want)) << r.out;
  EXPECT_NEAR(values.at("h_r"), h(340, 0.4), 5e-4 * std::fabs(h(340, 0.4)) + 0.05);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
