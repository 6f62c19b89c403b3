// AtomicFileTest.cpp - writing through a temporary file: the target gets
// exactly the new bytes, and a failed write leaves the folder as it was.
#include "platform/AtomicFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    folder_ = temp_.path();
  }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  TempDir temp_;
  fs::path folder_;
};

TEST_F(AtomicFileTest, WritesExactlyTheNewBytes) {
  struct Case {
    const char* name;
    std::string old_bytes;  // empty: no file yet
    std::string new_bytes;
  };
  const Case cases[] = {
      {"new file", "", "x = 3.5\n"},
      {"shorter than the old file", "a much longer old document", "new"},
      {"longer than the old file", "old", std::string(100000, 'k')},
      {"empty replaces content", "old", ""},
      {"binary with NUL and 1252 bytes", "",
       std::string("\x00\xB0\xFF\r\n\x00", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = folder_ / "Doc.kyv";
    fs::remove(target);
    if (!c.old_bytes.empty()) Write(target, c.old_bytes);
    ASSERT_TRUE(WriteFileAtomically(target, c.new_bytes));
    EXPECT_EQ(Contents(target), c.new_bytes);
    EXPECT_EQ(Listing(), std::set<std::string>{"Doc.kyv"});
  }
}

TEST_F(AtomicFileTest, KeepsPermissionsOfReplacedFile) {
  const fs::path target = folder_ / "private.txt";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(target, "new"));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, FailureLeavesFolderUnchanged) {
  Write(folder_ / "keep.txt", "kept");
  fs::create_directory(folder_ / "Sub");
  struct Case {
    const char* name;
    fs::path target;
  };
  const Case cases[] = {
      {"folder does not exist", folder_ / "Missing" / "a.txt"},
      {"target is a folder", folder_ / "Sub"},
      {"target names no file", folder_ / "Sub" / ""},
      {"parent is a file", folder_ / "keep.txt" / "a.txt"},
  };
  const std::set<std::string> before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteFileAtomically(c.target, "new bytes"));
    EXPECT_EQ(Listing(), before);
    EXPECT_TRUE(fs::is_empty(folder_ / "Sub"));
    EXPECT_EQ(Contents(folder_ / "keep.txt"), "kept");
  }
}

}  // namespace
}  // namespace kyv
