// EvalSupportTest.cpp - linked bounds of a block, the Parametric column
// test and the comparison of property unit settings.
#include "solver/EvalSupport.h"

#include "CoreFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/TableRecs.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the helpers on a hand-made main block, without compiling or solving anything. Tests make
// variables through Var, link them by number, list the ones to refresh with SetRefOrder, then
// refresh the block and read the variables back. The table and unit tests need no variables: they
// set globals or compare two unit records directly.
class EvalSupportTest : public CoreTest {
 protected:
  // Variable `n` (1-based) of the main block, made as needed.
  VariableRec& Var(std::int32_t n) {
    BlockRec& block = *G().MainBlock;
    // Growing the vector moves only the owning pointers, so a reference returned earlier stays
    // valid when a higher number is asked for later.
    while (static_cast<std::int32_t>(block.Variable.size()) < n)
      block.Variable.push_back(std::make_unique<VariableRec>());
    return *block.Variable[n - 1];
  }
  void SetRefOrder(std::initializer_list<std::int32_t> order) {
    BlockRec& block = *G().MainBlock;
    block.NVarRefNo = 0;
    // The pre-increment puts the first entry at index 1, and NVarRefNo ends as the index of the
    // last one.
    for (std::int32_t v : order) block.VarRefNo[++block.NVarRefNo] = v;
  }
};

// The three linked values all differ, so a bound read through the wrong link would show.
TEST_F(EvalSupportTest, LinkedBoundsTakeTheLinkedValues) {
  Var(1).Value = 2.5L;
  Var(3).Value = 7.25L;
  Var(4).Value = 4.75L;
  VariableRec& v = Var(2);
  v.LowerVarNo = 1;
  v.UpperVarNo = 3;
  v.GuessVarNo = 4;
  v.Value = 100.0L;
  SetRefOrder({2});
  G().MainBlock->CallNo = 1;
  RefreshBlockLinkedBounds(*G().MainBlock);
  EXPECT_EQ(v.Lower, 2.5L);
  EXPECT_EQ(v.Upper, 7.25L);
  EXPECT_EQ(v.Guess, 4.75L);
  EXPECT_EQ(v.Value, 100.0L);  // called before: the value stays
}

TEST_F(EvalSupportTest, FirstCallStartsFromTheGuessInRefOrder) {
  // Variable 2 takes its guess from 1; variable 3 from 2, refreshed after
  // it, so 3 sees 2's new value.
  Var(1).Value = 3.5L;
  Var(2).GuessVarNo = 1;
  Var(2).Value = -1.0L;
  Var(3).GuessVarNo = 2;
  Var(3).Value = -2.0L;
  SetRefOrder({2, 3});
  G().MainBlock->CallNo = 0;
  RefreshBlockLinkedBounds(*G().MainBlock);
  EXPECT_EQ(Var(2).Value, 3.5L);
  // Refreshing 3 before 2 would give -1 here, the value 2 held before its own refresh.
  EXPECT_EQ(Var(3).Guess, 3.5L);
  EXPECT_EQ(Var(3).Value, 3.5L);
}

TEST_F(EvalSupportTest, StringVariablesAreSkipped) {
  Var(1).Value = 9.0L;
  VariableRec& s = Var(2);
  s.isStringVar = true;
  s.GuessVarNo = 1;
  s.Value = 17.0L;  // a string number
  SetRefOrder({2});
  RefreshBlockLinkedBounds(*G().MainBlock);
  EXPECT_EQ(s.Value, 17.0L);
  // The guess stays at 0 too, so the link to variable 1 is not followed at all.
  EXPECT_EQ(s.Guess, 0.0L);
}

TEST_F(EvalSupportTest, PendingErrorStopsButWarningDoesNot) {
  Var(1).Value = 6.0L;
  Var(2).LowerVarNo = 1;
  SetRefOrder({2});
  G().ErrorNo = 5;
  RefreshBlockLinkedBounds(*G().MainBlock);
  EXPECT_EQ(Var(2).Lower, 0.0L);
  // A negative number is a warning. Lower is still 0 from the stopped call, so the 6 below can
  // only come from this one.
  G().ErrorNo = -5;
  RefreshBlockLinkedBounds(*G().MainBlock);
  EXPECT_EQ(Var(2).Lower, 6.0L);
}

TEST_F(EvalSupportTest, ParametricColumnVariableNeedsARunningTable) {
  G().ParametricColumnVars = {4, 9};
  G().TableRunNo = 2;
  EXPECT_FALSE(IsParametricColumnVariable(4));  // no table
  G().TableLists[kParametricKind].push_back(
      std::make_unique<MultipleTableRec>());
  EXPECT_TRUE(IsParametricColumnVariable(4));
  EXPECT_TRUE(IsParametricColumnVariable(9));
  EXPECT_FALSE(IsParametricColumnVariable(5));
  // Run number 0 means no run is in progress, even though the table and its column list are still
  // there.
  G().TableRunNo = 0;
  EXPECT_FALSE(IsParametricColumnVariable(4));
}

TEST_F(EvalSupportTest, SamePropertyUnitsIgnoresTheAngleSetting) {
  const UnitInfoRec base;
  struct UnitsCase {
    const char* name;
    void (*change)(UnitInfoRec&);
    bool same;
  };
  // Each false row must change a default: if UnitInfoRec started out with MPa, the MPa row would
  // compare equal records and fail.
  const UnitsCase cases[] = {
      {"identical", [](UnitInfoRec&) {}, true},
      {"radians", [](UnitInfoRec& u) { u.Trig = Radians; }, true},
      {"angle factor", [](UnitInfoRec& u) { u.RDConv = 1.0L; }, true},
      {"English", [](UnitInfoRec& u) { u.Units = Eng; }, false},
      {"molar", [](UnitInfoRec& u) { u.Specific = Molar; }, false},
      {"kelvin", [](UnitInfoRec& u) { u.TUnits = KR; }, false},
      {"MPa", [](UnitInfoRec& u) { u.PUnits = MPa; }, false},
      {"kJ", [](UnitInfoRec& u) { u.EUnits = kJoule; }, false},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnitInfoRec other = base;
    c.change(other);
    EXPECT_EQ(SamePropertyUnits(base, other), c.same);
    // Swapping the arguments checks that the comparison is symmetric.
    EXPECT_EQ(SamePropertyUnits(other, base), c.same);
  }
}

}  // namespace
}  // namespace kyv
