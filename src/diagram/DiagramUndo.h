// DiagramUndo.h - the Diagram window's one-level undo: a deep copy of all
// text items and drawing objects taken before an edit, which Undo
// exchanges with the current ones (so a second Undo redoes). Buttons,
// check boxes and radio groups stay outside the copy.
#pragma once

#include <cstdint>
#include <memory>

#include "diagram/DiagramRecs.h"

namespace kyv {

struct DiagramClientSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool operator==(const DiagramClientSize&) const = default;
};

// A copy of `o` by value; its group members are the copies in `objects`
// and `items` at the positions the originals hold in the window's lists.
std::unique_ptr<DiagramObjectRec> CopyDiagramObject(const DiagramObjectRec& o);

// Drops the previous copy and takes a new one for window `window_no`,
// whose client area is `client`.
void MakeBackup(std::int32_t window_no, DiagramClientSize client);

// Drops the copy.
void DisposeBackup();

bool HasBackup();

// Undo in window `window_no`: exchanges the copy and the current items.
// In the window that took the copy, `client` takes the size it had then
// and the copy keeps the present one. False (nothing changes) without a
// copy.
bool RestoreBackup(std::int32_t window_no, DiagramClientSize& client);

}  // namespace kyv
