// LatexNamesTest.cpp - names and symbols to LaTeX, pass by pass.
#include "typeset/latex/LatexNames.h"

#include <gtest/gtest.h>

#include <string>

#include "LatexPassFixture.h"
#include "typeset/latex/LatexMarkers.h"

namespace kyv {
namespace KYV_TEST_UID {

// Feeds short statements to the name and symbol passes one at a time and compares the text they
// leave, then runs names through VarNameToLatex, where several of those rewrites show up together.
// The rewriting passes edit their string in place, except AccentToLatex and VarNameToLatex, which
// return the result. The fixture's ctx_ is built for a decimal point. CommaContext switches the
// shared separator sets to the comma and builds a second context, and TearDown sets the point
// again.
class LatexNames : public LatexPassTest {};

TEST_F(LatexNames, DelimiterSetsFollowTheDecimalSeparator) {
  // The '.' is in neither set because it belongs to numbers: 1.5 must not be cut in two.
  EXPECT_EQ(ctx_.NameDelimiters, " =+-*/^{}(),:;[]\xC0\r\"");
  EXPECT_EQ(ctx_.TermDelimiters, " =+-*/^,:;?\xC0\r\"");
  EXPECT_EQ(ctx_.ArgumentSeparator, ',');
  // Comma and point swap roles here. Numbers now take the ',', so arguments move to ';' and
  // statements in turn to ':'.
  const LatexReportContext comma = CommaContext();
  EXPECT_EQ(comma.NameDelimiters, " =+-*/^{}().:;[]\xC0\r\"");
  EXPECT_EQ(comma.TermDelimiters, " =+-*/^.:;?\xC0\r\"");
  EXPECT_EQ(comma.DigitChars, "0123456789,");
  EXPECT_EQ(comma.ArgumentSeparator, ';');
  EXPECT_EQ(comma.StatementSeparator, ':');
}

TEST_F(LatexNames, ExponentsBecomePowersOfTen) {
  const LatexPassCase cases[] = {
      {"plus sign and leading zero go", "1.5E+05", "1.5\\times 10^{5}"},
      {"minus keeps its sign, loses the zero", "2.3e-04", "2.3\\times 10^{-4}"},
      {"zero exponent gives an empty group", "1E0", "1\\times 10^{}"},
      {"E starting a name stays", "Emax=3", "Emax=3"},
      {"E after a letter stays", "x1E=2", "x1E=2"},
      {"lower-case e of a name keeps its case", "y=exp(x1e)", "y=exp(x1e)"},
      {"two numbers in one statement", "a=1E3+2E-2",
       "a=1\\times 10^{3}+2\\times 10^{-2}"},
      {"short texts are left alone", "E", "E"},
  };
  ExpectLatexPass(cases, [&](std::string& text) {
    // The exponent loses its plus sign and leading zeros, so +05 becomes 5 and -04 becomes -4. A
    // lone 0 goes the same way, which is why 1E0 ends in an empty group.
    ExponentToLatex(ctx_, text, /*box_mode=*/false);
  });
}

TEST_F(LatexNames, ExponentsInBoxMode) {
  std::string text = "x=1.5E+05";
  // Box mode trims +05 to 5 as well, but keeps the E as upright text instead of writing a power of
  // ten.
  ExponentToLatex(ctx_, text, /*box_mode=*/true);
  EXPECT_EQ(text, "x=1.5\\mbox{E5}");
}

TEST_F(LatexNames, ExponentsWithADecimalComma) {
  const LatexReportContext comma = CommaContext();
  std::string text = "f(1,5E+05; x)";
  ExponentToLatex(comma, text, /*box_mode=*/false);
  EXPECT_EQ(text, "f(1,5\\times 10^{5}; x)");
  // With a decimal point the comma separates arguments: 5E3 stands alone.
  std::string point = "f(1,5E3)";
  ExponentToLatex(ctx_, point, /*box_mode=*/false);
  EXPECT_EQ(point, "f(1,5\\times 10^{3})");
}

TEST_F(LatexNames, GreekNamesInMathAndTextMode) {
  // Both theta and zeta end in eta, so a match must start at a name boundary; otherwise theta
  // would come out as th\eta.
  const LatexPassCase math[] = {
      {"DELTA takes the rest of the name", "DELTAT", "{\\Delta T}"},
      {"Delta before an underscore", "Delta_T", "{\\delta }_T"},
      {"capital only when typed in capitals", "GAMMA", "\\Gamma"},
      {"mixed case is lower case", "Gamma", "\\gamma"},
      {"lower case", "gamma", "\\gamma"},
      {"no capital form in LaTeX", "ALPHA", "\\alpha"},
      {"jtheta is varphi, theta not found in it", "jtheta", "\\varphi"},
      {"no boundary before beta", "alphabeta", "alphabeta"},
      {"names inside a statement", "x=sigma*pi+eta", "x=\\sigma*\\pi+\\eta"},
      {"theta after eta", "theta+zeta", "\\theta+\\zeta"},
      {"gamma function loses its underscore", "GAMMA_(x)", "\\Gamma(x)"},
  };
  ExpectLatexPass(math, [&](std::string& text) {
    GreekToLatex(ctx_, text, /*math_mode=*/true);
  });
  std::string text = "a=beta+DELTAp";
  // Greek commands need math mode, so in running text each symbol gets its own pair of dollars,
  // and for DELTAp the pair encloses the whole group.
  GreekToLatex(ctx_, text, /*math_mode=*/false);
  EXPECT_EQ(text, "a=$\\beta$+${\\Delta p}$");
}

TEST_F(LatexNames, DeltaGroupKeepsItsClosingBrace) {
  // Cutting the group to a fixed length lost the brace and the name's end.
  std::string text = "DELTAabcdefghijklmnopqrstuvwxyz=1";
  GreekToLatex(ctx_, text, /*math_mode=*/true);
  EXPECT_EQ(text, "{\\Delta abcdefghijklmnopqrstuvwxyz}=1");
}

TEST_F(LatexNames, Superscripts) {
  // Braces now do the grouping, so the operand's own parentheses can go. The comma in f(a,b) is a
  // term delimiter but does not end the operand, because it stands inside the call's parentheses.
  const LatexPassCase cases[] = {
      {"simple power", "x^2", "x^{2}"},
      {"parentheses of the operand go", "x^(a+b)*2", "x^{a+b}*2"},
      {"operand ends at a term delimiter", "x^2+y", "x^{2}+y"},
      {"a call stays whole", "x^f(a,b)", "x^{f(a,b)}"},
      {"closing parenthesis ends it", "(y^2)", "(y^{2})"},
  };
  ExpectLatexPass(cases, [&](std::string& text) {
    SuperscriptToLatex(ctx_, text, /*math_mode=*/true, /*bar_mode=*/false);
  });
  std::string bar = "T|star_1";
  // In bar mode '|' opens the superscript and the underscore ends it, which leaves _1 for the
  // subscript pass.
  SuperscriptToLatex(ctx_, bar, /*math_mode=*/true, /*bar_mode=*/true);
  EXPECT_EQ(bar, "T^{star}_1");
  std::string text_mode = "x^2";
  SuperscriptToLatex(ctx_, text_mode, /*math_mode=*/false,
                     /*bar_mode=*/false);
  EXPECT_EQ(text_mode, "x$^{2}$");
}

TEST_F(LatexNames, AccentsOverTheName) {
  EXPECT_EQ(AccentToLatex(ctx_, "x_dot", "_dot", "\\dot ", true), "\\dot {x}");
  // The suffix matches in either case. The accent covers only the name before it, back to the
  // nearest delimiter: here that is the '*', so only V is covered.
  EXPECT_EQ(AccentToLatex(ctx_, "y=2*V_BAR+1", "_bar", "\\bar ", true),
            "y=2*\\bar {V}+1");
  EXPECT_EQ(AccentToLatex(ctx_, "a+x_hat", "_hat", "\\hat ", false),
            "a+$\\hat {x}$");
}

TEST_F(LatexNames, SpecialCharactersAreProtectedAndEscaped) {
  std::string text = "a$ = 5% #x {y} & z &";
  ProtectSpecialChars(text, /*protect=*/true);
  EXPECT_EQ(text.find_first_of("$%#{}"), std::string::npos);
  EXPECT_EQ(text.back(), '&') << "a trailing & continues the line";
  // Each protected character becomes a single marker, so positions do not move: the first & is at
  // index 15 before and after.
  EXPECT_EQ(text[15], kLatexAmpersand);
  ProtectSpecialChars(text, /*protect=*/false);
  EXPECT_EQ(text, "a\\$ = 5\\% \\#x \\{y\\} \\& z &");
}

TEST_F(LatexNames, ArrayIndicesBecomeSubscripts) {
  const LatexPassCase cases[] = {
      {"index", "A[i]", "A_{i}"},
      {"two indices", "x=A[i]+B[j,k]", "x=A_{i}+B_{j,k}"},
      {"array constant after =", "A=[1,2]", "A=[1,2]"},
      {"inside single quotes", "s$='A[i]'", "s$='A[i]'"},
      {"a second numeric index joins the first", "A[1][2]", "A_{1,2}"},
      {"no closing bracket", "A[i", "A[i"},
  };
  ExpectLatexPass(cases,
             [&](std::string& text) { ArrayIndexToSubscript(ctx_, text); });
  // This marker stands for a bracket that is not an index; the pass turns it back into '[' and
  // looks for no partner.
  std::string plain = std::string("x") + kLatexPlainBracket + "1";
  ArrayIndexToSubscript(ctx_, plain);
  EXPECT_EQ(plain, "x[1");
}

TEST_F(LatexNames, UnderscoresBecomeSubscripts) {
  const std::string sep(1, kLatexSubscriptSeparator);
  const std::string inf(1, kLatexInfinity);
  const LatexPassCase cases[] = {
      {"one subscript", "T_1=3", "T_{1}=3"},
      {"blank after underscore goes", "x_ 1", "x1"},
  };
  ExpectLatexPass(cases, [&](std::string& text) {
    UnderscoreToSubscript(text, /*math_mode=*/true);
  });
  // LaTeX rejects a second subscript on the same base, so both parts share one group. The pass
  // gets no context and cannot tell which separator applies, so it leaves a marker; names finished
  // by VarNameToLatex show ',' or ';' there.
  std::string text = "T_1_a+x_infinity";
  UnderscoreToSubscript(text, /*math_mode=*/true);
  EXPECT_EQ(text, "T_{1" + sep + "a}+x_{" + inf + "}");
  std::string index = "T_A[2]*2";
  UnderscoreToSubscript(index, /*math_mode=*/true);
  EXPECT_EQ(index, "T_{A" + sep + "2}*2");
  std::string text_mode = "T_1=3";
  UnderscoreToSubscript(text_mode, /*math_mode=*/false);
  EXPECT_EQ(text_mode, "T$_{1}$=3");
}

TEST_F(LatexNames, NamesOfSeveralLettersAreBoxed) {
  // Single letters stay bare, and the blank after each box belongs to the expected result.
  const LatexPassCase cases[] = {
      {"long name", "abc=x", "\\V{abc} =x"},
      {"letter and digit", "x1+y", "\\V{x1} +y"},
      {"LaTeX command runs to a blank", "\\alpha +ab", "\\alpha +\\V{ab} "},
      {"name before a command stays", "ab\\,c", "ab\\,c"},
      {"name inside brackets stays", "A[ij]", "A[ij]"},
      {"a brace group stays", "x^{ab}+cd", "x^{ab}+\\V{cd} "},
      {"fraction groups are entered", "y=\\frac {ab}{2}",
       "y=\\frac {\\V{ab} }{2}"},
  };
  ExpectLatexPass(cases,
             [&](std::string& text) { BoxMultiLetterNames(ctx_, text); });
}

TEST_F(LatexNames, PrimesAtTheEndOfAName) {
  const LatexPassCase cases[] = {
      {"prime", "x_PRIME=1", "x'=1"},
      {"double and triple", "y_dprime+z_tprime", "y''+z'''"},
      {"not at the end of a name", "x_PRIMEr=1", "x_PRIMEr=1"},
      {"not before an index", "x_prime[1]", "x_prime[1]"},
  };
  ExpectLatexPass(cases, [&](std::string& text) { ReplacePrimes(ctx_, text); });
}

TEST_F(LatexNames, SmallPasses) {
  std::string trimmed = "x = 1  \r  ";
  // Trimming stops once the carriage return is gone: the two blanks before it stay.
  TrimTrailing(trimmed);
  EXPECT_EQ(trimmed, "x = 1  ");
  std::string aring = "\xE5ngstr\xF6m";
  // \aa is a text command, so math mode needs the \mbox around it.
  ReplaceAring(aring, /*math_mode=*/true);
  EXPECT_EQ(aring, "\\mbox{\\aa}ngstr\xF6m");
  std::string text_aring = "\xE5";
  ReplaceAring(text_aring, /*math_mode=*/false);
  EXPECT_EQ(text_aring, "\\aa");
  EXPECT_TRUE(IsOutsideBrackets("A[i]+b", 5));
  EXPECT_FALSE(IsOutsideBrackets("A[ij]", 3));
}

TEST_F(LatexNames, VariableNamesForTables) {
  // Order shows in two cases. h_PRIME first becomes h', whose two characters then count as a name
  // to box. In Name$ the dollar is escaped first, and BoxMultiLetterNames leaves a name that
  // stands before a backslash alone.
  const LatexPassCase cases[] = {
      {"bar superscript star", "T|star", "T^{*}"},
      {"bar superscript plus", "c|plus", "c^{+}"},
      {"two subscripts", "T_1_a", "T_{1,a}"},
      {"infinity", "x_infinity", "x_{\\infty}"},
      {"dot accent", "x_dot", "\\dot{x}"},
      {"prime, then boxed with its letter", "h_PRIME", "\\V{h'} "},
      {"greek with subscript", "DELTAT_2", "\\Delta T_{2}"},
      {"long name boxed", "Qdot", "\\V{Qdot} "},
      {"dollar escaped, name before it unboxed", "Name$", "Name\\$"},
  };
  for (const LatexPassCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VarNameToLatex(ctx_, c.from), c.to);
  }
  EXPECT_EQ(VarNameToLatex(CommaContext(), "T_1_a"), "T_{1;a}");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
