// PropPlotLabels.h - the texts of a property plot: axis names from its
// first line's code, the axis titles, the value label of a line placed at
// its anchor (horizontal, vertical or along the line), and the title with
// the plot's caption.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

class PlotTextMetrics;
class ScreenFontMetrics;
struct MultiplePlotRec;

// Pixel of `v` on `axis` (1 x, 2 y) of the plot's first line in its clip
// rectangle; -999 when it cannot be worked out, else within -32766..32766.
inline constexpr std::int32_t kNoPixel = -999;
std::int32_t PropPlotValueToPixel(const MultiplePlotRec& plot,
                                  std::int32_t axis, Real v);

// Name of `axis` (1 x, 2 y) of a plot whose first line has `table_no`;
// `mollier` puts the psychrometric chart's temperature on y.
std::string PropPlotAxisName(std::int32_t table_no, std::int32_t axis,
                             bool mollier);

// The x and y titles of plot `plot_no` from its first line.
void PropPlotAxisTitles(std::int32_t plot_no, bool mollier,
                        const ScreenFontMetrics& screen,
                        const PlotTextMetrics& text);

// The text of a value label: `value` in the Auto style with `digits`,
// the unit of SUnits(`unit_code`) without its brackets, blanks around,
// and a short exponent ("1.50E+05" reads "1.5E5").
std::string PropPlotLabelText(std::int32_t unit_code, Real value,
                              std::int32_t digits);

// The first "E+0" loses its "+0", then the first "0E" its "0".
std::string ShortExponent(std::string s);

// Anchor values of a label in the line's own units: kAnchorNotSet in x
// and y places none; as direction x, kAnchorVertical stands the label up
// and kAnchorNotSet keeps it horizontal.
inline constexpr Real kAnchorNotSet = 9999.0L;
inline constexpr Real kAnchorVertical = 9900.0L;

// One value label; nothing when the anchor is not set or falls outside
// the plot rectangle. `psychrometric` makes navy labels transparent.
struct PropPlotLabelRequest {
  std::int32_t unit_code = 0;
  std::int32_t colour = 0;
  Real x = 0.0L;
  Real y = 0.0L;
  Real dir_x = 0.0L;
  Real dir_y = 0.0L;
  Real value = 0.0L;
  std::int32_t digits = 0;
  bool psychrometric = false;
};
void PlacePropPlotLabel(std::int32_t plot_no, const PropPlotLabelRequest& r,
                        const ScreenFontMetrics& screen,
                        const PlotTextMetrics& text);

// The substance's name above plot `plot_no` and its caption ("T-s: " +
// name, "Psychrometric Plot" for chart code 5) in the tab and the plot's
// record; the working copy of a shown plot takes it when OK finishes.
void PropPlotTitle(std::int32_t plot_no, std::int32_t chart_code,
                   const std::string& name, const ScreenFontMetrics& screen);

}  // namespace kyv
