// CliBuiltinsTest.cpp - built-in functions evaluated through kyv-cli: a
// complex-number function outside complex mode stops, an array
// element whose index is solved, and the functions that read lookup files
// and split document paths, PROBABILITY, and texts that differ only in
// case.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliBuiltins : public CliDocumentFixture {};

// REAL was once skipped, leaving its argument and sub-code on the stack;
// outside complex mode it stops with error 262.
TEST_F(CliBuiltins, ComplexFunctionOutsideComplexModeStops) {
  const CliResult r = Solve("x = REAL(2)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 262: Real, imag, magnitude, and angle are only "
                       "available in complex number mode.  Enable the "
                       "complex number option in the Preferences dialog\n"
                       "  line 1: x = REAL(2)\n"),
            std::string::npos)
      << r.err;
}

// PROBABILITY once aborted a Debug kyv-cli in the table-statistics reader.
// One standard deviation about the mean: erf(1/sqrt(2)) = 0.682689492137.
TEST_F(CliBuiltins, NormalProbabilityIsAPlainFunction) {
  const CliResult r = Solve("p = PROBABILITY(-1, 1, 0, 1)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "p=0.6827\n\n");  // four significant digits by default
}

// k = 6/3 is solved, so X[k] is found when the equation runs: X[2] = 9.
TEST_F(CliBuiltins, ElementOfASolvedIndex) {
  const CliResult r = Solve("X[1] = 4\nX[2] = 9\nk*3 = 6\ny = X[k]\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "k=2\ny=9\nX[1]=4\nX[2]=9\n\n");
}

// The lookup file has three rows and the columns x, y, z; the path is
// written as documents write it, with backslashes.
TEST_F(CliBuiltins, LookupFileQueriesAndFileNames) {
  WriteFile("f.txt", "-1 -3\nF2 x\nF2 y\nF2 z\n1 2 3\n2 4 8\n3 6 18\n");
  const CliResult r = Solve(
      "n = NLOOKUPROWS('f.txt')\nc = NLOOKUPCOLUMNS('f.txt')\n"
      "N$ = LOOKUPCOLNAME$('f.txt', 3)\n"
      "F$ = SHORTFILENAME$('C:\\data\\run1.txt')\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "c=3\nF$=run1.txt\nn=3\nN$=z\n\n");
}

// Each text keeps the case it was written in: 'STEEL' once came back as
// the 'steel' stored before it, and UPPERCASE$('abc') as 'abc'.
TEST_F(CliBuiltins, TextsKeepTheirCase) {
  const CliResult r = Solve(
      "A$ = 'steel'\nB$ = 'STEEL'\nC$ = UPPERCASE$('abc')\n"
      "D$ = LOWERCASE$('MiXed')\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "A$=steel\nB$=STEEL\nC$=ABC\nD$=mixed\n\n");
}

}  // namespace
}  // namespace kyv
