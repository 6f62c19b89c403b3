// CliUnitCheckTest.cpp - kyv-cli's unit check: --check-units lists the
// equations whose units disagree, and --fix-units shows the rewrite of a
// mismatch of factors without touching the file. Factors are exact by
// definition (1 ft = 0.3048 m, so m/ft = 1/0.3048 = 3.2808...).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// L1 in m, L2 in ft and t in s, from the units of the constants.
constexpr char kLengths[] =
    "L1 = 2 [m]\n"
    "L2 = 5 [ft]\n"
    "t = 4 [s]\n"
    "L3 = L1 + L2\n"
    "v = L1 + t\n";

class CliUnitCheck : public CliDocumentFixture {
 protected:
  CliResult Run(const std::vector<std::string>& options,
                const std::string& text) {
    return Solve(text, options);
  }
};

TEST_F(CliUnitCheck, ListsEachEquationWithInconsistentUnits) {
  const CliResult r = Run({"--check-units"}, kLengths);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("Unit check:\n"
                       "line 4: L3 = L1 + L2\n"
                       "  The units of L1 [m] and L2 [ft] differ by a "
                       "factor of 3.281.\n"
                       "line 5: v = L1 + t\n"
                       "  The dimensions of L1 [m] and t [s] are "
                       "inconsistent.\n"
                       "2 potential unit problems were detected.\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("fixed"), std::string::npos) << r.err;
}

TEST_F(CliUnitCheck, ConsistentUnitsAreReportedAsSuch) {
  // x [dim] times 5 [m] is in metres: x = 1.
  const CliResult r =
      Run({"--check-units"}, "L1 = 2 [m]\nL2 = 3 [m]\nL1 + L2 = x*5 [m]\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("x=1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Unit check:\nNo unit problems were detected.\n"),
            std::string::npos)
      << r.err;
}

TEST_F(CliUnitCheck, WithoutTheOptionNothingIsChecked) {
  const CliResult r = Run({}, kLengths);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.err.find("Unit check"), std::string::npos) << r.err;
}

TEST_F(CliUnitCheck, FixUnitsShowsTheRewrittenLineOnly) {
  const CliResult r = Run({"--fix-units"}, kLengths);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("line 4 fixed: L3 = L1 + (L2)*convert(ft,m)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(FileBytes(Document()), kLengths);
}

// A variable without units takes those of the term it is added to: L2
// those of L1, then L3 those of the sum.
TEST_F(CliUnitCheck, NamesTheVariablesWhoseUnitsWereSuggested) {
  const CliResult r =
      Run({"--check-units"}, "L1 = 2 [m]\nL2 = 3\nL3 = L1 + L2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("However, KYV suggested units for one or more "
                       "variables."),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Check the units for: L2 L3\n"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
