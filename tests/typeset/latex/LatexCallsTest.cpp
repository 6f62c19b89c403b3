// LatexCallsTest.cpp - function calls to LaTeX, each pass fed the text in
// the form the statement writer hands it.
#include "typeset/latex/LatexCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LatexPassFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/Routines.h"
#include "typeset/latex/LatexMarkers.h"

namespace kyv {
namespace KYV_TEST_UID {

// Feeds short statements to the call-translating passes one at a time and compares the rewritten
// text. ExpectLatexPass gets rows of a label, an input and the expected output, with a lambda that
// runs the pass on the fixture's ctx_; the passes change the string in place. Inputs are in the
// form a pass meets mid-translation, so some hold plain parentheses, some `\left(` and some marker
// characters. User and external routines come from shared document and program tables, which a
// test fills before it runs the pass.
class LatexCalls : public LatexPassTest {
 protected:
  static void AddUserRoutine(const std::string& name) {
    DocumentArea& doc = DocumentState();
    auto routine = std::make_unique<FuncProcRec>();
    routine->Name = name;
    // The count is raised before it serves as the index, so it names the last slot in use: from a
    // count of 0 the first routine goes to slot 1. The table becomes the owner of the record. Only
    // the name is filled in, which is what these tests look up.
    doc.FuncProcTable[++doc.NFuncProcs] = std::move(routine);
  }
};

// The argument list of a call as the function-name pass leaves it.
static std::string Args(const std::string& inside) {
  // The markers go outside the parentheses, so Args("x") is the opening marker, `(x)`, then the
  // closing marker. They become braces late in the translation, which makes the call's whole list
  // one LaTeX argument. The first operand has to be a std::string for the additions to join text.
  return std::string(1, kLatexArgumentOpen) + "(" + inside + ")" +
         kLatexArgumentClose;
}

// The marker that stands in for a dollar sign while the passes run, held as a string so that it
// joins with literals by `+`.
static const std::string kDollar(1, kLatexDollar);

// Names match whatever their case, must stand alone and need a balanced parenthesis after them.
// Blanks before that parenthesis are dropped, so `SQRT  (x)` gives `\sqrt` and the marked list.
// `y=cos(x` has no closing side and comes back unchanged. In `sin(cos(x)*2)` both levels get their
// own pair of markers, the inner pair lying inside the outer one.
TEST_F(LatexCalls, BuiltinNamesByTheirKind) {
  ExpectLatexPass(
      {
          {"kind 1: the LaTeX operator", "y=sin(x)", "y=\\sin" + Args("x")},
          {"kind 2: the boxed name", "y=cos(x)", "y=\\mbox{Cos}" + Args("x")},
          {"Bessel functions of order 0 and 1", "y=BESSEL_J0(x)",
           "y=J_0 " + Args("x")},
          {"Bessel functions of any order", "y=BesselJ(1, x)",
           "y=J" + Args("1, x")},
          {"an operator LaTeX lacks is set as one", "y=arccosh(x)",
           "y=\\mathop{\\mathrm{arccosh}}\\nolimits" + Args("x")},
          {"absolute value", "y=abs(a-b)", "y=\\abs" + Args("a-b")},
          {"blanks before the parenthesis", "y=SQRT  (x)",
           "y=\\sqrt" + Args("x")},
          {"names inside other names are no calls",
           "y=xsin+sinx+sin(x)", "y=xsin+sinx+\\sin" + Args("x")},
          {"a longer function is not the shorter one", "y=sinh(x)+arcsin(z)",
           "y=\\sinh" + Args("x") + "+\\arcsin" + Args("z")},
          {"calls inside calls", "y=sin(cos(x)*2)",
           "y=\\sin" + Args("\\mbox{Cos}" + Args("x") + "*2")},
          {"a name without arguments stays", "y=cos+pi", "y=cos+pi"},
          {"unbalanced parentheses", "y=cos(x", "y=cos(x"},
          {"dollar protected in the box", "s$=Lookup" + kDollar + "Row(a)",
           "s$=\\mbox{Lookup" + kDollar + "row}" + Args("a")},
          {"an underscore of a boxed name starts a subscript", "P=P_1f(N)",
           "P=\\mbox{P}_{1f}" + Args("N")},
          {"ConvertTemp keeps its spelling", "T=convertTEMP(C,K,x)",
           "T=\\mbox{ConvertTemp}" + Args("C,K,x")},
          {"CONVERT and INTEGRAL are left", "y=INTEGRAL(f,t)+CONVERT(a,b)",
           "y=INTEGRAL(f,t)+CONVERT(a,b)"},
      },
      [&](std::string& text) { FunctionNamesToLatex(ctx_, text); });
}

// A user routine is written in the spelling it was registered with, so `pump(` becomes `\F{Pump}`.
// External names count up to their underscore: my_fn answers to `MY(` and is written `My`, while
// the procedure Solve_it answers to `solve(` and is written `SOLVE`. In a routine name the dollar
// marker turns back into a plain `$`, unlike in the `\mbox` of a built-in name.
TEST_F(LatexCalls, UserAndExternalRoutines) {
  AddUserRoutine("Pump");
  AddUserRoutine("alpha");  // named like a Greek letter: no box
  AddUserRoutine("g_");     // found without its final underscore
  AddUserRoutine("Name$");
  // A reference, so that the two entries land in the shared lists and not in a copy.
  ExternalRoutineLists& external = ProgramTables().External;
  external.Functions.emplace_back().Name = "my_fn";
  external.Procedures.emplace_back().Name = "Solve_it";
  ExpectLatexPass(
      {
          {"user function", "W=pump(m, 2)", "W=\\F{Pump}" + Args("m, 2")},
          {"Greek name", "y=alpha(x)", "y=alpha(x)"},
          {"final underscore", "y=g(x)", "y=\\F{g_}" + Args("x")},
          {"string function", "s$=Name" + kDollar + "(x)",
           "s$=\\F{Name$}" + Args("x")},
          {"external function by the part before _", "y=MY(x)",
           "y=\\F{My}" + Args("x")},
          {"external procedure", "CALL solve(a: b)",
           "CALL \\F{SOLVE}" + Args("a: b")},
          {"a variable named like a routine", "pumpx=pump", "pumpx=pump"},
      },
      [&](std::string& text) { FunctionNamesToLatex(ctx_, text); });
}

// Parentheses vanish around a simple argument and stay around a compound one, since `n+1!` would
// mean something else than `(n+1)!`. In the nested row the inner call gives `3!`, which still
// counts as simple, so the result is `3!!`. An argument marker directly before the name ends the
// preceding word, so the call after it is still found.
TEST_F(LatexCalls, Factorials) {
  ExpectLatexPass(
      {
          {"simple argument", "y=FACTORIAL(n)", "y=n!"},
          {"compound argument keeps its parentheses", "y=Factorial(n+1)*2",
           "y=(n+1)!*2"},
          {"blank before the parenthesis", "y=factorial (k)", "y=k!"},
          {"a longer name", "y=NFACTORIAL+FACTORIALS", "y=NFACTORIAL+FACTORIALS"},
          {"no arguments", "y=FACTORIAL", "y=FACTORIAL"},
          {"unbalanced", "y=FACTORIAL(n", "y=FACTORIAL(n"},
          {"nested", "y=FACTORIAL(FACTORIAL(3))", "y=3!!"},
          {"after an argument marker",
           std::string("y=\\sin") + kLatexArgumentOpen + "FACTORIAL(n)",
           std::string("y=\\sin") + kLatexArgumentOpen + "n!"},
      },
      [&](std::string& text) { FactorialToLatex(ctx_, text); });
}

// This pass looks for `\left(`, so it has to run after the parentheses are replaced. The first
// argument goes into `\F{}` and loses its leading blank. With no comma the name runs up to
// `\right)` and keeps the blank there, hence `\F{Water }`. For a string variable the box closes
// before the dollar marker.
TEST_F(LatexCalls, PropertyCalls) {
  ExpectLatexPass(
      {
          {"command and substance", "h=Enthalpy \\left( R134a,T=T1 \\right) ",
           "h=\\enthalpy \\left(\\F{R134a},T=T1 \\right) "},
          {"underscore of the name dropped",
           "t=T_crit \\left( Water \\right) ",
           "t=\\tcrit \\left(\\F{Water }\\right) "},
          {"sigma_LJ after the Greek pass", "s=\\sigma_LJ \\left( N2 \\right) ",
           "s=\\sigmalj \\left(\\F{N2 }\\right) "},
          {"substance in a string variable",
           "h=ENTHALPY \\left( F" + kDollar + ",T=1 \\right) ",
           "h=\\enthalpy \\left(\\F{F}" + kDollar + ",T=1 \\right) "},
          {"two calls",
           "d=Density \\left( A,x \\right) -density \\left( B,x \\right) ",
           "d=\\density \\left(\\F{A},x \\right) -\\density "
           "\\left(\\F{B},x \\right) "},
          {"Phase$ is never matched",
           "p$=Phase" + kDollar + " \\left( Water,T=1 \\right) ",
           "p$=Phase" + kDollar + " \\left( Water,T=1 \\right) "},
          {"a name that is no call", "h=Enthalpy+1", "h=Enthalpy+1"},
      },
      [&](std::string& text) { PropertyFunctionsToLatex(ctx_, text); });
}

TEST_F(LatexCalls, SeparatorsRootsAndAbsoluteValues) {
  std::string separated = "f(a,b,c)";
  SpaceArgumentSeparators(ctx_, separated);
  EXPECT_EQ(separated, "f(a,\\ b,\\ c)");
  // A spaced comma gains two characters, a backslash and a blank. With 51 of the 300 spaced the
  // text grows from 300 to 402 characters.
  std::string many(300, ',');
  SpaceArgumentSeparators(ctx_, many);
  EXPECT_EQ(many.size(), 300u + 2 * 51) << "at most 51 are spaced";

  // The closing `\right)` is found by counting nested pairs, so in the second row the pair around
  // `b` survives and the one around the whole root goes. Blanks beside the removed parentheses
  // stay, which explains the doubled blanks in the results. One call handles one root.
  ExpectLatexPass(
      {
          {"root keeps one pair of braces", "y=\\sqrt{ \\left( x \\right) }",
           "y=\\sqrt{  x  }"},
          {"inner parentheses stay",
           "\\sqrt{ \\left( a*\\left( b \\right)  \\right) }+\\left( c "
           "\\right) ",
           "\\sqrt{  a*\\left( b \\right)   }+\\left( c \\right) "},
          {"only the first root", "\\sqrt{\\left(a\\right)}\\sqrt{\\left(b\\right)}",
           "\\sqrt{a}\\sqrt{\\left(b\\right)}"},
          {"no parentheses after it", "\\sqrt{x}", "\\sqrt{x}"},
      },
      [&](std::string& text) { SqrtToLatex(text); });
  // The `\abs` command draws its own bars around its argument, so the parentheses inside would be
  // set in addition to them.
  std::string abs = "y=\\abs{ \\left( a-b \\right) }";
  AbsToLatex(abs);
  EXPECT_EQ(abs, "y=\\abs{  a-b  }");
}

TEST_F(LatexCalls, DerivativesNamedArgumentsAndDollars) {
  // The marker for a backslash typed in a statement, as in dX\dt; the pass turns it into the
  // fraction's slash.
  const std::string bs(1, kLatexBackslash);
  // The first `d` moves out in front of the name's box, while the second becomes upright inside
  // it, after the slash. A box without the marker is not part of a derivative, so `\V{dab}` keeps
  // its `d`.
  ExpectLatexPass(
      {
          {"both d upright", "\\V{dX" + bs + "dt} =1",
           "\\mbox{\\rm d}\\V{X/\\mbox{\\rm d}t} =1"},
          {"no d: only the slash", "\\V{a" + bs + "b} ", "\\V{a/b} "},
          {"the box of another name is left",
           "\\V{dab} *\\V{x" + bs + "dt} ", "\\V{dab} *\\V{x/dt} "},
          {"no box", "y" + bs + "d", "y/d"},
      },
      [&](std::string& text) { DerivativesToLatex(text); });

  ExpectLatexPass(
      {
          {"single-letter names",
           "\\enthalpy \\left(\\F{R134a},\\ T=\\V{T1} ,\\ P=2 \\right) ",
           "\\enthalpy \\left(\\F{R134a},\\mbox{\\ T}=\\V{T1} ,\\mbox{\\ P}=2 "
           "\\right) "},
          {"a boxed name is unboxed", "f(a,\\ \\V{Tx} =3)",
           "f(a,\\mbox{\\ {Tx} }=3)"},
          {"no name before the bracket", "f(a,b)=c", "f(a,b)=c"},
          {"left alone with INTERPOLATE", "y=Interpolate(a,x=1)",
           "y=Interpolate(a,x=1)"},
      },
      [&](std::string& text) { NamedArgumentsToLatex(ctx_, text); });

  // The range given is the whole string. `\varphi` checks that a command which merely starts with
  // the same letter in lower case is kept.
  std::string boxes = "\\V{a} +\\varphi +\\V{bc} ";
  RemoveNameBoxes(boxes, 0, boxes.size());
  EXPECT_EQ(boxes, "{a} +\\varphi +{bc} ");

  // `\F` sets its argument between dollar signs, so a bare one at the end of a name would close
  // the math too early. Dollars not directly before a closing brace stay as they are.
  std::string dollars = "s$=\\F{Name$}+\\mbox{Str$}$x";
  EscapeDollarBeforeBrace(dollars);
  EXPECT_EQ(dollars, "s$=\\F{Name\\$}+\\mbox{Str\\$}$x");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
