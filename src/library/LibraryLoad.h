// LibraryLoad.h - loading one user-library file: a library document
// compiled into the routine table and the block list, its routines marked
// as library code, or a file of external routines handed to its loader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kyv {

class Reporter;
class DocumentSectionTable;

struct LibraryLoadRequest {
  std::filesystem::path file;  // relative names are taken from WorkingFolder
  // The sections a library document may hold (the program's table).
  const DocumentSectionTable* sections = nullptr;
  // Where the compile's messages go; null: the reporter in force.
  Reporter* reporter = nullptr;
  // Files of external routines (.DLF, .DLP, .FDL, .DLL) run native code:
  // they load only when the caller allows it.
  bool native_allowed = false;
};

enum class LibraryLoadResult {
  Loaded,         // compiled, or its external routines loaded
  AlreadyLoaded,  // a .LIB loaded before: nothing changed
  NotAllowed,     // external routines without native_allowed
  ReadFailed,     // the read error was shown; nothing was compiled
  CompileFailed,  // the compile error was reported, naming the library
};

struct LibraryLoadOutcome {
  LibraryLoadResult result = LibraryLoadResult::Loaded;
  std::int32_t error = 0;  // the error the read or compile left
  std::string full_name;   // the file's full name, Windows-1252
  std::string help_file;   // the library's help file, empty when none
};

// Loads one user-library file. A library document (any extension but
// those of external routines) is read without touching the Equations
// text, compiled as a library and, what that compile defined, marked:
// routines with FromLibrary, LibFileName and HelpFileName (the help file
// beside it, ".CHM", ".HTM", ".PDF" or ".HLP" in that order, else "$"),
// blocks with isExternal, inFileName and HelpFile. A .LIB is loaded once
// per program run. The current folder is not changed. Callers sort the
// routine table once their batch ends (SortFunctionList).
LibraryLoadOutcome LoadUserLibraryFile(const LibraryLoadRequest& request);

// Whether the library file `file` (.LIB) was loaded since the program
// started.
bool IsLibraryLoaded(const std::filesystem::path& file);

// Sorts slots first..last (1-based) of the routine table by name ignoring
// case; routines of equal names keep their order.
void SortFunctionList(std::int32_t first, std::int32_t last);

}  // namespace kyv
