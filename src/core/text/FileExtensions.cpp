// FileExtensions.cpp - the extension of a file name and its replacement.
#include "core/text/FileExtensions.h"

namespace kyv {

// Position of the extension's ".", or npos when the last component has
// none. Stored names separate folders by "\" or "/".
static std::size_t ExtensionDot(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  const std::size_t separator = file_name.find_last_of("\\/");
  if (separator != std::string_view::npos && separator > dot)
    return std::string_view::npos;
  return dot;
}

std::string ReplaceFileExt(std::string_view file_name,
                           std::string_view new_ext) {
  if (file_name.empty()) return {};
  std::string result(file_name.substr(0, ExtensionDot(file_name)));
  result += new_ext;
  return result;
}

std::string GetFileExtension(std::string_view file_name) {
  const std::size_t dot = ExtensionDot(file_name);
  if (dot == std::string_view::npos) return {};
  return std::string(file_name.substr(dot));
}

}  // namespace kyv
