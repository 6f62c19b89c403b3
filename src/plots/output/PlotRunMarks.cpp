// PlotRunMarks.cpp - the run's points marked on hot lines.
#include "plots/output/PlotRunMarks.h"

#include "core/model/WindowLinksArea.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

// Left and top inside, right and bottom outside.
static bool Inside(const Rect32& r, std::int32_t x, std::int32_t y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

std::int32_t DrawRunMarks(PlotCanvas& canvas, const PlotOutputContext& out,
                          PlotFormRec& form, std::int32_t run,
                          std::int32_t offset_y) {
  // Storing first lets the record read below agree with the working copy the clip rectangle comes
  // from.
  StoreShownPlot(form, form.CurrentPlot);
  const MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr || run < 1) return 0;
  Rect32 r = SmallRectToRect(form.Shown.PlotWInfo.PlotClipRect);
  r.Bottom += offset_y;
  // Runs count from 1, the data from 0: run 1 reads index 0.
  const auto at = static_cast<std::size_t>(run - 1);
  std::int32_t marks = 0;
  for (const auto& line : plot->PlotInfoList) {
    if (!line->HotWire || line->NPts < run) continue;
    // NPts alone does not bound the data, so both columns are checked before they are indexed.
    if (line->XYData[1].size() <= at || line->XYData[2].size() <= at)
      continue;
    const std::int32_t x = AxisToPixel(*plot, *line, 1, line->XYData[1][at]);
    const std::int32_t y =
        AxisToPixel(*plot, *line, 2, line->XYData[2][at]) + offset_y;
    if (!Inside(r, x, y)) continue;
    DrawPlotSymbol(canvas, out, x, y, kPlotSymbolMarker, 0, 0, 0, r, 0);
    ++marks;
  }
  return marks;
}

void UpdateAnimate(std::int32_t Run) {
  PlotWindowHooks& hooks = PlotHooks();
  // Without a ShowRunMarks hook there is nothing to mark on, so the hot lines are not refreshed
  // either.
  if (!hooks.ShowRunMarks || WindowLinks().PrintingActive) return;
  // The refresh comes before the marks, which are placed from the lines' data. This hook is
  // optional.
  if (hooks.CheckHotWire) hooks.CheckHotWire(false);
  hooks.ShowRunMarks(Run);
}

}  // namespace kyv
