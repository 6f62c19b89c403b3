// LineStyles.h - the line styles that plots and diagrams store by number:
// pen width and dash pattern of each, as the style lists show them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kyv {

inline constexpr int kMaxLineStyle = 8;
// Shown for style 0 in lists that offer no line.
inline constexpr std::string_view kLineStyleNoneText = "None";

// One line style. A sample in a list runs along the middle row of its item
// from 5 pixels inside the left edge to 5 inside the right edge.
struct LineStyleRec {
  bool Drawn = false;         // false: style 0 and numbers above 8
  std::int32_t PenWidth = 0;  // [pixels]
  // Lengths of dash, gap, dash, gap ... [pixels]; empty for a solid line.
  std::array<std::int32_t, 4> Dashes{};
  std::int32_t NumDashes = 0;  // entries of Dashes in use
};

// Style `Index`: 1 solid, 2 dashes 5 and gaps 3, 3 solid, 4 dashes 12 and
// gaps 4, 5 as 2, 6 as 4, 7 dash-dot 12, 4, 4, 4, 8 as 7; 1, 2, 4 and 7 with
// a 1-pixel pen, 3, 5, 6 and 8 with a 2-pixel pen.
LineStyleRec LineStyleOf(int Index);

}  // namespace kyv
