// PlotAnimation.h - a plot played frame by frame: the frame keys from the
// lines', texts' and objects' frame numbers, which items each frame shows,
// hiding and showing them, the frame time of a speed setting, the names of
// frame pictures, and the player that steps through the frames on the
// screen or into files. The window lends the drawing, the wait's event
// pump and the picture writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plots/model/PlotRecs.h"

namespace kyv {

class Clock;
struct PlotFormRec;

// Only the frames of this many smallest keys are played.
inline constexpr std::size_t kMaxAnimationFrames = 200;

enum class AnimateItemKind : std::uint8_t { PlotRec, PlotObject, PlotText };

// One item a frame shows: its kind and index in the plot's list.
struct AnimateItem {
  AnimateItemKind Kind = AnimateItemKind::PlotRec;
  std::int32_t Index = 0;
  bool operator==(const AnimateItem&) const = default;
};

struct AnimationFrame {
  std::int32_t Key = 0;  // |frame number| of the items it adds
  std::vector<AnimateItem> Items;
};

// Whether an item of frame number `d` shows in the frame of `key`: d = 0
// always, d > 0 only in frame d, d < 0 from frame |d| on.
bool InAnimationFrame(std::int32_t d, std::int32_t key);

// The distinct |AnimateOrder| of all lines, objects and texts, ascending,
// at most kMaxAnimationFrames of them.
std::vector<std::int32_t> AnimationFrameKeys(const MultiplePlotRec& plot);

// The frames in key order with the items each shows (lines, then objects,
// then texts, each in list order).
std::vector<AnimationFrame> BuildAnimationFrames(const MultiplePlotRec& plot);

// Hides what a frame may hide: every line (LineNo and SymbolNo negative),
// every object and text with a frame number; the others show.
void HideAnimatedItems(MultiplePlotRec& plot);
// Shows the items of `frame`.
void ShowFrameItems(MultiplePlotRec& plot, const AnimationFrame& frame);
// Every line, object and text shows again.
void RestoreAnimatedItems(MultiplePlotRec& plot);

// Restores every item of the plot when it goes, whatever ended the run;
// nothing when the plot was dropped from `form` meanwhile.
class AnimationRestoreGuard {
 public:
  AnimationRestoreGuard(PlotFormRec& form, MultiplePlotRec& plot)
      : form_(form), plot_(&plot) {}
  ~AnimationRestoreGuard();
  AnimationRestoreGuard(const AnimationRestoreGuard&) = delete;
  AnimationRestoreGuard& operator=(const AnimationRestoreGuard&) = delete;

 private:
  PlotFormRec& form_;
  MultiplePlotRec* plot_;
};

// Whether `plot` is still one of the plots of `form`.
bool HoldsPlot(const PlotFormRec& form, const MultiplePlotRec* plot);

// Frame time [ms] of speed setting `interval`:
// Round((5 - 2.49 log10(interval)) 1000), log10 of 1e-9 for interval <= 0.
std::int32_t AnimationFrameTimeMs(std::int32_t interval);

// The picture of frame `n` (from 1): the chosen name's stem, "_", five
// digits and `ext` ("plot.jpg", 3, ".jpg" -> "plot_00003.jpg").
std::string AnimationFrameFileName(const std::string& file_name,
                                   std::int32_t n, const std::string& ext);

// What the player needs of the window.
struct AnimationLinks {
  // Draws the shown plot at once (the screen).
  std::function<void()> Draw;
  // Writes the shown plot as the picture `file` with extension `ext`;
  // false when it could not be written (the run stops).
  std::function<bool(const std::string& file, const std::string& ext)>
      WriteFrame;
  // Lets the user act inside a wait (buttons, keys, clicks).
  std::function<void()> ProcessEvents;
  // The pause button is down: the wait starts again.
  std::function<bool()> PauseDown;
  // After the run: the plot repainted and the stop button put down.
  std::function<void()> Finished;
  Clock* Ticks = nullptr;  // null: the shared area's clock
};

// Plays the shown plot of `form`: on the screen (`to_file` false) until
// one pass ends with Animate 1, Escape, or doingAnimation cleared; or one
// pass into files named after `file_name` with extension `ext`, which
// Escape does not stop. Every item shows again afterwards. Returns the
// number of frames shown or written.
std::int32_t Animate(PlotFormRec& form, bool to_file, const std::string& ext,
                     const std::string& file_name,
                     const AnimationLinks& links);

// The animation panel's buttons: at most one of start, pause and stop is
// down; the loop button is down exactly when Animate is 2.
struct AnimatePanelState {
  bool StartDown = false;
  bool PauseDown = false;
  bool StopDown = true;
  bool LoopDown = false;
};

// A second press on pause (now up) puts start down again; true when the
// player should resume.
bool PauseAnimationBClick(AnimatePanelState& panel, bool pause_now_down);
// Stop: the player leaves its wait.
void StopAnimationBClick(PlotFormRec& form, AnimatePanelState& panel);
// Loop: Animate 1 <-> 2 on the shown plot, the button following it.
void LoopBClick(PlotFormRec& form, AnimatePanelState& panel);
// The close mark: stops, Animate 0 (the panel hides), the document changed.
void AnimateXClick(PlotFormRec& form, AnimatePanelState& panel);

}  // namespace kyv
