// DiagramGrid.h - the design grid of a Diagram window: the grid button
// and the grid dialog's values without its widgets.
#pragma once

#include <cstdint>

#include "diagram/DiagramRecs.h"

namespace kyv {

struct GridSettings {
  std::int32_t SpacingX = 0;  // [px]
  std::int32_t SpacingY = 0;
  std::int32_t ColourNo = 0;  // 0 to 15 of the program's colour table
  bool operator==(const GridSettings&) const = default;
};

inline constexpr std::int32_t kDefaultGridSpacing = 24;
inline constexpr std::int32_t kDefaultGridColourNo = 9;  // aqua
inline constexpr std::int32_t kGridColourCount = 16;

// The grid button went up or down (DrawGridBClick); true when the grid
// dialog is to open.
bool SetDrawGrid(DiagramWindowRec& w, bool down);

// What the dialog opens with: spacings not yet set become 24, the first
// with the colour aqua, and are kept so.
GridSettings GridDialogStart(DiagramWindowRec& w);

// OK: spacings below 1 become 1 (the spin edits start there), a colour
// beyond the table the first colour.
void ApplyGridSettings(DiagramWindowRec& w, const GridSettings& s);

}  // namespace kyv
