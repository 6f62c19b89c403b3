// DiagramUndo.cpp - the one-level undo copy of the diagram's items.
#include "diagram/DiagramUndo.h"

#include <algorithm>
#include <map>
#include <utility>

#include "diagram/DiagramForm.h"

namespace kyv {

namespace {

// Keeps one copy of the text items and drawing objects and exchanges it with the current ones.
// MakeBackup copies both lists first and then, by two maps from original to copy, turns the group
// links round to the copies. RestoreBackup swaps the lists, so what was current becomes the copy,
// and ends with RelinkControls, since the buttons, check boxes and radio groups are shared by both
// states. The objects inside a figure are copied along by CopyList and CopyDiagramObject calling
// each other.
std::unique_ptr<DiagramObjectList> CopyList(const DiagramObjectList& l) {
  auto copy = std::make_unique<DiagramObjectList>();
  for (const auto& o : l.Objects) copy->Objects.push_back(CopyDiagramObject(*o));
  if (l.Separator) copy->Separator = CopyDiagramObject(*l.Separator);
  for (const auto& t : l.Items)
    copy->Items.push_back(std::make_unique<DiagramTextRec>(*t));
  return copy;
}

// Compares addresses and does not look behind p, so it can be asked about a control that has
// already been freed.
template <class T>
bool Holds(const std::vector<std::unique_ptr<T>>& list, const T* p) {
  return std::any_of(list.begin(), list.end(),
                     [p](const auto& e) { return e.get() == p; });
}

// The controls outside the copy follow the groups that list them; a
// control whose group is gone, and a member entry whose control is gone,
// lose the link.
void RelinkControls(DiagramFormRec& form) {
  for (auto& b : form.ButtonList) b->inGroup = nullptr;
  for (auto& c : form.CheckButtonList) c->inGroup = nullptr;
  for (auto& r : form.RadioGroupList) r->inGroup = nullptr;
  for (auto& g : form.ObjectList.Objects) {
    if (!g->GroupList) continue;
    auto& entries = *g->GroupList;
    // Entries of controls that are gone must go before the next loop, which writes through the
    // pointers left in the list.
    std::erase_if(entries, [&form](const GroupEntry& e) {
      if (e.kind != GroupEntry::Kind::Member) return false;
      if (e.Button) return !Holds(form.ButtonList, e.Button);
      if (e.CheckBox) return !Holds(form.CheckButtonList, e.CheckBox);
      if (e.RadioGroup) return !Holds(form.RadioGroupList, e.RadioGroup);
      return false;
    });
    for (GroupEntry& e : entries) {
      if (e.kind != GroupEntry::Kind::Member) continue;
      if (e.Button) e.Button->inGroup = g.get();
      if (e.CheckBox) e.CheckBox->inGroup = g.get();
      if (e.RadioGroup) e.RadioGroup->inGroup = g.get();
    }
  }
}

}  // namespace

std::unique_ptr<DiagramObjectRec> CopyDiagramObject(const DiagramObjectRec& o) {
  auto copy = std::make_unique<DiagramObjectRec>();
  static_cast<PlotObjectRec&>(*copy) = o;  // the picture's bytes are shared
  copy->RichText = o.RichText;
  copy->Rich = o.Rich;
  // These links still name the original's members and group; MakeBackup redirects them once all
  // the copies exist.
  copy->GroupList = o.GroupList;
  copy->InGroup = o.InGroup;
  if (o.Figure) copy->Figure = CopyList(*o.Figure);
  return copy;
}

void MakeBackup(std::int32_t window_no, DiagramClientSize client) {
  DiagramFormRec& form = DiagramFormState();
  DisposeBackup();
  auto copy = std::make_unique<DiagramUndoCopy>();
  copy->LastWindowNo = window_no;
  copy->LastClientWidth = client.Width;
  copy->LastClientHeight = client.Height;
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  if (w.OldPicture) {
    copy->OldPicture = w.OldPicture;
    copy->DiagramOffset = w.DiagramOffset;
  }
  // Both maps have to be complete before any link is redirected, because a group may stand in the
  // list before its members.
  std::map<const DiagramObjectRec*, DiagramObjectRec*> objects;
  std::map<const DiagramTextRec*, DiagramTextRec*> items;
  for (const auto& t : form.TextList) {
    copy->Items.push_back(std::make_unique<DiagramTextRec>(*t));
    items[t.get()] = copy->Items.back().get();
  }
  for (const auto& o : form.ObjectList.Objects) {
    copy->Objects.push_back(CopyDiagramObject(*o));
    objects[o.get()] = copy->Objects.back().get();
  }
  // Groups and members of the copy name each other, never the originals.
  auto group_of = [&objects](const DiagramObjectRec* g) -> DiagramObjectRec* {
    const auto it = objects.find(g);
    return it == objects.end() ? nullptr : it->second;
  };
  for (auto& t : copy->Items) t->inGroup = group_of(t->inGroup);
  for (auto& o : copy->Objects) {
    o->InGroup = group_of(o->InGroup);
    if (!o->GroupList) continue;
    for (GroupEntry& e : *o->GroupList) {
      if (e.kind != GroupEntry::Kind::Member) continue;
      if (e.Object) e.Object = group_of(e.Object);
      if (e.Item) {
        const auto it = items.find(e.Item);
        e.Item = it == items.end() ? nullptr : it->second;
      }
    }
    // A member that was in neither list has become null above, and its entry goes here. Entries
    // that name a button, check box or radio group stay, for those are not copied.
    std::erase_if(*o->GroupList, [](const GroupEntry& e) {
      return e.kind == GroupEntry::Kind::Member && !e.Object && !e.Item &&
             !e.Button && !e.CheckBox && !e.RadioGroup;
    });
  }
  form.UndoCopy = std::move(copy);
}

void DisposeBackup() { DiagramFormState().UndoCopy.reset(); }

bool HasBackup() { return DiagramFormState().UndoCopy != nullptr; }

bool RestoreBackup(std::int32_t window_no, DiagramClientSize& client) {
  DiagramFormRec& form = DiagramFormState();
  if (!form.UndoCopy) return false;  // no copy: the drawing stays
  DiagramUndoCopy& copy = *form.UndoCopy;
  // Size and picture belong to the window that took the copy, so another window leaves them alone.
  // The lists hold the items of all windows and are exchanged in either case.
  if (window_no == copy.LastWindowNo) {
    std::swap(client.Width, copy.LastClientWidth);
    std::swap(client.Height, copy.LastClientHeight);
    DiagramWindowRec& w = DiagramWindowOf(window_no);
    if (copy.OldPicture) {
      std::swap(copy.OldPicture, w.OldPicture);
      std::swap(copy.DiagramOffset, w.DiagramOffset);
    }
  }
  std::swap(form.TextList, copy.Items);
  std::swap(form.ObjectList.Objects, copy.Objects);
  // After the swap the controls still point to groups that now lie in the undo copy. Without this
  // step those pointers would dangle as soon as the copy is dropped.
  RelinkControls(form);
  return true;
}

}  // namespace kyv
