// DiagramFind.cpp - Find and Next over the diagram's items.
#include "diagram/DiagramFind.h"

#include <algorithm>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "diagram/DiagramForm.h"
#include "platform/FixedText.h"
#include "platform/Services.h"

namespace kyv {

namespace {

using DiagramFindKind = DiagramFound::Kind;

// An equation or drop-down test: a plain substring test on upper case.
bool Mentions(std::string_view text, std::string_view name) {
  // Only the text is folded, so `name` must already be upper case. Being a substring test, it also
  // finds T1 in a line that uses T10.
  return UpperAscii(text).find(name) != std::string::npos;
}

// A drop-down string counts from its first "//" on, cut to 30 characters.
bool DropDownMentions(const std::string& entry, std::string_view name) {
  // Cut before the mark is looked for, so a "//" or a name beyond the limit isn't seen. In
  // "Water//T_in" the part tested is "T_IN"; the label before the mark doesn't count.
  const std::string cut = UpperAscii(CutText(entry, kFindNameCapacity));
  const std::size_t mark = cut.find("//");
  if (mark == std::string::npos) return false;
  return std::string_view(cut).substr(mark + 2).find(name) != std::string::npos;
}

bool AnyOf(const FourFrom1<std::int32_t>& vars, std::int32_t n) {
  // Slot 0 is skipped because these arrays count from 1.
  return std::find(vars.begin() + 1, vars.end(), n) != vars.end();
}

bool AnyMentions(const std::vector<std::string>& lines, std::string_view name) {
  return std::any_of(lines.begin(), lines.end(),
                     [name](const std::string& l) { return Mentions(l, name); });
}

void Add(std::vector<DiagramFound>& list, DiagramFindKind kind,
         const void* item) {
  const DiagramFound f{kind, item};
  // An entry already listed is not added twice.
  if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
}

bool BoundTo(const DiagramTextRec& t, std::string_view name) {
  if (t.TextType != DiagTextType::inputvar && t.TextType != DiagTextType::outputvar)
    return false;
  // VarNo is looked up only when a main block exists and the number is positive. The match is by
  // name, which must come in upper case.
  const VariableRec* v =
      G().MainBlock != nullptr && t.VarNo > 0 ? VariableAt(*G().MainBlock, t.VarNo) : nullptr;
  return v != nullptr && UpperAscii(v->Name) == name;
}

template <class T>
T* Live(const std::vector<std::unique_ptr<T>>& list, const void* item) {
  // The stored pointer may belong to an item deleted since the search, so it is only compared, and
  // the list's own pointer is returned.
  for (const auto& x : list)
    if (x.get() == item) return x.get();
  return nullptr;
}

void UnselectEverything(DiagramFormRec& form) {
  // The lists hold the items of all windows, so this clears the selection everywhere, not just in
  // the window shown.
  for (auto& o : form.ObjectList.Objects) o->Selected = false;
  for (auto& t : form.TextList) t->Selected = false;
  for (auto& b : form.ButtonList) b->Selected = false;
  for (auto& c : form.CheckButtonList) c->Selected = false;
  for (auto& r : form.RadioGroupList) r->Selected = false;
}

// Selects the entry's item; its window, or -1 when the item went.
std::int32_t SelectFound(DiagramFormRec& form, const DiagramFound& f) {
  switch (f.kind) {
    case DiagramFindKind::Text:
      if (auto* t = Live(form.TextList, f.item)) {
        t->Selected = true;
        return t->WindowNo;
      }
      break;
    case DiagramFindKind::Object:
      if (auto* o = Live(form.ObjectList.Objects, f.item)) {
        o->Selected = true;
        return o->WindowNo;
      }
      break;
    case DiagramFindKind::CheckBox:
      if (auto* c = Live(form.CheckButtonList, f.item)) {
        c->Selected = true;
        return c->WindowNo;
      }
      break;
    case DiagramFindKind::RadioGroup:
      if (auto* r = Live(form.RadioGroupList, f.item)) {
        r->Selected = true;
        return r->WindowNo;
      }
      break;
    case DiagramFindKind::Button:
      if (auto* b = Live(form.ButtonList, f.item)) {
        b->Selected = true;
        return b->WindowNo;
      }
      break;
  }
  // Reached when the item is no longer in its list. Callers rely on a negative number for that, so
  // a window number must be 0 or more.
  return -1;
}

}  // namespace

std::optional<std::string> AskFindName(std::optional<std::string_view> given) {
  std::string name;
  if (given) {
    name = CutText(*given, kFindNameCapacity);
  } else {
    TextQueryRequest request;
    request.caption = "Find Variables";
    request.prompt = "Enter the name of the variable that you wish to locate";
    const std::optional<std::string> answer = G().services->QueryText(request);
    if (!answer) return std::nullopt;
    name = CutText(*answer, kFindNameCapacity);
  }
  // An empty name gives the same result as a cancelled query.
  if (name.empty()) return std::nullopt;
  return name;
}

FindShown FindDiagramVariable(std::string_view typed) {
  DiagramFormRec& form = DiagramFormState();
  // Emptied before the name is looked up, so a failed search leaves no old entries for Next to
  // step through.
  form.FindList = {};
  const std::string name = UpperAscii(typed);
  // Without a main block the number is 0, which the test below treats as an unknown name.
  const std::int32_t n =
      G().MainBlock != nullptr ? GetVarNo(*G().MainBlock, name) : 0;
  if (n <= 0) {
    // The sound constant counts from 1, the array from 0.
    PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
    return {FindOutcome::UnknownName, -1};
  }
  std::vector<DiagramFound>& list = form.FindList.Items;
  for (const auto& t : form.TextList) {
    // Text items are tried in turn by bound name, by drop-down strings and by the variable numbers
    // for position, colour and hiding. VarNo itself isn't compared as a number, since BoundTo
    // accepts it only for input and output items.
    bool found = BoundTo(*t, name);
    if (!found && t->DropDown) {
      found = std::any_of(t->DropDown->Items.begin(), t->DropDown->Items.end(),
                          [&](const std::string& s) { return DropDownMentions(s, name); });
    }
    found = found || t->VarNo_Left == n || t->VarNo_Top == n ||
            t->ColorVarNo == n || t->HideVarNo == n;
    if (found) Add(list, DiagramFindKind::Text, t.get());
  }
  for (const auto& o : form.ObjectList.Objects) {
    if (AnyOf(o->VarNo, n) || o->LineColorVarNo == n || o->FillColorVarNo == n ||
        o->AngleVarNo == n || o->HideVarNo == n)
      Add(list, DiagramFindKind::Object, o.get());
  }
  for (const auto& c : form.CheckButtonList) {
    // Equations hold variables as text and are searched by name; bindings hold numbers and are
    // compared with n.
    if (AnyMentions(c->DoWhenChecked, name) || AnyOf(c->VarNo, n) ||
        c->HideVarNo == n)
      Add(list, DiagramFindKind::CheckBox, c.get());
  }
  for (const auto& r : form.RadioGroupList) {
    const bool said = std::any_of(r->Items.begin(), r->Items.end(), [&](const RadioItem& i) {
      return AnyMentions(i.DowhenChecked, name);
    });
    if (said || AnyOf(r->VarNo, n) || r->HideVarNo == n)
      Add(list, DiagramFindKind::RadioGroup, r.get());
  }
  for (const auto& b : form.ButtonList)
    if (AnyOf(b->VarNo, n) || b->HideVarNo == n)
      Add(list, DiagramFindKind::Button, b.get());
  // Returning here leaves the user's selection as it was; it is cleared only once there is
  // something to show.
  if (list.empty()) return {FindOutcome::NoneFound, -1};
  return FindNextDiagramItem();
}

bool ReselectFoundItem() {
  DiagramFormRec& form = DiagramFormState();
  const DiagramFindList& found = form.FindList;
  // Index counts from 1, and 0 means nothing has been shown. An entry whose item went stays in the
  // list here; FindNextDiagramItem is what drops it.
  if (found.Index < 1 || found.Index > FindListCount(form)) return false;
  return SelectFound(form, found.Items[static_cast<std::size_t>(found.Index - 1)]) >= 0;
}

FindShown FindNextDiagramItem() {
  DiagramFormRec& form = DiagramFormState();
  DiagramFindList& found = form.FindList;
  UnselectEverything(form);
  // Each pass either returns or removes an entry, so the loop ends. With A B C and Index 1, if B
  // is gone, Index goes to 2, B is erased and Index returns to 1; the next pass reaches 2 again,
  // which is now C.
  while (!found.Items.empty()) {
    ++found.Index;
    // Past the end it wraps: with three entries, 3 becomes 4 and then 1.
    if (found.Index > FindListCount(form)) found.Index = 1;
    const auto at = static_cast<std::size_t>(found.Index - 1);
    const std::int32_t w = SelectFound(form, found.Items[at]);
    if (w >= 0) return {FindOutcome::Shown, w};
    // Gone since the search: dropped, and the next one takes its place.
    found.Items.erase(found.Items.begin() + static_cast<std::ptrdiff_t>(at));
    --found.Index;
  }
  // All entries were gone; 0 makes ReselectFoundItem refuse until a new search.
  found.Index = 0;
  return {FindOutcome::NoneFound, -1};
}

}  // namespace kyv
