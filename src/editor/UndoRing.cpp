// UndoRing.cpp - the ring of editor snapshots.
#include "editor/UndoRing.h"

#include <cassert>

namespace kyv {

void UndoRing::InitUndoRing(std::int32_t capacity) {
  assert(capacity >= 2 && "an undo ring needs room for two snapshots");
  Capacity = capacity;
  Head = 0;
  UndoDepth = 0;
  Current = 0;
  slots_.assign(static_cast<std::size_t>(capacity), EditorSnapshot{});
  written_.assign(static_cast<std::size_t>(capacity), false);
}

void UndoRing::SaveUndoSnapshot(const EquationEditorModel& editor) {
  EditorSnapshot& s = slots_[static_cast<std::size_t>(Head)];
  // Assigning into the slot reuses its buffers.
  s.Text = editor.Text();
  s.Runs = editor.Runs();
  s.Highlights = editor.Highlights();
  s.FirstVisibleLine = editor.FirstVisibleLine;
  s.SelStart = editor.SelStart;
  s.SelLength = editor.SelLength;
  written_[static_cast<std::size_t>(Head)] = true;
  Head = Slot(Head + 1);
  UndoDepth = 0;
  Current = Head;
}

// The slot the next undo step loads, or -1 when there is none: the steps
// back stop one short of the ring's size, and never reach a slot that was
// not written.
std::int32_t UndoRing::UndoTarget() const {
  // Idle, the step first saves the present into Head and goes one back.
  const std::int32_t depth = UndoDepth == 0 ? 1 : UndoDepth;
  const std::int32_t head = UndoDepth == 0 ? Head + 1 : Head;
  if (depth >= Capacity) return -1;
  const std::int32_t slot = Slot(head - depth - 1);
  return written_[static_cast<std::size_t>(slot)] ? slot : -1;
}

bool UndoRing::UndoRingCanUndo() const { return UndoTarget() >= 0; }

bool UndoRing::RestoreUndoSnapshot(EquationEditorModel& editor, bool undo) {
  if (!undo) {
    if (!UndoRingCanRedo()) return false;
    --UndoDepth;
    Load(editor, Slot(Head - UndoDepth));
    return true;
  }
  const std::int32_t target = UndoTarget();
  if (target < 0) return false;
  if (UndoDepth == 0) {
    SaveUndoSnapshot(editor);
    UndoDepth = 1;
  }
  ++UndoDepth;
  Load(editor, target);
  return true;
}

void UndoRing::Load(EquationEditorModel& editor, std::int32_t slot) {
  Current = slot;
  editor.Restore(slots_[static_cast<std::size_t>(slot)]);
}

}  // namespace kyv
