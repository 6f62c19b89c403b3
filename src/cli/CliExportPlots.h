// CliExportPlots.h - kyv-cli's --export-plots: every plot tab of the
// document drawn as an SVG picture without a window.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace kyv {

// Writes plot tab N of the document as `folder`/plotN.svg, each through a
// temporary file renamed over it, and names each with its caption on
// `err`; a document without plots writes nothing and says so. False when
// a picture cannot be made or written.
bool ExportPlots(const std::filesystem::path& folder, std::ostream& err);

}  // namespace kyv
