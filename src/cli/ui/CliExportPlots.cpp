// CliExportPlots.cpp - plots drawn headless through Qt Gui on its offscreen
// platform and written as SVG files.
#include "cli/CliExportPlots.h"

#include <QGuiApplication>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "plots/DisplayPlot.h"
#include "plots/PlotCanvas.h"
#include "plots/PlotList.h"
#include "plots/PlotOutput.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace {

constexpr int kPixelsPerInch = 96;

// Qt Gui for the export only, on the offscreen platform unless the user
// chose another.
class HeadlessGui {
 public:
  HeadlessGui() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[8] = "kyv-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// The SVG text of `plot`, its texts measured at the screen's resolution.
std::string PlotSvg(MultiplePlotRec& plot, const std::string& caption) {
  QSvgGenerator device;  // measures only: nothing is painted on it
  device.setResolution(kPixelsPerInch);
  const QtPlotTextMetrics metrics(&device);
  PlotCanvas canvas(metrics);
  PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
  out.MakingPlotPicture = true;  // a picture never moves the plot
  PlotDrawWindow window;
  const DisplayPlotResult drawn = DisplayPlot(plot, canvas, out, window);
  const int width = std::max({drawn.PlotMinMax.Right + 1,
                              plot.PlotWInfo.PlotWindowWidth, 1});
  const int height = std::max({drawn.PlotMinMax.Bottom + 1,
                               plot.PlotWInfo.PlotWindowHeight, 1});
  return PlotSvgDocument(canvas.Items(), width, height, caption, &device);
}

}  // namespace

bool ExportPlots(const std::filesystem::path& folder, std::ostream& err) {
  PlotFormRec& form = PlotFormState();
  if (form.PlotList.empty()) {
    err << "kyv-cli: the document has no plots: nothing exported\n";
    return true;
  }
  const HeadlessGui gui;
  bool all = true;
  for (std::size_t i = 0; i < form.PlotList.size(); ++i) {
    if (!form.PlotList[i]) continue;
    const std::string name = "plot" + std::to_string(i + 1) + ".svg";
    const std::string caption =
        Cp1252ToUtf8(i < form.PlotTabs.size() ? form.PlotTabs[i] : "");
    const std::string svg = PlotSvg(*form.PlotList[i], caption);
    if (!WriteFileAtomically(folder / name, svg)) {
      err << "kyv-cli: " << (folder / name).string()
          << ": cannot be written: " << std::strerror(errno) << '\n';
      all = false;
      continue;
    }
    err << name << ": " << caption << '\n';
  }
  return all;
}

}  // namespace kyv
