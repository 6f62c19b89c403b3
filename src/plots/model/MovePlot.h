// MovePlot.h - moving a whole plot: its frame, texts and drawing objects
// by one offset, as dragging the frame and laying out new axis titles do.
#pragma once

#include <cstdint>

#include "core/style/DrawingGeometry.h"

namespace kyv {

struct PlotFormRec;
struct PlotObjectRec;

// Offsets a text or object rectangle; an extent of 999 (not measured yet)
// stays so, as the window measures it when it next draws.
void OffsetPlotItemRect(SmallRect& r, std::int32_t dx, std::int32_t dy);

// Offsets the points of a polyline object (none for other kinds).
void OffsetPolyLinePoints(PlotObjectRec& object, std::int32_t dx,
                          std::int32_t dy);

// Moves every text and object of plot `plot_no` (1-based; locked objects
// too) and its frame by (dx, dy); the working copy follows when it holds
// that plot. Nothing for a plot that does not exist.
void MovePlot(PlotFormRec& form, std::int32_t plot_no, std::int32_t dx,
              std::int32_t dy);

}  // namespace kyv
