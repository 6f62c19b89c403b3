// IncompressibleFolders.h - where the tables of incompressible solids and
// liquids lie: KYV_SYSTEM/INCOMPRESSIBLE below each user-library folder,
// with its sub-folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// The user-library folders in search order: USERLIB of ProgramFolder (the
// installed, read-only data), then USERLIB of the user's config folder.
// Names are not checked against the disk.
std::vector<std::filesystem::path> UserLibraryFolders();

struct IncompressibleScan {
  // File names of the tables without ".LKT", in list order.
  std::vector<std::string> names;
  // The table files, one per name.
  std::vector<std::filesystem::path> files;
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

// The solids and liquids stored as tables (substance 1000), in list order:
// a table's 1-based position is its ExternalStrNo. Program-wide; filled at
// start-up.
struct IncompressibleList {
  std::vector<std::string> names;  // file names without ".LKT"
  std::vector<std::filesystem::path> files;
  // A property call read one of these tables since the last document
  // reset (the builder of distributable programs offers their folders).
  bool UsesSystemLibrary = false;
};
IncompressibleList& IncompressibleSubstances();

// Fills IncompressibleSubstances() from the user-library folders. The
// files are kept by full path, so finding a table does not depend on the
// search folders.
void ListIncompressibleSubstances();

// The 1-based list position of `name` (blanks around it ignored, any
// case), 0 when it is not listed.
std::int32_t FindIncompressible(std::string_view name);

}  // namespace kyv
