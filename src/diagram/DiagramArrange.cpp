// DiagramArrange.cpp - grouping, ungrouping, button states and alignment.
#include "diagram/DiagramArrange.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "diagram/DiagramForm.h"
#include "plots/edit/AlignRects.h"

namespace kyv {

namespace {

// Edits the selected items of one diagram window: it groups them, takes groups and figures apart,
// says which arrange buttons apply, and aligns. Records stay in the form's five lists, and Mine
// picks those of the window that are selected. A group is itself a drawing object that points at
// its members, while each member points back at it and holds its earlier hidden and locked state
// for ungrouping. Alignment works directly on the records' rectangles, measured from a reference
// item taken from the selection. Changes end by marking the document as edited.
template <class T>
bool Mine(const T& item, std::int32_t w) {
  return item.WindowNo == w && item.Selected;
}

bool IsGroup(const DiagramObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PGroup;
}

// A PMeta object without parts is not a figure here, so SpillFigure can rely on Figure being set.
bool IsFigure(const DiagramObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PMeta && o.Figure != nullptr;
}

void Widen(Rect32& m, std::int32_t l, std::int32_t t, std::int32_t r,
           std::int32_t b) {
  m.Left = std::min(m.Left, l);
  m.Top = std::min(m.Top, t);
  m.Right = std::max(m.Right, r);
  m.Bottom = std::max(m.Bottom, b);
}

// The corners may be stored in swapped order, as with a line drawn from right to left, so each
// side is sorted first.
void Widen(Rect32& m, const SmallRect& r) {
  Widen(m, std::min(r.Left, r.Right), std::min(r.Top, r.Bottom),
        std::max(r.Left, r.Right), std::max(r.Top, r.Bottom));
}

void Widen(Rect32& m, const ControlBounds& b) {
  Widen(m, b.Left, b.Top, b.Left + b.Width, b.Top + b.Height);
}

// A member's own state, put back on ungrouping.
template <class T>
void Hold(T& item, bool hidden) {
  // The hidden state comes in as an argument because drawing objects call the field Hide and the
  // other kinds Hidden.
  item.HoldHidden = hidden;
  item.HoldLocked = item.Locked;
}

// Serves texts and controls; drawing objects name their fields Hide and InGroup, so ReleaseMembers
// restores those by hand.
template <class T>
void Release(T& item) {
  item.Hidden = item.HoldHidden;
  item.Locked = item.HoldLocked;
  item.inGroup = nullptr;
}

}  // namespace

// Returns the new group, owned by the form's object list, or null when nothing is selected.
// GroupList holds the kinds in a fixed order, objects, texts, buttons, check boxes and radio
// groups, each closed by a marker even when empty. One object and two texts give: object, marker,
// text, text, then four markers.
DiagramObjectRec* GroupSelected(DiagramSelection& sel) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel.window_no;
  const auto any = [w](const auto& list) {
    return std::any_of(list.begin(), list.end(),
                       [w](const auto& p) { return Mine(*p, w); });
  };
  if (!any(form.ObjectList.Objects) && !any(form.TextList) &&
      !any(form.ButtonList) && !any(form.CheckButtonList) &&
      !any(form.RadioGroupList))
    return nullptr;
  auto group = std::make_unique<DiagramObjectRec>();
  DiagramObjectRec* g = group.get();
  g->ObjectType = PlotObjecttype::PGroup;
  g->WindowNo = w;
  g->AspectRatio = 1.0L;
  g->GroupList.emplace();
  std::vector<GroupEntry>& list = *g->GroupList;
  // Starts with the left and top sides far out, so that the first member pulls them in. Members
  // spanning 10 to 50 and 30 to 90 give 10 to 90.
  Rect32 m{32766, 32766, 0, 0};
  GroupEntry e;
  e.kind = GroupEntry::Kind::Member;
  for (auto& o : form.ObjectList.Objects) {
    if (!Mine(*o, w)) continue;
    Widen(m, o->theRect);
    Hold(*o, o->Hide);
    o->InGroup = g;
    GroupEntry x = e;
    // The entry does not own its member: the form's list does, so a record must not be destroyed
    // while a group still lists it.
    x.Object = o.get();
    list.push_back(x);
  }
  list.push_back(GroupEntry::Marker());
  for (auto& t : form.TextList) {
    if (!Mine(*t, w)) continue;
    Widen(m, t->theRect);
    Hold(*t, t->Hidden);
    t->inGroup = g;
    GroupEntry x = e;
    x.Item = t.get();
    list.push_back(x);
  }
  list.push_back(GroupEntry::Marker());
  for (auto& b : form.ButtonList) {
    if (!Mine(*b, w)) continue;
    Widen(m, b->Bounds);
    Hold(*b, b->Hidden);
    b->inGroup = g;
    GroupEntry x = e;
    x.Button = b.get();
    list.push_back(x);
  }
  list.push_back(GroupEntry::Marker());
  for (auto& c : form.CheckButtonList) {
    if (!Mine(*c, w)) continue;
    Widen(m, c->Bounds);
    Hold(*c, c->Hidden);
    c->inGroup = g;
    GroupEntry x = e;
    x.CheckBox = c.get();
    list.push_back(x);
  }
  list.push_back(GroupEntry::Marker());
  for (auto& r : form.RadioGroupList) {
    if (!Mine(*r, w)) continue;
    Widen(m, r->Bounds);
    Hold(*r, r->Hidden);
    r->inGroup = g;
    GroupEntry x = e;
    x.RadioGroup = r.get();
    list.push_back(x);
  }
  list.push_back(GroupEntry::Marker());
  g->theRect = RectToSmallRect(m);
  g->Selected = true;
  // Added only after the loops, so the group cannot become its own member and the list does not
  // grow while it is walked. Moving the pointer leaves the record in place, so g stays valid.
  form.ObjectList.Objects.push_back(std::move(group));
  MarkChanged(StatusReason::DiagramEdited);
  return g;
}

// Needs GroupList to be set, which UngroupSelected checks. Markers carry no member and are passed
// over.
static void ReleaseMembers(DiagramObjectRec& group) {
  for (GroupEntry& e : *group.GroupList) {
    if (e.kind != GroupEntry::Kind::Member) continue;
    if (e.Object) {
      e.Object->Hide = e.Object->HoldHidden;
      e.Object->Locked = e.Object->HoldLocked;
      e.Object->InGroup = nullptr;
    }
    if (e.Item) Release(*e.Item);
    if (e.Button) Release(*e.Button);
    if (e.CheckBox) Release(*e.CheckBox);
    if (e.RadioGroup) Release(*e.RadioGroup);
  }
}

// A figure's parts are its own records: they move into the window's
// lists, which then hold the only copy.
static void SpillFigure(DiagramObjectRec& figure, std::int32_t w) {
  DiagramFormRec& form = DiagramFormState();
  DiagramObjectList& parts = *figure.Figure;
  for (auto& o : parts.Objects) {
    // The parts now belong to this window; otherwise Mine, which compares WindowNo, might not find
    // them.
    o->WindowNo = w;
    form.ObjectList.Objects.push_back(std::move(o));
  }
  for (auto& t : parts.Items) {
    t->WindowNo = w;
    form.TextList.push_back(std::move(t));
  }
  figure.Figure.reset();
}

bool UngroupSelected(DiagramSelection& sel) {
  DiagramFormRec& form = DiagramFormState();
  auto& objects = form.ObjectList.Objects;
  const std::int32_t w = sel.window_no;
  // Takes the first match only, so several selected groups need one call each.
  const auto it = std::find_if(objects.begin(), objects.end(), [w](const auto& o) {
    return Mine(*o, w) && ((IsGroup(*o) && o->GroupList) || IsFigure(*o));
  });
  if (it == objects.end()) return false;
  // Taken out of the list before it is opened: SpillFigure appends to the same list, which could
  // invalidate the iterator. Holding the record here keeps it alive until the function returns.
  std::unique_ptr<DiagramObjectRec> taken = std::move(*it);
  objects.erase(it);
  if (IsGroup(*taken))
    ReleaseMembers(*taken);
  else
    SpillFigure(*taken, w);
  // The record is about to be destroyed, so a selection still pointing at it would dangle.
  if (sel.SelectedObjectPtr == taken.get()) {
    sel.SelectedObjectPtr = nullptr;
    sel.SelectedObjectNo = -1;
  }
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

DiagramArrangeButtons ArrangeButtonStates(std::int32_t w) {
  const DiagramFormRec& form = DiagramFormState();
  std::int32_t t = 0, o = 0, others = 0, groups = 0;
  bool ungrouped = false;
  const DiagramObjectRec* one_object = nullptr;
  for (const auto& x : form.ObjectList.Objects) {
    if (!Mine(*x, w)) continue;
    ++o;
    one_object = x.get();
    if (IsGroup(*x))
      ++groups;
    else if (!x->InGroup)
      ungrouped = true;
  }
  for (const auto& x : form.TextList)
    if (Mine(*x, w)) {
      ++t;
      ungrouped = ungrouped || !x->inGroup;
    }
  const auto count = [&](const auto& list) {
    for (const auto& x : list)
      if (Mine(*x, w)) {
        ++others;
        ungrouped = ungrouped || !x->inGroup;
      }
  };
  count(form.ButtonList);
  count(form.CheckButtonList);
  count(form.RadioGroupList);
  DiagramArrangeButtons b;
  // Controls do not count towards the two items needed, but a control outside any group does
  // satisfy the second condition.
  b.align = t + o >= 2 && ungrouped;
  if (t + o + others <= 1) {
    // one_object is set whenever o is 1, so the test order keeps the null pointer from being read.
    b.ungroup = o == 1 && IsFigure(*one_object);
    return b;
  }
  b.group = groups == 0;
  b.ungroup = groups > 0;
  // A group of two texts, all selected, gives o 1, t 2 and groups 1 with nothing loose: Ungroup
  // only. One more loose text, or a second group, turns both buttons off.
  if (groups > 0 && (ungrouped || groups > 1)) b.group = b.ungroup = false;
  return b;
}

bool IsInGroup(std::int32_t w) {
  const DiagramFormRec& form = DiagramFormState();
  // The caller passes how to read the group pointer, since its name differs between drawing
  // objects and the rest.
  const auto in = [w](const auto& list, auto group_of) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) {
      return Mine(*p, w) && group_of(*p) != nullptr;
    });
  };
  const auto item_group = [](const auto& x) { return x.inGroup; };
  return in(form.TextList, item_group) ||
         in(form.ObjectList.Objects,
            [](const DiagramObjectRec& x) { return x.InGroup; }) ||
         in(form.ButtonList, item_group) ||
         in(form.CheckButtonList, item_group) ||
         in(form.RadioGroupList, item_group);
}

// Counts texts and drawing objects, group records included, and leaves out controls, which
// AlignDiagram does not move.
std::int32_t AlignableCount(std::int32_t w) {
  const DiagramFormRec& form = DiagramFormState();
  const auto n = [w](const auto& list) {
    return static_cast<std::int32_t>(std::count_if(
        list.begin(), list.end(), [w](const auto& p) { return Mine(*p, w); }));
  };
  return n(form.TextList) + n(form.ObjectList.Objects);
}

// The reference item's index, changed to the first selected item of the
// other kind when none of its own kind is selected; a control as first
// selected item is replaced by the first text item, else object.
static std::optional<std::size_t> Reference(DiagramSelection& sel,
                                            std::int32_t texts,
                                            std::int32_t objects) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel.window_no;
  const auto first = [w](const auto& list) -> std::int32_t {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Mine(*list[i], w)) return static_cast<std::int32_t>(i);
    return -1;
  };
  // A reference, so a change of kind is written back to the selection, where AlignDiagram reads
  // it.
  PSelectType& type = sel.FirstSelectedType;
  if (type == PSelectType::pNone) return std::nullopt;
  if (type != PSelectType::PText && type != PSelectType::PObject) {
    const bool text = texts > 0;
    type = text ? PSelectType::PText : PSelectType::PObject;
    sel.FirstSelected = text ? first(form.TextList) : first(form.ObjectList.Objects);
  } else if (objects == 0 && type == PSelectType::PObject) {
    type = PSelectType::PText;
    sel.FirstSelected = first(form.TextList);
  } else if (texts == 0 && type == PSelectType::PText) {
    type = PSelectType::PObject;
    sel.FirstSelected = first(form.ObjectList.Objects);
  }
  // No selected item was found for the kind, so there is no reference.
  if (sel.FirstSelected < 0) return std::nullopt;
  return static_cast<std::size_t>(sel.FirstSelected);
}

void AlignDiagram(DiagramSelection& sel, int align_h, int align_v) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel.window_no;
  std::vector<AlignTarget> items;
  std::vector<DiagramTextRec*> texts;
  std::vector<DiagramObjectRec*> lines;
  std::optional<std::size_t> ref_text, ref_object;
  std::int32_t nt = 0, no = 0;
  for (const auto& x : form.TextList) nt += Mine(*x, w) ? 1 : 0;
  for (const auto& x : form.ObjectList.Objects) no += Mine(*x, w) ? 1 : 0;
  const std::optional<std::size_t> ref = Reference(sel, nt, no);
  // Read after Reference, which may have changed the kind.
  const bool ref_is_text = sel.FirstSelectedType == PSelectType::PText;
  for (std::size_t i = 0; i < form.TextList.size(); ++i) {
    DiagramTextRec& t = *form.TextList[i];
    if (!Mine(t, w)) continue;
    // ref counts through the whole list, ref_text through the selected items only: with texts 1
    // and 3 selected and ref 3, ref_text is 1. It stays empty if the reference is not selected.
    if (ref_is_text && ref == i) ref_text = items.size();
    items.push_back({&t.theRect, nullptr, false, t.AlignID != 0});
    texts.push_back(&t);
  }
  for (std::size_t i = 0; i < form.ObjectList.Objects.size(); ++i) {
    DiagramObjectRec& o = *form.ObjectList.Objects[i];
    if (!Mine(o, w)) continue;
    o.myCopyRect = o.theRect;
    o.NormalizeH = o.NormalizeV = false;
    const bool line = o.ObjectType == PlotObjecttype::PLine;
    if (o.theRect.Right < o.theRect.Left) {
      std::swap(o.theRect.Left, o.theRect.Right);
      // Sides are put in order for aligning, but only a line remembers the swap, because its
      // direction matters. A line from 90 to 20 is aligned as 20 to 90; moved by 10 it becomes 30
      // to 100 and is turned back to 100 to 30.
      o.NormalizeH = line;
    }
    if (o.theRect.Bottom < o.theRect.Top) {
      std::swap(o.theRect.Top, o.theRect.Bottom);
      o.NormalizeV = line;
    }
    if (line) lines.push_back(&o);
    if (!ref_is_text && ref == i) ref_object = items.size();
    items.push_back({&o.theRect, &o, o.Locked, o.AlignID != 0});
  }
  // Without its reference item only equal spacing has a rule.
  const std::optional<std::size_t> at = ref_is_text ? ref_text : ref_object;
  // Codes outside the known range also become no change.
  const auto code = [&](int c) {
    return c == kAlignSpaceEqually || (at && c >= kAlignLow && c <= kAlignCentre)
               ? c
               : kAlignNoChange;
  };
  // With no reference at all nothing is moved, not even for equal spacing.
  if (ref) AlignRects(items, at, code(align_h), code(align_v));
  // Texts were added to items before the objects, so an entry without an object has the same index
  // in texts. Collecting objects first would break this.
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (items[k].object)
      items[k].object->AlignID = items[k].placed ? 1 : 0;
    else
      texts[k]->AlignID = items[k].placed ? 1 : 0;
  }
  for (DiagramObjectRec* o : lines) {
    if (o->NormalizeH) std::swap(o->theRect.Left, o->theRect.Right);
    if (o->NormalizeV) std::swap(o->theRect.Top, o->theRect.Bottom);
  }
  MarkChanged(StatusReason::DiagramEdited);
}

}  // namespace kyv
