// DisplayList.h - the display list that every drawing of the program is
// recorded into and that a painter replays: the Solution window's text
// runs, lines, frames, fills, dots and inverted boxes, the typeset
// equations' texts of their own size and half ellipses, and the plots'
// pens, brushes, shapes, texts, pictures, clips and raster operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // The plots' items. Pen and Brush set what the shapes after them are
  // stroked and filled with; a shape is stroked with the pen and, when
  // closed, filled with the brush.
  Pen,          // Colour, PenWidth (0: a cosmetic one-pixel pen), PenStyle
  Brush,        // Colour, BrushStyle
  Polyline,     // Points, stroked
  Polygon,      // Points, closed by its last edge
  Ellipse,      // in Box
  RoundRect,    // Box with corners of the ellipse Corner.X by Corner.Y
  Bezier,       // Points: start, then three per cubic piece; stroked
  TextAt,       // Text with its top left at (Box.Left, Box.Top), turned
                // by Angle round that point; FontNo, FontPx, FontStyle
  Picture,      // the picture file's bytes (Picture) scaled into Box;
                // Text in FontNo, FontPx labels the placeholder drawn
                // when the bytes do not decode
  ClipRect,     // later items are clipped to Box
  ClipEllipse,  // later items are clipped to the ellipse in Box
  ClipOff,      // no clip
  RasterOp,     // Mask: later shapes AND their colours into the target
  Turned,       // Sub drawn on white into an image of Box's size (its own
                // origin at Box's top left), mirrored by FlipX and FlipY,
                // turned by Angle (RotateBitmap) and drawn centred on Box,
                // the colour Key names left out; with
                // the pen and brush in force, vector targets draw Points,
                // the turned outline, when it holds any
  RichText,     // the RTF bytes (Picture) laid out in Box's width, FontPx
                // target pixels per 100 screen pixels
};

// The colour a turned drawing leaves out: none, that of its bottom-left
// pixel, or the white it was drawn on.
enum class TurnedKey : std::uint8_t { None, BottomLeft, White };

// None: shapes are filled without an outline.
enum class DisplayPenStyle : std::uint8_t { Solid, Dot, Dash, DashDot, None };

enum class DisplayBrushStyle : std::uint8_t {
  Solid,
  Hollow,
  Horizontal,
  Vertical,
  FDiagonal,  // "\\"
  BDiagonal,  // "////"
  Cross,
  DiagCross,
};

// One drawing step, in layout pixels.
struct DisplayItem {
  DisplayItemKind Kind = DisplayItemKind::Text;
  Rect32 Box;
  std::string Text;  // 1252; Symbol-font bytes in the Symbol slots
  int Slot = 0;      // font slot (FontSlot, TextMetrics.h)
  RGBColour Colour;
  int PenWidth = 1;
  // A text of its own size in the typeset face [pixels]; 0 takes the
  // slot's font of the window.
  int FontPx = 0;
  bool Underline = false;
  // The plots' items.
  std::vector<Point32> Points;
  Point32 Corner;
  DisplayPenStyle PenStyle = DisplayPenStyle::Solid;
  DisplayBrushStyle BrushStyle = DisplayBrushStyle::Solid;
  int FontNo = 0;     // font number 0..8; 8 the Symbol font
  int FontStyle = 0;  // bits: kStyleBold, kStyleItalic, kStyleUnderline
  int Angle = 0;      // counter-clockwise [tenths of a degree]
  bool Opaque = false;  // the text's box is filled white first
  bool Mask = false;    // RasterOp: mask instead of copy
  std::vector<std::uint8_t> Picture;
  // Turned.
  std::vector<DisplayItem> Sub;
  bool FlipX = false;
  bool FlipY = false;
  TurnedKey Key = TurnedKey::None;
  bool operator==(const DisplayItem&) const = default;
};

}  // namespace kyv
