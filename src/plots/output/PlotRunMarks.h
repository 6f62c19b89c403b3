// PlotRunMarks.h - the current run marked on the plot while a table is
// calculated: the hot lines refreshed and each one's point of the run
// drawn as a red dot over the plot window.
#pragma once

#include <cstdint>

namespace kyv {

class PlotCanvas;
struct PlotFormRec;
struct PlotOutputContext;

// Draws the red dot (plot symbol 99) at the point `run` (from 1) of every
// hot line of the shown plot that has that many points, where the point
// falls inside the plot's clip rectangle; `offset_y` [px] is the height of
// anything above the plot on the target. Returns the dots drawn.
std::int32_t DrawRunMarks(PlotCanvas& canvas, const PlotOutputContext& out,
                          PlotFormRec& form, std::int32_t run,
                          std::int32_t offset_y);

// After run `run` of a table calculation: nothing while printing or with
// no plot window shown; otherwise its hot lines are refreshed and the
// window repaints with the run's points marked.
void UpdateAnimate(std::int32_t Run);

}  // namespace kyv
