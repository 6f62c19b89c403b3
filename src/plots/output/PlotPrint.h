// PlotPrint.h - a 2-D plot on the print job's page: drawn again at the
// printer's scale below the plot's description, centred across the page,
// its records given back afterwards. The drawing reaches the page through
// a painter: the job's own texts and lines, or a Qt device's painter.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

struct FormatInfoRec;
struct MultiplePlotRec;
struct PlotFormRec;
struct PlotWInfoRec;
struct PrintJobState;
class PlotTextMetrics;

// Paints a plot's items on the print job's current page [printer pixels].
class PlotPagePainter {
 public:
  virtual ~PlotPagePainter() = default;
  virtual void Paint(std::span<const DisplayItem> items) = 0;
};

// The texts and straight lines through the job's device; devices that
// paint with Qt draw every item kind with a painter of their own.
class JobPlotPainter : public PlotPagePainter {
 public:
  void Paint(std::span<const DisplayItem> items) override;
};

// What a plot's print did.
struct PlotPrintResult {
  Rect32 PlotMinMax;  // [screen pixels] the part of the window printed
  Real Scale = 1.0L;  // printer pixels per screen pixel
  int Top = 0;        // [printer pixels] the picture's top
  std::vector<std::string> DescriptionLines;
};

// The lines a description is printed on: one when it fits `width`
// printer pixels and has no carriage return; otherwise a first line cut
// at the last blank, "+", "-" or "^" that fits (or a carriage return), a
// second cut the same way from character 50 on, and the rest.
// Widths are measured in the job's normal printer font; the page width
// less three left margins is the limit of a cut line.
std::vector<std::string> PlotDescriptionLines(const std::string& text,
                                              const PrintJobState& job);

// Print lines a picture takes beyond its own height.
inline constexpr int kPrintPictureExtraLines = 2;
// Moves the job on by a picture `picture_lines` print lines high (its
// extra lines included) and the description of `w` when it is printed,
// which goes first into `result`; returns the picture's top.
int PlacePrintedPicture(PrintJobState& job, const PlotWInfoRec& w,
                        int picture_lines, PlotPrintResult& result);

// Prints `plot` (a 2-D plot) on the open job: texts and objects within the
// screen (`screen_width` x `screen_height` pixels) widen the printed part;
// the scale fills the page between the margins, at most PFudge x printer
// ppi / window ppi of `form`.
PlotPrintResult PrintPlot(MultiplePlotRec& plot, const PlotFormRec& form,
                          PrintJobState& job, const PlotTextMetrics& metrics,
                          PlotPagePainter& painter, const FormatInfoRec& format,
                          int screen_width, int screen_height);

}  // namespace kyv
