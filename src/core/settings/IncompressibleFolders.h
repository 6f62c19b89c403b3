// IncompressibleFolders.h - where the tables of incompressible solids and
// liquids lie: KYV_SYSTEM/INCOMPRESSIBLE below each user-library folder,
// with its sub-folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/LibraryFolders.h"

namespace kyv {

struct IncompressibleScan {
  // File names of the tables without ".LKT", in list order.
  std::vector<std::string> names;
  // The table files, one per name.
  std::vector<std::filesystem::path> files;
  // Every INCOMPRESSIBLE folder and sub-folder visited, in the same order.
  std::vector<std::filesystem::path> folders;
  // The categories the Function Information dialog offers: "All Data",
  // then one per folder of tables in list order, each once: the name of
  // the first-level folder a table lies in ("MOLTEN SALTS" lists as
  // "Molten Salts"), the INCOMPRESSIBLE folder's own for its own tables.
  std::vector<std::string> categories;
  // Per table, the index of its category in `categories`.
  std::vector<std::size_t> category_of;
};

// A folder name as a category: lower case, its first letter and the letter
// after its first blank upper-cased.
std::string IncompressibleCategoryName(std::string_view folder_name);

// The tables of KYV_SYSTEM/INCOMPRESSIBLE (folder names in any case) below
// each of `libraries`, at every depth: a folder's .LKT files, then its
// sub-folders, each in case-insensitive name order (directory listings
// come in no order, and a table's position in the list is its identity).
// Each folder is listed once, whatever links lead to it again. Missing
// folders add nothing.
IncompressibleScan ScanIncompressibleTables(
    const std::vector<std::filesystem::path>& libraries);

// The solids and liquids stored as tables (substance 1000), in list order:
// a table's 1-based position is its ExternalStrNo. Program-wide; filled at
// start-up.
struct IncompressibleList {
  std::vector<std::string> names;  // file names without ".LKT"
  std::vector<std::filesystem::path> files;
  std::vector<std::string> categories;   // IncompressibleCategoryList
  std::vector<std::size_t> category_of;  // per table, into categories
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
