// PlotKeys.cpp - keys pressed on the plot window.
#include "plots/edit/PlotKeys.h"

#include <algorithm>

#include "core/document/DocumentStatus.h"
#include "core/model/ErrorState.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/MovePlot.h"
#include "plots/model/PlotWindow.h"

namespace kyv {

// An arrow key after this long a pause moves items by the long step.
static constexpr std::int64_t kLongPauseMs = 3000;
static constexpr std::int32_t kLongStep = 5;  // [px]
static constexpr std::int32_t kShortStep = 1;

static bool AnySelected(const MultiplePlotRec& plot) {
  const auto selected = [](const auto& item) { return item->Selected; };
  return std::any_of(plot.PlotTextList.begin(), plot.PlotTextList.end(),
                     selected) ||
         std::any_of(plot.PlotObjectList.begin(), plot.PlotObjectList.end(),
                     selected);
}

// Both lists are walked, so a mixed selection moves as one block by the same dx and dy.
static void MoveSelected(MultiplePlotRec& plot, std::int32_t dx,
                         std::int32_t dy) {
  const auto shift = [dx, dy](SmallRect& r) { OffsetPlotItemRect(r, dx, dy); };
  for (const auto& t : plot.PlotTextList) {
    if (!t->Selected) continue;
    shift(t->theRect);
    if (t->LegendPlotNo >= 0) {
      t->PointOffsetX = 0;
      t->PointOffsetY = 0;
    }
  }
  for (const auto& o : plot.PlotObjectList) {
    if (!o->Selected) continue;
    shift(o->theRect);
    // A polyline keeps its vertices apart from theRect, so both must shift or the outline and its
    // bounds would drift apart.
    if (o->ObjectType != PlotObjecttype::PPolyLine) continue;
    // NPts is held between 0 and the stored size, so a negative or too large count can't index
    // past Pts.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(
                                             std::max(o->NPts, 0)),
                                         o->Pts.size());
    for (std::size_t i = 0; i < n; ++i) {
      o->Pts[i].X += dx;
      o->Pts[i].Y += dy;
    }
  }
}

// The previous or next tab, storing the plot left.
static PlotKeyAction StepTab(PlotFormRec& form, std::int32_t delta) {
  const std::int32_t to = form.TabIndex + delta;
  // There is no wrap-around: Left on tab 0 gives -1 and nothing happens.
  if (to < 0 || to >= static_cast<std::int32_t>(form.PlotList.size()))
    return PlotKeyAction::None;
  // The store comes first, while CurrentPlot still names the plot being left.
  StoreShownPlot(form, form.CurrentPlot);
  form.TabIndex = to;
  PlotTabControlChange(form);
  return PlotKeyAction::TabChanged;
}

}  // namespace kyv

kyv::PlotKeyAction kyv::PlotKeyDown(PlotFormRec& form, PlotKey key,
                                    const PlotKeyState& state) {
  // Escape, Delete and Other are settled before the 3-D test and the plot lookup, so they answer
  // the same with no plot shown.
  if (key == PlotKey::Escape) {
    form.HitEscape = true;
    ClearError();
    ErrorState().UserStop = false;
    return PlotKeyAction::Stopped;
  }
  if (key == PlotKey::Delete) return PlotKeyAction::Cut;
  if (key == PlotKey::Other) return PlotKeyAction::None;
  const bool vertical = key == PlotKey::Up || key == PlotKey::Down;
  if (state.View3D)
    return vertical ? PlotKeyAction::ZoomCamera : PlotKeyAction::None;
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return PlotKeyAction::None;
  // With LastKeyUp at 10000, a press at 13000 moves 1 px and one at 13001 moves 5 px. A held key
  // keeps its step, because LastKeyUp changes on release.
  const std::int32_t step =
      state.NowMs - form.LastKeyUp > kLongPauseMs ? kLongStep : kShortStep;
  const std::int32_t sign =
      key == PlotKey::Up || key == PlotKey::Left ? -1 : 1;
  if (AnySelected(*plot)) {
    // One undo step covers a run of arrow presses.
    const std::uint8_t kinds =
        (NTextItemsSelected(form) > 0 ? kUPlotText : 0) |
        (NObjectItemsSelected(form) > 0 ? kUPlotObjects : 0);
    // A press with the same kinds selected reuses the step already taken; a different mix of texts
    // and objects replaces it.
    if (form.Shown.UndoType != kinds) {
      ClearUndo(form);
      MakeUndo(form, kinds);
    }
    // Ctrl forces the 1 px step here, even after a long pause.
    const std::int32_t d = sign * (state.Ctrl ? kShortStep : step);
    MoveSelected(*plot, vertical ? 0 : d, vertical ? d : 0);
    MarkChanged(StatusReason::PlotsEdited);
    form.LastKeyDown = state.NowMs;
    return PlotKeyAction::ItemsMoved;
  }
  SideArray<std::int32_t>& shift = form.Shown.PlotWInfo.ShiftAxis;
  // Ctrl doesn't shorten the axis step, so the first press after a pause shifts by 5. Without a
  // top scale, Ctrl with Up or Down ends in None below.
  if (state.Ctrl && vertical && X2ScaleExists(*plot)) {
    shift[kSideTop] += sign * step;
    StoreShownPlot(form, form.CurrentPlot);
    return PlotKeyAction::AxisShifted;
  }
  // Without a right scale, Ctrl with Left or Right falls through to the tab step.
  if (state.Ctrl && !vertical && Y2ScaleExists(*plot)) {
    shift[kSideRight] += sign * step;
    StoreShownPlot(form, form.CurrentPlot);
    return PlotKeyAction::AxisShifted;
  }
  if (vertical) return PlotKeyAction::None;
  return StepTab(form, sign);
}

void kyv::PlotKeyUp(PlotFormRec& form, std::int64_t now_ms) {
  form.LastKeyUp = now_ms;
}
