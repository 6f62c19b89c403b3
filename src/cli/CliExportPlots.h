// CliExportPlots.h - kyv-cli's --export-plots: every plot tab of the
// document drawn as a picture without a window.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace kyv {

// The pictures asked for: a format of --plot-format, the PlotCopyRes code
// of --plot-res (none: the preference's) and --plot-width's pixels.
struct PlotExportFormat {
  std::string Format = "svg";
  std::optional<int> PlotCopyRes;
  int Width = 0;
};

// Writes plot tab N of the document as `folder`/plotN.EXT, each through a
// temporary file renamed over it, and names each with its caption on
// `err`; a document without plots writes nothing and says so. A plain SVG
// export (no code, no width) is the plot window's page at screen size;
// every other goes through the plot window's picture writers. False when
// a picture cannot be made or written.
// Every plot is first refreshed from its tables.
bool ExportPlots(const std::filesystem::path& folder,
                 const PlotExportFormat& format, std::ostream& err);

// Lets $EXPORTPLOT lines write the shown plot through the picture writers
// (failures and renamed files go to the warnings).
void InstallPlotExportWriter();

// Fills the LaTeX report's picture hook: plots drawn headless.
void InstallLatexPictureWriter();

class PlotTextMetrics;
class ScreenFontMetrics;

// Qt Gui's measures for the texts a macro's plot statements place, its
// application kept for as long as this lives.
class MacroPlotMeasures {
 public:
  MacroPlotMeasures();
  ~MacroPlotMeasures();
  MacroPlotMeasures(const MacroPlotMeasures&) = delete;
  MacroPlotMeasures& operator=(const MacroPlotMeasures&) = delete;
  const ScreenFontMetrics& Screen() const;
  const PlotTextMetrics& Text() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kyv
