// IncompressibleFolders.cpp - the user-library folders and the scan of
// their incompressible-substance tables.
#include "core/settings/IncompressibleFolders.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The child of `folder` named `name` in any case; empty when none.
fs::path ChildIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_directory(ec) && UpperAscii(e.path().filename().string()) == name)
      return e.path();
  return {};
}

bool ByUpperName(const fs::path& a, const fs::path& b) {
  const std::string ua = UpperAscii(a.filename().string());
  const std::string ub = UpperAscii(b.filename().string());
  return ua != ub ? ua < ub : a.filename() < b.filename();
}

void ScanFolder(const fs::path& folder, IncompressibleScan& scan) {
  scan.folders.push_back(folder);
  std::vector<fs::path> tables;
  std::vector<fs::path> subfolders;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (e.is_directory(ec))
      subfolders.push_back(e.path());
    else if (e.is_regular_file(ec) &&
             UpperAscii(e.path().extension().string()) == ".LKT")
      tables.push_back(e.path());
  }
  std::sort(tables.begin(), tables.end(), ByUpperName);
  std::sort(subfolders.begin(), subfolders.end(), ByUpperName);
  for (const fs::path& t : tables) scan.names.push_back(t.stem().string());
  for (const fs::path& s : subfolders) ScanFolder(s, scan);
}

}  // namespace

}  // namespace kyv

std::vector<std::filesystem::path> kyv::UserLibraryFolders() {
  std::vector<fs::path> folders;
  const fs::path& program = G().ProgramFolder;
  if (!program.empty()) folders.push_back(program / "USERLIB");
  const fs::path config = UserConfigFolder();
  if (!config.empty()) folders.push_back(config / "USERLIB");
  return folders;
}

kyv::IncompressibleScan kyv::ScanIncompressibleTables(
    const std::vector<std::filesystem::path>& libraries) {
  IncompressibleScan scan;
  for (const fs::path& library : libraries) {
    const fs::path system = ChildIgnoringCase(library, "KYV_SYSTEM");
    if (system.empty()) continue;
    const fs::path folder = ChildIgnoringCase(system, "INCOMPRESSIBLE");
    if (!folder.empty()) ScanFolder(folder, scan);
  }
  return scan;
}
