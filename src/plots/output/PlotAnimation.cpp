// PlotAnimation.cpp - frames of an animated plot and their player.
#include "plots/output/PlotAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "platform/Clock.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"

namespace kyv {

// log10 of a speed setting of 0 or less.
static constexpr Real kLeastInterval = 1e-9L;
// A least width, not a limit: frame 123456 keeps all six digits.
static constexpr int kFrameDigits = 5;

bool InAnimationFrame(std::int32_t d, std::int32_t key) {
  if (d == 0) return true;
  if (d > 0) return d == key;
  // With d = -3 the item shows for keys 3, 4 and 9, but not for 2.
  return -d <= key;
}

// Null entries are skipped but still counted, so the index passed on is the true position in the
// list.
template <class List, class Visit>
static void ForEachOrder(const List& list, Visit visit) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) visit(static_cast<std::int32_t>(i), list[i]->AnimateOrder);
}

std::vector<std::int32_t> AnimationFrameKeys(const MultiplePlotRec& plot) {
  // The set drops duplicates and sorts: orders 5, -3, 3 and 0 give the keys 0, 3, 5.
  std::set<std::int32_t> keys;
  const auto add = [&keys](std::int32_t, std::int32_t d) {
    keys.insert(std::abs(d));
  };
  ForEachOrder(plot.PlotInfoList, add);
  ForEachOrder(plot.PlotObjectList, add);
  ForEachOrder(plot.PlotTextList, add);
  std::vector<std::int32_t> out(keys.begin(), keys.end());
  // The largest keys are cut, so an item whose positive number lies past the cut appears in no
  // frame.
  if (out.size() > kMaxAnimationFrames) out.resize(kMaxAnimationFrames);
  return out;
}

// Lines of orders 0, 2 and -1 give three frames: key 0 shows the first line, key 1 the first and
// third, key 2 all three.
std::vector<AnimationFrame> BuildAnimationFrames(const MultiplePlotRec& plot) {
  std::vector<AnimationFrame> frames;
  for (const std::int32_t key : AnimationFrameKeys(plot)) {
    AnimationFrame frame;
    frame.Key = key;
    // The visitors hold `frame` by reference, so they must have run before it is moved into the
    // list.
    const auto collect = [&frame, key](AnimateItemKind kind) {
      return [&frame, key, kind](std::int32_t i, std::int32_t d) {
        if (InAnimationFrame(d, key)) frame.Items.push_back({kind, i});
      };
    };
    ForEachOrder(plot.PlotInfoList, collect(AnimateItemKind::PlotRec));
    ForEachOrder(plot.PlotObjectList, collect(AnimateItemKind::PlotObject));
    ForEachOrder(plot.PlotTextList, collect(AnimateItemKind::PlotText));
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The sign alone hides a line, so its line and symbol numbers survive hiding and come back through
// the absolute value.
static void ShowLine(PlotInfoRec& line) {
  line.LineNo = std::abs(line.LineNo);
  line.SymbolNo = std::abs(line.SymbolNo);
}

void HideAnimatedItems(MultiplePlotRec& plot) {
  for (auto& line : plot.PlotInfoList) {
    // Negating the absolute value keeps a line hidden when this runs twice. Lines of order 0 are
    // hidden too, but ShowFrameItems brings them back, as they belong to every frame.
    line->LineNo = -std::abs(line->LineNo);
    line->SymbolNo = -std::abs(line->SymbolNo);
  }
  for (auto& o : plot.PlotObjectList) o->AnimateSkip = o->AnimateOrder != 0;
  for (auto& t : plot.PlotTextList)
    t->MarkIt = t->AnimateOrder != 0 ? -1.0L : 0.0L;
}

void ShowFrameItems(MultiplePlotRec& plot, const AnimationFrame& frame) {
  for (const AnimateItem& item : frame.Items) {
    // The frames are built once, while the user may act between them, so each index is checked
    // against the list's present size. A negative index turns into a huge one and fails the same
    // check.
    const auto i = static_cast<std::size_t>(item.Index);
    switch (item.Kind) {
      case AnimateItemKind::PlotRec:
        if (i < plot.PlotInfoList.size()) ShowLine(*plot.PlotInfoList[i]);
        break;
      case AnimateItemKind::PlotObject:
        if (i < plot.PlotObjectList.size())
          plot.PlotObjectList[i]->AnimateSkip = false;
        break;
      case AnimateItemKind::PlotText:
        if (i < plot.PlotTextList.size()) plot.PlotTextList[i]->MarkIt = 0.0L;
        break;
    }
  }
}

void RestoreAnimatedItems(MultiplePlotRec& plot) {
  for (auto& line : plot.PlotInfoList) ShowLine(*line);
  for (auto& o : plot.PlotObjectList) o->AnimateSkip = false;
  for (auto& t : plot.PlotTextList) t->MarkIt = 0.0L;
}

bool HoldsPlot(const PlotFormRec& form, const MultiplePlotRec* plot) {
  // Only addresses are compared and `plot` is never dereferenced, so the question may be asked
  // about a plot that has already been destroyed.
  return std::any_of(form.PlotList.begin(), form.PlotList.end(),
                     [plot](const auto& p) { return p.get() == plot; });
}

AnimationRestoreGuard::~AnimationRestoreGuard() {
  // The check has to come first, because `plot_` may dangle by now.
  if (HoldsPlot(form_, plot_)) RestoreAnimatedItems(*plot_);
}

std::int32_t AnimationFrameTimeMs(std::int32_t interval) {
  // Setting 1 gives 5000 ms, 10 gives 2510 and 100 gives 20; 0 or less counts as 1e-9 and gives
  // 27410.
  const Real v = interval > 0 ? static_cast<Real>(interval) : kLeastInterval;
  return static_cast<std::int32_t>(
      std::lround((5.0L - 2.49L * std::log10(v)) * 1000.0L));
}

std::string AnimationFrameFileName(const std::string& file_name,
                                   std::int32_t n, const std::string& ext) {
  // The stem by the last dot of the last path part, whatever its length.
  const std::size_t slash = file_name.find_last_of("/\\");
  // A dot in a folder name does not count: "a.b/plot" has no extension and becomes
  // "a.b/plot_00003.jpg" for frame 3.
  const std::size_t dot = file_name.rfind('.');
  const bool has_ext =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string out = has_ext ? file_name.substr(0, dot) : file_name;
  std::string digits = std::to_string(n);
  if (digits.size() < kFrameDigits)
    digits.insert(0, kFrameDigits - digits.size(), '0');
  out += '_';
  out += digits;
  out += ext;
  return out;
}

// Waits the frame time of the shown plot or until the run is stopped.
static void WaitFrame(PlotFormRec& form, const AnimationLinks& links,
                      Clock& clock) {
  // Read once per wait, so a changed speed takes effect with the next frame.
  const std::int32_t t =
      AnimationFrameTimeMs(form.Shown.PlotWInfo.AnimateInterval);
  std::uint32_t start = clock.TickCount();
  for (;;) {
    if (links.ProcessEvents) links.ProcessEvents();
    const std::uint32_t now = clock.TickCount();
    // While pause is down the start keeps moving along, so a full frame time passes after its
    // release.
    if (links.PauseDown && links.PauseDown()) start = now;
    // The tick count wraps: the difference is taken either way round.
    const std::uint32_t a = now - start;
    // For a start of 0xFFFFFFF0 and a present count of 0x10, `a` is 32 and `b` is huge; the
    // smaller one is the time passed.
    const std::uint32_t b = start - now;
    if (std::min(a, b) > static_cast<std::uint32_t>(t)) return;
    if (form.HitEscape || !form.doingAnimation) return;
  }
}

// One pass over the frames; false when a picture could not be written.
static bool PlayPass(PlotFormRec& form, MultiplePlotRec& plot,
                     const std::vector<AnimationFrame>& frames, bool to_file,
                     const std::string& ext, const std::string& file_name,
                     const AnimationLinks& links, Clock& clock,
                     std::int32_t& shown) {
  // `n` numbers the files and starts anew with each pass, while `shown` runs on over all passes.
  // False also reports a stopped run or a vanished plot; Escape returns true and is left to the
  // loop in Animate.
  std::int32_t n = 0;
  for (const AnimationFrame& frame : frames) {
    if (form.HitEscape && !to_file) return true;
    // Hiding first clears away items that belonged only to the frame before.
    HideAnimatedItems(plot);
    ShowFrameItems(plot, frame);
    ++n;
    ++shown;
    if (to_file) {
      if (!links.WriteFrame ||
          !links.WriteFrame(AnimationFrameFileName(file_name, n, ext), ext))
        return false;
      // Frames for files are neither drawn on the screen nor waited for.
      continue;
    }
    if (links.Draw) links.Draw();
    WaitFrame(form, links, clock);
    // The plot may have gone while the user acted inside the wait.
    if (!form.doingAnimation || !HoldsPlot(form, &plot)) return false;
  }
  return true;
}

std::int32_t Animate(PlotFormRec& form, bool to_file, const std::string& ext,
                     const std::string& file_name,
                     const AnimationLinks& links) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return 0;
  Clock& clock = links.Ticks != nullptr ? *links.Ticks : *G().clock;
  // An Escape left over from before would end the run at its first frame.
  form.HitEscape = false;
  const std::vector<AnimationFrame> frames = BuildAnimationFrames(*plot);
  form.doingAnimation = true;
  std::int32_t shown = 0;
  {
    // The guard's block closes before `Finished` is called, so that its repaint finds every item
    // shown again.
    AnimationRestoreGuard restore(form, *plot);
    bool ok = true;
    // Animate is read after each pass, so switching the loop off lets the current pass play out. A
    // plot without frames must leave here, since a pass over nothing never pumps events and could
    // not be stopped.
    do {
      ok = PlayPass(form, *plot, frames, to_file, ext, file_name, links,
                    clock, shown);
    } while (ok && !to_file && !form.HitEscape &&
             form.Shown.PlotWInfo.Animate != 1 && form.doingAnimation &&
             !frames.empty());
  }
  form.HitEscape = false;
  form.doingAnimation = false;
  if (links.Finished) links.Finished();
  return shown;
}

bool PauseAnimationBClick(AnimatePanelState& panel, bool pause_now_down) {
  // The run itself goes on: WaitFrame learns of the pause through `PauseDown` of its links.
  panel.PauseDown = pause_now_down;
  if (pause_now_down) {
    panel.StartDown = false;
    panel.StopDown = false;
    return false;
  }
  panel.StartDown = true;
  return true;
}

void StopAnimationBClick(PlotFormRec& form, AnimatePanelState& panel) {
  // Only the flag is cleared here; WaitFrame sees it once the events are handled, and Animate then
  // restores the items.
  form.doingAnimation = false;
  panel.StartDown = false;
  panel.PauseDown = false;
  panel.StopDown = true;
}

void LoopBClick(PlotFormRec& form, AnimatePanelState& panel) {
  std::uint8_t& animate = form.Shown.PlotWInfo.Animate;
  // Anything other than 1 becomes 1, so 0 also turns into a single pass.
  animate = animate == 1 ? 2 : 1;
  panel.LoopDown = animate == 2;
}

void AnimateXClick(PlotFormRec& form, AnimatePanelState& panel) {
  // Stopping comes first because Animate 0 alone would not end the player's loop, which leaves on
  // 1.
  StopAnimationBClick(form, panel);
  form.Shown.PlotWInfo.Animate = 0;
  DocumentState().DocumentSaved = false;
}

}  // namespace kyv
