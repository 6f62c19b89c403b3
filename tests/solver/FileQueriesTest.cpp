// FileQueriesTest.cpp - TIMESTAMP$ text and the incompressible-fluid list.
#include "solver/FileQueries.h"

#include "CoreFixture.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Both folders point at one temporary directory, so a file written there is found whichever of the
// two a query starts from.
class FileQueriesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().ProgramFolder = dir_.path();
  }
  void Write(const fs::path& file, const std::string& text) {
    // An ofstream does not create folders, so the parents are made first; existing ones are no
    // error.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  TempDir dir_;
};

TEST_F(FileQueriesTest, MissingFileIsNotFound) {
  EXPECT_EQ(TimeStampText("nothing.txt"), "File not found");
  // The name exists but is a folder, which must count as not found.
  fs::create_directories(dir_.path() / "folder");
  EXPECT_EQ(TimeStampText("folder"), "File not found");
}

TEST_F(FileQueriesTest, TimeStampIsTheModificationTime) {
  const fs::path file = dir_.path() / "sub" / "stamp.txt";
  Write(file, "x");
  // 2021-03-04 05:06:07 UTC is 1614834367 s after the epoch.
  const auto stamp = std::chrono::file_clock::from_sys(
      std::chrono::sys_seconds(std::chrono::seconds(1614834367)));
  // The stamp was converted through file_clock because its epoch need not be that of the system
  // clock.
  fs::last_write_time(file, stamp);
  {
    ScopedEnv tz("TZ", "UTC");
    // The C library takes up the changed TZ here.
    tzset();
    // Stored form: backslashes and another letter case.
    EXPECT_EQ(TimeStampText("SUB\\Stamp.TXT"), "2021-03-04 05:06:07");
    EXPECT_EQ(TimeStampText((dir_.path() / "sub" / "stamp.txt").string()),
              "2021-03-04 05:06:07");
  }
  // Runs after the block, once ScopedEnv has put TZ back; inside it, the test's UTC would stay in
  // force for later tests.
  tzset();
}

class IncompressibleListTest : public FileQueriesTest {
 protected:
  void WriteList(const std::string& text) {
    Write(dir_.path() / "userlib" / "kyv_system" / "Incompressible" /
              "FLUIDS.TXT",
          text);
  }
};

TEST_F(IncompressibleListTest, ListedNameClearsTheError) {
  // The CR of each line end must not count as part of a name.
  WriteList("Glycerol\r\nEngine Oil\r\n");
  struct ListCase {
    const char* name;
    const char* text;
    bool listed;
  };
  const ListCase cases[] = {
      {"exact", "Glycerol", true},
      {"case and blanks ignored", "  engine OIL ", true},
      {"not listed", "Water", false},
      {"part of a line", "Engine", false},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since a listed name clears it to 0. An unlisted name must leave the
    // 29 standing.
    G().ErrorNo = 29;
    EXPECT_EQ(IsListedIncompressibleFluid(StoreStringValue(c.text)), c.listed);
    EXPECT_EQ(G().ErrorNo, c.listed ? 0 : 29);
  }
}

TEST_F(IncompressibleListTest, NumbersOutsideTheTableAreNotListed) {
  WriteList("??\n");
  G().ErrorNo = 29;
  // The two numbers lie on either side of the string table: 0 below it and size + 1 above. Both
  // must give false and keep the error.
  EXPECT_FALSE(IsListedIncompressibleFluid(0));
  EXPECT_FALSE(IsListedIncompressibleFluid(
      static_cast<std::int32_t>(G().StringTable.size()) + 1));
  EXPECT_EQ(G().ErrorNo, 29);
}

TEST_F(FileQueriesTest, WithoutTheListNothingIsListed) {
  // No list file is written here, so even a name listed in the other tests is refused and the
  // error stays.
  G().ErrorNo = 29;
  EXPECT_FALSE(IsListedIncompressibleFluid(StoreStringValue("Glycerol")));
  EXPECT_EQ(G().ErrorNo, 29);
}

}  // namespace
}  // namespace kyv
