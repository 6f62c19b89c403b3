// SecantStepTest.cpp - the bracketed secant step.
#include "core/math/SecantStep.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kyv {
namespace KYV_TEST_UID {

using SecantStepTest = CoreTest;

// The bracket fields start with stale values that step 1 must discard. The slope is (3 - 1) / (2 -
// 1) = 2, so the new X is 2 - 3 / 2 = 0.5. An FNeg of 0 means that no negative end is known yet.
TEST_F(SecantStepTest, SecantFirstStepForgetsTheBracket) {
  SecantState s;
  s.X = 2.0L, s.F = 3.0L, s.XOld = 1.0L, s.FOld = 1.0L;
  s.XNeg = -7.0L, s.FNeg = -5.0L, s.FPos = 9.0L, s.Bisecting = true;
  SecantStep(1, s);
  EXPECT_EQ(s.FNeg, 0.0L);
  EXPECT_EQ(s.FPos, 3.0L);
  EXPECT_EQ(s.XPos, 2.0L);
  EXPECT_EQ(s.X, 0.5L);  // secant through (1,1) and (2,3)
  EXPECT_EQ(s.XOld, 2.0L);
  EXPECT_EQ(s.FOld, 3.0L);
  EXPECT_FALSE(s.Bisecting);
}

TEST_F(SecantStepTest, SecantLeavingTheBracketBisects) {
  // Bracket [1, 3] with F(1) = -1, F(3) = 0.5; the secant from
  // (0.5, -0.9) to (1, -1) lands at -4, outside it.
  SecantState s;
  // Only the positive end is preset; the step itself records X = 1 with F = -1 as the negative
  // end. The midpoint (1 + 3) / 2 = 2 then replaces the secant result.
  s.XPos = 3.0L, s.FPos = 0.5L;
  s.XOld = 0.5L, s.FOld = -0.9L;
  s.X = 1.0L, s.F = -1.0L;
  SecantStep(2, s);
  EXPECT_TRUE(s.Bisecting);
  EXPECT_EQ(s.X, 2.0L);
  EXPECT_EQ(s.XOld, 3.0L);  // |0.5| < |-1|: start from the positive end
  EXPECT_EQ(s.FOld, 0.5L);
}

// Equal residuals make the secant's divisor 0, and with one end known there is nothing to halve,
// so X stays put.
TEST_F(SecantStepTest, SecantWithEqualResidualsAndNoBracketStays) {
  SecantState s;
  s.X = 2.0L, s.F = 1.0L, s.XOld = 1.0L, s.FOld = 1.0L;
  SecantStep(1, s);
  EXPECT_TRUE(s.Bisecting);
  EXPECT_EQ(s.X, 2.0L);
  EXPECT_EQ(s.XOld, 2.0L);
  EXPECT_EQ(s.FOld, 1.0L);
}

TEST_F(SecantStepTest, SecantLoopFindsAKnownRoot) {
  // x^3 - 2x - 5 = 0 has the real root 2.09455148154232659148...
  auto f = [](Real x) { return x * x * x - 2.0L * x - 5.0L; };
  SecantState s;
  s.XOld = 1.0L, s.FOld = f(1.0L);
  s.X = 3.0L;
  int iteration = 0;
  // The count is raised before each call, so the first step is numbered 1 and starts a fresh
  // bracket. F must be evaluated again at the new X before the next test.
  for (s.F = f(s.X); std::fabs(s.F) > 1e-16L && iteration < 60; s.F = f(s.X)) {
    SecantStep(++iteration, s);
  }
  EXPECT_LT(iteration, 60);
  EXPECT_NEAR(s.X, 2.09455148154232659148L, 1e-17L);
}

// A pending stop request surfaces as error 58 from within the step, so loops have to check the
// error number.
TEST_F(SecantStepTest, SecantStepPollsForAStop) {
  services().stop_requested = true;
  SecantState s;
  s.X = 2.0L, s.F = 1.0L, s.XOld = 1.0L, s.FOld = 0.5L;
  SecantStep(1, s);
  EXPECT_EQ(G().ErrorNo, 58);
}

}  // namespace
}  // namespace kyv
