// BuiltinCallsTest.cpp - calls of built-in functions: the golden table
// statement -> call text -> tokens, the argument-count errors, and the
// names the built-in reader leaves to the other kinds of name. Expected
// token lists are hand translations: variables are numbered in order of
// first appearance, "-1" pushes the next constant, 4 is the argument
// separator and the function token follows its closing parenthesis.
#include "compiler/BuiltinCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "compiler/FinishEquation.h"
#include "compiler/Identifiers.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Token characters as they appear in expected call texts.
#define T_SIN "\xE4"      // 228
#define T_LIST "\xE9"     // 233
#define T_STRING2 "\xF9"  // 249, two-argument family
#define T_ERROR "\xC6"    // 198
#define T_ARRAY "\xEA"    // 234

class BuiltinCallsTest : public CompilerTest {
 protected:
  // The statement's text after its rewriting and the identifier reader's
  // pass over the name that begins with `name`.
  static std::string CallText(const char* statement, const char* name) {
    std::string text = Rewritten(statement);
    if (text.empty()) return "rewriting failed";
    if (!NewEquationRec("call text", 1)) {
      std::size_t next = text.find(name);
      if (next == std::string::npos) return "name not found";
      ReadIdentifier(text, next);
    }
    return text;
  }
};

struct GoldenCase {
  const char* name;
  const char* statement;
  const char* at;         // the name whose call the reader rewrites
  const char* call_text;  // the text after the reader
  std::vector<std::int32_t> tokens;
  std::vector<Real> constants;
};

// clang-format off
const GoldenCase kGolden[] = {
    {"SIN is token 228", "y = sin(x)", "sin",
     "(y)=(" T_SIN "(x))" EM, {-2, 1, -2, 2, 228, 7}, {}},
    {"upper-case name", "y = 2*SIN(x)", "SIN",
     "(y)=(2*" T_SIN "(x))" EM, {-2, 1, -1, -2, 2, 228, 8, 7}, {2}},
    // MAX(a,b) = 233(2,a,b,2): sub-code 2, two arguments, their count.
    {"MAX is a counted list", "y = max(a, b)", "max",
     "(y)=(" T_LIST "(2,a,b,2))" EM,
     {-2, 1, -1, -2, 2, 4, -2, 3, 4, -1, 4, 233, 7}, {2, 2}},
    {"MIN of three", "y = min(a,b,c)", "min",
     "(y)=(" T_LIST "(1,a,b,c,3))" EM,
     {-2, 1, -1, -2, 2, 4, -2, 3, 4, -2, 4, 4, -1, 4, 233, 7}, {1, 3}},
    // Without an index the sum is the list of sub-code 4.
    {"SUM without an index", "y = sum(x[1], x[2], x[3])", "sum",
     "(y)=(" T_LIST "(4,x[1],x[2],x[3],3))" EM,
     {-2, 1, -1, -2, 2, 4, -2, 3, 4, -2, 4, 4, -1, 4, 233, 7}, {4, 3}},
    {"PRODUCT without an index", "y = product(a, b)", "product",
     "(y)=(" T_LIST "(5,a,b,2))" EM,
     {-2, 1, -1, -2, 2, 4, -2, 3, 4, -1, 4, 233, 7}, {5, 2}},
    // A range counts as its elements and is read as one variable each.
    {"SUM of a range", "y = sum(x[1..3])", "sum",
     "(y)=(" T_LIST "(4,x[1..3],3))" EM,
     {-2, 1, -1, -2, 2, -2, 3, -2, 4, 4, -1, 4, 233, 7}, {4, 3}},
    // ARRAYELMT('!X',i) = 234(1,'!X',i,2).
    {"ARRAYELMT gets its count", "y = ARRAYELMT('!X', i)", "ARRAYELMT",
     "(y)=(" T_ARRAY "(1,'!X',i,2))" EM,
     {-2, 1, -1, -5, 4, -2, 2, 4, -1, 4, 234, 7}, {1, 2}},
    // STRING$(65) takes 'A4' as its second argument; sub-code 8.
    {"STRING$ with one argument", "s$ = string$(65)", "string$",
     "(s$)=(" T_STRING2 "(8,65,'A4'))" EM,
     {-2, 1, -1, -1, 4, -5, 4, 249, 7}, {8, 65}},
    {"STRING$ with its style", "s$ = string$(x, 'F2')", "string$",
     "(s$)=(" T_STRING2 "(8,x,'F2'))" EM, {-2, 1, -1, -2, 2, 4, -5, 4, 249, 7},
     {8}},
    // WARNING(A$) = 198(20,-1,A$,2), the minus as the unary-minus mark.
    {"WARNING with a string variable", "y = warning(A$)", "warning",
     "(y)=(" T_ERROR "(20," UM "1,A$,2))" EM,
     {-2, 1, -1, -1, 10, 4, -2, 2, 4, -1, 4, 198, 7}, {20, 1, 2}},
    {"ERROR with a value and no message", "y = error(x)", "error",
     "(y)=(" T_ERROR "(1,0,x,2))" EM,
     {-2, 1, -1, -1, 4, -2, 2, 4, -1, 4, 198, 7}, {1, 0, 2}},
    {"PI is a constant", "y = pi/6", "pi", "(y)=(pi/6)" EM,
     {-2, 1, -1, -1, 9, 7}, {3.14159265358979323846L, 6}},
    {"PI in any case", "y = 2*Pi", "Pi", "(y)=(2*Pi)" EM,
     {-2, 1, -1, -1, 8, 7}, {2, 3.14159265358979323846L}},
};
// clang-format on

TEST_F(BuiltinCallsTest, GoldenTable) {
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    EXPECT_EQ(CallText(c.statement, c.at), c.call_text);
    ASSERT_EQ(G().ErrorNo, 0);
    FreshDocument();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Tokens(), c.tokens) << TokenText(Tokens());
    EXPECT_EQ(G().CurrentEqn->ConArray, c.constants);
  }
}

TEST_F(BuiltinCallsTest, PiHasNoUnits) {
  Translate("y = PI");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().CurrentEqn->ConUnitsArray, std::vector<std::int32_t>{0});
  // The name is no variable.
  EXPECT_EQ(Var("pi"), nullptr);
}

TEST_F(BuiltinCallsTest, ListFunctionsRecordTheirArguments) {
  Translate("y = max(a, b) + average(c, d, e)");
  ASSERT_EQ(G().ErrorNo, 0);
  const FunctionRefRec* max = G().CurrentEqn->FirstNArgFuncRefHndl;
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->theFuncNo, -3);
  EXPECT_EQ(max->NActualArgs, 2);
  ASSERT_NE(max->next, nullptr);
  EXPECT_EQ(max->next->NActualArgs, 3);
  EXPECT_EQ(max->next->next, nullptr);
  EXPECT_TRUE(CompilationState().RangeArgsInFunction);
  // No user-function references.
  EXPECT_EQ(G().CurrentEqn->FirstFuncRefHndl, nullptr);
}

TEST_F(BuiltinCallsTest, ErrorTakesItsQuotedMessageOut) {
  Translate("y = error('Value is XXXF2', x)");
  ASSERT_EQ(G().ErrorNo, 0);
  // 198(1,m,x,2) with m the message's string number.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -1, -1, 4, -2, 2, 4, -1,
                                                 4, 198, 7}))
      << TokenText(Tokens());
  const std::vector<Real>& constants = G().CurrentEqn->ConArray;
  ASSERT_EQ(constants.size(), 3u);
  EXPECT_EQ(constants[0], 1.0L);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(constants[1])),
            "Value is XXXF2");
  EXPECT_EQ(constants[2], 2.0L);
}

TEST_F(BuiltinCallsTest, MessageAloneCountsOneValue) {
  Translate("y = warning('Look here')");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(),
            (std::vector<std::int32_t>{-2, 1, -1, -1, 4, -1, 4, 198, 7}));
  EXPECT_EQ(G().CurrentEqn->ConArray.back(), 1.0L);
}

TEST_F(BuiltinCallsTest, StringVariableFirstOfTwoIsTheMessage) {
  Translate("y = error(M$, x)");
  ASSERT_EQ(G().ErrorNo, 0);
  // 198(1,-1,M$,x,3)
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -1, -1, 10, 4, -2, 2, 4,
                                                 -2, 3, 4, -1, 4, 198, 7}))
      << TokenText(Tokens());
  EXPECT_EQ(G().CurrentEqn->ConArray, (std::vector<Real>{1, 1, 3}));
}

struct ErrorCase {
  const char* name;
  const char* statement;
  int error;
  std::int32_t help;
  const char* arg1;
  const char* arg2;
};

// clang-format off
const ErrorCase kErrors[] = {
    {"ABS with two arguments", "y = abs(a, b)", kErrFunctionArgCount, 85,
     "abs", "1"},
    {"IF with four", "y = IF(a, b, c, d)", kErrFunctionArgCount, 106, "if",
     "5"},
    {"SUM with an operator", "y = sum(a+b, c)", kErrMathInListFunction, 122,
     "SUM", ""},
    {"PRODUCT with an operator", "y = product(a, b^2)",
     kErrMathInListFunction, 116, "PRODUCT", ""},
    {"INTEGRAL with three arguments", "y = integral(f, t, 0)",
     kErrIntegralArguments, 0, "", ""},
    {"LOOKUP with four arguments", "y = lookup(A, B, C, D)", kErrLookupFormat,
     110, "", ""},
    {"LOOKUPCOL with one", "y = lookupcol(A)", kErrLookupColFormat, 111, "",
     ""},
    {"LOOKUPROW with four", "y = LookupRow(A, B, C, D)", kErrLookupRowFormat,
     112, "", ""},
    {"call that does not close", "y = sin(x", kErrUnmatchedParens, 0, "", ""},
};
// clang-format on

TEST_F(BuiltinCallsTest, ArgumentErrors) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    Translate(c.statement);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().NextHelpContext, c.help);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
  }
}

TEST_F(BuiltinCallsTest, ErrorLeavesTheNameInTheText) {
  EXPECT_EQ(CallText("y = abs(a, b)", "abs"), "(y)=(abs(a,b))" EM);
  EXPECT_EQ(G().ErrorNo, kErrFunctionArgCount);
}

// INTEGRAL(f, x, a, b) = 251(1, f, n, 88881, a, b, 999): sub-code 1, the
// variable's number n (t is variable 2), the record number and the
// placeholder of an automatic step. The integration variable is not
// solved for: it leaves the referenced variables, and its guess is the
// lower limit.
TEST_F(BuiltinCallsTest, IntegralMakesAnIntegrationVariable) {
  Translate("y = integral(2*t, t, 0.5, 1)");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -1, -1, -2, 2, 8, 4,
                                                 -1, 4, -1, 4, -1, 4, -1, 4,
                                                 -1, 4, 251, 7}))
      << TokenText(Tokens());
  EXPECT_EQ(G().CurrentEqn->ConArray,
            (std::vector<Real>{1, 2, 2, 88881, 0.5L, 1, 999}));
  const VariableRec* t = Var("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->InUse, kIntegrationInUse);
  EXPECT_EQ(t->Guess, 0.5L);
  EXPECT_EQ(G().CurrentBlock->NVarRefNo, 1);
  const IntegralRec* rec = G().CurrentEqn->FirstIntegral;
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->IntegralId, 88881);
  EXPECT_FALSE(rec->StepGiven);
  EXPECT_EQ(G().CurrentBlock->NEqnIntegralVars, 1);
}

// With the Parametric window open, TABLEVALUE(row, column) reads its first
// table; without it the table cannot be left out.
TEST_F(BuiltinCallsTest, TableValueWithTwoArgumentsNamesTheFirstTable) {
  Globals& g = G();
  TableForms()[kParametricKind] = std::make_unique<TableFormRec>();
  for (const char* name : {"Runs", "Second"}) {
    auto table = std::make_unique<MultipleTableRec>();
    table->Name = name;
    g.TableLists[kParametricKind].push_back(std::move(table));
  }
  const std::string text = CallText("y = TableValue(2, 3)", "TableValue");
  EXPECT_NE(text.find("('Runs',2,3)"), std::string::npos) << text;
  EXPECT_NE(G().ErrorNo, kErrFunctionArgCount);
  FreshDocument();
  const std::string alone = CallText("y = TableValue(2, 3)", "TableValue");
  EXPECT_NE(alone.find("(2,3)"), std::string::npos) << alone;
}

struct LeftAloneCase {
  const char* name;
  const char* statement;
  std::vector<std::int32_t> tokens;
};

TEST_F(BuiltinCallsTest, NamesLeftToOtherKinds) {
  const LeftAloneCase cases[] = {
      // Not followed by "(": a variable of that name.
      {"sin as a variable", "y = sin + 1", {-2, 1, -2, 2, -1, 5, 7}},
      // Entries that take no "(" stay what they are.
      {"DATE$ stays a string value", "s$ = DATE$", {-2, 1, -5, 7}},
      {"DIAGRAMWIDTH# without a call", "w = DIAGRAMWIDTH#", {-2, 1, -2, 2, 7}},
  };
  for (const LeftAloneCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Tokens(), c.tokens) << TokenText(Tokens());
  }
}

TEST_F(BuiltinCallsTest, NameStartingWithAtIsNeverABuiltin) {
  // "@sin" is no built-in: with "(" it is an unknown function.
  CompilationState().CompilePass = 2;
  Translate("y = @sin(x)");
  EXPECT_EQ(G().ErrorNo, kErrNotDefined);
  EXPECT_EQ(G().MessageArgs[0], "Function @sin");
}

TEST_F(BuiltinCallsTest, LibraryRoutineGivesWay) {
  // PWF is a routine of the system library: a user routine of that name
  // is called instead.
  AddRoutine("PWF", 3, 0, {"n", "i", "d"});
  Translate("y = PWF(10, 0.05, 0.03)");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_NE(G().CurrentEqn->FirstFuncRefHndl, nullptr);
  EXPECT_EQ(G().CurrentEqn->FirstFuncRefHndl->theFuncNo, 1);
  EXPECT_EQ(Tokens().back(), 7);
  EXPECT_EQ(Tokens()[Tokens().size() - 2], 208);
}

TEST_F(BuiltinCallsTest, ArrayCountMarksTheEquationNotReusable) {
  Translate("n = NArrayRows('Main')");
  EXPECT_TRUE(CompilationState().NArrayUsed);
  EXPECT_TRUE(G().CurrentEqn->PEqn.starts_with('~'));
}

TEST_F(BuiltinCallsTest, NameBecomesOneCharacterInTheOffset) {
  std::string text = Rewritten("y = average(a, b)");
  ASSERT_FALSE(NewEquationRec("offset", 1));
  const std::int32_t before = CompilationState().TextOffsetCorrection;
  std::size_t next = text.find("average");
  ReadIdentifier(text, next);
  ASSERT_EQ(G().ErrorNo, 0);
  // "average" is now one token character, which `next` is on.
  EXPECT_EQ(CompilationState().TextOffsetCorrection - before, 6);
  EXPECT_EQ(text[next], static_cast<char>(kTokListFunction));
}

TEST_F(BuiltinCallsTest, PiLeavesTheReadPositionAfterItsName) {
  std::string text = Rewritten("y = pi*2");
  ASSERT_FALSE(NewEquationRec("pi", 1));
  std::size_t next = text.find("pi");
  ReadIdentifier(text, next);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(text[next], '*');
}

}  // namespace
}  // namespace kyv
