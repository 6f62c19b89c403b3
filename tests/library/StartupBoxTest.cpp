// StartupBoxTest.cpp - the start-up box's lines and choices: the buttons
// offered, the newer-version notice and its file, the write test, the
// wait's keys and time, and the textbook menu chooser.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DistributableRecord.h"
#include "library/LibraryLists.h"
#include "library/StartupBox.h"
#include "library/StartupScan.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Works on the config folder named in the globals and on the fixture's clock, so the age of a
// notice does not depend on the time of the run.
class StartupBoxTest : public test::LibraryTest {
 protected:
  fs::path Config() const { return G().ConfigFolder; }
  fs::path NoticeFile() const { return Config() / kVersionNoticeFileName; }
  // The notice file holding `text`, written `age` before the clock's now.
  void WriteNotice(const std::string& text, std::chrono::seconds age) {
    // The file is written first and dated afterwards, because writing sets its time to the
    // machine's present.
    Write(NoticeFile(), text);
    const auto when = std::chrono::system_clock::time_point(
                          std::chrono::seconds(clock().UnixSeconds())) -
                      age;
    fs::last_write_time(NoticeFile(), std::chrono::file_clock::from_sys(when));
  }
  // Runs the two steps of a start, gathering the facts and then turning them into lines. The
  // folder is made first, because the write test fails in a missing one.
  StartupBoxLines Gather() {
    fs::create_directories(Config());
    return FillStartupBox(
        GatherStartupBoxFacts(Config(), clock().UnixSeconds()));
  }
};

TEST_F(StartupBoxTest, VersionAndUserLines) {
  StartupBoxFacts facts;
  facts.version = "9.944";
  facts.login = "ann";
  facts.host = "bench7";
  StartupBoxLines lines = FillStartupBox(facts);
  // A plain version gets "-3D" at its end; one with "Professional" in it is left as it is.
  EXPECT_EQ(lines.VersionStr, "9.944-3D");
  EXPECT_EQ(lines.MemoryStr, "User: ann/bench7");
  // Outside a distributable program the three lines stay empty.
  EXPECT_EQ(lines.ID[0], "");
  facts.version = "9.944 Professional";
  EXPECT_EQ(FillStartupBox(facts).VersionStr, "9.944 Professional");
  facts.version = "9.944 Professional Edition";
  // The text is cut at 18 characters, the length of "9.944 Professional", so " Edition" is lost.
  EXPECT_EQ(FillStartupBox(facts).VersionStr.size(), 18u);
}

TEST_F(StartupBoxTest, GatheringSetsTheOverlayFlagAndKeepsTheLogin) {
  // Starts from false, so that the true below can come from gathering alone.
  G().ThreeDOverlays = false;
  const StartupBoxLines lines = Gather();
  EXPECT_TRUE(G().ThreeDOverlays);
  EXPECT_EQ(lines.VersionStr, G().VersionText + "-3D");
  // rfind with position 0 tests the beginning of the line. The host after the slash depends on the
  // machine and is left open.
  EXPECT_EQ(lines.MemoryStr.rfind("User: " + G().NetworkUserName + "/", 0), 0u)
      << lines.MemoryStr;
  EXPECT_LE(G().NetworkUserName.size(), 128u);
  EXPECT_NE(lines.OS.find(' '), std::string::npos) << lines.OS;
}

// The button shows when the program is not a distributable and preferences are either missing or
// can't be stored. It is hidden when storing works and the file is there.
TEST_F(StartupBoxTest, PreferencesButtonRule) {
  struct Case {
    bool distributable, can_store, preferences_file, shown;
  } cases[] = {
      {false, true, false, true},  // first start
      {false, true, true, false},  // preferences kept: Continue alone
      {false, false, true, true},  // nothing can be stored: offer them
      {true, true, false, false},  // a distributable has no preferences
      {true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.distributable << c.can_store << c.preferences_file);
    StartupBoxFacts facts;
    facts.distributable = c.distributable;
    facts.can_store_files = c.can_store;
    facts.preferences_file = c.preferences_file;
    EXPECT_EQ(FillStartupBox(facts).show_preferences, c.shown);
  }
  // Half of the space left over, rounded down: (588 - 120) / 2 = 234, and 467 / 2 = 233.5 gives
  // 233.
  EXPECT_EQ(CentredLeft(588, 120), 234);
  EXPECT_EQ(CentredLeft(588, 121), 233);
}

TEST_F(StartupBoxTest, NoticeNamesOnlyANewerVersion) {
  // One leading V in either case is dropped, and the rest must be digits with single dots between
  // them. "9.9" is older than "9.944" because 9 is less than 944. "123456789012" is refused
  // although it would be larger. The literal with \x7f is split because the E after it would be
  // read as another hex digit.
  struct Case {
    const char* line;
    const char* version;  // what the notice names; "" for none
  } cases[] = {
      {"V10.1", "10.1"},
      {"v10.1", "10.1"},
      {"10.1", "10.1"},
      {"9.945", "9.945"},
      {"9.944", ""},
      {"V9.944", ""},
      {"9.900", ""},
      {"9.9", ""},
      {"", ""},
      {"V", ""},
      {"10.1 beta", ""},
      {"10..1", ""},
      {".10", ""},
      {"123456789012", ""},
      {"\x7f"
       "ELF\x01\x01",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string expected = *c.version == '\0'
                                     ? std::string()
                                     : "KYV version " + std::string(c.version) +
                                           " is available from the web site.";
    EXPECT_EQ(VersionNotice(c.line, "9.944"), expected);
  }
}

TEST_F(StartupBoxTest, DottedVersionsCompareByComponent) {
  struct Case {
    const char* a;
    const char* b;
    // The parts compare as numbers from the left, so 10.1 is above 9.944. A missing part counts as
    // 0, which makes 9.944.0 equal to 9.944.
    int sign;
  } cases[] = {
      {"10.1", "9.944", 1},    {"9.944", "9.944", 0},   {"9.900", "9.944", -1},
      {"9.944.1", "9.944", 1}, {"9.944.0", "9.944", 0}, {"9", "9.1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const int r = CompareDottedVersions(c.a, c.b);
    // Reduces the result to -1, 0 or 1, so the test does not depend on its size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST_F(StartupBoxTest, NoticeFileCountsForSevenDays) {
  using std::chrono::hours;
  // The limit itself is too old: one minute short of seven days is read, exactly seven days is
  // not.
  struct Case {
    std::chrono::seconds age;
    bool read;
  } cases[] = {
      {hours(0), true},
      {hours(7 * 24) - std::chrono::seconds(60), true},
      {hours(7 * 24), false},
      {hours(30 * 24), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age.count());
    // The line comes back without its CR and LF, and the second line is not part of it.
    WriteNotice("V10.1\r\nsecond line\r\n", c.age);
    const std::optional<std::string> line =
        ReadNoticeLine(NoticeFile(), clock().UnixSeconds());
    EXPECT_EQ(line.has_value(), c.read);
    if (line) {
      EXPECT_EQ(*line, "V10.1");
    }
    // The whole start must agree with the reader: LV is filled for a fresh file and empty for an
    // old one.
    EXPECT_EQ(Gather().LV.empty(), !c.read);
  }
  fs::remove(NoticeFile());
  EXPECT_FALSE(ReadNoticeLine(NoticeFile(), clock().UnixSeconds()));
  EXPECT_EQ(Gather().LV, "");
}

// Binary, huge or not a number: no notice and no message.
TEST_F(StartupBoxTest, DamagedNoticeFileShowsNothing) {
  const std::string cases[] = {
      std::string("\0\x01\x02V10.1", 7),
      std::string(4 << 20, '1'),
      std::string(4 << 20, 'x') + "\r\nV10.1",
      "V10.1x\r\n",
  };
  for (const std::string& text : cases) {
    // Traces the size, since the text itself can be megabytes long.
    SCOPED_TRACE(text.size());
    WriteNotice(text, std::chrono::seconds(0));
    EXPECT_EQ(Gather().LV, "");
  }
  // The start-up must not stop at a message box because of a damaged notice.
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(StartupBoxTest, WriteTestLeavesNothingBehind) {
  fs::create_directories(Config());
  EXPECT_TRUE(FolderWriteTest(Config()));
  EXPECT_FALSE(fs::exists(Config() / "KYV.tmp"));
  // A missing folder fails the test and is not created for it.
  EXPECT_FALSE(FolderWriteTest(Config() / "missing"));
  const StartupBoxLines lines = Gather();
  // Gathering also stores the result in the globals, where the library scan looks at it later.
  EXPECT_TRUE(G().CanStoreFiles);
  EXPECT_FALSE(fs::exists(Config() / "KYV.tmp"));
  EXPECT_TRUE(lines.show_preferences);  // no preferences file yet
}

// A config "folder" that is a file: nothing can be stored there, so the
// library manager list is not used this start and the button stays.
TEST_F(StartupBoxTest, UnwritableConfigFolderClearsCanStoreFiles) {
  Write(Config(), "not a folder");
  // Called directly and not through Gather, which would try to create a folder where the file
  // stands.
  const StartupBoxFacts facts =
      GatherStartupBoxFacts(Config(), clock().UnixSeconds());
  EXPECT_FALSE(facts.can_store_files);
  EXPECT_FALSE(G().CanStoreFiles);
  EXPECT_TRUE(FillStartupBox(facts).show_preferences);
  Write(ProgramLib() / "A" / "A.TXB", "Book A\r\n1\r\n");
  Write(ProgramLib() / "B" / "B.TXB", "Book B\r\n1\r\n");
  LibraryScanRequest request;
  request.sections = &ProgramSectionTable();
  ScanUserLibraries(request);
  // Both textbooks are still found by the scan; it just goes without the manager list, which could
  // not be stored.
  EXPECT_FALSE(UserLibraries().UsesLibraryManager);
  EXPECT_EQ(UserLibraries().TextbookFileList.size(), 2u);
  // The file was neither replaced nor removed by the failed write test.
  EXPECT_TRUE(fs::is_regular_file(Config()));
}

TEST_F(StartupBoxTest, DistributableShowsItsLinesAndRunsNoWriteTest) {
  StandAloneRec rec;
  rec.SetSlot(SplashLineOffset(0), "Pump sizing");
  rec.SetSlot(SplashLineOffset(1), "Acme Hydraulics");
  rec.SetSlot(SplashLineOffset(2), "Licensed to the plant");
  // The program reads its three lines from this byte copy of the record, so the slots have to be
  // filled before it is taken.
  G().DistributableData.assign(rec.Bytes().begin(), rec.Bytes().end());
  G().DistributableMode = true;
  // With a file in place of the folder a write test would fail and clear CanStoreFiles, so the
  // true at the end shows that none ran.
  Write(Config(), "not a folder");
  const StartupBoxFacts facts =
      GatherStartupBoxFacts(Config(), clock().UnixSeconds());
  const StartupBoxLines lines = FillStartupBox(facts);
  EXPECT_EQ(lines.ID[0], "Pump sizing");
  EXPECT_EQ(lines.ID[1], "Acme Hydraulics");
  EXPECT_EQ(lines.ID[2], "Licensed to the plant");
  EXPECT_FALSE(lines.show_preferences);
  EXPECT_TRUE(G().CanStoreFiles);  // the test did not run
}

TEST_F(StartupBoxTest, WaitKeys) {
  // 13 is Enter, 27 Escape and 32 the space bar. Letters count in either case. With Ctrl held,
  // even a key that works alone does nothing.
  struct Case {
    int key;
    bool ctrl;
    WaitAction action;
  } cases[] = {
      {13, false, WaitAction::End},
      {27, false, WaitAction::End},
      {'C', false, WaitAction::End},
      {'c', false, WaitAction::End},
      {'P', false, WaitAction::Preferences},
      {'p', false, WaitAction::Preferences},
      {13, true, WaitAction::None},
      {27, true, WaitAction::None},
      {'P', true, WaitAction::None},
      {'X', false, WaitAction::None},
      {32, false, WaitAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " ctrl " << c.ctrl);
    EXPECT_EQ(WaitKeyAction(c.key, c.ctrl), c.action);
  }
}

TEST_F(StartupBoxTest, WaitEndsAfterSevenSeconds) {
  struct Case {
    // Millisecond ticks in 32 bits. Starting at 0xFFFFF000, 7000 ms later the counter has wrapped
    // to 2904, less than the start. The unsigned difference is still 7000, whereas comparing now
    // with start + 7000 in wider numbers would fail.
    std::uint32_t start, now;
    bool over;
  } cases[] = {
      {100000, 100000, false},
      {100000, 106999, false},
      {100000, 107000, true},
      {100000, 200000, true},
      {0xFFFFF000u, 0xFFFFF000u + 6999u, false},  // across the wrap
      {0xFFFFF000u, 0xFFFFF000u + 7000u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.now);
    EXPECT_EQ(StartupWaitOver(c.start, c.now), c.over);
  }
}

// Stands in for the main window's menu: it keeps what it was asked to add and counts the removals,
// without any window.
class RecordingTextbooks : public TextbookMenuHost {
 public:
  void AddTextBookMenu(const fs::path& file,
                       const std::string& caption) override {
    added.emplace_back(file, caption);
  }
  void RemoveTextBookMenu() override { ++removed; }
  std::vector<std::pair<fs::path, std::string>> added;
  int removed = 0;
};

TEST_F(StartupBoxTest, ChooserListsNamesWithoutExtension) {
  const std::vector<fs::path> files = {Dir() / "a" / "Heat Transfer.TXB",
                                       Dir() / "b" / "THERMO.txb"};
  // Folder and extension are dropped, the extension in either case, and the name keeps its own
  // case.
  EXPECT_EQ(TextbookChoices(files),
            (std::vector<std::string>{"Heat Transfer", "THERMO"}));
  struct Case {
    // The chooser is offered after the start-up, without a library manager and with at least two
    // files. The last three rows each break one of these conditions.
    bool after_startup, manager;
    std::size_t files;
    bool offered;
  } cases[] = {
      {true, false, 2, true},
      {true, false, 1, false},
      {true, true, 2, false},
      {false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.after_startup << c.manager << c.files);
    EXPECT_EQ(OffersTextbookChooser(c.after_startup, c.manager, c.files),
              c.offered);
  }
}

TEST_F(StartupBoxTest, ChoiceInstallsTheMenuAndItsFolder) {
  const fs::path a = Write(Dir() / "books" / "A.TXB", "Book A\r\n1\r\n");
  const fs::path b = Write(Dir() / "more" / "B.TXB",
                           "Fluid Mechanics\r\n1\r\nh1\r\nh2\r\nh3\r\n-\r\n");
  RecordingTextbooks host;
  // The index counts from 0, so 1 picks b; a must not be added as well.
  EXPECT_EQ(ApplyTextbookChoice(host, {a, b}, 1), 0);
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0].first, b);
  // The caption is the first line of the file, not the file's name.
  EXPECT_EQ(host.added[0].second, "Fluid Mechanics");
  const std::vector<std::string>& folders = G().SearchFolders;
  // The folder is kept in upper case in the search list, so it has to be looked for that way.
  EXPECT_NE(std::find(folders.begin(), folders.end(),
                      UpperAscii((Dir() / "more").string())),
            folders.end());
  EXPECT_TRUE(services().boxes.empty());

  RecordingTextbooks cancelled;
  // No choice means cancelled: the menu is removed once, nothing is added, and the result is still
  // 0.
  EXPECT_EQ(ApplyTextbookChoice(cancelled, {a, b}, std::nullopt), 0);
  EXPECT_TRUE(cancelled.added.empty());
  EXPECT_EQ(cancelled.removed, 1);
}

TEST_F(StartupBoxTest, OtherFormatGives394AndNoMenu) {
  // The second line must be 1. Here it is 2, then missing, then the file is empty, then it holds
  // bytes that are no text.
  const std::string cases[] = {"Book\r\n2\r\n", "Book\r\n", "",
                               std::string("\0\xff\xfe", 3)};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    // Cleared on each pass, so that the count of 1 below belongs to this file.
    services().boxes.clear();
    const fs::path file = Write(Dir() / "X.TXB", text);
    RecordingTextbooks host;
    EXPECT_EQ(ApplyTextbookChoice(host, {file}, 0), 394);
    EXPECT_TRUE(host.added.empty());
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Incorrect textbook file format.");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
