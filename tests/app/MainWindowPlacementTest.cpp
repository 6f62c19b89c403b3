// MainWindowPlacementTest.cpp - the placement file KYV.ini: its text,
// what is ignored, the round trip through the settings folder, the file
// left at exit, and the clamp to the monitor.
#include "app/MainWindowPlacement.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Checks how the main window's place is read, stored and fitted to a monitor. The fixture points
// the settings folder at a temporary one, so the tests that store or read the placement file work
// on their own copy. ParsePlacement and ClampPlacement take everything as arguments and are tested
// without the fixture. A stored record goes through StorePlacementAtExit and comes back through
// ReadPlacementFile, which gives nullopt when there is no usable file.
class PlacementFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = SourceDataFolder();
    G().ConfigFolder = temp_.path();
  }
  void WriteFile(const std::string& text) {
    // Opening the stream empties an older file, and the temporary closes at the end of the
    // statement, so the text is complete before it is read.
    std::ofstream(temp_.path() / kPlacementFileName) << text;
  }
  TempDir temp_;
};

// The accepted text is a line with 1, then a line with state, left, top, width and height. A
// negative left is fine, but width and height must be above zero. Too few numbers or a word give
// no record at all, not a partly filled one.
TEST(ParsePlacement, ReadsOrIgnores) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<PlacementRec> expected;
  };
  const Case kCases[] = {
      {"normal", "1\n0 30 40 900 700\n", PlacementRec{0, 30, 40, 900, 700}},
      {"CR LF and negative left", "1\r\n0 -8 40 900 700\r\n",
       PlacementRec{0, -8, 40, 900, 700}},
      {"zero width", "1\n0 30 40 0 700\n", std::nullopt},
      {"negative height", "1\n0 30 40 900 -1\n", std::nullopt},
      {"four numbers", "1\n0 30 40 900\n", std::nullopt},
      {"a word", "1\n0 30 forty 900 700\n", std::nullopt},
      {"one line", "1\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<PlacementRec> got = ParsePlacement(c.text);
    // Stops the test if only one side has a value; the comparisons below read both.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->WindowState, c.expected->WindowState);
    EXPECT_EQ(got->Left, c.expected->Left);
    EXPECT_EQ(got->Top, c.expected->Top);
    EXPECT_EQ(got->Width, c.expected->Width);
    EXPECT_EQ(got->Height, c.expected->Height);
  }
}

TEST_F(PlacementFileTest, RoundTripThroughTheSettingsFolder) {
  const PlacementRec p{kPlacementNormal, 120, 64, 1000, 720};
  ASSERT_TRUE(StorePlacementAtExit(p, /*settings_writable=*/true,
                                   /*macro_running=*/false,
                                   /*start_hidden=*/false));
  EXPECT_TRUE(fs::exists(temp_.path() / kPlacementFileName));
  const std::optional<PlacementRec> back = ReadPlacementFile();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Left, 120);
  EXPECT_EQ(back->Top, 64);
  EXPECT_EQ(back->Width, 1000);
  EXPECT_EQ(back->Height, 720);
}

// A maximised or hidden start removes the old file and writes none; no
// writable settings, a running macro or a distributable program leave the
// old file alone.
TEST_F(PlacementFileTest, WhatExitLeaves) {
  struct Case {
    const char* name;
    int state;
    bool writable;
    bool macro;
    bool hidden;
    bool old_kept;  // the old file is still there
    bool new_written;
    bool distributable = false;
  };
  const Case kCases[] = {
      {"normal", kPlacementNormal, true, false, false, false, true, false},
      {"maximised", kPlacementMaximized, true, false, false, false, false, false},
      {"started hidden", kPlacementNormal, true, false, true, false, false, false},
      {"settings read only", kPlacementNormal, false, false, false, true,
       false, false},
      {"macro running", kPlacementNormal, true, true, false, true, false, false},
      {"distributable program", kPlacementNormal, true, false, false, true,
       false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    G().DistributableMode = c.distributable;
    // Written anew for each case, since the case before may have removed or replaced it. The
    // widths tell the files apart: 333 is the old one, 777 the new one.
    WriteFile("1\n0 1 2 333 444\n");
    // The call returns true in every case here, also when it writes nothing, so the result has to
    // be read from the folder.
    ASSERT_TRUE(StorePlacementAtExit({c.state, 5, 6, 777, 555}, c.writable,
                                     c.macro, c.hidden));
    const std::optional<PlacementRec> now = ReadPlacementFile();
    EXPECT_EQ(now.has_value(), c.old_kept || c.new_written);
    if (!now) continue;
    EXPECT_EQ(now->Width, c.old_kept ? 333 : 777);
  }
}

TEST_F(PlacementFileTest, BadFileIsIgnored) {
  WriteFile("not a placement\n");
  EXPECT_FALSE(ReadPlacementFile().has_value());
  // A file that is absent must give the same answer as one that cannot be read.
  fs::remove(temp_.path() / kPlacementFileName);
  EXPECT_FALSE(ReadPlacementFile().has_value());
}

// Against a 1920 x 1080 monitor at the origin (and one to its right).
TEST(ClampPlacement, MovesOntoTheMonitor) {
  struct Case {
    const char* name;
    MonitorRect monitor;
    PlacementRec in;
    PlacementRec out;
    int client_height;
  };
  const MonitorRect kMain{0, 0, 1920, 1080};
  const Case kCases[] = {
      {"fits", kMain, {0, 100, 50, 800, 600}, {0, 100, 50, 800, 600}, 0},
      {"left of the monitor", kMain, {0, -300, 50, 800, 600},
       {0, 0, 50, 800, 600}, 0},
      {"beyond the right edge", kMain, {0, 2500, 50, 800, 600},
       {0, 0, 50, 800, 600}, 0},
      {"too wide from left", kMain, {0, 1500, 50, 800, 600},
       {0, 0, 50, 1920, 600}, 0},
      {"too tall from top", kMain, {0, 100, 700, 800, 600},
       {0, 100, 0, 800, 600}, 1000},
      {"second monitor, left below its edge", {1920, 0, 1280, 1024},
       {0, 100, 10, 600, 400}, {0, 1920, 10, 600, 400}, 0},
      {"second monitor, too wide", {1920, 0, 1280, 1024},
       {0, 2900, 10, 600, 400}, {0, 1920, 10, 1280, 400}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts at -1, so an expected 0 shows that the function sets it even when the height needs no
    // change.
    int client_height = -1;
    const PlacementRec got = ClampPlacement(c.in, c.monitor, client_height);
    EXPECT_EQ(got.Left, c.out.Left);
    EXPECT_EQ(got.Top, c.out.Top);
    EXPECT_EQ(got.Width, c.out.Width);
    EXPECT_EQ(got.Height, c.out.Height);
    EXPECT_EQ(client_height, c.client_height);
  }
}

}  // namespace
}  // namespace kyv
