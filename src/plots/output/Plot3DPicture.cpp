// Plot3DPicture.cpp - a 3-D plot as a picture and on the printed page.
#include "plots/output/Plot3DPicture.h"

#include <algorithm>
#include <cmath>

#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/print/PrintJob.h"
#include "core/style/FontNumbers.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/output/PlotPicture.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotText.h"

namespace kyv {
namespace {

// Composes a 3-D plot from a scene that arrives as finished image bytes: the scene goes on the
// canvas first, and objects, texts and the colour key are drawn after it so that they lie on top.
// DrawPlot3DPicture places the scene at the origin and leaves the rest to DrawPlot3DOverlay at
// scale 1. PrintPlot3D takes its own route: it works out a rectangle on the page, maps the plot's
// records and the key into it, and hands the collected canvas items to the painter. Both routes
// end in DrawPlot3DKey, which expects a key already in the canvas's coordinates.
constexpr int kKeyFontPx = 15;  // 11 points at 96 pixels per inch

void Fill(PlotCanvas& canvas, const Rect32& box, RGBColour colour) {
  // The pen has the brush's colour, so the box gets no outline of a different colour.
  canvas.SetPen({colour, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({colour, DisplayBrushStyle::Solid});
  const Point32 corners[] = {{box.Left, box.Top},
                             {box.Right, box.Top},
                             {box.Right, box.Bottom},
                             {box.Left, box.Bottom}};
  canvas.Polygon(corners);
}

}  // namespace

void DrawPlot3DKey(PlotCanvas& canvas, const Legend3D& key, int font_px) {
  Fill(canvas, key.Background, RGBColour{255, 255, 255});
  // The bands come after the white background, which would otherwise cover them.
  for (const Legend3D::Band& band : key.Bands)
    Fill(canvas, band.Box, RGBColour{band.R, band.G, band.B});
  PlotFont font;
  font.FontNo = 0;
  font.PixelSize = font_px;
  font.Style = kStyleBold;
  canvas.SetFont(font);
  for (const Legend3D::Label& label : key.Labels)
    canvas.TextOut({label.X, label.Y}, label.Text, false);
}

void DrawPlot3DOverlay(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       PlotCanvas& canvas, PlotOutputContext& out, double s) {
  Rect32 extent{};
  DrawPlotObjects(plot, canvas, out, false, extent);
  DrawPlotTexts(plot, canvas, out, extent);
  if (!m.c.ShowLegendCB) return;
  // Key geometry and font take the same `s`, so the labels keep their proportion to the boxes: at
  // 2.0 the font is 30 pixels high.
  const Legend3D key = Draw3DLegend(m.FirstLine(), m.c.ColorCB, m.c.ColorBar1, s);
  DrawPlot3DKey(canvas, key, static_cast<int>(std::lround(kKeyFontPx * s)));
}

void DrawPlot3DPicture(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       PlotCanvas& canvas, PlotOutputContext& out,
                       std::span<const std::uint8_t> scene_image, int width,
                       int height) {
  canvas.DrawPicture({0, 0, width, height}, scene_image);
  DrawPlot3DOverlay(plot, m, canvas, out, 1.0);
}

PlotPrintResult PrintPlot3D(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                            PrintJobState& job, const PlotTextMetrics& metrics,
                            PlotPagePainter& painter,
                            std::span<const std::uint8_t> scene_image,
                            int width, int height, int screen_ppi) {
  PlotPrintResult result;
  const PlotRecordsGuard guard(plot);
  // Both sizes are raised to at least 1 because `width` is a divisor below.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Printer dots per screen pixel: 600 dpi over 96 ppi gives 6.25, so a picture 800 pixels wide
  // takes 5000 dots.
  const Real per_pixel = static_cast<Real>(job.PrintDPI) / std::max(screen_ppi, 1);
  const int line_height = std::max(job.LineHeight, 1);
  const int top = PlacePrintedPicture(
      job, plot.PlotWInfo,
      static_cast<int>(std::lround(height * per_pixel / line_height + kPrintPictureExtraLines)),
      result);
  const auto target_w = static_cast<std::int32_t>(std::lround(width * per_pixel));
  std::int32_t left = (job.PageWidth + job.RightMargin - target_w) / 2;
  std::int32_t right = left + target_w;
  std::int32_t bottom = top + static_cast<std::int32_t>(std::lround(height * per_pixel));
  if (left < job.LeftMargin) {
    // Wider than the page: as wide as the page, in proportion.
    left = job.LeftMargin;
    right = job.PageWidth + job.LeftMargin;
    bottom = static_cast<std::int32_t>((right - left) * static_cast<std::int64_t>(height) /
                                       std::max(target_w, 1)) + top;
  }
  // Taken from the final edges, not from `per_pixel`, since the picture may have been narrowed to
  // the page.
  const Real scale = static_cast<Real>(right - left) / width;
  PlotCanvas canvas(metrics);
  canvas.DrawPicture({left, top, right, bottom}, scene_image);
  // The records must be mapped before the objects and texts are drawn from them.
  MapPlotRecords(plot, {0, 0}, scale, {left, top});
  PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
  out.IsPrinting = true;
  out.PrintCanvasMode = job.PrintPreview;
  out.PlotScale = scale;
  Rect32 extent{};
  DrawPlotObjects(plot, canvas, out, false, extent);
  DrawPlotTexts(plot, canvas, out, extent);
  if (m.c.ShowLegendCB) {
    // The key keeps its place on the picture, scaled with it.
    Legend3D key = Draw3DLegend(m.FirstLine(), m.c.ColorCB, m.c.ColorBar1, 1.0);
    const auto map = [&](Rect32& r) {
      // Offsets are truncated to whole dots: with `left` 500 and `scale` 6.25, x = 10 lands on
      // 562. Bands that share an edge still share it afterwards, because equal inputs give equal
      // results.
      r = {left + static_cast<std::int32_t>(r.Left * scale), top + static_cast<std::int32_t>(r.Top * scale),
           left + static_cast<std::int32_t>(r.Right * scale), top + static_cast<std::int32_t>(r.Bottom * scale)};
    };
    map(key.Background);
    for (Legend3D::Band& band : key.Bands) map(band.Box);
    for (Legend3D::Label& label : key.Labels) {
      label.X = left + static_cast<std::int32_t>(label.X * scale);
      label.Y = top + static_cast<std::int32_t>(label.Y * scale);
    }
    // At scale 6.25 the 15 pixels become 93.75, rounded to 94.
    DrawPlot3DKey(canvas, key, static_cast<int>(std::lround(kKeyFontPx * static_cast<double>(scale))));
  }
  painter.Paint(canvas.Items());
  // These bounds stay in picture pixels; `Scale` and `Top` relate them to the page.
  result.PlotMinMax = {0, 0, width, height};
  result.Scale = scale;
  result.Top = top;
  return result;
}

}  // namespace kyv
