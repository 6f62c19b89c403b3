// IncompressibleFolders.cpp - the scan of the user libraries'
// incompressible-substance tables and the list it fills.
#include "core/settings/IncompressibleFolders.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/model/Globals.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {


// Adds one visited folder and its tables to the scan. names, files and category_of grow together
// by one element per table, so an index into one of them holds for the others.
void ListTables(const WalkedFolder& f, IncompressibleScan& scan) {
  scan.folders.push_back(f.folder);
  bool category_known = false;
  std::size_t category = 0;
  for (const fs::path& t : f.files) {
    if (UpperAscii(t.extension().string()) != ".LKT") continue;
    // The category is settled at the first table met, so a folder without tables adds no category.
    if (!category_known) {
      const std::string name =
          IncompressibleCategoryName(f.first_level.filename().string());
      const auto at =
          std::find(scan.categories.begin(), scan.categories.end(), name);
      // For a new name `at` is end(), so the distance is the current size, the very index the
      // push_back gives it. It is taken before the push_back, which may invalidate `at`.
      category = static_cast<std::size_t>(at - scan.categories.begin());
      if (at == scan.categories.end()) scan.categories.push_back(name);
      category_known = true;
    }
    scan.names.push_back(t.stem().string());
    scan.files.push_back(t);
    scan.category_of.push_back(category);
  }
}

}  // namespace

}  // namespace kyv

std::string kyv::IncompressibleCategoryName(std::string_view folder_name) {
  std::string name(folder_name);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto raise = [&name](std::size_t at) {
    if (at < name.size() && name[at] >= 'a' && name[at] <= 'z')
      name[at] = static_cast<char>(name[at] - 'a' + 'A');
  };
  raise(0);
  // Only the first blank counts: "HOT SALT MIX" becomes "Hot Salt mix".
  if (const std::size_t blank = name.find(' '); blank != std::string::npos)
    raise(blank + 1);
  return name;
}

kyv::IncompressibleScan kyv::ScanIncompressibleTables(
    const std::vector<std::filesystem::path>& libraries) {
  IncompressibleScan scan;
  // Takes index 0 before the walks add any category.
  scan.categories.emplace_back("All Data");
  // One walk serves all libraries, so a folder reached from two of them is listed once, under the
  // earlier one.
  FolderWalk walk;
  for (const fs::path& library : libraries) {
    const fs::path system = ChildFolderIgnoringCase(library, "KYV_SYSTEM");
    if (system.empty()) continue;
    const fs::path folder = ChildFolderIgnoringCase(system, "INCOMPRESSIBLE");
    WalkFolderTree(folder, walk,
                   [&scan](const WalkedFolder& f) { ListTables(f, scan); });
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
  list.categories = std::move(scan.categories);
  list.category_of = std::move(scan.category_of);
  ClearFluidNameCache(G());
}

std::int32_t kyv::FindIncompressible(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const std::size_t last = name.find_last_not_of(' ');
  const std::string upper = UpperAscii(name.substr(first, last - first + 1));
  const auto& names = IncompressibleSubstances().names;
  // The first match wins: when two libraries hold a table of the same name, the one listed earlier
  // is found. Adding 1 to the index keeps 0 free for "not listed".
  for (std::size_t i = 0; i < names.size(); ++i)
    if (UpperAscii(names[i]) == upper) return static_cast<std::int32_t>(i + 1);
  return 0;
}
