// MinMaxDriverTest.cpp - optimisations of compiled equations through the
// MINIMIZE and MAXIMIZE statements: a closed-form optimum whose trials
// solve an equation, the degree-of-freedom limits, the refusals before
// any trial, and the sensitivities of the optimum, which a later Solve
// drops.
#include "analysis/MinMaxDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "RecordingReporter.h"
#include "TempDir.h"
#include "analysis/MinMaxLog.h"
#include "analysis/MinMaxStatement.h"
#include "core/document/VariableTable.h"
#include "core/errors/Reporter.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::RecordingReporter;

// The cylinder of unit volume with the least surface: A = 2 pi r^2 + 2/r
// is least where r^3 = 1/(2 pi), r = 0.54192607..., A = 3 (2 pi)^(1/3)
// = 5.5358104...
constexpr const char* kCylinder =
    "pi*r^2*h = 1\n"
    "A = 2*pi*r^2 + 2*pi*r*h\n"
    "$VARINFO r GUESS=1 LOWER=0.1 UPPER=2\n";
const Real kCylinderRadius = std::cbrt(1.0L / (2.0L * 3.14159265358979323846L));
const Real kCylinderArea = 3.0L * std::cbrt(2.0L * 3.14159265358979323846L);

class MinMaxDriverTest : public ProgramTest {
 protected:
  bool Run(const std::string& equations, const std::string& statement) {
    SetEquations(equations);
    MinMaxStatement s;
    std::string problem;
    EXPECT_TRUE(ReadMinMaxStatement(statement, s, problem)) << problem;
    return RunMinMaxStatement(s, RunPolicy::Batch, &reporter_);
  }
  static const VariableRec& Var(const std::string& name) {
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }
  // Every text shown, by the reporter or as a message box.
  std::string Shown() {
    std::string all;
    for (const std::string& t : reporter_.texts) all += t + "\n";
    for (const auto& b : services().boxes) all += b.text + "\n";
    return all;
  }

  RecordingReporter reporter_;
};

TEST_F(MinMaxDriverTest, CylinderOfUnitVolumeByEachMethod) {
  for (const char* method : {"GOLDEN", "QUADRATIC"}) {
    SCOPED_TRACE(method);
    ASSERT_TRUE(Run(kCylinder,
                    std::string("MINIMIZE /METHOD=") + method + " A r"))
        << Shown();
    // Golden section stops on a step below the tolerance 1e-4 in r.
    EXPECT_NEAR(static_cast<double>(Var("r").Value),
                static_cast<double>(kCylinderRadius), 1e-4);
    // A is flat at the optimum: an r off by 1e-4 changes it by ~1e-7.
    EXPECT_NEAR(static_cast<double>(Var("A").Value),
                static_cast<double>(kCylinderArea), 1e-6);
    // Every trial solved h from the volume.
    EXPECT_NEAR(static_cast<double>(Var("h").Value),
                static_cast<double>(1.0L / (3.14159265358979323846L *
                                            Var("r").Value * Var("r").Value)),
                1e-6);
    const MinMaxStateRec& m = G().MinMaxState;
    EXPECT_TRUE(m.IsResult);
    EXPECT_FALSE(m.Running);
    EXPECT_GT(m.Evaluations, 3);
  }
}

// Maximising ends with the objective's own sign.
TEST_F(MinMaxDriverTest, MaximumKeepsItsSign) {
  ASSERT_TRUE(Run("f = 10 - (x-3)^2\n$VARINFO x LOWER=0 UPPER=10",
                  "MAXIMIZE f x"))
      << Shown();
  EXPECT_NEAR(static_cast<double>(Var("f").Value), 10.0, 1e-7);
  EXPECT_NEAR(static_cast<double>(Var("x").Value), 3.0, 1e-4);
  EXPECT_EQ(G().MinMaxState.SignFactor, -1.0L);
}

// A bound given by a variable holds at every trial of several independents.
TEST_F(MinMaxDriverTest, BoundGivenByVariableHolds) {
  ASSERT_TRUE(Run("b = 4\nf = 10 - (x-6)^2 - (y-3)^2\n"
                  "$VARINFO x LOWER=0 UPPER=b\n$VARINFO y LOWER=0 UPPER=10",
                  "MAXIMIZE f x y"))
      << Shown();
  EXPECT_NEAR(static_cast<double>(Var("x").Value), 4.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Var("y").Value), 3.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Var("f").Value), 6.0, 1e-3);
}

// What refuses an optimisation before any trial is solved.
TEST_F(MinMaxDriverTest, RefusalsNameTheirCause) {
  struct Case {
    const char* name;
    std::string equations;
    const char* statement;
    const char* shown;
  };
  std::string wide = "f = x1";
  for (int i = 2; i <= 81; ++i) wide += " + x" + std::to_string(i);
  wide += "\n$VARINFO x1 LOWER=0 UPPER=1";
  const Case cases[] = {
      {"no degree of freedom", "y = 2\nf = y^2\n$VARINFO y LOWER=0 UPPER=4",
       "MINIMIZE f y",
       "The number of degrees of freedom is 0.  Optimization is not possible."
       " Show Debug information?"},
      {"81 degrees of freedom", wide, "MINIMIZE f x1",
       "The number of degrees of freedom is 81.  The maximum degrees of "
       "freedom is 80. Show Debug information?"},
      {"no degree of freedom, a routine with $COMMON",
       "FUNCTION g(a)\n$COMMON c\ng = a*c\nEND\n"
       "c = 2\ny = 3\nf = g(y)\n$VARINFO y LOWER=0 UPPER=4",
       "MINIMIZE f y",
       "The number of degrees of freedom is 0.  Optimization is not possible."
       "  Note that variables in $COMMON can not be used as optimization "
       "variables. Show Debug information?"},
      {"a name that is no variable", "f = (x-3)^2\n", "MINIMIZE f q",
       "Variable q does not exist."},
      {"a missing bound", "f = (x-3)^2\n$VARINFO x LOWER=0", "MINIMIZE f x",
       "The lower and upper bounds of each independent variable must be "
       "set.  x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reporter_.texts.clear();
    services().boxes.clear();
    services().answers.push_back(kResultNo);
    EXPECT_FALSE(Run(c.equations, c.statement));
    EXPECT_NE(Shown().find(c.shown), std::string::npos) << Shown();
    // Once: the partition after the check does not show it again.
    EXPECT_EQ(Shown().find("An error occurred."), std::string::npos)
        << Shown();
    EXPECT_EQ(G().MinMaxState.Evaluations, 0);
  }
}

// 80 free variables are allowed; the check counts a table's entered
// inputs as fixed.
TEST_F(MinMaxDriverTest, EightyDegreesOfFreedomPass) {
  std::string wide = "f = x1";
  for (int i = 2; i <= 80; ++i) wide += " + x" + std::to_string(i);
  SetEquations(wide);
  MinMaxStatement s;
  std::string problem;
  ASSERT_TRUE(ReadMinMaxStatement("MINIMIZE f x1", s, problem));
  (void)RunMinMaxStatement(s, RunPolicy::Batch, &reporter_);
  EXPECT_EQ(Shown().find("degrees of freedom"), std::string::npos) << Shown();
  services().boxes.clear();
  services().answers.push_back(kResultNo);
  ClearError(G());
  EXPECT_TRUE(CheckMinMaxFreedom(/*table_mode=*/true, 79));
  services().answers.push_back(kResultNo);
  EXPECT_FALSE(CheckMinMaxFreedom(/*table_mode=*/true, 80));
  EXPECT_NE(Shown().find("degrees of freedom is 0."), std::string::npos);
}

// From a menu command the progress display opens with the optimisation's
// caption, is drawn with the calls made while the trials run and ends
// with its summary.
TEST_F(MinMaxDriverTest, ProgressIsDrawnWhileTheTrialsRun) {
  SetEquations(kCylinder);
  MinMaxStatement s;
  std::string problem;
  ASSERT_TRUE(ReadMinMaxStatement("MINIMIZE /METHOD=GOLDEN A r", s, problem));
  EXPECT_TRUE(RunMinMaxStatement(s, RunPolicy::MenuCommand, &reporter_))
      << Shown();
  EXPECT_EQ(services().progress_caption, "Optimization Progress");
  EXPECT_EQ(services().progress_text.rfind("Call ", 0), 0u)
      << services().progress_text;
  EXPECT_GT(services().progress_fraction, 0.0);
  EXPECT_FALSE(services().progress_open);
  EXPECT_EQ(services().progress_summaries, 1);
}

// An optimum whose solution misses the residual tolerance is told by the
// information sound (the third of the user's sounds); one that meets it
// ends silently.
TEST_F(MinMaxDriverTest, InformationSoundWhenTheOptimumMissesTheTolerance) {
  struct Case {
    const char* name;
    Real resid_tol;
    int sounds;
  };
  const Case cases[] = {{"met", 1e-6L, 0}, {"missed", -1.0L, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().FormatInfo.Sounds = {0, 0, 1, 0, 0};
    G().StopCriteria.ResidTol = c.resid_tol;
    clock().AdvanceMs(5000);  // past the beep's throttle
    const int before = services().beeps;
    (void)Run(kCylinder, "MINIMIZE /METHOD=GOLDEN A r");
    EXPECT_EQ(services().beeps - before, c.sounds) << Shown();
    ClearError(G());
    G().UserStop = false;
  }
}

// Nelder-Mead ends its loop once the calls reach the limit, but a shrink
// of the simplex begun just before costs n calls: a search that went past
// its limit leaves no valid solution, one that stayed within it does.
TEST_F(MinMaxDriverTest, SolutionValidOnlyWithinTheCallLimit) {
  constexpr int kN = 10;
  std::string equations = "f = 0";
  std::string statement = "MINIMIZE /METHOD=NELDERMEAD f";
  for (int i = 1; i <= kN; ++i) {
    const std::string x = "x" + std::to_string(i);
    equations += " + (" + x + " - 1." + std::to_string(i) + ")^2";
    statement += " " + x;
  }
  equations += "\n";
  for (int i = 1; i <= kN; ++i)
    equations += "$VARINFO x" + std::to_string(i) +
                 " GUESS=4 LOWER=0 UPPER=5\n";
  int past = 0, within = 0;
  for (std::int32_t limit = 5 * kN; limit <= 5 * kN + 40; ++limit) {
    SCOPED_TRACE(limit);
    SetMinMaxMaxCalls(G().MinMaxSettings, limit);
    const bool ok = Run(equations, statement);
    const std::int32_t calls = G().MinMaxState.Evaluations;
    EXPECT_GE(calls, limit);
    EXPECT_EQ(G().CalcDone, calls <= limit) << calls;
    // The simplex stops at the limit itself: that end is no optimum, and
    // the statement fails, whether or not a shrink went past the limit.
    const bool at_limit = G().MinMaxState.CallLimitReached;
    if (calls > limit) {
      EXPECT_TRUE(at_limit) << calls;
    }
    EXPECT_EQ(ok, !at_limit) << calls << Shown();
    (calls > limit ? past : within) += 1;
    ClearError(G());
    G().UserStop = false;
  }
  // Both ends were met.
  EXPECT_GT(past, 0);
  EXPECT_GT(within, 0);
}

// Rosenbrock's valley from (-1.2, 1): the least f = 0 at (1, 1). The
// local methods need more than a new document's 400 calls; the batch declines
// the offer to double them, and the run ends at the best point so far,
// marked as stopped at the limit. The statement's own limit lets them
// reach the minimum.
TEST_F(MinMaxDriverTest, CallLimitEndIsMarkedAndCanBeRaised) {
  constexpr const char* kRosenbrock =
      "f = 100*(y - x^2)^2 + (1 - x)^2\n"
      "$VARINFO x GUESS=-1.2 LOWER=-5 UPPER=5\n"
      "$VARINFO y GUESS=1 LOWER=-5 UPPER=5\n";
  for (const char* method : {"VARIABLEMETRIC", "CONJUGATE"}) {
    SCOPED_TRACE(method);
    const std::string statement =
        std::string("MINIMIZE /METHOD=") + method + " f x y";
    // The user who is asked declines to double the limit.
    services().answers = {kResultNo};
    EXPECT_FALSE(Run(kRosenbrock, statement)) << Shown();
    EXPECT_TRUE(services().answers.empty());
    const MinMaxStateRec& m = G().MinMaxState;
    EXPECT_TRUE(m.CallLimitReached);
    EXPECT_EQ(m.Evaluations, MinMaxMaxCalls(G().MinMaxSettings));
    // The variables hold the best point, and f is its value.
    const Real x = Var("x").Value, y = Var("y").Value;
    EXPECT_EQ(x, m.BestIndependent[0]);
    EXPECT_EQ(y, m.BestIndependent[1]);
    const Real f = 100 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
    EXPECT_NEAR(static_cast<double>(Var("f").Value), static_cast<double>(f),
                1e-9 * static_cast<double>(1 + f));
    ClearError(G());
    G().UserStop = false;

    MinMaxStatement s;
    std::string problem;
    ASSERT_TRUE(ReadMinMaxStatement(statement, s, problem));
    s.max_calls = 20000;
    EXPECT_TRUE(RunMinMaxStatement(s, RunPolicy::Batch, &reporter_))
        << Shown();
    EXPECT_FALSE(G().MinMaxState.CallLimitReached);
    EXPECT_EQ(MinMaxMaxCalls(G().MinMaxSettings), 20000);
    EXPECT_NEAR(static_cast<double>(Var("x").Value), 1.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(Var("y").Value), 1.0, 2e-3);
    SetMinMaxMaxCalls(G().MinMaxSettings, 400);
  }
}

// The global methods end at a sampled point: the state tells how far
// the search went (DIRECT's rectangle, the genetic method's generations)
// for the heading line.
TEST_F(MinMaxDriverTest, GlobalMethodsTellWhatTheyReached) {
  constexpr const char* kRosenbrock =
      "f = 100*(y - x^2)^2 + (1 - x)^2\n"
      "$VARINFO x GUESS=-1.2 LOWER=-5 UPPER=5\n"
      "$VARINFO y GUESS=1 LOWER=-5 UPPER=5\n";
  ASSERT_TRUE(Run(kRosenbrock, "MINIMIZE /METHOD=DIRECT f x y")) << Shown();
  const MinMaxStateRec& m = G().MinMaxState;
  EXPECT_FALSE(m.CallLimitReached);
  ASSERT_GE(m.DirectSideLevel, 1);
  // A sampled point is the centre of a rectangle of its level or deeper:
  // (x + 5)/10 is an odd multiple of 3^-j / 2 for some j > k.
  for (const Real v : m.BestIndependent) {
    const Real t = (v + 5) / 10;
    bool centre = false;
    for (int j = m.DirectSideLevel; j <= m.DirectSideLevel + 1; ++j) {
      const Real half = 0.5L * std::pow(3.0L, -static_cast<Real>(j));
      const Real odd = t / half;
      if (std::fabs(odd - std::round(odd)) < 1e-9L &&
          static_cast<long long>(std::round(odd)) % 2 == 1)
        centre = true;
    }
    EXPECT_TRUE(centre) << static_cast<double>(v);
  }
  ASSERT_TRUE(Run(kRosenbrock, "MINIMIZE /METHOD=GENETIC f x y")) << Shown();
  EXPECT_EQ(G().MinMaxState.DirectSideLevel, -1);
  EXPECT_GT(G().MinMaxState.Generations, 0);
  EXPECT_GE(G().MinMaxState.BestGeneration, 1);
  EXPECT_LE(G().MinMaxState.BestGeneration, G().MinMaxState.Generations);
}

// (x-3)^2 + 2 on [0, 10] at its optimum x = 3: x moved by 10 % of the
// range to 2 and 4 gives f = 3 at both; 0 % gives the optimum twice.
TEST_F(MinMaxDriverTest, SensitivitiesAroundTheOptimum) {
  struct Case {
    int percent;
    Real x_lower, x_upper, f_lower, f_upper;
    double tolerance;
  };
  // x is within 1e-4 of 3, so f within 2e-4 of the exact values.
  const Case cases[] = {{10, 2, 4, 3, 3, 2e-4}, {0, 3, 3, 2, 2, 1e-4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    MinMaxSettingsRec& m = G().MinMaxSettings;
    SetMinMaxShowsSensitivities(m, true);
    SetMinMaxSensitivityPercent(m, c.percent);
    ASSERT_TRUE(Run("f = (x-3)^2 + 2\n$VARINFO x LOWER=0 UPPER=10",
                    "MINIMIZE /METHOD=GOLDEN f x"))
        << Shown();
    const SensitivityResultRec& s = G().SensitivityResult;
    ASSERT_TRUE(s.Computed);
    ASSERT_EQ(s.Rows.size(), 1u);
    const SensitivityRow& row = s.Rows[0];
    EXPECT_NEAR(static_cast<double>(row.VariableLower),
                static_cast<double>(c.x_lower), c.tolerance);
    EXPECT_NEAR(static_cast<double>(row.VariableUpper),
                static_cast<double>(c.x_upper), c.tolerance);
    EXPECT_NEAR(static_cast<double>(row.ObjectiveLower),
                static_cast<double>(c.f_lower), c.tolerance);
    EXPECT_NEAR(static_cast<double>(row.ObjectiveUpper),
                static_cast<double>(c.f_upper), c.tolerance);
    // The variables are back at the optimum.
    EXPECT_NEAR(static_cast<double>(Var("x").Value), 3.0, 1e-4);
  }
}

// A solve that fails at a varied point leaves every row not computed and
// the optimum in place: y = sqrt(x - 2.5) has no value at x = 2.
TEST_F(MinMaxDriverTest, FailedSensitivitySolveLeavesRowsUnset) {
  MinMaxSettingsRec& m = G().MinMaxSettings;
  SetMinMaxShowsSensitivities(m, true);
  SetMinMaxSensitivityPercent(m, 10);
  ASSERT_TRUE(Run("f = (x-3)^2 + 2\ny = sqrt(x - 2.5)\n"
                  "$VARINFO x LOWER=0 UPPER=10",
                  "MINIMIZE /METHOD=GOLDEN f x"))
      << Shown();
  const SensitivityResultRec& s = G().SensitivityResult;
  ASSERT_EQ(s.Rows.size(), 1u);
  EXPECT_EQ(s.Rows[0].VariableLower, kInputNotSet);
  EXPECT_EQ(s.Rows[0].ObjectiveLower, kInputNotSet);
  EXPECT_EQ(s.Rows[0].VariableUpper, kInputNotSet);
  EXPECT_EQ(s.Rows[0].ObjectiveUpper, kInputNotSet);
  EXPECT_NEAR(static_cast<double>(Var("x").Value), 3.0, 1e-4);
  EXPECT_NEAR(static_cast<double>(Var("f").Value), 2.0, 1e-7);
}

// The optimum's heading and sensitivities belong to the optimisation that
// found them: a plain Solve afterwards shows a plain solution. x = 4 gives
// f = (4-3)^2 + 2 = 3.
TEST_F(MinMaxDriverTest, PlainSolveAfterwardsIsNoOptimum) {
  MinMaxSettingsRec& m = G().MinMaxSettings;
  SetMinMaxShowsSensitivities(m, true);
  SetMinMaxSensitivityPercent(m, 10);
  ASSERT_TRUE(Run("f = (x-3)^2 + 2\n$VARINFO x LOWER=0 UPPER=10",
                  "MINIMIZE /METHOD=GOLDEN f x"))
      << Shown();
  ASSERT_TRUE(G().MinMaxState.IsResult);
  ASSERT_TRUE(G().SensitivityResult.Computed);
  SetEquations("x = 4\nf = (x-3)^2 + 2\n");
  ASSERT_TRUE(Solve(CalcRequest{}).solved);
  EXPECT_NEAR(static_cast<double>(Var("f").Value), 3.0, 1e-12);
  EXPECT_FALSE(G().MinMaxState.IsResult);
  EXPECT_FALSE(G().SensitivityResult.Computed);
}

// The log of every trial point beside the document; one that cannot be
// written is said and the optimisation goes on without it.
TEST_F(MinMaxDriverTest, LogIsWrittenOrSaidUnwritable) {
  G().WorkingFolder = temp_.path();
  MinMaxSettingsRec& m = G().MinMaxSettings;
  SetMinMaxLogMode(m, MinMaxLogging::EveryPoint);
  SetMinMaxLogFile(m, "trials.csv");
  const std::string model = "f = (x-3)^2 + 2\n$VARINFO x LOWER=0 UPPER=10";
  ASSERT_TRUE(Run(model, "MINIMIZE /METHOD=GOLDEN f x")) << Shown();
  std::ifstream in(temp_.path() / "trials.csv", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "f,x,Function Calls");
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(G().MinMaxState.Evaluations) + 1);

  SetMinMaxLogFile(m, "no folder\\trials.csv");
  reporter_.texts.clear();
  ASSERT_TRUE(Run(model, "MINIMIZE /METHOD=GOLDEN f x")) << Shown();
  EXPECT_FALSE(Shown().empty());
  EXPECT_NEAR(static_cast<double>(Var("x").Value), 3.0, 1e-4);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "no folder"));
}

// A hard link beside the document leads to a file elsewhere: the log,
// first opened or added to by a later table run, replaces the link by a
// file of its own and never writes through it.
TEST_F(MinMaxDriverTest, LogNeverWritesThroughAHardLink) {
  const TempDir outside;
  const std::filesystem::path secret = outside.path() / "secret.txt";
  const std::filesystem::path link = temp_.path() / "trials.csv";
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "Append" : "Open");
    std::filesystem::remove(link);
    { std::ofstream(secret, std::ios::binary) << "keep\n"; }
    std::error_code ec;
    std::filesystem::create_hard_link(secret, link, ec);
    if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
    MinMaxLog log;
    ASSERT_TRUE(append ? log.Append(link, MinMaxLogging::EveryPoint, {})
                       : log.Open(link, MinMaxLogging::EveryPoint,
                                  {{"f", "", {}}}, {}));
    log.WriteRun(2);
    log.Close();
    std::ifstream in(secret, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "keep\n");
    EXPECT_FALSE(std::filesystem::equivalent(secret, link));
    std::ifstream logged(link, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(logged)), {});
    // Lines of the earlier run are kept.
    EXPECT_EQ(written, append ? "keep\nRun 2\n" : "f,Function Calls\nRun 2\n");
  }
}

// The genetic method's log ends each line with the generation: 0 for the
// seeding, then g for the np + 1 calls of generation g. The generation of
// the last new best is kept in ProgressAtBest while a progress display
// shows the generations, and reset by every optimisation.
TEST_F(MinMaxDriverTest, GeneticLogAndProgressAtBest) {
  constexpr int kIndividuals = 16, kGenerations = 8;
  G().WorkingFolder = temp_.path();
  MinMaxSettingsRec& m = G().MinMaxSettings;
  m.SetIndividuals(-kIndividuals);
  m.SetGenerations(-kGenerations);
  SetMinMaxLogMode(m, MinMaxLogging::EveryPoint);
  SetMinMaxLogFile(m, "trials.csv");
  const std::string model =
      "f = (x-3)^2 + (y-1)^2 + 2\n"
      "$VARINFO x GUESS=9 LOWER=0 UPPER=10\n"
      "$VARINFO y GUESS=4 LOWER=0 UPPER=5\n";
  SetEquations(model);
  MinMaxStatement s;
  std::string problem;
  ASSERT_TRUE(
      ReadMinMaxStatement("MINIMIZE /METHOD=GENETIC f x y", s, problem));
  SetMinMaxProgressAtBest(m, 99);
  ASSERT_TRUE(RunMinMaxStatement(s, RunPolicy::MenuCommand, &reporter_))
      << Shown();
  const MinMaxStateRec& state = G().MinMaxState;
  ASSERT_EQ(state.Evaluations,
            kIndividuals + kGenerations * (kIndividuals + 1));
  EXPECT_GT(state.BestGeneration, 0);
  EXPECT_EQ(MinMaxProgressAtBest(m), state.BestGeneration);

  std::ifstream in(temp_.path() / "trials.csv", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), static_cast<std::size_t>(state.Evaluations));
  EXPECT_EQ(lines[0], "f,x,y,Function Calls,Generation");
  for (std::int32_t call = 1; call <= state.Evaluations; ++call) {
    const std::string& line = lines[static_cast<std::size_t>(call)];
    const int generation =
        call <= kIndividuals
            ? 0
            : (call - kIndividuals - 1) / (kIndividuals + 1) + 1;
    const std::string tail =
        "," + std::to_string(call) + "," + std::to_string(generation);
    ASSERT_GE(line.size(), tail.size()) << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
  }

  // A batch run, which shows no progress, and a run by another method
  // leave 0.
  SetMinMaxLogMode(m, MinMaxLogging::Off);
  G().BatchMode = kBatchSolve;
  for (const char* statement : {"MINIMIZE /METHOD=GENETIC f x y",
                                "MINIMIZE /METHOD=NELDERMEAD f x y"}) {
    SCOPED_TRACE(statement);
    SetMinMaxProgressAtBest(m, 99);
    ASSERT_TRUE(Run(model, statement)) << Shown();
    EXPECT_EQ(MinMaxProgressAtBest(m), 0);
  }
  G().BatchMode = kBatchNone;
}

TEST(MinMaxStatementReader, OptionsAndNames) {
  MinMaxStatement s;
  std::string problem;
  ASSERT_TRUE(ReadMinMaxStatement(
      "MaximizeTable /u /S /R /Method=Nelder /TABLE=Table 2 /RUNS=3..7 f, x y",
      s, problem))
      << problem;
  EXPECT_TRUE(s.maximise);
  EXPECT_TRUE(s.table);
  EXPECT_TRUE(s.update_guesses && s.stop_if_error && s.reverse);
  EXPECT_EQ(s.method, kMinMaxNelderMead);
  EXPECT_EQ(s.first_run, 3);
  EXPECT_EQ(s.last_run, 7);
  struct Case {
    const char* text;
    int method;
  };
  const Case methods[] = {{"MINIMIZE /METHOD=GOLDEN f x", 1},
                          {"MINIMIZE /METHOD=ConjugateDirections f x", 1},
                          {"MINIMIZE /METHOD=QUADRATIC f x", 2},
                          {"MINIMIZE /METHOD=VariableMetric f x", 2},
                          {"MINIMIZE /METHOD=GENETIC f x", 3},
                          {"MINIMIZE /METHOD=DIRECT f x", 5}};
  for (const Case& c : methods) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ReadMinMaxStatement(c.text, s, problem));
    EXPECT_EQ(s.method, c.method);
    EXPECT_FALSE(s.maximise);
    EXPECT_EQ(s.objective, "f");
    EXPECT_EQ(s.independents, std::vector<std::string>{"x"});
  }
  // Blanks may stand around the "=" of an option.
  for (const char* spaced :
       {"MINIMIZE /METHOD = NELDER f x y", "MINIMIZE /METHOD= NELDER f x y",
        "MINIMIZE /METHOD =NELDER f x y"}) {
    SCOPED_TRACE(spaced);
    ASSERT_TRUE(ReadMinMaxStatement(spaced, s, problem)) << problem;
    EXPECT_EQ(s.method, kMinMaxNelderMead);
    EXPECT_EQ(s.objective, "f");
    EXPECT_EQ(s.independents, (std::vector<std::string>{"x", "y"}));
  }
  for (const char* bad : {"MINIMIZE f", "MINIMIZE /METHOD=FAST f x",
                          "MINIMIZE /Q f x", "SOLVE f x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadMinMaxStatement(bad, s, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
