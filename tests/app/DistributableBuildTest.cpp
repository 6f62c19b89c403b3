// DistributableBuildTest.cpp - making a distributable program without the
// dialog: the appended data at its recorded offsets read back by the
// start-up reader and the document reader, the bundle around it, the
// program's name, the start-up picture, and refusals and failures that
// leave nothing on the disk.
#include "app/DistributableBuild.h"
#include "app/DistributableRun.h"
#include "app/DistributableWeb.h"

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentReader.h"
#include "units/ConstantsFile.h"
#include "units/UnitsTable.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so callers that index from the
// end need a size check first.
std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the missing parent folders, so a test can name a nested path directly, and replaces a file
// already there. The stream is a temporary, closed at the end of its statement, so the bytes can
// be read back as soon as this returns.
void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Puts four bytes together with the lowest first: 15 CD 5B 07 gives 0x075BCD15, which is
// 123456789. The top byte is made unsigned before its shift, because 0x80 or more would not fit a
// signed int there. Nothing checks the range: `at + 3` must lie inside `b`.
std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) |
                                   (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// Looks for the exact name among the main block's variables and skips empty slots. A missing name
// marks the test as failed but returns 0, so the checks after it still run.
Real MainValue(const std::string& name) {
  for (const auto& v : G().MainBlock->Variable)
    if (v && v->Name == name) return v->Value;
  ADD_FAILURE() << "no variable " << name;
  return 0.0L;
}

// Every name in `folder`.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list. The sort goes by character code: capitals come before small letters, as in
  // "Mine", "libfoo.so.1".
  std::sort(names.begin(), names.end());
  return names;
}

// Fixture for the build tests. Documents are saved through the program's own commands and entries
// are typed through DistributableSetup, so a test can hand the writer the same record and
// references the dialog would, with every path under one temporary folder.
class DistributableBuildTest : public ProgramTest {
 protected:
  fs::path Path(const std::string& name) const { return dir_.path() / name; }

  // A document saved as the program saves it.
  std::string SaveDoc(const std::string& name, const std::string& equations) {
    // Each call starts a new document, so after several calls the program holds the last one
    // saved. Tests that need an earlier one must read it back.
    NewDocument();
    SetEquations(equations);
    const std::string file = Path(name).string();
    EXPECT_TRUE(SaveDocument(file, false, false));
    return file;
  }

  // A fake program file of `size` bytes.
  fs::path FakeProgram(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // The pattern repeats only every 251 bytes, as 7 and 251 share no factor: k = 36 gives 252 %
    // 251 = 1. A program copied with a small shift or a gap would therefore not compare equal.
    for (std::size_t k = 0; k < size; ++k)
      bytes[k] = static_cast<std::uint8_t>((k * 7) % 251);
    WriteBytes(Path("program"), bytes);
    return Path("program");
  }

  // Does what a user does in the dialog: entry `n` is brought up, its fields in Shown are changed,
  // and GetFileInfo stores them back under the same number. Fields changed in Shown count only
  // after that last call.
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

// Two documents and a separator into a program of 1,000,000 bytes: the
// whole program, then each block at its recorded offset, the record and
// the marker; the start-up reader and the document reader take them back.
TEST_F(DistributableBuildTest, AppendedDataReadsBack) {
  const std::string a = SaveDoc("a.KYV", "x = 3\ny = x*x + 1\n");
  const std::string b = SaveDoc("b.KYV", "z = 2*7\n");
  const std::vector<std::uint8_t> doc_a = FileBytes(a);
  // A value to recognise: it is in force during the build, then changed to 250 before the start-up
  // reader runs, so a later 321 can only have come from the built file.
  G().DefaultStopCriteria.Iterations = 321;

  DistributableSetup setup;
  // Entries 1 and 3 name the same help file, the second time with blanks around it. Both must end
  // up with the reference "@#1" and the file must be listed once.
  Enter(setup, 1, a, "First", "help.htm");
  Enter(setup, 2, "-", "");
  Enter(setup, 3, b, "Second", " help.htm ");
  // Longer than the record can hold; the check below expects the first 1022 characters to remain.
  setup.TypeMessage(std::string(2000, 'w'));
  setup.FillRecord(kStartupNone);
  // A copy, because the writer enters the offsets of the blocks into the record it is given. The
  // checks below read those offsets from `rec`, not from `setup`.
  StandAloneRec rec = setup.Rec;
  const fs::path program = FakeProgram(1000000);
  const fs::path out = Path("out");
  ASSERT_EQ(WriteDistributableProgram(out, program, rec, setup.FileRefs,
                                      kStartupNone),
            0);

  const auto bytes = FileBytes(out);
  const auto prog = FileBytes(program);
  // The checks below count back from the end of the file and compare a whole program's length, so
  // a file that is too short has to stop the test here.
  ASSERT_GT(bytes.size(), prog.size() + kDistributableBlockBytes + 4);
  EXPECT_TRUE(std::equal(prog.begin(), prog.end(), bytes.begin()));
  EXPECT_EQ(I32At(bytes, bytes.size() - 4), 123456789);
  // The record is found from the end, since the blocks before it vary in length: the last 4 bytes
  // are the marker and the 163790 before them are the record. It must match `rec` as the writer
  // left it, offsets included.
  const std::size_t record_at = bytes.size() - 4 - 163790;
  EXPECT_TRUE(std::equal(rec.Bytes().begin(), rec.Bytes().end(),
                         bytes.begin() + static_cast<std::ptrdiff_t>(record_at)));
  EXPECT_EQ(rec.I32(1027), 1000000);
  EXPECT_EQ(rec.I16(0), 11);
  EXPECT_EQ(rec.I16(1039), 100);
  EXPECT_EQ(rec.Message(), std::string(1022, 'w'));
  // Where older programs kept a password: zeros, so none is asked for.
  for (std::size_t k = 1041; k < 1058; ++k) EXPECT_EQ(rec.U8(k), 0) << k;
  // The file-reference block comes right after the program.
  EXPECT_EQ(rec.I32(160182), 1000000);
  EXPECT_EQ(I32At(bytes, 1000000), 1);
  // "@#1" stands for the first name in the list of file references, counted from 1. The path
  // itself is no longer in the entry.
  EXPECT_EQ(rec.HelpFile(1), "@#1");
  EXPECT_EQ(rec.HelpFile(3), "@#1");
  EXPECT_EQ(rec.FileName(1), "a.KYV");  // bare once stored
  // Position 0 means that an entry has no document. It cannot be mistaken for a real offset,
  // because the program's own bytes start there. The separator and the unused entries 4 to 100
  // have it.
  EXPECT_EQ(rec.DocumentPos(2), 0);
  for (int i = 4; i <= 100; ++i) EXPECT_EQ(rec.DocumentPos(i), 0);

  // The first document: bytes 20 to 19 + L inverted, the rest as it was.
  const std::size_t at = static_cast<std::size_t>(rec.DocumentPos(1));
  const std::size_t length = static_cast<std::size_t>(I32At(doc_a, 16));
  // With a length of 0 no byte would be inverted, and the loop below would pass without testing
  // the inversion.
  ASSERT_GT(length, 0u);
  for (std::size_t k = 0; k < doc_a.size(); ++k) {
    // With a length of 30, for example, bytes 20 to 49 are inverted and byte 50 is plain again. A
    // stored 65 then reads 190, as 255 - 65 = 190.
    const bool inverted = k >= 20 && k < 20 + length;
    ASSERT_EQ(bytes[at + k], inverted ? 255 - doc_a[k] : doc_a[k]) << k;
  }

  // Units and constants blocks hold what the program has.
  const std::size_t unit_count = ProgramTables().UnitList.size();
  const auto unit_pos = static_cast<std::size_t>(rec.I32(1031));
  // The units block opens with its count as a 16-bit number, low byte first.
  EXPECT_EQ(static_cast<std::size_t>(bytes[unit_pos] | (bytes[unit_pos + 1] << 8)),
            unit_count);
  // Counts and first names are noted before the lists are cleared, as they are the only record of
  // what the blocks must give back.
  const std::string first_unit = ProgramTables().UnitList.front().Name;
  const std::size_t constant_count = G().ConstantList.size();
  ASSERT_GT(constant_count, 0u);
  const std::string first_constant = G().ConstantList.front().Name;
  // Cleared first, so that whatever the list holds afterwards was read from the block.
  ProgramTables().UnitList.clear();
  // The span runs from the block to the end of the file, not to the end of the block, so the
  // reader has to find from the data itself where the units stop. The constants are read in the
  // same way.
  ASSERT_TRUE(ReadStoredUnitList(std::span(bytes).subspan(unit_pos)));
  EXPECT_EQ(ProgramTables().UnitList.size(), unit_count);
  EXPECT_EQ(ProgramTables().UnitList.front().Name, first_unit);
  G().ConstantList.clear();
  ReadStoredConstantList(
      std::span(bytes).subspan(static_cast<std::size_t>(rec.I32(159594))));
  EXPECT_EQ(G().ConstantList.size(), constant_count);
  EXPECT_EQ(G().ConstantList.front().Name, first_constant);

  // The start-up reader finds the marker, the defaults and the references.
  G().DefaultStopCriteria.Iterations = 250;
  // Has to be set before LoadStartupSettings, which is expected to find the marker, the defaults
  // and the references in this file.
  G().ProgramFile = out;
  LoadStartupSettings("", nullptr);
  EXPECT_TRUE(DistributableProgram());
  EXPECT_EQ(G().AppendedTextList, std::vector<std::string>{"help.htm"});
  EXPECT_EQ(G().DefaultStopCriteria.Iterations, 321);
  EXPECT_TRUE(services().boxes.empty());

  // Each document reads back to the same solution.
  DistributableSource source;
  source.Bytes = bytes;
  // The list counts from 0 and the entries from 1, so entry i goes to index i - 1. The zeros of
  // separators and unused entries are kept, or the later entries would move up.
  for (int i = 1; i <= 100; ++i) source.DocumentOffsets.push_back(rec.DocumentPos(i));
  source.DocumentNo = 1;
  ASSERT_TRUE(ReadDistributableDocument(ProgramSectionTable(), source));
  (void)RunSolveCommand(CalcWindowsRec{});
  // x = 3 gives y = 3*3 + 1 = 10.
  EXPECT_EQ(MainValue("y"), 10.0L);
  // Document numbers are entry numbers: the second document is number 3, because the separator
  // takes number 2.
  source.DocumentNo = 3;
  ASSERT_TRUE(ReadDistributableDocument(ProgramSectionTable(), source));
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_EQ(MainValue("z"), 14.0L);
}

// The built program at run time: its entries re-read from its own file,
// its units those stored at the build, its caption and File menu.
TEST_F(DistributableBuildTest, BuiltProgramRunsItsOwnDocuments) {
  const std::string a = SaveDoc("a.KYV", "x = 3\ny = x*x + 1\n");
  const std::string b = SaveDoc("b.KYV", "z = 2*7\n");
  DistributableSetup setup;
  // This menu text carries the extension on purpose: the File menu shows it as typed, while the
  // caption leaves it off.
  Enter(setup, 1, a, "First.KYV");
  Enter(setup, 2, "-", "");
  Enter(setup, 3, b, "Second");
  setup.FillRecord(kStartupNone);
  StandAloneRec rec = setup.Rec;
  // The file name matters here, since the caption checked below contains it.
  const fs::path out = Path("kyv");
  ASSERT_EQ(WriteDistributableProgram(out, FakeProgram(4096), rec,
                                      setup.FileRefs, kStartupNone),
            0);
  const std::string first_unit = ProgramTables().UnitList.front().Name;
  // A unit the data folder's file gained after the build.
  ProgramTables().UnitList.push_back(ProgramTables().UnitList.front());
  // A copy of a valid unit under a name that the built file does not hold. It is added after the
  // build, so it disappears only if the stored list replaces the one in memory.
  ProgramTables().UnitList.back().Name = "ZORCH";

  G().ProgramFile = out;
  LoadStartupSettings("", nullptr);
  ASSERT_TRUE(DistributableProgram());
  LoadStoredUnitsAndConstants();
  const auto& units = ProgramTables().UnitList;
  const auto named = [&units](const std::string& n) {
    return std::any_of(units.begin(), units.end(),
                       [&n](const auto& u) { return u.Name == n; });
  };
  EXPECT_TRUE(named(first_unit));
  EXPECT_FALSE(named("ZORCH"));

  // "/3" picks the entry, and the document name beside it does not change that: entry 3 is opened
  // and becomes the current one.
  StartDistributableProgram({"/3", "other.KYV"});
  EXPECT_EQ(G().DistributableIndex, 3);
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_EQ(MainValue("z"), 14.0L);
  // In a distributable program this list holds the entries' menu texts, not file paths, and
  // separators keep their place in it.
  EXPECT_EQ(G().RecentFiles,
            (std::vector<std::string>{"First.KYV", "-", "Second"}));
  EXPECT_EQ(MainWindowCaption(G().DocumentFileName),
            "KYV Distributable  kyv:  Second");
  // A separator's entry reads the nearest document below it, which
  // becomes the current entry with its own caption.
  ASSERT_TRUE(OpenDistributableEntry(2));
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_EQ(MainValue("y"), 10.0L);
  EXPECT_EQ(G().DistributableIndex, 1);
  EXPECT_EQ(MainWindowCaption(G().DocumentFileName),
            "KYV Distributable  kyv:  First");
  // Given a menu text instead of a path, ReadaFile still finds entry 3 and makes it the current
  // one.
  EXPECT_TRUE(ReadaFile("Second"));
  EXPECT_EQ(G().DistributableIndex, 3);
  EXPECT_TRUE(services().boxes.empty());
}

// A document whose text length is 0 is stored byte for byte; the picture
// block holds the picture's bytes, or a 32-bit 0 when it is missing.
TEST_F(DistributableBuildTest, ZeroLengthDocumentAndPictureBlock) {
  std::vector<std::uint8_t> doc(40, 0x41);
  // Bytes 16 to 19 hold the text length. At 0 the range to invert, from 20 up to 20 + 0, is empty,
  // so all 40 bytes must come back unchanged.
  for (std::size_t k = 16; k < 20; ++k) doc[k] = 0;
  WriteBytes(Path("raw.KYV"), doc);
  WriteBytes(Path("logo.bmp"), {'B', 'M', 1, 2, 3});
  // `block` is what must stand at the picture's offset in the built file. The second case names a
  // picture that does not exist, which is no build error: the writer still returns 0.
  struct PictureCase {
    const char* name;
    const char* picture;
    std::vector<std::uint8_t> block;
  };
  const PictureCase cases[] = {
      {"picture there", "logo.bmp", {'B', 'M', 1, 2, 3}},
      {"picture missing", "gone.bmp", {0, 0, 0, 0}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    DistributableSetup setup;
    Enter(setup, 1, Path("raw.KYV").string(), "Raw");
    setup.Startup = StartupChoice::Figure;
    setup.FigureName = Path(c.picture).string();
    // PictureKind goes by the extension of FigureName, so the name has to be set first. Both cases
    // end in .bmp and count as bitmaps, whether the file exists or not.
    setup.FillRecord(setup.PictureKind());
    StandAloneRec rec = setup.Rec;
    const fs::path out = Path(std::string("out-") + c.picture);
    ASSERT_EQ(WriteDistributableProgram(out, FakeProgram(300), rec, {},
                                        kStartupBitmap),
              0);
    const auto bytes = FileBytes(out);
    EXPECT_EQ(rec.U8(2), kStartupBitmap);
    const auto pic = static_cast<std::size_t>(rec.I32(160110));
    EXPECT_EQ(std::vector<std::uint8_t>(
                  bytes.begin() + static_cast<std::ptrdiff_t>(pic),
                  bytes.begin() + static_cast<std::ptrdiff_t>(pic + c.block.size())),
              c.block);
    const auto at = static_cast<std::size_t>(rec.DocumentPos(1));
    EXPECT_EQ(std::vector<std::uint8_t>(
                  bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + doc.size())),
              doc);
  }
}

// Two checks on names alone, with no file on the disk. A picture's kind follows from its extension
// in capitals or small letters, and 0 means a kind that is not supported.
TEST_F(DistributableBuildTest, PictureKindsAndProgramNames) {
  struct KindCase {
    const char* file;
    int kind;
  };
  const KindCase kinds[] = {{"a.BMP", 2}, {"a.wmf", 3}, {"a.Jpg", 4},
                            {"a.png", 0}, {"a", 0}};
  for (const KindCase& c : kinds) {
    SCOPED_TRACE(c.file);
    DistributableSetup setup;
    setup.FigureName = c.file;
    EXPECT_EQ(setup.PictureKind(), c.kind);
  }
  struct NameCase {
    const char* typed;
    ProgramNameCheck::Outcome outcome;
    const char* bundle;
  };
  // An accepted name loses its .exe, in either case, and keeps its folder. Another extension has
  // an outcome of its own, so that the caller can tell it from a name with nothing left: ".EXE"
  // without its extension, a path ending in a slash, or blanks.
  const NameCase names[] = {
      {"pump", ProgramNameCheck::Accepted, "pump"},
      {"pump.EXE", ProgramNameCheck::Accepted, "pump"},
      {"/home/u/pump.exe", ProgramNameCheck::Accepted, "/home/u/pump"},
      {"pump.bin", ProgramNameCheck::HasExtension, ""},
      {".EXE", ProgramNameCheck::Refused, ""},
      {"/home/u/", ProgramNameCheck::Refused, ""},
      {"  ", ProgramNameCheck::Refused, ""},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.typed);
    const ProgramNameCheck check = CheckProgramName(c.typed);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.bundle, c.bundle);
  }
}

// Fixture for whole builds through RunSetupOk. The libraries, plugins, data and package lists that
// a running program would have are small fakes in the temporary folder, and the hooks point the
// build at them, so the result does not depend on the machine.
class BundleTest : public DistributableBuildTest {
 protected:
  void SetUp() override {
    DistributableBuildTest::SetUp();
    // The document is saved after the base SetUp, which makes the program ready, and before
    // Activate, which takes it as the first entry.
    doc_ = SaveDoc("pump.KYV", "x = 2\n");
    setup_.Activate(doc_, true);
    setup_.ExeName = Path("out/pump").string();
    fs::create_directories(Path("out"));
    // Fakes of what a running program has.
    WriteBytes(Path("sys/libfoo.so.1"), {'f'});
    WriteBytes(Path("sys/libc.so.6"), {'c'});
    WriteBytes(Path("qt/platforms/libqfake.so"), {'q'});
    // This plugin is not among the loaded files listed below, so the bundle must not contain its
    // folder.
    WriteBytes(Path("qt/sqldrivers/libsql.so"), {'s'});
    WriteBytes(Path("data/UNITS.TXT"), {'u'});
    WriteBytes(Path("data/.hidden"), {'h'});
    WriteBytes(Path("data/USERLIB/KYV_SYSTEM/NH3.DLP"), {'n'});
    WriteBytes(Path("data/USERLIB/Mine/m.txt"), {'m'});
    const std::string list = Path("sys/libfoo.so.1").string() + "\n";
    WriteBytes(Path("dpkg/libfoo1:amd64.list"),
               std::vector<std::uint8_t>(list.begin(), list.end()));
    WriteBytes(Path("doc/libfoo1/copyright"), {'C'});
    hooks_.Sources.ProgramFile = FakeProgram(5000);
    WriteBytes(Path("sys/NH3.DLP"), {'r'});
    // Each of these takes a different way: libfoo goes into lib, libc is left to the target
    // system, the .DLP file is loaded but does not go into lib, and the Qt plugin goes under
    // plugins.
    hooks_.Sources.SharedObjects = {Path("sys/libfoo.so.1"), Path("sys/libc.so.6"),
                                    Path("sys/NH3.DLP"),
                                    Path("qt/platforms/libqfake.so")};
    hooks_.Sources.QtPluginFolder = Path("qt");
    hooks_.Sources.DataFolder = Path("data");
    hooks_.Sources.PackageInfoFolder = Path("dpkg");
    hooks_.Sources.PackageDocFolder = Path("doc");
    // Takes the place of the dialog that asks for libraries. It notes the name it was called with
    // and answers with KYV_SYSTEM checked and Mine not, which is why only KYV_SYSTEM reaches the
    // bundle.
    hooks_.ChooseLibraries = [this](const std::string& name) {
      chosen_for_ = name;
      LibraryChoice choice;
      choice.Fill({Path("data/USERLIB")}, /*uses_system_library=*/true);
      return std::optional<LibraryChoice>(choice);
    };
  }

  std::string doc_;
  DistributableSetup setup_;
  BuildHooks hooks_;
  std::string chosen_for_;
};

TEST_F(BundleTest, BuildsTheBundleFolder) {
  ASSERT_EQ(RunSetupOk(setup_, hooks_), SetupOutcome::Built);
  EXPECT_EQ(chosen_for_, Path("out/pump").string());
  const fs::path root = Path("out/pump");
  // Nothing but the bundle may be left here, so this also shows that no temporary folder stays
  // behind.
  EXPECT_EQ(Listing(Path("out")), std::vector<std::string>{"pump"});
  EXPECT_EQ(Listing(root), (std::vector<std::string>{
                               "bin", "data", "lib", "licenses", "plugins", "pump"}));
  EXPECT_EQ(Listing(root / "lib"), std::vector<std::string>{"libfoo.so.1"});
  EXPECT_EQ(Listing(root / "plugins"), std::vector<std::string>{"platforms"});
  EXPECT_EQ(Listing(root / "data"), (std::vector<std::string>{"UNITS.TXT", "USERLIB"}));
  EXPECT_EQ(Listing(root / "data/USERLIB"), std::vector<std::string>{"KYV_SYSTEM"});
  EXPECT_TRUE(fs::exists(root / "licenses/libfoo1/copyright"));
  // The mask can only be read by setting a new one, so it is changed and put back at once. With a
  // mask of 022 the bundle folder must have 0755; a folder left private at 0700 would fail.
  const mode_t mask = umask(022);
  umask(mask);
  struct stat st{};
  ASSERT_EQ(stat((root / "pump").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(stat(root.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0777u & ~mask);
  const auto launcher = FileBytes(root / "pump");
  const std::string text(launcher.begin(), launcher.end());
  EXPECT_TRUE(text.starts_with("#!/bin/sh\n"));
  // The closing quote is part of the text looked for, so the program's path is quoted in the
  // script, and the line break shows that "/n" ends the command.
  EXPECT_NE(text.find("bin/kyv\" /n\n"), std::string::npos);
  const auto program = FileBytes(root / "bin/kyv");
  EXPECT_EQ(I32At(program, program.size() - 4), 123456789);

  // A second build replaces the bundle it made.
  ASSERT_EQ(RunSetupOk(setup_, hooks_), SetupOutcome::Built);
  EXPECT_EQ(Listing(Path("out")), std::vector<std::string>{"pump"});
}

// Refused or failed builds: the dialog stays, and neither a bundle nor a
// temporary folder is left.
TEST_F(BundleTest, RefusedOrFailedBuildLeavesNothing) {
  // A plain file with two uses: no folder can be made below it, which gives the unwritable target,
  // and it is the one name that may be left after each case.
  WriteBytes(Path("out/file"), {'x'});
  // `sound` asks for exactly one beep; where it is false the beeps are not checked. `page` is the
  // dialog page that must be showing afterwards, and most cases leave it at Startup.
  struct FailCase {
    const char* name;
    std::function<void(DistributableSetup&)> change;
    SetupOutcome outcome;
    bool sound;
    std::size_t boxes;
    SetupPage page = SetupPage::Startup;
  };
  const FailCase cases[] = {
      {"another picture extension",
       [this](DistributableSetup& s) {
         s.Startup = StartupChoice::Figure;
         s.FigureName = Path("logo.gif").string();
       },
       SetupOutcome::KeepOpenOnPicture, true, 0},
      {"no document",
       [](DistributableSetup& s) {
         s.Shown.FileName.clear();
         s.GetFileInfo(1);
       },
       SetupOutcome::KeepOpen, true, 0, SetupPage::FileInformation},
      {"another extension", [](DistributableSetup& s) { s.ExeName += ".bin"; },
       SetupOutcome::KeepOpenOnName, false, 1},
      {"unwritable target",
       [this](DistributableSetup& s) { s.ExeName = Path("out/file/pump").string(); },
       SetupOutcome::KeepOpen, false, 1},
      {"a folder that is no bundle",
       [this](DistributableSetup& s) {
         // A folder already there that does not look like a bundle is refused with a box. Only a
         // bundle from an earlier build is replaced.
         fs::create_directories(Path("out/mine"));
         s.ExeName = Path("out/mine").string();
       },
       SetupOutcome::KeepOpen, false, 1},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so that the fault of one does not reach the next.
    DistributableSetup setup = setup_;
    c.change(setup);
    services().boxes.clear();
    services().beeps = 0;
    // Beeps are limited in time, so the flag is cleared; otherwise a case that follows closely on
    // another could stay silent.
    G().HasBeeped = false;
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // the beep
    EXPECT_EQ(RunSetupOk(setup, hooks_), c.outcome);
    EXPECT_EQ(services().boxes.size(), c.boxes);
    if (c.sound) {
      EXPECT_EQ(services().beeps, 1);
    }
    EXPECT_EQ(setup.Page, c.page);
    std::vector<std::string> left = Listing(Path("out"));
    // This folder was made by the case itself, so it is not something the build left behind.
    std::erase(left, "mine");
    EXPECT_EQ(left, std::vector<std::string>{"file"});
  }
}

// Imitates a full disk with a limit on file size: the fake program has 5000 bytes, so its copy
// fails at 2000. By default, passing the limit raises SIGXFSZ and ends the process; with the
// signal ignored, the write returns an error instead.
TEST_F(BundleTest, DiskFullLeavesNothing) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user's process
  // may raise the soft one again.
  rlimit small = saved;
  small.rlim_cur = 2000;  // less than the program file
  setrlimit(RLIMIT_FSIZE, &small);
  const SetupOutcome outcome = RunSetupOk(setup_, hooks_);
  // The limit holds for the whole process, so it is lifted before the first check: a failed ASSERT
  // returns at once and would leave it in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(outcome, SetupOutcome::KeepOpen);
  EXPECT_TRUE(Listing(Path("out")).empty());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("was not made"), std::string::npos);
}

// The library folders offered: each sub-folder once, "." names left out,
// KYV_SYSTEM checked when the document used it; copies skip "." names and
// files already there.
TEST_F(BundleTest, LibraryFoldersAndTheirCopies) {
  WriteBytes(Path("cfg/USERLIB/Mine/second.txt"), {'2'});
  // The same name as in the data folder but with 'M' in place of 'm', so the copy shows which
  // folder it came from.
  WriteBytes(Path("cfg/USERLIB/Mine/m.txt"), {'M'});
  WriteBytes(Path("cfg/USERLIB/.git/x"), {'g'});
  WriteBytes(Path("data/USERLIB/Mine/.dot/y"), {'d'});
  LibraryChoice choice;
  choice.Fill({Path("data/USERLIB"), Path("cfg/USERLIB")}, false);
  ASSERT_EQ(choice.Items.size(), 2u);
  EXPECT_EQ(choice.Items[0].Name, "KYV_SYSTEM");
  EXPECT_FALSE(choice.Items[0].Checked);
  EXPECT_EQ(choice.Items[1].Name, "Mine");
  EXPECT_EQ(choice.NDirectories, 2);
  choice.Items[1].Checked = true;
  // Single files are added after the folders and are already checked, which makes this one item 2.
  choice.Include({Path("sys/libfoo.so.1")});
  EXPECT_TRUE(choice.Items[2].Checked);
  // KYV_SYSTEM was left unchecked and is not copied. Mine is put together from both source
  // folders: m.txt comes from the first, second.txt from the other.
  ASSERT_EQ(CopyChosenLibraries(choice, Path("to/UserLib")), 0);
  EXPECT_EQ(Listing(Path("to/UserLib")),
            (std::vector<std::string>{"Mine", "libfoo.so.1"}));
  EXPECT_EQ(Listing(Path("to/UserLib/Mine")),
            (std::vector<std::string>{"m.txt", "second.txt"}));
  EXPECT_EQ(FileBytes(Path("to/UserLib/Mine/m.txt")),
            std::vector<std::uint8_t>{'m'});  // the first folder's
}

// With "Web interface" checked the web check runs first: each fault ends
// the build after its error box; a pictures folder that cannot be made
// gives its error and the build goes on without a description.
TEST_F(BundleTest, WebStepStopsOrGoesOn) {
  // `make` changes the fixture's setup or the disk, so it runs only after the loop has reset both.
  // `description` tells whether a .DLY file must stand beside the bundle.
  struct WebCase {
    const char* what;
    std::function<void()> make;
    SetupOutcome outcome;
    std::string message;  // the start of the box's text; empty: none
    bool description;
  };
  const WebCase cases[] = {
      {"one document", [] {}, SetupOutcome::Built, "", true},
      {"blank in the name",
       [this] { setup_.ExeName = Path("out/my pump").string(); },
       SetupOutcome::Closed, "The name of the distributable .exe file cannot", false},
      {"two documents",
       [this] { Enter(setup_, 2, doc_, "Again"); },
       SetupOutcome::Closed, "A web-based distributable must have only one", false},
      {"pictures folder in the way",
       [this] { WriteBytes(Path("out/IMGS"), {'x'}); },
       SetupOutcome::Built, "An unexpected error was encountered", false},
  };
  for (const WebCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, or a bundle, a description or the blocking IMGS file of one case
    // would decide the checks of the next.
    fs::remove_all(Path("out"));
    fs::create_directories(Path("out"));
    setup_ = DistributableSetup();
    setup_.Activate(doc_, true);
    setup_.ExeName = Path("out/pump").string();
    setup_.Web = true;
    hooks_.WebDescription = [](DistributableSetup& s) {
      return RunWebStep(s, 640, 480);
    };
    services().boxes.clear();
    // Comes after the valid setup is in place, because the cases change single parts of it, such
    // as the name or a second entry.
    c.make();
    EXPECT_EQ(RunSetupOk(setup_, hooks_), c.outcome);
    if (c.message.empty()) {
      EXPECT_TRUE(services().boxes.empty());
    } else {
      ASSERT_EQ(services().boxes.size(), 1u);
      EXPECT_TRUE(services().boxes[0].text.starts_with(c.message))
          << services().boxes[0].text;
      EXPECT_EQ(services().boxes[0].type, DialogType::Error);
    }
    EXPECT_EQ(fs::exists(Path("out/pump/bin/kyv")),
              c.outcome == SetupOutcome::Built);
    EXPECT_EQ(fs::exists(Path("out/pump.DLY")), c.description);
  }
}

// The names on the `true` side, such as the C library, the loader, OpenGL, X11 and the font
// libraries, are left out of a bundle. Qt, the C++ runtime, libzip and libcrypto are not base
// libraries. The file name alone decides, so no fixture is needed.
TEST(BaseLibraryTest, NamedBaseIsLeftToTheTarget) {
  struct BaseCase {
    const char* file;
    bool base;
  };
  const BaseCase cases[] = {
      {"libc.so.6", true},          {"ld-linux-x86-64.so.2", true},
      {"libm.so.6", true},          {"libGL.so.1", true},
      {"libEGL.so.1", true},        {"libX11.so.6", true},
      {"libxcb-xkb.so.1", true},    {"libwayland-client.so.0", true},
      {"libfontconfig.so.1", true}, {"libfreetype.so.6", true},
      {"libQt6Core.so.6", false},   {"libstdc++.so.6", false},
      {"libzip.so.4", false},       {"libcrypto.so.3", false},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IsBaseLibrary(c.file), c.base);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
