// PreferencesFileTest.cpp - the preferences file: its layout, a stored file
// loaded back, version 4 files, damaged and foreign files, the working
// folder it moves to, and the default-units and variable-information
// files kept beside the settings.
#include "core/settings/PreferencesFile.h"

#include "SettingsFileFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/RecordCodec.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Offsets of a version-5 file.
constexpr std::size_t kFormatAt = 64;
// The letters follow a format record of 254 bytes: 64 + 254 = 318. The 64 bytes before that record
// are the version (4), the unit settings (32) and the stop criteria (28).
constexpr std::size_t kLettersAt = 318;
// 26 letters of 64 bytes end here: 318 + 1664 = 1982.
constexpr std::size_t kFolderCountAt = 1982;
// The folder records start right after the 4-byte count, 256 bytes each.
constexpr std::size_t kFoldersAt = 1986;

// The message expected for each damaged or truncated file below, whichever part of it is wrong.
const char kUnexpectedIO100[] = "Unexpected I/O error: number 100";

// Joins the parts in the order given, so a test's list of parts reads like the layout of the file.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) Append(all, p);
  return all;
}

// The built-in preferences as a file stores them, none outside its range.
Bytes BuiltInFormat() {
  // Runs the built-in values through the real record writer, so the offsets patched in RecordsPart
  // must agree with what WriteFormatInfoRec puts out.
  FormatInfoRec f;
  SetBuiltInFormatInfo(f);
  ByteWriter w;
  WriteFormatInfoRec(w, f);
  return w.Take();
}

// The records of a hand-made file: zero bytes are valid variable defaults
// (FloatDecimal formats, empty texts) and unit settings (SI units, degrees)
// but for the degree factor; the preferences are the built-in ones; a few
// fields set.
Bytes RecordsPart(std::int32_t version) {
  // The parts must keep their sizes and order, since the offset constants above and the patches in
  // the tests count on them.
  Bytes b = Le32(version);
  Bytes unit(32, 0);
  // The degree factor is an extended number of 10 bytes at offset 6 of the unit record, which is
  // byte 10 of the file.
  Put(unit, 6, Ext(kDegreeToRadian));
  // The 44 is the iteration limit that the upgrade test looks for after loading.
  Bytes stop = StopCriteriaBytes(1e-5L, 1e-8L, 44, 9, 120);
  Bytes format = BuiltInFormat();
  Put(format, 4, {3});                        // PrintExactly
  Put(format, 168, Cat({Le16(7), Le16(0)}));  // KeyVarColorNo, KeyVarStyleNo
  // Five sounds of two bytes each, with values other than 1, so that a test can tell sounds kept
  // from the file from sounds reset to 1 by an upgrade.
  Put(format, 204, Cat({Le16(2), Le16(3), Le16(4), Le16(5), Le16(6)}));
  Bytes letters(26 * 64, 0);
  // Just the first letter gets values; the other 25 stay zero. In a letter's 64 bytes the length
  // of the units text is at offset 33, with room for 30 characters behind it: 33 + 1 + 30 = 64.
  Put(letters, 0, VarInfoBytes(4.5L, -1.0L, 9.0L, 5, 2, "bar"));
  return Cat({b, unit, stop, format, letters});
}

// Writes the count, then one record a folder: a length byte and 255 bytes of room. The count is
// taken from the list without a limit, so a test can also build a file with too many folders.
Bytes FoldersPart(const std::vector<std::string>& folders) {
  Bytes b = Le32(static_cast<std::int32_t>(folders.size()));
  for (const std::string& f : folders) Append(b, Counted(f, 255));
  return b;
}

// Version 5 keeps the recent files as one text with CR LF after each name, led by its length in
// bytes; version 4 has a count and fixed records in this place.
Bytes RecentTextPart(const std::string& text) {
  return Cat({Le32(static_cast<std::int32_t>(text.size())), Text(text)});
}

// The user name's length is written twice, as a 32-bit number and as the length byte of its
// 129-byte record. An empty name has no record at all, so the tail is 4 + 4 + 16 = 24 bytes
// without a name and 153 with one.
Bytes TailPart(const std::string& user, std::int32_t colour) {
  Bytes b = Le32(static_cast<std::int32_t>(user.size()));
  if (!user.empty()) Append(b, Counted(user, 128));
  Append(b, Le32(colour));
  Append(b, Bytes(16, 0));
  return b;
}

// Starts each test from the built-in settings with a few marker values in the globals, and offers
// helpers that write hand-made files. Tests then patch such a file at a known offset or compare a
// stored one byte by byte.
class PreferencesFileTest : public SettingsFileTest {
 protected:
  // The base fixture is set up first, then the built-in settings, and the markers go in last so
  // that nothing overwrites them.
  void SetUp() override {
    SettingsFileTest::SetUp();
    SetBuiltInDefaultSettings();
    // The current letter defaults are a separate copy of the built-in ones; loading a file changes
    // this copy.
    G().DefaultVarInfo = G().DefaultVarInfoDefault;
    // A marker: a test that still finds "before" knows that the load left the user name alone. The
    // colour below serves the same way.
    G().NetworkUserName = "before";
    G().HighlightColor = 0x123456;
  }
  // The file goes to the work folder, not the program folder, so the redirection to the settings
  // folder that a later test checks does not come into play.
  fs::path WritePrf(const Bytes& bytes, const std::string& name = "T.PRF") {
    const fs::path file = work_dir() / name;
    WriteBytes(file, bytes);
    return file;
  }
  // A hand-made version-5 file with the program folder as documents folder.
  Bytes GoodFile() {
    // Two folders, because a shorter list would be replaced on loading. The recent text is 14
    // bytes, so the tail begins at 1986 + 512 + 4 + 14 = 2516 and the file ends at 2669.
    return Cat({RecordsPart(5), FoldersPart({program_dir().string(), "lib"}),
                RecentTextPart("a.kyv\r\nb.kyv\r\n"),
                TailPart("engineer", 0x0000FF)});
  }
};

// ---------------------------------------------------------------------------
// Storing and loading.

TEST_F(PreferencesFileTest, StoredPreferencesLoadBackWhole) {
  Globals& g = G();
  g.DefaultUnitInfo = {Eng, Molar, KR, MPa, Radians, Joule, 1.0L, {}};
  g.DefaultStopCriteria = {2e-7L, 3e-10L, 77, 10, 99};
  SetBuiltInFormatInfo(g.DefaultFormatInfo);
  g.DefaultFormatInfo.PlotWidth = 640;
  // Set to false on purpose: a load turns it on again, as the expected record below says.
  g.DefaultFormatInfo.ShowLocal = false;
  g.DefaultVarInfo[3] = {2.5L, -7.0L, 7.0L, {DecStyle::EngDecimal, 4}, "kJ"};
  // The integration steps have no part of their own in the file; they travel inside the format
  // record, which is why the expected format takes over these six values.
  g.IntegrationSteps = {30, 0.25L, 0.5L, 0.75L, 1.25L, 0.125L};
  g.PreferredFolders = {program_dir().string()};
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i < 20; ++i)
    g.PreferredFolders.push_back("F" + std::to_string(i));
  KYV_GCC12_STRING_WARNINGS_ON
  g.RecentFiles = {"C:\\Work\\pump.kyv", "tank.kyv"};
  g.NetworkUserName = "engineer";
  // The record expected after the round trip, built before storing: the current format with
  // ShowLocal on and the integration steps filled in.
  const FormatInfoRec format = [&] {
    FormatInfoRec f = g.DefaultFormatInfo;
    f.ShowLocal = true;  // always after a load
    f.IntegralCutEveryNSteps = 30;
    f.IntegralMinStep = 0.25L;
    f.IntegralMaxStep = 0.5L;
    f.IntegralHalve = 0.75L;
    f.IntegralDouble = 1.25L;
    f.IntegralFixedStep = 0.125L;
    return f;
  }();
  const UnitInfoRec unit_info = g.DefaultUnitInfo;
  const StopCriteriaRec stop = g.DefaultStopCriteria;
  const auto letters = g.DefaultVarInfo;
  // Twenty folders are set but a file holds at most 15, so the last five are lost.
  const std::vector<std::string> first15(g.PreferredFolders.begin(),
                                         g.PreferredFolders.begin() + 15);
  const fs::path file = work_dir() / "MY.PRF";
  StorePreferences(file.string());

  // Wipes the globals, so that the values checked below can come from nowhere but the file.
  g.DefaultUnitInfo = {};
  g.DefaultStopCriteria = {};
  g.DefaultFormatInfo = {};
  g.DefaultVarInfo = {};
  g.PreferredFolders.clear();
  g.RecentFiles.clear();
  g.NetworkUserName.clear();
  g.IntegrationSteps = {};
  g.HighlightColor = 0x123456;
  ASSERT_TRUE(LoadPreferences(file.string()));

  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g.DefaultUnitInfo, unit_info);
  EXPECT_EQ(g.DefaultStopCriteria, stop);
  EXPECT_EQ(g.DefaultFormatInfo, format);
  EXPECT_EQ(g.DefaultVarInfo, letters);
  // A load fills the current settings as well as the defaults, so both sets are compared.
  EXPECT_EQ(g.UnitInfo, unit_info);
  EXPECT_EQ(g.StopCriteria, stop);
  EXPECT_EQ(g.FormatInfo, format);
  EXPECT_EQ(g.PreferredFolders, first15);
  EXPECT_EQ(g.RecentFiles,
            (std::vector<std::string>{"C:\\Work\\pump.kyv", "tank.kyv"}));
  EXPECT_EQ(g.NetworkUserName, "engineer");
  EXPECT_EQ(g.HighlightColor, 0x00FFFF);  // yellow whatever was stored
  // The steps must also get back from the format record to their own globals.
  EXPECT_EQ(g.IntegrationSteps.IntegralCutEveryNSteps, 30);
  EXPECT_EQ(g.IntegrationSteps.IntegralFixedStep, 0.125L);
  // The first preferred folder is the documents folder, and it becomes the working folder.
  EXPECT_EQ(g.WorkingFolder, program_dir());
}

TEST_F(PreferencesFileTest, StoredFileHasTheVersion5Layout) {
  Globals& g = G();
  // One folder more than the file takes; the stored count below is 15.
  g.PreferredFolders.assign(16, "D:\\Data");
  g.RecentFiles = {"a.kyv", "b.kyv"};
  g.NetworkUserName = "engineer";
  g.HighlightColor = 0x123456;
  const fs::path file = work_dir() / "MY.PRF";
  StorePreferences(file.string());
  const Bytes b = ReadBytes(file);
  // With 15 folders the recent text starts at 1986 + 3840 = 5826 and the tail at 5826 + 18 = 5844,
  // which makes a file of 5844 + 153 = 5997 bytes.
  const std::size_t recent_at = kFoldersAt + 15 * 256;
  const std::size_t tail_at = recent_at + 4 + 14;
  ASSERT_EQ(b.size(), tail_at + 4 + 129 + 4 + 16);
  EXPECT_EQ(Slice(b, 0, 4), Le32(5));
  // This two-byte field lies at an odd offset: the record is packed, with no padding for
  // alignment.
  EXPECT_EQ(Slice(b, kFormatAt + 33, 2), Le16(535));
  EXPECT_EQ(Slice(b, kLettersAt, 10), Ext(1.0L));
  EXPECT_EQ(Slice(b, kFolderCountAt, 4), Le32(15));
  EXPECT_EQ(Slice(b, kFoldersAt + 14 * 256, 256), Counted("D:\\Data", 255));
  EXPECT_EQ(Slice(b, recent_at, 18),
            Cat({Le32(14), Text("a.kyv\r\nb.kyv\r\n")}));
  // The colour is stored just as it is set; it is the load that replaces it with yellow.
  EXPECT_EQ(Slice(b, tail_at, 4 + 129 + 4 + 16),
            TailPart("engineer", 0x123456));
}

TEST_F(PreferencesFileTest, ConditionNumberExponentOutside4To14IsStoredAs7) {
  struct Case {
    std::int32_t set;
    std::int32_t stored;
  };
  // Both limits, 4 and 14, are kept. A value outside is not moved to the nearer limit but becomes
  // 7, so 15 is stored as 7 and not as 14.
  const Case cases[] = {{20, 7}, {3, 7}, {15, 7}, {4, 4}, {14, 14}, {12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    G().DefaultFormatInfo.ConditionNumberMaxExp = c.set;
    const fs::path file = work_dir() / "MY.PRF";
    StorePreferences(file.string());
    EXPECT_EQ(Slice(ReadBytes(file), kFormatAt + 166, 2), Le16(c.stored));
  }
}

TEST_F(PreferencesFileTest, Version4FileWithRecordsOfRecentFilesLoads) {
  // Version 4 lists recent files as a count and 256-byte records, and this file ends there without
  // a tail.
  const Bytes v4 =
      Cat({RecordsPart(4), FoldersPart({program_dir().string(), "lib"}),
           Le32(2), Counted("one.kyv", 255), Counted("two.kyv", 255)});
  const fs::path file = WritePrf(v4);
  ASSERT_TRUE(LoadPreferences(file.string()));
  EXPECT_EQ(G().RecentFiles, (std::vector<std::string>{"one.kyv", "two.kyv"}));
  // With no tail in the file the user name in memory stays.
  EXPECT_EQ(G().NetworkUserName, "before");
  // Stored again it becomes a version-5 file with the list as text.
  StorePreferences(file.string());
  const Bytes b = ReadBytes(file);
  EXPECT_EQ(Slice(b, 0, 4), Le32(5));
  // Each name takes 7 characters and CR LF, so the text is 2 * 9 = 18 bytes, and 22 with its
  // length.
  EXPECT_EQ(Slice(b, kFoldersAt + 2 * 256, 22),
            Cat({Le32(18), Text("one.kyv\r\ntwo.kyv\r\n")}));
  EXPECT_EQ(G().RecentFiles, (std::vector<std::string>{"one.kyv", "two.kyv"}));
}

TEST_F(PreferencesFileTest, OlderVersionsGetTheirUpgrades) {
  struct Case {
    const char* name;
    std::int32_t version;
    std::array<std::int32_t, 5> sounds;
    std::int32_t key_color, key_style;
  };
  // Versions 1 and 3 get their sounds set to 1, while version 5 keeps the stored 2 to 6. The key
  // variable's colour and style are replaced for version 1 but kept for version 3.
  const Case cases[] = {
      {"version 1", 1, {1, 1, 1, 1, 1}, 5, 1},
      {"version 3", 3, {1, 1, 1, 1, 1}, 7, 0},
      {"version 5", 5, {2, 3, 4, 5, 6}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list is four zero bytes in either form, as a count of records or as a length of
    // text.
    const Bytes bytes = Cat({RecordsPart(c.version), FoldersPart({}),
                             c.version <= 4 ? Le32(0) : RecentTextPart("")});
    ASSERT_TRUE(LoadPreferences(WritePrf(bytes).string()));
    // The upgrades must reach the defaults and the current settings alike.
    for (const FormatInfoRec* f : {&G().DefaultFormatInfo, &G().FormatInfo}) {
      EXPECT_EQ(f->Sounds, c.sounds);
      EXPECT_EQ(f->KeyVarColorNo, c.key_color);
      EXPECT_EQ(f->KeyVarStyleNo, c.key_style);
      EXPECT_EQ(f->PrintExactly, 3);
      EXPECT_TRUE(f->ShowLocal);
    }
    EXPECT_EQ(G().DefaultVarInfo[0].Units, "bar");
    EXPECT_EQ(G().StopCriteria.Iterations, 44);
  }
}

TEST_F(PreferencesFileTest, PrintExactlyBelow3Becomes4) {
  Bytes bytes = GoodFile();
  // PrintExactly is the byte at offset 4 of the format record. The hand-made 3 is the lowest value
  // kept; a 2 becomes 4, not 3.
  bytes[kFormatAt + 4] = 2;
  ASSERT_TRUE(LoadPreferences(WritePrf(bytes).string()));
  EXPECT_EQ(G().DefaultFormatInfo.PrintExactly, 4);
  EXPECT_EQ(G().FormatInfo.PrintExactly, 4);
}

TEST_F(PreferencesFileTest, FewerThanTwoFoldersBecomeThreeEmptyOnes) {
  for (const auto& folders :
       {std::vector<std::string>{}, std::vector<std::string>{"C:\\Docs"}}) {
    SCOPED_TRACE(folders.size());
    const Bytes bytes =
        Cat({RecordsPart(5), FoldersPart(folders), RecentTextPart("")});
    ASSERT_TRUE(LoadPreferences(WritePrf(bytes).string()));
    // A single stored folder is dropped too, so "C:\Docs" does not survive.
    EXPECT_EQ(G().PreferredFolders, (std::vector<std::string>{"", "", ""}));
  }
}

TEST_F(PreferencesFileTest, TailIsOptional) {
  struct Case {
    const char* name;
    Bytes tail;
    std::string user;
    std::int32_t colour;
  };
  // The file may end right after the recent files, which leaves name and colour as they were. A
  // tail without a name still sets the colour, to yellow and not to the stored 0x0000FF.
  const Case cases[] = {
      {"ends after the recent files", {}, "before", 0x123456},
      {"no user name stored", TailPart("", 0x0000FF), "before", 0x00FFFF},
      {"user name stored", TailPart("engineer", 0x0000FF), "engineer",
       0x00FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The markers are set again for each case, since the load before may have replaced them.
    G().NetworkUserName = "before";
    G().HighlightColor = 0x123456;
    const Bytes bytes = Cat(
        {RecordsPart(5), FoldersPart({}), RecentTextPart("x.kyv\r\n"), c.tail});
    ASSERT_TRUE(LoadPreferences(WritePrf(bytes).string()));
    EXPECT_EQ(G().NetworkUserName, c.user);
    EXPECT_EQ(G().HighlightColor, c.colour);
    EXPECT_EQ(G().RecentFiles, std::vector<std::string>{"x.kyv"});
  }
}

// ---------------------------------------------------------------------------
// Files that are not used.

TEST_F(PreferencesFileTest, FileBeginningWithDIsRefusedAndKept) {
  Bytes bytes = GoodFile();
  // The low byte of the version is replaced and the rest stays valid, so the first byte alone
  // decides the refusal.
  bytes[0] = 'D';
  const fs::path file = WritePrf(bytes, "DOC.PRF");
  const FormatInfoRec before = G().DefaultFormatInfo;
  EXPECT_FALSE(LoadPreferences(file.string()));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            file.string() +
                " is not a preferences file.  It has been left as it is.");
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(G().DefaultFormatInfo, before);
}

TEST_F(PreferencesFileTest, DamagedFileIsReportedAndChangesNothing) {
  // These offsets fit GoodFile, with its two folders and 14 bytes of recent text: 2498 and 2516.
  const std::size_t recent_at = kFoldersAt + 2 * 256;
  const std::size_t tail_at = recent_at + 4 + 14;
  struct Case {
    const char* name;
    std::size_t offset;  // where `with` goes; SIZE_MAX: only cut
    Bytes with;
    std::size_t keep;  // bytes kept; SIZE_MAX: all
  };
  constexpr std::size_t kAll = SIZE_MAX;
  // The cases break counts, lengths and the end of the file in turn. For instance, a count of 3
  // with the file cut at 2498 leaves the third folder without bytes, and a cut 40 bytes into the
  // tail falls inside the user name's record.
  const Case cases[] = {
      {"16 folders", kFolderCountAt, Le32(16), kAll},
      {"negative folder count", kFolderCountAt, Le32(-1), kAll},
      {"folders beyond the end", kFolderCountAt, Le32(3), recent_at},
      {"recent text beyond the end", recent_at, Le32(5000), kAll},
      {"negative recent text", recent_at, Le32(-1), kAll},
      {"user name over 128", tail_at, Le32(129), kAll},
      {"negative user name", tail_at, Le32(-1), kAll},
      {"tail cut short", kAll, {}, tail_at + 40},
      {"records cut short", kAll, {}, 1000},
      {"units longer than 30", kLettersAt + 33, {31}, kAll},
  };
  Globals& g = G();
  g.PreferredFolders = {"keep"};
  g.RecentFiles = {"keep.kyv"};
  const FormatInfoRec format = g.DefaultFormatInfo;
  const auto letters = g.DefaultVarInfo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes pile up over the cases, and each case must show exactly one message.
    services().boxes.clear();
    Bytes bytes = GoodFile();
    // kAll as offset means that nothing is patched; as keep it means that nothing is cut.
    if (c.offset != kAll) Put(bytes, c.offset, c.with);
    if (c.keep != kAll) bytes.resize(c.keep);
    EXPECT_FALSE(LoadPreferences(WritePrf(bytes).string()));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnexpectedIO100});
    // Damage in the tail is found after records, folders and recent files have been read. Nothing
    // may therefore reach the globals before the whole file has proved good, or half of the
    // settings would change.
    EXPECT_EQ(g.DefaultFormatInfo, format);
    EXPECT_EQ(g.DefaultVarInfo, letters);
    EXPECT_EQ(g.PreferredFolders, std::vector<std::string>{"keep"});
    EXPECT_EQ(g.RecentFiles, std::vector<std::string>{"keep.kyv"});
    EXPECT_EQ(g.NetworkUserName, "before");
  }
}

TEST_F(PreferencesFileTest, SixteenStoredFoldersAreRefused) {
  // All 16 records are present here, so the file is refused for its count and not for missing
  // bytes.
  const Bytes bytes =
      Cat({RecordsPart(5), FoldersPart(std::vector<std::string>(16, "F")),
           RecentTextPart("")});
  EXPECT_FALSE(LoadPreferences(WritePrf(bytes).string()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnexpectedIO100});
}

TEST_F(PreferencesFileTest, Version4RecentCountBeyondTheEndIsRefused) {
  // The count promises three records of 256 bytes where one follows.
  const Bytes v4 =
      Cat({RecordsPart(4), FoldersPart({}), Le32(3), Counted("one.kyv", 255)});
  EXPECT_FALSE(LoadPreferences(WritePrf(v4).string()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnexpectedIO100});
}

TEST_F(PreferencesFileTest, MissingFileIsReported) {
  EXPECT_FALSE(LoadPreferences((work_dir() / "NONE.PRF").string()));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Unexpected I/O error: number 2"});
}

TEST_F(PreferencesFileTest, DistributableProgramStoresNothing) {
  // In this mode storing must not even create the file.
  G().DistributableMode = true;
  const fs::path file = work_dir() / "MY.PRF";
  StorePreferences(file.string());
  EXPECT_FALSE(fs::exists(file));
}

// ---------------------------------------------------------------------------
// Folders.

TEST_F(PreferencesFileTest, FileOfTheProgramFolderLivesInTheSettingsFolder) {
  // The name points into the program folder, but the store writes to the settings folder and
  // leaves the program folder untouched.
  const std::string name = (program_dir() / "KYV.PRF").string();
  G().NetworkUserName = "stored";
  StorePreferences(name);
  EXPECT_TRUE(fs::exists(config_dir() / "KYV.PRF"));
  EXPECT_FALSE(fs::exists(program_dir() / "KYV.PRF"));

  // The settings folder's copy is read before the program folder's.
  WriteBytes(program_dir() / "KYV.PRF", GoodFile());
  ASSERT_TRUE(LoadPreferences(name));
  EXPECT_EQ(G().NetworkUserName, "stored");
  // Without the settings folder's copy the same name falls back to the program folder.
  fs::remove(config_dir() / "KYV.PRF");
  ASSERT_TRUE(LoadPreferences(name));
  EXPECT_EQ(G().NetworkUserName, "engineer");
}

TEST_F(PreferencesFileTest, DocumentsFolderBecomesTheWorkingFolder) {
  const fs::path docs = work_dir() / "Docs";
  fs::create_directories(docs);
  // One file ends its lines with CR LF and the other with LF; both must give clean lines in the
  // list. The unit system picks the file.
  WriteBytes(docs / "SI_DefaultUnits.unt", Text("P kPa\r\nT C\r\n"));
  WriteBytes(docs / "Eng_DefaultUnits.unt", Text("P psia\n"));
  struct Case {
    const char* name;
    std::string folder;
    std::uint8_t units;
    fs::path working;
    std::vector<std::string> default_units;
    int reloads;
  };
  // The unit files are reloaded only when the working folder really changes. A trailing slash
  // makes no difference, and a documents folder that does not exist on this machine leaves the
  // working folder at the program folder.
  const Case cases[] = {
      {"program folder",
       program_dir().string() + "/",
       SI,
       program_dir(),
       {},
       0},
      {"empty entry: the preferences file's folder",
       "",
       SI,
       program_dir(),
       {},
       0},
      {"folder of another machine",
       "C:\\Users\\me\\Docs",
       SI,
       program_dir(),
       {},
       0},
      {"documents folder, SI",
       docs.string() + "/",
       SI,
       docs,
       {"P kPa", "T C"},
       1},
      {"documents folder, English", docs.string(), Eng, docs, {"P psia"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals& g = G();
    // Each case starts from the program folder with an empty list; otherwise the folder set by one
    // case would count as unchanged in the next.
    g.WorkingFolder = program_dir();
    g.DefaultUnitsList.clear();
    int reloads = 0;
    fs::path reloaded;
    g.ReloadUnitFiles = [&](const fs::path& folder) {
      ++reloads;
      reloaded = folder;
    };
    // An empty entry falls back to the preferences file's folder.
    g.PreferencesFileName = (program_dir() / "kyv.prf").string();
    // The empty second folder brings the list to two entries; a list of one would be replaced by
    // three empty ones and the case's folder would be lost.
    Bytes bytes =
        Cat({RecordsPart(5), FoldersPart({c.folder, ""}), RecentTextPart("")});
    // Byte 4, the first after the version, holds the unit system.
    bytes[4] = c.units;
    ASSERT_TRUE(LoadPreferences(WritePrf(bytes).string()));
    EXPECT_EQ(g.WorkingFolder, c.working);
    EXPECT_EQ(reloads, c.reloads);
    EXPECT_EQ(g.DefaultUnitsList, c.default_units);
    if (c.reloads > 0) {
      EXPECT_EQ(reloaded, c.working);
    }
    // The hook refers to this pass's local variables, so it is taken off before they go out of
    // scope.
    g.ReloadUnitFiles = nullptr;
  }
}

TEST_F(PreferencesFileTest, IntegrationStepsGoThroughThePreferences) {
  Globals& g = G();
  g.IntegrationSteps = {70, 0.25L, 0.5L, 0.75L, 1.25L, 2.5L};
  // Copies the six steps into the default format record, from which a store writes them.
  StoreIntegrationStepsToFormat();
  const FormatInfoRec& f = g.DefaultFormatInfo;
  EXPECT_EQ(f.IntegralCutEveryNSteps, 70);
  EXPECT_EQ(f.IntegralMinStep, 0.25L);
  EXPECT_EQ(f.IntegralMaxStep, 0.5L);
  EXPECT_EQ(f.IntegralHalve, 0.75L);
  EXPECT_EQ(f.IntegralDouble, 1.25L);
  EXPECT_EQ(f.IntegralFixedStep, 2.5L);
  // Cleared so that the values checked next must have come from the format record.
  g.IntegrationSteps = {};
  LoadIntegrationStepsFromFormat();
  EXPECT_EQ(g.IntegrationSteps.IntegralCutEveryNSteps, 70);
  EXPECT_EQ(g.IntegrationSteps.IntegralMinStep, 0.25L);
  EXPECT_EQ(g.IntegrationSteps.IntegralFixedStep, 2.5L);
}

TEST_F(PreferencesFileTest, DefaultUnitsAreWrittenOnlyWhenInUseAndChanged) {
  struct Case {
    const char* name;
    bool enabled, changed;
    bool written;
  };
  const Case cases[] = {{"in use and changed", true, true, true},
                        {"unchanged", true, false, false},
                        {"not in use", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals& g = G();
    const fs::path file = work_dir() / "SI_DefaultUnits.unt";
    // A file left by the case before would pass for a fresh one.
    fs::remove(file);
    g.DefaultUnitsFile = file.string();
    // The literal is split because the C would otherwise be read as another hex digit of \xB0.
    g.DefaultUnitsList = {"P kPa",
                          "T \xB0"
                          "C"};
    g.DefaultUnitsEnabled = c.enabled;
    g.DefaultUnitsChanged = c.changed;
    SaveDefaultUnits();
    EXPECT_EQ(fs::exists(file), c.written);
    if (!c.written) continue;
    // The list is 1252 text in memory but UTF-8 on disk: the degree sign 0xB0 becomes 0xC2 0xB0,
    // and each line ends in a plain LF.
    EXPECT_EQ(ReadBytes(file), Text("P kPa\nT \xC2\xB0"
                                    "C\n"));
    // A successful save clears the mark, so the next call has nothing to write.
    EXPECT_FALSE(g.DefaultUnitsChanged);
  }
}

TEST_F(PreferencesFileTest, DefaultUnitsOfTheProgramFolderGoToTheSettings) {
  Globals& g = G();
  // Unit files follow the same rule as the preferences: a name in the program folder is written to
  // the settings folder.
  g.DefaultUnitsFile = (program_dir() / "SI_DefaultUnits.unt").string();
  g.DefaultUnitsList = {"P kPa"};
  g.DefaultUnitsEnabled = g.DefaultUnitsChanged = true;
  SaveDefaultUnits();
  EXPECT_EQ(ReadBytes(config_dir() / "SI_DefaultUnits.unt"), Text("P kPa\n"));
  EXPECT_FALSE(fs::exists(program_dir() / "SI_DefaultUnits.unt"));
}

// ---------------------------------------------------------------------------
// The default variable-information file.

Bytes DviFile(Real guess) {
  // An 11-byte signature record (length byte and 10 characters of room) comes before the 26
  // letters of 64 bytes, so a whole file has 11 + 1664 = 1675 bytes.
  Bytes b = Counted("DVI_1", 10);
  Append(b, VarInfoBytes(guess, -3.0L, 3.0L, 1, 6, "m/s"));
  Append(b, Bytes(25 * 64, 0));
  return b;
}

TEST_F(PreferencesFileTest, DefaultVarInfoFileFillsTheCurrentCopy) {
  Globals& g = G();
  WriteBytes(program_dir() / "KYV_DFLT.DVI", DviFile(6.5L));
  LoadDefaultVarInfoFile();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g.DefaultVarInfoFileName,
            (program_dir() / "KYV_DFLT.DVI").string());
  // The stored style 1 with 6 digits comes back as FixedDecimal with 6.
  EXPECT_EQ(g.DefaultVarInfo[0],
            (DefaultVarInfoRec{
                6.5L, -3.0L, 3.0L, {DecStyle::FixedDecimal, 6}, "m/s"}));
  // A record of zero bytes loads as a default-constructed one; the file replaces every letter, not
  // just the first.
  EXPECT_EQ(g.DefaultVarInfo[1], DefaultVarInfoRec{});
  EXPECT_EQ(g.DefaultVarInfoDefault[0].Guess, 1.0L);  // defaults untouched

  // A copy in the settings folder comes first.
  fs::create_directories(config_dir());
  WriteBytes(config_dir() / "KYV_DFLT.DVI", DviFile(8.5L));
  LoadDefaultVarInfoFile();
  EXPECT_EQ(g.DefaultVarInfo[0].Guess, 8.5L);
}

// The folder the program is started in is no settings folder: a file
// there, or in a search folder, would silently change every guess.
TEST_F(PreferencesFileTest, DefaultVarInfoFileNeverFromTheWorkingFolder) {
  Globals& g = G();
  // The snapshot proves that the load changed no letter, not only that no message came up.
  const auto before = g.DefaultVarInfo;
  g.WorkingFolder = work_dir();
  g.SearchFolders = {work_dir().string()};
  WriteBytes(work_dir() / "KYV_DFLT.DVI", DviFile(-1.5L));
  LoadDefaultVarInfoFile();
  EXPECT_EQ(g.DefaultVarInfo, before);
  // Even when nothing is found, the file name is set to the program folder's path.
  EXPECT_EQ(g.DefaultVarInfoFileName,
            (program_dir() / "KYV_DFLT.DVI").string());

  // A file in the program folder does load, so it was the place and not the content that kept the
  // other one out.
  WriteBytes(program_dir() / "KYV_DFLT.DVI", DviFile(6.5L));
  LoadDefaultVarInfoFile();
  EXPECT_EQ(g.DefaultVarInfo[0].Guess, 6.5L);
}

TEST_F(PreferencesFileTest, DefaultVarInfoFileDamagedOrAbsent) {
  Globals& g = G();
  const auto before = g.DefaultVarInfo;
  // An absent file is normal here and raises no message, unlike a missing preferences file.
  LoadDefaultVarInfoFile();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g.DefaultVarInfo, before);

  Bytes cut = DviFile(6.5L);
  // One byte short, 1674 in place of 1675. The first letter is complete, yet the whole file is
  // refused and no letter changes.
  cut.resize(11 + 26 * 64 - 1);
  WriteBytes(program_dir() / "KYV_DFLT.DVI", cut);
  LoadDefaultVarInfoFile();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnexpectedIO100});
  EXPECT_EQ(g.DefaultVarInfo, before);
}

}  // namespace
}  // namespace kyv
