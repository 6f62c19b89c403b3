// StartupLibraries.cpp - the user libraries loaded at start-up and from
// the equations.
#include "app/StartupLibraries.h"

#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "library/LibraryLoad.h"
#include "library/StartupScan.h"

namespace kyv {

void LoadStartupLibraries(bool ctrl_held) {
  LibraryScanRequest request;
  // The request holds a pointer to the section table, not a copy.
  request.sections = &ProgramSectionTable();
  request.skip_libraries = ctrl_held;
  request.native_allowed =
      G().NativeLibraries != NativeLibraryPolicy::Refuse;
  ScanUserLibraries(request);
}

// The load's outcome is dropped, and the function list is sorted whether or not the file loaded.
// NFuncProcs is read after the load, so functions it added fall within the sorted range.
void IncludeLibraryFile(const std::filesystem::path& file) {
  LibraryLoadRequest request;
  request.file = file;
  request.sections = &ProgramSectionTable();
  (void)LoadUserLibraryFile(request);
  SortFunctionList(1, G().NFuncProcs);
}

bool LoadOneLibraryFile(const std::filesystem::path& file,
                        bool native_allowed) {
  LibraryLoadRequest request;
  request.file = file;
  request.sections = &ProgramSectionTable();
  request.native_allowed = native_allowed;
  const LibraryLoadOutcome outcome = LoadUserLibraryFile(request);
  SortFunctionList(1, G().NFuncProcs);
  // A library that was loaded before counts as success, so asking twice for the same file is no
  // failure.
  return outcome.result == LibraryLoadResult::Loaded ||
         outcome.result == LibraryLoadResult::AlreadyLoaded;
}

}  // namespace kyv

// Both hooks live in the shared area and must be set before a compile that relies on them.
void kyv::RegisterLibraryIncludeHooks() {
  CompileHooksRec& hooks = G().CompileHooks;
  hooks.IncludeLibrary = IncludeLibraryFile;
  hooks.LibraryLoaded = IsLibraryLoaded;
}
