// MartinHouCliTest.cpp - the Martin-Hou refrigerants through kyv-cli:
// R12's published table at 200 F, 100 psia, and the fluids without a
// coefficient record stopping the compile with their name.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouCli : public CliDocumentFixture {};

// R12's table, the source of its record: h = 105.63 Btu/lb (245.70 kJ/kg
// on the same convention, 0 at the saturated liquid at -40 F) at 200 F
// (366.483 K), 100 psia (689.476 kPa); to one unit of the last digit. The
// solution shows four digits, so the document prints the distance.
TEST_F(MartinHouCli, R12EnthalpyMatchesItsTable) {
  struct Case {
    const char* name;
    const char* document;
    double tolerance;
  };
  const Case cases[] = {
      {"English",
       "$UnitSystem Eng F psia Btu mass\n"
       "h = Enthalpy(R12, T=200, P=100)\nd = h - 105.63\n",
       0.01},
      {"SI",
       "$UnitSystem SI K kPa kJ mass\n"
       "h = Enthalpy(R12, T=366.483, P=689.476)\nd = h - 245.70\n",
       0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.document);
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> values = SolutionValues(r.out);
    ASSERT_EQ(values.count("d"), 1U) << r.out;
    EXPECT_LE(std::fabs(values.at("d")), c.tolerance) << r.out;
  }
}

TEST_F(MartinHouCli, FluidsWithoutRecordStopTheCompile) {
  for (const char* fluid : {"R500", "R502", "R508B", "R423A", "HFE7500"}) {
    SCOPED_TRACE(fluid);
    const CliResult r = Solve(std::string(kSIKelvin) + "h = Enthalpy(" +
                              fluid + ", T=300, P=100)\n");
    EXPECT_EQ(r.status, kFailed) << r.out;
    EXPECT_NE(r.err.find("Error 215: " + std::string(fluid) + " data are"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
