// DiagramArrange.h - groups of the Diagram window's selected items, the
// enabled state of the Align, Group and Ungroup buttons, and the
// alignment of selected text items and drawing objects.
#pragma once

#include <cstdint>

#include "diagram/DiagramHitTest.h"

namespace kyv {

// Binds the selected items of the window into a new group object, which
// is appended to the object list and selected; null when nothing of the
// window is selected. Members keep their own hidden and locked state to
// get back on ungrouping.
DiagramObjectRec* GroupSelected(DiagramSelection& sel);

// Takes apart the first selected group or figure of the window: group
// members get their own hidden and locked state back, a figure's members
// join the window's lists. False when there is none.
bool UngroupSelected(DiagramSelection& sel);

struct DiagramArrangeButtons {
  bool align = false;
  bool group = false;
  bool ungroup = false;
  bool operator==(const DiagramArrangeButtons&) const = default;
};
DiagramArrangeButtons ArrangeButtonStates(std::int32_t window_no);

// Whether a selected item of the window belongs to a group.
bool IsInGroup(std::int32_t window_no);

// Selected text items plus selected drawing objects of the window.
std::int32_t AlignableCount(std::int32_t window_no);

// Aligns the window's selected text items and objects by the dialog's
// codes on the reference item (FirstSelected / FirstSelectedType); codes
// 0 and 5 change nothing. Locked objects stay but are spaced equally.
void AlignDiagram(DiagramSelection& sel, int align_h, int align_v);

}  // namespace kyv
