// FileExtensions.h - the extension of a file name and its replacement.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// `file_name` with the extension of its last component (from its last ".")
// replaced by `new_ext` (which brings its own "."); a name without an
// extension gets `new_ext` appended, so the result never names the
// original file or a folder above it.
std::string ReplaceFileExt(std::string_view file_name,
                           std::string_view new_ext);

// The extension of the last component, "." included; empty when it has
// none.
std::string GetFileExtension(std::string_view file_name);

}  // namespace kyv
