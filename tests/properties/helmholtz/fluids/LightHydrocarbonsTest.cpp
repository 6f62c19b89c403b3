// LightHydrocarbonsTest.cpp - isopentane, n-pentane, ethylene and
// propylene: the printed exponents and telling coefficients against the
// tables written from the outside data, the checks that data records for
// the three equations without outside check states (pressure at the
// reducing point, densities, vapour pressures), their exact derivatives,
// own phase equilibrium and ideal-gas heat capacity, and the edge cases of
// the ideal-gas parts, residual parts, conductivity and liquid density.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/LightHydrocarbons.h"

namespace kyv {
namespace KYV_TEST_UID {

class LightHydrocarbonsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

// What the equations' description prints of a residual table: the t and d
// of every power term in order, the c of its exponential terms (0 for
// none), and the n of a few terms by their number.
struct PrintedTerms {
  const char* name;
  const ResidualTable* table;
  std::vector<Real> t;
  std::vector<std::int32_t> d;
  std::vector<std::int32_t> c;
  // Term numbers counted from the first power term.
  std::vector<std::pair<std::int32_t, Real>> n;
};

TEST_F(LightHydrocarbonsTest, TablesHoldThePrintedExponentsAndCoefficients) {
  const PrintedTerms cases[] = {
      {"isopentane",
       &kIsoPentaneResidual,
       {3, 4, 5, 0, 1, 2, 3, 4, 0, 1, 2, 0, 1, 0, 1, 1, 3, 4, 5, 3, 4, 5},
       {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 0, 0, 0, 2, 2, 2},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2},
       {{1, -1.43819012123L},
        {2, 1.38298276836L},
        {3, -0.203328695121L},
        {4, 0.619304204378L},
        {16, 0.0360787537633L},
        {20, -2.13463476736L},
        {22, -3.35666356499L}}},
      {"ethylene",
       &kEthyleneResidual,
       {0.5, 1, 1.25, 1.75, 4, 2, 4, 5, 6, 0.25, 3, 0.25, 0.5, 2.5,
        3,   0.5, 1, 0.5, 2, 4, 3, 4, 5, 6, 2, 3, 4, 1.5, 0.5, 1.5,
        4,   5,   1, 2,   3, 4, 5, 6, 0.5, 1, 5},
       {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 6, 6, 6, 1, 1, 2, 2, 2, 2,
        2, 2, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 2, 2, 2, 4,
        4, 4, 4, 6, 6, 6, 3, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 2, 2, 2},
       {{1, 3.24893703388L},
        {2, -10.1727886161L},
        {15, -2.87854402074E-4L},
        {16, 0.06258987063L},
        {22, -2.639890864L},
        {35, 96.9194057L},
        {41, 0.002945841426L}}},
      // Terms 4..29; 1..3 are the delta-square terms.
      {"propylene",
       &kPropyleneResidual,
       {1, 2, 3, 0, 1, 2, 2, 3, 0, 1, 3, -1, 3,
        3, 3, 3, 4, 5, 3, 4, 3, 4, 3, 4, 4, 4},
       {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 6, 7, 2, 2, 2, 4, 4, 6, 6, 8,
        8, 10, 12},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2,
        2, 2, 2},
       {{1, 0.18624829L},
        {12, -0.01141334722L},
        {15, 0.00325228355714L},
        {16, -0.63192268146L},
        {26, -1.4257673695E-4L}}},
  };
  for (const PrintedTerms& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& power = c.table->power;
    ASSERT_EQ(power.size(), c.t.size());
    ASSERT_EQ(power.size(), c.d.size());
    ASSERT_EQ(power.size(), c.c.size());
    for (std::size_t i = 0; i < power.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(power[i].t.t, c.t[i]);
      EXPECT_EQ(power[i].d, c.d[i]);
      EXPECT_EQ(power[i].l, c.c[i]);
    }
    for (const auto& [k, n] : c.n) EXPECT_EQ(power[k - 1].n, n) << "term " << k;
  }
  // Isopentane's damped terms share one exp(-1.002528 delta^2).
  for (std::size_t i = 16; i < 22; ++i)
    EXPECT_EQ(kIsoPentaneResidual.power[i].g, 1.002528L);
  const Real propylene_square[][2] = {
      {3, -0.63192268146L}, {4, -0.102655250604L}, {5, 0.0070798923L}};
  ASSERT_EQ(kPropyleneResidual.delta_square.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kPropyleneResidual.delta_square[i].t.t, propylene_square[i][0]);
    EXPECT_EQ(kPropyleneResidual.delta_square[i].n, propylene_square[i][1]);
  }
}

// The three fluids whose equations the outside data checks.
struct ExtraFluid {
  const char* name;  // its rows of LightHydrocarbonChecks.csv
  std::int32_t substance_no;
  // Vapour pressure and vapour density against the equation's phase
  // equilibrium (at least 0.005, 0.005 and 0.02 at 0.6, 0.8, 0.95 TCC).
  Real psat_eq_tol = 0.0L;
};
const ExtraFluid kExtraFluids[] = {
    {"isopentane", 60}, {"ethylene", 34}, {"propylene", 61}};

// Half a unit of the last digit printed in `text`.
Real PrintedHalfUnit(const std::string& text) {
  const std::size_t dot = text.find('.');
  const std::size_t decimals = dot == std::string::npos ? 0 : text.size() - dot - 1;
  return 0.5L * std::pow(10.0L, -static_cast<Real>(decimals));
}

// The checks were made in the equations' own reduced variables, at the
// reducing point of their p_crit rows (propylene's 365.57 K, which our
// 365.5699 K rounds): T and the density are scaled to ours. Ethylene's
// terms 1, 2 and 15 have two more digits than the checked ones, which
// moves its vapour pressures by up to 2e-8; and a density the checks list
// may be a metastable root (isopentane's vapour at 300 K and 100 kPa, just
// above its vapour pressure), so each is found by Newton's method from the
// listed value.
TEST_F(LightHydrocarbonsTest, EquationsReproduceTheRecordedChecks) {
  constexpr Real kDigitsMoved = 2E-8L;
  for (const ExtraFluid& fluid : kExtraFluids) {
    SCOPED_TRACE(fluid.name);
    auto object = CreatePropertyObject(fluid.substance_no);
    ASSERT_NE(object, nullptr);
    auto& f = dynamic_cast<GenEOS&>(*object);
    std::int32_t checks = 0;
    Real t_scale = 1.0L;    // our TCC over the checks' reducing T
    Real rho_scale = 1.0L;  // our critical density over theirs
    for (const auto& row :
         fluid_checks::CsvRows("LightHydrocarbonChecks.csv", "fluid,")) {
      if (row.size() != 5 || row[0] != fluid.name) continue;
      ++checks;
      const Real expected = fluid_checks::Number(row[4]);
      const Real tol = PrintedHalfUnit(row[4]) + kDigitsMoved * expected;
      SCOPED_TRACE(row[1] + " " + row[2]);
      if (row[1] == "p_crit") {
        t_scale = f.TCC / fluid_checks::Number(row[2]);
        rho_scale = 1.0L / (f.VCC * fluid_checks::Number(row[3]));
        // At TCC and 1/VCC.
        const Real p = f.R / f.MW * f.TCC / f.VCC *
                       (1.0L + f.dPhi_res_delta(1.0L, 1.0L));
        EXPECT_NEAR(p, expected, 1E-5L * expected);
        continue;
      }
      const Real T = fluid_checks::Number(row[2]);
      const Real tau = f.TCC / (T * t_scale);
      const Real RT = f.R / f.MW * T;
      if (row[1] == "rho") {
        const Real P = fluid_checks::Number(row[3]);
        Real delta = expected * rho_scale * f.VCC;
        for (int k = 0; k < 30; ++k) {
          const Real p = delta / f.VCC / rho_scale * RT *
                         (1.0L + delta * f.dPhi_res_delta(tau, delta));
          const Real dp = RT / f.VCC / rho_scale *
                          (1.0L + 2.0L * delta * f.dPhi_res_delta(tau, delta) +
                           delta * delta * f.dPhi_res_delta_delta(tau, delta));
          delta -= (p - P) / dp;
        }
        EXPECT_NEAR(delta / f.VCC / rho_scale, expected, tol);
      } else {
        // At T t_scale our tau is theirs; the pressure scales back with T
        // and the reducing density.
        const Real T_ours = T * t_scale;
        const fluid_checks::Equilibrium eq = fluid_checks::SolveEquilibrium(
            f, T_ours, f.rho_f(T_ours), f.rho_g(T_ours));
        ASSERT_TRUE(eq.converged);
        EXPECT_NEAR(eq.p / (t_scale * rho_scale), expected, tol);
      }
    }
    EXPECT_GE(checks, 11);
  }
}

// Through the engine at stable states of the checks: compressed liquid
// and supercritical fluid, our constants (the checks' digits apart).
TEST_F(LightHydrocarbonsTest, EngineSolvesStatesOfTheChecks) {
  const struct {
    std::int32_t substance_no;
    Real T, P, rho;  // [K, kPa, kg/m3]
  } cases[] = {{60, 250.0L, 1000.0L, 661.8253L},
               {34, 400.0L, 50000.0L, 373.337L},
               {61, 500.0L, 10000.0L, 132.3929L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.substance_no);
    auto object = CreatePropertyObject(c.substance_no);
    const Real v =
        Call(*object, &PropertyObject::Volume, {kInT, kInP}, {c.T, c.P});
    EXPECT_NEAR(1.0L / v, c.rho, 2E-5L * c.rho);
    EXPECT_FALSE(HasError());
  }
}

// The checks every fluid with outside check states passes
// (FluidChecksTest), for these three: exact derivatives, ancillaries
// against the equation's own phase equilibrium, cp0 against NASA Glenn.
// n-pentane's vapour pressure is 1 % and its vapour density 2 % off its
// equation's equilibrium from 0.6 TCC up (fitted with 469.69 K).
TEST_F(LightHydrocarbonsTest, DerivativesAncillariesAndHeatCapacity) {
  const ExtraFluid fluids[] = {kExtraFluids[0], kExtraFluids[1],
                               kExtraFluids[2], {"n_pentane", 35, 0.021L}};
  for (const ExtraFluid& fluid : fluids) {
    SCOPED_TRACE(fluid.name);
    auto object = CreatePropertyObject(fluid.substance_no);
    auto& f = dynamic_cast<GenEOS&>(*object);
    for (Real tau : {0.6L, 1.0L, 1.3L, f.TCC / f.TCorrMin})
      for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 3.2L}) {
        SCOPED_TRACE(::testing::Message() << static_cast<double>(tau) << " "
                                          << static_cast<double>(delta));
        fluid_checks::ExpectExactDerivatives(f, tau, delta);
      }
    const Real tr[] = {0.6L, 0.8L, 0.95L};
    const Real tol[] = {0.005L, 0.005L, 0.02L};
    for (std::size_t i = 0; i < 3; ++i) {
      const Real T = std::max(tr[i] * f.TCC, f.TCorrMin);
      SCOPED_TRACE(static_cast<double>(T));
      const fluid_checks::Equilibrium eq =
          fluid_checks::SolveEquilibrium(f, T, f.rho_f(T), f.rho_g(T));
      ASSERT_TRUE(eq.converged);
      const Real vapour_tol = std::max(tol[i], fluid.psat_eq_tol);
      EXPECT_NEAR(f.PSat(T, 0.0L), eq.p, vapour_tol * eq.p);
      EXPECT_NEAR(f.rho_f(T), eq.rho_l, tol[i] * eq.rho_l);
      EXPECT_NEAR(f.rho_g(T), eq.rho_v, vapour_tol * eq.rho_v);
    }
    const fluid_checks::NasaCp nasa = fluid_checks::NasaCpOf(fluid.name);
    const Real t_low = std::max(nasa.t_low, f.TCorrMin);
    const Real t_high = std::min(nasa.t_high, f.TCorrMax);
    for (int k = 0; k <= 10; ++k) {
      const Real T = t_low + (t_high - t_low) * k / 10.0L;
      const Real tau = f.TCC / T;
      const Real cp0 = 1.0L - tau * tau * f.dPhi_id_tau_tau(tau, 1.0L);
      EXPECT_NEAR(cp0, nasa.At(T), 0.01L * nasa.At(T))
          << "T " << static_cast<double>(T);
    }
  }
}

// n-pentane's equation against the outside file's check states in its
// reduced variables: the file rounds n to 8 digits, which moves the saturated liquid's small
// Z by 3e-7, and its ideal-gas part is another fit than our cp0
// polynomial in tau (h and s differences 0.2 % apart).
TEST_F(LightHydrocarbonsTest, PentaneMatchesItsCheckStates) {
  Pentane f;
  const fluid_checks::StateRow red =
      fluid_checks::StateOf("n_pentane", "reducing");
  const auto reduced = [&](const fluid_checks::StateRow& r) {
    const Real tau = red.T / r.T;
    const Real delta = r.rho / red.rho;
    const Real phi_t = f.dPhi_id_tau(tau, delta) + f.dPhi_res_tau(tau, delta);
    const Real z = 1.0L + delta * f.dPhi_res_delta(tau, delta);
    struct {
      Real z, h, s;
    } out{z, r.T * (z + tau * phi_t),
          tau * phi_t - f.Phi_id(tau, delta) - f.phi_res(tau, delta)};
    return out;
  };
  const char* states[] = {"hs_anchor", "sat_min_vapor", "sat_min_liquid"};
  const Real z_tol[] = {5E-5L, 5E-5L, 5E-7L};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(states[i]);
    const fluid_checks::StateRow r = fluid_checks::StateOf("n_pentane", states[i]);
    const Real z = r.p / (r.rho * r.R * r.T);
    EXPECT_NEAR(reduced(r).z, z, z_tol[i] * std::max(std::fabs(z), 1.0L) *
                                     (i < 2 ? std::fabs(z) : 1.0L));
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(states[i]);
    const fluid_checks::StateRow a = fluid_checks::StateOf("n_pentane", states[i]);
    const fluid_checks::StateRow b =
        fluid_checks::StateOf("n_pentane", states[i + 1]);
    const Real dh = (a.h - b.h) / a.R;
    const Real ds = (a.s - b.s) / a.R;
    EXPECT_NEAR(reduced(a).h - reduced(b).h, dh, 2.5E-3L * std::fabs(dh));
    EXPECT_NEAR(reduced(a).s - reduced(b).s, ds, 2.5E-3L * std::fabs(ds));
  }
}

// Terms 1..3 with 17..19 (isopentane) and the delta-square terms
// (propylene) vanish with the density.
TEST_F(LightHydrocarbonsTest, ResidualPartsVanishAtZeroDensity) {
  IsoPentane isopentane;
  Propylene propylene;
  for (GenEOS* f : {static_cast<GenEOS*>(&isopentane),
                    static_cast<GenEOS*>(&propylene)})
    for (Real tau : {0.6L, 1.0L, 2.0L}) {
      SCOPED_TRACE(::testing::Message() << f->ID << " "
                                        << static_cast<double>(tau));
      EXPECT_NEAR(f->phi_res(tau, 0.0L), 0.0L, 1E-18L);
      // Linear in delta: the second virial term (the delta^2 part of
      // isopentane's damped terms is some 30 tau^5 delta^2).
      EXPECT_NEAR(f->phi_res(tau, 1E-6L) / 1E-6L,
                  f->phi_res(tau, 2E-6L) / 2E-6L, 1E-4L);
    }
}

// At the reference state of the ideal-gas parts: isopentane's H = S = 0
// and a logarithm of 1 leave -1; n-pentane's h0 and s0 stand alone.
TEST_F(LightHydrocarbonsTest, IdealGasPartsAtTheirReferenceStates) {
  IsoPentane iso;
  const Real delta_iso = 1.0L * iso.MW * iso.VCC / (iso.R * 298.15L);
  EXPECT_NEAR(iso.Phi_id(iso.TCC / 298.15L, delta_iso), -1.0L, 1E-15L);
  Pentane pentane;
  const Real T0 = 273.15L;
  const Real delta0 = 101.325L * pentane.MW * pentane.VCC / (pentane.R * T0);
  const Real expected = 328.016907988L * pentane.MW / (pentane.R * T0) -
                        1.046156071L * pentane.MW / pentane.R - 1.0L;
  EXPECT_NEAR(pentane.Phi_id(pentane.TCC / T0, delta0), expected, 1E-13L);
}

// The 1/x term of ethylene's liquid density: the critical density at and
// above TCC, finite and above it just below.
TEST_F(LightHydrocarbonsTest, EthyleneLiquidDensityAtTheCriticalTemperature) {
  Ethylene f;
  for (Real T : {f.TCC, f.TCC + 1E-9L, f.TCC + 5.0L})
    EXPECT_EQ(f.rho_f(T), 1.0L / f.VCC) << static_cast<double>(T);
  const Real near = f.rho_f(f.TCC - 0.01L);
  EXPECT_TRUE(std::isfinite(near));
  EXPECT_GE(near, 1.0L / f.VCC);
  EXPECT_FALSE(HasError());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
