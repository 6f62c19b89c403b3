// HeavyWaterEtherCliTest.cpp - heavy water's density, viscosity and
// thermal conductivity at 298.15 K and 101.325 kPa and dimethyl ether's
// enthalpy solved end to end by kyv-cli in SI and English units: the
// values of tests/properties/helmholtz/fluids/data/HeavyWaterProperties.csv,
// HeavyWaterTransport.csv and EthersCalls.csv
// (tools/helmholtz-heavy-water-references.py: python3-mpmath on the
// formulations, python3-iapws for the transport release) that the engine
// tests check too. kyv-cli prints four significant digits.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class HeavyWaterEtherCli : public CliDocumentFixture {};

constexpr const char* kSI = "$UnitSystem SI K kPa kJ mass\n";
constexpr const char* kEnglish = "$UnitSystem Eng F psia Btu mass\n";

// 298.15 K = 77 F, 300 K = 80.33 F, 101.325 kPa = 14.69594877551 psia;
// kg/m3 x 0.062427961 = lbm/ft3, Pa s x 2419.0883 = lbm/ft-hr, W/m-K x
// 0.577789317 = Btu/hr-ft-F, kJ/kg / 2.326 = Btu/lbm.
const UnitsCase kCases[] = {
    {"heavy water density SI", kSI,
     "rho = Density(DeuteriumOxide, T=298.15, P=101.325)\n", "rho",
     1104.50159675, 5E-4},
    {"heavy water density English", kEnglish,
     "rho = Density(DeuteriumOxide, T=77, P=14.69594877551)\n", "rho",
     68.9517826063, 5E-4},
    {"heavy water viscosity SI", kSI,
     "mu = Viscosity(DeuteriumOxide, T=298.15, P=101.325)\n", "mu",
     1.09451544627E-3, 5E-4},
    {"heavy water viscosity English", kEnglish,
     "mu = Viscosity(DeuteriumOxide, T=77, P=14.69594877551)\n", "mu",
     2.64772951024, 5E-4},
    {"heavy water conductivity SI", kSI,
     "k = Conductivity(DeuteriumOxide, T=298.15, P=101.325)\n", "k",
     0.594894522219, 5E-4},
    {"heavy water conductivity English", kEnglish,
     "k = Conductivity(DeuteriumOxide, T=77, P=14.69594877551)\n", "k",
     0.34372369968, 5E-4},
    {"dimethyl ether enthalpy SI", kSI,
     "h = Enthalpy(DimethylEther, T=300, P=101.325)\n", "h", 538.557255713,
     5E-4},
    {"dimethyl ether enthalpy English", kEnglish,
     "h = Enthalpy(DimethylEther, T=80.33, P=14.69594877551)\n", "h",
     231.537943127, 5E-4},
};

TEST_F(HeavyWaterEtherCli, SolvesDensityTransportAndEnthalpyCalls) {
  for (const UnitsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
