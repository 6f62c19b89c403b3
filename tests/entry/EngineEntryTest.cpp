// EngineEntryTest.cpp - Compile and Solve through the engine entry: the
// outcome they return, the refusal while a calculation runs, and the
// reporter the caller chose receiving the run's errors.
#include "entry/EngineEntry.h"

#include "ProgramFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class EngineEntryTest : public ProgramTest {};

// Notes every report and shows none.
class RecordingReporter final : public Reporter {
 public:
  bool Report(std::string_view text, bool, bool) override {
    texts.emplace_back(text);
    return true;
  }
  std::vector<std::string> texts;
};

// x + y = 3, x - y = 1 has the one solution x = 2, y = 1.
TEST_F(EngineEntryTest, OutcomeOfSolveAndCompile) {
  struct Case {
    const char* name;
    const char* text;
    bool solve;
    bool compiled;
    bool solved;
    int reported;  // error number of the last report
    int equations;  // -1: not asked
  };
  const Case cases[] = {
      {"solved", "x + y = 3\nx - y = 1\n", true, true, true, 0, 2},
      {"compiled only", "x + y = 3\nx - y = 1\n", false, true, false, 0, 2},
      {"compile error", "x = 3\nIF x>1 THEN y=2 ELSE y=3\n", true, false,
       false, kErrIfOutsideRoutine, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEquations(c.text);
    const CalcOutcome outcome =
        c.solve ? Solve(CalcRequest{}) : Compile(CalcRequest{});
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.compiled, c.compiled);
    EXPECT_EQ(outcome.solved, c.solved);
    EXPECT_EQ(outcome.report.Number, c.reported);
    if (c.equations >= 0) {
      EXPECT_EQ(outcome.equations, c.equations);
    }
    EXPECT_EQ(outcome.failed_block, 0);
    EXPECT_FALSE(G().CalcBusy);
  }
}

TEST_F(EngineEntryTest, RefusedWhileACalculationRuns) {
  for (const bool solve : {true, false}) {
    SCOPED_TRACE(solve ? "Solve" : "Compile");
    SetEquations("x = 3.5\n");
    G().CalcBusy = true;
    const CalcOutcome outcome =
        solve ? Solve(CalcRequest{}) : Compile(CalcRequest{});
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.error, kErrUserStop);
    EXPECT_FALSE(outcome.solved);
    G().CalcBusy = false;
  }
}

// The caller's reporter takes the error in place of the message box.
TEST_F(EngineEntryTest, ErrorsGoToTheCallersReporter) {
  SetEquations("x = 3\nIF x>1 THEN y=2 ELSE y=3\n");
  RecordingReporter reporter;
  CalcRequest request;
  request.policy = RunPolicy::Batch;
  request.reporter = &reporter;
  const CalcOutcome outcome = Solve(request);
  ASSERT_EQ(reporter.texts.size(), 1u);
  EXPECT_EQ(reporter.texts[0], outcome.report.Text);
  EXPECT_EQ(outcome.report.Number, kErrIfOutsideRoutine);
  EXPECT_TRUE(services().boxes.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
