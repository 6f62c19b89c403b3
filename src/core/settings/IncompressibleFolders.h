// IncompressibleFolders.h - where the tables of incompressible solids and
// liquids lie: KYV_SYSTEM/INCOMPRESSIBLE below each user-library folder,
// with its sub-folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kyv {

// The user-library folders in search order: USERLIB of ProgramFolder (the
// installed, read-only data), then USERLIB of the user's config folder.
// Names are not checked against the disk.
std::vector<std::filesystem::path> UserLibraryFolders();

struct IncompressibleScan {
  // File names of the tables without ".LKT", in list order.
  std::vector<std::string> names;
  // Every INCOMPRESSIBLE folder and sub-folder visited, in the same order.
  std::vector<std::filesystem::path> folders;
};

// The tables of KYV_SYSTEM/INCOMPRESSIBLE (folder names in any case) below
// each of `libraries`: a folder's .LKT files, then its sub-folders, each in
// case-insensitive name order (directory listings come in no order, and a
// table's position in the list is its identity). Missing folders add
// nothing.
IncompressibleScan ScanIncompressibleTables(
    const std::vector<std::filesystem::path>& libraries);

}  // namespace kyv
