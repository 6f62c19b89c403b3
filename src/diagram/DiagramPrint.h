// DiagramPrint.h - a Diagram window printed as one block of the print
// job's page: its items measured, the block scaled from screen pixels to
// printer pixels (shrunk when it does not fit), centred between the
// margins below the job's print line, and drawn into a display list in
// page coordinates, buttons, check boxes, radio groups and sliders drawn
// from their records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

class PlotCanvas;
class PlotPagePainter;
class PlotTextMetrics;
struct PrintJobState;

// What the page gives the block [printer pixels].
struct DiagramPage {
  int Dpi = 96;  // printer pixels per inch
  int PageWidth = 0;
  int PageHeight = 0;
  int LeftMargin = 0;
  int RightMargin = 0;
  int LineHeight = 1;
  int LinesPerPage = 0;
};

DiagramPage DiagramPageOf(const PrintJobState& job);

// Where the block lies on the page.
struct DiagramPrintPlace {
  Rect32 Extent;         // the measured extent [screen pixels]
  PlotPoint Offset;      // the window's DiagramOffset [screen pixels]
  Real DrawScale = 1.0L; // printer pixels per screen pixel, fit included
  Real Fit = 1.0L;       // 1, or the shrink that makes the block fit
  int X0 = 0;            // left offset of the block [printer pixels]
  int Top = 0;           // top of the block
  int ExtentTop = 0;     // Extent.Top in page units (m)

  // The page point of screen point p:
  // (Trunc((x - Offset.X) * s) + X0, Trunc(y * s - m) + Top).
  Point32 PagePoint(Point32 p) const;
};

// Steps of the fit: s = dpi / 96; rx, ry the block's share of the width
// between the margins and of the page height less 1.2 inches; when either
// passes 1 the scale shrinks by 1 / max(rx, ry). The block is centred
// across the page with its top at `top`.
DiagramPrintPlace PlaceDiagramOnPage(const Rect32& extent, PlotPoint offset,
                                     const DiagramPage& page, int top);

// Print lines the block takes: round(bottom * s) div line height + 3.
int DiagramPrintLines(const DiagramPrintPlace& place, int line_height);

// The extent a print of window `window_no` covers [screen pixels]: the
// background picture's rectangle widened by the window's shown text items
// (unsized ones measured first in `metrics`), its objects other than
// groups and separators, and its shown check boxes and radio groups (in
// run mode at their variables' places).
Rect32 MeasureDiagramForPrint(std::int32_t window_no,
                              const PlotTextMetrics& metrics);

struct DiagramPrintOptions {
  bool preview = false;
  bool colour = true;  // paper in colour
  // A button's glyph size [screen pixels]; none: the glyph fills the
  // button.
  std::function<Point32(const TPlotButton&)> glyph_size;
};

// Window `window_no` drawn at `place` in page coordinates, measured in
// `metrics`: objects moved to the page and back, text items drawn at page
// places with their sliders, then buttons, check boxes and radio groups.
// The records are left as they were.
std::vector<DisplayItem> DrawDiagramForPrint(
    const PlotTextMetrics& metrics, std::int32_t window_no,
    const DiagramPrintPlace& place, const DiagramPrintOptions& options);

// A printed button at page rectangle (l, t, l + w, t + h): a silver round
// rectangle with corners of 5 * s, its glyph of `glyph` screen pixels
// stretched from its top left, and the caption centred in the part right
// of the glyph.
void DrawPrintedButton(PlotCanvas& canvas, const TPlotButton& button,
                       const Rect32& page_rect, Real s, Point32 glyph);

// What a print did.
struct DiagramPrintResult {
  DiagramPrintPlace Place;
  int Lines = 0;          // print lines the block took
  bool NewPage = false;   // it ended with a new page
};

// Prints window `window_no` on the open job: advances one line, lays the
// block out below it, paints it through `painter` and moves the job below
// it; a block taller than the page less 8 lines ends the page instead,
// unless `just_printing_diagram` (nothing else follows).
DiagramPrintResult PrintDiagramWindow(PrintJobState& job,
                                      std::int32_t window_no,
                                      bool just_printing_diagram,
                                      const PlotTextMetrics& metrics,
                                      PlotPagePainter& painter,
                                      const DiagramPrintOptions& options);

}  // namespace kyv
