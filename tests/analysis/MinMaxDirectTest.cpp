// MinMaxDirectTest.cpp - the DIRECT search on functions of the independent
// variables: the order of its first points, its ends and errors, and the
// published minima of Branin, Goldstein-Price and the six-hump camel
// reached to the criterion of Jones, Perttunen and Stuckman (J. Optim.
// Theory Appl. 79 (1993) 157): within 0.01 % of f*.
#include "analysis/OptimDirect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CoreFixture.h"
#include "GlobalFunctions.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using namespace global_test;

class MinMaxDirectTest : public CoreTest {
 protected:
  std::unique_ptr<PointFunction> Make(const GlobalProblem& p,
                                      std::int32_t max_calls) {
    state_ = MinMaxStateRec{};
    ClearError(G());
    auto ctx = std::make_unique<PointFunction>(state_, p.lower.size(), p.f);
    ctx->lower = p.lower;
    ctx->upper = p.upper;
    ctx->method = kMinMaxDirect;
    ctx->max_calls = max_calls;
    return ctx;
  }
  static Point Middle(const GlobalProblem& p) {
    Point m;
    for (std::size_t i = 0; i < p.lower.size(); ++i)
      m.push_back((p.lower[i] + p.upper[i]) / 2.0L + 0.1L);
    return m;
  }
  // Ends at the best point solved: the last trial is the best point, and
  // no trial was lower than the best value.
  void ExpectEndsAtBest(const PointFunction& ctx, const std::string& what) {
    ASSERT_FALSE(ctx.trials.empty()) << what;
    EXPECT_EQ(ctx.trials.back(), state_.BestIndependent) << what;
    Real lowest = kNoValue;
    for (const Real v : ctx.values) lowest = std::min(lowest, v * ctx.sign);
    EXPECT_EQ(state_.BestValue, lowest) << what;
  }
  MinMaxStateRec state_;
};

TEST_F(MinMaxDirectTest, TwoVariablesStartAtTheCentreThenItsThirds) {
  const GlobalProblem& p = GlobalProblems()[0];  // [-5, 10] x [0, 15]
  auto ctx = Make(p, 200);
  const Point start{1.5L, 2.5L};
  DirectSearch(*ctx, start);
  ASSERT_GE(ctx->trials.size(), 6u);
  const Point t[] = {{0.5L, 0.5L},       {5.0L / 6, 0.5L}, {1.0L / 6, 0.5L},
                     {0.5L, 5.0L / 6}, {0.5L, 1.0L / 6}};
  EXPECT_EQ(ctx->trials[0], start);
  for (std::size_t k = 0; k < 5; ++k)
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(static_cast<double>(ctx->trials[k + 1][i]),
                  static_cast<double>(p.lower[i] + t[k][i] * 15.0L), 1e-15)
          << "point " << k + 2 << " coordinate " << i;
}

TEST_F(MinMaxDirectTest, PublishedMinimaWithinTheCriterion) {
  for (const GlobalProblem& p : GlobalProblems()) {
    for (const Real sign : {1.0L, -1.0L}) {
      const std::string what =
          std::string(p.name) + (sign < 0 ? " maximised" : "");
      GlobalProblem q = p;
      q.f = [f = p.f, sign](const Point& x) { return sign * f(x); };
      auto ctx = Make(q, 2000);
      ctx->sign = sign;
      DirectSearch(*ctx, Middle(p));
      EXPECT_FALSE(HasError(G())) << what << " error " << ErrorNumber(G());
      const Real found = state_.BestValue;  // in the method's sign
      EXPECT_LE(std::fabs(found - p.best), 1e-4L * std::fabs(p.best))
          << what << ": " << static_cast<double>(found);
      EXPECT_LE(RangeDistance(p, state_.BestIndependent), 1e-3L) << what;
      EXPECT_LE(state_.Evaluations, 2000) << what;
      ExpectEndsAtBest(*ctx, what);
    }
  }
}

TEST_F(MinMaxDirectTest, ErrorsBeforeTheSearchRuns) {
  struct Case {
    const char* what;
    Point lower, upper;
    std::int32_t max_calls;
    const char* text;
    std::size_t trials;  // made before the error
  };
  const Case cases[] = {
      {"equal bounds", {0, 1}, {0, 2}, 200, "IError=-3", 0},
      {"crossed bounds", {0, 3}, {1, 2}, 200, "IError=-3", 0},
      // The start and the centre; the first division needs 2n places.
      {"store below 2n + 1", {0, 0}, {1, 1}, 4, "IError=-4", 2},
  };
  for (const Case& c : cases) {
    GlobalProblem p = GlobalProblems()[1];
    p.lower = c.lower;
    p.upper = c.upper;
    auto ctx = Make(p, c.max_calls);
    DirectSearch(*ctx, Point{0.5L, 1.5L});
    EXPECT_TRUE(IsError(G(), kErrDirectUnexpected)) << c.what;
    EXPECT_EQ(GetMessageText(ErrorNumber(G())),
              std::string("An unexpected error in the DIRECT algorithm "
                          "occurred.  ") + c.text + ".")
        << c.what;
    EXPECT_EQ(ctx->trials.size(), c.trials) << c.what;
  }
  // 2n + 1 calls are enough for the first division.
  auto ctx = Make(GlobalProblems()[1], 5);
  DirectSearch(*ctx, Point{0.5L, 1.5L});
  EXPECT_FALSE(IsError(G(), kErrDirectUnexpected));
}

// The ends of a running search: each leaves the model solved at the best
// point, with or without an error.
TEST_F(MinMaxDirectTest, EndsOfTheSearch) {
  const GlobalProblem& camel = GlobalProblems()[2];
  {
    // The calls run out: past maxf - 5 is 912. (A plane's minimum in a
    // corner keeps falling, so the stall rule does not end it first.)
    GlobalProblem plane = camel;
    plane.f = [](const Point& x) { return x[0] + x[1]; };
    plane.lower = {0, 0};
    plane.upper = {1, 1};
    auto ctx = Make(plane, 1000);
    ctx->tolerance = 0.0L;
    DirectSearch(*ctx, Middle(camel));
    EXPECT_TRUE(IsError(G(), kErrDirectCallLimit));
    // The start is a call but not one of the search's count.
    EXPECT_GT(state_.Evaluations, 1000 - 5 + 1);
    EXPECT_LE(state_.Evaluations, 1000 + 2 * 2 + 1);
    ExpectEndsAtBest(*ctx, "912");
  }
  {
    // No improvement: a flat function stalls after maxf div 5 calls.
    GlobalProblem flat = camel;
    flat.f = [](const Point&) { return 2.0L; };
    auto ctx = Make(flat, 200);
    DirectSearch(*ctx, Middle(camel));
    EXPECT_FALSE(HasError(G()));
    EXPECT_GT(state_.Evaluations, 200 / 5);
    EXPECT_LE(state_.Evaluations, 200 / 5 + 10);
    ExpectEndsAtBest(*ctx, "stall");
  }
  for (const std::int32_t max_calls : {20, 200}) {
    // Every solution fails: every value is the sentinel, nothing is
    // divided after the first division, and the search ends without an
    // error.
    auto ctx = Make(camel, max_calls);
    ctx->fail_all = true;
    DirectSearch(*ctx, Middle(camel));
    EXPECT_FALSE(HasError(G())) << max_calls;
    EXPECT_EQ(state_.Evaluations, 6) << max_calls;
    EXPECT_EQ(state_.BestValue, kNoValue) << max_calls;
  }
  {
    // Escape during the 30th call ends the search at the next iteration.
    auto ctx = Make(camel, 2000);
    ctx->on_trial = [this](std::size_t n) {
      if (n != 30) return;
      services().stop_requested = true;
      clock().AdvanceMs(1000);
    };
    DirectSearch(*ctx, Middle(camel));
    EXPECT_TRUE(IsError(G(), kErrUserStop));
    EXPECT_LE(ctx->trials.size(), 60u);
    ExpectEndsAtBest(*ctx, "Escape");
    G().UserStop = false;
  }
}

// A minimum exactly at the centre keeps the best rectangle potentially
// optimal at every depth until the class limit is met; elsewhere the
// values scatter, so that few entries tie. With 50 variables the centre's
// rectangle meets the limit as class 600; with 80 its division would make
// class 640, beyond the last.
TEST_F(MinMaxDirectTest, ClassLimit) {
  for (const std::size_t n : {std::size_t{50}, std::size_t{80}}) {
    GlobalProblem p{"spike",
                    [](const Point& x) {
                      Real s = 0.0L, off = 0.0L;
                      for (std::size_t i = 0; i < x.size(); ++i) {
                        s += x[i] * (12.9898L + 7.233L * i);
                        off += std::fabs(x[i] - 0.5L);
                      }
                      if (off == 0.0L) return 0.0L;
                      const Real h = std::sin(s) * 43758.5453L;
                      return 1.0L + (h - std::floor(h)) / 10.0L;
                    },
                    Point(n, 0.0L), Point(n, 1.0L), {Point(n, 0.5L)}, 0};
    auto ctx = Make(p, 200000);
    ctx->tolerance = 0.0L;
    DirectSearch(*ctx, Point(n, 0.25L));
    EXPECT_EQ(GetMessageText(ErrorNumber(G())),
              "An unexpected error in the DIRECT algorithm occurred.  "
              "Maximum number of levels has been reached..")
        << n;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
