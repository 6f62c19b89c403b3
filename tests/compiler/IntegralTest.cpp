// IntegralTest.cpp - equation-based integration end to end: INTEGRAL
// calls compiled and solved as the Solve command does, the Integral table
// they fill, INTEGRALVALUE, and the $INTEGRALAUTOSTEP and $TRACE
// directives. Expected values are analytic and stated with each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SolveDocumentFixture.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "compiler/IntegralDirectives.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "solver/Evaluator.h"
#include "solver/IntegralTerms.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// The trapezoid rule is exact for an integrand linear in t; what is left
// is rounding over a few dozen steps of Real (eps 1.1e-19).
constexpr Real kExactTrapezoid = 1e-15L;
// The automatic step keeps each step's relative trapezoid error below the
// reduce tolerance, 0.001 by default; over the whole interval the error
// of y' = -y stays well inside it.
constexpr Real kStepControl = 1e-3L;

class IntegralTest : public SolveDocumentTest {
 protected:
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    EXPECT_GT(n, 0) << name;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : kNoValue;
  }

  static const MultipleTableRec* IntegralTable() {
    const auto& list = G().TableLists[kIntegralKind];
    return list.empty() ? nullptr : list.front().get();
  }

  // Cell (row, column) of the Integral table, both 1-based.
  static Real Cell(std::int32_t row, std::int32_t column) {
    const MultipleTableRec* t = IntegralTable();
    return t->Links[static_cast<std::size_t>(column - 1)]
        ->Data[static_cast<std::size_t>(row - 1)];
  }

  static bool Warned(const std::string& part) {
    for (const std::string& w : G().WarningList)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(IntegralTest, FixedStepFillsOneRowPerStep) {
  // y(t) = integral of 2s from 0 to t = t^2: y(1) = 1, row i at t = 0.1(i-1)
  // holds t^2.
  Solve("$INTEGRALTABLE t, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("y"), 1.0L, kExactTrapezoid);
  const MultipleTableRec* table = IntegralTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->NR, 11);
  for (std::int32_t row = 1; row <= 11; ++row) {
    SCOPED_TRACE(row);
    const Real t = 0.1L * static_cast<Real>(row - 1);
    EXPECT_NEAR(Cell(row, 1), t, kExactTrapezoid);
    EXPECT_NEAR(Cell(row, 2), t * t, kExactTrapezoid);
  }
}

struct LimitCase {
  const char* name;
  const char* document;
  Real want;
  Real tolerance;
};

TEST_F(IntegralTest, IntegratesBetweenItsLimits) {
  const LimitCase cases[] = {
      // integral of 2t from 0 to 3 = 9.
      {"fixed step", "y = INTEGRAL(2*t, t, 0, 3, 0.25)", 9.0L, kExactTrapezoid},
      // Reversed limits: integral of 2t from 1 to 0 = -1.
      {"reversed, fixed step", "y = INTEGRAL(2*t, t, 1, 0, 0.1)", -1.0L,
       kExactTrapezoid},
      // A positive step over reversed limits steps down all the same.
      {"reversed, automatic step", "y = INTEGRAL(2*t, t, 2, 0)", -4.0L,
       kExactTrapezoid},
      // integral of 3t^2 from 0 to 2 = 8; trapezoids over a curved
      // integrand, checked by the step control.
      {"automatic step, curved", "y = INTEGRAL(3*t^2, t, 0, 2)", 8.0L,
       kStepControl * 8.0L},
      // Limits from variables fixed before the integration: integral of
      // 1 from 2 to 5 = 3.
      {"limits from variables", "a = 2\nb = 5\ny = INTEGRAL(1, t, a, b)", 3.0L,
       kExactTrapezoid},
      // A limit solved by an earlier block is known before the integration
      // starts: a + b = 3, a - b = -1 give b = 2; integral of 2t from 0
      // to 2 = 4.
      {"limit from an earlier block",
       "a + b = 3\na - b = -1\ny = INTEGRAL(2*t, t, 0, b, 0.1)", 4.0L,
       kExactTrapezoid},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
    EXPECT_NEAR(Value("y"), c.want, c.tolerance);
  }
}

TEST_F(IntegralTest, AutomaticStepSolvesAnOdeWithinTheStepControl) {
  // dy/dt = -y, y(0) = 1: y = exp(-t). The Integral table's rows lie at
  // the output interval 0.25, interpolated between the solver's steps.
  Solve(
      "$INTEGRALTABLE t:0.25, y\n"
      "y0 = 1\n"
      "y = y0 + INTEGRAL(-y, t, 0, 2)");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("y"), std::exp(-2.0L), kStepControl * std::exp(-2.0L));
  const MultipleTableRec* table = IntegralTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->NR, 9);
  for (std::int32_t row = 1; row <= 9; ++row) {
    SCOPED_TRACE(row);
    const Real t = 0.25L * static_cast<Real>(row - 1);
    EXPECT_NEAR(Cell(row, 1), t, kExactTrapezoid);
    EXPECT_NEAR(Cell(row, 2), std::exp(-t), kStepControl * std::exp(-t));
  }
}

TEST_F(IntegralTest, OutputIntervalIsSpreadEvenlyOverTheRange) {
  // An interval of 0.3 over 0..1 needs 5 rows (0.9 < 1); the rows are
  // spread at 0.25. y = t^2 there, interpolated linearly between the
  // solver's steps of 0.1: at 0.25 halfway between 0.04 and 0.09.
  Solve("$INTEGRALTABLE t:0.3, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  const MultipleTableRec* table = IntegralTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->NR, 5);
  const Real want_y[] = {0.0L, 0.065L, 0.25L, 0.565L, 1.0L};
  for (std::int32_t row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(Cell(row, 1), 0.25L * static_cast<Real>(row - 1),
                kExactTrapezoid);
    EXPECT_NEAR(Cell(row, 2), want_y[row - 1], kExactTrapezoid);
  }
}

TEST_F(IntegralTest, IntegralValueInterpolatesTheTableRows) {
  // Rows at t = 0.25 and 0.5 hold y = 0.0625 and 0.25; at 0.35 the line
  // between them gives 0.0625 + 0.1875 * 0.4 = 0.1375. Beyond t = 1 the
  // value at the end, 1, is taken with warning 610.
  Solve(
      "$INTEGRALTABLE t:0.25, y\n"
      "y = INTEGRAL(2*t, t, 0, 1, 0.05)\n"
      "z = INTEGRALVALUE(0.35, y)\n"
      "w = INTEGRALVALUE(1.5, y)");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("z"), 0.1375L, kExactTrapezoid);
  EXPECT_NEAR(Value("w"), 1.0L, kExactTrapezoid);
  EXPECT_TRUE(Warned("The value of variable y is not determined for t = 1.5"));
  EXPECT_FALSE(Warned("for t = 0.35"));
}

struct ErrorCase {
  const char* name;
  const char* document;
  int error;
  const char* message;  // part of the reported text
};

TEST_F(IntegralTest, ReportsMisuse) {
  const ErrorCase cases[] = {
      {"tenth call in one equation",
       "y = INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+"
       "INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+"
       "INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+INTEGRAL(1,t,0,1)+"
       "INTEGRAL(1,t,0,1)",
       kErrTooManyIntegralCalls, "at most 9 INTEGRAL calls"},
      {"variable set to a value", "t = 3\ny = INTEGRAL(1, t, 0, 1)",
       kErrIntegrationVarAssigned, "Variable t is in use"},
      {"second argument not a name", "y = INTEGRAL(1, 2*t, 0, 1)",
       kErrIntegralVariableName, "must be a variable name"},
      {"same variable, other limits",
       "y = INTEGRAL(1, t, 0, 1)\nz = INTEGRAL(2, t, 0, 2)",
       kErrIntegralLimitsDiffer, "identical limits"},
      {"table form outside table runs", "y = INTEGRAL(x, x)",
       kErrTableIntegralColumn, "pre-defined values"},
      // b is found together with y (y = b^2, b = 2 - y), so it would move
      // while t is stepped.
      {"limit solved with the integral",
       "y = INTEGRAL(2*t, t, 0, b, 0.1)\nb = 2 - y", kErrIntegralLimitsVary,
       "can not be undetermined variables"},
      // The same with two integrals over t: the limits are checked before
      // the two calls' limits are compared.
      {"limit solved with two integrals",
       "y = INTEGRAL(2*t, t, 0, b, 0.1)\nz = INTEGRAL(1, t, 0, b, 0.1)\n"
       "b = 2 - y",
       kErrIntegralLimitsVary, "can not be undetermined variables"},
      {"INTEGRALVALUE without a table",
       "y = INTEGRAL(1, t, 0, 1)\nz = INTEGRALVALUE(0.5, y)",
       kErrIntegralValueNoTable, "with an Integral Table"},
      {"INTEGRALVALUE of a variable not in the table",
       "$INTEGRALTABLE t, y\ny = INTEGRAL(1, t, 0, 1)\nq = 2\n"
       "z = INTEGRALVALUE(0.5, q)",
       kErrIntegralValueNotInTable, "Variable q is not in the Integral"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(c.document);
    EXPECT_EQ(G().LastErrorReport.Number, c.error) << G().LastErrorReport.Text;
    EXPECT_NE(G().LastErrorReport.Text.find(c.message), std::string::npos)
        << G().LastErrorReport.Text;
  }
}

struct AutoStepCase {
  const char* name;
  const char* directive;
  Real fixed;     // IntegralFixedStep afterwards
  Real max_step;  // IntegralMaxStep afterwards
  Real min_step;  // IntegralMinStep afterwards
  std::int32_t vary;
  bool richardson;
  bool syntax_box;  // message 607 is shown
};

TEST_F(IntegralTest, AutoStepDirectiveSetsTheStepSettings) {
  // Defaults: fixed -0.004, largest fraction 0.02, smallest 0.0005.
  const AutoStepCase cases[] = {
      {"fixed steps", "INTEGRALAUTOSTEP FIXED=100", 0.01L, 0.02L, 0.0005L, -1,
       false, false},
      {"largest and smallest fraction", "INTEGRALAUTOSTEP MAX=40, MIN = 1000",
       -0.004L, 0.025L, 0.001L, -1, false, false},
      {"vary makes the step automatic", "INTEGRALAUTOSTEP VARY=10", -0.004L,
       0.02L, 0.0005L, 10, false, false},
      {"unreadable fixed falls back to 250 steps", "INTEGRALAUTOSTEP FIXED=X",
       1.0L / 250.0L, 0.02L, 0.0005L, -1, false, true},
      {"unreadable largest fraction falls back to 50 steps",
       "INTEGRALAUTOSTEP MAX=0", -0.004L, 0.02L, 0.0005L, -1, false, true},
      {"key without a value changes nothing", "INTEGRALAUTOSTEP MAX 50",
       -0.004L, 0.02L, 0.0005L, -1, false, true},
      {"richardson", "INTEGRALAUTOSTEP RICHARDSON=ON", -0.004L, 0.02L, 0.0005L,
       -1, true, false},
  };
  for (const AutoStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::int32_t vary_before = G().FormatInfo.IntegralCutEveryNSteps;
    IntegralAutoStepDirective(c.directive);
    const FormatInfoRec& f = G().FormatInfo;
    EXPECT_EQ(f.IntegralFixedStep, c.fixed);
    EXPECT_EQ(f.IntegralMaxStep, c.max_step);
    EXPECT_EQ(f.IntegralMinStep, c.min_step);
    EXPECT_EQ(f.IntegralCutEveryNSteps, c.vary < 0 ? vary_before : c.vary);
    EXPECT_EQ(f.RichardsonExtrap, c.richardson);
    ASSERT_EQ(services().boxes.size(), c.syntax_box ? 1u : 0u);
    if (c.syntax_box) {
      EXPECT_EQ(services().boxes[0].text,
                "Syntax error in the $INTEGRALAUTOSTEP directive.");
    }
  }
}

TEST_F(IntegralTest, FixedDirectiveSetsTheStepOfFourArgumentCalls) {
  // FIXED=4 gives steps of 2/4 over 0..2; for a linear integrand the sum
  // is exact: integral of 2t from 0 to 2 = 4, with rows at 0, .5, 1, 1.5, 2.
  Solve(
      "$INTEGRALAUTOSTEP FIXED=4\n"
      "$INTEGRALTABLE t, y\n"
      "y = INTEGRAL(2*t, t, 0, 2)");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("y"), 4.0L, kExactTrapezoid);
  ASSERT_NE(IntegralTable(), nullptr);
  EXPECT_EQ(IntegralTable()->NR, 5);
}

TEST_F(IntegralTest, TraceKeepsTheIterationsOfItsVariables) {
  // x^2 = 2 from the guess 1: the history starts with the guess and ends
  // near the root sqrt(2) (the last iterate before the converged step,
  // within 1e-6 as Newton's quadratic convergence halves the digits
  // missing); x named twice is traced once.
  Solve("$TRACE x x /50\nx^2 = 2");
  ASSERT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  ASSERT_EQ(G().TraceCount, 1);
  const std::vector<Real>& h = G().TraceHistories[1];
  ASSERT_EQ(h.size(), 51u);
  const auto written = static_cast<std::int32_t>(h[0]) - 1;
  ASSERT_GE(written, 2);
  EXPECT_EQ(h[1], 1.0L);
  EXPECT_NEAR(h[static_cast<std::size_t>(written)], std::sqrt(2.0L), 1e-6L);
}

TEST_F(IntegralTest, TraceRefusesMoreVariablesThanItsCap) {
  std::string text = "$TRACE";
  std::string eqns;
  for (std::int32_t i = 1; i <= kMaxTracedVariables + 1; ++i) {
    text += " v" + std::to_string(i);
    eqns += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  }
  Solve(text + "\n" + eqns);
  EXPECT_EQ(G().LastErrorReport.Number, kErrTooManyTracedVariables);
  EXPECT_NE(G().LastErrorReport.Text.find("at most 255 variables.  V256"),
            std::string::npos)
      << G().LastErrorReport.Text;
}

// A history longer than the stop criteria's most iterations could never
// fill: such a length is refused before anything is allocated (150
// million asked 2.4 GB of a two-line document).
TEST_F(IntegralTest, TraceLengthHasABound) {
  struct Case {
    const char* name;
    const char* length;
    int error;
    std::size_t history;  // entries of the history, 0 when none
  };
  const Case cases[] = {
      {"the most iterations", "32760", 0, 32761},
      {"one more", "32761", kErrTraceLengthLimit, 0},
      {"the length that took 2.4 GB", "150000000", kErrTraceLengthLimit, 0},
      {"beyond a 32-bit count", "1E12", kErrTraceLengthLimit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().TraceHistories.clear();
    Solve(std::string("$TRACE x /") + c.length + "\nx^2 = 2");
    EXPECT_EQ(G().LastErrorReport.Number, c.error) << G().LastErrorReport.Text;
    if (c.error != 0) {
      EXPECT_NE(G().LastErrorReport.Text.find(
                    std::string("at most 32760 iterations of each variable; ") +
                    c.length + " were asked for"),
                std::string::npos)
          << G().LastErrorReport.Text;
      EXPECT_TRUE(G().TraceHistories.empty());
      continue;
    }
    ASSERT_EQ(G().TraceCount, 1);
    EXPECT_EQ(G().TraceHistories[1].size(), c.history);
  }
}

TEST_F(IntegralTest, TableSetUpProblemsAreShownAtOnce) {
  // A variable that is not integrated over: message 605, the calculation
  // runs without a table (integral of 2t from 0 to 1 = 1).
  Solve("$INTEGRALTABLE q, y\ny = INTEGRAL(2*t, t, 0, 1, 0.1)");
  EXPECT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("y"), 1.0L, kExactTrapezoid);
  EXPECT_EQ(IntegralTable(), nullptr);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "Q must be an integration variable in the equation-based "
            "integral. An Integral Table will not be created.");
  // An expression among the variables stops the calculation quietly.
  SetUp();
  Solve("$INTEGRALTABLE t, y+1\ny = INTEGRAL(2*t, t, 0, 1, 0.1)");
  EXPECT_FALSE(G().CalcDone);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find(
                "only variables, not algebraic expressions"),
            std::string::npos)
      << services().boxes[0].text;
}

// The Parametric table runs set x from its column; INTEGRAL(2*x, x) sums
// the trapezoids from run to run, exact for a linear integrand: run r
// gives x_r^2 - x_1^2. The runs are uneven on purpose.
class TableIntegralTest : public IntegralTest {
 protected:
  void SetUp() override {
    IntegralTest::SetUp();
    auto form = std::make_unique<TableFormRec>();
    form->TN = kParametricKind;
    form->MultipleTableID() = 1;
    TableForms()[kParametricKind] = std::move(form);
  }

  // Compiles `text` as the table runs do, and makes the Parametric table
  // whose column x holds `xs` (entered where `entered` says).
  void Prepare(const std::string& text, const std::vector<Real>& xs,
               const std::vector<bool>& entered) {
    G().EquationsText.Text = text;
    CompileEquations(false, false);
    ASSERT_EQ(G().ErrorNo, 0) << G().LastErrorReport.Text;
    G().CurrentBlock = G().MainBlock;
    x_ = GetVarNo("x");
    ASSERT_GT(x_, 0);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    table->NR = static_cast<std::int32_t>(xs.size());
    auto column = std::make_unique<TDataLink>();
    column->VarNo = x_;
    column->Data = xs;
    column->Data.push_back(kNoValue);  // the sum element
    column->TableConst = entered;
    column->TableConst.push_back(false);
    table->Links.push_back(std::move(column));
    G().TableLists[kParametricKind].push_back(std::move(table));
    G().ParametricColumnVars = {x_};
    G().TableRunFirst = 1;
    G().TableRunLast = TableRows();
  }

  static std::int32_t TableRows() {
    return G().TableLists[kParametricKind].front()->NR;
  }

  // Run `run`: x from its cell; the value of the INTEGRAL term (the
  // residual of y = INTEGRAL(...) with y = 0 is its negative).
  Real Run(std::int32_t run) {
    Globals& g = G();
    g.TableRunNo = run;
    BlockRec& main = *g.MainBlock;
    const TDataLink& column =
        *g.TableLists[kParametricKind].front()->Links.front();
    main.Variable[x_ - 1]->Value =
        column.Data[static_cast<std::size_t>(run - 1)];
    main.Variable[GetVarNo("y") - 1]->Value = 0.0L;
    return -EquationResidual(*main.FirstEqnHndl);
  }

  std::int32_t x_ = 0;
};

TEST_F(TableIntegralTest, SumsTrapezoidsFromRunToRun) {
  const std::vector<Real> xs = {1.0L, 1.5L, 2.5L, 3.0L, 4.25L};
  Prepare("y = INTEGRAL(2*x, x)", xs, std::vector<bool>(xs.size(), true));
  for (std::int32_t run = 1; run <= TableRows(); ++run) {
    SCOPED_TRACE(run);
    const Real x = xs[static_cast<std::size_t>(run - 1)];
    EXPECT_NEAR(Run(run), x * x - 1.0L, kExactTrapezoid);
    ASSERT_EQ(G().ErrorNo, 0);
    // Evaluating again within the run changes nothing.
    EXPECT_NEAR(Run(run), x * x - 1.0L, kExactTrapezoid);
    StepTableIntegrals(*G().MainBlock);
  }
}

TEST_F(TableIntegralTest, CalculatedCellOfTheVariableIsError71) {
  // Run 2 integrates 2x from 1 to 1.5: 1.25.
  Prepare("y = INTEGRAL(2*x, x)", {1.0L, 1.5L, 2.0L}, {true, true, false});
  EXPECT_NEAR(Run(1), 0.0L, kExactTrapezoid);
  StepTableIntegrals(*G().MainBlock);
  EXPECT_NEAR(Run(2), 1.25L, kExactTrapezoid);
  StepTableIntegrals(*G().MainBlock);
  (void)Run(3);
  EXPECT_EQ(G().ErrorNo, kErrTableIntegralColumn);
  EXPECT_EQ(G().MessageArgs[0], "Run 3");
}

}  // namespace
}  // namespace kyv
