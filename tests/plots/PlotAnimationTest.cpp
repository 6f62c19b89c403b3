// PlotAnimationTest.cpp - frames of an animated plot, the player on a
// manual clock (to the screen and into files) and the panel's buttons.
#include "plots/output/PlotAnimation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks how a plot's animation is split into frames, played, written to files and steered from
// the panel. The frame lists, keys, frame times and file names come from functions called
// directly. The player tests build a plot with AddPlot and hand Animate a set of callbacks that
// record each draw or write and, while a frame waits, advance the manual clock. Lines are hidden
// and shown in the plot's own records, so the callbacks read the plot mid-run through ShownOrders,
// and AllShown then checks that everything came back. The shared form carries the run and Escape
// flags that the callbacks set to interrupt a run.
class PlotAnimationTest : public CoreTest {
 protected:
  // A plot of lines with these frame numbers, each drawn solid with
  // symbol 3, shown in the window.
  static MultiplePlotRec& AddPlot(const std::vector<std::int32_t>& orders) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    for (const std::int32_t d : orders) {
      auto line = std::make_unique<PlotInfoRec>();
      // AllShown compares against exactly these two values, so they must change together. Being
      // above 0 is not enough after a run: the original 1 and 3 have to be back.
      line->LineNo = 1;
      line->SymbolNo = 3;
      line->AnimateOrder = d;
      r.PlotInfoList.push_back(std::move(line));
    }
    // Index 0 is shown whatever the list already holds, so a test that adds a second plot must
    // dispose of the first, or the old plot would be the one played. The index is set before the
    // change handler runs.
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    return r;
  }

  // The lines shown (LineNo and SymbolNo above 0), by frame number.
  static std::set<std::int32_t> ShownOrders(const MultiplePlotRec& r) {
    // Numbers keep their sign, so a line numbered -2 appears as -2. Lines sharing a number would
    // merge into one entry; the plots built here give each line its own.
    std::set<std::int32_t> shown;
    for (const auto& l : r.PlotInfoList)
      if (l->LineNo > 0 && l->SymbolNo > 0) shown.insert(l->AnimateOrder);
    return shown;
  }

  static bool AllShown(const MultiplePlotRec& r) {
    for (const auto& l : r.PlotInfoList)
      if (l->LineNo != 1 || l->SymbolNo != 3) return false;
    return true;
  }
};

// The number decides when an item is visible: 0 is in every frame, a positive n in frame n alone,
// and a negative -n in frame n and all later ones. So the line numbered -1 is missing from frame 0
// but present in frames 1 and 2.
TEST_F(PlotAnimationTest, FramesAddItemsByTheirNumbers) {
  MultiplePlotRec r;
  for (const std::int32_t d : {0, 2, -1}) {
    auto line = std::make_unique<PlotInfoRec>();
    line->AnimateOrder = d;
    r.PlotInfoList.push_back(std::move(line));
  }
  auto text = std::make_unique<PlotTextRec>();
  text->AnimateOrder = 2;
  r.PlotTextList.push_back(std::move(text));
  auto object = std::make_unique<PlotObjectRec>();
  object->AnimateOrder = -1;
  r.PlotObjectList.push_back(std::move(object));

  const std::vector<AnimationFrame> frames = BuildAnimationFrames(r);
  using K = AnimateItemKind;
  // The second value of an item is its position in its own list, not its frame number: PlotRec 1
  // is the line numbered 2, PlotRec 2 the line numbered -1. The comparison is order sensitive,
  // with lines first, then objects, then texts.
  const std::vector<std::pair<std::int32_t, std::vector<AnimateItem>>> want = {
      {0, {{K::PlotRec, 0}}},
      {1, {{K::PlotRec, 0}, {K::PlotRec, 2}, {K::PlotObject, 0}}},
      {2,
       {{K::PlotRec, 0},
        {K::PlotRec, 1},
        {K::PlotRec, 2},
        {K::PlotObject, 0},
        {K::PlotText, 0}}},
  };
  ASSERT_EQ(frames.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].Key, want[i].first);
    EXPECT_EQ(frames[i].Items, want[i].second);
  }
}

TEST_F(PlotAnimationTest, OnlyTheTwoHundredSmallestKeysPlay) {
  MultiplePlotRec r;
  // 250 distinct numbers, largest first, half of them as "from" frames.
  for (std::int32_t d = 250; d >= 1; --d) {
    auto text = std::make_unique<PlotTextRec>();
    // Even numbers stay positive and odd ones turn negative, so 249 becomes -249. Both kinds must
    // give a key without its sign: the smallest key, 1, comes from -1.
    text->AnimateOrder = d % 2 == 0 ? d : -d;
    r.PlotTextList.push_back(std::move(text));
  }
  // The input runs downward, so a cut to the first 200 numbers met would leave 51 to 250. Getting
  // 1 to 200 requires choosing the smallest keys first.
  const std::vector<std::int32_t> keys = AnimationFrameKeys(r);
  ASSERT_EQ(keys.size(), 200u);
  EXPECT_EQ(keys.front(), 1);
  EXPECT_EQ(keys.back(), 200);
}

TEST_F(PlotAnimationTest, FrameTimeOfTheSpeedSetting) {
  struct Case {
    std::int32_t interval;
    std::int32_t ms;
  };
  // Round((5 - 2.49 log10(i)) 1000); log10(1e-9) = -9 for i <= 0.
  const Case cases[] = {{1, 5000}, {10, 2510}, {100, 20}, {0, 27410},
                        {-3, 27410}, {2, 4250}};
  // For 2 the sum is 5 - 2.49 * 0.30103 = 4.2504 s, rounded to 4250 ms. A larger setting means a
  // shorter frame, and 0 and -3 share one long time because neither has a logarithm.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    EXPECT_EQ(AnimationFrameTimeMs(c.interval), c.ms);
  }
}

TEST_F(PlotAnimationTest, FrameFileNames) {
  struct Case {
    const char* name;
    std::int32_t n;
    const char* ext;
    const char* file;
  };
  // An extension in the name is replaced by the given one, and the number is padded to five digits
  // but not cut when longer, as 123456 shows. The dot in the directory v1.2 must not be taken for
  // the start of an extension.
  const Case cases[] = {
      {"plot.jpg", 1, ".jpg", "plot_00001.jpg"},
      {"/tmp/a b/plot.jpeg", 3, ".jpeg", "/tmp/a b/plot_00003.jpeg"},
      {"/tmp/v1.2/plot", 12, ".bmp", "/tmp/v1.2/plot_00012.bmp"},
      {"movie.GIF", 123456, ".gif", "movie_123456.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnimationFrameFileName(c.name, c.n, c.ext), c.file);
  }
}

TEST_F(PlotAnimationTest, FramesToFilesEachOnceEscapeIgnored) {
  MultiplePlotRec& r = AddPlot({1, 2, 3});
  PlotFormRec& form = PlotFormState();
  std::map<std::string, int> written;
  std::vector<std::set<std::int32_t>> shown;
  AnimationLinks links;
  links.Ticks = &clock();
  // The visible lines are recorded inside the callback because the plot holds the frame's state
  // only during the run; afterwards all lines are shown again.
  links.WriteFrame = [&](const std::string& file, const std::string& ext) {
    EXPECT_EQ(ext, ".jpg");
    ++written[file];
    shown.push_back(ShownOrders(r));
    form.HitEscape = true;  // Escape while writing
    return true;
  };
  links.Draw = [] { ADD_FAILURE() << "frames to files are not drawn"; };
  // Escape is raised again in every write, yet all three frames are still written. The flag must
  // also be down at the end, so the request does not outlive the run.
  EXPECT_EQ(Animate(form, /*to_file=*/true, ".jpg", "/tmp/plot.jpg", links), 3);
  const std::map<std::string, int> want = {{"/tmp/plot_00001.jpg", 1},
                                           {"/tmp/plot_00002.jpg", 1},
                                           {"/tmp/plot_00003.jpg", 1}};
  EXPECT_EQ(written, want);
  const std::vector<std::set<std::int32_t>> frames = {{1}, {2}, {3}};
  EXPECT_EQ(shown, frames);
  EXPECT_TRUE(AllShown(r));
  EXPECT_FALSE(form.doingAnimation);
  EXPECT_FALSE(form.HitEscape);
}

// The returned count includes the frame whose write failed: the first call succeeds, the second
// fails, and the result is 2. The third frame is not tried, and the hidden lines still come back
// on this early exit.
TEST_F(PlotAnimationTest, AFrameThatCannotBeWrittenEndsTheRunRestored) {
  MultiplePlotRec& r = AddPlot({1, 2, 3});
  int calls = 0;
  AnimationLinks links;
  links.WriteFrame = [&](const std::string&, const std::string&) {
    return ++calls < 2;
  };
  EXPECT_EQ(Animate(PlotFormState(), true, ".bmp", "x.bmp", links), 2);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(AllShown(r));
}

// The screen: Animate 1 plays once, 2 repeats until stopped; each frame
// stays up for its frame time on the clock.
TEST_F(PlotAnimationTest, ScreenPlaysOnceOrLoopsUntilStopped) {
  struct Case {
    const char* name;
    std::uint8_t animate;
    int stop_after_draws;  // doingAnimation cleared at that draw, 0 never
    int draws;
  };
  // Seven draws are two full passes of three frames plus the first frame of a third pass, so the
  // stop falls in the middle of a loop.
  const Case cases[] = {
      {"once", 1, 0, 3},
      {"loop until stopped", 2, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AddPlot shows plot 0, so without this the second case would play the plot left by the first.
    DisposeAllPlots(PlotFormState());
    MultiplePlotRec& r = AddPlot({0, 1, -2});
    PlotFormRec& form = PlotFormState();
    form.Shown.PlotWInfo.Animate = c.animate;
    form.Shown.PlotWInfo.AnimateInterval = 10;  // 2510 ms a frame
    std::vector<std::uint32_t> draw_ticks;
    std::vector<std::set<std::int32_t>> shown;
    AnimationLinks links;
    links.Ticks = &clock();
    links.Draw = [&] {
      draw_ticks.push_back(clock().TickCount());
      shown.push_back(ShownOrders(r));
      if (static_cast<int>(draw_ticks.size()) == c.stop_after_draws)
        form.doingAnimation = false;
    };
    // A frame can end only between slices of 500 ms. Five slices give 2500 ms, short of 2510, so a
    // sixth is needed and the draws lie 3000 ms apart.
    links.ProcessEvents = [&] { clock().AdvanceMs(500); };
    EXPECT_EQ(Animate(form, false, "", "", links), c.draws);
    ASSERT_EQ(static_cast<int>(draw_ticks.size()), c.draws);
    for (std::size_t i = 1; i < draw_ticks.size(); ++i)
      EXPECT_EQ(draw_ticks[i] - draw_ticks[i - 1], 3000u);  // > 2510 ms
    const std::vector<std::set<std::int32_t>> frames = {
        {0}, {0, 1}, {0, -2}};
    // The modulo carries the expected frames across passes: draw 6, the seventh, must show frame 0
    // again.
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i], frames[i % 3]) << "draw " << i;
    EXPECT_TRUE(AllShown(r));
    EXPECT_FALSE(form.doingAnimation);
  }
}

TEST_F(PlotAnimationTest, EscapeAndPauseInsideTheWait) {
  MultiplePlotRec& r = AddPlot({1, 2, 3});
  PlotFormRec& form = PlotFormState();
  form.Shown.PlotWInfo.Animate = 2;
  form.Shown.PlotWInfo.AnimateInterval = 100;  // 20 ms a frame
  int draws = 0;
  int waits = 0;
  AnimationLinks links;
  links.Ticks = &clock();
  links.Draw = [&] { ++draws; };
  // The pause holds the first frame for 50 slices of 10 ms (unpaused it
  // would end after 3); Escape comes 20 ms after the pause is lifted.
  links.PauseDown = [&] { return waits < 50; };
  links.ProcessEvents = [&] {
    clock().AdvanceMs(10);
    if (++waits == 51) form.HitEscape = true;
  };
  // One draw means the paused time did not count towards the frame's 20 ms. Had it counted, the
  // second frame could have come up as soon as the pause was lifted. Escape then ends the wait
  // itself, without another draw.
  EXPECT_EQ(Animate(form, false, "", "", links), 1);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(waits, 51);
  EXPECT_TRUE(AllShown(r));
  EXPECT_FALSE(form.HitEscape);
}

TEST_F(PlotAnimationTest, PanelButtons) {
  AddPlot({1, 2});
  PlotFormRec& form = PlotFormState();
  AnimatePanelState panel;

  // Pause twice: the second press lifts pause and puts start down.
  form.doingAnimation = true;
  // The result is true only for the press that lifts the pause. Pausing leaves doingAnimation set,
  // so the run is held rather than ended.
  EXPECT_FALSE(PauseAnimationBClick(panel, /*pause_now_down=*/true));
  EXPECT_TRUE(panel.PauseDown);
  EXPECT_FALSE(panel.StartDown);
  EXPECT_TRUE(PauseAnimationBClick(panel, /*pause_now_down=*/false));
  EXPECT_FALSE(panel.PauseDown);
  EXPECT_TRUE(panel.StartDown);
  EXPECT_TRUE(form.doingAnimation);

  // Loop on Animate 2 sets 1 and lifts the button; again it goes back.
  form.Shown.PlotWInfo.Animate = 2;
  panel.LoopDown = true;
  LoopBClick(form, panel);
  EXPECT_EQ(form.Shown.PlotWInfo.Animate, 1);
  EXPECT_FALSE(panel.LoopDown);
  LoopBClick(form, panel);
  EXPECT_EQ(form.Shown.PlotWInfo.Animate, 2);
  EXPECT_TRUE(panel.LoopDown);

  // The close mark stops, turns the animation off and changes the document.
  DocumentState().DocumentSaved = true;
  // DocumentSaved is raised beforehand so that the drop to false can be traced to this click.
  AnimateXClick(form, panel);
  EXPECT_FALSE(form.doingAnimation);
  EXPECT_EQ(form.Shown.PlotWInfo.Animate, 0);
  EXPECT_TRUE(panel.StopDown);
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
