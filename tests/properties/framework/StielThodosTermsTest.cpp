// StielThodosTermsTest.cpp - the shared dense-fluid terms: each band meets
// the next within the correlations' own fit (a wrong base or sign shows as
// a jump of a third or more), and the limits are flagged, not hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "properties/framework/StielThodosTerms.h"

namespace kyv {
namespace KYV_TEST_UID {

// Water-like, R12-like and methane-like constants: Tc [K], Pc [kPa], Zc, MW.
static StielThodosCriticals Criticals(Real Tc, Real Pc, Real Zc, Real MW) {
  StielThodosCriticals c;
  c.Tc = Tc;
  c.Pc = Pc;
  c.Zc = Zc;
  c.MW = MW;
  return c;
}

static Real RelativeGap(Real a, Real b) { return std::fabs(a / b - 1.0L); }

TEST(StielThodosTerms, BandsJoinAndLimitsAreFlagged) {
  const StielThodosCriticals fluids[] = {
      Criticals(647.096L, 22064.0L, 0.229L, 18.015L),
      Criticals(385.12L, 4136.1L, 0.279L, 120.91L),
      Criticals(190.56L, 4599.2L, 0.286L, 16.043L)};
  const Real eps = 1E-12L;
  for (const StielThodosCriticals& c : fluids) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.Tc)));
    for (Real band : {0.1L, 0.9L, 2.2L}) {
      const StielThodosTerm below = StielThodosViscosity(c, band, true);
      const StielThodosTerm above = StielThodosViscosity(c, band + eps, true);
      EXPECT_LT(RelativeGap(below.Value, above.Value), 5E-3L) << band;
      EXPECT_FALSE(below.BeyondLimit || above.BeyondLimit);
    }
    for (Real band : {0.5L, 2.0L}) {
      const StielThodosTerm below = StielThodosConductivity(c, band);
      const StielThodosTerm above = StielThodosConductivity(c, band + eps);
      EXPECT_LT(RelativeGap(below.Value, above.Value), 5E-3L) << band;
      EXPECT_FALSE(below.BeyondLimit || above.BeyondLimit);
    }
    // Both grow with density inside their bands.
    EXPECT_LT(StielThodosViscosity(c, 1.5L, true).Value,
              StielThodosViscosity(c, 2.5L, true).Value);
    EXPECT_LT(StielThodosViscosity(c, 1.5L, false).Value,
              StielThodosViscosity(c, 2.5L, false).Value);
    EXPECT_LT(StielThodosConductivity(c, 1.5L).Value,
              StielThodosConductivity(c, 2.5L).Value);
    // The polar viscosity is held at 2.6 beyond it; the conductivity has
    // no value beyond 2.8; the non-polar form has no limit.
    const StielThodosTerm held = StielThodosViscosity(c, 2.9L, true);
    EXPECT_TRUE(held.BeyondLimit);
    EXPECT_EQ(held.Value, StielThodosViscosity(c, 2.6L, true).Value);
    EXPECT_FALSE(StielThodosViscosity(c, 2.6L, true).BeyondLimit);
    EXPECT_FALSE(StielThodosViscosity(c, 2.9L, false).BeyondLimit);
    EXPECT_FALSE(StielThodosConductivity(c, 2.8L).BeyondLimit);
    EXPECT_TRUE(StielThodosConductivity(c, 2.8L + eps).BeyondLimit);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
