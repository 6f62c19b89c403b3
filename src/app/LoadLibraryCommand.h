// LoadLibraryCommand.h - File > Load Library without its file dialog: the
// chosen files loaded in order (library documents and external routines
// through LoadOneLibraryFile, fluid property files through
// AddLibraryFluid), recorded while a macro is recorded, the loop stopped
// at the first file that fails. The Equations text and whether the
// document is saved stay as they were.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kyv {

struct LoadLibraryRun {
  std::size_t loaded = 0;  // files loaded before the loop ended
  bool failed = false;     // a file failed (its message has been shown)
};

LoadLibraryRun LoadLibraryFiles(const std::vector<std::filesystem::path>& files);

}  // namespace kyv
