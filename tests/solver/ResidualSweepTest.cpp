// ResidualSweepTest.cpp - the sweep of one-unknown equations: solving a
// chain over several passes, the equations it leaves alone, its errors,
// and the secant's handling of a flat residual.
#include "solver/ResidualSweep.h"

#include "RealNear.h"
#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class ResidualSweepTest : public SolverTest {
 protected:
  void Sweep(bool partition_first = false) {
    ctx_.evaluate = Evaluator();
    UpdateResiduals(ctx_, partition_first);
  }

  SolveContext ctx_;
};

// z = x y; y = x + 1.25; x^2 = 6.25 in this text order: one equation per
// pass, last first. Solution x = 2.5 (guess 1 picks the positive root),
// y = 3.75, z = 9.375.
TEST_F(ResidualSweepTest, ChainIsSolvedOverSeveralPasses) {
  const std::int32_t x = Var("x"), y = Var("y"), z = Var("z");
  EquationRec* ez = Eqn({z, x, y}, [=](const std::vector<Real>& v) {
    return v[z] - v[x] * v[y];
  });
  EquationRec* ey = Eqn({y, x}, [=](const std::vector<Real>& v) {
    return v[y] - (v[x] + 1.25L);
  });
  EquationRec* ex = Eqn(
      {x, x}, [=](const std::vector<Real>& v) { return v[x] * v[x] - 6.25L; });
  Sweep();
  ASSERT_EQ(G().ErrorNo, 0);
  // Accepted on |RelRes| < 1e-6 with slopes of order 1.
  EXPECT_NEAR(At(x).Value, 2.5L, 1e-6L);
  EXPECT_NEAR(At(y).Value, 3.75L, 1e-6L);
  EXPECT_NEAR(At(z).Value, 9.375L, 1e-5L);
  EXPECT_EQ(ex->Block, -1);
  EXPECT_EQ(ey->Block, -2);
  EXPECT_EQ(ez->Block, -3);
  for (EquationRec* e : {ex, ey, ez}) {
    EXPECT_TRUE(e->Skip);
    EXPECT_LT(std::fabs(e->Res), 1e-6L);
  }
  for (std::int32_t v : {x, y, z}) EXPECT_EQ(At(v).InUse, kSolvedInUse);
  EXPECT_EQ(Main().NVarRefNo, 0);
  EXPECT_EQ(Main().NEqns, 0);
  EXPECT_LT(std::fabs(Main().MaxRes), 1e-6L);
}

// The block numbers go on from those of equations swept earlier.
TEST_F(ResidualSweepTest, CounterContinuesFromEarlierSweeps) {
  const std::int32_t x = Var("x");
  EquationRec* done = Eqn({});
  done->Skip = true;
  done->Block = -4;
  EquationRec* fixed = Eqn({});
  fixed->Skip = true;
  fixed->Block = kFixedEqnBlock;
  EquationRec* e =
      Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 3.5L; });
  Sweep();
  EXPECT_EQ(e->Block, -5);
}

TEST_F(ResidualSweepTest, EquationsItLeavesAlone) {
  struct LeaveCase {
    const char* name;
    int kind;
  };
  const LeaveCase cases[] = {
      {"two open variables", 0},
      {"guess from a variable", 1},
      {"calls a subprogram", 2},
      {"fixed while compiling", 3},
      {"integral term", 4},
      {"not one-unknown", 5},
      {"function call during preliminary evaluation", 6},
      {"variable kept out of the sweep", 7},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t x = Var("x"), y = Var("y");
    EquationRec* e =
        Eqn(c.kind == 0 ? std::initializer_list<std::int32_t>{x, y}
                        : std::initializer_list<std::int32_t>{x},
            [=](const std::vector<Real>& v) { return v[x] - 2.5L; });
    IntegralRec marker;
    switch (c.kind) {
      case 1:
        At(x).GuessVarNo = y;
        break;
      case 2:
        e->CallBlockNo = 1;
        break;
      case 3:
        e->Block = kFixedEqnBlock;
        break;
      case 4:
        e->FirstIntegral = &marker;
        break;
      case 5:
        e->OneUnknown = false;
        break;
      case 6:
        e->CallsFunction = true;
        G().PreliminaryEvaluation = true;
        break;
      case 7:
        At(x).InUse = kKeepOutOfSweepInUse;
        break;
      default:
        break;
    }
    Sweep();
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_FALSE(e->Skip);
    EXPECT_EQ(At(x).Value, 1.0L);
    e->FirstIntegral = nullptr;
  }
}

TEST_F(ResidualSweepTest, LeftEquationsKeepTheNotEvaluatedResidual) {
  const std::int32_t x = Var("x"), y = Var("y");
  EquationRec* e = Eqn({x, y});
  e->Res = 4.0L;
  Sweep();
  EXPECT_EQ(e->Res, kNoValue);
}

TEST_F(ResidualSweepTest, OnlyVariableAlreadyFixedIsError22) {
  const std::int32_t x = Var("x");
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 2.0L; });
  EquationRec* again = Eqn(
      {x}, [=](const std::vector<Real>& v) { return v[x] - 3.0L; }, "x = 3");
  Sweep();
  EXPECT_EQ(G().ErrorNo, kErrResetsVariable);
  EXPECT_EQ(G().MessageArgs[0], "x = 3");
  EXPECT_EQ(Main().LastEqnHndl, again);
  EXPECT_EQ(GetMessageText(G().ErrorNo),
            "This equation resets the value of previously-defined variable.  "
            "The equation is: x = 3");
}

TEST_F(ResidualSweepTest, NoVariableIsError21OrConstantError851) {
  struct NoVarCase {
    const char* name;
    bool constant;
    int error;
    const char* arg;
  };
  const NoVarCase cases[] = {
      {"numbers only", false, kErrNoVariable, ""},
      {"named constant", true, kErrConstantReset, "g#"},
  };
  for (const NoVarCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ConstantRec k;
    k.Name = "g#";
    G().ConstantList.push_back(k);
    EquationRec* e = Eqn({});
    if (c.constant)
      e->PolArray.insert(e->PolArray.begin(), {kTokNamedConstant, 0});
    Sweep();
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg);
  }
}

TEST_F(ResidualSweepTest, RepeatedVariableIsCountedOnce) {
  const std::int32_t x = Var("x", 3.0L);
  EquationRec* e = Eqn(
      {x, x}, [=](const std::vector<Real>& v) { return v[x] * v[x] - 4.0L; });
  Sweep();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(e->Skip);
  EXPECT_NEAR(At(x).Value, 2.0L, 1e-6L);
}

// R = -1 below x = 100 and (x - 150) / 50 above. From x0 = 1 the trial
// 1.001 and the step to -R/2 = 0.5 are flat; x1 * 1000 = 500 reaches the
// slope, and the secant then finds 150.
TEST_F(ResidualSweepTest, FlatResidualGrowsTheTrialStep) {
  std::vector<Real> points;
  const std::int32_t x = Var("x", 1.0L);
  Eqn({x}, [&points, x](const std::vector<Real>& v) {
    points.push_back(v[x]);
    return v[x] < 100.0L ? -1.0L : (v[x] - 150.0L) / 50.0L;
  });
  Sweep();
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_GE(points.size(), 4u);
  EXPECT_EQ(points[0], 1.0L);
  EXPECT_EQ(points[1], 1.001L);
  EXPECT_EQ(points[2], 0.5L);
  EXPECT_EQ(points[3], 500.0L);
  EXPECT_NEAR(At(x).Value, 150.0L, 1e-6L);
}

// x^2 + 1 = 0 has no root: error 23 after the eight random retries. Each
// failed attempt gives its block number back, so all nine numbered the
// equation -1.
TEST_F(ResidualSweepTest, NoConvergenceIsError23AfterRandomRetries) {
  const std::int32_t x = Var("x", 3.0L);
  EquationRec* e =
      Eqn({x}, [=](const std::vector<Real>& v) { return v[x] * v[x] + 1.0L; });
  G().StopCriteria.Iterations = 30;
  Sweep();
  EXPECT_EQ(G().ErrorNo, kErrNoConvergenceOneEqn);
  EXPECT_EQ(G().MessageArgs[0], "x");
  EXPECT_EQ(G().NextHelpContext, 389);
  EXPECT_TRUE(G().UnconvergedSolution);
  EXPECT_FALSE(e->Skip);
  EXPECT_EQ(e->Block, -1);
  EXPECT_EQ(At(x).InUse, 1);
  EXPECT_GT(ctx_.counters.evaluations, 9 * 30);
}

// x - 5 + 0.1 sign(x - 5) = 0 jumps across zero at 5 and has no root: the
// bracket closes on 5 in steps that fall below the change test while
// |R| stays 0.1. That is no solution while nothing holds x (error 23,
// which names it, not a constrained solution that names nothing); x - 5 = 0
// with x at most 3 is held at its limit, which the check after solving
// names.
TEST_F(ResidualSweepTest, StalledStepIsASolutionOnlyAtALimit) {
  struct StallCase {
    const char* name;
    Real upper;
    TestResidual residual;
    bool solved;
  };
  const StallCase cases[] = {
      {"jump across zero, nothing holds x", NoUpper(),
       [](const std::vector<Real>& v) {
         return v[1] - 5.0L + (v[1] < 5.0L ? -0.1L : 0.1L);
       },
       false},
      {"root beyond the upper limit", 3.0L,
       [](const std::vector<Real>& v) { return v[1] - 5.0L; }, true},
  };
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t x = Var("x", 1.0L, NoLower(), c.upper);
    ASSERT_EQ(x, 1);
    EquationRec* e = Eqn({x}, c.residual);
    Sweep();
    EXPECT_EQ(e->Skip, c.solved);
    EXPECT_EQ(G().ErrorNo, c.solved ? 0 : kErrNoConvergenceOneEqn);
    if (c.solved) {
      EXPECT_EQ(At(x).Value, c.upper);
    }
  }
}

TEST_F(ResidualSweepTest, StopRequestIsError58) {
  const std::int32_t x = Var("x", 3.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] * v[x] + 1.0L; });
  services().stop_requested = true;
  Sweep();
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_EQ(Main().LastEqnHndl, nullptr);
}

// x in [1.9999, 2] from 2: 2.002 is clipped back onto 2 and 1.998 below
// the lower limit, so the trial point cannot move; outside an
// optimisation the equation is just left, inside one it is error 585.
TEST_F(ResidualSweepTest, ImmovableTrialIsLeftOrError585) {
  for (const bool optimising : {false, true}) {
    SCOPED_TRACE(optimising ? "optimising" : "solving");
    SetUp();
    G().MinMaxMode = optimising;
    const std::int32_t x = Var("x", 2.0L, 1.9999L, 2.0L);
    EquationRec* e =
        Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 1.99995L; });
    Sweep();
    EXPECT_EQ(G().ErrorNo, optimising ? kErrLimitsEqual : 0);
    if (optimising) {
      EXPECT_EQ(G().MessageArgs[0], "x");
    }
    EXPECT_FALSE(e->Skip);
    EXPECT_EQ(e->Res, kNoValue);
  }
}

// A value sitting on equal limits is error 225 already when the start
// value is clipped.
TEST_F(ResidualSweepTest, EqualLimitsAreError225) {
  const std::int32_t x = Var("x", 2.0L, 2.0L, 2.0L);
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 5.0L; });
  Sweep();
  EXPECT_EQ(G().ErrorNo, kErrCrossedLimits);
}

TEST_F(ResidualSweepTest, PartitionFirstClipsGuessesAndFreesStructures) {
  const std::int32_t x = Var("x", -4.0L, 1.0L, 10.0L);
  EquationRec* e =
      Eqn({x}, [=](const std::vector<Real>& v) { return v[x] * v[x] - 6.25L; });
  BlockRec* sub = NewBlockRec();
  G().CurrentBlock = G().MainBlock;
  ctx_.evaluate = Evaluator();
  UpdateResiduals(ctx_, /*partition_first=*/true);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(e->Skip);
  // The guess -4 went onto the limit 1, so the positive root was found.
  EXPECT_NEAR(At(x).Value, 2.5L, 1e-6L);
  EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), 0u);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
  EXPECT_NE(sub, nullptr);
}

// The partition as the solve reads it: blocks, their bounds, and each
// row's nodes (column, variable, equation) in list order.
struct PartitionShape {
  std::int32_t blocks = 0;
  std::vector<std::int32_t> starts;
  std::vector<std::vector<std::tuple<std::int32_t, std::int32_t,
                                     const EquationRec*>>> rows;
  std::vector<std::int32_t> equation_blocks;
  bool operator==(const PartitionShape&) const = default;
};

static PartitionShape ShapeOf(const BlockRec& block) {
  PartitionShape shape;
  shape.blocks = block.Blocks;
  shape.starts.assign(block.StartElem.begin(),
                      block.StartElem.begin() + block.Blocks + 1);
  for (std::int32_t r = 1; r <= block.N; ++r) {
    auto& row = shape.rows.emplace_back();
    for (auto* node = block.RowHead[r]; node; node = node->RowNext)
      row.emplace_back(node->Col, node->VarNo, node->EqnHndl);
  }
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    shape.equation_blocks.push_back(e->Block);
  return shape;
}

// The sweep keeps the partition it built only when nothing it was built
// from moved: then it is what partitioning again gives. A solved equation,
// a secant started and left (its block number moved), or an equation that
// calls a subprogram (the partition reads shared values the sweep's
// clipping may set) each make the solve partition again.
TEST_F(ResidualSweepTest, PartitionIsKeptOnlyWhenTheSweepChangedNothing) {
  enum class Extra { kNone, kSolvable, kImmovable, kCallsBlock };
  struct Case {
    const char* name;
    Extra extra;
    bool kept;
  };
  const Case cases[] = {
      {"two coupled equations alone", Extra::kNone, true},
      {"and one the sweep solves", Extra::kSolvable, false},
      {"and one whose secant cannot move", Extra::kImmovable, false},
      {"and one that calls a subprogram", Extra::kCallsBlock, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // x + y = 3, x - y = 1: one block of two.
    const std::int32_t x = Var("x"), y = Var("y");
    Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] + v[y] - 3; });
    Eqn({x, y}, [=](const std::vector<Real>& v) { return v[x] - v[y] - 1; });
    if (c.extra == Extra::kSolvable) {
      const std::int32_t z = Var("z");
      Eqn({z}, [=](const std::vector<Real>& v) { return v[z] - 2; });
    } else if (c.extra == Extra::kImmovable) {
      // As in ImmovableTrialIsLeftOrError585: left without an error.
      const std::int32_t w = Var("w", 2.0L, 1.9999L, 2.0L);
      Eqn({w}, [=](const std::vector<Real>& v) { return v[w] - 1.99995L; });
    } else if (c.extra == Extra::kCallsBlock) {
      const std::int32_t z = Var("z");
      EquationRec* call = Eqn({z, x});
      NewBlockRec();
      G().CurrentBlock = G().MainBlock;
      call->CallBlockNo = 1;
    }
    G().CurrentBlock = G().MainBlock;
    ctx_.evaluate = Evaluator();
    const bool kept = UpdateResidualsKeepingPartition(ctx_);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(G().CurrentBlock, G().MainBlock);
    if (!kept) {
      EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), 0u);
      continue;
    }
    const PartitionShape before = ShapeOf(Main());
    EXPECT_EQ(before.blocks, 1);
    PartitionBlocks(nullptr);
    EXPECT_EQ(ShapeOf(Main()), before);
  }
}

// A new calculation forgets that an earlier one stopped unconverged.
TEST_F(ResidualSweepTest, SweepClearsTheUnconvergedFlag) {
  G().UnconvergedSolution = true;
  const std::int32_t x = Var("x");
  Eqn({x}, [=](const std::vector<Real>& v) { return v[x] - 3.5L; });
  Sweep();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().UnconvergedSolution);
}

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t X = kTokVariable;

// One equation written with its sides either way round, as the compiler
// translates it (variable 1 is x); both forms must give the same root.
struct SidesCase {
  const char* name;
  std::vector<std::int32_t> tokens;
  std::vector<Real> constants;
  Real root;
  Real tolerance;
};

// 1/(x - 1) = 2 has the root 1.5 and a pole at the guess 1: accepted on
// |RelRes| = |R| / 2 < 1e-6, so |x - 1.5| < 2e-6 (x - 1)^2 = 5e-7 (the
// right-hand form is solved as 2 (x - 1) - 1 = 0, more closely still).
// x^2 - 1e8 x + 1 = 0 has the small root 2 / (1e8 + sqrt(1e16 - 4)),
// about 1e-8, where dR/dx is about -1e8: |R| < 1e-6 puts x within 1e-14.
// Written "= 0" its relative residual is scaled by the first term x^2,
// 1e-16 at the root.
const Real kSmallRoot = 2.0L / (1e8L + std::sqrt(1e16L - 4.0L));
const SidesCase kSidesCases[] = {
    {"1/(x-1) = 2", {C, X, 1, C, 6, 9, C, 7}, {1, 1, 2}, 1.5L, 1e-6L},
    {"2 = 1/(x-1)", {C, C, X, 1, C, 6, 9, 7}, {2, 1, 1}, 1.5L, 1e-6L},
    {"x^2 - 1e8*x + 1 = 0",
     {X, 1, C, 11, C, X, 1, 8, 6, C, 5, C, 7},
     {2, 1e8L, 1, 0},
     kSmallRoot,
     1e-14L},
    {"0 = x^2 - 1e8*x + 1",
     {C, X, 1, C, 11, C, X, 1, 8, 6, C, 5, 7},
     {0, 2, 1e8L, 1},
     kSmallRoot,
     1e-14L},
};

// Van der Waals CO2 at 280 K: P = R T / (v - b) - a / v^2 with P = 5e6 Pa,
// R = 8.314, a = 0.3640, b = 4.267e-5, a cubic in v [m3/mol] whose roots
// (mpmath.polyroots, 30 digits) all lie near 1e-4, where the absolute
// change test of 1e-9 is a loose relative one. Residual scaled by P as the
// evaluator scales it by the left side; |dlnP/dlnv| >= 0.49 at each root,
// so a relative residual below 1e-6 puts v within 2.1e-6 of it.
constexpr Real kVdwRoots[] = {8.23048592706822108638843e-5L,
                              1.25705723081074613247175e-4L,
                              3.00243417648243175888941e-4L};
constexpr Real kVdwRootTolerance = 2.1e-6L;

Real VanDerWaalsResidual(Real v) {
  constexpr Real kP = 5e6L;
  return (8.314L * 280.0L / (v - 4.267e-5L) - 0.3640L / (v * v) - kP) / kP;
}

bool IsNearVdwRoot(Real v) {
  for (const Real root : kVdwRoots)
    if (std::fabs(v - root) <= kVdwRootTolerance * root) return true;
  return false;
}

TEST_F(ResidualSweepTest, SmallRootIsFoundToTheResidualTolerance) {
  struct SmallRootCase {
    const char* name;
    Real guess, lower, upper;
    Real only_root;  // 0: any of the three
  };
  const SmallRootCase cases[] = {
      {"from the default guess", 1.0L, NoLower(), NoUpper(), 0.0L},
      {"inside limits around the smallest root", 9e-5L, 5e-5L, 1e-4L,
       kVdwRoots[0]},
  };
  for (const SmallRootCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t v = Var("v", c.guess, c.lower, c.upper);
    EquationRec* e = Eqn({v}, [=](const std::vector<Real>& x) {
      return VanDerWaalsResidual(x[v]);
    });
    Sweep();
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(e->Skip);
    EXPECT_LT(std::fabs(e->RelRes), G().StopCriteria.ResidTol);
    if (c.only_root != 0.0L) {
      EXPECT_REAL_NEAR(At(v).Value, c.only_root,
                       kVdwRootTolerance * c.only_root);
    } else {
      EXPECT_TRUE(IsNearVdwRoot(At(v).Value)) << RealText(At(v).Value);
    }
  }
}

TEST_F(ResidualSweepTest, EitherSideGivesTheSameRoot) {
  for (const SidesCase& c : kSidesCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t x = Var("x");
    ASSERT_EQ(x, 1);
    EquationRec* e = Eqn({x});
    e->PolArray = c.tokens;
    e->ConArray = c.constants;
    e->PEqn = c.name;
    ctx_.evaluate = MakeEquationEvaluator();
    UpdateResiduals(ctx_, /*partition_first=*/false);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(e->Skip);
    EXPECT_REAL_NEAR(At(x).Value, c.root, c.tolerance);
  }
}

}  // namespace
}  // namespace kyv
