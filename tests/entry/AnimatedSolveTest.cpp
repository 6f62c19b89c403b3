// AnimatedSolveTest.cpp - Solve animating the Diagram window: the step
// hook after each integration step, and the passes that repeat while the
// bar's Loop is down.
#include "entry/EngineEntry.h"

#include "ProgramFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class AnimatedSolveTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().IntegrationStepDone = [this](std::int32_t step, std::int32_t var_no) {
      steps_.push_back(step);
      const VariableRec* t = VariableAt(*G().CurrentBlock, var_no);
      times_.push_back(t ? t->Value : -1.0L);
    };
  }

  static Real MainValue(const std::string& name) {
    for (const auto& v : G().MainBlock->Variable)
      if (v && v->Name == name) return v->Value;
    ADD_FAILURE() << "no variable " << name;
    return 0.0L;
  }

  std::vector<std::int32_t> steps_;
  std::vector<Real> times_;
};

constexpr const char* kDecay = "y = y0 + INTEGRAL(-y, t, 0, 1, 0.1)\ny0 = 1\n";
// The step values are sums of 0.1 in Real.
constexpr Real kStepTol = 1e-12L;

// dy/dt = -y by the trapezoid rule with h = 0.1: each step multiplies y by
// (1 - h/2) / (1 + h/2) = 0.95 / 1.05, so y(1) = (0.95/1.05)^10 = 0.367573
// (exp(-1) = 0.367879 would need a finer step).
TEST_F(AnimatedSolveTest, EachIntegrationStepIsAnimated) {
  SetEquations(kDecay);
  const CalcAnimation animation;
  CalcRequest request;
  request.animation = &animation;
  const CalcOutcome outcome = Solve(request);
  ASSERT_TRUE(outcome.solved) << outcome.report.Text;
  EXPECT_NEAR(MainValue("y"), 0.36757254238286874L, 1e-9L);
  ASSERT_EQ(steps_.size(), 10U);
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(steps_[k], static_cast<std::int32_t>(k) + 1);
    EXPECT_NEAR(times_[k], 0.1L * static_cast<Real>(k + 1), kStepTol);
  }
  EXPECT_FALSE(G().AnimationRunning);
}

TEST_F(AnimatedSolveTest, NoStepsWithoutAnimation) {
  SetEquations(kDecay);
  EXPECT_TRUE(Solve(CalcRequest{}).solved);
  EXPECT_TRUE(steps_.empty());
}

// A stop asked for at the third step ends the integration with 58.
TEST_F(AnimatedSolveTest, StopAtAStepEndsTheIntegration) {
  SetEquations(kDecay);
  G().IntegrationStepDone = [this](std::int32_t step, std::int32_t) {
    steps_.push_back(step);
    if (step == 3) G().UserStop = true;
  };
  const CalcAnimation animation;
  CalcRequest request;
  request.animation = &animation;
  const CalcOutcome outcome = Solve(request);
  EXPECT_FALSE(outcome.solved);
  EXPECT_EQ(steps_, (std::vector<std::int32_t>{1, 2, 3}));
}

// Loop down for two passes: "#1" and "#2" come before them, the second
// integrates again, and the third is not run.
TEST_F(AnimatedSolveTest, LoopRepeatsThePasses) {
  SetEquations(kDecay);
  std::vector<std::int32_t> passes;
  CalcAnimation animation;
  animation.before_pass = [&](std::int32_t pass) { passes.push_back(pass); };
  animation.repeat = [&] { return passes.size() < 2; };
  CalcRequest request;
  request.animation = &animation;
  const CalcOutcome outcome = Solve(request);
  EXPECT_TRUE(outcome.solved);
  EXPECT_EQ(passes, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(steps_.size(), 20U);
  EXPECT_NEAR(MainValue("y"), 0.36757254238286874L, 1e-9L);
  EXPECT_FALSE(G().AnimationRunning);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
