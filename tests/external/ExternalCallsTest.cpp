// ExternalCallsTest.cpp - documents that $INCLUDE external routines and
// call them: the values, one routine call for all outputs of a CALL, the
// messages, warnings and exceptions routines return, the working folder
// around calls, and the reuse of a procedure's latest outputs.
#include "solver/ExternalCalls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineFiles.h"
#include "compiler/SolveDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "external/ExternalInvoke.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Values pass through doubles, and the solver stops within its residual
// tolerance of the routine's value.
constexpr Real kDoubleTolerance = 1e-9L;

// Solves whole documents that include routine files and reads the outcome from the globals. The
// tests with a case table call SetUp again for each case, so it has to be repeatable within one
// test.
class ExternalCalls : public SolveDocumentTest {
 protected:
  void SetUp() override {
    SolveDocumentTest::SetUp();
    // Comes after the base SetUp, so nothing done there to the globals can undo it. The included
    // routine files are native libraries, which these tests need to load.
    G().NativeLibraries = NativeLibraryPolicy::Allow;
  }

  static std::string Include(const std::string& file) {
    // The newline ends the directive, so several includes can be joined and an equation can follow
    // directly.
    return "$INCLUDE " + RoutineFile(file).string() + "\n";
  }

  // GetVarNo takes a name but no block, so the main block is made current first. Its result counts
  // from 1, hence n - 1. An unknown name yields -1e30, which misses the expected values by far
  // instead of indexing out of range. ErrorNo is cleared on the way, so check for errors before
  // reading values.
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1e30L;
  }

  // The name must be given in upper case because it is compared with UCName. The result refers
  // into the live list and may not be kept across a change to it; an unknown name gives an empty
  // static record, so the reference is still valid.
  static const ExternalProcedureRec& Procedure(const std::string& upper) {
    for (const auto& p : G().External.Procedures)
      if (p.UCName == upper) return p;
    static const ExternalProcedureRec none;
    return none;
  }
};

TEST_F(ExternalCalls, FunctionValueMatchesItsCorrelation) {
  // Swamee-Jain: f = 0.25 / log10(e/3.7 + 5.74/Re^0.9)^2; at Re = 1e5 and
  // e = 1e-4 the Moody chart reads 0.0185; evaluated by hand 0.018452445.
  Solve(Include("friction.dlf") + "f = Friction(1e5, 1e-4)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  // By hand: 5.74/Re^0.9 is about 1.815e-4 and e/3.7 about 2.70e-5; the logarithm of their sum,
  // 2.085e-4, is -3.681, and 0.25/13.55 gives 0.01845.
  EXPECT_NEAR(Value("f"), 0.0184524453075664L, kDoubleTolerance);
}

TEST_F(ExternalCalls, CallWithThreeOutputsCallsTheRoutineOnce) {
  Solve(Include("counter.dlp") + "CALL Counter(3, 4 : s, p, d)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  // 3 + 4, 3 * 4 and 3 - 4 are three different values, so outputs stored in the wrong order would
  // show.
  EXPECT_NEAR(Value("s"), 7.0L, kDoubleTolerance);
  EXPECT_NEAR(Value("p"), 12.0L, kDoubleTolerance);
  EXPECT_NEAR(Value("d"), -1.0L, kDoubleTolerance);
  EXPECT_EQ(CallsCounted(Procedure("COUNTER")), 1);
}

// A second CALL is answered from the outputs held for the procedure when text and inputs both
// match; a change in either reaches the routine again. The two calls write to different variables,
// so each call has its own outputs to fill.
TEST_F(ExternalCalls, ChangingOnlyTheTextCallsAgain) {
  struct Case {
    const char* name;
    const char* calls;
    int counted;
  };
  const Case cases[] = {
      {"same text", "CALL Counter('a', 3, 4 : s1, p1, d1)\n"
                    "CALL Counter('a', 3, 4 : s2, p2, d2)\n", 1},
      {"other text", "CALL Counter('a', 3, 4 : s1, p1, d1)\n"
                     "CALL Counter('b', 3, 4 : s2, p2, d2)\n", 2},
      {"other input", "CALL Counter('a', 3, 4 : s1, p1, d1)\n"
                      "CALL Counter('a', 3, 5 : s2, p2, d2)\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts 1, 2 and 2 hold only if a case starts without the outputs and the count of the
    // case before.
    SetUp();
    Solve(Include("counter.dlp") + c.calls);
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    EXPECT_EQ(CallsCounted(Procedure("COUNTER")), c.counted);
  }
}

// Text with mode -1 is a warning and the solution stands; text with mode 0 or a positive mode
// stops with error 100 and that text. A positive mode without text gives error 324 and a message
// built from the mode and the routine's name.
TEST_F(ExternalCalls, MessagesAndModesOfTheRoutines) {
  struct Case {
    const char* name;
    const char* equations;
    int error;             // 0: solved
    const char* message;   // the error's text or the warning
  };
  const Case cases[] = {
      {"list form, text with mode -1 warns", "CALL Counter('warn', 3, 4 : s, p, d)", 0,
       "x out of range"},
      {"list form, text with mode 0 stops", "CALL Counter('fail', 3, 4 : s, p, d)",
       100, "bad input"},
      {"function, text with mode -1 warns", "f = Friction(1000, 1e-4)", 0,
       "Re below 5000"},
      {"function, text with mode 1 stops", "f = Friction('strict', 1000, 1e-4)",
       100, "Re below 5000"},
      {"array form, mode 2 with text", "CALL ArrayCheck(2, 1.5 : a, b)", 100,
       "flow too high"},
      {"array form, mode 3 without text", "CALL ArrayCheck(3, 1.5 : a, b)", 324,
       "Error 3 in external routine ArrayCheck."},
      {"array form, mode -1 warns", "CALL ArrayCheck(4, 1.5 : a, b)", 0,
       "flow near its limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(Include("counter.dlp") + Include("friction.dlf") +
          Include("multi.dll") + c.equations + "\n");
    EXPECT_EQ(ReportedError(), c.error) << G().LastErrorReport.Text;
    if (c.error != 0) {
      // The report may say more than the routine's message, so the message is searched for within
      // it; warnings below are compared whole.
      EXPECT_NE(G().LastErrorReport.Text.find(c.message), std::string::npos)
          << G().LastErrorReport.Text;
      continue;
    }
    EXPECT_TRUE(G().CalcDone);
    // A function keeps no outputs: each evaluation warns again.
    ASSERT_FALSE(G().WarningList.empty());
    for (const std::string& warning : G().WarningList)
      EXPECT_EQ(warning, c.message);
  }
}

// This is the call that warns with mode -1 in the table above. The warning must not cost the
// outputs, 10 * 1.5 and 100 * 1.5.
TEST_F(ExternalCalls, ArrayFormOutputsStandWithAWarning) {
  // ArrayCheck's outputs are 10 and 100 times its second input.
  Solve(Include("multi.dll") + "CALL ArrayCheck(4, 1.5 : a, b)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("a"), 15.0L, kDoubleTolerance);
  EXPECT_NEAR(Value("b"), 150.0L, kDoubleTolerance);
}

TEST_F(ExternalCalls, RoutineThatRaisesStopsTheCalculation) {
  struct Case {
    const char* name;
    const char* equations;
    int error;
    const char* text;  // the error's text, or the box's for error 58
  };
  // The texts are matched to the blank: the function's pieces join to four blanks before "Check",
  // while the list form has two.
  const Case cases[] = {
      {"function", "x = Boom(1)", 100,
       "An unresolvable error was encountered while trying to access Boom.  "
       "  Check to ensure that the inputs to this external routine are "
       "correct."},
      {"list form", "CALL BoomProc(1 : x)", 100,
       "An unresolvable error was encountered while trying to access "
       "BoomProc.  Check to ensure that the inputs to this external routine "
       "are correct."},
      {"array form", "CALL BoomArray(1 : x)", 0,
       "An unresolvable error was encountered while trying to access "
       "BoomArray.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Taken after SetUp, which may set the folder anew, and compared after the solve: an exception
    // must not leave the library's folder in force.
    const fs::path folder = G().WorkingFolder;
    Solve(Include("thrower.dll") + c.equations + "\n");
    EXPECT_FALSE(G().CalcDone);
    EXPECT_EQ(G().WorkingFolder, folder);
    if (c.error != 0) {
      EXPECT_EQ(ReportedError(), c.error);
      EXPECT_NE(G().LastErrorReport.Text.find(c.text), std::string::npos)
          << G().LastErrorReport.Text;
      continue;
    }
    // The array form reports through a message box and leaves no error number to test, so the
    // boxes are searched for one with exactly this text.
    bool shown = false;
    for (const auto& box : services().boxes) shown |= box.text == c.text;
    EXPECT_TRUE(shown);
  }
}

TEST_F(ExternalCalls, FortranArrayFormProcedure) {
  // Without the compiled routine there is nothing to include. GTEST_SKIP returns from the test, so
  // the lines below do not run.
  if (!KYV_HAVE_FORTRAN_ROUTINE) {
    GTEST_SKIP() << "no Fortran compiler (gfortran) when the build was set up";
  }
  // The total is 2 + 3.5 + 1 = 6.5 and the largest is 3.5. The second document passes two inputs
  // instead of three, so the routine has to go by the count it is given.
  Solve(Include("flowsum.fdl") + "CALL FlowSum(2, 3.5, 1 : total, biggest)\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("total"), 6.5L, kDoubleTolerance);
  EXPECT_NEAR(Value("biggest"), 3.5L, kDoubleTolerance);
  EXPECT_EQ(CallsCounted(Procedure("FLOWSUM")), 1);

  SetUp();
  Solve(Include("flowsum.fdl") + "CALL FlowSum(2, -3.5 : total, biggest)\n");
  EXPECT_EQ(ReportedError(), 100);
  EXPECT_NE(G().LastErrorReport.Text.find("negative flow"), std::string::npos);
}

// ---------------------------------------------------------------- folder

fs::path g_folder_in_call;
// Room for four modes; g_asks is the next free index. Both outlive a test, so a test that reads
// them resets g_asks first.
int g_modes_asked[4];
int g_asks = 0;

// Stands in for a loaded function and lets the caller's mode choose the outcome: 7 throws, 8
// returns a message, negative modes are recorded. The folder is noted first, so it is known even
// when the call throws.
double RecordFolder(char* text, int size, int* mode, const KyvValueNode*) {
  g_folder_in_call = G().WorkingFolder;
  if (*mode < 0 && g_asks < 4) g_modes_asked[g_asks++] = *mode;
  if (*mode == 7) throw std::runtime_error("raised");
  if (*mode == 8) std::snprintf(text, static_cast<std::size_t>(size), "bad");
  return 2.5;
}

TEST(ExternalWorkingFolder, IsTheLibraryFolderDuringACallAndRestoredAfter) {
  ResetGlobals();
  G().WorkingFolder = "/documents";
  ExternalFunctionRec f;
  f.Name = "F";
  f.DLLFolder = "/libraries";
  f.Entry = RecordFolder;
  struct Case {
    const char* name;
    int mode;
  };
  const Case cases[] = {{"success", 1}, {"message", 8}, {"exception", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied so that the folder recorded by the previous case cannot satisfy the check when the
    // routine was not reached.
    g_folder_in_call.clear();
    double value = 0.0;
    const ExternalCallResult r = CallExternalFunction(f, "", c.mode, {}, value);
    // The exception of mode 7 must not escape the call; it comes back as the raised flag.
    EXPECT_EQ(r.raised, c.mode == 7);
    EXPECT_EQ(g_folder_in_call, fs::path("/libraries"));
    EXPECT_EQ(G().WorkingFolder, fs::path("/documents"));
  }
}

TEST(ExternalUnits, FunctionIsAskedWithTheUnitModes) {
  ResetGlobals();
  ExternalFunctionRec f;
  f.Entry = RecordFolder;
  g_asks = 0;
  (void)AskFunctionUnits(f, {});
  // An assertion that stops the test, because with fewer than two asks the entries read below
  // would not have been written.
  ASSERT_EQ(g_asks, 2);
  EXPECT_EQ(g_modes_asked[0], KYV_MODE_INPUT_UNITS);
  EXPECT_EQ(g_modes_asked[1], KYV_MODE_OUTPUT_UNITS);
  // Pins the numbers themselves: the two checks above would follow a changed constant and still
  // pass.
  EXPECT_EQ(KYV_MODE_INPUT_UNITS, -2);
  EXPECT_EQ(KYV_MODE_OUTPUT_UNITS, -3);
}

// ---------------------------------------------------------------- reuse

TEST(ExternalReuse, LatestOutputsAnswerOnlyAnUnchangedCall) {
  // Filled by hand as if a call with text 5 and inputs 1.5 and 2.5 had left three outputs. Each
  // refusal below changes one thing against the first, accepted question.
  ExternalProcedureRec p;
  p.UCName = "HX";
  p.CachedString = 5;
  p.CachedInputs = {1.5, 2.5};
  p.CachedOutputs = {10.0, 20.0, 30.0};
  p.HasCachedOutputs = true;
  p.LastInputCount = 2;
  p.LastOutputCount = 3;
  const std::vector<double> same = {1.5, 2.5};
  const std::vector<double> other = {1.5, 2.75};
  EXPECT_TRUE(ReusesLatestOutputs(p, 5, same, 3));
  EXPECT_FALSE(ReusesLatestOutputs(p, 6, same, 3));   // text
  EXPECT_FALSE(ReusesLatestOutputs(p, 5, other, 3));  // input
  EXPECT_FALSE(ReusesLatestOutputs(p, 5, same, 2));   // output count
  p.IsFortran = true;
  // An infinite held output in a Fortran record rules out reuse, although text, inputs and counts
  // still match.
  p.CachedOutputs[1] = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(ReusesLatestOutputs(p, 5, same, 3));
  // With the finite value back the record is accepted again, so the infinity was the cause of the
  // refusal and not the Fortran flag.
  p.CachedOutputs[1] = 20.0;
  EXPECT_TRUE(ReusesLatestOutputs(p, 5, same, 3));
  // The same matching record is refused by its name alone.
  p.UCName = "CURVEFIT1D";
  EXPECT_FALSE(ReusesLatestOutputs(p, 5, same, 3));
}

}  // namespace
}  // namespace kyv
