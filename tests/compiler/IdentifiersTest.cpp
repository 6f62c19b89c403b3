// IdentifiersTest.cpp - names in statements: calls of user functions,
// subprograms and external functions, named constants, system values and
// complex variables.
#include "compiler/Identifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/Compilation.h"
#include "core/document/Blocks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Variables are numbered as they appear: y 1, a 2, b 3. Each call loads the routine's slot as its
// last constant and adds its own reference to the equation's chain.
TEST_F(CompilerTest, UserFunctionCallsFindTheirOwnReferences) {
  FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
  Translate("y = f(a) + f(b)");
  ASSERT_EQ(G().ErrorNo, 0);
  // (y)=((a,1)§+(b,1)§) with § token 208 and 1 the routine's slot.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -1, 4, 208, -2,
                                                 3, -1, 4, 208, 5, 7}))
      << TokenText(Tokens());
  const EquationRec& eqn = *G().CurrentEqn;
  EXPECT_EQ(eqn.ConArray, (std::vector<Real>{1, 1}));
  ASSERT_NE(eqn.FirstFuncRefHndl, nullptr);
  ASSERT_NE(eqn.FirstFuncRefHndl->next, nullptr);
  // A positive number is a slot in the routine table; external functions are stored with a
  // negative one.
  EXPECT_EQ(eqn.FirstFuncRefHndl->theFuncNo, 1);
  EXPECT_EQ(eqn.FirstFuncRefHndl->NIns, 1);
  EXPECT_EQ(eqn.FirstFuncRefHndl->next->next, nullptr);
  EXPECT_TRUE(eqn.CallsFunction);
  EXPECT_TRUE(f.CalledInCompile);
  // A call's value depends on the routine, so the text is not reused.
  EXPECT_EQ(eqn.PEqn, "~y=f(a)+f(b)");
}

// The outer call opens first but the inner one is completed first, so pending references must be
// taken from the newest end. An empty pending list at the end shows that each was matched.
TEST_F(CompilerTest, NestedCallsTakeTheNewestReferenceFirst) {
  AddRoutine("f", 1, 0, {"x"});
  Translate("y = f(f(a))");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -1, 4, 208, -1,
                                                 4, 208, 7}));
  EXPECT_TRUE(CompilationState().PendingFunctionRefs.empty());
}

TEST_F(CompilerTest, WrongArgumentCountIsError7) {
  AddRoutine("f", 1, 0, {"x"});
  Translate("y = f(a, b)");
  EXPECT_EQ(G().ErrorNo, kErrArgumentCount);
}

// The one written argument x[1..3] becomes variables 2, 3 and 4 and so satisfies a function of
// three inputs. NArgs counts the elements, NActualArgs what was written.
TEST_F(CompilerTest, RangeArgumentCountsItsElements) {
  AddRoutine("g", 3, 0, {"a", "b", "c"});
  Translate("y = g(x[1..3])");
  ASSERT_EQ(G().ErrorNo, 0);
  // The elements follow one another without separator tokens.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -2, 3, -2, 4, -1,
                                                 4, 208, 7}))
      << TokenText(Tokens());
  const FunctionRefRec& ref = *G().CurrentEqn->FirstFuncRefHndl;
  EXPECT_EQ(ref.NArgs, 3);
  EXPECT_EQ(ref.NActualArgs, 1);
  EXPECT_EQ(ref.ArgCount[0], 3);
  EXPECT_EQ(ref.ArgArray[1], -1);
  EXPECT_NE(Var("x[2]"), nullptr);
}

// In the first pass an unknown name may still be defined further down, so the error only requests
// another pass. In the second pass the same name is reported as not defined.
TEST_F(CompilerTest, FunctionDefinedLaterWaitsForTheSecondPass) {
  Translate("y = f(x)");
  EXPECT_EQ(G().ErrorNo, kErrFunctionNotYetKnown);
  EXPECT_TRUE(G().NeedSecondPass);
  // Set by hand, since Translate handles a single statement and does not run the passes.
  CompilationState().CompilePass = 2;
  Translate("y = f(x)");
  EXPECT_EQ(G().ErrorNo, kErrNotDefined);
  EXPECT_EQ(G().MessageArgs[0], "Function f");
  EXPECT_EQ(G().NextHelpContext, 84);
}

TEST_F(CompilerTest, RoutineCannotCallItself) {
  AddRoutine("f", 1, 0, {"x"});
  // Places the statement inside the body of f, whose slot is 1, so the call refers to the routine
  // being compiled.
  CompilationState().CurrentRoutine = 1;
  Translate("f := f(x-1)");
  EXPECT_EQ(G().ErrorNo, kErrRecursion);
}

// The same call compiles in a real block; only the doComplex flag makes it an error.
TEST_F(CompilerTest, FunctionInComplexModeIsError313) {
  AddRoutine("f", 1, 0, {"x"});
  G().CurrentBlock->doComplex = true;
  Translate("y = f(a)");
  EXPECT_EQ(G().ErrorNo, kErrFunctionInComplex);
}

TEST_F(CompilerTest, MacroAssignmentReadsSubscriptNamesByValue) {
  Translate("k = 2");
  // Switched on after k = 2, so that k is fixed by an ordinary statement first. X[k] then becomes
  // X[2], while m has no value and gives the index error.
  CompilationState().IndexVarsByValue = true;
  CompilationState().StandAloneTranslation = true;
  Translate("X[k] = 4");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_NE(Var("X[2]"), nullptr);
  EXPECT_EQ(G().StandAloneEqn, G().CurrentEqn);
  Translate("X[m] = 4");
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Index of variable m is not defined.");
}

// The function takes one input, yet the error is about memory and not the argument count: the
// range is refused for its size before its elements are counted as arguments.
TEST_F(CompilerTest, HugeRangeArgumentIsRefused) {
  AddRoutine("g", 1, 0, {"a"});
  Translate("y = g(x[1..20000])");
  EXPECT_EQ(G().ErrorNo, kErrNotEnoughMemory);
}

// Copper is stored as a string (token -5) instead of becoming a variable. Of T=300 only the value
// is kept, so the constants are 300 and then the routine's slot 1.
TEST_F(CompilerTest, MaterialArgumentIsQuoted) {
  AddRoutine("k_", 2, 0, {"m", "t"});
  Translate("y = k_(Copper, T=300)");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().CurrentEqn->StrArray.size(), 1u);
  EXPECT_EQ(StringTableText(G().CurrentEqn->StrArray[0]), "Copper");
  EXPECT_EQ(Tokens(),
            (std::vector<std::int32_t>{-2, 1, -5, -1, 4, -1, 4, 208, 7}));
  EXPECT_EQ(G().CurrentEqn->ConArray, (std::vector<Real>{300, 1}));
}

// A subprogram is a block, not an entry of the routine table. Its number goes into CallBlockNo of
// the equation, so the only constant loaded is the argument 2, before token 253.
TEST_F(CompilerTest, SubprogramOutputCall) {
  BlockRec* sub = NewBlockRec();
  sub->Name = "Sub";
  sub->UCName = "SUB";
  sub->inUse = true;
  Translate("y = Sub(a, 2)");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -2, 2, -1, 4, 253, 7}));
  EXPECT_EQ(G().CurrentEqn->CallBlockNo, 1);
}

TEST_F(CompilerTest, ExternalFunctionCallGetsItsNumberAndCount) {
  ExternalFunctionRec ext;
  ext.Name = "Ext";
  ext.UCName = "EXT";
  ext.RoutineNumber = 3;
  // The record is moved into the list, so ext must not be read after this.
  G().External.Functions.push_back(std::move(ext));
  Translate("y = Ext('file', a)");
  ASSERT_EQ(G().ErrorNo, 0);
  // 255(3,s,a,2): load number, the quoted text's string number, the
  // argument, and the count of two.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -1, -1, 4, -2, 2, 4, -1,
                                                 4, 255, 7}))
      << TokenText(Tokens());
  const EquationRec& eqn = *G().CurrentEqn;
  ASSERT_EQ(eqn.ConArray.size(), 3u);
  EXPECT_EQ(eqn.ConArray[0], 3.0L);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(eqn.ConArray[1])),
            "file");
  EXPECT_EQ(eqn.ConArray[2], 2.0L);
  ASSERT_NE(eqn.FirstFuncRefHndl, nullptr);
  // The load number 3 with its sign changed, which tells an external function from a routine slot
  // in the same field.
  EXPECT_EQ(eqn.FirstFuncRefHndl->theFuncNo, -3);
  EXPECT_TRUE(eqn.CallsFunction);
}

// The constant holds a value and units for each of two unit systems, and here the first pair is
// used. Token -7 is followed by the position in ConstantList, counted from 0.
TEST_F(CompilerTest, NamedConstantIsAnOperand) {
  ConstantRec c;
  c.Name = "g#";
  c.Value = {9.80665L, 32.174L};
  c.Units = {"m/s^2", "ft/s^2"};
  G().ConstantList.push_back(c);
  Translate("a = g#");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -7, 0, 7}));
  EXPECT_EQ(Var("a")->Value, 9.80665L);
  EXPECT_EQ(Var("a")->Units, "m/s^2");
}

struct SystemValueCase {
  const char* name;
  const char* statement;
  std::vector<std::int32_t> tokens;
  // False when the value is written into the code as plain text during translation, as for the
  // date. Such an equation gets the "~" mark in PEqn, because the same statement could translate
  // differently later.
  bool reusable;
};

TEST_F(CompilerTest, SystemValues) {
  const SystemValueCase cases[] = {
      {"run number", "y = TABLERUN#*2", {-2, 1, -6, -1, 8, 7}, true},
      {"table name", "s$ = TABLENAME$", {-2, 1, -8, 7}, true},
      {"loop count", "y = loop#+1", {-2, 1, -9, -1, 5, 7}, true},
      {"pixels", "y = PIXELSPERINCH#*2", {-2, 1, -31, -1, 8, 7}, true},
      {"date", "s$ = DATE$", {-2, 1, -5, 7}, false},
      {"program folder", "s$ = KYVPROGRAMDIR$", {-2, 1, -5, 7}, false},
  };
  for (const SystemValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the numbering again, so that the assigned variable is number 1 in each case's
    // expected tokens.
    FreshDocument();
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Tokens(), c.tokens);
    EXPECT_EQ(G().CurrentEqn->PEqn.starts_with('~'), !c.reusable);
  }
}

// Only the file name is cut off and a backslash added; the slashes inside the path stay as they
// are.
TEST_F(CompilerTest, DocumentFolderEndsWithABackslash) {
  G().DocumentFileName = "/home/u/work/pump.kyv";
  Translate("s$ = KYVFILEDIR$");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(StringTableText(G().CurrentEqn->StrArray[0]), "/home/u/work\\");
}

// Each complex name takes two consecutive numbers, the real part with token -2 and the imaginary
// part with -12: z gives 1 and 2, w gives 3 and 4. The imaginary unit has its own token and no
// variable.
TEST_F(CompilerTest, ComplexVariablesArePairs) {
  G().CurrentBlock->doComplex = true;
  Translate("z = w*j");
  ASSERT_EQ(G().ErrorNo, 0);
  // z_r, z_i, w_r, w_i, the imaginary unit.
  EXPECT_EQ(Tokens(), (std::vector<std::int32_t>{-2, 1, -12, 2, -2, 3, -12, 4,
                                                 -10, 8, 7}));
  // PVarNo links the two halves both ways: the real part holds the number of the imaginary part,
  // and the reverse.
  EXPECT_EQ(Var("z_r")->PVarNo, 2);
  EXPECT_EQ(Var("z_i")->PVarNo, 1);
  EXPECT_EQ(Var("z_i")->EType, RealImagType::imagPart);
}

}  // namespace
}  // namespace kyv
