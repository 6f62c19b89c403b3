// LatexCompileTest.cpp - the preamble and the clipboard expansion checked by
// pdflatex: every command the translator may write compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "LatexCommandRows.h"
#include "PdfLatexCheck.h"
#include "core/catalog/FunctionTable.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/settings/CharacterSets.h"
#include "core/text/TextRoutines.h"
#include "platform/SourceData.h"
#include "typeset/latex/LatexCalls.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexNames.h"
#include "typeset/latex/LatexPreamble.h"
#include "typeset/latex/LatexStructures.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// The command a definition line defines, with its backslash.
static std::string DefinedCommand(std::string_view definition) {
  // Cuts from behind the first opening brace to the first closing one: in
  // `\newcommand{\abs}[1]{...}` that is 4 characters from index 12, `\abs`. The braces of the body
  // come later and do not matter.
  const std::size_t open = definition.find('{') + 1;
  return std::string(definition.substr(open, definition.find('}') - open));
}

// One use of each of the 64 commands, in math mode as the translator
// writes them; property commands are followed by a blank and a call.
static std::string UseOfEveryCommand() {
  // The first seven definitions are written by hand, because all of them but `\I` take an
  // argument. `\abs` holds a `\V` box to try one command inside another.
  std::string uses =
      "\\abs{x+\\V{ab}} \\F{f}(x) \\K{if} \\KS{then} \\SC{text} \\V{xy} \\I ";
  // Starts behind the seven used above. The remaining 34 definitions and the 23 rows of kProvided
  // take no argument, which together with those seven makes 64.
  for (std::size_t i = 7; i < std::size(kDefinitions); ++i)
    uses += DefinedCommand(kDefinitions[i]) + " \\left( \\F{Water} \\right) ";
  for (const auto& row : kProvided)
    uses += std::string("\\") + row[0] + " \\left( x \\right) ";
  return uses;
}

class LatexCompile : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The skip returns from SetUp, and GoogleTest then does not run the test's body. The separator
    // sets below are therefore prepared only when the tests will run.
    if (!HasPdfLatex()) GTEST_SKIP() << "pdflatex is not installed";
    SetSeparatorCharacterSets('.');
  }
};

// The other tests here pass when the checker returns an empty string, so this one shows that it
// does report an error. `\freezingpt` is unknown to a bare article.
TEST_F(LatexCompile, CheckCatchesAnUndefinedCommand) {
  EXPECT_NE(PdfLatexErrors("\\documentclass{article}\r\n\\begin{document}"
                           "\r\n$\\freezingpt x$\r\n\\end{document}\r\n"),
            "");
}

TEST_F(LatexCompile, PreambleWithEveryCommand) {
  const struct {
    const char* name;
    bool landscape;
    bool left;
    const char* unit;
  } cases[] = {
      {"portrait, left, inches", false, true, "in"},
      {"landscape, centred, centimetres", true, false, "cm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LatexReportContext ctx = MakeLatexReportContext();
    MemoryLineSink sink;
    ctx.Sink = &sink;
    ctx.Options.Landscape = c.landscape;
    ctx.Options.LeftJustified = c.left;
    ctx.Options.MarginUnit = c.unit;
    // The title holds characters with a meaning in TeX, such as `$`, `&`, `%` and `#`. Written out
    // unescaped they would break the compile.
    ctx.Options.Title = "Boiler $5 {a}^b~c \\ d_e & 10% #1";
    // The preamble also opens the document, so the test adds content and `\end{document}` but no
    // `\begin{document}`.
    WritePreamble(ctx);
    sink.WriteLine("\\begin{equation}" + UseOfEveryCommand() +
                   "\\end{equation}");
    sink.WriteLine("{\\color{teal} $x$} {\\color{" +
                   std::string(ColorNameByNumber(13)) + "} y}");
    sink.WriteLine("\\end{document}");
    EXPECT_EQ(PdfLatexErrors(sink.Text()), "");
  }
}

// The passes of this folder in the order the statement writer runs them,
// without the accents and keywords: enough to typeset a statement whole.
static std::string TranslateStatement(const LatexReportContext& ctx,
                                      std::string text) {
  // Runs while parentheses are still plain, since the pass looks for `FACTORIAL(`. The same holds
  // for the function names further down.
  FactorialToLatex(ctx, text);
  // Special characters are swapped for markers here and brought back after the exponent pass, so
  // that the passes between do not mistake them for LaTeX of their own.
  ProtectSpecialChars(text, /*protect=*/true);
  ConvertToLatex(ctx, text);
  GreekToLatex(ctx, text, /*math_mode=*/true);
  SuperscriptToLatex(ctx, text, /*math_mode=*/true, /*bar_mode=*/false);
  text = FractionsToLatex(ctx, text);
  FunctionNamesToLatex(ctx, text);
  ReplacePrimes(ctx, text);
  // From here on parentheses are `\left(` and `\right)`, the form the property pass needs.
  ReplaceAllAnsi("(", " \\left( ", text);
  ReplaceAllAnsi(")", " \\right) ", text);
  EscapeDollarBeforeBrace(text);
  PropertyFunctionsToLatex(ctx, text);
  UnderscoreToSubscript(text, /*math_mode=*/true);
  ArrayIndexToSubscript(ctx, text);
  // A second run follows when the first reports a change, which reaches a second integral in the
  // statement, such as the inner one of `Integral(Integral(f,x,0,1),t,0,2)`.
  if (IntegralToLatex(ctx, text)) IntegralToLatex(ctx, text);
  SumProductToLatex(ctx, "SUM", text);
  SumProductToLatex(ctx, "PRODUCT", text);
  SpaceArgumentSeparators(ctx, text);
  SuperscriptToLatex(ctx, text, /*math_mode=*/true, /*bar_mode=*/true);
  // Markers become real braces only now, so the earlier passes can tell a call's list from other
  // groups. SqrtToLatex and AbsToLatex look for `\sqrt{` and `\abs{` and so have to come later.
  std::ranges::replace(text, kLatexArgumentOpen, '{');
  std::ranges::replace(text, kLatexArgumentClose, '}');
  ExponentToLatex(ctx, text, /*box_mode=*/false);
  ProtectSpecialChars(text, /*protect=*/false);
  BoxMultiLetterNames(ctx, text);
  ReplaceAllAnsi("*", "\\cdot ", text);
  DerivativesToLatex(text);
  SqrtToLatex(text);
  AbsToLatex(text);
  NamedArgumentsToLatex(ctx, text);
  std::ranges::replace(text, kLatexBar, '|');
  // Separators inside an index travel as a marker and return last, after SpaceArgumentSeparators
  // has run, so they are not spaced like those of a call.
  std::ranges::replace(text, kLatexSubscriptSeparator, ctx.ArgumentSeparator);
  ReplaceAllAnsi(std::string(1, kLatexInfinity), "\\infty", text);
  return text;
}

// A report of `statements`, each in a display of its own.
static std::string ReportOf(const std::vector<std::string>& statements) {
  LatexReportContext ctx = MakeLatexReportContext();
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WritePreamble(ctx);
  for (const std::string& statement : statements)
    sink.WriteLine("\\begin{displaymath}" +
                   TranslateStatement(ctx, statement) + "\\end{displaymath}");
  sink.WriteLine("\\end{document}");
  return sink.Text();
}

TEST_F(LatexCompile, EveryFunctionAndPropertyCall) {
  // All names get the same two arguments, whatever the function really takes: what is tested is
  // that the result typesets, not that the call makes sense.
  std::vector<std::string> statements;
  for (const BuiltinFunctionRec& f : BuiltinFunctionTable())
    statements.push_back("y=" + std::string(f.Name) + "(x_1, 2)");
  for (const PropertyFunctionRec& f : PropertyFunctionTable())
    statements.push_back("y=" + std::string(f.Name) +
                         "(R134a, T=T1, P=2 [kPa])");
  EXPECT_EQ(PdfLatexErrors(ReportOf(statements)), "");
}

TEST_F(LatexCompile, StructuresAndCalls) {
  // The CONVERT statements below need the units table, so it is loaded before anything is
  // translated. Among them are units that do not match, `m` to `kg`, and an empty one.
  LoadUnitsFile(SourceDataFolder());
  const std::vector<std::string> statements = {
      "y=(a+b)/(c+d)/e + x/2 + rho/cp",
      "y=INTEGRAL(x^2+1, x, 0, 1, 0.1) + Integral(f, t)",
      "y=Integral(Integral(f,x,0,1),t,0,2)",
      "s=SUM(x[i], i=1, n) * Product(a[j]+1, j=1, 3)",
      "E=CONVERT(kJ, J) + CONVERT(Pa, MPa) + CONVERT(m, kg) + CONVERT(, %)",
      "c=CONVERT(kJ/kg-K, J/kg-K) + ConvertTemp(C, K, 20)",
      "y=FACTORIAL(n) + Factorial(n+1) + NFACTORIAL",
      "y=sqrt(abs(a-b)) + BesselJ(1, x) + Bessel_J0(x) + xsin + sin(x)",
      "h=Enthalpy(R134a, T=T1, P=P1) + Phase$(Water, T=1, P=2)",
      "s$=Lookup$Row('a', 1) + String$(x)",
  };
  std::vector<std::string> with_derivative = statements;
  // The backslash is given as its marker, the form DerivativesToLatex reads.
  with_derivative.push_back(std::string("dX") + kLatexBackslash + "dt=2");
  EXPECT_EQ(PdfLatexErrors(ReportOf(with_derivative)), "");
}

TEST_F(LatexCompile, ExpansionsInAMinimalArticle) {
  // The document below has no preamble of ours, so a command left unexpanded, `\color` included,
  // would be undefined and fail the compile.
  std::string line = "$" + UseOfEveryCommand() + "$ {\\color{red}x}";
  ExpandPreambleMacros(line);
  const std::string document =
      "\\documentclass{article}\r\n\\begin{document}\r\n" + line +
      "\r\n\\end{document}\r\n";
  EXPECT_EQ(PdfLatexErrors(document), "");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
