// CalculationCommandsTest.cpp - the calculation commands without windows:
// the refusal while another calculation runs, the window plan of Solve,
// Check/Format's column titles, the unit questions and the unit-check mark,
// and the guess and limit resets with their questions.
#include "app/CalculationCommands.h"

#include "ProgramFixture.h"
#include "analysis/MinMaxDlgModel.h"
#include "analysis/Uncertainty.h"
#include "app/ProgramInit.h"
#include "app/UnitCheckCommands.h"
#include "compiler/CompileDriver.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/data/TableKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Action = CalcWindowAction;

class SolveCommandTest : public ProgramTest {
 protected:
  void SetText(const std::string& text) {
    SetEquations(text);
  }
};

bool Has(const CalcPlan& plan, Action a) {
  return std::find(plan.Actions.begin(), plan.Actions.end(), a) !=
         plan.Actions.end();
}

TEST_F(SolveCommandTest, RefusedWhileACalculationRuns) {
  for (const bool animation : {false, true}) {
    SCOPED_TRACE(animation ? "animation" : "calculation");
    SetText("x = 3.5\n");
    G().CalcBusy = !animation;
    G().AnimationRunning = animation;
    G().CalcDone = false;
    const CalcPlan plan = RunSolveCommand(CalcWindowsRec{});
    EXPECT_TRUE(plan.Refused);
    EXPECT_TRUE(plan.Actions.empty());
    EXPECT_EQ(G().ErrorNo, kErrUserStop);
    EXPECT_FALSE(G().CalcDone);  // nothing was calculated
    // The running calculation keeps its flag; it clears it itself.
    EXPECT_EQ(G().CalcBusy, !animation);
  }
}

// After a solution the Solution window is captioned "Solution" and shown,
// unless the Diagram window in front has inputs or outputs; after a failure
// it is captioned with the last iteration. Every path clears CalcBusy.
TEST_F(SolveCommandTest, PlanFollowsTheOutcome) {
  struct Case {
    const char* name;
    const char* text;
    bool diagram_in_front;
    bool solved;
    std::vector<Action> present;
    std::vector<Action> absent;
  };
  const Case kCases[] = {
      {"solved",
       "x + y = 10\nx - y = 4\n",
       false,
       true,
       {Action::CaptionSolution, Action::RestartUndo,
        Action::ShowSolutionOrArrays, Action::CheckShowWindow},
       {Action::CaptionLastIteration, Action::FrontDiagram}},
      {"solved, diagram in front",
       "x + y = 10\nx - y = 4\n",
       true,
       true,
       {Action::CaptionSolution, Action::FrontDiagram, Action::ActivateDiagram},
       {Action::ShowSolutionOrArrays, Action::RunAfterCalcMacro}},
      {"error",
       "x + y = 10\nx - y = 4 = 3\n",
       false,
       false,
       {Action::CaptionLastIteration, Action::CloseResultWindows},
       {Action::CaptionSolution, Action::ShowSolutionOrArrays}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    CalcWindowsRec windows;
    windows.DiagramActive = c.diagram_in_front;
    windows.DiagramShown = c.diagram_in_front;
    windows.DiagramHasInputOrOutput = c.diagram_in_front;
    windows.DiagramHasInput = c.diagram_in_front;
    const CalcPlan plan = RunSolveCommand(windows);
    EXPECT_FALSE(plan.Refused);
    EXPECT_EQ(G().CalcDone, c.solved);
    EXPECT_FALSE(G().CalcBusy);
    ASSERT_FALSE(plan.Actions.empty());
    EXPECT_EQ(plan.Actions.front(), Action::ReleaseDebug);
    EXPECT_EQ(plan.Actions.back(), Action::CheckHideWindow);
    for (const Action a : c.present)
      EXPECT_TRUE(Has(plan, a)) << static_cast<int>(a);
    for (const Action a : c.absent)
      EXPECT_FALSE(Has(plan, a)) << static_cast<int>(a);
  }
}

// The Diagram window in front with inputs stays in front: the Solution
// window is not raised and the after-calculation lines do not run, while
// they do run when the Solution window comes forward.
TEST_F(SolveCommandTest, AfterCalculationLinesFollowTheSolutionWindow) {
  for (const bool diagram : {false, true}) {
    SCOPED_TRACE(diagram ? "diagram in front" : "equations in front");
    SetText("$RUNMACROAFTER\nBEEP\n$ENDMACRO\nx = 2.5\n");
    CalcWindowsRec windows;
    windows.DiagramActive = diagram;
    windows.DiagramShown = diagram;
    windows.DiagramHasInputOrOutput = diagram;
    const CalcPlan plan = RunSolveCommand(windows);
    ASSERT_TRUE(G().CalcDone);
    ASSERT_EQ(RunMacroAfterLines(), std::vector<std::string>{"BEEP"});
    EXPECT_EQ(Has(plan, Action::FrontDiagram), diagram);
    EXPECT_EQ(Has(plan, Action::ShowSolutionOrArrays), !diagram);
    EXPECT_EQ(Has(plan, Action::RunAfterCalcMacro), !diagram);
  }
}

// Every calculation command entered while a calculation runs becomes its
// stop request and changes nothing else.
TEST_F(SolveCommandTest, EveryCommandRefusedWhileACalculationRuns) {
  struct Command {
    const char* name;
    std::function<bool()> run;  // true when it went ahead
  };
  const Command kCommands[] = {
      {"Solve", [] { return !RunSolveCommand(CalcWindowsRec{}).Refused; }},
      {"Check/Format", [] { return !RunCheckFormatCommand().Refused; }},
      {"Check Units", [] { return CheckUnitsClick(); }},
      {"Update Guesses", [] { return RunUpdateGuessesCommand(); }},
      {"Reset Guesses", [] { return RunResetGuessesCommand(); }},
      {"Reset Limits", [] { return RunResetLimitsCommand(); }},
  };
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    SetText("x = 3.5\n");
    G().CalcBusy = true;
    G().CompiledOK = false;
    EXPECT_FALSE(c.run());
    EXPECT_EQ(G().ErrorNo, kErrUserStop);
    EXPECT_FALSE(G().CompiledOK);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_TRUE(G().CalcBusy);
    G().CalcBusy = false;
  }
}

// Scripted services whose calculation summary keeps the user six seconds.
class WaitingServices : public ScriptedServices {
 public:
  static constexpr std::uint32_t kWaitMs = 6000;
  explicit WaitingServices(ManualClock& clock) : clock_(clock) {}
  void EndProgress(bool completed) override {
    clock_.AdvanceMs(kWaitMs);
    ++ends;
    ScriptedServices::EndProgress(completed);
  }
  int ends = 0;

 private:
  ManualClock& clock_;
};

std::int32_t MainVarNo(const std::string& name);

// Calculation time counts the calculation: neither the six seconds the
// Min/Max dialog is open nor the six the summary waits for the user. The
// calculations themselves take no time on the manual clock.
TEST_F(SolveCommandTest, WaitsForTheUserAreNoCalculationTime) {
  auto owned = std::make_unique<WaitingServices>(clock());
  WaitingServices& services = *owned;
  G().services = std::move(owned);
  SetText("f = (x-3)^2 + 2\n$VARINFO x LOWER=0 UPPER=10\n");
  MinMaxDialogRunner() = [this] {
    MinMaxSettingsRec& m = G().MinMaxSettings;
    m.SetVariableNo(MainVarNo("f"));
    m.SetIndependentCount(1);
    m.SetIndependent(1, MainVarNo("x"));
    m.SetMethod(kMinMaxGoldenOrConjugate);
    clock().AdvanceMs(WaitingServices::kWaitMs);
    return true;
  };
  (void)RunMinMaxCommand(CalcWindowsRec{});
  MinMaxDialogRunner() = nullptr;
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(services.ends, 1);
  EXPECT_EQ(G().CalcEndTicks, G().CalcStartTicks);

  SetText("L = 5\nW = 3\nA = L*W\n");
  (void)RunUncertaintyPropagationCommand(CalcWindowsRec{}, [] {
    UncertaintyRequest request;
    request.calculated = {MainVarNo("A")};
    for (const char* name : {"L", "W"}) {
      G().MainBlock->Variable[MainVarNo(name) - 1]->Uncertainty = 0.1L;
      request.measured.push_back({MainVarNo(name), 0});
    }
    UncertaintyDialogResult result;
    result.Ok = PropagateUncertainty(request).propagated;
    return result;
  });
  ASSERT_TRUE(G().UncertaintyResults.Shown);
  EXPECT_EQ(services.ends, 2);
  EXPECT_EQ(G().CalcEndTicks, G().CalcStartTicks);
}

// After the propagation the command works off the $EXPORT directives with
// the unperturbed values: A = L*W at 5 and 3 is 15, where the last
// perturbed solve left W = 2.95. A directive that fails is shown with its
// message and the Solution window stays away.
TEST_F(SolveCommandTest, UncertaintyCommandRunsTheDirectivesAfterIt) {
  struct Case {
    const char* directive;
    const char* clipboard;  // what the export leaves there
    std::int32_t error;     // pending afterwards, 0 none
  };
  const Case cases[] = {
      {"$EXPORT 'CLIPBOARD' L W A",
       "5.00000000E+00\t3.00000000E+00\t1.50000000E+01", 0},
      {"$EXPORT f$ L W", "", kErrNotAFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    services().clipboard.clear();
    services().boxes.clear();
    SetText(std::string("L = 5\nW = 3\nA = L*W\n") + c.directive + "\n");
    const auto dialog = [] {
      UncertaintyRequest request;
      request.calculated = {MainVarNo("A")};
      G().MainBlock->Variable[MainVarNo("W") - 1]->Uncertainty = 0.1L;
      request.measured.push_back({MainVarNo("W"), 0});
      UncertaintyDialogResult result;
      result.Ok = PropagateUncertainty(request).propagated;
      return result;
    };
    const CalcPlan plan =
        RunUncertaintyPropagationCommand(CalcWindowsRec{}, dialog);
    ASSERT_TRUE(G().UncertaintyResults.Shown);
    EXPECT_EQ(services().clipboard, c.clipboard);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(Has(plan, Action::ShowSolutionOrArrays), c.error == 0);
    EXPECT_EQ(services().boxes.size(), c.error == 0 ? 0u : 1u);
    ClearError();
  }
}

// The main-block variable called `name`; null when there is none.
VariableRec* MainVariable(const std::string& name) {
  for (const auto& v : G().MainBlock->Variable)
    if (v && v->Name == name) return v.get();
  return nullptr;
}

std::int32_t MainVarNo(const std::string& name) {
  const auto& vars = G().MainBlock->Variable;
  for (std::size_t i = 0; i < vars.size(); ++i)
    if (vars[i] && vars[i]->Name == name)
      return static_cast<std::int32_t>(i) + 1;
  return 0;
}

class CheckFormatTest : public ProgramTest {};

// A column whose variable number names no main variable is titled "??";
// the others take their variable's name, keeping the units line.
TEST_F(CheckFormatTest, RetitlesTheParametricColumns) {
  SetEquations("x = 2\ny = x + 1\n");
  Globals& g = G();
  TableForms()[kParametricKind] = std::make_unique<TableFormRec>();
  TableForms()[kParametricKind]->MultipleTableID() = 1;
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  for (const char* title : {"old\r[m]", "gone", "negative"}) {
    auto link = std::make_unique<TDataLink>();
    link->Title = title;
    table->Links.push_back(std::move(link));
  }
  g.TableLists[kParametricKind].push_back(std::move(table));
  CompileIfModified(/*UpdateResid=*/false);
  MultipleTableRec& t = *g.TableLists[kParametricKind][0];
  t.Links[0]->VarNo = MainVarNo("y");
  ASSERT_GT(t.Links[0]->VarNo, 0);
  t.Links[1]->VarNo = g.MainBlock->NVars + 1;
  t.Links[2]->VarNo = -1;
  ExternalProcedureRec proc;
  proc.CachedString = 7;
  proc.HasCachedOutputs = true;
  g.External.Procedures.push_back(std::move(proc));

  const CheckFormatPlan plan = RunCheckFormatCommand();
  EXPECT_FALSE(plan.Refused);
  EXPECT_EQ(plan.UnknownColumns, 2);
  EXPECT_EQ(t.Links[0]->Title, "y\r[m]");
  EXPECT_EQ(t.Links[1]->Title, "??");
  EXPECT_EQ(t.Links[2]->Title, "??");
  EXPECT_EQ(g.External.Procedures[0].CachedString, -1);
  EXPECT_FALSE(g.CalcBusy);
  EXPECT_FALSE(g.CalcDone);  // checked, not solved
}

class UnitCommandsTest : public ProgramTest {
 protected:
  // Equations on lines 12 and 40 (and one on line 5) behind a unit-check
  // mark; line 20 holds a comment only.
  static std::string MarkedText(const std::string& mark) {
    std::string text;
    for (int line = 1; line <= 41; ++line) {
      if (line == 5) text += "a = 3";
      if (line == 12) text += "b = 2*a";
      if (line == 20) text += "\"no equation here\"";
      if (line == 40) text += "c = a + b";
      if (line == 41) text += mark;
      text += '\n';
    }
    return text;
  }

  static EquationRec* EquationOnLine(std::int32_t line) {
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      if (e->LineNo == line) return e;
    return nullptr;
  }

  // A solved document, checked for units.
  static void Solve(const std::string& text) {
    SetEquations(text);
    G().FormatInfo.AutoCheckUnits = true;
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_TRUE(G().CalcDone);
  }
};

TEST_F(UnitCommandsTest, MarkClearsTheUnitCheckOfItsLines) {
  SetEquations(MarkedText("{$NC$ 12 20 40}"));
  CompileIfModified(/*UpdateResid=*/false);
  ASSERT_FALSE(HasError(G()));
  for (const int line : {5, 12, 40}) {
    ASSERT_NE(EquationOnLine(line), nullptr) << line;
    EXPECT_TRUE(EquationOnLine(line)->DoCheckUnits) << line;
  }
  G().DocumentSaved = false;

  EXPECT_TRUE(FixNoUnitCheckInfo());
  EXPECT_TRUE(EquationOnLine(5)->DoCheckUnits);
  EXPECT_FALSE(EquationOnLine(12)->DoCheckUnits);
  EXPECT_FALSE(EquationOnLine(40)->DoCheckUnits);
  EXPECT_EQ(G().EquationsText.Text, MarkedText(""));
  EXPECT_FALSE(G().EquationsText.Modified);
  EXPECT_TRUE(G().DocumentSaved);
  EXPECT_FALSE(FixNoUnitCheckInfo());  // the mark is gone
}

// Both unit questions are asked only of a valid solution with unit
// checking on.
TEST_F(UnitCommandsTest, QuestionsNeedACheckedSolution) {
  struct Case {
    const char* name;
    bool checking;
    bool solved;
    bool expected;
  };
  const Case kCases[] = {
      {"checked solution", true, true, true},
      {"unit checking off", false, true, false},
      {"no solution", true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Solve("a = 3\nb = 2\nc = a + b\n");
    MainVariable("a")->Units = "m";
    MainVariable("b")->Units = "s";
    MainVariable("c")->Units = "m";
    MainVariable("a")->AutoSetUnits = true;
    G().FormatInfo.AutoCheckUnits = c.checking;
    G().CalcDone = c.solved;
    std::string names;
    EXPECT_EQ(HasUnitErrors(), c.expected);
    ClearError(G());
    EXPECT_EQ(HasAutoSetUnits(names, kMessageArgCapacity), c.expected);
    EXPECT_EQ(names, c.expected ? "Check the units for: a " : "");
  }
}

TEST_F(UnitCommandsTest, AutoSetUnitsNamesFiveInAlphabeticalOrder) {
  Solve(
      "SUBPROGRAM twice(u : w)\n  w = 2*u\nEND\n"
      "CALL twice(3 : z)\n"
      "f = 6\ne = 5\nd = 4\nc = 3\nb = 2\na = 1\n");
  for (const char* name : {"b", "c", "d", "e", "f"})
    MainVariable(name)->AutoSetUnits = true;
  std::string names;
  ASSERT_TRUE(HasAutoSetUnits(names, kMessageArgCapacity));
  EXPECT_EQ(names, "Check the units for: b c d e f ");  // a sixth is not

  // A name beginning with "@" is skipped; a subprogram's variables carry
  // its name.
  MainVariable("b")->Name = "@b";
  BlockRec* sub = nullptr;
  for (const auto& block : G().BlockList)
    if (block.get() != G().MainBlock && block->Name == "twice")
      sub = block.get();
  ASSERT_NE(sub, nullptr);
  ASSERT_GT(sub->NCalls, 0);
  for (const auto& v : sub->Variable)
    if (v && v->Name == "w") v->AutoSetUnits = true;
  ASSERT_TRUE(HasAutoSetUnits(names, kMessageArgCapacity));
  EXPECT_EQ(names, "Check the units for: c d e f twice:w ");

  ASSERT_TRUE(HasAutoSetUnits(names, 25));
  EXPECT_EQ(names, "Check the units for: c d ");
}

class GuessCommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().MacroMemoAdd = [this](const std::string& line) {
      recorded_.push_back(line);
    };
  }
  std::vector<std::string> recorded_;
};

// Who asks and who records: a running macro is never asked, except that a
// macro played in the Macro window is asked before Reset Limits.
TEST_F(GuessCommandsTest, QuestionsAndRecording) {
  struct Case {
    const char* name;
    std::function<bool()> run;
    MacroRunKind macro;
    const char* question;  // expected box text, null when none
    const char* recorded;  // null when nothing is recorded
  };
  const std::string update =
      "This command will set the guess values of all variables to the most "
      "recent calculated values.  Continue?";
  const std::string reset_guesses =
      "This command will set the guess values of all variables to their "
      "default values.  Continue?";
  const std::string reset_limits =
      "This command will set the limits of all variables to their default "
      "values.  Continue?";
  const Case kCases[] = {
      {"update", RunUpdateGuessesCommand, MacroRunKind::None, update.c_str(),
       "UpdateGuesses"},
      {"update from a macro", RunUpdateGuessesCommand, MacroRunKind::InWindow,
       nullptr, "UpdateGuesses"},
      {"reset guesses", RunResetGuessesCommand, MacroRunKind::None,
       reset_guesses.c_str(), "ResetGuesses"},
      {"reset guesses from a macro", RunResetGuessesCommand,
       MacroRunKind::FromFile, nullptr, nullptr},
      {"reset guesses in the Macro window", RunResetGuessesCommand,
       MacroRunKind::InWindow, nullptr, nullptr},
      {"reset limits", RunResetLimitsCommand, MacroRunKind::None,
       reset_limits.c_str(), nullptr},
      {"reset limits in the Macro window", RunResetLimitsCommand,
       MacroRunKind::InWindow, reset_limits.c_str(), nullptr},
      {"reset limits from a macro", RunResetLimitsCommand, MacroRunKind::FromFile,
       nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetEquations("x = 2.5\n");
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_TRUE(G().CalcDone);
    VariableRec* x = MainVariable("x");
    x->Guess = 7.25L;
    x->Lower = 0.5L;
    services().boxes.clear();
    recorded_.clear();
    services().answers = {kResultYes};
    G().MacroRunning = c.macro;
    EXPECT_TRUE(c.run());
    G().MacroRunning = MacroRunKind::None;
    if (c.question == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
    } else {
      ASSERT_EQ(services().boxes.size(), 1u);
      EXPECT_EQ(services().boxes[0].text, c.question);
    }
    if (c.recorded == nullptr) {
      EXPECT_TRUE(recorded_.empty());
    } else {
      EXPECT_EQ(recorded_, std::vector<std::string>{c.recorded});
    }
  }
}

// Only Yes changes the values: Update takes x = 2.5 as its guess; the
// resets take the defaults file's values for names beginning with X.
TEST_F(GuessCommandsTest, OnlyYesChangesTheValues) {
  const DefaultVarInfoRec& defaults = G().DefaultVarInfo['X' - 'A'];
  ASSERT_NE(defaults.Guess, 2.5L);
  ASSERT_NE(defaults.Lower, 0.5L);
  for (const int answer : {kResultNo, kResultYes}) {
    SCOPED_TRACE(answer == kResultYes ? "yes" : "no");
    SetEquations("x = 2.5\n");
    (void)RunSolveCommand(CalcWindowsRec{});
    VariableRec* x = MainVariable("x");
    x->Guess = 7.25L;
    services().answers = {answer};
    EXPECT_EQ(RunUpdateGuessesCommand(), answer == kResultYes);
    EXPECT_EQ(x->Guess, answer == kResultYes ? 2.5L : 7.25L);  // Update
    x->Lower = 0.5L;
    services().answers = {answer, answer};
    EXPECT_EQ(RunResetGuessesCommand(), answer == kResultYes);
    EXPECT_EQ(x->Guess, answer == kResultYes ? defaults.Guess : 7.25L);
    EXPECT_EQ(RunResetLimitsCommand(), answer == kResultYes);
    EXPECT_EQ(x->Lower, answer == kResultYes ? defaults.Lower : 0.5L);
  }
}

}  // namespace
}  // namespace kyv
