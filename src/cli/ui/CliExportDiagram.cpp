// CliExportDiagram.cpp - the Diagram windows drawn headless through Qt Gui
// on its offscreen platform and written as SVG files.
#include "cli/CliExportDiagram.h"

#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "cli/ui/HeadlessGui.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramTextItem.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// The client areas the windows are made with.
static constexpr int kMainClientWidth = 600;
static constexpr int kMainClientHeight = 350;
static constexpr int kChildClientWidth = 500;
static constexpr int kChildClientHeight = 250;
static constexpr int kPixelsPerInch = 96;

// The SVG text of window `window_no`, as large as its client area and its
// drawing's extent.
static std::string DiagramSvg(std::int32_t window_no,
                              const std::string& title) {
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  int width = kMainClientWidth;
  int height = kMainClientHeight;
  if (window_no > 0) {
    width = w.Bounds.Width > 0 ? w.Bounds.Width : kChildClientWidth;
    height = w.Bounds.Height > 0 ? w.Bounds.Height : kChildClientHeight;
  }
  QSvgGenerator device;  // measures only: nothing is painted on it
  device.setResolution(kPixelsPerInch);
  const QtPlotTextMetrics metrics(&device);
  PlotCanvas canvas(metrics);
  DiagramPaintRequest request;
  request.window_no = window_no;
  request.client_width = width;
  request.client_height = height;
  DiagramTextTarget target = ScreenTextTarget(window_no);
  target.to_picture = true;
  DiagramPainters painters = TextItemPainters(target);
  AddObjectPainter(painters, ObjectTargetOf(target));
  AddButtonPainter(painters);
  request.painters = &painters;
  FormPaint(canvas, request);
  width = std::max(width, w.MinMax.Right + 1);
  height = std::max(height, w.MinMax.Bottom + 1);
  return PlotSvgDocument(canvas.Items(), width, height, title, &device);
}

}  // namespace kyv

bool kyv::ExportDiagram(const std::filesystem::path& folder,
                        std::ostream& err) {
  const HeadlessGui gui;
  const auto areas =
      static_cast<std::int32_t>(DiagramFormState().HotAreaList.size());
  bool all = true;
  for (std::int32_t n = 0; n <= areas; ++n) {
    const std::string name =
        n == 0 ? "diagram.svg" : "hotarea" + std::to_string(n) + ".svg";
    const std::string title =
        n == 0 ? "Diagram Window"
               : Cp1252ToUtf8(DiagramFormState()
                                  .HotAreaList[static_cast<std::size_t>(n - 1)]
                                  ->Name);
    const std::string svg = DiagramSvg(n, title);
    if (!WriteFileAtomically(folder / name, svg)) {
      err << "kyv-cli: " << (folder / name).string()
          << ": cannot be written: " << std::strerror(errno) << '\n';
      all = false;
      continue;
    }
    err << name << ": " << title << '\n';
  }
  return all;
}
