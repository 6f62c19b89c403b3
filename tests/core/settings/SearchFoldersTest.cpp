// SearchFoldersTest.cpp - the file search through the search folders, the
// command-line tokenizer and the small file and text services.
#include "core/settings/SearchFolders.h"

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/PathResolver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A working folder "work" and two search folders "one" and "two" in a
// fresh temporary folder.
class SearchFoldersTest : public CoreTest {
 protected:
  // The process id and test name keep runs in parallel processes out of each other's folders. The
  // tree is removed before it is created because a process id can be reused and an aborted run may
  // have left files behind.
  void SetUp() override {
    CoreTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("kyv_search_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root_);
    for (const char* folder : {"work", "one", "two"}) {
      fs::create_directories(root_ / folder);
    }
    // This sets the program's own working folder, not the current folder of the process. The
    // latter is only recorded, so that TearDown can show that the code under test left it
    // unchanged.
    G().WorkingFolder = root_ / "work";
    start_folder_ = fs::current_path();
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path(), start_folder_);
    fs::remove_all(root_);
  }

  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // The parent folder must already exist; otherwise no file is created and nothing is reported
  // here.
  void Touch(const fs::path& file) { std::ofstream(file) << "1 2\n"; }
  // The order matters, since the search tests expect "one" to win over "two". The size check holds
  // only if the list was empty before the call.
  void AddOneAndTwo() {
    AddSearchDir((root_ / "one").string());
    AddSearchDir((root_ / "two").string());
    ASSERT_EQ(G().SearchFolders.size(), 2u);
  }

  fs::path root_;
  fs::path start_folder_;
};

// The file is stored as "Data.lkt" but requested as "data.LKT", so the match must ignore case.
// Comparing with equivalent tests file identity, which keeps the test independent of how the
// returned path is spelled.
TEST_F(SearchFoldersTest, LocateFileFindsAFileInTheSecondSearchFolder) {
  Touch(root_ / "two" / "Data.lkt");
  AddOneAndTwo();
  fs::path found;
  ASSERT_TRUE(LocateFile("data.LKT", found));
  EXPECT_TRUE(fs::equivalent(found, root_ / "two" / "Data.lkt"));
  EXPECT_EQ(fs::current_path(), start_folder_);
  // The working folder joins the search folders.
  ASSERT_EQ(G().SearchFolders.size(), 3u);
  const auto added = ResolveExisting(G().SearchFolders[2], fs::path());
  ASSERT_TRUE(added.has_value());
  EXPECT_TRUE(fs::equivalent(*added, root_ / "work"));
}

// The cases run against one shared search list, in table order. Both search folders hold both.txt,
// so the plain name must yield the copy in "one", while "..\\two\\BOTH.TXT" must yield the other
// one: a folder part is honoured, with backslashes accepted as separators.
TEST_F(SearchFoldersTest, LocateFileSearchesInOrder) {
  Touch(root_ / "work" / "here.txt");
  Touch(root_ / "one" / "both.txt");
  Touch(root_ / "two" / "both.txt");
  fs::create_directories(root_ / "one" / "sub");
  Touch(root_ / "one" / "sub" / "x.txt");
  AddOneAndTwo();
  struct LocateCase {
    const char* name;
    const char* file;
    fs::path expected;  // empty: not found
  };
  const LocateCase cases[] = {
      {"working folder first", "here.txt", root_ / "work" / "here.txt"},
      {"first search folder wins", "both.txt", root_ / "one" / "both.txt"},
      {"quoted name", "'both.txt'", root_ / "one" / "both.txt"},
      {"stored folder part", "..\\two\\BOTH.TXT", root_ / "two" / "both.txt"},
      {"folder part under a search folder", "SUB\\x.txt",
       root_ / "one" / "sub" / "x.txt"},
      {"missing", "absent.txt", {}},
      {"wildcard is not searched", "*.txt", {}},
      {"a folder is not a file", "sub", {}},
      {"empty", "", {}},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts non-empty so that a failed search has to clear the result rather than merely leave it
    // alone.
    fs::path found = "sentinel";
    const bool ok = LocateFile(c.file, found);
    EXPECT_EQ(ok, !c.expected.empty());
    if (!ok) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    EXPECT_TRUE(fs::equivalent(found, c.expected));
  }
}

// The working folder does not exist, yet the name succeeds in either case and with quotes. The
// list staying empty shows that the step which adds the working folder was not reached.
TEST_F(SearchFoldersTest, LocateFileOfClipboardTouchesNoFolder) {
  G().WorkingFolder = root_ / "no such folder";
  fs::path found;
  EXPECT_TRUE(LocateFile("Clipboard", found));
  EXPECT_TRUE(LocateFile("'CLIPBOARD'", found));
  EXPECT_TRUE(G().SearchFolders.empty());
}

// With an empty search list only the working folder is consulted, so far.txt is missed until "two"
// is added. Unlike LocateFile, a hit in the working folder does not add that folder to the list.
TEST_F(SearchFoldersTest, FileFoundNeedsSearchFoldersBeyondTheName) {
  Touch(root_ / "work" / "local.txt");
  Touch(root_ / "two" / "far.txt");
  fs::path found;
  EXPECT_TRUE(FileFound("LOCAL.TXT", found));
  EXPECT_TRUE(fs::equivalent(found, root_ / "work" / "local.txt"));
  EXPECT_FALSE(FileFound("far.txt"));  // no search folders yet
  EXPECT_TRUE(G().SearchFolders.empty());

  AddOneAndTwo();
  EXPECT_TRUE(FileFound("'far.txt'", found));
  EXPECT_TRUE(fs::equivalent(found, root_ / "two" / "far.txt"));
  EXPECT_FALSE(FileFound("missing.txt"));
  EXPECT_FALSE(FileFound(""));
}

// GetNextToken returns the front token and removes it, with its separator, from the line passed
// in. Brackets and quotes protect separators and stay in the token: "[a=b;c] d" gives "[a=b;c]"
// and then "d".
TEST_F(SearchFoldersTest, GetNextTokenSplitsCommandLines) {
  struct TokenCase {
    const char* name;
    const char* line;
    std::vector<std::string> tokens;
  };
  const TokenCase cases[] = {
      {"brackets and quotes", "a=[1 2] 'x y' b", {"a", "[1 2]", "'x y'", "b"}},
      {"separators in a row", "  alpha ; = beta", {"alpha", "beta"}},
      {"double quotes become single", "\"x y\" z", {"'x y'", "z"}},
      {"colon", "key:value", {"key", "value"}},
      {"tab and line feed", "a\tb\nc", {"a", "b", "c"}},
      {"separator inside brackets", "[a=b;c] d", {"[a=b;c]", "d"}},
      {"blanks only", "   ", {""}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    std::vector<std::string> tokens;
    // The body runs at least once because a blank line is expected to give one empty token. The
    // limit of ten ends the loop should a call fail to shorten the line.
    do {
      tokens.push_back(GetNextToken(line));
    } while (!line.empty() && tokens.size() < 10);
    EXPECT_EQ(tokens, c.tokens);
  }
  // Changed only after the table, so those cases run with the separator the fixture starts with.
  G().ListSeparator = '|';
  std::string line = "a|b";
  EXPECT_EQ(GetNextToken(line), "a");
  EXPECT_EQ(line, "b");
}

// Quote characters are removed whether or not an error is raised. Within the table only zero or
// two quotes pass; four raise the error even though they pair up.
TEST_F(SearchFoldersTest, DeleteQuotesRaisesOnUnmatchedQuotes) {
  struct QuoteCase {
    const char* name;
    const char* text;
    const char* expected;
    int error;
  };
  const QuoteCase cases[] = {
      {"pair", "'abc'", "abc", 0},
      {"none", "abc", "abc", 0},
      {"one", "'abc", "abc", kErrUnmatchedQuotes},
      {"three", "'a'b'", "ab", kErrUnmatchedQuotes},
      {"four", "'a' 'b'", "a b", kErrUnmatchedQuotes},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The error state is global, so it is reset for each case; the stale argument shows that
    // raising the error blanks it.
    G().ErrorNo = 0;
    G().MessageArgs[0] = "stale";
    EXPECT_EQ(DeleteQuotes(c.text), c.expected);
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.error == 0) continue;
    // Pins the number itself, so renumbering the constant is noticed.
    EXPECT_EQ(G().ErrorNo, 343);
    EXPECT_EQ(G().MessageArgs[0], "");
  }
}

TEST_F(SearchFoldersTest, FileDateTimeCountsDaysFrom1899) {
  const fs::path file = root_ / "work" / "stamp.txt";
  Touch(file);
  // 2000-01-01 00:00 UTC is day 36526 of the date-time count, plus 6 hours.
  using namespace std::chrono;
  const sys_time<seconds> stamp = sys_days{year{2000} / January / 1} + hours{6};
  // Sets the file time explicitly in UTC. Six hours are 6 / 24 = 0.25 of a day, hence 36526.25,
  // with day 0 falling on 1899-12-30; the local time zone must not shift the result.
  fs::last_write_time(file, file_clock::from_sys(stamp));
  EXPECT_DOUBLE_EQ(FileDateTime("STAMP.TXT"), 36526.25);
  // A missing file yields 0 rather than an error.
  EXPECT_EQ(FileDateTime("absent.txt"), 0.0);
}

TEST_F(SearchFoldersTest, CopyTextToClipboard) {
  // Seeded so that refusing empty text can be told apart from clearing the clipboard.
  services().clipboard = "before";
  EXPECT_FALSE(CopyTextToClipboard(""));
  EXPECT_EQ(services().clipboard, "before");
  EXPECT_TRUE(CopyTextToClipboard("T = 300 [K]"));
  EXPECT_EQ(services().clipboard, "T = 300 [K]");
}

}  // namespace
}  // namespace kyv
