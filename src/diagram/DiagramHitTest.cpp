// DiagramHitTest.cpp - hit tests and the selection of a Diagram window.
#include "diagram/DiagramHitTest.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitIndex.h"
#include "diagram/DiagramPaint.h"

namespace kyv {

namespace {

// Finds the drawing object or hot area under a point and keeps the selection flags and the
// DiagramSelection record in step. Both OnObject versions run BeginTest, then TestOne from the
// last list entry towards the first until one hits, then FinishTest. The indexed version takes its
// candidates from ObjectHitIndex and afterwards makes the writes that skipped polyline tests would
// have made. Hit testing is not read-only: a polyline's test stores its bounds and point in the
// object, and a hit may clear the old selection through UnselectAll. The functions at the end
// recount the Selected flags and repair the pointers kept beside them.
constexpr std::int32_t kHandleBefore = 3;  // the square x-3 .. x+2 [px]
constexpr std::int32_t kHandleAfter = 3;
constexpr std::int32_t kNarrowBox = 6;
constexpr std::int32_t kWiden = 3;
// Polylines are tested against their bounds grown by this much first, so it also limits how far
// outside the bounds a vertex can be picked.
constexpr std::int32_t kPolyBoxMargin = 2;
// Left and top get this value, right and bottom its negative; both fit 16 bits, and the inverted
// rectangle holds no point even after the margin is added.
constexpr std::int32_t kNoPointsLow = 32766;

// Left and top belong to the rectangle, right and bottom do not: 0 to 10 holds 9 but not 10. An
// inverted rectangle holds nothing, so callers with unordered corners use Normalised first.
bool DiagramHitTestHolds(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// A handle at x = 50 takes the pixels 47 to 52, because the right edge 53 is excluded.
bool InHandle(Point32 centre, Point32 p) {
  return DiagramHitTestHolds(
      {centre.X - kHandleBefore, centre.Y - kHandleBefore,
       centre.X + kHandleAfter, centre.Y + kHandleAfter},
      p);
}

Rect32 Normalised(Rect32 r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// The box a line's body is tested in: narrow ones widened either side,
// flat ones above and below.
Rect32 LineBox(Point32 a, Point32 b) {
  Rect32 r = Normalised({a.X, a.Y, b.X, b.Y});
  // Without this a vertical line would have an empty box and could not be hit. A line from (10,5)
  // to (12,5) is both narrow and flat, and its box becomes 7 to 15 by 2 to 8.
  if (r.Right - r.Left < kNarrowBox) {
    r.Left -= kWiden;
    r.Right += kWiden;
  }
  if (r.Top == r.Bottom) {
    r.Top -= kWiden;
    r.Bottom += kWiden;
  }
  return r;
}

// Non-zero winding: inside when the outline turns round the point.
bool InsideWinding(std::span<const Point32> poly, Point32 p) {
  int winding = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point32 a = poly[i];
    const Point32 b = poly[(i + 1) % n];
    // The sign tells on which side of the edge the point lies. The factors are widened before
    // multiplying so that large coordinates do not overflow 32 bits.
    const long long cross =
        static_cast<long long>(b.X - a.X) * (p.Y - a.Y) -
        static_cast<long long>(p.X - a.X) * (b.Y - a.Y);
    // Each edge owns its upper end row but not its lower one, so a corner exactly on the point's
    // row is not counted twice. For the square (0,0), (10,0), (10,10), (0,10) and the point (5,5),
    // the right edge gives cross 50 and adds 1, the left edge adds nothing, and the winding is 1.
    if (a.Y <= p.Y) {
      if (b.Y > p.Y && cross > 0) ++winding;
    } else if (b.Y <= p.Y && cross < 0) {
      --winding;
    }
  }
  // Corners listed the other way round give -1, which counts as inside just the same.
  return winding != 0;
}

// Whether `p` lies inside the ellipse of radii (rx, ry) about (cx, cy).
bool InEllipse(long double cx, long double cy, long double rx, long double ry,
               Point32 p) {
  // A flat ellipse holds no point, and the divisions below need radii above zero.
  if (rx <= 0 || ry <= 0) return false;
  const long double dx = (p.X - cx) / rx;
  const long double dy = (p.Y - cy) / ry;
  return dx * dx + dy * dy <= 1.0L;
}

bool InRoundRect(const Rect32& r, std::int32_t curvature, Point32 p) {
  if (!DiagramHitTestHolds(r, p)) return false;
  if (curvature <= 0) return true;
  // Curvature is the full width of the corner ellipse, so its radius is half of that, limited to
  // half the side so that opposite corners cannot overlap.
  const long double rx =
      std::min<long double>(curvature / 2.0L, (r.Right - r.Left) / 2.0L);
  const long double ry =
      std::min<long double>(curvature / 2.0L, (r.Bottom - r.Top) / 2.0L);
  // Moves the point to the nearest place in the rectangle shrunk by the radii. If one coordinate
  // stays unchanged, the point is beside a straight edge or in the middle; otherwise the result is
  // the centre of the nearest corner's ellipse. With radii 10 at a corner (0,0), the point (2,2)
  // gives 0.64 + 0.64 and is outside, while (3,3) gives 0.49 + 0.49 and is inside.
  const long double cx = p.X < r.Left + rx    ? r.Left + rx
                         : p.X > r.Right - rx ? r.Right - rx
                                              : p.X;
  const long double cy = p.Y < r.Top + ry      ? r.Top + ry
                         : p.Y > r.Bottom - ry ? r.Bottom - ry
                                               : p.Y;
  if (cx == p.X || cy == p.Y) return true;
  return InEllipse(cx, cy, rx, ry, p);
}

// Decides which types take part at all; TestOne and the default branch of TestShape rely on no
// other type reaching them.
bool IsTested(PlotObjecttype t) {
  switch (t) {
    case PlotObjecttype::PLine:
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle:
    case PlotObjecttype::PMeta:
    case PlotObjecttype::PRTF:
    case PlotObjecttype::PPolyLine: return true;
    default: return false;
  }
}

// How a hit treats the existing selection when clearing is asked for: Handle clears it in every
// case, Others clears it unless the object was already selected or Shift is down, None leaves it
// alone.
enum class DiagramHitTestClear : std::uint8_t { None, Others, Handle };

// The default value is a miss, which is what the tests return as {}; id and clear mean something
// only when hit is true.
struct Hit {
  bool hit = false;
  TObjectID id = TObjectID::Line;
  DiagramHitTestClear clear = DiagramHitTestClear::None;
};

Hit TestLine(DiagramSelection& sel, const DiagramObjectRec& o, Point32 p) {
  // The rectangle stays unordered here: left/top is the line's first end and right/bottom its
  // second, which keeps Corner1 and Corner2 apart whichever way the line runs.
  const Rect32 s = SmallRectToRect(o.theRect);
  // The ends come before the body, so a point near an end picks that end and not the whole line.
  if (InHandle({s.Left, s.Top}, p))
    return {true, TObjectID::Corner1, DiagramHitTestClear::Handle};
  if (InHandle({s.Right, s.Bottom}, p))
    return {true, TObjectID::Corner2, DiagramHitTestClear::Handle};
  if (!DiagramHitTestHolds(LineBox({s.Left, s.Top}, {s.Right, s.Bottom}), p))
    return {};
  // Steep lines are judged by horizontal distance and leave before the slope division below, which
  // needs a width other than zero.
  if (std::abs(s.Right - s.Left) < kObjectNearVertical) {
    if (std::abs(p.X - s.Left) <= kObjectVerticalReach)
      return {true, TObjectID::Line, DiagramHitTestClear::Others};
    // The point is in the line's box but too far from the line: a warning sounds, and the miss
    // lets the walk go on to the objects behind.
    sel.Sounded = true;
    PlaySoundNo(G().FormatInfo.Sounds[kSoundWarning - 1]);
    return {};
  }
  // The line's height at the point's column: from (0,0) to (100,50), the column 40 gives y = 20,
  // and the reach is measured vertically from there.
  const std::int32_t y =
      s.Top + (p.X - s.Left) * (s.Bottom - s.Top) / (s.Right - s.Left);
  if (std::abs(y - p.Y) <= kObjectLineReach)
    return {true, TObjectID::Line, DiagramHitTestClear::Others};
  return {};
}

Hit TestShape(const DiagramObjectRec& o, Point32 p) {
  const Rect32 stored = SmallRectToRect(o.theRect);
  // Rich text is tested upright whatever its Angle holds.
  const bool turned = o.ObjectType != PlotObjecttype::PRTF && o.Angle != 0;
  if (!turned) {
    // Nothing lies beyond the handles round the rectangle.
    const Rect32 n = Normalised(stored);
    // A cheap rejection for upright shapes; the margins must cover the handles, or a handle's
    // outer pixels would be lost.
    if (!DiagramHitTestHolds({n.Left - kHandleBefore, n.Top - kHandleBefore,
                              n.Right + kHandleAfter, n.Bottom + kHandleAfter},
                             p))
      return {};
  }
  Rect32 r = Normalised(stored);
  // The bodies of upright boxes and circles are tested with left and top no smaller than 0; the
  // handles use the stored corners.
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  const bool rich = o.ObjectType == PlotObjecttype::PRTF;
  if (rich || o.Angle == 0) {
    const std::int32_t mx = (stored.Left + stored.Right) / 2;
    const std::int32_t my = (stored.Top + stored.Bottom) / 2;
    // The order must follow the identifiers from Box1 on, because the position is added to Box1:
    // top left, top middle, top right, right middle and so on round the shape. Position 2, the top
    // right corner, becomes the identifier two after Box1.
    const std::array<Point32, 8> handles{
        Point32{stored.Left, stored.Top},     Point32{mx, stored.Top},
        Point32{stored.Right, stored.Top},    Point32{stored.Right, my},
        Point32{stored.Right, stored.Bottom}, Point32{mx, stored.Bottom},
        Point32{stored.Left, stored.Bottom},  Point32{stored.Left, my}};
    // When a small shape's handles overlap, the first in this order wins.
    for (std::size_t i = 0; i < handles.size(); ++i)
      if (InHandle(handles[i], p))
        return {true,
                static_cast<TObjectID>(static_cast<int>(TObjectID::Box1) +
                                       static_cast<int>(i)),
                DiagramHitTestClear::Handle};
  }
  // A turned shape has no handles here, and its hit is reported as Box for circles and pictures
  // too.
  if (!rich && o.Angle != 0) {
    std::array<Point32, 4> corners;
    for (int i = 0; i < 4; ++i)
      corners[i] = {o.RotatedRect[i].X, o.RotatedRect[i].Y};
    if (InsideWinding(corners, p))
      return {true, TObjectID::Box, DiagramHitTestClear::Others};
    return {};
  }
  switch (o.ObjectType) {
    case PlotObjecttype::PBox:
      if (InRoundRect(r, o.Curvature, p))
        return {true, TObjectID::Box, DiagramHitTestClear::Others};
      return {};
    case PlotObjecttype::PCircle:
      if (DiagramHitTestHolds(r, p) &&
          InEllipse((r.Left + r.Right) / 2.0L, (r.Top + r.Bottom) / 2.0L,
                    (r.Right - r.Left) / 2.0L, (r.Bottom - r.Top) / 2.0L, p))
        return {true, TObjectID::Circle, DiagramHitTestClear::Others};
      return {};
    case PlotObjecttype::PMeta:
      if (DiagramHitTestHolds(stored, p))
        return {true, TObjectID::Meta, DiagramHitTestClear::Others};
      return {};
    // Rich text is the one type left, since lines and polylines have their own tests.
    default:
      if (DiagramHitTestHolds(stored, p))
        return {true, TObjectID::RTF, DiagramHitTestClear::Others};
      return {};
  }
}

bool SegmentHit(Point32 a, Point32 b, Point32 p) {
  if (!DiagramHitTestHolds(LineBox(a, b), p)) return false;
  if (std::abs(b.X - a.X) < kObjectNearVertical)
    return std::abs(p.X - std::min(a.X, b.X)) <= kObjectVerticalReach;
  // Ordering the ends by height lets one formula serve both slopes. From (100,0) to (0,50) the
  // upper end is at x = 100, so the column 60 is 40 away and gives y = 40 * 50 / 100 = 20.
  const Point32 top = a.Y <= b.Y ? a : b;
  const Point32 bottom = a.Y <= b.Y ? b : a;
  const std::int32_t width = std::abs(b.X - a.X);
  const std::int32_t y =
      top.Y + std::abs(p.X - top.X) * (bottom.Y - top.Y) / width;
  return std::abs(y - p.Y) <= kObjectLineReach;
}

Hit TestPolyLine(DiagramObjectRec& o, Point32 p) {
  // The count never exceeds the points really held, and a negative NPts counts as zero.
  const std::size_t n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(0, o.NPts)));
  if (n == 0) {
    o.theRect = {static_cast<std::int16_t>(kNoPointsLow),
                 static_cast<std::int16_t>(kNoPointsLow),
                 static_cast<std::int16_t>(-kNoPointsLow),
                 static_cast<std::int16_t>(-kNoPointsLow)};
  } else {
    Rect32 b{o.Pts[0].X, o.Pts[0].Y, o.Pts[0].X, o.Pts[0].Y};
    for (std::size_t i = 1; i < n; ++i) {
      b.Left = std::min(b.Left, o.Pts[i].X);
      b.Top = std::min(b.Top, o.Pts[i].Y);
      b.Right = std::max(b.Right, o.Pts[i].X);
      b.Bottom = std::max(b.Bottom, o.Pts[i].Y);
    }
    // The bounds are stored before anything is decided, so a miss changes the object as well; the
    // indexed OnObject has to reproduce this write.
    o.theRect = RectToSmallRect(b);
  }
  // No point; 0 will stand for the polyline as a whole and 1 upwards for its vertices.
  o.SelectedPt = -1;
  const Rect32 r = SmallRectToRect(o.theRect);
  if (!DiagramHitTestHolds(
          {r.Left - kPolyBoxMargin, r.Top - kPolyBoxMargin,
           r.Right + kPolyBoxMargin, r.Bottom + kPolyBoxMargin},
          p))
    return {};
  std::vector<Point32> pts;
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pts.push_back({o.Pts[i].X, o.Pts[i].Y});
  Hit hit;
  // Vertices come before segments, and where two lie close together the one earlier in the list is
  // taken.
  for (std::size_t i = 0; i < pts.size() && !hit.hit; ++i) {
    if (!InHandle(pts[i], p)) continue;
    o.SelectedPt = static_cast<std::int32_t>(i + 1);
    o.Selected = true;
    hit = {true, TObjectID::PolyLinePt, DiagramHitTestClear::Handle};
  }
  // With SingleArrow set, the segments between neighbouring points are tested one by one, without
  // one from the last point back to the first; otherwise PtInPolyLine decides.
  if (!hit.hit && o.SingleArrow) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (!SegmentHit(pts[i], pts[i + 1], p)) continue;
      o.SelectedPt = 0;
      o.Selected = true;
      hit = {true, TObjectID::PolyLinePt, DiagramHitTestClear::Others};
      break;
    }
  } else if (!hit.hit && PtInPolyLine(p, o.theRect, pts)) {
    o.SelectedPt = 0;
    o.Selected = true;
    hit = {true, TObjectID::PolyLinePt, DiagramHitTestClear::None};
  }
  // Vertices of a grouped polyline are not edited one by one.
  if (o.InGroup) o.SelectedPt = 0;
  return hit;
}

}  // namespace

namespace {

// The walk's state before the first object.
void BeginTest(DiagramSelection& sel) {
  // -1 is also the answer when nothing is hit. SelectedObjectPtr keeps its old value until
  // FinishTest replaces it.
  sel.SelectedObjectNo = -1;
  sel.Sounded = false;
  sel.ClearFocus = false;
}

// Object `k` tested as the walk tests it; a hit becomes the selection's.
bool TestOne(DiagramSelection& sel, std::size_t k, DiagramObjectRec& o,
             Point32 p, bool do_clear, HitKeys keys) {
  // Read before the test, because TestPolyLine sets Selected on a hit and the object would then
  // seem to have been selected already.
  const bool was_selected = o.Selected;
  Hit hit;
  if (o.ObjectType == PlotObjecttype::PLine)
    hit = TestLine(sel, o, p);
  else if (o.ObjectType == PlotObjecttype::PPolyLine)
    hit = TestPolyLine(o, p);
  else
    hit = TestShape(o, p);
  if (!hit.hit) return false;
  // Clicking the body of one of several selected objects keeps them all selected, while taking
  // hold of a handle narrows the selection down.
  if (do_clear && (hit.clear == DiagramHitTestClear::Handle ||
                   (hit.clear == DiagramHitTestClear::Others && !was_selected &&
                    !keys.shift))) {
    // Keep what the polyline test just set on the object itself.
    const bool selected = o.Selected;
    const std::int32_t point = o.SelectedPt;
    UnselectAll(sel);
    if (o.ObjectType == PlotObjecttype::PPolyLine) {
      o.Selected = selected;
      o.SelectedPt = point;
    }
  }
  sel.SelectedObjectNo = static_cast<std::int32_t>(k);
  sel.ObjectID = hit.id;
  return true;
}

// Ends a test for both OnObject versions. Outside run mode a hit on a group member becomes a hit
// on its group, so the returned position is the group's, while ObjectID still names the part of
// the member that was hit. The result is a 0-based list position or -1.
std::int32_t FinishTest(DiagramSelection& sel, DiagramObjectRec* found,
                        bool run_mode) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  sel.SelectedObjectPtr = found;
  if (found) {
    sel.ClearFocus = true;
    if (!run_mode && found->InGroup) {
      sel.SelectedObjectPtr = found->InGroup;
      for (std::size_t k = 0; k < objects.size(); ++k)
        if (objects[k].get() == found->InGroup)
          sel.SelectedObjectNo = static_cast<std::int32_t>(k);
    }
  }
  return sel.SelectedObjectNo;
}

// List entries may be null, and objects of other windows share the same list, so both are ruled
// out before an object is looked at further.
bool Tested(const DiagramObjectRec* o, std::int32_t window_no) {
  return o && o->WindowNo == window_no && IsTested(o->ObjectType);
}

// A polyline's bounds as its test stores them.
SmallRect DiagramHitTestPolyLineBounds(const DiagramObjectRec& o) {
  // Must give the same rectangle as TestPolyLine, including the inverted one for no points,
  // because the indexed OnObject writes this result into theRect in place of a test.
  const std::size_t n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(0, o.NPts)));
  if (n == 0)
    return {static_cast<std::int16_t>(kNoPointsLow),
            static_cast<std::int16_t>(kNoPointsLow),
            static_cast<std::int16_t>(-kNoPointsLow),
            static_cast<std::int16_t>(-kNoPointsLow)};
  Rect32 b{o.Pts[0].X, o.Pts[0].Y, o.Pts[0].X, o.Pts[0].Y};
  for (std::size_t i = 1; i < n; ++i) {
    b.Left = std::min(b.Left, o.Pts[i].X);
    b.Top = std::min(b.Top, o.Pts[i].Y);
    b.Right = std::max(b.Right, o.Pts[i].X);
    b.Bottom = std::max(b.Bottom, o.Pts[i].Y);
  }
  return RectToSmallRect(b);
}

Rect32 Grown(Rect32 r, std::int32_t by) {
  return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

// Every point an object's test can hit lies in this closed rectangle;
// false when none can.
bool Reach(const DiagramObjectRec& o, Rect32& out) {
  // One pixel to spare on each side: a rectangle too large costs an extra test, one too small
  // would lose hits.
  constexpr std::int32_t kSlack = 1;
  switch (o.ObjectType) {
    case PlotObjecttype::PLine:
      // A line spanning 10 to 20 reaches from 6 to 24, which covers both the end handles and the
      // widened box. The warning sound for a near miss is also given only inside that box.
      out = Grown(Normalised(SmallRectToRect(o.theRect)),
                  std::max(kWiden, kHandleBefore) + kSlack);
      return true;
    case PlotObjecttype::PPolyLine: {
      if (std::min<std::size_t>(o.Pts.size(),
                                static_cast<std::size_t>(std::max(0, o.NPts))) == 0)
        return false;
      // The margin alone is enough, although handles are larger, because TestPolyLine rejects
      // points beyond it before it looks at the vertices.
      out = Grown(SmallRectToRect(DiagramHitTestPolyLineBounds(o)),
                  kPolyBoxMargin + kSlack);
      return true;
    }
    default:
      break;
  }
  // A turned shape is hit only inside its four corners, so their bounds are enough without room
  // for handles.
  if (o.ObjectType != PlotObjecttype::PRTF && o.Angle != 0) {
    Rect32 b{o.RotatedRect[0].X, o.RotatedRect[0].Y, o.RotatedRect[0].X,
             o.RotatedRect[0].Y};
    for (int i = 1; i < 4; ++i) {
      b.Left = std::min(b.Left, o.RotatedRect[i].X);
      b.Top = std::min(b.Top, o.RotatedRect[i].Y);
      b.Right = std::max(b.Right, o.RotatedRect[i].X);
      b.Bottom = std::max(b.Bottom, o.RotatedRect[i].Y);
    }
    out = Grown(b, kSlack);
    return true;
  }
  out = Grown(Normalised(SmallRectToRect(o.theRect)),
              std::max(kHandleBefore, kHandleAfter) + kSlack);
  return true;
}

// These limits bound the index: cells are at least 32 pixels wide, the grid has at most 256 cells
// a side, and an object covering more than 256 cells goes to the wide list and is not copied into
// each of them.
constexpr std::int64_t kMinCell = 32;       // [px]
constexpr std::int64_t kMaxCellsPerSide = 256;
constexpr std::int64_t kMaxCellsPerObject = 256;

}  // namespace

std::int32_t OnObject(DiagramSelection& sel, Point32 p, bool do_clear,
                      HitKeys keys, bool run_mode) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  BeginTest(sel);
  DiagramObjectRec* found = nullptr;
  // Later entries are tested first and the first hit ends the walk, so objects before it in the
  // list are left untouched.
  for (std::size_t k = objects.size(); k-- > 0;) {
    DiagramObjectRec* o = objects[k].get();
    if (!Tested(o, sel.window_no)) continue;
    if (TestOne(sel, k, *o, p, do_clear, keys)) {
      found = o;
      break;
    }
  }
  return FinishTest(sel, found, run_mode);
}

// Notices a moved or resized list and another window, but not a change made inside the list, such
// as a reordering or a moved object; for those the caller has to call Invalidate.
bool ObjectHitIndex::Current(std::int32_t window_no) const {
  const auto& objects = DiagramFormState().ObjectList.Objects;
  return valid_ && window_no_ == window_no &&
         list_data_ == static_cast<const void*>(objects.data()) &&
         list_size_ == objects.size();
}

void ObjectHitIndex::Build(std::int32_t window_no) {
  const auto& objects = DiagramFormState().ObjectList.Objects;
  valid_ = true;
  window_no_ = window_no;
  list_data_ = objects.data();
  list_size_ = objects.size();
  cells_.clear();
  wide_.clear();
  poly_bounds_.assign(objects.size(), SmallRect{});
  dirty_.clear();
  in_dirty_.assign(objects.size(), 0);
  // Zero columns mark an empty grid for Bucket, which matters when the function returns early with
  // nothing placed.
  columns_ = rows_ = 0;
  struct Placed {
    std::uint32_t index;
    Rect32 reach;
  };
  std::vector<Placed> placed;
  placed.reserve(objects.size());
  std::int64_t left = 0, top = 0, right = -1, bottom = -1;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const DiagramObjectRec* o = objects[k].get();
    if (!Tested(o, window_no)) continue;
    const auto index = static_cast<std::uint32_t>(k);
    // Marked before Reach is asked, so that polylines without points are included. What a polyline
    // holds at this moment is unknown, so each one starts as needing its writes.
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      poly_bounds_[k] = DiagramHitTestPolyLineBounds(*o);
      MarkDirty(index);
    }
    Rect32 r;
    if (!Reach(*o, r)) continue;
    if (placed.empty()) {
      left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;
    } else {
      left = std::min<std::int64_t>(left, r.Left);
      top = std::min<std::int64_t>(top, r.Top);
      right = std::max<std::int64_t>(right, r.Right);
      bottom = std::max<std::int64_t>(bottom, r.Bottom);
    }
    placed.push_back({index, r});
  }
  if (placed.empty()) return;
  // Both ends of a reach count, hence the 1. A span of 10000 pixels gives cells of 40 and a span
  // of 3000 would give 12, which is raised to 32.
  const std::int64_t span = std::max(right - left + 1, bottom - top + 1);
  const std::int64_t cell =
      std::max(kMinCell, (span + kMaxCellsPerSide - 1) / kMaxCellsPerSide);
  cell_ = static_cast<std::int32_t>(cell);
  origin_ = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
  columns_ = static_cast<std::int32_t>((right - left) / cell + 1);
  rows_ = static_cast<std::int32_t>((bottom - top) / cell + 1);
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
  for (const Placed& e : placed) {
    // No reach starts before left or top, so the offsets are never negative and the division gives
    // the right cell.
    const std::int64_t c0 = (e.reach.Left - left) / cell;
    const std::int64_t c1 = (e.reach.Right - left) / cell;
    const std::int64_t r0 = (e.reach.Top - top) / cell;
    const std::int64_t r1 = (e.reach.Bottom - top) / cell;
    // An object of 17 by 16 cells makes 272 and goes to the wide list, while one of 16 by 16 still
    // goes into the cells. Each object is in one kind of list, never in both.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerObject) {
      wide_.push_back(e.index);
      continue;
    }
    // Objects are placed in list order, so every cell's positions ascend, which the merge in
    // OnObject depends on.
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c)
        cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(e.index);
  }
}

const std::vector<std::uint32_t>* ObjectHitIndex::Bucket(Point32 p) const {
  // A null result means no object in the cells can be hit; the wide list still has to be tested.
  if (columns_ == 0) return nullptr;
  const std::int64_t dx = static_cast<std::int64_t>(p.X) - origin_.X;
  const std::int64_t dy = static_cast<std::int64_t>(p.Y) - origin_.Y;
  // Checked before dividing, since division rounds towards zero and an offset of -5 would land in
  // the first cell.
  if (dx < 0 || dy < 0) return nullptr;
  const std::int64_t c = dx / cell_;
  const std::int64_t r = dy / cell_;
  if (c >= columns_ || r >= rows_) return nullptr;
  return &cells_[static_cast<std::size_t>(r * columns_ + c)];
}

// Merges the point's bucket with the wide list so that objects are tested in the same order as in
// the full walk, then brings the polylines that were not tested to the state a test would have
// left.
std::int32_t OnObject(DiagramSelection& sel, Point32 p, bool do_clear,
                      HitKeys keys, bool run_mode, ObjectHitIndex& index) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  if (!index.Current(sel.window_no)) index.Build(sel.window_no);
  BeginTest(sel);
  static const std::vector<std::uint32_t> kNone;
  const std::vector<std::uint32_t>* bucket = index.Bucket(p);
  if (!bucket) bucket = &kNone;
  // Both lists ascend: the walk goes front to back by taking the larger.
  auto b = bucket->rbegin();
  auto w = index.wide_.rbegin();
  DiagramObjectRec* found = nullptr;
  std::int64_t found_at = -1;
  while (b != bucket->rend() || w != index.wide_.rend()) {
    std::uint32_t k;
    if (w == index.wide_.rend() || (b != bucket->rend() && *b > *w))
      k = *b++;
    else
      k = *w++;
    DiagramObjectRec* o = objects[k].get();
    // Current compares just the list's address and length, so the entry is checked again.
    if (!Tested(o, sel.window_no)) continue;
    // Marked before the test, because a hit leaves a point number that a later test elsewhere must
    // reset.
    if (o->ObjectType == PlotObjecttype::PPolyLine) index.MarkDirty(k);
    if (TestOne(sel, k, *o, p, do_clear, keys)) {
      found = o;
      found_at = k;
      break;
    }
  }
  // The walk tests every polyline in front of the hit, and each test
  // stores the polyline's bounds and clears its point (a grouped one's
  // to 0 once the point lies near its bounds). Only polylines that may
  // hold something else need the writes.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < index.dirty_.size(); ++i) {
    const std::uint32_t k = index.dirty_[i];
    DiagramObjectRec* o = objects[k].get();
    // The full walk would have stopped at the hit, so the hit itself and the polylines before it
    // in the list are not written to and stay marked for a later test. With no hit, found_at is -1
    // and every marked polyline is written.
    if (static_cast<std::int64_t>(k) <= found_at || !o) {
      index.dirty_[kept++] = k;
      continue;
    }
    o->theRect = index.poly_bounds_[k];
    const Rect32 r = SmallRectToRect(o->theRect);
    const bool near = DiagramHitTestHolds(
        {r.Left - kPolyBoxMargin, r.Top - kPolyBoxMargin,
         r.Right + kPolyBoxMargin, r.Bottom + kPolyBoxMargin},
        p);
    // What TestPolyLine leaves after a miss: 0 for a grouped polyline when the point passed its
    // bounds check, -1 otherwise.
    o->SelectedPt = o->InGroup && near ? 0 : -1;
    // A 0 depends on this point and may have to become -1 at the next one, so the polyline stays
    // marked; -1 is the resting state and needs no further write.
    if (o->SelectedPt != -1)
      index.dirty_[kept++] = k;
    else
      index.in_dirty_[k] = 0;
  }
  // Entries kept were moved to the front in place, as kept never runs ahead of i.
  index.dirty_.resize(kept);
  return FinishTest(sel, found, run_mode);
}

std::int32_t InHotArea(const DiagramSelection& sel, Point32 p, HitKeys keys,
                       bool printing) {
  if (printing) return -1;
  const auto& areas = DiagramFormState().HotAreaList;
  // The first matching area in list order wins, unlike drawing objects, where the last does. The
  // answer is 1-based, or -1 for none.
  for (std::size_t k = 0; k < areas.size(); ++k) {
    const HotAreaRec& a = *areas[k];
    if (a.inWindowNo != sel.window_no) continue;
    // Ctrl and Shift held together reach disabled areas too.
    if (!a.Enabled && !(keys.ctrl && keys.shift)) continue;
    if (DiagramHitTestHolds(HotAreaPlace(a), p))
      return static_cast<std::int32_t>(k + 1);
  }
  return -1;
}

void SelectGroup(DiagramSelection&, DiagramObjectRec* group) {
  // An object without a member list is left as it is, its own flag included.
  if (!group || !group->GroupList) return;
  group->Selected = true;
  for (GroupEntry& e : *group->GroupList) {
    // Flags the direct members; a member that is itself a group is flagged without going into its
    // own list.
    if (e.kind != GroupEntry::Kind::Member) continue;
    if (e.Object) e.Object->Selected = true;
    if (e.Item) e.Item->Selected = true;
    if (e.Button) e.Button->Selected = true;
    if (e.CheckBox) e.CheckBox->Selected = true;
    if (e.RadioGroup) e.RadioGroup->Selected = true;
  }
}

void UnselectAll(DiagramSelection& sel) {
  DiagramFormRec& form = DiagramFormState();
  // Drawing objects are cleared in every window, the other kinds just in this one. TestOne
  // therefore has to restore a polyline's flag afterwards.
  for (auto& o : form.ObjectList.Objects)
    if (o) o->Selected = false;
  for (auto& t : form.TextList)
    if (t->WindowNo == sel.window_no) t->Selected = false;
  for (auto& b : form.ButtonList)
    if (b->WindowNo == sel.window_no) b->Selected = false;
  for (auto& c : form.CheckButtonList)
    if (c->WindowNo == sel.window_no) c->Selected = false;
  for (auto& g : form.RadioGroupList)
    if (g->WindowNo == sel.window_no) g->Selected = false;
  // The record of what was selected first goes with the flags; SelectedObjectNo, SelectedObjectPtr
  // and SelectedText are not touched here.
  sel.FirstSelectedText = nullptr;
  sel.ETextPtr = nullptr;
  sel.IsDblClick = false;
  sel.Moveit = false;
  sel.FirstSelected = -1;
  sel.FirstSelectedType = PSelectType::pNone;
}

template <class List>
static std::int32_t CountSelected(const List& list, std::int32_t window_no) {
  return static_cast<std::int32_t>(
      std::count_if(list.begin(), list.end(), [&](const auto& item) {
        return item->Selected && item->WindowNo == window_no;
      }));
}

std::int32_t NTextSelected(DiagramSelection& sel) {
  DiagramTextRec* only = nullptr;
  std::int32_t n = 0;
  for (auto& t : DiagramFormState().TextList) {
    if (!t->Selected || t->WindowNo != sel.window_no) continue;
    ++n;
    only = t.get();
  }
  // With none or several selected, SelectedText keeps its earlier value, so callers should go by
  // the count.
  if (n == 1) sel.SelectedText = only;
  return n;
}

std::int32_t NObjectItemsSelected(DiagramSelection& sel) {
  DiagramObjectRec* last = nullptr;
  std::int32_t n = 0;
  for (auto& o : DiagramFormState().ObjectList.Objects) {
    if (!o || !o->Selected || o->WindowNo != sel.window_no) continue;
    ++n;
    last = o.get();
  }
  // The flag is read through the pointer, so it must be null or point to an object that still
  // exists.
  if (sel.SelectedObjectPtr && !sel.SelectedObjectPtr->Selected)
    sel.SelectedObjectPtr = last;
  // Afterwards the pointer is null for no selection and the single object for one; with several, a
  // pointer to a selected object is kept, and otherwise the last in the list is taken.
  if (n == 1) sel.SelectedObjectPtr = last;
  if (n == 0) sel.SelectedObjectPtr = nullptr;
  if (n > 0 && !sel.SelectedObjectPtr) sel.SelectedObjectPtr = last;
  return n;
}

std::int32_t NButtonsSelected(const DiagramSelection& sel) {
  return CountSelected(DiagramFormState().ButtonList, sel.window_no);
}

std::int32_t NCheckBoxesSelected(const DiagramSelection& sel) {
  return CountSelected(DiagramFormState().CheckButtonList, sel.window_no);
}

std::int32_t NRadioGroupsSelected(const DiagramSelection& sel) {
  return CountSelected(DiagramFormState().RadioGroupList, sel.window_no);
}

void SetFirstSelectedText(DiagramSelection& sel) {
  auto& texts = DiagramFormState().TextList;
  const bool any = CountSelected(texts, sel.window_no) > 0;
  // FirstSelected is shared by all kinds of items, so it is reset only while it refers to a text.
  const auto drop = [&sel] {
    sel.FirstSelectedText = nullptr;
    if (sel.FirstSelectedType == PSelectType::PText) sel.FirstSelected = -1;
  };
  if (!any) drop();
  if (sel.FirstSelectedText && !sel.FirstSelectedText->Selected) drop();
  // A text that is still selected keeps its place, however many others have been selected since.
  if (sel.FirstSelectedText) return;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (!texts[k]->Selected || texts[k]->WindowNo != sel.window_no) continue;
    sel.FirstSelectedText = texts[k].get();
    sel.FirstSelectedType = PSelectType::PText;
    sel.FirstSelected = static_cast<std::int32_t>(k);
  }
}

}  // namespace kyv
