// MinMaxSearchTest.cpp - the one-variable searches, the line search and
// the trial bookkeeping of an optimisation on functions whose optimum is
// known in closed form: calls counted, failed trials penalised, the call
// limit, the messages of failed trials and the log's layout.
#include "analysis/OptimSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "analysis/MinMaxContext.h"
#include "analysis/MinMaxLog.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

using Function = std::function<Real(Real)>;

// A function of the independent variables instead of the equations; a
// trial fails where `fails` says so, with `error`.
class FunctionMinMax final : public MinMaxContext {
 public:
  FunctionMinMax(MinMaxStateRec& state, std::size_t n,
                 std::function<Real(const std::vector<Real>&)> f)
      : MinMaxContext(state, n), f_(std::move(f)), x_(n, 0.0L) {}

  std::function<bool(const std::vector<Real>&)> fails;
  // The trial converged but its residuals miss the tolerance.
  std::function<bool(const std::vector<Real>&)> misses;
  int error = kErrNoConvergence;
  std::vector<std::vector<Real>> trials;  // every point solved

 protected:
  void SetIndependent(std::size_t i, Real x) override { x_[i] = x; }
  void SolveTrial() override {
    trials.push_back(x_);
    value_ = f_(x_);
    if (fails && fails(x_)) SetError(error, "1", "", "10");
  }
  Real Objective() const override { return value_; }
  bool ResidualsMet() const override { return !(misses && misses(x_)); }

 private:
  std::function<Real(const std::vector<Real>&)> f_;
  std::vector<Real> x_;
  Real value_ = 0.0L;
};

class MinMaxSearchTest : public CoreTest {
 protected:
  // One variable on [lo, hi] from `guess`, minimised (sign +1) or
  // maximised (sign -1) by `method`.
  std::unique_ptr<FunctionMinMax> Single(Function f, Real lo, Real hi,
                                         Real guess, int method,
                                         Real sign = 1.0L) {
    auto ctx = std::make_unique<FunctionMinMax>(
        state_, 1, [f](const std::vector<Real>& x) { return f(x[0]); });
    ctx->lower[0] = lo;
    ctx->upper[0] = hi;
    ctx->guess = guess;
    ctx->method = method;
    ctx->sign = sign;
    ctx->tolerance = 1e-4L;
    ctx->max_calls = 200;
    return ctx;
  }
  // The objective at the best point, in its own sign.
  Real BestObjective(const FunctionMinMax& ctx) const {
    return state_.BestValue * ctx.sign;
  }

  MinMaxStateRec state_;
};

// The golden-section loop's step shrinks by 0.618 from 6.18 to below the
// tolerance 1e-4 in 23 passes (6.18 * 0.618^23 = 9.1e-5); with the trial
// at the guess, the two first points and the last one that is 27 calls.
TEST_F(MinMaxSearchTest, GoldenSectionFindsKnownMinimumInCountedCalls) {
  auto ctx = Single([](Real x) { return (x - 3) * (x - 3) + 2; }, 0.0L, 10.0L,
                    1.0L, kMinMaxGoldenOrConjugate);
  MinimiseOneVariable(*ctx);
  EXPECT_FALSE(HasError(G()));
  EXPECT_NEAR(static_cast<double>(state_.BestIndependent[0]), 3.0, 1e-4);
  EXPECT_NEAR(static_cast<double>(BestObjective(*ctx)), 2.0, 1e-8);
  EXPECT_EQ(state_.Evaluations, 27);
  EXPECT_EQ(ctx->trials.front()[0], 1.0L);  // the guess first
}

// Optima known in closed form, each method: an interior minimum, a
// minimum on a bound, a quartic whose derivative 4x^3 - 9x^2 vanishes at
// 9/4 (f = 2 - 3 (9/4)^3 + (9/4)^4 = -6.54296875) and a maximum.
TEST_F(MinMaxSearchTest, MethodsReachAnalyticOptima) {
  struct Case {
    const char* name;
    int method;
    Function f;
    Real lo, hi, guess, sign;
    Real x, f_best;
    double x_tolerance;
  };
  const Function shifted = [](Real x) { return (x - 3) * (x - 3) + 2; };
  const Function quartic = [](Real x) {
    return x * x * x * x - 3 * x * x * x + 2;
  };
  const Function peak = [](Real x) { return 10 - (x - 3) * (x - 3); };
  const Function line = [](Real x) { return x; };
  const Case cases[] = {
      {"golden, shifted parabola", 1, shifted, 0, 10, 1, 1, 3, 2, 1e-4},
      {"quadratic, shifted parabola", 2, shifted, 0, 10, 1, 1, 3, 2, 1e-4},
      {"quadratic, minimum on the lower bound", 2, line, 1, 5, 2, 1, 1, 1, 0},
      {"golden, quartic", 1, quartic, 0, 4, 1, 1, 2.25L, -6.54296875L, 1e-4},
      {"quadratic, quartic", 2, quartic, 0, 4, 1, 1, 2.25L, -6.54296875L,
       1e-4},
      {"golden, maximum", 1, peak, 0, 10, 1, -1, 3, 10, 1e-4},
      {"quadratic, maximum", 2, peak, 0, 10, 1, -1, 3, 10, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = MinMaxStateRec{};
    auto ctx = Single(c.f, c.lo, c.hi, c.guess, c.method, c.sign);
    MinimiseOneVariable(*ctx);
    EXPECT_FALSE(HasError(G()));
    EXPECT_NEAR(static_cast<double>(state_.BestIndependent[0]),
                static_cast<double>(c.x), c.x_tolerance);
    // Near the optimum f moves with the square of the step: 1e-8.
    EXPECT_NEAR(static_cast<double>(BestObjective(*ctx)),
                static_cast<double>(c.f_best), 1e-7);
  }
}

// Failed trials: penalised, never the best, the sentinel while nothing was
// found; "Stop if error occurs" turns the first into error 100 with the
// call (and run) number before the message cut after its first sentence.
TEST_F(MinMaxSearchTest, FailedTrialsArePenalisedOrStop) {
  const Function f = [](Real x) { return (x - 3) * (x - 3) + 2; };
  auto ctx = Single(f, 0, 10, 1, 1);
  // Every trial above 3.5 fails: the optimum 3 is still found.
  ctx->fails = [](const std::vector<Real>& x) { return x[0] > 3.5L; };
  MinimiseOneVariable(*ctx);
  EXPECT_FALSE(HasError(G()));
  EXPECT_NEAR(static_cast<double>(state_.BestIndependent[0]), 3.0, 1e-4);

  // Every trial fails: the best stays the sentinel, its point the guess.
  state_ = MinMaxStateRec{};
  ctx = Single(f, 0, 10, 7, 1);
  ctx->fails = [](const std::vector<Real>&) { return true; };
  MinimiseOneVariable(*ctx);
  EXPECT_EQ(state_.BestValue, kNoValue);
  EXPECT_EQ(state_.BestIndependent[0], 7.0L);

  // A non-finite objective counts as failed.
  state_ = MinMaxStateRec{};
  ctx = Single([](Real x) { return x > 3.5L ? std::nanl("") : x * x; }, 0, 10,
               1, 1);
  MinimiseOneVariable(*ctx);
  // The last golden step is below 1e-4; the point is within a few of them.
  EXPECT_NEAR(static_cast<double>(state_.BestIndependent[0]), 0.0, 3e-4);

  state_ = MinMaxStateRec{};
  ctx = Single(f, 0, 10, 1, 1);
  ctx->stop_if_error = true;
  ctx->table_run = 3;
  ctx->fails = [&](const std::vector<Real>&) {
    return ctx->trials.size() == 17;
  };
  MinimiseOneVariable(*ctx);
  Globals& g = G();
  EXPECT_EQ(ErrorNumber(g), kErrFreeText);
  EXPECT_EQ(g.ErrorText,
            "Run 3, Call 17: The problem failed to converge after 10 "
            "iterations while solving equations in Block 1.");
  EXPECT_EQ(g.NextHelpContext, kTrialNoConvergenceHelp);
  EXPECT_EQ(state_.Evaluations, 17);
}

// The call limit: Yes doubles 200 to 400 and the search goes on (and is
// declined at 400 here); No ends with no error, the calls at the limit
// and the stop flag set.
TEST_F(MinMaxSearchTest, CallLimitIsDoubledOrEnds) {
  // A tolerance of 0 keeps the golden search going until the limit.
  const Function f = [](Real x) { return (x - 3) * (x - 3) + 2; };
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    state_ = MinMaxStateRec{};
    ClearError(G());
    auto ctx = Single(f, 0, 10, 1, 1);
    ctx->tolerance = 0.0L;
    ctx->max_calls = 200;
    services().answers.push_back(yes ? kResultYes : kResultNo);
    services().answers.push_back(kResultNo);
    MinimiseOneVariable(*ctx);
    ASSERT_FALSE(services().boxes.empty());
    EXPECT_NE(services().boxes.front().text.find("double the iteration limit"),
              std::string::npos);
    EXPECT_FALSE(HasError(G()));
    EXPECT_TRUE(ctx->stop);
    EXPECT_EQ(ctx->max_calls, yes ? 400 : 200);
    EXPECT_EQ(state_.Evaluations, ctx->max_calls);
    services().boxes.clear();
    services().answers.clear();
  }
  // Doubling stops at the 32-bit limit.
  auto ctx = Single(f, 0, 10, 1, 1);
  ctx->max_calls = 0x60000000;
  services().answers.push_back(kResultYes);
  ctx->AskDoubleCallLimit();
  EXPECT_EQ(ctx->max_calls, 0x7fffffff);
}

// A point outside the bounds is solved and kept clamped; a trial whose
// residuals miss the tolerance is penalised by ten times the best so far.
TEST_F(MinMaxSearchTest, PointsAreClampedAndResidualMissesPenalised) {
  FunctionMinMax ctx(state_, 2, [](const std::vector<Real>& x) {
    return 5 + x[0] + x[1];
  });
  ctx.lower = {0, 0};
  ctx.upper = {1, 1};
  ctx.misses = [](const std::vector<Real>& x) { return x[1] > 0.5L; };
  const Real start[] = {-3, 0.25L};
  ctx.ResetBest(start);
  EXPECT_EQ(state_.BestIndependent, (std::vector<Real>{0, 0.25L}));
  const Real missing[] = {0.5L, 0.75L};
  EXPECT_EQ(ctx.EvaluatePoint(missing), kNoValue);  // nothing found yet
  const Real outside[] = {2, -1};
  EXPECT_EQ(ctx.EvaluatePoint(outside), 6.0L);
  EXPECT_EQ(ctx.trials.back(), (std::vector<Real>{1, 0}));
  EXPECT_EQ(state_.BestIndependent, (std::vector<Real>{1, 0}));
  EXPECT_EQ(ctx.EvaluatePoint(missing), 66.0L);
  EXPECT_EQ(state_.BestValue, 6.0L);
  EXPECT_EQ(state_.Evaluations, 3);
}

TEST_F(MinMaxSearchTest, ClipLineStepAndZeroDirection) {
  FunctionMinMax ctx(state_, 2, [](const std::vector<Real>& x) {
    return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2);
  });
  ctx.lower = {0, 0};
  ctx.upper = {4, 4};
  ctx.base = {1, 1};
  ctx.direction = {2, 4};
  // alpha 1 puts x at (3, 5): the second variable leaves first (0.75).
  EXPECT_EQ(ctx.ClipLineStep(0.5L, 0.5L), 0.75L);
  ctx.direction = {-4, 4};
  // Only the first offending variable is corrected: x0 = -3 gives 0.25,
  // though x1 would also be past its bound at alpha 1.
  EXPECT_EQ(ctx.ClipLineStep(1.0L, 0.0L), 0.25L);
  EXPECT_EQ(ctx.ClipLineStep(0.1L, 0.0L), 0.1L);

  state_.BestValue = 5.5L;
  ctx.direction = {0, 0};
  EXPECT_EQ(LineMinimize(ctx), 6.5L);
  EXPECT_EQ(ctx.base, (std::vector<Real>{1, 1}));
  EXPECT_TRUE(ctx.trials.empty());
}

// Along x = (0.5, 1) + alpha (1, 1) the sum of squares about (1, 2) is
// least at alpha = 0.75: x = (1.25, 1.75), f = 2 * 0.25^2 + 1.
TEST_F(MinMaxSearchTest, LineMinimizeMovesToLineOptimum) {
  FunctionMinMax ctx(state_, 2, [](const std::vector<Real>& x) {
    return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2) + 1;
  });
  ctx.lower = {-10, -10};
  ctx.upper = {10, 10};
  ctx.base = {0.5L, 1};
  ctx.direction = {1, 1};
  ctx.tolerance = 1e-8L;
  const Real f = LineMinimize(ctx);
  EXPECT_NEAR(static_cast<double>(ctx.base[0]), 1.25, 1e-6);
  EXPECT_NEAR(static_cast<double>(ctx.base[1]), 1.75, 1e-6);
  EXPECT_NEAR(static_cast<double>(f), 1.125, 1e-10);
}

// The log's three layouts and its data lines.
TEST_F(MinMaxSearchTest, LogLayoutsByExtension) {
  TempDir dir;
  const std::vector<MinMaxLogColumn> columns = {
      {"f", "", DecForm{DecStyle::FixedDecimal, 4}},
      {"x", "m", DecForm{DecStyle::FloatDecimal, 3}}};
  struct Case {
    const char* file;
    char decimal;
    std::string expected;
    bool generations = false;  // the genetic method's log
  };
  const std::string line =
      " 2.00000000000000E+0000S-3.00000000000000E-0004S27\n";
  const std::string genetic_line =
      " 2.00000000000000E+0000S-3.00000000000000E-0004S27S5\n";
  auto with = [&](char sep, const std::string& l = {}) {
    std::string s = l.empty() ? line : l;
    for (char& c : s)
      if (c == 'S') c = sep;
    return s;
  };
  const Case cases[] = {
      {"log.csv", '.', "f,x,Function Calls\n" + with(',')},
      {"log.CSV", ',', "f;x;Function Calls\n" + with(';')},
      {"log.txt", '.',
       "-3\t-3\nF4 f\nE3 x [m]\nF0 Function Calls\n" + with('\t')},
      {"log.dat", '.', "f\tx\tFunction Calls\n" + with('\t')},
      {"genetic.csv", '.',
       "f,x,Function Calls,Generation\n" + with(',', genetic_line), true},
      {"genetic.txt", '.',
       "-4\t-4\nF4 f\nE3 x [m]\nF0 Function Calls\nF0 Generation\n" +
           with('\t', genetic_line),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    G().ArgSeparator = c.decimal == ',' ? ';' : ',';
    MinMaxLog log;
    ASSERT_TRUE(log.Open(dir.path() / c.file, MinMaxLogging::EveryPoint,
                         columns, {}, c.generations));
    const Real values[] = {-3e-4L};
    log.WriteLine(2.0L, false, values, 27, 5);
    log.Close();
    std::ifstream in(dir.path() / c.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.expected);
  }
  EXPECT_EQ(LogNumber(-1.25e-300L).size(), 23u);
  EXPECT_EQ(LogNumber(-1.25e-300L), "-1.25000000000000E-0300");
}

// Every point, or each new best, goes to the log; a failed trial shows
// the no-convergence mark; a table run's lines follow "Run 3".
TEST_F(MinMaxSearchTest, TrialsAreLoggedByMode) {
  TempDir dir;
  const std::vector<MinMaxLogColumn> columns = {{"f", "", {}}, {"x", "", {}}};
  const auto file = dir.path() / "trials.dat";
  for (const MinMaxLogging mode :
       {MinMaxLogging::EveryPoint, MinMaxLogging::NewBest}) {
    state_ = MinMaxStateRec{};
    MinMaxLog log;
    ASSERT_TRUE(log.Open(file, mode, columns, {}));
    log.WriteRun(3);
    auto ctx = Single([](Real x) { return (x - 3) * (x - 3) + 2; }, 0, 10, 1,
                      1);
    ctx->fails = [](const std::vector<Real>& x) { return x[0] < 1.5L; };
    ctx->log = &log;
    MinimiseOneVariable(*ctx);
    log.Close();
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Run 3");
    const std::size_t data = lines.size() - 2;
    if (mode == MinMaxLogging::EveryPoint) {
      EXPECT_EQ(data, static_cast<std::size_t>(state_.Evaluations));
      // The trial at the guess 1 failed and is marked.
      bool marked = false;
      for (const std::string& l : lines)
        marked = marked || l.rfind(kDidNotConverge, 0) == 0;
      EXPECT_TRUE(marked);
    } else {
      EXPECT_LT(data, static_cast<std::size_t>(state_.Evaluations));
      EXPECT_EQ(lines.back().find(kDidNotConverge), std::string::npos);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
