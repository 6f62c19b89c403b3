// CliLookupTest.cpp - the lookup, interpolation and column-statistic
// functions through kyv-cli, reading a lookup file in the document's
// folder.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// x = 10 ... 60 and y = 1, 3, 2, 5, 4, 8.
constexpr const char* kTable =
    "-1 -2\nF2 x\nF2 y\n10 1\n20 3\n30 2\n40 5\n50 4\n60 8\n";

class CliLookup : public CliDocumentFixture {};

// By hand and with python3's fractions module: the mean of rows 2 and 3
// of y; 25 half-way between x rows 2 and 3; the quadratic through rows 1-3
// at 25 is 23/8, the cubic through rows 1-4 39/16 and its slope -31/240;
// past the end the last pair extrapolates, 4 + 4 * 2.5 = 14; y sums to
// 23. Four significant digits are shown.
TEST_F(CliLookup, LookupInterpolateAndDifferentiateAFile) {
  ASSERT_FALSE(Dir().empty());
  WriteFile("t.txt", kTable);
  const CliResult r = Solve(
      "a = LOOKUP('t.txt', 2.5, 'y')\n"
      "r = LOOKUPROW('t.txt', 'x', 25)\n"
      "q = INTERPOLATE2('t.txt', 'y', 'x', x=25)\n"
      "c = INTERPOLATE('t.txt', 'y', 'x', x=25)\n"
      "d = DIFFERENTIATE('t.txt', 'y', 'x', x=25)\n"
      "e = INTERPOLATE1('t.txt', 'y', 'x', x=75)\n"
      "s = SUMLOOKUP('t.txt', 'y', 1, 6)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=2.5\nc=2.438\nd=-0.1292\ne=14\nq=2.875\nr=2.5\ns=23\n\n");
  EXPECT_NE(r.err.find("Warning: The value 75 is outside the range of the x "
                       "data in the Interpolate function.\n"),
            std::string::npos)
      << r.err;
}

// A row past the file's six reads the last row, 8, with warning 168.
TEST_F(CliLookup, RowPastTheFileReadsTheLastRowWithAWarning) {
  ASSERT_FALSE(Dir().empty());
  WriteFile("t.txt", kTable);
  const CliResult r = Solve("v = LOOKUP('t.txt', 9, 'y')\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "v=8\n\n");
  EXPECT_NE(r.err.find("Warning: The row number (9) is outside the range of "
                       "the Lookup table"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
