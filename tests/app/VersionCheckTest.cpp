// VersionCheckTest.cpp - the update check against a fake fetcher: version
// lines read and compared by their numbers, the question before an update
// and what follows each answer, silent and failed fetches, and the line
// kept in the settings folder.
#include "app/VersionCheck.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/Services.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Tests the update check from its parts up to whole runs. The first tests read and order version
// text and load the address table. The fixture's tests then call RunUpdateCheck with a fetcher
// that returns a preset result, so no server is contacted, and with hooks that log their names in
// steps_. The installed version is fixed at 9.480, and each fetched line is judged against it.
TEST(VersionCheckRead, LinesAndComparisons) {
  // The leading V is dropped in either case and only the first line counts, so a blank first line
  // offers no version.
  EXPECT_EQ(OfferedVersion("V9.480\r\nnotes\n"), "9.480");
  EXPECT_EQ(OfferedVersion("v10.1"), "10.1");
  EXPECT_EQ(OfferedVersion("\nlater"), "");
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"9.480", "9.480", 0},  {"9.944", "9.480", 1},  {"9.480", "9.944", -1},
      // By number, not by character: 10 is newer than 9.
      {"10.0", "9.944", 1},   {"9.1000", "9.944", 1}, {"9.944", "9.944.0", 0},
      {"9.944.1", "9.944", 1}, {"", "9.944", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const int got = CompareVersions(c.a, c.b);
    // Reduces the result to -1, 0 or 1, because only its sign matters: a result of 56 gives 1 - 0
    // = 1. In the cases, 9.1000 beats 9.944 since 1000 > 944, and a missing part equals 0.
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
}

TEST(VersionCheckRead, WebAddressesTakeHttpsOnly) {
  TempDir dir;
  // Mixes line endings, a comment, a name without an address and extra spaces before an address,
  // so one file covers each form the reader has to accept or pass over.
  std::ofstream(dir.path() / "WebAddresses.txt")
      << "# comment\r\nHomePage https://example.org/\r\n"
         "VersionFile http://example.org/v.txt\nDownloadPage\n"
         "HelpIndex   https://example.org/help\n";
  const WebAddresses web = ReadWebAddresses(dir.path());
  EXPECT_EQ(web.home_page, "https://example.org/");
  EXPECT_EQ(web.help_index, "https://example.org/help");
  EXPECT_EQ(web.version_file, "");  // plain http is refused
  EXPECT_EQ(web.download_page, "");
  // The shipped table names none.
  const WebAddresses shipped = ReadWebAddresses(SourceDataFolder());
  EXPECT_TRUE(shipped.home_page.empty() && shipped.version_file.empty());
}

class FakeFetcher final : public VersionFetcher {
 public:
  // Notes the call and returns the preset result, which stays in place, so repeated checks get the
  // same answer until Check replaces it.
  VersionFetch Fetch(const std::string& url, int timeout_ms) override {
    urls.push_back(url);
    timeout = timeout_ms;
    return result;
  }
  VersionFetch result;
  std::vector<std::string> urls;
  int timeout = 0;
};

class VersionCheckTest : public CoreTest {
 protected:
  UpdateOutcome Check(VersionFetch::Status status, const std::string& body) {
    fetcher_.result = {status, body};
    return RunUpdateCheck(fetcher_, "https://example.org/kyv_version.txt",
                          config_.path(), hooks_);
  }
  // Returns the whole file with its line ends, or an empty string if the file was not written.
  std::string Kept() const {
    std::ifstream in(config_.path() / "kyv_version.txt");
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }
  void SetUp() override {
    CoreTest::SetUp();
    G().VersionText = "9.480";
    // Logs before answering, so a cancelled save still shows as "save". The lambda reads saved_
    // when called, which lets a test change it between cases.
    hooks_.save_document = [this] {
      steps_.push_back("save");
      return saved_;
    };
    hooks_.open_download_page = [this] { steps_.push_back("page"); };
    hooks_.exit_program = [this] { steps_.push_back("exit"); };
  }
  TempDir config_;
  FakeFetcher fetcher_;
  UpdateCheckHooks hooks_;
  std::vector<std::string> steps_;
  bool saved_ = true;
};

TEST_F(VersionCheckTest, SameOrOlderVersionsAreCurrent) {
  using S = VersionFetch::Status;
  for (const char* body : {"V9.480\n", "9.480", "9.1\n"}) {
    SCOPED_TRACE(body);
    services().boxes.clear();
    EXPECT_EQ(Check(S::Fetched, body), UpdateOutcome::Current);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Your existing version of KYV is 9.480 and that is the most "
              "current version available.");
    EXPECT_TRUE(steps_.empty());
  }
  EXPECT_EQ(fetcher_.timeout, 5000);
  // Holds the last body alone, although 9.1 is older than the installed version: each check
  // replaces the file and does not append.
  EXPECT_EQ(Kept(), "9.1\n");
}

TEST_F(VersionCheckTest, NewerVersionAsksThenSavesOpensAndExits) {
  using S = VersionFetch::Status;
  const struct {
    const char* name;
    int answer;
    bool saved;
    UpdateOutcome outcome;
    std::vector<std::string> steps;
  } cases[] = {
      {"yes", kResultYes, true, UpdateOutcome::Updating,
       {"save", "page", "exit"}},
      {"save cancelled", kResultYes, false, UpdateOutcome::NotSaved, {"save"}},
      {"no", kResultNo, true, UpdateOutcome::Declined, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    steps_.clear();
    services().boxes.clear();
    // One scripted answer per case, for the single question each run asks.
    services().answers = {c.answer};
    saved_ = c.saved;
    EXPECT_EQ(Check(S::Fetched, "V9.944\n"), c.outcome);
    EXPECT_EQ(steps_, c.steps);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "This command will exit KYV and then open the program's "
              "download page to download KYV version 9.944.  You will need "
              "to supply the Instant Update account and password.  Continue?");
  }
  EXPECT_EQ(Kept(), "V9.944\n");
}

TEST_F(VersionCheckTest, EmptyLinesAndUnreachableServersAreSilent) {
  using S = VersionFetch::Status;
  // The version on the second line is ignored, so this counts as nothing offered.
  EXPECT_EQ(Check(S::Fetched, "\n9.944\n"), UpdateOutcome::Silent);
  EXPECT_EQ(Check(S::Unreachable, ""), UpdateOutcome::Silent);
  EXPECT_TRUE(services().boxes.empty());
  // Unlike an unreachable server, a failed fetch is reported, and the message names the address.
  EXPECT_EQ(Check(S::Failed, ""), UpdateOutcome::Failed);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "Unable to connect to https://example.org/kyv_version.txt.  "
            "Sorry...");
  EXPECT_TRUE(steps_.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
