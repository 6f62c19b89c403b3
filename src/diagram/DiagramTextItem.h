// DiagramTextItem.h - one text item of the Diagram window drawn: its
// visibility and place, the text it shows (plain text, an input's name,
// value and units, an output's value), the place of its drop-down or
// slider, the value frame and box, and the size it stores; with the
// framing routines of the window.
#pragma once

#include <optional>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramRecs.h"
#include "diagram/DiagramText.h"

namespace kyv {

class PlotCanvas;

// What a drawing leaves for the item's controls.
struct TextItemDrawn {
  bool drawn = false;                // not hidden, not a "new text"
  bool controls_visible = false;     // its drop-down and slider
  std::optional<Point32> drop_down;  // the control's place in the client
  std::optional<Point32> slider;
  RGBColour control_font;   // run mode: the item's colour
  RGBColour control_brush;  // run mode: its fill colour
};

// Draws `item` on `canvas` (DrawTextItem). Stores its size (its place
// only in development mode), VarNameWidth and UnitsWidth, and widens the
// window's extent.
TextItemDrawn DrawTextItem(PlotCanvas& canvas, const DiagramTextTarget& target,
                           DiagramTextRec& item);

// Painters that draw the text items on `target`.
DiagramPainters TextItemPainters(const DiagramTextTarget& target);

// The item's fill colour over `r` grown by 2 (white on paper without
// colour); nothing for an unsized rectangle.
void FillText(PlotCanvas& canvas, const DiagramTextTarget& target,
              const DiagramTextRec& item, const Rect32& r);
// The outline 2 pixels round the item's rectangle in the canvas's pen.
void BoxText(PlotCanvas& canvas, const DiagramTextRec& item);
// A dotted frame of width 2 round a selected item, at least 10 x 10.
void FrameSelectedText(PlotCanvas& canvas, Rect32 r, RGBColour colour,
                       bool has_drop_down);
// The outline of the rubber band or of a hot area being drawn, in client
// coordinates.
void FrameIt(PlotCanvas& canvas, const Rect32& r, PlotPoint scroll);

}  // namespace kyv
