// FluidChecksTest.cpp - the checks every Helmholtz fluid class passes:
// its exact Helmholtz derivatives against Richardson differences, its
// equation against the check states of the outside fluid files
// (tests/properties/helmholtz/fluids/data), its saturation ancillaries
// against the phase equilibrium of its own equation, and its ideal-gas
// heat capacity against the NASA Glenn polynomials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {
namespace {

using fluid_checks::StateRow;

struct FluidCase {
  const char* name;  // the fluid's rows in the data files
  std::int32_t substance_no;
  // The ancillaries' accuracy at the lowest temperature of the equation:
  // vapour pressure, liquid and vapour density (relative).
  Real psat_tol;
  Real rho_f_tol;
  Real rho_g_tol;
  // The vapour-pressure ancillary against the equation's own equilibrium
  // at 0.6 and 0.8 TCC.
  Real psat_eq_tol;
  // The temperatures [K] where the ideal-gas part holds cp0 within 1 % of
  // NASA Glenn (0: the equation's range).
  Real cp0_t_low;
  Real cp0_t_high;
};

// n-octane's vapour-pressure ancillary is 30 % low at the triple point and
// about 0.55 % high from 0.6 TCC up (it was fitted to a critical pressure
// near 2485 kPa, not PCC = 2497 kPa). Ammonia's ideal-gas part (the
// published one, as the outside file has it) leaves NASA Glenn's cp0 by
// more than 1 % below 215 K and above 545 K (3.4 % at 700 K).
const FluidCase kFluids[] = {
    {"ammonia", 50, 0.002L, 0.002L, 0.002L, 0.005L, 215.0L, 545.0L},
    {"n_heptane", 84, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"n_octane", 81, 0.35L, 0.002L, 0.005L, 0.006L, 0.0L, 0.0L},
    {"carbon_dioxide", 29, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"methane", 51, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"ethane", 48, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
};

void PrintTo(const FluidCase& c, std::ostream* os) { *os << c.name; }

// Single-phase states: 5e-5 relative.
constexpr Real kStateTol = 5E-5L;
// Ancillaries against the equation's own phase equilibrium at 0.6 (or the
// lowest temperature of the equation), 0.8 and 0.95 TCC.
constexpr Real kSaturationTol[] = {0.005L, 0.005L, 0.02L};
constexpr Real kSaturationTr[] = {0.6L, 0.8L, 0.95L};
// Exact derivatives against Richardson differences, relative to 1 + |d|.
constexpr Real kDerivativeTol = 1E-10L;
constexpr Real kStep = 1E-4L;
// Ideal-gas heat capacity against NASA Glenn.
constexpr Real kCp0Tol = 0.01L;

class FluidChecks : public PropertyTest,
                    public ::testing::WithParamInterface<FluidCase> {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    object_ = CreatePropertyObject(GetParam().substance_no);
    ASSERT_NE(object_, nullptr);
    fluid_ = dynamic_cast<GenEOS*>(object_.get());
    ASSERT_NE(fluid_, nullptr);
    ASSERT_FALSE(HasError());
  }

  // tau and delta of a state of the file, at the file's reducing density.
  Real TauOf(const StateRow& r) const { return fluid_->TCC / r.T; }
  // tau at the file's reducing temperature, where ours is rounded (carbon
  // dioxide's 304.128 K for 304.1282 K): a compressed liquid's Z, a small
  // difference of large terms, feels even that.
  Real FileTauOf(const StateRow& r) const {
    return fluid_checks::StateOf(GetParam().name, "reducing").T / r.T;
  }
  Real DeltaOf(const StateRow& r) const {
    return r.rho / fluid_checks::StateOf(GetParam().name, "reducing").rho;
  }

  // p / (rho R T), h / (R T) and s / R of the equation at (tau, delta).
  Real Z(Real tau, Real delta) const {
    return 1.0L + delta * fluid_->dPhi_res_delta(tau, delta);
  }
  Real ReducedH(Real tau, Real delta) const {
    return 1.0L +
           tau * (fluid_->dPhi_id_tau(tau, delta) +
                  fluid_->dPhi_res_tau(tau, delta)) +
           delta * fluid_->dPhi_res_delta(tau, delta);
  }
  Real ReducedS(Real tau, Real delta) const {
    return tau * (fluid_->dPhi_id_tau(tau, delta) +
                  fluid_->dPhi_res_tau(tau, delta)) -
           fluid_->Phi_id(tau, delta) - fluid_->phi_res(tau, delta);
  }

  std::unique_ptr<PropertyObject> object_;
  GenEOS* fluid_ = nullptr;
};

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

TEST_P(FluidChecks, ExactDerivativesAgreeWithRichardsonDifferences) {
  GenEOS& f = *fluid_;
  const Real tau_max = f.TCC / f.TCorrMin;
  for (Real tau : {0.6L, 1.0L, 1.3L, tau_max}) {
    for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 3.2L}) {
      // Carbon dioxide's non-analytic terms have a cusp at the critical
      // point itself, across which differences mean nothing (its own test
      // approaches the point instead).
      if (tau == 1.0L && delta == 1.0L &&
          std::string(GetParam().name) == "carbon_dioxide")
        continue;
      SCOPED_TRACE(::testing::Message() << "tau " << static_cast<double>(tau)
                                        << " delta "
                                        << static_cast<double>(delta));
      struct Slot {
        const char* name;
        Real exact;
        Real numeric;
      };
      const Real h_d = kStep * delta;
      const Real h_t = kStep * tau;
      const auto in_delta = [&](auto g) {
        return fluid_checks::Richardson([&](Real d) { return g(tau, d); },
                                        delta, h_d);
      };
      const auto in_tau = [&](auto g) {
        return fluid_checks::Richardson([&](Real t) { return g(t, delta); },
                                        tau, h_t);
      };
      const auto phir = [&](Real t, Real d) { return f.phi_res(t, d); };
      const auto phir_d = [&](Real t, Real d) { return f.dPhi_res_delta(t, d); };
      const auto phir_t = [&](Real t, Real d) { return f.dPhi_res_tau(t, d); };
      const auto phi0 = [&](Real t, Real d) { return f.Phi_id(t, d); };
      const auto phi0_t = [&](Real t, Real d) { return f.dPhi_id_tau(t, d); };
      const Slot slots[] = {
          {"phir_d", f.dPhi_res_delta(tau, delta), in_delta(phir)},
          {"phir_t", f.dPhi_res_tau(tau, delta), in_tau(phir)},
          {"phir_dd", f.dPhi_res_delta_delta(tau, delta), in_delta(phir_d)},
          {"phir_dt", f.dPhi_res_delta_tau(tau, delta), in_tau(phir_d)},
          {"phir_tt", f.dPhi_res_tau_tau(tau, delta), in_tau(phir_t)},
          {"phi0_t", f.dPhi_id_tau(tau, delta), in_tau(phi0)},
          {"phi0_tt", f.dPhi_id_tau_tau(tau, delta), in_tau(phi0_t)},
      };
      for (const Slot& s : slots)
        EXPECT_LE(std::fabs(s.exact - s.numeric),
                  kDerivativeTol * (1.0L + std::fabs(s.exact)))
            << s.name << " " << static_cast<double>(s.exact) << " vs "
            << static_cast<double>(s.numeric);
    }
  }
}

// The file's equation in reduced form at its own reducing density: the
// terms, not our rounding of the constants.
TEST_P(FluidChecks, EquationReproducesTheCheckStates) {
  const std::string name = GetParam().name;
  for (const char* state : {"hs_anchor", "sat_min_liquid", "sat_min_vapor"}) {
    SCOPED_TRACE(state);
    const StateRow r = fluid_checks::StateOf(name, state);
    EXPECT_TRUE(Near(Z(FileTauOf(r), DeltaOf(r)), r.p / (r.rho * r.R * r.T),
                     kStateTol));
  }
  // h and s as differences, in units of the gas constant.
  const std::pair<const char*, const char*> pairs[] = {
      {"hs_anchor", "sat_min_vapor"}, {"sat_min_vapor", "sat_min_liquid"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    const StateRow r1 = fluid_checks::StateOf(name, a);
    const StateRow r2 = fluid_checks::StateOf(name, b);
    const Real dh = r1.T * ReducedH(FileTauOf(r1), DeltaOf(r1)) -
                    r2.T * ReducedH(FileTauOf(r2), DeltaOf(r2));
    const Real ds = ReducedS(FileTauOf(r1), DeltaOf(r1)) -
                    ReducedS(FileTauOf(r2), DeltaOf(r2));
    EXPECT_TRUE(Near(dh, (r1.h - r2.h) / r1.R, kStateTol));
    EXPECT_TRUE(Near(ds, (r1.s - r2.s) / r1.R, kStateTol));
  }
}

// Through the engine with the fluid's own constants: property calls at T
// and v of the check state, at the file's reduced density (n-octane's
// reducing density differs from the file's by 0.1 %, so its pressure is
// scaled by the densities' ratio); h and s as the reduced equation gives
// them with the fluid's gas constant.
TEST_P(FluidChecks, EngineSolvesTheCheckState) {
  const StateRow a = fluid_checks::StateOf(GetParam().name, "hs_anchor");
  const Real tau = TauOf(a);
  const Real delta = DeltaOf(a);
  const Real v = fluid_->VCC / delta;
  const Real R = fluid_->R / fluid_->MW;
  PropertyObject& o = *object_;
  EXPECT_TRUE(Near(Call(o, &PropertyObject::Pressure, {kInT, kInV}, {a.T, v}),
                   a.p / (v * a.rho), kStateTol));
  EXPECT_TRUE(Near(Call(o, &PropertyObject::Enthalpy, {kInT, kInV}, {a.T, v}),
                   R * a.T * ReducedH(tau, delta), 1E-12L));
  EXPECT_TRUE(Near(Call(o, &PropertyObject::Entropy, {kInT, kInV}, {a.T, v}),
                   R * ReducedS(tau, delta), 1E-12L));
  EXPECT_FALSE(HasError());
}

// At the critical point itself the saturated ends meet: the state is the
// single-phase one, not 0/0.
TEST_P(FluidChecks, EngineSolvesTheCriticalPoint) {
  const Real T = fluid_->TCC;
  const Real v = 1.0L / fluid_->rho_f(T);
  const Real h = Call(*object_, &PropertyObject::Enthalpy, {kInT, kInV},
                      {T, v});
  const Real P = Call(*object_, &PropertyObject::Pressure, {kInT, kInV},
                      {T, v});
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_NEAR(P, fluid_->PCC, 0.01L * fluid_->PCC);
  EXPECT_FALSE(HasError());
}

// The outside file's saturation at the lowest temperature of the equation,
// from its own phase equilibrium, against our ancillaries.
TEST_P(FluidChecks, AncillariesMatchTheLowestSaturationState) {
  const FluidCase& c = GetParam();
  const StateRow l = fluid_checks::StateOf(c.name, "sat_min_liquid");
  const StateRow v = fluid_checks::StateOf(c.name, "sat_min_vapor");
  const Real rho_scale =
      1.0L / (fluid_->VCC *
              fluid_checks::StateOf(c.name, "reducing").rho);  // ours/theirs
  EXPECT_TRUE(Near(fluid_->PSat(l.T, 0.0L), l.p, c.psat_tol));
  EXPECT_TRUE(Near(fluid_->rho_f(l.T), l.rho * rho_scale, c.rho_f_tol));
  EXPECT_TRUE(Near(fluid_->rho_g(v.T), v.rho * rho_scale, c.rho_g_tol));
}

TEST_P(FluidChecks, AncillariesMatchTheEquationsPhaseEquilibrium) {
  GenEOS& f = *fluid_;
  for (std::size_t i = 0; i < std::size(kSaturationTr); ++i) {
    const Real T = std::max(kSaturationTr[i] * f.TCC, f.TCorrMin);
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(T));
    const Real rho_f = f.rho_f(T);
    const Real rho_g = f.rho_g(T);
    const fluid_checks::Equilibrium eq =
        fluid_checks::SolveEquilibrium(f, T, rho_f, rho_g);
    ASSERT_TRUE(eq.converged);
    ASSERT_GT(eq.rho_l, 1.5L * eq.rho_v);  // not the trivial solution
    EXPECT_TRUE(Near(f.PSat(T, 0.0L), eq.p,
                     std::max(kSaturationTol[i], GetParam().psat_eq_tol)));
    EXPECT_TRUE(Near(rho_f, eq.rho_l, kSaturationTol[i]));
    EXPECT_TRUE(Near(rho_g, eq.rho_v, kSaturationTol[i]));
  }
}

TEST_P(FluidChecks, IdealGasHeatCapacityMatchesNasaGlenn) {
  GenEOS& f = *fluid_;
  const fluid_checks::NasaCp nasa = fluid_checks::NasaCpOf(GetParam().name);
  const FluidCase& c = GetParam();
  const Real t_low =
      std::max({nasa.t_low, f.TCorrMin, c.cp0_t_low});
  const Real t_high = std::min(
      {nasa.t_high, f.TCorrMax, c.cp0_t_high > 0.0L ? c.cp0_t_high : f.TCorrMax});
  for (int k = 0; k <= 10; ++k) {
    const Real T = t_low + (t_high - t_low) * k / 10.0L;
    const Real tau = f.TCC / T;
    const Real cp0 = 1.0L - tau * tau * f.dPhi_id_tau_tau(tau, 1.0L);
    EXPECT_TRUE(Near(cp0, nasa.At(T), kCp0Tol))
        << "T " << static_cast<double>(T);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HelmholtzFluids, FluidChecks, ::testing::ValuesIn(kFluids),
    [](const ::testing::TestParamInfo<FluidCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kyv
