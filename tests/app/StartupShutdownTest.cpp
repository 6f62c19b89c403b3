// StartupShutdownTest.cpp - the first document of the desktop program and
// the Exit command's decision.
#include "app/StartupShutdown.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Tests what the program opens at start and what Exit decides, each as a table of cases compared
// with the returned record. Start cases pass argument words through ParseCommandLine into
// PlanStartup; exit cases set the global busy and macro state before calling DecideExit. Both
// folders are temporary, so the hello file exists only after WriteHello.
class StartupTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = data_.path();
    G().ConfigFolder = config_.path();
  }
  void WriteHello() {
    std::ofstream(data_.path() / kHelloFileName) << "x = 1\n";
  }
  TempDir data_;
  TempDir config_;
};

TEST_F(StartupTest, FirstDocument) {
  WriteHello();
  const fs::path hello = data_.path() / kHelloFileName;
  // The words "my" and "pump.txt" are expected as one name joined by a space and made absolute.
  // The test creates no such file, and the paths are compared as text.
  const fs::path doc = fs::absolute("my pump.txt");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool ctrl;
    fs::path document;
    bool minimized;
    bool compile;
    bool macro;
  };
  // A trailing run.emf is taken as the macro, so the document falls back to the hello file; Ctrl
  // clears only the compile flag.
  const Case kCases[] = {
      {"document", {"my", "pump.txt"}, false, doc, false, true, false},
      {"ctrl held", {"my", "pump.txt"}, true, doc, false, false, false},
      {"macro file", {"my", "pump.txt", "run.emf"}, false, hello, true, true,
       true},
      {"nothing named", {}, false, hello, false, true, false},
      {"hidden", {"/hide", "my", "pump.txt"}, false, doc, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const StartupPlan plan = PlanStartup(ParseCommandLine(c.args), c.ctrl);
    EXPECT_EQ(plan.Document, c.document);
    EXPECT_EQ(plan.Minimized, c.minimized);
    EXPECT_EQ(plan.Compile, c.compile);
    EXPECT_EQ(plan.RunMacro, c.macro);
  }
}

TEST_F(StartupTest, NoHelloFileStartsEmpty) {
  EXPECT_TRUE(PlanStartup(ParseCommandLine({}), false).Document.empty());
}

TEST_F(StartupTest, ExitDecision) {
  struct Case {
    const char* name;
    bool can_clear;
    bool writable;
    bool calc_busy;
    bool macro;
    ExitOutcome outcome;
    bool store;
    bool stop_error;
  };
  const Case kCases[] = {
      {"plain exit", true, true, false, false, ExitOutcome::Close, true,
       false},
      {"user keeps the document", false, true, false, false,
       ExitOutcome::Refused, false, false},
      {"calculation running", true, true, true, false,
       ExitOutcome::StopRequest, false, true},
      {"settings read only", true, false, false, false, ExitOutcome::Close,
       false, false},
      {"macro running skips the question and the preferences", false, true,
       false, true, ExitOutcome::Close, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The busy case leaves kErrUserStop set; without this reset the next case would read it as its
    // own.
    ClearError(G());
    G().CalcBusy = c.calc_busy;
    G().MacroRunning = c.macro ? MacroRunKind::FromFile : MacroRunKind::None;
    const ExitRec exit = DecideExit(c.can_clear, c.writable);
    EXPECT_EQ(exit.Outcome, c.outcome);
    EXPECT_EQ(exit.StorePreferences, c.store);
    EXPECT_EQ(ErrorNumber(G()), c.stop_error ? kErrUserStop : 0);
  }
}

}  // namespace
}  // namespace kyv
