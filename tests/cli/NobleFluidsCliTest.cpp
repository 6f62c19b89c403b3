// NobleFluidsCliTest.cpp - helium, neon and hydrogen solved end to end by
// kyv-cli in SI and English units, with the values of the engine tests.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class NobleFluidsCli : public CliDocumentFixture {};

// Helium's equation boils at 4.22380677 K (-452.067148 F) under 101.325
// kPa (14.695949 psia), tools/helium-saturation-reference.py (its own
// phase equilibrium; ITS-90 has 4.2221 K). Neon at 30 K (-405.67 F) and
// 100 kPa (14.503774 psia): 8.4069 kg/m3 (0.52482562 lbm/ft3) by Katti et
// al.'s equation (shared/data/helmholtz-extra/neon.json). Hydrogen from
// 50 K to 300 K (-369.67 F to 80.33 F) at 100 kPa: 3189.49455 kJ/kg
// (1371.23584 Btu/lbm), tools/refrigeration-cycle-reference.py
// enthalpy-difference on Leachman et al.'s equation (python3-mpmath,
// shared/data/coolprop-fluids/Hydrogen.json). kyv-cli prints four
// significant digits.
const UnitsCase kCases[] = {
    {"helium T_sat SI", "$UnitSystem SI K kPa kJ mass\n",
     "T = T_sat(Helium, P=101.325)\n", "T", 4.22380677, 5E-4},
    {"helium T_sat English", "$UnitSystem Eng F psia Btu mass\n",
     "T = T_sat(Helium, P=14.695949)\n", "T", -452.067148, 5E-4},
    {"neon density SI", "$UnitSystem SI K kPa kJ mass\n",
     "rho = Density(Neon, T=30, P=100)\n", "rho", 8.4069, 5E-4},
    {"neon density English", "$UnitSystem Eng F psia Btu mass\n",
     "rho = Density(Neon, T=-405.67, P=14.503774)\n", "rho", 0.52482562, 5E-4},
    {"hydrogen enthalpy SI", "$UnitSystem SI K kPa kJ mass\n",
     "dh = Enthalpy(Hydrogen, T=300, P=100) - Enthalpy(Hydrogen, T=50, "
     "P=100)\n",
     "dh", 3189.49455, 5E-4},
    {"hydrogen enthalpy English", "$UnitSystem Eng F psia Btu mass\n",
     "dh = Enthalpy(Hydrogen, T=80.33, P=14.503774) - Enthalpy(Hydrogen, "
     "T=-369.67, P=14.503774)\n",
     "dh", 1371.23584, 5E-4},
};

TEST_F(NobleFluidsCli, SolvesSaturationDensityAndEnthalpyCalls) {
  for (const UnitsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
