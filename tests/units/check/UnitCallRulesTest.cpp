// UnitCallRulesTest.cpp - the unit rules of built-in function calls: the
// dimensionless arguments of EXP, LN, the inverse and hyperbolic functions
// and the Bessel functions, angles of SIN, COS and TAN, list functions,
// CONVERT, CONVERTTEMP and INTEGRAL. Terms are pushed as the walk pushes
// them, and the rule of the call token is applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "CallRuleFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/IntegralRecs.h"
#include "core/model/Tokens.h"

namespace kyv {
namespace KYV_TEST_UID {

// Factors of the shipped units table have 20 digits; a quotient or
// product of a few of them stays within a few roundings of Real.
constexpr Real kFactorTolerance = 16 * std::numeric_limits<Real>::epsilon();
// Carries more digits than an 80-bit extended number holds, so the literal itself adds no error
// beyond its one rounding.
constexpr Real kPi = 3.14159265358979323846264338327950288L;
// Radians per degree, the factor of an angle in degrees.
constexpr Real kDegreeFactor = kPi / 180;

// Rules that word their own message report it under this number and leave the wording in
// ErrorText, so those tests compare the text. Errors with numbers of their own, such as 468 and
// 321, are checked through their message arguments.
constexpr std::int32_t kErrFreeText = 100;

using UnitCallRules = CallRuleTest;

// The argument is held against the angle unit of the document, which the message names as [deg] or
// [rad]. A dimensionless argument counts as radians, so it passes in a document in radians and is
// flagged in one in degrees.
TEST_F(UnitCallRules, TrigonometricArgumentsAreAnglesOfTheUnitSystem) {
  struct TrigCase {
    const char* name;
    std::uint8_t trig;
    const char* units;  // nullptr: the constant 30
    std::int32_t error;
    std::int32_t help;
    // Compared character by character. The two blanks in "The  argument" are intended: messages
    // for functions of two arguments have "first" or "second" between them.
    const char* text;
  };
  // 30 is taken as radians: 57.3 times a degree, so it is flagged in a
  // document measuring degrees. A dimensionless variable likewise.
  const TrigCase cases[] = {
      {"sin(30) in degrees", Degrees, nullptr, kErrFreeText, 182,
       "The  argument of sin should be [deg] but its units are [dim]."},
      {"sin(30) in radians", Radians, nullptr, 0, 0, ""},
      {"sin(x) dimensionless x in radians", Radians, "", 0, 0, ""},
      {"sin(x) dimensionless x in degrees", Degrees, "", kErrFreeText, 182,
       "The  argument of sin should be [deg] but its units are [dim]."},
      {"sin(x) with x in deg", Degrees, "deg", 0, 0, ""},
      {"sin(x) with x in m", Radians, "m", kErrFreeText, 259,
       "The  argument of sin should be [rad] but its units are [m]."},
  };
  for (const TrigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in each round: a flagged case leaves its error number set, and Push expects it to be
    // 0.
    NewCheck();
    // Must come after NewCheck, which copies the unit settings from the shared area and would
    // overwrite the value.
    info().Trig = c.trig;
    if (c.units) {
      Push("x", c.units, 0.5L);
    } else {
      PushConstant(30.0L, "30");
    }
    // A wrong argument is reported but does not end the check. The rule still replaces the
    // argument by a result without units, so the terms around the call can be checked.
    EXPECT_EQ(Apply(kTokSin), UnitRuleOutcome::Continue);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().NextHelpContext, c.help);
    if (c.error != 0) {
      EXPECT_EQ(ErrorText(), c.text);
    }
    EXPECT_EQ(s().SP, 1);
    EXPECT_TRUE(s().Top().Units.empty());
    EXPECT_EQ(DimsText(s().Top().Dims), "none");
    // The constant 30 went in as neutral, but the sine of it must not come out neutral.
    EXPECT_FALSE(s().Top().Neutral);
  }
}

// The argument must have no dimensions and also the factor 1: ft/m cancels to no dimension yet is
// refused for its factor of 0.3048. Radians pass, as the log10 case shows.
TEST_F(UnitCallRules, FunctionsOfOneDimensionlessArgument) {
  struct OneArgCase {
    const char* name;
    std::int32_t token;
    const char* units;
    std::int32_t help;  // 0: no error
    const char* text;
  };
  const OneArgCase cases[] = {
      {"exp of a pure number", kTokExp, "", 0, ""},
      {"exp of a length", kTokExp, "m", 7,
       "The  argument of Exp should be [dim] but its units are [m]."},
      // ft/m has no dimensions but the factor 0.3048.
      {"ln of a ratio in ft/m", kTokLn, "ft/m", 7,
       "The argument of the Ln function (x) has units that differ by a "
       "factor of 0.3048."},
      {"log10 of an angle in radians", kTokLog10, "rad", 0, ""},
      {"sinh of a length", kTokSinh, "m", 259,
       "The  argument of sinh should be [dim] but its units are [m]."},
      {"arctan of a time", kTokArcTan, "s", 182,
       "The  argument of arctan should be [dim] but its units are [s]."},
  };
  for (const OneArgCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    // An arbitrary mark that shows where the help number comes from. Exp and Ln hand on the
    // context of the check, while sinh and arctan set numbers of their own.
    s().HelpContext = 7;
    Push("x", c.units, 3.5L);
    EXPECT_EQ(Apply(c.token), UnitRuleOutcome::Continue);
    EXPECT_EQ(G().ErrorNo, c.help == 0 ? 0 : kErrFreeText);
    EXPECT_EQ(G().NextHelpContext, c.help);
    if (c.help != 0) {
      EXPECT_EQ(ErrorText(), c.text);
    }
    // The rule does not evaluate the function: the value is 1 for every case here, although 3.5
    // was pushed.
    EXPECT_EQ(s().Top().Value, 1.0L);
  }
}

// The angle unit of the document sets both the unit text and the factor of the result: pi/180 for
// degrees and 1 for radians. The result's text is the call written around the text of its
// argument.
TEST_F(UnitCallRules, InverseTrigonometricResultsAreAnglesOfTheUnitSystem) {
  info().Trig = Degrees;
  Push("r", "", 0.5L);
  Apply(kTokArcSin);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(s().Top().Units, "deg");
  // Compared exactly, so the rule's factor has to equal pi/180 as rounded in Real; a value a few
  // roundings away would fail.
  EXPECT_EQ(s().Top().Factor, kDegreeFactor);
  EXPECT_EQ(DimsText(s().Top().Dims), DimsText(Dims({{'A', 1}})));
  EXPECT_EQ(s().Top().Text, "arcsin(r)");

  NewCheck();
  info().Trig = Radians;
  Push("r", "", 0.5L);
  Apply(kTokArcCos);
  EXPECT_EQ(s().Top().Units, "rad");
  EXPECT_EQ(s().Top().Factor, 1.0L);
}

// The stack holds the sub-code, the order and the argument, and the rule folds these three into
// one term without units. The sub-code picks the function name in the message, and the position of
// the bad argument picks "first" or "second".
TEST_F(UnitCallRules, BesselArgumentsMustBeDimensionless) {
  struct BesselCase {
    const char* name;
    const char* first;
    const char* second;
    const char* text;  // "" when the call passes
  };
  const BesselCase cases[] = {
      {"both pure numbers", "", "", ""},
      {"order in m", "m", "",
       "The first argument of BesselJ should be [dim] "
       "but its units are [m]."},
      {"argument in s", "", "s",
       "The second argument of BesselJ should be "
       "[dim] but its units are [s]."},
  };
  for (const BesselCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    PushConstant(11.0L, "11");  // BESSELJ
    Push("n", c.first, 2.0L);
    Push("x", c.second, 1.5L);
    EXPECT_EQ(Apply(kTokTwoArgFamily), UnitRuleOutcome::Continue);
    EXPECT_EQ(G().ErrorNo, *c.text ? kErrFreeText : 0);
    EXPECT_EQ(ErrorText(), c.text);
    if (*c.text) {
      EXPECT_EQ(G().NextHelpContext, 182);
    }
    EXPECT_EQ(s().SP, 1);
    EXPECT_TRUE(s().Top().Units.empty());
  }

  // The order-0/1 family of one argument names its function by sub-code.
  NewCheck();
  // This family has one argument, so only two terms are folded, and the message has no ordinal.
  PushConstant(3.0L, "3");  // BESSEL_J0
  Push("x", "m");
  Apply(kTokBessel);
  EXPECT_EQ(ErrorText(),
            "The  argument of J0 should be [dim] but its units are [m].");
  EXPECT_EQ(G().NextHelpContext, 182);
  EXPECT_EQ(s().SP, 1);
}

// The stack holds the sub-code, the items and then their count, which tells the rule how far down
// the list reaches. The last item is the reference even if it is a neutral constant; a neutral
// constant elsewhere is not compared.
TEST_F(UnitCallRules, ListFunctionsHoldEveryTermAgainstTheLastOne) {
  struct Item {
    const char* text;  // nullptr: no more items
    const char* units;
    bool constant;
  };
  struct ListCase {
    const char* name;
    // An item without text ends the list early, which is what the empty braces in the cases are
    // for.
    Item items[4];
    const char* arg1;  // nullptr: passes
    const char* arg2;
  };
  // AVERAGE(2, a, b) passes: the constant is neutral and b sets the
  // reference. AVERAGE(a, b, 2): the constant, last, sets a dimensionless
  // reference. AVERAGE(a, t) mixes a length and a time.
  const ListCase cases[] = {
      {"AVERAGE(2,a,b)",
       {{"2", "", true}, {"a", "m", false}, {"b", "m", false}, {}},
       nullptr,
       nullptr},
      {"AVERAGE(a,b,2)",
       {{"a", "m", false}, {"b", "m", false}, {"2", "", true}, {}},
       "b [m]",
       "2 []"},
      {"AVERAGE(a,t)",
       {{"a", "m", false}, {"t", "s", false}, {}},
       "a [m]",
       "t [s]"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    PushConstant(kSubAverage, "3");
    std::int32_t n = 0;
    Real sum = 0.0L;
    for (const Item& item : c.items) {
      if (!item.text) break;
      // The values count up from 2, so three items are 2, 3 and 4 with the sum 9 and the average
      // 3.
      const Real v = 2.0L + n++;
      sum += v;
      if (item.constant) {
        PushConstant(v, item.text);
      } else {
        Push(item.text, item.units, v);
      }
    }
    PushConstant(n, std::to_string(n));
    const UnitRuleOutcome outcome = Apply(kTokListFunction);
    if (c.arg1 == nullptr) {
      EXPECT_EQ(outcome, UnitRuleOutcome::Continue);
      EXPECT_EQ(G().ErrorNo, 0);
      EXPECT_EQ(s().SP, 1);
      EXPECT_EQ(s().Top().Units, "m");
      EXPECT_EQ(s().Top().Value, sum / n);
      EXPECT_EQ(s().Top().Text, "Average( )");
      continue;
    }
    // Unlike a wrong argument of sin or Exp, a mismatch within a list ends the check.
    EXPECT_EQ(outcome, UnitRuleOutcome::EndCheck);
    EXPECT_EQ(G().ErrorNo, 468);
    // The first argument is the term that differs, the second the reference. In AVERAGE(a,b,2)
    // both a and b differ from the constant, and b, the one next to it, is reported.
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
  }
}

// The unit text is raised to the count as a whole, so three lengths in ft give "(ft)^3", the
// exponent 3 for L and the factor 0.3048 cubed, about 0.0283.
TEST_F(UnitCallRules, ProductOfAListRaisesItsUnitsToTheCount) {
  PushConstant(kSubListProduct, "5");
  Push("a", "ft", 2.0L);
  Push("b", "ft", 3.0L);
  Push("c", "ft", 4.0L);
  PushConstant(3.0L, "3");
  Apply(kTokListFunction);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(s().Top().Units, "(ft)^3");
  EXPECT_EQ(DimsText(s().Top().Dims), DimsText(Dims({{'L', 3}})));
  // 1 ft^3 = 0.3048^3 m^3 exactly.
  EXPECT_TRUE(RelativelyNear(s().Top().Factor, kFoot * kFoot * kFoot,
                             kFactorTolerance));
}

// Convert gives a bare factor and cannot shift the zero point: 20 C times 1.8 is 36, but 20 C is
// 68 F. C to F is therefore accepted only beside a term such as kJ/kg-C, where the degree is a
// difference. K to R share their zero and C to C changes nothing, so both pass alone.
TEST_F(UnitCallRules, ConvertOfTemperatureScales) {
  struct ConvertCase {
    const char* name;
    const char* below;  // units of the term below the call, nullptr none
    const char* from;
    const char* to;
    std::int32_t error;
  };
  const ConvertCase cases[] = {
      {"C to F beside a quantity per degree C", "kJ/kg-C", "C", "F", 0},
      {"C to F alone", nullptr, "C", "F", 326},
      {"C to F beside a temperature", "C", "C", "F", 326},
      {"K to R", nullptr, "K", "R", 0},
      {"C to C", nullptr, "C", "C", 0},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    if (c.below) Push("cp", c.below, 4.2L);
    // The same factor is pushed for every case, even C to C, whose true factor is 1. Only its text
    // matters here, as the message argument checked at the end.
    PushConstant(1.8L, "1.8");  // the factor the compiler wrote
    PushUnitCode(c.from);
    PushUnitCode(c.to);
    const UnitRuleOutcome outcome = Apply(kTokConvert);
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.error == 0) {
      EXPECT_EQ(outcome, UnitRuleOutcome::Continue);
      // The factor and the two unit codes fold into one term; the term below the call, if any,
      // stays.
      EXPECT_EQ(s().SP, c.below ? 2 : 1);
      continue;
    }
    EXPECT_EQ(outcome, UnitRuleOutcome::EndCheck);
    EXPECT_EQ(ErrorText(),
              "Warning: The Convert function converts differences in "
              "temperatures from one scale to another.  Use the ConvertTemp "
              "function to convert a temperature to a different scale.");
    EXPECT_EQ(G().MessageArgs[0], "1.8");
  }
}

TEST_F(UnitCallRules, ConvertInsideAProductGivesTheConversionFactor) {
  // L * convert(ft, m): a length in ft times 0.3048 m/ft is in m.
  Push("L", "ft", 10.0L);
  PushConstant(0.3048L, "0.3048");
  PushUnitCode("ft");
  PushUnitCode("m");
  ASSERT_EQ(Apply(kTokConvert), UnitRuleOutcome::Continue);
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(s().SP, 2);
  const UnitCheckTerm& factor = s().Top();
  // The unit text is target over source, so the term's factor is 1/0.3048, about 3.28, while its
  // value remains 0.3048. Multiplied by the factor 0.3048 of L in ft this gives 1, the factor of
  // m.
  EXPECT_EQ(factor.Units, "m/ft");
  EXPECT_EQ(factor.Text, "0.3048");
  // The result carries units and must be checked like any other term, so the neutral mark of the
  // pushed constant has to go.
  EXPECT_FALSE(factor.Neutral);
  EXPECT_TRUE(
      RelativelyNear(s().At(1).Factor * factor.Factor, 1.0L, kFactorTolerance));
}

// Two checks are made: the units of T must match the source scale, and the variable assigned must
// have the target scale. A receiver without units gets a message of its own.
TEST_F(UnitCallRules, ConvertTempChecksBothScales) {
  struct ConvertTempCase {
    const char* name;
    const char* receiver;  // units of the variable assigned
    const char* source;
    const char* target;
    const char* t_units;
    const char* text;  // "" passes
  };
  const ConvertTempCase cases[] = {
      {"F to K into a K variable", "K", "F", "K", "F", ""},
      {"source C but T in F", "K", "C", "K", "F",
       "ConvertTemp expects a temperature input with units of [C] but the "
       "units are [F]."},
      {"returns K into a C variable", "C", "F", "K", "F",
       "The ConvertTemp function is returning a temperature in K, but the "
       "variable to which this value will be assigned has units of C."},
      {"returns K into a variable without units", "", "F", "K", "F",
       "The ConvertTemp function is returning a temperature in K, but the "
       "variable to which this value will be assigned does not have units "
       "assigned."},
  };
  for (const ConvertTempCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    // The variable assigned lies at the bottom of the stack, below the call, and the rule reads
    // its units there.
    Push("T2", c.receiver, 300.0L);
    PushConstant(kSubConvertTemp, "2");
    PushUnitCode(c.source);
    PushUnitCode(c.target);
    Push("T1", c.t_units, 80.0L);
    EXPECT_EQ(Apply(kTokThreeArgFamily), UnitRuleOutcome::Continue);
    EXPECT_EQ(G().ErrorNo, *c.text ? kErrFreeText : 0);
    EXPECT_EQ(ErrorText(), c.text);
    // The sub-code, the two scales and the temperature fold into one term above the receiver. It
    // has the target units even when a message was raised.
    EXPECT_EQ(s().SP, 2);
    EXPECT_EQ(s().Top().Units, c.target);
    EXPECT_EQ(s().Top().Text, "ConvertTemp");
    EXPECT_TRUE(s().ConvertTempSeen);
  }
}

// Gives the equation one integral record and the main program a variable t in minutes, which the
// integral rule needs besides the terms on the stack.
class IntegralUnitRule : public CallRuleTest {
 protected:
  void SetUp() override {
    // Has to run first, as it loads the units table and starts the check state.
    CallRuleTest::SetUp();
    BlockRec& main = *G().MainBlock;
    G().CurrentBlock = &main;
    auto t = std::make_unique<VariableRec>();
    t->Name = "t";
    t->Units = "min";
    t->Value = 3.0L;
    main.Variable.push_back(std::move(t));
    main.NVars = static_cast<std::int32_t>(main.Variable.size());
    // Variables are numbered from 1, so the number of the one just added equals the new count.
    time_var_ = main.NVars;
    auto rec = std::make_unique<IntegralRec>();
    rec->IntegralId = kFirstIntegralRecordNo;
    rec->VarNo = time_var_;
    // Set before the move in the next line, which empties rec. The record itself does not move, so
    // the plain pointer stays good as long as Integrals owns it.
    eqn().FirstIntegral = rec.get();
    eqn().Integrals.push_back(std::move(rec));
  }
  std::int32_t time_var_ = 0;
};

// The rule takes seven terms off the stack: result slot, integrand, variable number, record
// number, both limits and step. One result is left above the receiving variable, so the depth
// falls from 8 to 2. The units are the integrand's in brackets times those of t, which the rule
// finds through the variable and not on the stack.
TEST_F(IntegralUnitRule, UnitsAreIntegrandTimesVariable) {
  Push("x", "m", 1.0L);     // the receiving variable
  PushConstant(0.0L, "0");  // the result slot
  Push("v", "m/s", 2.0L);
  PushConstant(time_var_, "1");
  PushConstant(kFirstIntegralRecordNo, "88881");
  PushConstant(0.0L, "0");    // lower limit
  PushConstant(10.0L, "10");  // upper limit
  PushConstant(0.0L, "0");    // step
  ASSERT_EQ(Apply(kTokIntegral), UnitRuleOutcome::Continue);
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(s().SP, 2);
  const UnitCheckTerm& r = s().Top();
  EXPECT_EQ(r.Units, "(m/s)*min");
  EXPECT_EQ(r.Text, "Integral(v,t)");
  EXPECT_EQ(DimsText(r.Dims), DimsText(Dims({{'L', 1}})));
  // m/s times min is 60 m.
  EXPECT_TRUE(RelativelyNear(r.Factor, 60.0L, kFactorTolerance));
}

// The equation has only the record kFirstIntegralRecordNo, so the next number finds nothing, and
// the check ends with 331 before any units are combined.
TEST_F(IntegralUnitRule, MissingRecordIsImproperNesting) {
  PushConstant(0.0L, "0");
  Push("v", "m/s", 2.0L);
  PushConstant(time_var_, "1");
  PushConstant(kFirstIntegralRecordNo + 1, "88882");
  EXPECT_EQ(Apply(kTokIntegral), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 331);
}

// The volts of z must not reach the result: an angle of a complex number has the dimension A
// alone, here with the factor of a degree.
TEST_F(UnitCallRules, ComplexAngleIsAnAngle) {
  PushConstant(kSubAngleDeg, "5");
  Push("z", "V", 1.0L);
  Apply(kTokComplex);
  EXPECT_EQ(s().SP, 1);
  EXPECT_EQ(DimsText(s().Top().Dims), DimsText(Dims({{'A', 1}})));
  EXPECT_TRUE(RelativelyNear(s().Top().Factor, kPi / 180.0L, kFactorTolerance));
}

TEST_F(UnitCallRules, ArrayElementTakesTheElementsUnits) {
  G().CurrentBlock = G().MainBlock;
  AddVariable("X[2]");
  ASSERT_EQ(G().ErrorNo, 0);
  // GetVarNo counts from 1 and the vector from 0.
  VariableRec& x2 = *G().MainBlock->Variable[GetVarNo("X[2]") - 1];
  x2.Units = "kW";
  x2.Value = 7.0L;
  struct ElementCase {
    const char* name;
    Real index;
    std::int32_t error;
  };
  const ElementCase cases[] = {
      {"X[i] with i = 2", 2.0L, 0},
      {"X[i] with i = 3, not defined", 3.0L, 321},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    PushConstant(1.0L, "1");
    // The array name is passed as its plain string number, without the offset that PushUnitCode
    // adds for unit texts.
    PushConstant(StoreStringValue("X"), "X");
    // The value of the index variable picks the element: 2 finds X[2], while 3 makes the name
    // X[3], which no variable has, and gives 321. The outcome is Continue in both cases.
    Push("i", "", c.index);
    PushConstant(2.0L, "2");
    EXPECT_EQ(Apply(kTokArrayElmt), UnitRuleOutcome::Continue);
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.error != 0) {
      EXPECT_EQ(G().MessageArgs[0], "X[3]");
      continue;
    }
    EXPECT_EQ(s().SP, 1);
    EXPECT_EQ(s().Top().Units, "kW");
    EXPECT_EQ(s().Top().Value, 7.0L);
    EXPECT_EQ(s().Top().Factor, 1000.0L);
  }
}

// The square root works on each part of the term: the value 16 becomes 4, the exponent 2 of L
// becomes 1, and the unit text gets the power 0.5.
TEST_F(UnitCallRules, SqrtHalvesTheExponents) {
  Push("A", "m^2", 16.0L);
  Apply(kTokSqrt);
  EXPECT_EQ(s().Top().Units, "(m^2)^0.5");
  EXPECT_EQ(s().Top().Value, 4.0L);
  EXPECT_EQ(DimsText(s().Top().Dims), DimsText(Dims({{'L', 1}})));
}

// EndCheck alone is no error, so the error number stays 0. NoRule is a separate answer, for a
// token these rules do not handle.
TEST_F(UnitCallRules, ErrorAndInterpolate2DEndTheCheck) {
  PushConstant(1.0L, "1");
  EXPECT_EQ(Apply(kTokErrorWarning), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(Apply(kTokInterpolate2D), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(Apply(kTokPolarToRect), UnitRuleOutcome::NoRule);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv
