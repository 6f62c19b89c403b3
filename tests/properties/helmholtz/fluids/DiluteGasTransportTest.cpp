// DiluteGasTransportTest.cpp - the transport of the fluids with their own
// or object-held correlations in the dilute gas at 300 K, against the
// Chapman-Enskog viscosity and the Eucken bounds of the conductivity, with
// the ideal-gas heat capacity of NASA Glenn.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "DiluteGasChecks.h"
#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// Chapman-Enskog with Lennard-Jones constants predicts nonpolar dilute-gas
// viscosities to 1 or 2 % (Poling et al., section 9-4).
constexpr Real kViscosityTol = 0.03L;
// The Eucken bounds are estimates too: 2 % slack either way (isobutane's
// correlation lies 0.6 % above the modified Eucken value).
constexpr Real kEuckenSlack = 0.02L;
constexpr Real kT = 300.0L;  // [K]

struct GasCase {
  const char* name;  // the fluid's rows in the data files
  std::int32_t substance_no;
  Real M;      // [kg/kmol]
  Real sigma;  // [Angstrom] Lennard-Jones constants (Poling et al.,
  Real eps_k;  // [K]         Appendix B)
  Real P;      // [kPa] a dilute vapour at 300 K
};

const GasCase kGases[] = {
    {"carbon_dioxide", 29, 44.01L, 3.941L, 195.2L, 50.0L},
    {"methane", 51, 16.043L, 3.758L, 148.6L, 50.0L},
    {"ethane", 48, 30.07L, 4.443L, 215.7L, 50.0L},
    {"propane", 52, 44.09562L, 5.118L, 237.1L, 20.0L},
    {"n_butane", 54, 58.1222L, 4.687L, 531.4L, 20.0L},
    {"isobutane", 53, 58.1222L, 5.278L, 330.1L, 20.0L},
};

using DiluteGasTransportTest = PropertyTest;

TEST_F(DiluteGasTransportTest, AgreesWithKineticTheory) {
  UseKelvinKJ();
  for (const GasCase& c : kGases) {
    SCOPED_TRACE(c.name);
    auto f = CreatePropertyObject(c.substance_no);
    ASSERT_NE(f, nullptr);
    const Real mu =
        Call(*f, &PropertyObject::Viscosity, {kInT, kInP}, {kT, c.P});
    const Real k =
        Call(*f, &PropertyObject::Conductivity, {kInT, kInP}, {kT, c.P});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    const Real mu_ce =
        dilute_gas::ChapmanEnskogViscosity(c.M, kT, c.sigma, c.eps_k);
    EXPECT_NEAR(mu, mu_ce, kViscosityTol * mu_ce);
    const Real cv0_R = fluid_checks::NasaCpOf(c.name).At(kT) - 1.0L;
    const dilute_gas::Bounds b = dilute_gas::EuckenBounds(mu, cv0_R, c.M);
    EXPECT_GT(k, (1.0L - kEuckenSlack) * b.low);
    EXPECT_LT(k, (1.0L + kEuckenSlack) * b.high);
  }
}

}  // namespace
}  // namespace kyv
