// MinMaxSeveralTest.cpp - the methods of several independent variables on
// test functions whose optimum is known in closed form: Rosenbrock (Comput.
// J. 3 (1960) 175), Himmelblau (Applied Nonlinear Programming, 1972) and
// Booth, shifted away from 0 and 1, and a separable quadratic.
#include "analysis/OptimMulti.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "analysis/MinMaxContext.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using Point = std::vector<Real>;
using PointFn = std::function<Real(const Point&)>;

// A function of the independent variables instead of the equations; every
// trial point is kept, and the direction resets are counted.
class PointFunction final : public MinMaxContext {
 public:
  PointFunction(MinMaxStateRec& state, std::size_t n, PointFn f)
      : MinMaxContext(state, n), f_(std::move(f)), x_(n, 0.0L) {}

  std::vector<Point> trials;
  std::vector<int> resets;     // iterations that restored the unit set
  int fail_at_call = 0;        // this trial fails (0: none)
  std::function<void(std::size_t)> on_trial;  // told each trial's number

  void DirectionsReset(int iteration) override { resets.push_back(iteration); }

 protected:
  void SetIndependent(std::size_t i, Real x) override { x_[i] = x; }
  void SolveTrial() override {
    trials.push_back(x_);
    if (on_trial) on_trial(trials.size());
    value_ = f_(x_);
    if (static_cast<int>(trials.size()) == fail_at_call)
      SetError(kErrNoConvergence, "1", "", "10");
  }
  Real Objective() const override { return value_; }

 private:
  PointFn f_;
  Point x_;
  Real value_ = 0.0L;
};

Real Rosenbrock(const Point& p) {
  const Real x = p[0], y = p[1];
  return 100.0L * (y - x * x) * (y - x * x) + (2.0L - x) * (2.0L - x) + 3.0L;
}
Real Himmelblau(const Point& p) {
  const Real x = p[0], y = p[1];
  const Real a = x * x + y - 11.0L, b = x + y * y - 7.0L;
  return a * a + b * b + 5.0L;
}
Real Booth(const Point& p) {
  const Real x = p[0], y = p[1];
  const Real a = x + 2.0L * y - 7.0L, b = 2.0L * x + y - 5.0L;
  return a * a + b * b + 2.0L;
}

struct Problem {
  const char* name;
  PointFn f;
  Point lower, upper, start, optimum;
  Real best;
};

const std::vector<Problem>& Problems() {
  static const std::vector<Problem> problems = {
      {"Rosenbrock", Rosenbrock, {-3, -2}, {3, 8}, {-1.2L, 1}, {2, 4}, 3},
      {"Himmelblau", Himmelblau, {0, 0}, {5, 5}, {1, 1}, {3, 2}, 5},
      {"Booth", Booth, {-10, -10}, {10, 10}, {-1.2L, 1}, {1, 3}, 2},
      // Starts on the lower bounds: the gradient is differenced inside.
      {"Booth from its bounds", Booth, {-1, 2}, {4, 9}, {-1, 2}, {1, 3}, 2},
  };
  return problems;
}

constexpr int kMethods[] = {kMinMaxGoldenOrConjugate, kMinMaxQuadraticOrMetric,
                            kMinMaxNelderMead};

class MinMaxSeveralTest : public CoreTest {
 protected:
  std::unique_ptr<PointFunction> Make(const Problem& p, int method,
                                      Real sign = 1.0L) {
    auto ctx = std::make_unique<PointFunction>(state_, p.lower.size(), p.f);
    ctx->lower = p.lower;
    ctx->upper = p.upper;
    ctx->method = method;
    ctx->sign = sign;
    // The optima to 1e-4 need a tighter stop than the default's.
    ctx->tolerance = 1e-10L;
    ctx->max_calls = 5000;  // every case's call limit
    return ctx;
  }
  MinMaxStateRec state_;
};

void ExpectRelative(Real got, Real want, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-4L * std::fabs(want))
      << what << ": " << static_cast<double>(got) << " want "
      << static_cast<double>(want);
}

TEST_F(MinMaxSeveralTest, EveryMethodReachesTheKnownOptima) {
  for (const int method : kMethods) {
    for (const Problem& p : Problems()) {
      for (const Real sign : {1.0L, -1.0L}) {
        const std::string what = std::string(p.name) + " method " +
                                 std::to_string(method) +
                                 (sign < 0 ? " maximised" : "");
        state_ = MinMaxStateRec{};
        const PointFn f = p.f;
        Problem q = p;
        q.f = [f, sign](const Point& x) { return sign * f(x); };
        auto ctx = Make(q, method, sign);
        MinimiseSeveralVariables(*ctx, p.start);
        EXPECT_FALSE(HasError(G())) << what;
        // The objective in its own sign.
        ExpectRelative(state_.BestValue * sign, sign * p.best, what);
        for (std::size_t i = 0; i < p.optimum.size(); ++i)
          ExpectRelative(state_.BestIndependent[i], p.optimum[i], what);
        // Ends with the model solved at the best point.
        EXPECT_EQ(ctx->trials.back(), state_.BestIndependent) << what;
        ClearError(G());
      }
    }
  }
}

// With the dialog's defaults (tolerance 1e-4, 200 calls) every method
// reaches the optima of Booth's quadratic and of Himmelblau's function
// without asking to double the limit. Conjugate directions whose new
// direction started at the iteration's start never became conjugate and
// took 433 calls on Booth.
TEST_F(MinMaxSeveralTest, DefaultSettingsReachBoothAndHimmelblau) {
  for (const int method : kMethods) {
    for (const Problem& p : {Problems()[1], Problems()[2], Problems()[3]}) {
      const std::string what =
          std::string(p.name) + " method " + std::to_string(method);
      state_ = MinMaxStateRec{};
      ClearError(G());
      services().boxes.clear();
      auto ctx = Make(p, method);
      ctx->tolerance = 1e-4L;
      ctx->max_calls = 200;
      MinimiseSeveralVariables(*ctx, p.start);
      EXPECT_TRUE(services().boxes.empty()) << what;
      EXPECT_LE(state_.Evaluations, 200) << what;
      ExpectRelative(state_.BestValue, p.best, what);
      for (std::size_t i = 0; i < p.optimum.size(); ++i)
        ExpectRelative(state_.BestIndependent[i], p.optimum[i], what);
    }
  }
}

// A separable quadratic of 80 variables, least 7 at 2, 2.05, ..., 5.95.
Problem EightyVariableQuadratic() {
  constexpr std::size_t kN = 80;
  Point lower(kN, -10.0L), upper(kN, 10.0L), start(kN, 5.0L), optimum(kN);
  for (std::size_t i = 0; i < kN; ++i) optimum[i] = 2.0L + 0.05L * i;
  const PointFn f = [optimum](const Point& x) {
    Real s = 7.0L;
    for (std::size_t i = 0; i < x.size(); ++i)
      s += (x[i] - optimum[i]) * (x[i] - optimum[i]);
    return s;
  };
  return {"quadratic", f, lower, upper, start, optimum, 7};
}

TEST_F(MinMaxSeveralTest, EightyVariablesReachEveryCoordinate) {
  const Problem p = EightyVariableQuadratic();
  const Point& start = p.start;
  const Point& optimum = p.optimum;
  constexpr std::size_t kN = 80;
  for (const int method : {kMinMaxGoldenOrConjugate, kMinMaxQuadraticOrMetric}) {
    state_ = MinMaxStateRec{};
    auto ctx = Make(p, method);
    ctx->max_calls = 100000;
    MinimiseSeveralVariables(*ctx, start);
    for (std::size_t i = 0; i < kN; ++i)
      ExpectRelative(state_.BestIndependent[i], optimum[i],
                     "method " + std::to_string(method) + " x" +
                         std::to_string(i));
  }
}

// The bounds kept as doubles for the quick test must lie inside the 80-bit
// bounds and be the nearest such doubles: one rounded outwards would let a
// point just beyond a bound through unclamped.
TEST_F(MinMaxSeveralTest, InnerBoundsLieInsideTheBoundsAndNextToThem) {
  const Real third = 1.0L / 3.0L;
  const Real huge = std::ldexp(1.0L, 2000);  // beyond a double's range
  const Real above_two = std::nextafter(2.0L, 3.0L);
  const Point lower = {0.1L, -third, -huge, -3, -huge, above_two};
  const Point upper = {third, -0.1L, huge, 8, -std::ldexp(1.0L, 1500),
                       std::nextafter(above_two, 3.0L)};
  const Problem p{"bounds", Booth, lower, upper, lower, lower, 0};
  auto ctx = Make(p, kMinMaxNelderMead);
  ctx->TakeInnerBounds();
  ASSERT_EQ(ctx->InnerLower().size(), lower.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const double lo = ctx->InnerLower()[i], hi = ctx->InnerUpper()[i];
    const std::string what = "bound " + std::to_string(i);
    EXPECT_GE(static_cast<Real>(lo), lower[i]) << what;
    EXPECT_LE(static_cast<Real>(hi), upper[i]) << what;
    EXPECT_LT(static_cast<Real>(std::nextafter(lo, -HUGE_VAL)), lower[i])
        << what;
    EXPECT_GT(static_cast<Real>(std::nextafter(hi, HUGE_VAL)), upper[i])
        << what;
  }
  // No double lies within the last variable's bounds: nothing passes the
  // quick test, and the 80-bit bounds decide.
  EXPECT_GT(ctx->InnerLower()[5], ctx->InnerUpper()[5]);
  ctx->DropInnerBounds();
  EXPECT_TRUE(ctx->InnerLower().empty());
}

// Nelder-Mead at the dialog's tolerance on the same quadratic: with the
// classical coefficients the simplex collapsed at 9.84, far from 7. The
// coefficients for n variables are the classical ones for two.
TEST_F(MinMaxSeveralTest, NelderMeadOfEightyVariablesReachesEveryCoordinate) {
  const Problem p = EightyVariableQuadratic();
  auto ctx = Make(p, kMinMaxNelderMead);
  ctx->tolerance = 1e-4L;
  ctx->max_calls = 200000;  // about 106,000 are made
  MinimiseSeveralVariables(*ctx, p.start);
  EXPECT_FALSE(HasError(G()));
  EXPECT_LT(state_.Evaluations, ctx->max_calls);
  ExpectRelative(state_.BestValue, p.best, "best value");
  for (std::size_t i = 0; i < p.optimum.size(); ++i)
    ExpectRelative(state_.BestIndependent[i], p.optimum[i],
                   "x" + std::to_string(i));
  const SimplexCoefficients two = SimplexCoefficientsFor(2);
  EXPECT_EQ(two.expansion, 1.0L);
  EXPECT_EQ(two.contraction, 0.5L);
  EXPECT_EQ(two.shrink, 0.5L);
}

TEST_F(MinMaxSeveralTest, StartOfExactlyZeroAndDirectionResets) {
  const Problem p{"Rosenbrock", Rosenbrock, {0, 0}, {10, 10}, {0, 0}, {2, 4}, 3};
  for (const int method : {kMinMaxGoldenOrConjugate, kMinMaxQuadraticOrMetric}) {
    state_ = MinMaxStateRec{};
    auto ctx = Make(p, method);
    MinimiseSeveralVariables(*ctx, p.start);
    ASSERT_FALSE(ctx->trials.empty());
    for (const Real x : ctx->trials.front())
      EXPECT_NEAR(static_cast<double>(x), 6.6, 1e-15) << method;
    if (method == kMinMaxGoldenOrConjugate) {
      ASSERT_GE(ctx->resets.size(), 2u);
      EXPECT_EQ(ctx->resets[0], 4);  // n + 2
      EXPECT_EQ(ctx->resets[1], 7);  // 2n + 3
    }
  }
}

TEST_F(MinMaxSeveralTest, VariableMetricStopsOnAFlatObjective) {
  const PointFn flat = [](const Point&) { return 0.0L; };
  auto ctx = Make({"flat", flat, {0, 0}, {5, 5}, {1, 1}, {1, 1}, 0},
                  kMinMaxQuadraticOrMetric);
  MinimiseSeveralVariables(*ctx, Point{1, 1});
  // The start, one gradient of 2n solutions (counted as calls) and the
  // final solution at the best point (a repeat, not counted).
  EXPECT_EQ(ctx->trials.size(), 6u);
  EXPECT_EQ(state_.Evaluations, 5);
  EXPECT_EQ(state_.BestIndependent, (Point{1, 1}));
}

// The gradient's solutions (trials 2 to 5 here) count as calls but never
// become the best point, however low their value.
TEST_F(MinMaxSeveralTest, GradientSolutionsAreNotComparedWithTheBest) {
  std::size_t trial = 0;
  const PointFn dips = [&trial](const Point&) {
    return trial >= 2 && trial <= 5 ? -1.0L : 0.0L;
  };
  auto ctx = Make({"dips", dips, {0, 0}, {5, 5}, {1, 1}, {1, 1}, 0},
                  kMinMaxQuadraticOrMetric);
  ctx->on_trial = [&trial](std::size_t n) { trial = n; };
  MinimiseSeveralVariables(*ctx, Point{1, 1});
  EXPECT_EQ(state_.Evaluations, 5);
  EXPECT_EQ(state_.BestValue, 0.0L);
  EXPECT_EQ(state_.BestIndependent, (Point{1, 1}));
}

TEST_F(MinMaxSeveralTest, NelderMeadCallsAndLimit) {
  // A collapsed box: the simplex has converged at once, 5n calls are made.
  const Problem flat{"Booth", Booth, {1, 3}, {1, 3}, {1, 3}, {1, 3}, 2};
  auto ctx = Make(flat, kMinMaxNelderMead);
  ctx->max_calls = 200;
  state_.Evaluations = 40;  // counted from 0 by this method
  MinimiseSeveralVariables(*ctx, flat.start);
  EXPECT_GE(state_.Evaluations, 10);
  EXPECT_LE(state_.Evaluations, 12);
  // A short limit ends the search there without error 65.
  const Problem& rosen = Problems()[0];
  state_ = MinMaxStateRec{};
  ctx = Make(rosen, kMinMaxNelderMead);
  ctx->max_calls = 30;
  MinimiseSeveralVariables(*ctx, rosen.start);
  EXPECT_FALSE(HasError(G()));
  EXPECT_GE(state_.Evaluations, 30);
  EXPECT_LE(state_.Evaluations, 30 + 4);
  EXPECT_EQ(ctx->trials.back(), state_.BestIndependent);
}

TEST_F(MinMaxSeveralTest, ReflectionBeyondABoundStaysOnItsLine) {
  const Problem& p = Problems()[0];  // [-3, 3] x [-2, 8]
  auto ctx = Make(p, kMinMaxNelderMead);
  const Point centroid{2.0L, -1.0L}, worst{-1.0L, 0.5L};
  const Point r = StepWithinBounds(*ctx, centroid, worst);
  // The full step reaches (5, -2.5); x meets its upper bound first.
  EXPECT_EQ(r[0], 3.0L);
  const Real t = (r[0] - centroid[0]) / (centroid[0] - worst[0]);
  EXPECT_NEAR(static_cast<double>(r[1]),
              static_cast<double>(centroid[1] + t * (centroid[1] - worst[1])),
              1e-15);
  // Inside the box the step is the plain reflection.
  const Point inside = StepWithinBounds(*ctx, Point{0, 1}, Point{0.5L, 2});
  EXPECT_EQ(inside, (Point{-0.5L, 0}));
}

TEST_F(MinMaxSeveralTest, StopIfErrorEndsAtTheBestPointSolved) {
  for (const int method : kMethods) {
    state_ = MinMaxStateRec{};
    ClearError(G());
    auto ctx = Make(Problems()[0], method);
    ctx->stop_if_error = true;
    ctx->fail_at_call = 25;
    MinimiseSeveralVariables(*ctx, Problems()[0].start);
    EXPECT_TRUE(IsError(G(), kErrFreeText)) << method;
    EXPECT_EQ(G().ErrorText.rfind("Call ", 0), 0u) << G().ErrorText;
    EXPECT_EQ(ctx->trials.back(), state_.BestIndependent) << method;
    ClearError(G());
  }
}

// The user's stop ends every method within a few calls, also Nelder-Mead
// without "Stop if error occurs", at the best point solved.
TEST_F(MinMaxSeveralTest, UserStopEndsEveryMethodAtTheBestPoint) {
  for (const int method : kMethods) {
    state_ = MinMaxStateRec{};
    ClearError(G());
    G().UserStop = false;
    auto ctx = Make(Problems()[0], method);
    ctx->on_trial = [this](std::size_t n) {
      if (n != 30) return;
      services().stop_requested = true;
      clock().AdvanceMs(1000);
    };
    MinimiseSeveralVariables(*ctx, Problems()[0].start);
    EXPECT_TRUE(G().UserStop || ctx->stop) << method;
    EXPECT_LE(ctx->trials.size(), 40u) << method;
    EXPECT_EQ(ctx->trials.back(), state_.BestIndependent) << method;
  }
  ClearError(G());
  G().UserStop = false;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
