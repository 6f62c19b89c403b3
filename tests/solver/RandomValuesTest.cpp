// RandomValuesTest.cpp - RANDOM and RANDG: values remembered per call site
// and table run, re-seeding, fresh values inside routines, and the
// generator's documented stream.
#include "solver/RandomValues.h"

#include "CoreFixture.h"
#include "RealNear.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real kNoSeed = 99999.0L;
// First output of std::mt19937_64 with its default seed 5489, fixed by
// the C++ standard's definition of the engine; as a value in [0, 1).
constexpr std::uint64_t kFirstDefaultOutput = 14514284786278117030ULL;

class RandomValuesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eqn_.PEqn = "x = Random(0, 1)";
  }
  Real Uniform(Real low, Real high, Real seed, std::int32_t routine = 0) {
    return RememberedRandom(RandomKind::Uniform, low, high, seed, eqn_,
                            routine);
  }
  EquationRec eqn_;
};

TEST_F(RandomValuesTest, FirstDrawFollowsTheStandardEngine) {
  const Real want = static_cast<Real>(kFirstDefaultOutput) * 0x1p-64L;
  EXPECT_EQ(Uniform(0.0L, 1.0L, kNoSeed), want);
  // 5 + u (8 - 5) for the next call site.
  eqn_.PEqn = "y = Random(5, 8)";
  G().RandomEngine.seed(std::mt19937_64::default_seed);
  EXPECT_EQ(Uniform(5.0L, 8.0L, kNoSeed), 5.0L + want * 3.0L);
}

TEST_F(RandomValuesTest, SameValueWithinARunNewValueInTheNext) {
  G().TableRunNo = 3;
  const Real first = Uniform(0.0L, 1.0L, kNoSeed);
  EXPECT_EQ(Uniform(0.0L, 1.0L, kNoSeed), first);
  EXPECT_EQ(Uniform(0.0L, 1.0L, kNoSeed), first);
  G().TableRunNo = 4;
  const Real next = Uniform(0.0L, 1.0L, kNoSeed);
  EXPECT_NE(next, first);
  EXPECT_EQ(G().RandomValueList.size(), 2u);
  EXPECT_EQ(G().RandomValueList[0].first, "X = RANDOM(0, 1)3");
}

TEST_F(RandomValuesTest, LongEquationsStillChangePerRun) {
  // Regression: the run number fell off a key cut to 255 characters.
  eqn_.PEqn = "x = Random(0, 1) + " + std::string(300, 'a');
  G().TableRunNo = 1;
  const Real first = Uniform(0.0L, 1.0L, kNoSeed);
  G().TableRunNo = 2;
  EXPECT_NE(Uniform(0.0L, 1.0L, kNoSeed), first);
  for (const auto& entry : G().RandomValueList)
    EXPECT_LE(entry.first.size(), 255u);
}

TEST_F(RandomValuesTest, ValuesStayInTheirRange) {
  for (std::int32_t run = 1; run <= 2000; ++run) {
    G().TableRunNo = run;
    const Real r = Uniform(-2.0L, 3.0L, kNoSeed);
    ASSERT_GE(r, -2.0L);
    ASSERT_LT(r, 3.0L);
  }
}

TEST_F(RandomValuesTest, SeedInsideARoutineRepeatsWithoutRemembering) {
  const Real first = Uniform(0.0L, 1.0L, 5.0L, /*routine=*/2);
  EXPECT_EQ(Uniform(0.0L, 1.0L, 5.0L, 2), first);
  EXPECT_TRUE(G().RandomValueList.empty());
  // A fresh value runs from high towards low: 1 + (0 - 1) u.
  std::mt19937_64 engine(5);
  EXPECT_EQ(first, 1.0L - static_cast<Real>(engine()) * 0x1p-64L);
}

TEST_F(RandomValuesTest, RoutineWithoutSeedDrawsAfresh) {
  const Real first = Uniform(0.0L, 1.0L, kNoSeed, 2);
  EXPECT_NE(Uniform(0.0L, 1.0L, kNoSeed, 2), first);
  EXPECT_TRUE(G().RandomValueList.empty());
}

TEST_F(RandomValuesTest, RoutineWithSeedZeroRemembers) {
  const Real first = Uniform(0.0L, 1.0L, 0.0L, 2);
  EXPECT_EQ(Uniform(0.0L, 1.0L, 0.0L, 2), first);
  EXPECT_EQ(G().RandomValueList.size(), 1u);
}

TEST_F(RandomValuesTest, SeedAtTheMainLevelReseedsEveryCall) {
  Uniform(0.0L, 1.0L, 7.0L);
  // The remembered value is returned without a draw, but the generator was
  // seeded again, so it starts its stream anew.
  Uniform(0.0L, 1.0L, 7.0L);
  std::mt19937_64 expected(7);
  EXPECT_EQ(G().RandomEngine(), expected());
}

TEST_F(RandomValuesTest, CallClearsOneUnknown) {
  eqn_.OneUnknown = true;
  Uniform(0.0L, 1.0L, kNoSeed);
  EXPECT_FALSE(eqn_.OneUnknown);
}

TEST_F(RandomValuesTest, UnusableSeedIsAnInvalidOperation) {
  EXPECT_EQ(Uniform(0.0L, 1.0L, 1e30L), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrInvalidOperation);
}

TEST_F(RandomValuesTest, NormalValuesHaveTheirMeanAndDeviation) {
  // 5000 draws of N(10, 2): the sample mean is within 5 standard errors
  // (5 * 2 / sqrt(5000) = 0.141), the sample deviation within 5 * 2 /
  // sqrt(2 * 5000) = 0.1.
  constexpr int kDraws = 5000;
  Real sum = 0.0L;
  Real sum_sq = 0.0L;
  for (int run = 1; run <= kDraws; ++run) {
    G().TableRunNo = run;
    const Real v =
        RememberedRandom(RandomKind::Normal, 10.0L, 2.0L, kNoSeed, eqn_, 0);
    sum += v;
    sum_sq += v * v;
  }
  const Real mean = sum / kDraws;
  const Real deviation =
      std::sqrt((sum_sq - sum * sum / kDraws) / (kDraws - 1));
  EXPECT_REAL_NEAR(mean, 10.0L, 0.141L);
  EXPECT_REAL_NEAR(deviation, 2.0L, 0.1L);
}

}  // namespace
}  // namespace kyv
