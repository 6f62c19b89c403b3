// TableRunAnimation.h - the step after each run of a Diagram-window
// animation over the Parametric table: the run's row, the plots and the
// diagram are redrawn, then the step waits so that the animation runs at
// the chosen speed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kyv {

// The windows an animation step draws and reads; an empty entry is a
// window that does not exist (or is not shown).
struct TableAnimationLinks {
  std::function<bool()> StopButtonDown;  // the Diagram's stop button
  std::function<bool()> StepButtonDown;  // its step button
  // The frame a movie records next; negative while none is recorded.
  std::function<std::int32_t()> MovieFrameNumber;
  // The Parametric window: the run's row (and the one bordered before)
  // repainted and scrolled into view.
  std::function<void(std::int32_t run)> ShowTableRow;
  std::function<void()> RepaintSolution;
  std::function<void(std::int32_t run)> UpdatePlotAnimation;
  std::function<void()> Idle;  // the main window's idle pass
  // The Diagram's run text ("Run n") and its animated objects redrawn.
  std::function<void(const std::string& text)> ShowRunText;
  // The Arrays table refreshed and, when shown, refilled.
  std::function<void()> RefreshArrays;
};

// Speed settings: 1 slowest ... 12; out of range means 8.
inline constexpr std::int32_t kDefaultAnimationSpeed = 8;
inline constexpr std::int32_t kFastestAnimationSpeed = 12;

// One animation: its speed and the windows it draws.
struct TableAnimation {
  std::int32_t Interval = kDefaultAnimationSpeed;
  // The Arrays table still has to be refreshed once in this animation.
  bool ArraysRefreshPending = true;
  TableAnimationLinks Links;
};

// The wait after a drawn run [ms]: 1126 ... 73 for the settings 1 to 7
// (slower to faster), 1 from 8 on.
std::int32_t AnimationDelayMs(std::int32_t setting);

// Every how many runs one is drawn: 1 up to setting 8, then 2, 4, 8, 16;
// the whole table (one frame per pass) when a quarter of its `rows` is
// fewer than that.
std::int32_t AnimationStride(std::int32_t setting, std::int32_t rows);

// The step after run `run` (TableRunNo); nothing unless the Diagram window
// animates and no optimisation, uncertainty table or stop is under way.
void AnimateTableRun(TableAnimation& animation, std::int32_t run);

// The step after integration step `step` (from 1) with the integration
// variable's value shown as `value_text`: every stride-th step (every step
// while frames are saved) is drawn, then waited for. Nothing during a
// table run (the table loop animates once per run), outside an animation
// or once stopped; an invalid speed becomes 8 in `animation`.
void AnimateIntegrationStep(TableAnimation& animation, std::int32_t step,
                            const std::string& value_text);

// The one wait of an animation: `delay_ms` from `t0` (the clock's ticks),
// the windows working, ended early by an error, the step button or a stop
// request.
void WaitFrom(std::uint32_t t0, std::int32_t delay_ms,
              const TableAnimationLinks& links);

}  // namespace kyv
