// MinMaxDlgModelTest.cpp - the Min/Max dialog's model opened where the
// compile pass opens it: the variables offered, the list rules, the
// method captions, the genetic controls, the checks and settings of OK,
// the log file, and the recorded statement replayed to the same optimum.
#include "analysis/MinMaxDlgModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "RecordingReporter.h"
#include "analysis/MinMaxStatement.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

// f is least at x = 3, y = -1 (f = 2); u and v form a square block.
constexpr const char* kTwoFree =
    "f = (x - 3)^2 + (y + 1)^2 + 2\n"
    "u + v = 4\nu - v = 2\n"
    "$VARINFO x GUESS=2 LOWER=0 UPPER=10\n"
    "$VARINFO y GUESS=0 LOWER=-5 UPPER=5\n";
// One degree of freedom, with an array element among the candidates.
constexpr const char* kOneFree =
    "z[1] = x^2\nf = (z[1] - 4)^2\n"
    "$VARINFO x GUESS=1 LOWER=0 UPPER=5\n";

class MinMaxDlgModelTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    MinMaxDialogMemoryInForce() = MinMaxDialogMemory{};
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // a beep we can count
  }
  void TearDown() override {
    MinMaxDialogRunner() = nullptr;
    G().MacroMemoAdd = nullptr;
    ProgramTest::TearDown();
  }

  // Runs the Min/Max calculation of `equations`; `act` works the dialog's
  // model, whose answer (true: OK accepted) decides whether it runs.
  bool Optimise(const std::string& equations,
                const std::function<bool(MinMaxDlgModel&)>& act) {
    MinMaxDialogRunner() = [&act] {
      MinMaxDlgModel model(/*table_mode=*/false);
      model.Activate();
      return act(model);
    };
    SetEquations(equations);
    Globals& g = G();
    ClearError(g);
    g.MinMaxMode = true;
    CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
    return g.CalcDone && !HasError(g) && !g.UserStop;
  }
  static std::vector<std::string> Names(
      const std::vector<MinMaxListItem>& items) {
    std::vector<std::string> names;
    for (const MinMaxListItem& item : items) names.push_back(item.Text);
    return names;
  }
  static int Row(const std::vector<MinMaxListItem>& items,
                 const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Text == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " not listed";
    return -1;
  }
  static Real Value(const std::string& name) {
    return VariableAt(*G().MainBlock, GetVarNo(name))->Value;
  }
  std::string Boxes() {
    std::string all;
    for (const auto& b : services().boxes) all += b.text + "\n";
    return all;
  }
};

TEST_F(MinMaxDlgModelTest, CandidatesLeaveOutSquareBlocksAndFollowArrayBox) {
  std::vector<std::string> two, one, one_without_arrays;
  ASSERT_FALSE(Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    two = Names(m.ObjectiveList());
    return false;
  }));
  // u and v are fixed by their block of two equations.
  EXPECT_EQ(two, (std::vector<std::string>{"f", "x", "y"}));
  ASSERT_FALSE(Optimise(kOneFree, [&](MinMaxDlgModel& m) {
    one = Names(m.IndependentList());
    m.SetShowArrays(2, false);
    one_without_arrays = Names(m.IndependentList());
    return false;
  }));
  // The objective, f, is not offered as an independent variable.
  EXPECT_EQ(one, (std::vector<std::string>{"x", "z[1]"}));
  EXPECT_EQ(one_without_arrays, (std::vector<std::string>{"x"}));
  // The choice is remembered for the next opening.
  EXPECT_FALSE(MinMaxDialogMemoryInForce().ShowArrays2);
  EXPECT_TRUE(MinMaxDialogMemoryInForce().ShowArrays1);
}

TEST_F(MinMaxDlgModelTest, IndependentListRules) {
  const std::string four = std::string(kTwoFree) + "g = x + y\n";
  ASSERT_FALSE(Optimise(four, [&](MinMaxDlgModel& m) {
    EXPECT_EQ(m.Freedom(), 2);
    EXPECT_EQ(m.SelectCaption(), "Select 2");
    m.ClickObjective(Row(m.ObjectiveList(), "f"));
    const auto& list = m.IndependentList();
    // The objective is not among the variables it is optimised in.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"g", "x", "y"}));
    m.ClickIndependent(Row(list, "x"));
    m.ClickIndependent(Row(list, "y"));
    // A third choice with two degrees of freedom drops the earlier other.
    m.ClickIndependent(Row(list, "g"));
    EXPECT_EQ(m.IndependentRows(), (std::vector<int>{0, 2}));
    m.ClickIndependent(Row(list, "y"));
    EXPECT_EQ(m.IndependentRows(), (std::vector<int>{0}));  // toggled off
    m.ClickIndependent(Row(list, "y"));
    // Making an independent variable the objective deselects it, and the
    // old objective is offered again.
    m.ClickObjective(Row(m.ObjectiveList(), "y"));
    EXPECT_EQ(Names(m.IndependentList()),
              (std::vector<std::string>{"f", "g", "x"}));
    EXPECT_EQ(m.IndependentRows(), (std::vector<int>{1}));
    EXPECT_EQ(services().beeps, 1);
    return false;
  }));
}

TEST_F(MinMaxDlgModelTest, MethodCaptionsByDegreesOfFreedom) {
  G().MinMaxSettings.SetMethod(4);
  std::vector<std::string> one, two;
  std::int32_t one_method = 0, two_method = 0;
  ASSERT_FALSE(Optimise(kOneFree, [&](MinMaxDlgModel& m) {
    one = m.MethodCaptions();
    one_method = m.Method;
    EXPECT_EQ(m.IndependentCaption(), "independent variable");
    return false;
  }));
  ASSERT_FALSE(Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    two = m.MethodCaptions();
    two_method = m.Method;
    return false;
  }));
  EXPECT_EQ(one, (std::vector<std::string>{"Golden Section search",
                                           "Quadratic Approximations", "", "",
                                           ""}));
  EXPECT_EQ(one_method, 2);
  EXPECT_EQ(two, (std::vector<std::string>{
                     "Conjugate Directions method", "Variable Metric method",
                     "Genetic method", "Nelder-Mead Simplex method",
                     "DIRECT algorithm"}));
  EXPECT_EQ(two_method, 4);
}

TEST_F(MinMaxDlgModelTest, GeneticScales) {
  struct Case {
    std::int32_t position, individuals, generations;
    double rate;
  };
  for (const Case& c : {Case{1, 2, 16, 0.0875}, Case{3, 8, 64, 0.2625},
                        Case{4, 16, 128, 0.35}, Case{8, 256, 2048, 0.7}}) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(IndividualsAt(c.position), c.individuals);
    EXPECT_EQ(GenerationsAt(c.position), c.generations);
    EXPECT_NEAR(static_cast<double>(MutationRateAt(c.position)), c.rate,
                1e-15);
    EXPECT_EQ(MutationPosition(c.rate), c.position);
  }
  struct Back {
    std::int32_t value, individuals_position, generations_position;
  };
  for (const Back& b : {Back{16, 4, 1}, Back{17, 5, 2}, Back{100, 7, 4},
                        Back{200, 8, 5}, Back{5000, 8, 8}}) {
    SCOPED_TRACE(b.value);
    EXPECT_EQ(IndividualsPosition(b.value), b.individuals_position);
    EXPECT_EQ(GenerationsPosition(b.value), b.generations_position);
  }
}

// The controls' entries that OK refuses, each leaving the dialog open on
// its edit with the error sound, and the values it stores.
TEST_F(MinMaxDlgModelTest, OkChecksEntries) {
  struct Case {
    const char* name;
    std::function<void(MinMaxDlgModel&)> enter;
    MinMaxField refused;  // None: accepted
  };
  auto genetic = [](MinMaxDlgModel& m) { m.Method = kMinMaxGenetic; };
  const std::vector<Case> cases = {
      {"300 individuals",
       [&](MinMaxDlgModel& m) {
         genetic(m);
         m.ToggleIndividuals();
         m.IndividualsText = "300";
       },
       MinMaxField::Individuals},
      {"one individual has nobody to pair with",
       [&](MinMaxDlgModel& m) {
         genetic(m);
         m.ToggleIndividuals();
         m.IndividualsText = "1";
       },
       MinMaxField::Individuals},
      {"no generations",
       [&](MinMaxDlgModel& m) {
         genetic(m);
         m.ToggleGenerations();
         m.GenerationsText = "0";
       },
       MinMaxField::Generations},
      {"negative mutation rate",
       [&](MinMaxDlgModel& m) {
         genetic(m);
         m.ToggleMutation();
         m.MutationText = "-0.1";
       },
       MinMaxField::Mutation},
      {"call limit not a number",
       [](MinMaxDlgModel& m) { m.MaxCallsText = "2x"; },
       MinMaxField::MaxCalls},
      // 0 doubled at the limit stays 0: asked for ever.
      {"call limit 0", [](MinMaxDlgModel& m) { m.MaxCallsText = "0"; },
       MinMaxField::MaxCalls},
      {"tolerance", [](MinMaxDlgModel& m) { m.ToleranceText = "tiny"; },
       MinMaxField::Tolerance},
      {"call limit past the 16-bit field",
       [](MinMaxDlgModel& m) { m.MaxCallsText = "100000"; },
       MinMaxField::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().MinMaxSettings = MinMaxSettingsRec{};
    services().beeps = 0;
    clock().AdvanceMs(2000);  // the beep comes at most once a second
    MinMaxOkOutcome outcome{};
    MinMaxField field{};
    (void)Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
      m.ClickIndependent(Row(m.IndependentList(), "x"));
      m.ClickIndependent(Row(m.IndependentList(), "y"));
      c.enter(m);
      outcome = m.Ok(nullptr);
      field = m.BadField();
      return false;
    });
    EXPECT_EQ(field, c.refused);
    EXPECT_EQ(outcome, c.refused == MinMaxField::None
                           ? MinMaxOkOutcome::Accepted
                           : MinMaxOkOutcome::BadEntry);
    EXPECT_EQ(services().beeps, c.refused == MinMaxField::None ? 0 : 1);
  }
  // The last case: the 16-bit field holds its cap, the dialog the number.
  EXPECT_EQ(G().MinMaxSettings.MaxIterations(), kMinMaxShortCallsCap);
  EXPECT_EQ(MinMaxMaxCalls(G().MinMaxSettings), 100000);
  std::string shown;
  (void)Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    shown = m.MaxCallsText;
    EXPECT_EQ(m.ToleranceText, "1.000E-04");
    return false;
  });
  EXPECT_EQ(shown, "100000");
}

TEST_F(MinMaxDlgModelTest, TypedGeneticSizesReopenAsTyped) {
  (void)Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    m.Method = kMinMaxGenetic;
    m.ClickIndependent(Row(m.IndependentList(), "x"));
    m.ClickIndependent(Row(m.IndependentList(), "y"));
    m.ToggleIndividuals();
    EXPECT_EQ(m.IndividualsText, "32");  // 2^5, the slider's value
    m.IndividualsText = "100";
    m.ToggleGenerations();
    m.GenerationsText = "200";
    m.ToggleGenerations();  // back to the slider
    EXPECT_EQ(m.GenerationsPos, 5);
    EXPECT_EQ(m.Ok(nullptr), MinMaxOkOutcome::Accepted);
    return false;
  });
  const MinMaxSettingsRec& s = G().MinMaxSettings;
  EXPECT_EQ(s.Individuals(), -100);
  EXPECT_EQ(s.Generations(), 256);
  (void)Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    EXPECT_TRUE(m.IndividualsTyped);
    EXPECT_EQ(m.IndividualsText, "100");
    EXPECT_FALSE(m.GenerationsTyped);
    EXPECT_EQ(m.GenerationsPos, 5);
    return false;
  });
}

TEST_F(MinMaxDlgModelTest, SensitivityAndLogCaptions) {
  (void)Optimise(kOneFree, [&](MinMaxDlgModel& m) {
    EXPECT_TRUE(m.SensitivityShown);
    m.SensitivityChanged("1x5");
    EXPECT_EQ(m.SensitivityText, "1");
    EXPECT_TRUE(m.ShowSensitivities);
    EXPECT_EQ(services().beeps, 1);
    const std::vector<std::pair<int, std::string>> captions = {
        {1, "Log all points"},
        {2, "Log best points"},
        {0, "Not logging (Click to change)"}};
    for (const auto& [mode, caption] : captions) {
      m.SetLogMode(mode);
      EXPECT_EQ(m.LogCaption(), caption);
    }
    return false;
  });
}

TEST_F(MinMaxDlgModelTest, TooFewIndependentsKeepTheDialogOpen) {
  MinMaxOkOutcome outcome{};
  (void)Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    m.ClickIndependent(Row(m.IndependentList(), "x"));
    outcome = m.Ok(nullptr);
    return false;
  });
  EXPECT_EQ(outcome, MinMaxOkOutcome::TooFew);
  EXPECT_NE(Boxes().find("Select 2 independent variables"), std::string::npos)
      << Boxes();
  EXPECT_FALSE(G().MinMaxMode);  // Cancel after it
}

// An infinite bound asks 240; Yes opens the bounds dialog on the
// independent variables alone, handed to it, while the main program's
// list stays as it was and no optimisation is set up yet. A guess outside finite
// bounds moves to the midpoint.
TEST_F(MinMaxDlgModelTest, BoundsAreNeeded) {
  const std::string open = "f = (x - 3)^2 + (y + 1)^2\n"
                           "$VARINFO x GUESS=20 LOWER=0 UPPER=10\n";
  services().answers = {kResultYes};
  std::vector<std::string> listed;
  MinMaxOkOutcome outcome{};
  (void)Optimise(open, [&](MinMaxDlgModel& m) {
    m.ClickIndependent(Row(m.IndependentList(), "x"));
    m.ClickIndependent(Row(m.IndependentList(), "y"));
    // A guess changed since the bounds were applied.
    VariableAt(*G().MainBlock, GetVarNo("x"))->Guess = 20;
    const BlockRec& main = *G().MainBlock;
    const std::vector<std::int32_t> alphabetical = main.AlphaVar;
    const std::int32_t alphabetical_count = main.NAlphaVar;
    outcome = m.Ok([&](const std::vector<std::int32_t>& independents) {
      EXPECT_EQ(main.AlphaVar, alphabetical);
      EXPECT_EQ(main.NAlphaVar, alphabetical_count);
      EXPECT_FALSE(G().MinMaxMode);  // set only when OK accepts
      for (const std::int32_t n : independents)
        listed.push_back(VariableAt(main, n)->Name);
      // The user gives y its bounds.
      VariableRec& y = *VariableAt(main, GetVarNo("y"));
      y.Lower = -5;
      y.Upper = 5;
    });
    EXPECT_EQ(outcome, MinMaxOkOutcome::BoundsMissing);
    EXPECT_EQ(m.Ok(nullptr), MinMaxOkOutcome::Accepted);
    return true;
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"x", "y"}));
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_NE(services().boxes[0].text.find("bounds"), std::string::npos);
  EXPECT_EQ(VariableAt(*G().MainBlock, GetVarNo("x"))->Guess, 5.0L);
  EXPECT_NEAR(static_cast<double>(Value("x")), 3.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Value("y")), -1.0, 1e-3);
}

TEST_F(MinMaxDlgModelTest, LogFileGetsItsHeader) {
  const std::string log = (temp_.path() / "run.csv").string();
  ASSERT_TRUE(Optimise(kTwoFree, [&](MinMaxDlgModel& m) {
    m.ClickIndependent(Row(m.IndependentList(), "x"));
    m.ClickIndependent(Row(m.IndependentList(), "y"));
    m.SetLogMode(1);
    m.LogFileName = log;
    EXPECT_EQ(Names(m.LogList()), std::vector<std::string>{});
    return m.Ok(nullptr) == MinMaxOkOutcome::Accepted;
  }));
  std::ifstream in(log);
  std::string header;
  ASSERT_TRUE(std::getline(in, header));
  EXPECT_EQ(header.substr(0, 1), "f");
  EXPECT_NE(header.find("Function Calls"), std::string::npos) << header;
  EXPECT_EQ(MinMaxLogMode(G().MinMaxSettings), MinMaxLogging::EveryPoint);
  EXPECT_EQ(MinMaxLogFile(G().MinMaxSettings), log);
}

TEST_F(MinMaxDlgModelTest, UnwritableLogIsToldAndSwitchedOff) {
  const std::string log = (temp_.path() / "no-such-dir" / "run.csv").string();
  ASSERT_TRUE(Optimise(kOneFree, [&](MinMaxDlgModel& m) {
    m.ClickIndependent(Row(m.IndependentList(), "x"));
    m.ClickObjective(Row(m.ObjectiveList(), "f"));
    m.SetLogMode(2);
    m.LogFileName = log;
    return m.Ok(nullptr) == MinMaxOkOutcome::Accepted;
  }));
  EXPECT_FALSE(services().boxes.empty());
  EXPECT_EQ(MinMaxLogMode(G().MinMaxSettings), MinMaxLogging::Off);
}

// The recorded statement, read back as a statement, reaches the optimum
// the dialog's run reached.
TEST_F(MinMaxDlgModelTest, RecordedStatementReplaysToTheSameOptimum) {
  struct Case {
    const char* equations;
    std::int32_t method;
    std::vector<const char*> independents;
    const char* statement;
  };
  const std::vector<Case> cases = {
      {kOneFree, 1, {"x"}, "MINIMIZE  /Method=Golden f x"},
      {kOneFree, 2, {"x"}, "MINIMIZE  /Method=Quadratic f x"},
      {kTwoFree, 4, {"x", "y"}, "MINIMIZE  /Method=NelderMead f x y"},
      {kTwoFree, 5, {"x", "y"}, "MINIMIZE  /Method=DIRECT f x y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::vector<std::string> recorded;
    G().MacroMemoAdd = [&](const std::string& line) {
      recorded.push_back(line);
    };
    G().MinMaxSettings = MinMaxSettingsRec{};
    ASSERT_TRUE(Optimise(c.equations, [&](MinMaxDlgModel& m) {
      m.ClickObjective(Row(m.ObjectiveList(), "f"));
      for (const char* name : c.independents)
        m.ClickIndependent(Row(m.IndependentList(), name));
      m.Method = c.method;
      return m.Ok(nullptr) == MinMaxOkOutcome::Accepted;
    })) << Boxes();
    ASSERT_EQ(recorded, std::vector<std::string>{c.statement});
    const Real f = Value("f");
    const Real x = Value("x");
    G().MacroMemoAdd = nullptr;
    G().MinMaxSettings = MinMaxSettingsRec{};
    SetEquations(c.equations);
    MinMaxStatement s;
    std::string problem;
    ASSERT_TRUE(ReadMinMaxStatement(recorded[0], s, problem)) << problem;
    EXPECT_EQ(s.method, c.method);
    test::RecordingReporter reporter;
    ASSERT_TRUE(RunMinMaxStatement(s, RunPolicy::Batch, &reporter));
    EXPECT_NEAR(static_cast<double>(Value("f")), static_cast<double>(f), 1e-12);
    EXPECT_NEAR(static_cast<double>(Value("x")), static_cast<double>(x), 1e-12);
  }
}

// Cancel leaves no optimisation set up and the calculation stops quietly.
TEST_F(MinMaxDlgModelTest, CancelClearsTheRequest) {
  EXPECT_FALSE(Optimise(kTwoFree, [](MinMaxDlgModel& m) {
    m.Cancel();
    return false;
  }));
  EXPECT_FALSE(G().MinMaxMode);
  EXPECT_TRUE(services().boxes.empty()) << Boxes();
}

// No dialog may be shown: the stored choice must fit the degrees of
// freedom.
TEST_F(MinMaxDlgModelTest, WithoutDialogStoredCountMustFit) {
  Globals& g = G();
  g.SkipConfirmDialogs = true;
  MinMaxDialogRunner() = [] {
    ADD_FAILURE() << "no dialog was to be shown";
    return false;
  };
  SetEquations(kTwoFree);
  g.MinMaxSettings.SetIndependentCount(1);
  g.MinMaxMode = true;
  CompileAndSolve(false, true);
  EXPECT_FALSE(g.CalcDone);
  EXPECT_NE(Boxes().find("Select 2 independent variables"), std::string::npos)
      << Boxes();
  g.SkipConfirmDialogs = false;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
