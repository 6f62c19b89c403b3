// BlockJacobianTest.cpp - forward-difference Jacobian entries: the trial
// steps, limits in the way, flat residuals, failed evaluations, and a
// whole block against its analytic Jacobian.
#include "solver/BlockJacobian.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "solver/BlockPartition.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class BlockJacobianTest : public SolverTest {
 protected:
  // One variable x and one equation whose residual records every point it
  // is evaluated at.
  void OneVariable(Real value, Real lower, Real upper,
                   std::function<Real(Real)> f) {
    x_ = Var("x", value, lower, upper);
    eqn_ = Eqn({x_}, [this, f](const std::vector<Real>& v) {
      points_.push_back(v[x_]);
      return f(v[x_]);
    });
    ctx_.evaluate = Evaluator();
    eqn_->Res = f(value);
  }

  SolveContext ctx_;
  std::int32_t x_ = 0;
  EquationRec* eqn_ = nullptr;
  std::vector<Real> points_;
};

TEST_F(BlockJacobianTest, TrialStepFollowsTheValueAndTheLimits) {
  struct StepCase {
    const char* name;
    Real value, lower, upper;
    Real trial;  // the one point evaluated
  };
  const StepCase cases[] = {
      {"at 0 by 1e-5", 0.0L, NoLower(), NoUpper(), 1e-5L},
      {"at 2 by 2e-5", 2.0L, NoLower(), NoUpper(), 2.00002L},
      {"at -3 by -3e-5", -3.0L, NoLower(), NoUpper(), -3.00003L},
      {"upper limit at the value: downwards", 2.0L, 0.0L, 2.0L, 1.99998L},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    points_.clear();
    ctx_ = SolveContext{};
    // R = 3x + 7: the difference quotient is 3 whatever the step.
    OneVariable(c.value, c.lower, c.upper,
                [](Real x) { return 3.0L * x + 7.0L; });
    const Real j = JacobianEntry(ctx_, Main(), x_, *eqn_);
    ASSERT_EQ(points_.size(), 1u);
    EXPECT_NEAR(points_[0], c.trial, 1e-18L);
    EXPECT_NEAR(j, 3.0L, 1e-12L);
    EXPECT_EQ(At(x_).Value, c.value);
  }
}

TEST_F(BlockJacobianTest, VariableThatCannotMoveHasDerivativeOne) {
  OneVariable(2.0L, 2.0L, 2.0L, [](Real x) { return 5.0L * x; });
  EXPECT_EQ(JacobianEntry(ctx_, Main(), x_, *eqn_), 1.0L);
  EXPECT_TRUE(points_.empty());
  EXPECT_EQ(At(x_).Value, 2.0L);
}

// R = 5 below x = 1.05, 5 + (x - 1) above: flat for the first four steps
// (1e-5 .. 1e-2), so the fifth (1e-1) gives J = 0.1 / 0.1 = 1.
TEST_F(BlockJacobianTest, FlatResidualIsDifferentiatedWithLargerSteps) {
  OneVariable(1.0L, NoLower(), NoUpper(),
              [](Real x) { return x < 1.05L ? 5.0L : 5.0L + (x - 1.0L); });
  const Real j = JacobianEntry(ctx_, Main(), x_, *eqn_);
  const std::vector<Real> expected = {1.00001L, 1.0001L, 1.001L, 1.01L, 1.1L};
  ASSERT_EQ(points_.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(points_[i], expected[i], 1e-15L) << "step " << i;
  EXPECT_NEAR(j, 1.0L, 1e-12L);
  EXPECT_EQ(At(x_).Value, 1.0L);
}

// A residual that never changes is tried with at most six larger steps.
TEST_F(BlockJacobianTest, FlatEverywhereStopsAfterSixLargerSteps) {
  OneVariable(1.0L, NoLower(), NoUpper(), [](Real) { return 4.0L; });
  EXPECT_EQ(JacobianEntry(ctx_, Main(), x_, *eqn_), 0.0L);
  ASSERT_EQ(points_.size(), 7u);
  EXPECT_NEAR(points_.back(), 1.0L + 10.0L, 1e-12L);
}

// A residual of 0 (within the zero threshold) is not retried.
TEST_F(BlockJacobianTest, FlatZeroResidualIsNotRetried) {
  OneVariable(1.0L, NoLower(), NoUpper(), [](Real) { return 0.0L; });
  EXPECT_EQ(JacobianEntry(ctx_, Main(), x_, *eqn_), 0.0L);
  EXPECT_EQ(points_.size(), 1u);
}

TEST_F(BlockJacobianTest, FailedEvaluationGivesMinus999AndRestoresValue) {
  OneVariable(2.0L, NoLower(), NoUpper(), [](Real x) {
    SetError(kErrDivisionByZero);
    return x;
  });
  EXPECT_EQ(JacobianEntry(ctx_, Main(), x_, *eqn_), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrDivisionByZero);
  EXPECT_EQ(At(x_).Value, 2.0L);
}

TEST_F(BlockJacobianTest, FloatingPointFaultBecomesItsError) {
  struct FaultCase {
    const char* name;
    std::function<Real(Real)> f;
    int error;
  };
  const FaultCase cases[] = {
      {"invalid", [](Real x) { return std::sqrt(-x); }, kErrInvalidOperation},
      {"divide by zero", [](Real x) { return x / (x - x); },
       kErrDivideByZeroFault},
      {"overflow", [](Real x) { return std::exp(x * 1e6L); },
       kErrOverflowFault},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    x_ = Var("x", 2.0L);
    eqn_ = Eqn(
        {x_}, [this, f = c.f](const std::vector<Real>& v) { return f(v[x_]); });
    ctx_.evaluate = Evaluator();
    eqn_->Res = 0.0L;
    EXPECT_EQ(JacobianEntry(ctx_, Main(), x_, *eqn_), -999.0L);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

// R1 = x^2 + y z - 10, R2 = x y - 2, R3 = z - x: dR/dx by hand. Forward
// differences with h = 1e-5 x err by about h |d2R/dx2| / 2 <= 1e-4.
TEST_F(BlockJacobianTest, BlockMatchesAnalyticJacobian) {
  const std::int32_t x = Var("x", 1.5L), y = Var("y", 2.5L), z = Var("z", 3.5L);
  EquationRec* e1 = Eqn({x, y, z}, [=](const std::vector<Real>& v) {
    return v[x] * v[x] + v[y] * v[z] - 10.0L;
  });
  EquationRec* e2 = Eqn(
      {x, y}, [=](const std::vector<Real>& v) { return v[x] * v[y] - 2.0L; });
  EquationRec* e3 =
      Eqn({z, x}, [=](const std::vector<Real>& v) { return v[z] - v[x]; });
  PartitionBlocks(&Main());
  ASSERT_EQ(Main().Blocks, 1);
  ctx_.evaluate = Evaluator();
  const Real X = 1.5L, Y = 2.5L, Z = 3.5L;
  for (EquationRec* e : {e1, e2, e3}) e->Res = ctx_.evaluate(*e);
  auto analytic = [&](const EquationRec* e, std::int32_t v) -> Real {
    if (e == e1) return v == x ? 2 * X : v == y ? Z : Y;
    if (e == e2) return v == x ? Y : v == y ? X : 0.0L;
    return v == z ? 1.0L : v == x ? -1.0L : 0.0L;
  };
  BuildJacobian(ctx_, Main());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().JacobianDepth, 0);
  int nodes = 0;
  for (std::int32_t r = 1; r <= 3; ++r) {
    for (auto* node = Main().RowHead[r]; node; node = node->RowNext) {
      ++nodes;
      EXPECT_NEAR(node->Value, analytic(node->EqnHndl, node->VarNo), 1e-4L)
          << "row " << r << " variable " << node->VarNo;
    }
  }
  EXPECT_EQ(nodes, 7);
  EXPECT_EQ(At(x).Value, X);
  EXPECT_EQ(At(y).Value, Y);
  EXPECT_EQ(At(z).Value, Z);
}

// An arrowhead block of n unknowns: R_i = x_i^2 + 2 x_i - i/n - s for
// i < n and R_n = s - (x_1 + ... + x_{n-1}) / n, whose last equation holds
// every unknown. A build evaluates each equation once per unknown it
// holds, the dense one n times and each other one twice, and the entries
// are dR_i/dx_i = 2 x_i + 2, dR_i/ds = -1, dR_n/dx_j = -1/n, dR_n/ds = 1
// (forward differences with h = 1e-5 x err by at most 1e-5 x here).
TEST_F(BlockJacobianTest, DenseEquationCostsOneEvaluationPerColumn) {
  constexpr std::int32_t n = 40;
  std::vector<std::int32_t> x(n);
  for (std::int32_t i = 1; i < n; ++i)
    x[i] = Var("x" + std::to_string(i), 0.5L + i / 100.0L);
  const std::int32_t s = Var("s", 0.75L);
  std::map<const EquationRec*, int> counts;
  std::vector<EquationRec*> rows;
  for (std::int32_t i = 1; i < n; ++i) {
    const std::int32_t xi = x[i];
    rows.push_back(Eqn({xi, s}, [=](const std::vector<Real>& v) {
      return v[xi] * v[xi] + 2 * v[xi] - static_cast<Real>(i) / n - v[s];
    }));
  }
  std::vector<std::int32_t> all(x.begin() + 1, x.end());
  all.push_back(s);
  EquationRec* dense = Eqn(all, [=](const std::vector<Real>& v) {
    Real sum = 0.0L;
    for (std::int32_t i = 1; i < n; ++i) sum += v[x[i]];
    return v[s] - sum / n;
  });
  rows.push_back(dense);
  PartitionBlocks(&Main());
  ASSERT_EQ(Main().Blocks, 1);
  const EquationEvaluator plain = Evaluator();
  ctx_.evaluate = [&](EquationRec& e) {
    ++counts[&e];
    return plain(e);
  };
  for (EquationRec* e : rows) e->Res = plain(*e);
  BuildJacobian(ctx_, Main());
  ASSERT_EQ(G().ErrorNo, 0);
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_EQ(counts[rows[k]], rows[k] == dense ? n : 2) << "equation " << k;
  for (std::int32_t r = 1; r <= n; ++r) {
    for (auto* node = Main().RowHead[r]; node; node = node->RowNext) {
      const std::int32_t v = node->VarNo;
      const Real want = node->EqnHndl == dense ? (v == s ? 1.0L : -1.0L / n)
                        : v == s               ? -1.0L
                                               : 2 * At(v).Value + 2;
      EXPECT_NEAR(node->Value, want, 1e-4L) << "row " << r << " var " << v;
    }
  }
}

TEST_F(BlockJacobianTest, FillInNodesGetZero) {
  const std::int32_t x = Var("x", 1.0L);
  EquationRec* e =
      Eqn({x}, [=](const std::vector<Real>& v) { return 2.0L * v[x]; });
  PartitionBlocks(&Main());
  auto* fill = AddSparseNode(Main(), 1, 1, 0, nullptr);
  fill->Value = 42.0L;
  ctx_.evaluate = Evaluator();
  e->Res = ctx_.evaluate(*e);
  BuildJacobian(ctx_, Main());
  EXPECT_EQ(fill->Value, 0.0L);
  EXPECT_NEAR(fill->RowNext->Value, 2.0L, 1e-12L);
}

// The block given is the one differentiated, even while another block is
// current: R = 3x of the main block has dR/dx = 3, and the current
// block's variable of the same number stays untouched.
TEST_F(BlockJacobianTest, DifferentiatesTheBlockItIsGiven) {
  const std::int32_t x = Var("x", 2.0L);
  EquationRec* e = Eqn({x});
  PartitionBlocks(&Main());
  BlockRec* sub = NewBlockRec();
  sub->inUse = true;
  G().CurrentBlock = sub;
  const std::int32_t q = Var("q", 5.0L);
  ASSERT_EQ(q, x);
  ctx_.evaluate = [this](EquationRec& eqn) {
    const Real r = 3.0L * Main().Variable[0]->Value;
    eqn.LHS = 1.0L;
    eqn.RelRes = r;
    return r;
  };
  e->Res = ctx_.evaluate(*e);
  BuildJacobian(ctx_, Main());
  ASSERT_EQ(G().ErrorNo, 0);
  // (3 (x + h) - 3x) / h with h = 2e-5 loses a few bits of 3x = 6.
  EXPECT_NEAR(Main().RowHead[1]->Value, 3.0L, 1e-12L);
  EXPECT_EQ(Main().Variable[x - 1]->Value, 2.0L);
  EXPECT_EQ(sub->Variable[q - 1]->Value, 5.0L);
}

// An evaluation that rebuilds the structure (as a nested solve may) ends
// the build with error 322 instead of walking freed lists.
TEST_F(BlockJacobianTest, StructureRebuiltDuringBuildIsError322) {
  const std::int32_t x = Var("x", 1.0L), y = Var("y", 1.0L);
  Eqn({x, y}, [](const std::vector<Real>&) {
    FreeSparseMatrix(nullptr);
    return 1.0L;
  });
  Eqn({x, y}, [](const std::vector<Real>&) { return 0.0L; });
  PartitionBlocks(&Main());
  ctx_.evaluate = Evaluator();
  ctx_.block_no = 1;
  BuildJacobian(ctx_, Main());
  EXPECT_EQ(G().ErrorNo, kErrBlockStructure);
  EXPECT_EQ(G().MessageArgs[0], "1");
  EXPECT_EQ(G().JacobianDepth, 0);
}

// A stop request is taken while the Jacobian is built: a dense block can
// take seconds for one.
TEST_F(BlockJacobianTest, StopRequestEndsTheBuild) {
  const std::int32_t x = Var("x", 1.0L), y = Var("y", 1.0L);
  int evaluations = 0;
  auto count = [&](const std::vector<Real>&) {
    ++evaluations;
    return 1.0L;
  };
  Eqn({x, y}, count);
  Eqn({x, y}, count);
  PartitionBlocks(&Main());
  ctx_.evaluate = Evaluator();
  services().stop_requested = true;
  clock().SetTicks(1000);  // the poll interval has passed
  BuildJacobian(ctx_, Main());
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_TRUE(G().UserStop);
  EXPECT_LE(evaluations, 2);  // the first entry only
}

}  // namespace
}  // namespace kyv
