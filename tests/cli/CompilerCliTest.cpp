// CompilerCliTest.cpp - the compiler through kyv-cli: subscripts whose
// value has no whole number, names holding characters that Windows-1252
// lacks, named constants (also of the user's constants file), one long
// statement, built-in functions, and blanks inside SUM subscripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "core/messages/MessageTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// U+FFFD, the replacement character, in UTF-8 (RFC 3629).
constexpr char kReplacement[] = "\xEF\xBF\xBD";

class CompilerCli : public CliDocumentFixture {};

// 1E30 has no 32-bit whole number: the subscript is an error, where it
// once named the element x[0] and the run succeeded.
TEST_F(CompilerCli, SubscriptWithoutAWholeNumberIsAnError) {
  const CliResult r = Solve("n = 1e30\nx[n] = 7\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  const std::string expected = "Error 14: " + std::string(MessageTemplate(14)) +
                               "\n  line 2: x[n] = 7\n";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// An index is a number: x[1+0] and x[1e0] name x[1]; x[10] is another
// element. y = 3*2 and z = 4 + 2.
TEST_F(CompilerCli, IndexExpressionsNameTheElementOfTheirValue) {
  const CliResult r =
      Solve("x[1+0] = 2\ny = 3*x[1e0]\nx[10] = 4\nz = x[10] + x[1]\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "y=6\nz=6\nx[1]=2\nx[10]=4\n\n");
}

// Greek delta and epsilon have no Windows-1252 form. They once both became
// "?", so that a(delta) and a(epsilon) were one variable and b = 2 was
// printed; now the first of them stops the run as an illegal character of
// a name, at its line.
TEST_F(CompilerCli, NameWithACharacterOutside1252IsError16) {
  const CliResult r = Solve("a\xCE\xB4 = 1\nb = a\xCE\xB5 + 1\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 16: "), std::string::npos) << r.err;
  EXPECT_NE(
      r.err.find("The illegal character is " + std::string(kReplacement) + "."),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("  line 1: a" + std::string(kReplacement) + " = 1\n"),
            std::string::npos)
      << r.err;
}

// A grave is a letter of Windows-1252 whose byte the compiler uses as its
// unary-minus mark: typed in an equation it was read as a minus sign, so
// x = (A grave)5 gave x = -5.
TEST_F(CompilerCli, LetterWhoseByteIsACompilerMarkIsError16) {
  const std::string a_grave = "\xC3\x80";  // U+00C0 in UTF-8
  const CliResult r = Solve("x = " + a_grave + "5\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 16: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("The illegal character is " + a_grave + "."),
            std::string::npos)
      << r.err;
}

// In a string or a comment such a character does no harm; the string shows
// it as the replacement character.
TEST_F(CompilerCli, CharacterOutside1252InAStringOrCommentIsKept) {
  const CliResult r = Solve("s$ = 'a\xCE\xB4' {\xCE\xB5}\nx = 2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "s$=a" + std::string(kReplacement) + "\nx=2\n\n");
}

// pi = 3.14159..., c = 299792458 m/s exactly (SI definition of the metre),
// shown to four significant digits.
TEST_F(CompilerCli, NamedConstantsOfTheConstantsFile) {
  const CliResult r = Solve("x = pi#\ny = 2*PI#\nv = c#\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "v=2.998E+08 [m/s]\nx=3.142\ny=6.283\n\n");
}

// The constants file in the user's settings folder (where the program
// stores the constants) is read at start-up instead of the shipped one;
// it once was not. g2# = 2 * 9.80665 m/s^2 (standard gravity, exact).
TEST_F(CompilerCli, ConstantsFileOfTheUsersSettingsFolder) {
  WriteFile("config/kyv/Constants.txt",
            "g2#\tTwice standard gravity\t19.6133\tm/s^2\t64.3481\tft/s^2\n");
  const CliResult r = Solve("x = g2#\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=19.61 [m/s^2]\n\n");
}

// x = 1 + (+1) + 1**2 + ... with 3,000 terms of value 1, blanks around
// the operators: the rewriting keeps every term.
TEST_F(CompilerCli, LongStatementKeepsEveryTerm) {
  constexpr int kTerms = 3000;
  const std::vector<std::string> terms = {"1", "(+1)", "1**2"};
  std::string text = "x = 1";
  for (int i = 1; i < kTerms; ++i) text += " + " + terms[i % terms.size()];
  const CliResult r = Solve(text + "\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=3000\n\n");
}

// Angles are in degrees by default: sin(30) = 1/2, so y = 1 + 4 + 7 + 2.
// 2*PI = 6.283 to four digits.
TEST_F(CompilerCli, BuiltinFunctionsSolve) {
  const CliResult r =
      Solve("y = sin(30)*2 + sqrt(16) + max(1,7,3) + abs(-2)\nz = 2*Pi\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "y=14\nz=6.283\n\n");
}

// The list functions over an array range: 2 + 3 + 4 = 9, 2 * 3 * 4 = 24,
// mean 3, sample standard deviation sqrt((1 + 0 + 1) / 2) = 1.
TEST_F(CompilerCli, ListFunctionsOfARange) {
  const CliResult r = Solve(
      "x[1] = 2\nx[2] = 3\nx[3] = 4\ns = sum(x[1..3])\n"
      "p = product(x[1..3])\na = average(x[1..3])\nd = stddev(x[1..3])\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=3\nd=1\np=24\ns=9\nx[1]=2\nx[2]=3\nx[3]=4\n\n");
}

TEST_F(CompilerCli, WrongArgumentCountNamesTheFunction) {
  const CliResult r = Solve("y = abs(1,2)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 312: The abs function should have 1 "
                       "argument(s).\n  line 1: y = abs(1,2)\n"),
            std::string::npos)
      << r.err;
}

// ERROR stops the calculation with its message, the value put in with two
// decimals.
TEST_F(CompilerCli, ErrorCallStopsWithItsMessage) {
  const CliResult r = Solve("x = 3.14159\ny = ERROR('Value is XXXF2', x)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 100: Value is 3.14\n  line 2: y = ERROR("),
            std::string::npos)
      << r.err;
}

// s = 2 + 3.5 + 7 = 12.5; p = (2/1)(3/2)(4/3)(5/4) = 5, where joining the
// terms' texts once gave 1+1/1*1+1/2*... = 3.083; q = 2*4*6*8 = 384.
TEST_F(CompilerCli, SumAndProductOverAnIndex) {
  const CliResult r = Solve(
      "x[1] = 2\nx[2] = 3.5\nx[3] = x[1]*x[2]\ns = sum(x[i], i=1,3)\n"
      "N = 4\np = product(1 + 1/k, k=1,N)\nq = PRODUCT(2*k, k=1,N)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "N=4\np=5\nq=384\ns=12.5\nx[1]=2\nx[2]=3.5\nx[3]=7\n\n");
}

// A blank beside the index inside the brackets once hid it from the
// expansion (b[ j] stayed, error 14): r = 1 + 2 = 3, p = (1+1)(2+1) = 6.
TEST_F(CompilerCli, BlanksAroundTheIndexInASubscript) {
  const CliResult r = Solve(
      "b[1]=1; b[2]=2\nr = SUM(b[ j], j=1,2)\n"
      "p = PRODUCT(b[ k ] + 1, k=1,2)\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "p=6\nr=3\nb[1]=1\nb[2]=2\n\n");
}

// Reversed limits stop the run with their message at the statement's line.
TEST_F(CompilerCli, SumWithReversedLimitsIsAnError) {
  const CliResult r = Solve("x[1] = 1\ny = sum(x[i], i=3,1)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 235: The lower limit in this SUM or PRODUCT "
                       "function is greater than the upper limit.\n  line 2: "
                       "y = sum(x[i], i=3,1)\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
