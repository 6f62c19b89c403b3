// LatexStructuresTest.cpp - fractions, integrals, sums and unit
// conversions to LaTeX, each pass fed the text in the form the statement
// writer hands it.
#include "typeset/latex/LatexStructures.h"

#include <gtest/gtest.h>

#include <string>

#include "LatexPassFixture.h"
#include "core/model/ErrorState.h"
#include "platform/SourceData.h"
#include "typeset/latex/LatexMarkers.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the passes that rewrite whole structures: fractions, integrals, sums and products, and
// unit conversions. Each gets a statement already partly in LaTeX, with \left( and \right) around
// arguments and marker characters where a plain character would be misread. FractionsToLatex
// returns its result, while the others edit the text in place. The conversion tests use a derived
// fixture that also loads the units table, because their factors are computed from it.
class LatexStructures : public LatexPassTest {};

// The argument markers of a call, as the function-name pass puts them.
static const std::string kOpen(1, kLatexArgumentOpen);
static const std::string kClose(1, kLatexArgumentClose);

TEST_F(LatexStructures, Fractions) {
  // The marker keeps a slash from being read as a division; the pass writes it back as '/' at the
  // end.
  const std::string slash(1, kLatexPlainSlash);
  // The slash survives only when both operands are simple; one compound side is enough for a
  // \frac. Division groups from the left, so in (a+b)/(c+d)/e the first fraction becomes the
  // numerator of the second. The blanks around a denominator are part of the output, which is why
  // an empty one shows as two blanks.
  ExpectLatexPass(
      {
          {"simple operands keep the slash", "a/b", "a/b"},
          {"outer parentheses of a compound numerator go", "(a+b)/c",
           "\\frac {a+b}{ c }"},
          {"compound fractions nest through {\\frac", "(a+b)/(c+d)/e",
           "\\frac {\\frac {a+b}{ c+d }}{ e }"},
          {"single letter over a number is not boxed", "y=x/2", "y=x/2"},
          {"names of several letters are boxed", "rho/cp",
           "\\V{rho}/\\V{cp}"},
          {"the term ends the numerator and the denominator",
           "y=a+(b+c)/d-e", "y=a+\\frac {b+c}{ d }-e"},
          {"a fraction inside parentheses stays inside them",
           "y=2*(a/(b+c))", "y=2*(\\frac {a}{ b+c })"},
          {"a power belongs to its operand", "y=x^2/(a+b)",
           "y=\\frac {x^2}{ a+b }"},
          {"a slash with nothing before takes the whole side", "/(a+b)",
           "\\frac {}{ a+b }"},
          {"a slash at the end", "(a+b)/", "\\frac {a+b}{  }"},
          {"a kept slash of the text comes back", "a" + slash + "b+c/d",
           "a/b+c/d"},
          {"unbalanced parentheses still end", "y=((a/b", "y=((a/b"},
      },
      [&](std::string& text) { text = FractionsToLatex(ctx_, text); });
}

TEST_F(LatexStructures, OperandsAndParentheses) {
  const struct {
    const char* from;
    bool simple;
    const char* to;
  } operands[] = {
      {"  x\r  ", true, "x"},       {"abc", true, "\\V{abc}"},
      {"2.5", true, "2.5"},        {"T_1", true, "T_1"},
      {"\\rho", true, "\\rho"},    {"a+b", false, "a+b"},
      {"", true, ""},              {"f(x)", false, "f(x)"},
  };
  for (const auto& c : operands) {
    SCOPED_TRACE(c.from);
    std::string operand = c.from;
    // The call changes its argument as well as judging it: blanks and the carriage return at the
    // ends go, and a name of several letters is boxed. An empty operand counts as simple.
    EXPECT_EQ(IsSimpleOperand(ctx_, operand), c.simple);
    EXPECT_EQ(operand, c.to);
  }
  const char* const parens[][2] = {
      {"(a+b)", "a+b"}, {"(a)+(b)", "(a)+(b)"}, {"((a))", "(a)"},
      {"(a", "(a"},     {"()", ""},
  };
  for (const auto& [from, to] : parens) {
    std::string text = from;
    // One pair goes, and only if the first parenthesis is closed by the last character. Stripping
    // (a)+(b) would leave a)+(b, and ((a)) keeps its inner pair.
    StripOuterParens(text);
    EXPECT_EQ(text, to) << from;
  }
}

TEST_F(LatexStructures, Integrals) {
  // The arguments are integrand, variable, lower limit, upper limit and an optional step. Commas
  // inside a nested call do not split them, so g(a,b) stays one limit. A sum as integrand needs
  // brackets, or the differential would seem to belong to its last term only. If the text ends
  // early, the missing upper limit becomes an empty group.
  ExpectLatexPass(
      {
          {"limits and differential",
           "y=Integral \\left( x^2, x, 0, 1 \\right) ",
           "y=\\int_{0}^{1 }  x^2\\mbox{\\ d}x "},
          {"the step size is dropped",
           "y=INTEGRAL \\left( f,t,0,tmax,0.1 \\right) ",
           "y=\\int_{0}^{tmax}  f\\mbox{\\ d}t "},
          {"two arguments: no limits",
           "y=integral \\left( f, t \\right) ", "y=\\int  f\\mbox{\\ d}t "},
          {"an integrand with a sum is bracketed",
           "y=Integral \\left( a+b,t,0,1 \\right) ",
           "y=\\int_{0}^{1 } \\left[  a+b \\right]\\mbox{\\ d}t "},
          {"a limit that is a call keeps its parentheses",
           "y=Integral \\left( f,t,0,g \\left( a,b \\right)  \\right) ",
           "y=\\int_{0}^{g \\left( a,b \\right)  }  f\\mbox{\\ d}t "},
          {"a longer name is no call",
           "y=myIntegral \\left( f,t \\right) ",
           "y=myIntegral \\left( f,t \\right) "},
          {"missing closing parenthesis", "y=Integral \\left( f,t,0",
           "y=\\int_{0}^{}  f\\mbox{\\ d}t"},
          {"INTEGRALTABLE gets a control space", "INTEGRALTABLE t",
           "INTEGRALTABLE\\   t"},
      },
      [&](std::string& text) { IntegralToLatex(ctx_, text); });
}

TEST_F(LatexStructures, AtMostTwoIntegralsAStatement) {
  std::string text =
      "y=Integral \\left( a,t \\right) +Integral \\left( b,t \\right) "
      "+Integral \\left( c,t \\right) ";
  // The statement writer calls the pass again when it converted one.
  ASSERT_TRUE(IntegralToLatex(ctx_, text));
  // Each call converts one integral and returns true if it did, so two calls convert two of the
  // three.
  ASSERT_TRUE(IntegralToLatex(ctx_, text));
  // The integral left as typed is the first one, because the pass works from the end of the text.
  EXPECT_EQ(text,
            "y=Integral \\left( a,t \\right) +\\int  b\\mbox{\\ d}t "
            "+\\int  c\\mbox{\\ d}t ");
  std::string none = "y=x+1";
  EXPECT_FALSE(IntegralToLatex(ctx_, none));
  // Nested: the inner one first.
  std::string nested =
      "y=Integral \\left( Integral \\left( f,x,0,1 \\right) ,t,0,2 \\right) ";
  // The inner integral starts later in the text, so it is converted first and its result becomes
  // the integrand of the outer one.
  ASSERT_TRUE(IntegralToLatex(ctx_, nested));
  ASSERT_TRUE(IntegralToLatex(ctx_, nested));
  EXPECT_EQ(nested,
            "y=\\int_{0}^{2 }  \\int_{0}^{1 }  f\\mbox{\\ d}x \\mbox{\\ d}t ");
}

TEST_F(LatexStructures, SumsAndProducts) {
  // In the input the opening marker follows the function name; in the result it stands before
  // \sum, so the pair encloses the whole sum.
  const std::string args = kOpen + " \\left( ";
  const std::string end = " \\right) " + kClose;
  // The second argument must be an assignment and a third must give the upper limit, otherwise the
  // call stays as it was. The upper limit may itself be a call with its own markers, whose end
  // must not be taken for the end of the sum. Unlike IntegralToLatex, one call converts every sum
  // in these cases.
  ExpectLatexPass(
      {
          {"built-in sum", "y=\\mbox{Sum}" + args + "x_{i},i=1,n" + end,
           "y=" + kOpen + "\\sum \\limits_{i=1}^{n }  x_{i} " + kClose},
          {"a user's sum", "y=\\F{SUM}" + args + "x_{i},i=1,n" + end,
           "y=" + kOpen + "\\sum \\limits_{i=1}^{n }  x_{i} " + kClose},
          {"a summand with a sum is parenthesised",
           "y=\\mbox{Sum}" + args + "a_{i}+b,i=1,10" + end,
           "y=" + kOpen + "\\sum \\limits_{i=1}^{10 } ( a_{i}+b) " + kClose},
          {"no index assignment: unchanged",
           "y=\\mbox{Sum}" + args + "a,b,c" + end,
           "y=\\mbox{Sum}" + args + "a,b,c" + end},
          {"no upper limit: unchanged",
           "y=\\mbox{Sum}" + args + "a,i=1" + end,
           "y=\\mbox{Sum}" + args + "a,i=1" + end},
          {"an upper limit that is a call",
           "y=\\mbox{Sum}" + args + "a_{i},i=1,\\F{n}" + args + "2" + end +
               end,
           "y=" + kOpen + "\\sum \\limits_{i=1}^{\\F{n}" + args + "2" + end +
               " }  a_{i} " + kClose},
          {"two sums", "\\mbox{Sum}" + args + "a,i=1,n" + end + "*\\mbox{Sum}" +
                           args + "b,j=1,m" + end,
           kOpen + "\\sum \\limits_{i=1}^{n }  a " + kClose + "*" + kOpen +
               "\\sum \\limits_{j=1}^{m }  b " + kClose},
      },
      [&](std::string& text) { SumProductToLatex(ctx_, "SUM", text); });
  std::string product = "y=\\mbox{Product}" + args + "x_{i},i=1,n" + end;
  // The keyword is given in capitals but also matches the mixed-case \mbox{Product}.
  SumProductToLatex(ctx_, "PRODUCT", product);
  EXPECT_EQ(product,
            "y=" + kOpen + "\\prod \\limits_{i=1}^{n }  x_{i} " + kClose);
}

class LatexConversions : public LatexStructures {
 protected:
  void SetUp() override {
    LatexStructures::SetUp();
    LoadUnitsFile(SourceDataFolder());
    // A fatal failure in SetUp keeps the test body from running, so a units file that does not
    // load is not mistaken for wrong factors.
    ASSERT_FALSE(HasError());
  }
};

TEST_F(LatexConversions, FactorsAndUnits) {
  const std::string bar(1, kLatexBar);
  // Units use the marker that FractionsToLatex turns back into '/', so kJ/kg is not set as a
  // fraction of its own.
  const std::string slash(1, kLatexPlainSlash);
  const auto conversion = [&](const std::string& factor,
                              const std::string& ratio) {
    return "\\rm { \\left" + bar + factor + ratio + "\\right" + bar + "}";
  };
  // The target unit goes on top so that the source unit cancels: a value in kJ times 1000 J/kJ is
  // in J.
  const auto ratio = [](const std::string& to, const std::string& from) {
    return "\\frac {\\rm{" + to + "}}{\\rm{" + from + "}}";
  };
  // 1 psi = 4.4482216152605 N / (0.0254 m)^2 = 6.894757293 kPa (NIST
  // SP 811 gives 6.894 757 kPa).
  ExpectLatexPass(
      {
          {"kJ to J", "E=CONVERT(kJ, J)*x",
           "E=" + conversion("1000\\ ", ratio("J", "kJ")) + "*x"},
          {"psi to kPa", "p=convert( psi ,kPa)",
           "p=" + conversion("6.89475729\\ ", ratio("kPa", "psi"))},
          {"a small factor keeps its exponent's sign", "f=Convert(Pa,MPa)",
           "f=" + conversion("1\\times 10^(-6)\\ ", ratio("MPa", "Pa"))},
          {"a large factor", "f=Convert(GPa,Pa)",
           "f=" + conversion("1\\times 10^(9)\\ ", ratio("Pa", "GPa"))},
          {"slash kept, dash a product", "c=CONVERT(kJ/kg-K, J/kg-K)",
           "c=" + conversion("1000\\ ", ratio("J" + slash + "kg \\cdot K",
                                              "kJ" + slash + "kg \\cdot K"))},
          {"units that do not convert", "x=CONVERT(m, kg)",
           "x=" + conversion("?", ratio("kg", "m"))},
          {"no first unit", "x=CONVERT(, %)",
           "x=\\rm { \\left" + bar + "100\\ {\\rm " + kLatexPercent + "} \\right" +
               bar + "}"},
          {"a name that begins with CONVERT", "ConvertedMass=2",
           "ConvertedMass=2"},
          {"a name that ends with CONVERT", "y=MyConvert(a, b)",
           "y=MyConvert(a, b)"},
          {"ConvertTemp is kept and spelled so", "T=CONVERTTEMP(C, K, 20)",
           "T=ConvertTemp(C, K, 20)"},
          {"a keyword at the end", "y=CONVERT", "y=CONVERT"},
          {"no parenthesis", "y=CONVERT+1", "y=CONVERT+1"},
      },
      [&](std::string& text) {
        ConvertToLatex(ctx_, text);
        // Units that do not match show a '?' as their factor; they must not set the program's
        // error state.
        EXPECT_FALSE(HasError());
      });
}

TEST_F(LatexConversions, ProtectedCharactersComeBackProtected) {
  std::string text = std::string("y=CONVERT(") + kLatexPercent + ", 1)*a" +
                     kLatexDollar;
  ConvertToLatex(ctx_, text);
  // A bare % would start a LaTeX comment and a bare $ would switch math mode. The percent marker
  // becomes % for the unit lookup but must be a marker again in the text, ready for the later
  // escaping.
  EXPECT_EQ(text.find_first_of("$%"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("a") + kLatexDollar), std::string::npos);
}

TEST_F(LatexConversions, UnitTextsForTheLookup) {
  EXPECT_EQ(NormalizeConvertUnit("  kJ"), "kJ");
  EXPECT_EQ(NormalizeConvertUnit(std::string(1, kLatexPercent)), "%");
  // An empty or blank unit means a plain number, so the lookup gets "1".
  EXPECT_EQ(NormalizeConvertUnit(""), "1");
  EXPECT_EQ(NormalizeConvertUnit("   "), "1");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
