// HelmholtzSaturationTest.cpp - the saturation state of the pure Helmholtz
// fluids comes from the phase equilibrium of their own equations, not
// from the ancillary fits: P_sat and the saturated densities against an
// independent evaluation (data/HelmholtzSaturation.csv, python3-mpmath;
// water from python3-iapws),
// T_sat back from those pressures, and the phase decisions and (P, h)
// inversions that the ancillaries got wrong at low pressures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyObject.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// The equation's own equilibrium is solved to far below this; the
// reference runs at 40 digits. What is left is the reducing constants'
// last digits.
constexpr Real kSaturationTol = 1E-8L;
// T_sat: Newton stops at eps^(2/3) in ln P, i.e. about 1e-13 K/K times
// (d ln P / d ln T) ~ 10..60.
constexpr Real kTSatTol = 1E-10L;

const std::map<std::string, std::int32_t> kSubstance = {
    {"ammonia", 50},  {"n_heptane", 84}, {"n_octane", 81},
    {"R134a", 47},    {"R22", 57},       {"R32", 37},
    {"R124", 86},     {"methane", 51},   {"ethane", 48},
    {"nitrogen", 28}, {"argon", 59},     {"carbon_dioxide", 29},
    {"R23", 49},      {"R125", 73},      {"propane", 52},
    {"water", 56},
};

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

class HelmholtzSaturation : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  GenEOS& Fluid(std::int32_t substance_no) {
    objects_.push_back(CreatePropertyObject(substance_no));
    auto* fluid = dynamic_cast<GenEOS*>(objects_.back().get());
    EXPECT_NE(fluid, nullptr) << substance_no;
    return *fluid;
  }

  // The state of two inputs (codes, SI values) into
  // HelmholtzRecords().StateCache.
  static void Solve(GenEOS& f, std::int32_t code1, Real value1,
                    std::int32_t code2, Real value2) {
    ClearError();
    f.NIndVar = 2;
    f.VarType[0] = code1;
    f.VarType[1] = code2;
    f.doCalc(2, kInU, code1, code2, value1, value2);
  }

  static Real OneInput(GenEOS& f,
                       Real (PropertyObject::*op)(const PropInfoItems&),
                       std::int32_t code, Real value) {
    ClearError();
    f.NIndVar = 1;
    f.VarType[0] = code;
    PropInfoItems v{value, 0.0L, 0.0L};
    return (f.*op)(v);
  }

  std::vector<std::unique_ptr<PropertyObject>> objects_;
};

struct SaturationRow {
  std::string fluid;
  Real T, p, rho_liq, rho_vap;
};

std::vector<SaturationRow> SaturationRows() {
  std::vector<SaturationRow> rows;
  for (const auto& f :
       fluid_checks::CsvRows("HelmholtzSaturation.csv", "fluid,")) {
    EXPECT_EQ(f.size(), 5u);
    if (f.size() != 5) continue;
    rows.push_back({f[0], fluid_checks::Number(f[1]),
                    fluid_checks::Number(f[2]), fluid_checks::Number(f[3]),
                    fluid_checks::Number(f[4])});
  }
  return rows;
}

// From near the triple point to 0.999 TCC: P_sat (through the property
// operation, as an equation calls it), the saturated densities of (T, x)
// states, and T_sat of the reference pressure.
TEST_F(HelmholtzSaturation, FollowsTheEquationsPhaseEquilibrium) {
  const auto rows = SaturationRows();
  ASSERT_GE(rows.size(), 80u);
  for (const SaturationRow& r : rows) {
    SCOPED_TRACE(r.fluid + " at " + std::to_string(static_cast<double>(r.T)));
    GenEOS& f = Fluid(kSubstance.at(r.fluid));
    EXPECT_TRUE(Near(OneInput(f, &PropertyObject::P_sat, kInT, r.T), r.p,
                     kSaturationTol));
    EXPECT_FALSE(HasError());
    for (const Real x : {0.0L, 1.0L}) {
      Solve(f, kInT, r.T, kInX, x);
      ASSERT_FALSE(HasError());
      const Real rho = 1.0L / HelmholtzRecords().StateCache[kInV];
      EXPECT_TRUE(Near(rho, x == 0.0L ? r.rho_liq : r.rho_vap, kSaturationTol))
          << "x = " << static_cast<double>(x);
      EXPECT_TRUE(
          Near(HelmholtzRecords().StateCache[kInP], r.p, kSaturationTol));
    }
    EXPECT_TRUE(
        Near(OneInput(f, &PropertyObject::T_sat, kInP, r.p), r.T, kTSatTol));
    EXPECT_FALSE(HasError());
  }
}

// 0.1 % above and below the equation's vapour pressure the phase is the
// equation's, whatever the ancillary says: a liquid a little denser than
// the saturated liquid, a vapour a little lighter than the saturated
// vapour (up to 0.3 % near 0.95 TCC, where the vapour is compressible).
TEST_F(HelmholtzSaturation, PhaseOfATemperatureAndPressure) {
  for (const SaturationRow& r : SaturationRows()) {
    GenEOS& f = Fluid(kSubstance.at(r.fluid));
    if (r.T > 0.95L * f.TCC) continue;
    SCOPED_TRACE(r.fluid + " at " + std::to_string(static_cast<double>(r.T)));
    Solve(f, kInT, r.T, kInP, 1.001L * r.p);
    ASSERT_FALSE(HasError());
    EXPECT_EQ(HelmholtzRecords().StateCache[kInX], -100.0L);
    const Real rho_liq = 1.0L / HelmholtzRecords().StateCache[kInV];
    EXPECT_GT(rho_liq, r.rho_liq);
    EXPECT_LT(rho_liq, 1.001L * r.rho_liq);
    Solve(f, kInT, r.T, kInP, 0.999L * r.p);
    ASSERT_FALSE(HasError());
    EXPECT_EQ(HelmholtzRecords().StateCache[kInX], 100.0L);
    const Real rho_vap = 1.0L / HelmholtzRecords().StateCache[kInV];
    EXPECT_LT(rho_vap, r.rho_vap);
    EXPECT_GT(rho_vap, 0.995L * r.rho_vap);
  }
}

// Farther from the vapour pressure the phase is decided from the fluid's
// saturation states at neighbouring temperatures (shared by every object
// of the fluid), not at T itself: the same phases, the liquid root the
// stable one, denser than the saturated liquid.
TEST_F(HelmholtzSaturation, PhaseFartherFromTheVapourPressure) {
  for (const SaturationRow& r : SaturationRows()) {
    GenEOS& f = Fluid(kSubstance.at(r.fluid));
    if (r.T > 0.95L * f.TCC) continue;
    SCOPED_TRACE(r.fluid + " at " + std::to_string(static_cast<double>(r.T)));
    for (const Real factor : {1.05L, 1.5L, 10.0L}) {
      Solve(f, kInT, r.T, kInP, factor * r.p);
      ASSERT_FALSE(HasError()) << static_cast<double>(factor);
      EXPECT_EQ(HelmholtzRecords().StateCache[kInX], -100.0L);
      EXPECT_GT(1.0L / HelmholtzRecords().StateCache[kInV],
                (1.0L - kSaturationTol) * r.rho_liq);
    }
    for (const Real factor : {0.95L, 0.5L, 0.01L}) {
      Solve(f, kInT, r.T, kInP, factor * r.p);
      ASSERT_FALSE(HasError()) << static_cast<double>(factor);
      EXPECT_EQ(HelmholtzRecords().StateCache[kInX], 100.0L);
      // Z rises as the pressure falls: lighter than the ideal gas's f rho''.
      EXPECT_LT(1.0L / HelmholtzRecords().StateCache[kInV],
                (1.0L + kSaturationTol) * factor * r.rho_vap);
    }
  }
}

// The cases of the fault report, each against an independent evaluation
// of the fluid's equation (data/HelmholtzSaturation.csv and the report's
// python3-mpmath figures).
TEST_F(HelmholtzSaturation, LowPressureCasesOfTheAncillaries) {
  // R124 at 173.8562 K and 0.2567 kPa is a vapour of 0.02425 kg/m3 (the
  // ancillary's vapour pressure lies below 0.2567 kPa and gave a liquid).
  GenEOS& r124 = Fluid(86);
  Solve(r124, kInT, 173.8562L, kInP, 0.2567L);
  ASSERT_FALSE(HasError());
  EXPECT_TRUE(
      Near(1.0L / HelmholtzRecords().StateCache[kInV], 0.02425L, 2E-4L));
  EXPECT_EQ(HelmholtzRecords().StateCache[kInX], 100.0L);
  // T_sat of R22 at 0.00044078 kPa is 116.50 K, inside the equation's
  // range from 116 K (the ancillary gave 115.4 K and error 139).
  GenEOS& r22 = Fluid(57);
  EXPECT_NEAR(static_cast<double>(
                  OneInput(r22, &PropertyObject::T_sat, kInP, 0.00044078L)),
              116.4998, 5E-4);
  EXPECT_FALSE(HasError());
}

// (P, h) near the triple points at pressures of 1e-7 kPa return the
// temperature of the (T, P) state whose h they are given.
struct RoundTripCase {
  const char* name;
  std::int32_t substance_no;
  Real T;  // [K]
  Real P;  // [kPa]
  Real x;  // -100 liquid, 100 vapour
};
const RoundTripCase kRoundTrips[] = {
    {"propane vapour at 86 K", 52, 86.0L, 1E-7L, 100.0L},
    {"R124 liquid at 100.5 K", 86, 100.5L, 1E-7L, -100.0L},
    {"R124 vapour at 100.5 K", 86, 100.5L, 5E-8L, 100.0L},
    {"R22 liquid at 117 K", 57, 117.0L, 1E-3L, -100.0L},
};

TEST_F(HelmholtzSaturation, TemperatureOfPressureAndEnthalpyNearTriplePoint) {
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    GenEOS& f = Fluid(c.substance_no);
    Solve(f, kInT, c.T, kInP, c.P);
    ASSERT_FALSE(HasError());
    ASSERT_EQ(HelmholtzRecords().StateCache[kInX], c.x);
    const Real h = HelmholtzRecords().StateCache[kInH];
    Solve(f, kInP, c.P, kInH, h);
    ASSERT_FALSE(HasError());
    EXPECT_TRUE(Near(HelmholtzRecords().StateCache[kInT], c.T, 1E-7L));
    EXPECT_EQ(HelmholtzRecords().StateCache[kInX], c.x);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
