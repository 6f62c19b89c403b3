// WindowSlotRegistry.h - the window slot table: the document windows by
// slot number (1 Equations ... 14 Computational Flow), filled by the
// windows' creators. `Window` is the desktop program's window type; tests
// use their own. Slot 11 (Debug) is filled only while that window exists,
// 13 never, 15 is the warnings dialog and has no entry here.
#pragma once

#include <array>

#include "app/WindowVisibility.h"
#include "core/model/WindowLinksArea.h"

namespace kyv {

// Slots 1 to 12 have placements in documents and are cleared at start-up.
inline constexpr int kDocumentWindowSlots = 12;

template <class Window>
class WindowSlotRegistry {
 public:
  // Puts `window` (null: none) into `slot`; false for a slot outside 1..14.
  bool Fill(int slot, Window* window) {
    if (slot < 1 || slot >= kSlotWarnings) return false;
    slots_[slot] = window;
    return true;
  }
  // The window of `slot`; null when none or out of range.
  Window* At(int slot) const {
    if (slot < 1 || slot >= kSlotWarnings) return nullptr;
    return slots_[slot];
  }
  // Empties slots 1 to 12.
  void ClearDocumentSlots() {
    for (int slot = 1; slot <= kDocumentWindowSlots; ++slot)
      slots_[slot] = nullptr;
  }
  // Runs `f(slot, window)` for every filled slot of 1 to 12, in order.
  template <class F>
  void ForEachDocumentWindow(F&& f) const {
    for (int slot = 1; slot <= kDocumentWindowSlots; ++slot)
      if (slots_[slot] != nullptr) f(slot, *slots_[slot]);
  }
  // Which slots hold a window, for the show and hide lists.
  void DescribeFilled(WindowSlotsRec& rec) const {
    for (int slot = 1; slot < kSlotWarnings; ++slot)
      rec.Filled[slot] = slots_[slot] != nullptr;
  }

 private:
  std::array<Window*, kWindowSlots + 1> slots_{};
};

}  // namespace kyv
