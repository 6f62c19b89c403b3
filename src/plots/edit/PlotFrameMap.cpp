// PlotFrameMap.cpp - texts, objects and symbols following a new frame.
#include "plots/edit/PlotFrameMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/document/DocumentStatus.h"
#include "core/model/DocumentArea.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/MovePlot.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

namespace {

// One axis of the change: coordinates scale about `origin` by new / old
// span; a zero old span keeps them.
class AxisMap {
 public:
  // Old and new spans share one origin, so only the far end of the axis changes. With origin 50,
  // old end 250 and new end 450, the spans are 200 and 400, and coordinate 100 maps to 150.
  AxisMap(std::int32_t origin, std::int32_t old_end, std::int32_t new_end)
      : origin_(origin),
        old_span_(old_end - origin),
        new_span_(new_end - origin) {}
  std::int32_t operator()(std::int32_t v) const {
    if (old_span_ == 0) return v;
    // The conversion to Real comes first, so the product cannot overflow 32 bits and the division
    // keeps its fraction until PlotRound. Coordinates outside the frame scale too: in the example
    // above, 30 maps to 10.
    const Real r = static_cast<Real>(new_span_) * (v - origin_) / old_span_;
    return origin_ + PlotRound(r);
  }

 private:
  std::int32_t origin_;
  std::int32_t old_span_;
  std::int32_t new_span_;
};

Rect32 CurrentFrame(const PlotFormRec& form) {
  // Reads the frame from the working copy, so the new frame must be stored there before any
  // mapping function is called.
  return SmallRectToRect(form.Shown.PlotWInfo.PlotClipRect);
}

// The root of the new over the old frame area about the common origin; 1
// when either area is not positive.
Real AreaFactor(const Rect32& now, const Rect32& old) {
  const Real new_area =
      static_cast<Real>(now.Right - now.Left) * (now.Bottom - now.Top);
  // The old area is also measured from the new left and top, matching the origin the axis maps
  // use. Going from 200 x 100 to 400 x 200 gives the root of 4, a factor of 2.
  const Real old_area =
      static_cast<Real>(old.Right - now.Left) * (old.Bottom - now.Top);
  if (!(new_area > 0.0L) || !(old_area > 0.0L)) return 1.0L;
  return std::sqrt(new_area / old_area);
}

std::int32_t Scaled(std::int32_t v, Real f) { return PlotRound(v * f); }

// The change from `old_rect` to the current frame: each axis's map and
// the area factor.
struct FrameChange {
  Rect32 now;
  AxisMap mx;
  AxisMap my;
  Real f;
};

FrameChange ChangeFrom(const PlotFormRec& form, const Rect32& old_rect) {
  const Rect32 now = CurrentFrame(form);
  // Only the right and bottom of old_rect are used; its left and top play no part in the maps or
  // the factor.
  return {now, AxisMap(now.Left, old_rect.Right, now.Right),
          AxisMap(now.Top, old_rect.Bottom, now.Bottom),
          AreaFactor(now, old_rect)};
}

bool MapsAsRect(PlotObjecttype t) {
  // Polylines are missing here because MapObjects handles them earlier, point by point. Kinds not
  // listed are left unchanged.
  return t == PlotObjecttype::PLine || t == PlotObjecttype::PBox ||
         t == PlotObjecttype::PCircle || t == PlotObjecttype::PMeta;
}

}  // namespace

}  // namespace kyv

void kyv::MapPlotText(PlotFormRec& form, const Rect32& old_rect,
                      bool keep_sizes) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  const auto [now, mx, my, f] = ChangeFrom(form, old_rect);
  if (!keep_sizes) {
    // The scale fonts belong to the plot, not to a text, so they are scaled once here, outside the
    // text loop.
    for (std::int32_t& size : form.Shown.PlotWInfo.AxisSizeNo)
      size = Scaled(size, f);
  }
  for (const auto& t : plot->PlotTextList) {
    Rect32 r = SmallRectToRect(t->theRect);
    r.Left = mx(r.Left);
    r.Top = my(r.Top);
    // The old extent no longer fits the moved or resized text. The marker tells CompletePlotResize
    // to leave these two sides out of its box.
    r.Right = kUnmeasuredExtent;
    r.Bottom = kUnmeasuredExtent;
    t->theRect = RectToSmallRect(r);
    if (!keep_sizes) t->SizeNo = Scaled(t->SizeNo, f);
  }
}

void kyv::MapObjects(PlotFormRec& form, const Rect32& old_rect) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  const auto [now, mx, my, f] = ChangeFrom(form, old_rect);
  for (const auto& o : plot->PlotObjectList) {
    if (o->Locked) continue;
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      // Limits the loop to points that exist, even when NPts is negative or larger than the
      // vector.
      const auto n = std::min<std::size_t>(
          static_cast<std::size_t>(std::max(o->NPts, 0)), o->Pts.size());
      for (std::size_t k = 0; k < n; ++k) {
        o->Pts[k].X = mx(o->Pts[k].X);
        o->Pts[k].Y = my(o->Pts[k].Y);
      }
      const Rect32 r = SmallRectToRect(o->theRect);
      // The bounds go through the same maps as the points instead of being recomputed from them.
      o->theRect = RectToSmallRect({mx(r.Left), my(r.Top), mx(r.Right),
                                    my(r.Bottom)});
      continue;
    }
    if (!MapsAsRect(o->ObjectType)) continue;
    const Rect32 r = SmallRectToRect(o->theRect);
    o->theRect =
        RectToSmallRect({mx(r.Left), my(r.Top), mx(r.Right), my(r.Bottom)});
    if (o->ObjectType == PlotObjecttype::PMeta) {
      // The corners may be inverted, so the absolute value keeps the picture's size from going
      // negative.
      o->aMetaWidth = std::abs(o->theRect.Right - o->theRect.Left);
      o->aMetaHeight = std::abs(o->theRect.Bottom - o->theRect.Top);
    }
    if (o->ObjectType == PlotObjecttype::PLine)
      o->Curvature = std::clamp(Scaled(o->Curvature, f), 1, 10);
  }
}

void kyv::ScalePlotSymbols(PlotFormRec& form, const Rect32& old_rect) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  const Rect32 now = CurrentFrame(form);
  const std::int32_t old_w = old_rect.Right - old_rect.Left;
  const std::int32_t old_h = old_rect.Bottom - old_rect.Top;
  // Guards the divisions below. A frame without width or height gives no ratio, so the symbols
  // keep their sizes.
  if (old_w == 0 || old_h == 0) return;
  const Real ratio = static_cast<Real>(now.Right - now.Left) / old_w *
                     (static_cast<Real>(now.Bottom - now.Top) / old_h);
  if (!(ratio > 0.0L)) return;
  const Real f = std::sqrt(ratio);
  for (const auto& line : plot->PlotInfoList) {
    if (line->SymbolNo > 15) continue;
    // A size of 10 with a factor of 2 would be 20 and is held at 18.
    line->SymbolSize = std::clamp(Scaled(line->SymbolSize, f), 4, 18);
  }
}

void kyv::CompletePlotResize(PlotFormRec& form, const Rect32& old_rect,
                             std::int32_t right, std::int32_t bottom,
                             bool keep_text_sizes) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  PlotWorkingCopy& s = form.Shown;
  // The frame is written first because the mapping calls below read it as the current one.
  // Clamping before the cast prevents wrapping: 40000 becomes 32767 instead of -25536.
  s.PlotWInfo.PlotClipRect.Right = static_cast<std::int16_t>(
      std::clamp<std::int32_t>(right, -32768, 32767));
  s.PlotWInfo.PlotClipRect.Bottom = static_cast<std::int16_t>(
      std::clamp<std::int32_t>(bottom, -32768, 32767));
  const Rect32 frame = CurrentFrame(form);
  // The four limits repeat the frame's edges and must follow it. V0 is the bottom and VMax the
  // top, as pixel rows grow downwards.
  s.H0 = frame.Left;
  s.VMax = frame.Top;
  s.HMax = frame.Right;
  s.V0 = frame.Bottom;
  MapPlotText(form, old_rect, keep_text_sizes);
  MapObjects(form, old_rect);
  ScalePlotSymbols(form, old_rect);
  form.Resizeit = false;
  // Starts from the frame, so the box covers the whole plot even when there are no texts.
  Rect32 box = frame;
  for (const auto& t : plot->PlotTextList) {
    const Rect32 r = SmallRectToRect(t->theRect);
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    // The marker is not a real coordinate, and including it would falsify the box.
    if (r.Right != kUnmeasuredExtent) box.Right = std::max(box.Right, r.Right);
    if (r.Bottom != kUnmeasuredExtent)
      box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  form.PlotMinMax = box;
  StoreShownPlot(form, form.CurrentPlot);
  // If the leftmost text starts at -12, the plot moves right by 12. Only the left side is checked;
  // a text above 0 causes no move.
  if (box.Left < 0) MovePlot(form, form.CurrentPlot, -box.Left, 0);
  MarkChanged(StatusReason::PlotsEdited);
}

void kyv::doaResize(PlotFormRec& form, const SmallRect& new_rect) {
  if (ShownPlotRec(form) == nullptr) return;
  // The old frame must be read before the next line overwrites it, or every map would see no
  // change.
  const Rect32 old_rect = CurrentFrame(form);
  // Stores the whole rectangle, because CompletePlotResize sets only the right and bottom and
  // takes the left and top as it finds them.
  form.Shown.PlotWInfo.PlotClipRect = new_rect;
  form.Resizeit = true;
  CompletePlotResize(form, old_rect, new_rect.Right, new_rect.Bottom,
                     /*keep_text_sizes=*/false);
}
