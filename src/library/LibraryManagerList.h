// LibraryManagerList.h - the library manager list: which files of the
// user-library folders load at start-up. One file, LibraryManager.txt in
// the user's USERLIB, UTF-8 with CR LF, one entry a line: the file's full
// name, a blank and "Y" (load) or "N" (do not).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

struct LibraryManagerEntry {
  std::string name;   // as written (UTF-8)
  bool load = true;   // "Y"
  bool seen = false;  // the start-up scan met the file
};

// Where the list lives: LibraryManager.txt in the user's USERLIB; empty
// when there is no config folder (nothing may be stored).
std::filesystem::path LibraryManagerFile();

// The entries of the list's text in file order: leading blanks dropped,
// lines of two characters or fewer skipped, the flag the last character
// ("Y" in any case loads), the name all before the last two.
std::vector<LibraryManagerEntry> ParseLibraryManagerList(std::string_view text);

// The list's text: "name Y" or "name N", each line ended by CR LF.
std::string FormatLibraryManagerList(
    const std::vector<LibraryManagerEntry>& entries);

// Reads the list; false when the file is missing or unreadable (then no
// entries).
bool ReadLibraryManagerList(const std::filesystem::path& file,
                            std::vector<LibraryManagerEntry>& entries);

// Writes the list over `file` (its folder made when missing); false after
// message 616 naming the file when it could not be written, the old file
// kept.
bool WriteLibraryManagerList(const std::filesystem::path& file,
                             const std::vector<LibraryManagerEntry>& entries);

// The entry named `name` ignoring case, or null.
LibraryManagerEntry* FindLibraryManagerEntry(
    std::vector<LibraryManagerEntry>& entries, std::string_view name);

}  // namespace kyv
