// HelmholtzTermsTest.cpp - the term evaluator: every kind's derivatives
// against Richardson differences of its value, the value-only pass
// against the full one, and the whole of IAPWS-95 (every residual kind
// but the delta-square and real-delta ones) against water's own
// evaluation, which is checked against the release's tables elsewhere.
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "FluidChecks.h"
#include "properties/helmholtz/SteamIAPWS.h"
#include "properties/helmholtz/SteamIAPWSData.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real kRichardsonTol = 1E-10L;
constexpr Real kSameTol = 1E-16L;  // two evaluations of one sum
constexpr Real kStep = 1E-4L;

// One term of every kind and variant: fractional, whole and negative tau
// exponents, exp(-g delta^l) with g = 1 and g != 1, a Gaussian, a
// delta-square term and a non-analytic term (carbon dioxide's first).
const std::array<PowerTerm, 5> kPower{{
    {0.7L, 0.25L, 1},
    {-0.3L, 3.0L, 2, 1},
    {0.05L, -1.0L, 4, 2, 1.7L},
    {0.01L, 7.5L, 5, 3},
    {0.002L, 0.0L, 16, 2},
}};
const std::array<GaussianTerm, 1> kGaussian{{
    {-0.4L, 1.5L, 2, 20.0L, 250.0L, 1.16L, 1.0L},
}};
const std::array<DeltaSquareTerm, 2> kDeltaSquare{{
    {-0.2L, 0.5L},
    {0.1L, 2.0L},
}};
const std::array<NonAnalyticTerm, 1> kNonAnalytic{{
    {-0.66621L, 3.5L, 0.875L, 0.3L, 10.0L, 275.0L, 0.7L, 0.3L},
}};
// Real delta exponents, with and without exp(-delta^l).
const std::array<RealDeltaTerm, 3> kRealDelta{{
    {0.3L, 1.4L, 2.2L, 1},
    {-0.02L, 5.3L, 9.7L, 3},
    {0.5L, 0.5L, 0.7L},
}};
// exp(-tau^m) with whole and fractional m, with and without exp(-delta^l).
const std::array<TauDampedTerm, 3> kTauDamped{{
    {-1.532005L, 4.5L, 2, 2, 1.7L},
    {-0.05883649L, 29.0L, 3, 3, 7.0L},
    {0.2L, 0.5L, 1, 0, 0.6L},
}};
const ResidualTable kEveryKind{kPower,      kGaussian,  kDeltaSquare,
                               kNonAnalytic, kRealDelta, kTauDamped};

const std::array<IdealPowerTerm, 3> kIdealPowers{{
    {11.47434L, 1.0L / 3.0L}, {-1.296211L, -1.5L}, {0.3L, 2.0L}}};
const std::array<PlanckEinsteinTerm, 2> kPlanck{{{1.99L, 3.15L},
                                                 {0.62L, 6.11L}}};
const IdealTable kIdeal{.a1 = -15.8L,
                        .a2 = 4.25L,
                        .ln_tau = 2.5L,
                        .powers = kIdealPowers,
                        .planck_einstein = kPlanck};

// The first derivatives against differences of the value, the second
// against differences of the exact first derivatives.
void ExpectDerivatives(
    const std::function<HelmholtzDerivatives(Real, Real)>& eval, Real tau,
    Real delta) {
  using fluid_checks::Richardson;
  const auto near = [](Real a, Real b) -> ::testing::AssertionResult {
    if (std::fabs(a - b) <= kRichardsonTol * (1.0L + std::fabs(a)))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(a) << " vs "
                                         << static_cast<double>(b);
  };
  const auto in_delta = [&](Real HelmholtzDerivatives::*slot) {
    return Richardson([&](Real d) { return eval(tau, d).*slot; }, delta,
                      kStep * delta);
  };
  const auto in_tau = [&](Real HelmholtzDerivatives::*slot) {
    return Richardson([&](Real t) { return eval(t, delta).*slot; }, tau,
                      kStep * tau);
  };
  const HelmholtzDerivatives e = eval(tau, delta);
  EXPECT_TRUE(near(e.phi_d, in_delta(&HelmholtzDerivatives::phi)));
  EXPECT_TRUE(near(e.phi_t, in_tau(&HelmholtzDerivatives::phi)));
  EXPECT_TRUE(near(e.phi_dd, in_delta(&HelmholtzDerivatives::phi_d)));
  EXPECT_TRUE(near(e.phi_tt, in_tau(&HelmholtzDerivatives::phi_t)));
  EXPECT_TRUE(near(e.phi_dt, in_tau(&HelmholtzDerivatives::phi_d)));
}

TEST(HelmholtzTermsTest, EveryKindsDerivativesAgreeWithRichardson) {
  // Each kind alone, so that no term hides another's error.
  const ResidualTable kinds[] = {
      {kPower}, {{}, kGaussian}, {{}, {}, kDeltaSquare},
      {{}, {}, {}, kNonAnalytic}, {{}, {}, {}, {}, kRealDelta},
      {{}, {}, {}, {}, {}, kTauDamped}};
  // The non-analytic term at a tenth from the critical point, where the
  // differences still resolve it.
  for (Real tau : {0.7L, 0.9L, 1.1L, 1.5L}) {
    for (Real delta : {0.05L, 0.8L, 1.2L, 2.4L}) {
      SCOPED_TRACE(::testing::Message() << static_cast<double>(tau) << " "
                                        << static_cast<double>(delta));
      for (const ResidualTable& table : kinds)
        ExpectDerivatives(
            [&](Real t, Real d) { return ResidualDerivatives(table, t, d); },
            tau, delta);
      ExpectDerivatives(
          [](Real t, Real d) { return IdealDerivatives(kIdeal, t, d); }, tau,
          delta);
    }
  }
}

TEST(HelmholtzTermsTest, ValuePassEqualsTheFullPass) {
  for (Real tau : {0.5L, 1.0L, 2.0L}) {
    for (Real delta : {0.01L, 1.0L, 3.0L}) {
      const Real a = ResidualValue(kEveryKind, tau, delta);
      const Real b = ResidualDerivatives(kEveryKind, tau, delta).phi;
      EXPECT_NEAR(a, b, kSameTol * (1.0L + std::fabs(b)));
      EXPECT_EQ(IdealValue(kIdeal, tau, delta),
                IdealDerivatives(kIdeal, tau, delta).phi);
    }
  }
}

// A real-delta term whose exponent is whole is the power term.
TEST(HelmholtzTermsTest, RealDeltaTermWithAWholeExponentIsThePowerTerm) {
  const std::array<PowerTerm, 2> power{{{0.3L, 1.4L, 2, 1}, {-0.7L, 2.5L, 3}}};
  const std::array<RealDeltaTerm, 2> real{{{0.3L, 1.4L, 2.0L, 1},
                                          {-0.7L, 2.5L, 3.0L}}};
  for (Real delta : {0.05L, 1.0L, 2.7L}) {
    const HelmholtzDerivatives a =
        ResidualDerivatives(ResidualTable{power}, 1.2L, delta);
    const HelmholtzDerivatives b = ResidualDerivatives(
        ResidualTable{.power = {}, .real_delta = real}, 1.2L, delta);
    for (auto m : {&HelmholtzDerivatives::phi, &HelmholtzDerivatives::phi_d,
                   &HelmholtzDerivatives::phi_dd, &HelmholtzDerivatives::phi_t,
                   &HelmholtzDerivatives::phi_tt, &HelmholtzDerivatives::phi_dt})
      EXPECT_NEAR(a.*m, b.*m, 1E-15L * (1.0L + std::fabs(a.*m)));
  }
}

// IAPWS-95 in the evaluator's tables.
struct WaterTables {
  std::vector<PowerTerm> power;
  std::vector<GaussianTerm> gaussian;
  std::vector<NonAnalyticTerm> non_analytic;
  ResidualTable table;
};

WaterTables IapwsTables() {
  WaterTables w;
  for (const auto& t : iapws95::kPolynomialTerms)
    w.power.push_back(PowerTerm{t.n, t.t, t.d});
  for (const auto& t : iapws95::kExponentialTerms)
    w.power.push_back(PowerTerm{t.n, static_cast<Real>(t.t), t.d, t.c});
  for (const auto& t : iapws95::kGaussianTerms)
    w.gaussian.push_back(GaussianTerm{t.n, static_cast<Real>(t.t), t.d,
                                      t.alpha, t.beta, t.gamma, t.epsilon});
  for (const auto& t : iapws95::kNonAnalyticTerms)
    w.non_analytic.push_back(
        NonAnalyticTerm{t.n, t.a, t.b, t.B, t.C, t.D, t.A, t.beta});
  w.table = ResidualTable{w.power, w.gaussian, {}, w.non_analytic};
  return w;
}

TEST(HelmholtzTermsTest, Iapws95AgreesWithWatersOwnEvaluation) {
  const WaterTables w = IapwsTables();
  const HelmholtzWanted all{true, true, true, true, true, true};
  // Near the critical point too, where the non-analytic terms count.
  for (Real tau : {0.5L, 0.999L, 1.0L, 1.3L, 2.3L}) {
    for (Real delta : {0.02L, 0.95L, 1.0L, 1.05L, 3.1L}) {
      SCOPED_TRACE(::testing::Message() << static_cast<double>(tau) << " "
                                        << static_cast<double>(delta));
      const HelmholtzDerivatives e = ResidualDerivatives(w.table, tau, delta);
      const HelmholtzParts r = ARESID(all, tau, delta);
      const auto near = [](Real a, Real b) {
        return std::fabs(a - b) <= 1E-14L * (1.0L + std::fabs(b));
      };
      EXPECT_TRUE(near(e.phi, r.PHI));
      EXPECT_TRUE(near(e.phi_d, r.PHID));
      EXPECT_TRUE(near(e.phi_dd, r.PHIDD));
      EXPECT_TRUE(near(e.phi_t, r.PHIT));
      EXPECT_TRUE(near(e.phi_tt, r.PHITT));
      EXPECT_TRUE(near(e.phi_dt, r.PHIDT));
    }
  }
}

}  // namespace
}  // namespace kyv
