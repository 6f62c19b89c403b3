// PropaneFamilyTest.cpp - propane, n-butane and isobutane: the object's
// arrays serving all three, exact derivatives, the vapour pressure at the
// critical point and at 0 K, which density ancillaries are refined, the
// ancillaries against the equations' own phase equilibrium, the equations
// against other reference equations of the same fluids, and the critical
// term of the conductivity.
#include "properties/helmholtz/fluids/PropaneFamily.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// A refined density meets the vapour pressure to Improve_rho's 0.1 %.
constexpr Real kRefinedTol = 0.001L;
// The ancillaries against the equation's phase equilibrium.
constexpr Real kSaturationTol = 0.005L;
// Two reference equations of one fluid agree to a few tenths of a percent
// in pressure at moderate densities.
constexpr Real kOtherEquationTol = 0.005L;
// The background terms change by some 1e-7 W/m-K over 2e-6 of rr.
constexpr Real kStepAcrossTol = 1E-6L;

struct FamilyCase {
  const char* name;
  const char* other;  // rows of another reference equation
  std::unique_ptr<Propane> (*make)();
  // D1 and D2 of the conductivity's critical term.
  Real D1;
  Real D2;
};

template <class F>
std::unique_ptr<Propane> Make() {
  return std::make_unique<F>();
}

const FamilyCase kFamily[] = {
    {"Propane", "propane_lemmon", Make<Propane>, 0.000366486L, -0.00221696L},
    {"n_butane", "n_butane_buecker", Make<n_butane>, 0.00044993L,
     0.0131751L},
    {"Isobutane", "isobutane_buecker", Make<Isobutane>, 0.000621767L,
     0.00782794L},
};

class PropaneFamilyTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  // The equation's pressure [kPa] at T [K] and rho [kg/m3].
  static Real Pressure(Propane& f, Real T, Real rho) {
    const Real delta = rho * f.VCC;
    return rho * f.R / f.MW * T *
           (1.0L + delta * f.dPhi_res_delta(f.TCC / T, delta));
  }
};

TEST_F(PropaneFamilyTest, ExactDerivativesAgreeWithRichardson) {
  for (const FamilyCase& c : kFamily) {
    auto f = c.make();
    for (Real tau : {0.6L, 1.0L, 1.4L, 2.5L}) {
      for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 3.0L}) {
        SCOPED_TRACE(::testing::Message()
                     << c.name << " tau " << static_cast<double>(tau)
                     << " delta " << static_cast<double>(delta));
        fluid_checks::ExpectExactDerivatives(*f, tau, delta);
      }
    }
  }
}

TEST_F(PropaneFamilyTest, VapourPressureAtTheCriticalPointAndAtZero) {
  for (const FamilyCase& c : kFamily) {
    SCOPED_TRACE(c.name);
    auto f = c.make();
    ClearError();
    EXPECT_EQ(f->PSat(f->TCC, 0.0L), f->PCC);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(f->PSat(0.0L, 0.0L), kNoProperty);
    EXPECT_TRUE(IsError(kErrDivisionByZero));
  }
}

// n-butane's liquid ancillary is returned as it is:
// 227.84 exp(1.378063 th^0.3 - 0.4003577 th^1.3 + 0.3561708 th^1.7); the
// other five densities are refined until the equation gives PSat.
TEST_F(PropaneFamilyTest, WhichDensitiesAreRefined) {
  n_butane butane;
  for (Real T : {200.0L, 300.0L, 400.0L}) {
    const Real th = 1.0L - T / butane.TCC;
    const Real ancillary =
        227.84L * std::exp(1.378063L * std::pow(th, 0.3L) -
                           0.4003577L * std::pow(th, 1.3L) +
                           0.3561708L * std::pow(th, 1.7L));
    EXPECT_NEAR(butane.rho_f(T), ancillary, 1E-12L * ancillary);
  }
  for (const FamilyCase& c : kFamily) {
    auto f = c.make();
    const bool liquid_refined = std::string(c.name) != "n_butane";
    for (Real Tr : {0.55L, 0.75L, 0.9L}) {
      SCOPED_TRACE(::testing::Message() << c.name << " Tr "
                                        << static_cast<double>(Tr));
      const Real T = Tr * f->TCC;
      const Real psat = f->PSat(T, 0.0L);
      EXPECT_NEAR(Pressure(*f, T, f->rho_g(T)), psat, kRefinedTol * psat);
      if (liquid_refined) {
        EXPECT_NEAR(Pressure(*f, T, f->rho_f(T)), psat, kRefinedTol * psat);
      }
    }
  }
}

TEST_F(PropaneFamilyTest, AncillariesMatchThePhaseEquilibrium) {
  for (const FamilyCase& c : kFamily) {
    auto f = c.make();
    for (Real Tr : {0.6L, 0.8L}) {
      SCOPED_TRACE(::testing::Message() << c.name << " Tr "
                                        << static_cast<double>(Tr));
      const Real T = Tr * f->TCC;
      const fluid_checks::Equilibrium eq =
          fluid_checks::SolveEquilibrium(*f, T, f->rho_f(T), f->rho_g(T));
      ASSERT_TRUE(eq.converged);
      EXPECT_NEAR(f->PSat(T, 0.0L), eq.p, kSaturationTol * eq.p);
      EXPECT_NEAR(f->rho_f(T), eq.rho_l, kSaturationTol * eq.rho_l);
      EXPECT_NEAR(f->rho_g(T), eq.rho_v, kSaturationTol * eq.rho_v);
    }
  }
}

// The outside files hold other reference equations of these fluids
// (Lemmon et al. 2009, Buecker and Wagner 2006): the pressure of their
// check state at its T and rho.
TEST_F(PropaneFamilyTest, AgreesWithOtherReferenceEquations) {
  for (const FamilyCase& c : kFamily) {
    SCOPED_TRACE(c.name);
    auto f = c.make();
    const fluid_checks::StateRow r =
        fluid_checks::StateOf(c.other, "hs_anchor");
    EXPECT_NEAR(Pressure(*f, r.T, r.rho), r.p, kOtherEquationTol * r.p);
  }
}

// Below the critical density there is no critical term; from it on the
// term D1 / (|Tr - 1| + D2) adds at once (the states 1e-6 either side of
// 1/VCC, beyond the engine's cache tolerance).
TEST_F(PropaneFamilyTest, ConductivityCriticalTermFromTheCriticalDensity) {
  for (const FamilyCase& c : kFamily) {
    SCOPED_TRACE(c.name);
    auto f = c.make();
    const Real T = 1.1L * f->TCC;
    const Real below = Call(*f, &PropertyObject::Conductivity, {kInT, kInV},
                            {T, f->VCC * (1.0L + 1E-6L)});
    const Real at = Call(*f, &PropertyObject::Conductivity, {kInT, kInV},
                         {T, f->VCC * (1.0L - 1E-6L)});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(at - below, c.D1 / (0.1L + c.D2), kStepAcrossTol);
  }
}

TEST_F(PropaneFamilyTest, ConductivityIsTheSameOnAMolarBasis) {
  for (const FamilyCase& c : kFamily) {
    SCOPED_TRACE(c.name);
    auto f = c.make();
    for (Real P : {50.0L, 5000.0L}) {
      UseKelvinKJ(Mass);
      const Real mass =
          Call(*f, &PropertyObject::Conductivity, {kInT, kInP}, {300.0L, P});
      UseKelvinKJ(Molar);
      const Real molar =
          Call(*f, &PropertyObject::Conductivity, {kInT, kInP}, {300.0L, P});
      EXPECT_NEAR(molar, mass, 1E-12L * mass);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
  }
}

// Propane's D2 is negative: within 1.64 K of TCC its critical term is held
// at its peak D1/|D2| = 0.1653 W/m-K instead of passing through a zero
// denominator. Saturated liquid and vapour below TCC, the critical
// isochore above it.
TEST_F(PropaneFamilyTest, PropaneConductivityNearTheCriticalPoint) {
  Propane f;
  const Real peak = 0.000366486L / 0.00221696L;
  for (Real dT = -2.0L; dT <= 2.0L; dT += 0.125L) {
    const Real T = f.TCC + dT;
    SCOPED_TRACE(static_cast<double>(T));
    const auto states = dT < 0.0L
                            ? std::array<std::array<Real, 2>, 2>{{
                                  {kInX, 0.0L}, {kInX, 1.0L}}}
                            : std::array<std::array<Real, 2>, 2>{{
                                  {kInV, f.VCC}, {kInV, f.VCC}}};
    for (const auto& s : states) {
      const Real k =
          Call(f, &PropertyObject::Conductivity,
               {kInT, static_cast<std::int32_t>(s[0])}, {T, s[1]});
      ASSERT_FALSE(HasError()) << ErrorNumber();
      EXPECT_TRUE(std::isfinite(k));
      EXPECT_GT(k, 0.0L);
      EXPECT_LT(k, peak + 0.06L);
    }
  }
  // Half a kelvin above TCC on the isochore the term is the peak itself.
  const Real T = f.TCC + 0.5L;
  const Real at = Call(f, &PropertyObject::Conductivity, {kInT, kInV},
                       {T, f.VCC * (1.0L - 1E-6L)});
  const Real below = Call(f, &PropertyObject::Conductivity, {kInT, kInV},
                          {T, f.VCC * (1.0L + 1E-6L)});
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(at - below, peak, kStepAcrossTol);
}

}  // namespace
}  // namespace kyv
