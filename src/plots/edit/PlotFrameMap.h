// PlotFrameMap.h - texts, drawing objects and symbols following a new plot
// frame (a resize from the corner, a frame set from code or by a dialog),
// and the resize that completes such a change.
#pragma once

#include <cstdint>

#include "core/style/DrawingGeometry.h"

namespace kyv {

struct PlotFormRec;

// Moves the shown plot's texts from the frame `old_rect` into the current
// one: top-left corners scale about the frame's left and top, Right and
// Bottom become unmeasured. Unless `keep_sizes`, the texts' and the four
// scales' font sizes scale by the root of the area ratio. A frame of zero
// width or height leaves that coordinate where it is.
void MapPlotText(PlotFormRec& form, const Rect32& old_rect, bool keep_sizes);

// Moves the shown plot's unlocked lines, boxes, ellipses, pictures and
// polylines from `old_rect` into the current frame; a picture takes its
// rectangle's size, a line's arrow head scales by the root of the area
// ratio within 1..10.
void MapObjects(PlotFormRec& form, const Rect32& old_rect);

// Symbol sizes of the lines with SymbolNo up to 15 scale by the root of the
// product of the width and height ratios, within 4..18.
void ScalePlotSymbols(PlotFormRec& form, const Rect32& old_rect);

// The end of a resize: the frame's right and bottom become `right` and
// `bottom`, texts, objects and symbols follow from `old_rect`, PlotMinMax
// holds the frame and every text's corners, and a plot whose texts then
// reach left of 0 moves right. The shown plot is stored.
void CompletePlotResize(PlotFormRec& form, const Rect32& old_rect,
                        std::int32_t right, std::int32_t bottom,
                        bool keep_text_sizes);

// Gives the shown plot the frame `new_rect` from code, exactly as a resize
// from the corner to its right and bottom would.
void doaResize(PlotFormRec& form, const SmallRect& new_rect);

}  // namespace kyv
