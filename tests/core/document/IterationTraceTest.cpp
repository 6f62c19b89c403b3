// IterationTraceTest.cpp - histories of traced variables and the call
// trace.
#include "core/document/IterationTrace.h"

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Entry 0 holds position + block / 10000; the fraction is exact to well
// within this.
constexpr Real kFractionTolerance = 1e-12L;

// Main block with P, Q and R as variables 1, 2 and 3. The tests call the trace functions and then
// read the outcome straight from the globals, so the layout set here is what their expected
// numbers rest on.
class IterationTraceTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* name : {"P", "Q", "R"}) AddVariable(name);
    // Q and R are traced, three values each.
    G().TraceCount = 2;
    // Each history below has TraceLength + 1 entries: the bookkeeping entry 0, then three places
    // for values.
    G().TraceLength = 3;
    // Index 0 is a filler, because FindTraceIndex answers 0 for "not traced". Q (variable 2) is at
    // index 1 and R (variable 3) at index 2, matching the places in TraceHistories.
    G().TracedVarNos = {0, 2, 3};
    // 1.0 in entry 0 means that the next value goes to position 1 and that no block is noted yet.
    G().TraceHistories = {
        {}, {1.0L, 0.0L, 0.0L, 0.0L}, {1.0L, 0.0L, 0.0L, 0.0L}};
  }
  // Variable numbers start at 1, the vector at 0.
  static VariableRec& Var(std::int32_t n) {
    return *G().MainBlock->Variable[n - 1];
  }
  static const std::vector<Real>& History(std::int32_t k) {
    return G().TraceHistories[k];
  }
};

TEST_F(IterationTraceTest, FindsTracedVariables) {
  EXPECT_EQ(FindTraceIndex(2), 1);
  EXPECT_EQ(FindTraceIndex(3), 2);
  EXPECT_EQ(FindTraceIndex(1), 0);
  // TracedVarNos still holds R at index 2, so this shows that the search stops at TraceCount and
  // not at the end of the vector.
  G().TraceCount = 1;
  EXPECT_EQ(FindTraceIndex(3), 0);
}

TEST_F(IterationTraceTest, AppendsValuesWithTheSolutionBlock) {
  G().MainBlock->Block = 7;
  for (const Real value : {10.5L, 20.5L, 30.5L, 40.5L}) {
    Var(2).Value = value;
    StoreIterationValue(2);
  }
  // The fourth value finds the history full.
  EXPECT_EQ(History(1)[1], 10.5L);
  EXPECT_EQ(History(1)[2], 20.5L);
  EXPECT_EQ(History(1)[3], 30.5L);
  // Position 4 is one past the last place. The fourth store leaves it there and overwrites
  // nothing.
  EXPECT_EQ(std::trunc(History(1)[0]), 4.0L);
  // Block 7 makes entry 0 equal to 4 + 7/10000 = 4.0007. The fraction is scaled back to 7, and the
  // tolerance by the same factor.
  EXPECT_NEAR(static_cast<double>((History(1)[0] - 4.0L) * 10000.0L), 7.0,
              static_cast<double>(kFractionTolerance * 10000.0L));
  EXPECT_EQ(History(2)[0], 1.0L);  // R untouched
}

TEST_F(IterationTraceTest, RecordsNothingOutsideThePlainSolve) {
  struct QuietCase {
    const char* name;
    std::int32_t jacobian_depth;
    bool main_current;
    std::int32_t trace_count;
    std::int32_t var_no;
  };
  // Each row departs from a recording solve in one condition alone, so a failing row names the
  // check that was lost.
  const QuietCase cases[] = {
      {"while derivatives are evaluated", 1, true, 2, 2},
      {"another block is current", 0, false, 2, 2},
      {"tracing is off", 0, true, 0, 2},
      {"variable not traced", 0, true, 2, 1},
  };
  BlockRec* other = NewBlockRec();
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().JacobianDepth = c.jacobian_depth;
    G().CurrentBlock = c.main_current ? G().MainBlock : other;
    G().TraceCount = c.trace_count;
    Var(c.var_no).Value = 99.5L;
    StoreIterationValue(c.var_no);
    // Comparing whole histories also catches a position in entry 0 that moved without a value
    // being stored.
    EXPECT_EQ(History(1), (std::vector<Real>{1.0L, 0.0L, 0.0L, 0.0L}));
    EXPECT_EQ(History(2), (std::vector<Real>{1.0L, 0.0L, 0.0L, 0.0L}));
  }
}

TEST_F(IterationTraceTest, ClearCallTraceEmptiesTheList) {
  G().CallTraceList.resize(2);
  ClearCallTrace();
  EXPECT_TRUE(G().CallTraceList.empty());
}

}  // namespace
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// The trace after a series of evaluations, newest first, as (routine,
// statement) pairs; statements are numbered, routine 0 is the main block.
TEST_F(IterationTraceTest, CallTraceListsTheChainToTheCurrentStatement) {
  struct Enter {
    std::int32_t routine;
    int statement;
  };
  struct TraceCase {
    const char* name;
    std::vector<Enter> enters;
    std::vector<std::pair<std::int32_t, int>> trace;
  };
  // In the last case the trace is 3, 2, 0 before routine 0 is entered again; 3 and 2 are then
  // dropped and statement 5 replaces statement 1.
  const TraceCase cases[] = {
      {"a call adds the routine in front", {{0, 1}, {2, 2}}, {{2, 2}, {0, 1}}},
      {"the next statement of the same routine replaces it",
       {{0, 1}, {2, 2}, {2, 3}},
       {{2, 3}, {0, 1}}},
      {"back in a caller the callee's entries go",
       {{0, 1}, {2, 2}, {3, 4}, {0, 5}},
       {{0, 5}}},
  };
  // The trace keeps pointers into this vector, and the loop below turns them back into statement
  // numbers by subtraction, so it must not grow meanwhile.
  std::vector<EquationRec> statements(6);
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCallTrace();
    for (const Enter& e : c.enters)
      EnterCallTrace(G().MainBlock, e.routine, 1, &statements[e.statement]);
    std::vector<std::pair<std::int32_t, int>> trace;
    for (const CallTraceEntry& entry : G().CallTraceList)
      trace.emplace_back(entry.RoutineNo,
                         static_cast<int>(entry.Eqn - statements.data()));
    EXPECT_EQ(trace, c.trace);
  }
}

TEST_F(IterationTraceTest, ATraceOverItsCapacityStartsAgain) {
  EquationRec statement;
  // Every routine number is new, so no entry is replaced or dropped on the way.
  const auto routines = static_cast<std::int32_t>(kMaxCallTrace) + 1;
  for (std::int32_t r = 1; r <= routines; ++r)
    EnterCallTrace(G().MainBlock, r, 1, &statement);
  // The list may exceed kMaxCallTrace by one. The next entry finds it over the limit, empties it
  // and stands alone.
  EXPECT_EQ(G().CallTraceList.size(), kMaxCallTrace + 1);
  EnterCallTrace(G().MainBlock, routines + 1, 1, &statement);
  ASSERT_EQ(G().CallTraceList.size(), 1u);
  EXPECT_EQ(G().CallTraceList[0].RoutineNo, routines + 1);
}

}  // namespace
}  // namespace kyv
