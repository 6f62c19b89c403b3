// RefrigerantsTest.cpp - the refrigerant classes R134a, R22, R32, R152a,
// R23, R123, R125 and R124: exact Helmholtz derivatives and ancillaries
// against the equations themselves for the five without outside check
// states, the published verification table of R22, the critical point of
// the R22 and R152a equations, the ancillaries' special cases, and the
// fluids' own transport operations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "FluidChecks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/fluids/Refrigerants.h"
#include "properties/helmholtz/fluids/RefrigerantsOwnTransport.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kHelpViscosity = 144;

class RefrigerantsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

// ------------------------------------------------ the equations themselves

struct EquationCase {
  const char* name;
  std::int32_t substance_no;
  // Where the vapour pressure or vapour density ancillary is coarser than
  // the defaults below (relative).
  Real ancillary_tol = 0.0L;
};

void PrintTo(const EquationCase& c, std::ostream* os) { *os << c.name; }

// R134a, R32 and R124 pass the same checks in FluidChecksTest with the
// outside check states.
const EquationCase kOwnChecked[] = {
    {"R22", 57},         {"R152a", 58},     {"R23", 49},
    {"R123", 17},        {"R125", 73},      {"R1233zd_E", 159},
    // R1234ze(E)'s unrefined vapour density is 4.4 % high at 0.95 TCC.
    {"R227ea", 93},
    {"R1234ze_E", 109, 0.045L},
    {"R1243zf", 165},
};

class RefrigerantEquation
    : public PropertyTest,
      public ::testing::WithParamInterface<EquationCase> {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    object_ = CreatePropertyObject(GetParam().substance_no);
    ASSERT_NE(object_, nullptr);
    fluid_ = dynamic_cast<GenEOS*>(object_.get());
    ASSERT_NE(fluid_, nullptr);
  }
  std::unique_ptr<PropertyObject> object_;
  GenEOS* fluid_ = nullptr;
};

TEST_P(RefrigerantEquation, ExactDerivativesAgreeWithRichardsonDifferences) {
  GenEOS& f = *fluid_;
  for (Real tau : {0.6L, 1.0L, 1.3L, f.TCC / f.TCorrMin}) {
    for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 3.2L}) {
      SCOPED_TRACE(::testing::Message() << "tau " << static_cast<double>(tau)
                                        << " delta "
                                        << static_cast<double>(delta));
      fluid_checks::ExpectExactDerivatives(f, tau, delta);
    }
  }
}

// The ancillaries against the phase equilibrium of the fluid's own
// equation at 0.6 (or the lowest temperature), 0.8 and 0.95 TCC. R152a's
// vapour density is the unrefined ancillary: 0.5 % of the equation's.
TEST_P(RefrigerantEquation, AncillariesMatchTheEquationsPhaseEquilibrium) {
  GenEOS& f = *fluid_;
  const Real tr[] = {0.6L, 0.8L, 0.95L};
  const Real tol[] = {0.005L, 0.005L, 0.02L};
  for (int i = 0; i < 3; ++i) {
    const Real T = std::max(tr[i] * f.TCC, f.TCorrMin);
    const Real t = std::max(tol[i], GetParam().ancillary_tol);
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(T));
    const Real rho_f = f.rho_f(T);
    const Real rho_g = f.rho_g(T);
    const fluid_checks::Equilibrium eq =
        fluid_checks::SolveEquilibrium(f, T, rho_f, rho_g);
    ASSERT_TRUE(eq.converged);
    ASSERT_GT(eq.rho_l, 1.5L * eq.rho_v);
    EXPECT_TRUE(Near(f.PSat(T, 0.0L), eq.p, t));
    EXPECT_TRUE(Near(rho_f, eq.rho_l, tol[i]));
    EXPECT_TRUE(Near(rho_g, eq.rho_v, t));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refrigerants, RefrigerantEquation, ::testing::ValuesIn(kOwnChecked),
    [](const ::testing::TestParamInfo<EquationCase>& info) {
      return std::string(info.param.name);
    });

// ------------------------------------------------------------------- R22

// Wagner, Marx and Pruss, Int. J. Refrig. 16 (1993) 373, Table 11: single
// phase at 1 MPa, evaluated with the paper's gas constant.
struct R22Point {
  Real T;  // [K]
  Real rho, cv, cp, w;  // [kg/m3], [kJ/kg-K], [m/s]
};
constexpr R22Point kR22Table[] = {
    {273.15L, 1283.58841L, 0.67801L, 1.17239L, 665.35405L},
    {323.15L, 36.58815L, 0.62447L, 0.79727L, 173.92097L},
};
constexpr Real kR22PaperR = 0.09615596L;  // [kJ/kg-K]
constexpr Real kR22PaperP = 1000.0L;      // [kPa]

TEST_F(RefrigerantsTest, R22ReproducesThePapersVerificationTable) {
  R22_ha f;
  for (const R22Point& pt : kR22Table) {
    SCOPED_TRACE(static_cast<double>(pt.T));
    const Real tau = f.TCC / pt.T;
    // Density of 1 MPa by Newton's method from 1 % off.
    Real delta = 0.99L * pt.rho * f.VCC;
    for (int i = 0; i < 50; ++i) {
      const Real phi_d = f.dPhi_res_delta(tau, delta);
      const Real p = delta / f.VCC * kR22PaperR * pt.T * (1.0L + delta * phi_d);
      const Real dp = kR22PaperR * pt.T / f.VCC *
                      (1.0L + 2.0L * delta * phi_d +
                       delta * delta * f.dPhi_res_delta_delta(tau, delta));
      delta -= (p - kR22PaperP) / dp;
    }
    const Real phi_d = f.dPhi_res_delta(tau, delta);
    const Real A = 1.0L + delta * phi_d -
                   delta * tau * f.dPhi_res_delta_tau(tau, delta);
    const Real B = 1.0L + 2.0L * delta * phi_d +
                   delta * delta * f.dPhi_res_delta_delta(tau, delta);
    const Real C = tau * tau * (f.dPhi_id_tau_tau(tau, delta) +
                                f.dPhi_res_tau_tau(tau, delta));
    const Real cv = -kR22PaperR * C;
    const Real cp = cv + kR22PaperR * A * A / B;
    const Real w = std::sqrt(1000.0L * kR22PaperR * pt.T * (B - A * A / C));
    // Every printed digit: half a unit of the fifth decimal.
    EXPECT_NEAR(delta / f.VCC, pt.rho, 5E-6L);
    EXPECT_NEAR(cv, pt.cv, 5E-6L);
    EXPECT_NEAR(cp, pt.cp, 5E-6L);
    EXPECT_NEAR(w, pt.w, 5E-6L);
  }
}

// Through the engine with the class's own gas constant (8.31451/86.4686,
// 3.7e-6 below the paper's): the same states within 1.5e-5.
TEST_F(RefrigerantsTest, R22EngineGivesThePapersStates) {
  auto o = CreatePropertyObject(57);
  ASSERT_NE(o, nullptr);
  for (const R22Point& pt : kR22Table) {
    SCOPED_TRACE(static_cast<double>(pt.T));
    const Real v = Call(*o, &PropertyObject::Volume, {kInT, kInP},
                        {pt.T, kR22PaperP});
    constexpr Real kTol = 1.5E-5L;
    EXPECT_TRUE(Near(1.0L / v, pt.rho, kTol));
    EXPECT_TRUE(Near(Call(*o, &PropertyObject::SpecHeat, {kInT, kInP},
                          {pt.T, kR22PaperP}),
                     pt.cp, kTol));
    EXPECT_TRUE(Near(Call(*o, &PropertyObject::CVF, {kInT, kInP},
                          {pt.T, kR22PaperP}),
                     pt.cv, kTol));
    EXPECT_TRUE(Near(Call(*o, &PropertyObject::SoundSpeed, {kInT, kInP},
                          {pt.T, kR22PaperP}),
                     pt.w, kTol));
    EXPECT_FALSE(HasError());
  }
}

// Both equations were fitted with the critical conditions dp/drho =
// d2p/drho2 = 0 at tau = delta = 1, which a wrong coefficient breaks.
TEST_F(RefrigerantsTest, R22AndR152aMeetTheCriticalConditions) {
  R22_ha r22;
  R152a r152a;
  for (GenEOS* f : {static_cast<GenEOS*>(&r22), static_cast<GenEOS*>(&r152a)}) {
    SCOPED_TRACE(f->ID);
    // Reduced pressure delta + delta^2 phir_d and its delta derivatives.
    const auto dp = [&](Real d) {
      return 1.0L + 2.0L * d * f->dPhi_res_delta(1.0L, d) +
             d * d * f->dPhi_res_delta_delta(1.0L, d);
    };
    EXPECT_LT(std::fabs(dp(1.0L)), 1E-6L);
    EXPECT_LT(std::fabs(fluid_checks::Richardson(dp, 1.0L, 1E-4L)), 1E-5L);
  }
}

// ----------------------------------------------------------------- R134a

TEST_F(RefrigerantsTest, R134aAncillariesAtTheirCriticalTemperature) {
  R134a f;
  EXPECT_EQ(f.PSat(374.18L, 0.0L), f.PCC);
  // |1 - T/374.18|: the same factor 0.01 K either side.
  EXPECT_TRUE(Near(f.VapourDensityStart(374.19L),
                   f.VapourDensityStart(374.17L), 1E-15L));
  EXPECT_LT(f.VapourDensityStart(374.19L), 516.86L);
  EXPECT_EQ(f.VapourDensityStart(374.18L), 516.86L);
  EXPECT_FALSE(HasError());
}

// The R134a entry's default reference: saturated liquid at 233.15 K.
TEST_F(RefrigerantsTest, R134aDefaultReferenceState) {
  auto o = CreatePropertyObject(47);
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInT, kInX},
                   {233.15L, 0.0L}),
              0.0L, 1E-9L);
  EXPECT_NEAR(Call(*o, &PropertyObject::Entropy, {kInT, kInX},
                   {233.15L, 0.0L}),
              0.0L, 1E-12L);
  EXPECT_FALSE(HasError());
}

// Huber, Laesecke and Perkins (2003) at given T and density
// (data/R134aViscosity.csv): the correlation's simplified residual term
// (no initial-density term of its own) stays within 2 %.
TEST_F(RefrigerantsTest, R134aViscosityFollowsHuberEtAl) {
  R134a f;
  const auto rows = fluid_checks::CsvRows("R134aViscosity.csv", "T,");
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& r : rows) {
    const Real T = fluid_checks::Number(r[0]);
    const Real rho = fluid_checks::Number(r[1]);
    SCOPED_TRACE(::testing::Message() << static_cast<double>(T) << " K "
                                      << static_cast<double>(rho));
    EXPECT_TRUE(Near(f.ViscosityAt(T, rho) * 1E6L,
                     fluid_checks::Number(r[2]), 0.02L));
  }
  EXPECT_FALSE(HasError());
}

TEST_F(RefrigerantsTest, R134aViscosityOfSaturatedStates) {
  R134a f;
  // 200 K: rho/511.9 about 2.95, still a value.
  const Real liquid =
      Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {200.0L, 0.0L});
  EXPECT_FALSE(HasError());
  EXPECT_TRUE(Near(liquid, 864.7E-6L, 0.02L));
  const Real vapour =
      Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {260.0L, 1.0L});
  EXPECT_FALSE(HasError());
  EXPECT_GT(vapour, 5E-6L);
  EXPECT_LT(vapour, 15E-6L);
  // Two-phase.
  EXPECT_EQ(Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {260.0L, 0.5L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
  EXPECT_EQ(ErrorState().MessageArgs[0], "Viscosity");
  EXPECT_EQ(G().NextHelpContext, kHelpViscosity);
}

TEST_F(RefrigerantsTest, R134aViscosityBeyondItsDensityLimit) {
  R134a f;
  // 180 K: rho/511.9 about 3.06.
  EXPECT_EQ(Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {180.0L, 0.0L}),
            kNoProperty);
  ASSERT_TRUE(IsError(kErrFreeText));
  const std::string& text = ErrorState().ErrorText;
  const std::string head =
      "The R134a viscosity correlation is valid for critical densities "
      "between 0 and 2.97. The critical density for this state is ";
  ASSERT_EQ(text.rfind(head, 0), 0u) << text;
  const Real rho_r = fluid_checks::Number(text.substr(head.size()));
  EXPECT_GT(rho_r, 3.0L);
  EXPECT_LT(rho_r, 3.1L);
  // The correlation's own test, the same in both directions.
  ClearError();
  EXPECT_EQ(f.ViscosityAt(300.0L, -1.0L), kNoProperty);
  EXPECT_TRUE(IsError(kErrFreeText));
}

// ------------------------------------------------------ R32, R152a, R124

TEST_F(RefrigerantsTest, R32VapourStartSwitchesAt220K) {
  R32 f;
  const Real ideal_220 = f.PSat(220.0L, 0.0L) * f.MW / (8.314471L * 220.0L);
  EXPECT_EQ(f.VapourDensityStart(220.0L), ideal_220);
  const Real T = 220.001L;
  const Real ideal = f.PSat(T, 0.0L) * f.MW / (8.314471L * T);
  const Real start = f.VapourDensityStart(T);
  EXPECT_NE(start, ideal);
  // Both starts lie near the equation's saturated vapour.
  const Real rho_g = f.rho_g(T);
  EXPECT_TRUE(Near(start, rho_g, 0.01L));
  EXPECT_TRUE(Near(ideal, rho_g, 0.05L));
}

// The saturated vapour of R152a is the equation's, not its unrefined
// ancillary (0.06 % off at 300 K).
TEST_F(RefrigerantsTest, R152aSaturatedVapourIsTheEquations) {
  R152a f;
  const Real T = 300.0L;
  const fluid_checks::Equilibrium eq =
      fluid_checks::SolveEquilibrium(f, T, f.rho_f(T), f.rho_g(T));
  ASSERT_TRUE(eq.converged);
  EXPECT_FALSE(Near(f.rho_g(T), eq.rho_v, 1E-4L));
  const Real v =
      Call(f, &PropertyObject::Volume, {kInT, kInX}, {T, 1.0L});
  EXPECT_TRUE(Near(1.0L / v, eq.rho_v, 1E-12L));
  EXPECT_FALSE(HasError());
}

TEST_F(RefrigerantsTest, R124AtItsCriticalTemperature) {
  R124 f;
  EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
  EXPECT_EQ(f.LiquidDensityStart(f.TCC), 1.0L / f.VCC);
  EXPECT_EQ(f.VapourDensityStart(f.TCC), 1.0L / f.VCC);
  EXPECT_FALSE(HasError());
}

TEST_F(RefrigerantsTest, R124HasNoEnthalpyOfFusion) {
  auto o = CreatePropertyObject(86);
  ASSERT_NE(o, nullptr);
  o->enthalpyoffusion();
  EXPECT_TRUE(IsError(kErrPropertyData));
}

// ----------------------------------------------------- R23, R123, R125

// Younglove and McLinden's R123 equation in the outside file's form
// (data/R123Densities.csv): the class's form of the same equation gives
// the densities within 0.06 % (0.003 % in the liquid).
TEST_F(RefrigerantsTest, R123DensitiesFollowYoungloveAndMcLinden) {
  auto o = CreatePropertyObject(17);
  ASSERT_NE(o, nullptr);
  const auto rows = fluid_checks::CsvRows("R123Densities.csv", "T,");
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& r : rows) {
    const Real T = fluid_checks::Number(r[0]);
    const Real P = fluid_checks::Number(r[1]);
    const Real rho = fluid_checks::Number(r[2]);
    SCOPED_TRACE(::testing::Message() << static_cast<double>(T) << " K "
                                      << static_cast<double>(P) << " kPa");
    const Real v = Call(*o, &PropertyObject::Volume, {kInT, kInP}, {T, P});
    EXPECT_TRUE(Near(1.0L / v, rho, rho > 1000.0L ? 3E-5L : 6E-4L));
  }
  EXPECT_FALSE(HasError());
}

// R23's ideal part integrates its own cp0 polynomial: within 1 % of NASA
// Glenn (CHF3) over the equation's range.
TEST_F(RefrigerantsTest, R23IdealGasHeatCapacityMatchesNasaGlenn) {
  R23 f;
  const fluid_checks::NasaCp nasa = fluid_checks::NasaCpOf("R23");
  const Real t_low = std::max(nasa.t_low, f.TCorrMin);
  for (int k = 0; k <= 10; ++k) {
    const Real T = t_low + (f.TCorrMax - t_low) * k / 10.0L;
    const Real tau = f.TCC / T;
    const Real cp0 = 1.0L - tau * tau * f.dPhi_id_tau_tau(tau, 1.0L);
    EXPECT_TRUE(Near(cp0, nasa.At(T), 0.01L)) << static_cast<double>(T);
  }
}

// Above TCC theta is held at 1e-6: ln(P/PCC) = (TCC/T) S(1e-6).
TEST_F(RefrigerantsTest, R23VapourPressureAtAndAboveTheCriticalPoint) {
  R23 f;
  const Real T_floor = f.TCC * (1.0L - 1E-6L);
  const Real S = std::log(f.PSat(T_floor, 0.0L) / f.PCC) * T_floor / f.TCC;
  EXPECT_TRUE(Near(f.PSat(f.TCC, 0.0L), f.PCC * std::exp(S), 1E-15L));
  EXPECT_TRUE(
      Near(f.PSat(310.0L, 0.0L), f.PCC * std::exp(f.TCC / 310.0L * S), 1E-15L));
  EXPECT_LT(f.PSat(f.TCC, 0.0L), f.PCC);
  EXPECT_GT(f.PSat(f.TCC, 0.0L), 0.9999L * f.PCC);
}

using Op = Real (PropertyObject::*)(const PropInfoItems&);
struct TransportCase {
  const char* name;
  Op op;
  const char* warning_tail;
};
const TransportCase kTransport[] = {
    {"Viscosity", &PropertyObject::Viscosity, " for the viscosity of R123"},
    {"Conductivity", &PropertyObject::Conductivity,
     " for the thermal conductivity of R123"},
};

TEST_F(RefrigerantsTest, R123TransportWarnsOutside253To425K) {
  R123 f;
  G().FormatInfo.ShowWarnings = true;
  for (const TransportCase& c : kTransport) {
    SCOPED_TRACE(c.name);
    for (Real T : {253.0L, 425.0L}) {
      G().WarningList.clear();
      EXPECT_GT(Call(f, c.op, {kInT, kInP}, {T, 5000.0L}), 0.0L);
      EXPECT_TRUE(G().WarningList.empty()) << static_cast<double>(T);
    }
    for (Real T : {252.9L, 425.1L}) {
      G().WarningList.clear();
      EXPECT_GT(Call(f, c.op, {kInT, kInP}, {T, 5000.0L}), 0.0L);
      EXPECT_FALSE(HasError());
      ASSERT_EQ(G().WarningList.size(), 1u);
      const std::string& text = G().WarningList[0];
      EXPECT_NE(text.find(c.warning_tail), std::string::npos) << text;
      EXPECT_NE(text.find("253 K <= T <= 425 K"), std::string::npos) << text;
      EXPECT_NE(text.find(FormatValue(DecForm{DecStyle::Auto, 3}, T) + " K"),
                std::string::npos)
          << text;
    }
  }
}

TEST_F(RefrigerantsTest, R125TransportRefusesTwoPhasePendingErrorsAndChecking) {
  R125 f;
  for (const TransportCase& c : kTransport) {
    SCOPED_TRACE(c.name);
    ClearError();
    EXPECT_EQ(Call(f, c.op, {kInT, kInX}, {300.0L, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], c.name);
    // A pending error: nothing is solved, the error stays.
    SetError(kErrPropertyData, "pending");
    HelmholtzRecords().StateCache[kInT] = 12345.0L;
    EXPECT_EQ(Call(f, c.op, {kInT, kInP}, {300.0L, 50.0L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrPropertyData));
    EXPECT_EQ(HelmholtzRecords().StateCache[kInT], 12345.0L);
    // Checking mode: nothing, not even an error.
    ClearError();
    f.Checking = true;
    EXPECT_EQ(Call(f, c.op, {kInT, kInP}, {300.0L, 100.0L}), kNoProperty);
    EXPECT_FALSE(HasError());
    f.Checking = false;
  }
}

// The three correlations on both bases at 300 K: dilute gas at 50 kPa
// and dense fluid (R23 above its critical temperature) at 10 MPa.
TEST_F(RefrigerantsTest, OwnTransportIsTheSameOnBothBases) {
  for (std::int32_t no : {49, 17, 73}) {
    auto o = CreatePropertyObject(no);
    ASSERT_NE(o, nullptr);
    for (const TransportCase& c : kTransport) {
      SCOPED_TRACE(::testing::Message() << no << " " << c.name);
      UseKelvinKJ(Mass);
      const Real gas = Call(*o, c.op, {kInT, kInP}, {300.0L, 50.0L});
      const Real dense = Call(*o, c.op, {kInT, kInP}, {300.0L, 10000.0L});
      UseKelvinKJ(Molar);
      EXPECT_TRUE(Near(Call(*o, c.op, {kInT, kInP}, {300.0L, 50.0L}), gas,
                       1E-12L));
      EXPECT_TRUE(Near(Call(*o, c.op, {kInT, kInP}, {300.0L, 10000.0L}),
                       dense, 1E-12L));
      EXPECT_FALSE(HasError());
      EXPECT_GT(gas, 0.0L);
      EXPECT_GT(dense, 3.0L * gas) << static_cast<double>(gas) << " " << static_cast<double>(dense);
    }
  }
}

}  // namespace
}  // namespace kyv
