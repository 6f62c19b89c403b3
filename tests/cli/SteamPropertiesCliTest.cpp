// SteamPropertiesCliTest.cpp - transport and derived properties of steam
// and water solved end to end by kyv-cli, against IAPWS values, and the
// message of a refused two-phase state.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class SteamPropertiesCli : public CliDocumentFixture {};

// IAPWS-95 with the IAPWS 2008 viscosity, 2011 conductivity and 1994
// surface tension (tests/properties/data); the tolerances are those of
// the formulations KYV uses plus the four printed digits.
const ValueCase kValues[] = {
    {"steam viscosity", "mu = Viscosity(Steam, T=400, P=100)\n", "mu",
     1.32776e-5, 0.006},
    {"water conductivity", "k = Conductivity(Water, T=300, P=101.325)\n", "k",
     0.609500, 0.011},
    {"water surface tension", "sigma = SurfaceTension(Water, T=300)\n", "sigma",
     0.0716860, 0.006},
    {"steam cp", "c = Cp(Steam, T=500, P=1000)\n", "c", 2.27948, 0.006},
    {"water sound speed", "c = SoundSpeed(Water, T=300, P=101.325)\n", "c",
     1501.52, 0.006},
    {"water Prandtl number", "Pr = Prandtl(Water, T=300, P=101.325)\n", "Pr",
     5.85593, 0.015},
    // IAPWS-95: 3.53681 kPa at 300 K; 373.124 K at 101.325 kPa (the
    // formulation here is on the 1968 scale: 373.15 K).
    {"saturation pressure", "P = P_sat(Water, T=300)\n", "P", 3.53681, 0.0015},
    {"saturation temperature", "T = T_sat(Steam, P=101.325)\n", "T", 373.15,
     0.0002},
};

TEST_F(SteamPropertiesCli, SolvesSteamPropertyCalls) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

TEST_F(SteamPropertiesCli, RefusesTwoPhaseViscosity) {
  const CliResult r =
      Solve(std::string(kSIKelvin) + "mu = Viscosity(Steam, T=400, x=0.5)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Viscosity can not be determined for a two-phase "
                       "state with a quality of 0.5."),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
