// DiagramAnimationBarTest.cpp - the animation bar without its widgets:
// frame names and which steps save them, the Save Movie directory rules, a
// frame that cannot be written, Play, Step, Pause and Stop around the
// step, the pass text, the bar's set-up dialog and what its answer
// changes, and dragging the bar.
#include "diagram/DiagramAnimationBar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

// Events run a script: a button pressed while the calculation waits.
class ScriptedEvents : public ScriptedServices {
 public:
  void ProcessPendingEvents() override {
    ScriptedServices::ProcessPendingEvents();
    if (on_events) on_events();
  }
  std::function<void()> on_events;
};

class DiagramAnimationBarTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    auto events = std::make_unique<ScriptedEvents>();
    events_ = events.get();
    G().services = std::move(events);
    bar_.Links.WriteFrame = [this](const std::string& path, FrameFileType) {
      written_.push_back(path);
      return true;
    };
    bar_.Links.RepaintWindows = [this] { ++repaints_; };
  }

  // A calculation animates, the bar at Play.
  void Animate() {
    G().AnimationRunning = true;
    G().CalcBusy = true;
    bar_.Play();
  }

  std::string Dir() const { return temp_.path().string(); }

  ScriptedEvents* events_ = nullptr;
  DiagramAnimationBar bar_;
  std::vector<std::string> written_;
  int repaints_ = 0;
  TempDir temp_;
};

TEST(FrameFileName, NumberPaddedAfterTheName) {
  struct Case {
    const char* movie;
    std::int32_t number;
    FrameFileType type;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\frames\\Frame.jpg", 1, FrameFileType::Svg,
       "C:\\frames\\Frame_00001.svg"},
      {"D\\Frame.jpg", 12, FrameFileType::Jpg, "D\\Frame_00012.jpg"},
      {"D\\Frame.jpg", 123456, FrameFileType::Bmp, "D\\Frame_123456.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameFileName(c.movie, c.number, c.type), c.name);
  }
}

// Every third step of nine saves a frame: steps 3, 6 and 9 write frames 1,
// 2 and 3 with the chosen type's extension; a directory typed with a
// trailing "\" is taken as the directory itself.
TEST_F(DiagramAnimationBarTest, FramesEveryThirdStep) {
  struct Case {
    FrameFileType type;
    const char* ext;
  };
  const Case cases[] = {{FrameFileType::Svg, ".svg"},
                        {FrameFileType::Jpg, ".jpg"},
                        {FrameFileType::Bmp, ".bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    written_.clear();
    SaveMovieDlgModel m = SaveMovieActivate(bar_.Frames);
    m.DirectoryName = " " + Dir() + "\\ ";
    m.NFrames = 3;
    SaveMovieTypeChanged(m, c.type);
    ASSERT_TRUE(SaveMovieAccept(m, bar_.Frames));
    EXPECT_EQ(bar_.Frames.MovieFileName, Dir() + "\\Frame.jpg");
    G().AnimationRunning = true;
    bar_.CalculationStarted();
    for (int step = 1; step <= 9; ++step) bar_.AnimateInvalidate();
    const std::string d = Dir() + "/Frame_0000";
    EXPECT_EQ(written_, (std::vector<std::string>{d + "1" + c.ext,
                                                  d + "2" + c.ext,
                                                  d + "3" + c.ext}));
    EXPECT_EQ(bar_.Frames.MovieFrameNumber, 3);
  }
  EXPECT_EQ(repaints_, 27);
}

TEST_F(DiagramAnimationBarTest, DialogLabelAndDefaults) {
  FrameSaving frames;
  frames.MovieSaveEvery = 0;
  SaveMovieDlgModel m = SaveMovieActivate(frames);
  EXPECT_EQ(m.DirectoryName, "Enter Directory Name");
  EXPECT_EQ(m.NFrames, 1);
  SaveMovieTypeChanged(m, FrameFileType::Bmp);
  EXPECT_NE(m.Label.find("in Frame_XX.BMP files"), std::string::npos);
  frames.MovieFileName = "C:\\movies\\Frame.jpg";
  frames.Type = FrameFileType::Jpg;
  m = SaveMovieActivate(frames);
  EXPECT_EQ(m.DirectoryName, "C:\\movies");
  EXPECT_NE(m.Label.find("in Frame_XX.JPG files"), std::string::npos);
}

// The directory rules: no name asks for one; a missing directory is made
// only after Yes; No leaves saving off; the type chosen is kept anyway.
TEST_F(DiagramAnimationBarTest, DirectoryRules) {
  struct Case {
    const char* name;
    std::string typed;
    int answer;
    bool armed;
    std::string box;
  };
  const std::string missing = Dir() + "/new";
  const Case cases[] = {
      {"empty", "   ", 0, false, "Enter the directory name"},
      {"missing, No", missing, kResultNo, false,
       "Directory " + missing + " does not exist.  Create it?"},
      {"missing, Yes", missing, kResultYes, true,
       "Directory " + missing + " does not exist.  Create it?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_->boxes.clear();
    events_->answers.push_back(c.answer);
    FrameSaving frames;
    SaveMovieDlgModel m;
    m.DirectoryName = c.typed;
    m.MovieType = FrameFileType::Bmp;
    EXPECT_EQ(SaveMovieAccept(m, frames), c.armed);
    EXPECT_EQ(frames.FrameNo, c.armed ? 0 : -1);
    EXPECT_EQ(frames.Type, FrameFileType::Bmp);
    ASSERT_EQ(events_->boxes.size(), 1U);
    EXPECT_EQ(events_->boxes[0].text, c.box);
    EXPECT_EQ(std::filesystem::is_directory(missing), c.armed);
  }
  EXPECT_EQ(events_->boxes[0].help_context, 542);
}

// A folder that cannot be made (its parent is a file) says so and leaves
// saving off.
TEST_F(DiagramAnimationBarTest, DirectoryThatCannotBeMade) {
  const std::filesystem::path file = temp_.path() / "plain";
  { std::ofstream(file) << "x"; }
  events_->answers.push_back(kResultYes);
  FrameSaving frames;
  SaveMovieDlgModel m;
  m.DirectoryName = (file / "sub").string();
  EXPECT_FALSE(SaveMovieAccept(m, frames));
  ASSERT_EQ(events_->boxes.size(), 2U);
  EXPECT_EQ(events_->boxes[1].text, "Directory " + m.DirectoryName +
                                        " could not be created.  No frames "
                                        "will be saved.");
  EXPECT_EQ(frames.FrameNo, -1);
}

// A frame that cannot be written: its message once, saving ends, and the
// calculation's error state is left as it was.
TEST_F(DiagramAnimationBarTest, UnwritableFrameStopsSavingOnly) {
  bar_.Links.WriteFrame = [this](const std::string& path, FrameFileType) {
    written_.push_back(path);
    SetError(kMsgCannotSaveFile, path);
    return false;
  };
  bar_.Frames.MovieFileName = Dir() + "\\Frame.jpg";
  Animate();
  bar_.Frames.FrameNo = bar_.Frames.LastFrameNo = 0;
  bar_.Frames.MovieFrameNumber = 0;
  for (int step = 1; step <= 4; ++step) bar_.AnimateInvalidate();
  EXPECT_EQ(written_.size(), 1U);
  EXPECT_EQ(bar_.Frames.FrameNo, -1);
  EXPECT_FALSE(HasError(G()));
  EXPECT_FALSE(G().UserStop);
  ASSERT_EQ(events_->boxes.size(), 1U);
  EXPECT_NE(events_->boxes[0].text.find(written_[0]), std::string::npos);
  EXPECT_EQ(repaints_, 4);
}

// Step pauses at each step until Step is pressed again (one more step) or
// Play (runs on without pausing).
TEST_F(DiagramAnimationBarTest, StepPausesAndPlayRunsOn) {
  G().AnimationRunning = true;
  G().CalcBusy = true;
  bar_.Step();
  EXPECT_TRUE(bar_.IsDown(AnimationButton::Step));
  std::vector<std::string> presses = {"step", "play"};
  int waits = 0;
  events_->on_events = [&] {
    ++waits;
    if (!bar_.Paused()) return;
    if (presses.empty()) {
      ADD_FAILURE() << "paused with nothing left to press";
      bar_.Stop();
      return;
    }
    const std::string p = presses.front();
    presses.erase(presses.begin());
    if (p == "step") bar_.Step();
    if (p == "play") bar_.Play();
  };
  bar_.AnimateInvalidate();  // pauses until Step
  EXPECT_TRUE(presses.size() == 1 && bar_.IsDown(AnimationButton::Step));
  bar_.AnimateInvalidate();  // pauses again until Play
  EXPECT_TRUE(presses.empty());
  EXPECT_TRUE(bar_.IsDown(AnimationButton::Play));
  const int before = waits;
  bar_.AnimateInvalidate();  // runs on
  EXPECT_EQ(waits, before);
  EXPECT_EQ(repaints_, 3);
  EXPECT_FALSE(HasError(G()));
}

// Stop during a calculation: 58, a stop request, frame saving off; the
// next step only confirms the stop. Stop while idle sets nothing.
TEST_F(DiagramAnimationBarTest, StopEndsTheCalculation) {
  bar_.Stop();
  EXPECT_FALSE(HasError(G()));
  EXPECT_FALSE(G().UserStop);
  Animate();
  bar_.Frames.FrameNo = 5;
  bar_.Frames.MovieFrameNumber = 2;
  bar_.Stop();
  EXPECT_TRUE(IsError(G(), kErrUserStop));
  EXPECT_TRUE(G().UserStop);
  EXPECT_EQ(bar_.Frames.FrameNo, -1);
  EXPECT_EQ(bar_.Frames.MovieFrameNumber, -1);
  G().UserStop = false;
  bar_.AnimateInvalidate();
  EXPECT_TRUE(G().UserStop);
  EXPECT_EQ(repaints_, 0);
  EXPECT_TRUE(events_->boxes.empty());
}

// Play starts the bar's calculation (Solve without a Parametric table);
// Play and Step reset frame saving; development mode only puts Stop down.
TEST_F(DiagramAnimationBarTest, PlayStartsTheCalculation) {
  std::vector<std::int32_t> kinds;
  bar_.Links.Calculate = [&](std::int32_t kind, std::int32_t) {
    kinds.push_back(kind);
    EXPECT_TRUE(bar_.IsDown(AnimationButton::Play));
  };
  bar_.Kind = 1;
  bar_.Frames.FrameNo = 4;
  bar_.Play();
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(bar_.Frames.FrameNo, -1);
  bar_.DevelopmentMode = true;
  bar_.Play();
  EXPECT_TRUE(bar_.IsDown(AnimationButton::Stop));
  EXPECT_EQ(kinds.size(), 1U);
}

TEST_F(DiagramAnimationBarTest, PassTextAndInterval) {
  bar_.ShowPass(1);
  EXPECT_EQ(bar_.LoopText(), "#1");
  bar_.ShowPass(2);
  EXPECT_EQ(bar_.LoopText(), "#2");
  for (const std::int32_t s : {0, 13}) {
    bar_.SetInterval(s);
    EXPECT_EQ(bar_.Interval(), 8);
  }
  bar_.SetInterval(3);
  EXPECT_EQ(bar_.Interval(), 3);
}

TEST_F(DiagramAnimationBarTest, SetUpDialog) {
  AnimButtonDlgModel m;
  m.theAction = 1;
  m.TableID = 2;
  m.LB = 1200;
  m.TB = 30;
  AnimButtonDlgActivate(m, {"Table 1", "Table 2"}, 0);
  EXPECT_EQ(m.TableEntries, (std::vector<std::string>{
                                "All Parametric Tables", "Table 1", "Table 2"}));
  EXPECT_TRUE(m.TableBoxVisible);
  EXPECT_TRUE(m.TableBoxEnabled);
  EXPECT_EQ(m.TableIndex, 2);
  m.LeftE = "1,250";
  ASSERT_TRUE(AnimButtonDlgAccept(m));
  EXPECT_EQ(m.LB, 1250);
  EXPECT_EQ(m.TableID, 2);
  m.TopE = "top";
  EXPECT_FALSE(AnimButtonDlgAccept(m));

  AnimButtonDlgModel none;
  AnimButtonDlgActivate(none, {}, 0);
  EXPECT_EQ(none.TableEntries,
            (std::vector<std::string>{"No Parametric Table"}));
  EXPECT_FALSE(none.TableBoxEnabled);
  EXPECT_FALSE(none.TableBoxVisible);
}

// OK takes the calculation and the place, Delete hides the bar and
// releases Loop, Cancel leaves everything as it was.
TEST_F(DiagramAnimationBarTest, SetUpDialogAnswers) {
  struct Case {
    AnimButtonDlgResult result;
    bool changed;
    std::int32_t action, table, left, top;
    bool visible, loop;
  };
  const Case cases[] = {
      {AnimButtonDlgResult::Ok, true, 1, 2, 120, 40, true, true},
      {AnimButtonDlgResult::Cancel, false, 0, 0, 10, 20, true, true},
      {AnimButtonDlgResult::Delete, true, 0, 0, 10, 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    DiagramFormRec form;
    form.AnimationBar = {10, 20, 300, 30, true};
    form.Animation.Loop = true;
    DiagramAnimationBar bar;
    bar.SetLoop(true);
    AnimButtonDlgModel m;
    m.theAction = 1;
    m.TableID = 2;
    m.LB = 120;
    m.TB = 40;
    EXPECT_EQ(ApplyAnimButtonDlg(c.result, m, form, bar), c.changed);
    EXPECT_EQ(form.Animation.Action, c.action);
    EXPECT_EQ(form.Animation.Table, c.table);
    EXPECT_EQ(bar.Kind, c.action);
    EXPECT_EQ(bar.Table, c.table);
    EXPECT_EQ(form.AnimationBar.Left, c.left);
    EXPECT_EQ(form.AnimationBar.Top, c.top);
    EXPECT_EQ(form.AnimationBar.Visible, c.visible);
    EXPECT_EQ(form.Animation.Loop, c.loop);
    EXPECT_EQ(bar.LoopDown(), c.loop);
  }
}

// The bar follows the pointer's movement since the last move and stops
// at the window's top and left edges; the pointer's way beyond the edge
// is not made up afterwards.
TEST_F(DiagramAnimationBarTest, DraggingTheBar) {
  ControlBounds place{50, 40, 300, 30, true};
  AnimationBarDrag drag;
  EXPECT_FALSE(drag.Move({60, 60}, place));  // no press: no drag
  EXPECT_EQ(place.Left, 50);
  drag.Press({100, 100});
  struct Step {
    Point32 pointer;
    std::int32_t left, top;
  };
  const Step steps[] = {
      {{130, 120}, 80, 60},   // +30, +20
      {{125, 120}, 75, 60},   // -5
      {{0, 0}, 0, 0},         // -125, -120: held at 0, 0
      {{10, 5}, 10, 5},       // +10, +5 from there
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.pointer.X) + "," + std::to_string(s.pointer.Y));
    EXPECT_TRUE(drag.Move(s.pointer, place));
    EXPECT_EQ(place.Left, s.left);
    EXPECT_EQ(place.Top, s.top);
  }
  EXPECT_EQ(place.Width, 300);
  EXPECT_TRUE(drag.Release());
  EXPECT_FALSE(drag.Release());
  EXPECT_FALSE(drag.Move({200, 200}, place));
  EXPECT_EQ(place.Left, 10);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
