// DistributableSetupTest.cpp - the setup dialog's model (activation,
// entries, the reorder page) and the .MDI settings file in its layouts.
#include "app/DistributableSettingsFile.h"

#include "ProgramFixture.h"
#include "app/DistributableBuild.h"
#include "platform/FileRead.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, filled with three stub documents, and drives a
// DistributableSetup directly, with no dialog on screen. Tests change the setup through its public
// fields and methods, then read the result back from Rec, the stored record, or from Shown, the
// entry being edited.
class DistributableSetupTest : public ProgramTest {
 protected:
  // The stubs must exist before a test enters them, because an entry that names a missing file is
  // not stored.
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"a.KYV", "b.KYV", "c.KYV"})
      std::ofstream(Path(name)) << "doc";
  }
  std::string Path(const std::string& name) const {
    return (dir_.path() / name).string();
  }
  // Imitates a user filling in entry n. ShowEntry has to come first, since it loads the entry into
  // Shown and would replace the typed values; GetFileInfo then stores Shown in the record. The
  // flags are not touched, so they stay as ShowEntry loaded them.
  void Enter(DistributableSetup& s, int n, const std::string& file,
             const std::string& menu, const std::string& help = {}) {
    s.ShowEntry(n);
    s.Shown.FileName = file;
    s.Shown.MenuText = menu;
    s.Shown.HelpFile = help;
    s.GetFileInfo(n);
  }
  TempDir dir_;
};

TEST_F(DistributableSetupTest, ActivationFillsFromTheDocument) {
  // The two dots separate two rules: the program name is cut at the first dot, giving "pump",
  // while the menu text loses only the last extension, giving "pump.v2".
  std::ofstream(Path("pump.v2.KYV")) << "doc";
  DistributableSetup s;
  s.Activate(Path("pump.v2.KYV"), /*point_decimal=*/false);
  EXPECT_EQ(s.ExeName, Path("pump"));
  EXPECT_EQ(s.MenuCaption, "Distributable Files");
  EXPECT_FALSE(s.USSettingEnabled);
  EXPECT_EQ(s.Shown.MenuText, "pump.v2");
  EXPECT_EQ(s.Shown.FileName, Path("pump.v2.KYV"));
  EXPECT_EQ(s.Rec.FileName(1), Path("pump.v2.KYV"));
  EXPECT_TRUE(services().boxes.empty());
  // No box was shown by the first activation, so the single box counted below belongs to this
  // wrong extension.
  s.Activate(Path("a.KYZ"), true);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "Distributable programs can only work with .KYV files");
}

// Entries: a missing file is not stored, "-" is, an empty name clears the
// entry; Browse fills the shown entry and those after it.
TEST_F(DistributableSetupTest, EntriesAndBrowse) {
  DistributableSetup s;
  Enter(s, 1, Path("a.KYV"), "A", "a.htm");
  // SetUp creates no such file, so entry 2 must stay empty. The "-" of entry 3 is no file either,
  // yet it is stored as it stands.
  Enter(s, 2, Path("missing.KYV"), "M");
  Enter(s, 3, "-", "");
  EXPECT_EQ(s.Rec.FileName(1), Path("a.KYV"));
  EXPECT_EQ(s.Rec.FileName(2), "");
  EXPECT_EQ(s.Rec.FileName(3), "-");
  // The record holds a reference to the help file; showing the entry again must turn it back into
  // the name that was typed.
  s.ShowEntry(1);
  EXPECT_EQ(s.Shown.HelpFile, "a.htm");  // resolved
  Enter(s, 1, "", "");
  EXPECT_EQ(s.Rec.FileName(1), "");
  EXPECT_EQ(s.Rec.Flags(1), DefaultEntryFlags());

  // This flag is changed only in Shown, with no GetFileInfo. AddDocuments must still pass it on,
  // which the check on entry 6 shows.
  s.ShowEntry(5);
  s.Shown.Flags[kFlagPlotMenu] = false;
  // Two documents starting at shown entry 5 fill 5 and 6, leave 7 empty and keep 5 as the shown
  // entry.
  s.AddDocuments({Path("b.KYV"), Path("c.KYV")});
  EXPECT_EQ(s.EntryNo, 5);
  EXPECT_EQ(s.Rec.MenuText(5), "b");
  EXPECT_EQ(s.Rec.MenuText(6), "c");
  EXPECT_FALSE(s.Rec.Flags(6)[kFlagPlotMenu]);
  EXPECT_EQ(s.Rec.FileName(7), "");

  // Fit-to-screen depends on maximize: turning maximize off must both disable the option and clear
  // a flag that was already set.
  s.SetMaximize(true);
  s.Shown.Flags[kFlagFitScreen] = true;
  EXPECT_TRUE(s.FitScreenEnabled());
  s.SetMaximize(false);
  EXPECT_FALSE(s.Shown.Flags[kFlagFitScreen]);
  EXPECT_FALSE(s.FitScreenEnabled());
  // Typing a message selects the Message startup by itself, and switching to web output then drops
  // that choice.
  s.TypeMessage("hello");
  EXPECT_EQ(s.Startup, StartupChoice::Message);
  s.SetWeb(true);
  EXPECT_EQ(s.Startup, StartupChoice::None);
}

// Dragging reorders the entries; those after the last row are cleared;
// document offsets and extra bytes stay with their entry numbers.
TEST_F(DistributableSetupTest, ReorderByDrag) {
  DistributableSetup s;
  Enter(s, 1, Path("a.KYV"), "A", "a.htm");
  Enter(s, 2, "-", "");
  Enter(s, 3, Path("b.KYV"), "B");
  Enter(s, 4, Path("c.KYV"), "C");
  // Marks each entry number with its own offset and byte, for example 2000 and 2 for entry 2, so
  // that the end of the test can tell whether they moved with the entry or stayed.
  for (int i = 1; i <= 4; ++i) {
    s.Rec.SetI32(EntryDocumentPosOffset(i), 1000 * i);
    s.Rec.SetU8(EntryExtraByteOffset(i, 1), static_cast<std::uint8_t>(i));
  }
  s.ShowEntry(4);
  s.SelectPage(SetupPage::Reorder);
  // The separator has an empty menu text, so the list shows its "-" instead.
  EXPECT_EQ(s.ListTexts(), (std::vector<std::string>{"A", "-", "B", "C"}));
  s.ListShowsFileNames = true;
  EXPECT_EQ(s.ListTexts()[0], Path("a.KYV"));
  // Rows hold entry numbers and positions count from 0. From 1,2,3,4 the first move gives 3,1,2,4;
  // the second, with 99 limited to 3, gives 1,2,4,3; the third brings 3 back to the top, giving
  // 3,1,2,4.
  s.MoveRow(2, 0);   // B to the top
  s.MoveRow(0, 99);  // limited to the last row
  s.MoveRow(3, 0);
  EXPECT_EQ(s.Rows, (std::vector<int>{3, 1, 2, 4}));
  // Position 3 holds entry 4, so "C" goes. The remaining 3,1,2 become entries 1 to 3, and entry 4
  // must end up cleared.
  s.DeleteRow(3);
  // OK on this page applies the order and shows Startup, building nothing.
  BuildHooks hooks;
  bool asked = false;
  // This hook only records that it was called. If OK went on to build from the Reorder page, asked
  // would become true.
  hooks.ChooseLibraries = [&asked](const std::string&) {
    asked = true;
    return std::optional<LibraryChoice>();
  };
  EXPECT_EQ(RunSetupOk(s, hooks), SetupOutcome::KeepOpen);
  EXPECT_FALSE(asked);
  EXPECT_EQ(s.Page, SetupPage::Startup);
  EXPECT_EQ(s.Rec.MenuText(1), "B");
  EXPECT_EQ(s.Rec.MenuText(2), "A");
  // The help reference travels with its entry: "A" moved from 1 to 2 and must still resolve to the
  // same file.
  EXPECT_EQ(ResolveFileRef(s.FileRefs, s.Rec.HelpFile(2)), "a.htm");
  EXPECT_EQ(s.Rec.FileName(3), "-");
  EXPECT_EQ(s.Rec.FileName(4), "");
  EXPECT_EQ(s.Rec.Flags(4), DefaultEntryFlags());
  // Entry 1 now holds "B", formerly entry 3, yet its offset must still be 1000 and not 3000.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.Rec.DocumentPos(i), 1000 * i);
    EXPECT_EQ(s.Rec.U8(EntryExtraByteOffset(i, 1)), i);
  }
  EXPECT_EQ(s.EntryNo, 1);
  EXPECT_EQ(s.Shown.MenuText, "B");
}

TEST_F(DistributableSetupTest, SettingsFileRoundTrip) {
  DistributableSetup s;
  s.ExeName = "/x/pump";
  Enter(s, 1, Path("a.KYV"), "A", "one.htm");
  Enter(s, 2, "-", "");
  Enter(s, 3, Path("b.KYV"), "B", "two.pdf");
  // Enter has already stored entry 3, so the flag changed afterwards needs a second GetFileInfo to
  // reach the record before saving.
  s.Shown.Flags[kFlagReportWindow] = false;
  s.GetFileInfo(3);
  s.Startup = StartupChoice::Figure;
  s.FigureName = "logo.jpg";
  s.Splash = {"one", "two", ""};
  s.MenuCaption = "Pumps";
  s.USSetting = true;
  const fs::path file = Path("set.MDI");
  ASSERT_TRUE(SaveSettingsFile(file, s));

  DistributableSetup back;
  // Activating with another document first gives this setup values of its own, so the checks below
  // prove that loading replaces them; entry 1 must change from c.KYV to a.KYV.
  back.Activate(Path("c.KYV"), true);
  ASSERT_TRUE(LoadSettingsFile(file, back, true));
  EXPECT_EQ(back.ExeName, "/x/pump");
  EXPECT_EQ(back.Rec.FileName(1), Path("a.KYV"));
  EXPECT_EQ(back.Rec.FileName(2), "-");
  EXPECT_EQ(back.Rec.MenuText(3), "B");
  EXPECT_FALSE(back.Rec.Flags(3)[kFlagReportWindow]);
  EXPECT_EQ(ResolveFileRef(back.FileRefs, back.Rec.HelpFile(3)), "two.pdf");
  EXPECT_EQ(back.Startup, StartupChoice::Figure);
  EXPECT_EQ(back.FigureName, "logo.jpg");
  EXPECT_EQ(back.Rec.U8(2), kStartupBitmap);  // any picture saves as 2
  EXPECT_EQ(back.Splash[0], "one");
  EXPECT_EQ(back.Splash[2], " ");  // an empty line is stored as a blank
  EXPECT_EQ(back.MenuCaption, "Pumps");
  EXPECT_TRUE(back.USSetting);
  EXPECT_EQ(back.Shown.MenuText, "A");
  // The file begins with its counted header and holds the record at 768.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The first byte is the length, 11, followed by the 11 characters of "//UNICODE11", twelve bytes
  // in all. The hex escape ends at the slash, which is not a hex digit.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x0B//UNICODE11"));
  EXPECT_EQ(bytes[768], 11);
  EXPECT_EQ(bytes[768 + 1027], 0);  // no program size in a settings file
}

// Synthetic files of the older layouts.
std::vector<std::uint8_t> MiddleVersion(int version, int entries,
                                        const std::string& caption) {
  // Fields are stored by column: all n file names, then all n menu texts, then all n offsets and
  // so on. The order and sizes of these writes are the layout, so one missing filler would shift
  // everything after it.
  ByteWriter w;
  w.PutCounted("old.EXE", 255);
  // The head is 17 bytes longer from version 7 on. It carries the version at 0, a counted message
  // at 2 and the entry count at 1039, whose high byte at 1040 stays zero.
  std::vector<std::uint8_t> head(version >= 7 ? 1058 : 1041, 0);
  head[0] = static_cast<std::uint8_t>(version);
  head[2] = 1;
  head[3] = 'H';
  head[1039] = static_cast<std::uint8_t>(entries);
  w.PutBytes(head);
  // Version 3 has six entries and versions 4 and 5 have ten, whatever the count field says; later
  // versions follow the field.
  const int n = version == 3 ? 6 : version <= 5 ? 10 : entries;
  for (int i = 1; i <= n; ++i) w.PutCounted("f" + std::to_string(i), 255);
  for (int i = 1; i <= n; ++i) w.PutCounted("m" + std::to_string(i), 255);
  for (int i = 1; i <= n; ++i) w.PutI32(100 * i);
  for (int i = 1; i <= n; ++i) w.PutCounted("", 255);
  // Thirteen flag columns of n bytes each. Only column 10 is zero, so a reader that is one column
  // off gets the report window flag wrong.
  for (int k = 0; k < 13; ++k)
    for (int i = 1; i <= n; ++i) w.PutU8(k == 10 ? 0 : 1);
  w.PutZeros(static_cast<std::size_t>(9 * n));
  for (const char* line : {"s1", "s2", "s3"}) w.PutCounted(line, 255);
  w.PutZeros(static_cast<std::size_t>(8 * n));
  w.PutI32(0);
  w.PutCounted(caption, 255);
  w.PutZeros(80 + 12);
  // The tail grows with the version: 1024 bytes at 8, and a further 1792 at 9.
  if (version >= 8) w.PutZeros(1024);
  if (version >= 9) w.PutZeros(3 * 256 + 1024);
  return w.Take();
}

// Here everything sits at a fixed offset: a 256-byte program name slot, then a 3342-byte record,
// 3598 bytes in all.
std::vector<std::uint8_t> FirstVersion() {
  std::vector<std::uint8_t> b(256 + 3342, 0);
  b[0] = 8;
  std::copy_n("pump.EXE", 8, b.begin() + 1);
  auto rec = b.begin() + 256;
  rec[0] = 2;
  rec[2] = 1;
  rec[3] = 'G';
  rec[1039] = 6;
  // Writes a length byte and then the text. The offset counts from the start of the record, not of
  // the file, and the text must fit its slot, as nothing here checks it.
  auto counted = [&rec](std::size_t at, const std::string& text) {
    rec[static_cast<std::ptrdiff_t>(at)] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), rec + static_cast<std::ptrdiff_t>(at + 1));
  };
  // The base lies one slot before entry 1, so entry i is at 960 + 81 * i: the first at 1041, the
  // sixth at 1446.
  counted(960 + 81, "first.KYV");
  counted(960 + 81 * 6, "sixth.KYV");
  counted(1398 + 129, "First");
  counted(2244 + 81, "first.htm");
  counted(2862 + 81, "splash one");
  rec[2297 + 4] = 0x10;          // document offset of entry 1
  // Flags take one byte per entry, six bytes per flag, so this is 2810 + 24 + 1 = 2835.
  rec[2810 + 6 * 4 + 1] = 1;     // entry 1 maximized
  rec[2846 + 1] = 1;             // entry 1 plot menu
  rec[2858 + 1] = 1;             // entry 1 fit screen
  rec[2851 + 13 + 1] = 9;        // entry 1 extra byte 1
  rec[3230 + 4] = 5;             // first of the nineteen values
  rec[3330] = 1;                 // copied to 160190
  return b;
}

TEST_F(DistributableSetupTest, OlderSettingsFiles) {
  // One result object serves all the parses, so each must replace what the last one left. After
  // the twelve entries of version 6, the version 9 file must show entry 5 empty.
  SettingsFileContents got;
  struct MiddleCase {
    int version;
    // Versions 3 and 5 do not use this field, so 0 is harmless there although later versions
    // refuse it.
    int count_field;
    int entries;  // filled
    // The expected caption. Each file is written with "Mine", but versions 3 and 5 must give the
    // default text instead.
    const char* caption;
  };
  const MiddleCase cases[] = {
      {3, 0, 6, "Distributable Files"},
      {5, 0, 10, "Distributable Files"},
      {6, 12, 12, "Mine"},
      {9, 4, 4, "Mine"},
  };
  for (const MiddleCase& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_EQ(ParseSettingsFile(MiddleVersion(c.version, c.count_field, "Mine"), got), 0);
    EXPECT_EQ(got.Version, c.version);
    EXPECT_EQ(got.ExeName, "old");
    EXPECT_EQ(got.Rec.Message(), "H");
    EXPECT_EQ(got.Rec.FileName(c.entries), "f" + std::to_string(c.entries));
    EXPECT_EQ(got.Rec.FileName(c.entries + 1), "");
    EXPECT_EQ(got.Rec.MenuText(1), "m1");
    EXPECT_EQ(got.Rec.DocumentPos(2), 200);
    EXPECT_EQ(got.Rec.HelpFile(1), "");
    EXPECT_FALSE(got.Rec.Flags(1)[kFlagReportWindow]);
    EXPECT_TRUE(got.Rec.Flags(1)[kFlagArraysTables]);
    EXPECT_EQ(got.Rec.Slot(SplashLineOffset(1)), "s2");
    EXPECT_EQ(got.Rec.Slot(kRecMenuCaptionOffset), c.caption);
  }

  // Version 10: the layout of 11 without a reference block.
  DistributableSetup s;
  s.ExeName = "ten";
  Enter(s, 1, Path("a.KYV"), "A", "h.htm");
  s.FillRecord(0);
  auto ten = SettingsFileBytes(s.ExeName, s.Rec, s.FileRefs);
  // Byte 11 is the last character of the header, so "11" becomes "10". The resize then cuts off
  // the reference block that follows the record.
  ten[11] = '0';
  ten.resize(768 + kDistributableBlockBytes);
  ASSERT_EQ(ParseSettingsFile(ten, got), 0);
  EXPECT_EQ(got.Version, 10);
  EXPECT_EQ(got.ExeName, "ten");
  EXPECT_EQ(got.Rec.MenuText(1), "A");
  EXPECT_TRUE(got.FileRefs.empty());

  // Version 2: the 3342-byte record of six entries.
  ASSERT_EQ(ParseSettingsFile(FirstVersion(), got), 0);
  EXPECT_EQ(got.ExeName, "pump");
  // The record is converted, not copied: its first byte in the file was 2.
  EXPECT_EQ(got.Rec.I16(0), 6);
  EXPECT_EQ(got.Rec.Message(), "G");
  EXPECT_EQ(got.Rec.FileName(1), "first.KYV");
  EXPECT_EQ(got.Rec.FileName(6), "sixth.KYV");
  EXPECT_EQ(got.Rec.MenuText(1), "First");
  EXPECT_EQ(got.Rec.HelpFile(1), "first.htm");
  EXPECT_EQ(got.Rec.DocumentPos(1), 0x10);
  EXPECT_EQ(got.Rec.Slot(SplashLineOffset(0)), "splash one");
  EXPECT_EQ(got.Rec.U8(EntryExtraByteOffset(1, 1)), 9);
  EXPECT_EQ(got.Rec.I32(160114), 5);
  EXPECT_EQ(got.Rec.U8(160190), 1);
  // The file sets only the maximize, plot menu and fit screen bytes. The calculate menu, solution
  // windows and arrays flags come out true although no byte was set to 1 for them.
  const EntryFlags f = got.Rec.Flags(1);
  EXPECT_TRUE(f[kFlagMaximizeWindows]);
  EXPECT_TRUE(f[kFlagPlotMenu]);
  EXPECT_TRUE(f[kFlagFitScreen]);
  EXPECT_FALSE(f[kFlagEquationsVisible]);
  EXPECT_FALSE(f[kFlagTableMenu]);
  EXPECT_TRUE(f[kFlagCalculateMenu]);
  EXPECT_TRUE(f[kFlagSolutionWindows]);
  EXPECT_TRUE(f[kFlagArraysTables]);
  EXPECT_FALSE(f[kFlagReportWindow]);
}

// Counts outside 1 to 100, truncated files and unknown versions give the
// input/output error and leave the setup as it was.
TEST_F(DistributableSetupTest, BadSettingsFilesChangeNothing) {
  DistributableSetup s;
  s.ExeName = "keep";
  Enter(s, 1, Path("a.KYV"), "A");
  s.FillRecord(0);
  // The one help file gives the file a reference block, which the truncated case below needs.
  auto eleven = SettingsFileBytes("x", s.Rec, {"h.htm"});
  // Patches a copy, low byte first, so 101 is stored as 0x65 and 0 and the base file stays intact
  // for the other cases.
  auto count = [&eleven](int n) {
    auto b = eleven;
    b[768 + 1039] = static_cast<std::uint8_t>(n & 0xFF);
    b[768 + 1040] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    return b;
  };
  auto cut = eleven;
  cut.resize(cut.size() - 3);
  auto v12 = MiddleVersion(6, 3, "c");
  // The program name fills bytes 0 to 255, so 256 is the version byte.
  v12[256] = 12;
  struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The version 6 file with count 101 really holds 101 entries, so it must fail for its count and
  // not for being short.
  const BadCase cases[] = {
      {"version 11, count 0", count(0)},
      {"version 11, count 101", count(101)},
      {"version 6, count 101", MiddleVersion(6, 101, "c")},
      {"version 6, count 0", MiddleVersion(6, 0, "c")},
      {"truncated reference block", cut},
      {"truncated record", std::vector<std::uint8_t>(eleven.begin(), eleven.begin() + 5000)},
      {"truncated version 3", [] { auto b = MiddleVersion(3, 0, "c"); b.resize(b.size() - 1); return b; }()},
      {"version 12", v12},
      {"empty", {}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFileContents got;
    EXPECT_EQ(ParseSettingsFile(c.bytes, got), kIODiskRead);
    const fs::path file = Path("bad.MDI");
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the load opens the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    services().boxes.clear();
    EXPECT_FALSE(LoadSettingsFile(file, s, true));
    EXPECT_EQ(services().boxes.size(), 1u);
    // The setup is shared by all the cases, so a partial load in any one of them would show here.
    EXPECT_EQ(s.ExeName, "keep");
    EXPECT_EQ(s.Rec.MenuText(1), "A");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
