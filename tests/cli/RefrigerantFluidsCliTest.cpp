// RefrigerantFluidsCliTest.cpp - R1234yf and R236fa solved end to end by
// kyv-cli in SI and English units: saturation temperatures, enthalpies of
// evaporation and viscosities as the engine gives them.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class RefrigerantFluidsCli : public CliDocumentFixture {};

// Saturation: tools/refrigeration-cycle-reference.py saturation (python3-
// mpmath, the published equations in shared/data/coolprop-fluids):
// R1234yf at 263.15 K (14 F) 221.783265 kPa (32.166943 psia), h_fg
// 169.458784 kJ/kg (72.854163 Btu/lbm); R236fa at 300 K (80.33 F)
// 289.152458 kPa (41.938018 psia), h_fg 144.24603 kJ/kg (62.014630
// Btu/lbm). R236fa's saturated vapour viscosity at 300 K by the
// corresponding-states model over R134a of Huber, Laesecke and Perkins
// (2003), as tools/corresponding-states-viscosity-checks.py evaluates it:
// 1.092916339e-5 Pa s (0.02643861139 lbm/ft-hr). kyv-cli prints four
// significant digits.
const UnitsCase kCases[] = {
    {"R1234yf T_sat SI", "$UnitSystem SI K kPa kJ mass\n",
     "T = T_sat(R1234yf, P=221.783265)\n", "T", 263.15, 5E-4},
    {"R1234yf T_sat English", "$UnitSystem Eng F psia Btu mass\n",
     "T = T_sat(R1234yf, P=32.166943)\n", "T", 14.0, 5E-4},
    {"R1234yf h_fg SI", "$UnitSystem SI K kPa kJ mass\n",
     "h_fg = Enthalpy(R1234yf, T=263.15, x=1) - Enthalpy(R1234yf, T=263.15, "
     "x=0)\n",
     "h_fg", 169.458784, 5E-4},
    {"R1234yf h_fg English", "$UnitSystem Eng F psia Btu mass\n",
     "h_fg = Enthalpy(R1234yf, T=14, x=1) - Enthalpy(R1234yf, T=14, x=0)\n",
     "h_fg", 72.854163, 5E-4},
    {"R236fa T_sat SI", "$UnitSystem SI K kPa kJ mass\n",
     "T = T_sat(R236fa, P=289.152458)\n", "T", 300.0, 5E-4},
    {"R236fa T_sat English", "$UnitSystem Eng F psia Btu mass\n",
     "T = T_sat(R236fa, P=41.938018)\n", "T", 80.33, 5E-4},
    {"R236fa h_fg SI", "$UnitSystem SI K kPa kJ mass\n",
     "h_fg = Enthalpy(R236fa, T=300, x=1) - Enthalpy(R236fa, T=300, x=0)\n",
     "h_fg", 144.24603, 5E-4},
    {"R236fa h_fg English", "$UnitSystem Eng F psia Btu mass\n",
     "h_fg = Enthalpy(R236fa, T=80.33, x=1) - Enthalpy(R236fa, T=80.33, "
     "x=0)\n",
     "h_fg", 62.014630, 5E-4},
    {"R236fa vapour viscosity SI", "$UnitSystem SI K kPa kJ mass\n",
     "mu = Viscosity(R236fa, T=300, x=1)\n", "mu", 1.092916339E-5, 5E-4},
    {"R236fa vapour viscosity English", "$UnitSystem Eng F psia Btu mass\n",
     "mu = Viscosity(R236fa, T=80.33, x=1)\n", "mu", 0.02643861139, 5E-4},
};

TEST_F(RefrigerantFluidsCli, SolvesSaturationAndTransportCalls) {
  for (const UnitsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

}  // namespace
}  // namespace kyv
