// NobleGasesTest.cpp - neon, xenon, krypton and fluorine beyond the checks
// every fluid passes (FluidChecksTest): neon's table against its printed
// coefficients and against the checks that came with its coefficients
// (shared/data/helmholtz-extra/neon.json: the equation evaluated by its
// source), the ancillaries at and above the critical temperature, and
// fluorine's vapour-only transport.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"
#include "properties/helmholtz/fluids/NobleGases.h"

namespace kyv {
#include "properties/helmholtz/fluids/NeonTerms.inc"

namespace KYV_TEST_UID {

class NobleGasesTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

// Katti et al.'s exponents and the coefficients printed with them.
TEST_F(NobleGasesTest, NeonTableHoldsThePrintedTerms) {
  constexpr std::array<Real, 29> t{
      0.5L, 0.75L, 3.5L,  0.5L,  0.75L, 1.0L, 1.5L, 2.5L, 0.25L, 0.5L,
      2.5L, 1.0L,  3.0L,  4.0L,  5.0L,  1.0L, 5.0L, 6.0L, 4.0L,  1.0L,
      5.0L, 8.0L,  12.0L, 32.0L, 10.0L, 6.0L, 7.0L, 8.0L, 9.0L};
  constexpr std::array<int, 29> d{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4,
                                  6, 6, 6, 1, 2, 2, 2, 2, 2, 4, 8, 8, 8, 8};
  constexpr std::array<int, 29> c{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 3, 2, 2, 4, 6, 6, 2, 2, 2, 2, 2};
  for (std::size_t k = 0; k < kNeonTerms.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(kNeonTerms[k].t.t, t[k]);
    EXPECT_EQ(kNeonTerms[k].d, d[k]);
    EXPECT_EQ(kNeonTerms[k].l, c[k]);
    EXPECT_EQ(kNeonTerms[k].g, 1.0L);
  }
  const struct {
    int term;
    Real n;
  } printed[] = {{1, 3.532653449L},
                 {2, -4.513954384L},
                 {18, -3.794403616E-4L},
                 {19, 0.04652799333L},
                 {29, 0.006034022431L}};
  for (const auto& p : printed)
    EXPECT_EQ(kNeonTerms[p.term - 1].n, p.n) << p.term;
}

// The equation's own critical pressure: 2678.645 kPa.
TEST_F(NobleGasesTest, NeonPressureAtTheReducingPoint) {
  NEON f;
  const Real p =
      f.R / f.MW * f.TCC / f.VCC * (1.0L + f.dPhi_res_delta(1.0L, 1.0L));
  EXPECT_NEAR(p, 2678.645L, 1E-6L * 2678.645L);
}

// Densities at (T, P) through the engine, to the printed digits.
TEST_F(NobleGasesTest, NeonDensitiesAtTemperatureAndPressure) {
  NEON f;
  const struct {
    Real T, p, rho;  // [K], [kPa], [kg/m3]
  } cases[] = {{30.0L, 100.0L, 8.4069L},      {50.0L, 1000.0L, 53.4979L},
               {100.0L, 10000.0L, 244.4187L}, {300.0L, 100000.0L, 533.8856L},
               {30.0L, 5000.0L, 1186.7677L},  {40.0L, 20000.0L, 1124.9151L},
               {600.0L, 300000.0L, 683.4167L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    ClearError();
    EXPECT_NEAR(Call(f, &PropertyObject::Density, {kInT, kInP}, {c.T, c.p}),
                c.rho, 0.5E-4L);
    EXPECT_FALSE(HasError());
  }
}

// The equation's own phase equilibrium, to the printed digits.
TEST_F(NobleGasesTest, NeonVapourPressuresOfTheEquation) {
  NEON f;
  const struct {
    Real T, p;  // [K], [kPa]
  } cases[] = {{26.0L, 71.61114L}, {32.0L, 354.45926L}, {38.0L, 1076.97513L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    const fluid_checks::Equilibrium eq =
        fluid_checks::SolveEquilibrium(f, c.T, f.rho_f(c.T), f.rho_g(c.T));
    ASSERT_TRUE(eq.converged);
    EXPECT_NEAR(eq.p, c.p, 0.5E-5L);
  }
}

// Its liquid ancillary divides TCC - T by T: about 1205 kg/m3 at 27.1 K
// (by TCC it would be 1237).
TEST_F(NobleGasesTest, NeonLiquidDensityAncillary) {
  NEON f;
  EXPECT_NEAR(f.rho_f(27.1L), 1205.0L, 1.0L);
}

TEST_F(NobleGasesTest, NeonIdealPartTakesNoDensityAsTiny) {
  NEON f;
  EXPECT_EQ(f.Phi_id(1.2L, 0.0L), f.Phi_id(1.2L, 1E-6L));
  EXPECT_EQ(f.Phi_id(1.2L, -1.0L), f.Phi_id(1.2L, 1E-6L));
}

// Both on their substitutes: PSat is PCC from TCC on, the densities the
// critical one within 1e-5 K of TCC.
TEST_F(NobleGasesTest, XenonAndKryptonAtTheCriticalTemperature) {
  XENON xe;
  KRYPTON kr;
  for (GenEOS* f : {static_cast<GenEOS*>(&xe), static_cast<GenEOS*>(&kr)}) {
    SCOPED_TRACE(f->ID);
    const Real rho_c = 1.0L / f->VCC;
    for (Real dT : {-0.9E-5L, 0.0L, 0.9E-5L}) {
      EXPECT_EQ(f->rho_f(f->TCC + dT), rho_c);
      EXPECT_EQ(f->rho_g(f->TCC + dT), rho_c);
    }
    for (Real tr : {1.0L, 1.0001L, 1.2L, 2.0L})
      EXPECT_EQ(f->PSat(tr * f->TCC, 0.0L), f->PCC);
    // Just below, the two branches part.
    const Real T = f->TCC - 0.5L;
    EXPECT_GT(f->rho_f(T), rho_c);
    EXPECT_LT(f->rho_g(T), rho_c);
    EXPECT_LT(f->PSat(T, 0.0L), f->PCC);
  }
}

// Its surface tension holds from Tf (161.36 K) to TCC: a warning only
// outside.
TEST_F(NobleGasesTest, XenonSurfaceTensionRange) {
  XENON f;
  G().FormatInfo.ShowWarnings = true;
  const struct {
    Real T;
    std::size_t warnings;
  } cases[] = {{200.0L, 0}, {161.36L, 0}, {150.0L, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    G().WarningList.clear();
    ClearError();
    const Real sigma = Call(f, &PropertyObject::SurfaceTension, {kInT}, {c.T});
    EXPECT_GT(sigma, 0.0L);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(G().WarningList.size(), c.warnings);
  }
}

// Vapour only; the liquid and the saturated liquid refused with 215.
TEST_F(NobleGasesTest, FluorineViscosityOfVapourOnly) {
  Fluorine f;
  const struct {
    const char* name;
    std::int32_t in2;
    Real T, second;
    bool value;
  } cases[] = {
      {"saturated vapour", kInX, 100.0L, 1.0L, true},
      {"superheated vapour", kInP, 200.0L, 100.0L, true},
      {"compressed liquid", kInP, 100.0L, 10000.0L, false},
      {"saturated liquid", kInX, 100.0L, 0.0L, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const Real eta =
        Call(f, &PropertyObject::Viscosity, {kInT, c.in2}, {c.T, c.second});
    if (c.value) {
      // A gas's viscosity near 1e-5 Pa s.
      EXPECT_GT(eta, 5E-6L);
      EXPECT_LT(eta, 3E-5L);
      EXPECT_FALSE(HasError());
    } else {
      EXPECT_EQ(eta, kNoProperty);
      EXPECT_TRUE(IsError(kErrPropertyData));
      EXPECT_EQ(ErrorState().MessageArgs[0], "Liquid viscosity");
    }
  }
  ClearError();
  EXPECT_EQ(Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {100.0L, 0.5L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
}

// The vapour polynomial only for superheated vapour; 142 otherwise.
TEST_F(NobleGasesTest, FluorineConductivityOfSuperheatedVapourOnly) {
  Fluorine f;
  ClearError();
  const Real k =
      Call(f, &PropertyObject::Conductivity, {kInT, kInP}, {200.0L, 100.0L});
  EXPECT_NEAR(
      k, -0.0003162393L + 9.71888E-5L * 200.0L - 2.502347E-8L * 200.0L * 200.0L,
      1E-12L);
  EXPECT_FALSE(HasError());
  const struct {
    const char* name;
    std::int32_t in2;
    Real second;
  } refused[] = {{"saturated vapour", kInX, 1.0L},
                 {"compressed liquid", kInP, 10000.0L}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ClearError();
    EXPECT_EQ(Call(f, &PropertyObject::Conductivity, {kInT, c.in2},
                   {100.0L, c.second}),
              kNoProperty);
    EXPECT_TRUE(IsError(kErrDataNotAvailable));
    EXPECT_EQ(ErrorState().MessageArgs[0], "Conductivity");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
