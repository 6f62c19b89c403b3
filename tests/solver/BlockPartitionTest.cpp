// BlockPartitionTest.cpp - block partition: hand-worked partitions, the
// capacity limit, over-specified sets, and a brute-force oracle of the
// strong components on every small random structure.
#include "solver/BlockPartition.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/CompilerQuirks.h"
#include "solver/SparseMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class BlockPartitionTest : public SolverTest {
 protected:
  // Nodes left in row `row`.
  static int RowNodes(const BlockRec& block, std::int32_t row) {
    int n = 0;
    for (auto* node = block.RowHead[row]; node; node = node->RowNext) ++n;
    return n;
  }

  // The block numbers of `vars` as the partition assigned them (Extra).
  std::vector<std::int32_t> BlocksOf(const std::vector<std::int32_t>& vars) {
    std::vector<std::int32_t> out;
    for (const std::int32_t v : vars) out.push_back(At(v).Extra);
    return out;
  }
};

// x = 1; y = x + 1; z = x + y in every order of the equations and of the
// variables' reference numbers: three blocks of one, x first, then y, z.
TEST_F(BlockPartitionTest, ChainGivesThreeBlocksInDependencyOrder) {
  struct ChainCase {
    const char* name;
    const char* var_order;  // order of first reference
    int eqn_order[3];       // 0: x = 1, 1: y = x + 1, 2: z = x + y
  };
  const ChainCase cases[] = {
      {"text order", "xyz", {0, 1, 2}},
      {"reversed equations", "xyz", {2, 1, 0}},
      {"reversed variables", "zyx", {0, 1, 2}},
      {"both reversed", "zyx", {2, 1, 0}},
      {"mixed", "yzx", {1, 2, 0}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::int32_t x = 0, y = 0, z = 0;
    for (const char* p = c.var_order; *p; ++p) {
      const std::int32_t n = Var(std::string(1, *p));
      if (*p == 'x') x = n;
      if (*p == 'y') y = n;
      if (*p == 'z') z = n;
    }
    EquationRec* eqns[3] = {};
    for (const int e : c.eqn_order) {
      if (e == 0) eqns[0] = Eqn({x});
      if (e == 1) eqns[1] = Eqn({y, x});
      if (e == 2) eqns[2] = Eqn({z, x, y});
    }
    PartitionBlocks(&Main());
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Main().Blocks, 3);
    EXPECT_EQ(Main().StartElem[1], 1);
    EXPECT_EQ(Main().StartElem[2], 2);
    EXPECT_EQ(Main().StartElem[3], 3);
    EXPECT_EQ(eqns[0]->Block, 1);
    EXPECT_EQ(eqns[1]->Block, 2);
    EXPECT_EQ(eqns[2]->Block, 3);
    EXPECT_EQ(BlocksOf({x, y, z}), (std::vector<std::int32_t>{1, 2, 3}));
    // Square: only the diagonal remains, row b holding block b's equation.
    for (std::int32_t r = 1; r <= 3; ++r) {
      ASSERT_EQ(RowNodes(Main(), r), 1) << "row " << r;
      EXPECT_EQ(Main().RowHead[r]->Col, r);
      EXPECT_EQ(Main().RowHead[r]->EqnHndl, eqns[r - 1]);
    }
    EXPECT_TRUE(Main().JCProcessed);
  }
}

// x + y = 3; x - y = 1: one block of two, both rows keep both nodes.
TEST_F(BlockPartitionTest, CyclicPairIsOneBlockOfTwo) {
  const std::int32_t x = Var("x"), y = Var("y");
  EquationRec* e1 = Eqn({x, y});
  EquationRec* e2 = Eqn({x, y});
  PartitionBlocks(&Main());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Main().Blocks, 1);
  EXPECT_EQ(Main().StartElem[1], 2);
  EXPECT_EQ(e1->Block, 1);
  EXPECT_EQ(e2->Block, 1);
  EXPECT_EQ(RowNodes(Main(), 1), 2);
  EXPECT_EQ(RowNodes(Main(), 2), 2);
}

// Regression: the marks of the last row of one partition hid those
// variables from every row of the next, splitting one block into many.
TEST_F(BlockPartitionTest, PartitioningAgainGivesTheSameBlocks) {
  constexpr int kN = 10;
  std::vector<std::int32_t> x(kN + 1);
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= kN; ++i) x[i] = Var("x" + std::to_string(i));
  KYV_GCC12_STRING_WARNINGS_ON
  // A band of half-width 2: one strongly connected block.
  for (int i = 1; i <= kN; ++i) {
    EquationRec* e = Eqn({x[i]});
    for (int j = std::max(1, i - 2); j <= std::min(kN, i + 2); ++j) {
      if (j != i)
        e->PolArray.insert(e->PolArray.end() - 1, {kTokVariable, x[j]});
    }
  }
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    PartitionBlocks(&Main());
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Main().Blocks, 1);
    EXPECT_EQ(Main().StartElem[1], kN);
  }
}

// x + 1 = 5 with x's lower limit the variable w; w = 2. Without the limit
// x's equation would come first (it is first in text and in reference
// order); the limit makes it depend on w.
TEST_F(BlockPartitionTest, VariableBoundByAnotherOrdersThatOneFirst) {
  struct LimitCase {
    const char* name;
    bool lower;  // the link is the lower limit, else the upper or guess
    bool guess;
  };
  const LimitCase cases[] = {
      {"lower limit", true, false},
      {"upper limit", false, false},
      {"guess", false, true},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t x = Var("x"), w = Var("w");
    if (c.lower) {
      At(x).LowerVarNo = w;
    } else if (c.guess) {
      At(x).GuessVarNo = w;
    } else {
      At(x).UpperVarNo = w;
    }
    EquationRec* ex = Eqn({x});
    EquationRec* ew = Eqn({w});
    PartitionBlocks(&Main());
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Main().Blocks, 2);
    EXPECT_EQ(ew->Block, 1);
    EXPECT_EQ(ex->Block, 2);
  }
}

TEST_F(BlockPartitionTest, WithoutTheLimitTheTextOrderStands) {
  const std::int32_t x = Var("x"), w = Var("w");
  EquationRec* ex = Eqn({x});
  EquationRec* ew = Eqn({w});
  PartitionBlocks(&Main());
  EXPECT_EQ(ex->Block, 1);
  EXPECT_EQ(ew->Block, 2);
}

TEST_F(BlockPartitionTest, MoreThan12000ReferencesIsError26ShownAtOnce) {
  Main().NVarRefNo = 12001;
  PartitionBlocks(&Main());
  EXPECT_EQ(G().ErrorNo, kErrTooManyEquations);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(kErrTooManyEquations));
  EXPECT_EQ(services().boxes[0].text,
            "The maximum possible number of equations which can be solved "
            "has been reached.");
  EXPECT_FALSE(Main().JCProcessed);
}

// x1 = 1; x(i) = x(i-1) + 1 up to the capacity. The matching must find
// augmenting paths 12,000 columns long here (every cheap assignment takes
// the next row), which a recursive walk would nest as deep.
TEST_F(BlockPartitionTest, ExactlyTwelveThousandChainIsPartitioned) {
  std::vector<std::int32_t> x(kMaxVariables + 1);
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= kMaxVariables; ++i) x[i] = Var("x" + std::to_string(i));
  KYV_GCC12_STRING_WARNINGS_ON
  std::vector<EquationRec*> eqns(kMaxVariables + 1);
  eqns[1] = Eqn({x[1]});
  for (int i = 2; i <= kMaxVariables; ++i) eqns[i] = Eqn({x[i], x[i - 1]});
  PartitionBlocks(&Main());
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(Main().Blocks, kMaxVariables);
  for (int i = 1; i <= kMaxVariables; ++i) {
    if (eqns[i]->Block != i || At(x[i]).Extra != i) {
      ADD_FAILURE() << "equation " << i << " in block " << eqns[i]->Block;
      break;
    }
  }
}

// x + y = 3; x - y = 1; x = 2: three equations, two variables. Hand-worked:
// the matching puts x = 2 on position 1 (the first unmatched row of x's
// column, which lists the last equation first) and x - y = 1 on position 2;
// x + y = 3 stays on row 3 unassigned, and no node is dropped.
TEST_F(BlockPartitionTest, OverSpecifiedSetKeepsItsNodes) {
  const std::int32_t x = Var("x"), y = Var("y");
  EquationRec* sum = Eqn({x, y});
  EquationRec* diff = Eqn({x, y});
  EquationRec* fix = Eqn({x});
  sum->Block = -7;  // a mark the partition must leave alone
  PartitionBlocks(&Main());
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Main().Blocks, 2);
  EXPECT_EQ(fix->Block, 1);
  EXPECT_EQ(diff->Block, 2);
  EXPECT_EQ(sum->Block, -7);
  EXPECT_EQ(RowNodes(Main(), 1) + RowNodes(Main(), 2) + RowNodes(Main(), 3), 5);
  EXPECT_EQ(Main().RowHead[3]->EqnHndl, sum);
  EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), 5u);
}

TEST_F(BlockPartitionTest, StopRequestEndsWithoutBlocksOrMessage) {
  const std::int32_t x = Var("x");
  Eqn({x});
  services().stop_requested = true;
  PartitionBlocks(&Main());
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_EQ(Main().Blocks, 0);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(BlockPartitionTest,
       NullPartitionsEveryAllocatedBlockAndMakesMainCurrent) {
  const std::int32_t x = Var("x");
  EquationRec* e = Eqn({x});
  BlockRec* sub = NewBlockRec();
  ASSERT_NE(sub, nullptr);
  sub->RowHead.clear();  // never allocated: left alone
  G().CurrentBlock = sub;
  PartitionBlocks(nullptr);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
  EXPECT_EQ(Main().Blocks, 1);
  EXPECT_EQ(e->Block, 1);
  EXPECT_EQ(sub->Blocks, 0);
}

TEST_F(BlockPartitionTest, FreeSparseMatrixEmptiesTheListsAndKeepsThemSized) {
  const std::int32_t x = Var("x"), y = Var("y");
  Eqn({x, y});
  Eqn({x, y});
  PartitionBlocks(&Main());
  ASSERT_GT(NodeArenaOf(Main()).LiveNodes(), 0u);
  FreeSparseMatrix(nullptr);
  EXPECT_EQ(NodeArenaOf(Main()).LiveNodes(), 0u);
  EXPECT_FALSE(Main().RowHead.empty());
  for (auto* head : Main().RowHead) EXPECT_EQ(head, nullptr);
  for (auto* head : Main().ColHead) EXPECT_EQ(head, nullptr);
}

// Oracle: strong components by transitive closure over a perfect matching
// found by trying every permutation. For a structurally nonsingular
// matrix the blocks are the same for any perfect matching, so the
// partition must give exactly these sets, in an order in which no block
// needs a later one.
class PartitionOracle {
 public:
  explicit PartitionOracle(const std::vector<std::vector<bool>>& a)
      : a_(a), n_(static_cast<int>(a.size())) {}

  // Component number of each row under some perfect matching; empty when
  // there is none.
  std::vector<int> Components() const {
    std::vector<int> perm(n_);
    std::iota(perm.begin(), perm.end(), 0);
    do {
      if (IsPerfect(perm)) return ComponentsFor(perm);
    } while (std::next_permutation(perm.begin(), perm.end()));
    return {};
  }

 private:
  bool IsPerfect(const std::vector<int>& col_of_row) const {
    for (int r = 0; r < n_; ++r)
      if (!a_[r][col_of_row[r]]) return false;
    return true;
  }

  std::vector<int> ComponentsFor(const std::vector<int>& col_of_row) const {
    std::vector<int> row_of_col(n_);
    for (int r = 0; r < n_; ++r) row_of_col[col_of_row[r]] = r;
    // reach[u][v]: equation u needs equation v (through v's variable).
    std::vector<std::vector<bool>> reach(n_, std::vector<bool>(n_, false));
    for (int u = 0; u < n_; ++u) {
      reach[u][u] = true;
      for (int c = 0; c < n_; ++c)
        if (a_[u][c]) reach[u][row_of_col[c]] = true;
    }
    for (int k = 0; k < n_; ++k)
      for (int u = 0; u < n_; ++u)
        for (int v = 0; v < n_; ++v)
          if (reach[u][k] && reach[k][v]) reach[u][v] = true;
    std::vector<int> comp(n_, -1);
    int next = 0;
    for (int u = 0; u < n_; ++u) {
      if (comp[u] >= 0) continue;
      for (int v = 0; v < n_; ++v)
        if (reach[u][v] && reach[v][u]) comp[v] = next;
      ++next;
    }
    return comp;
  }

  std::vector<std::vector<bool>> a_;
  int n_;
};

TEST_F(BlockPartitionTest, BlocksAreTheStrongComponentsOnRandomStructures) {
  std::mt19937 gen(12345);
  int checked = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 6;
    std::bernoulli_distribution has(0.25 + 0.1 * (trial % 5));
    std::vector<std::vector<bool>> a(n, std::vector<bool>(n, false));
    for (auto& row : a)
      for (int c = 0; c < n; ++c) row[c] = has(gen);
    const std::vector<int> comp = PartitionOracle(a).Components();
    if (comp.empty()) continue;
    ++checked;
    SetUp();
    std::vector<std::int32_t> vars(n);
    KYV_GCC12_STRING_WARNINGS_OFF
    for (int c = 0; c < n; ++c) vars[c] = Var("v" + std::to_string(c));
    KYV_GCC12_STRING_WARNINGS_ON
    std::vector<EquationRec*> eqns(n);
    for (int r = 0; r < n; ++r) {
      eqns[r] = Eqn({});
      for (int c = 0; c < n; ++c) {
        if (!a[r][c]) continue;
        eqns[r]->PolArray.insert(eqns[r]->PolArray.end() - 1,
                                 {kTokVariable, vars[c]});
      }
    }
    PartitionBlocks(&Main());
    std::string layout;
    for (const auto& row : a) {
      for (const bool b : row) layout += b ? '1' : '0';
      layout += '/';
    }
    SCOPED_TRACE("structure " + layout);
    ASSERT_EQ(G().ErrorNo, 0);
    // Same sets: two equations share a block exactly when they share a
    // component.
    for (int u = 0; u < n; ++u)
      for (int v = 0; v < n; ++v)
        ASSERT_EQ(eqns[u]->Block == eqns[v]->Block, comp[u] == comp[v])
            << "equations " << u << " and " << v;
    // Order: an equation never needs a variable of a later block.
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        if (a[r][c]) {
          ASSERT_LE(At(vars[c]).Extra, eqns[r]->Block);
        }
      }
    }
    std::set<int> distinct(comp.begin(), comp.end());
    ASSERT_EQ(Main().Blocks, static_cast<std::int32_t>(distinct.size()));
    // Each row of the permuted structure keeps its diagonal node.
    for (std::int32_t r = 1; r <= n; ++r) {
      bool diagonal = false;
      for (auto* node = Main().RowHead[r]; node; node = node->RowNext)
        diagonal = diagonal || node->Col == r;
      ASSERT_TRUE(diagonal) << "row " << r;
    }
  }
  EXPECT_GT(checked, 100);
}

// Structures too large for the oracle, each with a perfect matching hidden
// under a shuffled diagonal and a few more entries a row, variables named in
// an order unrelated to the rows: the matching needs long alternating paths.
// Every row must end with its diagonal node, every node's row and column
// numbers must be those of the lists it is on, and no equation may need a
// variable of a later block.
TEST_F(BlockPartitionTest,
       LargerStructuresAreMatchedAndRenumberedConsistently) {
  struct SizeCase {
    int n;
    int extra;  // entries a row beside the hidden diagonal
    unsigned seed;
  };
  const SizeCase cases[] = {
      {12, 1, 7}, {40, 2, 11}, {150, 3, 13}, {400, 2, 17}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    SetUp();
    std::mt19937 gen(c.seed);
    std::vector<int> hidden(c.n);
    std::iota(hidden.begin(), hidden.end(), 0);
    std::shuffle(hidden.begin(), hidden.end(), gen);
    std::vector<std::int32_t> vars(c.n);
    KYV_GCC12_STRING_WARNINGS_OFF
    for (int k = 0; k < c.n; ++k) vars[k] = Var("v" + std::to_string(k));
    KYV_GCC12_STRING_WARNINGS_ON
    std::uniform_int_distribution<int> any(0, c.n - 1);
    std::vector<std::set<int>> cols(c.n);
    for (int r = 0; r < c.n; ++r) {
      cols[r].insert(hidden[r]);
      while (static_cast<int>(cols[r].size()) < 1 + c.extra)
        cols[r].insert(any(gen));
      EquationRec* e = Eqn({});
      for (const int col : cols[r])
        e->PolArray.insert(e->PolArray.end() - 1, {kTokVariable, vars[col]});
    }
    PartitionBlocks(&Main());
    ASSERT_EQ(G().ErrorNo, 0);
    const BlockRec& b = Main();
    for (std::int32_t r = 1; r <= c.n; ++r) {
      bool diagonal = false;
      for (auto* node = b.RowHead[r]; node; node = node->RowNext) {
        ASSERT_EQ(node->Row, r);
        diagonal = diagonal || node->Col == r;
      }
      ASSERT_TRUE(diagonal) << "row " << r;
      for (auto* node = b.ColHead[r]; node; node = node->ColNext)
        ASSERT_EQ(node->Col, r);
    }
    for (const EquationRec* e = b.FirstEqnHndl; e; e = e->NextEqn)
      for (std::size_t t = 0; t + 1 < e->PolArray.size(); ++t)
        if (e->PolArray[t] == kTokVariable) {
          ASSERT_LE(At(e->PolArray[t + 1]).Extra, e->Block);
          ++t;
        }
  }
}

}  // namespace
}  // namespace kyv
