// IncompressibleFoldersTest.cpp - the folders of the incompressible tables
// and the order in which their scan lists the tables.
#include "core/settings/IncompressibleFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class IncompressibleFoldersTest : public CoreTest {
 protected:
  void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  TempDir dir_;
};

TEST_F(IncompressibleFoldersTest, ProgramLibraryThenConfigLibrary) {
  G().ProgramFolder = dir_.path() / "program";
  G().ConfigFolder = dir_.path() / "config";
  const std::vector<fs::path> want{dir_.path() / "program" / "USERLIB",
                                   dir_.path() / "config" / "USERLIB"};
  EXPECT_EQ(UserLibraryFolders(), want);
}

// Tables before sub-folders, each in case-insensitive order, whatever case
// the folders are written in; other files and missing libraries add
// nothing.
TEST_F(IncompressibleFoldersTest, ListsTablesInNameOrderWithSubFolders) {
  ASSERT_FALSE(dir_.path().empty());
  const fs::path one = dir_.path() / "one" / "kyv_system" / "Incompressible";
  const fs::path two = dir_.path() / "two" / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  for (const fs::path& f :
       {one / "B.LKT", one / "a.lkt", one / "notes.txt", one / "Z" / "c.LKT",
        one / "m" / "d.LKT", one / "m" / "deeper" / "f.LKT", two / "e.LKT"})
    Touch(f);
  const IncompressibleScan scan = ScanIncompressibleTables(
      {dir_.path() / "one", dir_.path() / "missing", dir_.path() / "two"});
  EXPECT_EQ(scan.names,
            (std::vector<std::string>{"a", "B", "d", "f", "c", "e"}));
  EXPECT_EQ(scan.folders,
            (std::vector<fs::path>{one, one / "m", one / "m" / "deeper",
                                   one / "Z", two}));
}

// The preferences' additional folder comes last.
TEST_F(IncompressibleFoldersTest, PreferencesFolderComesLast) {
  G().ProgramFolder = dir_.path() / "program";
  G().ConfigFolder = dir_.path() / "config";
  G().PreferredFolders = {"", (dir_.path() / "extra").string()};
  const std::vector<fs::path> want{dir_.path() / "program" / "USERLIB",
                                   dir_.path() / "config" / "USERLIB",
                                   dir_.path() / "extra"};
  EXPECT_EQ(UserLibraryFolders(), want);
}

// A table lists under the category of the first-level folder it lies in,
// however deep; a link to an enclosing folder, or a second link to one
// folder, lists nothing again.
TEST_F(IncompressibleFoldersTest, CategoriesAndLinksVisitedOnce) {
  const fs::path root = dir_.path() / "lib" / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  for (const fs::path& f :
       {root / "top.LKT", root / "MOLTEN SALTS" / "NaK.LKT",
        root / "MOLTEN SALTS" / "old" / "deep" / "Solar Salt.LKT",
        root / "metals" / "copper.lkt"})
    Touch(f);
  fs::create_directory_symlink(root, root / "metals" / "loop");
  fs::create_directory_symlink(root / "metals", root / "MOLTEN SALTS" / "m2");
  const IncompressibleScan scan =
      ScanIncompressibleTables({dir_.path() / "lib"});
  EXPECT_EQ(scan.names, (std::vector<std::string>{"top", "copper", "NaK",
                                                  "Solar Salt"}));
  EXPECT_EQ(scan.categories,
            (std::vector<std::string>{"All Data", "Incompressible", "Metals",
                                      "Molten Salts"}));
  EXPECT_EQ(scan.category_of, (std::vector<std::size_t>{1, 2, 3, 3}));
}

TEST_F(IncompressibleFoldersTest, CategoryNames) {
  EXPECT_EQ(IncompressibleCategoryName("MOLTEN SALTS"), "Molten Salts");
  EXPECT_EQ(IncompressibleCategoryName("heat transfer fluids"),
            "Heat Transfer fluids");
  EXPECT_EQ(IncompressibleCategoryName("METALS"), "Metals");
  EXPECT_EQ(IncompressibleCategoryName(""), "");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
