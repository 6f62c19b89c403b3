// StartupLibraries.h - the user libraries as the program loads them: the
// start-up scan (the desktop before its first document, kyv-cli once its
// working folder is known) and the library files equations include.
#pragma once

#include <filesystem>

namespace kyv {

// Runs the start-up scan of the user-library folders with the program's
// document sections. `ctrl_held`: Ctrl held at start-up, nothing but the
// built-in entries. External routines load unless the program refuses
// native libraries.
void LoadStartupLibraries(bool ctrl_held);

// Loads a library file an equation text includes, unless it was loaded
// before; what to say has been said. The compiler's hook.
void IncludeLibraryFile(const std::filesystem::path& file);

// The Load Library command and a macro's LOADLIBRARY: one library
// document or file of external routines, by its extension; external
// routines only when `native_allowed`. False when it did not load (what
// went wrong has been said).
bool LoadOneLibraryFile(const std::filesystem::path& file, bool native_allowed);

// The compiler's hooks for library files, set at program start.
void RegisterLibraryIncludeHooks();

}  // namespace kyv
