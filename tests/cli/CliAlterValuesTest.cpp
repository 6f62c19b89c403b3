// CliAlterValuesTest.cpp - a Parametric table whose input column was
// filled by Alter Values, saved, then solved by kyv-cli's /SOLVETABLE:
// every run solves as a one-off solve of its input does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "tables/AlterColumnDialog.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The solver stops once the relative residuals are below 1e-6 (the
// default stop criterion); a root is then this close, relatively.
constexpr double kRootTolerance = 1e-6;

class CliAlterValues : public CliDocumentFixture {};

// x^3 + x = c with c = 2, 10, 18, 26, 34 entered as First 2, Increment 8:
// each run's x is the root a one-off solve of "x^3 + x = c" finds, as
// both print it.
TEST_F(CliAlterValues, FilledColumnSolvesRunByRun) {
  ASSERT_FALSE(Dir().empty());
  constexpr std::int32_t kRunCount = 5;
  StartProgram();
  WindowLinks().EquationsText.Text = "x^3 + x = c\n";
  DocumentArea& d = DocumentState();
  AddVariable("c");
  AddVariable("x");
  TableData().TableNR[kParametricKind] = kRunCount;
  TableData().TableNC[kParametricKind] = 2;
  d.ParametricColumnVars = {GetVarNo("c"), GetVarNo("x")};
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
  {
    TableChgDlgModel model(form, 1);
    model.Rule = IncType::Increment;
    model.FirstText = "2";
    model.SecondText = "8";
    ASSERT_EQ(model.Apply(), AlterField::None);
  }
  const fs::path doc = Dir() / "filled.KYV";
  ASSERT_TRUE(SaveDocument(doc.string(), /*compatible=*/false,
                           /*auto_save=*/false));

  const CliResult table = RunKyvCli({"/SOLVETABLE", doc.string()}, Dir());
  ASSERT_EQ(table.status, kSolved) << table.err;
  std::istringstream lines(table.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "c\tx");
  for (std::int32_t run = 1; run <= kRunCount; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(std::getline(lines, line)) << table.out;
    const double c = std::strtod(line.c_str(), nullptr);
    const double x = std::strtod(line.substr(line.find('\t') + 1).c_str(),
                                 nullptr);
    EXPECT_EQ(c, 2.0 + 8.0 * (run - 1));
    const CliResult one =
        Solve("c = " + std::to_string(static_cast<int>(c)) +
              "\nx^3 + x = c\n");
    ASSERT_EQ(one.status, kSolved) << one.err;
    const double want = SolutionValues(one.out).at("x");
    EXPECT_NEAR(x, want, std::fabs(want) * kRootTolerance) << table.out;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
