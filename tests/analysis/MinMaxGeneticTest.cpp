// MinMaxGeneticTest.cpp - the genetic method on functions of the
// independent variables: its gene coding, the roulette wheel, the seeding,
// elitism and the adaptive mutation rate, its limits, and the published
// minima of Branin, Goldstein-Price and the six-hump camel within 1 %.
#include "analysis/OptimGenetic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "GlobalFunctions.h"
#include "core/errors/RunPolicies.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettings.h"

namespace kyv {
namespace KYV_TEST_UID {

using namespace global_test;

Real Sum(const Point& x) {
  Real s = 0.0L;
  for (const Real v : x) s += v;
  return s;
}

GeneticControls Controls(Real np, Real ngen, Real nd = -1) {
  GeneticControls c;
  c.fill(-1.0L);
  c[kGeneticPopulation] = np;
  c[kGeneticGenerations] = ngen;
  c[kGeneticDigits] = nd;
  return c;
}

class MinMaxGeneticTest : public CoreTest {
 protected:
  std::unique_ptr<PointFunction> Make(PointFn f, Point lower, Point upper) {
    state_ = MinMaxStateRec{};
    ClearError(G());
    auto ctx = std::make_unique<PointFunction>(state_, lower.size(),
                                               std::move(f));
    ctx->lower = std::move(lower);
    ctx->upper = std::move(upper);
    ctx->method = kMinMaxGenetic;
    ctx->ResetBest(ctx->lower);
    return ctx;
  }
  std::unique_ptr<PointFunction> MakeUnit(std::size_t n, PointFn f = Sum) {
    return Make(std::move(f), Point(n, 0.0L), Point(n, 1.0L));
  }
  MinMaxStateRec state_;
};

TEST_F(MinMaxGeneticTest, GenesOfACoordinate) {
  struct Case {
    Real t;
    std::int32_t nd;
    std::vector<std::int8_t> genes;
    Real decoded;
  };
  const Case cases[] = {
      {1.0L, 6, {9, 9, 9, 9, 9, 9}, 0.999999L},
      {0.0L, 6, {0, 0, 0, 0, 0, 0}, 0.0L},
      {0.5L, 6, {5, 0, 0, 0, 0, 0}, 0.5L},
      {0.1234564L, 6, {1, 2, 3, 4, 5, 6}, 0.123456L},
      {0.1234566L, 6, {1, 2, 3, 4, 5, 7}, 0.123457L},
      {0.9996L, 3, {9, 9, 9}, 0.999L},  // 1000 is not a 3-digit gene
      {0.25L, 1, {3}, 0.3L},            // 2.5 rounds away from zero
  };
  for (const Case& c : cases) {
    std::vector<std::int8_t> genes(static_cast<std::size_t>(c.nd), -1);
    const Point t{c.t};
    EncodeGenes(t, c.nd, genes);
    EXPECT_EQ(genes, c.genes) << static_cast<double>(c.t);
    Point back{-1.0L};
    DecodeGenes(genes, c.nd, back);
    EXPECT_NEAR(static_cast<double>(back[0]), static_cast<double>(c.decoded),
                1e-15)
        << static_cast<double>(c.t);
  }
  // Two coordinates lie one after the other.
  std::vector<std::int8_t> genes(4);
  EncodeGenes(Point{0.12L, 0.34L}, 2, genes);
  EXPECT_EQ(genes, (std::vector<std::int8_t>{1, 2, 3, 4}));
}

// Ranks 3, 1, 4, 2 weigh 2 (np + 1 - rank): 4, 8, 2, 6 of 20.
TEST_F(MinMaxGeneticTest, RouletteWheelOnRanks) {
  const std::vector<std::int32_t> rank{3, 1, 4, 2};
  const struct {
    Real u;
    std::size_t chosen;
  } cases[] = {{0.0L, 0},  {0.2L, 0},   {0.21L, 1}, {0.6L, 1},
               {0.61L, 2}, {0.7L, 2},   {0.71L, 3}, {0.999L, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(SelectParent(rank, 1.0L, c.u), c.chosen)
        << static_cast<double>(c.u);
  // Without a differential every individual weighs the same.
  EXPECT_EQ(SelectParent(rank, 0.0L, 0.26L), 1u);
}

TEST_F(MinMaxGeneticTest, SecondParentDiffersFromTheFirst) {
  auto ctx = MakeUnit(2);
  GeneticPopulation pop(*ctx, Controls(2, 1));
  pop.rank_ = {1, 2};  // the first is chosen two times in three
  for (int k = 0; k < 200; ++k) {
    const auto parents = pop.SelectParents();
    ASSERT_NE(parents[0], parents[1]);
  }
}

// The start, the corners 0 and 1, then the start with one coordinate at 1
// and another at 0, each evaluated at its own point.
TEST_F(MinMaxGeneticTest, SeedingIndividuals) {
  auto ctx = MakeUnit(3);
  GeneticPopulation pop(*ctx, Controls(8, 0));
  ASSERT_EQ(pop.Run(Point{0.2L, 0.3L, 0.4L}), 0);
  const std::vector<Point> want = {
      {0.2L, 0.3L, 0.4L}, {0, 0, 0},     {1, 1, 1},       {1, 0, 0.4L},
      {1, 0.3L, 0},       {0, 1, 0.4L}, {0.2L, 1, 0},    {0, 0.3L, 1}};
  ASSERT_EQ(ctx->trials.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(ctx->trials[i], want[i]) << "individual " << i + 1;
    EXPECT_EQ(pop.fitness_[i], -Sum(want[i])) << "individual " << i + 1;
  }
  // The fittest (the corner 0) has rank 1; the corner 1 rank np.
  EXPECT_EQ(pop.rank_[1], 1);
  EXPECT_EQ(pop.rank_[2], 8);
}

// Generation cost np + 1: 16 individuals are 8 pairs; an odd population
// fills its last place with one more crossover's first child.
TEST_F(MinMaxGeneticTest, CallsPerGeneration) {
  for (const std::int32_t np : {16, 15, 2}) {
    auto ctx = MakeUnit(2);
    GeneticPopulation pop(*ctx, Controls(np, 5));
    ASSERT_EQ(pop.Run(Point{0.5L, 0.5L}), 0) << np;
    EXPECT_EQ(state_.Evaluations, np + 5 * (np + 1)) << np;
    EXPECT_EQ(pop.generations_done_, 5) << np;
  }
}

TEST_F(MinMaxGeneticTest, OldBestReplacesAWorseFirstChild) {
  struct Case {
    const char* what;
    Point first_child;
    Point survivor;  // individual 1 after the replacement
  };
  const Case cases[] = {
      {"worse child", {0.5L, 0.5L}, {0.1L, 0.1L}},
      {"fitter child", {0.05L, 0.0L}, {0.05L, 0.0L}},
      {"as fit as the best", {0.0L, 0.2L}, {0.0L, 0.2L}},
  };
  for (const Case& c : cases) {
    auto ctx = MakeUnit(2);
    GeneticPopulation pop(*ctx, Controls(2, 1));
    pop.x_ = {0.9L, 0.9L, 0.1L, 0.1L};  // the best is individual 2
    pop.fitness_ = {-1.8L, -0.2L};
    pop.ifit_ = {0, 1};
    pop.rank_ = {2, 1};
    pop.new_x_ = {c.first_child[0], c.first_child[1], 0.7L, 0.7L};
    pop.ReplacePopulation();
    EXPECT_EQ(Point(pop.x_.begin(), pop.x_.begin() + 2), c.survivor)
        << c.what;
    EXPECT_EQ(pop.fitness_[0], -Sum(c.survivor)) << c.what;
    EXPECT_EQ(ctx->trials.size(), 3u) << c.what;  // np + 1
    EXPECT_EQ(pop.ifit_.back(), 0u) << c.what;    // the fittest
  }
}

// rdif = |f_b - f_m| / (|f_b| + |f_m|); the fitness is the negative of a
// signed objective, so the sum of the two may be zero or negative.
TEST_F(MinMaxGeneticTest, MutationRateStaysWithinItsLimits) {
  struct Case {
    const char* what;
    Real best, median;
    bool rises;
  };
  const Case cases[] = {
      {"alike", -1.0L, -1.01L, true},
      {"diverse", -1.0L, -2.0L, false},
      {"opposite signs", 1.0L, -1.0L, false},
      {"both zero", 0.0L, 0.0L, true},
      {"median zero", 0.5L, 0.0L, false},
  };
  for (const Case& c : cases) {
    auto ctx = MakeUnit(2);
    GeneticControls controls = Controls(4, 1);
    controls[kGeneticMaximumRate] = 0.0875L;
    GeneticPopulation pop(*ctx, controls);
    pop.fitness_ = {-7.0L, c.median, c.best, -6.0L};
    pop.ifit_ = {0, 1, 3, 2};  // place np div 2 holds individual 1
    Real last = pop.pmut_;
    for (int k = 0; k < 40; ++k) {
      pop.AdjustMutationRate();
      EXPECT_GE(pop.pmut_, 0.0005L) << c.what;
      EXPECT_LE(pop.pmut_, 0.0875L) << c.what;
      if (c.rises) {
        EXPECT_GE(pop.pmut_, last) << c.what;
      } else {
        EXPECT_LE(pop.pmut_, last) << c.what;
      }
      last = pop.pmut_;
    }
    EXPECT_EQ(pop.pmut_, c.rises ? 0.0875L : 0.0005L) << c.what;
  }
  // A typed maximum below the initial rate holds from the start.
  auto ctx = MakeUnit(2);
  GeneticControls controls = Controls(4, 1);
  controls[kGeneticMaximumRate] = 0.001L;
  EXPECT_EQ(GeneticPopulation(*ctx, controls).pmut_, 0.001L);
}

TEST_F(MinMaxGeneticTest, LimitsOfTheProblem) {
  struct Case {
    const char* what;
    std::size_t n;
    Real np, nd;
  };
  const Case cases[] = {
      {"81 coordinates", 81, 16, 6},
      {"257 individuals", 2, 257, 6},
      {"7 digits", 2, 16, 7},
      {"one individual", 2, 1, 6},
      {"no individuals", 2, 0, 6},
      {"a trillion individuals", 2, 1e12L, 6},
      {"a trillion digits", 2, 16, 1e12L},
  };
  for (const Case& c : cases) {
    auto ctx = MakeUnit(c.n);
    GeneticPopulation pop(*ctx, Controls(c.np, 4, c.nd));
    EXPECT_EQ(pop.Run(Point(c.n, 0.5L)), -1) << c.what;
    EXPECT_TRUE(IsError(G(), kErrFreeText)) << c.what;
    EXPECT_EQ(G().ErrorText,
              " Number of parameters, population, or genes too large")
        << c.what;
    EXPECT_TRUE(ctx->trials.empty()) << c.what;
  }
  // The largest problem runs.
  auto ctx = MakeUnit(80);
  GeneticPopulation pop(*ctx, Controls(256, 1, 6));
  EXPECT_EQ(pop.Run(Point(80, 0.5L)), 0);
  EXPECT_FALSE(HasError(G()));
}

TEST_F(MinMaxGeneticTest, PublishedMinimaWithinOnePercent) {
  for (const GlobalProblem& p : GlobalProblems()) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      const std::string what = std::string(p.name) + " seed " +
                               std::to_string(seed);
      auto ctx = Make(p.f, p.lower, p.upper);
      ctx->random.seed(seed);
      GeneticPopulation pop(*ctx, Controls(64, 256));
      ASSERT_EQ(pop.Run(Point{0.5L, 0.5L}), 0) << what;
      const Real found = state_.BestValue;
      EXPECT_LE(std::fabs(found - p.best), 0.01L * std::fabs(p.best))
          << what << ": " << static_cast<double>(found);
      // The fittest individual is the best point found.
      const Real* best = pop.Individual(pop.ifit_.back());
      EXPECT_EQ(-pop.fitness_[pop.ifit_.back()], found) << what;
      for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(p.lower[i] + best[i] * (p.upper[i] - p.lower[i]),
                  state_.BestIndependent[i])
            << what;
    }
  }
}

// The driver's entry: the settings' sizes, the generations done stored,
// the model solved at the best point, the same optimum from the same seed,
// and a maximisation that ends with the objective's largest value.
TEST_F(MinMaxGeneticTest, SearchFromTheSettings) {
  MinMaxSettingsRec settings;
  settings.SetIndividuals(-16);  // typed
  settings.SetGenerations(32);
  const GlobalProblem& camel = GlobalProblems()[2];
  Point first_best;
  for (int repeat = 0; repeat < 2; ++repeat) {
    auto ctx = Make(camel.f, camel.lower, camel.upper);
    EXPECT_EQ(GeneticSearch(*ctx, Point{1, 1}, settings), 0);
    EXPECT_EQ(settings.LastGenerations(), 32);
    EXPECT_EQ(state_.Generations, 32);
    EXPECT_EQ(state_.PopulationSize, 16);
    EXPECT_EQ(state_.Evaluations, 16 + 32 * 17);
    EXPECT_GE(state_.BestGeneration, 0);
    EXPECT_LE(state_.BestGeneration, 32);
    EXPECT_EQ(ctx->trials.back(), state_.BestIndependent);
    // The start point scaled is the first individual.
    for (const Real x : ctx->trials.front())
      EXPECT_NEAR(static_cast<double>(x), 1.0, 1e-15);
    if (repeat == 1) {
      EXPECT_EQ(state_.BestIndependent, first_best);
    }
    first_best = state_.BestIndependent;
  }
  // Maximising -camel finds the camel's minimum as its maximum.
  auto ctx = Make([&](const Point& x) { return -camel.f(x); }, camel.lower,
                  camel.upper);
  ctx->sign = -1.0L;
  settings.SetIndividuals(64);
  settings.SetGenerations(128);
  ASSERT_EQ(GeneticSearch(*ctx, Point{1, 1}, settings), 0);
  EXPECT_NEAR(static_cast<double>(state_.BestValue * ctx->sign), 1.031628,
              0.01);
}

// The driver's last solution at the best point is not counted; when it
// does not converge it is made once more with the warnings shown, while
// the user's preference stays off throughout.
TEST_F(MinMaxGeneticTest, FailedFinalSolutionIsRepeatedWithWarnings) {
  constexpr std::size_t kCalls = 16 + 2 * 17;
  struct Case {
    const char* what;
    bool final_fails;
    std::size_t trials;  // the counted calls and the final solutions
  };
  const Case cases[] = {{"converges", false, kCalls + 1},
                        {"fails", true, kCalls + 2}};
  MinMaxSettingsRec settings;
  settings.SetIndividuals(16);
  settings.SetGenerations(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G().FormatInfo.ShowWarnings = false;
    auto ctx = MakeUnit(2);
    PointFunction& f = *ctx;
    std::vector<bool> warnings;
    bool preference_turned_on = false;
    f.on_trial = [&](std::size_t n) {
      warnings.push_back(WarningsAsked());
      preference_turned_on |= G().FormatInfo.ShowWarnings;
      f.fail_all = c.final_fails && n > kCalls;
    };
    ASSERT_EQ(GeneticSearch(f, Point{0.5L, 0.5L}, settings), 0);
    EXPECT_EQ(state_.Evaluations, static_cast<std::int32_t>(kCalls));
    ASSERT_EQ(f.trials.size(), c.trials);
    for (std::size_t i = kCalls; i < c.trials; ++i)
      EXPECT_EQ(f.trials[i], state_.BestIndependent) << i;
    for (std::size_t i = 0; i < c.trials; ++i)
      EXPECT_EQ(warnings[i], c.final_fails && i + 1 == c.trials) << i;
    EXPECT_FALSE(preference_turned_on);
    EXPECT_FALSE(G().FormatInfo.ShowWarnings);
    EXPECT_FALSE(WarningsAsked());
    EXPECT_FALSE(HasError(G()));
  }
}

TEST_F(MinMaxGeneticTest, UserStopEndsAfterTheGeneration) {
  MinMaxSettingsRec settings;
  settings.SetIndividuals(16);
  settings.SetGenerations(100);
  auto ctx = MakeUnit(2);
  ctx->on_trial = [this](std::size_t n) {
    if (n != 40) return;
    services().stop_requested = true;
    clock().AdvanceMs(1000);
  };
  ASSERT_EQ(GeneticSearch(*ctx, Point{0.5L, 0.5L}, settings), 0);
  // Trial 40 falls in generation 2, which is finished.
  EXPECT_EQ(settings.LastGenerations(), 2);
  EXPECT_EQ(state_.Evaluations, 16 + 2 * 17);
  EXPECT_TRUE(G().UserStop || ctx->stop);
  EXPECT_EQ(ctx->trials.back(), state_.BestIndependent);
  G().UserStop = false;
  ClearError(G());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
