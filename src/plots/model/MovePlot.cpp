// MovePlot.cpp - moving a whole plot by an offset.
#include "plots/model/MovePlot.h"

#include <algorithm>
#include <cstddef>

#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

// Adds one offset to the stored coordinates of a plot. MovePlot passes each text and object
// rectangle to OffsetPlotItemRect and each object's points to OffsetPolyLinePoints, then shifts
// the clip rectangle and frame values, in the record and, for the current plot, in the working
// copy too.
void kyv::OffsetPlotItemRect(SmallRect& r, std::int32_t dx, std::int32_t dy) {
  Rect32 m = SmallRectToRect(r);
  m.Left += dx;
  m.Top += dy;
  if (m.Right != kUnmeasuredExtent) m.Right += dx;
  if (m.Bottom != kUnmeasuredExtent) m.Bottom += dy;
  r = RectToSmallRect(m);
}

void kyv::OffsetPolyLinePoints(PlotObjectRec& object, std::int32_t dx,
                               std::int32_t dy) {
  if (object.ObjectType != PlotObjecttype::PPolyLine &&
      object.ObjectType != PlotObjecttype::PPolyBox)
    return;
  // A negative NPts counts as 0 and one beyond the vector is cut to its size: NPts 5 with 3 stored
  // points moves 3.
  const auto n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(object.NPts, 0)), object.Pts.size());
  for (std::size_t i = 0; i < n; ++i) {
    object.Pts[i].X += dx;
    object.Pts[i].Y += dy;
  }
}

void kyv::MovePlot(PlotFormRec& form, std::int32_t plot_no, std::int32_t dx,
                   std::int32_t dy) {
  if (plot_no < 1 || plot_no > static_cast<std::int32_t>(form.PlotList.size()))
    return;
  MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(plot_no - 1)];
  for (const auto& t : plot.PlotTextList) OffsetPlotItemRect(t->theRect, dx, dy);
  for (const auto& o : plot.PlotObjectList) {
    OffsetPlotItemRect(o->theRect, dx, dy);
    OffsetPolyLinePoints(*o, dx, dy);
  }
  OffsetSmallRect(plot.PlotWInfo.PlotClipRect, dx, dy);
  plot.H0 += dx;
  plot.HMax += dx;
  plot.VMax += dy;
  plot.V0 += dy;
  // Without the same shift below, the working copy would keep the old frame.
  if (form.CurrentPlot != plot_no) return;
  PlotWorkingCopy& s = form.Shown;
  OffsetSmallRect(s.PlotWInfo.PlotClipRect, dx, dy);
  s.H0 += dx;
  s.HMax += dx;
  s.VMax += dy;
  s.V0 += dy;
}
