// FinishEquationTest.cpp - values and units fixed from the shape of an
// equation's code.
#include "compiler/FinishEquation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// A lone constant makes the statement a value instead of an equation: InUse becomes -1 where an
// ordinary equation counts uses, and the record is kept but marked Skip in kFixedEqnBlock.
TEST_F(CompilerTest, ConstantFixesTheVariable) {
  Translate("x = 5");
  ASSERT_EQ(G().ErrorNo, 0);
  const EquationRec& eqn = *G().CurrentEqn;
  const VariableRec& x = *Var("x");
  EXPECT_EQ(x.Value, 5.0L);
  EXPECT_EQ(x.InUse, -1);
  EXPECT_TRUE(eqn.Skip);
  EXPECT_EQ(eqn.Block, kFixedEqnBlock);
  EXPECT_EQ(eqn.Res, 0.0L);
  // Both counters stay at 0, so the statement adds neither an equation nor a variable reference to
  // the block.
  EXPECT_EQ(G().MainBlock->NEqns, 0);
  EXPECT_EQ(G().MainBlock->NVarRefNo, 0);
  // It stays in the chain, to be listed.
  EXPECT_EQ(G().MainBlock->FirstEqnHndl, &eqn);
}

// The first statement leaves x fixed at 5, so the second one is refused instead of overwriting it,
// and the message names the variable.
TEST_F(CompilerTest, SecondValueOfAVariableIsError310) {
  Translate("x = 5");
  Translate("x = 6");
  EXPECT_EQ(G().ErrorNo, kErrValueSetTwice);
  EXPECT_EQ(G().MessageArgs[0], "x");
}

struct FixCase {
  const char* name;
  const char* statement;
  // Compared exactly, so the cases use numbers with an exact binary form, such as 0.125 and 25.
  Real value;
  const char* units;
};

TEST_F(CompilerTest, ShapesThatFixValuesAndUnits) {
  const FixCase cases[] = {
      {"negative constant with units", "x = -2.5 [m]", -2.5L, "m"},
      {"constant with units", "x = 7 [kPa]", 7.0L, "kPa"},
      {"plain constant", "x = 0.125", 0.125L, ""},
      // The exponent mark is the number's; the units keep their letters.
      {"exponent and units with an e", "x = 2.5e1 [deg]", 25.0L, "deg"},
      {"units with an e", "x = 3 [meter]", 3.0L, "meter"},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh document x would still be fixed by the case before, and the statement would
    // fail with kErrValueSetTwice.
    FreshDocument();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Var("x")->Value, c.value);
    EXPECT_EQ(Var("x")->InUse, -1);
    EXPECT_EQ(Var("x")->Units, c.units);
  }
}

// A string variable's Value holds the string table number of its text, so storing "abc" again must
// return that number.
TEST_F(CompilerTest, StringAndRunNumberAreFixed) {
  Translate("x$ = 'abc'");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Var("x$")->Value, StoreStringValue("abc"));
  // Has to be set before Translate, because the run number is copied into r while the statement is
  // finished.
  G().TableRunNo = 3;
  Translate("r = TABLERUN#");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Var("r")->Value, 3.0L);
  EXPECT_TRUE(G().UsesTableRun);
}

// Arithmetic on constants is not folded, and a minus sign before a variable is no constant, so
// both statements count as equations.
TEST_F(CompilerTest, OtherShapesStayEquations) {
  Translate("x = 2*3");
  Translate("y = -z");
  EXPECT_EQ(G().MainBlock->NEqns, 2);
  EXPECT_EQ(Var("x")->InUse, 1);
}

// With TableSetupCompile set, the value is left alone and x = 4 counts as an equation, yet the
// units are still taken from the constant.
TEST_F(CompilerTest, NothingIsFixedForTheTableDialogsButUnitsAre) {
  CompilationState().TableSetupCompile = true;
  Translate("x = 4 [m]");
  EXPECT_EQ(Var("x")->InUse, 1);
  EXPECT_EQ(Var("x")->Units, "m");
  EXPECT_EQ(G().MainBlock->NEqns, 1);
}

TEST_F(CompilerTest, LinkedBoundsTakeTheirVariablesValues) {
  Translate("lo = 2");
  Translate("y = 1");
  // GetVarNo counts from 1 and Variable from 0, hence the -1. The reference called x is the record
  // of y.
  VariableRec& x = *G().CurrentBlock->Variable[GetVarNo("y") - 1];
  x.LowerVarNo = GetVarNo("lo");
  // The link holds a variable number, not a value; this call copies the 2 fixed for lo into Lower.
  CopyLinkedBounds(GetVarNo("y"));
  EXPECT_EQ(x.Lower, 2.0L);
}

TEST_F(CompilerTest, ParameterTakesItsValueAndUnits) {
  AddRoutine("P", 1, 1, {"a", "b"});
  CompilationState().CurrentRoutine = 1;
  Translate("y := 4 [kPa]");
  ASSERT_EQ(G().ErrorNo, 0);
  // The assignment itself creates y, which is appended behind a and b, three links past the head
  // of the parameter list.
  const ParRec* y = G().FuncProcTable[1]->FirstParHndl->next->next->next;
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Name, "y");
  EXPECT_EQ(y->Value, 4.0L);
  EXPECT_EQ(y->InUse, -1);
  EXPECT_EQ(y->Units, "kPa");
}

TEST_F(CompilerTest, UnitsCommentGivesARoutineStatementItsUnits) {
  AddRoutine("F", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  CompilationState().StmtUnits = "kW";
  // The product x*2 has no constant with units, so w can get kW only from this pending units text.
  // Using it sets the line back to 0, which keeps it from reaching a later statement.
  CompilationState().StmtUnitsLine = 1;
  Translate("w := x*2");
  ASSERT_EQ(G().ErrorNo, 0);
  const ParRec* w = G().FuncProcTable[1]->FirstParHndl->next->next;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Units, "kW");
  EXPECT_EQ(CompilationState().StmtUnitsLine, 0);
}

// x = 3 [kJ] * CONVERT(kJ, Btu) as its translation writes it: x, 3, the
// factor, the two unit codes (string numbers + 216006), then 201 and "*".
class ConvertShapeTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    // Energy (M L^2 T^-2): kJ and Btu (1055.056 J); length: m.
    AddUnit("kJ", 1000.0L, {1, 2, -2});
    AddUnit("Btu", 1055.056L, {1, 2, -2});
    AddUnit("m", 1.0L, {1, 0, 0});
  }

  // The list gives the powers of mass, length and time, while Dims starts with length, so the
  // first two are swapped: kJ, {1, 2, -2}, is stored as 2, 1, -2.
  static void AddUnit(const std::string& name, Real factor,
                      std::vector<Real> lmt) {
    UnitDefRec unit;
    unit.Name = name;
    unit.UCName = name;
    for (char& c : unit.UCName)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    unit.Factor = factor;
    unit.Dims[0] = lmt[1];  // L
    unit.Dims[1] = lmt[0];  // M
    unit.Dims[2] = lmt[2];  // T
    G().UnitList.push_back(unit);
  }

  // Builds the equation record by hand and runs only the units step on it. A failed ASSERT here
  // leaves just this helper, not the calling test.
  static void Convert(const std::string& units) {
    ASSERT_FALSE(NewEquationRec("x=3*convert(kJ,Btu)", 1));
    AddVariable("x");
    EquationRec& eqn = *G().CurrentEqn;
    // Postfix code: -2, 1 is variable 1, each of the four -1 tokens takes the next entry of
    // ConArray, 4 separates arguments, 8 multiplies and 7 is the equals sign.
    eqn.PolArray = {-2, 1, -1, -1, -1, 4, -1, 4, kTokConvert, 8, 7};
    // The factor is kJ over Btu, 1000 / 1055.056, so 3 kJ come to about 2.843 Btu.
    eqn.ConArray = {3, 1.0L / 1.055056L,
                    Real(StoreStringValue("kJ") + kUnitTextCode),
                    Real(StoreStringValue("Btu") + kUnitTextCode)};
    // Runs parallel to ConArray; only the constant 3 can carry units, and 0 means none.
    eqn.ConUnitsArray = {units.empty() ? 0 : StoreStringValue(units), 0, 0, 0};
    SetUnitsFromEquation();
  }
};

TEST_F(ConvertShapeTest, ConversionGivesTheTargetUnits) {
  Convert("kJ");
  EXPECT_EQ(Var("x")->Units, "Btu");
}

// A constant without units cannot contradict the source unit, so the target units are given just
// as for kJ.
TEST_F(ConvertShapeTest, ConversionOfAPlainConstantGivesTheTargetUnits) {
  Convert("");
  EXPECT_EQ(Var("x")->Units, "Btu");
}

// The constant's dimensions differ from those of kJ, so x is left without units, and no error is
// raised at this step.
TEST_F(ConvertShapeTest, ConversionOfOtherDimensionsLeavesTheUnits) {
  Convert("m");
  EXPECT_EQ(Var("x")->Units, "");
  EXPECT_EQ(G().ErrorNo, 0);
}

// z is fixed at 1 and is no unknown, which leaves y alone in the second statement. In the third y
// stands twice, and in the last both u and v are unknown.
TEST_F(CompilerTest, SingleUnknownCountsEachOccurrence) {
  Translate("z = 1");
  Translate("y = 2*z + 3");
  EXPECT_TRUE(HasSingleUnknown());
  Translate("y = y^2 - 2");
  EXPECT_FALSE(HasSingleUnknown());
  Translate("u = v + z");
  EXPECT_FALSE(HasSingleUnknown());
}

// Only CONVERTTEMP of the three-argument family names a scale: RANDOM with
// the same code length once took its upper bound 3 for the string number
// of "Btu" and gave r those units.
TEST_F(CompilerTest, OnlyConvertTempGivesAScaleAsUnits) {
  struct ScaleCase {
    const char* name;
    const char* statement;
    const char* variable;
    const char* units;
  };
  const ScaleCase cases[] = {
      {"temperature scale", "T = ConvertTemp(C, F, 100)", "T", "F"},
      {"random bounds", "r = Random(2, 3)", "r", ""},
      {"colour", "c = RGB(1, 3, 5)", "c", ""},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    // String numbers 2 and 3 are unit texts.
    ASSERT_EQ(StoreStringValue("kJ"), 2);
    // Storing both texts before Translate pins their numbers, so that the bounds 2 and 3 of Random
    // really coincide with unit texts.
    ASSERT_EQ(StoreStringValue("Btu"), 3);
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    SetUnitsFromEquation();
    ASSERT_NE(Var(c.variable), nullptr);
    EXPECT_EQ(Var(c.variable)->Units, c.units);
  }
}

}  // namespace
}  // namespace kyv
