// StartupScan.cpp - the start-up scan of the user-library folders.
#include "library/StartupScan.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/settings/LibraryFolders.h"
#include "external/ExternalLoaders.h"
#include "library/LibraryLists.h"
#include "library/LibraryLoad.h"
#include "library/LibraryManagerList.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSystemFolder = "KYV_SYSTEM";
constexpr std::string_view kShippedProcedure = "NH3H2O.DLP";
// The kinds of a folder, in the order they load.
constexpr std::array<std::string_view, 5> kRoutineKinds = {
    ".DLL", ".DLP", ".DLF", ".FDL", ".LIB"};

struct Scan {
  const LibraryScanRequest& request;
  bool uses_manager = false;
  std::vector<LibraryManagerEntry> entries;
};

std::string UpperExtension(const fs::path& file) {
  return UpperAscii(file.extension().string());
}

bool InSystemFolder(const fs::path& folder) {
  return UpperAscii(folder.string()).find(kSystemFolder) != std::string::npos;
}

// Whether the list lets `file` load; the list learns of it either way.
bool ListAllows(Scan& scan, const fs::path& file) {
  if (!scan.uses_manager) return true;
  const std::string name = file.string();
  if (LibraryManagerEntry* e = FindLibraryManagerEntry(scan.entries, name)) {
    e->seen = true;
    return e->load;
  }
  LibraryManagerEntry added;
  added.name = UpperAscii(name);
  added.seen = true;
  scan.entries.push_back(std::move(added));
  return true;
}

void LoadRoutineFile(Scan& scan, const fs::path& file) {
  LibraryLoadRequest load;
  load.file = file;
  load.sections = scan.request.sections;
  load.reporter = scan.request.reporter;
  load.native_allowed =
      scan.request.native_allowed ||
      (UpperAscii(file.filename().string()) == kShippedProcedure &&
       InSystemFolder(file.parent_path()));
  // A file that is not allowed is not loaded, and the list is not told
  // of it.
  if (!load.native_allowed && IsExternalRoutineFile(file.filename().string()))
    return;
  if (!ListAllows(scan, file)) return;
  (void)LoadUserLibraryFile(load);
  // Its problems were said; the scan goes on with the next file.
  ClearError();
}

void ScanFolder(Scan& scan, const WalkedFolder& f) {
  LibraryLists& lists = UserLibraries();
  for (const fs::path& file : f.files) {
    if (UpperExtension(file) != ".TXB") continue;
    if (ListAllows(scan, file)) lists.TextbookFileList.push_back(file);
    break;
  }
  for (std::string_view kind : kRoutineKinds) {
    // System libraries load once; the list still knows them.
    const bool loaded = kind == ".LIB" && lists.SystemLibraryScanned &&
                        InSystemFolder(f.folder);
    for (const fs::path& file : f.files) {
      if (UpperExtension(file) != kind) continue;
      if (loaded)
        (void)ListAllows(scan, file);
      else
        LoadRoutineFile(scan, file);
    }
  }
}


}  // namespace

void ScanUserLibraries(const LibraryScanRequest& request) {
  Scan scan{request, false, {}};
  const fs::path list_file = LibraryManagerFile();
  // A start whose write test failed keeps no list.
  scan.uses_manager = G().CanStoreFiles && !list_file.empty();
  std::string listed;
  if (scan.uses_manager && ReadLibraryManagerList(list_file, scan.entries))
    listed = FormatLibraryManagerList(scan.entries);
  const bool changed = DocumentChanged();
  LibraryLists& lists = UserLibraries();
  lists.TextbookFileList.clear();
  lists.UsesLibraryManager = scan.uses_manager;
  if (!request.skip_libraries) {
    FolderWalk walk;
    walk.rule = SubFolderRule::NoExtension;
    auto visit = [&scan](const WalkedFolder& f) { ScanFolder(scan, f); };
    const std::vector<fs::path> folders = UserLibraryFolders();
    const Globals& g = G();
    if (!g.ProgramFolder.empty()) {
      const fs::path system =
          ChildFolderIgnoringCase(g.ProgramFolder / "USERLIB", kSystemFolder);
      if (!system.empty()) {
        WalkFolderTree(system, walk, visit);
        lists.SystemLibraryScanned = true;
      }
    }
    for (const fs::path& folder : folders) WalkFolderTree(folder, walk, visit);
    SortFunctionList(1, G().NFuncProcs);
  }
  AddCurveFit1DEntry();
  ListIncompressibleSubstances();
  BuildLibraryHelpList();
  SetDocumentChanged(changed, StatusReason::StatusRestored);
  if (!scan.uses_manager || request.skip_libraries) return;
  std::erase_if(scan.entries,
                [](const LibraryManagerEntry& e) { return !e.seen; });
  // A list in step with the folders is left alone.
  if (FormatLibraryManagerList(scan.entries) == listed) return;
  (void)WriteLibraryManagerList(list_file, scan.entries);
}

}  // namespace kyv
