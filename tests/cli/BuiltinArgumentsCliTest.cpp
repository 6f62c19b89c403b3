// BuiltinArgumentsCliTest.cpp - built-ins whose arguments the compiler
// rewrites (CONVERT, CONVERTTEMP, UNITSYSTEM, RANDOM, UNITSOF$) solved through
// kyv-cli, and their argument errors as the user sees them.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class BuiltinArgumentsCli : public CliDocumentFixture {};

// 1 kJ = 0.947817 Btu (1 Btu = 1055.05585262 J, NIST SP 811); 1 ft =
// 0.3048 m exactly; a document starts in SI units; 100 C = 212 F. Values
// are shown with four significant digits.
TEST_F(BuiltinArgumentsCli, UnitArgumentsSolve) {
  const CliResult r = Solve(
      "x = convert(kJ, Btu)\n"
      "a = 10*Convert('ft', m)\n"
      "U$ = 'kJ'\n"
      "c = Convert(U$, J)\n"
      "s = UnitSystem('SI') + 2*UnitSystem('Eng')\n"
      "T = ConvertTemp(C, F, 100)\n"
      "r = Random(2, 3)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  for (const char* line : {"\na=3.048 [m]\n", "\nc=1000\n", "\ns=1\n",
                           "\nT=212", "\nx=0.9478\n"}) {
    EXPECT_NE(("\n" + r.out).find(line), std::string::npos) << line << " in\n"
                                                            << r.out;
  }
  EXPECT_NE(("\n" + r.out).find("\nr=2."), std::string::npos) << r.out;
}

// UNITSOF$ receives the variable's number and reads its units, the name
// given plain or quoted.
TEST_F(BuiltinArgumentsCli, UnitsOfNamesTheVariablesUnits) {
  const CliResult r =
      Solve("X = 3 [kJ/kg]\nV$ = UnitsOf$(X)\nW$ = UnitsOf$('X')\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "V$=kJ/kg\nW$=kJ/kg\nX=3 [kJ/kg]\n\n");
}

TEST_F(BuiltinArgumentsCli, ArgumentErrorsNameTheirRule) {
  struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
  };
  const ErrorCase cases[] = {
      {"UnitSystem without quotes", "y = UnitSystem(SI)\n",
       "Error 181: The argument to the UnitSystem function must be in single "
       "quotes."},
      {"Convert with three arguments", "x = Convert(kJ, Btu, J)\n",
       "Error 303: The Convert function expects two string arguments"},
      {"ConvertTemp with two arguments", "T = ConvertTemp(C, F)\n",
       "Error 497: The ConvertTemp function expects 3 arguments."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.text);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 1: "), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kyv
