// EquationOperandsTest.cpp - number and string literals, call references,
// and taking over the records of the previous compile.
#include "compiler/EquationOperands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Both readers under test append to the arrays of the current equation, so every test starts with
// a fresh record already made; a true result from NewEquationRec aborts the set-up.
class OperandTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    ASSERT_FALSE(NewEquationRec("operands", 1));
  }

  // Reads the number at the start of `text`; returns where reading stopped.
  static std::size_t ReadNumber(std::string text) {
    // Several reads share one test, so the error of an earlier one must not show up in the next.
    G().ErrorNo = 0;
    std::size_t next = 0;
    ReadNumberOperand(text, next);
    return next;
  }
};

struct NumberCase {
  const char* text;
  Real value;
  const char* units;
  // Index of the first character left unread: "1.5E-3*x" stops at the `*`, index 6.
  std::size_t end;
};

TEST_F(OperandTest, ReadsNumbers) {
  // Colons separate sixtieths: 2:30 is 2 + 30/60 = 2.5 and 3:45:00 is 3 + 45/60 = 3.75. The \xB7
  // escape ends at the k because k is no hex digit; a letter a to f there would be swallowed into
  // the escape.
  const NumberCase cases[] = {
      {"1.5E-3*x", 1.5E-3L, "", 6},
      {"1e2)", 100.0L, "", 3},
      {"2:30)", 2.5L, "", 4},
      {"3:45:00)", 3.75L, "", 7},
      {"5[m/s])", 5.0L, "m/s", 6},
      {"0.25,", 0.25L, "", 4},
      {"7[kJ\xB7kg])", 7.0L, "kJ\xB7kg", 8},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.text), c.end);
    EXPECT_EQ(G().ErrorNo, 0);
    // The cases all add to one equation, so the newest constant is at the back.
    const EquationRec& eqn = *G().CurrentEqn;
    ASSERT_FALSE(eqn.ConArray.empty());
    EXPECT_EQ(eqn.ConArray.back(), c.value);
    // Index 0 stands for no units; other values are looked up in the string table.
    const std::int32_t units = eqn.ConUnitsArray.back();
    EXPECT_EQ(units == 0 ? std::string() : StringTableText(units), c.units);
    EXPECT_EQ(eqn.PolArray.back(), -1);
  }
}

TEST_F(OperandTest, NumberErrors) {
  ReadNumber("3a)");
  EXPECT_EQ(G().ErrorNo, kErrIllegalCharacter);
  EXPECT_EQ(G().MessageArgs[0], "a");
  // The second argument is the text read up to and including the offending character.
  EXPECT_EQ(G().MessageArgs[1], "3a");
  ReadNumber("5[m]x)");
  EXPECT_EQ(G().ErrorNo, kErrIllegalCharacter);
  EXPECT_EQ(G().MessageArgs[0], "x");
  ReadNumber("2:3x)");
  EXPECT_EQ(G().ErrorNo, kMsgCannotInterpret);
  // A malformed time is reported as a whole, not by its bad character.
  EXPECT_EQ(G().MessageArgs[0], "2:3x");
  ReadNumber("1.2.3)");
  EXPECT_EQ(G().ErrorNo, kMsgCannotInterpret);
}

TEST_F(OperandTest, AngleSuffixesInComplexMode) {
  G().CurrentBlock->doComplex = true;
  ReadNumber("30DEG)");
  ReadNumber("2rad)");
  EXPECT_EQ(G().CurrentEqn->ConArray, (std::vector<Real>{30, 2}));
  // Each number gives -1, followed by its angle mark: -13 for DEG, -14 for rad. The constants stay
  // 30 and 2, unconverted.
  EXPECT_EQ(G().CurrentEqn->PolArray,
            (std::vector<std::int32_t>{-1, -13, -1, -14}));
}

TEST_F(OperandTest, UnitsNamedByAStringVariable) {
  Translate("U$='kPa'");
  // Translate leaves its own record current, so the number needs a new one.
  ASSERT_FALSE(NewEquationRec("operands", 2));
  ReadNumber("4[U$])");
  EXPECT_EQ(StringTableText(G().CurrentEqn->ConUnitsArray.back()), "kPa");
}

TEST_F(OperandTest, ReadsStringsBetweenAllowedNeighbours) {
  std::string text = "(x$)=('abc')";
  // Index 6 is the opening quote; reading stops at 11, just past the closing one.
  std::size_t next = 6;
  ReadStringOperand(text, next);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(next, 11u);
  ASSERT_EQ(G().CurrentEqn->StrArray.size(), 1u);
  EXPECT_EQ(StringTableText(G().CurrentEqn->StrArray[0]), "abc");
  EXPECT_EQ(G().CurrentEqn->PolArray.back(), -5);
  text = "f('abc'x)";
  next = 2;
  ReadStringOperand(text, next);
  EXPECT_EQ(G().ErrorNo, kErrStringOperation);
  EXPECT_EQ(G().NextHelpContext, 190);
}

TEST_F(OperandTest, CallReferenceCountsArgumentElements) {
  auto ref = NewFunctionRef("f", 1, 200);
  // A 0 entry is an argument of one element. The 7 opens a range which each following -1 extends,
  // so four entries make two arguments with counts 1 and 3.
  AddFuncRefArgument(*ref, 0);
  AddFuncRefArgument(*ref, 7);  // a range of three elements
  AddFuncRefArgument(*ref, -1);
  AddFuncRefArgument(*ref, -1);
  EXPECT_EQ(ref->NArgs, 4);
  EXPECT_EQ(ref->NActualArgs, 2);
  EXPECT_EQ(ref->ArgCount[0], 1);
  EXPECT_EQ(ref->ArgCount[1], 3);
  EXPECT_EQ(ref->ArgCount[2], 9999);
  // The area grows by 200 bytes when its 50 entries are used.
  for (int i = 0; i < 60; ++i) AddFuncRefArgument(*ref, 0);
  EXPECT_EQ(ref->NArgs, 64);
  // 64 entries at 4 bytes need 256, more than the first 200, so one growth gives 400. The 7 must
  // survive the move.
  EXPECT_EQ(ref->ArgArraySize, 400);
  EXPECT_EQ(ref->ArgArray[1], 7);
  AppendFunctionRef(nullptr);
  EXPECT_EQ(G().ErrorNo, kErrStackError);
}

TEST_F(CompilerTest, UnchangedStatementTakesOverItsRecord) {
  Translate("x=a+1");
  Translate("y=b*2");
  EquationRec* first = G().MainBlock->FirstEqnHndl;
  EquationRec* second = first->NextEqn;
  // The next compile keeps the previous chain and starts a new one.
  BlockRec& main = *G().MainBlock;
  G().KeptEqnChain = main.FirstEqnHndl;
  main.FirstEqnHndl = main.LastEqnHndl = nullptr;
  main.NEqns = 0;
  // Clearing the use counts shows that taking a record over marks its variables again; x, whose
  // statement is not repeated, stays at 0.
  for (auto& v : main.Variable) v->InUse = 0;
  main.NVarRefNo = 0;
  Translate("y=b*2");
  ASSERT_EQ(G().ErrorNo, 0);
  // The same pointer proves that the record was reused, and it must also have been unlinked from
  // the kept chain.
  EXPECT_EQ(G().CurrentEqn, second);
  EXPECT_EQ(main.FirstEqnHndl, second);
  EXPECT_EQ(second->NextEqn, nullptr);
  EXPECT_EQ(G().KeptEqnChain, first);
  EXPECT_EQ(first->NextEqn, nullptr);
  // Its variables are in use again.
  EXPECT_GT(Var("y")->InUse, 0);
  EXPECT_GT(Var("b")->InUse, 0);
  EXPECT_EQ(Var("x")->InUse, 0);
  EXPECT_EQ(main.NEqns, 1);
}

TEST_F(CompilerTest, MarkedStatementIsTranslatedAfresh) {
  Translate("A=B--C");
  EquationRec* kept = G().CurrentEqn;
  BlockRec& main = *G().MainBlock;
  G().KeptEqnChain = main.FirstEqnHndl;
  main.FirstEqnHndl = main.LastEqnHndl = nullptr;
  Translate("A=B--C");
  // Equal text is not enough for this statement: it gets a new record and the old one stays on the
  // kept chain.
  EXPECT_NE(G().CurrentEqn, kept);
  EXPECT_EQ(G().KeptEqnChain, kept);
}

TEST_F(CompilerTest, TakeOverSurvivesAChangedChain) {
  Translate("p=1");
  Translate("q=p*2");
  Translate("r=q*2");
  BlockRec& main = *G().MainBlock;
  EquationRec* first = main.FirstEqnHndl;
  G().KeptEqnChain = first;
  main.FirstEqnHndl = main.LastEqnHndl = nullptr;
  Translate("r=q*2");
  EquationRec* third = G().CurrentEqn;
  // Someone frees the kept head behind the index's back.
  EquationRec* second = first->NextEqn;
  // The head moves on before the record is freed, so the kept chain does not start at a dead one.
  G().KeptEqnChain = second;
  G().EquationStore.Dispose(first);
  Translate("q=p*2");
  EXPECT_EQ(G().CurrentEqn, second);
  EXPECT_EQ(G().KeptEqnChain, nullptr);
  // The new chain follows the order of translation, r before q, not the order of the previous
  // compile.
  EXPECT_EQ(third->NextEqn, second);
}

}  // namespace
}  // namespace kyv
