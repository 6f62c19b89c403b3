// SolveTableTest.cpp - the Solve Table run loop: every run against a
// one-off solve of its inputs, the partition kept while the inputs keep
// their columns, the range and its directions, the summaries of failed,
// warned and constrained runs, the stop on error, and integrals along the
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SolveTableFixture.h"
#include "RecordingReporter.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::RecordingReporter;

std::vector<Real> MainGuesses() {
  std::vector<Real> guesses;
  for (const auto& v : G().MainBlock->Variable) guesses.push_back(v->Guess);
  return guesses;
}

bool Listed(const std::string& line) {
  for (const std::string& l : G().WarningList)
    if (l == line) return true;
  return false;
}

bool ListedFrom(const std::string& start) {
  for (const std::string& l : G().WarningList)
    if (l.starts_with(start)) return true;
  return false;
}

// Each run solves to the root its input was built from, as a one-off
// solve of the same input does, in both directions and when each run
// starts from the last one; the guesses are as before afterwards.
TEST_F(SolveTableTest, RowsEqualOneOffSolvesInEveryDirection) {
  std::vector<Real> one_off;
  for (const Real c : kCubicInputs) {
    SetEquations(std::string(kCubic) +
                 "c = " + std::to_string(static_cast<int>(c)) + "\n");
    ASSERT_TRUE(Solve(CalcRequest{}).solved);
    one_off.push_back(Var("x").Value);
  }
  struct Case {
    const char* name;
    bool backwards;
    bool update_guesses;
  };
  const Case cases[] = {
      {"forwards", false, false},
      {"backwards", true, false},
      {"guesses from the last run", false, true},
      {"backwards from the last run", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    Var("x").Guess = 0.3L;
    const std::vector<Real> guesses = MainGuesses();
    G().TableRunBackwards = c.backwards;
    SolveTableRequest request;
    request.update_guesses = c.update_guesses;
    const SolveTableOutcome outcome = DoSolveTable(request);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.solved, 5);
    for (std::int32_t run = 1; run <= 5; ++run) {
      EXPECT_NEAR(Cell(form, 2, run), run, run * kRootTolerance) << run;
      EXPECT_NEAR(Cell(form, 2, run), one_off[run - 1], run * kRootTolerance);
      EXPECT_EQ(Cell(form, 1, run), kCubicInputs[run - 1]);
    }
    EXPECT_EQ(MainGuesses(), guesses);
  }
  // A solve after the table starts from a clean state.
  SetEquations(std::string(kCubic) + "c = 68\n");
  ASSERT_TRUE(Solve(CalcRequest{}).solved);
  EXPECT_NEAR(Var("x").Value, 4.0L, 4.0L * kRootTolerance);
}

// The runs share one partition while every run enters the same columns;
// a run that enters x instead of c needs partitions of its own, and
// equations that read the run are compiled again for each run.
TEST_F(SolveTableTest, PartitionIsKeptWhileInputsKeepTheirColumns) {
  {
    SCOPED_TRACE("1,000 runs entering c");
    constexpr std::int32_t kRuns = 1000;
    TableFormRec& form = MakeTable(kCubic, {"c", "x"}, kRuns);
    for (std::int32_t run = 1; run <= kRuns; ++run)
      Enter(form, 1, run, static_cast<Real>(run) * run * run + run);
    const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
    EXPECT_EQ(outcome.solved, kRuns);
    EXPECT_EQ(outcome.partitions, 1);
    EXPECT_EQ(outcome.recompiles, 0);
    EXPECT_NEAR(Cell(form, 2, 777), 777.0L, 777.0L * kRootTolerance);
  }
  {
    // Run 3 then solves each equation for its one unknown and needs no
    // block; each of the others is partitioned for its own.
    SCOPED_TRACE("run 3 enters x");
    TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    Enter(form, 1, 3, kClearingValue + 1.0L);  // emptied
    Enter(form, 2, 3, 3.0L);
    const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
    EXPECT_EQ(outcome.solved, 5);
    EXPECT_EQ(outcome.partitions, 4);
    EXPECT_NEAR(Cell(form, 1, 3), 30.0L, 30.0L * kRootTolerance);
    EXPECT_NEAR(Cell(form, 2, 4), 4.0L, 4.0L * kRootTolerance);
  }
  {
    SCOPED_TRACE("equation reads TableRun#");
    TableFormRec& form = MakeTable("y = 3*TableRun# + x\n", {"x", "y"}, 4);
    EnterColumn(form, 1, {0.5L, 0.5L, 0.5L, 0.5L});
    const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
    EXPECT_EQ(outcome.solved, 4);
    EXPECT_EQ(outcome.recompiles, 4);
    for (std::int32_t run = 1; run <= 4; ++run)
      EXPECT_EQ(Cell(form, 2, run), 3.0L * run + 0.5L) << run;
  }
}

// A ball thrown up at v0 is h = 15 m high at the roots of
// g/2 t^2 - v0 t + h = 0, t = (v0 -+ sqrt(v0^2 - 2 g h)) / g. From the
// default guess 1 a solve finds the earlier root; $VARINFO's guess 3 and
// lower limit 2 ask for the later one, in every run as in a single solve,
// also when each run starts from the last; the guesses are as before
// afterwards.
TEST_F(SolveTableTest, VarInfoGuessesAndLimitsHoldInEveryRun) {
  constexpr Real kG = 9.81L;
  constexpr Real kH = 15.0L;
  const std::vector<Real> v0 = {20.0L, 22.0L, 25.0L};
  struct Case {
    const char* name;
    bool update_guesses;
  };
  const Case cases[] = {{"each run from the directive's guess", false},
                        {"guesses from the last run", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable(
        "g = 9.81\nh = 15\nv0*t - g*t^2/2 = h\n$VARINFO t GUESS=3 LOWER=2\n",
        {"v0", "t"}, 3);
    EnterColumn(form, 1, v0);
    const std::vector<Real> guesses = MainGuesses();
    SolveTableRequest request;
    request.update_guesses = c.update_guesses;
    const SolveTableOutcome outcome = DoSolveTable(request);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.failed_runs, "");
    for (std::int32_t run = 1; run <= 3; ++run) {
      const Real v = v0[static_cast<std::size_t>(run - 1)];
      const Real later = (v + std::sqrt(v * v - 2 * kG * kH)) / kG;
      EXPECT_NEAR(Cell(form, 2, run), later, later * kRootTolerance) << run;
    }
    EXPECT_EQ(MainGuesses(), guesses);
  }
}

// The runs NextTableRun steps through, from the loop's start (one before
// the range, or one after it backwards), at most 7.
TEST_F(SolveTableTest, RunRangeAndItsDirections) {
  (void)MakeTable(kCubic, {"c", "x"}, 6);
  struct Case {
    const char* name;
    std::int32_t first;
    std::int32_t last;
    bool backwards;
    bool looping;
    std::vector<std::int32_t> runs;
  };
  const Case cases[] = {
      {"forwards", 3, 5, false, false, {3, 4, 5}},
      {"backwards", 3, 5, true, false, {5, 4, 3}},
      {"one run", 4, 4, false, false, {4}},
      {"first above last", 5, 3, false, false, {}},
      {"first above last backwards", 5, 3, true, false, {}},
      {"looping restarts at run 1", 3, 4, false, true, {3, 4, 1, 2, 3, 4, 1}},
      {"looping backwards skips the first",
       2,
       4,
       true,
       true,
       {4, 3, 4, 3, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableRunRange range{c.first, c.last, c.backwards};
    std::int32_t run = c.backwards ? c.last + 1 : c.first - 1;
    std::vector<std::int32_t> seen;
    while (seen.size() < 7 && NextTableRun(run, range, c.looping))
      seen.push_back(run);
    EXPECT_EQ(seen, c.runs);
  }
  // A first run above the last solves nothing and empties no cell.
  TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 6);
  EnterColumn(form, 1, kCubicInputs);
  SetmyCell(form, form.MultipleTableID(), 4.25L, 0, 4, 2, 0);
  G().TableRunFirst = 5;
  G().TableRunLast = 3;
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.runs, 0);
  EXPECT_EQ(Cell(form, 2, 4), 4.25L);
}

// Runs 3 and 5 have no input: each fails with the equations counted
// against the unknowns, their cells are emptied and the other runs are
// solved; one summary names both, each run followed by a blank. The
// warnings of runs 4 and 5 stay listed with their runs.
TEST_F(SolveTableTest, FailedRunsAreSummedUpAndTheOthersSolved) {
  TableFormRec& form = MakeTable(
      "FUNCTION big(c)\n  IF (c > 50) THEN CALL WARNING('big c')\n"
      "  big := c\nEND\nx^3 + x = big(c)\n",
      {"c", "x"}, 6);
  EnterColumn(form, 1, {2.0L, 10.0L, 30.0L, 68.0L, 130.0L, 222.0L});
  for (const std::int32_t run : {3, 5}) {
    Enter(form, 1, run, kClearingValue + 1.0L);
    SetmyCell(form, form.MultipleTableID(), 9.5L, 0, run, 2, 0);  // stale
  }
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.failed_runs, "3 5 ");
  EXPECT_EQ(outcome.solved, 4);
  for (const std::int32_t run : {3, 5}) EXPECT_EQ(Cell(form, 2, run), kNoValue);
  // 6^3 + 6 = 222.
  for (const std::int32_t run : {1, 2, 4, 6})
    EXPECT_NEAR(Cell(form, 2, run), run, run * kRootTolerance) << run;
  EXPECT_TRUE(ListedFrom("One or more errors occurred in runs 3 5  of Table "
                         "1.  Run 3: Error 1000: "));
  EXPECT_TRUE(Listed("Table 1, Run 4: big c"));
  EXPECT_TRUE(Listed("Table 1, Run 6: big c"));
  EXPECT_EQ(G().TableRunNo, 0);
}

// The warnings of each run stay listed while the table compiles its
// equations again for every run (they read TableRun#).
TEST_F(SolveTableTest, WarningsOfEveryRunStayListedAcrossCompiles) {
  TableFormRec& form = MakeTable(
      "FUNCTION big(c)\n  IF (c > 50) THEN CALL WARNING('big c')\n"
      "  big := c\nEND\nx^3 + x = big(c) + 0*TableRun#\n",
      {"c", "x"}, 5);
  EnterColumn(form, 1, {2.0L, 10.0L, 30.0L, 68.0L, 130.0L});
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.recompiles, 5);
  EXPECT_EQ(outcome.solved, 5);
  EXPECT_TRUE(Listed("Table 1, Run 4: big c"));
  EXPECT_TRUE(Listed("Table 1, Run 5: big c"));
}

// The start of the text of run 3's mismatch.
constexpr char kMismatchText[] = "Error in Run 3: ";

// With "Stop if error occurs" the first failing run ends the table: a run
// without inputs offers the Debug window (a macro keeps the text as its
// error), a block that does not converge offers the Residuals window and
// the table ends without another message.
TEST_F(SolveTableTest, StopOnErrorEndsTheTableAtTheFailingRun) {
  SolveTableRequest request;
  request.stop_on_error = true;
  {
    SCOPED_TRACE("no inputs in run 3");
    TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    Enter(form, 1, 3, kClearingValue + 1.0L);
    services().answers.push_back(kResultNo);
    const SolveTableOutcome outcome = DoSolveTable(request);
    EXPECT_EQ(outcome.runs, 3);
    EXPECT_EQ(outcome.solved, 2);
    EXPECT_EQ(Cell(form, 2, 4), kNoValue);
    ASSERT_FALSE(services().boxes.empty());
    const MessageBoxRequest& box = services().boxes.back();
    EXPECT_EQ(box.text.rfind(kMismatchText, 0), 0U) << box.text;
    EXPECT_NE(box.text.find("2 equations and 3 variables"), std::string::npos)
        << box.text;
    EXPECT_TRUE(box.text.ends_with(" Show Debug information?")) << box.text;
    EXPECT_EQ(box.buttons, kButtonYes | kButtonNo);
  }
  {
    SCOPED_TRACE("the same in a macro");
    TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
    EnterColumn(form, 1, kCubicInputs);
    Enter(form, 1, 3, kClearingValue + 1.0L);
    G().MacroRunning = MacroRunKind::FromFile;
    const std::size_t boxes = services().boxes.size();
    const SolveTableOutcome outcome = DoSolveTable(request);
    G().MacroRunning = MacroRunKind::None;
    EXPECT_EQ(outcome.error, kErrFreeText);
    EXPECT_EQ(G().ErrorText.rfind(kMismatchText, 0), 0U) << G().ErrorText;
    EXPECT_EQ(services().boxes.size(), boxes);
  }
  {
    SCOPED_TRACE("run 4 does not converge");
    // x^2 + y^2 = c with y = x, 2 x^2 = c, has no real root for c = -1.
    TableFormRec& form = MakeTable("x^2 + y^2 = c\ny = x\n", {"c", "x"}, 5);
    EnterColumn(form, 1, {2.0L, 8.0L, 18.0L, -1.0L, 50.0L});
    services().answers.push_back(kResultCancel);
    const std::size_t boxes = services().boxes.size();
    const SolveTableOutcome outcome = DoSolveTable(request);
    EXPECT_EQ(outcome.error, kErrUserStop);
    EXPECT_EQ(outcome.solved, 3);
    ASSERT_EQ(services().boxes.size(), boxes + 1);
    const MessageBoxRequest& box = services().boxes.back();
    EXPECT_EQ(box.text.rfind("Run 4: ", 0), 0U) << box.text;
    EXPECT_EQ(box.buttons & (kButtonOk | kButtonCancel | kButtonYes),
              kButtonOk | kButtonCancel);
    EXPECT_EQ(Cell(form, 2, 5), kNoValue);
  }
}

// y = 2x is solved directly and may not exceed its upper limit 5: run 2
// (x = 3) ends on it, and the summary names that run, the variable at its
// limit, the equation it misses and the error, and the box names the
// statement it selects; its y is no solution and stays empty.
TEST_F(SolveTableTest, ConstrainedRunsAreSummedUp) {
  TableFormRec& form = MakeTable("y = 2*x\n", {"x", "y"}, 3);
  Var("y").Upper = 5.0L;
  EnterColumn(form, 1, {1.0L, 3.0L, 2.0L});
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.constrained_runs, "2 ");
  EXPECT_EQ(outcome.solved, 2);
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_EQ(services().boxes.back().text,
            "One or more equations in run(s) 2  of Table 1 were constrained "
            "and thereby not solved to within the specified tolerance.\n"
            "Run 2: Error 54 (y=5 (upper limit 5); line 1: y = 2*x): One or "
            "more equations are constrained and could not be solved to the "
            "specified tolerance.  Changing the guess values for the "
            "constrained variables may help.\n"
            "line 1: y = 2*x");
  EXPECT_EQ(Cell(form, 2, 2), kNoValue);
  EXPECT_EQ(Cell(form, 2, 3), 4.0L);
}

// Each failed run's error comes with the summary: its number, its text
// and the variable or equation it names, on lines of their own in the box
// of the Solve Table dialog or, without it, behind the summary's line of
// the warnings list; the run's calculated cells stay empty.
TEST_F(SolveTableTest, EachFailedRunTellsItsError) {
  const std::string fixed =
      "Run 2: Error 44: x is previously set to a value in the Equations "
      "window or the Diagram window.";
  struct Case {
    const char* name;
    bool dialog_open;
    std::string summary;  // the box, or the lines listed
  };
  const Case cases[] = {
      {"box of the dialog", true,
       "One or more errors occurred in runs 2  of Table 1.\n" + fixed},
      {"warnings list", false,
       "One or more errors occurred in runs 2  of Table 1.  " + fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // x = 3 is fixed by its equation: run 2 may not enter it.
    TableFormRec& form = MakeTable("x = 3\ny = x + c\n", {"c", "x", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 4.0L});
    Enter(form, 2, 2, 5.0L);
    SolveTableRequest request;
    request.dialog_open = c.dialog_open;
    const std::size_t boxes = services().boxes.size();
    const SolveTableOutcome outcome = DoSolveTable(request);
    EXPECT_EQ(outcome.failed_runs, "2 ");
    ASSERT_EQ(outcome.run_errors.size(), 1U);
    EXPECT_EQ(outcome.run_errors[0].number, kErrTableSetsFixedVariable);
    EXPECT_EQ(Cell(form, 3, 2), kNoValue);
    EXPECT_EQ(Cell(form, 3, 3), 7.0L);
    if (c.dialog_open) {
      ASSERT_EQ(services().boxes.size(), boxes + 1);
      EXPECT_EQ(services().boxes.back().text, c.summary);
    } else {
      EXPECT_TRUE(Listed(c.summary));
    }
  }
  // A run that does not converge names the equation it stopped in.
  TableFormRec& form = MakeTable("x^2 + y^2 = c\ny = x\n", {"c", "x"}, 3);
  EnterColumn(form, 1, {2.0L, -1.0L, 8.0L});
  SolveTableRequest request;
  request.dialog_open = true;
  const SolveTableOutcome outcome = DoSolveTable(request);
  EXPECT_EQ(outcome.failed_runs, "2 ");
  ASSERT_EQ(outcome.run_errors.size(), 1U);
  const TableRunError& e = outcome.run_errors[0];
  EXPECT_EQ(e.run, 2);
  EXPECT_TRUE(e.where.starts_with("line ")) << e.where;
  EXPECT_TRUE(e.where.ends_with("x^2 + y^2 = c") || e.where.ends_with("y = x"))
      << e.where;
  EXPECT_FALSE(e.text.ends_with("?")) << e.text;
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_TRUE(services().boxes.back().text.ends_with(
      "\n" + TableRunErrorLine(e)))
      << services().boxes.back().text;
  EXPECT_EQ(Cell(form, 2, 2), kNoValue);
}

// INTEGRAL(y, x) along the runs of x = 0, 0.25, ..., 1 with y = 2x sums
// trapezoids, exact for a linear integrand: x^2 at each run, 1 at the
// last.
TEST_F(SolveTableTest, IntegralAlongTheTable) {
  TableFormRec& form =
      MakeTable("I = INTEGRAL(y, x)\ny = 2*x\n", {"x", "I"}, 5);
  EnterColumn(form, 1, {0.0L, 0.25L, 0.5L, 0.75L, 1.0L});
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.error, 0);
  for (std::int32_t run = 1; run <= 5; ++run) {
    const Real x = 0.25L * (run - 1);
    EXPECT_NEAR(Cell(form, 2, run), x * x, 1e-15L) << run;
  }
}

// An integral along the table whose variable has no column makes no run;
// its message comes with the help of the integral functions.
TEST_F(SolveTableTest, IntegralWithoutItsColumnMakesNoRun) {
  (void)MakeTable("I = INTEGRAL(y, x)\ny = 2*x\n", {"y", "I"}, 3);
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.runs, 0);
  EXPECT_EQ(outcome.error, kErrTableIntegralColumn);
  ASSERT_FALSE(services().boxes.empty());
  const MessageBoxRequest& box = services().boxes.back();
  EXPECT_NE(box.text.find("x: The second argument of the integral function "
                          "must be a variable name with pre-defined values "
                          "in the Parametric Table."),
            std::string::npos)
      << box.text;
  EXPECT_EQ(box.help_context, 107);
}

// Without a Parametric table there is nothing to solve.
TEST_F(SolveTableTest, NoParametricTable) {
  SetEquations(kCubic);
  RecordingReporter reporter;
  SolveTableRequest request;
  request.reporter = &reporter;
  const SolveTableOutcome outcome = DoSolveTable(request);
  EXPECT_EQ(outcome.error, kErrNoParametricTable);
  ASSERT_EQ(reporter.texts.size(), 1U);
  EXPECT_EQ(reporter.texts[0],
            "SOLVETABLE command issued but Parametric table does not exist.");
}

std::size_t LineCount(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// $EXPORT acts after each run, the final $SAVETABLE of the whole table
// also after a stop, and the $DOLAST part once after the runs (w from the
// last run's x = 5).
TEST_F(SolveTableTest, DirectivesActPerRunAndAfterTheRuns) {
  const TempDir folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string directives =
      "$EXPORT /A 'runs.csv' x\n$SAVETABLE Parametric 'table.csv'\n";
  struct Case {
    const char* name;
    const char* equations;
    bool stop_on_error;
    bool run3_empty;
    std::size_t exported;  // lines of runs.csv
  };
  const Case cases[] = {
      {"every run", kCubic, false, false, 5},
      {"stopped at run 3", kCubic, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder.path() / "runs.csv");
    std::filesystem::remove(folder.path() / "table.csv");
    TableFormRec& form =
        MakeTable(std::string(c.equations) + directives, {"c", "x"}, 5);
    G().WorkingFolder = folder.path();
    G().DocumentFileName = (folder.path() / "doc.KYV").string();
    EnterColumn(form, 1, kCubicInputs);
    if (c.run3_empty) Enter(form, 1, 3, kClearingValue + 1.0L);
    services().answers.push_back(kResultNo);
    SolveTableRequest request;
    request.stop_on_error = c.stop_on_error;
    (void)DoSolveTable(request);
    EXPECT_EQ(LineCount(folder.path() / "runs.csv"), c.exported);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "table.csv"));
  }
  TableFormRec& form = MakeTable(
      std::string(kCubic) + "$DOLAST\nw = 2*x\n$ENDDOLAST\n", {"c", "x"}, 5);
  EnterColumn(form, 1, kCubicInputs);
  EXPECT_EQ(DoSolveTable(SolveTableRequest{}).error, 0);
  EXPECT_NEAR(Var("w").Value, 10.0L, 10.0L * kRootTolerance);
}

// An Integral table of $INTEGRALTABLE during Solve Table shows the run
// solved last, whichever way the runs go; its columns' integral data lists
// start empty.
TEST_F(SolveTableTest, IntegralTableShowsTheRunSolvedLast) {
  // y(t) = integral of 2a s ds from 0 to t = a t^2; rows at t = 0, 0.5, 1
  // hold 0, a/4 and a (the trapezoid is exact for a linear integrand).
  const char* kEquations =
      "$INTEGRALTABLE t, y\ny = INTEGRAL(2*a*t, t, 0, 1, 0.5)\n";
  struct Case {
    bool backwards;
    Real a;  // that of the run solved last
  };
  for (const Case& c : {Case{false, 3.0L}, Case{true, 1.0L}}) {
    SCOPED_TRACE(c.backwards ? "backwards" : "forwards");
    TableFormRec& form = MakeTable(kEquations, {"a", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    G().TableRunBackwards = c.backwards;
    const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.solved, 3);
    for (std::int32_t run = 1; run <= 3; ++run)
      EXPECT_NEAR(Cell(form, 2, run), run, kRootTolerance * run) << run;
    TableFormRec* integral = TableForms()[kIntegralKind].get();
    ASSERT_NE(integral, nullptr);
    MultipleTableRec* table = CurrentTableOf(*integral);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Links.size(), 2u);
    EXPECT_EQ(table->NR, 3);
    const Real expected[3][2] = {{0, 0}, {0.5L, c.a / 4}, {1, c.a}};
    for (std::size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      EXPECT_NEAR(table->Links[0]->Data[row], expected[row][0], 1e-15L);
      EXPECT_NEAR(table->Links[1]->Data[row], expected[row][1],
                  kRootTolerance * c.a);
    }
    for (const auto& link : table->Links) {
      ASSERT_TRUE(link->IntegralDataList.has_value());
      EXPECT_TRUE(link->IntegralDataList->empty());
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
