// UnitListTest.cpp - the unit list editor's operations on its copy of the
// default-units list: adding, removing, merging, and .unt files loaded,
// saved (atomically, failures reported) and read back by the program.
#include "solution/UnitList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "app/CalculationCommands.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/PreferencesFile.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;

// Each test starts from the same three units in the program's globals. A UnitList built afterwards
// takes its entries, file name and flags' effects from there, so a test must set the globals
// before it builds one.
class UnitListTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // These units are out of order, so the sorted entries the tests expect must come from UnitList
    // itself.
    G().DefaultUnitsList = {"m", "kPa", "kg"};
    G().DefaultUnitsFile = "SI_DefaultUnits.unt";
    G().DefaultUnitsChanged = false;
    // Starts true so that the false expected after a save shows that Save cleared it.
    G().DefaultUnitsFollowSystem = true;
  }

  // Binary mode keeps line ends and UTF-8 bytes as they are on disk. A file that cannot be opened
  // gives an empty string.
  static std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteText(const fs::path& p, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // next step reads it.
    std::ofstream(p, std::ios::binary) << text;
  }

  TempDir files_;
};

TEST_F(UnitListTest, OpensSortedWithExitDisabled) {
  const UnitList list;
  // The order ignores case: by byte value kPa would come before kg, since 'P' is 80 and 'g' is
  // 103.
  EXPECT_EQ(list.Entries(), (Lines{"kg", "kPa", "m"}));
  EXPECT_FALSE(list.ExitEnabled());
  EXPECT_EQ(list.Caption(), "SI_DefaultUnits.unt");
}

TEST_F(UnitListTest, AddIgnoresCaseAndBlanks) {
  struct Case {
    const char* name;
    const char* typed;
    Lines after;
  };
  const Case cases[] = {
      {"listed in another case", "KPA", {"kg", "kPa", "m"}},
      {"blank", "   ", {"kg", "kPa", "m"}},
      {"new, trimmed, in order", "  J/kg ", {"J/kg", "kg", "kPa", "m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is committed, so a new list in each pass starts again from the three global units.
    UnitList list;
    list.Add(c.typed);
    EXPECT_EQ(list.Entries(), c.after);
    // Exit is enabled even when the typed unit was blank or a duplicate and the entries stayed the
    // same.
    EXPECT_TRUE(list.ExitEnabled());
  }
}

TEST_F(UnitListTest, CancelKeepsTheProgramsListButNotItsChangedMark) {
  const Lines held = G().DefaultUnitsList;
  {
    UnitList list;
    // The index counts from 0 in the sorted entries kg, kPa, m, so 1 removes kPa.
    list.Remove(1);
    EXPECT_EQ(list.Entries(), (Lines{"kg", "m"}));
    EXPECT_TRUE(list.ExitEnabled());
  }
  EXPECT_EQ(G().DefaultUnitsList, held);
  // The edit itself sets the mark in the globals, and dropping the list without Commit does not
  // take it back.
  EXPECT_TRUE(G().DefaultUnitsChanged);

  // Reset so that the mark checked below must come from ClearAll.
  G().DefaultUnitsChanged = false;
  {
    UnitList list;
    list.ClearAll();
    EXPECT_TRUE(list.Entries().empty());
  }
  EXPECT_EQ(G().DefaultUnitsList, held);
  EXPECT_TRUE(G().DefaultUnitsChanged);

  UnitList list;
  list.ClearAll();
  // Commit replaces the program's list even when there are no entries left.
  list.Commit();
  EXPECT_TRUE(G().DefaultUnitsList.empty());
}

TEST_F(UnitListTest, MergeAddsTheUnitsNotYetListed) {
  // Solving these four equations creates the variables A to D, whose units Merge then collects.
  SetEquations("A = 1\nB = 2\nC = 3\nD = 4\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_FALSE(HasError());
  BlockRec& main = *G().MainBlock;
  ASSERT_TRUE(main.inUse);
  // Of these, m is already listed, the blank is skipped, and both spellings of kJ become one entry
  // after trimming, so three units grow to four.
  const char* units[] = {"m", " kJ ", "", "kJ"};
  for (std::int32_t n = 1; n <= 4; ++n)
    VariableAt(main, n)->Units = units[n - 1];
  UnitList list;
  list.Merge();
  EXPECT_EQ(list.Entries(), (Lines{"kg", "kJ", "kPa", "m"}));
  EXPECT_TRUE(list.ExitEnabled());
  EXPECT_TRUE(G().DefaultUnitsChanged);
}

TEST_F(UnitListTest, SaveAndLoadRoundTrip) {
  const fs::path file = files_.path() / "mine.unt";
  UnitList list;
  // Character 183 is the middle dot in code page 1252, held here as a single byte.
  list.Add(std::string("kg") + static_cast<char>(183) + "m");
  // Makes the mark true whatever Add did, so the false below must come from Save.
  G().DefaultUnitsChanged = true;
  ASSERT_TRUE(list.Save(file)) << GetMessageText(ErrorNumber());
  // The file is UTF-8, so byte B7 is written as C2 B7, and each unit, the last included, ends with
  // a bare LF.
  EXPECT_EQ(FileText(file), "kg\nkg\xC2\xB7m\nkPa\nm\n");
  EXPECT_EQ(list.Caption(), file.string());
  EXPECT_FALSE(G().DefaultUnitsChanged);
  EXPECT_FALSE(G().DefaultUnitsFollowSystem);

  // Read back by the program's reader and by an $INCLUDE of it.
  list.Commit();
  const Lines saved = G().DefaultUnitsList;
  // Emptied before each reading, so the units found afterwards must have come from the file.
  G().DefaultUnitsList.clear();
  ASSERT_TRUE(ReadDefaultUnitsFile(file));
  EXPECT_EQ(G().DefaultUnitsList, saved);
  G().DefaultUnitsList.clear();
  SetEquations("$INCLUDE " + file.string() + "\nA = 1\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_FALSE(HasError()) << GetMessageText(ErrorNumber());
  EXPECT_EQ(G().DefaultUnitsList, saved);

  // Lines of 1252 text with CR LF are read as well.
  const fs::path old = files_.path() / "old.unt";
  // The hex escape stops at m, which is no hex digit. A lone B7 byte is not valid UTF-8, so this
  // text has to be taken as 1252.
  WriteText(old, "psia\r\nkg\xB7m\r\nBtu\r\n");
  G().DefaultUnitsChanged = true;
  // Load replaces the entries instead of merging: kPa and m from before are gone afterwards.
  ASSERT_TRUE(list.Load(old));
  EXPECT_EQ(
      list.Entries(),
      (Lines{"Btu", std::string("kg") + static_cast<char>(183) + "m", "psia"}));
  EXPECT_EQ(list.Caption(), old.string());
  EXPECT_FALSE(G().DefaultUnitsChanged);
}

TEST_F(UnitListTest, FailedFilesChangeNothingAndAreReported) {
  // A plain file stands where the first save needs a folder, so list.unt cannot be created below
  // it.
  const fs::path blocker = files_.path() / "plain.txt";
  WriteText(blocker, "x");
  const fs::path locked = files_.path() / "locked.unt";
  WriteText(locked, "old\n");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    const char* name;
    fs::path file;
    int error;
  };
  const Case saves[] = {
      {"folder is a file", blocker / "list.unt", kErrCannotWrite},
      {"read-only file", locked, kErrFileAccessDenied},
  };
  for (const Case& c : saves) {
    SCOPED_TRACE(c.name);
    UnitList list;
    list.Add("J");
    ASSERT_FALSE(list.Save(c.file));
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().MessageArgs[0], c.file.string());
    // Cleared so that the next case is judged by its own error number.
    ClearError();
    EXPECT_EQ(list.Entries(), (Lines{"J", "kg", "kPa", "m"}));
    // A failed save must not switch the program to the file that was not written.
    EXPECT_EQ(G().DefaultUnitsFile, "SI_DefaultUnits.unt");
  }
  EXPECT_EQ(FileText(locked), "old\n");

  UnitList list;
  const fs::path missing = files_.path() / "missing.unt";
  ASSERT_FALSE(list.Load(missing));
  EXPECT_EQ(ErrorNumber(), kErrFileNotFound);
  EXPECT_EQ(G().MessageArgs[0], missing.string());
  ClearError();
  EXPECT_EQ(list.Entries(), (Lines{"kg", "kPa", "m"}));
}

TEST_F(UnitListTest, StandardListSavedToTheSettingsFolder) {
  const fs::path program = files_.path() / "program";
  fs::create_directories(program);
  // Must be set before Save, since the path being saved lies in this folder.
  G().ProgramFolder = program;
  const fs::path standard = program / "SI_DefaultUnits.unt";
  UnitList list;
  list.Add("bar");
  ASSERT_TRUE(list.Save(standard)) << GetMessageText(ErrorNumber());
  // The program folder stays untouched; the units go to the copy that ConfigCopyOf finds.
  EXPECT_FALSE(fs::exists(standard));
  const auto copy = ConfigCopyOf(G().DefaultUnitsFile);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(FileText(*copy), "bar\nkg\nkPa\nm\n");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
