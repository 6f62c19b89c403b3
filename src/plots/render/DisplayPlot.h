// DisplayPlot.h - an X-Y plot drawn into a display list: the white plot
// area, per line its limits (bound to variables where the plot says so),
// its scales with ticks, labels, grid lines and multipliers, its curve,
// error bars and symbols (PlotCurves.h), the frame and the zero lines; the
// plot's pictures behind the lines, its other objects (PlotObjects.h) and
// its texts (PlotText.h) in front. The same pass serves the
// screen, paper and pictures: only the output context differs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

class PlotCanvas;
struct PlotOutputContext;

// What the plot window keeps from one drawing to the next.
struct PlotDrawWindow {
  std::int32_t BarWidth = 10;  // [pixels] of side-by-side bars
};

struct DisplayPlotResult {
  Rect32 PlotMinMax;  // the box of everything drawn
  // A multiplier above the top of the window asks for the plot to move
  // down by this many pixels and the window to be painted again.
  std::int32_t MoveDown = 0;
};

// The display style of a line's axis style code (its Style byte).
DecStyle LabelStyle(int style);

// Draws `plot` onto `canvas`. Writes back into the plot only a stored 0
// interval, limits bound to variables, smoothing that failed, the bar
// layout and the major ticks that side-by-side bars remove.
DisplayPlotResult DisplayPlot(MultiplePlotRec& plot, PlotCanvas& canvas,
                              PlotOutputContext& out, PlotDrawWindow& window);

// The pixel of `value` on `axis` (1 X, 2 Y) of `line` in `plot`'s
// rectangle; 32600 when it cannot be mapped, held within +-32600.
std::int32_t AxisToPixel(const MultiplePlotRec& plot, const PlotInfoRec& line,
                         int axis, Real value);
// The same; false, `pixel` 32600, when the value cannot be mapped.
bool AxisToPixelChecked(const MultiplePlotRec& plot, const PlotInfoRec& line,
                        int axis, Real value, std::int32_t& pixel);
// Origin and span of an axis's pixels (reversed scales included).
void AxisOriginSpan(const MultiplePlotRec& plot, const PlotInfoRec& line,
                    int axis, std::int32_t& origin, std::int32_t& span);

// False for a value at or below 0 on a logarithmic `axis` (1 X, 2 Y) of
// `line`: it has no place there, and the line leaves its point out.
bool ShowableOnAxis(const PlotInfoRec& line, int axis, Real value);
// The points of `line` that its logarithmic axes leave out.
std::int32_t UnshowablePoints(const PlotInfoRec& line);
// Tells the user once, in a warning box, how many points of `plot` its
// logarithmic axes leave out; nothing when none. True when told.
bool TellPointsOffLogAxes(const MultiplePlotRec& plot);

// One tick of an axis (NextAxisTick).
struct AxisTick {
  bool HasValue = true;  // false: equal limits, no ticks at all
  Real Value = 0.0L;
  std::int32_t Pixel = 0;
  bool Done = false;
  bool Labelled = false;
  std::string Label;
};

// Tick `k` (from 1) of `axis` of `line`; `previous` the value of tick
// k - 1, `NDecades` the decades of a logarithmic axis. A 0 interval of a
// linear axis is replaced by a fifth of the range and stored.
AxisTick NextAxisTick(const MultiplePlotRec& plot, PlotInfoRec& line,
                      int axis, int k, Real previous, std::int32_t NDecades);

// The line's limits and interval from the variables the plot binds them
// to, where those hold values.
void ApplyBoundLimits(const MultiplePlotRec& plot, PlotInfoRec& line);

// A new plot text in no list, placed where a new text goes: at (25, 50)
// with no plot shown, else centred under the top of the shown plot's
// frame; right and bottom 999 until it is first drawn.
std::unique_ptr<PlotTextRec> NewPlotText(std::string_view S,
                                         OrientationType Orient,
                                         std::int32_t Symbol,
                                         std::int32_t Font, std::int32_t Size,
                                         std::int32_t Style,
                                         std::int32_t Color, bool isOpaque);
// The same text added to a list (NewText): `aPlotWindowNo` 0 or below the
// shown plot's, n plot n's. Null, and nothing made, for -999 (a text in no
// list is NewPlotText's) and for a plot that does not exist.
PlotTextRec* NewText(std::int32_t aPlotWindowNo, std::string_view S,
                     OrientationType Orient, std::int32_t Symbol,
                     std::int32_t Font, std::int32_t Size, std::int32_t Style,
                     std::int32_t Color, bool isOpaque);

}  // namespace kyv
