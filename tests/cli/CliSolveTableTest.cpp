// CliSolveTableTest.cpp - kyv-cli /SOLVETABLE on documents saved with a
// Parametric table: the printed table, a range of runs, a document
// without a table, a table integral, and the solved table kept by
// --save-as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/UncertaintySetup.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentReader.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The solver stops once the relative residuals are below 1e-6 (the
// default stop criterion); a root is then this close, relatively.
constexpr double kRootTolerance = 1e-6;

// c = k^3 + k makes x = k the root of x^3 + x = c.
const std::vector<Real> kCubicInputs = {2.0L, 10.0L, 30.0L, 68.0L, 130.0L};

// The cells of each printed line after the titles, as numbers; an empty
// cell is NaN.
std::vector<std::vector<double>> PrintedRows(const std::string& out) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // the titles
  while (std::getline(lines, line)) {
    std::vector<double> row;
    std::size_t from = 0;
    for (std::size_t tab = line.find('\t');; tab = line.find('\t', from)) {
      const std::string cell = line.substr(from, tab - from);
      row.push_back(cell.empty() ? std::nan("")
                                 : std::strtod(cell.c_str(), nullptr));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

class CliSolveTable : public CliDocumentFixture {
 protected:
  // Saves `equations` as <name>.KYV of Dir() with Table 1 over `columns`,
  // the first column entered with `inputs`; `before_save` may set the
  // variables' information.
  fs::path SaveWithTable(const std::string& name, const std::string& equations,
                         const std::vector<std::string>& columns,
                         const std::vector<Real>& inputs,
                         const std::function<void()>& before_save = {}) {
    StartProgram();
    WindowLinks().EquationsText.Text = equations;
    DocumentArea& d = DocumentState();
    std::vector<std::int32_t> vars;
    for (const std::string& column : columns) {
      AddVariable(column);
      vars.push_back(GetVarNo(column));
    }
    const auto runs = static_cast<std::int32_t>(inputs.size());
    TableData().TableNR[kParametricKind] = runs;
    TableData().TableNC[kParametricKind] =
        static_cast<std::int32_t>(columns.size());
    d.ParametricColumnVars = vars;
    TableFormRec& form = *CreateTableWindow(kParametricKind);
    form.TableName() = "Table 1";
    MultipleTableRefresh(form);
    for (std::int32_t run = 1; run <= runs; ++run)
      SetmyCell(form, form.MultipleTableID(), inputs[run - 1], 0, run, 1, 1);
    if (before_save) before_save();
    const fs::path path = Dir() / (name + ".KYV");
    EXPECT_TRUE(SaveDocument(path.string(), /*compatible=*/false,
                             /*auto_save=*/false));
    return path;
  }
};

// The runs as the engine solves them: x = 1 ... 5; with --rows only runs
// 2 to 4.
TEST_F(CliSolveTable, PrintsTheSolvedRunsOfTheStoredOrGivenRange) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("cubic", "x^3 + x = c\n", {"c", "x"}, kCubicInputs);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::int32_t first;
    std::int32_t last;
  };
  const Case cases[] = {
      {"stored range", {}, 1, 5},
      {"runs 2..4", {"--rows=2..4"}, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.push_back("/SOLVETABLE");
    args.push_back(doc.string());
    const CliResult r = RunKyvCli(args, Dir());
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "c\tx");
    const auto rows = PrintedRows(r.out);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.last - c.first + 1))
        << r.out;
    for (std::int32_t run = c.first; run <= c.last; ++run) {
      const auto& row = rows[static_cast<std::size_t>(run - c.first)];
      ASSERT_EQ(row.size(), 2U) << r.out;
      EXPECT_EQ(row[0], static_cast<double>(kCubicInputs[run - 1]));
      EXPECT_NEAR(row[1], run, run * kRootTolerance) << r.out;
    }
  }
}

// The after-calculation lines run once the table is solved, only when
// allowed; x is then the last run's root, 5 (5^3 + 5 = 130).
TEST_F(CliSolveTable, AfterCalculationLinesFollowTheRuns) {
  const fs::path doc = SaveWithTable(
      "after", "x^3 + x = c\n$RUNMACROAFTER\nEXPORT 'after.csv' x\n$ENDMACRO\n",
      {"c", "x"}, kCubicInputs);
  const fs::path csv = Dir() / "after.csv";
  CliResult r = RunKyvCli({"/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_NE(r.err.find("$RUNMACROAFTER"), std::string::npos) << r.err;

  r = RunKyvCli({"--allow-macros", "/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  std::ifstream in(csv);
  double x = 0;
  ASSERT_TRUE(in >> x) << r.err;
  EXPECT_NEAR(x, 5.0, 5.0 * kRootTolerance);
}

// INTEGRAL(y, x) along x = 0, 0.25, ..., 1 with y = 2x is x^2, exact for
// trapezoids of a linear integrand: 1 in the last line.
TEST_F(CliSolveTable, IntegralAlongTheTable) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("integral", "I = INTEGRAL(y, x)\ny = 2*x\n", {"x", "I"},
                    {0.0L, 0.25L, 0.5L, 0.75L, 1.0L});
  const CliResult r = RunKyvCli({"/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  const auto rows = PrintedRows(r.out);
  ASSERT_EQ(rows.size(), 5U) << r.out;
  ASSERT_EQ(rows.back().size(), 2U) << r.out;
  // Trapezoids of a linear integrand are exact: the sums print as they are.
  EXPECT_EQ(rows.back()[1], 1.0) << r.out;
  EXPECT_EQ(rows[2][1], 0.25) << r.out;
}

// $VARINFO guesses and limits hold in every run, as in a single solve.
// The README's ball, thrown up at v0, is 15 m high at
// t = (v0 +- sqrt(v0^2 - 2 g h)) / g; GUESS=3 LOWER=2 asks for the later
// root. Colebrook's 1/sqrt(f) = -2 log10(e/3.7 + 2.51/(Re sqrt(f))) from
// the default guess 1 fails; GUESS=0.02 LOWER=0.001 solves it. Its runs are
// built backwards: Re = 2.51 / (sqrt(f) (10^(-1/(2 sqrt(f))) - e/3.7)) for
// the wanted f. Cells print with 4 significant digits.
TEST_F(CliSolveTable, VarInfoGuessesAndLimitsHoldInEveryRun) {
  ASSERT_FALSE(Dir().empty());
  constexpr double kPrinted = 5e-4;
  constexpr Real kG = 9.81L;
  constexpr Real kH = 15.0L;
  constexpr Real kRoughness = 1e-4L;  // e = roughness / diameter
  const std::vector<Real> v0 = {20.0L, 22.0L, 25.0L};
  std::vector<Real> later;
  for (const Real v : v0)
    later.push_back((v + std::sqrt(v * v - 2 * kG * kH)) / kG);
  const std::vector<Real> f = {0.02L, 0.025L, 0.03L};
  std::vector<Real> re;
  for (const Real x : f) {
    const Real s = std::sqrt(x);
    re.push_back(2.51L / (s * (std::pow(10.0L, -1 / (2 * s)) -
                               kRoughness / 3.7L)));
  }
  struct Case {
    const char* name;
    const char* equations;
    std::vector<std::string> columns;
    std::vector<Real> inputs;
    std::vector<Real> roots;
  };
  const Case cases[] = {
      {"ball", "g = 9.81\nh = 15\nv0*t - g*t^2/2 = h\n"
               "$VARINFO t GUESS=3 LOWER=2 UNITS='s'\n",
       {"v0", "t"}, v0, later},
      {"colebrook", "e = 1e-4\n1/sqrt(f) = -2*log10(e/3.7 + 2.51/(Re*sqrt(f)))\n"
                    "$VARINFO f GUESS=0.02 LOWER=0.001\n",
       {"Re", "f"}, re, f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path doc = SaveWithTable(c.name, c.equations, c.columns, c.inputs);
    const CliResult r = RunKyvCli({"/SOLVETABLE", doc.string()}, Dir());
    EXPECT_EQ(r.status, kSolved) << r.err;
    const auto rows = PrintedRows(r.out);
    ASSERT_EQ(rows.size(), c.roots.size()) << r.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 2U) << r.out;
      const auto want = static_cast<double>(c.roots[i]);
      EXPECT_NEAR(rows[i][1], want, want * kPrinted) << r.out << r.err;
    }
  }
}

// --table names the table in any letter case; a name no table has fails.
TEST_F(CliSolveTable, TableOptionChoosesTheTable) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("cubic", "x^3 + x = c\n", {"c", "x"}, kCubicInputs);
  const CliResult named =
      RunKyvCli({"--table=TABLE 1", "/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(named.status, kSolved) << named.err;
  EXPECT_EQ(PrintedRows(named.out).size(), 5U) << named.out;
  const CliResult other =
      RunKyvCli({"--table=Table 2", "/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(other.status, kFailed);
  EXPECT_EQ(other.out, "");
  EXPECT_NE(other.err.find("no Parametric table is named 'Table 2'"),
            std::string::npos)
      << other.err;
}

TEST_F(CliSolveTable, DocumentWithoutParametricTableFails) {
  const CliResult r = Solve("x^3 + x = c\nc = 2\n", {"/SOLVETABLE"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 361: SOLVETABLE command issued but Parametric "
                       "table does not exist."),
            std::string::npos)
      << r.err;
}

// A failed or constrained run leaves its calculated cells empty, the
// other runs are solved, the summary and each such run's error (number,
// text, the variable or equation it names) go to standard error and the
// exit status is 1. Run 2 lacks its input; x = 2c - 0.5 may not exceed 5.
TEST_F(CliSolveTable, FailedRunLeavesItsCellsEmpty) {
  ASSERT_FALSE(Dir().empty());
  struct Case {
    const char* name;
    const char* equations;
    std::vector<Real> inputs;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"no input",
       "x^3 + x = c\n",
       {2.0L, kNoValue, 30.0L},
       {"Error 335: One or more errors occurred in runs 2  of Table 1.\n"
        "  Run 2: Error 1000: There is one equation and 2 variables."}},
      {"constrained",
       "x = 2*c - 0.5\n$VARINFO x UPPER=5\n",
       {1.0L, 3.0L, 2.0L},
       {"Error 46: One or more equations in run(s) 2  of Table 1 were "
        "constrained and thereby not solved to within the specified "
        "tolerance.\n  Run 2: Error 54 (x=5 (upper limit 5); line 1: x = "
        "2*c - 0.5): ",
        "One or more equations are constrained"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path doc = SaveWithTable("gap", c.equations, {"c", "x"}, c.inputs);
    const CliResult r = RunKyvCli({"/SOLVETABLE", doc.string()}, Dir());
    EXPECT_EQ(r.status, kFailed);
    for (const std::string& said : c.said)
      EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
    const auto rows = PrintedRows(r.out);
    ASSERT_EQ(rows.size(), 3U) << r.out;
    EXPECT_TRUE(std::isnan(rows[1][1])) << r.out;
    EXPECT_FALSE(std::isnan(rows[2][1])) << r.out;
  }
}

// The solved values are saved with the document and read back.
TEST_F(CliSolveTable, SolvedTableSurvivesSaveAs) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("cubic", "x^3 + x = c\n", {"c", "x"}, kCubicInputs);
  const fs::path solved = Dir() / "solved.KYV";
  const CliResult r = RunKyvCli(
      {"--save-as=" + solved.string(), "/SOLVETABLE", doc.string()}, Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  StartProgram();
  DocumentOpenRequest request;
  request.FileName = solved.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  const TableFormRec* form = TableForms()[kParametricKind].get();
  ASSERT_NE(form, nullptr);
  const MultipleTableRec* table = CurrentTableOf(*form);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Links.size(), 2U);
  for (std::int32_t run = 1; run <= 5; ++run) {
    const Real x = table->Links[1]->Data[static_cast<std::size_t>(run - 1)];
    EXPECT_NEAR(static_cast<double>(x), run, run * kRootTolerance) << run;
    EXPECT_FALSE(
        table->Links[1]->TableConst[static_cast<std::size_t>(run - 1)]);
  }
}

// --uncertainty with /SOLVETABLE: y = x^2 at x = 1, 2, 3 +- 0.2 gives
// each run's y an uncertainty of 0.4 x (a central difference is exact for
// a quadratic), printed in a column after y's and x's own after x's; the
// set-up is saved with the solved table.
TEST_F(CliSolveTable, UncertaintyOfEachRunInColumns) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("square", "y = x^2\n", {"x", "y"}, {1.0L, 2.0L, 3.0L});
  const fs::path solved = Dir() / "solved.KYV";
  const CliResult r =
      RunKyvCli({"--uncertainty=UNCERTAINTY y, x=A0.2",
                 "--save-as=" + solved.string(), "/SOLVETABLE", doc.string()},
                Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "x\t\xc2\xb1x\ty\t\xc2\xb1y");
  const auto rows = PrintedRows(r.out);
  ASSERT_EQ(rows.size(), 3U) << r.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const double x = static_cast<double>(i + 1);
    ASSERT_EQ(rows[i].size(), 4U) << r.out;
    EXPECT_EQ(rows[i][0], x);
    EXPECT_NEAR(rows[i][1], 0.2, 0.2 * kRootTolerance);
    EXPECT_NEAR(rows[i][2], x * x, x * x * kRootTolerance);
    EXPECT_NEAR(rows[i][3], 0.4 * x, 0.4 * x * kRootTolerance) << r.out;
  }
  StartProgram();
  DocumentOpenRequest request;
  request.FileName = solved.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  const UncertaintySetupRec& setup = DocumentState().UncertaintySetup;
  ASSERT_EQ(setup.NCalculated, 1);
  ASSERT_EQ(setup.NMeasured, 1);
  EXPECT_EQ(setup.CalculatedVarNo[1], GetVarNo("y"));
  EXPECT_EQ(setup.MeasuredVarNo[1], GetVarNo("x"));
  const BlockRec& main = *DocumentState().MainBlock;
  EXPECT_EQ(VariableAt(main, GetVarNo("x"))->Uncertainty, 0.2L);
  // The last run's.
  EXPECT_NEAR(VariableAt(main, GetVarNo("y"))->Uncertainty, 1.2L, 1.2e-6L);
  const TableFormRec* form = TableForms()[kParametricKind].get();
  ASSERT_NE(form, nullptr);
  const MultipleTableRec* table = CurrentTableOf(*form);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Links.size(), 2U);
  EXPECT_NEAR(static_cast<double>(table->Links[1]->Data[2]), 9.0,
              9.0 * kRootTolerance);
}


// --minmax with a table form optimises every run: f = (x - c)^2 + 2 is
// least at x = c (f = 2), g = 10 - (x - c)^2 largest at x = c (g = 10).
// Golden section stops on a step below 1e-4 in x.
TEST_F(CliSolveTable, MinMaxTableOptimisesEachRun) {
  ASSERT_FALSE(Dir().empty());
  const std::vector<Real> c = {2.0L, 4.5L, 7.0L};
  const auto bounds = [] {
    VariableRec& x = *VariableAt(*G().MainBlock, GetVarNo("x"));
    x.Lower = 0.0L;
    x.Upper = 10.0L;
    x.Guess = 5.0L;
  };
  const fs::path doc =
      SaveWithTable("least", "f = (x - c)^2 + 2\ng = 12 - f\n",
                    {"c", "x", "f", "g"}, c, bounds);
  struct Case {
    const char* statement;
    std::int32_t first, last;
    int column;  // the optimised one: f (3) or g (4)
    double optimum;
  };
  const Case cases[] = {
      {"MINIMIZETABLE /METHOD=GOLDEN f x", 1, 3, 3, 2.0},
      {"MINIMIZETABLE /Method=Quadratic /Table='Table 1' /Rows=2..3 f x", 2,
       3, 3, 2.0},
      {"MAXIMIZETABLE /METHOD=GOLDEN /R g x", 1, 3, 4, 10.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.statement);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=") + k.statement, "/SOLVETABLE", doc.string()},
        Dir());
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "c\tx\tf\tg");
    const auto rows = PrintedRows(r.out);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(k.last - k.first + 1))
        << r.out;
    for (std::int32_t run = k.first; run <= k.last; ++run) {
      const auto& row = rows[static_cast<std::size_t>(run - k.first)];
      ASSERT_EQ(row.size(), 4U) << r.out;
      const double want = static_cast<double>(c[run - 1]);
      EXPECT_NEAR(row[1], want, 2e-4) << r.out;
      EXPECT_NEAR(row[k.column - 1], k.optimum, 1e-6) << r.out;
    }
  }
}

// A table form needs /SOLVETABLE and /SOLVETABLE a table form; a name that
// is no variable is error 652 and leaves the table unprinted.
TEST_F(CliSolveTable, MinMaxTableStatementErrors) {
  ASSERT_FALSE(Dir().empty());
  const fs::path doc =
      SaveWithTable("cubic", "x^3 + x = c\n", {"c", "x"}, kCubicInputs);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {{"--minmax=MINIMIZETABLE x c", doc.string()}, kUsage, "/SOLVETABLE"},
      {{"--minmax=MINIMIZE x c", "/SOLVETABLE", doc.string()}, kUsage,
       "MINIMIZETABLE"},
      {{"--minmax=MINIMIZETABLE x q", "/SOLVETABLE", doc.string()}, kFailed,
       "Variable q does not exist."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args.front());
    const CliResult r = RunKyvCli(k.args, Dir());
    EXPECT_EQ(r.status, k.status) << r.err;
    EXPECT_NE(r.err.find(k.said), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
