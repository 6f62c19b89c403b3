// PlotSelection.cpp - hit tests, outlines, selection, cut, copy and paste
// of the shown plot's texts and objects.
#include "plots/edit/PlotSelection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "plots/render/PlotObjects.h"

namespace kyv {

// The rectangle of a polyline without points.
static constexpr std::int32_t kNoPointsLow = 32766;
// The low start lies above the high start, so the first point replaces both through min and max;
// without points the stored rectangle stays inverted.
static constexpr std::int32_t kNoPointsHigh = -32766;
// A text frame is never thinner or lower than these.
static constexpr std::int32_t kFrameMinWidth = 4;   // [px]
// Both minimum sizes only decide whether FrameText widens; the widening itself is kHandleReach on
// each side.
static constexpr std::int32_t kFrameMinHeight = 5;  // [px]
// A text drawn upwards extends this far below its stored rectangle.
static constexpr std::int32_t kUpwardTextDrop = 6;  // [px]
// A segment's box narrower than this is widened by kHandleReach.
static constexpr std::int32_t kNarrowSegment = 6;  // [px]
static constexpr RGBColour kTextFrameColour{255, 0, 0};

// Right and bottom edges are outside, as for every hit of the window.
static bool PtIn(const Rect32& r, Point32 p) {
  // For 10 to 20 the test accepts 10 and 19 but not 20. An empty or inverted rectangle holds no
  // point, so callers put the edges in order first.
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Loses which corner came first, so it must not be used where the stored corners are the two ends
// of a line.
static Rect32 PlotSelectionNormalised(Rect32 r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

static Rect32 Widened(Rect32 r, std::int32_t d) {
  return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// The handle is a square of twice kHandleReach a side, half-open like PtIn. The differences are
// taken in 64 bits so that coordinates far apart cannot overflow.
static bool OnHandle(Point32 handle, Point32 p) {
  const std::int64_t dx = std::int64_t{p.X} - handle.X;
  const std::int64_t dy = std::int64_t{p.Y} - handle.Y;
  return dx >= -kHandleReach && dx < kHandleReach && dy >= -kHandleReach &&
         dy < kHandleReach;
}

// The part of an ellipse in `box` that holds `p`.
static bool InEllipse(const Rect32& box, Point32 p) {
  const Real a = (box.Right - box.Left) / 2.0L;
  const Real b = (box.Bottom - box.Top) / 2.0L;
  // A box without width or height would divide by zero below, so a collapsed ellipse is simply
  // never hit.
  if (a <= 0.0L || b <= 0.0L) return false;
  // Offsets from the centre in units of the half axes. In a 10 by 10 box at the origin, (1,1)
  // gives -0.8 and -0.8, a sum of 1.28, and lies outside; (5,5) gives 0 and lies inside.
  const Real dx = (p.X - box.Left - a) / a;
  const Real dy = (p.Y - box.Top - b) / b;
  return dx * dx + dy * dy <= 1.0L;
}

// The rounded rectangle `box` whose corners are quarters of an ellipse
// `corner` pixels wide and high, as the drawing makes them.
static bool InRoundRect(const Rect32& box, std::int32_t corner, Point32 p) {
  if (!PtIn(box, p)) return false;
  // A corner larger than the box shrinks to it, so a strongly curved box is tested as a whole
  // ellipse.
  const std::int32_t ew = std::min(corner, box.Right - box.Left);
  const std::int32_t eh = std::min(corner, box.Bottom - box.Top);
  if (ew <= 0 || eh <= 0) return true;
  const bool left = p.X < box.Left + ew / 2;
  const bool right = p.X >= box.Right - ew / 2;
  const bool top = p.Y < box.Top + eh / 2;
  const bool bottom = p.Y >= box.Bottom - eh / 2;
  // Only a point in both a side strip and a top or bottom strip can fall off a rounded corner. In
  // a 100 by 60 box with corner 20, (50,5) returns here, while (1,1) goes on to the ellipse
  // 0,0,20,20 and misses with 1.62.
  if (!(left || right) || !(top || bottom)) return true;
  const std::int32_t x = left ? box.Left : box.Right - ew;
  const std::int32_t y = top ? box.Top : box.Bottom - eh;
  return InEllipse({x, y, x + ew, y + eh}, p);
}

// The box a segment or line must hold the point in: normalised, widened
// across a narrow or flat extent.
static Rect32 SegmentBox(Point32 a, Point32 b) {
  Rect32 r = PlotSelectionNormalised({a.X, a.Y, b.X, b.Y});
  // The half-open PtIn would never accept a point in a box without width, so a vertical segment
  // could not be hit unless widened; the flat case below needs the same for its height.
  if (r.Right - r.Left < kNarrowSegment) {
    r.Left -= kHandleReach;
    r.Right += kHandleReach;
  }
  if (r.Bottom == r.Top) {
    r.Top -= kHandleReach;
    r.Bottom += kHandleReach;
  }
  return r;
}

// BesideNarrow is a miss inside the box of a near-vertical segment. Line answers it with a sound,
// while PolyLine treats it like Miss.
enum class SegmentHit { Hit, Miss, BesideNarrow };

// Whether `p` is on the segment a-b: within kHandleReach across a
// near-vertical one, else within kLineReach of its height at p.X.
static SegmentHit HitSegment(Point32 a, Point32 b, Point32 p) {
  // The box test comes first because the height formula below describes an endless line; without
  // it, points beyond the ends would hit.
  if (!PtIn(SegmentBox(a, b), p)) return SegmentHit::Miss;
  // Also keeps equal X values away from the division below. The distance is measured from a.X
  // alone, as the two ends hardly differ in X here.
  if (std::abs(b.X - a.X) <= kHandleReach) {
    return std::abs(p.X - a.X) <= kHandleReach ? SegmentHit::Hit
                                               : SegmentHit::BesideNarrow;
  }
  // Height of the segment at p.X, with the product in 64 bits. From (0,0) to (100,50) and p.X =
  // 40, y is 40 * 50 / 100 = 20, and p.Y must lie within kLineReach of 20.
  const std::int64_t y =
      a.Y + (std::int64_t{p.X} - a.X) * (b.Y - a.Y) / (std::int64_t{b.X} - a.X);
  return std::abs(y - p.Y) <= kLineReach ? SegmentHit::Hit : SegmentHit::Miss;
}

// The shown plot; the records are the list's, whatever the form's constness.
static MultiplePlotRec* ShownOf(const PlotFormRec& form) {
  // CurrentPlot counts from 1, so 0 or a number past the list means no shown plot. The callers
  // here take null as nothing to do.
  if (form.CurrentPlot < 1 ||
      form.CurrentPlot > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)].get();
}

// The points in use, held to the 16-bit range of the window's pixels so
// that no point of pasted or damaged data overflows the geometry.
static std::vector<Point32> PointsOf(const PlotObjectRec& o) {
  // NPts may be negative or larger than the vector in bad data; the smaller of the two counts,
  // with negative taken as 0, keeps the loop inside Pts.
  const auto n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(o.NPts, 0)));
  const auto held = [](std::int32_t v) {
    return std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX);
  };
  std::vector<Point32> pts;
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    pts.push_back({held(o.Pts[i].X), held(o.Pts[i].Y)});
  return pts;
}

// v + d, held at the ends of the 32-bit range.
static std::int32_t AddHeld(std::int32_t v, std::int32_t d) {
  // The sum is formed in 64 bits before it is clamped, so INT32_MAX + 5 gives INT32_MAX instead of
  // overflowing.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{v} + d, INT32_MIN, INT32_MAX));
}

// As CalcPolyLineBounds, without copying the points: every press
// recomputes every polyline it passes.
static void RecalcPolyBounds(PlotObjectRec& o) {
  const auto n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(o.NPts, 0)));
  // A single point leaves theRect as it was.
  if (n == 1) return;
  std::int32_t left = kNoPointsLow, top = kNoPointsLow;
  std::int32_t right = kNoPointsHigh, bottom = kNoPointsHigh;
  for (std::size_t k = 0; k < n; ++k) {
    left = std::min(left, o.Pts[k].X);
    top = std::min(top, o.Pts[k].Y);
    right = std::max(right, o.Pts[k].X);
    bottom = std::max(bottom, o.Pts[k].Y);
  }
  SetSmallRect(o.theRect, left, top, right, bottom);
}

// The handles of a box in the order they are tested (Box1 .. Box8).
static std::array<Point32, 8> BoxHandles(const Rect32& r) {
  // The handles run clockwise from the top left corner. BoxLike adds the array index to Box1, so
  // this order must match the enumerators: index 2 is Box3 at the top right, index 4 is Box5 at
  // the bottom right.
  const std::int32_t mx = (r.Left + r.Right) / 2;
  const std::int32_t my = (r.Top + r.Bottom) / 2;
  return {{{r.Left, r.Top},
           {mx, r.Top},
           {r.Right, r.Top},
           {r.Right, my},
           {r.Right, r.Bottom},
           {mx, r.Bottom},
           {r.Left, r.Bottom},
           {r.Left, my}}};
}

// One object's test; the search state it changes.
struct ObjectSearch {
  // Held by reference: a test that hits writes its result straight into the form, where OnObject
  // reads it after the loop.
  PlotFormRec& form;
  Point32 p;
  bool shift;
  // Position of the tested object in PlotObjectList, counted from 0; it becomes SelectedObjectNo
  // on a hit.
  std::int32_t index;

  // For a press on a handle or vertex: the other items are unselected even with Shift. This
  // object's flag is cleared too, so OnObject then sets it with or without Shift.
  bool Grab(PlotObjectID id) {
    UnselectAll(form);
    return Take(id);
  }
  // For a press on the body: an object that is already selected keeps the rest of the selection,
  // so a group can be dragged by one of its members. Shift keeps it as well.
  bool Body(const PlotObjectRec& o, PlotObjectID id) {
    if (!o.Selected && !shift) UnselectAll(form);
    return Take(id);
  }
  // Records the hit but leaves the Selected flag to OnObject, which sets or toggles it once for
  // the object found.
  bool Take(PlotObjectID id) {
    form.SelectedObjectNo = index;
    form.ObjectID = id;
    return true;
  }

  bool BoxLike(PlotObjectRec& o) {
    const Rect32 r = PlotSelectionNormalised(SmallRectToRect(o.theRect));
    // The ordered rectangle is stored back, so that Box1 to Box8 name the same corners in the
    // object as in this test.
    o.theRect = RectToSmallRect(r);
    const std::array<Point32, 8> handles = BoxHandles(r);
    // Handles go before the body because they reach into it. Where those of a tiny box overlap,
    // the first in order wins.
    for (std::size_t h = 0; h < handles.size(); ++h) {
      if (!OnHandle(handles[h], p)) continue;
      return Grab(static_cast<PlotObjectID>(
          static_cast<int>(PlotObjectID::Box1) + static_cast<int>(h)));
    }
    switch (o.ObjectType) {
      case PlotObjecttype::PBox:
        // The shape test must stand left of Body, which changes the selection and the form and may
        // run only on a hit.
        return InRoundRect(r, o.Curvature, p) && Body(o, PlotObjectID::Box);
      case PlotObjecttype::PCircle:
        return InEllipse(r, p) && Body(o, PlotObjectID::Circle);
      default:
        return PtIn(r, p) && Body(o, PlotObjectID::Meta);
    }
  }

  bool PolyLine(PlotObjectRec& o) {
    RecalcPolyBounds(o);
    if (o.SelectedPt > 0) {
      o.SelectedPt = -1;
      RecalcPolyBounds(o);
    }
    const Rect32 r = PlotSelectionNormalised(SmallRectToRect(o.theRect));
    // Vertices on the bounds have handles that stick out of them, so the quick rejection allows
    // for kHandleReach.
    if (!PtIn(Widened(r, kHandleReach), p)) return false;
    if (!o.Selected && !shift) UnselectAll(form);
    const std::vector<Point32> pts = PointsOf(o);
    for (std::size_t k = 0; k < pts.size(); ++k) {
      if (!OnHandle(pts[k], p)) continue;
      Grab(PlotObjectID::PolyLinePt);
      // SelectedPt counts vertices from 1: a press on pts[2] stores 3. The value 0 stands for a
      // hit on the figure itself, as set below.
      o.SelectedPt = static_cast<std::int32_t>(k) + 1;
      return true;
    }
    bool hit = false;
    // With SingleArrow set only the segments themselves can be hit; otherwise PtInPolyLine decides
    // from the bounds and all points.
    if (o.SingleArrow) {
      // Written as k + 1 < size because size - 1 would wrap around for an empty list.
      for (std::size_t k = 0; k + 1 < pts.size() && !hit; ++k)
        hit = HitSegment(pts[k], pts[k + 1], p) == SegmentHit::Hit;
    } else {
      hit = PtInPolyLine(p, o.theRect, pts);
    }
    if (!hit) return false;
    o.SelectedPt = 0;
    return Take(PlotObjectID::PolyLinePt);
  }

  bool Line(PlotObjectRec& o) {
    // Left/Top is one end and Right/Bottom the other, so the corners stay as stored. Ordering a
    // line from (10,50) to (60,10) would turn it into the other diagonal, (10,10) to (60,50).
    const Rect32 r = SmallRectToRect(o.theRect);
    if (OnHandle({r.Left, r.Top}, p)) return Grab(PlotObjectID::Corner1);
    if (OnHandle({r.Right, r.Bottom}, p)) return Grab(PlotObjectID::Corner2);
    switch (HitSegment({r.Left, r.Top}, {r.Right, r.Bottom}, p)) {
      case SegmentHit::Miss:
        return false;
      case SegmentHit::BesideNarrow:
        // The sound does not end the search: false lets OnObject go on to the remaining objects.
        PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
        return false;
      case SegmentHit::Hit:
        return Body(o, PlotObjectID::Line);
    }
    return false;
  }

  // Dispatches by kind; true ends the search in OnObject. The kinds listed last cannot be grabbed
  // by this search.
  bool Test(PlotObjectRec& o) {
    switch (o.ObjectType) {
      case PlotObjecttype::PBox:
      case PlotObjecttype::PCircle:
      case PlotObjecttype::PMeta:
        return BoxLike(o);
      case PlotObjecttype::PPolyLine:
        return PolyLine(o);
      case PlotObjecttype::PLine:
        return Line(o);
      case PlotObjecttype::TextSeparator:
      case PlotObjecttype::PRTF:
      case PlotObjecttype::pNULL:
      case PlotObjecttype::PCheckBox:
      case PlotObjecttype::PRadioGroup:
      case PlotObjecttype::PPolyBox:
      case PlotObjecttype::PGroup:
        return false;
    }
    return false;
  }
};

DisplayItem PenItem(RGBColour colour, DisplayPenStyle style) {
  DisplayItem pen;
  pen.Kind = DisplayItemKind::Pen;
  pen.Colour = colour;
  pen.PenWidth = 1;
  pen.PenStyle = style;
  return pen;
}

// Without a fill the plot stays visible inside the outlines.
DisplayItem HollowBrush() {
  DisplayItem brush;
  brush.Kind = DisplayItemKind::Brush;
  brush.BrushStyle = DisplayBrushStyle::Hollow;
  return brush;
}

static DisplayItem Shape(DisplayItemKind kind, const Rect32& box) {
  DisplayItem shape;
  shape.Kind = kind;
  shape.Box = box;
  return shape;
}

DisplayItem Sides(const Rect32& r) {
  DisplayItem sides = Shape(DisplayItemKind::Polyline, r);
  // Five points, because a polyline is not closed by itself: the last repeats the first.
  sides.Points = {{r.Left, r.Top},
                  {r.Right, r.Top},
                  {r.Right, r.Bottom},
                  {r.Left, r.Bottom},
                  {r.Left, r.Top}};
  return sides;
}

// ObjectID describes only the item that was grabbed. When several are outlined, each needs the ID
// of its own kind; kinds without one keep the current ID.
static PlotObjectID IdOfKind(PlotObjecttype type, PlotObjectID current) {
  switch (type) {
    case PlotObjecttype::PLine:
      return PlotObjectID::Line;
    case PlotObjecttype::PBox:
      return PlotObjectID::Box;
    case PlotObjecttype::PCircle:
      return PlotObjectID::Circle;
    case PlotObjecttype::PMeta:
      return PlotObjectID::Meta;
    case PlotObjecttype::PPolyLine:
      return PlotObjectID::PolyLinePt;
    default:
      return current;
  }
}

template <class List>
static std::int32_t CountSelected(const List& list) {
  return static_cast<std::int32_t>(
      std::count_if(list.begin(), list.end(),
                    [](const auto& item) { return item->Selected; }));
}

template <class List>
static void AppendAll(List& to, List& from) {
  for (auto& item : from) to.push_back(std::move(item));
  // The moved-from pointers are null, so the source is emptied rather than left with them.
  from.clear();
}

// Moves the selected items of `list` into `to`, keeping the order of both.
template <class List>
static void TakeSelected(List& list, List& to) {
  for (auto& item : list) {
    if (item->Selected) to.push_back(std::move(item));
  }
  // Moving leaves null entries behind; they must go before other code walks the list, since the
  // loops here dereference each item unchecked.
  std::erase(list, nullptr);
}

}  // namespace kyv

kyv::MultiplePlotRec* kyv::ShownPlotRec(PlotFormRec& form) {
  return ShownOf(form);
}

const kyv::MultiplePlotRec* kyv::ShownPlotRec(const PlotFormRec& form) {
  return ShownOf(form);
}

kyv::PlotObjectRec* kyv::SelectedObjectPtr(PlotFormRec& form) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  // SelectedObjectNo counts from 0 with -1 for none, unlike CurrentPlot. The pointer returned
  // still belongs to the list.
  if (plot == nullptr || form.SelectedObjectNo < 0 ||
      form.SelectedObjectNo >=
          static_cast<std::int32_t>(plot->PlotObjectList.size()))
    return nullptr;
  return plot->PlotObjectList[static_cast<std::size_t>(form.SelectedObjectNo)]
      .get();
}

// Goes through all texts without stopping, so the last one under the point is returned. Shift
// toggles each text hit; without it, a hit on an unselected text first clears the selection, so of
// two overlapping unselected texts only the later stays selected.
std::int32_t kyv::InTextRect(PlotFormRec& form, Point32 p, bool shift) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return -1;
  std::int32_t found = -1;
  for (std::size_t i = 0; i < plot->PlotTextList.size(); ++i) {
    PlotTextRec& t = *plot->PlotTextList[i];
    Rect32 r = SmallRectToRect(t.theRect);
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) {
      std::swap(r.Top, r.Bottom);
      // Bottom above Top marks a text drawn upwards, and its area moves down by SizeNo. Top 100,
      // Bottom 80 and SizeNo 12 give 92 to 112.
      r.Top += t.SizeNo;
      r.Bottom += t.SizeNo;
    }
    if (!PtIn(r, p)) continue;
    if (shift) {
      t.Selected = !t.Selected;
    } else {
      if (!t.Selected) UnselectAll(form);
      t.Selected = true;
    }
    found = static_cast<std::int32_t>(i);
  }
  return found;
}

std::int32_t kyv::OnObject(PlotFormRec& form, Point32 p, bool shift) {
  // Cleared first, so a search without a hit returns -1 and SelectedObjectPtr below gives null.
  form.SelectedObjectNo = -1;
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return -1;
  auto& list = plot->PlotObjectList;
  // Runs from the end of the list, so of overlapping objects the later one is found. The decrement
  // inside the condition stops at 0 without wrapping the unsigned index.
  for (std::size_t i = list.size(); i-- > 0;) {
    ObjectSearch search{form, p, shift, static_cast<std::int32_t>(i)};
    if (search.Test(*list[i])) break;
  }
  if (PlotObjectRec* hit = SelectedObjectPtr(form))
    hit->Selected = shift ? !hit->Selected : true;
  return form.SelectedObjectNo;
}

std::vector<kyv::DisplayItem> kyv::FrameText(const SmallRect& s) {
  Rect32 r = SmallRectToRect(s);
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) {
    std::swap(r.Top, r.Bottom);
    r.Top += kUpwardTextDrop;
    r.Bottom += kUpwardTextDrop;
  }
  if (r.Right - r.Left < kFrameMinWidth) {
    r.Left -= kHandleReach;
    r.Right += kHandleReach;
  }
  if (r.Bottom - r.Top < kFrameMinHeight) {
    r.Top -= kHandleReach;
    r.Bottom += kHandleReach;
  }
  return {PenItem(kTextFrameColour, DisplayPenStyle::Dot), HollowBrush(),
          Sides(r)};
}

std::vector<kyv::DisplayItem> kyv::FrameObject(PlotFormRec& form,
                                               const PlotObjectRec& o) {
  // Changes the form, not just the outline: with several items selected, ObjectID is overwritten
  // by the kind of the object being framed. For a single object the ID from the press stays.
  if (NObjectItemsSelected(form) > 1 || NTextItemsSelected(form) > 0)
    form.ObjectID = IdOfKind(o.ObjectType, form.ObjectID);
  std::vector<DisplayItem> items{
      PenItem(ColourOfValue(o.LineColor), DisplayPenStyle::Solid),
      HollowBrush()};
  const Rect32 r = SmallRectToRect(o.theRect);
  DisplayItem rounded = Shape(DisplayItemKind::RoundRect, r);
  rounded.Corner = {o.Curvature, o.Curvature};
  switch (form.ObjectID) {
    case PlotObjectID::Line:
    case PlotObjectID::Corner1:
    case PlotObjectID::Corner2:
      items.push_back(Shape(DisplayItemKind::Line, r));
      break;
    case PlotObjectID::Box:
      items.push_back(rounded);
      break;
    case PlotObjectID::Box1:
    case PlotObjectID::Box2:
    case PlotObjectID::Box3:
    case PlotObjectID::Box4:
    case PlotObjectID::Box5:
    case PlotObjectID::Box6:
    case PlotObjectID::Box7:
    case PlotObjectID::Box8:
      // Three kinds share the eight handles, so the object's type has to choose the outline while
      // one is dragged.
      if (o.ObjectType == PlotObjecttype::PBox) {
        items.push_back(rounded);
      } else if (o.ObjectType == PlotObjecttype::PMeta) {
        items.push_back(Sides(r));
      } else {
        items.push_back(Shape(DisplayItemKind::Ellipse, r));
      }
      break;
    case PlotObjectID::Circle:
      items.push_back(Shape(DisplayItemKind::Ellipse, r));
      break;
    case PlotObjectID::Meta:
      items.push_back(Sides(r));
      break;
    case PlotObjectID::PolyLinePt: {
      DisplayItem line = Shape(DisplayItemKind::Polyline, r);
      // Takes the clamped points, so a wrong NPts cannot lead outside Pts.
      line.Points = PointsOf(o);
      items.push_back(std::move(line));
      break;
    }
    case PlotObjectID::None:
      break;
  }
  return items;
}

std::vector<kyv::DisplayItem> kyv::Frameit(const PlotFormRec& form) {
  const PlotWorkingCopy& s = form.Shown;
  std::vector<DisplayItem> items{PenItem({0, 0, 0}, DisplayPenStyle::Solid),
                                 HollowBrush()};
  if (form.isPolarPlot) {
    // A polar frame is a circle sized by the horizontal extent and hung from VMax. H0 = 50 and
    // HMax = 251 give r = 100 and a circle from 50 to 250.
    const std::int32_t r = (s.HMax - s.H0) / 2;
    items.push_back(Shape(DisplayItemKind::Ellipse,
                          {s.H0, s.VMax, s.H0 + 2 * r, s.VMax + 2 * r}));
    return items;
  }
  items.push_back(Sides({s.H0, s.VMax, s.HMax, s.V0}));
  return items;
}

std::int32_t kyv::NTextItemsSelected(const PlotFormRec& form) {
  const MultiplePlotRec* plot = ShownOf(form);
  return plot == nullptr ? 0 : CountSelected(plot->PlotTextList);
}

std::int32_t kyv::NObjectItemsSelected(const PlotFormRec& form) {
  const MultiplePlotRec* plot = ShownOf(form);
  return plot == nullptr ? 0 : CountSelected(plot->PlotObjectList);
}

void kyv::SetFirstSelectedText(PlotFormRec& form) {
  std::int32_t& first = form.Shown.FirstSelectedText;
  MultiplePlotRec* plot = ShownPlotRec(form);
  // An index is kept only for two or more selected texts; with fewer there is nothing to relate to
  // another text.
  if (plot == nullptr || NTextItemsSelected(form) <= 1) {
    first = -1;
    return;
  }
  const auto& texts = plot->PlotTextList;
  const auto count = static_cast<std::int32_t>(texts.size());
  // An index that still points at a selected text is kept, so adding more texts to the selection
  // does not change it.
  if (first >= 0 && first < count &&
      texts[static_cast<std::size_t>(first)]->Selected)
    return;
  first = -1;
  // The loop does not stop at a match: with texts 1 and 3 selected, the result is 3.
  for (std::int32_t i = 0; i < count; ++i) {
    if (texts[static_cast<std::size_t>(i)]->Selected) first = i;
  }
}

// Resets more than the flags: the pending move and resize modes, PointerHit and the align button
// go too, even without a shown plot. SelectedObjectNo and ObjectID are left alone.
void kyv::UnselectAll(PlotFormRec& form) {
  form.Shown.FirstSelected = -1;
  if (MultiplePlotRec* plot = ShownPlotRec(form)) {
    for (const auto& t : plot->PlotTextList) t->Selected = false;
    for (const auto& o : plot->PlotObjectList) o->Selected = false;
  }
  form.Shown.FirstSelectedText = -1;
  form.PointerHit = 0;
  form.Moveit = form.Resizeit = form.MoveText = form.MoveObject = false;
  form.AlignButtonEnabled = false;
  form.Shown.SelectedTextNo = -1;
}

void kyv::SelectAllText(PlotFormRec& form) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  for (const auto& t : plot->PlotTextList) t->Selected = true;
  SetFirstSelectedText(form);
  // FirstSelectedText is set only when at least two texts are selected, so a plot with a single
  // text does not set PointerHit here.
  if (form.Shown.FirstSelectedText >= 0) form.PointerHit = 1;
}

kyv::PlotClipItems kyv::CuttoClip(PlotFormRec& form) {
  PlotClipItems items;
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return items;
  // The items themselves move to the caller, which then owns them; CopySelectedItems hands out
  // duplicates instead.
  TakeSelected(plot->PlotTextList, items.Texts);
  TakeSelected(plot->PlotObjectList, items.Objects);
  if (!items.Texts.empty() || !items.Objects.empty())
    MarkChanged(StatusReason::PlotsEdited);
  // Removing objects shifts the later ones down, so the old index could name a different object,
  // and UnselectAll does not reset it.
  form.SelectedObjectNo = -1;
  UnselectAll(form);
  return items;
}

kyv::PlotClipItems kyv::CopySelectedItems(PlotFormRec& form) {
  PlotClipItems items;
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return items;
  for (const auto& t : plot->PlotTextList) {
    if (t->Selected) items.Texts.push_back(std::make_unique<PlotTextRec>(*t));
  }
  for (const auto& o : plot->PlotObjectList) {
    if (o->Selected)
      items.Objects.push_back(std::make_unique<PlotObjectRec>(*o));
  }
  // PasteText and PasteObject compare this with the tab they paste into, to decide whether to
  // offset the copies.
  form.LastCopyTextObjectWindow = form.CurrentPlot;
  return items;
}

void kyv::PasteText(PlotFormRec& form,
                    std::vector<std::unique_ptr<PlotTextRec>> texts) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot != nullptr && !texts.empty()) {
    // On the tab copied from, unshifted copies would cover their originals exactly.
    const bool same = form.LastCopyTextObjectWindow == form.CurrentPlot;
    for (auto& t : texts) {
      if (same) {
        const Rect32 r = SmallRectToRect(t->theRect);
        SetSmallRect(t->theRect, r.Left + kPasteOffset, r.Top + kPasteOffset,
                     r.Right + kPasteOffset, r.Bottom + kPasteOffset);
      }
    }
    AppendAll(plot->PlotTextList, texts);
    MarkChanged(StatusReason::PlotsEdited);
  }
  // Copies made from selected items still carry the Selected flag, so this runs after they have
  // joined the list.
  UnselectAll(form);
}

void kyv::PasteObject(PlotFormRec& form,
                      std::vector<std::unique_ptr<PlotObjectRec>> objects) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot != nullptr && !objects.empty()) {
    const bool same = form.LastCopyTextObjectWindow == form.CurrentPlot;
    for (auto& o : objects) {
      o->IsZoomPlotObj = false;
      // The object may come from another tab, so it is assigned to the one receiving it.
      o->WindowNo = form.CurrentPlot;
      Rect32 r = SmallRectToRect(o->theRect);
      if (same) {
        r.Left += kPasteOffset;
        r.Top += kPasteOffset;
        r.Right += kPasteOffset;
        r.Bottom += kPasteOffset;
        o->theRect = RectToSmallRect(r);
      }
      // The stored picture size is taken from the rectangle, so the two agree after the paste.
      if (!o->aMeta.empty()) {
        o->aMetaWidth = r.Right - r.Left;
        o->aMetaHeight = r.Bottom - r.Top;
      }
      if (o->ObjectType != PlotObjecttype::PPolyLine) continue;
      // Brought to the full length first, so the indices up to NPts used below exist even if the
      // data came with fewer points.
      o->Pts.resize(static_cast<std::size_t>(kPolyLinePoints));
      for (std::size_t k = 0; k < static_cast<std::size_t>(
                                      std::clamp(o->NPts, 0, kPolyLinePoints));
           ++k) {
        o->Pts[k].X = AddHeld(o->Pts[k].X, kPolyLinePasteOffset);
        o->Pts[k].Y = AddHeld(o->Pts[k].Y, kPolyLinePasteOffset);
      }
      // The bounds are derived from the shifted points and replace the rectangle moved above.
      CalcPolyLineBounds(PointsOf(*o), o->theRect);
    }
    AppendAll(plot->PlotObjectList, objects);
    MarkChanged(StatusReason::PlotsEdited);
  }
  UnselectAll(form);
}

void kyv::PastePicture(PlotFormRec& form, std::span<const std::uint8_t> bytes,
                       std::int32_t width, std::int32_t height,
                       std::int32_t client_width, std::int32_t client_height,
                       bool keep_size) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot != nullptr && !bytes.empty() && width > 0 && height > 0) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = PlotObjecttype::PMeta;
    o->WindowNo = form.CurrentPlot;
    o->AspectRatio = 1.0L;
    o->aMeta.assign(bytes.begin(), bytes.end());
    // An unknown client size counts as ratio 0 and so never causes shrinking.
    const Real rw =
        client_width > 0 ? static_cast<Real>(width) / client_width : 0.0L;
    const Real rh =
        client_height > 0 ? static_cast<Real>(height) / client_height : 0.0L;
    // The larger ratio rules, so both sides fit and the proportions stay. A 2000 by 500 picture in
    // a 1000 by 800 client has ratios 2 and 0.625 and becomes 1000 by 250.
    const Real r = std::max(rw, rh);
    if (r > 1.0L && !keep_size) {
      width = static_cast<std::int32_t>(std::lround(width / r));
      height = static_cast<std::int32_t>(std::lround(height / r));
    }
    o->aMetaWidth = width;
    o->aMetaHeight = height;
    // The corner is added to the far edges as well, so the rectangle keeps exactly the size in
    // aMetaWidth and aMetaHeight.
    SetSmallRect(o->theRect, kPictureCorner, kPictureCorner,
                 width + kPictureCorner, height + kPictureCorner);
    o->Selected = true;
    plot->PlotObjectList.push_back(std::move(o));
    MarkChanged(StatusReason::PlotsEdited);
  }
  UnselectAll(form);
}
