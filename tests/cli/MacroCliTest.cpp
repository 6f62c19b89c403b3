// MacroCliTest.cpp - kyv-cli running macro files: values worked by hand
// written by EXPORT, arguments, writes outside the macro's folder, errors
// and their recovery, and a document's after-calculation lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class MacroCli : public CliDocumentFixture {
 protected:
  CliResult Run(const std::vector<std::string>& args) {
    return RunKyvCli(args, Dir());
  }
  static std::vector<double> CsvNumbers(const fs::path& file) {
    std::ifstream in(file);
    std::vector<double> values;
    for (std::string cell; std::getline(in, cell, ',');)
      values.push_back(std::strtod(cell.c_str(), nullptr));
    return values;
  }
};

// S = 1 + 2 + ... + N; BIG tells whether S > 10.
constexpr char kLoopMacro[] =
    "N = %%1\r\n"
    "X = 0; S = 0\r\n"
    "REPEAT\r\n"
    "X = X + 1\r\n"
    "S = S + X\r\n"
    "UNTIL X >= N\r\n"
    "IF S > 10 THEN BIG = 1 ELSE BIG = 0\r\n"
    "EXPORT 'out.csv' N, S, BIG\r\n";

TEST_F(MacroCli, MacroLoopsBranchesAndExports) {
  const fs::path macro = WriteFile("m/Loop.EMF", kLoopMacro);
  struct Case {
    const char* n;
    std::vector<double> want;
  };
  for (const Case& c : {Case{"4", {4, 10, 0}}, Case{"5", {5, 15, 1}}}) {
    SCOPED_TRACE(c.n);
    // Found as typed in another letter case.
    const CliResult r = Run({(Dir() / "m" / "loop.emf").string(), c.n});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(CsvNumbers(Dir() / "m" / "out.csv"), c.want);
  }
}

TEST_F(MacroCli, WritesOutsideTheMacroFolderNeedTheOption) {
  const fs::path macro =
      WriteFile("m/up.emf", "X = 2\r\nEXPORT '../out.csv' X\r\n");
  CliResult r = Run({macro.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1290: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Dir() / "out.csv"));
  r = Run({"--allow-writes", macro.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "out.csv"), std::vector<double>{2});
}

TEST_F(MacroCli, ErrorsEndTheRunUnlessRecovered) {
  CliResult r = Run({(Dir() / "none.emf").string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 256: File " + (Dir() / "none.emf").string() +
                       " was not found."),
            std::string::npos)
      << r.err;

  const fs::path print = WriteFile("print.emf", "X = 1\r\nPRINT\r\nX = 2\r\n");
  r = Run({print.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1920: PRINT needs the desktop program kyv.\n"
                       "  in the macro line: PRINT"),
            std::string::npos)
      << r.err;

  const fs::path recovered = WriteFile(
      "recover.emf",
      "ONERROR GOTO 10\r\nPRINT\r\nX = 1\r\n10: X = 2\r\nEXPORT 'x.csv' X\r\n");
  r = Run({recovered.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "x.csv"), std::vector<double>{2});
}

// MESSAGEDIALOG needs the desktop; ONERROR recovers from it. $INCLUDE of a
// macro file is skipped with a warning and the document solves.
TEST_F(MacroCli, MessageDialogNeedsTheDesktopAndIncludedMacrosAreSkipped) {
  const fs::path macro = WriteFile(
      "ask.emf",
      "ONERROR GOTO 10\r\nR = MESSAGEDIALOG([Yes No] Go?)\r\nX = 1\r\n"
      "10: X = 2\r\nEXPORT 'ask.csv' X\r\nONERROR GOTO 0\r\n"
      "MESSAGEDIALOG([OK] Done)\r\n");
  CliResult r = Run({macro.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1920: MESSAGEDIALOG needs the desktop program "
                       "kyv."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "ask.csv"), std::vector<double>{2});

  (void)WriteFile("inc.emf", "QUIT\r\n");
  r = Solve("$INCLUDE 'inc.emf'\nx = 4 / 2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("x=2"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Warning: The macro file inc.emf named by $INCLUDE "
                       "was not opened"),
            std::string::npos)
      << r.err;
}

TEST_F(MacroCli, DocumentMacroLinesRunOnlyWhenAllowed) {
  const std::string equations =
      "x = 3 * 2\n$RUNMACROAFTER\nEXPORT 'after.csv' x\n$ENDMACRO\n";
  CliResult r = Solve(equations);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_FALSE(fs::exists(Dir() / "after.csv"));
  EXPECT_NE(r.err.find("$RUNMACROAFTER"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Document().string()), std::string::npos) << r.err;

  r = Solve(equations, {"--allow-macros"});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "after.csv"), std::vector<double>{6});
}

// Each document of a folder opened, solved and exported to a CSV of its
// own: x + y = 10, x - y = 2 gives x = 6, y = 4; 2a + b = 7, a - b = -1
// gives a = 2, b = 3 (by hand: add the two equations). The third
// document's after-calculation lines are its own: not run unasked.
TEST_F(MacroCli, MacroLoopsOverTheDocumentsOfAFolder) {
  struct Document {
    const char* name;
    const char* equations;
  };
  const Document documents[] = {
      {"a1", "x + y = 10\nx - y = 2\n"},
      {"a2", "2*a + b = 7\na - b = -1\n"},
      {"a3",
       "z = 1\n$RUNMACROAFTER\nEXPORT 'after.csv' z\n$ENDMACRO\n"},
  };
  fs::create_directories(Dir() / "docs");
  for (const Document& d : documents) {
    const fs::path text = WriteFile(std::string("make/") + d.name + ".txt",
                                    d.equations);
    const fs::path saved = Dir() / "docs" / (std::string(d.name) + ".kyv");
    const CliResult made =
        Run({"--save-as=" + saved.string(), text.string()});
    ASSERT_EQ(made.status, kSolved) << made.err;
  }
  const fs::path macro = WriteFile(
      "docs/each.emf",
      "N = 0\r\n"
      "F$ = GETFIRSTFILE$('*.kyv')\r\n"
      "10: OPEN F$\r\n"
      "SOLVE\r\n"
      "N = N + 1\r\n"
      "C$ = CONCAT$(F$, '.csv')\r\n"
      "IF N = 1 THEN EXPORT C$ x, y\r\n"
      "IF N = 2 THEN EXPORT C$ a, b\r\n"
      "F$ = GETNEXTFILE$\r\n"
      "IF F$ <> '' THEN GOTO 10\r\n");
  const CliResult r = Run({macro.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "docs" / "a1.kyv.csv"),
            (std::vector<double>{6, 4}));
  EXPECT_EQ(CsvNumbers(Dir() / "docs" / "a2.kyv.csv"),
            (std::vector<double>{2, 3}));
  EXPECT_FALSE(fs::exists(Dir() / "docs" / "after.csv"));
  // A macro run's warnings go to its log.
  std::ifstream in(Dir() / "docs" / "KYVMacro.log");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("The macro $RUNMACROAFTER that the document " +
                           (Dir() / "docs" / "a3.kyv").string() +
                           " supplies was not run"),
            std::string::npos)
      << log.str();
}

TEST_F(MacroCli, RunStartsProgramsOnlyWhenAllowed) {
  const fs::path out = Dir() / "args.txt";
  const fs::path macro = WriteFile(
      "run.emf", std::string("RUN '") + KYV_TEST_WRITE_ARGS + "' '" +
                     out.string() + "' one 'two words'\r\n");
  CliResult r = Run({macro.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1925: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
  r = Run({"--allow-native", macro.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "one\ntwo words\n");
}

// No outside program can be driven here: connecting is error 100 with
// its line, which ONERROR recovers from; the question about starting
// programs comes first.
TEST_F(MacroCli, AutomationIsNotAvailable) {
  const fs::path word =
      WriteFile("word.emf", "X = 1\r\nWORD.NEW\r\nX = 2\r\n");
  CliResult r = Run({"--allow-native", word.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 100: Word.Application automation is not "
                       "available on this system.\n"
                       "  in the macro line: WORD.NEW"),
            std::string::npos)
      << r.err;
  r = Run({word.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(
      r.err.find("Error 1925: The program Word.Application was not started"),
      std::string::npos)
      << r.err;

  const fs::path recovered =
      WriteFile("recover.emf",
                "ONERROR GOTO 10\r\nWORD.NEW\r\nX = 1\r\n10: X = 2\r\n"
                "EXPORT 'x.csv' X\r\n");
  r = Run({"--allow-native", recovered.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(CsvNumbers(Dir() / "x.csv"), std::vector<double>{2});
}

// A Lookup range copied and pasted into a Parametric table, which is
// saved: the CSV holds the values typed. SHOW tells what it would show
// and the run goes on; a plot picture needs the desktop.
TEST_F(MacroCli, CopyPasteShowWithoutTheDesktop) {
  WriteFile("m/sq.txt", "y = x^2 + 1\n");
  const fs::path macro = WriteFile(
      "m/c.emf",
      "OPEN 'sq.txt'\r\nNEWLOOKUP 'Data' ROWS=3 COLS=2\r\n"
      "LOOKUP['Data',1,1]=1.5\r\nLOOKUP['Data',2,1]=2.5\r\n"
      "LOOKUP['Data',3,1]=4\r\nLOOKUP['Data',2,2]=7\r\n"
      "NEWTABLE 'T' 3 x y\r\nCOPY LOOKUPTABLE 'Data' R1 C1 R3 C1\r\n"
      "PASTE PARAMETRIC 'T' R1 C1\r\nSHOW SOLUTION\r\nSHOW LOOKUP 'Data'\r\n"
      "HIDE PARAMETRIC\r\nSAVETABLE 'T' 'out.csv'\r\n");
  CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  std::ifstream in(Dir() / "m" / "out.csv", std::ios::binary);
  std::ostringstream csv;
  csv << in.rdbuf();
  EXPECT_EQ(csv.str(), "1.5,\n2.5,\n4,\n");
  EXPECT_NE(r.err.find("window: show LOOKUP\nwindow: hide PARAMETRIC\n"),
            std::string::npos)
      << r.err;

  const fs::path solved = WriteFile(
      "m/s.emf", "OPEN 'sq.txt'\r\nx = 3\r\nSOLVE\r\nSHOW SOLUTION\r\n"
                 "COPY PLOT 1\r\nX = 2\r\n");
  r = Run({solved.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("window: show SOLUTION\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Error 1920: COPY PLOT needs the desktop program kyv."),
            std::string::npos)
      << r.err;
}

// Water boils at 212 F under 14.696 psia (steam tables, one standard
// atmosphere); the saved document keeps the macro's units, bound and
// iteration limit.
TEST_F(MacroCli, SettingsSolveAndSave) {
  WriteFile("boil.txt", "P = P_sat(Water, T=T_b)\nT_b = 212\n");
  const fs::path macro = WriteFile(
      "boil.emf",
      "OPEN 'boil.txt'\r\nUNITS F psia\r\nVARINFO T_b LOWER=0\r\n"
      "VARINFO P DISPLAY F4\r\nSTOPCRIT IT=200\r\nSOLVE\r\n"
      "SAVE 'out.kyv'\r\n");
  CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("P"), 14.696, 14.696 * 1e-3) << r.out;

  // Solved again on its own, still in psia.
  r = Run({(Dir() / "out.kyv").string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("P"), 14.696, 14.696 * 1e-3) << r.out;

  StartProgram();
  ASSERT_TRUE(ReadaFile((Dir() / "out.kyv").string()));
  const Globals& g = G();
  EXPECT_EQ(g.UnitInfo.Units, Eng);
  EXPECT_EQ(g.UnitInfo.TUnits, CF);
  EXPECT_EQ(g.UnitInfo.PUnits, kP);
  EXPECT_EQ(g.StopCriteria.Iterations, 200);
  const BlockRec& main = *g.MainBlock;
  const VariableRec* t = VariableAt(main, GetVarNo(main, "T_b"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Lower, 0.0L);

  const fs::path print = WriteFile("print.emf", "OPEN 'boil.txt'\r\nPRINT EQU\r\n");
  r = Run({print.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1920: PRINT needs the desktop program kyv."),
            std::string::npos)
      << r.err;
}

// A table built, filled and written by a macro: x = 1 ... 5 by hand, y
// not yet calculated, so its cells stay empty.
TEST_F(MacroCli, TableBuiltFilledAndSaved) {
  WriteFile("m/sq.txt", "y = x^2 + 1\n");
  const fs::path macro = WriteFile(
      "m/t.emf",
      "OPEN 'sq.txt'\r\nNEWTABLE 'T' 5 x y\r\n"
      "ALTERVAL 'T' x ROWS 1..5 FIRST 1 INC 1\r\nSAVETABLE 'T' 'out.csv'\r\n");
  CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  std::ifstream in(Dir() / "m" / "out.csv", std::ios::binary);
  std::ostringstream csv;
  csv << in.rdbuf();
  EXPECT_EQ(csv.str(), "1,\n2,\n3,\n4,\n5,\n");

  const fs::path up = WriteFile(
      "m/up.emf", "NEWTABLE 'T' 2 x\r\nSAVETABLE 'T' '../out.csv'\r\n");
  r = Run({up.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1290: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Dir() / "out.csv"));
}

// A Lookup table renamed, filled, widened and cleared by a macro and saved
// as steel.LKT; a document reads it back. By hand: flow.csv's rows (1, 10),
// (2, 20), (3, 30) become (1, 10, -4), (2, 25.5, empty), (empty, 30, empty).
TEST_F(MacroCli, LookupTableSavedAndReadBackByADocument) {
  WriteFile("flow.csv", "1,10\n2,20\n3,30\n");
  const fs::path macro = WriteFile(
      "look.emf",
      "OPENLOOKUP 'flow.csv'\r\n"
      "LOOKUPCOLINFO 'flow' 2 'P\\kPa' F2\r\n"
      "LOOKUP['flow',2,'P']=25.5\r\n"
      "INSERTLOOKUPCOL 'flow' 2 'Q'\r\n"
      "LOOKUP['flow',1,'Q']=-4\r\n"
      "CLEARLOOKUPCOL 'flow' 1 3..3\r\n"
      "SAVELOOK 'flow' 'steel'\r\n");
  CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  ASSERT_TRUE(fs::exists(Dir() / "steel.LKT"));
  r = Solve(
      "$OPENLOOKUP 'steel.LKT'\n"
      "a = LOOKUP('steel', 2, 2)\nb = LOOKUP('steel', 1, 3)\n"
      "c = LOOKUP('steel', 3, 2)\nd = LOOKUP('steel', 1, 1)\n"
      "n = NLOOKUPCOLUMNS('steel')\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=25.5\nb=-4\nc=30\nd=1\nn=3\n\n");
}

// The macro solves the table it built: y = x^2 + 1 at x = 1 ... 5 is 2, 5,
// 10, 17 and 26 by hand.
TEST_F(MacroCli, TableSolvedBySolveTable) {
  WriteFile("m/sq.txt", "y = x^2 + 1\n");
  const fs::path macro = WriteFile(
      "m/t.emf",
      "OPEN 'sq.txt'\r\nNEWTABLE 'T' 5 x y\r\n"
      "ALTERVAL 'T' x ROWS 1..5 FIRST 1 INC 1\r\nSOLVETABLE 'T'\r\n"
      "SAVETABLE 'T' 'out.csv'\r\n");
  const CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::vector<double> want = {1, 2, 2, 5, 3, 10, 4, 17, 5, 26};
  std::ifstream in(Dir() / "m" / "out.csv");
  std::vector<double> got;
  for (std::string line; std::getline(in, line);) {
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');)
      got.push_back(std::strtod(cell.c_str(), nullptr));
  }
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

// COST = (X-1.5)^2 + 2*(Y+0.5)^2 + 3 is least at X = 1.5, Y = -0.5, where
// both squares vanish. Y = X1*X2 at X1 = 2 +- 0.1, X2 = 3 +- 5 % has, by
// the first-order propagation formula, U(Y) = sqrt((3*0.1)^2 +
// (2*0.15)^2) = 0.42426.
TEST_F(MacroCli, MinimizeAndUncertaintyExportTheirResults) {
  WriteFile("cost.txt", "COST = (X-1.5)^2 + 2*(Y+0.5)^2 + 3\n");
  fs::path macro = WriteFile(
      "min.emf",
      "OPEN 'cost.txt'\r\nVARINFO X LOWER=-5 UPPER=5\r\n"
      "VARINFO Y LOWER=-5 UPPER=5\r\nMINIMIZE /METHOD = NELDER COST X Y\r\n"
      "EXPORT 'min.csv' X, Y, COST\r\n");
  CliResult r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  std::vector<double> got = CsvNumbers(Dir() / "min.csv");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[0], 1.5, 5e-4);
  EXPECT_NEAR(got[1], -0.5, 5e-4);
  EXPECT_NEAR(got[2], 3.0, 1e-6);

  WriteFile("prod.txt", "Y = X1*X2\nX1 = 2\nX2 = 3\n");
  macro = WriteFile("u.emf",
                    "OPEN 'prod.txt'\r\nUNCERTAINTY Y, X1=A0.1, X2=R0.05\r\n"
                    "U = UNCERTAINTYOF(Y)\r\nEXPORT 'u.csv' Y, U\r\n");
  r = Run({macro.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  got = CsvNumbers(Dir() / "u.csv");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], 6.0, 1e-9);
  EXPECT_NEAR(got[1], 0.42426, 5e-5);
}

// A calculation without a result ends the run with its error, never as
// solved: no degree of freedom is left to minimise over, two equations
// cannot find three variables, and a table run whose x is empty cannot
// find y.
TEST_F(MacroCli, CalculationsWithoutAResultFail) {
  WriteFile("nofree.txt", "F = Y^2\nY = 3\n");
  WriteFile("few.txt", "Y = X1*X2\nX1 = 2\n");
  WriteFile("sq.txt", "y = x^2 + 1\n");
  struct Case {
    const char* name;
    const char* lines;
    const char* said;
  } cases[] = {
      {"nofree", "OPEN 'nofree.txt'\r\nMINIMIZE F Y\r\n", "Error 2200: "},
      {"few", "OPEN 'few.txt'\r\nUNCERTAINTY Y, X1=A0.1\r\n",
       "underspecified"},
      {"table",
       "OPEN 'sq.txt'\r\nNEWTABLE 'T' 3 x y\r\n"
       "ALTERVAL 'T' x ROWS 1..2 FIRST 1 INC 1\r\nSOLVETABLE 'T'\r\n",
       "Error 335: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path macro = WriteFile(std::string(c.name) + ".emf", c.lines);
    const CliResult r = Run({macro.string()});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
