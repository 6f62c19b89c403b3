// SolveDriverTest.cpp - the solve of a partitioned block: sweep, partition
// and blocks in order, the second attempt without convergence enhancement,
// FirstBlock, and the early returns.
#include "solver/SolveDriver.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class SolveDriverTest : public SolverTest {};

// a = 1.25 (swept); x y = 6, x + y = a + 3.75 (a block of two, solution
// (2, 3) from the guesses (1.8, 3.3)); z = x^2 + y (a block of one after
// it): z = 7.
TEST_F(SolveDriverTest, SweepPartitionAndBlocksSolveTheSystem) {
  const std::int32_t a = Var("a"), x = Var("x", 1.8L), y = Var("y", 3.3L),
                     z = Var("z");
  Eqn({z, x, y},
      [=](const std::vector<Real>& v) { return v[z] - (v[x] * v[x] + v[y]); });
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] * v[y] - 6.0L; });
  Eqn({x, y, a},
      [=](const std::vector<Real>& v) { return v[x] + v[y] - (v[a] + 3.75L); });
  Eqn({a}, [=](const std::vector<Real>& v) { return v[a] - 1.25L; });
  SolveContext ctx;
  ctx.evaluate = Evaluator();
  UpdateResiduals(ctx, /*partition_first=*/false);
  ASSERT_EQ(G().ErrorNo, 0);
  PartitionBlocks(&Main());
  ASSERT_EQ(Main().Blocks, 2);
  SolveBlocks(Evaluator());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(At(a).Value, 1.25L, 1e-9L);
  EXPECT_NEAR(At(x).Value, 2.0L, 1e-6L);
  EXPECT_NEAR(At(y).Value, 3.0L, 1e-6L);
  EXPECT_NEAR(At(z).Value, 7.0L, 1e-6L);
  EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), 0u);  // freed afterwards
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
  EXPECT_FALSE(services().progress_open);
  EXPECT_EQ(services().progress_caption, "Calculation Progress");
  EXPECT_EQ(services().progress_summaries, 1);
}

// A called subprogram is solved while its caller's block is being solved.
// Here the caller's only equation x = 2 solves the block sub, whose
// s^2 + 1 = 0 has no real root, at its first evaluation: the failed nested
// solve frees sub's structure only, and the caller's solve goes on with its
// own and finds x = 2.
TEST_F(SolveDriverTest, FailedNestedSolveLeavesTheCallersStructure) {
  G().StopCriteria.Iterations = 10;
  BlockRec& sub = *NewBlockRec();
  sub.RowHead.assign(kMaxVariables, nullptr);
  sub.ColHead.assign(kMaxVariables, nullptr);
  sub.LSWR.assign(kMaxVariables, false);
  sub.StartElem.assign(kMaxVariables + 1, 0);
  G().CurrentBlock = &sub;
  const std::int32_t s = Var("s", 3.0L);
  Eqn({s}, [=](const std::vector<Real>& v) { return v[s] * v[s] + 1.0L; });
  G().CurrentBlock = G().MainBlock;
  const std::int32_t x = Var("x", 1.0L);
  bool nested_failed = false;
  bool caller_kept = false;
  Eqn({x}, [&, x](const std::vector<Real>& v) {
    const Real r = v[x] - 2.0L;
    if (nested_failed) return r;
    BlockRec* caller = G().CurrentBlock;
    PartitionBlocks(&sub);
    SolveContext nested;
    nested.evaluate = Evaluator();
    SolveBlocks(nested);
    nested_failed = G().ErrorNo > 0;
    caller_kept = Main().RowHead[1] != nullptr;
    ClearError();
    G().CurrentBlock = caller;
    return r;
  });
  PartitionBlocks(&Main());
  SolveBlocks(Evaluator());
  EXPECT_TRUE(nested_failed);
  EXPECT_TRUE(caller_kept);
  EXPECT_EQ(sub.RowHead[1], nullptr);  // made again at the next call
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(At(x).Value, 2.0L, 1e-9L);
}

// The residual depends on the convergence-enhancement setting, as the
// evaluator's rewriting of x = y / z does: without the setting it has no
// root, with it the root is 2.5.
TEST_F(SolveDriverTest, BlockFailingWith57IsSolvedOnceMoreWithoutEnhancement) {
  G().StopCriteria.Iterations = 10;
  const std::int32_t x = Var("x", 3.0L);
  bool preference_changed = false;
  Eqn({x}, [=, &preference_changed](const std::vector<Real>& v) {
    // The second attempt is the solver's own; the user's choice stays.
    if (G().FormatInfo.DontEnhanceConvergence) preference_changed = true;
    return !ConvergenceEnhanced() ? v[x] - 2.5L : v[x] * v[x] + 1.0L;
  });
  PartitionBlocks(&Main());
  SolveBlocks(Evaluator());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(At(x).Value, 2.5L, 1e-9L);
  EXPECT_FALSE(preference_changed);
  EXPECT_FALSE(G().FormatInfo.DontEnhanceConvergence);
  EXPECT_TRUE(ConvergenceEnhanced());  // the next solve enhances again
}

// Block 1 needs the second attempt; block 2 fails both ways and gets no
// second attempt, since the setting stays on for the rest of the range.
TEST_F(SolveDriverTest, OnlyOneBlockOfARangeGetsTheSecondAttempt) {
  G().StopCriteria.Iterations = 10;
  const std::int32_t x = Var("x", 3.0L), y = Var("y", 3.0L);
  int y_evaluations_with_setting_off = 0;
  Eqn({x}, [=](const std::vector<Real>& v) {
    return !ConvergenceEnhanced() ? v[x] - 2.5L : v[x] * v[x] + 1.0L;
  });
  Eqn({y, x}, [&, y](const std::vector<Real>& v) {
    if (ConvergenceEnhanced()) ++y_evaluations_with_setting_off;
    return v[y] * v[y] + 1.0L;
  });
  PartitionBlocks(&Main());
  ASSERT_EQ(Main().Blocks, 2);
  SolveBlocks(Evaluator());
  EXPECT_EQ(G().ErrorNo, kErrNoConvergence);
  EXPECT_EQ(G().MessageArgs[0], "2");
  EXPECT_EQ(y_evaluations_with_setting_off, 0);
  EXPECT_NEAR(At(x).Value, 2.5L, 1e-9L);
  EXPECT_FALSE(G().FormatInfo.DontEnhanceConvergence);
  // A failed calculation closes its display without the summary.
  EXPECT_FALSE(services().progress_open);
  EXPECT_EQ(services().progress_summaries, 0);
}

// The main program's first block that fails is recorded, so that every
// view of the values can mark those it leaves unsolved; a solve that
// succeeds clears what an earlier one left, and a subprogram's blocks are
// numbered apart from the main program's and leave it alone. x = 2.5
// (block 1) solves; y^2 + 1 = 0 (block 2) has no real root.
TEST_F(SolveDriverTest, FirstFailingBlockIsTheFirstUnsolved) {
  struct UnsolvedCase {
    const char* name;
    bool in_subprogram;
    bool root;  // block 2 has a root
    int error;
    std::int32_t first_unsolved;
  };
  const UnsolvedCase cases[] = {
      {"block 2 fails", false, false, kErrNoConvergence, 2},
      {"all solved", false, true, 0, 0},
      {"a subprogram fails", true, false, kErrNoConvergence, 7},
  };
  for (const UnsolvedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().StopCriteria.Iterations = 10;
    G().FirstUnsolvedBlock = 7;  // left by an earlier calculation
    BlockRec* block = G().MainBlock;
    if (c.in_subprogram) {
      block = NewBlockRec();
      block->inUse = true;
      G().CurrentBlock = block;
    }
    const std::int32_t x = Var("x", 3.0L), y = Var("y", 3.0L);
    Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 2.5L; });
    Eqn({y, x}, [=, root = c.root](const std::vector<Real>& v) {
      return root ? v[y] - v[x] : v[y] * v[y] + 1.0L;
    });
    PartitionBlocks(block);
    ASSERT_EQ(block->Blocks, 2);
    SolveBlocks(Evaluator());
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().FirstUnsolvedBlock, c.first_unsolved);
  }
}

// A stop request ends the calculation with error 58 and no summary.
TEST_F(SolveDriverTest, StopRequestEndsWithoutTheSummary) {
  const std::int32_t x = Var("x", 3.0L), y = Var("y", 1.0L);
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] + v[y] - 3.0L; });
  Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] - v[y] - 1.0L; });
  PartitionBlocks(&Main());
  services().stop_requested = true;
  clock().AdvanceMs(1000);  // past the stop poll's pause
  SolveBlocks(Evaluator());
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_FALSE(services().progress_open);
  EXPECT_EQ(services().progress_summaries, 0);
}

TEST_F(SolveDriverTest, BlocksBelowFirstBlockAreSkipped) {
  const std::int32_t x = Var("x", 3.0L), y = Var("y", 3.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 2.5L; });
  Eqn({y}, [=](const std::vector<Real>& v) { return v[y] - 4.5L; });
  PartitionBlocks(&Main());
  Main().FirstBlock = 2;
  SolveBlocks(Evaluator());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(At(x).Value, 3.0L);
  EXPECT_NEAR(At(y).Value, 4.5L, 1e-9L);
}

TEST_F(SolveDriverTest, NoBlocksLeavesOneIterationAndZeroResidual) {
  PartitionBlocks(&Main());
  Main().Iteration = 9;
  Main().MaxRes = 5.0L;
  Main().MaxChange = 5.0L;
  SolveBlocks(Evaluator());
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Main().Iteration, 1);
  EXPECT_EQ(Main().MaxRes, 0.0L);
  EXPECT_EQ(Main().MaxChange, 0.0L);
}

TEST_F(SolveDriverTest, EarlyReturns) {
  struct EarlyCase {
    const char* name;
    int pending_error;
    std::int32_t refs;
    int error;
  };
  const EarlyCase cases[] = {
      {"pending error", kErrDivisionByZero, 0, kErrDivisionByZero},
      {"too many references", 0, 12001, kErrTooManyEquations},
  };
  for (const EarlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().ErrorNo = c.pending_error;
    Main().NVarRefNo = c.refs;
    SolveBlocks(Evaluator());
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(evaluations_, 0);
    EXPECT_TRUE(services().progress_caption.empty());
  }
}

// An error keeps the failing block current, and its structures are freed.
TEST_F(SolveDriverTest, ErrorInASubprogramKeepsItCurrent) {
  BlockRec* sub = NewBlockRec();
  sub->Name = "SUBA";
  sub->inUse = true;
  G().CurrentBlock = sub;
  const std::int32_t x = Var("x", 1.0L);
  Eqn({x}, [](const std::vector<Real>&) { return 3.0L; });
  PartitionBlocks(sub);
  SolveBlocks(Evaluator());
  EXPECT_EQ(G().ErrorNo, kErrSingularEquation);
  EXPECT_EQ(G().MessageArgs[0], " in SUBA");
  EXPECT_EQ(G().CurrentBlock, sub);
  EXPECT_EQ(NodeArenaOf(*sub).LiveNodes(), 0u);
}

// A subprogram solved without error keeps its structure for the next call
// and shows no progress.
TEST_F(SolveDriverTest, SubprogramKeepsItsStructureAfterSuccess) {
  BlockRec* sub = NewBlockRec();
  sub->inUse = true;
  G().CurrentBlock = sub;
  const std::int32_t x = Var("x", 1.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 4.5L; });
  PartitionBlocks(sub);
  SolveBlocks(Evaluator());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_GT(NodeArenaOf(*sub).LiveNodes(), 0u);
  EXPECT_TRUE(services().progress_caption.empty());
}

}  // namespace
}  // namespace kyv
