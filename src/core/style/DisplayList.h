// DisplayList.h - the display list that every drawing of the program is
// recorded into and that a painter replays: the Solution window's text
// runs, lines, frames, fills, dots and inverted boxes, and the typeset
// equations' texts of their own size and half ellipses.
#pragma once

#include <cstdint>
#include <string>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"

namespace kyv {

enum class DisplayItemKind : std::uint8_t {
  Text,    // Text at (Box.Left, Box.Top), the top of its line
  Line,    // from (Box.Left, Box.Top) to (Box.Right, Box.Bottom)
  Frame,   // outline of Box
  Fill,    // Box filled
  Dot,     // disc centred at (Box.Left, Box.Top), radius Box.Right
  Invert,  // Box inverted (a selected item on the screen)
  LeftHalfEllipse,   // left half of the ellipse in Box: a drawn "("
  RightHalfEllipse,  // right half of the ellipse in Box: a drawn ")"
};

// One drawing step, in layout pixels.
struct DisplayItem {
  DisplayItemKind Kind = DisplayItemKind::Text;
  Rect32 Box;
  std::string Text;  // 1252; Symbol-font bytes in the Symbol slots
  int Slot = 0;      // the Solution window's font slot (SolutionFontSlot)
  RGBColour Colour;
  int PenWidth = 1;
  // A text of its own size in the typeset face [pixels]; 0 takes the
  // slot's font of the window.
  int FontPx = 0;
  bool Underline = false;
  bool operator==(const DisplayItem&) const = default;
};

}  // namespace kyv
