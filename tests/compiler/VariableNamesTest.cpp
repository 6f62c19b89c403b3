// VariableNamesTest.cpp - name check, subscripts in names, array
// assignments, local variables of routines and the letter case of names in
// the Equations text.
#include "compiler/VariableNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/WholeWord.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the name check and the statement translator on small documents and compares the error
// number, message arguments, variables, equation chain and editor edits they leave in shared
// state. That state carries over between Translate calls, so a later statement can use a variable
// an earlier one fixed; the loops over case rows call FreshDocument first to keep rows apart. The
// letter-case tests instead put a whole text into EqnText and translate single lines of it,
// because the edits are given as offsets into that text.
struct NameCase {
  const char* name;
  const char* text;
  int error;
  const char* arg1;
};

// clang-format off
const NameCase kNames[] = {
    {"letters and allowed marks", "a1!$%&~_#.@", 0, ""},
    {"begins with @", "@x", 0, ""},
    {"subscript counts in the length", "abcdefghijabcdefghijabcdef[12]", 0, ""},
    {"blank passes", "a b", 0, ""},
    {"begins with a digit", "1x", kErrIllegalName, "1"},
    {"begins with underscore", "_x", kErrIllegalName, "_"},
    {"begins with a bracket", "[x", kErrIllegalName, "["},
    {"brace", "a{b", kErrIllegalName, "{"},
    {"operator", "a+b", kErrIllegalName, "+"},
    {"byte above 127", "na\xEFve", kErrIllegalName, "\xEF"},
    {"31 characters", "abcdefghijabcdefghijabcdefghijk", kErrNameTooLong, ""},
    {"subscript past 30", "abcdefghijabcdefghijabcdefg[12]", kErrNameTooLong,
     ""},
};
// clang-format on

TEST_F(CompilerTest, ChecksVariableNames) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    // Rows with an empty expected argument come after rows that leave one, so the message state
    // must not carry over from row to row.
    FreshDocument();
    // The limit is 30 characters with the subscript included: 26 letters plus "[12]" make 30 and
    // pass, 27 letters plus "[12]" make 31 and fail.
    CheckVariableName(c.text);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
  }
}

TEST_F(CompilerTest, SubscriptsTakeTheValuesOfFixedVariables) {
  Translate("N=3");
  // N is fixed at 3 by the statement before, so the subscript can be worked out at once: N+1 gives
  // X[4], and 2*N below gives X[6].
  Translate("X[N+1]=2");
  ASSERT_EQ(G().ErrorNo, 0);
  Translate("X[2*N]=7");
  ASSERT_EQ(G().ErrorNo, 0);
  const VariableRec* n = Var("N");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->InUse, -1);
  EXPECT_EQ(n->Value, 3.0L);
  ASSERT_NE(Var("X[4]"), nullptr);
  EXPECT_EQ(Var("X[4]")->Value, 2.0L);
  ASSERT_NE(Var("X[6]"), nullptr);
  EXPECT_EQ(Var("X[6]")->Value, 7.0L);
  // The variable is stored under the computed subscript; the typed form must not become a name of
  // its own.
  EXPECT_EQ(Var("X[N+1]"), nullptr);
}

// A subscript of plain digits is kept as text and not evaluated, so X[01] and X[1] are two
// variables although both read as one.
TEST_F(CompilerTest, DigitSubscriptsStayAsTyped) {
  Translate("X[01]=1");
  ASSERT_EQ(G().ErrorNo, 0);
  Translate("X[1]=2");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_NE(Var("X[01]"), nullptr);
  ASSERT_NE(Var("X[1]"), nullptr);
  EXPECT_NE(Var("X[01]"), Var("X[1]"));
  Translate("X[-1]=3");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NE(Var("X[-1]"), nullptr);
}

struct SubscriptCase {
  const char* name;
  const char* statement;
  int error;
};

// The error depends on what follows a dangling operator: before "]" it is the general syntax
// error, before a "," the subscript error. A range on the left side needs a bracketed list on the
// right.
const SubscriptCase kBadSubscripts[] = {
    {"decimal point", "X[1.5]=1", kErrBadSubscript},
    {"parentheses", "X[(2)]=1", kErrBadSubscript},
    {"operator before the bracket", "X[2-]=1", kErrSyntax},
    {"operator before the separator", "X[2-,1]=1", kErrBadSubscript},
    {"underscore first", "X[_1]=1", kErrBadSubscript},
    {"range without a list", "X[1..3]=4", kErrArrayBraces},
};

TEST_F(CompilerTest, RefusesBadSubscripts) {
  for (const SubscriptCase& c : kBadSubscripts) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    Translate(c.statement);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

// M depends on the unknown a, so it has no value when X[M] is met. The first pass then uses a
// placeholder subscript and asks for a second pass instead of reporting an error.
TEST_F(CompilerTest, FirstPassGivesAPlaceholderForALaterValue) {
  Translate("M=a+1");
  Translate("y=X[M]");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().NeedSecondPass);
  EXPECT_NE(Var("X[-9990]"), nullptr);
  // The second pass reads the value the first pass found for M.
  FreshDocument();
  Translate("M=2");
  // GetVarNo counts from 1, the Variable array from 0. M=2 serves to create M; the fields below
  // are then set by hand to the state under test.
  VariableRec& m = *G().CurrentBlock->Variable[GetVarNo("M") - 1];
  // Takes back the fixed mark (-1) that M=2 left. The value 2 and the held value 5 differ on
  // purpose, so X[5] proves that HoldValue was read.
  m.InUse = 0;
  m.Extra = -1;
  m.HoldValue = 5;
  CompilationState().CompilePass = 2;
  Translate("y=X[M]");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NE(Var("X[5]"), nullptr);
}

TEST_F(CompilerTest, UnknownSubscriptNameIsAddedForTheSecondPass) {
  Translate("y=X[K+1]");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().NeedSecondPass);
  // K is variable 2 (after y): -(2) - 9900 + 1.
  EXPECT_NE(Var("K"), nullptr);
  EXPECT_NE(Var("X[-9901]"), nullptr);
}

TEST_F(CompilerTest, ArrayAssignmentGivesOneEquationPerElement) {
  Translate("X[1..3] = [4, 5, 6]");
  ASSERT_EQ(G().ErrorNo, 0);
  const BlockRec& main = *G().MainBlock;
  std::vector<const EquationRec*> chain;
  // Walks the chain itself, since NEqns leaves out equations whose variable is already fixed.
  for (const EquationRec* e = main.FirstEqnHndl; e; e = e->NextEqn)
    chain.push_back(e);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0]->PEqn, "X[1]=4");
  EXPECT_EQ(chain[1]->PEqn, "X[2]=5");
  EXPECT_EQ(chain[2]->PEqn, "X[3]=6");
  // 1 marks the equation that starts an array assignment, 2 the ones that continue it.
  EXPECT_EQ(chain[0]->isArrayAssignment, 1);
  EXPECT_EQ(chain[1]->isArrayAssignment, 2);
  EXPECT_EQ(chain[2]->isArrayAssignment, 2);
  EXPECT_EQ(chain[0]->ArrayAssignmentEqn, "X[1..3] = [4, 5, 6]");
  // The tail must move to the last element's equation, or the next statement would be linked in at
  // the wrong place.
  EXPECT_EQ(main.LastEqnHndl, chain[2]);
  // Each element is fixed, so none is left as an equation to solve.
  EXPECT_EQ(main.NEqns, 0);
  EXPECT_EQ(Var("X[2]")->Value, 5.0L);
  EXPECT_TRUE(G().WarningList.empty());
}

TEST_F(CompilerTest, ArrayAssignmentFollowsEarlierEquations) {
  Translate("a=b+1");
  Translate("X[1..2]=[c,-2]");
  ASSERT_EQ(G().ErrorNo, 0);
  const EquationRec* first = G().MainBlock->FirstEqnHndl;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->NextEqn, nullptr);
  EXPECT_EQ(first->NextEqn->PEqn, "X[1]=c");
  ASSERT_NE(first->NextEqn->NextEqn, nullptr);
  EXPECT_EQ(first->NextEqn->NextEqn->PEqn, "X[2]=-2");
  EXPECT_EQ(Var("X[2]")->Value, -2.0L);
  // The kept text is written with uniform blanks, although the statement was typed without them.
  EXPECT_EQ(first->NextEqn->ArrayAssignmentEqn, "X[1..2] = [c, -2]");
  // a=b+1 and X[1]=c remain to be solved.
  EXPECT_EQ(G().MainBlock->NEqns, 2);
}

TEST_F(CompilerTest, ArrayAssignmentWithTooFewValuesIsError751) {
  Translate("X[1..3] = [4, 5]");
  EXPECT_EQ(G().ErrorNo, kErrTooFewValues);
  // The arguments are the number of values needed, the range as typed, and the number given.
  EXPECT_EQ(G().MessageArgs[0], "3");
  EXPECT_EQ(G().MessageArgs[1], "X[1..3]");
  EXPECT_EQ(G().MessageArgs[2], "2");
}

TEST_F(CompilerTest, ArrayAssignmentWithExtraValuesWarns) {
  Translate("X[1..2] = [4, 5, 6]");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NE(Var("X[2]"), nullptr);
  // The surplus value 6 is dropped with a warning and must not create a third element.
  EXPECT_EQ(Var("X[3]"), nullptr);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "2 values were assigned to X[1..2]; it appears that extra values "
            "were provided.");
}

TEST_F(CompilerTest, LocalVariablesAreNumberedByTheirPlaceInTheChain) {
  AddRoutine("F", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  Translate("F := x*2");
  ASSERT_EQ(G().ErrorNo, 0);
  // -3 introduces a local variable and is followed by its place in the chain: 0 is the function's
  // own name F, 1 is its parameter x.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-3, 0, -3, 1, -1, 8, 7}));
  Translate("t$ := 'a'");
  ASSERT_EQ(G().ErrorNo, 0);
  // The chain is F, x, then the new t$, hence two steps from its head.
  const ParRec* t = G().FuncProcTable[1]->FirstParHndl->next->next;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "t$");
  EXPECT_EQ(t->ParVarNo, 2);
  EXPECT_TRUE(t->IsStringVar);
  // Routine equations are not counted as equations of the block.
  EXPECT_EQ(G().MainBlock->NEqns, 0);
  EXPECT_EQ(G().FuncProcTable[1]->FirstEqnHndl->PEqn, "F:=x*2");
}

TEST_F(CompilerTest, ProcedureCannotNameAVariableLikeItself) {
  AddRoutine("P", 1, 1, {"a", "b"});
  CompilationState().CurrentRoutine = 1;
  // A function returns its result through its own name, as F := x*2 does above; a procedure has no
  // such variable, so the same form is an error.
  Translate("P := a");
  EXPECT_EQ(G().ErrorNo, kErrBlockVariableName);
  EXPECT_EQ(G().MessageArgs[0], "Procedure P");
  EXPECT_EQ(G().MessageArgs[1], "P");
  EXPECT_EQ(G().NextHelpContext, 148);
}

// The letter case of names in the Equations text.
class NameCaseTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    G().FormatInfo.SameCase = true;
  }

  // Translates statement `n` (0-based) of the lines of EqnText.
  void TranslateLine(std::size_t n) {
    const std::string& text = CompilationState().EqnText;
    std::size_t start = 0;
    // Lines end with '\r', so n must name a line that exists. For "Speed = 2\ry = speed\r" and n =
    // 1 the first '\r' is at 9 and the line starts at 10.
    for (std::size_t i = 0; i < n; ++i) start = text.find('\r', start) + 1;
    const std::size_t end = text.find('\r', start);
    // A copy, because translating may rewrite EqnText, which `text` refers to.
    std::string statement = text.substr(start, end - start);
    const std::size_t comment = statement.find('{');
    if (comment != std::string::npos) statement.erase(comment);
    // The offsets still span the whole line, with the comment that was cut from the statement; the
    // line number counts from 1.
    TranslateStatement(statement, static_cast<std::int32_t>(start),
                       static_cast<std::int32_t>(end),
                       static_cast<std::int32_t>(n + 1));
    ASSERT_EQ(G().ErrorNo, 0);
  }
};

TEST_F(NameCaseTest, RewritesLaterOccurrencesToTheFirstForm) {
  CompilationState().EqnText = "Speed = 2\ry = speed*2 + speedy + SPEED\r";
  TranslateLine(0);
  TranslateLine(1);
  EXPECT_EQ(CompilationState().EqnText,
            "Speed = 2\ry = Speed*2 + speedy + Speed\r");
  EXPECT_EQ(G().EditorEdits,
            (std::vector<EditorTextEdit>{{14, 5, "Speed"}, {33, 5, "Speed"}}));
}

TEST_F(NameCaseTest, LeavesQuotesAndCommentsAlone) {
  CompilationState().EqnText = "Rate = 2\rq$ = 'rate'\rz = rate {rate}\r";
  TranslateLine(0);
  // The comment lies inside the offsets passed for this line, so {rate} is within reach of the
  // rewrite and still has to keep its case.
  TranslateLine(2);
  EXPECT_EQ(CompilationState().EqnText,
            "Rate = 2\rq$ = 'rate'\rz = Rate {rate}\r");
}

TEST_F(NameCaseTest, NothingHappensForIncludedOrDiagramStatements) {
  CompilationState().EqnText = "Speed = 2\ry = speed\r";
  TranslateLine(0);
  // One flag is on at a time, so each of the three must stop the rewrite by itself.
  CompilationState().InIncludeFile = true;
  TranslateLine(1);
  CompilationState().InIncludeFile = false;
  G().DiagramStatement = true;
  TranslateLine(1);
  G().DiagramStatement = false;
  G().LoadingLibrary = true;
  TranslateLine(1);
  EXPECT_EQ(CompilationState().EqnText, "Speed = 2\ry = speed\r");
  EXPECT_TRUE(G().EditorEdits.empty());
}

TEST_F(NameCaseTest, NothingHappensWithUniformCaseOff) {
  G().FormatInfo.SameCase = false;
  CompilationState().EqnText = "Speed = 2\ry = speed\r";
  TranslateLine(0);
  TranslateLine(1);
  EXPECT_TRUE(G().EditorEdits.empty());
}

TEST_F(CompilerTest, WholeWordsAndStringNames) {
  const std::string delimiters = G().DelimiterChars;
  EXPECT_TRUE(IsWholeWordAt("AB", "X=AB+1", 2, delimiters));
  EXPECT_FALSE(IsWholeWordAt("AB", "X=ABC", 2, delimiters));
  // "AB[1]" is an array element and so another variable than AB, while the dots of a range, as in
  // "1..AB", do end a word.
  EXPECT_FALSE(IsWholeWordAt("AB", "X=AB[1]", 2, delimiters));
  EXPECT_TRUE(IsWholeWordAt("AB", "1..AB", 3, delimiters));
  EXPECT_TRUE(IsStringVarName("a$"));
  // The "$" counts when it ends the name or stands before a subscript or a comma; in "a$b" it is
  // just a character within the name.
  EXPECT_TRUE(IsStringVarName("a$[2]"));
  EXPECT_TRUE(IsStringVarName("a$,b"));
  EXPECT_FALSE(IsStringVarName("a$b"));
  EXPECT_FALSE(IsStringVarName("ab"));
}

}  // namespace
}  // namespace kyv
