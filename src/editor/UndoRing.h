// UndoRing.h - the Equations window's own multi-level undo and redo: a
// ring of snapshots of the editor (text, formats, first visible line and
// selection) taken at edit boundaries. Undo and redo hand back a whole
// snapshot for the editor to load.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/EquationEditor.h"

namespace kyv {

inline constexpr std::int32_t kUndoRingSlots = 16;

class UndoRing {
 public:
  explicit UndoRing(std::int32_t capacity = kUndoRingSlots) {
    InitUndoRing(capacity);
  }

  // Empties the ring and sizes it to `capacity` slots.
  void InitUndoRing(std::int32_t capacity);
  // Discards all history (document reset, after a calculation).
  void RestartUndo() { InitUndoRing(Capacity); }

  // Stores the editor's present content in the next slot; ends an undo
  // sequence and forgets its redo steps.
  void SaveUndoSnapshot(const EquationEditorModel& editor);
  // One undo step (`undo`) or redo step: loads the slot it reaches into
  // the editor. False when there is no such step; nothing changes then.
  // The first undo step of a sequence saves the present content first.
  bool RestoreUndoSnapshot(EquationEditorModel& editor, bool undo);

  // Whether an undo or redo step would load a slot that holds content.
  bool UndoRingCanUndo() const;
  bool UndoRingCanRedo() const { return UndoDepth > 1; }

  std::int32_t Capacity = 0;
  std::int32_t Head = 0;  // next slot to write
  // 0 when no undo sequence is in progress, else 1 + the steps back from
  // the content saved at its start.
  std::int32_t UndoDepth = 0;
  std::int32_t Current = 0;  // slot last restored; Head after a save

 private:
  std::int32_t Slot(std::int32_t i) const {
    return ((i % Capacity) + Capacity) % Capacity;
  }
  std::int32_t UndoTarget() const;
  void Load(EquationEditorModel& editor, std::int32_t slot);

  std::vector<EditorSnapshot> slots_;
  std::vector<bool> written_;  // the slot was saved in the ring's life
};

}  // namespace kyv
