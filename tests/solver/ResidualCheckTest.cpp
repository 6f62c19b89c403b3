// ResidualCheckTest.cpp - the residual check after solving: the relative
// and absolute rule, the blocks examined, and the messages.
#include "solver/ResidualCheck.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Drives CheckResiduals with residuals written straight into equation records, so no solver runs
// and each expected verdict follows from the numbers in a table row. Residual adds an equation
// without variables to the current block, and the check then reads its RelRes and Res. A quiet
// check leaves its verdict in G().ErrorNo, while one that is not quiet turns it into a message box
// and ends with ErrorNo at 0. Tests that loop over a table call SetUp again for each row, because
// a violating equation left from an earlier row would spoil the next verdict.
class ResidualCheckTest : public SolverTest {
 protected:
  EquationRec* Residual(Real rel_res, Real res) {
    EquationRec* e = Eqn({});
    e->RelRes = rel_res;
    e->Res = res;
    return e;
  }
};

// ResidTol 1e-6: a violation needs |RelRes| > 1e-6, an evaluated Res and
// |Res| > 1e-9.
TEST_F(ResidualCheckTest, RelativeAndAbsoluteRule) {
  struct RuleCase {
    const char* name;
    Real rel_res;
    Real res;
    bool violates;
  };
  // Each passing row breaks just one condition. With RelRes 2e-6, a Res of 5e-10 is excused but
  // 2e-9 is not; a RelRes of exactly 1e-6 passes although Res is 1, so the comparison is strict.
  // kNoValue marks a residual that was never evaluated, which excuses even a RelRes of 1.
  const RuleCase cases[] = {
      {"both above", 2e-6L, 2e-6L, true},
      {"negative, both above", -2e-6L, -3e-3L, true},
      {"relative above, absolute within 1e-9", 2e-6L, 5e-10L, false},
      {"relative above, absolute just above 1e-9", 2e-6L, 2e-9L, true},
      {"relative within tolerance", 5e-7L, 1.0L, false},
      {"relative exactly at tolerance", 1e-6L, 1.0L, false},
      {"never evaluated", 1.0L, kNoValue, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Residual(c.rel_res, c.res);
    CheckResiduals(/*quiet=*/true);
    EXPECT_EQ(G().ErrorNo, c.violates ? kErrConstrained : 0);
  }
}

// With every residual within tolerance a value beyond a limit in force
// (its own, or a limit variable's value, none while that is unset) still
// makes the solution constrained; one on its limit does not.
TEST_F(ResidualCheckTest, ValueBeyondALimitIsError54) {
  struct LimitCase {
    const char* name;
    Real value, lower, upper;
    // Because 0 means no limit variable here, a row cannot test a limit variable whose value is 0.
    Real upper_variable;  // value of the upper-limit variable; 0: none
    bool string;
    bool violates;
  };
  // The string row holds 3 against a lower limit of 10, which would be a violation for a numeric
  // variable.
  const LimitCase cases[] = {
      {"inside", 5.0L, 0.0L, 10.0L, 0.0L, false, false},
      {"on the lower limit", 0.0L, 0.0L, 10.0L, 0.0L, false, false},
      {"below the lower limit", 1.6L, 300.0L, NoUpper(), 0.0L, false, true},
      {"above the upper limit", 2.0L, -10.0L, 0.0L, 0.0L, false, true},
      {"above a limit variable", 5.0L, NoLower(), NoUpper(), 4.0L, false, true},
      {"limit variable unset", 5.0L, NoLower(), NoUpper(), kInputNotSet, false,
       false},
      {"string variable", 3.0L, 10.0L, NoUpper(), 0.0L, true, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A zero residual passes the first rule, so error 54 can only come from the limits.
    Residual(0.0L, 0.0L);
    const std::int32_t x = Var("x", c.value, c.lower, c.upper);
    At(x).isStringVar = c.string;
    if (c.upper_variable != 0.0L) At(x).UpperVarNo = Var("w", c.upper_variable);
    CheckResiduals(/*quiet=*/true);
    EXPECT_EQ(G().ErrorNo, c.violates ? kErrConstrained : 0);
  }
}

TEST_F(ResidualCheckTest, QuietLeavesError54OnTheFirstViolation) {
  Residual(0.0L, 0.0L);
  // The later equation is ten times worse, so finding this one in LastEqnHndl shows that the first
  // violation in order is reported, not the largest.
  EquationRec* first = Residual(1e-3L, 1e-3L);
  Residual(1e-2L, 1e-2L);
  CheckResiduals(/*quiet=*/true);
  EXPECT_EQ(G().ErrorNo, kErrConstrained);
  EXPECT_EQ(Main().LastEqnHndl, first);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(ResidualCheckTest, OffersTheDebugWindowOnce) {
  struct AnswerCase {
    const char* name;
    int answer;
    bool shown;
  };
  const AnswerCase cases[] = {{"yes", kResultYes, true},
                              {"no", kResultNo, false}};
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Stays null unless the callback runs, which is how the "no" row proves that no window was
    // opened.
    BlockRec* debug_block = nullptr;
    G().ShowConstrainedDebug = [&](BlockRec& b) { debug_block = &b; };
    // Set to true first, so that the false expected below must come from the check.
    G().LastBlockConverged = true;
    EquationRec* first = Residual(1e-3L, 1e-3L);
    Residual(1e-2L, 1e-2L);
    // The answer has to be queued before the check runs, since the box is answered during that
    // call.
    services().answers.push_back(c.answer);
    CheckResiduals(/*quiet=*/false);
    ASSERT_EQ(services().boxes.size(), 1u);
    const MessageBoxRequest& box = services().boxes[0];
    EXPECT_EQ(box.text,
              "One or more equations are constrained and could not be solved "
              "to the specified tolerance.  Changing the guess values for the "
              "constrained variables may help.  Would you like more "
              "information?");
    EXPECT_EQ(box.buttons & (kButtonYes | kButtonNo), kButtonYes | kButtonNo);
    EXPECT_EQ(box.type, DialogType::Error);
    EXPECT_EQ(debug_block, c.shown ? G().MainBlock : nullptr);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(G().NextHelpContext, 0);
    EXPECT_FALSE(G().LastBlockConverged);
    EXPECT_EQ(Main().LastEqnHndl, first);
  }
}

TEST_F(ResidualCheckTest, DistributableShowsMessage54Alone) {
  G().DistributableMode = true;
  Residual(1e-3L, 1e-3L);
  CheckResiduals(/*quiet=*/false);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(kErrConstrained));
  EXPECT_EQ(services().boxes[0].buttons & kButtonNo, 0u);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(ResidualCheckTest, SubprogramsExaminedOnlyWhenCalledPublicAndInUse) {
  struct SubCase {
    const char* name;
    bool is_subprogram, in_use, is_private;
    std::int32_t calls;
    bool examined;
  };
  // Every row that is not examined differs from the first in one deciding property; where the call
  // count is 3, a lack of calls cannot be the reason for skipping it.
  const SubCase cases[] = {
      {"called public subprogram", true, true, false, 1, true},
      {"never called", true, true, false, 0, false},
      {"private", true, true, true, 3, false},
      {"not in use", true, false, false, 3, false},
      {"module", false, true, false, 3, false},
  };
  for (const SubCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Residual(0.0L, 0.0L);
    BlockRec* sub = NewBlockRec();
    sub->isSubProgram = c.is_subprogram;
    sub->inUse = c.in_use;
    sub->isPrivate = c.is_private;
    sub->CallNo = c.calls;
    // Equations go into the current block, so it is switched to the subprogram for the bad
    // residual and back to the main block before the check.
    G().CurrentBlock = sub;
    EquationRec* bad = Residual(1.0L, 1.0L);
    G().CurrentBlock = G().MainBlock;
    CheckResiduals(/*quiet=*/true);
    EXPECT_EQ(G().ErrorNo, c.examined ? kErrConstrained : 0);
    // The violation is recorded on the subprogram's own block, and a skipped block must not point
    // at the bad equation.
    EXPECT_EQ(sub->LastEqnHndl == bad, c.examined);
    EXPECT_EQ(G().CurrentBlock, G().MainBlock);
  }
}

}  // namespace
}  // namespace kyv
