// IncompressibleFolders.cpp - the user-library folders and the scan of
// their incompressible-substance tables.
#include "core/settings/IncompressibleFolders.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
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
  for (const fs::path& t : tables) {
    scan.names.push_back(t.stem().string());
    scan.files.push_back(t);
  }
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

kyv::IncompressibleList& kyv::IncompressibleSubstances() {
  static IncompressibleList list;
  return list;
}

void kyv::ListIncompressibleSubstances() {
  IncompressibleScan scan = ScanIncompressibleTables(UserLibraryFolders());
  IncompressibleList& list = IncompressibleSubstances();
  list.names = std::move(scan.names);
  list.files = std::move(scan.files);
  ClearFluidNameCache(G());
}

std::int32_t kyv::FindIncompressible(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const std::size_t last = name.find_last_not_of(' ');
  const std::string upper = UpperAscii(name.substr(first, last - first + 1));
  const auto& names = IncompressibleSubstances().names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (UpperAscii(names[i]) == upper) return static_cast<std::int32_t>(i + 1);
  return 0;
}
