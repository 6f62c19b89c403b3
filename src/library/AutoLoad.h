// AutoLoad.h - applying the library manager's list to the running
// program: files marked "N" that are loaded are taken out (routines,
// blocks, external records, the textbook menu), files marked "Y" that are
// not loaded are loaded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "library/StartupBox.h"

namespace kyv {

struct LibraryManagerEntry;

// What loads a single file and shows the textbook menu (the main window).
class AutoLoadHost : public TextbookMenuHost {
 public:
  // Loads one library file by its extension; false when it did not load.
  virtual bool LoadOneLibraryFile(const std::filesystem::path& file) = 0;
  // The textbook menu's file, empty when none shows.
  virtual std::filesystem::path TextBookFileName() const = 0;
};

// Marks the library `file` (upper case, Windows-1252) unloaded in
// LibraryFileList: its entry gains a final "~".
void MarkLibraryUnloaded(const std::string& file);

// Applies `entries` in the sorted order of their lines, then, when
// anything may have changed, frees the compiled equations and the routines
// no library keeps and rebuilds the library help list. Returns the number
// of files unloaded.
int ApplyLibraryChoices(AutoLoadHost& host,
                        const std::vector<LibraryManagerEntry>& entries);

// Reads the list `file` and applies it; false (nothing changed) when the
// list cannot be read.
bool ApplyLibraryManagerFile(AutoLoadHost& host,
                             const std::filesystem::path& file);

}  // namespace kyv
