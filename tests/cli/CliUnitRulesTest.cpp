// CliUnitRulesTest.cpp - kyv-cli's unit check of function calls: the angle
// of SIN, the list functions, CONVERT and CONVERTTEMP of temperatures, and
// the arguments of a property function, each reported with its message.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

struct RuleCase {
  const char* name;
  const char* equations;
  const char* report;  // what the unit check writes to standard error
};

// A new document works in SI with C, kPa and degrees.
const RuleCase kCases[] = {
    {"sin of a plain number in degrees", "a = 2 [m]\ny = a*sin(30)\n",
     "line 2: y = a*sin(30)\n"
     "  The  argument of sin should be [deg] but its units are [dim].\n"},
    {"average of a length and a time",
     "a = 2 [m]\nt = 4 [s]\nd = AVERAGE(a, t)\n",
     "line 3: d = AVERAGE(a, t)\n"
     "  The dimensions of a [m] and t [s] are inconsistent.\n"},
    {"average with a leading constant",
     "a = 2 [m]\nb = 3 [m]\nc = AVERAGE(2, a, b)\n",
     "No unit problems were detected."},
    {"convert of a temperature", "Tf = 50 [F]\nTc = Tf*convert(F,C)\n",
     "line 2: Tc = Tf*convert(F,C)\n"
     "  Warning: The Convert function converts differences in "
     "temperatures from one scale to another.  Use the ConvertTemp "
     "function to convert a temperature to a different scale.\n"},
    {"ConvertTemp into a variable without units",
     "T1 = 80 [F]\nT2 = ConvertTemp(F, K, T1)\n",
     "line 2: T2 = ConvertTemp(F, K, T1)\n"
     "  The ConvertTemp function is returning a temperature in K, but the "
     "variable to which this value will be assigned does not have units "
     "assigned.\n"},
    {"property temperature in K where C is expected",
     "T1 = 300 [K]\nh = Enthalpy(Air, T=T1)\n",
     "line 2: h = Enthalpy(Air, T=T1)\n"
     "  Enthalpy expects a temperature input with units of [C] but the "
     "units are [K].\n"},
};

TEST(CliUnitRules, ReportsTheRuleOfEachCall) {
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "equations.txt";
    WriteBytes(file, c.equations);
    const CliResult r = RunKyvCli({"--check-units", file.string()}, dir.path());
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_NE(r.err.find(std::string("Unit check:\n") + c.report),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace kyv
