// RegionalTermsTest.cpp - the regional evaluator on synthetic coefficients:
// which groups of xenon's and krypton's layouts a point takes, exactly at
// their borders; the ideal part's switch; and exact derivatives inside one
// region (differencing across a border would see the jump).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "FluidChecks.h"
#include "properties/helmholtz/fluids/RegionalTerms.h"

namespace kyv {
namespace KYV_TEST_UID {

// Coefficients that make group g contribute exactly 2^g to phir at (tau,
// delta), whatever its terms: the sum tells which groups were taken.
std::vector<Real> Markers(const RegionalLayout& layout, Real tau, Real delta) {
  std::vector<Real> n(layout.terms.size());
  for (std::size_t g = 0; g < layout.groups.size(); ++g) {
    const RegionalGroup& group = layout.groups[g];
    const Real count = group.last - group.first + 1;
    for (std::int32_t i = group.first; i <= group.last; ++i) {
      const RegionalTerm& term = layout.terms[static_cast<std::size_t>(i - 1)];
      n[static_cast<std::size_t>(i - 1)] =
          std::ldexp(1.0L, static_cast<int>(g)) /
          (count * std::pow(delta, static_cast<Real>(term.d)) *
           std::pow(tau, term.t.t));
    }
  }
  return n;
}

// The first terms of the groups taken.
std::set<std::int32_t> Taken(const RegionalLayout& layout, Real tau,
                             Real delta) {
  const std::vector<Real> n = Markers(layout, tau, delta);
  const auto bits = static_cast<std::uint32_t>(
      std::llround(RegionalResidual(layout, n, tau, delta).phi));
  std::set<std::int32_t> first;
  for (std::size_t g = 0; g < layout.groups.size(); ++g)
    if (bits & (1U << g)) first.insert(layout.groups[g].first);
  return first;
}

TEST(RegionalTerms, LayoutsNumberEveryTermOnce) {
  for (const RegionalLayout* l :
       {&XenonRegionalLayout(), &KryptonRegionalLayout()}) {
    std::int32_t next = 1;
    for (const RegionalGroup& g : l->groups) {
      EXPECT_EQ(g.first, next);
      next = g.last + 1;
    }
    EXPECT_EQ(static_cast<std::size_t>(next - 1), l->terms.size());
  }
  EXPECT_EQ(XenonRegionalLayout().terms.size(), 92u);
  EXPECT_EQ(KryptonRegionalLayout().terms.size(), 72u);
}

TEST(RegionalTerms, GroupsTakenAtTheBorders) {
  const RegionalLayout& xe = XenonRegionalLayout();
  const RegionalLayout& kr = KryptonRegionalLayout();
  const struct {
    const char* name;
    const RegionalLayout* layout;
    Real tau, delta;
    std::set<std::int32_t> first;  // the groups' first terms
  } cases[] = {
      // <= on 37..46, > on 47..56; 57 for tau <= 1; the critical region
      // above 1.0022688917.
      {"xenon delta 1.0131868972", &xe, 0.9L, 1.0131868972L, {1, 37, 57, 77}},
      {"xenon delta 1.0131868972 tau > 1",
       &xe,
       1.01L,
       1.0131868972L,
       {1, 37, 58, 77}},
      // >= on 59 and 60, < on 47..58.
      {"xenon delta 2.1159010009", &xe, 0.9L, 2.1159010009L, {1, 59}},
      {"xenon delta 2.1159010009 tau > 1", &xe, 1.2L, 2.1159010009L, {1}},
      // Strict on both tau borders of the critical region.
      {"xenon tau 1.017293998 low delta", &xe, 1.017293998L, 0.8L, {1, 37, 57}},
      {"xenon tau 1.017293998 high delta",
       &xe,
       1.017293998L,
       1.2L,
       {1, 47, 58}},
      {"xenon tau 0.852514919 low delta", &xe, 0.852514919L, 0.8L, {1, 37, 57}},
      {"xenon tau 0.852514919 high delta",
       &xe,
       0.852514919L,
       1.2L,
       {1, 47, 57}},
      {"xenon inside the critical region", &xe, 0.95L, 0.8L, {1, 37, 57, 61}},
      {"xenon dilute gas", &xe, 0.5L, 0.1L, {1}},
      {"krypton tau 1.0309278351", &kr, 1.0309278351L, 0.8L, {1, 33, 53}},
      {"krypton tau 0.8771929825", &kr, 0.8771929825L, 1.2L, {1, 43, 53}},
      {"krypton delta 2.1345139692", &kr, 0.9L, 2.1345139692L, {1, 55}},
      {"krypton inside the critical region", &kr, 0.95L, 1.2L, {1, 43, 53, 65}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Taken(*c.layout, c.tau, c.delta), c.first);
  }
}

// The correction sum where delta' > 1.011086 and tau > 1, in the value and
// the tau derivative; none at tau = 1.
TEST(RegionalTerms, IdealPartSwitchesAboveItsDensity) {
  const RegionalIdeal& id = kXenonRegionalIdeal;
  const Real tau = 1.2L;
  const Real below = 1.011086L;
  const Real above = 1.0110861L;
  const HelmholtzDerivatives a = RegionalIdealPart(id, tau, below);
  const HelmholtzDerivatives b = RegionalIdealPart(id, tau, above);
  const int k[] = {-2, -1, 0, 1, 2, 4};
  Real sum = id.extra_ln_tau * std::log(tau);
  Real sum_t = id.extra_ln_tau / tau;
  for (int i = 0; i < 6; ++i) {
    sum += id.a[i] * std::pow(tau, static_cast<Real>(k[i]));
    sum_t += k[i] * id.a[i] * std::pow(tau, static_cast<Real>(k[i] - 1));
  }
  EXPECT_NEAR(b.phi - a.phi, sum + std::log(above / below), 1E-15L);
  EXPECT_NEAR(b.phi_t - a.phi_t, sum_t, 1E-15L);
  EXPECT_EQ(RegionalIdealPart(id, 1.0L, above).phi_t,
            RegionalIdealPart(id, 1.0L, below).phi_t);
  // No density counts as 1e-6.
  EXPECT_EQ(RegionalIdealPart(id, tau, 0.0L).phi,
            RegionalIdealPart(id, tau, 1E-6L).phi);
}

// Derivatives of the point's own region against Richardson differences
// that stay inside it (steps 1e-4 of tau and delta).
TEST(RegionalTerms, DerivativesAreExactInsideARegion) {
  const RegionalLayout& kr = KryptonRegionalLayout();
  std::vector<Real> n(kr.terms.size());
  for (std::size_t i = 0; i < n.size(); ++i)
    n[i] = 0.01L * std::sin(static_cast<Real>(i + 1));
  const struct {
    Real tau, delta;
  } points[] = {{0.95L, 0.8L}, {0.95L, 1.2L}, {1.2L, 1.5L},
                {0.7L, 2.5L},  {0.5L, 0.1L},  {1.5L, 0.9L}};
  for (const auto& p : points) {
    SCOPED_TRACE(::testing::Message() << static_cast<double>(p.tau) << " "
                                      << static_cast<double>(p.delta));
    const auto at = [&](Real tau, Real delta) {
      return RegionalResidual(kr, n, tau, delta);
    };
    const HelmholtzDerivatives r = at(p.tau, p.delta);
    const auto in_delta = [&](auto slot) {
      return fluid_checks::Richardson(
          [&](Real d) { return slot(at(p.tau, d)); }, p.delta, 1E-4L * p.delta);
    };
    const auto in_tau = [&](auto slot) {
      return fluid_checks::Richardson(
          [&](Real t) { return slot(at(t, p.delta)); }, p.tau, 1E-4L * p.tau);
    };
    const auto phi = [](const HelmholtzDerivatives& h) { return h.phi; };
    const auto phi_d = [](const HelmholtzDerivatives& h) { return h.phi_d; };
    const auto phi_t = [](const HelmholtzDerivatives& h) { return h.phi_t; };
    const struct {
      const char* name;
      Real exact, numeric;
    } slots[] = {{"phi_d", r.phi_d, in_delta(phi)},
                 {"phi_t", r.phi_t, in_tau(phi)},
                 {"phi_dd", r.phi_dd, in_delta(phi_d)},
                 {"phi_dt", r.phi_dt, in_tau(phi_d)},
                 {"phi_tt", r.phi_tt, in_tau(phi_t)}};
    for (const auto& s : slots)
      EXPECT_NEAR(s.exact, s.numeric, 1E-9L * (1.0L + std::fabs(s.exact)))
          << s.name;
  }
  // The ideal part too, on both sides of its switch.
  for (Real delta : {0.5L, 1.5L}) {
    const Real tau = 1.3L;
    const HelmholtzDerivatives r =
        RegionalIdealPart(kKryptonRegionalIdeal, tau, delta);
    const Real phi_t = fluid_checks::Richardson(
        [&](Real t) {
          return RegionalIdealPart(kKryptonRegionalIdeal, t, delta).phi;
        },
        tau, 1E-4L * tau);
    const Real phi_tt = fluid_checks::Richardson(
        [&](Real t) {
          return RegionalIdealPart(kKryptonRegionalIdeal, t, delta).phi_t;
        },
        tau, 1E-4L * tau);
    EXPECT_NEAR(r.phi_t, phi_t, 1E-10L * (1.0L + std::fabs(phi_t)));
    EXPECT_NEAR(r.phi_tt, phi_tt, 1E-10L * (1.0L + std::fabs(phi_tt)));
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
