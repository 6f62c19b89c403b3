// TableRunAnimationTest.cpp - the animation step after each table run:
// the waits of the speed settings, which runs are drawn, the stop and step
// buttons, a movie being recorded, the calculations it stays out of, and
// the step inside a Solve Table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SolveTableFixture.h"
#include "analysis/TableRunAnimation.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// delay = round((5 - log10(s * 100 / 12) * 2.49) * 500) - 228, worked by
// hand for s = 1 ... 7; from 8 on the step does not wait.
TEST(TableRunAnimation, DelaysOfTheSpeedSettings) {
  const std::int32_t expected[] = {1126, 751, 532, 376, 255, 157, 73};
  for (std::int32_t s = 1; s <= 7; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(AnimationDelayMs(s), expected[s - 1]);
    EXPECT_EQ(AnimationStride(s, 100), 1);
  }
  for (const std::int32_t s : {0, 8, 13, -4}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(AnimationDelayMs(s), 1);
    EXPECT_EQ(AnimationStride(s, 100), 1);
  }
}

TEST(TableRunAnimation, FastSettingsDrawEveryKthRun) {
  struct Case {
    std::int32_t setting, rows, stride;
  };
  const Case cases[] = {
      {9, 100, 2},
      {10, 100, 4},
      {11, 100, 8},
      {12, 100, 16},
      // A quarter of 40 rows is below 16: one frame per pass.
      {12, 40, 40},
      // Setting 8 draws every run of a small table too.
      {8, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.setting << " " << c.rows);
    EXPECT_EQ(AnimationStride(c.setting, c.rows), c.stride);
  }
}

// Event processing moves the manual clock on, as time passes while the
// desktop handles its events.
class TickingServices : public ScriptedServices {
 public:
  explicit TickingServices(ManualClock& clock) : clock_(clock) {}
  void ProcessPendingEvents() override {
    ScriptedServices::ProcessPendingEvents();
    clock_.AdvanceMs(1);
  }

 private:
  ManualClock& clock_;
};

class TableRunAnimationTest : public SolveTableTest {
 protected:
  void SetUp() override {
    SolveTableTest::SetUp();
    auto ticking = std::make_unique<TickingServices>(clock());
    ticking_ = ticking.get();
    G().services = std::move(ticking);
    G().AnimationRunning = true;
    G().TableNR[kParametricKind] = 20;
    G().TableRunNo = 3;
    auto& links = animation_.Links;
    links.ShowRunText = [this](const std::string& t) { texts_.push_back(t); };
    links.ShowTableRow = [this](std::int32_t run) { rows_.push_back(run); };
    links.StopButtonDown = [this] { return stop_down_; };
    links.StepButtonDown = [this] { return step_down_; };
    links.MovieFrameNumber = [this] { return movie_frame_; };
    links.RefreshArrays = [this] { ++arrays_; };
  }

  // Milliseconds the step took on the clock.
  std::uint32_t Step(std::int32_t run) {
    const std::uint32_t t0 = G().clock->TickCount();
    AnimateTableRun(animation_, run);
    return G().clock->TickCount() - t0;
  }

  TableAnimation animation_;
  TickingServices* ticking_ = nullptr;
  std::vector<std::string> texts_;
  std::vector<std::int32_t> rows_;
  bool stop_down_ = false;
  bool step_down_ = false;
  std::int32_t movie_frame_ = -1;
  int arrays_ = 0;
};

TEST_F(TableRunAnimationTest, WaitsTheDelayOfItsSetting) {
  for (const std::int32_t s : {1, 3, 7}) {
    SCOPED_TRACE(s);
    animation_.Interval = s;
    // One event pass before the wait takes a millisecond of its own.
    EXPECT_EQ(Step(3), static_cast<std::uint32_t>(AnimationDelayMs(s)));
  }
  EXPECT_EQ(texts_, (std::vector<std::string>{"Run 3", "Run 3", "Run 3"}));
  EXPECT_EQ(rows_, (std::vector<std::int32_t>{3, 3, 3}));
  EXPECT_EQ(arrays_, 1);  // once per animation
}

TEST_F(TableRunAnimationTest, StepButtonEndsTheWaitAtOnce) {
  animation_.Interval = 1;
  step_down_ = true;
  EXPECT_LE(Step(3), 1U);
  EXPECT_EQ(texts_.size(), 1U);
}

// Setting 9 draws every second run; a movie draws every run and the stop
// button does not stop it; without a movie the stop button stops.
TEST_F(TableRunAnimationTest, StopButtonAndMovie) {
  animation_.Interval = 9;
  AnimateTableRun(animation_, 3);
  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(rows_, (std::vector<std::int32_t>{3}));  // the row still shows

  movie_frame_ = 4;
  stop_down_ = true;
  AnimateTableRun(animation_, 3);
  EXPECT_EQ(texts_.size(), 1U);
  EXPECT_FALSE(G().UserStop);

  movie_frame_ = -1;
  AnimateTableRun(animation_, 4);
  EXPECT_TRUE(G().UserStop);
}

// The integration step uses the same wait: at setting 3 a step and a run
// both take 532 ms, and the step shows the value it was given.
TEST_F(TableRunAnimationTest, IntegrationStepWaitsAsATableRunDoes) {
  animation_.Interval = 3;
  EXPECT_EQ(Step(3), 532U);
  G().TableRunNo = 0;
  const std::uint32_t t0 = G().clock->TickCount();
  AnimateIntegrationStep(animation_, 1, "0.1");
  EXPECT_EQ(G().clock->TickCount() - t0, 532U);
  EXPECT_EQ(texts_, (std::vector<std::string>{"Run 3", "0.1"}));
}

// Which of eight integration steps are drawn: setting 10 every fourth, a
// movie every one, an invalid setting as 8 (every one, no wait), none
// during a table run or after a stop.
TEST_F(TableRunAnimationTest, IntegrationStepsDrawn) {
  struct Case {
    const char* name;
    std::int32_t setting;
    std::int32_t movie_frame;
    std::int32_t table_run;
    bool stopped;
    std::vector<std::string> shown;
  };
  const std::vector<std::string> all = {"1", "2", "3", "4",
                                        "5", "6", "7", "8"};
  const Case cases[] = {
      {"setting 10", 10, -1, 0, false, {"4", "8"}},
      {"setting 10 saving frames", 10, 0, 0, false, all},
      {"setting 0", 0, -1, 0, false, all},
      {"in a table run", 8, -1, 2, false, {}},
      {"stopped", 8, -1, 0, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    texts_.clear();
    animation_.Interval = c.setting;
    movie_frame_ = c.movie_frame;
    G().TableRunNo = c.table_run;
    G().UserStop = c.stopped;
    for (std::int32_t step = 1; step <= 8; ++step)
      AnimateIntegrationStep(animation_, step, std::to_string(step));
    EXPECT_EQ(texts_, c.shown);
    if (c.setting == 0) {
      EXPECT_EQ(animation_.Interval, 8);
    }
  }
}

TEST_F(TableRunAnimationTest, StaysOutOfOtherCalculations) {
  struct Case {
    const char* name;
    bool animating, min_max, uncertainty;
  };
  const Case cases[] = {
      {"no Diagram animation", false, false, false},
      {"min/max table", true, true, false},
      {"uncertainty table", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals& g = G();
    g.AnimationRunning = c.animating;
    g.MinMaxMode = c.min_max;
    g.UncertaintyTableMode = c.uncertainty;
    animation_.Interval = 1;
    EXPECT_EQ(Step(3), 0U);
    EXPECT_TRUE(texts_.empty());
    EXPECT_TRUE(rows_.empty());
  }
}

// Inside a Solve Table of five runs at setting 10 (every fourth run, more
// than a quarter of the rows): one frame, at the last run. (A Solve Table
// refuses to start during an animation; the step sees one per run.)
TEST_F(TableRunAnimationTest, OneFramePerPassInsideTheRuns) {
  G().AnimationRunning = false;
  TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
  EnterColumn(form, 1, kCubicInputs);
  animation_.Interval = 10;
  SolveTableRequest request;
  request.after_run = [this](std::int32_t run) {
    G().AnimationRunning = true;
    AnimateTableRun(animation_, run);
    G().AnimationRunning = false;
  };
  const SolveTableOutcome outcome = DoSolveTable(request);
  EXPECT_EQ(outcome.solved, 5);
  EXPECT_EQ(rows_, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(texts_, (std::vector<std::string>{"Run 5"}));
}

// An animated Solve Table stopped by the bar's Stop during run 2 (the
// click sets 58 and the stop request): runs 1 and 2 solved, the run ends
// with 58, no message, and the animation flag is down again.
TEST_F(TableRunAnimationTest, StopEndsAnAnimatedTableRunQuietly) {
  G().AnimationRunning = false;
  TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
  EnterColumn(form, 1, kCubicInputs);
  animation_.Interval = 8;
  animation_.Links.ShowRunText = [this](const std::string& t) {
    texts_.push_back(t);
    if (texts_.size() != 2) return;
    SetError(kErrUserStop);
    G().UserStop = true;
    stop_down_ = true;
  };
  SolveTableRequest request;
  request.animate = true;
  request.after_run = [this](std::int32_t run) {
    EXPECT_TRUE(AnimationRuns());
    AnimateTableRun(animation_, run);
  };
  const SolveTableOutcome outcome = DoSolveTable(request);
  EXPECT_EQ(outcome.solved, 2);
  EXPECT_EQ(outcome.error, kErrUserStop);
  EXPECT_EQ(texts_, (std::vector<std::string>{"Run 1", "Run 2"}));
  EXPECT_TRUE(ticking_->boxes.empty());
  EXPECT_FALSE(AnimationRuns());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
