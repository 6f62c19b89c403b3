// HydrocarbonFluidsCliTest.cpp - toluene, ethylene and p-xylene solved end
// to end by kyv-cli in SI and English units: density at T and P, an
// enthalpy difference at one P and the liquid viscosity, the values of
// tests/properties/helmholtz/fluids/data/HydrocarbonCalls.csv
// (tools/hydrocarbon-fluid-references.py: python3-mpmath on the equations'
// terms) that the engine tests check too. kyv-cli prints four significant
// digits.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class HydrocarbonFluidsCli : public CliDocumentFixture {};

constexpr const char* kSI = "$UnitSystem SI K kPa kJ mass\n";
constexpr const char* kEnglish = "$UnitSystem Eng F psia Btu mass\n";

// 300 K = 80.33 F, 100 kPa = 14.503774 psia; kg/m3 x 0.062427961 =
// lbm/ft3, kJ/kg / 2.326 = Btu/lbm, Pa s x 2419.0883 = lbm/ft-hr.
const UnitsCase kCases[] = {
    {"toluene density SI", kSI, "rho = Density(Toluene, T=300, P=100)\n",
     "rho", 860.512193, 5E-4},
    {"toluene density English", kEnglish,
     "rho = Density(Toluene, T=80.33, P=14.503774)\n", "rho", 53.7200213,
     5E-4},
    {"toluene enthalpy SI", kSI,
     "dh = Enthalpy(Toluene, T=450, P=100) - Enthalpy(Toluene, T=300, "
     "P=100)\n",
     "dh", 621.983993, 5E-4},
    {"toluene enthalpy English", kEnglish,
     "dh = Enthalpy(Toluene, T=350.33, P=14.503774) - Enthalpy(Toluene, "
     "T=80.33, P=14.503774)\n",
     "dh", 267.404984, 5E-4},
    {"toluene viscosity SI", kSI, "mu = Viscosity(Toluene, T=300, x=0)\n",
     "mu", 5.36595056E-4, 5E-4},
    {"toluene viscosity English", kEnglish,
     "mu = Viscosity(Toluene, T=80.33, x=0)\n", "mu", 1.29807083, 5E-4},
    {"ethylene density SI", kSI, "rho = Density(Ethylene, T=250, P=1000)\n",
     "rho", 15.0869708, 5E-4},
    {"ethylene density English", kEnglish,
     "rho = Density(Ethylene, T=-9.67, P=145.037738)\n", "rho", 0.941848818,
     5E-4},
    {"ethylene enthalpy SI", kSI,
     "dh = Enthalpy(Ethylene, T=350, P=1000) - Enthalpy(Ethylene, T=250, "
     "P=1000)\n",
     "dh", 165.472352, 5E-4},
    {"ethylene enthalpy English", kEnglish,
     "dh = Enthalpy(Ethylene, T=170.33, P=145.037738) - Enthalpy(Ethylene, "
     "T=-9.67, P=145.037738)\n",
     "dh", 71.1403061, 5E-4},
    {"ethylene viscosity SI", kSI, "mu = Viscosity(Ethylene, T=150, x=0)\n",
     "mu", 2.29520838E-4, 5E-4},
    {"ethylene viscosity English", kEnglish,
     "mu = Viscosity(Ethylene, T=-189.67, x=0)\n", "mu", 0.555231175, 5E-4},
    {"p-xylene density SI", kSI, "rho = Density(p-Xylene, T=350, P=100)\n",
     "rho", 811.047657, 5E-4},
    {"p-xylene density English", kEnglish,
     "rho = Density(p-Xylene, T=170.33, P=14.503774)\n", "rho", 50.6320511,
     5E-4},
    {"p-xylene enthalpy SI", kSI,
     "dh = Enthalpy(p-Xylene, T=500, P=100) - Enthalpy(p-Xylene, T=350, "
     "P=100)\n",
     "dh", 618.639819, 5E-4},
    {"p-xylene enthalpy English", kEnglish,
     "dh = Enthalpy(p-Xylene, T=440.33, P=14.503774) - Enthalpy(p-Xylene, "
     "T=170.33, P=14.503774)\n",
     "dh", 265.967248, 5E-4},
    {"p-xylene viscosity SI", kSI, "mu = Viscosity(p-Xylene, T=350, x=0)\n",
     "mu", 3.43179008E-4, 5E-4},
    {"p-xylene viscosity English", kEnglish,
     "mu = Viscosity(p-Xylene, T=170.33, x=0)\n", "mu", 0.830180326, 5E-4},
};

TEST_F(HydrocarbonFluidsCli, SolvesDensityEnthalpyAndViscosityCalls) {
  for (const UnitsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
