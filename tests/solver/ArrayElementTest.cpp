// ArrayElementTest.cpp - array elements named at run time: ARRAYELMT at the
// main level and in routines, and the minimum, maximum, average, sum and
// product over element ranges in routines, on token code laid out as the
// compiler lays out the calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "SolverFixture.h"
#include "core/document/ParIndex.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t S = kTokString;
constexpr std::int32_t P = kTokParameter;
constexpr std::int32_t kRoutine = 1;

class ArrayElementTest : public SolverTest {
 protected:
  // Routine slot 1, a FUNCTION F whose chain holds F and then `params`
  // with their values (the not-set value where none is given).
  FuncProcRec& Routine(
      const std::vector<std::pair<std::string, Real>>& params) {
    Globals& g = G();
    g.FuncProcTable.resize(2);
    g.FuncProcTable[kRoutine] = std::make_unique<FuncProcRec>();
    FuncProcRec& r = *g.FuncProcTable[kRoutine];
    r.Name = "F";
    r.UCName = "F";
    r.NIns = 1;
    g.NFuncProcs = 1;
    std::vector<std::pair<std::string, Real>> all{{"F", kNotSet}};
    all.insert(all.end(), params.begin(), params.end());
    ParRec* last = nullptr;
    std::int32_t k = 0;
    for (const auto& [name, value] : all) {
      ParRec* par = g.ParStore.New();
      NewParRec(*par, kRoutine, k++, name);
      par->Value = value;
      (last ? last->next : r.FirstParHndl) = par;
      last = par;
    }
    BuildFuncParIndex(kRoutine);
    return r;
  }

  static ParRec* Par(const std::string& upper_name) {
    for (ParRec* p = G().FuncProcTable[kRoutine]->FirstParHndl; p; p = p->next)
      if (p->UCName == upper_name) return p;
    return nullptr;
  }

  static std::int32_t ChainLength() {
    std::int32_t n = 0;
    for (ParRec* p = G().FuncProcTable[kRoutine]->FirstParHndl; p; p = p->next)
      ++n;
    return n;
  }

  Real Run(std::vector<std::int32_t> tokens, std::vector<Real> constants,
           std::initializer_list<const char*> strings, std::int32_t routine) {
    eqn_ = BuildEquation(std::move(tokens), std::move(constants), strings);
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, routine);
  }

  std::unique_ptr<EquationRec> eqn_;
};

// y = X[i,j] at the main level: y - X[i,j].
TEST_F(ArrayElementTest, MainLevelReadsTheElementVariable) {
  const std::int32_t y = Var("y", 10);
  Var("X[2,3]", 7.5L);
  const Real r = Run({kTokVariable, y, C, S, C, C, C, kTokArrayElmt, 7},
                     {1, 2, 2.6L, 3}, {"!x"}, 0);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(r, 2.5L);  // 10 - 7.5; the index 2.6 rounds to 3
}

TEST_F(ArrayElementTest, MainLevelElementThatDoesNotExistIsError321) {
  const std::int32_t y = Var("y", 10);
  Var("X[1]", 1);
  Run({kTokVariable, y, C, S, C, C, kTokArrayElmt, 7}, {1, 4, 2}, {"!X"}, 0);
  EXPECT_EQ(G().ErrorNo, kErrNotDefinedYet);
  EXPECT_EQ(G().MessageArgs[0], "X[4]");
}

TEST_F(ArrayElementTest, CallWithoutIndexIsError3) {
  // The count 1 says there is no index.
  EXPECT_EQ(Run({C, S, C, kTokArrayElmt}, {1, 1}, {"!X"}, 0), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrSyntax);
}

TEST_F(ArrayElementTest, IndexThatIsNoNumberIsAnArrayIndexError) {
  Var("X[1]", 1);
  Run({C, S, C, C, kTokArrayElmt}, {1, std::nanl(""), 2}, {"!X"}, 0);
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Array Index Error");
}

// z := X[k] in routine F: the residual z - X[k].
TEST_F(ArrayElementTest, RoutineReadsTheElementParameter) {
  Routine({{"z", 10}, {"k", 2}, {"X[1]", 1}, {"X[2]", 4}});
  const Real r =
      Run({P, 1, C, S, P, 2, C, kTokArrayElmt, 7}, {1, 2}, {"!X"}, kRoutine);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(r, 6.0L);
  EXPECT_EQ(eqn_->FirstDParHndl, Par("X[2]"));
}

TEST_F(ArrayElementTest, RoutineElementNotYetSetCannotBeRead) {
  Routine({{"z", 10}, {"k", 5}, {"X[1]", 1}});
  Run({P, 1, C, S, P, 2, C, kTokArrayElmt, 7}, {1, 2}, {"!X"}, kRoutine);
  EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
  EXPECT_EQ(G().MessageArgs[0], "X[5]");
  EXPECT_EQ(G().NextHelpContext, 147);  // a FUNCTION
  // The element is made and appended: F, z, k, X[1], X[5].
  ASSERT_EQ(ChainLength(), 5);
  ASSERT_NE(Par("X[5]"), nullptr);
  EXPECT_EQ(Par("X[5]")->ParVarNo, 4);
}

// X[k] := 3 assigns an element that is not set yet: the element becomes
// the statement's FirstDParHndl, which the assignment then sets.
TEST_F(ArrayElementTest, RoutineElementOnTheLeftMayBeNotSet) {
  Routine({{"k", 7}});
  const Real r =
      Run({C, S, P, 1, C, kTokArrayElmt, C, 7}, {1, 2, 3}, {"!X"}, kRoutine);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(r, kNotSet - 3);
  ASSERT_NE(Par("X[7]"), nullptr);
  EXPECT_EQ(eqn_->FirstDParHndl, Par("X[7]"));
}

TEST_F(ArrayElementTest, CommonElementReadsTheMainVariable) {
  const std::int32_t n = Var("X[3]", 42);
  Routine({{"k", 3}, {"X[3]", kNotSet}});
  Par("X[3]")->ParVarNo = -n;
  const Real r = Run({C, S, P, 1, C, kTokArrayElmt}, {1, 2}, {"!X"}, kRoutine);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(r, 42.0L);
}

struct RangeCase {
  const char* name;
  Real sub;
  Real first;
  Real last;
  Real want;
};

// X[1] = 2, X[2] = 8, X[3] = 5.
const RangeCase kRangeCases[] = {
    {"MIN(X[1..3])", 41, 1, 3, 2},
    {"MAX(X[1..3])", 42, 1, 3, 8},
    {"AVERAGE(X[1..3])", 43, 1, 3, 5},
    {"SUM(X[1..3])", 44, 1, 3, 15},
    {"PRODUCT(X[1..3])", 45, 1, 3, 80},
    {"SUM(X[2..3])", 44, 2, 3, 13},
    {"AVERAGE(X[2..2])", 43, 2, 2, 8},
    // A range that runs backwards reads its first element alone.
    {"SUM(X[3..1])", 44, 3, 1, 5},
    {"AVERAGE(X[3..1])", 43, 3, 1, 5},
};

TEST_F(ArrayElementTest, RangesInRoutines) {
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.name);
    Routine({{"X[1]", 2}, {"X[2]", 8}, {"X[3]", 5}});
    const Real r = Run({C, S, C, C, C, kTokListFunction},
                       {c.sub, c.first, c.last, 3}, {"x[\x02]"}, kRoutine);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(r, c.want);
  }
}

TEST_F(ArrayElementTest, RangeElementThatIsNoParameterIsError37) {
  Routine({{"X[1]", 2}, {"X[2]", 8}});
  EXPECT_EQ(Run({C, S, C, C, C, kTokListFunction}, {44, 1, 3, 3}, {"X[\x02]"},
                kRoutine),
            -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
  EXPECT_EQ(G().MessageArgs[0], "X[3]");
}

TEST_F(ArrayElementTest, RangeElementNotSetIsError37) {
  Routine({{"y", 1}, {"X[1]", 2}, {"x[2]", kNotSet}});
  Run({P, 1, C, S, C, C, C, kTokListFunction, 7}, {44, 1, 2, 3}, {"X[\x02]"},
      kRoutine);
  EXPECT_EQ(G().ErrorNo, kErrParameterNotSet);
  EXPECT_EQ(G().MessageArgs[0], "x[2]");  // the parameter's own spelling
}

TEST_F(ArrayElementTest, RangePatternWithoutItsMarkIsAnArrayIndexError) {
  Routine({{"X[1]", 2}});
  Run({C, S, C, C, C, kTokListFunction}, {44, 1, 1, 3}, {"X[1]"}, kRoutine);
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Array Index Error");
}

}  // namespace
}  // namespace kyv
