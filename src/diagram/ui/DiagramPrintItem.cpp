// DiagramPrintItem.cpp - the Diagram windows on the Print dialog's list.
#include "diagram/ui/DiagramPrintItem.h"

#include <QImageReader>
#include <QBuffer>

#include <optional>
#include <vector>

#include "core/model/Globals.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPrint.h"
#include "plots/output/PlotPrint.h"
#include "plots/ui/QtPaperPlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Puts the Diagram windows on the print list and prints one of them on an open job. The item
// exists while the form holds an object, text, button, check button or radio group. Its parts are
// the main window followed by HotAreaList in order, and the part number requested is passed on as
// the window number. PrintDiagramPart then picks a painter to suit the job's device and hands over
// to PrintDiagramWindow.
bool HasItems() {
  const DiagramFormRec& f = DiagramFormState();
  return !f.ObjectList.Objects.empty() || !f.TextList.empty() ||
         !f.ButtonList.empty() || !f.CheckButtonList.empty() ||
         !f.RadioGroupList.empty();
}

}  // namespace

// A glyph's own size, read from its picture's header.
static Point32 GlyphPixels(const TPlotButton& b) {
  QByteArray bytes(reinterpret_cast<const char*>(b.GlyphBytes.data()),
                   static_cast<qsizetype>(b.GlyphBytes.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // When the reader cannot tell a size, the button's own bounds stand in.
  if (!size.isValid()) return {b.Bounds.Width, b.Bounds.Height};
  return {size.width(), size.height()};
}

void PrintDiagramPart(PrintJobState& job, std::int32_t window_no,
                      bool just_printing_diagram) {
  // Window 0 passes unchecked; another number must belong to a hot area window, or nothing is
  // printed.
  if (window_no != 0 && !IsHotAreaWindow(window_no)) return;
  // The cast gives null for a canvas that is not a Qt device; job_painter is used then, and the
  // metrics get no printer.
  auto* qt_device = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  JobPlotPainter job_painter;
  std::optional<QtPaperPlotPainter> qt_painter;
  if (qt_device != nullptr) qt_painter.emplace(*qt_device);
  PlotPagePainter& painter =
      qt_painter ? static_cast<PlotPagePainter&>(*qt_painter) : job_painter;
  const QtPlotTextMetrics metrics(qt_device != nullptr ? &qt_device->Printer()
                                                       : nullptr);
  DiagramPrintOptions options;
  options.preview = job.PrintPreview;
  options.colour = G().FormatInfo.PrintColor;
  options.glyph_size = GlyphPixels;
  (void)PrintDiagramWindow(job, window_no, just_printing_diagram, metrics,
                           painter, options);
}

void RegisterDiagramPrintItem(bool* visible) {
  PrintItem item;
  item.Tag = kPrintDiagram;
  item.Exists = HasItems;
  // The pointer is read at each call, so the flag must outlive the registration; null counts as
  // not shown.
  item.Visible = [visible] { return visible != nullptr && *visible; };
  item.Parts = [] {
    DiagramFormRec& f = DiagramFormState();
    std::vector<PrintPart> parts;
    // The parts hold the addresses of the records' own doPrint flags, so a list of parts must not
    // be used after its hot areas are gone.
    parts.push_back({"", &f.doPrint});
    for (auto& a : f.HotAreaList) parts.push_back({a->Name, &a->doPrint});
    return parts;
  };
  item.CurrentPart = [] { return 0; };
  item.Print = [](PrintJobState& job, const PrintRequest& request) {
    PrintDiagramPart(job, request.Part, request.JustPrintingDiagram);
  };
  PrintItems().Register(std::move(item));
}

void UnregisterDiagramPrintItem() { PrintItems().Unregister(kPrintDiagram); }

}  // namespace kyv
