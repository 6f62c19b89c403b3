// SparseLUTest.cpp - sparse LU factorisation and solve: random sparse
// systems against a dense reference solve, the pivot ratio and the
// condition number estimated from the factors, reuse of fill-in on
// refactorisation, and the errors of singular blocks.
#include "solver/SparseLU.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "solver/SolveContext.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Dense = std::vector<std::vector<Real>>;

// Dense Gaussian elimination with partial pivoting: the reference.
std::vector<Real> DenseSolve(Dense a, std::vector<Real> b) {
  const int n = static_cast<int>(b.size());
  for (int k = 0; k < n; ++k) {
    int piv = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[piv][k])) piv = i;
    std::swap(a[k], a[piv]);
    std::swap(b[k], b[piv]);
    for (int i = k + 1; i < n; ++i) {
      const Real l = a[i][k] / a[k][k];
      for (int j = k; j < n; ++j) a[i][j] -= l * a[k][j];
      b[i] -= l * b[k];
    }
  }
  std::vector<Real> x(n);
  for (int k = n - 1; k >= 0; --k) {
    Real s = b[k];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

class SparseLUTest : public SolverTest {
 protected:
  // Loads the non-zero pattern of `a` as the structure of rows and columns
  // offset+1..offset+n of the main block, one equation per row.
  void Load(const Dense& a, std::int32_t offset = 0, std::int32_t total = 0) {
    const auto n = static_cast<std::int32_t>(a.size());
    BlockRec& block = Main();
    SizeSparseHeads(block, std::max(total, offset + n),
                    std::max(total, offset + n));
    rows_.resize(offset + n + 1, nullptr);
    for (std::int32_t i = 0; i < n; ++i) {
      rows_[offset + i + 1] = Eqn({});
      for (std::int32_t j = n - 1; j >= 0; --j) {
        if (a[i][j] == 0.0L) continue;
        auto* node = AddSparseNode(block, offset + i + 1, offset + j + 1,
                                   offset + j + 1, rows_[offset + i + 1]);
        ASSERT_NE(node, nullptr);
        node->Value = a[i][j];
      }
    }
  }

  // Puts the entries of `a` back into the nodes (fill-in gets 0), as a new
  // Jacobian would.
  void Refill(const Dense& a, std::int32_t offset = 0) {
    const auto n = static_cast<std::int32_t>(a.size());
    for (std::int32_t r = offset + 1; r <= offset + n; ++r)
      for (auto* node = Main().RowHead[r]; node; node = node->RowNext)
        node->Value =
            node->VarNo == 0 ? 0.0L : a[r - offset - 1][node->Col - offset - 1];
  }

  // Solves rows offset+1..offset+n with right-hand side b; the result by
  // column.
  std::vector<Real> Solve(const std::vector<Real>& b, std::int32_t offset = 0,
                          std::int32_t total = 0) {
    const auto n = static_cast<std::int32_t>(b.size());
    ctx_.rhs.assign(std::max(total, offset + n) + 1, -123.0L);
    for (std::int32_t i = 0; i < n; ++i) ctx_.rhs[offset + i + 1] = b[i];
    Main().RowStart = offset + 1;
    Main().RowStop = offset + n;
    SolveLinearSystem(ctx_, Main());
    return {ctx_.rhs.begin() + offset + 1, ctx_.rhs.begin() + offset + n + 1};
  }

  SolveContext ctx_;
  std::vector<EquationRec*> rows_;
};

// A random sparse matrix with a non-zero on a shuffled diagonal (so it is
// structurally nonsingular, and the pivots are not where rows start) made
// dominant enough to be well conditioned.
Dense RandomSparse(int n, double density, std::mt19937& gen) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::bernoulli_distribution has(density);
  std::vector<int> perm(n);
  std::iota(perm.begin(), perm.end(), 0);
  std::shuffle(perm.begin(), perm.end(), gen);
  Dense a(n, std::vector<Real>(n, 0.0L));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      if (has(gen)) a[i][j] = value(gen);
    a[i][perm[i]] = (value(gen) < 0 ? -1 : 1) * (2.0L + n * density);
  }
  return a;
}

TEST_F(SparseLUTest, MatchesDenseSolveOnRandomSparseSystems) {
  // Both solves carry about 64-bit mantissas on a well-conditioned
  // system; 1e6 eps leaves room for the growth of 200 eliminations.
  constexpr Real kTol = 1e6L * std::numeric_limits<Real>::epsilon();
  struct SizeCase {
    int n;
    double density;
  };
  const SizeCase cases[] = {{1, 1.0},    {2, 0.5},   {3, 0.4},   {5, 0.3},
                            {10, 0.2},   {30, 0.1},  {50, 0.08}, {100, 0.04},
                            {150, 0.03}, {200, 0.02}};
  std::mt19937 gen(2024);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  for (const SizeCase& c : cases) {
    for (int rep = 0; rep < 3; ++rep) {
      SCOPED_TRACE("n = " + std::to_string(c.n) + " rep " +
                   std::to_string(rep));
      SetUp();
      const Dense a = RandomSparse(c.n, c.density, gen);
      std::vector<Real> b(c.n);
      for (auto& v : b) v = value(gen);
      Load(a);
      const std::vector<Real> x = Solve(b);
      ASSERT_EQ(G().ErrorNo, 0);
      const std::vector<Real> ref = DenseSolve(a, b);
      for (int i = 0; i < c.n; ++i)
        ASSERT_NEAR(x[i], ref[i], kTol * (1.0L + std::fabs(ref[i])))
            << "x[" << i << "]";
    }
  }
}

// Block 2 of three diagonal blocks is solved on its own range; rows and
// columns outside it are left alone.
TEST_F(SparseLUTest, SolvesOneBlockRangeOfALargerStructure) {
  // [[4, 1], [2, 3]] x = [6, 8]: x = (1, 2), worked by hand.
  const Dense a = {{4.0L, 1.0L}, {2.0L, 3.0L}};
  Load({{5.0L}}, 0, 4);
  Load(a, 1, 4);
  Load({{7.0L}}, 3, 4);
  const std::vector<Real> x = Solve({6.0L, 8.0L}, 1, 4);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(x[0], 1.0L, 1e-18L);
  EXPECT_NEAR(x[1], 2.0L, 1e-18L);
  EXPECT_EQ(ctx_.rhs[0 + 1], -123.0L);
  EXPECT_EQ(ctx_.rhs[3 + 1], -123.0L);
  EXPECT_EQ(Main().RowHead[1]->Value, 5.0L);
  EXPECT_EQ(Main().RowHead[4]->Value, 7.0L);
}

// diag(2, 1e-6): pivots 2 and 1e-6, so max/min = 2e6; x = r ./ diag. Both
// rows have one entry, and the row inserted last leads its bucket, so the
// 1e-6 is pivoted first and 2 is the last pivot.
TEST_F(SparseLUTest, ConditionEstimateIsPivotRatio) {
  ctx_.block_no = 4;
  Load({{2.0L, 0.0L}, {0.0L, 1e-6L}});
  const std::vector<Real> x = Solve({3.0L, 5.0L});
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(ctx_.factor.condition_estimate, 2e6L, 2e6L * 1e-15L);
  EXPECT_EQ(ctx_.factor.last_pivot, 2.0L);
  EXPECT_EQ(ctx_.factor.block_no, 4);
  EXPECT_NEAR(x[0], 1.5L, 1e-18L);
  EXPECT_NEAR(x[1], 5e6L, 5e6L * 1e-17L);
}

// The condition number of the equilibrated Jacobian R J C (r_i = 1 /
// max_j |J_ij|, then c_j = 1 / max_i r_i |J_ij|) against exact values of
// ||R J C||_1 ||(R J C)^-1||_1 (mpmath at 50 digits; the first three by
// hand: units gives [[1, 1/6], [1, 1]], whose inverse is 1.2 [[1, -1/6],
// [-1, 1]], so 2 * 2.4; a diagonal becomes I; [[1, 1], [1, 1 + d]] gives
// 4 (1 + d) / d). The sparse one pivots off the diagonal and fills in.
TEST_F(SparseLUTest, ConditionNumberOfTheEquilibratedJacobian) {
  struct ConditionCase {
    const char* name;
    Dense a;
    Real condition;
    Real relative;  // eps * condition and more, for the factors' error
  };
  Dense hilbert(6, std::vector<Real>(6));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) hilbert[i][j] = 1.0L / (i + j + 1);
  // A 10 x 10 grid's 5-point operator, -4 on the diagonal: a block large
  // enough to be factorised in a fill-reducing order.
  constexpr int kGrid = 10;
  Dense grid(kGrid * kGrid, std::vector<Real>(kGrid * kGrid, 0.0L));
  for (int p = 0; p < kGrid * kGrid; ++p) {
    grid[p][p] = -4.0L;
    if (p % kGrid > 0) grid[p][p - 1] = 1.0L;
    if (p % kGrid + 1 < kGrid) grid[p][p + 1] = 1.0L;
    if (p >= kGrid) grid[p][p - kGrid] = 1.0L;
    if (p + kGrid < kGrid * kGrid) grid[p][p + kGrid] = 1.0L;
  }
  const ConditionCase cases[] = {
      {"units alone", {{4e8L, 1e2L}, {2.0L, 3e-6L}}, 4.8L, 1e-15L},
      {"diagonal", {{2.0L, 0.0L}, {0.0L, 1e-6L}}, 1.0L, 1e-15L},
      {"nearly singular",
       {{1.0L, 1.0L}, {1.0L, 1.0L + 1e-14L}},
       4e14L + 4.0L,
       1e-4L},
      {"Hilbert 6", hilbert, 10342080.0L, 1e-10L},
      {"sparse 6",
       {{0, 3, 0, 0, -1, 0},
        {2, 0, 0, 5, 0, 0},
        {0, 0, 0, 1, 0, 4},
        {0, -2, 7, 0, 0, 1},
        {1, 0, 0, 0, 6, 0},
        {0, 0, 1, 0, 0, -3}},
       22.438186813186813187L,
       1e-15L},
      // Its inverse has entries of one sign, where the estimate is exact.
      {"grid 10 x 10", grid, 69.863370896510295573626L, 1e-15L},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    Load(c.a);
    (void)Solve(std::vector<Real>(c.a.size(), 1.0L));
    ASSERT_EQ(G().ErrorNo, 0);
    const Real estimate = EstimateConditionNumber(ctx_, Main());
    EXPECT_NEAR(estimate / c.condition, 1.0L, c.relative);
  }
}

// Without the factors of the block's last Jacobian there is no estimate.
TEST_F(SparseLUTest, NoConditionNumberWithoutFactors) {
  Load({{4.0L, 1.0L}, {2.0L, 3.0L}});
  Main().RowStart = 1;
  Main().RowStop = 2;
  EXPECT_EQ(EstimateConditionNumber(ctx_, Main()), kNoValue);
  (void)Solve({1.0L, 1.0L});
  ASSERT_NE(EstimateConditionNumber(ctx_, Main()), kNoValue);
  ctx_.block_no = 2;  // another block is being solved
  EXPECT_EQ(EstimateConditionNumber(ctx_, Main()), kNoValue);
}

// A periodic tridiagonal matrix: every row has three entries, so the
// elimination must fill in. The second factorisation of the same values
// finds its fill-in nodes in place and adds none.
TEST_F(SparseLUTest, FillInIsReusedOnRefactorisation) {
  constexpr int kN = 12;
  Dense a(kN, std::vector<Real>(kN, 0.0L));
  for (int i = 0; i < kN; ++i) {
    a[i][i] = 4.0L + i * 0.25L;
    a[i][(i + 1) % kN] = -1.0L;
    a[i][(i + kN - 1) % kN] = -1.5L;
  }
  std::vector<Real> b(kN);
  for (int i = 0; i < kN; ++i) b[i] = 1.0L + i;
  Load(a);
  const std::vector<Real> first = Solve(b);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::int64_t fill = ctx_.counters.fill_in_nodes;
  const std::size_t nodes = NodeArenaOf(Main()).LiveNodes();
  ASSERT_GT(fill, 0);
  EXPECT_EQ(nodes, 3u * kN + static_cast<std::size_t>(fill));
  Refill(a);
  const std::vector<Real> second = Solve(b);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(ctx_.counters.fill_in_nodes, fill);
  EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), nodes);
  const std::vector<Real> ref = DenseSolve(a, b);
  for (int i = 0; i < kN; ++i) {
    EXPECT_NEAR(first[i], ref[i], 1e-15L);
    EXPECT_NEAR(second[i], ref[i], 1e-15L);
  }
}

// Jacobian entries can be exactly 0 at a point (d(x^2)/dx at x = 0). An
// elimination with a zero multiplier, or with a zero entry of the pivot
// row, changes no value, so it must make no fill-in. In both matrices the
// entries that are not 0 need none in the order the rules pick: row 3
// first (a tie of counts goes to the row inserted last), which meets row
// 1 with a zero multiplier; and row 1 first (the only row of two
// entries), whose zero entry faces row 2.
TEST_F(SparseLUTest, ZeroEntriesMakeNoFillIn) {
  struct ZeroCase {
    const char* name;
    Dense a;
    int zero_row, zero_col;  // 1-based, stored as an entry of value 0
  };
  const ZeroCase cases[] = {
      {"zero multiplier", {{4, 0, 0}, {1, 3, 0}, {0, 1, 5}}, 1, 3},
      {"zero pivot-row entry",
       {{4, 0, 0, 0}, {1, 3, 1, 0}, {0, 1, 5, 1}, {0, 1, 1, 6}},
       1,
       4},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    Load(c.a);
    ASSERT_NE(AddSparseNode(Main(), c.zero_row, c.zero_col, c.zero_col,
                            rows_[c.zero_row]),
              nullptr);
    std::vector<Real> b(c.a.size());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 1.0L + i;
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(ctx_.counters.fill_in_nodes, 0);
    // Well conditioned, diagonally dominant: agree to a few ulps.
    const std::vector<Real> ref = DenseSolve(c.a, b);
    for (std::size_t i = 0; i < b.size(); ++i)
      EXPECT_NEAR(x[i], ref[i], 1e-17L);
  }
}

// Rows of two entries, a(i,i) and a(i,i+1) around a cycle, with values
// drawn anew for each factorisation so that the pivot order changes.
// Eliminating a pivot gives the one other row of its column the pivot
// row's other column: at most one fill node per pivot, so 3n nodes hold
// any one factorisation. The fill of earlier orders must not pile up.
TEST_F(SparseLUTest, FillInOfEarlierPivotOrdersIsDropped) {
  constexpr int kN = 12;
  constexpr int kRounds = 40;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> magnitude(0.05, 1.0);
  std::bernoulli_distribution negative(0.5);
  auto draw = [&] {
    const Real m = magnitude(gen);
    return negative(gen) ? -m : m;
  };
  Dense a(kN, std::vector<Real>(kN, 0.0L));
  std::vector<Real> b(kN);
  for (int i = 0; i < kN; ++i) b[i] = 1.0L + i;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < kN; ++i) {
      a[i][i] = draw();
      a[i][(i + 1) % kN] = draw();
    }
    if (round == 0) {
      Load(a);
    } else {
      Refill(a);
    }
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_LE(NodeArenaOf(Main()).LiveNodes(), 3u * kN);
    // Backward error: pivots of at least a tenth of their row keep the
    // growth small, so each row holds to a few hundred ulps of its terms.
    for (int i = 0; i < kN; ++i) {
      const int j = (i + 1) % kN;
      const Real r = a[i][i] * x[i] + a[i][j] * x[j] - b[i];
      const Real scale =
          std::fabs(a[i][i] * x[i]) + std::fabs(a[i][j] * x[j]) + b[i];
      EXPECT_LE(std::fabs(r), 1e-16L * scale) << "row " << i;
    }
  }
}
// An arrowhead: a diagonal, a last column and a dense last row. Pivoting
// the diagonal first fills nothing; the solve matches the dense one.
TEST_F(SparseLUTest, ArrowheadFillsNothing) {
  constexpr Real kTol = 1e6L * std::numeric_limits<Real>::epsilon();
  constexpr int n = 300;
  Dense a(n, std::vector<Real>(n, 0.0L));
  std::vector<Real> b(n);
  for (int i = 0; i + 1 < n; ++i) {
    a[i][i] = 2.0L + i / 100.0L;
    a[i][n - 1] = -1.0L;
    a[n - 1][i] = -1.0L / n;
    b[i] = static_cast<Real>(i + 1) / n;
  }
  a[n - 1][n - 1] = 1.0L;
  b[n - 1] = 0.5L;
  Load(a);
  for (int rep = 0; rep < 2; ++rep) {
    SCOPED_TRACE(rep == 0 ? "factorisation" : "refactorisation");
    Refill(a);
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(ctx_.counters.fill_in_nodes, 0);
    const std::vector<Real> ref = DenseSolve(a, b);
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR(x[i], ref[i], kTol * (1.0L + std::fabs(ref[i])))
          << "x[" << i << "]";
  }
}

TEST_F(SparseLUTest, SingularBlocksGiveTheirErrors) {
  struct SingularCase {
    const char* name;
    Dense a;
    bool in_subprogram;
    int error;
    const char* arg1;
    const char* arg2;
    int failing_row;  // 1-based row whose equation is reported, 0 none
  };
  const SingularCase cases[] = {
      {"1x1 zero block", {{0.0L}}, false, kErrSingularEquation, " ", "", 1},
      {"1x1 zero block in a subprogram",
       {{0.0L}},
       true,
       kErrSingularEquation,
       " in SUBA",
       "",
       1},
      {"1x1 tiny block", {{1e-21L}}, false, kErrSingularEquation, " ", "", 1},
      {"zero row",
       {{0.0L, 0.0L}, {1.0L, 2.0L}},
       false,
       kErrBlockInconsistent,
       "3",
       "Residuals",
       1},
      {"zero row in a subprogram",
       {{1.0L, 2.0L}, {0.0L, 0.0L}},
       true,
       kErrBlockInconsistent,
       "3 in SUBA",
       "Residuals",
       2},
      // Row 2 pivots on its 4; row 1 becomes 1 - 2 * (2 / 4) = 0.
      {"dependent rows",
       {{1.0L, 2.0L}, {2.0L, 4.0L}},
       false,
       kErrBlockInconsistent,
       "3",
       "Residuals",
       1},
      // Row 1 has no node, so no equation can be named.
      {"structurally empty row",
       {{0.0L, 0.0L}, {3.0L, 1.0L}},
       false,
       kErrBlockInconsistent,
       "3",
       "Residuals",
       0},
  };
  for (const SingularCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BlockRec* block = &Main();
    if (c.in_subprogram) {
      block = NewBlockRec();
      block->Name = "SUBA";
      G().CurrentBlock = block;
    }
    ctx_ = SolveContext{};
    ctx_.block_no = 3;
    const auto n = static_cast<std::int32_t>(c.a.size());
    SizeSparseHeads(*block, n, n);
    std::vector<EquationRec*> eqns;
    for (std::int32_t i = 0; i < n; ++i) {
      eqns.push_back(Eqn({}));
      for (std::int32_t j = n - 1; j >= 0; --j) {
        // The structurally empty row has no nodes at all.
        if (std::string(c.name) == "structurally empty row" && i == 0) continue;
        auto* node = AddSparseNode(*block, i + 1, j + 1, j + 1, eqns.back());
        node->Value = c.a[i][j];
      }
    }
    ctx_.rhs.assign(n + 1, 1.0L);
    block->RowStart = 1;
    block->RowStop = n;
    SolveLinearSystem(ctx_, *block);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
    EXPECT_EQ(G().NextHelpContext, 362);
    EXPECT_EQ(block->LastEqnHndl,
              c.failing_row == 0 ? nullptr : eqns[c.failing_row - 1]);
  }
}

// The operator of a discretised plate or block, as DUPLICATE over i and j
// (and l) writes it: a 5-point stencil on a k x k grid or a 7-point one on
// a k x k x k grid, u = 0 beyond the edges. Each point's diagonal is
// `diagonal` (a Bratu Jacobian's -2d/h^2 + 6 exp(u), scaled by h^2), each
// neighbour 1. Point p's variable is column (p + shift) mod n: with a
// shift, row i's node in column i is a neighbour's, as a matching made on
// structure alone may pair them. Entries by row: (column, value), 1-based.
using SparseRows = std::vector<std::vector<std::pair<std::int32_t, Real>>>;
SparseRows GridOperator(int k, int dims, Real diagonal, int shift = 0) {
  const int n = dims == 2 ? k * k : k * k * k;
  const int strides[] = {1, k, k * k};
  const auto column = [&](int q) { return (q + shift) % n + 1; };
  SparseRows rows(n);
  for (int p = 0; p < n; ++p) {
    rows[p].push_back({column(p), diagonal});
    for (int d = 0; d < dims; ++d) {
      const int coordinate = p / strides[d] % k;
      if (coordinate > 0) rows[p].push_back({column(p - strides[d]), 1.0L});
      if (coordinate + 1 < k)
        rows[p].push_back({column(p + strides[d]), 1.0L});
    }
  }
  return rows;
}

class SparseGridTest : public SparseLUTest {
 protected:
  void LoadRows(const SparseRows& a) {
    const auto n = static_cast<std::int32_t>(a.size());
    SizeSparseHeads(Main(), n, n);
    rows_.assign(n + 1, nullptr);
    for (std::int32_t i = 1; i <= n; ++i) {
      rows_[i] = Eqn({});
      for (const auto& [col, value] : a[i - 1]) {
        auto* node = AddSparseNode(Main(), i, col, col, rows_[i]);
        ASSERT_NE(node, nullptr);
        node->Value = value;
      }
    }
  }

  // `a` into a fresh structure and context; a right-hand side for it.
  std::vector<Real> LoadFreshGrid(const SparseRows& a) {
    SetUp();
    ctx_ = SolveContext{};
    LoadRows(a);
    std::vector<Real> b(a.size());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 1.0L + (i % 7) / 8.0L;
    return b;
  }

  void RefillRows(const SparseRows& a) {
    for (std::int32_t r = 1; r <= static_cast<std::int32_t>(a.size()); ++r)
      for (auto* node = Main().RowHead[r]; node; node = node->RowNext) {
        node->Value = 0.0L;
        if (node->VarNo == 0) continue;
        for (const auto& [col, value] : a[r - 1])
          if (col == node->Col) node->Value = value;
      }
  }

  // `a` factorised, then refactorised in its kept pivots, each solve of
  // b with a backward error of a few ulps.
  void SolveTwiceToAFewUlps(const SparseRows& a, const std::vector<Real>& b) {
    for (int rep = 0; rep < 2; ++rep) {
      SCOPED_TRACE(rep == 0 ? "factorisation" : "refactorisation");
      RefillRows(a);
      const std::vector<Real> x = Solve(b);
      ASSERT_EQ(G().ErrorNo, 0);
      EXPECT_LT(BackwardError(a, x, b), 1e-17L);
    }
  }

  // max_i |(A x - b)_i| / (sum_j |a_ij x_j| + |b_i|).
  static Real BackwardError(const SparseRows& a, const std::vector<Real>& x,
                            const std::vector<Real>& b) {
    Real worst = 0.0L;
    for (std::size_t i = 0; i < a.size(); ++i) {
      Real r = -b[i];
      Real scale = std::fabs(b[i]);
      for (const auto& [col, value] : a[i]) {
        r += value * x[col - 1];
        scale += std::fabs(value * x[col - 1]);
      }
      worst = std::max(worst, std::fabs(r) / scale);
    }
    return worst;
  }
};

// Pivoted by entry counts alone, a grid's L + U grows faster than
// n log n (k = 70: 68 n), and the factorisation of a k = 100 grid took
// half a minute. Orders like nested dissection keep L + U near n log n
// (k = 100: n log2 n is 13.3 n; a minimum degree order gives about three
// times that); the solve
// must stay exact, and a second Jacobian of the same pattern must find the
// order in place and add no nodes. The rows are given with their neighbours'
// variables first, as a structural matching may pair them.
TEST_F(SparseGridTest, GridBlocksFillLittle) {
  struct GridCase {
    int k, dims;
    Real diagonal;
    int shift;
    std::size_t nodes_per_row;  // bound on L + U over n
  };
  const GridCase cases[] = {
      // h = 1/101, u near 1: -4 + 6 e h^2.
      {100, 2, -4.0L + 6.0L * 2.72L / (101.0L * 101.0L), 1, 40},
      // The smallest block that is ordered: L + U of 12.1 n.
      {10, 2, -4.0L, 0, 13},
      {10, 2, -4.0L, 11, 13},
      {5, 3, -6.0L, 1, 24},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k) + ", " + std::to_string(c.dims) +
                 "-D, shift " + std::to_string(c.shift));
    const SparseRows a = GridOperator(c.k, c.dims, c.diagonal, c.shift);
    const auto n = static_cast<std::int32_t>(a.size());
    const std::vector<Real> b = LoadFreshGrid(a);
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    const std::size_t nodes = NodeArenaOf(Main()).LiveNodes();
    const std::vector<std::int64_t>& step_rows = ctx_.work.step_row_start;
    const std::int64_t factors = step_rows[n + 1] - step_rows[1];
    EXPECT_LT(factors, static_cast<std::int64_t>(c.nodes_per_row) * n);
    EXPECT_LT(BackwardError(a, x, b), 1e-16L);
    const std::int64_t fill = ctx_.counters.fill_in_nodes;
    RefillRows(a);
    const std::vector<Real> again = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(ctx_.counters.fill_in_nodes, fill);
    EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), nodes);
    EXPECT_EQ(NodeArenaOf(Main()).PivotOrders().size(), 1u);
    EXPECT_LT(BackwardError(a, again, b), 1e-16L);
  }
}

// The order only suggests pivots: a row whose entry in its preferred
// column is under a tenth of its largest pivots elsewhere. A diagonal of
// 0.05 against neighbours of 1 turns the grid's rows down at first, or at
// once when the structural pairs are neighbours (shift). The solve must
// keep a backward error of a few ulps.
TEST_F(SparseGridTest, OrderedRowsPivotOffTheirColumnWhenTooSmall) {
  struct PivotCase {
    int k, dims;
    Real diagonal;
    int shift;
  };
  const PivotCase cases[] = {
      {12, 2, 0.05L, 0},
      {12, 2, 0.05L, 13},
      {12, 2, 0.02L, 1},
      {5, 3, -0.05L, 0},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k) + ", diagonal " +
                 std::to_string(static_cast<double>(c.diagonal)) + ", shift " +
                 std::to_string(c.shift));
    const SparseRows a = GridOperator(c.k, c.dims, c.diagonal, c.shift);
    const std::vector<Real> b = LoadFreshGrid(a);
    SolveTwiceToAFewUlps(a, b);
  }
}

// A later Jacobian of the same pattern is factorised in the pivots and the
// pattern of the one before while they serve: not when a kept pivot has
// fallen under a tenth of its row, nor when an entry that was 0, and so
// has no place in the factors, no longer is. Either way the solve must
// keep a backward error of a few ulps.
TEST_F(SparseGridTest, RefactorisationStartsAfreshWhenThePatternFails) {
  struct RefactorCase {
    const char* name;
    Real first_diagonal, second_diagonal;
    Real first_right_neighbour;  // of every third point
  };
  const RefactorCase cases[] = {
      {"same values", -4.0L, -4.0L, 1.0L},
      {"kept pivots under the threshold", -4.0L, 1e-3L, 1.0L},
      {"an entry that was 0", -4.0L, -4.0L, 0.0L},
  };
  constexpr int kSide = 12;
  for (const RefactorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SparseRows first = GridOperator(kSide, 2, c.first_diagonal);
    for (std::size_t p = 0; p < first.size(); p += 3)
      for (auto& [col, value] : first[p])
        if (col == static_cast<std::int32_t>(p) + 2)
          value *= c.first_right_neighbour;
    const SparseRows second = GridOperator(kSide, 2, c.second_diagonal);
    const std::vector<Real> b = LoadFreshGrid(first);
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_LT(BackwardError(first, x, b), 1e-17L);
    RefillRows(second);
    const std::vector<Real> again = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_LT(BackwardError(second, again, b), 1e-17L);
  }
}

// Once a refactorisation has found the kept pattern closed, the later ones
// run their updates without testing each column against the row's pattern.
// They must solve to the bit as the tested refactorisation of the same
// values in the same pattern does.
TEST_F(SparseGridTest, ClosedPatternRefactorisationsSolveAsTestedOnesDo) {
  constexpr int kSide = 12;
  const auto grid = [](Real diagonal) {
    return GridOperator(kSide, 2, diagonal, 1);
  };
  const Real first = -3.5L;
  const Real later[] = {-3.75L, -4.5L, -3.3L};
  // Each later Jacobian alone after the first: a tested refactorisation.
  std::vector<std::vector<Real>> tested;
  for (const Real d : later) {
    const std::vector<Real> b = LoadFreshGrid(grid(first));
    Solve(b);
    RefillRows(grid(d));
    tested.push_back(Solve(b));
    ASSERT_EQ(G().ErrorNo, 0);
    ASSERT_TRUE(ctx_.work.up_looking.pattern_closed);
  }
  // All in turn: the second and third in the closed pattern, untested.
  const std::vector<Real> b = LoadFreshGrid(grid(first));
  Solve(b);
  for (std::size_t i = 0; i < std::size(later); ++i) {
    SCOPED_TRACE("refactorisation " + std::to_string(i + 1));
    RefillRows(grid(later[i]));
    const std::vector<Real> x = Solve(b);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(ctx_.work.up_looking.pattern_closed);
    ASSERT_EQ(x.size(), tested[i].size());
    for (std::size_t p = 0; p < x.size(); ++p)
      ASSERT_EQ(x[p], tested[i][p]) << "unknown " << p;
  }
}

// A large block is factorised in double and its step refined in Real. A
// Jacobian whose entries double cannot hold (past its largest, 1.8e308)
// goes to the elimination in Real instead, all of it or one row: the
// solve must keep a backward error of a few ulps of Real, as must the
// refined solve of a block in double's range whose rows span decades.
TEST_F(SparseGridTest, BlocksBeyondDoubleAreSolvedInReal) {
  struct RangeCase {
    const char* name;
    Real scale;        // of every row
    Real row_scale;    // of every seventh row besides
  };
  const RangeCase cases[] = {
      {"every entry past double", 1e400L, 1.0L},
      {"every seventh row past double", 1.0L, 1e350L},
      {"rows spanning decades", 1.0L, 1e12L},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SparseRows a = GridOperator(12, 2, -4.0L, 1);
    for (std::size_t i = 0; i < a.size(); ++i)
      for (auto& [col, value] : a[i])
        value *= c.scale * (i % 7 == 3 ? c.row_scale : 1.0L);
    const std::vector<Real> b = LoadFreshGrid(a);
    SolveTwiceToAFewUlps(a, b);
  }
}

// In a large block the order only suggests pivots: a row that cannot give
// one is still found, and named, by the search by entry counts.
TEST_F(SparseGridTest, SingularGridBlocksGiveError19) {
  struct SingularCase {
    const char* name;
    int zero_row, zero_col;  // 1-based; 0 none
  };
  const SingularCase cases[] = {
      {"zero row", 37, 0},
      {"zero column", 0, 55},
  };
  for (const SingularCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ctx_ = SolveContext{};
    ctx_.block_no = 3;
    SparseRows a = GridOperator(12, 2, -4.0L);
    for (std::size_t i = 0; i < a.size(); ++i)
      for (auto& [col, value] : a[i])
        if (static_cast<int>(i) + 1 == c.zero_row || col == c.zero_col)
          value = 0.0L;
    LoadRows(a);
    Solve(std::vector<Real>(a.size(), 1.0L));
    EXPECT_EQ(G().ErrorNo, kErrBlockInconsistent);
    EXPECT_EQ(G().MessageArgs[0], "3");
    if (c.zero_row != 0) {
      EXPECT_EQ(Main().LastEqnHndl, rows_[c.zero_row]);
    }
  }
}

TEST_F(SparseLUTest, ErrorTextNamesTheBlock) {
  ctx_.block_no = 2;
  Load({{0.0L, 0.0L}, {1.0L, 1.0L}});
  Solve({1.0L, 1.0L});
  ASSERT_EQ(G().ErrorNo, kErrBlockInconsistent);
  EXPECT_EQ(GetMessageText(G().ErrorNo),
            "An inconsistency has been encountered in Block 2. Possible "
            "causes are improper problem formulation or inappropriate guess "
            "values and/or limits.  The Residuals Window may provide useful "
            "information.  Show Residuals Window?");
}

TEST_F(SparseLUTest, StopRequestEndsTheSolveWithError58) {
  Load({{2.0L}});
  services().stop_requested = true;
  Solve({1.0L});
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
}

}  // namespace
}  // namespace kyv
