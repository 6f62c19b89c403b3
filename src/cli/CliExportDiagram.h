// CliExportDiagram.h - kyv-cli's --export-diagram: the Diagram window and
// every hot area's window drawn as pictures without a window.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace kyv {

// Writes the main Diagram window as `folder`/diagram.svg and the window of
// hot area N as `folder`/hotareaN.svg, each through a temporary file
// renamed over it, and names each on `err`; `format` "png", "jpg" or
// "bmp" writes those pictures instead (.png, .jpg, .bmp) through Save
// Diagram's writer. False when a picture cannot be written or the format
// is none of these.
bool ExportDiagram(const std::filesystem::path& folder,
                   std::string_view format, std::ostream& err);

}  // namespace kyv
