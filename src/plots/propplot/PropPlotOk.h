// PropPlotOk.h - OK of the Property Plot dialog without a window: the
// lines of the chart asked of the substance's property object, each made
// into a line of a new plot tab with the anchor of its value label, then
// the axes scaled and titled, the lines labelled, the title and caption
// set and the PropPlot statement recorded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Real.h"
#include "plots/propplot/PropPlotLabels.h"

namespace kyv {

class PlotTextMetrics;
class ScreenFontMetrics;
class PropertyPlotModel;
struct MultiplePlotRec;

// The measures OK lays texts out by: the screen font's average width and
// height, and plot text in its fonts (the y title's clearance, inclined
// labels).
struct PropPlotOkContext {
  const ScreenFontMetrics& screen;
  const PlotTextMetrics& text;
};

// Where a line's value label goes, in the line's own units.
struct PropPlotAnchor {
  Real X = kAnchorNotSet;
  Real Y = kAnchorNotSet;
  Real DirX = kAnchorNotSet;
  Real DirY = kAnchorNotSet;
};

// The anchors of the lines made, by family: group-1 rows 1..6, qualities
// 1..4, group-2 values in the order read 1..6.
struct PropPlotAnchors {
  std::array<PropPlotAnchor, 7> Group1{};
  std::array<PropPlotAnchor, 7> Quality{};
  std::array<PropPlotAnchor, 7> Group2{};
};

// TableNo of the first line of a psychrometric chart in Mollier format.
inline constexpr std::int32_t kMollierFirstLine = -59;

// Builds the plot the dialog's entries (already read by its OK) ask for.
// False when no line was made: no plot then exists and no other plot is
// touched. The error number a skipped line request left is cleared.
bool BuildPropertyPlot(PropertyPlotModel& d, const PropPlotOkContext& ctx);

// The PropPlot statement of the dialog's entries.
std::string PropPlotStatement(const PropertyPlotModel& d);

}  // namespace kyv
