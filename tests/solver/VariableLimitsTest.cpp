// VariableLimitsTest.cpp - limits and guesses from other variables, guess
// clipping with its warning, trial-value clipping and the crossed-limit
// error.
#include "solver/VariableLimits.h"

#include "SolverFixture.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/settings/DefaultsFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Exercises how a variable's limits and guess are resolved and enforced, for a trial value during
// solving, for a stored guess, and for a whole equation or all blocks. Each test writes limits,
// guesses or the numbers of supplying variables straight into the records, makes the call, then
// reads back the record and the shared G() state: ErrorNo, MessageArgs and WarningList. Var adds
// to the block that is current at that moment and returns a number counted from 1 within it, so a
// test that needs another block must switch CurrentBlock before creating variables.
class VariableLimitsTest : public SolverTest {
 protected:
  std::int32_t FixedVar(const std::string& name, Real guess, Real lower,
                        Real upper) {
    const std::int32_t n = Var(name, guess, lower, upper);
    // The warning prints guess and limits in the variable's own format; two fixed decimals give
    // -0.5 the predictable text "-0.50".
    At(n).DisplayF = DecForm{DecStyle::FixedDecimal, 2};
    return n;
  }
};

// A guess is moved onto the limit itself; a trial value 1e-100 inside.
TEST_F(VariableLimitsTest, GuessGoesOntoTheLimitTrialValueInsideIt) {
  struct ClipCase {
    const char* name;
    Real start;
    Real guess_after;  // after ClipGuessToBounds
    Real trial_after;  // after ClipValueToBounds of `start`
    bool warned;
  };
  // Limits [0, 2]: the margin is visible next to 0, lost next to 2.
  const ClipCase cases[] = {
      {"below", -0.5L, 0.0L, 1e-100L, true},
      {"above", 2.5L, 2.0L, 2.0L - 1e-100L, true},
      {"inside", 0.5L, 0.5L, 0.5L, false},
      {"on the lower limit", 0.0L, 0.0L, 0.0L, false},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh state: the warnings of the first two rows would otherwise still be
    // listed when "inside" expects none.
    SetUp();
    const std::int32_t x = FixedVar("x", c.start, 0.0L, 2.0L);
    Real trial = c.start;
    bool clipped = false;
    ClipValueToBounds(x, trial, clipped);
    EXPECT_EQ(trial, c.trial_after);
    // The limits themselves are allowed values: a start of 0 on [0, 2] is neither moved nor
    // reported as clipped.
    EXPECT_EQ(clipped, c.start != c.trial_after);
    ClipGuessToBounds(x, /*guess_as_value=*/true);
    EXPECT_EQ(At(x).Guess, c.guess_after);
    EXPECT_EQ(At(x).Value, c.start);  // set from the guess before clipping
    EXPECT_EQ(G().WarningList.size(), c.warned ? 1u : 0u);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(VariableLimitsTest, WarningNamesGuessAndLimits) {
  const std::int32_t x = FixedVar("x", -0.5L, 0.0L, 2.0L);
  ClipGuessToBounds(x, /*guess_as_value=*/false);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "The guess value for x (-0.50) is not within the specified lower "
            "(0.00) and upper (2.00) limits.  The guess value was changed to "
            "the value of the lower or upper limit.");
  EXPECT_TRUE(G().MessageArgs[0].empty());  // error arguments untouched
}

TEST_F(VariableLimitsTest, LimitFromUnsetVariableIsNoLimit) {
  const std::int32_t w = Var("w", kInputNotSet);
  const std::int32_t x = Var("x", 1.0L, 0.0L, 10.0L);
  At(x).LowerVarNo = w;
  At(x).UpperVarNo = w;
  // Far below the numeric lower limit of 0, so it can stay unchanged only if the unset variable
  // replaces that limit.
  Real trial = -1e300L;
  // Starts as true so that the check below proves the call writes the flag even when nothing is
  // clipped.
  bool clipped = true;
  ClipValueToBounds(x, trial, clipped);
  EXPECT_FALSE(clipped);
  EXPECT_EQ(trial, -1e300L);
  EXPECT_EQ(At(x).Lower, kUnboundedLower);
  EXPECT_EQ(At(x).Upper, kUnboundedUpper);
  // The first call has already stored the unbounded limits in the record; putting 0 back makes the
  // second function resolve the lower limit itself.
  At(x).Lower = 0.0L;
  ClipGuessToBounds(x, /*guess_as_value=*/false);
  EXPECT_EQ(At(x).Lower, kUnboundedLower);
  EXPECT_EQ(At(x).Upper, kUnboundedUpper);
}

// One "no bound": what a new variable gets from the built-in defaults, what
// stored documents hold (9.99e3998), what a limit from an unset variable
// becomes. A typed INF (1e3999) bounds nothing either.
TEST_F(VariableLimitsTest, OneSentinelMeansNoBound) {
  EXPECT_EQ(BuiltInDefaultVarInfo().Lower, kUnboundedLower);
  EXPECT_EQ(BuiltInDefaultVarInfo().Upper, kUnboundedUpper);
  EXPECT_EQ(kUnboundedUpper, 9.99e3998L);
  struct LimitCase {
    const char* name;
    Real limit;
    bool unbounded;
  };
  const LimitCase cases[] = {
      {"default lower", -9.99e3998L, true},
      {"default upper", 9.99e3998L, true},
      {"typed -INF", -1e3999L, true},
      {"typed INF", 1e3999L, true},
      {"large but finite", 1e3998L, false},
      {"zero", 0.0L, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The test is a threshold on either side, not equality with the sentinel: 1e3999 lies beyond
    // 9.99e3998 and counts as unbounded, while 1e3998 lies short of it.
    EXPECT_EQ(IsUnboundedLimit(c.limit), c.unbounded);
  }
}

// A supplying variable gives its value clipped into its own limits; a
// guess variable also makes the guess the value.
TEST_F(VariableLimitsTest, LimitsAndGuessComeFromOtherVariables) {
  const std::int32_t lo = Var("lo", 7.0L, 0.0L, 3.0L);  // supplies 3
  const std::int32_t hi = Var("hi", 9.0L);
  const std::int32_t g = Var("g", 4.0L);
  const std::int32_t x = Var("x", 1.0L);
  At(x).LowerVarNo = lo;
  At(x).UpperVarNo = hi;
  At(x).GuessVarNo = g;
  ClipGuessToBounds(x, /*guess_as_value=*/false);
  EXPECT_EQ(At(x).Lower, 3.0L);
  EXPECT_EQ(At(x).Upper, 9.0L);
  // The guess 4 taken from g lies within [3, 9] and stays; x's own guess of 1 would have ended on
  // the lower limit 3.
  EXPECT_EQ(At(x).Guess, 4.0L);
  EXPECT_EQ(At(x).Value, 4.0L);
  // Clipping 7 to 3 applies only to the limit handed to x; the supplying variable keeps its value.
  EXPECT_EQ(At(lo).Value, 7.0L);
}

TEST_F(VariableLimitsTest, CrossedNumericLimitsAreError225) {
  const std::int32_t x = Var("x", 4.0L, 5.0L, 3.0L);
  ClipGuessToBounds(x, /*guess_as_value=*/true);
  EXPECT_EQ(G().ErrorNo, kErrCrossedLimits);
  EXPECT_EQ(G().MessageArgs[0], "x");
  EXPECT_EQ(GetMessageText(G().ErrorNo),
            "The lower bound for x must be set to a value that is lower than "
            "the upper bound.");
}

// The same crossed limits supplied by variables outside the main program
// raise nothing; the guess goes to the lower, then to the upper limit.
TEST_F(VariableLimitsTest, CrossedLimitsFromVariablesOfASubprogramPass) {
  BlockRec* sub = NewBlockRec();
  sub->Name = "SUBA";
  sub->inUse = true;
  // Must come before the Var calls, so that lo, hi and x all belong to the subprogram and not to
  // the main program.
  G().CurrentBlock = sub;
  const std::int32_t lo = Var("lo", 5.0L);
  const std::int32_t hi = Var("hi", 3.0L);
  const std::int32_t x = FixedVar("x", 4.0L, 0.0L, 10.0L);
  At(x).LowerVarNo = lo;
  At(x).UpperVarNo = hi;
  ClipGuessToBounds(x, /*guess_as_value=*/true);
  EXPECT_EQ(G().ErrorNo, 0);
  // 4 is below the lower limit 5 and becomes 5, which is above the upper limit 3 and becomes 3.
  // Both moves together give one warning.
  EXPECT_EQ(At(x).Guess, 3.0L);
  EXPECT_EQ(G().WarningList.size(), 1u);
}

TEST_F(VariableLimitsTest, CrossedVariableLimitsInMainAreError225) {
  const std::int32_t lo = Var("lo", 5.0L);
  const std::int32_t hi = Var("hi", 3.0L);
  const std::int32_t x = Var("x", 4.0L);
  At(x).LowerVarNo = lo;
  At(x).UpperVarNo = hi;
  ClipGuessToBounds(x, /*guess_as_value=*/true);
  EXPECT_EQ(G().ErrorNo, kErrCrossedLimits);
}

TEST_F(VariableLimitsTest, TrialValueOnEqualLimitsIsError225) {
  // Equal limits count as crossed, even though the trial value 2 sits exactly on them.
  const std::int32_t x = Var("x", 2.0L, 2.0L, 2.0L);
  Real trial = 2.0L;
  bool clipped = true;
  ClipValueToBounds(x, trial, clipped);
  EXPECT_FALSE(clipped);
  EXPECT_EQ(G().ErrorNo, kErrCrossedLimits);
  EXPECT_EQ(G().MessageArgs[0], "x");
}

TEST_F(VariableLimitsTest, VariableOutsideTheBlockPlaysTheUnexpectedSound) {
  Var("x");
  G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
  Real trial = 5.0L;
  bool clipped = true;
  // The block holds one variable, so number 7 has no record; the trial value must come back
  // unchanged.
  ClipValueToBounds(7, trial, clipped);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(trial, 5.0L);
  EXPECT_FALSE(clipped);
}

TEST_F(VariableLimitsTest, StringVariablesHaveNoLimits) {
  // 12 lies outside [0, 1], so a numeric variable with these limits would be clipped by both
  // calls.
  const std::int32_t s = Var("s$", 12.0L, 0.0L, 1.0L);
  Real trial = 12.0L;
  bool clipped = true;
  ClipValueToBounds(s, trial, clipped);
  EXPECT_EQ(trial, 12.0L);
  ClipGuessToBounds(s, true);
  EXPECT_EQ(At(s).Guess, 12.0L);
  EXPECT_TRUE(G().WarningList.empty());
}

TEST_F(VariableLimitsTest, ModuleVariableDisplayName) {
  // The main block has index 0, so the three new blocks take 1 to 3 and "@3" refers to the last of
  // them.
  for (int i = 0; i < 3; ++i) NewBlockRec()->Name = "B" + std::to_string(i);
  G().BlockList[3]->Name = "PUMP";
  struct NameCase {
    const char* name;
    const char* shown;
  };
  const NameCase cases[] = {
      {"@3\\M1.x", "x in module PUMP"},
      {"@0\\M1.flow", "flow in module "},
      {"@3\\nodot", "@3\\nodot in module PUMP"},
      {"@9\\M1.x", "@9\\M1.x"},  // no such block: shown as it is
      {"plain", "plain"},
  };
  // With an empty name for block 0, the text for "@0" ends right after "in module ".
  G().MainBlock->Name.clear();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    VariableRec v;
    v.Name = c.name;
    EXPECT_EQ(VariableDisplayName(v), c.shown);
  }
}

TEST_F(VariableLimitsTest, ApplyAllBoundsTreatsEveryBlockInUse) {
  const std::int32_t x = Var("x", 5.0L, 0.0L, 10.0L);
  At(x).Value = 1.0L;
  BlockRec* sub = NewBlockRec();
  sub->inUse = true;
  G().CurrentBlock = sub;
  const std::int32_t y = Var("y", 6.0L);
  sub->Variable[y - 1]->Value = 2.0L;
  BlockRec* idle = NewBlockRec();
  G().CurrentBlock = idle;
  const std::int32_t z = Var("z", 7.0L);
  idle->Variable[z - 1]->Value = 3.0L;
  G().CurrentBlock = idle;
  ApplyAllBounds();
  // The idle block is current at the call, so it must be current again after the other blocks have
  // been treated; being current does not get it treated.
  EXPECT_EQ(G().CurrentBlock, idle);
  EXPECT_EQ(Main().Variable[x - 1]->Value, 5.0L);
  EXPECT_EQ(sub->Variable[y - 1]->Value, 6.0L);
  EXPECT_EQ(idle->Variable[z - 1]->Value, 3.0L);  // block not in use
}

TEST_F(VariableLimitsTest, ApplyAllBoundsDoesNothingWhileSuspended) {
  const std::int32_t x = Var("x", 5.0L);
  At(x).Value = 1.0L;
  G().SuspendLimits = true;
  ApplyAllBounds();
  // The value would have become the guess 5 if the limits had been applied.
  EXPECT_EQ(At(x).Value, 1.0L);
}

TEST_F(VariableLimitsTest, ApplyEquationBoundsTakesGuessesOfOpenVariables) {
  const std::int32_t x = Var("x", 5.0L);
  const std::int32_t y = Var("y", 6.0L);
  At(x).Value = 1.0L;
  At(y).Value = 2.0L;
  // A negative InUse keeps the value 2 already found for y from being overwritten by its guess 6,
  // though y is in the same equation as x.
  At(y).InUse = -1;  // solved already
  EquationRec* e = Eqn({x, y});
  ApplyEquationBounds(*e);
  EXPECT_EQ(At(x).Value, 5.0L);
  EXPECT_EQ(At(y).Value, 2.0L);
}

}  // namespace
}  // namespace kyv
