// NewtonSolverTest.cpp - the Newton block solver: convergence on systems
// built backwards from their solutions, the stop criteria, the iteration
// limit and time limit errors, step halving, random restarts and the
// small-change warning.
#include "solver/NewtonSolver.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/text/NumberText.h"
#include "platform/CompilerQuirks.h"
#include "solver/BlockPartition.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class NewtonSolverTest : public SolverTest {
 protected:
  // Partitions the main block, expects one block, and solves it.
  void SolveSingleBlock() {
    PartitionBlocks(&Main());
    ASSERT_EQ(G().ErrorNo, 0);
    ASSERT_EQ(Main().Blocks, 1);
    Main().RowStart = 1;
    Main().RowStop = Main().StartElem[1];
    ctx_.evaluate = Evaluator();
    ctx_.rhs.assign(Main().NVarRefNo + 1, 0.0L);
    ctx_.start_tick = G().clock->TickCount();
    SolveBlockNewton(ctx_, Main(), 1);
  }

  // The evaluator of equations "left = right": Res = left - right, LHS the
  // left side and RelRes = Res / LHS, so that the relative residual test
  // sees the size of the values as the program's evaluator shows it.
  EquationEvaluator SidesEvaluator() {
    return [this](EquationRec& eqn) -> Real {
      ++evaluations_;
      const auto& [left, right] = sides_.at(&eqn);
      const std::vector<Real> x = Values();
      const Real lhs = left(x);
      const Real r = lhs - right(x);
      eqn.LHS = lhs;
      eqn.RelRes = lhs != 0.0L ? r / lhs : r;
      return r;
    };
  }

  void SideEqn(const std::vector<std::int32_t>& vars, TestResidual left,
               TestResidual right) {
    sides_[Eqn(vars)] = {std::move(left), std::move(right)};
  }

  SolveContext ctx_;
  std::map<const EquationRec*, std::pair<TestResidual, TestResidual>> sides_;
};

// x^2 + y - z = -0.75, x + y^2 - z^3 = 6.140625, e^z + x y = e^0.75 - 3.375,
// built backwards from (x, y, z) = (1.5, -2.25, 0.75); det J there is
// about -10.7.
TEST_F(NewtonSolverTest, ThreeUnknownNonlinearSystemConverges) {
  const std::int32_t x = Var("x", 1.2L), y = Var("y", -2.0L),
                     z = Var("z", 0.5L);
  Eqn({x, y, z}, [=](const std::vector<Real>& v) {
    return v[x] * v[x] + v[y] - v[z] + 0.75L;
  });
  Eqn({x, y, z}, [=](const std::vector<Real>& v) {
    return v[x] + v[y] * v[y] - v[z] * v[z] * v[z] - 6.140625L;
  });
  Eqn({x, y, z}, [=](const std::vector<Real>& v) {
    return std::exp(v[z]) + v[x] * v[y] - (std::exp(0.75L) - 3.375L);
  });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().LastBlockConverged);
  EXPECT_FALSE(G().UnconvergedSolution);
  // Converged on |RelRes| < 1e-6 with |J^-1| of order 1.
  EXPECT_NEAR(At(x).Value, 1.5L, 1e-6L);
  EXPECT_NEAR(At(y).Value, -2.25L, 1e-6L);
  EXPECT_NEAR(At(z).Value, 0.75L, 1e-6L);
  EXPECT_LT(std::fabs(Main().MaxRes), 1e-6L);
  EXPECT_LE(Main().Iteration, 8);
  EXPECT_EQ(ctx_.counters.jacobians, Main().Iteration);
  EXPECT_EQ(ctx_.counters.restarts, 0);
}

// A linear block is solved exactly by its first step.
TEST_F(NewtonSolverTest, LinearBlockStopsAfterOneIteration) {
  const std::int32_t x = Var("x", 10.0L), y = Var("y", 10.0L);
  // 2x + y = 7, x - 3y = -7: x = 2, y = 3.
  Eqn({x, y},
      [=](const std::vector<Real>& v) { return 2.0L * v[x] + v[y] - 7.0L; });
  Eqn({x, y},
      [=](const std::vector<Real>& v) { return v[x] - 3.0L * v[y] + 7.0L; });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Main().Iteration, 1);
  EXPECT_NEAR(At(x).Value, 2.0L, 1e-9L);
  EXPECT_NEAR(At(y).Value, 3.0L, 1e-9L);
}

// x = y and y = x + 1 contradict each other: their residuals x - y and
// y - (x + 1) add up to -1 wherever x and y are. The Jacobian is singular
// but for rounding, so a step sends x and y off by about 1e14, where the
// relative residual 1 / 1e14 passes while the residual is still about 1:
// no solution, error 19. The same from far guesses, whose residuals 5e3
// fall to 1. x + y = 1e15 / 3, x = 2 y (x = 2e15 / 9, y = 1e15 / 9 by
// hand) also grows by 14 orders from the guesses and keeps residuals above
// the tolerance, but they fall from 3e14 to rounding: a solution.
TEST_F(NewtonSolverTest, BlockWhoseValuesRunAwayIsInconsistent) {
  using Side = Real (*)(const std::vector<Real>& v);
  struct RunawayCase {
    const char* name;
    Real guess_1, guess_2;
    Side left_1, right_1, left_2, right_2;
    int error;
    Real value_1, value_2;  // the solution when error is 0
  };
  const RunawayCase cases[] = {
      {"x = y, y = x + 1", 1.0L, 1.0L,
       [](const std::vector<Real>& v) { return v[1]; },
       [](const std::vector<Real>& v) { return v[2]; },
       [](const std::vector<Real>& v) { return v[2]; },
       [](const std::vector<Real>& v) { return v[1] + 1.0L; },
       kErrBlockInconsistent, 0.0L, 0.0L},
      {"x = y, y = x + 1 from y = 5000", 1.0L, 5000.0L,
       [](const std::vector<Real>& v) { return v[1]; },
       [](const std::vector<Real>& v) { return v[2]; },
       [](const std::vector<Real>& v) { return v[2]; },
       [](const std::vector<Real>& v) { return v[1] + 1.0L; },
       kErrBlockInconsistent, 0.0L, 0.0L},
      {"x + y = 1e15 / 3, x = 2 y", 1.0L, 1.0L,
       [](const std::vector<Real>& v) { return v[1] + v[2]; },
       [](const std::vector<Real>&) { return 1e15L / 3.0L; },
       [](const std::vector<Real>& v) { return v[1]; },
       [](const std::vector<Real>& v) { return 2.0L * v[2]; }, 0, 2e15L / 9.0L,
       1e15L / 9.0L},
  };
  for (const RunawayCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    sides_.clear();
    const std::int32_t a = Var("a", c.guess_1), b = Var("b", c.guess_2);
    SideEqn({a, b}, c.left_1, c.right_1);
    SideEqn({a, b}, c.left_2, c.right_2);
    PartitionBlocks(&Main());
    ASSERT_EQ(Main().Blocks, 1);
    Main().RowStart = 1;
    Main().RowStop = 2;
    ctx_.evaluate = SidesEvaluator();
    ctx_.rhs.assign(3, 0.0L);
    ctx_.start_tick = G().clock->TickCount();
    SolveBlockNewton(ctx_, Main(), 1);
    EXPECT_EQ(G().ErrorNo, c.error) << At(a).Value << ", " << At(b).Value;
    if (c.error != 0) {
      EXPECT_EQ(G().MessageArgs[0], "1");
      EXPECT_EQ(G().MessageArgs[1], "Residuals");
      EXPECT_FALSE(G().LastBlockConverged);
      EXPECT_TRUE(G().UnconvergedSolution);
      continue;
    }
    // Linear: the values come to within rounding of 80-bit reals (1e-19),
    // which leaves residuals of about 3e-5 at 2e14.
    EXPECT_NEAR(At(a).Value / c.value_1, 1.0L, 1e-15L);
    EXPECT_NEAR(At(b).Value / c.value_2, 1.0L, 1e-15L);
  }
}

// x^2 + 1 = 0 has no real root: with Iterations = 20 the loop runs 21
// iterations and error 57 reports 20.
TEST_F(NewtonSolverTest, IterationLimitIsError57) {
  G().StopCriteria.Iterations = 20;
  const std::int32_t x = Var("x", 3.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] * v[x] + 1.0L; });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, kErrNoConvergence);
  EXPECT_EQ(Main().Iteration, 21);
  EXPECT_EQ(G().MessageArgs[0], "1");
  EXPECT_EQ(G().MessageArgs[2], "20");
  EXPECT_EQ(G().NextHelpContext, 418);
  EXPECT_FALSE(G().LastBlockConverged);
  EXPECT_TRUE(G().UnconvergedSolution);
  EXPECT_EQ(GetMessageText(G().ErrorNo),
            "The problem failed to converge after 20 iterations while "
            "solving equations in Block 1. Possible causes are improper "
            "problem formulation or inappropriate guess values and/or "
            "limits. The Residuals Window may provide useful information.  "
            "Show Residuals Window?");
}

TEST_F(NewtonSolverTest, IterationLimitInASubprogramNamesIt) {
  G().StopCriteria.Iterations = 5;
  BlockRec* sub = NewBlockRec();
  sub->Name = "PUMP";
  sub->inUse = true;
  G().CurrentBlock = sub;
  const std::int32_t x = Var("x", 3.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] * v[x] + 1.0L; });
  PartitionBlocks(sub);
  sub->RowStart = 1;
  sub->RowStop = 1;
  ctx_.evaluate = Evaluator();
  ctx_.rhs.assign(2, 0.0L);
  ctx_.start_tick = G().clock->TickCount();
  SolveBlockNewton(ctx_, *sub, 1);
  EXPECT_EQ(G().ErrorNo, kErrNoConvergence);
  EXPECT_EQ(G().MessageArgs[0], "1 in PUMP");
}

// Each evaluation takes 700 ms of the manual clock: past the 1 s limit
// after the second iteration's residuals.
TEST_F(NewtonSolverTest, TimeLimitIsError50) {
  G().StopCriteria.Time = 1;
  const std::int32_t x = Var("x", 3.0L);
  Eqn({x}, [this, x](const std::vector<Real>& v) {
    clock().AdvanceMs(700);
    return v[x] * v[x] + 1.0L;
  });
  SolveSingleBlock();
  EXPECT_EQ(G().ErrorNo, kErrTimeLimit);
  EXPECT_LT(Main().Iteration, 5);
  EXPECT_EQ(GetMessageText(G().ErrorNo),
            "The maximum time specified in the Stop Criteria has been "
            "exceeded.");
}

// R = atan(x - 1.7) from x = 3.7: the full Newton step overshoots to
// about -0.95 where |R| is larger, so the step is halved; the damped
// iteration converges to 1.7.
TEST_F(NewtonSolverTest, GrowingResidualHalvesTheStep) {
  const std::int32_t x = Var("x", 3.7L);
  Eqn({x}, [=](const std::vector<Real>& v) { return std::atan(v[x] - 1.7L); });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_GT(ctx_.counters.halvings, 0);
  EXPECT_NEAR(At(x).Value, 1.7L, 1e-6L);
}

// R = x with x in [2, 2 + 1e-12]: every step to 0 is clipped back onto
// the limit, so nothing changes; the change test ends it at iteration 9.
TEST_F(NewtonSolverTest, StagnationConvergesOnlyFromTheNinthIteration) {
  const std::int32_t x = Var("x", 2.0L, 2.0L, 2.0L + 1e-12L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x]; });
  SolveSingleBlock();
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().LastBlockConverged);
  EXPECT_EQ(Main().Iteration, 9);
  EXPECT_EQ(Main().MaxChange, 0.0L);
  EXPECT_TRUE(G().WarningList.empty());  // no change at all: no warning
}

// R = x from 2 + 1e-12 with x >= 2: each step is clipped onto 2 and the
// halving puts back half, so the change halves every iteration: a tiny,
// non-zero change with |R| = 2 above tolerance gives warning 679.
TEST_F(NewtonSolverTest, TinyChangeWithLargeResidualWarns679) {
  G().FormatInfo.ShowWarnings = true;
  const std::int32_t x = Var("x", 2.0L + 1e-12L, 2.0L, NoUpper());
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x]; });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Main().Iteration, 9);
  ASSERT_GT(Main().MaxChange, 0.0L);
  ASSERT_LT(Main().MaxChange, 1e-11L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  const DecForm form{DecStyle::Auto, G().AutoSigDigits};
  EXPECT_EQ(G().WarningList[0],
            "The change in the value of x (" +
                FormatValue(form, Main().MaxChange) +
                ") is small relative to the value of the Change in Variables "
                "Stop Criteria (" +
                FormatValue(form, 1e-9L) +
                ").  It may be necessary to reduce the 'Change in Variables' "
                "value in the Stop Criteria (Options menu) for this problem.");
}

TEST_F(NewtonSolverTest, NoWarningWhenWarningsAreOff) {
  const std::int32_t x = Var("x", 2.0L + 1e-12L, 2.0L, NoUpper());
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x]; });
  SolveSingleBlock();
  EXPECT_TRUE(G().WarningList.empty());
}

// x + y = 3, x + (1 + 1e-14) y = 3 + 2e-14 (x = 1, y = 2) has the
// condition number 4e14 (1-norm, by hand): the solve keeps its values and
// warns, naming the block, when that exceeds 10^ConditionNumberMaxExp.
// P - 1e13 V = 1e5, P + 1e13 V = 3e5 (P = 2e5, V = 1e-8) is 1e13 as
// written but 2 once its rows and columns are scaled: what units alone do
// gives no warning.
TEST_F(NewtonSolverTest, IllConditionedBlockWarns53) {
  using Residual = Real (*)(const std::vector<Real>& v);
  struct ConditionCase {
    const char* name;
    Residual first, second;
    std::int32_t max_exp;
    bool warns;
  };
  const Residual near_1 = [](const std::vector<Real>& v) {
    return v[1] + v[2] - 3.0L;
  };
  const Residual near_2 = [](const std::vector<Real>& v) {
    return v[1] + (1.0L + 1e-14L) * v[2] - (3.0L + 2e-14L);
  };
  const ConditionCase cases[] = {
      {"nearly singular", near_1, near_2, 12, true},
      {"nearly singular, limit 1e15", near_1, near_2, 15, false},
      {"scaled by units",
       [](const std::vector<Real>& v) { return v[1] - 1e13L * v[2] - 1e5L; },
       [](const std::vector<Real>& v) { return v[1] + 1e13L * v[2] - 3e5L; }, 4,
       false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    G().FormatInfo.ShowWarnings = true;
    G().FormatInfo.ConditionNumberMaxExp = c.max_exp;
    const std::int32_t a = Var("a"), b = Var("b");
    Eqn({a, b}, c.first);
    Eqn({a, b}, c.second);
    SolveSingleBlock();
    ASSERT_EQ(G().ErrorNo, 0);
    if (!c.warns) {
      EXPECT_TRUE(G().WarningList.empty()) << G().WarningList[0];
      continue;
    }
    ASSERT_EQ(G().WarningList.size(), 1u);
    const std::string& line = G().WarningList[0];
    const std::string head =
        "The equations in block 1 appear to be ill-conditioned (condition "
        "number=";
    ASSERT_EQ(line.substr(0, head.size()), head) << line;
    EXPECT_NE(
        line.find("). An ill-conditioned problem could indicate a redundant "
                  "equation.  See the on-line help on Stop Criteria for "
                  "more information."),
        std::string::npos)
        << line;
    // The finite-difference Jacobian knows the 1e-14 only to about its
    // own size, so the estimate is 4e14 within a factor of a few.
    const Real estimate = std::stold(line.substr(head.size()));
    EXPECT_GT(estimate, 1e14L) << line;
    EXPECT_LT(estimate, 1e16L) << line;
  }
}

// x y = 6, x + y = 5 at x = y = 2: J = [[2, 2], [1, 1]] is singular, so
// the solver restarts from a random point in [0, 10]^2 and finds (2, 3)
// or (3, 2).
TEST_F(NewtonSolverTest, SingularJacobianRestartsFromARandomPoint) {
  const std::int32_t x = Var("x", 2.0L, 0.0L, 10.0L),
                     y = Var("y", 2.0L, 0.0L, 10.0L);
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] * v[y] - 6.0L; });
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] + v[y] - 5.0L; });
  SolveSingleBlock();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(ctx_.counters.restarts, 1);
  EXPECT_EQ(ctx_.zero_threshold, 1e-16L);
  EXPECT_NEAR(At(x).Value * At(y).Value, 6.0L, 1e-5L);
  EXPECT_NEAR(At(x).Value + At(y).Value, 5.0L, 1e-5L);
}

// a has the default limits, b the default lower one, d a typed INF as its
// upper one: each restarts within [0.25, 0.75) times its guess. Only c,
// bounded on both sides, is drawn inside its limits.
TEST_F(NewtonSolverTest, RandomRestartDrawsInsideLimitsOrAroundTheGuess) {
  const std::int32_t a = Var("a", 2.0L), b = Var("b", 4.0L, NoLower(), 9.0L),
                     c = Var("c", 1.0L, 3.0L, 5.0L),
                     d = Var("d", 6.0L, 0.0L, kInfinity);
  Eqn({a}, [=](const std::vector<Real>& v) { return v[a] - 1.0L; });
  Eqn({b}, [=](const std::vector<Real>& v) { return v[b] - 2.0L; });
  Eqn({c}, [=](const std::vector<Real>& v) { return v[c] - 4.0L; });
  Eqn({d}, [=](const std::vector<Real>& v) { return v[d] - 3.0L; });
  PartitionBlocks(&Main());
  // Treat the four 1x1 blocks as one range, as a restart sees it.
  Main().RowStart = 1;
  Main().RowStop = 4;
  ctx_.evaluate = Evaluator();
  ctx_.rhs.assign(5, 0.0L);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    RandomRestart(ctx_, Main());
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_GE(At(a).Value, 0.5L);
    EXPECT_LT(At(a).Value, 1.5L);
    EXPECT_GE(At(b).Value, 1.0L);
    EXPECT_LT(At(b).Value, 3.0L);
    EXPECT_GE(At(c).Value, 3.0L);
    EXPECT_LT(At(c).Value, 5.0L);
    EXPECT_GE(At(d).Value, 1.5L);
    EXPECT_LT(At(d).Value, 4.5L);
  }
}

// Systems whose Jacobian is singular at the default guesses (all 1), with
// the default limits, so that the solver must restart; roots by hand:
//   x + y = 7, x y = 12: {3, 4};  x + y = 3, x y = 2: {1, 2};
//   a b c = 6, a + b + c = 6, a^2 + b^2 + c^2 = 14: {1, 2, 3};
//   x = y + 1, y^2 = x^2 + 1: y^2 = (y + 1)^2 + 1, so y = -1 and x = 0.
// The values are compared sorted, as any ordering of a root set solves
// the symmetric systems.
TEST_F(NewtonSolverTest, SystemsSingularAtTheDefaultGuessesSolve) {
  using Residual = Real (*)(const std::vector<Real>& v);
  struct SystemCase {
    const char* name;
    std::vector<Residual> equations;  // in variables v[1], v[2], ...
    std::vector<Real> sorted_roots;
  };
  const SystemCase cases[] = {
      {"x+y=7, x*y=12",
       {[](const std::vector<Real>& v) { return v[1] + v[2] - 7.0L; },
        [](const std::vector<Real>& v) { return v[1] * v[2] - 12.0L; }},
       {3.0L, 4.0L}},
      {"x+y=3, x*y=2",
       {[](const std::vector<Real>& v) { return v[1] + v[2] - 3.0L; },
        [](const std::vector<Real>& v) { return v[1] * v[2] - 2.0L; }},
       {1.0L, 2.0L}},
      {"a*b*c=6, a+b+c=6, a^2+b^2+c^2=14",
       {[](const std::vector<Real>& v) { return v[1] * v[2] * v[3] - 6.0L; },
        [](const std::vector<Real>& v) { return v[1] + v[2] + v[3] - 6.0L; },
        [](const std::vector<Real>& v) {
          return v[1] * v[1] + v[2] * v[2] + v[3] * v[3] - 14.0L;
        }},
       {1.0L, 2.0L, 3.0L}},
      {"x=y+1, y^2=x^2+1",
       {[](const std::vector<Real>& v) { return v[1] - (v[2] + 1.0L); },
        [](const std::vector<Real>& v) {
          return v[2] * v[2] - (v[1] * v[1] + 1.0L);
        }},
       {-1.0L, 0.0L}},
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    std::vector<std::int32_t> vars;
    KYV_GCC12_STRING_WARNINGS_OFF
    for (std::size_t i = 1; i <= c.sorted_roots.size(); ++i)
      vars.push_back(Var("v" + std::to_string(i)));
    KYV_GCC12_STRING_WARNINGS_ON
    for (const Residual r : c.equations) Eqn(vars, r);
    SolveSingleBlock();
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_GT(ctx_.counters.restarts, 0);
    std::vector<Real> values;
    for (const std::int32_t v : vars) values.push_back(At(v).Value);
    std::sort(values.begin(), values.end());
    // |R| < 1e-6 at simple roots with |J^-1| of order 1.
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.sorted_roots[i], 1e-5L);
  }
}

// A warning that an evaluation leaves during a restart is still pending
// when the block has converged.
TEST_F(NewtonSolverTest, RandomRestartKeepsAPendingWarning) {
  constexpr int kPendingWarning = -5;
  const std::int32_t x = Var("x", 2.0L, 0.0L, 10.0L),
                     y = Var("y", 2.0L, 0.0L, 10.0L);
  bool warned = false;
  // x y = 6, x + y = 5 is singular at (2, 2); the first point away from
  // it is the restart's, where the warning is left.
  Eqn({x, y}, [=, &warned](const std::vector<Real>& v) {
    if (!warned && std::fabs(v[x] - 2.0L) > 1e-3L) {
      warned = true;
      G().ErrorNo = kPendingWarning;
    }
    return v[x] * v[y] - 6.0L;
  });
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] + v[y] - 5.0L; });
  SolveSingleBlock();
  ASSERT_TRUE(warned);
  EXPECT_EQ(ctx_.counters.restarts, 1);
  EXPECT_TRUE(G().LastBlockConverged);
  EXPECT_EQ(G().ErrorNo, kPendingWarning);
}

// x[i]^2 + x[i+1]^2 = -1 - i/1000 around a cycle has no real solution:
// the full iteration limit, then error 57. Every row has two entries, and
// eliminating a pivot gives the one other row of its column the pivot
// row's other column, so a factorisation adds at most one node per pivot
// and the structure never needs more than 3n nodes. Fill-in kept from
// every earlier pivot order would fill the block towards n^2.
TEST_F(NewtonSolverTest, NoRealSolutionKeepsTheStructureSparse) {
  constexpr int kN = 31;  // odd, so J at the guesses (2, 2 cyclic) is regular
  std::vector<std::int32_t> x(kN + 1);
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= kN; ++i) x[i] = Var("x" + std::to_string(i));
  KYV_GCC12_STRING_WARNINGS_ON
  for (int i = 1; i <= kN; ++i) {
    const std::int32_t a = x[i], b = x[i % kN + 1];
    const Real c = -1.0L - i / 1000.0L;
    Eqn({a, b}, [=](const std::vector<Real>& v) {
      return v[a] * v[a] + v[b] * v[b] - c;
    });
  }
  SolveSingleBlock();
  EXPECT_EQ(G().ErrorNo, kErrNoConvergence);
  EXPECT_EQ(Main().Iteration, 251);
  EXPECT_LE(NodeArenaOf(Main()).LiveNodes(), 3u * kN);
}

TEST_F(NewtonSolverTest, RowWithoutEquationIsError322) {
  const std::int32_t x = Var("x");
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x]; });
  PartitionBlocks(&Main());
  Main().RowHead[1]->EqnHndl = nullptr;
  Main().RowStart = 1;
  Main().RowStop = 1;
  ctx_.evaluate = Evaluator();
  ctx_.rhs.assign(2, 0.0L);
  SolveBlockNewton(ctx_, Main(), 7);
  EXPECT_EQ(G().ErrorNo, kErrBlockStructure);
  EXPECT_EQ(G().MessageArgs[0], "7");
  EXPECT_EQ(Main().LastEqnHndl, nullptr);
  EXPECT_EQ(G().NextHelpContext, 362);
}

// A 1x1 block whose derivative is 0 everywhere is error 55, not restarted.
TEST_F(NewtonSolverTest, ZeroDerivativeOneRowBlockIsError55) {
  const std::int32_t x = Var("x", 1.0L);
  Eqn({x}, [](const std::vector<Real>&) { return 3.0L; });
  SolveSingleBlock();
  EXPECT_EQ(G().ErrorNo, kErrSingularEquation);
  EXPECT_EQ(ctx_.counters.restarts, 0);
}

TEST_F(NewtonSolverTest, MaxAbsResidualTakesLargestMagnitudeOfRes) {
  const std::int32_t x = Var("x");
  Eqn({x})->Res = 0.5L;
  Eqn({x})->Res = -3.0L;
  Eqn({x})->Res = 2.0L;
  MaxAbsResidual(Main());
  EXPECT_EQ(Main().MaxRes, 3.0L);  // a magnitude, as the summary shows it
}

}  // namespace
}  // namespace kyv
