// WarningsListTest.cpp - the warnings list: which warnings are listed and
// which replace earlier lines, the gates, the overflow line, attribution
// through the call trace, graying and the Equations range of a line.
#include "core/report/WarningsList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the warnings list through the calls a calculation makes and checks the lines, their order
// and the equation recorded for each. A test sets the context in the globals (equation, routine,
// table run, call trace), raises a warning and reads WarningList and its parallel WarningEqnList.
// Later steps use those records to gray outdated lines and to find a line's text range. The
// context must be set before the warning, because the list takes it from the globals at that
// moment.
constexpr std::int32_t kRoutineNo = 1;

class WarningsListTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, since the equations and the routine entry are placed in
    // the globals it prepares.
    ProgramTest::SetUp();
    a_ = NewEquation("a = 1", 1, 6);
    b_ = NewEquation("b = 2", 8, 13);
    G().FuncProcTable[kRoutineNo] = std::make_unique<FuncProcRec>();
  }

  // An equation as the compiler leaves it: warnings as the settings say.
  static EquationRec* NewEquation(const std::string& text, std::int32_t beg,
                                  std::int32_t end) {
    // The store owns the equation; a pointer kept by a test is no longer usable after
    // EquationStore.Dispose.
    EquationRec* eqn = G().EquationStore.New();
    eqn->PEqn = text;
    eqn->SelBeg = beg;
    eqn->SelEnd = end;
    // The switch is copied when the equation is made, so changing ShowWarnings later does not
    // alter equations that exist already.
    eqn->DoWarning = G().FormatInfo.ShowWarnings;
    return eqn;
  }

  // One evaluation of `eqn` (none: nullptr) that raises `text`.
  static void WarnFrom(EquationRec* eqn, const std::string& text) {
    G().WarningEqn = eqn;
    // The evaluation number is the use count after this evaluation. A line can later be recognised
    // as old when CountUse has moved past the number recorded with it.
    if (eqn != nullptr) eqn->IterationNo = ++eqn->CountUse;
    AddWarning(text);
  }

  static const std::vector<std::string>& Lines() { return G().WarningList; }

  EquationRec* a_ = nullptr;
  EquationRec* b_ = nullptr;
};

TEST_F(WarningsListTest, ProgramStartRoutesWarningsThroughTheList) {
  EXPECT_TRUE(static_cast<bool>(G().AddWarning));
  WarnFrom(a_, "check x");
  WarnFrom(a_, "check x");
  EXPECT_EQ(Lines(), std::vector<std::string>{"check x"});
  EXPECT_EQ(G().WarningCount, 1);
  EXPECT_TRUE(G().WarningsExist);
}

// One warning of a sequence: its equation ('A', 'B' or '-' for none), the
// routine being evaluated, the table run and table name, and the text.
struct Step {
  char eqn;
  // Zero means that no routine is being evaluated; likewise a run of 0 gives a line without the
  // "Run" prefix.
  std::int32_t routine;
  std::int32_t run;
  // A name that is not empty becomes part of the line, as in "T1, Run 4: low".
  const char* table;
  const char* text;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> lines;
};

TEST_F(WarningsListTest, RepeatedWarningsReplaceOrKeepEarlierLines) {
  // Outside a routine an equation keeps one line, except that runs without a table name each keep
  // their own. Inside a routine only the same text is replaced. Removal comes before the duplicate
  // check: when B changes from "high" to "low", its "high" goes first, and the new text is then
  // dropped because A already lists "low".
  const SequenceCase cases[] = {
      {"a repeat moves to the end",
       {{'A', 0, 0, "", "low"},
        {'B', 0, 0, "", "high"},
        {'A', 0, 0, "", "low"}},
       {"high", "low"}},
      {"another text of the equation replaces it",
       {{'A', 0, 0, "", "low"}, {'A', 0, 0, "", "lower"}},
       {"lower"}},
      {"inside a routine different texts stay",
       {{'A', kRoutineNo, 0, "", "low"}, {'A', kRoutineNo, 0, "", "lower"}},
       {"low", "lower"}},
      {"inside a routine a repeat moves to the end",
       {{'A', kRoutineNo, 0, "", "low"},
        {'A', kRoutineNo, 0, "", "lower"},
        {'A', kRoutineNo, 0, "", "low"}},
       {"lower", "low"}},
      {"runs without a table name keep their lines",
       {{'A', 0, 3, "", "low"}, {'A', 0, 4, "", "low"}},
       {"Run 3: low", "Run 4: low"}},
      {"a second warning of a run replaces that run's line",
       {{'A', 0, 3, "", "low"},
        {'A', 0, 4, "", "low"},
        {'A', 0, 4, "", "lower"}},
       {"Run 3: low", "Run 4: lower"}},
      {"with a table name earlier runs are replaced",
       {{'A', 0, 3, "T1", "low"}, {'A', 0, 4, "T1", "low"}},
       {"T1, Run 4: low"}},
      {"B's text listed for A removes B's line and adds nothing",
       {{'A', 0, 0, "", "low"},
        {'B', 0, 0, "", "high"},
        {'B', 0, 0, "", "low"}},
       {"low"}},
      {"an equation-less duplicate in another case is ignored",
       {{'-', 0, 0, "", "File gone"}, {'-', 0, 0, "", "FILE GONE"}},
       {"File gone"}},
      {"an equation-less warning replaces the earlier equation-less one",
       {{'-', 0, 0, "", "File gone"},
        {'A', 0, 0, "", "low"},
        {'-', 0, 0, "", "File lost"}},
       {"low", "File lost"}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWarningsList();
    for (const Step& s : c.steps) {
      // All three context values are set at each step, so nothing is left over from the step or
      // case before.
      G().EvalRoutineNo = s.routine;
      G().TableRunNo = s.run;
      G().TableRunName = s.table;
      WarnFrom(s.eqn == 'A' ? a_ : s.eqn == 'B' ? b_ : nullptr, s.text);
    }
    EXPECT_EQ(Lines(), c.lines);
    // The two lists must stay the same length, as an index into one is used for the other.
    // Replacing a line therefore has to remove its entry from both.
    EXPECT_EQ(G().WarningEqnList.size(), Lines().size());
    EXPECT_EQ(G().WarningCount, static_cast<std::int32_t>(c.lines.size()));
  }
}

TEST_F(WarningsListTest, ARepeatTakesTheFreshPositionAndIteration) {
  WarnFrom(a_, "low");
  WarnFrom(b_, "high");
  a_->SelBeg = 20;  // the text was edited and compiled again
  a_->SelEnd = 25;
  WarnFrom(a_, "low");
  ASSERT_EQ(Lines(), (std::vector<std::string>{"high", "low"}));
  // Index 1 is the repeated "low", which moved behind "high". Its record must hold the new range
  // 20 to 25, not the 1 to 6 from the first warning, or the line would lead to the wrong text.
  const auto& info = G().WarningEqnList[1];
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->theEqnHndl, a_);
  EXPECT_EQ(info->SelBeg, 20);
  EXPECT_EQ(info->SelEnd, 25);
  EXPECT_EQ(info->theIterationNo, 2);
  EXPECT_EQ(a_->CountUseWarning, 2);
}

TEST_F(WarningsListTest, The751stWarningIsTheOverflowLine) {
  // Each from an equation of its own, so that none replaces another.
  for (std::int32_t i = 1; i <= kMaxWarningLines + 5; ++i)
    WarnFrom(NewEquation("x = " + std::to_string(i), 1, 2),
             "warning " + std::to_string(i));
  ASSERT_EQ(G().WarningCount, kMaxWarningLines + 1);
  EXPECT_EQ(Lines().size(), static_cast<std::size_t>(kMaxWarningLines + 1));
  EXPECT_EQ(Lines()[kMaxWarningLines - 1], "warning 750");
  EXPECT_EQ(Lines().back(), kWarningsOverflowLine);
  // The overflow line belongs to no equation, so its record is empty, though it still takes a
  // place in the list.
  EXPECT_FALSE(G().WarningEqnList.back().has_value());
}

TEST_F(WarningsListTest, GatesKeepWarningsOut) {
  struct GateCase {
    const char* name;
    void (*set)(EquationRec& eqn);
  };
  const GateCase cases[] = {
      {"suppressed", [](EquationRec&) { G().SuppressWarnings = true; }},
      {"warnings off",
       [](EquationRec&) { G().FormatInfo.ShowWarnings = false; }},
      {"equation's warnings off", [](EquationRec& e) { e.DoWarning = false; }},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWarningsList();
    // All gates are opened again before one is closed, so that an empty list can only be due to
    // the gate of this row.
    G().SuppressWarnings = false;
    G().FormatInfo.ShowWarnings = true;
    a_->DoWarning = true;
    c.set(*a_);
    WarnFrom(a_, "low");
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(G().WarningsExist);
  }
}

TEST_F(WarningsListTest, ARunningMacroOnlyLogsTheWarning) {
  TempDir dir;
  G().MacroRunning = MacroRunKind::FromFile;
  G().MacroLogOn = true;
  G().MacroLogFile = dir.path() / "macro.log";
  WarnFrom(a_, "low");
  EXPECT_TRUE(Lines().empty());
  // The log is read while the macro still counts as running, so the warning must have reached the
  // file by the time AddWarning returns.
  std::ifstream log(G().MacroLogFile);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), "low\n");
}

// The evaluator's trace while a library routine or an external block runs
// on behalf of the user's equation A.
TEST_F(WarningsListTest, LibraryCodeWarnsForTheCallingEquation) {
  Globals& g = G();
  BlockRec* main = g.MainBlock;
  EquationRec* lib_stmt = NewEquation("f := x", 30, 36);
  struct AttributionCase {
    const char* name;
    bool from_library;  // the routine came from a library file
    bool external;      // the block runs external (library) equations
    std::int32_t routine;
    const EquationRec* listed;
  };
  BlockRec external_block;
  external_block.isExternal = true;
  const AttributionCase cases[] = {
      {"a library routine", true, false, kRoutineNo, a_},
      {"an external block", false, true, 0, a_},
      {"a routine of the user's own", false, false, kRoutineNo, lib_stmt},
  };
  for (const AttributionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWarningsList();
    // Trace entries add up, so those of the previous case must go before the two calls are
    // entered: first the user's equation A, then the statement working on its behalf.
    ClearCallTrace();
    g.FuncProcTable[kRoutineNo]->FromLibrary = c.from_library;
    g.CurrentBlock = main;
    EnterCallTrace(main, 0, 1, a_);
    BlockRec* block = c.external ? &external_block : main;
    EnterCallTrace(block, c.routine, 1, lib_stmt);
    // The current block and routine must agree with the innermost trace entry, because they decide
    // whether library code is running. Only then is the warning moved from lib_stmt to the caller
    // a_; a routine of the user's own keeps its own statement.
    g.CurrentBlock = block;
    g.EvalRoutineNo = c.routine;
    WarnFrom(lib_stmt, "out of range");
    ASSERT_EQ(g.WarningEqnList.size(), 1u);
    ASSERT_TRUE(g.WarningEqnList[0].has_value());
    EXPECT_EQ(g.WarningEqnList[0]->theEqnHndl, c.listed);
  }
  // The globals must not keep pointing at external_block, which is a local variable and ends with
  // this test. The call trace was given its address too and is cleared for the same reason.
  g.CurrentBlock = main;
  ClearCallTrace();
}

TEST_F(WarningsListTest, ALibraryWarningFollowsTheCallersWarningSwitch) {
  G().FuncProcTable[kRoutineNo]->FromLibrary = true;
  EnterCallTrace(G().MainBlock, 0, 1, a_);
  EquationRec* lib_stmt = NewEquation("f := x", 30, 36);
  EnterCallTrace(G().MainBlock, kRoutineNo, 1, lib_stmt);
  G().EvalRoutineNo = kRoutineNo;
  a_->DoWarning = false;  // $WARN OFF around the calling equation
  // The library statement has its own switch on, as NewEquation set it, so it is the caller's
  // switch that keeps this warning out.
  WarnFrom(lib_stmt, "out of range");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(WarningsListTest, OldWarningsAreGrayAndTheNoticeFollows) {
  WarnFrom(a_, "low");             // line 0: A evaluated again below
  WarnFrom(b_, "high");            // line 1: B's last evaluation warned
  WarnFrom(nullptr, "file gone");  // line 2: no equation
  EquationRec* gone = NewEquation("c = 3", 15, 20);
  WarnFrom(gone, "gone");  // line 3: its equation is freed
  ++a_->CountUse;
  G().EquationStore.Dispose(gone);
  const WarningsShading shading = GrayOldWarnings();
  EXPECT_EQ(shading.gray, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(shading.notice_line, 4);
}

TEST_F(WarningsListTest, NothingGrayWritesNoNotice) {
  WarnFrom(a_, "low");
  const WarningsShading shading = GrayOldWarnings();
  EXPECT_EQ(shading.gray, std::vector<bool>{false});
  // A value of -1 means that no notice is to be written.
  EXPECT_EQ(shading.notice_line, -1);
}

TEST_F(WarningsListTest, TheNoticeComesAfterTheOverflowLine) {
  for (std::int32_t i = 1; i <= kMaxWarningLines + 1; ++i)
    WarnFrom(NewEquation("x = 1", 1, 2), "w" + std::to_string(i));
  const WarningsShading shading = GrayOldWarnings();
  ASSERT_EQ(shading.gray.size(),
            static_cast<std::size_t>(kMaxWarningLines + 1));
  EXPECT_FALSE(shading.gray[0]);
  EXPECT_TRUE(shading.gray.back());  // the overflow line
  EXPECT_EQ(shading.notice_line, kMaxWarningLines + 1);
}

TEST_F(WarningsListTest, ARoutineLineIsGrayOnceTheRoutineRanAgain) {
  FuncProcRec& routine = *G().FuncProcTable[kRoutineNo];
  routine.EvalCount = 4;
  G().EvalRoutineNo = kRoutineNo;
  // The warning is raised by hand because WarnFrom would take the number from the equation's own
  // count. Inside a routine the line is compared with the routine's EvalCount: 4 against 4 is
  // current, 4 against 5 is old.
  G().WarningEqn = a_;
  a_->IterationNo = routine.EvalCount;
  AddWarning("low");
  EXPECT_EQ(GrayOldWarnings().gray, std::vector<bool>{false});
  ++routine.EvalCount;
  EXPECT_EQ(GrayOldWarnings().gray, std::vector<bool>{true});
}

TEST_F(WarningsListTest, ALineScrollsToItsEquationWhileItExists) {
  WarnFrom(a_, "low");
  WarnFrom(nullptr, "file gone");
  const auto target = WarningLineTarget(0);
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->start, 0);  // SelBeg 1 and SelEnd 6, 1-based
  EXPECT_EQ(target->end, 5);
  EXPECT_FALSE(WarningLineTarget(1).has_value());
  EXPECT_FALSE(WarningLineTarget(2).has_value());
  G().EquationStore.Dispose(a_);
  // The line itself is still listed, but the freed equation no longer gives it a range to scroll
  // to.
  EXPECT_FALSE(WarningLineTarget(0).has_value());
}

TEST_F(WarningsListTest, ACompileKeepsTheWarningsOfATableRun) {
  WarnFrom(a_, "low");
  // A table run's name is what protects the list. Once it is empty, the same call removes the
  // lines and sets the count back to 0.
  G().TableRunName = "Table 1";
  ClearWarningsForCompile();
  EXPECT_EQ(Lines().size(), 1u);
  G().TableRunName.clear();
  ClearWarningsForCompile();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(G().WarningCount, 0);
}

}  // namespace
}  // namespace kyv
