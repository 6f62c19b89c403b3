// ConstantDirectiveTest.cpp - $CONSTANT: names with SI and English values
// and units, value expressions with their precedence, and their errors.
#include "compiler/ConstantDirective.h"

#include <gtest/gtest.h>

#include <string>

#include "DirectiveFixture.h"
#include "compiler/Compilation.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "units/NamedConstants.h"

namespace kyv {
namespace KYV_TEST_UID {

class ConstantTest : public DirectiveTest {
 protected:
  static const ConstantRec* Constant(const std::string& name) {
    const std::int32_t n = ConstantNumber(name);
    return n >= 0 ? &G().ConstantList[static_cast<std::size_t>(n)] : nullptr;
  }
};

TEST_F(ConstantTest, ValuesAndUnitsOfBothSystems) {
  EXPECT_TRUE(Directive("$CONSTANT g#=9.80665 m/s^2 32.174 ft/s^2"));
  ASSERT_EQ(G().ErrorNo, 0);
  const ConstantRec* g = Constant("g#");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Value[0], 9.80665L);
  EXPECT_EQ(g->Value[1], 32.174L);
  EXPECT_EQ(g->Units[0], "m/s^2");
  EXPECT_EQ(g->Units[1], "ft/s^2");
  EXPECT_EQ(g->Description, "Global Constant");
  EXPECT_TRUE(Directive("$Constant c# 2.5"));
  const ConstantRec* c = Constant("C#");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Value[0], 2.5L);
  EXPECT_EQ(c->Value[1], 2.5L);
  EXPECT_EQ(c->Units[0], "");
  EXPECT_EQ(c->Units[1], "");
  EXPECT_TRUE(Directive("$CONSTANT s#$ 'a-b c'"));
  const ConstantRec* s = Constant("s#$");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->TextV[0], "a-b c");
}

// "*" and "/" bind tighter than "+" and "-"; within a level the operators
// apply from left to right (10-4/2-1 = 7, not 10-(2-1) = 9).
TEST_F(ConstantTest, ExpressionsFollowTheUsualPrecedence) {
  struct Case {
    const char* text;
    Real value;
  };
  const Case cases[] = {
      {"1+2*3*4", 25.0L},   {"-3*2", -6.0L},      {"10-4/2-1", 7.0L},
      {"8/4/2", 1.0L},      {"2*3+4*5", 26.0L},   {"1.5E+1-5", 10.0L},
      {"2*g#", 19.6133L},   {"g#/2+1", 5.903325L}, {"-1", -1.0L},
  };
  EXPECT_TRUE(Directive("$CONSTANT g# 9.80665"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    G().ErrorNo = 0;
    EXPECT_NEAR(static_cast<double>(EvaluateConstantExpression(c.text)),
                static_cast<double>(c.value), 1e-15);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(ConstantTest, TheValueOfAnExpressionIsKeptExactly) {
  EXPECT_TRUE(Directive("$CONSTANT e#=1+2*3*4"));
  ASSERT_EQ(G().ErrorNo, 0);
  const ConstantRec* e = Constant("e#");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Value[0], 25.0L);
  EXPECT_EQ(e->Value[1], 25.0L);
  // 1/3 read back from its text is the same Real.
  EXPECT_TRUE(Directive("$CONSTANT r#=1/3"));
  EXPECT_EQ(Constant("r#")->Value[0], 1.0L / 3);
}

TEST_F(ConstantTest, Errors) {
  struct Case {
    const char* text;
    int error;
  };
  const Case cases[] = {
      {"$CONSTANT h#=(1+2)", kErrConstantParenthesis},
      {"$CONSTANT k#=4/0", kErrDivisionByZero},
      {"$CONSTANT m#=*3", kErrSyntax},
      {"$CONSTANT m#=2+*3", kErrSyntax},
      {"$CONSTANT m#=2*", kErrSyntax},
      {"$CONSTANT n#=2+s$", kErrStringOperation},
      {"$CONSTANT q#", kErrConstantNoValue},
      {"$CONSTANT bad 3", kErrConstantName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, c.error);
  }
  // An unknown constant is waited for in the first pass and an error in
  // the second.
  FreshDirectiveDocument();
  EXPECT_TRUE(Directive("$CONSTANT p#=2*nosuch#"));
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().NeedSecondPass);
  CompilationState().CompilePass = 2;
  EXPECT_TRUE(Directive("$CONSTANT p#=2*nosuch#"));
  EXPECT_EQ(G().ErrorNo, kErrUnknownConstant);
}

TEST_F(ConstantTest, EquationsUseTheConstant) {
  Solve("$CONSTANT e#=1+2*3*4\nx = e#");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Value("x"), 25.0L);
  // A constant may be defined from one defined above it.
  Solve("$CONSTANT d#=1.5*2\n$CONSTANT e#=d#/4+1\nx = 2*e#");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Value("x"), 3.5L);
}

// With a decimal comma the last number takes the user's separator.
TEST_F(ConstantTest, DecimalCommaValues) {
  SetSeparatorCharacterSets(',');
  EXPECT_TRUE(Directive("$CONSTANT a#=2*1,25"));
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Constant("a#")->Value[0], 2.5L);
  EXPECT_TRUE(Directive("$CONSTANT b# 0,5"));
  EXPECT_EQ(Constant("b#")->Value[0], 0.5L);
}

}  // namespace
}  // namespace kyv
