// CliExportPlots.cpp - plots drawn headless through Qt Gui on its offscreen
// platform and written as picture files.
#include "cli/CliExportPlots.h"

#include "cli/ui/HeadlessGui.h"
#include "reports/latex/LatexFigures.h"

#include <QGuiApplication>
#include <QSvgGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace {

// Renders plots to picture files without a visible window, either for a whole document in one pass
// or one at a time through hooks that other code calls. Each path first makes sure a Qt Gui
// application exists, then works on the shared plot form and the global format preferences. The
// whole-document pass builds a plot's bytes in memory before writing them, taking either the page
// drawing or the picture writers. Failures travel through the global error state, which is cleared
// before a picture is made and again once its message has been reported.
constexpr int kCliExportPlotsPixelsPerInch = 96;

// The SVG text of `plot`, its texts measured at the screen's resolution.
std::string PlotSvg(MultiplePlotRec& plot, const std::string& caption) {
  QSvgGenerator device;  // measures only: nothing is painted on it
  device.setResolution(kCliExportPlotsPixelsPerInch);
  // Texts are measured on the same device that later goes to PlotSvgDocument, so layout and output
  // share one resolution.
  const QtPlotTextMetrics metrics(&device);
  PlotCanvas canvas(metrics);
  PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
  out.MakingPlotPicture = true;  // a picture never moves the plot
  PlotDrawWindow window;
  // Drawing has to come first: it fills the canvas and yields the extent that the size below
  // depends on.
  const DisplayPlotResult drawn = DisplayPlot(plot, canvas, out, window);
  // The extent's right edge is a pixel position, hence the + 1: a drawing reaching 700 in a window
  // 640 wide gives 701. The final 1 keeps the width positive when both others are zero.
  const int width = std::max({drawn.PlotMinMax.Right + 1,
                              plot.PlotWInfo.PlotWindowWidth, 1});
  const int height = std::max({drawn.PlotMinMax.Bottom + 1,
                               plot.PlotWInfo.PlotWindowHeight, 1});
  return PlotSvgDocument(canvas.Items(), width, height, caption, &device);
}

// Shows tab `index` as the plot window would, refreshing it from its
// tables; -1 shows none.
void ShowTab(PlotFormRec& form, std::int32_t index) {
  // The index is stored first because the change handler receives nothing but the form.
  form.TabIndex = index;
  PlotTabControlChange(form);
}

// The picture format of a CopyToClip code; none: by the file's extension.
std::optional<PlotFileFormat> PlotFormatOfCode(std::int32_t code) {
  switch (code) {
    // Codes not listed, such as 0 or 3, leave the choice to the file's extension.
    case 1: return PlotFileFormat::Bmp;
    case 2: return PlotFileFormat::Jpeg;
    case 4: return PlotFileFormat::Tiff;
    case 5: return PlotFileFormat::Gif;
    default: return std::nullopt;
  }
}

}  // namespace

// Plot `plot` through the picture writers into `bytes`; false after
// saying why not on `err`.
static bool EncodeWithWriters(MultiplePlotRec& plot, const std::string& caption,
                              const PlotExportFormat& format,
                              PlotFileFormat file_format, std::string& bytes,
                              std::ostream& err) {
  PlotPictureOptions o = PictureOptionsFromPreferences(G().FormatInfo, caption);
  // The options were built from the Windows-1252 caption; the title is replaced by its UTF-8 form.
  o.Title = Cp1252ToUtf8(caption);
  o.Ppi = kCliExportPlotsPixelsPerInch;
  // A missing resolution keeps the preference, whereas Width is always overwritten, even by 0.
  if (format.PlotCopyRes) o.PlotCopyRes = *format.PlotCopyRes;
  o.Width = format.Width;
  ClearError();
  QByteArray picture;
  if (!EncodePlotPicture(plot, file_format, o, picture)) {
    err << "kyv-cli: " << GetMessageText(ErrorNumber()) << '\n';
    ClearError();
    return false;
  }
  // The length is passed explicitly because picture data may contain zero bytes.
  bytes.assign(picture.constData(), static_cast<std::size_t>(picture.size()));
  return true;
}

struct MacroPlotMeasures::Parts {
  // Must stay the first member: members are built in order and destroyed in reverse, so the
  // application exists before the metrics and outlives them.
  HeadlessGui gui;
  QtScreenFontMetrics screen;
  QtPlotTextMetrics text;
};

MacroPlotMeasures::MacroPlotMeasures() : parts_(std::make_unique<Parts>()) {}
// Defined here, where Parts is complete, as the unique_ptr needs for deleting it.
MacroPlotMeasures::~MacroPlotMeasures() = default;

const ScreenFontMetrics& MacroPlotMeasures::Screen() const {
  return parts_->screen;
}

const PlotTextMetrics& MacroPlotMeasures::Text() const { return parts_->text; }

}  // namespace kyv

// One failed plot does not stop the others; the result is then false. A document without plots
// counts as success.
bool kyv::ExportPlots(const std::filesystem::path& folder,
                      const PlotExportFormat& format, std::ostream& err) {
  PlotFormRec& form = PlotFormState();
  if (form.PlotList.empty()) {
    err << "kyv-cli: the document has no plots: nothing exported\n";
    return true;
  }
  const std::optional<PlotFileFormat> file_format =
      PlotFormatOfName(format.Format);
  if (!file_format) return false;  // refused as bad usage before
  // A plain SVG export is the plot window's page at screen size.
  const bool page = *file_format == PlotFileFormat::Svg &&
                    !format.PlotCopyRes && format.Width == 0;
  const HeadlessGui gui;
  bool all = true;
  // Remembered because the loop switches tabs; the last ShowTab puts this one back.
  const std::int32_t shown = form.TabIndex;
  for (std::size_t i = 0; i < form.PlotList.size(); ++i) {
    // Empty slots are skipped without renumbering: with slot 2 empty, the files are plot1 and
    // plot3.
    if (!form.PlotList[i]) continue;
    ShowTab(form, static_cast<std::int32_t>(i));
    const std::string name = "plot" + std::to_string(i + 1) +
                             std::string(PlotFormatExtension(*file_format));
    const std::string caption_1252 =
        i < form.PlotTabs.size() ? form.PlotTabs[i] : "";
    const std::string caption = Cp1252ToUtf8(caption_1252);
    std::string bytes;
    // A 3-D plot's SVG holds its rendered picture, as the writers make it.
    const MultiplePlotRec& plot = *form.PlotList[i];
    // The first entry of PlotInfoList alone decides whether the plot counts as 3-D.
    const bool is_3d = !plot.PlotInfoList.empty() &&
                       plot.PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
    if (page && !is_3d) {
      bytes = PlotSvg(*form.PlotList[i], caption);
    } else if (!EncodeWithWriters(*form.PlotList[i], caption_1252, format,
                                  *file_format, bytes, err)) {
      all = false;
      continue;
    }
    if (!WriteFileAtomically(folder / name, bytes)) {
      err << "kyv-cli: " << (folder / name).string()
          << ": cannot be written: " << std::strerror(errno) << '\n';
      all = false;
      continue;
    }
    err << name << ": " << caption << '\n';
  }
  ShowTab(form, shown);
  return all;
}

void kyv::InstallPlotExportWriter() {
  PlotHooks().ExportShownPlot = [](const PlotExportJob& job) {
    PlotFormRec& form = PlotFormState();
    const auto count = static_cast<std::int32_t>(form.PlotList.size());
    // CurrentPlot counts from 1; outside the list the hook returns without a warning.
    if (form.CurrentPlot < 1 || form.CurrentPlot > count) return;
    const auto i = static_cast<std::size_t>(form.CurrentPlot - 1);
    const std::string caption = i < form.PlotTabs.size() ? form.PlotTabs[i] : "";
    const HeadlessGui gui;
    PlotPictureOptions o = PictureOptionsFromPreferences(G().FormatInfo, caption);
    if (job.Resolution) o.PlotCopyRes = *job.Resolution;
    o.Ppi = kCliExportPlotsPixelsPerInch;
    // A quality of 0 or less keeps the preference, and a negative width becomes 0.
    if (job.Quality > 0) o.JpegQuality = job.Quality;
    o.Width = std::max(job.Width, 0);
    ClearError();
    const PlotFileResult r = WritePlotPictureFile(
        *form.PlotList[i], job.File, PlotFormatOfCode(job.Format), o);
    // Checked before Ok, so a warning is passed on even when the file was written.
    if (!r.Warning.empty()) AddWarning(r.Warning);
    if (r.Ok) return;
    // A failure becomes a warning and the error is cleared, so none is left set for the caller.
    AddWarning(GetMessageText(ErrorNumber()));
    ClearError();
  };
}

void kyv::InstallLatexPictureWriter() {
  LatexPictureHook() = [](const LatexPictureJob& job) {
    if (job.PlotNo <= 0) return false;  // no diagram pictures yet
    // Lives until the writer has returned; if an application already exists, it is used and left
    // in place.
    const HeadlessGui gui;
    return WriteReportPlotJpeg(job.PlotNo, job.File, job.JpegQuality,
                               job.Colour, kCliExportPlotsPixelsPerInch);
  };
}
