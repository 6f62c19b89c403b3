// RealFluidSaturationCliTest.cpp - saturation of the pure Helmholtz fluids
// through kyv-cli: P_sat, T_sat, saturated densities and the phase of a
// low-pressure state come from the phase equilibrium of the fluid's own
// equation, where the ancillary fits were off by up to 98 %.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class RealFluidSaturationCli : public CliDocumentFixture {};

// The equations' phase equilibrium by python3-mpmath
// (tools/helmholtz-saturation-references.py, tests/properties/helmholtz/
// fluids/data/HelmholtzSaturation.csv); kyv-cli prints four digits or more.
const ValueCase kCases[] = {
    {"R124 near its triple point", "P = P_sat(R124, T=100.5)\n", "P",
     5.586851773735181e-8, 0.0005},
    {"R22 at the bottom of its range", "T = T_sat(R22, P=0.00044078)\n", "T",
     116.4998, 0.00002},
    {"n-octane near its triple point", "P = P_sat(n-Octane, T=216.9)\n", "P",
     0.002119404910094183, 0.0005},
    {"R134a vapour at 0.99 TCC", "rho = Density(R134a, T=370.438101, x=1)\n",
     "rho", 301.4383496059297, 0.0005},
    // A vapour of 0.02425 kg/m3 (python3-mpmath figure of the fault
    // report); the ancillary's vapour pressure made it a liquid of 1712.76.
    {"R124 vapour just below its vapour pressure",
     "rho = Density(R124, T=173.8562, P=0.2567)\n", "rho", 0.02425, 0.0005},
    // Built backwards: the h of a (T, P) state near the triple point,
    // 1e-7 kPa, solved back to its T (the ancillaries gave 88.5 K for the
    // propane vapour and the vapour at 115.8 K for the R124 liquid).
    {"propane vapour at 86 K from P and h",
     "h = Enthalpy(Propane, T=86, P=1E-7)\n"
     "T = Temperature(Propane, P=1E-7, h=h)\n",
     "T", 86.0, 0.00001},
    {"R124 liquid at 100.5 K from P and h",
     "h = Enthalpy(R124, T=100.5, P=1E-7)\n"
     "T = Temperature(R124, P=1E-7, h=h)\n",
     "T", 100.5, 0.00001},
    {"R124 liquid at 100.5 K stays liquid",
     "h = Enthalpy(R124, T=100.5, P=1E-7)\n"
     "x = Quality(R124, P=1E-7, h=h)\n",
     "x", -100.0, 0.0},
};

TEST_F(RealFluidSaturationCli, SaturationFromTheEquation) {
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
