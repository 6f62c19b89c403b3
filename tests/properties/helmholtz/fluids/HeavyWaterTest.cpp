// HeavyWaterTest.cpp - heavy water in its own reduced form beyond the
// checks every fluid passes (FluidChecksTest): its properties against an
// independent evaluation of the formulation and, loosely, the newer IAPWS
// equation; row 1's factor at tau_c; the ancillaries at TCC; viscosity and
// conductivity against python3-iapws and at their reduced ends; two-phase
// and molar calls; its constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/HeavyWater.h"

namespace kyv {
namespace KYV_TEST_UID {

using fluid_checks::Number;

class HeavyWaterTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
};

// One row of HeavyWaterProperties.csv.
struct PropertyRow {
  Real T, rho, p, h, s, cp, w, p_2017, cp_2017, w_2017;
};

std::vector<PropertyRow> PropertyRows() {
  std::vector<PropertyRow> rows;
  for (const auto& f : fluid_checks::CsvRows("HeavyWaterProperties.csv", "T,")) {
    EXPECT_EQ(f.size(), 10u);
    if (f.size() != 10) continue;
    rows.push_back({Number(f[0]), Number(f[1]), Number(f[2]), Number(f[3]),
                    Number(f[4]), Number(f[5]), Number(f[6]), Number(f[7]),
                    Number(f[8]), Number(f[9])});
  }
  return rows;
}

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

// The formulation at 30 digits (tools/helmholtz-heavy-water-references.py,
// row 1 divided by (tau - 1/T_1) as printed) through the engine's calls
// at T and v; a negative pressure (the liquid stretched at 300 K) from the
// equation itself. The last row is the liquid at 298.15 K and 101.325 kPa.
TEST_F(HeavyWaterTest, PropertiesMatchAnIndependentEvaluation) {
  // The reference differentiates numerically to some 20 digits.
  constexpr Real kTol = 1E-12L;
  const std::vector<PropertyRow> rows = PropertyRows();
  ASSERT_EQ(rows.size(), 13u);
  for (const PropertyRow& r : rows) {
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(r.T)
                                      << " rho " << static_cast<double>(r.rho));
    D2O f;
    const Real v = 1.0L / r.rho;
    const Real tau = f.TCC / r.T;
    const Real delta = r.rho * f.VCC;
    const Real P =
        r.rho * f.R / f.MW * r.T * (1.0L + delta * f.dPhi_res_delta(tau, delta));
    EXPECT_NEAR(P, r.p, kTol * (std::fabs(r.p) + 100.0L));
    if (r.p <= 0.0L) continue;
    const struct {
      const char* name;
      Op op;
      Real expected;
    } calls[] = {{"P", &PropertyObject::Pressure, r.p},
                 {"h", &PropertyObject::Enthalpy, r.h},
                 {"s", &PropertyObject::Entropy, r.s},
                 {"cp", &PropertyObject::SpecHeat, r.cp},
                 {"w", &PropertyObject::SoundSpeed, r.w}};
    for (const auto& c : calls) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(Near(Call(f, c.op, {kInT, kInV}, {r.T, v}), c.expected,
                       1E-10L));
    }
    EXPECT_FALSE(HasError());
  }
  // The density of the liquid at 298.15 K and 101.325 kPa.
  const PropertyRow& amb = rows.back();
  ASSERT_EQ(amb.T, 298.15L);
  D2O f;
  EXPECT_TRUE(Near(1.0L / Call(f, &PropertyObject::Volume, {kInT, kInP},
                               {298.15L, 101.325L}),
                   amb.rho, 1E-10L));
  EXPECT_FALSE(HasError());
}

// The newer IAPWS equation of heavy water (python3-iapws's class D2O)
// agrees with the older one to its stated uncertainties within the range
// of the older (up to 100 MPa), away from the critical region: a check of
// the reduced form's constants, not of digits.
TEST_F(HeavyWaterTest, PropertiesAgreeWithTheNewerFormulation) {
  D2O f;
  int compared = 0;
  for (const PropertyRow& r : PropertyRows()) {
    if (r.cp_2017 == 0.0L || r.p > f.PCorrMax) continue;
    if (std::fabs(r.T - f.TCC) < 0.05L * f.TCC) continue;
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(r.T)
                                      << " rho " << static_cast<double>(r.rho));
    EXPECT_TRUE(Near(r.p, r.p_2017, 0.01L));
    EXPECT_TRUE(Near(r.cp, r.cp_2017, 0.015L));
    EXPECT_TRUE(Near(r.w, r.w_2017, 0.01L));
    ++compared;
  }
  EXPECT_EQ(compared, 9);
}

// Row 1 enters with (tau - tau_c)/(tau - 1/T_1) = 1: the residual part is
// smooth through tau_c = 1/T_1, where the printed form divides 0 by 0.
TEST_F(HeavyWaterTest, ResidualPartHasNoSingularPointAtTauC) {
  D2O f;
  const Real tau_c = 0.999961171507710356L;
  for (Real delta : {0.1L, 1.0L, 2.5L}) {
    SCOPED_TRACE(static_cast<double>(delta));
    for (Real tau : {tau_c, 1.0L / 1.00003883L}) {
      const Real at = f.phi_res(tau, delta);
      ASSERT_TRUE(std::isfinite(at));
      const Real h = 1E-7L;
      const Real mid = (f.phi_res(tau - h, delta) + f.phi_res(tau + h, delta)) / 2;
      // Curvature alone: phir_tt h^2 / 2.
      EXPECT_NEAR(at, mid, 1E-12L * (1.0L + std::fabs(at)));
      EXPECT_TRUE(std::isfinite(f.dPhi_res_tau(tau, delta)));
      EXPECT_TRUE(std::isfinite(f.dPhi_res_tau_tau(tau, delta)));
    }
  }
}

// PSat is PCC at and above TCC (theta <= 0); both unrefined ancillaries
// give 1/VCC = 358 kg/m3 at TCC.
TEST_F(HeavyWaterTest, AncillariesAtTheCriticalTemperature) {
  D2O f;
  for (Real T : {f.TCC, f.TCC + 1E-6L, f.TCC + 50.0L, 800.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    EXPECT_EQ(f.PSat(T, 0.0L), f.PCC);
    EXPECT_EQ(f.PSat(T, 1.0L), f.PCC);
  }
  EXPECT_LT(f.PSat(f.TCC - 0.01L, 0.0L), f.PCC);
  EXPECT_NEAR(f.rho_f(f.TCC), 358.0L, 1E-15L * 358.0L);
  EXPECT_NEAR(f.rho_g(f.TCC), 358.0L, 1E-15L * 358.0L);
  EXPECT_FALSE(HasError());
}

// At T-bar = rho-bar = 1 every power of (1/T-bar - 1) and (rho-bar - 1)
// but the zeroth vanishes; eta0 is eta* over the sum of the a_i.
TEST_F(HeavyWaterTest, ViscosityAtTheReducingPoint) {
  EXPECT_EQ(D2O::ViscositySum(1.0L, 1.0L), 0.4864192L);
  EXPECT_NEAR(D2O::DiluteViscosity(1.0L),
              5.52651E-5L / (1.0L + 0.940695L + 0.578377L - 0.202044L),
              1E-18L * 5.52651E-5L);
  EXPECT_NEAR(D2O::ViscosityAt(1.0L, 1.0L),
              D2O::DiluteViscosity(1.0L) * std::exp(0.4864192L),
              1E-18L);
}

// tau' = T-bar / (|T-bar - 1.1| + 1.1): 1 from T-bar = 1.1 up, T-bar /
// (2.2 - T-bar) below.
TEST_F(HeavyWaterTest, ConductivitySwitchingTemperature) {
  const struct {
    Real T_bar, tau;
  } cases[] = {{1.1L, 1.0L},          {1.25L, 1.0L},       {2.0L, 1.0L},
               {3.5L, 1.0L},          {1.0L, 1.0L / 1.2L}, {0.5L, 0.5L / 1.7L},
               {1.05L, 1.05L / 1.15L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T_bar));
    EXPECT_NEAR(D2O::SwitchingTau(c.T_bar), c.tau, 1E-18L);
  }
}

// The release's correlations at given T and rho against python3-iapws
// (HeavyWaterTransport.csv). The release reduces T by 643.847 K, the
// fluid by its TCC of 643.85 K: at the same reduced temperature they agree
// to the last digits of the file; at the same T the 5e-6 in T-bar moves
// the viscosity by up to 5e-5 relative (the cold liquid) and the
// conductivity by up to 1.5e-4 (its enhancement near the critical point).
TEST_F(HeavyWaterTest, TransportMatchesTheReleaseCorrelations) {
  D2O f;
  int rows = 0;
  for (const auto& r :
       fluid_checks::CsvRows("HeavyWaterTransport.csv", "T,")) {
    ASSERT_EQ(r.size(), 6u);
    const Real T_bar = Number(r[0]) / f.TCC, rho_bar = Number(r[1]) * f.VCC;
    SCOPED_TRACE(r[0] + " K, " + r[1] + " kg/m3");
    const Real mu = D2O::ViscosityAt(T_bar, rho_bar);
    const Real k = D2O::ConductivityAt(T_bar, rho_bar);
    // Twelve digits in the file.
    EXPECT_TRUE(Near(mu, Number(r[4]), 1E-11L));
    EXPECT_TRUE(Near(k, Number(r[5]), 1E-11L));
    const bool critical = std::fabs(T_bar - 1.0L) < 0.02L;
    EXPECT_TRUE(Near(mu, Number(r[2]), 6E-5L));
    EXPECT_TRUE(Near(k, Number(r[3]), critical ? 2E-4L : 3E-5L));
    ++rows;
  }
  EXPECT_EQ(rows, 13);
}

// Through the engine: the liquid at 298.15 K and 101.325 kPa, and a
// vapour and a dense supercritical state at T and v, against the same
// correlations at the solved density.
TEST_F(HeavyWaterTest, TransportCallsGiveTheCorrelationsAtTheSolvedState) {
  const Real states[][2] = {{298.15L, 1.0L / 1104.5015967488598L},
                            {700.0L, 1.0L / 50.0L}, {800.0L, 1.0L / 800.0L}};
  for (const auto& s : states) {
    SCOPED_TRACE(static_cast<double>(s[0]));
    D2O f;
    const Real T_bar = s[0] / f.TCC, rho_bar = f.VCC / s[1];
    EXPECT_TRUE(Near(Call(f, &PropertyObject::Viscosity, {kInT, kInV},
                          {s[0], s[1]}),
                     D2O::ViscosityAt(T_bar, rho_bar), 1E-15L));
    EXPECT_TRUE(Near(Call(f, &PropertyObject::Conductivity, {kInT, kInV},
                          {s[0], s[1]}),
                     D2O::ConductivityAt(T_bar, rho_bar), 1E-15L));
    EXPECT_FALSE(HasError());
  }
}

// Saturated ends are single phase; x = 0.5 is error 214 naming the
// property, with its help context, and never error 215.
TEST_F(HeavyWaterTest, TwoPhaseStatesAreRefused) {
  const Real T = 500.0L;
  const struct {
    const char* name;
    Op op;
    std::int32_t help;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity, 144},
             {"Conductivity", &PropertyObject::Conductivity, 130}};
  for (const auto& o : ops) {
    SCOPED_TRACE(o.name);
    D2O f;
    const Real liquid = Call(f, o.op, {kInT, kInX}, {T, 0.0L});
    const Real vapour = Call(f, o.op, {kInT, kInX}, {T, 1.0L});
    EXPECT_GT(liquid, 2.0L * vapour);
    EXPECT_GT(vapour, 0.0L);
    EXPECT_FALSE(HasError());
    // The saturated liquid at the equation's saturated density.
    const Real v = Call(f, &PropertyObject::Volume, {kInT, kInX}, {T, 0.0L});
    EXPECT_TRUE(Near(Call(f, o.op, {kInT, kInX}, {T, 0.0L}),
                     Call(f, o.op, {kInT, kInV}, {T, v}), 1E-9L));
    ClearError();
    G().NextHelpContext = 0;
    EXPECT_EQ(Call(f, o.op, {kInT, kInX}, {T, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], o.name);
    EXPECT_EQ(ErrorState().MessageArgs[1], "0.5");
    EXPECT_EQ(G().NextHelpContext, o.help);
    ClearError();
  }
}

// The molar basis states v per kmol; the correlations take the same mass
// density either way.
TEST_F(HeavyWaterTest, MassAndMolarBasesAgree) {
  const Real states[][2] = {{300.0L, 101.325L}, {600.0L, 1000.0L},
                            {700.0L, 30000.0L}};
  const Op ops[] = {&PropertyObject::Viscosity, &PropertyObject::Conductivity};
  for (const auto& s : states)
    for (Op op : ops) {
      SCOPED_TRACE(static_cast<double>(s[0]));
      D2O mass_fluid;
      UseKelvinKJ(Mass);
      const Real mass = Call(mass_fluid, op, {kInT, kInP}, {s[0], s[1]});
      D2O molar_fluid;
      UseKelvinKJ(Molar);
      const Real molar = Call(molar_fluid, op, {kInT, kInP}, {s[0], s[1]});
      EXPECT_GT(mass, 0.0L);
      EXPECT_NEAR(molar, mass, 1E-12L * mass);
      EXPECT_FALSE(HasError());
    }
}

// Its constants through the engine: water's Lennard-Jones diameter of
// 2.641 A (it was written in nm, 0.2641, and came out as 2.641e-11 m),
// the dipole moment and the enthalpy of fusion per kg.
TEST_F(HeavyWaterTest, Constants) {
  auto o = CreatePropertyObject(161);
  ASSERT_NE(o, nullptr);
  auto& f = dynamic_cast<D2O&>(*o);
  EXPECT_EQ(f.ID, 161);
  EXPECT_NEAR(f.LJ_sigma(), 2.641E-10L, 1E-24L);
  EXPECT_EQ(f.LJ_ek(), 809.1L);
  EXPECT_EQ(f.diPoleF(), 1.88L);
  SetPropertyConversion(true);
  EXPECT_NEAR(f.enthalpyoffusion(), 6339.0L / 20.027508L, 1E-12L);
  SetPropertyConversion(false);
  EXPECT_NEAR(f.VCC * 358.0L, 1.0L, 1E-18L);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv
