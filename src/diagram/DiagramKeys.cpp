// DiagramKeys.cpp - the double click's target and the editing keys.
#include "diagram/DiagramKeys.h"
#include "diagram/DiagramClip.h"

#include <algorithm>
#include <utility>

#include "diagram/DiagramForm.h"
#include "plots/edit/PlotArrange.h"

namespace kyv {

namespace {

// A rectangle of the records taken as the point test sees it: normalised,
// and a line with no height or no width widened by one on each side so
// that it can be hit.
bool HoldsPoint(const SmallRect& s, Point32 p) {
  std::int32_t l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
  std::int32_t t = std::min(s.Top, s.Bottom), b = std::max(s.Top, s.Bottom);
  // A flat line at 40 becomes 39 to 41, so points at 39 and 40 hit it. Without this the half-open
  // test below could not hold for any point.
  if (t == b) {
    --t;
    ++b;
  }
  if (l == r) {
    --l;
    ++r;
  }
  return p.X >= l && p.X < r && p.Y >= t && p.Y < b;
}

// Takes the rectangle as stored: it is neither normalised nor widened as in HoldsPoint, so one
// with no width or height holds no point.
bool TextHolds(const DiagramTextRec& t, Point32 p) {
  const SmallRect& r = t.theRect;
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

DoubleClickOpens DialogOf(const DiagramObjectRec& o) {
  switch (o.ObjectType) {
    case PlotObjecttype::PLine: return DoubleClickOpens::LineDialog;
    case PlotObjecttype::PPolyLine:
    case PlotObjecttype::PPolyBox: return DoubleClickOpens::PolyLineDialog;
    case PlotObjecttype::PMeta:
      // A picture with a plot window number above 0 shows a plot; any other is treated as a shape.
      return o.DiagPlotWindowNo > 0 ? DoubleClickOpens::PlotPicture
                                    : DoubleClickOpens::ShapeDialog;
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle:
    case PlotObjecttype::PRTF: return DoubleClickOpens::ShapeDialog;
    default: return DoubleClickOpens::Nothing;
  }
}

// Objects come before texts, and the first match in list order wins. An object must be selected to
// lead to its group, while a text item need not be.
DiagramObjectRec* GroupAt(std::int32_t w, Point32 p) {
  DiagramFormRec& form = DiagramFormState();
  for (const auto& o : form.ObjectList.Objects)
    if (o->WindowNo == w && o->Selected && o->InGroup != nullptr &&
        HoldsPoint(o->theRect, p))
      return o->InGroup;
  for (const auto& t : form.TextList)
    if (t->WindowNo == w && t->inGroup != nullptr && TextHolds(*t, p))
      return t->inGroup;
  return nullptr;
}

template <class T>
bool DiagramKeysMoveControls(std::vector<std::unique_ptr<T>>& list,
                             std::int32_t w, std::int32_t dx, std::int32_t dy) {
  bool moved = false;
  for (auto& c : list) {
    if (c->WindowNo != w || !c->Selected) continue;
    c->Bounds.Left += dx;
    c->Bounds.Top += dy;
    // The held position moves by the same amount as the bounds, so the distance between the two is
    // kept.
    c->HoldLeft += dx;
    c->HoldTop += dy;
    moved = true;
  }
  return moved;
}

}  // namespace

// The targets are tried in a fixed order and the first that fits returns: a group, a text item, an
// object, the selected texts, then the window itself. With Ctrl and Shift held, the hot areas take
// the place of the text and object tests.
DoubleClickTarget DoubleClickAt(DiagramSelection& sel, Point32 p,
                                bool ctrl_shift, bool run_mode) {
  DoubleClickTarget out;
  if (run_mode) return out;
  const std::int32_t w = sel.window_no;
  DiagramFormRec& form = DiagramFormState();
  if (DiagramObjectRec* g = GroupAt(w, p)) {
    out.opens = DoubleClickOpens::GroupDialog;
    out.group = g;
    return out;
  }
  if (!ctrl_shift) {
    for (const auto& t : form.TextList) {
      if (t->WindowNo != w || !TextHolds(*t, p)) continue;
      t->Selected = true;
      sel.SelectedText = t.get();
      // An earlier first selection is kept; the clicked item takes the role only when there is
      // none.
      if (sel.FirstSelectedText == nullptr) sel.FirstSelectedText = t.get();
      out.opens = DoubleClickOpens::TextDialog;
      out.text = t.get();
      sel.IsDblClick = true;
      return out;
    }
    // The test is asked not to clear, so that a double click does not undo the selection the loop
    // below relies on.
    const std::int32_t hit =
        OnObject(sel, p, /*do_clear=*/false, HitKeys{}, /*run_mode=*/false);
    auto& objects = form.ObjectList.Objects;
    for (std::size_t k = 0; k < objects.size(); ++k) {
      DiagramObjectRec& o = *objects[k];
      if (o.WindowNo != w || !HoldsPoint(o.theRect, p)) continue;
      // A selected object needs only the point inside its rectangle. An unselected one must also
      // be the object OnObject found, so a click in the empty corner of a line's box does not open
      // the line.
      if (!o.Selected && hit != static_cast<std::int32_t>(k)) continue;
      if (sel.SelectedObjectPtr == nullptr) {
        sel.SelectedObjectPtr = &o;
        sel.SelectedObjectNo = static_cast<std::int32_t>(k);
      }
      o.Selected = true;
      const DoubleClickOpens kind = DialogOf(o);
      // An object without a dialog ends the search but not the double click, which goes on to the
      // selected texts or the window. The object stays selected.
      if (kind == DoubleClickOpens::Nothing) break;
      out.opens = kind;
      out.object = &o;
      sel.IsDblClick = true;
      return out;
    }
  }
  if (ctrl_shift) {
    const std::int32_t n = InHotArea(sel, p, {true, true}, /*printing=*/false);
    if (n > 0) {
      out.opens = DoubleClickOpens::HotAreaDialog;
      out.hot_area = n;
      sel.IsDblClick = true;
      return out;
    }
  }
  // Reached when the point hit nothing that opens: texts selected earlier are then edited
  // together, and the first of them is handed over.
  if (NTextSelected(sel) > 0 && sel.FirstSelectedText != nullptr) {
    out.opens = DoubleClickOpens::SelectedTexts;
    out.text = sel.FirstSelectedText;
    return out;
  }
  out.opens = w == 0 ? DoubleClickOpens::WindowSize : DoubleClickOpens::ChildMenu;
  return out;
}

bool NudgeSelection(std::int32_t w, std::int32_t dx, std::int32_t dy,
                    bool objects) {
  DiagramFormRec& form = DiagramFormState();
  bool moved = DiagramKeysMoveControls(form.ButtonList, w, dx, dy);
  // The call stands left of ||, because with `moved` first a moved button would keep the radio
  // groups from being moved at all.
  moved = DiagramKeysMoveControls(form.RadioGroupList, w, dx, dy) || moved;
  moved = DiagramKeysMoveControls(form.CheckButtonList, w, dx, dy) || moved;
  // The lock of a text item does not hold it here, only a drag.
  for (auto& t : form.TextList) {
    if (t->WindowNo != w || !t->Selected) continue;
    OffsetSmallRect(t->theRect, dx, dy);
    moved = true;
  }
  if (!objects) return moved;
  for (auto& o : form.ObjectList.Objects) {
    // A locked object stays where it is, and it alone does not make the result true.
    if (o->WindowNo != w || !o->Selected || o->Locked) continue;
    const bool poly = o->ObjectType == PlotObjecttype::PPolyLine ||
                      o->ObjectType == PlotObjecttype::PPolyBox;
    if (poly && o->NPts >= 2) {
      // NPts may exceed the points stored, so the smaller of the two limits the loop.
      const auto n = std::min<std::size_t>(o->Pts.size(),
                                           static_cast<std::size_t>(o->NPts));
      for (std::size_t k = 0; k < n; ++k) {
        o->Pts[k].X += dx;
        o->Pts[k].Y += dy;
      }
      // The rectangle is worked out again from the moved points; otherwise hit tests such as
      // HoldsPoint would still look at the old place.
      PolyLineBounds(*o);
    } else {
      OffsetSmallRect(o->theRect, dx, dy);
    }
    moved = true;
  }
  return moved;
}

DiagramKeyOutcome DiagramKeyDown(DiagramSelection& sel, DiagramKeyState& state,
                                 const DiagramKeyPress& k) {
  DiagramKeyOutcome out;
  // While printing the key is swallowed: it counts as handled and changes nothing.
  if (k.printing) {
    out.handled = true;
    return out;
  }
  // Stands before the key switch, so that pressing the two modifiers alone already shows the hot
  // areas. The flag limits the repaint to the first such press.
  if (k.ctrl && k.shift && !state.ShowHotAreas) {
    state.ShowHotAreas = true;
    out.show_hot_areas = true;
    out.repaint = true;
  }
  if (k.key == DiagramKey::Alt) {
    out.show_cursor_xy = true;
    return out;
  }
  const std::int32_t w = sel.window_no;
  std::int32_t dx = 0, dy = 0;
  switch (k.key) {
    case DiagramKey::Left: dx = -k.step; break;
    case DiagramKey::Right: dx = k.step; break;
    case DiagramKey::Up: dy = -k.step; break;
    case DiagramKey::Down: dy = k.step; break;
    case DiagramKey::Delete: {
      if (k.rich_text_focus) return out;  // the control edits its text
      out.handled = true;
      // The selection is not deleted here; the outcome only asks the caller to do it. With nothing
      // selected the key still counts as handled.
      if (AnyDiagramSelection(w)) {
        out.delete_selection = true;
        out.repaint = true;
      }
      return out;
    }
    // Other keys are left unhandled, though the outcome may already ask for the hot areas to be
    // shown.
    default: return out;
  }
  out.handled = true;
  if (!k.run_mode && k.ctrl && k.shift) {
    auto& areas = DiagramFormState().HotAreaList;
    // The remembered number is checked against the list as it is now, since hot areas may have
    // been deleted since the last key.
    const bool valid = state.LastHA >= 1 &&
                       state.LastHA <= static_cast<std::int32_t>(areas.size());
    // Keys that follow each other within the repeat time go on moving the same hot area, even
    // after it has left the cursor. After a pause the area under the cursor is looked up again.
    std::int32_t n = valid && k.now_ms - state.LastKeyDown < kHotAreaKeyRepeatMs
                         ? state.LastHA
                         : InHotArea(sel, k.cursor, {true, true}, false);
    // A miss stores -1, which is not valid on the next press and so forces a new lookup there.
    state.LastHA = n;
    state.LastKeyDown = k.now_ms;
    if (n >= 1 && n <= static_cast<std::int32_t>(areas.size())) {
      // Both edges of each axis move together, so the size is kept: {10, 10, 60, 40} with dx = 5
      // becomes {15, 10, 65, 40}.
      TRect& r = areas[static_cast<std::size_t>(n - 1)]->theRect;
      r.Left += dx;
      r.Right += dx;
      r.Top += dy;
      r.Bottom += dy;
      out.repaint = true;
    }
    return out;
  }
  // A rich-text object alone with its control focused: the caret moves.
  const bool objects = !(k.rich_text_focus && NObjectItemsSelected(sel) == 1);
  // The arrow key counts as handled even when nothing moved; only the repaint depends on a move.
  if (NudgeSelection(w, dx, dy, objects)) out.repaint = true;
  return out;
}

}  // namespace kyv
