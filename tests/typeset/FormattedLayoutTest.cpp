// FormattedLayoutTest.cpp - the typesetter on compiled equations: item
// texts, styles, kinds and boxes with fonts whose characters are size div
// 2 wide and whose "Hg" is size + size div 4 high. At the base size 16 a
// character is 8 wide, a text item 3 + 8n, a line 20 high; exponents are
// size 13 (6 wide, 16 high) with boxes scaled by 7/8.
#include "typeset/FormattedLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

// A drawn item: text, style, kind and box.
struct Shown {
  std::string S;
  int Style = 0;
  int SpecialChar = 0;
  Rect32 Box;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{\"" << s.S << "\" st " << s.Style << " sc " << s.SpecialChar
            << " (" << s.Box.Left << "," << s.Box.Top << "," << s.Box.Right
            << "," << s.Box.Bottom << ")}";
}

std::vector<Shown> Drawn(const SItemRec* chain) {
  std::vector<Shown> out;
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) out.push_back({p->S, p->Style, p->SpecialChar, p->Box});
  return out;
}

std::vector<std::string> Texts(const SItemRec* chain) {
  std::vector<std::string> out;
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) out.push_back(p->S);
  return out;
}

std::vector<int> Kinds(const SItemRec* chain) {
  std::vector<int> out;
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0 && p->SpecialChar != kItemText) out.push_back(p->SpecialChar);
  return out;
}

const std::string kEq = "  =  ";
const std::string kMinus = std::string{' ', kEnDash, ' '};
const std::string kTimes = std::string{' ', kMiddleDot, ' '};

class FormattedLayoutTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
    ts_.FontSize = 16;
    ts_.FontHeight = 20;
    ts_.IndentIf = 24;
  }

  static void Compile(const std::string& text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber() << " compiling " << text;
    G().CurrentBlock = G().MainBlock;
  }

  // The main program's equation whose text starts with `start`.
  static EquationRec* Eqn(std::string start) {
    std::erase(start, ' ');
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      if (UpperAscii(e->PEqn).starts_with(UpperAscii(start))) return e;
    ADD_FAILURE() << "no equation " << start;
    return nullptr;
  }

  // The one equation of `text`, typeset at the top of the page.
  SItemChain One(const std::string& text) {
    Compile(text);
    if (HasError()) return nullptr;
    return ts_.doFormatEqn(G().MainBlock->FirstEqnHndl, 0, 0);
  }

  FixedWidthTypesetMetrics metrics_;
  FormattedTypesetter ts_{metrics_};
};

TEST_F(FormattedLayoutTest, StacksFractionsAndGathersChainedDivision) {
  // y: 3 + 8 = 11 wide. "  =  " 3 + 40 = 43 wide at 12 + 1; the right side
  // starts at 12 + 43 + 1 = 56. a / b / c: the denominator b · c is b at 0,
  // " · " (3 + 24 + 1 = 28) at 13, c at 41: 52 wide; the bar 52 + 4 = 56
  // wide at the numerator's top line (20 - 20 = 0), drawn at 0 + 15 - 3 =
  // 12: a ends at 11 and is centred ((56 - 11) / 2 = 22), the denominator
  // starts at 14 and is centred ((56 - 52) / 2 = 2). The fraction's centre
  // line is the bar's top + 9 = 9, y's is 10: the right side moves 56 right
  // and 1 down.
  SItemChain c = One("y = a/b/c");
  ASSERT_TRUE(c);
  const std::vector<Shown> expected = {
      {"y", 0, kItemText, {0, 0, 11, 20}},
      {kEq, 0, kItemText, {13, 0, 56, 20}},
      {"a", 0, kItemText, {78, -8, 89, 12}},
      {"", 0, kItemFractionBar, {56, 1, 112, 2}},
      {"b", 0, kItemText, {58, 15, 69, 35}},
      {kTimes, 0, kItemText, {71, 15, 99, 35}},
      {"c", 0, kItemText, {99, 15, 110, 35}},
  };
  EXPECT_EQ(Drawn(c.get()), expected);
  EXPECT_EQ(c->Box, (Rect32{0, -8, 112, 35}));
}

TEST_F(FormattedLayoutTest, KeepsTwoSingleDigitsInline) {
  // 1 at 56; " / " 3 + 24 + 2 = 29 wide at 1's right + 1 = 68; 2 after it.
  SItemChain c = One("y = 1/2");
  ASSERT_TRUE(c);
  const std::vector<Shown> expected = {
      {"y", 0, kItemText, {0, 0, 11, 20}},
      {kEq, 0, kItemText, {13, 0, 56, 20}},
      {"1", 0, kItemText, {56, 0, 67, 20}},
      {" / ", 0, kItemText, {68, 0, 97, 20}},
      {"2", 0, kItemText, {97, 0, 108, 20}},
  };
  EXPECT_EQ(Drawn(c.get()), expected);
}

TEST_F(FormattedLayoutTest, ParenthesizesOnlyWherePrecedenceNeedsIt) {
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"y = a-(b+c)", {"y", kEq, "a", kMinus, "(", "b", " + ", "c", ")"}},
      {"y = a-b*c", {"y", kEq, "a", kMinus, "b", kTimes, "c"}},
      {"y = (a+b)*c", {"y", kEq, "(", "a", " + ", "b", ")", kTimes, "c"}},
      {"y = a+(b+c)", {"y", kEq, "a", " + ", "b", " + ", "c"}},
      {"y = a*(b+c)", {"y", kEq, "a", kTimes, "(", "b", " + ", "c", ")"}},
      {"y = (a+b)*(c+d)",
       {"y", kEq, "(", "a", " + ", "b", ")", kTimes, "(", "c", " + ", "d",
        ")"}},
      {"y = a-(b-c)", {"y", kEq, "a", kMinus, "(", "b", kMinus, "c", ")"}},
      {"y = -(a+b)", {"y", kEq, std::string(1, kEnDash), "(", "a", " + ", "b",
                      ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SItemChain chain = One(c.text);
    ASSERT_TRUE(chain);
    EXPECT_EQ(Texts(chain.get()), c.shown);
  }
}

TEST_F(FormattedLayoutTest, TextParenthesesNearFontHeightDrawnOnesTaller) {
  // a + b is one line (20 high): text parentheses, the opening one 3 + 8 +
  // 1 = 12 wide. The fraction group is 43 high: drawn ones, 43 / 5 = 8 wide
  // (more than 7), as high as the group.
  SItemChain flat = One("y = (a+b)*c");
  ASSERT_TRUE(flat);
  for (const SItemRec* p = flat.get(); p; p = p->next.get()) {
    if (p->S != "(") continue;
    EXPECT_EQ(p->Width, 12);
    EXPECT_EQ(p->SpecialChar, kItemText);
  }
  SItemChain tall = One("y = (a/b+c)*d");
  ASSERT_TRUE(tall);
  std::vector<const SItemRec*> parens;
  for (const SItemRec* p = tall.get(); p; p = p->next.get())
    if (p->SpecialChar == kItemOpenParen || p->SpecialChar == kItemCloseParen)
      parens.push_back(p);
  ASSERT_EQ(parens.size(), 2u);
  const int h = parens[0]->Height;
  EXPECT_GT(h, 21);
  EXPECT_EQ(parens[0]->Width, std::max(h / 5, 7));
  EXPECT_EQ(parens[0]->Size, h);
  EXPECT_EQ(parens[1]->Size, 16);
  EXPECT_EQ(parens[0]->Box.Bottom - parens[0]->Box.Top, h);
  EXPECT_EQ(parens[1]->Box.Top, parens[0]->Box.Top);
}

TEST_F(FormattedLayoutTest, RaisesShrunkExponents) {
  // "2": 11 x 20 shrinks to 9 x 17 (x 7/8) at size 13, goes to x's right
  // (11) with its centre line (8) at x's top + 3: up by 5. Then the whole
  // right side moves to 56.
  SItemChain c = One("y = x^2");
  ASSERT_TRUE(c);
  const std::vector<Shown> expected = {
      {"y", 0, kItemText, {0, 0, 11, 20}},
      {kEq, 0, kItemText, {13, 0, 56, 20}},
      {"x", 0, kItemText, {56, 0, 67, 20}},
      {"2", 0, kItemText, {67, -5, 76, 12}},
  };
  EXPECT_EQ(Drawn(c.get()), expected);
  const SItemRec* two = c.get();
  while (two->next) two = two->next.get();
  EXPECT_EQ(two->Size, 13);
  EXPECT_EQ(two->Operator, -kOpExponent);

  // A fraction as the base is enclosed; an exponent with an operator too.
  SItemChain base = One("y = (a/b)^2");
  ASSERT_TRUE(base);
  EXPECT_EQ(Kinds(base.get()),
            (std::vector<int>{kItemOpenParen, kItemFractionBar,
                              kItemCloseParen}));
  // n + 1 shrinks to 17 high, 3 from the font height: drawn parentheses.
  SItemChain sum = One("y = x^(n+1)");
  ASSERT_TRUE(sum);
  EXPECT_EQ(Texts(sum.get()),
            (std::vector<std::string>{"y", kEq, "x", "", "n", " + ", "1",
                                      ""}));
  EXPECT_EQ(Kinds(sum.get()),
            (std::vector<int>{kItemOpenParen, kItemCloseParen}));
}

TEST_F(FormattedLayoutTest, NumbersPiAndConstants) {
  struct Case {
    const char* text;
    std::string shown;
    int special;
  };
  const std::vector<Case> cases = {
      {"y = 2.5E7", "2.5E7", kItemENotation},
      {"y = 1.5E-8", "1.5E\x96" "8", kItemENotation},  // an en dash
      {"y = 0.125", "0.125", kItemText},
      {"y = 1234567", "1.23457E6", kItemENotation},
      {"y = pi", "p", kItemPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SItemChain chain = One(c.text);
    ASSERT_TRUE(chain);
    const SItemRec* last = chain.get();
    while (last->next) last = last->next.get();
    EXPECT_EQ(last->S, c.shown);
    EXPECT_EQ(last->SpecialChar, c.special);
  }
  // The E-notation item is as wide as its text, less "E", plus "x10 " and
  // 1, and 2 higher and lower: "2.5E7" 3 + 40 = 43 - 8 + 32 + 1 = 68.
  SItemChain e = One("y = 2.5E7");
  ASSERT_TRUE(e);
  const SItemRec* last = e.get();
  while (last->next) last = last->next.get();
  EXPECT_EQ(last->Width, 68);
  EXPECT_EQ(last->Box.Bottom - last->Box.Top, 24);
  EXPECT_EQ(TypesetNumberText(1.0L / 3.0L), "0.3333");
}

TEST_F(FormattedLayoutTest, NamedConstantCarriesBlueUnits) {
  SItemChain c = One("y = g#");
  ASSERT_TRUE(c);
  const std::vector<std::string> texts = Texts(c.get());
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[2], "");  // the lead of 2 before the value
  EXPECT_EQ(texts[3], "9.80665");
  EXPECT_EQ(texts[4], " ");
  EXPECT_EQ(texts[5], std::string("\x18 [m/s\x05"
                                   "2\x06]\x19"));
  const SItemRec* units = c.get();
  while (units->next) units = units->next.get();
  EXPECT_EQ(units->SpecialChar, kItemUnits);
}

TEST_F(FormattedLayoutTest, NamesWithSubscriptsGreekAndAccents) {
  struct Case {
    const char* name;
    std::string shown;
    int style;
    bool greek1;
  };
  const std::vector<Case> cases = {
      {"T_1_2", "T_1_2", kItemStylePlain, false},
      {"DELTAT", "D_@T", kItemStyleGreek, false},
      {"x_dot", "x\\.", kItemStylePlain, false},
      {"x_bar", "x\\_", kItemStylePlain, false},
      {"T_alpha", "T_a", kItemStylePlain, true},
      {"a[3]", "a_3", kItemStylePlain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SItemChain chain = One(std::string(c.name) + " = 7");
    ASSERT_TRUE(chain);
    const SItemRec* name = chain->next.get();
    EXPECT_EQ(name->S, c.shown);
    EXPECT_EQ(name->Style, c.style);
    EXPECT_EQ(name->IsGreek1, c.greek1);
  }
}

TEST_F(FormattedLayoutTest, VariableUnitsShownWhenAsked) {
  struct Case {
    const char* name;
    const char* units;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"plain", "kPa", "\x18[kPa]\x19"},
      {"raised", "m^2", "\x18[m\x05" "2\x06]\x19"},
      {"named by a string variable", "U$", "\x18[m/s]\x19"},
      {"string variable without a value", "W$", "\x18[-]\x19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Compile("U$ = 'm/s'\ny = x + 1\n");
    ts_.ShowVariableUnits = true;
    EquationRec* e = Eqn("y=x+1");
    ASSERT_TRUE(e);
    VariableAt(*G().MainBlock, GetVarNo("x"))->Units = c.units;
    SItemChain chain = ts_.doFormatEqn(e, 0, 0);
    ASSERT_TRUE(chain);
    const std::vector<std::string> texts = Texts(chain.get());
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end());
  }
}

TEST_F(FormattedLayoutTest, RoutineStatements) {
  Compile(
      "PROCEDURE p(a : b)\n"
      "x = 1\n"
      "IF (a > 1) THEN\n"
      "b = 2\n"
      "ELSE\n"
      "b = 3\n"
      "ENDIF\n"
      "REPEAT\n"
      "x = x + 1\n"
      "UNTIL (x > 4)\n"
      "GOTO 10\n"
      "10: b = b + x\n"
      "END\n"
      "CALL p(2 : z)\n");
  const std::int32_t routine = 1;
  ASSERT_LT(routine, static_cast<std::int32_t>(G().FuncProcTable.size()));
  FuncProcRec* p = G().FuncProcTable[routine].get();
  ASSERT_TRUE(p);
  std::vector<std::string> first;
  std::vector<int> indents;
  for (EquationRec* e = p->FirstEqnHndl; e; e = e->NextEqn) {
    SItemChain c = ts_.doFormatEqn(e, 0, routine);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    if (!c) continue;
    // Jump targets and labels are underlined.
    for (const SItemRec* i = c.get(); i; i = i->next.get()) {
      if (i->S == "10" || i->S == "10:") {
        EXPECT_EQ(i->Style, kItemStyleUnderlined) << i->S;
      }
    }
    std::string line;
    for (const std::string& t : Texts(c.get())) line += t;
    first.push_back(line);
    indents.push_back(c->IFIndent);
  }
  const std::vector<std::string> expected = {
      "x := 1",
      "If  (a > 1)  Then",
      "b := 2",
      "Else",
      "b := 3",
      "EndIf",
      "Repeat",
      "x := x + 1",
      "Until (x > 4)",
      "GoTo10",
      "10:",
      "b := b + x",
  };
  EXPECT_EQ(first, expected);
  // Else half an indentation step (24 / 2) back from the branches.
  const std::vector<int> expected_indents = {0, 0, 24, 12, 24, 0,
                                             0, 24, 0, 0, 0, 0};
  EXPECT_EQ(indents, expected_indents);
}

TEST_F(FormattedLayoutTest, DuplicateLoopShownOnceWithItsSuffix) {
  Compile("DUPLICATE i=1,10\n  x[i] = 2*i\nEND\n");
  int shown = 0;
  SItemChain last;
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn) {
    SItemChain c = ts_.doFormatEqn(e, 0, 0);
    if (!c) continue;
    ++shown;
    last = std::move(c);
  }
  ASSERT_EQ(shown, 1);
  // The statement as written in the loop stands for its copies, typeset
  // like any equation: the index as a subscript, the product's dot.
  for (const SItemRec* p = last.get(); p; p = p->next.get())
    EXPECT_NE(p->SpecialChar, kItemLongText) << p->S;
  EXPECT_EQ(Texts(last.get()),
            (std::vector<std::string>{"x_i", kEq, "2", kTimes, "i",
                                      "        ", "for ", " ", "i", " = ",
                                      "1  to  10"}));
  for (const SItemRec* p = last.get(); p; p = p->next.get()) {
    if (p->S == "for ") {
      EXPECT_EQ(p->SpecialChar, kItemBreakable);
    }
  }
}

// The typeset statement of a loop is the compiler's own: its names add
// nothing to the equations, the unknowns or the next loop's index check.
TEST_F(FormattedLayoutTest, DuplicateStatementAddsNoUnknowns) {
  Compile("DUPLICATE i=1,3\n  x[i] = i^2\nEND\n"
          "DUPLICATE i=1,2\n  y[i] = x[i] + 1\nEND\n");
  std::int32_t in_use = 0;
  for (std::int32_t n = 1; n <= G().MainBlock->NVars; ++n)
    if (VariableAt(*G().MainBlock, n)->InUse != 0) ++in_use;
  EXPECT_EQ(in_use, 5);  // x[1..3], y[1..2]
  int equations = 0;
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    ++equations;
  EXPECT_EQ(equations, 5);
  std::vector<std::string> lines;
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn) {
    SItemChain c = ts_.doFormatEqn(e, 0, 0);
    if (!c) continue;
    std::string line;
    for (const std::string& t : Texts(c.get())) line += t;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "x_i" + kEq + "i2        for  i = 1  to  3",
                       "y_i" + kEq + "x_i + 1        for  i = 1  to  2"}));
}

// Equations built by hand: the statements the compiler writes for PRINT,
// the hidden labels, and code that cannot be laid out.
class HandBuiltEquationTest : public FormattedLayoutTest {
 protected:
  void SetUp() override {
    FormattedLayoutTest::SetUp();
    Compile("u = 1\nv = 2\n");
  }
  static std::int32_t No(const char* name) {
    for (std::int32_t n = 1; n <= G().MainBlock->NVars; ++n)
      if (VariableAt(*G().MainBlock, n)->Name == name) return n;
    return 0;
  }
  EquationRec eqn_;
};

TEST_F(HandBuiltEquationTest, PrintStatementHidesItsLeftSide) {
  eqn_.PEqn = "print@=u";
  eqn_.PolArray = {kTokVariable, No("v"), kTokVariable, No("u"), kTokEquals};
  SItemChain c = ts_.doFormatEqn(&eqn_, 0, 0);
  ASSERT_TRUE(c);
  std::string line;
  for (const std::string& t : Texts(c.get())) line += t;
  EXPECT_EQ(line, "u");
}

TEST_F(HandBuiltEquationTest, HiddenStatementsShowNothing) {
  eqn_.PEqn = "x";
  eqn_.EqnLabel = kHiddenLabel;
  eqn_.PolArray = {kTokVariable, No("u")};
  EXPECT_FALSE(ts_.doFormatEqn(&eqn_, 0, 1));
  eqn_.EqnLabel = 0;
  eqn_.PolArray = {kTokGoto, 30003};
  EXPECT_FALSE(ts_.doFormatEqn(&eqn_, 0, 1));
  EXPECT_EQ(ts_.PendingElseLabel, 30003);
  eqn_.PolArray = {kTokGoto, 32001};
  EXPECT_FALSE(ts_.doFormatEqn(&eqn_, 0, 1));
  EXPECT_EQ(ts_.PendingLoopLabel, 32001);
  EXPECT_FALSE(HasError());
}

TEST_F(HandBuiltEquationTest, ErrorsFreeThePartialChains) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::int32_t> code;
    int error;
  };
  const std::int32_t u = No("u");
  const std::vector<Case> cases = {
      {"plus with one operand", "u", {kTokVariable, u, kTokPlus}, kErrSyntax},
      {"equation without text", "", {kTokVariable, u, kTokVariable, u,
                                     kTokTimes}, kErrSyntax},
      {"two operands left", "u", {kTokVariable, u, kTokVariable, u},
       kErrSyntaxNameBlank},
      // The member (no constant: 0) of a family has no name.
      {"function member without a name", "u",
       {kTokConstant, kTokVariable, u, kTokOneArgFamily},
       kErrSyntaxNameBlank},
      {"condition of two", "u", {kTokVariable, u, kTokVariable, u,
                                 kTokCondition}, kErrBooleanOperator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    eqn_.PEqn = c.text;
    eqn_.PolArray = c.code;
    EXPECT_FALSE(ts_.doFormatEqn(&eqn_, 0, 0));
    EXPECT_EQ(ErrorNumber(), c.error);
  }
  ClearError();
}

TEST_F(FormattedLayoutTest, UnitsRaiseOnlyWhatFollowsACaret) {
  struct Case {
    const char* units;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"[m/s^2]", "m/s\x05" "2\x06"},
      {"m2", "m2"},
      {"kg*m^(-1)", "kg*m\x05(-1)\x06"},
      {"1/s^(2)", "1/s\x05" "2\x06"},
      {"m^2 K", "m\x05" "2\x06 K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(TypesetUnitsText(c.units), c.shown);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
