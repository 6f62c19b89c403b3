// CompileDriverTest.cpp - whole compiles through CompileEquations: the
// statement cutting, comments, the calculation that follows, and how
// errors, mismatches and stop requests end a compile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "app/ProgramInit.h"
#include "compiler/Comments.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "compiler/MainPass.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

class CompileDriverTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  }

  // Compiles and solves `text` as the Solve command does.
  void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1e30L;
  }

  static VariableRec* Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    if (n <= 0) {
      AddVariable(name);
      n = G().MainBlock->NVars;
    }
    return G().MainBlock->Variable[n - 1].get();
  }

  // The boxes shown, for failure messages.
  std::string Boxes() {
    std::string text;
    for (const MessageBoxRequest& box : services().boxes)
      text += "[" + box.text + "] ";
    return text;
  }

  // Equations in the main program's chain.
  static int ChainLength() {
    int n = 0;
    for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      ++n;
    return n;
  }

  static bool HasEffect(EditorEffectKind kind) {
    for (const EditorEffect& e : G().EditorEffects)
      if (e.Kind == kind) return true;
    return false;
  }
};

TEST_F(CompileDriverTest, SolvesLinearSystemAsOneBlock) {
  Solve("x+y=3; x-y=1");
  EXPECT_TRUE(G().CalcDone);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().MainBlock->NEqns, 2);
  EXPECT_NEAR(static_cast<double>(Value("x")), 2.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(Value("y")), 1.0, 1e-12);
  EXPECT_TRUE(services().boxes.empty()) << Boxes();
  // A second Solve takes the equations over and finds the same solution.
  Solve("x+y=3; x-y=1");
  EXPECT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("x")), 2.0, 1e-12);
}

// The compile hands back before the calculation: nothing is solved when a
// pass ends ready to calculate, and only compiling never hands back. Its
// aim holds for its own steps only.
TEST_F(CompileDriverTest, SequenceHandsBackBeforeSolving) {
  struct Case {
    const char* name;
    bool compile_only;
    int calculations;  // times the sequence hands back
  };
  const Case cases[] = {{"solve", false, 1}, {"compile only", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().EquationsText.Text = "x+y=3; x-y=1";
    CompilationState().CompileForInfo = false;
    CompileSequence compile(
        c.compile_only ? CompileAim::CompileOnly : CompileAim::Calculate, false,
        !c.compile_only);
    int calculations = 0;
    while (compile.NextCalculation()) {
      ++calculations;
      EXPECT_FALSE(G().CalcDone);
      EXPECT_NE(Value("x"), 2.0L);  // x = 2, y = 1 only after a solve
      EXPECT_FALSE(CompilesOnly());  // the caller's calculation
    }
    EXPECT_EQ(calculations, c.calculations);
    EXPECT_FALSE(CompilesOnly());  // the aim ends with the compile
    EXPECT_TRUE(G().CompiledOK);
    EXPECT_FALSE(G().CalcDone);
  }
}

TEST_F(CompileDriverTest, SolvesNonlinearSystemFromGuesses) {
  Var("x")->Guess = 3.0L;
  Var("y")->Guess = 0.5L;
  Solve("x^2+y^2=5\nx*y=2");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("x")), 2.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(Value("y")), 1.0, 1e-5);
}

TEST_F(CompileDriverTest, SingleUnknownEquationsNeedNoBlock) {
  Solve("y = x^2 + 1\n2*x = 8\nz = y - x");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("x")), 4.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(Value("y")), 17.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(Value("z")), 13.0, 1e-12);
}

// An implicit chain written backwards: each pass of the sweep can solve
// only the next link.
TEST_F(CompileDriverTest, BackwardChainIsSweptToTheEnd) {
  constexpr int kLinks = 40;
  std::string text;
  for (int i = kLinks; i >= 2; --i) {
    const std::string z = "z[" + std::to_string(i) + "]";
    text +=
        "(" + z + "-1)^3 + " + z + " - 1 = z[" + std::to_string(i - 1) + "]\n";
  }
  text += "(z[1]-1)^3 + z[1] - 1 = 2\n";
  Solve(text);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  for (int i = 1; i <= kLinks; ++i)
    EXPECT_NEAR(static_cast<double>(Value("z[" + std::to_string(i) + "]")), 2.0,
                1e-5)
        << i;
}

TEST_F(CompileDriverTest, JoinsContinuedLines) {
  Solve("x = 1 + &  \n  2 * &\n 3\ny = x");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("x")), 7.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(Value("y")), 7.0, 1e-15);
  EXPECT_EQ(ChainLength(), 2);
}

TEST_F(CompileDriverTest, StatementSeparators) {
  constexpr auto npos = std::string::npos;
  struct Case {
    char decimal;
    const char* line;
    std::size_t expected;
  };
  const Case cases[] = {
      {'.', "a=1; b=2", 3},
      {'.', "s$='a;b'; t=1", 8},
      {'.', "a=1", npos},
      {',', "a=1: b=2", 3},
      {',', "10: x=1", npos},       // a label
      {',', "x:=1", npos},          // an assignment
      {',', "CALL p(a: b)", npos},  // a procedure call
      {',', "x=1:", 3},             // a separator at the end
      {',', "s$='a:b': t=1", 8},
  };
  for (const Case& c : cases) {
    SetSeparatorCharacterSets(c.decimal);
    EXPECT_EQ(FindStatementSeparator(c.line), c.expected) << c.line;
  }
}

TEST_F(CompileDriverTest, DecimalCommaSplitsAtColon) {
  SetSeparatorCharacterSets(',');
  Solve("a=1,5: b=2*a");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(ChainLength(), 2);
  EXPECT_NEAR(static_cast<double>(Value("b")), 3.0, 1e-15);
}

TEST_F(CompileDriverTest, StripsNestedAndQuotedComments) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"a=1 {first {nested} still comment} + 0", "a=1  + 0"},
      {"a=1 \"quoted {brace\" + 2", "a=1  + 2"},
      {"a=1 {quote \" inside} + 3", "a=1  + 3"},
      {"a=1 } + 4", "a=1 } + 4"},  // no delimiter outside comments
  };
  for (const Case& c : cases) {
    CompilationState().CommentDepth = 0;
    CompilationState().CommentKind = 0;
    std::string text = c.in;
    StripComments(text, nullptr);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(CompilationState().CommentDepth, 0) << c.in;
  }
}

TEST_F(CompileDriverTest, CommentsSpanLinesAndAreRecorded) {
  const std::string text =
      "x = 1 {a comment\nover three\nlines} y = 2\n"
      "\"a quoted\ncomment\" z = x + y\n{!mark} w = 1";
  Solve(text);
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("z")), 3.0, 1e-15);
  ASSERT_EQ(G().CommentChain.size(), 3u);
  const CommentInfoRec& brace = G().CommentChain[0];
  EXPECT_EQ(brace.Start, static_cast<std::int32_t>(text.find('{')));
  EXPECT_EQ(brace.Stop, static_cast<std::int32_t>(text.find('}')));
  EXPECT_FALSE(brace.ShowinFormat);
  const CommentInfoRec& quoted = G().CommentChain[1];
  EXPECT_EQ(quoted.Start, static_cast<std::int32_t>(text.find('"')));
  EXPECT_TRUE(quoted.ShowinFormat);
  EXPECT_EQ(G().CommentChain[2].CommentTypeNo, 1);
  std::vector<EditorEffect> colours;
  for (const EditorEffect& e : G().EditorEffects)
    if (e.Kind == EditorEffectKind::Colour) colours.push_back(e);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], (EditorEffect{EditorEffectKind::Colour, brace.Start,
                                      brace.Stop, kColourComment}));
  EXPECT_EQ(colours[2].Value, kColourBangComment);
}

TEST_F(CompileDriverTest, SlashLineIsAComment) {
  Solve("// x = 5 is not compiled\nx = 2");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(ChainLength(), 1);
  ASSERT_FALSE(G().EditorEffects.empty());
  EXPECT_EQ(G().EditorEffects[0],
            (EditorEffect{EditorEffectKind::Colour, 0, 23, kColourComment}));
}

TEST_F(CompileDriverTest, UnclosedBraceIsError17FromBraceToEnd) {
  const std::string text = "x = 1\ny = 2 {not closed\nz = 3";
  Solve(text);
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  const ErrorReportRec& report = G().LastErrorReport;
  EXPECT_EQ(report.Number, kErrUnmatchedComment);
  EXPECT_EQ(report.SelStart, static_cast<std::int32_t>(text.find('{')));
  EXPECT_EQ(report.SelEnd, static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(report.LineNo, 2);
  ASSERT_EQ(services().boxes.size(), 1u);
  // The box names the line, the comment running on to the end.
  EXPECT_EQ(services().boxes[0].text, GetMessageText(kErrUnmatchedComment) +
                                          "\nline 2: y = 2 {not closed ...");
}

TEST_F(CompileDriverTest, SyntaxErrorSelectsItsStatement) {
  const std::string text = "x = 1\n  y = 3 +* 2 ; z = 1";
  Solve(text);
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  const ErrorReportRec& report = G().LastErrorReport;
  EXPECT_EQ(report.Number, kErrSyntax);
  EXPECT_EQ(report.LineNo, 2);
  EXPECT_EQ(report.SelStart, static_cast<std::int32_t>(text.find('y')));
  EXPECT_EQ(report.SelEnd, static_cast<std::int32_t>(text.find(" ;")));
  EXPECT_TRUE(HasEffect(EditorEffectKind::Select));
  EXPECT_EQ(G().ErrorNo, 0);  // reported and cleared
  // The half-built equation loses its text.
  EXPECT_TRUE(G().CurrentEqn == nullptr || G().CurrentEqn->PEqn.empty());
}

TEST_F(CompileDriverTest, UnknownFunctionIsReportedInTheSecondPass) {
  Solve("x = 1\ny = NOSUCHFN(x)");
  EXPECT_EQ(CompilationState().CompilePass, 2);
  EXPECT_EQ(G().LastErrorReport.Number, kErrNotDefined);
  EXPECT_EQ(G().LastErrorReport.LineNo, 2);
  EXPECT_FALSE(G().CalcDone);
}

TEST_F(CompileDriverTest, DeferredStatementsGiveAClearError) {
  // FUNCTION, PROCEDURE and CALL are compiled now (RoutinesTest), and so
  // is DUPLICATE (DuplicateLoopsTest).
  const char* cases[] = {"$INCLUDE other.lib"};
  for (const char* text : cases) {
    SetUp();
    Solve(std::string("x = 1\n") + text);
    EXPECT_EQ(G().LastErrorReport.Number, kErrNotSupportedYet) << text;
    EXPECT_EQ(G().LastErrorReport.LineNo, 2) << text;
    EXPECT_FALSE(G().CalcDone) << text;
  }
}

TEST_F(CompileDriverTest, MismatchShowsSummaryAndOffersDebug) {
  // Answered No: the compiled equations are dropped quietly.
  services().answers = {kResultNo};
  Solve("x + y = 3");
  ASSERT_EQ(services().boxes.size(), 1u);
  const std::string& text = services().boxes[0].text;
  EXPECT_NE(text.find(GetMessageText(kMsgShowDebug)), std::string::npos);
  EXPECT_EQ(services().boxes[0].buttons, kButtonYes | kButtonNo);
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(HasEffect(EditorEffectKind::ShowDebug));
  // Over-specified, answered Yes: the Debug window is asked for.
  SetUp();
  services().answers = {kResultYes};
  Solve("x + y = 3\nx - y = 1\n2*x + y = 5");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find(GetMessageText(kMsgShowDebug)),
            std::string::npos)
      << Boxes();
  EXPECT_TRUE(HasEffect(EditorEffectKind::ShowDebug));
  EXPECT_FALSE(G().CalcDone);
}

// A unit directive recompiles what stands above it in the new units; one
// above every statement (comments aside) is in force from the start, so a
// single pass gives the same values.
TEST_F(CompileDriverTest, UnitDirectiveRecompilesOnlyStatementsAboveIt) {
  struct Case {
    const char* text;
    int passes;
  };
  const Case cases[] = {
      {"{units} $UnitSystem SI K kPa\nx = 2\ny = x + 1", 1},
      {"x = 2\n$UnitSystem SI K kPa\ny = x + 1", 2},
  };
  for (const Case& c : cases) {
    SetUp();
    G().UnitInfo.TUnits = CF;
    Solve(c.text);
    EXPECT_TRUE(G().CalcDone) << c.text;
    EXPECT_EQ(CompilationState().CompilePass, c.passes) << c.text;
    EXPECT_EQ(G().UnitInfo.TUnits, KR) << c.text;
    EXPECT_EQ(Value("y"), 3.0L) << c.text;
  }
}

TEST_F(CompileDriverTest, StopRequestInFirstPassMeansNoSecondPass) {
  services().stop_requested = true;
  Solve("y = NOSUCHFN(1)\nx = 2");
  EXPECT_EQ(CompilationState().CompilePass, 1);
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(CompileDriverTest, CheckFormatShowsSummaryWithoutSolving) {
  G().EquationsText.Text = "x + y = 3\nx - y = 1";
  CompileEquations(true, false);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_FALSE(G().CalcDone);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Information);
  EXPECT_NE(Value("x"), 2.0L);  // not solved
}

TEST_F(CompileDriverTest, CompileIfModifiedSkipsCurrentEquations) {
  Solve("x = 2 {c}");
  ASSERT_TRUE(G().CompiledOK);
  const auto effects = G().EditorEffects;
  ASSERT_FALSE(effects.empty());
  CompileIfModified(false);
  EXPECT_EQ(G().EditorEffects, effects);  // nothing was compiled
  G().CompiledOK = false;
  CompileIfModified(false);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_FALSE(G().CalcDone);
}

TEST_F(CompileDriverTest, ArrayTableSizeFromShownElements) {
  Solve("X[1] = 1\nX[2] = 2\nY[3] = 3");
  ASSERT_TRUE(G().CalcDone);
  CountArrayTableSize();
  EXPECT_EQ(CompilationState().ArrayTableRows, 3);
  EXPECT_EQ(CompilationState().ArrayTableCols, 2);
  EXPECT_TRUE(G().NeedSecondPass);
}

}  // namespace
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// The $DOLAST section.
TEST_F(CompileDriverTest, DoLastSectionIsSolvedAfterTheSolution) {
  Solve("x + y = 3\n$DOLAST\nz = x*y {product}\n$ENDDOLAST\nx - y = 1");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_NEAR(static_cast<double>(Value("z")), 2.0, 1e-12);
  EXPECT_FALSE(CompilationState().HasDoLastList);
  EXPECT_EQ(ChainLength(), 3);
  // Only compiling collects the section but does not compile it.
  CompileEquations(false, false);
  EXPECT_TRUE(CompilationState().HasDoLastList);
  EXPECT_EQ(CompilationState().DoLastList,
            std::vector<std::string>{"z = x*y "});
}

}  // namespace
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// x + y = 10, x - y = 2 give x = 6, y = 4; the do-last statements see them
// as constants: w = 6*4 = 24, v = 24/6 + 1 = 5. They are the last block
// of the main program, and the main equations keep their blocks.
TEST_F(CompileDriverTest, DoLastStatementsFormTheLastBlock) {
  Solve("x + y = 10\n$DOLAST\nw = x*y; v = w/x + 1\n$ENDDOLAST\nx - y = 2\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Value("x"), 6);
  EXPECT_EQ(Value("y"), 4);
  EXPECT_EQ(Value("w"), 24);
  EXPECT_EQ(Value("v"), 5);
  const BlockRec& main = *G().MainBlock;
  std::vector<const EquationRec*> chain;
  for (const EquationRec* e = main.FirstEqnHndl; e; e = e->NextEqn)
    chain.push_back(e);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_LT(chain[0]->Block, main.Blocks);
  EXPECT_LT(chain[1]->Block, main.Blocks);
  EXPECT_EQ(chain[2]->Block, main.Blocks);
  EXPECT_EQ(chain[3]->Block, main.Blocks);
  // x and y, which the main system solved, are referenced again, each at
  // its own place; w and v were found while compiling, like a = 2 would be.
  G().CurrentBlock = G().MainBlock;
  EXPECT_EQ(main.NVarRefNo, 2);
  for (const char* name : {"x", "y"}) {
    SCOPED_TRACE(name);
    const std::int32_t in_use = main.Variable[GetVarNo(name) - 1]->InUse;
    ASSERT_GE(in_use, 1);
    ASSERT_LE(in_use, 2);
    EXPECT_EQ(main.VarRefNo[in_use], GetVarNo(name));
  }
}

struct DoLastErrorCase {
  const char* name;
  const char* document;
  int error;
  std::int32_t line;  // the line the report names
};

// An error of a do-last statement is reported at its own line, and the
// calculation counts as failed.
TEST_F(CompileDriverTest, DoLastErrorsAreReported) {
  const DoLastErrorCase cases[] = {
      {"syntax error in the section",
       "x = 2\n$DOLAST\nw = x + 1\nv = x*(3\n$ENDDOLAST\n", kErrUnmatchedParens,
       4},
      {"second statement of a line",
       "x = 2\n$DOLAST\nw = x + 1; v = x*(3\n$ENDDOLAST\n", kErrUnmatchedParens,
       3},
      {"missing end", "x = 2\n$DOLAST\nw = x + 1\n", kErrMissingEndDoLast, 0},
      {"section inside a section",
       "x = 2\n$DOLAST\nw = x + 1\n$DOLAST\n$ENDDOLAST\n", kErrMissingEndDoLast,
       4},
      // Every routine is known by then, so there is no later pass to wait for.
      {"function defined nowhere",
       "x = 3\n$DOLAST\ny = nosuchfn(x)\n$ENDDOLAST\n", kErrNotDefined, 3},
  };
  for (const DoLastErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    EXPECT_EQ(G().LastErrorReport.Number, c.error) << G().LastErrorReport.Text;
    if (c.line > 0) {
      EXPECT_EQ(G().LastErrorReport.LineNo, c.line);
    }
    EXPECT_FALSE(G().CalcDone);
  }
}

}  // namespace
}  // namespace kyv
