// DiagramNewText.cpp - new text items from their template.
#include "diagram/DiagramNewText.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/DocumentStatus.h"
#include "diagram/DiagramForm.h"

namespace kyv {

// Makes new text items by copying an earlier one from the diagram's list, and moves input items
// within that list. The list order does double duty: its end supplies the template, and the order
// of the input items is the tab order, so a new input comes last in its window. A copy stands two
// sizes below its template, computed in 32 bits and capped at the 16-bit limit: top 50 with size
// 12 gives 74.
static std::int16_t Lower(std::int16_t top, std::int32_t size) {
  return static_cast<std::int16_t>(
      std::min<std::int32_t>(top + 2 * size, INT16_MAX));
}

}  // namespace kyv

kyv::DiagramTextRec& kyv::NewDiagramText(std::string_view text,
                                         DiagTextType kind,
                                         std::int32_t window_no) {
  auto& list = DiagramFormState().TextList;
  const DiagramTextRec* last = list.empty() ? nullptr : list.back().get();
  const DiagramTextRec* same = nullptr;
  // Each match replaces the one before, so the latest item wins. A negative window number skips
  // the search, and the item is later stored under window 0.
  if (window_no >= 0)
    for (const auto& t : list)
      if (t && t->TextType == kind && t->WindowNo == window_no) same = t.get();
  auto item = std::make_unique<DiagramTextRec>();
  // The copy takes over the whole style; what must not be shared with the template is reset
  // further down.
  if (same || last) {
    *item = same ? *same : *last;
    if (same || last->WindowNo == window_no) {
      item->theRect.Left = (same ? *same : *last).theRect.Left;
      item->theRect.Top = Lower((same ? *same : *last).theRect.Top, item->SizeNo);
    } else {
      item->theRect.Left = kNewTextLeft;
      item->theRect.Top = kNewTextTop;
    }
    // The template's right and bottom belong to its own text and are not carried over.
    item->theRect.Right = kUnsizedItem;
    item->theRect.Bottom = kUnsizedItem;
  } else {
    item->theRect = SmallRect{kNewTextLeft, kNewTextTop, kUnsizedItem, kUnsizedItem};
    item->CopyRect = item->theRect;
    item->SizeNo = kNewTextSize;
    item->Opaque = true;
    item->ShowVar = true;
    item->WithUnits = true;
    item->TextColor = 0;
    item->FillColor = kWhite;
  }
  item->theText = std::string(text);
  item->TextType = kind;
  // Without these resets the new item would be bound to the template's variables and stand in its
  // group.
  item->VarNo = 0;
  item->FileNo = 0;
  item->HideVarNo = 0;
  item->ColorVarNo = 0;
  item->inGroup = nullptr;
  item->Locked = false;
  item->Selected = false;
  item->WindowNo = window_no < 0 ? 0 : window_no;
  item->DropDown.reset();
  item->Slider.reset();
  item->DropDownIndex = 0;
  // Not drawn while the dialog is open; OK decides.
  item->Hidden = true;
  list.push_back(std::move(item));
  MarkChanged(StatusReason::DiagramEdited);
  // `item` is empty after the move, hence the access through the list. The reference is to the
  // record itself, so it stays valid when the list grows.
  return *list.back();
}

std::int32_t kyv::TabPosition(const DiagramTextRec& item, std::int32_t& count) {
  count = 0;
  std::int32_t place = 0;
  for (const auto& t : DiagramFormState().TextList) {
    if (!t || t->TextType != DiagTextType::inputvar ||
        t->WindowNo != item.WindowNo)
      continue;
    ++count;
    if (t.get() == &item) place = count;
  }
  // An item not found gets the count, which is 0 in a window without inputs.
  return place > 0 ? place : count;
}

void kyv::SetTabPosition(const DiagramTextRec& item, std::int32_t place,
                         std::int32_t held) {
  if (place == held) return;
  auto& list = DiagramFormState().TextList;
  // Found by address, so `item` must be the listed record and not a copy.
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto& t) { return t.get() == &item; });
  if (at == list.end()) return;
  std::int32_t n = 0;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const DiagramTextRec* t = it->get();
    if (!t || t->TextType != DiagTextType::inputvar || t->WindowNo != item.WindowNo)
      continue;
    // The moved item is counted too. A place beyond the last input is never reached and moves
    // nothing.
    if (++n < place) continue;
    // Rotating shifts only the entries between the two places and keeps their order: with inputs
    // A, B, C, moving C to 1 gives C, A, B, and moving A to 3 gives B, C, A.
    if (it < at) std::rotate(it, at, at + 1);
    else if (at < it) std::rotate(at, at + 1, it + 1);
    return;
  }
}
