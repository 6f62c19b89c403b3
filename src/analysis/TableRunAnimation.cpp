// TableRunAnimation.cpp - the animation step of table runs.
#include "analysis/TableRunAnimation.h"

#include <cmath>
#include <cstdlib>

#include "core/errors/RunPolicies.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Real.h"

namespace kyv {

// The settings from which runs are skipped instead of waited for.
inline constexpr std::int32_t kFirstSkippingSpeed = 8;
inline constexpr std::int32_t kSkippingDelayMs = 1;

// Decimal logarithm as ln x / 2.3025851, the constant the speeds were
// tuned with.
static Real Log10Tuned(Real x) { return std::log(x) / 2.3025851L; }

// A bad setting is replaced by the default and not moved to the nearest limit, so 0 and 13 both
// give 8.
static std::int32_t ValidSpeed(std::int32_t setting) {
  return setting < 1 || setting > kFastestAnimationSpeed
             ? kDefaultAnimationSpeed
             : setting;
}

std::int32_t AnimationDelayMs(std::int32_t setting) {
  const std::int32_t s = ValidSpeed(setting);
  // Skipping settings get their pace from the stride, so the formula serves only 1 to 7: setting 4
  // gives round(604.02) - 228 = 376 ms.
  if (s >= kFirstSkippingSpeed) return kSkippingDelayMs;
  // delay = round((5 - log10(s * 100 / 12) * 2.49) * 500) - 228
  const Real scaled = (5.0L - Log10Tuned(s * 100.0L / 12.0L) * 2.49L) * 500.0L;
  return static_cast<std::int32_t>(std::lround(scaled)) - 228;
}

std::int32_t AnimationStride(std::int32_t setting, std::int32_t rows) {
  const std::int32_t s = ValidSpeed(setting);
  if (s <= kFirstSkippingSpeed) return 1;
  const std::int32_t k = 1 << (s - kFirstSkippingSpeed);
  // For setting 10, k is 4. With 20 rows, 20 / 4 = 5 is not below 4 and the stride is 4; with 15
  // rows, 3 is, and the stride is 15.
  return rows / 4 < k ? rows : k;
}

static bool MovieRecording(const TableAnimationLinks& links) {
  return links.MovieFrameNumber && links.MovieFrameNumber() >= 0;
}

void WaitFrom(std::uint32_t t0, std::int32_t delay_ms,
              const TableAnimationLinks& links) {
  Globals& g = G();
  for (;;) {
    // The subtraction is done in 64 bits and made positive. If the 32-bit tick count wraps past
    // zero, the difference turns huge and the wait ends instead of hanging.
    const std::int64_t elapsed =
        std::llabs(static_cast<std::int64_t>(g.clock->TickCount()) - t0);
    if (elapsed >= delay_ms || HasError(g)) return;
    if (links.StepButtonDown && links.StepButtonDown()) return;
    if (g.services->StopRequested()) return;
    // Handling events inside the loop lets a button press or stop request arrive while it waits.
    g.services->ProcessPendingEvents();
  }
}

void AnimateTableRun(TableAnimation& animation, std::int32_t run) {
  Globals& g = G();
  if (!AnimationRuns() || SeeksMinMax() || PropagatesUncertaintyOverTable() ||
      g.UserStop)
    return;
  // The time is taken before drawing, so the drawing counts towards the delay and only the rest is
  // waited.
  const std::uint32_t t0 = g.clock->TickCount();
  const TableAnimationLinks& links = animation.Links;
  const bool movie = MovieRecording(links);
  // The stop button has no effect while a movie is recorded. Otherwise this run is still drawn,
  // and the next call returns at the top.
  if (links.StopButtonDown && links.StopButtonDown() && !movie)
    g.UserStop = true;
  animation.Interval = ValidSpeed(animation.Interval);
  const std::int32_t delay = AnimationDelayMs(animation.Interval);
  const std::int32_t stride =
      AnimationStride(animation.Interval, g.TableNR[kParametricKind]);
  if (links.ShowTableRow) links.ShowTableRow(run);
  if (links.RepaintSolution) links.RepaintSolution();
  if (links.UpdatePlotAnimation) links.UpdatePlotAnimation(run);
  // The row, solution and plots above are updated for skipped runs too; only the rest is left out.
  // Testing for 2 first also avoids a division by a stride of 0 when the table has no rows.
  if (stride >= 2 && run % stride != 0 && !movie) return;
  if (links.Idle) links.Idle();
  g.services->ProcessPendingEvents();
  // The events just handled may have raised an error, so it is checked before more is drawn.
  if (HasError(g)) return;
  if (links.ShowRunText)
    links.ShowRunText("Run " + std::to_string(TableRowNumber()));
  if (animation.ArraysRefreshPending && links.RefreshArrays) {
    links.RefreshArrays();
    animation.ArraysRefreshPending = false;
  }
  WaitFrom(t0, delay, links);
}

void AnimateIntegrationStep(TableAnimation& animation, std::int32_t step,
                            const std::string& value_text) {
  Globals& g = G();
  if (!AnimationRuns() || RunsTableRow() || g.UserStop) return;
  const std::uint32_t t0 = g.clock->TickCount();
  const TableAnimationLinks& links = animation.Links;
  animation.Interval = ValidSpeed(animation.Interval);
  // No table bounds the stride of integration steps.
  const std::int32_t stride =
      MovieRecording(links) ? 1 : AnimationStride(animation.Interval, 1 << 30);
  // A skipped step draws nothing at all, not even the plots, unlike a skipped table run.
  if (stride >= 2 && step % stride != 0) return;
  if (links.UpdatePlotAnimation) links.UpdatePlotAnimation(step);
  g.services->ProcessPendingEvents();
  if (HasError(g)) return;
  if (links.ShowRunText) links.ShowRunText(value_text);
  WaitFrom(t0, AnimationDelayMs(animation.Interval), links);
}

}  // namespace kyv
