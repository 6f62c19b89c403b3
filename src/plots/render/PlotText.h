// PlotText.h - the texts of a plot with their mark-up: bold, italic and
// underline toggles, raised and lowered parts (the underscore of a name
// lowers what follows it), new lines, the Symbol font, font, size and
// colour codes and accents; measured and laid out horizontally,
// vertically or inclined, refreshed from the variable they show, with an
// opaque background, a legend sample and a frame.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/style/DrawingGeometry.h"

namespace kyv {

class PlotCanvas;
struct MultiplePlotRec;
struct PlotOutputContext;
struct PlotTextRec;

// Largest stored text [characters].
inline constexpr std::size_t kMaxPlotText = 255;

// About what a legend with scripts records: its runs, fonts' pens and
// sample; room is made for them before drawing.
inline constexpr std::size_t kItemsPerPlotText = 16;

// Length of a legend's line sample [screen pixels].
inline constexpr int kLegendSampleLength = 45;

// One layout pass over `item` (LayoutPlotText). Measures the text and
// stores its box in `theRect` (and `HoldWidth` of vertical and inclined
// texts); with `draw` it also records the text's runs and accents on the
// canvas. The bold, italic and underline codes set or clear their bits of
// `StyleNo`.
void LayoutPlotText(PlotCanvas& canvas, PlotOutputContext& out,
                    PlotTextRec& item, bool draw);

// One text of `plot` drawn (DrawFormattedText): a text bound to a variable
// rebuilt first, an unmeasured box measured and kept at its corner, the
// opaque background, the text, a legend's sample of its line and the
// frame.
void DrawFormattedText(PlotCanvas& canvas, PlotOutputContext& out,
                       const MultiplePlotRec& plot, PlotTextRec& item);

// Every text of `plot` that is not hidden, then the corners of all of them
// (hidden ones too) into `PlotMinMax` (TPlotForm.DrawText).
void DrawPlotTexts(MultiplePlotRec& plot, PlotCanvas& canvas,
                   PlotOutputContext& out, Rect32& PlotMinMax);

}  // namespace kyv
