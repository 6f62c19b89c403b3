// MacroStatementsTest.cpp - assignments and their refusals, ASSIGN by
// index value, string variables, IF conditions joined by AND and OR, and
// the order of the dispatcher's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroFixture.h"
#include "compiler/CompileDriver.h"
#include "core/messages/ErrorNumbers.h"
#include "entry/EngineEntry.h"
#include "macros/MacroDispatch.h"

namespace kyv {
namespace KYV_TEST_UID {

// Plays assignments, IF lines and STOP and then checks the variables they leave behind. The
// dispatch test is the exception: it asks MacroKeywordRow which row would take a statement and
// runs nothing. Variables last from one Play to the next, so a first call often sets the values
// that later cases use.
class MacroStatements : public MacroTest {};

TEST_F(MacroStatements, AssignmentsSetAndMarkTheirVariables) {
  const MacroOutcome out = Play({"X = 2", "Y = X + 1", "I=3", "ASSIGN Z[I]=5"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Value("Y"), 3.0L);
  EXPECT_TRUE(Assigned("Y"));
  EXPECT_EQ(Value("Z[3]"), 5.0L);
  EXPECT_EQ(G().MacroVarList.size(), 4u);
}

// A failing line leaves the variable as it was.
TEST_F(MacroStatements, RefusedAssignmentsChangeNothing) {
  SetEquations("e = 2");
  CalcRequest request;
  // The equations must be solved first, so that e is a variable with the value 2 that the macro
  // may not overwrite.
  ASSERT_TRUE(Solve(request).solved);
  struct Case {
    const char* statement;
    int error;
    const char* named;  // the message's argument
  };
  const Case cases[] = {
      {"Y = Z + 1", kErrParameterNotSet, "Z"},
      {"e = 5", kErrTableSetsFixedVariable, "e"},
      {"Y = 1 +", 0, nullptr},  // no assignment the compiler reads
  };
  Play({"Y = 7"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement});
    // An error of 0 in the table does not mean success: it marks the line that is reported as an
    // unrecognized command, with no name to look for in the message.
    if (c.error == 0) {
      EXPECT_EQ(out.error, kErrUnrecognizedCommand);
    } else {
      EXPECT_EQ(out.error, c.error);
      EXPECT_NE(out.error_text.find(c.named), std::string::npos);
    }
  }
  EXPECT_EQ(Value("e"), 2.0L);
  EXPECT_EQ(Value("Y"), 7.0L);
}

// AND and OR have equal rank and are taken from left to right; only parentheses change that. With
// A=1, B=5 and C=3, "A = 1 OR B = 2 AND C = 4" is (true or false) and false, so it fails, while
// the version with parentheses holds.
TEST_F(MacroStatements, ConditionsGroupFromTheLeft) {
  struct Case {
    const char* condition;
    bool holds;
  };
  const Case cases[] = {
      {"A = 1 AND B = 2 OR C = 3", true},   // (F) OR T
      {"A = 1 OR B = 2 AND C = 4", false},  // (T OR F) AND F
      {"A = 1 OR (B = 2 AND C = 4)", true},
      {"X < Y + 1", true},
      {"(A+B) > (C+X)", true},
      {"A <= 1", true},
      {"A >= 2", false},
      {"A <> 1", false},
      {"S$ = 'abc'", true},
      {"S$ <> 'abc'", false},
      {"S$ = 'ABC'", true},  // the condition is upper case
      {"S$ = 'abd'", false},
  };
  Play({"A=1", "B=5", "C=3", "X=2", "Y=2", "S$='abc'"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    // Both branches write R, so a value left by the case before cannot pass for the right answer.
    const MacroOutcome out = Play(
        {std::string("IF ") + c.condition + " THEN R=1 ELSE R=0"});
    EXPECT_EQ(out.error, 0) << out.error_text;
    EXPECT_EQ(Value("R"), c.holds ? 1.0L : 0.0L);
  }
}

// The faults are a missing THEN, an unclosed parenthesis and a condition without a comparison.
// None of them may run its branch, so Y must not exist at the end.
TEST_F(MacroStatements, BadIfStatements) {
  struct Case {
    const char* statement;
    int error;
  };
  const Case cases[] = {
      {"IF X > 1 GOTO 10", kErrNoThen},
      {"IF (X > 1 AND X < 3 THEN Y=1", kErrIfParentheses},
      {"IF X THEN Y=1", kErrSyntax},
  };
  Play({"X=2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(Play({c.statement}).error, c.error);
  }
  EXPECT_EQ(Var("Y"), nullptr);
}

// The branch is taken from the upper-case statement.
TEST_F(MacroStatements, BranchesAreUpperCase) {
  Play({"X=2", "IF X > 1 THEN S$ = 'abc'", "IF S$ = 'ABC' THEN T=1"});
  EXPECT_EQ(Value("T"), 1.0L);
}

// The first row of the one ordered table that knows a statement's keyword.
TEST_F(MacroStatements, DispatchTableOrder) {
  // The row's name need not be the statement's first word. EXPORTTEXT and $EXPORT share a row,
  // INSERTPARAMETRICRUN goes to INSERTLOOKUPROW, and an empty name means that no row takes the
  // statement. A longer word is not always accepted: SOLVEX and IMPORTS find nothing, and NEWS = 1
  // is an assignment, not NEW. The order matters where an "=" occurs, since the WORD. and
  // PARAMETRIC[ rows must take their statements before the assignment row can.
  struct Case {
    const char* statement;
    const char* row;
  };
  const Case cases[] = {
      {"SOLVE", "SOLVE"},
      {"SOLVE{x}", "SOLVE"},
      {"SOLVEX", ""},
      {"ASSIGN X=1", "ASSIGN"},
      {"ONERROR GOTO 3", "ONERROR"},
      {"IF X=1 THEN Y=2", "assignment"},  // handed back by the compiler
      {"IF(X>1) THEN GOTO 3", "IF"},
      {"AB(1) = 2", "assignment"},
      {"GO TO 10", "GOTO"},
      {"EXPORTTEXT 'a.txt' X", "EXPORT"},
      {"$EXPORT 'a.csv' X", "EXPORT"},
      {"IMPORT 'a.csv' X", "IMPORT"},
      {"IMPORTS", ""},
      {"  clear ", "CLEAR"},
      {"PRINT", "PRINT"},
      {"PRINTSETUP", "PRINTSETUP"},
      {"VARINFO T GUESS=1", "VARINFO"},
      {"DEFVARINFO P GUESS=1", "DEFVARINFO"},
      {"UNITS F", "UNITS"},
      {"STOPCRIT IT=5", "STOPCRIT"},
      {"SAVE 'a.kyv'", "SAVE"},
      {"SAVESTATE", ""},
      {" new ", "NEW"},
      {"NEWS = 1", "assignment"},
      {"NEWTABLE 'T' 5 X", "NEWTABLE"},
      {"ALTERVALUES 'T' X CLEAR", "ALTERVAL"},
      {"Lookup$['L',1,2]='a'", "PARAMETRIC["},
      {"X = LOOKUP('L',1,2)", "assignment"},
      {"SAVETABLE 'T' 'a.csv'", "SAVETABLE"},
      {"SAVESOL 'r.txt' /A", "SAVESOL"},
      {"INSERTPARAMETRICRUN 'T' 3 -2", "INSERTLOOKUPROW"},
      {"DELETELOOKUP 1", "DELETEPARAMETRIC"},
      {"LOG ON", "LOG"},
      {"STOP", "STOP"},
      {"QUIT//now", "QUIT"},
      {"CALL P(1:X)", "CALL"},
      // An "=" in an outside program's text is no assignment.
      {"WORD.INSERT(a = b)", "WORD."},
      {"EXCEL.CELL(A1, 2)", "EXCEL."},
      {"MATLAB.EXECUTE(x=3)", "MATLAB."},
      {"SHOWWINDOW Plot 2", "SHOW"},
      {"HIDEWINDOW SOLUTION", "HIDE"},
      {"SHOWN = 1", "assignment"},
      {"COPY EQUATIONS", "COPY"},
      {"COPYX = 1", "assignment"},
      {"PASTE LOOKUP R1 C1", "PASTE"},
      {"NEWLOOKUP 'T' ROWS=2", "NEWLOOKUP"},
      {"CHECK", "CHECK"},
      {"CHECKED = 1", "assignment"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MacroKeywordRow(c.statement), c.row) << c.statement;
}

// The message begins with the statement's own word, so the user can see which line needs the
// desktop.
TEST_F(MacroStatements, PrintNeedsTheDesktop) {
  const MacroOutcome out = Play({"PRINT"});
  EXPECT_EQ(out.error, kErrNeedsDesktop);
  EXPECT_EQ(out.error_text, "PRINT needs the desktop program kyv.");
}

// STOP is reported through an error number like a failure, but shows no box. X keeps 1, which
// proves that the line after STOP was not run.
TEST_F(MacroStatements, StopEndsTheRunSilently) {
  const MacroOutcome out = Play({"X=1", "STOP", "X=2"});
  EXPECT_EQ(out.error, kErrUserStop);
  EXPECT_EQ(Value("X"), 1.0L);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
