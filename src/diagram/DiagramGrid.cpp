// DiagramGrid.cpp - the design grid's button and dialog values.
#include "diagram/DiagramGrid.h"

#include <algorithm>

#include "core/document/DocumentStatus.h"

namespace kyv {

// Keeps the design grid's values in the window record: the dialog starts from them and OK writes
// them back clamped, each index 1 for X and 2 for Y.
bool SetDrawGrid(DiagramWindowRec& w, bool down) {
  w.DrawGrid = down;
  MarkChanged(StatusReason::DiagramEdited);
  return down;
}

GridSettings GridDialogStart(DiagramWindowRec& w) {
  // Zero means not yet set; an unset X spacing also replaces the colour, an unset Y spacing does
  // not.
  if (w.DiagramGridSpacing[1] == 0) {
    w.DiagramGridSpacing[1] = kDefaultGridSpacing;
    w.DiagramGridColorNo = kDefaultGridColourNo;
  }
  if (w.DiagramGridSpacing[2] == 0) w.DiagramGridSpacing[2] = kDefaultGridSpacing;
  return {w.DiagramGridSpacing[1], w.DiagramGridSpacing[2],
          w.DiagramGridColorNo};
}

void ApplyGridSettings(DiagramWindowRec& w, const GridSettings& s) {
  w.DiagramGridSpacing[1] = std::max(1, s.SpacingX);
  w.DiagramGridSpacing[2] = std::max(1, s.SpacingY);
  w.DiagramGridColorNo =
      s.ColourNo >= 0 && s.ColourNo < kGridColourCount ? s.ColourNo : 0;
  MarkChanged(StatusReason::DiagramEdited);
}

}  // namespace kyv
