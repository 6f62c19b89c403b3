// SteamTransportTest.cpp - the transport kernels of water and steam at
// given temperature and density against the IAPWS reference table, the ice
// conductivity and the surface tension.
#include "properties/framework/SteamTransport.h"

#include <gtest/gtest.h>

#include <string>

#include "properties/steam/WaterReferenceTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// The IAPWS 2008 viscosity is a refit of the 1985 one; away from the
// critical point they agree to a few tenths of a percent.
constexpr Real kViscosityTol = 0.005L;
// The 1985 conductivity here has no critical enhancement, which the
// reference includes; it matters in the vapour and in the dense fluid
// nearer the critical temperature. The liquid tolerance also catches a
// reference density of about 322 kg/m^3 in place of 317.763, which puts
// liquid conductivities some 2 % low.
constexpr Real kLiquidConductivityTol = 0.01L;
constexpr Real kVapourConductivityTol = 0.03L;
// A state counts as cool liquid above this density [kg/m^3] and below
// this temperature [K].
constexpr Real kLiquidDensity = 800.0L;
constexpr Real kCoolLiquidT = 550.0L;

std::string StateName(const SteamReferenceRow& r) {
  return "T=" + std::to_string(static_cast<double>(r.at("T"))) +
         " P=" + std::to_string(static_cast<double>(r.at("P")));
}

TEST(SteamTransport, ViscosityMatchesReference) {
  for (const SteamReferenceRow& r : ReadSteamReference("SteamStates.csv")) {
    SCOPED_TRACE(StateName(r));
    EXPECT_TRUE(RelativelyNear(SteamViscosity(r.at("T"), r.at("rho")),
                               r.at("mu"), kViscosityTol));
  }
}

TEST(SteamTransport, ConductivityMatchesReference) {
  for (const SteamReferenceRow& r : ReadSteamReference("SteamStates.csv")) {
    SCOPED_TRACE(StateName(r));
    const bool cool_liquid =
        r.at("rho") > kLiquidDensity && r.at("T") < kCoolLiquidT;
    const Real tol =
        cool_liquid ? kLiquidConductivityTol : kVapourConductivityTol;
    EXPECT_TRUE(RelativelyNear(SteamConductivity(r.at("T"), r.at("rho")),
                               r.at("k"), tol));
  }
}

TEST(SteamTransport, IceConductivity) {
  struct Case {
    const char* name;
    Real t_c;
    Real k;  // 2.09 (1 - 0.0017 t) W/(m K), worked by hand
  };
  const Case cases[] = {
      {"-10 C", -10.0L, 2.12553L},
      {"-40 C", -40.0L, 2.23212L},
      {"0 C", 0.0L, 2.09L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(IceConductivity(c.t_c), c.k, 1e-12L);
  }
}

// The 1994 release reduces by 647.096 K, this form by 647.0668 K; the two
// drift apart only close to the critical point.
TEST(SteamTransport, SurfaceTensionMatchesReference) {
  constexpr Real kTol = 0.005L;
  for (const SteamReferenceRow& r :
       ReadSteamReference("WaterSurfaceTension.csv")) {
    if (r.at("T") > 600.0L) continue;
    SCOPED_TRACE(std::to_string(static_cast<double>(r.at("T"))));
    EXPECT_TRUE(
        RelativelyNear(WaterSurfaceTension(r.at("T")), r.at("sigma"), kTol));
  }
}

TEST(SteamTransport, SurfaceTensionVanishesBelowCriticalPoint) {
  // tau reaches 0 at 0.999686 * 647.27 K = 647.0668 K.
  EXPECT_GT(WaterSurfaceTension(647.06L), 0.0L);
  EXPECT_EQ(WaterSurfaceTension(647.07L), 0.0L);
  EXPECT_EQ(WaterSurfaceTension(700.0L), 0.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
