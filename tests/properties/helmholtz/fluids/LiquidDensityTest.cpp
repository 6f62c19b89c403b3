// LiquidDensityTest.cpp - the density of a temperature and pressure in the
// liquid, from just above the saturation pressure into the compressed
// liquid: the equation's own root (against an outside evaluation of the
// same equation) and a state that is consistent with it (the equation's
// pressure at the density found is the given one; h = u + P v).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {
namespace KYV_TEST_UID {

// The outside evaluation holds the same equation and constants; the solve
// stops at 1e-11 of P, far inside 1e-9 of a liquid's density. The flat
// densities were 2e-5 to 7e-4 off.
constexpr Real kDensityTol = 1E-9L;
// h - u - P v against |h| + |u| + P v, and the equation's pressure at the
// density found against the given one: the density solve stops at 1e-11 of
// P or at rounding, so both hold far inside these.
constexpr Real kEnergyTol = 1E-9L;
constexpr Real kPressureTol = 1E-10L;

class LiquidDensityTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    const std::int32_t no = FindOrAddSubstance(upper);
    EXPECT_GT(no, 0) << name;
    auto o = CreatePropertyObject(no);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }

  // The state of (T, p) is the equation's: p(T, rho) of the fluid's own
  // Helmholtz energy is p, and h = u + p v.
  static void ExpectConsistentState(PropertyObject& o, Real T, Real p) {
    using Op = Real (PropertyObject::*)(const PropInfoItems&);
    const auto at = [&](Op op) {
      return Call(o, op, {kInT, kInP}, {T, p});
    };
    const Real rho = at(&PropertyObject::Density);
    const Real h = at(&PropertyObject::Enthalpy);
    const Real u = at(&PropertyObject::IntEnergy);
    const Real v = at(&PropertyObject::Volume);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(h - u - p * v, 0.0L,
                kEnergyTol * (std::fabs(h) + std::fabs(u) + p * v))
        << "h " << static_cast<double>(h) << " u " << static_cast<double>(u);
    GenEOS& f = dynamic_cast<GenEOS&>(o);
    const Real delta = rho * f.VCC;
    const Real p_eos = rho * f.R / f.MW * T *
                       (1.0L + delta * f.dPhi_res_delta(f.TCC / T, delta));
    EXPECT_NEAR(p_eos, p, kPressureTol * p)
        << "rho " << static_cast<double>(rho);
  }
};

struct LiquidRow {
  std::string fluid;
  Real T = 0, p = 0, rho = 0;  // [K], [kPa], [kg/m3]
};

std::vector<LiquidRow> LiquidRows() {
  std::vector<LiquidRow> rows;
  for (const auto& f :
       fluid_checks::CsvRows("LiquidDensities.csv", "fluid,")) {
    if (f.size() != 4) continue;
    rows.push_back({f[0], fluid_checks::Number(f[1]),
                    fluid_checks::Number(f[2]), fluid_checks::Number(f[3])});
  }
  return rows;
}

// Just above saturation the solve stopped at the ancillary liquid density
// ("flat" densities: Steam_IAPWS 749.6250287 kg/m3 at 553.612 K for every
// p from 6461.5 to 6550 kPa); the values are the equation's own, evaluated
// outside (tools/liquid-density-references.py).
TEST_F(LiquidDensityTest, AgreesWithTheEquationAboveSaturation) {
  const std::vector<LiquidRow> rows = LiquidRows();
  ASSERT_EQ(rows.size(), 31u);
  for (const LiquidRow& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.fluid << " " << (double)r.T
                                      << " K " << (double)r.p << " kPa");
    auto o = Make(r.fluid);
    const Real rho = Call(*o, &PropertyObject::Density, {kInT, kInP},
                          {r.T, r.p});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(rho, r.rho, kDensityTol * r.rho);
    ExpectConsistentState(*o, r.T, r.p);
  }
}

// A grid per fluid, of reduced temperatures from near the triple point to
// near the critical point and pressures from 0.1 % above the fluid's
// saturation pressure to 30 times it; n-butane has no outside equation of
// its own form, so it is checked here only. The ammonia rows at 196 K gave
// h = -139.0192509 kJ/kg where u + P v was 1.54 kJ/kg less.
TEST_F(LiquidDensityTest, StatesAreConsistentOverAGrid) {
  const char* fluids[] = {"Steam_IAPWS", "Oxygen",  "Ammonia",
                          "CarbonDioxide", "n-Butane", "n-Octane",
                          "Air_ha",      "R507A",   "R134a"};
  // T / TCC; 0 stands for 1 K above the fluid's lowest temperature.
  const Real reduced_t[] = {0.0L, 0.7L, 0.85L, 0.95L};
  const Real above_psat[] = {1.001L, 1.01L, 1.1L, 3.0L, 30.0L};
  for (const char* name : fluids) {
    auto o = Make(name);
    GenEOS& f = dynamic_cast<GenEOS&>(*o);
    for (const Real tr : reduced_t) {
      const Real T = tr == 0.0L ? f.TCorrMin + 1.0L : tr * f.TCC;
      const Real Psat = f.PSat(T, 0.0L);
      for (const Real k : above_psat) {
        const Real p = k * Psat;
        if (p > f.PCorrMax) continue;
        SCOPED_TRACE(::testing::Message()
                     << name << " " << (double)T << " K " << (double)p
                     << " kPa");
        ExpectConsistentState(*o, T, p);
      }
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
