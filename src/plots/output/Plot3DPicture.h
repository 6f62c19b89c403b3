// Plot3DPicture.h - a 3-D plot as a picture: the rendered scene (its image
// bytes made by the window's layer) under the plot's objects and texts and
// the colour key; and the picture printed on the print job's page below the
// plot's description.
#pragma once

#include <cstdint>
#include <span>

#include "plots/output/PlotPrint.h"

namespace kyv {

class Plot3DPanelModel;
class PlotCanvas;
struct Legend3D;
struct MultiplePlotRec;
struct PlotOutputContext;
struct PrintJobState;
class PlotTextMetrics;

// The colour key on `canvas`: its white box, the bands, the labels in
// font 0, bold, `font_px` high.
void DrawPlot3DKey(PlotCanvas& canvas, const Legend3D& key, int font_px);

// What lies over the scene: the plot's objects and texts, then the key
// when the legend box is checked (`s`: the plot drawing scale).
void DrawPlot3DOverlay(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       PlotCanvas& canvas, PlotOutputContext& out, double s);

// The whole picture at screen scale: the scene's image bytes in (0, 0,
// `width`, `height`), then the overlay.
void DrawPlot3DPicture(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       PlotCanvas& canvas, PlotOutputContext& out,
                       std::span<const std::uint8_t> scene_image, int width,
                       int height);

// Prints the 3-D `plot` on the open job: lines for the picture (its height
// at the printer's resolution over `screen_ppi`) and the description, the
// scene stretched across the page's middle, the key and the plot's texts
// and objects mapped onto it.
PlotPrintResult PrintPlot3D(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                            PrintJobState& job, const PlotTextMetrics& metrics,
                            PlotPagePainter& painter,
                            std::span<const std::uint8_t> scene_image,
                            int width, int height, int screen_ppi);

}  // namespace kyv
