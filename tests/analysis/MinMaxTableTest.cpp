// MinMaxTableTest.cpp - a min/max table: each run of the Parametric table
// optimised with its entered cells fixed, the optimum written back, the
// log's "Run N" lines, and the entered first-run columns counted as fixed
// by the degree-of-freedom check.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RecordingReporter.h"
#include "SolveTableFixture.h"
#include "analysis/MinMaxDriver.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/MinMaxSettingsFields.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// f = (x - c)^2 + 2 is least at x = c, f = 2, for every c of the runs.
TEST_F(SolveTableTest, MinMaxTableOptimisesEachRun) {
  TableFormRec& form = MakeTable(
      "f = (x - c)^2 + 2", {"c", "x", "f"}, 3);
  const std::vector<Real> c = {2.0L, 4.5L, 7.0L};
  EnterColumn(form, 1, c);
  Globals& g = G();
  EXPECT_EQ(CountTableInputColumns(form, 1), 1);
  // The bounds as the Variable Information dialog sets them.
  Var("x").Lower = 0.0L;
  Var("x").Upper = 10.0L;
  MinMaxSettingsRec& m = g.MinMaxSettings;
  m.SetVariableNo(GetVarNo("f"));
  m.SetIndependentCount(1);
  m.SetIndependent(1, GetVarNo("x"));
  m.SetMethod(kMinMaxQuadraticOrMetric);
  g.WorkingFolder = temp_.path();
  SetMinMaxLogMode(m, MinMaxLogging::NewBest);
  SetMinMaxLogFile(m, "table.dat");
  g.MinMaxMode = true;
  test::RecordingReporter reporter;
  SolveTableRequest request;
  request.reporter = &reporter;
  const SolveTableOutcome outcome = DoSolveTable(request);
  for (const std::string& t : reporter.texts) ADD_FAILURE() << t;
  EXPECT_FALSE(HasError(g)) << ErrorNumber(g) << " " << g.ErrorText;
  EXPECT_EQ(outcome.solved, 3) << outcome.failed_runs;
  for (std::int32_t run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    const Real cr = c[static_cast<std::size_t>(run - 1)];
    EXPECT_NEAR(static_cast<double>(Cell(form, 2, run)),
                static_cast<double>(cr), 1e-4 * static_cast<double>(cr));
    EXPECT_NEAR(static_cast<double>(Cell(form, 3, run)), 2.0, 1e-7);
  }
  std::ifstream in(temp_.path() / "table.dat", std::ios::binary);
  std::vector<std::string> runs;
  for (std::string l; std::getline(in, l);)
    if (l.rfind("Run ", 0) == 0) runs.push_back(l);
  EXPECT_EQ(runs, (std::vector<std::string>{"Run 1", "Run 2", "Run 3"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
