// PostfixTranslatorTest.cpp - the golden table statement -> rewritten text
// -> tokens, and the translator's precedence, marks and errors. Expected
// token lists are hand translations: variables are numbered in order of
// first appearance, "-1" pushes the next constant.
#include "compiler/PostfixTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// A row is checked twice: as rewritten text, then as the tokens and constants of the translated
// equation. For x=a+b*(c-2)^2 the tokens read x a b c 2 - 2 ^ * + =, so an operator stands after
// both of its operands.
struct GoldenCase {
  const char* name;
  const char* statement;
  const char* rewritten;
  // A -2 is followed by the variable's number, while -1 stands alone and takes the next entry of
  // constants. In y = a - b + c the minus (6) comes before c and the plus (5), which fixes the
  // grouping as (a - b) + c.
  std::vector<std::int32_t> tokens;
  // Listed in the order the -1 tokens take them, with repeats kept: (c-2)^2 needs {2, 2}, not one
  // shared 2. The time 2:30 is one constant, 2 + 30/60 = 2.5.
  std::vector<Real> constants;
  // Needs as many entries as constants, since the test compares the sizes. In L=(1+2) [m] the
  // units belong to the added factor 1, hence "", "", "m".
  std::vector<std::string> units;  // per constant, "" for none
};

// clang-format off
const GoldenCase kGolden[] = {
    {"precedence and parentheses", "x=a+b*(c-2)^2",
     "(x)=(a+b*(c-2)^2)" EM,
     {-2, 1, -2, 2, -2, 3, -2, 4, -1, 6, -1, 11, 8, 5, 7}, {2, 2}, {"", ""}},
    {"power groups from the left", "x=2^3^2", "(x)=(2^3^2)" EM,
     {-2, 1, -1, -1, 11, -1, 11, 7}, {2, 3, 2}, {"", "", ""}},
    {"equal precedence pops first", "y = a - b + c", "(y)=(a-b+c)" EM,
     {-2, 1, -2, 2, -2, 3, 6, -2, 4, 5, 7}, {}, {}},
    {"unary minus inside parentheses", "x = a*(-b)", "(x)=(a*(" UM "b))" EM,
     {-2, 1, -2, 2, -2, 3, 10, 8, 7}, {}, {}},
    {"unary minus after the equal sign", "A=-B", "(A)=(" UM "B)" EM,
     {-2, 1, -2, 2, 10, 7}, {}, {}},
    {"unary minus binds below power", "y=-a^2", "(y)=(" UM "a^2)" EM,
     {-2, 1, -2, 2, -1, 11, 10, 7}, {2}, {""}},
    {"double minus becomes plus", "A=B--C", "(A)=(B+C)" EM,
     {-2, 1, -2, 2, -2, 3, 5, 7}, {}, {}},
    {"unary plus is dropped", "y=+a*(+b)", "(y)=(a*(b))" EM,
     {-2, 1, -2, 2, -2, 3, 8, 7}, {}, {}},
    {"exponent sign stays in the number", "y=1.5E-3*z", "(y)=(1.5E-3*z)" EM,
     {-2, 1, -1, -2, 2, 8, 7}, {1.5E-3L}, {""}},
    {"hours and minutes", "t=2:30", "(t)=(2:30)" EM, {-2, 1, -1, 7},
     {2.5L}, {""}},
    {"constant with units", "v=5 [m/s]", "(v)=(5[m/s])" EM, {-2, 1, -1, 7},
     {5}, {"m/s"}},
    {"units of a parenthesised group", "L=(1+2) [m]",
     "(L)=(((1+2)*1[m]))" EM, {-2, 1, -1, -1, 5, -1, 8, 7}, {1, 2, 1},
     {"", "", "m"}},
    {"power operator of two stars", "y=a**2", "(y)=(a^2)" EM,
     {-2, 1, -2, 2, -1, 11, 7}, {2}, {""}},
    {"list separator at the end", "y=a;", "(y)=(a)" EM, {-2, 1, -2, 2, 7},
     {}, {}},
    {"expression on both sides", "a+b=c*d", "(a+b)=(c*d)" EM,
     {-2, 1, -2, 2, 5, -2, 3, -2, 4, 8, 7}, {}, {}},
};
// clang-format on

TEST_F(CompilerTest, GoldenTable) {
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.name);
    // The expected tokens number a row's first variable 1, so variables of the row before must not
    // remain.
    FreshDocument();
    EXPECT_EQ(Rewritten(c.statement), c.rewritten);
    Translate(c.statement);
    // A failure here leaves the whole test, not just this row, because the lines below read the
    // translated equation.
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Tokens(), c.tokens) << TokenText(Tokens());
    const EquationRec& eqn = *G().CurrentEqn;
    // The comparison is exact: 1.5E-3 in a statement must give the same Real as the literal
    // 1.5E-3L.
    EXPECT_EQ(eqn.ConArray, c.constants);
    // The loop indexes ConUnitsArray by the row's own count, so a size mismatch has to stop the
    // test first.
    ASSERT_EQ(eqn.ConUnitsArray.size(), c.units.size());
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      // The number 0 means that the constant has no units, so it is not looked up in the string
      // table.
      const std::int32_t n = eqn.ConUnitsArray[i];
      EXPECT_EQ(n == 0 ? std::string() : StringTableText(n), c.units[i]);
    }
  }
}

TEST_F(CompilerTest, GoldenTableKeepsTheStatementText) {
  Translate("  x = a + 1");
  ASSERT_EQ(G().ErrorNo, 0);
  // The equation keeps the statement without its blanks, not the rewritten form (x)=(a+1).
  EXPECT_EQ(G().CurrentEqn->PEqn, "x=a+1");
  EXPECT_EQ(G().CurrentEqn->LineNo, 1);
}

TEST_F(CompilerTest, DoubleMinusWarnsAndMarksTheEquationNotReusable) {
  Translate("A=B--C");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "The two sequential negative signs have been replaced with a "
            "plus sign in A=B--C.");
  // The kept text still has both minus signs; the plus appears in the rewritten form alone. With
  // the leading ~ it no longer equals the statement as typed.
  EXPECT_EQ(G().CurrentEqn->PEqn, "~A=B--C");
}

TEST_F(CompilerTest, WarningsReachAnAttachedWindow) {
  std::vector<std::string> shown;
  // The callback refers to the local vector shown, so it must not be called after this test has
  // returned.
  G().AddWarning = [&](const std::string& text) { shown.push_back(text); };
  Translate("y=a--b");
  ASSERT_EQ(shown.size(), 1u);
  // The attached list decides what it lists; nothing is listed behind it.
  EXPECT_TRUE(G().WarningList.empty());
  // Without a window the same text is listed as it is.
  G().AddWarning = nullptr;
  Translate("y=a--b");
  // One entry after two translations shows that the first warning went to the callback alone.
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(shown[0], G().WarningList[0]);
}

struct ErrorCase {
  const char* name;
  const char* statement;
  int error;
  // An empty string is a demand too: the first message argument must then be blank. A name that is
  // too long is reported cut off: the 31 characters typed come back as the first 30.
  const char* arg1;
};

// clang-format off
const ErrorCase kErrors[] = {
    {"minus mark after times", "x=a*-b", kErrSyntax, ""},
    {"minus mark after power", "A=B^-2", kErrSyntax, ""},
    {"plus after times", "A=B*+C", kErrSyntax, ""},
    {"two equal signs", "A==B", kErrTwoEqualSigns, ""},
    {"second equal sign", "A=B=C", kErrTwoEqualSigns, ""},
    {"open parenthesis", "A=(B", kErrUnmatchedParens, ""},
    {"stray close parenthesis", "A=B)", kErrSyntax, ""},
    {"open bracket", "A=X[1", kErrUnmatchedBrackets, ""},
    {"no equal sign", "A+B", kErrNoEqualSign, ""},
    {"IF outside a routine", "IFA+B", kErrIfOutsideRoutine, ""},
    {"blank in a name", "a b = 1", kErrSyntaxNameBlank, ""},
    {"IF line with blanks", "IF a<b THEN c=1", kErrIfOutsideRoutine, ""},
    {"operator at the end", "y=a+", kErrSyntax, ""},
    {"empty parentheses", "y=f()", kErrSyntax, ""},
    {"comma before close", "y=f(a,)", kErrSyntax, ""},
    {"two commas", "y=f(a,,b)", kErrSyntax, ""},
    {"parentheses side by side", "y=(a)(b)", kErrSyntax, ""},
    {"times after open", "y=(*a)", kErrSyntax, ""},
    {"operator before equal", "y+=a", kErrSyntax, ""},
    {"colon in an equation", "y=a:b", kErrUnexpectedColon, ""},
    {"unmatched quote", "x$='abc", kErrUnmatchedQuotes, "in x$='abc"},
    {"string assigned a number", "S$=3", kErrStringAssignment, ""},
    {"number assigned a string variable", "X=A$", kErrStringOperation, ""},
    {"string added", "X=A$+1", kErrStringOperation, ""},
    {"quoted string before operator", "X=('abc'x)", kErrStringOperation, ""},
    {"quoted string after operator", "x=5+'a'", kErrStringOperation, ""},
    {"letter in a number", "x=3a", kErrIllegalCharacter, "a"},
    {"character that starts no operand", "x=[1]", kErrIllegalName, "["},
    {"byte above 127 in a name", "caf\xE9=1", kErrIllegalName, "\xE9"},
    {"byte above 127 as an operand", "x=\xE9", kErrIllegalName, "\xE9"},
    // A typed A grave or A acute is the byte of the unary-minus or end mark.
    {"typed unary-minus mark", "x=\xC0" "5", kErrIllegalName, "\xC0"},
    {"typed end mark", "x=2\xC1+3", kErrIllegalName, "\xC1"},
    {"name too long", "abcdefghijabcdefghijabcdefghijk=1", kErrNameTooLong,
     "abcdefghijabcdefghijabcdefghij"},
    {"table name assigned", "TABLENAME$='a'", kErrExistingName, "TABLENAME$"},
};
// clang-format on

TEST_F(CompilerTest, SyntaxErrors) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.name);
    // Without a fresh document, the error number of the row before could pass for this row's
    // result.
    FreshDocument();
    Translate(c.statement);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
  }
}

TEST_F(CompilerTest, PowerOfMinusMarkPassesRewritingButNotTranslation) {
  // Rewriting lets the mark stand right after ^, and the same statement is a syntax error in the
  // table above once it is translated. With parentheses the 2 is negated (10) before the power
  // (11) is applied.
  EXPECT_EQ(Rewritten("A=B^-2"), "(A)=(B^" UM "2)" EM);
  Translate("A=B^(-2)");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -1, 10, 11, 7}));
}

TEST_F(CompilerTest, ErrorKeepsTheTokensWrittenAndClearsSkip) {
  Translate("y=a+b*c:d");
  EXPECT_EQ(G().ErrorNo, kErrUnexpectedColon);
  // The colon is met while + and * still wait for their right operands to be complete, so y, a, b
  // and c are written but 8, 5 and 7 are missing. The token list of a failed statement is
  // therefore no complete equation.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -2, 3, -2, 4}));
  EXPECT_FALSE(G().CurrentEqn->Skip);
}

TEST_F(CompilerTest, LongStatementKeepsItsTokensInOrder) {
  // s = a1 + ... + a40 gives s, a1, a2, +, a3, +, ... and "=": 122 tokens.
  std::string statement = "s=a1";
  std::vector<std::int32_t> expected{-2, 1, -2, 2};
  for (int i = 2; i <= 40; ++i) {
    statement += "+a" + std::to_string(i);
    // The variable s has number 1 and a1 number 2, so ai has number i + 1. The count is 4 tokens
    // for s and a1, 39 * 3 for the further terms and 1 for the equal sign, 122 in all.
    expected.insert(expected.end(), {-2, i + 1, kTokPlus});
  }
  expected.push_back(kTokEquals);
  Translate(statement);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), expected);
}

// Translation of rewritten text, with function token characters in it.
class PostfixTest : public CompilerTest {
 protected:
  // These tests bypass Translate, so the equation that receives the tokens has to be made here,
  // after the base class has set up the document. If the assertion fails, the test body is not
  // run.
  void SetUp() override {
    CompilerTest::SetUp();
    ASSERT_FALSE(NewEquationRec("test", 1));
  }

  // Takes a copy because TranslateToPostfix uses up its argument. The text must be empty
  // afterwards on an error as well, and the tokens returned are then those written before it.
  std::vector<std::int32_t> Postfix(std::string text) {
    TranslateToPostfix(text);
    EXPECT_TRUE(text.empty());
    return Tokens();
  }
};

// Code cut off before the end mark is no equation; it must not pass for a
// translated statement.
TEST_F(PostfixTest, TextEndingBeforeItsEndMarkIsAnError) {
  Postfix("(x)=(a+b)");
  EXPECT_EQ(G().ErrorNo, kErrSyntax);
}

TEST_F(PostfixTest, FunctionTokenIsEmittedAfterItsArguments) {
  // SIN(y)^2 with SIN as its token 228.
  EXPECT_EQ(Postfix("(x)=(\xE4(y)^2)" EM),
            (std::vector<std::int32_t>{-2, 1, -2, 2, 228, -1, 11, 7}));
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(PostfixTest, ThreeArgumentsGiveTwoSeparators) {
  // FA hex is 250. The first separator (4) follows b and the second follows c, so n arguments give
  // n - 1 separators, all of them ahead of the function token.
  EXPECT_EQ(
      Postfix("(y)=(\xFA(a,b,c))" EM),
      (std::vector<std::int32_t>{-2, 1, -2, 2, -2, 3, 4, -2, 4, 4, 250, 7}));
}

TEST_F(PostfixTest, UserFunctionReadsItsPendingReference) {
  // y = a + b*f(c, d) with f routine 5, as the call reader rewrites it.
  CompilationState().PendingFunctionRefs.push_back(NewFunctionRef("f", 5, 200));
  EXPECT_EQ(Postfix("(y)=(a+b*(c,d,5)\xD0)" EM),
            (std::vector<std::int32_t>{-2, 1, -2, 2, -2, 3, -2, 4, -2, 5, 4, -1,
                                       4, 208, 8, 5, 7}));
  EXPECT_EQ(G().CurrentEqn->ConArray, std::vector<Real>{5});
  ASSERT_NE(G().CurrentEqn->FirstFuncRefHndl, nullptr);
  EXPECT_EQ(G().CurrentEqn->FirstFuncRefHndl->theFuncNo, 5);
  EXPECT_TRUE(G().CurrentEqn->CallsFunction);
  EXPECT_TRUE(CompilationState().PendingFunctionRefs.empty());
}

TEST_F(PostfixTest, UserFunctionWithoutPendingReferenceIsError229) {
  // The arguments and their separator are already written when the mark finds no pending
  // reference; neither 208 nor the equal sign follows.
  EXPECT_EQ(Postfix("(y)=((a,1)\xD0)" EM),
            (std::vector<std::int32_t>{-2, 1, -2, 2, -1, 4}));
  EXPECT_EQ(G().ErrorNo, kErrStackError);
}

TEST_F(PostfixTest, ContinuationChunksAreReadInOrder) {
  // An expanded SUM: mark 195, the terms, the separator and two end marks.
  CompilationState().ContinuationChain = {"a+\xC2", "b,\xC5\xC5)" EM};
  EXPECT_EQ(
      Postfix("(y)=(\xC3\xC2"),
      (std::vector<std::int32_t>{-2, 1, 195, -2, 2, -2, 3, 5, 197, 197, 4, 7}));
  EXPECT_TRUE(CompilationState().ContinuationChain.empty());
}

TEST_F(PostfixTest, ColonIsError85) {
  Postfix("(y)=(a:b)" EM);
  EXPECT_EQ(G().ErrorNo, kErrUnexpectedColon);
}

TEST_F(PostfixTest, TooManyOpenParenthesesIsError3) {
  // The parentheses balance, 301 of each kind around a, so the error comes from the depth of
  // nesting and not from a missing partner.
  Postfix("(y)=(" + std::string(300, '(') + "a" + std::string(300, ')') +
          ")" EM);
  EXPECT_EQ(G().ErrorNo, kErrSyntax);
}

TEST_F(PostfixTest, OperatorAfterAClosedCallIsValid) {
  // The closing parenthesis of a call counts as the end of an operand, so the plus finds its left
  // side complete and 228 is written before the constant 1.
  EXPECT_EQ(Postfix("(y)=(\xE4(x)+1)" EM),
            (std::vector<std::int32_t>{-2, 1, -2, 2, 228, -1, 5, 7}));
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv
