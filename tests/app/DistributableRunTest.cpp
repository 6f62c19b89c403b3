// DistributableRunTest.cpp - a distributable program at run time: its
// entry, permissions, File menu, caption, Help menu and start-up.
#include "app/DistributableRun.h"

#include "ProgramFixture.h"
#include "app/MainMenus.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "platform/BinaryIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DistributableRunTest : public ProgramTest {
 protected:
  void Entry(int i, const std::string& file, const std::string& menu,
             const std::string& help = {}) {
    rec_.SetSlot(EntryFileNameOffset(i), file);
    rec_.SetSlot(EntryMenuTextOffset(i), menu);
    if (!help.empty()) rec_.SetSlot(EntryHelpFileOffset(i), help);
  }
  StandAloneRec rec_;
  TempDir dir_;
};

TEST_F(DistributableRunTest, EntryFromTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    int index;
  } cases[] = {
      {{}, 1},           {{"/7"}, 7},         {{"/250"}, 1},
      {{"/100"}, 100},   {{"/12a"}, 12},      {{"/x"}, 1},
      {{"/0", "/5"}, 5}, {{"pump.KYV", "/3"}, 3}, {{"/1234"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    EXPECT_EQ(DistributableIndexFromArguments(c.args), c.index);
  }
}

TEST_F(DistributableRunTest, EntryFlagsSwitchMenusOff) {
  Entry(1, "a.KYV", "a");
  Entry(2, "b.KYV", "b");
  EntryFlags f = DefaultEntryFlags();
  f[kFlagCalculateMenu] = false;
  f[kFlagTableMenu] = false;
  f[kFlagPlotMenu] = false;
  f[kFlagLookupTables] = false;
  f[kFlagEquationsVisible] = false;
  f[kFlagFormattedVisible] = false;
  rec_.SetFlags(2, f);
  G().DistributableData.assign(rec_.Bytes().begin(), rec_.Bytes().end());

  CommandSnapshot s;
  s.Distributable = true;
  s.Permissions = EntryPermissions(RunningRecord(), 1);
  MenuBarState all = MenuBarStates(s);
  EXPECT_TRUE(all.Calculate && all.Tables && all.Plots && all.Equations &&
              all.FormattedEquations);
  EXPECT_TRUE(s.Permissions.EquationsReadOnly);

  s.Permissions = EntryPermissions(RunningRecord(), 2);
  const MenuBarState none = MenuBarStates(s);
  EXPECT_FALSE(none.Calculate || none.Tables || none.Plots || none.Equations ||
               none.FormattedEquations);
  // The Lookup permission alone opens the Tables menu for Open Lookup.
  f[kFlagLookupTables] = true;
  rec_.SetFlags(2, f);
  s.Permissions = EntryPermissions(rec_, 2);
  EXPECT_TRUE(MenuBarStates(s).Tables);
  EXPECT_TRUE(TablesMenuStates(s).OpenLookup);
  EXPECT_FALSE(TablesMenuStates(s).NewParametric);
  // Outside a distributable program the flags count for nothing.
  s.Distributable = false;
  EXPECT_TRUE(MenuBarStates(s).Calculate);
}

// Only a distributable program whose current entry hides the Equations
// window withholds them; another entry of the same program may show them.
TEST_F(DistributableRunTest, EquationsWithheldByTheCurrentEntryOnly) {
  EntryFlags hidden = DefaultEntryFlags();
  hidden[kFlagEquationsVisible] = false;
  rec_.SetFlags(2, hidden);
  G().DistributableData.assign(rec_.Bytes().begin(), rec_.Bytes().end());
  const struct {
    const char* name;
    bool distributable;
    int index;
    bool withheld;
  } cases[] = {
      {"ordinary program", false, 2, false},
      {"entry showing the equations", true, 1, false},
      {"entry hiding the equations", true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().DistributableMode = c.distributable;
    G().DistributableIndex = c.index;
    EXPECT_EQ(EquationsWithheld(), c.withheld);
  }
}

TEST_F(DistributableRunTest, FileMenuListsTwoDocumentsOrMore) {
  Entry(1, "a.KYV", "Pump A");
  EXPECT_TRUE(DistributableFileMenu(rec_).empty());
  Entry(2, "-", "-");
  EXPECT_TRUE(DistributableFileMenu(rec_).empty());
  Entry(3, "c.KYV", "Pump C");
  EXPECT_EQ(DistributableFileMenu(rec_),
            (std::vector<std::string>{"Pump A", "-", "Pump C"}));
}

TEST_F(DistributableRunTest, Caption) {
  EXPECT_EQ(DistributableCaption("/opt/pump/bin/kyv", "Pump A.kyv"),
            "KYV Distributable  kyv:  Pump A");
  EXPECT_EQ(DistributableCaption("/opt/pump/bin/kyv", "Pump B"),
            "KYV Distributable  kyv:  Pump B");
}

TEST_F(DistributableRunTest, HelpMenuItems) {
  const struct {
    const char* what;
    int kind;
    const char* help;
    std::vector<std::string> captions;
  } cases[] = {
      {"nothing", kStartupNone, "", {}},
      {"message only", kStartupMessage, "", {"View startup message"}},
      {"help only", kStartupNone, "@#1", {"Help for pump.KYV"}},
      {"both", kStartupJpeg, "@#1", {"Help for pump.KYV", "View startup message"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec_ = StandAloneRec();
    Entry(1, "/home/u/plant/pump.KYV", "pump", c.help);
    rec_.SetU8(kRecStartupKindOffset, static_cast<std::uint8_t>(c.kind));
    std::vector<std::string> captions;
    for (const HelpMenuItem& item : StdAloneHelpItems(rec_, 1))
      captions.push_back(item.Caption);
    EXPECT_EQ(captions, c.captions);
  }
}

TEST_F(DistributableRunTest, HelpFileFoundOrWarned) {
  const fs::path help = dir_.path() / "pump.txt";
  std::ofstream(help) << "how to";
  std::vector<std::string> refs{help.string(), (dir_.path() / "gone.txt").string()};
  Entry(1, "pump.KYV", "pump", "@#1");
  Entry(2, "fan.KYV", "fan", "@#2");
  EXPECT_EQ(StdAloneHelpFile(rec_, refs, 1), help);
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_TRUE(StdAloneHelpFile(rec_, refs, 2).empty());
  EXPECT_EQ(services().beeps, 1);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, refs[1] + " was not found.");
  EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
}

TEST_F(DistributableRunTest, StartupMessageAndPicture) {
  // Kind 1 with an empty message: an empty information box, no sound.
  rec_.SetU8(kRecStartupKindOffset, kStartupMessage);
  EXPECT_FALSE(ShowStartupMessage(rec_));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "");
  EXPECT_EQ(services().boxes[0].type, DialogType::Information);
  EXPECT_TRUE(services().sounds_played.empty());
  EXPECT_EQ(services().beeps, 0);

  // A program file: 100 bytes of program, a 6-byte picture, a 10-byte
  // document, the record and the marker.
  const fs::path program = dir_.path() / "kyv";
  std::string bytes(100, 'p');
  bytes += "PICTUR";
  bytes += std::string(10, 'd');
  rec_.SetU8(kRecStartupKindOffset, kStartupJpeg);
  rec_.SetI32(kRecPicturePosOffset, 100);
  rec_.SetI32(EntryDocumentPosOffset(1), 106);
  bytes.append(rec_.Bytes().begin(), rec_.Bytes().end());
  bytes += std::string("\x15\xCD\x5B\x07", 4);  // 123456789
  std::ofstream(program, std::ios::binary) << bytes;
  EXPECT_TRUE(ShowStartupMessage(rec_));
  const std::vector<std::uint8_t> picture = StartupPictureBytes(program, rec_);
  EXPECT_EQ(std::string(picture.begin(), picture.end()), "PICTUR");
  // Offset 0, or past the file's end: nothing.
  rec_.SetI32(kRecPicturePosOffset, 0);
  EXPECT_FALSE(ShowStartupMessage(rec_));
  EXPECT_TRUE(StartupPictureBytes(program, rec_).empty());
  rec_.SetI32(kRecPicturePosOffset, 1 << 30);
  EXPECT_TRUE(StartupPictureBytes(program, rec_).empty());
  // The "Unexpected" sound: its sound file, or a beep without one.
  G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;
  StartupPictureFailed();
  EXPECT_EQ(services().beeps, 1);
}

// The start-up picture as the program file stores it: a bitmap or JPEG
// is handed to the decoder in its format; a stored 32-bit 0 (no picture
// at the build), a Windows metafile or a block outside the file plays the
// "Unexpected" sound and shows nothing.
TEST_F(DistributableRunTest, StartupPictureLoadsOrFailsWithTheSound) {
  struct PictureCase {
    const char* what;
    int kind;
    std::string block;
    std::int32_t offset;  // 0: where the block is
    const char* format;   // the decoder's format; null: not called
    bool shown;
  };
  const PictureCase cases[] = {
      {"bitmap", kStartupBitmap, "BM\x01\x02", 0, "BMP", true},
      {"jpeg", kStartupJpeg, "\xFF\xD8\xFF\xE0", 0, "JPG", true},
      {"no picture at the build", kStartupBitmap, std::string(4, '\0'), 0, "BMP",
       false},
      {"metafile", kStartupMetafile, "\xD7\xCD\xC6\x9A", 0, nullptr, false},
      {"block past the end", kStartupJpeg, "\xFF\xD8", 1 << 20, nullptr, false},
  };
  G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    services().beeps = 0;
    G().HasBeeped = false;  // each case's beep, not the once-a-second limit
    StandAloneRec rec;
    rec.SetU8(kRecStartupKindOffset, static_cast<std::uint8_t>(c.kind));
    rec.SetI32(kRecPicturePosOffset, c.offset != 0 ? c.offset : 50);
    std::string bytes(50, 'p');
    bytes += c.block;
    bytes.append(rec.Bytes().begin(), rec.Bytes().end());
    bytes += std::string("\x15\xCD\x5B\x07", 4);
    const fs::path program = dir_.path() / "kyv";
    std::ofstream(program, std::ios::binary | std::ios::trunc) << bytes;
    std::string format_seen;
    std::string bytes_seen;
    // Stands in for the picture reader: a bitmap starts "BM", a JPEG FF D8.
    const PictureDecoder decode = [&](const std::vector<std::uint8_t>& b,
                                      const char* format) {
      format_seen = format;
      bytes_seen.assign(b.begin(), b.end());
      const std::string magic = format_seen == "BMP" ? "BM" : "\xFF\xD8";
      return bytes_seen.starts_with(magic);
    };
    EXPECT_EQ(LoadStartupPicture(program, rec, decode), c.shown);
    EXPECT_EQ(format_seen, c.format ? c.format : "");
    if (c.format != nullptr) {
      EXPECT_EQ(bytes_seen, c.block);
    }
    EXPECT_EQ(services().beeps, c.shown ? 0 : 1);
    EXPECT_TRUE(services().boxes.empty());
  }
}

TEST_F(DistributableRunTest, StartupPictureWindowPlace) {
  const struct {
    int sw, sh, ww, wh, left, top;
  } cases[] = {
      {1400, 900, 400, 300, 500, 276},  // (900 - 300 - 48) / 2
      {1400, 900, 400, 800, 500, 48},   // would stand higher than 48
      {300, 900, 400, 300, 0, 276},     // wider than the screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ww);
    const StartupPlace p = StartupPicturePlace(c.sw, c.sh, c.ww, c.wh);
    EXPECT_EQ(p.Left, c.left);
    EXPECT_EQ(p.Top, c.top);
  }
  EXPECT_EQ(BundleDataFolder("/opt/pump/bin/kyv"), fs::path("/opt/pump/data"));
}

TEST_F(DistributableRunTest, DamagedProgramFileGivesAnEmptyDocument) {
  const fs::path program = dir_.path() / "kyv";
  Entry(1, "pump.KYV", "pump.KYV");
  rec_.SetI32(EntryDocumentPosOffset(1), 1 << 24);  // past the file's end
  std::string bytes(64, 'p');
  bytes.append(rec_.Bytes().begin(), rec_.Bytes().end());
  bytes += std::string("\x15\xCD\x5B\x07", 4);
  std::ofstream(program, std::ios::binary) << bytes;
  EXPECT_TRUE(IsDistributableProgramFile(program));
  EXPECT_FALSE(IsDistributableProgramFile(dir_.path() / "none"));
  G().ProgramFile = program;
  G().DistributableData.assign(rec_.Bytes().begin(), rec_.Bytes().end());
  G().EquationsText.Text = "x = 1";
  EXPECT_FALSE(OpenDistributableEntry(1));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  EXPECT_TRUE(G().EquationsText.Text.empty());
  EXPECT_EQ(G().DistributableIndex, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// Under a decimal-comma locale a program built with the "US setting" uses
// the decimal point, "," between arguments and ";" between list items;
// without it the locale's forms stay.
TEST_F(DistributableRunTest, USSettingOverridesADecimalCommaLocale) {
  const struct {
    std::uint8_t us;
    char decimal, argument, list;
  } cases[] = {{1, '.', ',', ';'}, {0, ',', ';', ':'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.us));
    SetSeparatorCharacterSets(',');
    StandAloneRec rec;
    rec.SetU8(kRecUSSettingOffset, c.us);
    G().DistributableData.assign(rec.Bytes().begin(), rec.Bytes().end());
    StartDistributableProgram({});
    EXPECT_EQ(G().DecimalSeparator, c.decimal);
    EXPECT_EQ(G().ArgSeparator, c.argument);
    EXPECT_EQ(G().ListSeparator, c.list);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
