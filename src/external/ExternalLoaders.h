// ExternalLoaders.h - loading external functions and procedures from
// shared libraries into the program-wide lists: one routine per .DLF,
// .DLP or .FDL file, any number per .DLL file through its name lists, and
// the two procedure entries the program runs itself.
#pragma once

#include <filesystem>
#include <string_view>

namespace kyv {

// Names of the built-in procedure entries.
inline constexpr std::string_view kCurveFit1DName = "CURVEFIT1D";
inline constexpr std::string_view kPropertyLibraryEntryName = "KYVREFP6";

// Whether `file_name` names a file of external routines (.DLF, .DLP, .FDL
// or .DLL, in any case).
bool IsExternalRoutineFile(std::string_view file_name);

// Loads the external-routine file `file` (its full name) by its kind.
// Problems are shown in message boxes and stop nothing: a library that
// cannot be loaded (368; silence for a .DLL that is no Windows image), a
// missing export (407, 408). A routine already loaded under its name is
// skipped. Each routine file takes a routine number even when it fails.
void LoadExternalRoutineFile(const std::filesystem::path& file);

// Adds the procedure entry CURVEFIT1D unless one exists.
void AddCurveFit1DEntry();

// Adds the procedure entry of the outside fluid-property library.
void AddExternalPropertyLibraryEntry();

}  // namespace kyv
