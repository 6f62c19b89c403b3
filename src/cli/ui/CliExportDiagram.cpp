// CliExportDiagram.cpp - the Diagram windows drawn headless through Qt Gui
// on its offscreen platform and written as SVG files, or as PNG, JPEG or
// BMP pictures through Save Diagram's writer.
#include "cli/CliExportDiagram.h"

#include <QImage>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/ui/HeadlessGui.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPicture.h"
#include "diagram/ui/DiagramPictureFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

static constexpr int kPixelsPerInch = 96;
static constexpr int kExportQuality = 100;  // as Save Diagram writes

// The size of window `window_no`'s picture: its client area, widened to
// its drawing's extent.
static DiagramPictureSize ExportSize(std::int32_t window_no,
                                     const PlotTextMetrics& metrics) {
  const DiagramPictureSize client = PictureClientSize(window_no);
  (void)DiagramWindowPicture(window_no, metrics, client);
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  return {std::max(client.Width, w.MinMax.Right + 1),
          std::max(client.Height, w.MinMax.Bottom + 1)};
}

// The SVG text of window `window_no`, as large as its client area and its
// drawing's extent.
static std::string DiagramSvg(std::int32_t window_no,
                              const std::string& title) {
  QSvgGenerator device;  // measures only: nothing is painted on it
  device.setResolution(kPixelsPerInch);
  const QtPlotTextMetrics metrics(&device);
  const DiagramPictureSize size = ExportSize(window_no, metrics);
  const std::vector<DisplayItem> items =
      DiagramWindowPicture(window_no, metrics, size);
  return PlotSvgDocument(items, size.Width, size.Height, title, &device);
}

// The format --plot-format names for the diagram, none for SVG.
static bool DiagramFormatOf(std::string_view name,
                            std::optional<DiagramPictureFormat>& format) {
  format.reset();
  if (name == "svg") return true;
  if (name == "png") format = DiagramPictureFormat::Png;
  if (name == "jpg") format = DiagramPictureFormat::Jpeg;
  if (name == "bmp") format = DiagramPictureFormat::Bmp;
  return format.has_value();
}

static std::string ExtensionOf(const std::optional<DiagramPictureFormat>& f) {
  if (!f) return ".svg";
  switch (*f) {
    case DiagramPictureFormat::Png: return ".png";
    case DiagramPictureFormat::Jpeg: return ".jpg";
    case DiagramPictureFormat::Bmp: return ".bmp";
  }
  return ".svg";
}

// Window `window_no` written to `file`; false after naming the failure.
static bool WriteWindow(std::int32_t window_no,
                        const std::filesystem::path& file,
                        const std::optional<DiagramPictureFormat>& format,
                        const std::string& title, std::ostream& err) {
  if (!format) {
    if (WriteFileAtomically(file, DiagramSvg(window_no, title))) return true;
    err << "kyv-cli: " << file.string()
        << ": cannot be written: " << std::strerror(errno) << '\n';
    return false;
  }
  QImage probe(1, 1, QImage::Format_RGB32);
  const QtPlotTextMetrics metrics(&probe);
  const DiagramPictureSize size = ExportSize(window_no, metrics);
  if (WriteDiagramPicture(window_no, size, file, *format, kExportQuality))
    return true;
  err << "kyv-cli: " << GetMessageText(ErrorNumber()) << '\n';
  ClearError();
  return false;
}

}  // namespace kyv

bool kyv::ExportDiagram(const std::filesystem::path& folder,
                        std::string_view format_name, std::ostream& err) {
  std::optional<DiagramPictureFormat> format;
  if (!DiagramFormatOf(format_name, format)) {
    err << "kyv-cli: --export-diagram: --plot-format must be svg, png, jpg "
           "or bmp\n";
    return false;
  }
  const HeadlessGui gui;
  const auto areas =
      static_cast<std::int32_t>(DiagramFormState().HotAreaList.size());
  bool all = true;
  for (std::int32_t n = 0; n <= areas; ++n) {
    const std::string name =
        (n == 0 ? std::string("diagram") : "hotarea" + std::to_string(n)) +
        ExtensionOf(format);
    const std::string title =
        n == 0 ? "Diagram Window"
               : Cp1252ToUtf8(DiagramFormState()
                                  .HotAreaList[static_cast<std::size_t>(n - 1)]
                                  ->Name);
    if (!WriteWindow(n, folder / name, format, title, err)) {
      all = false;
      continue;
    }
    err << name << ": " << title << '\n';
  }
  return all;
}
