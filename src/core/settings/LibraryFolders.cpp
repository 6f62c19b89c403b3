// LibraryFolders.cpp - the user-library folders and the walk over them.
#include "core/settings/LibraryFolders.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The key that tells folders apart: the canonical path, links and ".."
// resolved; the path itself when it cannot be resolved.
std::string LibraryFoldersFolderKey(const fs::path& folder) {
  std::error_code ec;
  // The error_code form reports a path that cannot be resolved through `ec` instead of throwing.
  const fs::path canonical = fs::canonical(folder, ec);
  return (ec ? folder : canonical).string();
}

bool Enters(const fs::directory_entry& e, SubFolderRule rule) {
  const std::string name = e.path().filename().string();
  if (name.empty() || name.front() == '.') return false;
  std::error_code ec;
  // Links are let through before the test for a dot: under NoExtension a real folder "DATA.OLD" is
  // left out, while a link of that name is entered.
  if (rule == SubFolderRule::All || e.is_symlink(ec)) return true;
  return name.find('.') == std::string::npos;
}

// An empty `first_level` marks the root. For root R, R itself shows R, its child R/A shows R/A,
// and R/A/B still shows R/A because the value is handed down unchanged.
void Walk(const fs::path& folder, const fs::path& first_level,
          FolderWalk& walk,
          const std::function<void(const WalkedFolder&)>& visit) {
  // The key goes in before the folder is read, so a link back to an enclosing folder finds it
  // already there and the recursion ends.
  if (!walk.visited.insert(LibraryFoldersFolderKey(folder)).second) return;
  WalkedFolder shown;
  shown.folder = folder;
  shown.first_level = first_level.empty() ? folder : first_level;
  std::vector<fs::path> subfolders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // Leaves before `visit`, so the visitor never hears of a folder that cannot be opened.
  if (ec) return;
  for (const fs::directory_entry& e : it) {
    if (e.is_directory(ec)) {
      if (Enters(e, walk.rule)) subfolders.push_back(e.path());
    } else if (e.is_regular_file(ec)) {
      shown.files.push_back(e.path());
    }
  }
  std::sort(shown.files.begin(), shown.files.end(), ByUpperFileName);
  std::sort(subfolders.begin(), subfolders.end(), ByUpperFileName);
  // Visiting before going down puts a folder's own files ahead of those in its sub-folders, the
  // order on which table positions rest.
  visit(shown);
  for (const fs::path& s : subfolders)
    Walk(s, first_level.empty() ? s : first_level, walk, visit);
}

}  // namespace

}  // namespace kyv

bool kyv::ByUpperFileName(const fs::path& a, const fs::path& b) {
  const std::string ua = UpperAscii(a.filename().string());
  const std::string ub = UpperAscii(b.filename().string());
  // Without the second comparison "a.lkt" and "A.LKT" would rank as equal, and their order after
  // the sort would not be fixed.
  return ua != ub ? ua < ub : a.filename() < b.filename();
}

std::filesystem::path kyv::ChildFolderIgnoringCase(const fs::path& folder,
                                                   std::string_view upper_name) {
  std::error_code ec;
  // When the folder cannot be opened, the iterator equals the end and the loop runs zero times,
  // which leads to the empty path.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_directory(ec) &&
        UpperAscii(e.path().filename().string()) == upper_name)
      return e.path();
  return {};
}

std::filesystem::path kyv::UserConfigLibraryFolder() {
  const fs::path config = UserConfigFolder();
  return config.empty() ? fs::path() : config / "USERLIB";
}

std::vector<std::filesystem::path> kyv::UserLibraryFolders() {
  std::vector<fs::path> folders;
  const Globals& g = G();
  if (!g.ProgramFolder.empty()) folders.push_back(g.ProgramFolder / "USERLIB");
  if (fs::path config = UserConfigLibraryFolder(); !config.empty())
    folders.push_back(std::move(config));
  // Entry 1 is the additional library; entry 0 is the documents folder. The size is tested because
  // the list may be shorter.
  if (g.PreferredFolders.size() > 1 && !g.PreferredFolders[1].empty())
    folders.push_back(StoredToPath(g.PreferredFolders[1]));
  return folders;
}

void kyv::WalkFolderTree(
    const fs::path& root, FolderWalk& walk,
    const std::function<void(const WalkedFolder&)>& visit) {
  if (root.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  Walk(root, {}, walk, visit);
}
