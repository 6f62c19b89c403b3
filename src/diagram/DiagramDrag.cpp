// DiagramDrag.cpp - dragging and resizing the selection of a Diagram window.
#include "diagram/DiagramDrag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"
#include "platform/CheckedInt.h"

namespace kyv {

namespace {

using DiagramDragKind = PlotObjecttype;

std::int32_t DiagramDragSignOf(std::int64_t v) {
  // Takes 64 bits because SnapLineEnd passes the product of two coordinate differences, which can
  // exceed 32 bits.
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Takes an item's new rectangle into the window's extent. Only the local copy is cut at 0, so an
// item lying partly at negative coordinates keeps its own place while the extent receives no
// negative left or top edge.
void DiagramDragWiden(std::int32_t window_no, const SmallRect& r) {
  Rect32 e = SmallRectToRect(r);
  e.Left = std::max(e.Left, 0);
  e.Top = std::max(e.Top, 0);
  SetMinMaxRect(DiagramWindowOf(window_no), e, /*printing=*/false);
}

// These two kinds hold their shape in Pts besides theRect, so whoever moves the rectangle must see
// to the vertices as well.
bool IsPolyline(const DiagramObjectRec& o) {
  return o.ObjectType == DiagramDragKind::PPolyLine ||
         o.ObjectType == DiagramDragKind::PPolyBox;
}

void MoveVertices(DiagramObjectRec& o, std::int32_t dx, std::int32_t dy,
                  bool selected_only) {
  // NPts may disagree with the stored points: a negative count becomes 0, and one larger than the
  // vector stops at its size.
  const auto n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(o.NPts, 0)), o.Pts.size());
  for (std::size_t i = 0; i < n; ++i) {
    // SelectedPt counts from 1, so 3 names Pts[2]. With selected_only and a SelectedPt of 0
    // nothing moves.
    if (selected_only && static_cast<std::int32_t>(i) + 1 != o.SelectedPt)
      continue;
    o.Pts[i].X += dx;
    o.Pts[i].Y += dy;
  }
}

void RecomputePolylineBounds(DiagramObjectRec& o) {
  const auto n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(o.NPts, 0)), o.Pts.size());
  std::vector<Point32> pts;
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pts.push_back({o.Pts[i].X, o.Pts[i].Y});
  // Without points there is nothing to measure, and theRect stays as the caller left it.
  if (!pts.empty()) CalcPolyLineBounds(pts, o.theRect);
}

// A figure's own objects and texts go with it.
void MoveFigure(DiagramObjectRec& o, std::int32_t dx, std::int32_t dy) {
  if (!o.Figure) return;
  // The parts hold rectangles of their own, not offsets from the figure's, so each takes the same
  // shift.
  for (auto& part : o.Figure->Objects) OffsetSmallRect(part->theRect, dx, dy);
  for (auto& item : o.Figure->Items) OffsetSmallRect(item->theRect, dx, dy);
}

// AspectRatio is height over width. Zero, negative, infinite and NaN ratios are refused here,
// which also keeps the division in DragHandle away from zero.
bool AspectUsable(const DiagramObjectRec& o) {
  return std::isfinite(static_cast<double>(o.AspectRatio)) &&
         o.AspectRatio > 0.0L;
}

// A value that does not round to a 32-bit integer counts as 0.
std::int32_t Rounded(Real x) { return RoundToInt32(x).value_or(0); }

// A resize handle takes the pointer; the edges never meet.
void DragHandle(DiagramObjectRec& o, TObjectID id, Point32 p,
                bool keep_aspect) {
  // The handles run clockwise from Box1 at the top left to Box8 in the middle of the left side. A
  // corner sets two of the four flags, a side handle just one.
  Rect32 r = SmallRectToRect(o.theRect);
  const bool left = id == TObjectID::Box1 || id == TObjectID::Box7 ||
                    id == TObjectID::Box8;
  const bool right = id == TObjectID::Box3 || id == TObjectID::Box4 ||
                     id == TObjectID::Box5;
  const bool top = id == TObjectID::Box1 || id == TObjectID::Box2 ||
                   id == TObjectID::Box3;
  const bool bottom = id == TObjectID::Box5 || id == TObjectID::Box6 ||
                      id == TObjectID::Box7;
  // The dragged edge stops one unit short of the opposite one: with Right at 50 and the pointer at
  // 60, Left becomes 49. The rectangle therefore cannot turn inside out.
  if (left) r.Left = std::min(p.X, r.Right - 1);
  if (right) r.Right = std::max(p.X, r.Left + 1);
  if (top) r.Top = std::min(p.Y, r.Bottom - 1);
  if (bottom) r.Bottom = std::max(p.Y, r.Top + 1);
  if (keep_aspect && AspectUsable(o)) {
    const std::int32_t w = r.Right - r.Left;
    const std::int32_t h = r.Bottom - r.Top;
    // One dimension leads and the other is derived from it. For the upper corners the width leads
    // and the bottom stays: ratio 0.5, width 100 and Bottom 200 give Top 150. For the top and
    // bottom handles the height leads and the right edge follows. For the rest the width leads and
    // the bottom edge follows, replacing the pointer's height at the lower corners.
    switch (id) {
      case TObjectID::Box1:
      case TObjectID::Box3:
        r.Top = r.Bottom - Rounded(o.AspectRatio * w);
        break;
      case TObjectID::Box2:
      case TObjectID::Box6:
        r.Right = r.Left + Rounded(h / o.AspectRatio);
        break;
      default:
        r.Bottom = r.Top + Rounded(o.AspectRatio * w);
        break;
    }
  }
  o.theRect = RectToSmallRect(r);
  // This kind also stores its size apart from theRect, kept at 1 or more, so it must be refreshed
  // after each resize.
  if (o.ObjectType == DiagramDragKind::PMeta) {
    o.aMetaWidth = std::max(r.Right - r.Left, 1);
    o.aMetaHeight = std::max(r.Bottom - r.Top, 1);
  }
}

// The one object the press hit, by the part it hit.
void DragOne(DiagramObjectRec& o, TObjectID id, const DragStep& step) {
  const std::int32_t dx = step.to.X - step.from.X;
  const std::int32_t dy = step.to.Y - step.from.Y;
  switch (id) {
    // Corner1 is the line end at Left and Top, Corner2 the one at Right and Bottom. The ends are
    // stored as they fall, without sorting, because swapping them would change the line's
    // direction.
    case TObjectID::Corner1: {
      const Point32 q = SnapLineEnd({o.theRect.Right, o.theRect.Bottom},
                                    step.to, step.keep_aspect);
      o.theRect = RectToSmallRect(
          {q.X, q.Y, o.theRect.Right, o.theRect.Bottom});
      return;
    }
    case TObjectID::Corner2: {
      const Point32 q = SnapLineEnd({o.theRect.Left, o.theRect.Top}, step.to,
                                    step.keep_aspect);
      o.theRect =
          RectToSmallRect({o.theRect.Left, o.theRect.Top, q.X, q.Y});
      return;
    }
    case TObjectID::Box1:
    case TObjectID::Box2:
    case TObjectID::Box3:
    case TObjectID::Box4:
    case TObjectID::Box5:
    case TObjectID::Box6:
    case TObjectID::Box7:
    case TObjectID::Box8:
      // A handle follows the pointer's absolute position; only the whole move below uses the
      // difference between the steps.
      DragHandle(o, id, step.to, step.keep_aspect);
      return;
    default:
      break;
  }
  OffsetSmallRect(o.theRect, dx, dy);
  // With a vertex selected only that vertex moves, so the shifted rectangle no longer fits and is
  // measured again from the points. Without one, all vertices move along.
  if (IsPolyline(o)) {
    MoveVertices(o, dx, dy, /*selected_only=*/o.SelectedPt > 0);
    RecomputePolylineBounds(o);
  }
  MoveFigure(o, dx, dy);
}

}  // namespace

Point32 SnapLineEnd(Point32 other, Point32 p, bool keep_aspect) {
  if (!keep_aspect) return p;
  const std::int64_t w = static_cast<std::int64_t>(p.X) - other.X;
  const std::int64_t h = static_cast<std::int64_t>(p.Y) - other.Y;
  // From (0, 0) a pointer at (100, 30) gives 60 < 100, so the end lands on (100, 0).
  if (2 * std::llabs(h) < std::llabs(w)) return {p.X, other.Y};
  if (2 * std::llabs(w) < std::llabs(h)) return {other.X, p.Y};
  // On the diagonal X leads and Y takes the same distance, with the sign telling which diagonal:
  // from (0, 0) a pointer at (100, -80) gives (100, -100). The sign is 0 only when both ends
  // coincide, since the tests above catch a single zero difference.
  const auto s = DiagramDragSignOf(w * h);
  return {p.X, static_cast<std::int32_t>(other.Y + s * (p.X - other.X))};
}

void DragSelectedObjects(std::int32_t window_no, const DragStep& step) {
  const std::int32_t dx = step.to.X - step.from.X;
  const std::int32_t dy = step.to.Y - step.from.Y;
  for (auto& o : DiagramFormState().ObjectList.Objects) {
    // Locked objects stay put even when selected, and group objects are passed over here.
    if (!o || o->WindowNo != window_no || !o->Selected || o->Locked ||
        o->ObjectType == DiagramDragKind::PGroup)
      continue;
    OffsetSmallRect(o->theRect, dx, dy);
    if (IsPolyline(*o) && !(o->InGroup == nullptr && o->SelectedPt > 0))
      MoveVertices(*o, dx, dy, /*selected_only=*/false);
    DiagramDragWiden(window_no, o->theRect);
  }
}

void DragObjects(DiagramSelection& sel, const DragStep& step) {
  DiagramFormRec& form = DiagramFormState();
  auto& objects = form.ObjectList.Objects;
  // Locked objects count too, so one movable object selected beside a locked one is moved whole,
  // not resized. The part the press hit matters only when a single object is selected and the
  // first selection is not text.
  const auto selected = std::ranges::count_if(objects, [&](const auto& o) {
    return o && o->WindowNo == sel.window_no && o->Selected;
  });
  if (selected >= 2 || sel.FirstSelectedType == PSelectType::PText) {
    DragSelectedObjects(sel.window_no, step);
    return;
  }
  // FirstSelected is an index into the object list and is checked before use, as is the entry it
  // names.
  if (sel.FirstSelectedType != PSelectType::PObject || sel.FirstSelected < 0 ||
      sel.FirstSelected >= static_cast<std::int32_t>(objects.size()))
    return;
  DiagramObjectRec* o = objects[static_cast<std::size_t>(sel.FirstSelected)].get();
  if (o == nullptr || o->Locked) return;
  DragOne(*o, sel.ObjectID, step);
  DiagramDragWiden(sel.window_no, o->theRect);
}

void DragTexts(std::int32_t window_no, const DragStep& step) {
  const std::int32_t dx = step.to.X - step.from.X;
  const std::int32_t dy = step.to.Y - step.from.Y;
  for (auto& t : DiagramFormState().TextList) {
    if (t->WindowNo != window_no || !t->Selected || t->Locked) continue;
    Rect32 r = SmallRectToRect(t->theRect);
    r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    // Outside a group a text stops at 0 and keeps its size: edges of -5 and 45 become 0 and 50.
    // Group members are not stopped one by one, which would shift them against each other.
    if (t->inGroup == nullptr) {
      if (r.Left < 0) r = {0, r.Top, r.Right - r.Left, r.Bottom};
      if (r.Top < 0) r = {r.Left, 0, r.Right, r.Bottom - r.Top};
    }
    t->theRect = RectToSmallRect(r);
    DiagramDragWiden(window_no, t->theRect);
  }
}

namespace {

template <class Control>
void MoveControl(Control& c, std::int32_t dx, std::int32_t dy) {
  const std::int32_t left = c.Bounds.Left;
  const std::int32_t top = c.Bounds.Top;
  c.Bounds.Left += dx;
  c.Bounds.Top += dy;
  if (c.inGroup == nullptr) {
    c.Bounds.Left = std::max(c.Bounds.Left, 0);
    c.Bounds.Top = std::max(c.Bounds.Top, 0);
  }
  // The held place takes the distance really moved, not the one asked for: from Left 3 with dx -10
  // the control stops at 0 and HoldLeft drops by 3. Adding dx itself would let the two places
  // drift apart.
  c.HoldLeft += c.Bounds.Left - left;
  c.HoldTop += c.Bounds.Top - top;
}

template <class Control>
bool IsControl(const Control* c, const DiagramControlRec* other) {
  // Lists whose element type is no DiagramControlRec compile as well and never match. A null
  // `other` matches no control, so nothing is left out.
  if constexpr (std::is_convertible_v<const Control*, const DiagramControlRec*>)
    return static_cast<const DiagramControlRec*>(c) == other;
  return false;
}

template <class List>
void MoveControls(List& list, std::int32_t window_no, std::int32_t dx,
                  std::int32_t dy, const DiagramControlRec* except) {
  for (auto& c : list)
    if (c->WindowNo == window_no && c->Selected && !c->Locked &&
        !IsControl(c.get(), except))
      MoveControl(*c, dx, dy);
}

}  // namespace

// Neither selection nor lock is looked at here; that is up to the caller.
void MoveControlBy(DiagramControlRec& c, std::int32_t dx, std::int32_t dy) {
  MoveControl(c, dx, dy);
}

void DragControls(std::int32_t window_no, const DragStep& step,
                  const DiagramControlRec* except) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t dx = step.to.X - step.from.X;
  const std::int32_t dy = step.to.Y - step.from.Y;
  MoveControls(form.ButtonList, window_no, dx, dy, except);
  MoveControls(form.RadioGroupList, window_no, dx, dy, except);
  MoveControls(form.CheckButtonList, window_no, dx, dy, except);
}

namespace {

template <class List>
void ShiftControls(List& list, std::int32_t window_no, std::int32_t dx,
                   std::int32_t dy) {
  // Unlike MoveControl this takes every control of the window, selected or not, locked or not, and
  // holds grouped ones at 0 too.
  for (auto& c : list) {
    if (c->WindowNo != window_no) continue;
    const std::int32_t left = c->Bounds.Left;
    const std::int32_t top = c->Bounds.Top;
    c->Bounds.Left = std::max(left + dx, 0);
    c->Bounds.Top = std::max(top + dy, 0);
    c->HoldLeft += c->Bounds.Left - left;
    c->HoldTop += c->Bounds.Top - top;
  }
}

}  // namespace

void MoveWholeDiagram(std::int32_t window_no, std::int32_t dx, std::int32_t dy,
                      bool picture_only) {
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  w.DiagramOffset.X += dx;
  w.DiagramOffset.Y += dy;
  // The extent is shifted as a whole, not widened, so it keeps its size.
  w.MinMax = {w.MinMax.Left + dx, w.MinMax.Top + dy, w.MinMax.Right + dx,
              w.MinMax.Bottom + dy};
  if (picture_only) return;
  DiagramFormRec& form = DiagramFormState();
  for (auto& t : form.TextList)
    if (t->WindowNo == window_no) OffsetSmallRect(t->theRect, dx, dy);
  for (auto& o : form.ObjectList.Objects) {
    if (o->WindowNo != window_no) continue;
    // Texts and objects are not held at 0, so they keep their places relative to each other.
    OffsetSmallRect(o->theRect, dx, dy);
    if (IsPolyline(*o)) MoveVertices(*o, dx, dy, /*selected_only=*/false);
    MoveFigure(*o, dx, dy);
  }
  for (auto& h : form.HotAreaList)
    if (h->inWindowNo == window_no)
      h->theRect = {h->theRect.Left + dx, h->theRect.Top + dy,
                    h->theRect.Right + dx, h->theRect.Bottom + dy};
  ShiftControls(form.ButtonList, window_no, dx, dy);
  ShiftControls(form.CheckButtonList, window_no, dx, dy);
  ShiftControls(form.RadioGroupList, window_no, dx, dy);
}

void DragSelection(DiagramSelection& sel, const DragStep& step) {
  // All three receive the same step, so objects, texts and controls advance by the same difference
  // unless held at an edge or resized.
  DragObjects(sel, step);
  DragTexts(sel.window_no, step);
  DragControls(sel.window_no, step);
}

}  // namespace kyv
