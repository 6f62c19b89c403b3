// MacroCalcStatementsTest.cpp - SOLVETABLE, MINIMIZE, MAXIMIZE and their
// TABLE forms, UNCERTAINTY and UNCERTAINTYTABLE, UPDATEGUESSES,
// RESETGUESSES and RESET on small documents whose answers are worked by
// hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "analysis/SolveTableDlgModel.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/MinMaxSettings.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "macros/MacroDispatch.h"
#include "platform/ScriptedServices.h"
#include "tables/NewTable.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;
using Column = std::vector<Real>;

constexpr Real E = kNoValue;  // an empty cell

class MacroCalc : public MacroTest {
 protected:
  void PlayOk(const Lines& lines) {
    const MacroOutcome out = Play(lines);
    ASSERT_EQ(out.error, 0) << out.error_text;
  }
  // A Parametric table `name` of `rows` runs over `vars`, current.
  static void MakeTable(const std::string& name, std::int32_t rows,
                        const std::vector<std::string>& vars) {
    std::vector<std::int32_t> numbers;
    for (const std::string& v : vars) {
      if (GetVarNo(*G().MainBlock, v) == 0) AddVariable(*G().MainBlock, v);
      ClearError();
      numbers.push_back(GetVarNo(*G().MainBlock, v));
    }
    G().ParametricColumnVars = numbers;
    ASSERT_TRUE(MakeParametricTable(rows, name));
  }
  // Column `c` (1-based) of the current Parametric table.
  static Column Cells(std::size_t c) {
    const MultipleTableRec* t = CurrentTableOfKind(kParametricKind);
    if (t == nullptr || c < 1 || c > t->Links.size()) return {};
    const std::vector<Real>& data = t->Links[c - 1]->Data;
    Column out;
    for (std::int32_t r = 1; r <= t->NR; ++r)
      out.push_back(static_cast<std::size_t>(r) <= data.size()
                        ? data[static_cast<std::size_t>(r - 1)]
                        : E);
    return out;
  }
  // y = x^2 + 1 at x = 1 .. rows for the runs first..last, empty cells
  // elsewhere.
  static Column Squares(std::int32_t rows, std::int32_t first,
                        std::int32_t last) {
    Column c;
    for (std::int32_t r = 1; r <= rows; ++r)
      c.push_back(r >= first && r <= last ? Real(r) * r + 1 : E);
    return c;
  }
  // Empty cells where `want` has them, the others within 1e-12.
  static void ExpectColumn(const Column& got, const Column& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
      SCOPED_TRACE(r + 1);
      if (want[r] == E) {
        EXPECT_EQ(got[r], E);
      } else {
        EXPECT_NEAR(static_cast<double>(got[r]),
                    static_cast<double>(want[r]), 1e-12);
      }
    }
  }
  static Real Uncertainty(const std::string& name) {
    const VariableRec* v = Var(name);
    return v != nullptr ? v->Uncertainty : kNotSet;
  }
};

// Table 1 holds x = 1 .. 20 and y = x^2 + 1 is solved in the runs each
// statement names.
TEST_F(MacroCalc, SolveTableSolvesTheRunsOfItsRange) {
  SetEquations("y = x^2 + 1");
  MakeTable("Table 1", 20, {"x", "y"});
  PlayOk({"ALTERVAL 'Table 1' x ROWS 1..20 FIRST 1 INC 1"});
  struct Case {
    const char* statement;
    std::int32_t first, last;
  } cases[] = {
      {"SOLVETABLE 'Table 1' Rows=3..5", 3, 5},
      {"SOLVETABLE /U 'Table 1' 1 10", 1, 10},
      {"SolveTable 'table 1' Runs=0..99", 1, 20},
      {"SOLVETABLE 'Table 1' 8..3", 3, 3},
      {"SOLVETABLE 'Table 1' 2..N", 2, 4},  // N = 4 below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({"ALTERVAL 'Table 1' y CLEAR", "N = 4", c.statement});
    ExpectColumn(Cells(2), Squares(20, c.first, c.last));
  }
  // The Solve Table dialog's recorded line.
  SolveTableOptions options;
  options.UpdateGuesses = true;
  options.Backwards = true;
  const std::string recorded = SolveTableStatement(options, "Table 1", "3", "8");
  EXPECT_EQ(recorded, "SolveTable /U /R 'Table 1' Rows=3..8");
  PlayOk({"ALTERVAL 'Table 1' y CLEAR", recorded});
  ExpectColumn(Cells(2), Squares(20, 3, 8));
  EXPECT_TRUE(G().DocumentWindows.UpdateGuessBox);
  EXPECT_TRUE(G().TableRunBackwards);
  PlayOk({"SOLVETABLE 'Table 1' Rows=3..5"});
  EXPECT_TRUE(Logged("Solving Table 'Table 1'  Runs 3..5"));
  EXPECT_FALSE(G().DocumentWindows.UpdateGuessBox);
  EXPECT_FALSE(G().TableRunBackwards);
}

// Without a range the runs end at the row count of the table current
// before the statement, within the rows of the table named.
TEST_F(MacroCalc, SolveTableWithoutARangeTakesTheRowsOfTheTableBefore) {
  SetEquations("y = x^2 + 1");
  MakeTable("Table 1", 20, {"x", "y"});
  PlayOk({"ALTERVAL 'Table 1' x ROWS 1..20 FIRST 1 INC 1"});
  MakeTable("Short", 5, {"x", "y"});
  PlayOk({"ALTERVAL 'Short' x ROWS 1..5 FIRST 1 INC 1",
          "SOLVETABLE 'Table 1'"});
  ExpectColumn(Cells(2), Squares(20, 1, 5));
  EXPECT_TRUE(Logged("Solving Table 'Table 1'  Runs 1..5"));
  PlayOk({"SOLVETABLE 'Short'"});
  ExpectColumn(Cells(2), Squares(5, 1, 5));
}

TEST_F(MacroCalc, SolveTableErrors) {
  SetEquations("y = x^2 + 1");
  MacroOutcome out = Play({"SOLVETABLE 'Table 1'"});
  EXPECT_EQ(out.error, kErrAlterValNoTable);
  MakeTable("Table 1", 3, {"x", "y"});
  out = Play({"SOLVETABLE 'Nope' 1..3"});
  EXPECT_EQ(out.error, kErrNoSuchTable);
  EXPECT_EQ(out.error_text, "Parametric table NOPE does not exist.");
  EXPECT_EQ(Cells(2), (Column{E, E, E}));
  // SOLVE never takes it, nor SOLVETABLE what SOLVE takes.
  EXPECT_EQ(MacroKeywordRow("SOLVETABLE 'Table 1'"), "SOLVETABLE");
  EXPECT_EQ(MacroKeywordRow("SOLVE"), "SOLVE");
  EXPECT_EQ(MacroKeywordRow("SOLVETABLES"), "");
  // A run that cannot be solved (x empty in run 2 leaves y free) is no
  // solved table.
  PlayOk({"ALTERVAL 'Table 1' x ROWS 1..3 FIRST 1 INC 1",
          "ALTERVAL 'Table 1' x ROWS 2..2 CLEAR"});
  out = Play({"SOLVETABLE 'Table 1' 1..3"});
  EXPECT_EQ(out.error, kErrTableRunsFailed) << out.error_text;
}

// COST = (X-1.5)^2 + 2*(Y+0.5)^2 + 3 is least, 3, at X = 1.5, Y = -0.5
// (both squares zero).
constexpr char kCost[] = "COST = (X-1.5)^2 + 2*(Y+0.5)^2 + 3";

TEST_F(MacroCalc, MinimizeFindsTheLeastCost) {
  struct Case {
    const char* statement;
    std::int32_t method;
    double near;  // of X and Y; COST within its square
  } cases[] = {
      {"MINIMIZE /METHOD = NELDER COST X Y", 4, 1e-3},
      {"minimize /u /Method=VariableMetric COST, X, Y", 2, 1e-3},
      // The Min/Max dialog's recorded lines.
      {"MINIMIZE  /Method=NelderMead COST X Y", 4, 1e-3},
      {"MINIMIZE  /Method=Conjugate COST X Y", 1, 1e-3},
      // DIRECT divides the box until its cells are small, not the step.
      {"MINIMIZE  /Method=DIRECT COST X Y", 5, 1e-2},
      {"MINIMIZE  /Method=Genetic COST X Y", 3, 5e-2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetEquations(kCost);
    PlayOk({"VARINFO X LOWER=-5 UPPER=5", "VARINFO Y LOWER=-5 UPPER=5"});
    PlayOk({c.statement});
    EXPECT_EQ(G().MinMaxSettings.Method(), c.method);
    EXPECT_NEAR(static_cast<double>(Value("X")), 1.5, c.near);
    EXPECT_NEAR(static_cast<double>(Value("Y")), -0.5, c.near);
    EXPECT_NEAR(static_cast<double>(Value("COST")), 3.0, 3 * c.near * c.near);
    EXPECT_TRUE(Logged(c.statement));
  }
}

// Rosenbrock's function (1-x)^2 + 100*(y-x^2)^2 has its one minimum 0 at
// (1, 1); the classic start is (-1.2, 1).
TEST_F(MacroCalc, MinimizeRosenbrockFromTheClassicStart) {
  SetEquations("F = (1-X)^2 + 100*(Y-X^2)^2");
  PlayOk({"VARINFO X GUESS=-1.2 LOWER=-5 UPPER=5",
          "VARINFO Y GUESS=1 LOWER=-5 UPPER=5",
          "MINIMIZE /METHOD=NELDER F X Y"});
  EXPECT_NEAR(static_cast<double>(Value("X")), 1.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Value("Y")), 1.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Value("F")), 0.0, 1e-6);
}

// EFF = T*(4-T) is greatest, 4, at T = 2; MAXIMIZE keeps the method the
// settings hold.
TEST_F(MacroCalc, MaximizeKeepsTheLastMethod) {
  SetEquations("EFF = T*(4-T)");
  PlayOk({"VARINFO T LOWER=0 UPPER=4", "MAXIMIZE /METHOD=QUADRATIC EFF T"});
  EXPECT_EQ(G().MinMaxSettings.Method(), 2);
  EXPECT_NEAR(static_cast<double>(Value("T")), 2.0, 1e-3);
  PlayOk({"VARINFO T GUESS=0.5", "MAXIMIZE EFF T"});
  EXPECT_EQ(G().MinMaxSettings.Method(), 2);
  EXPECT_NEAR(static_cast<double>(Value("T")), 2.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Value("EFF")), 4.0, 1e-6);
}

// Each run of COST = (X-A)^2 + 1 is least at X = A.
TEST_F(MacroCalc, MinimizeTableOptimisesTheRunsItNames) {
  SetEquations("COST = (X-A)^2 + 1");
  MakeTable("Table 1", 5, {"A", "X", "COST"});
  struct Case {
    const char* statement;
    std::int32_t first, last;
  } cases[] = {
      {"MINIMIZETABLE /TABLE='Table 1' /ROWS=2..4 COST X", 2, 4},
      {"MINIMIZETABLE /METHOD = GOLDEN /TABLE = 'Table 1' /RUNS = 0..9 "
       "COST X",
       1, 5},
      // The Min/Max dialog's recorded line.
      {"MINIMIZETABLE  /Method=Quadratic /U /Table='Table 1'  /Rows=3..3  "
       "COST X",
       3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({"ALTERVAL 'Table 1' A ROWS 1..5 FIRST 1 INC 1",
            "ALTERVAL 'Table 1' X CLEAR", "ALTERVAL 'Table 1' COST CLEAR",
            "VARINFO X LOWER=-10 UPPER=10", c.statement});
    Column x, cost;
    for (std::int32_t r = 1; r <= 5; ++r) {
      const bool run = r >= c.first && r <= c.last;
      x.push_back(run ? Real(r) : E);
      cost.push_back(run ? 1.0L : E);
    }
    const Column got_x = Cells(2);
    const Column got_cost = Cells(3);
    ASSERT_EQ(got_x.size(), 5u);
    for (std::size_t r = 0; r < 5; ++r) {
      SCOPED_TRACE(r + 1);
      if (x[r] == E) {
        EXPECT_EQ(got_x[r], E);
        EXPECT_EQ(got_cost[r], E);
        continue;
      }
      EXPECT_NEAR(static_cast<double>(got_x[r]), static_cast<double>(x[r]),
                  1e-3);
      EXPECT_NEAR(static_cast<double>(got_cost[r]), 1.0, 1e-6);
    }
  }
}

TEST_F(MacroCalc, MinMaxErrorsComeBeforeAnySolve) {
  SetEquations(kCost);
  struct Case {
    const char* statement;
    int error;
    const char* text;
  } cases[] = {
      {"MINIMIZE COST Q", kErrVariableMissing, "Variable Q does not exist."},
      {"MINIMIZE NONE X", kErrVariableMissing,
       "Variable NONE does not exist."},
      {"MINIMIZE /METHD=X COST X Y", kErrMacroCommandSyntax,
       "Syntax error in the MINIMIZE /METHD=X COST X Y macro command."},
      {"MINIMIZE /METHOD=FAST COST X Y", kErrMacroCommandSyntax, nullptr},
      {"MAXIMIZE COST", kErrMacroCommandSyntax, nullptr},
      {"MINIMIZETABLE COST X", kErrAlterValNoTable, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome out = Play({c.statement});
    EXPECT_EQ(out.error, c.error);
    if (c.text != nullptr) {
      EXPECT_EQ(out.error_text, c.text);
    }
  }
  // More independent variables than the optimisers take: 386.
  std::string many = "MINIMIZE F";
  std::string sum = "F = 0";
  for (int i = 1; i <= 81; ++i) {
    many += " V" + std::to_string(i);
    sum += " + V" + std::to_string(i) + "^2";
  }
  SetEquations(sum);
  EXPECT_EQ(Play({many}).error, 386);
  SetEquations(kCost);
  MakeTable("Table 1", 3, {"X"});
  const MacroOutcome out = Play({"MINIMIZETABLE /TABLE='Nope' COST Y"});
  EXPECT_EQ(out.error, kErrNoSuchTable);
  EXPECT_EQ(out.error_text, "Parametric table Nope does not exist.");
  // MINIMIZEX is no MINIMIZE.
  EXPECT_EQ(MacroKeywordRow("MINIMIZEX F X"), "");
  EXPECT_EQ(MacroKeywordRow("MAXIMIZETABLE F X"), "MINIMIZE");
}

// A search that cannot meet the conditions is no result: F = X has no
// least value without a lower bound, and X = 3 leaves nothing free.
TEST_F(MacroCalc, MinimizeWithoutAnOptimumFails) {
  SetEquations("F = Y^2\nY = 3");
  const MacroOutcome out = Play({"MINIMIZE F Y"});
  EXPECT_NE(out.error, 0);
  EXPECT_NE(out.error, kErrUserStop);
}

// Y = X1*X2 at X1 = 2 +- 0.1 and X2 = 3 +- 5 % (0.15): by the first-order
// formula U(Y) = sqrt((X2*U1)^2 + (X1*U2)^2) = sqrt(0.3^2 + 0.3^2)
// = 0.4243.
constexpr char kProduct[] = "Y = X1*X2\nX1 = 2\nX2 = 3\nU1 = 0.1";

TEST_F(MacroCalc, UncertaintyPropagatesByTheFirstOrderFormula) {
  struct Case {
    const char* statement;
    double want;
  } cases[] = {
      {"UNCERTAINTY Y, X1=A0.1, X2=R0.05", 0.4243},
      {"Uncertainty Y X1=0.1 X2=R0.05", 0.4243},
      // U1 holds the uncertainty of X1: U(Y) = X2*0.1 = 0.3.
      {"UNCERTAINTY Y, X1=U1", 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetEquations(kProduct);
    PlayOk({c.statement});
    EXPECT_NEAR(static_cast<double>(Value("Y")), 6.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(Uncertainty("Y")), c.want, 5e-5);
    EXPECT_TRUE(Logged(c.statement));
  }
}

TEST_F(MacroCalc, UncertaintyRefusesBadItemsBeforeItSolves) {
  struct Case {
    const char* statement;
    int error;
    const char* text;
    const char* equations = kProduct;
  } cases[] = {
      // X1 = 0.1 with blanks is X1 calculated (here X2 gives it), then 0.1
      // as a name.
      {"UNCERTAINTY Y, X1 = 0.1", kErrVariableMissing,
       "Variable 0.1 does not exist.", "Y = X1*X2\nX1 = X2 - 1\nX2 = 3"},
      {"UNCERTAINTY Y = 0.1", kErrVariableMissing,
       "Variable 0.1 does not exist."},
      {"UNCERTAINTY /U Y", kErrVariableMissing,
       "Variable /U does not exist."},
      {"UNCERTAINTY Q, X1=A0.1", kErrVariableMissing,
       "Variable Q does not exist."},
      // X1 is fixed by its equation, Y calculated.
      {"UNCERTAINTY X1", kErrNotUncertaintyChoice,
       "Variable X1 can not be specified as a measured uncertainty "
       "variable."},
      {"UNCERTAINTY Y, X1=A0.1X", kErrUncertaintyItemRefused,
       "Attempt to set X1 to A0.1X in the Uncertainty Macro command "
       "failed."},
      {"UNCERTAINTY Y, X1=RQQ", kErrUncertaintyItemRefused, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetEquations(c.equations);
    const MacroOutcome out = Play({c.statement});
    EXPECT_EQ(out.error, c.error);
    if (c.text != nullptr) {
      EXPECT_EQ(out.error_text, c.text);
    }
    EXPECT_FALSE(G().UncertaintyMode);
  }
}

// Equations that do not determine their variables are refused as Solve
// refuses them.
TEST_F(MacroCalc, UncertaintyOnTooFewEquationsFails) {
  SetEquations("Y = X1*X2\nX1 = 2");
  const MacroOutcome out = Play({"UNCERTAINTY Y, X1=A0.1"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_NE(out.error_text.find("underspecified"), std::string::npos)
      << out.error_text;
}

// Each run of Y = X1*X2 with X2 = 3 and X1 = 1, 2, 3 +- 0.1 has
// U(Y) = 3*0.1 = 0.3.
TEST_F(MacroCalc, UncertaintyTableRunsItsRows) {
  SetEquations("Y = X1*X2\nX2 = 3");
  MakeTable("Table 1", 4, {"X1", "Y"});
  for (const char* statement :
       {"UNCERTAINTYTABLE 'Table 1' 1..3 Y, X1=A0.1",
        // The command's recorded line.
        "UNCERTAINTYTABLE /U 'Table 1'  Rows=1..3 Y, X1=A0.1"}) {
    SCOPED_TRACE(statement);
    PlayOk({"ALTERVAL 'Table 1' X1 ROWS 1..4 FIRST 1 INC 1",
            "ALTERVAL 'Table 1' Y CLEAR", statement});
    const Column y = Cells(2);
    ASSERT_EQ(y.size(), 4u);
    for (std::size_t r = 0; r < 3; ++r)
      EXPECT_NEAR(static_cast<double>(y[r]), 3.0 * (r + 1), 1e-9);
    EXPECT_EQ(y[3], E);
    const std::vector<Real>& u =
        CurrentTableOfKind(kParametricKind)->Links[1]->UncertData;
    ASSERT_GE(u.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r)
      EXPECT_NEAR(static_cast<double>(u[r]), 0.3, 5e-5);
  }
  // U holds each run's uncertainty of X1: U(Y) = 3*U.
  MakeTable("With U", 3, {"X1", "U", "Y"});
  PlayOk({"ALTERVAL 'With U' X1 ROWS 1..3 FIRST 1 INC 1",
          "ALTERVAL 'With U' U ROWS 1..3 FIRST 0.1 INC 0.1",
          "UNCERTAINTYTABLE 'With U' 1..3 Y X1=U"});
  const std::vector<Real>& u =
      CurrentTableOfKind(kParametricKind)->Links[2]->UncertData;
  ASSERT_GE(u.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r)
    EXPECT_NEAR(static_cast<double>(u[r]), 0.3 * (r + 1), 5e-5);
  EXPECT_EQ(Play({"UNCERTAINTYTABLE 'Nope' 1..3 Y, X1=A0.1"}).error,
            kErrAlterValNoTable);
}

TEST_F(MacroCalc, GuessStatements) {
  SetEquations("Y = X + 1\nX = 2");
  PlayOk({"SOLVE", "UPDATEGUESSES"});
  EXPECT_EQ(Var("Y")->Guess, 3.0L);
  EXPECT_EQ(Var("X")->Guess, 2.0L);
  EXPECT_TRUE(Logged("Updating guess values"));

  // A running macro is never asked.
  PlayOk({"RESETGUESSES"});
  EXPECT_EQ(Var("Y")->Guess, 1.0L);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Logged("Reseting guess values"));

  // A statement another program sends outside a run asks first.
  struct Case {
    int answer;
    Real guess;
  } asked[] = {{kResultNo, 3.0L}, {kResultYes, 1.0L}};
  for (const Case& c : asked) {
    SCOPED_TRACE(c.answer);
    PlayOk({"UPDATEGUESSES"});
    services().answers.push_back(c.answer);
    ClearError();
    ExecuteMacroLine("RESETGUESSES", /*log=*/false);
    EXPECT_EQ(Var("Y")->Guess, c.guess);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("guess values"), std::string::npos) << boxes[0];
  }

  // Nothing changes during a calculation.
  PlayOk({"UPDATEGUESSES"});
  G().CalcBusy = true;
  for (const char* statement : {"RESETGUESSES", "UPDATEGUESSES"}) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(Play({statement}).error, kErrUserStop);
  }
  G().CalcBusy = false;
  EXPECT_EQ(Var("Y")->Guess, 3.0L);
}

TEST_F(MacroCalc, ResetReleasesVariablesFromTheMacro) {
  PlayOk({"X = 1", "Y = 2", "Z = 3", "RESET X Y Q"});
  EXPECT_FALSE(Assigned("X"));
  EXPECT_FALSE(Assigned("Y"));
  EXPECT_TRUE(Assigned("Z"));
  EXPECT_EQ(G().MacroVarList,
            std::vector<std::int32_t>{GetVarNo(*G().MainBlock, "Z")});
  EXPECT_TRUE(Logged("Reseting guess values"));
  PlayOk({"RESET Q"});
  EXPECT_TRUE(Assigned("Z"));

  struct Case {
    const char* a;
    bool assigned;
  } cases[] = {{"A = 2", false}, {"A = 0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    PlayOk({"X = 1", c.a, "IF A>1 THEN RESET X"});
    EXPECT_EQ(Assigned("X"), c.assigned);
  }
  EXPECT_EQ(MacroKeywordRow("RESETX"), "");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
