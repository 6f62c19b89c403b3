// LibraryLists.h - what the program keeps of the user libraries it has
// loaded: program-wide, outliving document resets, as the library
// routines in the routine table do.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// Separates a library's name from its help file's in LibraryFileList.
inline constexpr char kLibraryHelpSeparator = '\x01';
// The help name of routines whose library holds their help itself.
inline constexpr std::string_view kHelpInLibrary = "$";

struct LibraryLists {
  // Full names (Windows-1252) of the .LIB files loaded since the program
  // started; one is not loaded again.
  std::vector<std::string> LoadedLibraryList;
  // One entry per library file loaded: its full name, then, when it has a
  // help file, kLibraryHelpSeparator and the help file's full name.
  std::vector<std::string> LibraryFileList;
  // The help files of library and external routines: sorted ignoring
  // case, each once. Entry i is item i of "Help for External Libraries".
  std::vector<std::string> LibraryHelpFileList;
  // The textbook menu files the start-up scan met, one per folder.
  std::vector<std::filesystem::path> TextbookFileList;
  // The start-up scan followed a library manager list.
  bool UsesLibraryManager = false;
  // The program's KYV_SYSTEM folder was scanned: its library files are
  // not loaded again.
  bool SystemLibraryScanned = false;
};

// The lists of the shared area in use.
LibraryLists& UserLibraries();

// Whether `list` holds `text`, ignoring ASCII case.
bool ListHoldsIgnoringCase(const std::vector<std::string>& list,
                           std::string_view text);

// Rebuilds LibraryHelpFileList from the routine table and the external
// routines (CURVEFIT1D left out), skipping names of three characters or
// fewer.
void BuildLibraryHelpList();

// The caption of a help menu item: the file name without its folder, cut
// before the first of ".CHM", ".HTM", ".HLP", ".PDF" it holds (in that
// order, any case).
std::string LibraryHelpCaption(std::string_view help_file);

}  // namespace kyv
