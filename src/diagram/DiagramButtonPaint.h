// DiagramButtonPaint.h - a diagram button drawn from its record: a raised
// face, its picture (AssignGlyph) filling it or its caption centred, and
// the selection frame, red when ungrouped, green in a group.
#pragma once

#include "diagram/DiagramPaint.h"

namespace kyv {

// Loads the picture GlyphFileName names (.JPG or .BMP; found as named or
// by its name alone along the search folders) into the button, which
// then shows no caption. A file that is not found leaves no picture; one
// that cannot be read clears GlyphFileName too.
void AssignGlyph(TPlotButton& button);
// AssignGlyph for every button that names a picture (after a read).
void AssignButtonGlyphs();

// Sets the painter of buttons.
void AddButtonPainter(DiagramPainters& painters);

}  // namespace kyv
