// RealFluidCliTest.cpp - real fluids end to end through kyv-cli: liquid
// densities just above saturation, the sound speed of the 1984 steam
// tables, and the range warnings of the transport correlations.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class RealFluidCli : public CliDocumentFixture {};

// Density differences between two pressures of one isotherm just above
// saturation, which were 0 while the solve stopped at the ancillary
// density (python3-mpmath evaluation of the equations' coefficients,
// tests/properties/helmholtz/fluids/data/LiquidDensities.csv), and h - u
// against P v of ammonia's liquid at 196 K (1.54 kJ/kg apart before).
const ValueCase kLiquidCases[] = {
    {"water at 553.612 K",
     "d = Density(Steam_IAPWS, T=553.612, P=6550) - "
     "Density(Steam_IAPWS, T=553.612, P=6465)\n",
     "d", 0.1429013, 0.001},
    {"oxygen at 90 K",
     "d = Density(Oxygen, T=90, P=300) - Density(Oxygen, T=90, P=100)\n", "d",
     0.4446830, 0.001},
    {"ammonia at 196 K",
     "h = Enthalpy(Ammonia, T=196, P=1000)\n"
     "u = IntEnergy(Ammonia, T=196, P=1000)\n"
     "v = Volume(Ammonia, T=196, P=1000)\n"
     "ratio = (h - u)/(1000*v)\n",
     "ratio", 1.0, 1e-4},
};

TEST_F(RealFluidCli, LiquidDensitiesJustAboveSaturation) {
  for (const ValueCase& c : kLiquidCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// IAPWS-95 (python3-iapws 1.5.2); the 1984 formulation agrees within
// 0.5 %. They were 811 m/s and 4 % off.
const ValueCase kSoundCases[] = {
    {"liquid near saturation", "c = SoundSpeed(Steam, T=553.612, P=6467.89)\n",
     "c", 1010.39, 0.005},
    {"compressed liquid", "c = SoundSpeed(Water, T=300, P=10000)\n", "c",
     1518.16, 0.005},
};

TEST_F(RealFluidCli, SteamSoundSpeed) {
  for (const ValueCase& c : kSoundCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// R134a's dilute-gas conductivity holds from 230 to 475 K: its vapour at
// 200 K is outside, at 300 K inside.
TEST_F(RealFluidCli, TransportRangeWarningNamesFluidAndProperty) {
  const CliResult outside =
      Solve(std::string(kSIKelvin) + "k = Conductivity(R134a, T=200, P=1)\n");
  ASSERT_EQ(outside.status, kSolved) << outside.err;
  EXPECT_NE(outside.err.find("Warning: Temperature is out of range for the "
                             "thermal conductivity of R134a.  The allowable "
                             "range is 230 < T [K] < 475. The temperature at "
                             "this state is 200 K."),
            std::string::npos)
      << outside.err;
  const CliResult inside =
      Solve(std::string(kSIKelvin) + "k = Conductivity(R134a, T=300, P=100)\n");
  ASSERT_EQ(inside.status, kSolved) << inside.err;
  EXPECT_EQ(inside.err.find("Warning"), std::string::npos) << inside.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
