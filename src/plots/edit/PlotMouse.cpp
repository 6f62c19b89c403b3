// PlotMouse.cpp - mouse editing of the shown plot: press, drag, release,
// the rubber band and its zoom, the drawing tools and the cross hairs.
#include "plots/edit/PlotMouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/style/Colours.h"
#include "plots/edit/ModifyAxis.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotFrameMap.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/MovePlot.h"
#include "plots/model/PlotMaths.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

namespace {

constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kRed{255, 0, 0};
// Halving a zoomed axis's interval stops after this many steps.
constexpr int kMaxIntervalHalvings = 64;
// Default look of a new object when the plot has none of its kind.
constexpr std::int32_t kDefaultArrowSize = 3;
// The mark around a polygon's first point.
constexpr std::int32_t kFirstPointMark = 3;  // [px] radius

// Points keep the order given, while Box is sorted so that its left and top are the smaller values
// whichever way the segment runs.
DisplayItem Segment(Point32 a, Point32 b) {
  DisplayItem line;
  line.Kind = DisplayItemKind::Polyline;
  line.Points = {a, b};
  line.Box = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
              std::max(a.Y, b.Y)};
  return line;
}

// A drag may end above or left of its start; sorting the corners lets later tests rely on Left <=
// Right and Top <= Bottom.
Rect32 Normalised(Point32 a, Point32 b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
          std::max(a.Y, b.Y)};
}

Rect32 Normalised(const SmallRect& s) {
  return Normalised(Point32{s.Left, s.Top}, Point32{s.Right, s.Bottom});
}

// Touching edges count as inside, unlike in Hits, which leaves out the right and bottom edge.
bool Contains(const Rect32& outer, const Rect32& inner) {
  return inner.Left >= outer.Left && inner.Right <= outer.Right &&
         inner.Top >= outer.Top && inner.Bottom <= outer.Bottom;
}

// Right and bottom edges outside, as a window's hit test has it.
bool Hits(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Zero counts as positive, so a constrained end with no vertical movement goes down rather than
// collapsing onto the start.
std::int32_t Sign(std::int32_t v) { return v < 0 ? -1 : 1; }

// The slack applies to each axis separately, so the reach is a square around b and not a circle.
bool Near(Point32 a, PlotPoint b, std::int32_t slack) {
  return std::abs(a.X - b.X) <= slack && std::abs(a.Y - b.Y) <= slack;
}

// Values beyond the 16-bit range stick at its ends, so 40000 becomes 32767 instead of wrapping to
// a negative coordinate.
std::int16_t To16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// Kind numbers for item_kind_; texts use 1, set where a text is grabbed or banded. Types without a
// number give 0.
std::int32_t ItemKindOf(PlotObjecttype t) {
  switch (t) {
    case PlotObjecttype::PLine: return 2;
    case PlotObjecttype::PBox: return 3;
    case PlotObjecttype::PCircle: return 4;
    case PlotObjecttype::PMeta: return 5;
    case PlotObjecttype::PPolyLine: return 7;
    default: return 0;
  }
}

// Opposite handles share a cursor, as Box1 and Box5 do. For a polyline, SelectedPt above 0 means
// one vertex is held; otherwise the whole figure is dragged.
PlotCursor CursorOf(PlotObjectID id, const PlotObjectRec& o) {
  switch (id) {
    case PlotObjectID::Corner1:
    case PlotObjectID::Corner2:
      return PlotCursor::SizeAll;
    case PlotObjectID::Box1:
    case PlotObjectID::Box5:
      return PlotCursor::SizeNWSE;
    case PlotObjectID::Box2:
    case PlotObjectID::Box6:
      return PlotCursor::SizeNS;
    case PlotObjectID::Box3:
    case PlotObjectID::Box7:
      return PlotCursor::SizeNESW;
    case PlotObjectID::Box4:
    case PlotObjectID::Box8:
      return PlotCursor::SizeWE;
    case PlotObjectID::PolyLinePt:
      return o.SelectedPt > 0 ? PlotCursor::SizeAll : PlotCursor::Drag;
    default:
      return PlotCursor::Drag;
  }
}

// Limits the count to what Pts really holds, with a negative NPts read as 0, so loops over the
// vertices stay in bounds.
std::size_t PointCount(const PlotObjectRec& o) {
  return std::min<std::size_t>(static_cast<std::size_t>(std::max(o.NPts, 0)),
                               o.Pts.size());
}

// The value at `pixel` of an axis from `min` to `max` over the shown
// frame's span, in log10 when `log`.
Real ValueAt(const PlotWorkingCopy& s, int axis, std::int32_t pixel, Real min,
             Real max, bool log) {
  // V0 is the bottom of the frame and VMax its top, so the vertical span is negative and the
  // fraction still rises upwards: with V0 400 and VMax 100, pixel 250 gives -150 / -300 = 0.5.
  const std::int32_t origin = axis == 1 ? s.H0 : s.V0;
  const std::int32_t span = axis == 1 ? s.HMax - s.H0 : s.VMax - s.V0;
  // A frame without extent would divide by zero; the lower limit is returned instead.
  if (span == 0) return min;
  const Real f = static_cast<Real>(pixel - origin) / span;
  if (!log) return min + (max - min) * f;
  // The fraction is applied to the logarithms: halfway from 1 to 100 is log 1, so the value is 10
  // and not 50.5.
  const Real lo = Log10Safe(min);
  return PositivePower(lo + (Log10Safe(max) - lo) * f, 10.0L);
}

// Halves `interval` while four of them exceed the range.
void FitInterval(Real& interval, Real min, Real max) {
  // For a range of 10, an interval of 4 is halved once to 2, since 16 exceeds 10 and 8 doesn't.
  // The absolute value admits a reversed axis; with a range of 0 the step limit ends the loop.
  const Real range = std::fabs(max - min);
  for (int k = 0; k < kMaxIntervalHalvings && interval > 0.0L &&
                  4.0L * interval > range;
       ++k)
    interval /= 2.0L;
}

PlotInfoRec* FirstLineOf(MultiplePlotRec* plot) {
  if (plot == nullptr || plot->PlotInfoList.empty()) return nullptr;
  return plot->PlotInfoList.front().get();
}

// The first line's type decides for the whole plot; a plot without lines isn't polar.
bool IsPolar(const MultiplePlotRec* plot) {
  return plot != nullptr && !plot->PlotInfoList.empty() &&
         plot->PlotInfoList.front()->PlotType == PlotTypeInd::PolarPlot;
}

}  // namespace

}  // namespace kyv

// Snaps a line's free end to horizontal, vertical or a slope of 1/2, 1 or 2. For the slopes X
// follows the pointer and Y is worked out from it, keeping the pointer's side of the fixed end.
kyv::Point32 kyv::ConstrainLineEnd(Point32 fixed, Point32 to) {
  const std::int32_t dx = to.X - fixed.X;
  const std::int32_t dy = to.Y - fixed.Y;
  const std::int32_t ax = std::abs(dx);
  const std::int32_t ay = std::abs(dy);
  if (ax > 3 * ay) return {to.X, fixed.Y};
  if (3 * ax < ay) return {fixed.X, to.Y};
  // With ax 10, an ay of 4 gives a rise of 5, an ay of 8 gives 10 and an ay of 25 gives 20. An ay
  // above 30 has already become vertical.
  std::int32_t rise = ax / 2;          // slope 1/2
  if (ax / 2 < ay && ay < 2 * ax) rise = ax;  // slope 1
  else if (ay >= 2 * ax) rise = 2 * ax;       // slope 2
  return {to.X, fixed.Y + Sign(dy) * rise};
}

// Three directions instead of the finer slopes of ConstrainLineEnd: from (0,0), a pointer at
// (10,4) gives (10,0), and one at (10,7) gives (10,10).
kyv::Point32 kyv::ConstrainToolLine(Point32 from, Point32 to) {
  const std::int32_t dx = to.X - from.X;
  const std::int32_t dy = to.Y - from.Y;
  if (2 * std::abs(dy) < std::abs(dx)) return {to.X, from.Y};
  if (2 * std::abs(dx) < std::abs(dy)) return {from.X, to.Y};
  return {to.X, from.Y + Sign(dy) * std::abs(dx)};
}

// Makes a square from the shorter side, keeping the drag's direction: from (0,0) to (30,-50) gives
// (30,-30), and to (50,20) gives (20,20).
kyv::Point32 kyv::ConstrainToolBox(Point32 from, Point32 to) {
  const std::int32_t dx = to.X - from.X;
  const std::int32_t dy = to.Y - from.Y;
  if (std::abs(dx) < std::abs(dy))
    return {to.X, from.Y + Sign(dy) * std::abs(dx)};
  return {from.X + Sign(dx) * std::abs(dy), to.Y};
}

// Handles one release or Enter for a polyline or polygon and returns true when the figure is
// complete. The caller keeps last_release between calls, as double-clicks are measured against it.
bool kyv::TakeFigureVertex(PlotObjectRec& o, Point32 p, bool polygon,
                           bool finished, std::optional<std::int64_t> time,
                           std::optional<std::int64_t>& last_release) {
  // Pts is brought to full size first, so that writing at index NPts below is in bounds; NPts
  // alone tells how many entries are real vertices.
  if (o.Pts.size() < static_cast<std::size_t>(kPolyLinePoints))
    o.Pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  o.NPts = std::clamp(o.NPts, 0, kPolyLinePoints);
  const auto last = static_cast<std::size_t>(std::max(o.NPts - 1, 0));
  // A release close to the last vertex ends the figure and adds nothing, so no doubled end point
  // is stored.
  if (o.NPts > 0 && Near(p, o.Pts[last], kPolyLineSamePoint)) finished = true;
  // At the limit the new point is dropped and the figure ends with the vertices it has.
  if (!finished && o.NPts >= kPolyLinePoints) {
    ShowPolyLineFull();
    finished = true;
  }
  if (!finished) o.Pts[static_cast<std::size_t>(o.NPts++)] = {p.X, p.Y};
  // Enter passes no time, which skips the click tests and leaves last_release as it was.
  if (time) {
    const bool double_click =
        last_release && *time - *last_release < kPolyLineDoubleClickMs;
    // Here the point was already added above, so a quick second release further away becomes the
    // last vertex of the polyline. Polygons ignore the double-click.
    if (!polygon && double_click) finished = true;
    // NPts already includes the point just added. The last vertex is overwritten with the first,
    // so the outline closes exactly and not merely within the slack.
    if (polygon && o.NPts > 2 && Near(p, o.Pts[0], kPolygonClosing)) {
      finished = true;
      o.Pts[static_cast<std::size_t>(o.NPts - 1)] = o.Pts[0];
    }
    last_release = time;
  }
  // The bounds wait for the end of the figure; until then theRect doesn't follow the vertices.
  if (finished) PolyLineBounds(o);
  return finished;
}

// Makes a zoomed duplicate of the shown plot in a new tab, narrows its axes to the band and
// carries objects and texts over to the new scale. False means that no plot was shown or no
// duplicate was made.
bool kyv::ZoomPlotToBand(PlotFormRec& form, const Rect32& band) {
  if (ShownPlotRec(form) == nullptr) return false;
  // Edits held in the working copy go to the plot's record before it is duplicated.
  StoreShownPlot(form, form.CurrentPlot);
  // CurrentPlot counts from 1 while the source index counts from 0, so plot 3 is source 2.
  const std::int32_t source = form.CurrentPlot - 1;
  MultiplePlotRec* made = MakeDuplicate(form, source, /*isZoom=*/true);
  if (made == nullptr) return false;
  // The duplicate is taken to be the last tab. Switching to it here makes form.Shown, read below,
  // stand for the new plot.
  form.TabIndex = static_cast<std::int32_t>(form.PlotList.size()) - 1;
  PlotTabControlChange(form);
  PlotInfoRec* first = FirstLineOf(made);
  // The tab exists by now, so a plot without lines still reports success.
  if (first == nullptr) return true;
  // These are copies, because the loop overwrites the first line's limits while the objects and
  // texts still need the old ones.
  const AxisPair<Real> hold_min = first->MinV;
  const AxisPair<Real> hold_max = first->MaxV;
  const PlotWorkingCopy& s = form.Shown;
  for (const auto& line : made->PlotInfoList) {
    // Both old limits are copied per line; otherwise the new minimum would distort the calculation
    // of the new maximum.
    const AxisPair<Real> min = line->MinV;
    const AxisPair<Real> max = line->MaxV;
    const bool log_x = line->LogLinear[1] == 1;
    const bool log_y = line->LogLinear[2] == 1;
    // With a frame from 100 to 500 and an axis from 0 to 100, a band from 200 to 300 gives limits
    // 25 and 50.
    line->MinV[1] = ValueAt(s, 1, band.Left, min[1], max[1], log_x);
    line->MaxV[1] = ValueAt(s, 1, band.Right, min[1], max[1], log_x);
    // Pixels grow downwards, so the band's bottom gives the minimum and its top the maximum.
    line->MinV[2] = ValueAt(s, 2, band.Bottom, min[2], max[2], log_y);
    line->MaxV[2] = ValueAt(s, 2, band.Top, min[2], max[2], log_y);
    for (std::size_t a = 1; a <= 2; ++a)
      FitInterval(line->Interval[a], line->MinV[a], line->MaxV[a]);
  }
  // On a polar plot objects and texts keep their pixel positions.
  if (first->PlotType == PlotTypeInd::PolarPlot) return true;
  // Goes from pixel to value with the old limits and back to a pixel with the new ones. If a
  // linear axis over pixels 100 to 500 narrows from 0..100 to 25..50, pixel 200 is value 25 and
  // lands on 100.
  const auto map = [&](int axis, std::int32_t p) {
    const auto a = static_cast<std::size_t>(axis);
    const Real v = AxisPixelToValue(form, axis, p, hold_min[a], hold_max[a]);
    return AxisValueToPixel(form, axis, v, first->MinV[a], first->MaxV[a]);
  };
  for (const auto& o : made->PlotObjectList) {
    // A copy, since theRect is replaced as a whole from the old corners.
    const SmallRect r = o->theRect;
    o->theRect = {To16(map(1, r.Left)), To16(map(2, r.Top)),
                  To16(map(1, r.Right)), To16(map(2, r.Bottom))};
    for (std::size_t k = 0; k < PointCount(*o); ++k)
      o->Pts[k] = {map(1, o->Pts[k].X), map(2, o->Pts[k].Y)};
    // A metafile object stores its size separately, so the size must follow the mapped rectangle.
    if (o->ObjectType == PlotObjecttype::PMeta) {
      o->aMetaWidth = std::abs(o->theRect.Right - o->theRect.Left);
      o->aMetaHeight = std::abs(o->theRect.Bottom - o->theRect.Top);
    }
    o->IsZoomPlotObj = true;
  }
  const Rect32 frame{s.H0, s.VMax, s.HMax, s.V0};
  // Unlike Hits, this test includes all four edges, so a text exactly on the frame is treated as
  // lying in the plot.
  const auto inside = [&](std::int32_t x, std::int32_t y) {
    return x >= frame.Left && x <= frame.Right && y >= frame.Top &&
           y <= frame.Bottom;
  };
  auto& texts = made->PlotTextList;
  // Texts that start outside the frame stay where they are. Those inside move with the data and
  // are removed if they land outside. The iterator advances just when a text is kept, as erase
  // already returns the next one.
  for (auto it = texts.begin(); it != texts.end();) {
    SmallRect& r = (*it)->theRect;
    if (!inside(r.Left, r.Top)) {
      ++it;
      continue;
    }
    // The bottom is mapped and the height kept; an unmeasured text's
    // top stands for its bottom.
    const bool measured = r.Bottom != kUnmeasuredExtent;
    const std::int32_t height = measured ? r.Bottom - r.Top : 0;
    const std::int32_t left = map(1, r.Left);
    const std::int32_t top = map(2, measured ? r.Bottom : r.Top) - height;
    if (!inside(left, top)) {
      it = texts.erase(it);
      continue;
    }
    // The extents go back to the unmeasured mark, so the old right and bottom aren't left beside
    // the new position.
    r = {To16(left), To16(top), To16(kUnmeasuredExtent),
         To16(kUnmeasuredExtent)};
    ++it;
  }
  // Erasing texts shifts the indices behind them, so an index copied from the source plot could
  // name another text.
  made->FirstSelectedText = -1;
  return true;
}

// VMax is the top and V0 the bottom, so the result has Top above Bottom on the screen.
kyv::Rect32 kyv::PlotMouse::Frame() const {
  const PlotWorkingCopy& s = form_.Shown;
  return {s.H0, s.VMax, s.HMax, s.V0};
}

bool kyv::PlotMouse::InPlotArea(Point32 p) const {
  const PlotWorkingCopy& s = form_.Shown;
  if (!IsPolar(ShownPlotRec(form_))) {
    return p.X >= s.H0 && p.X <= s.HMax && p.Y >= s.VMax && p.Y <= s.V0;
  }
  // A polar plot fills a circle as wide as the frame, placed against its top edge. Squared
  // distances in 64 bits avoid a root and overflow.
  const std::int64_t r = (s.HMax - s.H0) / 2;
  const std::int64_t dx = p.X - (s.H0 + r);
  const std::int64_t dy = p.Y - (s.VMax + r);
  return dx * dx + dy * dy <= r * r;
}

// Tells whether a gesture or tool is under way, which stops another tool or a 3-D grab from
// starting. Cross hairs don't count, so callers that care test them separately.
bool kyv::PlotMouse::Modal() const {
  return banding_ || tool_ != PlotTool::None || zoom_it_ > 0 ||
         form_.Moveit || form_.Resizeit || form_.MoveText ||
         form_.MoveObject || move_tool_bar_ || move_panel_;
}

std::optional<kyv::Rect32> kyv::PlotMouse::Band() const {
  if (!banding_) return std::nullopt;
  return Normalised(band_from_, band_to_);
}

// The old step is cleared before the new one is made. Call it before the change, since the step
// has to hold the state from before the drag.
void kyv::PlotMouse::TakeUndo(std::uint8_t kinds) {
  ClearUndo(form_);
  MakeUndo(form_, kinds);
}

// Chooses what a press means in a fixed order: polyline tools, cross hairs, other tools, right
// button, then LeftPress. If LeftPress starts no drag, the rubber band begins here.
kyv::PlotMouseResult kyv::PlotMouse::Press(const PlotMouseEvent& e) {
  PlotMouseResult r;
  if (Facts.IsPrinting || ShownPlotRec(form_) == nullptr) return r;
  // A figure being entered takes every press, cross hairs or not.
  if (IsPolyTool()) {
    PolyLinePress(e, r);
    return r;
  }
  if (cross_hairs_) {
    // Only a point found changes the panel.
    std::string point = PointUnderPointer(form_, e.At);
    if (!point.empty()) read_out_ = std::move(point);
    return r;
  }
  if (tool_ != PlotTool::None) {
    // A second press while drawing is ignored too, so it can't move the start of the shape.
    if (e.Right || tool_drawing_) return r;
    tool_drawing_ = true;
    tool_from_ = tool_to_ = e.At;
    Set3DModeFlags();
    return r;
  }
  if (e.Right) {
    last_click_ = e.At;
    // A right press during an animation stops it and is used up by that; the properties open on a
    // press without one.
    if (form_.doingAnimation) {
      form_.doingAnimation = false;
    } else {
      r.OpenProperties = true;
    }
    form_.isRightMouseClick = false;
    return r;
  }
  // While this flag is set, left presses do nothing; Release clears it when it reaches its end.
  if (form_.IsDblClick) return r;
  r = LeftPress(e);
  form_.AlignButtonEnabled =
      NTextItemsSelected(form_) + NObjectItemsSelected(form_) > 0;
  // LeftPress reports a started drag through these flags and not through its result, so a new kind
  // of drag has to be added here as well as in Modal.
  const bool dragging = form_.Moveit || form_.Resizeit || form_.MoveText ||
                        form_.MoveObject || move_tool_bar_ || move_panel_ ||
                        zoom_it_ > 0;
  if (dragging) return r;
  // A one-time flag: it suppresses the band for this press and is then cleared.
  if (form_.SkipGetMessage) {
    form_.SkipGetMessage = false;
    return r;
  }
  banding_ = true;
  band_from_ = band_to_ = e.At;
  return r;
}

// Tests targets from the top down: tool bar, animation panel, resize handle, texts, objects, frame
// edges, plot area. The first hit wins, so a text lying over an edge is grabbed before the edge.
kyv::PlotMouseResult kyv::PlotMouse::LeftPress(const PlotMouseEvent& e) {
  PlotMouseResult r;
  const Point32 p = e.At;
  last_click_ = p;
  // Items can be picked just while the tool bar is visible; without it a press clears the
  // selection.
  if (Facts.ToolBarVisible) {
    form_.Shown.SelectedTextNo = InTextRect(form_, p, e.Shift);
  } else {
    UnselectAll(form_);
  }
  // The drag steps in Move are measured from down_, so it must be set before any grab.
  down_ = p;
  const bool on_bar = Facts.ToolBarVisible && Hits(Facts.ToolBar, p);
  const bool on_panel =
      !on_bar && Facts.AnimatePanelVisible && Hits(Facts.AnimatePanel, p);
  if (on_bar || on_panel) {
    form_.doingAnimation = false;
    UnselectAll(form_);
    zoom_it_ = 0;
    move_tool_bar_ = on_bar;
    move_panel_ = on_panel;
    // Move adds pointer steps to this position, so it starts from where the bar stands now.
    tool_bar_at_ = {Facts.ToolBar.Left, Facts.ToolBar.Top};
    cursor_ = PlotCursor::Drag;
    return r;
  }
  if (Hits(form_.ReSizeRect, p) && !IsPolar(ShownPlotRec(form_))) {
    UnselectAll(form_);
    form_.doingAnimation = false;
    // old_clip_rect_ keeps the frame as it was for the final resize and for Shift's proportions,
    // while plot_rect_ follows the pointer.
    old_clip_rect_ = plot_rect_ = Frame();
    form_.Resizeit = true;
    TakeUndo(kUPlotText | kUPlotObjects | kUPlotPlots);
    cursor_ = PlotCursor::SizeNWSE;
    return r;
  }
  if (form_.Shown.SelectedTextNo >= 0) {
    GrabText(e, r);
    return r;
  }
  if (Facts.ToolBarVisible && OnObject(form_, p, e.Shift) >= 0) {
    GrabObject(e, r);
    return r;
  }
  if (!GrabEdge(p)) GrabPlotArea(e);
  // MoveFrame shifts plot_rect_ step by step, so it has to begin at the current frame.
  plot_rect_ = Frame();
  return r;
}

// Starts dragging the selected texts. False means that the press left no text selected, so there
// is nothing to move.
bool kyv::PlotMouse::GrabText(const PlotMouseEvent&, PlotMouseResult& r) {
  form_.doingAnimation = false;
  PlotWorkingCopy& s = form_.Shown;
  // The first item of a selection takes the undo step; items added later with the selection in
  // place share it.
  if (s.FirstSelected < 0) {
    s.FirstSelected = s.SelectedTextNo;
    s.FirstSelectedType = PSelectType::PText;
    TakeUndo(kUPlotText | kUPlotObjects);
  }
  if (NTextItemsSelected(form_) == 0) {
    r.Repaint = true;
    return false;
  }
  item_kind_ = 1;
  SetFirstSelectedText(form_);
  form_.MoveText = true;
  cursor_ = PlotCursor::Drag;
  return true;
}

// Starts a drag of the selected objects and picks the cursor from the handle that was hit.
bool kyv::PlotMouse::GrabObject(const PlotMouseEvent&, PlotMouseResult& r) {
  form_.doingAnimation = false;
  if (NObjectItemsSelected(form_) == 0) {
    r.Repaint = true;
    return false;
  }
  PlotWorkingCopy& s = form_.Shown;
  if (s.FirstSelected < 0) {
    s.FirstSelected = form_.SelectedObjectNo;
    s.FirstSelectedType = PSelectType::PObject;
    // The step covers texts as well, because DragItems moves selected texts together with the
    // objects.
    TakeUndo(kUPlotText | kUPlotObjects);
  }
  const PlotObjectRec* o = SelectedObjectPtr(form_);
  if (o == nullptr) return false;
  item_kind_ = ItemKindOf(o->ObjectType);
  form_.MoveObject = true;
  cursor_ = CursorOf(form_.ObjectID, *o);
  // A single locked object stays selected but doesn't start a drag. In a larger selection the drag
  // goes ahead.
  if (o->Locked && NObjectItemsSelected(form_) == 1) form_.MoveObject = false;
  return true;
}

// Edges are numbered 1 left, 2 right, 3 bottom, 4 top, with a reach of 1 px. Left and right are
// tested first, so at a corner the vertical edge wins.
bool kyv::PlotMouse::GrabEdge(Point32 p) {
  const PlotWorkingCopy& s = form_.Shown;
  zoom_it_ = 0;
  if (std::abs(p.X - s.H0) <= 1) zoom_it_ = 1;
  else if (std::abs(p.X - s.HMax) <= 1) zoom_it_ = 2;
  else if (std::abs(p.Y - s.V0) <= 1) zoom_it_ = 3;
  else if (std::abs(p.Y - s.VMax) <= 1) zoom_it_ = 4;
  if (zoom_it_ == 0) return false;
  // zoom_pt_ stays at the press while zoom_v_ follows the pointer; Overlays compares them to see
  // whether the edge has moved.
  zoom_pt_ = p;
  zoom_v_ = zoom_it_ <= 2 ? p.X : p.Y;
  cursor_ = zoom_it_ <= 2 ? PlotCursor::SizeWE : PlotCursor::SizeNS;
  return true;
}

void kyv::PlotMouse::GrabPlotArea(const PlotMouseEvent& e) {
  // Moving the frame needs Ctrl or the move button; a plain press in the plot clears the
  // selection, and Press then starts a band.
  if (InPlotArea(e.At) && (e.Ctrl || move_plot_btn_)) {
    form_.doingAnimation = false;
    UnselectAll(form_);
    TakeUndo(kUPlotText | kUPlotObjects | kUPlotPlots);
    form_.Moveit = true;
    cursor_ = PlotCursor::SizeAll;
    return;
  }
  form_.MoveText = false;
  UnselectAll(form_);
  cursor_ = PlotCursor::Arrow;
}

void kyv::PlotMouse::CrossHairsMove(Point32 p, PlotMouseResult& r) {
  const PlotWorkingCopy& s = form_.Shown;
  // std::clamp requires its lower bound not to exceed the upper one; the inner max keeps that true
  // even for an inverted frame.
  Point32 q{std::clamp(p.X, s.H0, std::max(s.H0, s.HMax)),
            std::clamp(p.Y, s.VMax, std::max(s.VMax, s.V0))};
  // An unchanged point lay inside the frame. Until that has happened once, a pointer still on its
  // way from the button reads the nearest frame point and doesn't switch the cross hairs off.
  if (q == p) {
    has_been_in_rect_ = true;
  } else if (has_been_in_rect_) {
    // The cross hairs switch off when the pointer leaves the plot.
    cross_hairs_ = false;
    last_pt_.reset();
    read_out_.clear();
    r.Repaint = true;
    return;
  }
  read_out_ = CoordInfo(form_, scales_, q);
  last_pt_ = q;
}

// Cross hairs, tool and band are handled first; after them at most one drag runs, and with no drag
// the cursor follows what lies under the pointer.
kyv::PlotMouseResult kyv::PlotMouse::Move(const PlotMouseEvent& e) {
  PlotMouseResult r;
  if (ShownPlotRec(form_) == nullptr) return r;
  // The move button and the cross hairs exclude each other, and the move button wins.
  if (move_plot_btn_ && cross_hairs_) {
    cross_hairs_ = false;
    last_pt_.reset();
    r.Repaint = true;
  }
  if (cross_hairs_) CrossHairsMove(e.At, r);
  if (tool_ != PlotTool::None) {
    cursor_ = PlotCursor::Cross;
    if (tool_drawing_) tool_to_ = ToolEnd(e);
    return r;
  }
  if (banding_) {
    band_to_ = e.At;
    const PlotWorkingCopy& s = form_.Shown;
    // Shift gives the band the frame's proportions: in a frame 400 wide and 300 high, 80 px to the
    // right makes 60 px down. The width guards the division.
    if (e.Shift && s.HMax != s.H0) {
      const Real ratio = static_cast<Real>(s.V0 - s.VMax) / (s.HMax - s.H0);
      band_to_.Y = band_from_.Y + PlotRound(ratio * (e.At.X - band_from_.X));
    }
    return r;
  }
  const std::int32_t dx = e.At.X - down_.X;
  const std::int32_t dy = e.At.Y - down_.Y;
  if (move_tool_bar_) {
    // The position stops at 0 on both axes, so the bar can't leave the window at the left or top.
    tool_bar_at_ = {std::max(0, tool_bar_at_.X + dx),
                    std::max(0, tool_bar_at_.Y + dy)};
    r.ToolBarMoved = true;
    r.ToolBarAt = tool_bar_at_;
  } else if (move_panel_) {
    std::int32_t& left = form_.Shown.PlotWInfo.AnimatePanelLeft;
    std::int32_t& top = form_.Shown.PlotWInfo.AnimatePanelTop;
    left = std::max(0, left + dx);
    top = std::max(0, top + dy);
    r.PanelMoved = true;
  } else if (form_.MoveObject || form_.MoveText) {
    MarkChanged(StatusReason::PlotsEdited);
    DragItems(e);
  } else if (zoom_it_ > 0) {
    // Just the guide line moves during an edge drag; the axis limits change in FinishEdgeDrag.
    zoom_v_ = zoom_it_ <= 2 ? e.At.X : e.At.Y;
  } else if (form_.Moveit) {
    MoveFrame(e.At);
    MarkChanged(StatusReason::PlotsEdited);
  } else if (form_.Resizeit) {
    ResizeFrame(e);
    MarkChanged(StatusReason::PlotsEdited);
  } else {
    HoverCursor(e.At);
    return r;
  }
  // The next step is measured from here. Without this, the full distance since the press would be
  // added again on every move. Release also reads down_ as the final corner of a resize.
  down_ = e.At;
  return r;
}

// Shows what a press here would grab, using the same 1 px reach as GrabEdge.
void kyv::PlotMouse::HoverCursor(Point32 p) {
  const PlotWorkingCopy& s = form_.Shown;
  if (cross_hairs_) return;
  if (Hits(form_.ReSizeRect, p)) {
    cursor_ = PlotCursor::SizeNWSE;
  } else if (std::abs(p.X - s.H0) <= 1 || std::abs(p.X - s.HMax) <= 1) {
    cursor_ = PlotCursor::SizeWE;
  } else if (std::abs(p.Y - s.VMax) <= 1 || std::abs(p.Y - s.V0) <= 1) {
    cursor_ = PlotCursor::SizeNS;
  } else {
    cursor_ = PlotCursor::Arrow;
  }
}

void kyv::PlotMouse::MoveFrame(Point32 p) {
  plot_rect_.Left += p.X - down_.X;
  plot_rect_.Right += p.X - down_.X;
  plot_rect_.Top += p.Y - down_.Y;
  plot_rect_.Bottom += p.Y - down_.Y;
  const std::int32_t min_top = form_.TabRowHeight + kFrameBelowTabs;
  if (plot_rect_.Left < kFrameMinLeft) {
    // The right side takes the shortfall before Left is corrected; in the other order the
    // difference would be zero and the frame would shrink.
    plot_rect_.Right += kFrameMinLeft - plot_rect_.Left;
    plot_rect_.Left = kFrameMinLeft;
  }
  if (plot_rect_.Top < min_top) {
    plot_rect_.Bottom += min_top - plot_rect_.Top;
    plot_rect_.Top = min_top;
  }
}

// The top left corner stays fixed and the bottom right one sits at the pointer, independent of
// earlier steps.
void kyv::PlotMouse::ResizeFrame(const PlotMouseEvent& e) {
  plot_rect_.Right = e.At.X;
  plot_rect_.Bottom = e.At.Y;
  const std::int32_t w = old_clip_rect_.Right - old_clip_rect_.Left;
  const std::int32_t h = old_clip_rect_.Bottom - old_clip_rect_.Top;
  // With an old frame of 400 by 200, a pointer 300 px right of the left edge gives a height of
  // 150.
  if (e.Shift && w != 0) {
    plot_rect_.Bottom =
        plot_rect_.Top +
        PlotRound(static_cast<Real>(e.At.X - plot_rect_.Left) * h / w);
  }
}

void kyv::PlotMouse::DragItems(const PlotMouseEvent& e) {
  MultiplePlotRec* plot = ShownPlotRec(form_);
  const std::int32_t dx = e.At.X - down_.X;
  const std::int32_t dy = e.At.Y - down_.Y;
  const std::int32_t n_objects = NObjectItemsSelected(form_);
  // Several objects, or a selection begun with a text, move as whole items. A single object goes
  // to MoveGrabbedObject, where the handle decides between moving and reshaping.
  if (n_objects > 1 || form_.Shown.FirstSelectedType == PSelectType::PText) {
    const bool vertex = form_.ObjectID == PlotObjectID::PolyLinePt;
    for (const auto& o : plot->PlotObjectList) {
      if (!o->Selected) continue;
      // Corners may be stored in drawing order, so the true left and top have to be found first.
      // At left 5, a step of -8 is cut to -5.
      const Rect32 n = Normalised(o->theRect);
      // Shifted back so that the left and top stay at 0 or more.
      const std::int32_t mx = std::max(dx, -n.Left);
      const std::int32_t my = std::max(dy, -n.Top);
      OffsetSmallRect(o->theRect, mx, my);
      if (o->ObjectType != PlotObjecttype::PPolyLine) continue;
      OffsetPolyLinePoints(*o, mx, my);
      if (vertex) {
        // Clears the held vertex, so the figure counts as grabbed whole, and then renews its
        // bounds.
        o->SelectedPt = 0;
        PolyLineBounds(*o);
      }
    }
  } else if (n_objects == 1) {
    if (PlotObjectRec* o = SelectedObjectPtr(form_)) MoveGrabbedObject(*o, e);
  }
  for (const auto& t : plot->PlotTextList) {
    if (!t->Selected) continue;
    const std::int32_t mx = std::max(dx, -std::int32_t{t->theRect.Left});
    const std::int32_t my = std::max(dy, -std::int32_t{t->theRect.Top});
    OffsetPlotItemRect(t->theRect, mx, my);
    // A text tied to a point adds up the distance really moved, after the limit at 0, so its
    // offset agrees with its rectangle.
    if (t->PointNo > 0) {
      t->PointOffsetX += mx;
      t->PointOffsetY += my;
    }
  }
}

void kyv::PlotMouse::MoveGrabbedObject(PlotObjectRec& o,
                                       const PlotMouseEvent& e) {
  const std::int32_t dx = e.At.X - down_.X;
  const std::int32_t dy = e.At.Y - down_.Y;
  const Point32 p = e.At;
  SmallRect& r = o.theRect;
  const PlotObjectID id = form_.ObjectID;
  switch (id) {
    case PlotObjectID::None:
    case PlotObjectID::Line:
    case PlotObjectID::Box:
    case PlotObjectID::Circle:
    case PlotObjectID::Meta:
      OffsetSmallRect(r, dx, dy);
      return;
    case PlotObjectID::PolyLinePt:
      // SelectedPt counts from 1, so vertex 1 is Pts[0]. A value of 0 or one past the vertices
      // moves the whole figure.
      if (o.SelectedPt > 0 &&
          static_cast<std::size_t>(o.SelectedPt) <= PointCount(o)) {
        PlotPoint& v = o.Pts[static_cast<std::size_t>(o.SelectedPt - 1)];
        v.X += dx;
        v.Y += dy;
      } else {
        OffsetPolyLinePoints(o, dx, dy);
      }
      // Moving one vertex can widen or narrow the figure, so the bounds are worked out again from
      // the points.
      PolyLineBounds(o);
      return;
    case PlotObjectID::Corner1:
    case PlotObjectID::Corner2: {
      const bool first = id == PlotObjectID::Corner1;
      // The end opposite the grabbed one stays put and is the anchor for the Shift directions.
      const Point32 fixed = first ? Point32{r.Right, r.Bottom}
                                  : Point32{r.Left, r.Top};
      const Point32 end = e.Shift ? ConstrainLineEnd(fixed, p) : p;
      (first ? r.Left : r.Right) = To16(end.X);
      (first ? r.Top : r.Bottom) = To16(end.Y);
      return;
    }
    default:
      break;
  }
  // The eight handles of a box: the grabbed corner or edge follows.
  if (id != PlotObjectID::Box8) o.myCopyRect = r;
  // The handles run clockwise from Box1 at the top left. A corner sets two of these flags and a
  // side handle one, so two or one of the edges follow the pointer.
  const bool left = id == PlotObjectID::Box1 || id == PlotObjectID::Box7 ||
                    id == PlotObjectID::Box8;
  const bool right = id == PlotObjectID::Box3 || id == PlotObjectID::Box4 ||
                     id == PlotObjectID::Box5;
  const bool top = id == PlotObjectID::Box1 || id == PlotObjectID::Box2 ||
                   id == PlotObjectID::Box3;
  const bool bottom = id == PlotObjectID::Box5 || id == PlotObjectID::Box6 ||
                      id == PlotObjectID::Box7;
  if (left) r.Left = To16(p.X);
  if (right) r.Right = To16(p.X);
  if (top) r.Top = To16(p.Y);
  if (bottom) r.Bottom = To16(p.Y);
  // Shift restores the proportions of myCopyRect after the edges have moved. The top corners let
  // the width set Top, the top and bottom handles let the height set Right, and the others let the
  // width set Bottom.
  if (e.Shift) {
    const SmallRect& c = o.myCopyRect;
    const Real cw = c.Right - c.Left;
    const Real ch = c.Bottom - c.Top;
    const Real w = r.Right - r.Left;
    const Real h = r.Bottom - r.Top;
    if (id == PlotObjectID::Box1 || id == PlotObjectID::Box3) {
      // With a copy of 40 by 20 and a new width of 60, the height becomes 30 and Top is set 30
      // above Bottom.
      if (cw != 0.0L) r.Top = To16(r.Bottom - PlotRound(w * ch / cw));
    } else if (id == PlotObjectID::Box2 || id == PlotObjectID::Box6) {
      if (ch != 0.0L) r.Right = To16(r.Left + PlotRound(h / ch * cw));
    } else if (cw != 0.0L) {
      r.Bottom = To16(r.Top + PlotRound(w * ch / cw));
    }
  }
  // A metafile object's own size fields must match its rectangle after every resize.
  if (o.ObjectType == PlotObjecttype::PMeta) {
    o.aMetaWidth = r.Right - r.Left;
    o.aMetaHeight = r.Bottom - r.Top;
  }
}

// Completes whatever Press began. Several branches return early; the ones that run to the end
// store the working copy in the plot and reset the pointer state.
kyv::PlotMouseResult kyv::PlotMouse::Release(const PlotMouseEvent& e) {
  PlotMouseResult r;
  form_.isRightMouseClick = false;
  if (ShownPlotRec(form_) == nullptr) return r;
  if (IsPolyTool()) {
    // A release without a press that started the figure, such as the one from choosing the tool,
    // adds no vertex.
    if (!tool_drawing_) return r;
    // The release stands where the pointer last moved to.
    tool_to_ = ToolEnd(e);
    PolyLineStep(/*finished=*/false, e.TimeMs, r);
    return r;
  }
  if (cross_hairs_) return r;
  if (tool_ != PlotTool::None) {
    if (tool_drawing_) FinishTool(e, r);
    return r;
  }
  if (banding_) FinishBand(e, r);
  if (move_tool_bar_ || move_panel_) {
    move_tool_bar_ = move_panel_ = false;
    cursor_ = PlotCursor::Arrow;
    return r;
  }
  if (zoom_it_ > 0) FinishEdgeDrag(r);
  if (form_.Moveit) {
    FinishFrameMove(r);
    // FinishFrameMove clears Moveit when it moves the plot. Still set, it means the frame hardly
    // moved, so the drag ends without a store.
    if (form_.Moveit) {
      form_.Moveit = false;
      cursor_ = PlotCursor::Arrow;
      return r;
    }
  }
  if (form_.Resizeit) {
    CompletePlotResize(form_, old_clip_rect_, down_.X, down_.Y,
                       /*keep_text_sizes=*/e.Ctrl);
    r.Repaint = true;
  }
  if (form_.MoveObject || form_.MoveText) {
    form_.MoveObject = form_.MoveText = false;
    r.Repaint = true;
  }
  // The edits so far are in the working copy, and this writes them to the plot. After a band zoom
  // CurrentPlot is read afresh here, so it is the plot shown now.
  StoreShownPlot(form_, form_.CurrentPlot);
  form_.IsDblClick = false;
  last_pt_.reset();
  // The move button serves for one release that gets this far and then has to be pressed again.
  move_plot_btn_ = false;
  cursor_ = PlotCursor::Arrow;
  return r;
}

void kyv::PlotMouse::FinishEdgeDrag(PlotMouseResult& r) {
  MultiplePlotRec* plot = ShownPlotRec(form_);
  PlotInfoRec* first = FirstLineOf(plot);
  const std::int32_t edge = zoom_it_;
  // Cleared before the early return, so a polar plot or one without lines also leaves the drag.
  zoom_it_ = 0;
  if (first == nullptr || first->PlotType == PlotTypeInd::PolarPlot) return;
  // Copied before the loop changes the first line, since texts and objects are mapped from these
  // old limits.
  const AxisPair<Real> hold_min = first->MinV;
  const AxisPair<Real> hold_max = first->MaxV;
  const int axis = edge <= 2 ? 1 : 2;
  const auto a = static_cast<std::size_t>(axis);
  const bool is_max = edge == 2 || edge == 4;
  for (const auto& line : plot->PlotInfoList) {
    // The value under the dropped edge becomes the new limit while the frame stays in place: with
    // pixels 100 to 500 for 0 to 100, the left edge dropped at 200 makes the minimum 25.
    const Real v = ValueAt(form_.Shown, axis, zoom_v_, line->MinV[a],
                           line->MaxV[a], line->LogLinear[a] == 1);
    (is_max ? line->MaxV[a] : line->MinV[a]) = v;
  }
  const std::int32_t side = axis == 1 ? 1 : 2;
  MapPlotText(form_, side, hold_min, hold_max);
  MapPlotObjects(form_, side, hold_min, hold_max);
  MarkChanged(StatusReason::PlotsEdited);
  r.Repaint = true;
}

void kyv::PlotMouse::FinishFrameMove(PlotMouseResult& r) {
  const Rect32 frame = Frame();
  const std::int32_t dx = plot_rect_.Left - frame.Left;
  const std::int32_t dy = plot_rect_.Top - frame.Top;
  // Returning with Moveit still set tells Release that nothing was moved. The slack applies to
  // vertical movement; a sideways step of 1 px already counts.
  if (dx == 0 && std::abs(dy) <= kFrameMoveSlack) return;
  MovePlot(form_, form_.CurrentPlot, dx, dy);
  form_.Moveit = false;
  r.Repaint = true;
}

void kyv::PlotMouse::FinishBand(const PlotMouseEvent&, PlotMouseResult& r) {
  const Rect32 band = Normalised(band_from_, band_to_);
  banding_ = false;
  // The area is computed in 64 bits. A band below the minimum is dropped before zoom_btn_ is read,
  // so an armed zoom survives a mere click.
  const std::int64_t area = static_cast<std::int64_t>(band.Right - band.Left) *
                            (band.Bottom - band.Top);
  if (area < kMinBandArea) return;
  r.Repaint = true;
  // With the tool bar visible a band selects items; the zoom button turns the next one into a
  // zoom.
  if (Facts.ToolBarVisible && !zoom_btn_) {
    SelectInBand(band);
    return;
  }
  zoom_btn_ = false;
  if (!Facts.ToolBarVisible && !IsPolar(ShownPlotRec(form_)) && ConfirmZoom &&
      Hooks.ConfirmZoom) {
    bool dont_ask = false;
    // A refusal returns before dont_ask is looked at, so the question is switched off just by an
    // accepted zoom.
    if (!Hooks.ConfirmZoom(dont_ask)) return;
    if (dont_ask) ConfirmZoom = false;
  }
  ZoomToBand(band, r);
}

void kyv::PlotMouse::ZoomToBand(const Rect32& band, PlotMouseResult& r) {
  if (!ZoomPlotToBand(form_, band)) return;
  r.TabsChanged = true;
  MarkChanged(StatusReason::PlotsEdited);
}

// Selects items lying wholly inside the band. Texts are visited before objects, so with nothing
// selected before, a text becomes the first selected item if both kinds are caught.
void kyv::PlotMouse::SelectInBand(const Rect32& band) {
  MultiplePlotRec* plot = ShownPlotRec(form_);
  PlotWorkingCopy& s = form_.Shown;
  for (std::size_t i = 0; i < plot->PlotTextList.size(); ++i) {
    PlotTextRec& t = *plot->PlotTextList[i];
    if (!Contains(band, Normalised(t.theRect))) continue;
    t.Selected = true;
    if (s.FirstSelected >= 0) continue;
    s.FirstSelected = static_cast<std::int32_t>(i);
    s.FirstSelectedType = PSelectType::PText;
    item_kind_ = 1;
  }
  for (std::size_t i = 0; i < plot->PlotObjectList.size(); ++i) {
    PlotObjectRec& o = *plot->PlotObjectList[i];
    if (!Contains(band, Normalised(o.theRect))) continue;
    o.Selected = true;
    if (s.FirstSelected >= 0) continue;
    s.FirstSelected = static_cast<std::int32_t>(i);
    s.FirstSelectedType = PSelectType::PObject;
    item_kind_ = ItemKindOf(o.ObjectType);
  }
  SetFirstSelectedText(form_);
  form_.AlignButtonEnabled =
      NTextItemsSelected(form_) + NObjectItemsSelected(form_) > 0;
}

// Adds a new line, box or ellipse in the look of the latest object of its type. Refused while
// printing, without a plot or during another gesture.
bool kyv::PlotMouse::StartTool(PlotTool tool, PlotObjecttype type) {
  MultiplePlotRec* plot = ShownPlotRec(form_);
  if (Facts.IsPrinting || plot == nullptr || Modal()) return false;
  auto made = std::make_unique<PlotObjectRec>();
  const auto& list = plot->PlotObjectList;
  // Searching from the back finds the object added last.
  const auto tmpl = std::find_if(list.rbegin(), list.rend(), [&](const auto& o) {
    return o->ObjectType == type;
  });
  if (tmpl != list.rend()) {
    *made = **tmpl;
    // The copy takes over all fields, so marks that belong to the template itself are reset.
    made->IsZoomPlotObj = false;
    made->Selected = false;
  } else {
    made->ObjectType = type;
    made->LineNo = 1;
    made->LineColor = 0;
    made->SingleArrow = true;
    made->AspectRatio = 1.0L;
    if (type == PlotObjecttype::PLine) {
      // Curvature holds the arrow size for a line, while Overlays uses it as the corner rounding
      // of a box.
      made->Curvature = kDefaultArrowSize;
    } else {
      made->FillColor = kWhite;
    }
  }
  return ArmTool(tool, std::move(made));
}

// Puts the new object into the plot at once, before anything is drawn. Every way out must
// therefore either fill it in or remove it through DropToolObject.
bool kyv::PlotMouse::ArmTool(PlotTool tool,
                             std::unique_ptr<PlotObjectRec> made) {
  MultiplePlotRec* plot = ShownPlotRec(form_);
  if (plot == nullptr) return false;
  tool_plot_ = plot;
  // The raw pointer is taken before the move, after which made is empty. The plot's list owns the
  // object.
  tool_object_ = made.get();
  plot->PlotObjectList.push_back(std::move(made));
  tool_ = tool;
  tool_drawing_ = false;
  last_release_ms_.reset();
  cursor_ = PlotCursor::Cross;
  return true;
}

// Unlike StartTool, this uses fixed defaults and no earlier figure as a template.
bool kyv::PlotMouse::AddPolyLine(bool isPolyLine) {
  if (Facts.IsPrinting || ShownPlotRec(form_) == nullptr || Modal())
    return false;
  auto made = std::make_unique<PlotObjectRec>();
  made->ObjectType = PlotObjecttype::PPolyLine;
  made->LineNo = 1;
  made->LineColor = 0;
  made->FillColor = isPolyLine ? kWhite : kPolygonFill;
  made->SingleArrow = isPolyLine;  // false: a closed figure
  made->Curvature = kDefaultArrowSize;
  made->AspectRatio = 1.0L;
  made->WindowNo = form_.Shown.PlotWindowNo;
  made->Pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  return ArmTool(isPolyLine ? PlotTool::PolyLine : PlotTool::Polygon,
                 std::move(made));
}

void kyv::PlotMouse::PolyLinePress(const PlotMouseEvent& e,
                                   PlotMouseResult& r) {
  // Once started, the figure grows on releases alone.
  if (tool_drawing_) return;
  const Rect32& c = Facts.Client;
  // An empty client rectangle means its size isn't known, and then no press counts as outside.
  const bool known = c.Right > c.Left && c.Bottom > c.Top;
  const bool outside = known && !Hits(c, e.At);
  const bool on_bar = Facts.ToolBarVisible && Hits(Facts.ToolBar, e.At);
  // A first press with the right button, outside the window or on the tool bar gives up the tool
  // and removes its empty object.
  if (e.Right || outside || on_bar) {
    DropToolObject();
    r.Repaint = true;
    return;
  }
  // The press just starts the rubber line; the first vertex is stored by the release that follows.
  tool_drawing_ = true;
  tool_from_ = tool_to_ = e.At;
  last_release_ms_.reset();
}

void kyv::PlotMouse::PolyLineStep(bool finished,
                                  std::optional<std::int64_t> time,
                                  PlotMouseResult& r) {
  PlotObjectRec* o = ToolObject();
  // The object can be gone if its plot or the object itself was removed meanwhile; the tool state
  // is then dropped as well.
  if (o == nullptr) {
    DropToolObject();
    return;
  }
  const Point32 p = tool_to_;
  finished = TakeFigureVertex(*o, p, tool_ == PlotTool::Polygon, finished,
                              time, last_release_ms_);
  // The next segment starts at the point just handled.
  tool_from_ = tool_to_ = p;
  r.Repaint = true;
  if (!finished) return;
  // The state is reset by hand here, because DropToolObject would delete the finished figure.
  tool_ = PlotTool::None;
  tool_drawing_ = false;
  tool_plot_ = nullptr;
  tool_object_ = nullptr;
  last_release_ms_.reset();
  cursor_ = PlotCursor::Arrow;
  MarkChanged(StatusReason::PlotsEdited);
}

kyv::PlotMouseResult kyv::PlotMouse::Enter() {
  PlotMouseResult r;
  // Finishing without a time adds no vertex at the pointer and leaves out the double-click and
  // closing tests.
  if (IsPolyTool() && tool_drawing_)
    PolyLineStep(/*finished=*/true, std::nullopt, r);
  return r;
}

bool kyv::PlotMouse::AddLine() {
  return StartTool(PlotTool::Line, PlotObjecttype::PLine);
}

bool kyv::PlotMouse::AddBox(PlotObjecttype type) {
  if (type != PlotObjecttype::PBox && type != PlotObjecttype::PCircle)
    return false;
  return StartTool(
      type == PlotObjecttype::PBox ? PlotTool::Box : PlotTool::Ellipse, type);
}

// The X-Y-Z set-up adds lines to a 3-D plot of the kind last drawn on.
void kyv::PlotMouse::Set3DModeFlags() const {
  const MultiplePlotRec* plot = ShownPlotRec(form_);
  const bool is3d = plot != nullptr && !plot->PlotInfoList.empty() &&
                    plot->PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
  XYZPlotChoices& c = SettingsState().XYZChoices;
  // At most one of the two flags is set, and both are false when the shown plot isn't 3-D.
  c.Contour3DPoints = is3d && Has3DPoints(*plot);
  c.Contour3DSurface = is3d && !c.Contour3DPoints;
}

// Offers a press in the 3-D view to texts and objects. False means that the press wasn't taken and
// the caller may use it otherwise; true is also returned when the item hit can't be dragged.
bool kyv::PlotMouse::Press3D(const PlotMouseEvent& e, PlotMouseResult& r) {
  if (Facts.IsPrinting || !Facts.ToolBarVisible || ShownPlotRec(form_) == nullptr ||
      Modal() || cross_hairs_ || e.Right)
    return false;
  const Point32 p = e.At;
  form_.Shown.SelectedTextNo = InTextRect(form_, p, e.Shift);
  const bool on_text = form_.Shown.SelectedTextNo >= 0;
  if (!on_text && OnObject(form_, p, e.Shift) < 0) return false;
  last_click_ = down_ = p;
  if (on_text) {
    GrabText(e, r);
  } else {
    GrabObject(e, r);
  }
  form_.AlignButtonEnabled =
      NTextItemsSelected(form_) + NObjectItemsSelected(form_) > 0;
  return true;
}

kyv::PlotMouseResult kyv::PlotMouse::Release3D(const PlotMouseEvent& e) {
  PlotMouseResult r;
  // Release runs just for a drag that Press3D began; the selection is cleared in either case.
  if (form_.MoveText || form_.MoveObject) r = Release(e);
  UnselectAll(form_);
  cursor_ = PlotCursor::Arrow;
  return r;
}

kyv::Point32 kyv::PlotMouse::ToolEnd(const PlotMouseEvent& e) const {
  if (!e.Shift) return e.At;
  // For polylines and polygons tool_from_ is the point handled last, so Shift constrains each
  // segment against the one before.
  const bool line = tool_ == PlotTool::Line || IsPolyTool();
  return line ? ConstrainToolLine(tool_from_, e.At)
              : ConstrainToolBox(tool_from_, e.At);
}

void kyv::PlotMouse::FinishTool(const PlotMouseEvent& e, PlotMouseResult& r) {
  tool_to_ = ToolEnd(e);
  if (PlotObjectRec* o = ToolObject()) {
    // The corners are stored in drawing order, which keeps a line's direction; code that needs a
    // sorted rectangle uses Normalised.
    o->theRect = {To16(tool_from_.X), To16(tool_from_.Y), To16(tool_to_.X),
                  To16(tool_to_.Y)};
  }
  tool_ = PlotTool::None;
  tool_drawing_ = false;
  tool_plot_ = nullptr;
  tool_object_ = nullptr;
  cursor_ = PlotCursor::Arrow;
  MarkChanged(StatusReason::PlotsEdited);
  r.Repaint = true;
}

// Compares addresses and doesn't follow the stored pointers, so a plot or object deleted meanwhile
// gives null instead of a dangling access.
kyv::PlotObjectRec* kyv::PlotMouse::ToolObject() const {
  for (const auto& plot : form_.PlotList) {
    if (plot.get() != tool_plot_) continue;
    for (const auto& o : plot->PlotObjectList)
      if (o.get() == tool_object_) return o.get();
  }
  return nullptr;
}

void kyv::PlotMouse::DropToolObject() {
  // Without a tool nothing is touched, so Cancel can call this unconditionally.
  if (tool_ == PlotTool::None) return;
  // The object goes from the plot it was added to, if that still exists.
  for (const auto& plot : form_.PlotList) {
    if (plot.get() != tool_plot_) continue;
    auto& list = plot->PlotObjectList;
    // The list owns the object, so erasing the entry also frees it.
    std::erase_if(list, [&](const auto& o) { return o.get() == tool_object_; });
  }
  tool_plot_ = nullptr;
  tool_object_ = nullptr;
  tool_ = PlotTool::None;
  tool_drawing_ = false;
  last_release_ms_.reset();
  cursor_ = PlotCursor::Arrow;
}

// Ends the tool or else the band, and returns whether there was one to end. Other drags aren't
// affected; Cancel ends those too.
bool kyv::PlotMouse::Escape() {
  if (tool_ != PlotTool::None) {
    DropToolObject();
    return true;
  }
  if (!banding_) return false;
  banding_ = false;
  return true;
}

void kyv::PlotMouse::Cancel() {
  DropToolObject();
  banding_ = false;
  zoom_it_ = 0;
  move_tool_bar_ = move_panel_ = false;
  form_.Moveit = form_.Resizeit = false;
  form_.MoveText = form_.MoveObject = false;
  cursor_ = PlotCursor::Arrow;
}

void kyv::PlotMouse::CrossHairsButtonClick(bool down) {
  // Both ways of clicking drop the last position and read-out, so no old cross is drawn when they
  // are switched on again.
  move_plot_btn_ = false;
  cross_hairs_ = down;
  last_pt_.reset();
  read_out_.clear();
  if (!down) return;
  has_been_in_rect_ = false;
  // The scales are set up once per click and reused for each pointer move in CrossHairsMove.
  scales_ = SetupCrossHairs(form_);
}

void kyv::PlotMouse::ZoomBtnClick() {
  // Press returns early while cross hairs are on, so a band could not start unless they are
  // switched off first.
  if (cross_hairs_) CrossHairsButtonClick(false);
  zoom_btn_ = true;
}

void kyv::PlotMouse::MovePlotButtonClick(bool down) { move_plot_btn_ = down; }

// Builds the temporary drawing for the current gesture without changing any state. A pen and brush
// come before the shapes they apply to, so the order of the items matters.
std::vector<kyv::DisplayItem> kyv::PlotMouse::Overlays() const {
  std::vector<DisplayItem> items;
  MultiplePlotRec* plot = ShownPlotRec(form_);
  if (plot == nullptr) return items;
  const PlotWorkingCopy& s = form_.Shown;
  if (banding_) {
    items.push_back(PenItem(kBlack, DisplayPenStyle::Dot));
    items.push_back(HollowBrush());
    items.push_back(Sides(Normalised(band_from_, band_to_)));
  }
  // The object is looked up again, as it may have been removed while the tool was still active.
  if (tool_drawing_ && ToolObject() != nullptr) {
    const PlotObjectRec& o = *ToolObject();
    if (tool_ == PlotTool::Polygon && o.NPts > 0) {
      // The first point, where a click closes the figure.
      items.push_back(PenItem(kBlack, DisplayPenStyle::Solid));
      DisplayItem brush;
      brush.Kind = DisplayItemKind::Brush;
      brush.Colour = kBlack;
      brush.BrushStyle = DisplayBrushStyle::Solid;
      items.push_back(brush);
      DisplayItem mark;
      mark.Kind = DisplayItemKind::Ellipse;
      mark.Box = {o.Pts[0].X - kFirstPointMark, o.Pts[0].Y - kFirstPointMark,
                  o.Pts[0].X + kFirstPointMark, o.Pts[0].Y + kFirstPointMark};
      items.push_back(mark);
    }
    if (tool_ == PlotTool::Line || IsPolyTool()) {
      items.push_back(
          PenItem(ColourOfValue(o.LineColor), DisplayPenStyle::Solid));
      // This is just the open segment from the last point to the pointer.
      items.push_back(Segment(tool_from_, tool_to_));
    } else {
      items.push_back(PenItem(kBlack, DisplayPenStyle::Solid));
      items.push_back(HollowBrush());
      DisplayItem shape;
      shape.Kind = tool_ == PlotTool::Box ? DisplayItemKind::RoundRect
                                          : DisplayItemKind::Ellipse;
      // The drawn shape is sorted here, while FinishTool stores the corners unsorted.
      shape.Box = Normalised(tool_from_, tool_to_);
      shape.Corner = {o.Curvature, o.Curvature};
      items.push_back(shape);
    }
  }
  if (form_.Moveit || form_.Resizeit) {
    items.push_back(PenItem(kBlack, DisplayPenStyle::Solid));
    items.push_back(HollowBrush());
    items.push_back(Sides(plot_rect_));
  }
  if (form_.MoveText || form_.MoveObject) {
    for (const auto& o : plot->PlotObjectList) {
      // Locked objects get no frame, even when they are part of the selection.
      if (!o->Selected || o->Locked) continue;
      for (DisplayItem& item : FrameObject(form_, *o))
        items.push_back(std::move(item));
    }
    for (const auto& t : plot->PlotTextList) {
      if (!t->Selected) continue;
      for (DisplayItem& item : FrameText(t->theRect))
        items.push_back(std::move(item));
    }
  }
  // The guide line appears once the edge has left its starting pixel, so a mere press on an edge
  // draws nothing.
  if (zoom_it_ > 0 && zoom_v_ != (zoom_it_ <= 2 ? zoom_pt_.X : zoom_pt_.Y)) {
    items.push_back(PenItem(kRed, DisplayPenStyle::Solid));
    items.push_back(zoom_it_ <= 2 ? Segment({zoom_v_, s.VMax}, {zoom_v_, s.V0})
                                  : Segment({s.H0, zoom_v_}, {s.HMax, zoom_v_}));
  }
  // The cross needs a known position and at least one line, and it isn't drawn over a 3-D plot.
  if (cross_hairs_ && last_pt_ && !plot->PlotInfoList.empty() &&
      plot->PlotInfoList.front()->PlotType != PlotTypeInd::Plot3D) {
    items.push_back(PenItem(kRed, DisplayPenStyle::Solid));
    items.push_back(Segment({s.H0, last_pt_->Y}, {s.HMax, last_pt_->Y}));
    items.push_back(Segment({last_pt_->X, s.V0}, {last_pt_->X, s.VMax}));
  }
  return items;
}
