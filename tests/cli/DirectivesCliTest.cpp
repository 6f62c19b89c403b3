// DirectivesCliTest.cpp - directives through kyv-cli: the unit system and
// conditional sections choosing the equations compiled, a constant's value
// expression, a stop-criteria syntax message after which the run goes on,
// a directive that cannot act yet, file names as typed, and sections that
// do not match.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class DirectivesCli : public CliDocumentFixture {};

// The section of the unit system in force is compiled: x = 1 in English
// units, x = 2 in SI; y = 3*x.
TEST_F(DirectivesCli, UnitSystemChoosesTheSectionCompiled) {
  const std::string sections =
      "$IF UnitSystem('Eng')\n  x = 1\n$ELSE\n  x = 2\n$ENDIF\ny = 3*x\n";
  CliResult r = Solve("$UnitSystem Eng\n" + sections);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=1\ny=3\n\n");
  r = Solve("$UNITSYSTEM SI\n" + sections);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=2\ny=6\n\n");
}

// A string variable's text decides, letter case ignored.
TEST_F(DirectivesCli, StringVariableChoosesTheSection) {
  const CliResult r = Solve(
      "Fluid$ = 'Water'\n$IF Fluid$ = 'WATER'\nT = 300\n$ELSE\nT = 20\n"
      "$ENDIF\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "Fluid$=Water\nT=300\n\n");
}

// 1+2*3*4 = 25 with "*" before "+". The constants file's e# (the
// elementary charge) is redefined, which the warning says.
TEST_F(DirectivesCli, ConstantExpression) {
  const CliResult r = Solve("$CONSTANT e#=1+2*3*4\nx = e#\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=25\n\n");
  EXPECT_NE(r.err.find("Warning: The value of constant e# has been changed."),
            std::string::npos)
      << r.err;
}

// The syntax message is shown and the run goes on: 2*x = 5 gives 2.5.
TEST_F(DirectivesCli, StopCriteriaSyntaxMessageAndTheRunGoesOn) {
  const CliResult r = Solve("$STOPCRIT ITER=abc, RES=1e-9\n2*x = 5\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=2.5\n\n");
  EXPECT_NE(r.err.find("Syntax error in the $StopCriteria directive.\n"),
            std::string::npos)
      << r.err;
}

// $EXPORTPLOT with its arguments the wrong way round names no file: it
// says so, writes nothing, and the solution stands. $SAVEVARINFO writes
// the file as named.
TEST_F(DirectivesCli, ExportPlotWarnsOfABadFileAndNamesKeepTheirCase) {
  const CliResult r =
      Solve("$EXPORTPLOT 1 'Fig.png'\n$SAVEVARINFO 'Info.var'\nx = 2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=2\n\n");
  EXPECT_NE(r.err.find("Warning: 1 is not a valid filename.  The $ExportPlot "
                       "directive has been aborted.\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(Dir() / "Fig.png"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "FIG.PNG"));
  EXPECT_TRUE(std::filesystem::exists(Dir() / "Info.var"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "INFO.VAR"));
}

TEST_F(DirectivesCli, SectionsThatDoNotMatch) {
  CliResult r = Solve("x = 1\n$ENDIF\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 682: This $ENDIF directive does not have a "
                       "corresponding $IF directive.\n  line 2: $ENDIF\n"),
            std::string::npos)
      << r.err;
  // The open directive is shown, not the last statement skipped after it.
  r = Solve("x = 1\n$IF MinMax\ny = 2\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 683: Missing $ENDIF for the "
                       "$IF MINMAX directive.\n  line 2: $IF MinMax\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
