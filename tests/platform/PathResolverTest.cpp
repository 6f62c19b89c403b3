// PathResolverTest.cpp - stored "\"-separated, case-insensitive paths found
// in a real folder tree.
#include "platform/PathResolver.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

TEST(PathResolver, NormalizesSeparators) {
  struct Case {
    const char* name;
    std::string stored;
    std::string expected;
  };
  // The change is purely textual: each backslash becomes one slash, and doubled separators are not
  // merged, so a share keeps its leading pair. Bytes above 7F pass through without being decoded.
  const Case cases[] = {
      {"relative", "Data\\Pumps\\p1.txt", "Data/Pumps/p1.txt"},
      {"drive prefix kept as text", "C:\\KYV\\a.txt", "C:/KYV/a.txt"},
      {"network share", "\\\\server\\share", "//server/share"},
      {"already forward", "a/b", "a/b"},
      {"mixed", "a\\b/c", "a/b/c"},
      {"1252 bytes untouched", "caf\xE9\\x", "caf\xE9/x"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormalizeSeparators(c.stored), c.expected);
  }
}

// A tree under a fresh temporary folder:
//   Work/Data/Pump.TXT   Work/Mixed/   Work/mixed/
//   Work/README  Work/ReadMe  Work/readme   Work/caf<e-acute in UTF-8>.txt
//   Shared/Units.txt
class PathResolverTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty path the tree below would be created relative to the current folder, so setup
    // stops here.
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    base_ = root_ / "Work";
    fs::create_directories(base_ / "Data");
    // Mixed and mixed are two folders, as are the three readme spellings three files, so these
    // tests need a file system that distinguishes case.
    fs::create_directories(base_ / "Mixed");
    fs::create_directories(base_ / "mixed");
    fs::create_directories(root_ / "Shared");
    // The folders must exist by now: an ofstream does not create them, and a failed open would
    // pass unnoticed here.
    for (const char* file :
         {"Work/Data/Pump.TXT", "Work/README", "Work/ReadMe", "Work/readme",
          "Work/caf\xC3\xA9.txt", "Shared/Units.txt"}) {
      std::ofstream(root_ / file) << "x";
    }
  }

  TempDir temp_;
  fs::path root_;
  fs::path base_;
};

struct ResolveCase {
  const char* name;
  std::string stored;
  std::optional<std::string> expected;  // relative to the temporary root
};

TEST_F(PathResolverTree, ResolvesExistingPaths) {
  // An exact name wins; otherwise the first match in byte order does. Capitals sort before small
  // letters, 4D for M against 6D for m, so "MIXED" finds Mixed, while "mixed" finds its own folder
  // although Mixed sorts earlier. "Readme" fits none of its three candidates exactly and gets
  // README. Small and capital e-acute, C3 A9 and C3 89, stay different names, since folding covers
  // ASCII letters alone.
  const ResolveCase cases[] = {
      {"exact spelling", "Data\\Pump.TXT", "Work/Data/Pump.TXT"},
      {"every component in other case", "DATA\\pump.txt", "Work/Data/Pump.TXT"},
      {"forward slashes", "data/PUMP.txt", "Work/Data/Pump.TXT"},
      {"dot components", ".\\Data\\.\\pump.txt", "Work/Data/Pump.TXT"},
      {"dot-dot inside", "Data\\..\\data\\Pump.txt", "Work/Data/Pump.TXT"},
      {"dot-dot above base", "..\\shared\\UNITS.TXT", "Shared/Units.txt"},
      {"doubled separator", "Data\\\\Pump.TXT", "Work/Data/Pump.TXT"},
      {"folder with trailing separator", "data\\", "Work/Data"},
      {"exact name beats earlier match", "mixed", "Work/mixed"},
      {"first of two matches in byte order", "MIXED", "Work/Mixed"},
      {"first of three matches in byte order", "Readme", "Work/README"},
      {"only ASCII letters fold", "CAF\xC3\xA9.TXT", "Work/caf\xC3\xA9.txt"},
      {"only dots names the base", ".", "Work"},
      {"missing file", "Data\\Valve.txt", std::nullopt},
      {"missing folder", "Nope\\Pump.TXT", std::nullopt},
      {"file used as folder", "Data\\Pump.TXT\\x", std::nullopt},
      {"non-ASCII letter does not fold", "CAF\xC3\x89.TXT", std::nullopt},
      {"drive prefix", "C:\\Data\\Pump.TXT", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto resolved = ResolveExisting(c.stored, base_);
    // An ASSERT, because the lines below dereference both values; rows that expect nothing are
    // skipped next.
    ASSERT_EQ(resolved.has_value(), c.expected.has_value());
    if (!resolved) continue;
    // Lexical comparison pins the spelling that was found on disk.
    EXPECT_EQ(resolved->lexically_normal(),
              (root_ / *c.expected).lexically_normal());
  }
}

TEST_F(PathResolverTree, AbsolutePathIgnoresBase) {
  // WORK, data and pump.txt all differ in case from the disk, so an absolute path must be matched
  // component by component too.
  std::string stored = (root_ / "WORK" / "data" / "pump.txt").string();
  for (char& ch : stored) {
    if (ch == '/') ch = '\\';
  }
  // The base does not exist, so a result can come only from the stored path itself.
  const auto resolved = ResolveExisting(stored, "/nonexistent-base");
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(*resolved, root_ / "Work" / "Data" / "Pump.TXT");
}

TEST_F(PathResolverTree, DotDotStopsAtRoot) {
  // The leading separator makes the path absolute, and both steps upward stay at the root instead
  // of failing.
  const auto resolved = ResolveExisting("\\..\\..", base_);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(*resolved, fs::path("/"));
}

// The current folder is shared by the whole process, so resolving must not change it, even for a
// while. Both the reading and the writing variant are run.
TEST_F(PathResolverTree, LeavesCurrentFolderAlone) {
  const fs::path before = fs::current_path();
  (void)ResolveExisting("DATA\\PUMP.TXT", base_);
  (void)ResolveForWriting("DATA\\new.txt", base_);
  EXPECT_EQ(fs::current_path(), before);
}

// Unlike ResolveExisting, this returns a path even if nothing matches: components found on disk
// take the disk's spelling, and the others stay as stored.
TEST_F(PathResolverTree, ResolvesFolderForWriting) {
  struct Case {
    const char* name;
    std::string stored;
    std::string expected;  // relative to the temporary root
  };
  // The file name is matched as well as its folders: "data\pump.txt" leads to Pump.TXT, so saving
  // replaces that file instead of adding a second one that differs in case. A drive prefix gets no
  // special treatment and becomes a folder name under the base.
  const Case cases[] = {
      {"new file in folder of other case", "DATA\\Valve.txt",
       "Work/Data/Valve.txt"},
      {"new file name kept as spelled", "data\\NEW.TXT", "Work/Data/NEW.TXT"},
      {"existing file of other case replaced", "data\\pump.txt",
       "Work/Data/Pump.TXT"},
      {"file in base", "new.txt", "Work/new.txt"},
      {"missing folders as spelled", "New\\Sub\\x.txt", "Work/New/Sub/x.txt"},
      {"folder above base", "..\\SHARED\\out.csv", "Shared/out.csv"},
      {"drive prefix stays a name", "C:\\out.txt", "Work/C:/out.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveForWriting(c.stored, base_).lexically_normal(),
              (root_ / c.expected).lexically_normal());
  }
}

}  // namespace
}  // namespace kyv
