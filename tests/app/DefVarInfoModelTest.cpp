// DefVarInfoModelTest.cpp - the Default Variable Information dialog's
// model on a compiled document: what Apply copies to which variables, the
// refusal of a bad number, the DEFVARINFO statements, Cancel, Store and
// Load.
#include "app/DefVarInfoModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/PreferencesFile.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// T1 and t2 share a letter in different case, so a test can tell whether the T row reaches both.
// abc belongs to row A.
constexpr char kEquations[] = "T1 = 5\nt2 = T1*2\nabc = 3\n";
constexpr int kRowA = 0;
// The table has one row for each letter counted from A as 0, so T is row 19.
constexpr int kRowT = 'T' - 'A';

class DefVarInfoModelTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations(kEquations);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    // The two variables added next must go into the main block, where Var looks for them. Their
    // names don't begin with a letter, so no row of the table applies to them.
    G().CurrentBlock = G().MainBlock;
    AddVariable("_x");
    AddVariable("2x");
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // the error sound beeps
    // The document starts as saved so that a test can see Ok mark it as changed.
    G().DocumentSaved = true;
  }
  void TearDown() override {
    // The recorder may hold a reference to a vector local to the test body, which is gone by now,
    // so it must be dropped before the base class tears down.
    G().MacroMemoAdd = nullptr;
    ProgramTest::TearDown();
  }
  static VariableRec& Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }
  int Beeps() { return services().beeps; }
};

TEST_F(DefVarInfoModelTest, OnlyTheChangedUnitsOfALetterReachItsVariables) {
  const std::vector<std::string> names = {"T1", "t2", "abc", "_x", "2x"};
  // These are copies. References would follow the variables as Ok changes them and the comparison
  // would prove nothing.
  std::vector<VariableRec> before;
  for (const auto& n : names) before.push_back(Var(n));
  DefVarInfoModel m;
  m.SetEditText(kRowT, kDviColUnits, "K");
  ASSERT_TRUE(m.Ok());
  EXPECT_FALSE(G().DocumentSaved);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const VariableRec& v = Var(names[i]);
    const bool t_letter = i < 2;
    EXPECT_EQ(v.Units, t_letter ? "K" : before[i].Units);
    EXPECT_EQ(v.Guess, before[i].Guess);
    EXPECT_EQ(v.Lower, before[i].Lower);
    EXPECT_EQ(v.Upper, before[i].Upper);
    EXPECT_EQ(v.DisplayF, before[i].DisplayF);
  }
  EXPECT_EQ(G().DefaultVarInfo[kRowT].Units, "K");
}

TEST_F(DefVarInfoModelTest, ABadNumberKeepsTheDialogOpenUntilCorrected) {
  DefVarInfoModel m;
  const Real guess_before = Var("T1").Guess;
  m.SetEditText(kRowT, kDviColUnits, "K");
  // The bad cell is remembered by row and column, and while it stands Ok and Store both refuse.
  // The valid units typed before it are held back too, so changes are applied together or not at
  // all.
  m.SetEditText(kRowT, kDviColGuess, "abc");
  EXPECT_EQ(m.ErrRow(), kRowT);
  EXPECT_EQ(m.ErrCol(), kDviColGuess);
  EXPECT_FALSE(m.Ok());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Var("T1").Units, "");  // nothing applied
  EXPECT_EQ(m.Store((temp_.path() / "x.dvi").string()),
            DviStoreOutcome::Refused);
  EXPECT_FALSE(fs::exists(temp_.path() / "x.dvi"));

  m.SetEditText(kRowT, kDviColGuess, "300");
  EXPECT_EQ(m.ErrCol(), -1);
  EXPECT_TRUE(m.Ok());
  EXPECT_EQ(Var("T1").Guess, 300.0L);
  // The guess wasn't 300 from the start, so the value just checked was really copied by Ok.
  EXPECT_NE(guess_before, 300.0L);
}

// "INF" reads as the finite bound 1E3999 and "-INF" as its negative. Text that isn't a full
// number, such as "1e" without exponent digits, marks the cell and leaves the stored value as it
// was.
TEST_F(DefVarInfoModelTest, NumberCellsReadInfinitiesAndRefuseText) {
  const struct {
    const char* text;
    bool reads;
    Real value;
  } cases[] = {
      {"INF", true, 1E3999L},  {"-INF", true, -1E3999L},
      {"2.5", true, 2.5L},     {"abc", false, 0},
      {"", false, 0},          {"1e", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DefVarInfoModel m;
    const Real was = G().DefaultVarInfo[kRowA].Upper;
    m.SetEditText(kRowA, kDviColUpper, c.text);
    EXPECT_EQ(m.ErrCol(), c.reads ? -1 : kDviColUpper);
    EXPECT_EQ(G().DefaultVarInfo[kRowA].Upper, c.reads ? c.value : was);
    // An accepted value goes into the global table at once, so Cancel has to put it back before
    // the next case.
    m.Cancel();
  }
}

TEST_F(DefVarInfoModelTest, RecordsOneStatementPerChangedLetter) {
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&](const std::string& s) { recorded.push_back(s); };
  DefVarInfoModel m;
  m.SetEditText(kRowA, kDviColLower, "0");
  m.SetEditText(kRowT, kDviColGuess, "300");
  m.SetEditText(kRowT, kDviColLower, "0");
  m.SetStyle(kRowT, DecStyle::FixedDecimal);
  m.SetDigits(kRowT, 2);
  m.SetEditText(kRowT, kDviColUnits, "K");
  // Set back to what it was: no change to record.
  m.SetEditText(1, kDviColUnits, G().DefaultVarInfo[1].Units);
  ASSERT_TRUE(m.Ok());
  // The four changes to row T, style and digits joined as F2, make one statement. The blanks
  // between the parts belong to the expected text.
  EXPECT_EQ(recorded,
            (std::vector<std::string>{
                "DEFVARINFO A  LOWER=0",
                "DEFVARINFO T  GUESS=300  LOWER=0   DISPLAY=F2  UNITS='K'"}));
}

TEST_F(DefVarInfoModelTest, CancelAfterLoadRestoresTheTableAtOpening) {
  const DefaultVarInfoTable opening = G().DefaultVarInfo;
  DefaultVarInfoTable other = opening;
  other[3].Guess = 42;
  other[3].Units = "mol";
  const fs::path file = temp_.path() / "other.dvi";
  ASSERT_EQ(StoreDviFile(file, other), 0);
  // The model must be built before Load, as it keeps the table found at opening. Load replaces the
  // global table at once, and Cancel can only go back to that copy.
  DefVarInfoModel m;
  ASSERT_TRUE(m.Load(file.string()));
  EXPECT_EQ(G().DefaultVarInfo, other);
  EXPECT_EQ(m.CellText(3, kDviColUnits), "mol");
  m.Cancel();
  EXPECT_EQ(G().DefaultVarInfo, opening);
}

TEST_F(DefVarInfoModelTest, LoadOfAForeignFileLeavesTheTable) {
  const fs::path file = temp_.path() / "foreign.dvi";
  // The file has the 1675 bytes of a proper one, so its size alone can't give it away and Load
  // must look at the content.
  std::ofstream(file, std::ios::binary) << std::string(1675, 'x');
  const DefaultVarInfoTable opening = G().DefaultVarInfo;
  DefVarInfoModel m;
  EXPECT_FALSE(m.Load(file.string()));
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(G().DefaultVarInfo, opening);
}

TEST_F(DefVarInfoModelTest, StoreWritesTheFileTheNextStartReads) {
  // As at a start in the program folder.
  G().WorkingFolder = G().ProgramFolder;
  LoadDefaultVarInfoFile();
  DefVarInfoModel m;
  const fs::path proposed = m.ProposedFileName();
  // Never into the source tree's data folder: the settings folder.
  ASSERT_EQ(proposed.parent_path(), UserConfigFolder())
      << proposed;
  m.SetEditText(kRowT, kDviColGuess, "300");
  m.SetStyle(kRowT, DecStyle::SigFigs);
  ASSERT_EQ(m.Store(proposed.string()), DviStoreOutcome::Stored);
  EXPECT_EQ(fs::file_size(proposed), 1675u);
  EXPECT_EQ(Var("T1").Guess, 300.0L);  // Store applies as OK does
  const DefaultVarInfoTable stored = G().DefaultVarInfo;

  // Resetting the table first makes sure the values compared below come from the file and not from
  // memory.
  G().DefaultVarInfo = G().DefaultVarInfoDefault;
  LoadDefaultVarInfoFile();
  EXPECT_EQ(G().DefaultVarInfo, stored);
}

TEST_F(DefVarInfoModelTest, StoreToAPreferencesNameKeepsTheDialogOpen) {
  DefVarInfoModel m;
  const fs::path file = temp_.path() / "mine.PRF";
  m.SetEditText(kRowT, kDviColUnits, "K");
  // The .PRF ending, here in capitals, makes Store write a preferences file instead of a table of
  // defaults. The outcome differs from Stored, yet the units still reach T1.
  EXPECT_EQ(m.Store(file.string()), DviStoreOutcome::Preferences);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_NE(fs::file_size(file), 1675u);
  EXPECT_EQ(Var("T1").Units, "K");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
