// DiagramDrag.h - the selected items of a Diagram window moved and resized
// while they are dragged in development mode: drawing objects as a whole
// or by the part the press hit, text items and controls moved only. Each
// step applies the movement since the previous one; the window's extent
// only widens. Points are in document coordinates.
#pragma once

#include <cstdint>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramHitTest.h"

namespace kyv {

struct DragStep {
  Point32 from;              // the pointer at the previous step
  Point32 to;                // the pointer now
  bool keep_aspect = false;  // Shift held
};

// A line end dragged to `p` with the other end at `other`: with
// `keep_aspect` horizontal when 2|h| < |w|, vertical when 2|w| < |h|,
// else at 45 degrees; the end's new place.
Point32 SnapLineEnd(Point32 other, Point32 p, bool keep_aspect);

void DragObjects(DiagramSelection& sel, const DragStep& step);
// Every selected drawing object of the window that is not locked and not
// a group moved whole.
void DragSelectedObjects(std::int32_t window_no, const DragStep& step);
void DragTexts(std::int32_t window_no, const DragStep& step);
// The selected buttons, radio groups and check boxes but `except`.
void DragControls(std::int32_t window_no, const DragStep& step,
                  const DiagramControlRec* except = nullptr);
// A control moved, held at 0 or more outside a group.
void MoveControlBy(DiagramControlRec& c, std::int32_t dx, std::int32_t dy);

// The three steps in their order.
void DragSelection(DiagramSelection& sel, const DragStep& step);

// The background picture of window `window_no` dropped (dx, dy) from where
// it was picked up: its offset and the window's extent move, and unless
// `picture_only` everything of the window goes with it (text items,
// objects, hot areas, buttons, check boxes and radio groups; controls held
// at 0 or more).
void MoveWholeDiagram(std::int32_t window_no, std::int32_t dx, std::int32_t dy,
                      bool picture_only);

}  // namespace kyv
