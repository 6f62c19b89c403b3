// PlotObjects.h - the drawing objects of a plot drawn: lines with arrow
// heads, boxes with curved corners, circles, pictures and polylines or
// polygons, with their line and fill styles, the grey of their colours on
// paper or pictures without colour, selection marks and the plot's
// extent. Kinds that belong to the Diagram window are skipped.
#pragma once

#include <cstdint>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"

namespace kyv {

class PlotCanvas;
struct MultiplePlotRec;
struct PlotOutputContext;

// A stored colour value 0x00BBGGRR.
RGBColour ColourOfValue(std::int32_t value);

// An object's arrow head of `kind` at `tip` of the line from `from`:
// `size` the line width it is made for (1..100), `scale` the target's.
void DrawObjectArrowHead(PlotCanvas& canvas, Point32 from, Point32 tip,
                         std::int32_t size, RGBColour colour,
                         ArrowHeadType kind, Real scale);

// The objects of `plot` in list order (TPlotForm.DrawObjects); with
// `PMetaTransparent` only its pictures, which then lie behind the curves.
void DrawPlotObjects(MultiplePlotRec& plot, PlotCanvas& canvas,
                     PlotOutputContext& out, bool PMetaTransparent,
                     Rect32& PlotMinMax);

}  // namespace kyv
