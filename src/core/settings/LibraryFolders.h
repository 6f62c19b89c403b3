// LibraryFolders.h - the user-library folders and the one walk over a
// folder tree that every scan of them uses.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// The user-library folders in search order: USERLIB of ProgramFolder (the
// installed, read-only data), USERLIB of the user's config folder, then
// the additional user-library folder of the preferences when one is set.
// Names are not checked against the disk.
std::vector<std::filesystem::path> UserLibraryFolders();

// USERLIB of the user's config folder (empty when there is none): the
// user's own library, where the library manager list lives.
std::filesystem::path UserConfigLibraryFolder();

// Which sub-folders a walk enters. Names beginning with "." never; with
// NoExtension only folders whose names hold no "." (links to folders,
// which stand in for shortcuts, are entered whatever their names).
enum class SubFolderRule { All, NoExtension };

// What one folder of a walk shows its visitor.
struct WalkedFolder {
  std::filesystem::path folder;               // as reached from the root
  std::vector<std::filesystem::path> files;   // regular files, name order
  std::filesystem::path first_level;  // the root's child it lies in; the
                                      // root itself for the root
};

struct FolderWalk {
  SubFolderRule rule = SubFolderRule::All;
  // Canonical paths of the folders visited. A folder met again, through a
  // link to an enclosing folder or a second link, is not visited again;
  // one walk object may serve several roots.
  std::set<std::string> visited;
};

// Visits `root` and the folders below it, depth first: each folder's
// files, then its sub-folders, both in case-insensitive name order
// (listings come in no order, and scans depend on theirs). Links are
// followed. A missing or unreadable folder is skipped.
void WalkFolderTree(const std::filesystem::path& root, FolderWalk& walk,
                    const std::function<void(const WalkedFolder&)>& visit);

// The sub-folder of `folder` named `upper_name` in any case (given in upper
// case); empty when there is none.
std::filesystem::path ChildFolderIgnoringCase(
    const std::filesystem::path& folder, std::string_view upper_name);

// Whether `a` sorts before `b` by their upper-cased names, the names as
// they are breaking ties.
bool ByUpperFileName(const std::filesystem::path& a,
                     const std::filesystem::path& b);

}  // namespace kyv
