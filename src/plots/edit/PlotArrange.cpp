// PlotArrange.cpp - alignment, stacking order and polyline points of the
// shown plot's items.
#include "plots/edit/PlotArrange.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/style/DrawingGeometry.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/MovePlot.h"

namespace kyv {
namespace {

// Each command that takes the form looks up the shown plot, does nothing when there is none, and
// edits its records in place. The Selected flags on the records choose what is acted on, while
// FirstSelected, SelectedObjectNo and similar fields hold list positions that must be kept in step
// when items move. Alignment gathers texts and objects into one list of rectangles, hands it to
// AlignRects and copies the results back. The point edits work on a single polyline record and
// finish with PolyLineBounds; the versions taking the form add the change mark, and only after a
// successful edit.
constexpr int kMsgPolyLinePoints = 810;
constexpr int kPlotArrangeWarningOkBox = 4;

}  // namespace
}  // namespace kyv

void kyv::DoAlign(PlotFormRec& form, int align_h, int align_v) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  // Taken by reference, so the reference item and the frame limits are read from the live working
  // copy.
  const PlotWorkingCopy& s = form.Shown;
  std::vector<AlignTarget> items;
  std::optional<std::size_t> ref;
  std::vector<PlotTextRec*> texts;
  for (std::size_t i = 0; i < plot->PlotTextList.size(); ++i) {
    PlotTextRec& t = *plot->PlotTextList[i];
    if (!t.Selected) continue;
    // The reference is kept as a position in items, not in the plot's list. If texts 0 and 3 are
    // selected and FirstSelected is 3, ref becomes 1. It stays empty when the reference item is
    // not selected.
    if (s.FirstSelectedType == PSelectType::PText &&
        static_cast<std::int32_t>(i) == s.FirstSelected)
      ref = items.size();
    // The entry points at the text's own rectangle, so the alignment moves the text directly. The
    // null object pointer marks the entry as a text for the loop that copies the results back.
    items.push_back({&t.theRect, nullptr, false, t.AlignB});
    texts.push_back(&t);
  }
  for (std::size_t i = 0; i < plot->PlotObjectList.size(); ++i) {
    PlotObjectRec& o = *plot->PlotObjectList[i];
    if (!o.Selected) continue;
    // Lines keep their direction in an inverted rectangle; align its
    // normalised form and turn it back afterwards.
    o.NormalizeH = false;
    o.NormalizeV = false;
    // Saved before the swaps below, so this copy still has the object's original corner order.
    o.myCopyRect = o.theRect;
    if (o.theRect.Right < o.theRect.Left) {
      std::swap(o.theRect.Left, o.theRect.Right);
      // Only a line is flagged to be turned back. Any other object with inverted corners stays
      // normalised after the alignment.
      o.NormalizeH = o.ObjectType == PlotObjecttype::PLine;
    }
    if (o.theRect.Bottom < o.theRect.Top) {
      std::swap(o.theRect.Top, o.theRect.Bottom);
      o.NormalizeV = o.ObjectType == PlotObjecttype::PLine;
    }
    if (s.FirstSelectedType == PSelectType::PObject &&
        static_cast<std::int32_t>(i) == s.FirstSelected)
      ref = items.size();
    items.push_back({&o.theRect, &o, o.Locked, o.AlignID != 0});
  }
  // The middle of the plot area in pixels, taken from the frame limits in the working copy: H0 100
  // and HMax 500 give X 300.
  const Point32 centre{(s.H0 + s.HMax) / 2, (s.VMax + s.V0) / 2};
  AlignRects(items, ref, align_h, align_v, centre);
  for (std::size_t k = 0; k < items.size(); ++k) {
    PlotObjectRec* o = items[k].object;
    // Texts were added before the objects, so position k in items is also position k in texts.
    // Adding objects first would break this match.
    if (o == nullptr) {
      texts[k]->AlignB = items[k].placed;
      continue;
    }
    o->AlignID = items[k].placed ? 1 : 0;
    // Restores the line's direction at its new place. A line from X 100 to 20 is aligned as
    // 20..100; if that moves to 25..105, the swap gives Left 105 and Right 25 again.
    if (o->NormalizeH) std::swap(o->theRect.Left, o->theRect.Right);
    if (o->NormalizeV) std::swap(o->theRect.Top, o->theRect.Bottom);
  }
  MarkChanged(StatusReason::PlotsEdited);
}

kyv::AlignPreselect kyv::AlignDialogPreselect(const PlotFormRec& form) {
  AlignPreselect p;
  const std::int32_t texts = NTextItemsSelected(form);
  p.NSelected = texts + NObjectItemsSelected(form);
  const MultiplePlotRec* plot = ShownPlotRec(form);
  // Only a lone text gives a preselection. With several items, or a single object, both flags keep
  // their default of false and only the count is filled in.
  if (plot == nullptr || p.NSelected != 1 || texts != 1) return p;
  for (const auto& t : plot->PlotTextList) {
    if (!t->Selected) continue;
    p.CenterX = t->Orientation == OrientationType::Horizontal;
    p.CenterY = t->Orientation == OrientationType::Vertical;
  }
  return p;
}

namespace kyv {
namespace {

// Moves the first selected item of `list`; returns its old and new index.
template <class T>
std::pair<std::int32_t, std::int32_t> MoveSelectedIn(
    std::vector<std::unique_ptr<T>>& list, StackMove how) {
  // The caller must have counted a selected item in this list first. Without one, i would equal n,
  // which is not a valid index for the moves below.
  const auto it = std::find_if(list.begin(), list.end(),
                               [](const auto& p) { return p->Selected; });
  const auto i = static_cast<std::size_t>(it - list.begin());
  const std::size_t n = list.size();
  std::size_t to = i;
  switch (how) {
    case StackMove::Forward:
      // A higher index is further to the front. An item already at the end it is sent to keeps its
      // index, and nothing is moved.
      if (i + 1 < n) to = i + 1;
      break;
    case StackMove::ToFront:
      if (i + 1 < n) to = n - 1;
      break;
    case StackMove::Backward:
      if (i > 0) to = i - 1;
      break;
    case StackMove::ToBack:
      if (i > 0) to = 0;
      break;
  }
  if (to != i) {
    auto item = std::move(list[i]);
    // The target is the final index, so it needs no correction after the erase. With A B C D and B
    // sent to the front, i is 1 and to is 3: the erase leaves A C D, and the insert at 3 gives A C
    // D B.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to),
                std::move(item));
  }
  return {static_cast<std::int32_t>(i), static_cast<std::int32_t>(to)};
}

// An index that named the moved item follows it.
void Follow(std::int32_t& index, std::pair<std::int32_t, std::int32_t> move) {
  if (index == move.first) index = move.second;
}

}  // namespace
}  // namespace kyv

bool kyv::MoveInStack(PlotFormRec& form, StackMove how) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return false;
  PlotWorkingCopy& s = form.Shown;
  // Equal indices mean that nothing moved. This start value therefore covers the case where
  // neither exactly one object nor exactly one text is selected.
  std::pair<std::int32_t, std::int32_t> move{0, 0};
  if (NObjectItemsSelected(form) == 1) {
    move = MoveSelectedIn(plot->PlotObjectList, how);
    Follow(form.SelectedObjectNo, move);
    // FirstSelected indexes either list depending on its type, so it may follow the move only when
    // it refers to the list that was reordered.
    if (s.FirstSelectedType == PSelectType::PObject)
      Follow(s.FirstSelected, move);
  } else if (NTextItemsSelected(form) == 1) {
    move = MoveSelectedIn(plot->PlotTextList, how);
    Follow(s.SelectedTextNo, move);
    Follow(s.FirstSelectedText, move);
    if (s.FirstSelectedType == PSelectType::PText)
      Follow(s.FirstSelected, move);
  }
  if (move.first == move.second) return false;
  MarkChanged(StatusReason::PlotsEdited);
  return true;
}

void kyv::PolyLineBounds(PlotObjectRec& o) {
  // No copy of the points: a dragged point recomputes them at every move.
  const auto n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(o.NPts, 0)));
  if (n < 2) return;
  // Starts from the first point rather than zeros, which would pull the bounds towards the
  // window's origin.
  Rect32 r{o.Pts[0].X, o.Pts[0].Y, o.Pts[0].X, o.Pts[0].Y};
  for (std::size_t k = 1; k < n; ++k) {
    r.Left = std::min(r.Left, o.Pts[k].X);
    r.Top = std::min(r.Top, o.Pts[k].Y);
    r.Right = std::max(r.Right, o.Pts[k].X);
    r.Bottom = std::max(r.Bottom, o.Pts[k].Y);
  }
  o.theRect = RectToSmallRect(r);
}

void kyv::ShowPolyLineFull() {
  ShowMessageDlg(GetMessageText(kMsgPolyLinePoints), kPlotArrangeWarningOkBox,
                 /*sound=*/true);
}

kyv::PlotObjectRec* kyv::ObjectMenuTarget(PlotFormRec& form,
                                          std::int32_t index) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr || index < 0 ||
      index >= static_cast<std::int32_t>(plot->PlotObjectList.size()))
    return nullptr;
  PlotObjectRec& o = *plot->PlotObjectList[static_cast<std::size_t>(index)];
  // An object that is already selected leaves the selection and the reference item alone, so a
  // menu opened on one of several selected items keeps the whole group.
  if (!o.Selected) {
    UnselectAll(form);
    o.Selected = true;
    form.Shown.FirstSelected = index;
    form.Shown.FirstSelectedType = PSelectType::PObject;
  }
  form.SelectedObjectNo = index;
  return &o;
}

namespace kyv {
namespace {

// The selected object when it is a polyline, null otherwise.
PlotObjectRec* SelectedPolyLine(PlotFormRec& form) {
  PlotObjectRec* o = SelectedObjectPtr(form);
  if (o == nullptr || o->ObjectType != PlotObjecttype::PPolyLine) return nullptr;
  return o;
}

}  // namespace
}  // namespace kyv

bool kyv::InsertPolyLinePoint(PlotObjectRec& o) {
  if (o.ObjectType != PlotObjecttype::PPolyLine || o.SelectedPt <= 0)
    return false;
  // Brings the count within the stored points before it is used for indexing. The corrected count
  // stays in the record even when the edit is then refused.
  o.NPts =
      std::clamp<std::int32_t>(o.NPts, 0, static_cast<std::int32_t>(o.Pts.size()));
  if (o.NPts >= kPolyLinePoints) {
    ShowPolyLineFull();
    return false;
  }
  // A single point has no neighbour to put the new one beside.
  if (o.NPts < 2 || o.SelectedPt > o.NPts) return false;
  // The new point goes before point s (after point 1 when s is 1), at the
  // midpoint offset so that the user can see and grab it.
  const std::int32_t s = std::max(o.SelectedPt, 2);
  // SelectedPt counts from 1 and the vector from 0, so a and b are points s - 1 and s. For s = 3
  // they are Pts[1] and Pts[2], and the new point goes in at index 2.
  const PlotPoint a = o.Pts[static_cast<std::size_t>(s - 2)];
  const PlotPoint b = o.Pts[static_cast<std::size_t>(s - 1)];
  // Between (100, 50) and (200, 80) the new point lands at (160, 75).
  const PlotPoint mid{(a.X + b.X) / 2 + 10, (a.Y + b.Y) / 2 + 10};
  std::vector<PlotPoint> pts(o.Pts.begin(), o.Pts.begin() + o.NPts);
  pts.insert(pts.begin() + (s - 1), mid);
  // The count was below kPolyLinePoints before the insert, so this resize pads the vector and cuts
  // off no point in use.
  pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  o.Pts = std::move(pts);
  ++o.NPts;
  PolyLineBounds(o);
  return true;
}

bool kyv::RemovePolyLinePoint(PlotObjectRec& o) {
  if (o.ObjectType != PlotObjecttype::PPolyLine || o.SelectedPt <= 0)
    return false;
  o.NPts =
      std::clamp<std::int32_t>(o.NPts, 0, static_cast<std::int32_t>(o.Pts.size()));
  // Deleting the last point leaves SelectedPt one past the new count, so a repeated call stops
  // here until another point is selected.
  if (o.SelectedPt > o.NPts) return false;
  std::vector<PlotPoint> pts(o.Pts.begin(), o.Pts.begin() + o.NPts);
  pts.erase(pts.begin() + (o.SelectedPt - 1));
  o.NPts = static_cast<std::int32_t>(pts.size());
  pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  o.Pts = std::move(pts);
  PolyLineBounds(o);
  return true;
}

bool kyv::AddPolyLinePoint(PlotFormRec& form) {
  PlotObjectRec* o = SelectedPolyLine(form);
  // The point is inserted inside this condition, so the document is marked only when the polyline
  // really changed.
  if (o == nullptr || !InsertPolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::PlotsEdited);
  return true;
}

bool kyv::DeletePolyLinePoint(PlotFormRec& form) {
  PlotObjectRec* o = SelectedPolyLine(form);
  if (o == nullptr || !RemovePolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::PlotsEdited);
  return true;
}
