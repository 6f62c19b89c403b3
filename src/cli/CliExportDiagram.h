// CliExportDiagram.h - kyv-cli's --export-diagram: the Diagram window and
// every hot area's window drawn as SVG pictures without a window.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace kyv {

// Writes the main Diagram window as `folder`/diagram.svg and the window of
// hot area N as `folder`/hotareaN.svg, each through a temporary file
// renamed over it, and names each on `err`. False when a picture cannot be
// written.
bool ExportDiagram(const std::filesystem::path& folder, std::ostream& err);

}  // namespace kyv
