// CompiledCallsTest.cpp - the call rules on the tokens the compiler writes:
// a statement is compiled, and its tokens are run through the rules with
// operands pushed as the check pushes them, so that the layout each rule
// expects (sub-codes, counts, coded unit texts, result slots) is the one
// the compiler produces.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CallRuleFixture.h"
#include "compiler/Compilation.h"
#include "compiler/PostfixTranslator.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/CharacterSets.h"

namespace kyv {
namespace KYV_TEST_UID {

// Factors of the shipped units table have 20 digits; a product of a few
// of them stays within a few roundings of Real.
constexpr Real kFactorTolerance = 16 * std::numeric_limits<Real>::epsilon();

class CompiledCalls : public CallRuleTest {
 protected:
  // Compiles `statement` in the main program and gives its variables the
  // units listed.
  void Compile(std::string statement,
               const std::vector<std::pair<const char*, const char*>>& units) {
    SetSeparatorCharacterSets('.');
    CompilationState().CompilePass = 1;
    G().CurrentBlock = G().MainBlock;
    TranslateStatement(statement, -1, -1, 1);
    ASSERT_EQ(G().ErrorNo, 0) << statement;
    ASSERT_NE(G().CurrentEqn, nullptr);
    for (const auto& [name, text] : units) {
      const std::int32_t n = GetVarNo(name);
      ASSERT_GT(n, 0) << name;
      G().MainBlock->Variable[static_cast<std::size_t>(n - 1)]->Units = text;
    }
  }

  // Runs the tokens up to the equals sign: constants and variables are
  // pushed, argument separators passed over, "*" multiplies, and every
  // call token goes to its rule. The outcome of the last call.
  UnitRuleOutcome RunRightSide() {
    const EquationRec& eqn = *G().CurrentEqn;
    NewCheck();
    s().Equation = G().CurrentEqn;
    std::size_t next_constant = 0;
    UnitRuleOutcome outcome = UnitRuleOutcome::NoRule;
    const std::vector<std::int32_t>& tokens = eqn.PolArray;
    for (std::size_t i = 0; i < tokens.size() && G().ErrorNo <= 0; ++i) {
      const std::int32_t t = tokens[i];
      if (t == kTokEquals || t == kTokEnd) break;
      if (t == kTokArgSeparator) continue;
      if (t == kTokConstant) {
        const Real v = eqn.ConArray[next_constant++];
        PushConstant(v, std::to_string(static_cast<double>(v)));
      } else if (t == kTokVariable) {
        const VariableRec& v =
            *G().MainBlock->Variable[static_cast<std::size_t>(tokens[++i] - 1)];
        Push(v.Name, v.Units, 2.0L);
      } else if (t == kTokTimes) {
        UnitCheckTerm right = s().Top();
        --s().SP;
        UnitCheckTerm& left = s().Top();
        left.Units = "(" + left.Units + ")*(" + right.Units + ")";
        left.Factor *= right.Factor;
        for (std::size_t k = 0; k < left.Dims.size(); ++k)
          left.Dims[k] += right.Dims[k];
      } else {
        outcome = Apply(t);
      }
    }
    return outcome;
  }
};

TEST_F(CompiledCalls, AverageWithALeadingConstant) {
  Compile("x=AVERAGE(2,a,b)", {{"x", "m"}, {"a", "m"}, {"b", "m"}});
  EXPECT_EQ(RunRightSide(), UnitRuleOutcome::Continue);
  EXPECT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(s().SP, 2);
  EXPECT_EQ(s().Top().Units, "m");
}

TEST_F(CompiledCalls, AverageWithATrailingConstant) {
  Compile("x=AVERAGE(a,b,2)", {{"x", "m"}, {"a", "m"}, {"b", "m"}});
  EXPECT_EQ(RunRightSide(), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 468);
}

TEST_F(CompiledCalls, ConvertInAProduct) {
  // 1 ft = 0.3048 m: L [ft] * convert(ft, m) has the factor of m.
  Compile("y=L*convert(ft,m)", {{"y", "m"}, {"L", "ft"}});
  EXPECT_EQ(RunRightSide(), UnitRuleOutcome::Continue);
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(s().SP, 2);
  EXPECT_TRUE(RelativelyNear(s().Top().Factor, 1.0L, kFactorTolerance));
  EXPECT_EQ(DimsText(s().Top().Dims), DimsText(Dims({{'L', 1}})));
}

TEST_F(CompiledCalls, ConvertOfATemperatureAlone) {
  Compile("T2=convert(C,F)", {{"T2", "F"}});
  EXPECT_EQ(RunRightSide(), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 326);
}

TEST_F(CompiledCalls, ConvertTempIntoAVariableOfAnotherScale) {
  Compile("T2=ConvertTemp(F,K,T1)", {{"T2", "C"}, {"T1", "F"}});
  RunRightSide();
  EXPECT_EQ(G().ErrorNo, 100);
  EXPECT_EQ(G().ErrorText,
            "The ConvertTemp function is returning a temperature in K, but "
            "the variable to which this value will be assigned has units of "
            "C.");
}

TEST_F(CompiledCalls, BesselArguments) {
  Compile("w=BesselJ(1,x)", {{"x", "s"}});
  RunRightSide();
  EXPECT_EQ(G().ErrorText,
            "The second argument of BesselJ should be [dim] but its units "
            "are [s].");
}

TEST_F(CompiledCalls, SineOfAConstantInDegrees) {
  Compile("z=sin(30)", {});
  // A new document measures angles in degrees.
  ASSERT_EQ(G().UnitInfo.Trig, Degrees);
  RunRightSide();
  EXPECT_EQ(G().ErrorNo, 100);
  EXPECT_EQ(G().NextHelpContext, 182);
}

}  // namespace
}  // namespace kyv
