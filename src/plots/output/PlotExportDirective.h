// PlotExportDirective.h - the $ExportPlot lines worked off after a
// calculation: each names a picture file and a plot tab, with a resolution
// code (/R=) and a width (/W=) of its own; the tab is shown, refreshed
// from its tables and handed to the picture writer of the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kyv {

// One picture for the writer (the plot window's CopyToClip): its format
// code (1 BMP, 2 JPEG, 3 by the file's extension, 4 TIFF, 5 GIF), the
// file, the JPEG quality and the size, -1 where the writer decides.
struct PlotExportJob {
  std::int32_t Format = 3;
  std::filesystem::path File;  // absolute
  std::string Name;            // as the line gave it
  std::int32_t Quality = 0;
  std::int32_t Width = -1;  // [px]
  std::int32_t Height = -1;
  // The line's /R= code, which the writer takes in place of the
  // PlotCopyRes preference; none: the preference's.
  std::optional<std::int32_t> Resolution;
};

// Writes the plot the window shows as `job` says.
using PlotExportWriter = std::function<void(const PlotExportJob& job)>;

// The picture format of a file by its extension, compared without case.
PlotExportJob PlotExportJobFor(const std::string& name, std::int32_t width);

// The name the picture is written under, which the write rules are asked
// about: a name of no picture format gets ".svg", as the writer makes it,
// and so does `job.File`.
std::string PictureNameWritten(PlotExportJob& job);

// Shows tab `index` (0-based) and refreshes it with its repaint forced,
// as before a picture of it is written.
void ShowPlotTabForExport(std::int32_t index);

// Works off `lines`, the arguments of the $ExportPlot directives in order:
// a file ('name' or a string variable F$ of the main program, relative
// names taken from the document's folder), then a plot (a quoted or bare
// caption, a string variable or a tab number), "/R=d" and "/W=digits". Each
// named tab is shown, refreshed with its repaint forced and written; the
// tab shown before is shown again at the end. A file part that is neither
// sets error 566, which also goes to the warnings, and ends the run.
void ExportPlotsByDirective(std::span<const std::string> lines,
                            const PlotExportWriter& write);

// The plot step after a calculation: the shown plot refreshed from its
// tables, then `lines` exported through the window's writer (PlotHooks).
void PlotsAfterCalculation(std::span<const std::string> lines);

}  // namespace kyv
