// DebugInformationTest.cpp - the Debug window's analyses: the variables of
// an under-specified main program, the redundant equations of an
// over-specified one, the variables used once, the constrained variables
// and equations, and the equations of one partition block.
#include "results/DebugInformation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/ProgramInit.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

struct Item {
  std::string name;
  std::int32_t block;
  std::int32_t line;
  bool operator==(const Item&) const = default;
};

std::vector<Item> Items(const std::vector<DebugVariableItem>& items) {
  std::vector<Item> out;
  for (const DebugVariableItem& i : items)
    out.push_back({i.name, i.block, i.line});
  return out;
}

std::vector<std::int32_t> Lines(const std::vector<const EquationRec*>& list) {
  std::vector<std::int32_t> lines;
  for (const EquationRec* e : list) lines.push_back(e->LineNo);
  return lines;
}

void PrintTo(const Item& i, std::ostream* os) {
  *os << i.name << " (block " << i.block << ", line " << i.line << ")";
}

class DebugModeTest : public ProgramTest {
 protected:
  // Solves `text`; the scripted Yes to the offer of the Debug window
  // keeps the compiled equations and partitions them.
  void Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
  }
};

std::vector<std::string> Names(const std::vector<DebugVariableItem>& items) {
  std::vector<std::string> names;
  for (const DebugVariableItem& i : items) names.push_back(i.name);
  return names;
}

TEST_F(DebugModeTest, UnderSpecifiedListsTheVariablesOfTheFirstOpenBlock) {
  Solve("x + y = 10\n");
  DebugModeInfo info = AnalyseDebugMode(*G().MainBlock);
  // The variable without an equation forms a partition block of its own,
  // which needs no other block and so comes first: block 2 holds the
  // equation that lacks a partner.
  EXPECT_EQ(info.missing, 1);
  EXPECT_EQ(info.bad_block, 1);
  EXPECT_TRUE(info.redundant.empty());
  EXPECT_EQ(Items(info.listed), (std::vector<Item>{{"x", 2, 1}, {"y", 2, 1}}));
  EXPECT_EQ(Items(info.once_only),
            (std::vector<Item>{{"x", 0, 1}, {"y", 0, 1}}));

  // a and b are known when compiling; c + d = b and d - e = 1 tie c, d
  // and e together, so whichever of them stays free, all three are
  // listed; c and e appear once, d twice.
  Solve("a = 1\nb = a + 2\nc + d = b\nd - e = 1\n");
  info = AnalyseDebugMode(*G().MainBlock);
  EXPECT_EQ(info.missing, 1);
  EXPECT_EQ(Names(info.listed), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(Items(info.once_only),
            (std::vector<Item>{{"c", 0, 3}, {"e", 0, 4}}));
}

TEST_F(DebugModeTest, OverSpecifiedListsTheRedundantEquations) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t missing;
    std::vector<std::int32_t> lines;
  };
  const Case cases[] = {
      // A repeated equation is all that is listed.
      {"repeated equation", "x + y = 3\nx + y = 3\nx - y = 1\n", -1, {2}},
      // Any of the three ties x and y; z = 2 is known when compiling.
      {"three for two",
       "z = 2\nx + y = 3\nx - y = 1\n2*x + y = 5\n",
       -1,
       {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve(c.text);
    const DebugModeInfo info = AnalyseDebugMode(*G().MainBlock);
    EXPECT_EQ(info.missing, c.missing);
    EXPECT_EQ(info.bad_block, 0);
    EXPECT_TRUE(info.listed.empty());
    EXPECT_EQ(Lines(info.redundant), c.lines);
  }
}

class ConstrainedTest : public CoreTest {
 protected:
  // Variable `name` of the main program, in use, with `value` and limits.
  std::int32_t Var(const std::string& name, Real value, Real lower,
                   Real upper) {
    AddVariable(name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableRec& v = *G().MainBlock->Variable[n - 1];
    v.Value = value;
    v.Lower = lower;
    v.Upper = upper;
    MarkVarInUse(n, {});
    G().MainBlock->AlphaVar[n] = n;
    G().MainBlock->NAlphaVar = n;
    return n;
  }
  // An equation of partition block `block_no` with its residuals.
  EquationRec* Eqn(std::int32_t line, std::int32_t block_no, Real res,
                   Real rel_res) {
    EquationRec* e = NewEquationRec();
    e->LineNo = line;
    e->Block = block_no;
    e->Res = res;
    e->RelRes = rel_res;
    BlockRec& main = *G().MainBlock;
    (main.LastEqnHndl ? main.LastEqnHndl->NextEqn : main.FirstEqnHndl) = e;
    main.LastEqnHndl = e;
    return e;
  }
};

TEST_F(ConstrainedTest, ListsVariablesOnALimitAndEquationsAboveTolerance) {
  // Limits as the defaults give them: unbounded unless set.
  const Real none = kNoValue;
  Var("a_low", 2.0L, 2.0L, none);
  Var("b_high", 5.0L, -none, 5.0L);
  Var("c_inside", 3.0L, 2.0L, 5.0L);
  Var("d_near", 1e-90L, 0.0L, none);  // 1e-90 above its limit: inside
  const std::int32_t limit = Var("e_limit", 4.0L, -none, none);
  const std::int32_t by_var = Var("f_by_var", 4.0L, -none, none);
  G().MainBlock->Variable[by_var - 1]->LowerVarNo = limit;
  const Real tol = G().StopCriteria.ResidTol;
  Eqn(1, 1, 1.0L, 2 * tol);
  Eqn(2, 1, 1.0L, tol / 2);
  Eqn(3, 2, -1.0L, -3 * tol);

  const ConstrainedInfo info = AnalyseConstrained();
  std::vector<std::string> names;
  for (const ConstrainedVariableItem& v : info.variables) {
    names.push_back(v.name + (v.at_lower ? " lower" : " upper"));
    EXPECT_EQ(v.block, G().MainBlock);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a_low lower", "b_high upper",
                                             "f_by_var lower"}));
  ASSERT_EQ(info.equations.size(), 2u);
  EXPECT_EQ(info.equations[0].equation->LineNo, 1);
  EXPECT_EQ(info.equations[1].equation->LineNo, 3);
  EXPECT_EQ(info.equations[1].residual, -1.0L);
}

TEST_F(ConstrainedTest, BlockResidualsTakeOnePartitionBlock) {
  Eqn(1, 2, 0.25L, 0.5L);
  Eqn(2, 1, 7.0L, 7.0L);
  Eqn(3, 2, -0.75L, -1.5L);
  const std::vector<ResidualItem> items = BlockResiduals(*G().MainBlock, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].equation->LineNo, 1);
  EXPECT_EQ(items[0].residual, 0.25L);
  EXPECT_EQ(items[1].equation->LineNo, 3);
  EXPECT_EQ(items[1].relative, -1.5L);
}

}  // namespace
}  // namespace kyv
