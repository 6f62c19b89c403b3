// DiagramFind.h - Find and Next over the Diagram window's items: the text
// items, drawing objects, check boxes, radio groups and buttons that use a
// main-block variable, listed in the main window's FindList and shown one
// at a time, selected in their window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/DiagramRecs.h"

namespace kyv {

// A variable name is cut to this many characters.
inline constexpr std::size_t kFindNameCapacity = 30;

// The name to look for: `given` (the Computational Flow window's) cut to
// 30 characters, else asked through the services ("Find Variables").
// Nothing for an empty or cancelled answer.
std::optional<std::string> AskFindName(std::optional<std::string_view> given);

enum class FindOutcome : std::uint8_t { UnknownName, NoneFound, Shown };

struct FindShown {
  FindOutcome outcome = FindOutcome::NoneFound;
  std::int32_t window_no = -1;  // the window to bring up, -1 none
};

// Builds FindList for `name` and shows its first item. An unknown name
// plays the completion sound and leaves the list empty.
FindShown FindDiagramVariable(std::string_view name);

// Selects the next listed item that still exists, wrapping to the first;
// entries whose items went are dropped. The selection of every window is
// cleared first.
FindShown FindNextDiagramItem();

// Selects again the entry shown last (a change of mode clears the
// selection); false when it went.
bool ReselectFoundItem();

// The list's entry shown last and the entries left.
inline std::int32_t FindListIndex(const DiagramFormRec& form) {
  return form.FindList.Index;
}
inline std::int32_t FindListCount(const DiagramFormRec& form) {
  return static_cast<std::int32_t>(form.FindList.Items.size());
}

}  // namespace kyv
