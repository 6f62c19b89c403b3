// DefaultVarInfoFileTest.cpp - the .DVI file: its bytes, a round trip of
// every letter, and files that are not .DVI files.
#include "core/settings/DefaultVarInfoFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsFileFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/PreferencesFile.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A bound this large needs a long double with a wide exponent, such as the 80-bit one. In a 64-bit
// double it would be infinity.
constexpr Real kHuge = 1E3999L;

// A table using both extreme bounds and every display style.
DefaultVarInfoTable VariedTable() {
  // Letter A (i = 0) gets both extreme bounds. Letter B (i = 1) gets guess 1.5, bounds -1/3 and 7,
  // style 1 with 1 digit and the units "k", which the layout test looks for.
  DefaultVarInfoTable t;
  for (int i = 0; i < kLetterCount; ++i) {
    DefaultVarInfoRec& d = t[static_cast<std::size_t>(i)];
    d.Guess = 0.5L + i;
    d.Lower = i % 2 == 0 ? -kHuge : -static_cast<Real>(i) / 3;
    d.Upper = i % 3 == 0 ? kHuge : static_cast<Real>(i) * 7;
    d.DisplayF = {static_cast<DecStyle>(i % kDecStyleCount), i % 10};
    d.Units = std::string(static_cast<std::size_t>(i % 31), 'k');
  }
  // The loop reaches only 25 characters, so the last letter gets 30 to cover the longest units
  // text.
  t[25].Units = std::string(30, 'Z');
  return t;
}

class DefaultVarInfoFileTest : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    SetBuiltInDefaultSettings();
    // Gives the current table known values, so a refused file can be seen to have changed nothing.
    G().DefaultVarInfo = G().DefaultVarInfoDefault;
  }
};

TEST_F(DefaultVarInfoFileTest, StoreWritesTheHeadAndAllLettersAndLoadRestoresThem) {
  const fs::path file = work_dir() / "letters.dvi";
  ASSERT_EQ(StoreDviFile(file, VariedTable()), 0);
  const Bytes bytes = ReadBytes(file);
  // An 11-byte head and 26 records of 64 bytes: 11 + 26 * 64 = 1675.
  ASSERT_EQ(bytes.size(), 1675u);
  EXPECT_EQ(Slice(bytes, 0, 6), (Bytes{5, 'D', 'V', 'I', '_', '1'}));
  // Letter B's record starts 11 + 64 bytes in.
  EXPECT_EQ(Slice(bytes, 75, 64),
            VarInfoBytes(1.5L, -1.0L / 3, 7.0L, 1, 1, "k"));

  DefaultVarInfoTable back;
  ASSERT_EQ(LoadDviFile(file, back), 0);
  EXPECT_EQ(back, VariedTable());
}

TEST_F(DefaultVarInfoFileTest, FilesThatAreNotDviFilesLeaveTheTable) {
  // Each case spoils one thing in a file that would otherwise load, so the length or the head
  // alone must cause the refusal.
  const Bytes good = DviFileBytes(VariedTable());
  Bytes foreign = good;
  foreign[1] = 'X';
  Bytes long_file = good;
  long_file.push_back(0);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"head only", Slice(good, 0, 11)},
      {"one byte short", Slice(good, 0, 1674)},
      {"one byte long", long_file},
      {"another head", foreign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = work_dir() / "bad.dvi";
    WriteBytes(file, c.bytes);
    DefaultVarInfoTable table = G().DefaultVarInfo;
    EXPECT_NE(LoadDviFile(file, table), 0);
    EXPECT_EQ(table, G().DefaultVarInfoDefault);
  }
}

TEST_F(DefaultVarInfoFileTest, StartUpReaderRefusesAForeignHead) {
  Bytes foreign = DviFileBytes(VariedTable());
  // Byte 0 holds the text length 5, so byte 5 is the last character and DVI_1 becomes DVI_2. The
  // length of the file stays right.
  foreign[5] = '2';
  WriteBytes(program_dir() / "KYV_DFLT.DVI", foreign);
  LoadDefaultVarInfoFile();
  // Unlike LoadDviFile, which returns a code, this reader tells the user, and does so once.
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(G().DefaultVarInfo, G().DefaultVarInfoDefault);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
