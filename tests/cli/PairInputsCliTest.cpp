// PairInputsCliTest.cpp - real fluids from (h, s) and (P, s) end to end
// through kyv-cli: states whose searches stopped on a floating-point
// exception or did not converge, and a pair no state has.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class PairInputsCli : public CliDocumentFixture {};

// The h and s of each call are the program's, on its default reference
// states; the answers come from the equations' coefficients evaluated
// with python3-mpmath (tools/helmholtz-pair-references.py, the reference
// offsets taken at 300 K and 100 kPa, 400 K and 100 kPa for ammonia):
// nitrogen (Span et al. 2000) at 110.43 K and 15 MPa; carbon dioxide
// (Span and Wagner 1996) at 225.354 K and 720 MPa; ammonia (Tillner-Roth
// et al. 1993) two-phase at 196.001 K, x = 0.5000028 by its own phase
// equilibrium with the constants of the program's class, to the four
// digits kyv-cli prints. Water: python3-iapws 1.5.2 (IAPWS-95) gives
// s = 0.0079635 kJ/kg-K at 273.66 K and 5 MPa.
const ValueCase kPairCases[] = {
    {"nitrogen dense liquid from h and s",
     "T = Temperature(Nitrogen, h=-46.53505249800333, "
     "s=3.4357699513665856)\n",
     "T", 110.43, 0.0005},
    {"carbon dioxide at 720 MPa from h and s",
     "T = Temperature(CarbonDioxide, h=-41.64039678533703, "
     "s=-2.758890326797845)\n",
     "T", 225.354, 0.0005},
    {"two-phase ammonia from h and s",
     "x = Quality(Ammonia, h=600.5928990050933, s=3.3229934105526997)\n",
     "x", 0.5000028, 0.0001},
    {"cold water from P and s",
     "T = Temperature(Steam_IAPWS, P=5000, s=0.0079635)\n", "T", 273.66,
     0.0005},
    // 110.43 K is below nitrogen's 126.192 K and 15 MPa above its critical
    // pressure: a liquid, as (T, P) marks it, whichever search finds it.
    {"nitrogen dense liquid marked liquid",
     "x = Quality(Nitrogen, h=-46.53505249800333, "
     "s=3.4357699513665856)\n",
     "x", -100.0, 0.0},
};

TEST_F(PairInputsCli, SolvesStatesFromEnthalpyOrPressureWithEntropy) {
  for (const ValueCase& c : kPairCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// Below every state of water at 5 MPa the entropy names none: the message
// says the value is out of range and gives the pair.
TEST_F(PairInputsCli, EntropyBelowTheFluidsRangeIsNamed) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "T = Temperature(Steam_IAPWS, P=5000, s=-2)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 115: The entropy value provided to the "
                       "property function is -2 kJ/kg-K with P=5000 kPa, "
                       "which is out of range."),
            std::string::npos)
      << r.err;
}

// Nitrogen at 100 kJ/kg has no state of -50 kJ/kg-K (ideal gas: s falls
// by R ln(P2/P1), R = 0.297 kJ/kg-K, some 6 kJ/kg-K from 0.01 to 2e6
// kPa): the same message, naming the pair.
TEST_F(PairInputsCli, EntropyNoStateHasAtAnEnthalpyIsNamed) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "T = Temperature(Nitrogen, h=100, s=-50)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 115: The entropy value provided to the "
                       "property function is -50 kJ/kg-K with h=100 kJ/kg, "
                       "which is out of range."),
            std::string::npos)
      << r.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
