// IndexExpressionsTest.cpp - compile-time whole numbers: subscripts (real
// arithmetic, rounded half to even) and loop limits (whole-number
// arithmetic, division truncating toward zero).
#include "compiler/IndexExpressions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ConstantRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fixture for tests that call EvalIndexExpression, EvalIntExpression and EvalLoopLimit directly or
// reach them by translating statements. Results come back partly through shared state: errors in
// G().ErrorNo, help contexts in G().NextHelpContext. What the evaluators do also depends on the
// pass, routine and compile flags in CompilationState(), which each test sets before it calls.
class IndexTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    // The plain variable N and the array element N[2] exist side by side, so N*2 and N[2]*2 give 6
    // and 10.
    Translate("N=3");
    Translate("N[2]=5");
    ASSERT_EQ(G().ErrorNo, 0);
  }

  static std::int32_t Index(const std::string& text) {
    // An error left by an earlier case would otherwise be read as this one's. The returned number
    // alone does not show failure: an unset routine parameter, for instance, returns 100.
    G().ErrorNo = 0;
    return EvalIndexExpression(text, 0, text.size());
  }
};

struct IntCase {
  const char* text;
  std::int32_t value;
};

// Only the final result is rounded: N/2*4 is 1.5*4 = 6, where rounding the quotient first would
// give 8. Equal operators group from the left, so 10-N-2 is 5 and not 9.
TEST_F(IndexTest, SubscriptsUseRealArithmeticRoundedHalfToEven) {
  // 7/2 = 3.5 and 5/2 = 2.5 are ties: to the even neighbours 4 and 2.
  const IntCase cases[] = {
      {"N+1", 4},  {"2*N-1", 5},   {"1+2*N*2", 13}, {"7/2", 4},
      {"5/2", 2},  {"-N+10", 7},   {"N/2*4", 6},    {"10-N-2", 5},
      {"012", 12}, {"N[2]*2", 10}, {"9/4", 2},      {"-7", -7},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Index(c.text), c.value);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

struct IndexErrorCase {
  const char* text;
  int error;
  std::int32_t help;
};

// Parentheses and powers are refused in a subscript, although a loop limit accepts parentheses.
// The help context separates the string name (190) from the other bad subscripts (4); division by
// zero leaves it at 0.
TEST_F(IndexTest, SubscriptErrors) {
  const IndexErrorCase cases[] = {
      {"1/0", kErrDivisionByZero, 0}, {"", kErrBadSubscript, 4},
      {"(N)", kErrBadSubscript, 4},   {"N^2", kErrBadSubscript, 4},
      {"A$", kErrBadSubscript, 190},
  };
  for (const IndexErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    G().NextHelpContext = 0;
    Index(c.text);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
}

// A value without a 32-bit nearest whole number names no element: such a
// value was once taken as 0, so that N = 1E30 made X[N] the element X[0].
TEST_F(IndexTest, OperandWithoutAWholeNumberIsError14) {
  Translate("Big=1E30");
  Translate("Low=-3E9");  // below -2^31
  Translate("Held=N*z");
  ASSERT_EQ(G().ErrorNo, 0);
  // Put straight into the constant list, so that a named constant is tested as an operand as well
  // as a variable. Both entries hold 1E30, so it does not matter which one is read.
  ConstantRec huge;
  huge.Name = "huge#";
  huge.Value = {1E30L, 1E30L};
  huge.Units = {"-", "-"};
  G().ConstantList.push_back(huge);
  // The check applies to each operand, not just the result: Low*0 would come to 0, which fits, yet
  // it is still an error.
  const char* const cases[] = {"Big", "2+Big", "Low*0", "huge#", "Held"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    CompilationState().CompilePass = 2;
    // GetVarNo counts from 1 and the Variable list from 0, hence the -1.
    VariableRec& held = *G().CurrentBlock->Variable[GetVarNo("Held") - 1];
    held.Extra = -1;  // a value from the first pass
    // 4E12 lies above 2^31-1 = 2147483647, so a value held over from the first pass must pass the
    // same range check.
    held.HoldValue = 4E12L;
    G().NextHelpContext = 0;
    Index(text);
    EXPECT_EQ(G().ErrorNo, kErrBadSubscript);
    EXPECT_EQ(G().NextHelpContext, 4);
  }
  FreshDocument();
  Translate("Big=1E30");
  Translate("X[Big]=7");
  EXPECT_EQ(G().ErrorNo, kErrBadSubscript);
  EXPECT_EQ(Var("X[0]"), nullptr);
}

TEST_F(IndexTest, LoopLimitWithoutAWholeNumberIsError2) {
  Translate("Big=1E30");
  ASSERT_EQ(G().ErrorNo, 0);
  for (const char* text : {"Big", "Big-1", "2*(Big)"}) {
    SCOPED_TRACE(text);
    G().ErrorNo = 0;
    // The failure value -999 is also an ordinary whole number, so ErrorNo has to be checked with
    // it.
    EXPECT_EQ(EvalIntExpression(text), -999);
    EXPECT_EQ(G().ErrorNo, kMsgCannotInterpret);
  }
}

TEST_F(IndexTest, TableRunNumberIsAnIndex) {
  G().TableRunNo = 4;
  EXPECT_EQ(Index("TABLERUN#"), 4);
  EXPECT_TRUE(G().UsesTableRun);
}

TEST_F(IndexTest, UnsetVariableInSecondPassIsError14) {
  // z has no value, so Q exists but stays unset.
  Translate("Q=N*z");
  CompilationState().CompilePass = 2;
  Index("Q+1");
  EXPECT_EQ(G().ErrorNo, kErrBadSubscript);
  // During a table run its Parametric cell of the run gives the value.
  TableForms()[kParametricKind] = std::make_unique<TableFormRec>();
  TableForms()[kParametricKind]->TN = kParametricKind;
  G().ParametricColumnVars = {GetVarNo("Q")};
  G().TableRunNo = 1;
  Index("Q+1");
  EXPECT_EQ(G().ErrorNo, kErrBadSubscript);  // no table data: still unknown
  // Run 2 of a table whose Q column holds 6 in that run.
  TableForms()[kParametricKind]->MultipleTableID() = 1;
  auto table = std::make_unique<MultipleTableRec>();
  // Matches the MultipleTableID given to the form above, which ties the form to this table.
  table->ID = 1;
  table->NR = 3;
  table->NC = 1;
  auto link = NewDataLink(3, kParametricTag);
  link->Column = 1;
  link->VarNo = GetVarNo("Q");
  // Data counts from 0, so run 2 reads Data[1]; Q+1 is then 6+1 = 7.
  link->Data[1] = 6.0L;
  // The link is handed over here and is null afterwards, so its fields must be filled in first.
  table->Links.push_back(std::move(link));
  G().TableLists[kParametricKind].push_back(std::move(table));
  G().TableRunNo = 2;
  EXPECT_EQ(Index("Q+1"), 7);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().UsesTableRun);
}

TEST_F(IndexTest, RoutineParameterIndexIsResolvedWhenItRuns) {
  AddRoutine("F", 1, 0, {"k"});
  CompilationState().CurrentRoutine = 1;
  // A known parameter without a value returns 100 with its own error number, which sets it apart
  // from a name that does not exist.
  EXPECT_EQ(Index("k"), 100);
  EXPECT_EQ(G().ErrorNo, kErrSubscriptNotSet);
  Index("missing");
  EXPECT_EQ(G().ErrorNo, kErrBadSubscript);
}

TEST_F(IndexTest, InsideARoutineASubscriptBecomesAnArrayElementCall) {
  AddRoutine("F", 1, 0, {"k"});
  CompilationState().CurrentRoutine = 1;
  Translate("F := X[k]");
  // ARRAYELMT('!X',k) as 234(1,'!X',k,2): the sub-code, the array name, the
  // index and the count, which looks the element up when the routine runs.
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().NeedSecondPass);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-3, 0, -1, -5, 4, -3, 1, 4, -1,
                                                 4, 234, 7}))
      << TokenText(Tokens());
  // The two numeric constants of the call, the sub-code 1 and the count 2.
  EXPECT_EQ(G().CurrentEqn->ConArray, (std::vector<Real>{1, 2}));
}

// Each division truncates as it is made: 7/2 is 3 here but 4 as a subscript, and -7/2 is -3.
// Brackets may hold an expression: N[N-1]+1 is N[2]+1 = 6.
TEST_F(IndexTest, LoopLimitsUseWholeNumbers) {
  const IntCase cases[] = {
      {"10-2+3", 11},  {"8/2/2", 2}, {"7/2", 3},
      {"(N+1)*2", 8},  {"N[2]", 5},  {"-7/2", -3},
      {"2*(3+4)", 14}, {"((5))", 5}, {"N[N-1]+1", 6},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    G().ErrorNo = 0;
    EXPECT_EQ(EvalLoopLimit(c.text, "i"), c.value);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(IndexTest, LoopLimitErrors) {
  G().ErrorNo = 0;
  EXPECT_EQ(EvalIntExpression("A$"), -999);
  EXPECT_EQ(G().ErrorNo, kErrStringOperation);
  G().ErrorNo = 0;
  EXPECT_EQ(EvalIntExpression("3a"), -999);
  EXPECT_EQ(G().ErrorNo, kMsgCannotInterpret);
  EXPECT_EQ(G().MessageArgs[0], "3a");
  G().ErrorNo = 0;
  EvalIntExpression("4/0");
  EXPECT_EQ(G().ErrorNo, kErrDivisionByZero);
  G().ErrorNo = 0;
  // While only compiling, the same division reports kErrUserStop instead of the division error.
  CompilationState().CompileOnly = true;
  EvalIntExpression("4/0");
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  // A statement translated after a Check (the calculator, a column
  // equation) is no part of that compile.
  CompilationState().CompileOnly = false;
  G().EquationsText.Text = "x = 1";
  CompileEquations(false, false);
  G().ErrorNo = 0;
  EvalIntExpression("4/0");
  EXPECT_EQ(G().ErrorNo, kErrDivisionByZero);
}

TEST_F(IndexTest, RoutineLimitNeedsAValue) {
  AddRoutine("F", 1, 0, {"n"});
  CompilationState().CurrentRoutine = 1;
  G().ErrorNo = 0;
  EXPECT_EQ(EvalIntExpression("n"), -999);
  EXPECT_EQ(G().ErrorNo, kErrRoutineLoopLimit);
  EXPECT_EQ(G().NextHelpContext, 122);
  // The value of n sits in the second node of the parameter list. Once it is 6, n*2 evaluates to
  // 12 without error.
  G().FuncProcTable[1]->FirstParHndl->next->Value = 6;
  G().ErrorNo = 0;
  EXPECT_EQ(EvalIntExpression("n*2"), 12);
}

TEST_F(IndexTest, UnknownLimitAsksForASecondPassThenFails) {
  G().ErrorNo = 0;
  // In the first pass an unknown limit is no failure: it counts as 1 and a second pass is
  // requested, since a later statement may still set it. In the second pass the same call returns
  // -1 with an error.
  EXPECT_EQ(EvalLoopLimit("M", "i"), 1);
  EXPECT_TRUE(G().NeedSecondPass);
  CompilationState().CompilePass = 2;
  EXPECT_EQ(EvalLoopLimit("M", "i"), -1);
  EXPECT_EQ(G().ErrorNo, kErrLoopLimit);
  // The loop variable is passed as "i" and appears in upper case in the message.
  EXPECT_EQ(G().MessageArgs[0], "I");
  EXPECT_EQ(G().MessageArgs[1], "the variable");
  EXPECT_EQ(G().NextHelpContext, 102);
}

TEST_F(IndexTest, UnsetLimitForCompileOnlyIsError900) {
  Translate("Q=N*z");
  CompilationState().CompilePass = 2;
  CompilationState().CompileOnly = true;
  G().ErrorNo = 0;
  EvalLoopLimit("Q", "j");
  EXPECT_EQ(G().ErrorNo, kErrFreeText900);
  EXPECT_NE(G().ErrorText.find("Loop limit Q cannot be determined"),
            std::string::npos);
  // With this flag set as well, the same unset limit yields 2 and no error, so the compile can go
  // on.
  CompilationState().TableSetupCompile = true;
  G().ErrorNo = 0;
  EXPECT_EQ(EvalLoopLimit("Q", "j"), 2);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv
