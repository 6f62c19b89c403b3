// RealFluidLeftoversCliTest.cpp - real-fluid calls through kyv-cli that
// gave impossible values or errors: surface tensions against their
// published correlations, transport of fluids without correlations of
// their own, and the Martin-Hou (P, h) inverse of a compressed liquid.
#include <gtest/gtest.h>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class RealFluidLeftoversCli : public CliDocumentFixture {};

// Mulero, Cachadina and Parra, J. Phys. Chem. Ref. Data 41 (2012) 043105:
// krypton 0.0447 (1 - T/209.48)^1.245 = 0.0074140 N/m at 160 K (it was
// -0.00046); R14 0.0423 (1 - T/227.51)^1.24 = 0.011129 N/m at 150 K (it
// was 46 % low). Our Tc lie within 0.05 K of the correlations'.
// Chung et al.'s estimate for D5 vapour at 557.31 K and 23.656 kg/m3,
// 9.423e-6 Pa s with the published equation's constants
// (tools/chung-transport-references.py); ours differ by up to 1.5 %.
// R134a_mh at 2000 kPa: Temperature(P, h) gives back the 250 K whose
// Enthalpy(T, P) it was handed (it was 3 K off).
TEST_F(RealFluidLeftoversCli, ValuesWhereErrorsOrWrongValuesWere) {
  const ValueCase cases[] = {
      {"krypton surface tension", "s = SurfaceTension(Krypton, T=160)\n", "s",
       0.0074140, 5E-3},
      {"R14 surface tension", "s = SurfaceTension(R14, T=150)\n", "s", 0.011129,
       5E-3},
      {"D5 viscosity", "eta = Viscosity(D5, T=557.31, v=1/23.656)\n", "eta",
       9.423E-6, 0.05},
      {"R134a_mh compressed liquid",
       "h = Enthalpy(R134a_mh, T=250, P=2000)\n"
       "T2 = Temperature(R134a_mh, P=2000, h=h)\n",
       "T2", 250.0, 1E-7},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
