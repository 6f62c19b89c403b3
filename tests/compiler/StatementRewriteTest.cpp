// StatementRewriteTest.cpp - statement text rewriting: blanks, literals,
// concatenation, hide/show, units of groups, complex notations.
#include "compiler/StatementRewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// As a macro it joins with its neighbours into one literal, and because the hex escape ends with
// its own literal, a following letter such as B cannot be read as another hex digit.
#define BB "\xB7"  // blank kept inside brackets

struct RewriteCase {
  const char* name;
  const char* statement;
  // Compared byte for byte, so letter case counts: pump.SHOW must give PUMP.Hide while pump.HIDE
  // keeps its lower-case name. Both sides stand in parentheses and EM closes the text.
  const char* rewritten;
};

// clang-format off
const RewriteCase kRewrites[] = {
    {"plain", "A=B", "(A)=(B)" EM},
    {"concatenation chain", "S$=A$||B$||C$",
     "(S$)=(CONCAT$(CONCAT$(A$,B$),C$))" EM},
    {"concatenation after a call", "S$=UPPERCASE$(A$)||B$",
     "(S$)=(CONCAT$(UPPERCASE$(A$),B$))" EM},
    {"show", "pump.SHOW", "(PUMP.Hide)=(0)" EM},
    {"hide", "pump.HIDE", "(pump.HIDE)=(1)" EM},
    {"show of an element", "pump.SHOW[2]", "(PUMP.HIDE[2])=(0)" EM},
    {"hide of an element", "pump.hide[2]", "(PUMP.HIDE[2])=(1)" EM},
    {"units of a group", "L=(1+2) [m]", "(L)=(((1+2)*1[m]))" EM},
    {"group with a letter keeps its units", "L=(a+2) [m]",
     "(L)=((a+2)[m])" EM},
    {"blank of a unit name", "h=5 [kJ/kg K]", "(h)=(5[kJ/kg" BB "K])" EM},
    {"blanks inside a quote survive", "s$='a  b'", "(s$)=('a  b')" EM},
    {"empty string", "s$=''", "(s$)=('')" EM},
    {"operators inside quotes", "s$='a=b+(c'", "(s$)=('a=b+(c')" EM},
    {"lookup may start with a string", "X=LOOKUP('T',1,1)",
     "(X)=(LOOKUP('T',1,1))" EM},
    {"percentage argument completed", "y=f(5%,)", "(y)=(f(5%,1))" EM},
    {"leading minus", "-a=b", "(" UM "a)=(b)" EM},
    {"minus after a separator", "y=f(a,-b)", "(y)=(f(a," UM "b))" EM},
    {"signs after minus", "y=a-+b", "(y)=(a-b)" EM},
    {"doubled plus", "y=a++b", "(y)=(a+b)" EM},
    // "++" -> "+" leaves "++" again until one sign is left.
    {"tripled plus", "y=a+++b", "(y)=(a+b)" EM},
    // "+-" -> "-" makes "-+", which then becomes "-".
    {"plus minus plus", "y=a+-+b", "(y)=(a-b)" EM},
    {"power written twice", "y=a**2**b", "(y)=(a^2^b)" EM},
    {"minus after open parenthesis", "y=(-a)*(-b)",
     "(y)=((" UM "a)*(" UM "b))" EM},
    {"blanks around operators", "  y = a + (b * 2) ", "(y)=(a+(b*2))" EM},
    {"equal sign inside arguments", "y=f(T=300)", "(y)=(f(T=300))" EM},
    {"currency in units", "c=5 [$/kg]*m", "(c)=(5[$/kg]*m)" EM},
};
// clang-format on

TEST_F(CompilerTest, RewritesStatements) {
  for (const RewriteCase& c : kRewrites) {
    SCOPED_TRACE(c.name);
    // Renewed for each row, since the rows share the global state that the error check below
    // reads.
    FreshDocument();
    EXPECT_EQ(Rewritten(c.statement), c.rewritten);
    // Checked as well as the text, because a rewrite could leave the expected text and still
    // report an error.
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(CompilerTest, RewritesComplexNotations) {
  // Set before the first rewrite and left on for the whole test; the notations below are expected
  // to be read as complex ones under this flag.
  G().CurrentBlock->doComplex = true;
  EXPECT_EQ(Rewritten("Z=5<30"), "(Z)=(PolarToRect(5,30))" EM);
  EXPECT_EQ(Rewritten("R=Z_R"), "(R)=(Real(Z))" EM);
  EXPECT_EQ(Rewritten("Q=Z_i*2"), "(Q)=(Imag(Z)*2)" EM);
  // A part alone on the left is the part the equation sets.
  EXPECT_EQ(Rewritten("Z_i=3"), "(Z_i)=(3)" EM);
  // Here the part is only a term of the left side, so it is read as Real(Z), unlike the lone Z_i
  // above. The suffix counts in either case: Z_R and Z_r give the same call.
  EXPECT_EQ(Rewritten("Z_r+1=3"), "(Real(Z)+1)=(3)" EM);
}

TEST_F(CompilerTest, LeadingBlanksMoveTheStatementStart) {
  CompilationState().StmtStart = 10;
  std::string text = "  x = 1";
  RemoveStatementBlanks(text);
  EXPECT_EQ(text, "x=1");
  // Only the two blanks before x move the start, 10 + 2 = 12; those around the equal sign are
  // removed without counting.
  EXPECT_EQ(CompilationState().StmtStart, 12);
}

TEST_F(CompilerTest, BlanksInsideConvertJoinUnitWords) {
  std::string text = "x = CONVERT(kJ/kg K, Btu/lbm R)";
  RemoveStatementBlanks(text);
  // A blank between two unit words becomes the mark, while the one after the comma is dropped.
  EXPECT_EQ(text, "x=CONVERT(kJ/kg" BB "K,Btu/lbm" BB "R)");
}

TEST_F(CompilerTest, RoutineGotoKeepsItsBlanks) {
  AddRoutine("F", 1, 0, {"x"});
  // Selects the routine just added, so the statement is treated as part of a routine body.
  CompilationState().CurrentRoutine = 1;
  std::string text = "GOTO 10";
  RemoveStatementBlanks(text);
  EXPECT_EQ(G().ErrorNo, 0);
  // Without the blank the text would be GOTO10, which reads as a single name.
  EXPECT_EQ(text, "GOTO 10");
}

TEST_F(CompilerTest, UnaryPlusShiftsTheTextOffset) {
  CompilationState().TextOffsetCorrection = 0;
  EXPECT_EQ(Rewritten("y=+a+(+b)"), "(y)=(a+(b))" EM);
  // Two unary pluses go, one before a and one after the parenthesis, each counting -1. The plus
  // between the operands stays, and the added parentheses and EM are not counted.
  EXPECT_EQ(CompilationState().TextOffsetCorrection, -2);
}

TEST_F(CompilerTest, LiteralListHoldsStatementAndStrings) {
  EXPECT_EQ(Rewritten("s$=f$('ab','')"), "(s$)=(f$('ab',''))" EM);
  // The statement comes first, as it was before the sides got parentheses, then its strings in
  // order. The empty one keeps a place of its own, held as the single byte \x01.
  EXPECT_EQ(CompilationState().LiteralList,
            (std::vector<std::string>{"s$=f$('ab','')", "ab", "\x01"}));
}

}  // namespace
}  // namespace kyv
