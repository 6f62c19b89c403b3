// MartinHouCliTest.cpp - the Martin-Hou refrigerants through kyv-cli:
// R12's published table at 200 F, 100 psia, and the fluids without a
// coefficient record stopping the compile with their name.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouCli : public CliDocumentFixture {};

// R12's table, the source of its record: h = 105.63 Btu/lb (245.70 kJ/kg
// on the same convention, 0 at the saturated liquid at -40 F) at 200 F
// (366.483 K), 100 psia (689.476 kPa); to one unit of the last digit.
TEST_F(MartinHouCli, R12EnthalpyMatchesItsTable) {
  const UnitsCase cases[] = {
      {"English", "$UnitSystem Eng F psia Btu mass\n",
       "h = Enthalpy(R12, T=200, P=100)\n", "h", 105.63, 1E-4},
      {"SI", "$UnitSystem SI K kPa kJ mass\n",
       "h = Enthalpy(R12, T=366.483, P=689.476)\n", "h", 245.70, 1E-4},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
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
