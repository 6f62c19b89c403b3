// SearchFolders.h - the list of folders in which the program looks for the
// files that equations and documents name, the command-line tokenizer and
// small file and text services used across the system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kyv {

// Adds `folder` (leading blanks trimmed, upper-cased as stored) to
// SearchFolders when it exists and is not listed yet.
void AddSearchDir(std::string_view folder);

// Finds the file `name` (enclosing single quotes dropped): relative names
// are tried in WorkingFolder, which is then added to SearchFolders, and
// in each search folder in order. A file part beginning with "*" is not
// searched for. CLIPBOARD (any case) counts as found without touching the
// disk (`found` is then that name). `found` receives the path of the file,
// empty when none; the process's current folder is never changed.
[[nodiscard]] bool LocateFile(std::string_view name,
                              std::filesystem::path& found);

// Whether `name` exists as named or, when there are search folders, can be
// located (see LocateFile).
[[nodiscard]] bool FileFound(std::string_view name);
[[nodiscard]] bool FileFound(std::string_view name,
                             std::filesystem::path& found);

// Removes and returns the first token of a command line: tokens end at a
// blank, tab, line feed, ":", ";", "=" or the list separator outside single
// quotes and brackets; double quotes count as single quotes.
std::string GetNextToken(std::string& line);

// `text` without its single quotes. Removing a number other than 0 or 2
// raises error 343.
std::string DeleteQuotes(std::string_view text);

// Modification time of the file `name` as a date-time value (days since
// 1899-12-30, UTC); 0 when the file is absent.
double FileDateTime(std::string_view name);

// Puts `text` on the clipboard as plain text; false for an empty text.
bool CopyTextToClipboard(std::string_view text);

}  // namespace kyv
