// MacroRunTest.cpp - the runner: REPEAT ... UNTIL loops and labels, the
// order in which statements of a line and IF branches run, arguments and
// comments, SOLVE and QUIT, error recovery and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/settings/CharacterSets.h"
#include "entry/EngineEntry.h"
#include "macros/MacroDispatch.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;

class MacroRun : public MacroTest {};

// Labels go in pairs, start and end, in the order the REPEATs are met: the outer loop takes 85001
// and 85002, the inner one 85003 and 85004. Case and surrounding blanks in REPEAT and UNTIL do not
// matter.
TEST_F(MacroRun, RepeatUntilBecomesLabelsAndJumpsInnerLoopsAfterOuter) {
  MacroRunState state;
  state.lines = {"REPEAT", "  repeat ", "X=1", "UNTIL A", "until B"};
  RewriteRepeatUntil(state);
  ASSERT_FALSE(HasError());
  // Each REPEAT becomes its start label, and each UNTIL three lines: the conditional jump out, the
  // jump back and the end label. Five lines thus grow to nine, so line positions shift after the
  // rewrite.
  const Lines want = {"85001:",
                      "85003:",
                      "X=1",
                      "IF A THEN GOTO 85004//NOLOG",
                      "GOTO 85003",
                      "85004:",
                      "IF B THEN GOTO 85002//NOLOG",
                      "GOTO 85001",
                      "85002:"};
  EXPECT_EQ(state.lines, want);
}

TEST_F(MacroRun, LoopRunsItsBodyUntilTheCondition) {
  // The condition is tested after the body, so the passes leave X at 1, 2 and 3 and the loop ends
  // on the third; C counts the passes separately from the condition.
  const MacroOutcome out =
      Play({"X=0", "C=0", "REPEAT", "X=X+1", "C=C+1", "UNTIL X>=3"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Value("X"), 3.0L);
  EXPECT_EQ(Value("C"), 3.0L);
}

// The prepasses refuse a macro before its first statement runs.
TEST_F(MacroRun, BadLoopsAndLabelsStopBeforeAnyStatement) {
  // The labels are all different and within the allowed range, so only their number can be at
  // fault.
  Lines many_labels;
  for (int i = 1; i <= 101; ++i)
    many_labels.push_back(std::to_string(i) + ": X=1");
  struct Case {
    Lines lines;
    int error;
    const char* text;  // part of the error's text
  };
  const Case cases[] = {
      {{"X=1", "REPEAT", "Y=1"}, kErrUnbalancedRepeat, "REPEAT - UNTIL"},
      {{"X=1", "10: Y=1", "10: Y=2"}, kErrLabelTwice, "label 10"},
      {{"X=1", "1A: Y=1"}, kErrBadGoto, "integer between 1 and 30000"},
      {many_labels, kErrFreeText, "maximum number of labels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MacroOutcome out = Play(c.lines);
    EXPECT_EQ(out.error, c.error);
    EXPECT_NE(out.error_text.find(c.text), std::string::npos) << out.error_text;
    // Every case would set X in its first line, so an undefined X proves that nothing was run.
    EXPECT_EQ(Var("X"), nullptr);
    EXPECT_EQ(Boxes(), Lines{out.error_text});
  }
}

TEST_F(MacroRun, LabelsAndJumps) {
  struct Case {
    Lines lines;
    Real x;
    int error;
  };
  const Case cases[] = {
      {{"X=1", "GOTO 10", "X=2", "10: X=X+10"}, 11, 0},
      {{"X=1", "GO TO 10", "X=2", "LABEL 10", "X=X+10"}, 11, 0},
      {{"X=1", "GOTO 99", "X=2"}, 1, kErrLabelNotFound},
      // The jump from the last line of a loop back to its label.
      {{"X=1", "IF X>0 THEN GOTO 10 ELSE GOTO 20", "10: X=5", "GOTO 30",
        "20: X=6", "30: X=X+1"},
       6,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    const MacroOutcome out = Play(c.lines);
    EXPECT_EQ(out.error, c.error) << out.error_text;
    EXPECT_EQ(Value("X"), c.x);
  }
  // The boxes of all the cases are collected here, so this also shows that the successful jumps
  // raised none.
  EXPECT_EQ(Boxes(), Lines{"An equation with label 99 was not found."});
}

TEST_F(MacroRun, StatementsOfALineAndTheirSeparators) {
  Play({"A=1; B=2"});
  EXPECT_EQ(Value("A"), 1.0L);
  EXPECT_EQ(Value("B"), 2.0L);
  // With a decimal comma "1,5" is one number, and the colon separates the two statements.
  SetSeparatorCharacterSets(',');
  Play({"C=1,5: D=2"});
  EXPECT_EQ(Value("C"), 1.5L);
  EXPECT_EQ(Value("D"), 2.0L);
  // An empty statement is no error.
  EXPECT_EQ(Play({";", "E=3;"}).error, 0);
}

// The chosen branch runs after the rest of its line, also on the last line.
TEST_F(MacroRun, IfBranchRunsAfterTheRestOfItsLine) {
  Play({"X=2", "IF X>1 THEN A=1; B=2"});
  const Lines log = Log();
  // A line that is not in the log gives the log's size, so a missing B=2 fails the first
  // comparison below and a missing A=1 the second.
  const auto at = [&log](const std::string& line) {
    return std::find(log.begin(), log.end(), line) - log.begin();
  };
  EXPECT_LT(at("B=2"), at("A=1"));
  EXPECT_LT(at("A=1"), static_cast<std::ptrdiff_t>(log.size()));
  EXPECT_EQ(Value("A"), 1.0L);
}

TEST_F(MacroRun, CommentsAndArguments) {
  MacroRunState state;
  // One line for each entry of `cases`, in the same order, since every read takes the next line.
  state.lines = {"//",           "X=1 //NOLOG", "X=1 //nolog",
                 "X = %%1 + 1",  "S$=%%2",      "Y=%%3",
                 "X=%%1+1",      "Z=%%2 %%1"};
  state.arguments = {"3", "abc"};
  struct Case {
    const char* want;
    bool no_log;
  };
  // A string argument goes in quoted with a blank after it, so "%%2 %%1" becomes 'abc', two blanks
  // and 3. %%3 has no argument and stays, as does %%1 with +1 directly behind it. Only the
  // upper-case //NOLOG sets the mark; the lower-case one is dropped as a plain comment.
  const Case cases[] = {{" ", false},          {"X=1 ", true},
                        {"X=1 ", false},       {"X = 3 + 1", false},
                        {"S$='abc' ", false},  {"Y=%%3", false},
                        {"X=%%1+1", false},    {"Z='abc'  3", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReadMacroStatement(state), c.want);
    EXPECT_EQ(state.no_log_mark, c.no_log) << c.want;
  }
  // An argument holding its own number is put in once.
  state.lines = {"A=%%1"};
  // The loop above has read past the last line, so reading has to start over.
  state.next_line = 0;
  state.arguments = {"%%1"};
  EXPECT_EQ(ReadMacroStatement(state), "A=%%1");
}

TEST_F(MacroRun, SolveFormsRunCalculate) {
  // A comment may follow the word directly, as in solve{x}, but a further letter makes it another
  // command, as SOLVEX shows below.
  for (const char* statement : {"SOLVE", "SOLVE //x", "solve{x}"}) {
    SCOPED_TRACE(statement);
    SetEquations("y = 3*2");
    const MacroOutcome out = Play({statement});
    EXPECT_EQ(out.error, 0) << out.error_text;
    EXPECT_TRUE(G().CalcDone);
    EXPECT_EQ(Value("y"), 6.0L);
  }
  const MacroOutcome out = Play({"SOLVEX"});
  EXPECT_EQ(out.error, kErrUnrecognizedCommand);
  EXPECT_EQ(out.error_text, "Unrecognized command: SOLVEX.");
}

class RecordingHost final : public MacroHost {
 public:
  void Quit() override { ++quits; }
  void ShowRunError(const std::string& text, std::int32_t line) override {
    shown = text;
    shown_line = line;
  }
  // Called while the outer macro is still running, so each RunMacro here meets a run in progress,
  // once for each of four origins.
  void Solve() override {
    for (MacroOrigin origin :
         {MacroOrigin::MacroWindow, MacroOrigin::Socket,
          MacroOrigin::DiagramLink, MacroOrigin::AfterCalculation}) {
      MacroRequest request;
      request.origin = origin;
      request.lines = {"NESTED=1"};
      refused += RunMacro(request).refused ? 1 : 0;
    }
  }
  int quits = 0;
  int refused = 0;
  std::string shown;
  // -1 is what the runner passes when there is no line to select, so the starting value must
  // differ from it as well as from any line index.
  std::int32_t shown_line = -2;
};

// The Macro window selects the failing line; the after-calculation lines
// have none in it.
TEST_F(MacroRun, RunErrorIsShownWithItsLine) {
  RecordingHost host;
  const std::vector<std::string> lines = {"X=1", "Y=2", "Z=W"};
  EXPECT_EQ(Play(lines, &host).error, kErrParameterNotSet);
  // Lines count from 0: the failing Z=W is the third line and gives 2.
  EXPECT_EQ(host.shown_line, 2);
  EXPECT_EQ(host.shown, MessageWithArgs(kErrParameterNotSet, "W"));
  MacroRequest request;
  request.origin = MacroOrigin::AfterCalculation;
  request.lines = lines;
  request.host = &host;
  EXPECT_EQ(RunMacro(request).error, kErrParameterNotSet);
  EXPECT_EQ(host.shown_line, -1);
}

TEST_F(MacroRun, QuitQuitsOnlyOutsideTheMacroWindow) {
  RecordingHost host;
  // From the Macro window QUIT is only logged and the next statement still runs.
  EXPECT_EQ(Play({"QUIT", "X=1"}, &host).error, 0);
  EXPECT_EQ(host.quits, 0);
  EXPECT_EQ(Value("X"), 1.0L);
  const Lines log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Quitting"), log.end());

  // In a file run QUIT reaches the host and ends the macro with the user-stop error, which raises
  // no box; Y=1 is never run.
  EXPECT_EQ(RunFile({"QUIT", "Y=1"}, "q.emf", &host).error, kErrUserStop);
  EXPECT_EQ(host.quits, 1);
  EXPECT_EQ(Var("Y"), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

// One run at a time: whatever starts a run while one runs is refused.
TEST_F(MacroRun, NestedRunsAreRefused) {
  RecordingHost host;
  EXPECT_EQ(Play({"SOLVE", "X=1"}, &host).error, 0);
  EXPECT_EQ(host.refused, 4);
  EXPECT_EQ(Var("NESTED"), nullptr);
  EXPECT_EQ(Value("X"), 1.0L);
  // The marks of a running macro must be cleared at the end, or every later run would be refused
  // too.
  EXPECT_FALSE(MacroRunInProgress());
  EXPECT_EQ(G().MacroRunning, MacroRunKind::None);
}

TEST_F(MacroRun, OnErrorJumpsToItsLabel) {
  // Y=Z+1 fails because Z is undefined; the jump to 20 passes over X=1, which therefore stays
  // undefined.
  MacroOutcome out = Play({"ONERROR GOTO 20", "Y=Z+1", "X=1", "20: W=2"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Var("X"), nullptr);
  EXPECT_EQ(Value("W"), 2.0L);
  // The label outlives the run; a missing one ends the next run.
  out = Play({"Y=Z+1"});
  EXPECT_EQ(out.error, kErrLabelNotFound);
  // Clears the label left by the first run; otherwise an error in the next one would again be
  // reported as a missing label.
  OnErrorLabel() = 0;
  out = Play({"ONERROR GOTO x"});
  EXPECT_EQ(out.error_text, "X is not a valid whole number.");
}

// Recovery that never gets past the failing statement ends with its error.
TEST_F(MacroRun, RecoveryThatRunsOutReportsTheError) {
  // The label stands on the failing statement itself, so each recovery leads straight back to the
  // same error; the run has to end instead of looping forever.
  const MacroOutcome out = Play({"ONERROR GOTO 20", "20: Y=Z+1"});
  EXPECT_EQ(out.error, kErrParameterNotSet);
  EXPECT_NE(out.error_text.find("Z is not defined"), std::string::npos);
}

TEST_F(MacroRun, LogOfAFileRun) {
  // LOGFILENAME without a name leaves the run without a log.
  RunFile({"LOGFILENAME", "X=1"});
  EXPECT_TRUE(Log().empty());

  // Beside the macro file, wherever the working folder is.
  std::filesystem::create_directory(folder_.path() / "m");
  RunFile({"LOGFILENAME 'Run1.log'", "X=2"}, "m/a.emf");
  EXPECT_TRUE(Log("Run1.log").empty());
  const Lines log = Log("m/Run1.log");
  // The start, the one statement and the stop; the LOGFILENAME statement itself is not logged.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].starts_with("Starting execution of ")) << log[0];
  EXPECT_EQ(log[1], "X=2");
  EXPECT_TRUE(log[2].starts_with("Stopping at: 20")) << log[2];

  // LOG OFF drops the statements and even the error of Y=Z, leaving only the start and stop lines.
  RunFile({"LOG OFF", "Y=Z"});
  const Lines off = Log();
  ASSERT_EQ(off.size(), 2u);
  EXPECT_TRUE(off[1].starts_with("Stopping at: ")) << off[1];

  RunFile({"LOG hello", "Y=Z"});
  const Lines error = Log();
  // Start, the text given to LOG, the error and the stop. The failing Y=Z gets no line of its own.
  ASSERT_EQ(error.size(), 4u);
  EXPECT_EQ(error[1], "hello");
  EXPECT_EQ(error[2],
            "*** Error *** " + MessageWithArgs(kErrParameterNotSet, "Z"));
  // None of these file runs showed a box, although two of them failed.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MacroRun, FailingSolveIsLoggedOnce) {
  SetEquations("x = 1/0");
  const MacroOutcome out = RunFile({"SOLVE"});
  EXPECT_EQ(out.error, kErrDivisionByZero);
  const Lines log = Log();
  // Counts lines holding the message and not whole equal lines, so a second report with other
  // words around it would be caught too.
  const auto mentions = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find("division by zero") != std::string::npos;
  });
  EXPECT_EQ(mentions, 1) << ::testing::PrintToString(log);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
