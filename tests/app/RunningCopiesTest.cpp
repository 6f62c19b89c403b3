// RunningCopiesTest.cpp - the running-copy check: names and copy numbers,
// the switches that skip it, and the warning switch file KYV.NWM.
#include "app/RunningCopies.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Copies started one after the other, each keeping the name it took.
TEST(CheckOtherInstances, EachCopyTakesTheNextNumber) {
  std::set<std::string> taken;
  // Stands in for claiming a name system-wide: insert reports true only for a name not yet in the
  // set, and nothing is ever released.
  const auto take = [&taken](std::string_view name) {
    return taken.insert(std::string(name)).second;
  };
  const char* const kTitles[] = {"KYV", "KYV(2)", "KYV(3)", "KYV(4)"};
  // Each pass is one more copy starting. The third finds the first two names taken and gets
  // KYVApp(3), shown to the user as KYV(3).
  for (const char* title : kTitles) {
    SCOPED_TRACE(title);
    EXPECT_EQ(ApplicationTitleOf(CheckOtherInstances(take)), title);
  }
  EXPECT_TRUE(taken.count("KYVApp(3)"));
}

// The search is bounded: after kMaxCopyNames refusals it gives up and reports copy 2, so the
// result still says that another copy is running.
TEST(CheckOtherInstances, AllNamesTakenGivesTwo) {
  int tries = 0;
  const RunningCopyRec copy = CheckOtherInstances([&tries](std::string_view) {
    ++tries;
    return false;
  });
  EXPECT_FALSE(copy.FirstCopy);
  EXPECT_EQ(copy.CopyNumber, 2);
  EXPECT_EQ(tries, kMaxCopyNames);
}

// Either the Alt key or one matching switch is enough. /DiagramInput= matches with its value
// attached, and a plain file name or another switch does not count.
TEST(SkipsRunningCopyCheck, SwitchesAndAlt) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool alt;
    bool skips;
  };
  const Case kCases[] = {
      {"none", {"a.txt"}, false, false},
      {"alt held", {"a.txt"}, true, true},
      {"/mult lower case", {"/mult", "a.txt"}, false, true},
      {"/DiagramInput=", {"/DiagramInput='x.txt'"}, false, true},
      {"/SOLVE is no skip", {"/SOLVE", "a.txt"}, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkipsRunningCopyCheck(c.args, c.alt), c.skips);
  }
}

class NoWarningFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = SourceDataFolder();
    // The switch file is read and written in the configuration folder, so a temporary one keeps
    // the test away from real settings.
    G().ConfigFolder = temp_.path();
  }
  fs::path File() const { return temp_.path() / kNoWarningFileName; }
  TempDir temp_;
};

// Only a capital N on the first line silences the warning. A missing or empty file, or a
// lower-case n, leaves it on.
TEST_F(NoWarningFileTest, FirstLineNSilencesTheWarning) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    bool warns;
  };
  const Case kCases[] = {
      {"no file", nullptr, true},
      {"empty file", "", true},
      {"N", "N\nY\nY\n", false},
      {"Y", "Y\n", true},
      {"lower-case n", "n\n", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    // A null text leaves the file absent, while an empty string creates an empty file; these are
    // separate cases.
    if (c.text != nullptr) std::ofstream(File()) << c.text;
    EXPECT_EQ(ShouldWarnOfOtherCopy(), c.warns);
  }
}

TEST_F(NoWarningFileTest, ChoiceIsStoredInThreeLines) {
  // Starts from Y, so the N read back can only come from the call.
  std::ofstream(File()) << "Y\n";
  ASSERT_TRUE(StoreNoWarningChoice(/*do_not_show_again=*/true,
                                   /*settings_writable=*/true));
  std::ifstream in(File());
  const std::string text((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "N\nY\nY\n");
  EXPECT_FALSE(ShouldWarnOfOtherCopy());
  // With settings not writable the call still returns true but leaves the file alone, so the N
  // stored before stays in force even though the choice passed is false.
  ASSERT_TRUE(StoreNoWarningChoice(false, /*settings_writable=*/false));
  EXPECT_FALSE(ShouldWarnOfOtherCopy());  // not writable: unchanged
}

}  // namespace
}  // namespace kyv
