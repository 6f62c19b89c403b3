// UncertaintyTableTest.cpp - propagation run by run of a Parametric
// table: each run's uncertainties in the columns, an uncertainty taken
// from another column, the runs that fail on a bound or a missing
// uncertainty, and runs that equal single propagations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SolveTableFixture.h"
#include "RecordingReporter.h"
#include "analysis/Uncertainty.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::RecordingReporter;

constexpr Real kTolerance = 1e-6L;

class UncertaintyTableTest : public SolveTableTest {
 protected:
  // Table mode for `calculated` from `measured` (name, uncertainty, the
  // variable giving it), then the runs.
  SolveTableOutcome RunTable(
      const std::vector<std::string>& calculated,
      const std::vector<std::tuple<std::string, Real, std::string>>& measured) {
    UncertaintyRequest request;
    request.reporter = &reporter_;
    for (const std::string& name : calculated)
      request.calculated.push_back(GetVarNo(name));
    for (const auto& [name, u, by] : measured) {
      Var(name).Uncertainty = u;
      Var(name).RelativeUC = false;
      MeasuredChoice choice;
      choice.var_no = GetVarNo(name);
      if (!by.empty()) {
        if (GetVarNo(by) == 0) AddVariable(by);
        choice.uncertainty_var_no = GetVarNo(by);
      }
      request.measured.push_back(choice);
    }
    EXPECT_TRUE(PrepareUncertaintyTable(request));
    SolveTableRequest table;
    table.reporter = &reporter_;
    return DoSolveTable(table);
  }

  static Real Uncert(const TableFormRec& form, std::int32_t col,
                     std::int32_t run) {
    const TDataLink& link =
        *CurrentTableOf(form)->Links[static_cast<std::size_t>(col - 1)];
    const auto row = static_cast<std::size_t>(run - 1);
    return row < link.UncertData.size() ? link.UncertData[row] : -1.0L;
  }

  RecordingReporter reporter_;
};

// y = x^2 at x = 1, 2, 3 +- 0.2: each run's y carries 0.4 x, the measured
// column its own 0.2; an uncertainty from a column (u) is taken per run.
TEST_F(UncertaintyTableTest, EachRunsUncertaintiesLandInTheColumns) {
  {
    TableFormRec& form = MakeTable("y = x^2\n", {"x", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.2L, ""}});
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.solved, 3);
    for (std::int32_t run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      EXPECT_NEAR(Cell(form, 2, run), run * run, kTolerance * 9);
      EXPECT_NEAR(Uncert(form, 2, run), 0.4L * run, kTolerance);
      EXPECT_NEAR(Uncert(form, 1, run), 0.2L, kTolerance);
    }
    EXPECT_TRUE(form.ShowUncertainty);
  }
  {
    TableFormRec& form = MakeTable("y = x^2\n", {"x", "u", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    EnterColumn(form, 2, {0.1L, 0.2L, 0.3L});
    const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.0L, "u"}});
    EXPECT_EQ(outcome.solved, 3);
    for (std::int32_t run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      EXPECT_NEAR(Uncert(form, 3, run), 2.0L * run * 0.1L * run, kTolerance);
      EXPECT_NEAR(Uncert(form, 1, run), 0.1L * run, kTolerance);
    }
  }
}

// Three runs of an uncertainty table give what three single propagations
// of the same inputs give, also for a measured variable that an equation
// fixes, and leave each run's values unperturbed.
TEST_F(UncertaintyTableTest, RunsEqualSinglePropagations) {
  const char* equations = "x = 3\ny = c*x^2 + c\n";
  std::vector<Real> single;
  for (const int c : {1, 2, 3}) {
    SetEquations(std::string(equations) + "c = " + std::to_string(c) + "\n");
    ASSERT_TRUE(CompileForUncertainty(&reporter_));
    Var("x").Uncertainty = 0.2L;
    UncertaintyRequest request;
    request.reporter = &reporter_;
    request.calculated = {GetVarNo("y")};
    request.measured = {MeasuredChoice{GetVarNo("x"), 0}};
    ASSERT_TRUE(PropagateUncertainty(request).propagated);
    single.push_back(Var("y").Uncertainty);
  }
  TableFormRec& form = MakeTable(equations, {"c", "y", "x"}, 3);
  EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
  const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.2L, ""}});
  EXPECT_EQ(outcome.solved, 3);
  for (std::int32_t run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    // dy/dx = 6c, so 1.2 c.
    EXPECT_NEAR(single[static_cast<std::size_t>(run - 1)], 1.2L * run,
                kTolerance * run);
    EXPECT_NEAR(Uncert(form, 2, run), single[static_cast<std::size_t>(run - 1)],
                kTolerance * run);
    EXPECT_NEAR(Cell(form, 2, run), 10.0L * run, kTolerance * 30);
    EXPECT_NEAR(Cell(form, 3, run), 3.0L, kTolerance);
  }
  EXPECT_NEAR(Var("x").Value, 3.0L, kTolerance);
}

// What each run's equations read of the propagation is its own: the
// derivative of y = x^2 is 2x; an INTEGRAL(f, x) with f = x along the
// table takes, at a perturbed x, the rectangle from the last run at the
// present integrand, (x - x') f(x), so its derivative is 2x - x' (3 and 4
// in runs 2 and 3, 0 in the first run where it is 0), while its values
// stay the trapezoid sums 0, 1.5, 4.
TEST_F(UncertaintyTableTest, RunsReadTheirOwnResults) {
  struct Case {
    const char* name;
    const char* equations;
    std::vector<std::string> columns;  // x first
    std::vector<std::string> calculated;
    std::int32_t column;  // checked
    std::vector<Real> values;
    std::vector<Real> uncertainties;  // kNoValue: none stored
  };
  const Case cases[] = {
      {"partial derivative", "y = x^2\nd = UNCERT.PARDIF(y, x)\n",
       {"x", "y", "d"}, {"y"}, 3, {2.0L, 4.0L, 6.0L},
       {kNoValue, kNoValue, kNoValue}},
      {"integral", "f = x\nI = INTEGRAL(f, x)\n", {"x", "f", "I"},
       {"I", "f"}, 3, {0.0L, 1.5L, 4.0L}, {0.0L, 0.6L, 0.8L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable(c.equations, c.columns, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    const SolveTableOutcome outcome = RunTable(c.calculated, {{"x", 0.2L, ""}});
    EXPECT_EQ(outcome.solved, 3) << outcome.failed_runs;
    for (std::int32_t run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      const auto i = static_cast<std::size_t>(run - 1);
      EXPECT_NEAR(Cell(form, c.column, run), c.values[i], kTolerance * 10);
      if (c.uncertainties[i] != kNoValue) {
        EXPECT_NEAR(Uncert(form, c.column, run), c.uncertainties[i],
                    kTolerance);
      }
    }
    reporter_.texts.clear();
  }
}

// A band that crosses a bound fails only its run (579); an uncertainty
// variable with no value fails every run (599); no value keeps a
// perturbed value.
TEST_F(UncertaintyTableTest, BoundAndMissingValueFailRuns) {
  {
    TableFormRec& form = MakeTable("y = x^2\n", {"x", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    Var("x").Lower = 0.0L;
    Var("x").Upper = 2.05L;
    Var("x").Upper = 2.05L;
    const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.2L, ""}});
    EXPECT_EQ(outcome.failed_runs, "2 3 ");
    EXPECT_NEAR(Uncert(form, 2, 1), 0.4L, kTolerance);
    EXPECT_NE(Uncert(form, 2, 2), 0.8L);
  }
  {
    TableFormRec& form = MakeTable("y = x^2\n", {"x", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.0L, "q"}});
    EXPECT_EQ(outcome.failed_runs, "1 2 3 ");
    EXPECT_EQ(Uncert(form, 2, 1), kNoValue);
  }
  // The lower band crosses after the upper solve: the run's values are
  // put back, not left at x = 2.1, y = 4.41.
  {
    TableFormRec& form = MakeTable("y = x^2\n", {"x", "y"}, 1);
    EnterColumn(form, 1, {2.0L});
    Var("x").Lower = 1.95L;
    const SolveTableOutcome outcome = RunTable({"y"}, {{"x", 0.2L, ""}});
    EXPECT_EQ(outcome.failed_runs, "1 ");
    EXPECT_NEAR(Var("x").Value, 2.0L, kTolerance);
    EXPECT_NEAR(Var("y").Value, 4.0L, kTolerance);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
