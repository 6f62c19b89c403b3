// ProgramInitTest.cpp - the starting state of the program.
#include "app/ProgramInit.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"
#include "plots/model/PlotWindow.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "tables/ArraysTable.h"
#include "tables/ColumnProperties.h"
#include "tables/TableEditing.h"
#include "tables/data/TableText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Runs InitializeProgram against a temporary folder and checks the global state it leaves:
// character sets, main block, settings, constants, units list and hooks. The working and program
// folders are the same temporary folder, so the start finds the files a test has put there. A test
// plants old values in G() or writes files first, then starts the program and compares. Changes to
// the default copies must come before WriteDefaults, which carries them through KYV.DFT into the
// start.
class ProgramInitTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().WorkingFolder = temp_.path();
    G().ProgramFolder = temp_.path();
    G().ConfigFolder = temp_.path() / "config";
    SetBuiltInDefaultSettings();
  }
  // KYV.DFT of the program folder from the default copies as they are.
  void WriteDefaults() {
    // A failed ASSERT leaves just this helper, not the calling test, which then runs on without a
    // defaults file.
    ASSERT_TRUE(WriteDefaultsFile((temp_.path() / "KYV.DFT").string()));
  }
  TempDir temp_;
};

TEST_F(ProgramInitTest, CharacterSetsFollowTheDecimalSeparator) {
  struct SetCase {
    char decimal;
    std::string operators, delimiters, numbers, digits;
    char list, arg, alt;
  };
  // With a decimal comma the argument separator moves from ',' to ';' and the list separator from
  // ';' to ':'. The delimiters keep their 19 places, so ",:;" turns into ";::" with the colon
  // twice.
  const SetCase cases[] = {
      {'.', "\xC1)(,+-=*/\xC0^:", " =+-*/^(){},:;[]\xC0\r\"", "0123456789.E+-",
       "0123456789.", ';', ',', ','},
      {',', "\xC1)(;+-=*/\xC0^:", " =+-*/^(){};::[]\xC0\r\"", "0123456789,E+-",
       "0123456789,", ':', ';', '.'},
  };
  WriteDefaults();
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.decimal);
    // Set before the start, which derives the sets from it. The second pass runs on the globals
    // the first one left, so the start must replace the sets, not add to them.
    G().DecimalSeparator = c.decimal;
    InitializeProgram();
    const Globals& g = G();
    EXPECT_EQ(g.OperatorChars, c.operators);
    EXPECT_EQ(g.OperatorChars.size(), 12u);
    EXPECT_EQ(g.DelimiterChars, c.delimiters);
    EXPECT_EQ(g.DelimiterChars.size(), 19u);
    // The same text is expected in both cases: this set keeps its comma even when the comma is the
    // decimal separator.
    EXPECT_EQ(g.DelimiterCharsNoBrackets, " =+-*/^(){},:;\xC0\r\"");
    EXPECT_EQ(g.NumberChars, c.numbers);
    EXPECT_EQ(g.DigitChars, c.digits);
    EXPECT_EQ(g.ListSeparator, c.list);
    EXPECT_EQ(g.ArgSeparator, c.arg);
    EXPECT_EQ(g.AltSeparator, c.alt);
    EXPECT_EQ(g.StartupDecimalSeparator, c.decimal);
    EXPECT_EQ(g.ProgramVersion, 9.9441L);
    EXPECT_NE(g.ThousandSeparator, c.decimal);
  }
  // The globals still hold the last case, the decimal comma, so this check depends on the order of
  // the cases.
  EXPECT_EQ(G().DelimiterChars.find(','), std::string::npos);
}

TEST_F(ProgramInitTest, UnusableDecimalSeparatorBecomesACommaAfterAWarning) {
  // Without the file the start would show a second box, and the count of one below would fail.
  WriteDefaults();
  G().DecimalSeparator = '\'';
  InitializeProgram();
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  EXPECT_EQ(G().DecimalSeparator, ',');
  // The semicolon shows that the separators are derived after the fallback to the comma, not from
  // the apostrophe.
  EXPECT_EQ(G().ArgSeparator, ';');
  EXPECT_EQ(G().ProgramVersion, 9.9441L);
}

TEST_F(ProgramInitTest, StartsWithAnEmptyMainBlockAndNoPendingError) {
  AddVariable("X");
  G().ErrorNo = 355;
  G().UserStop = true;
  G().NFuncProcs = 3;
  G().DefaultFormatInfo.doComplex = true;  // comes in with the defaults
  WriteDefaults();
  InitializeProgram();
  const BlockRec& main = *G().MainBlock;
  EXPECT_EQ(main.NVars, 0);
  EXPECT_EQ(GetVarNo("X"), 0);
  EXPECT_TRUE(main.inUse);
  EXPECT_TRUE(main.inEqnWindow);
  EXPECT_TRUE(main.doComplex);
  EXPECT_EQ(main.EndPos, 2147483647);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().UserStop);
  EXPECT_EQ(G().NFuncProcs, 0);
  EXPECT_EQ(G().NSubstances, 166);
  EXPECT_EQ(G().LetterChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(ProgramInitTest, ShippedDataFilesLoadWithoutComplaint) {
  // Both folders of the fixture are the temporary one, so copies placed there are what the start
  // reads, and the source data stays untouched.
  const std::filesystem::path data = SourceDataFolder();
  for (const char* name : {"KYV.DFT", "UNITS.TXT", "Constants.txt"})
    std::filesystem::copy_file(data / name, temp_.path() / name);
  InitializeProgram();
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_GT(G().UnitList.size(), 100u);
  EXPECT_FALSE(G().ConstantList.empty());
  EXPECT_EQ(G().StopCriteria.Iterations, 250);
}

// The constants the user stored (in the settings folder) are the ones the
// next start reads; they were once lost, the shipped file read instead.
TEST_F(ProgramInitTest, StartReadsTheUsersConstantsBeforeTheShippedOnes) {
  WriteDefaults();
  std::ofstream(temp_.path() / "Constants.txt")
      << "shipped#\tShipped\t1\tm\t1\tm\n";
  // SetUp names the settings folder without creating it, and an ofstream does not create missing
  // folders.
  std::filesystem::create_directories(G().ConfigFolder);
  std::ofstream(G().ConfigFolder / "Constants.txt")
      << "shipped#\tShipped\t1\tm\t1\tm\n"
         "mine#\tMy own\t2.5\tm\t2.5\tm\n";
  InitializeProgram();
  EXPECT_EQ(G().ErrorNo, 0);
  std::vector<std::string> names;
  for (const ConstantRec& c : G().ConstantList) names.push_back(c.Name);
  // The shipped file alone would give just "shipped#", and both files appended would give it
  // twice. The user's file lists "shipped#" first, so the list does not keep the file's order.
  EXPECT_EQ(names, (std::vector<std::string>{"mine#", "shipped#"}));
}

TEST_F(ProgramInitTest, MissingDefaultsFileStillStartsWithBuiltInDefaults) {
  // A value other than the built-in 250, so the check fails if the start leaves the old settings
  // standing.
  G().StopCriteria.Iterations = 5;
  InitializeProgram();
  ASSERT_EQ(services().boxes.size(), 1u);  // the user is told
  EXPECT_EQ(G().StopCriteria.Iterations, 250);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(ProgramInitTest, DefaultUnitsListOfTheUnitSystemInForce) {
  // This file ends its lines with CR LF and the next one with LF; a carriage return left on an
  // entry would break the comparison.
  std::ofstream(temp_.path() / "SI_DefaultUnits.unt") << "T C\r\nP kPa\r\n";
  std::ofstream(temp_.path() / "eng_defaultunits.unt") << "T F\n";
  WriteDefaults();
  InitializeProgram();
  EXPECT_EQ(G().DefaultUnitsList, (std::vector<std::string>{"T C", "P kPa"}));
  // The unit system the defaults file brings decides, not the one before.
  G().DefaultUnitInfo.Units = Eng;
  WriteDefaults();
  // Set against the Eng just written to the file: a list chosen before the defaults are read would
  // still be the SI one.
  G().UnitInfo.Units = SI;
  InitializeProgram();
  EXPECT_EQ(G().DefaultUnitsList, std::vector<std::string>{"T F"});
  // Before a working folder is chosen, the program folder's list serves.
  G().WorkingFolder.clear();
  InitializeProgram();
  EXPECT_EQ(G().DefaultUnitsList, std::vector<std::string>{"T F"});
}

// What windows lend plots, tables and reports goes with a program reset: a
// window of the shared area before would be called from the one after.
TEST_F(ProgramInitTest, ProgramResetDropsTheHooksLentToPlotsTablesAndReports) {
  // The bodies do nothing because the test asks just whether a hook is set; a hook converts to
  // false when it is empty.
  const auto lend = [] {
    PlotHooks().ExportShownPlot = [](const PlotExportJob&) {};
    PlotHooks().CheckHotWire = [](bool) {};
    TableColumnHooks().RebuildArraysTable = [] {};
    TableColumnsMoved() = [](std::int32_t, std::int32_t,
                             std::span<const std::int32_t>) {};
    ShowArraysWindow() = [] {};
    FileProblemQuestion() = [](const FileProblemRequest&) {
      return FileProblemAnswer{};
    };
    ReportView().Reload = [] {};
    ReportPlotPictureHook() = [](std::string_view) {
      return std::optional<ReportPicture>{};
    };
  };
  lend();
  ResetGlobals(std::make_unique<ScriptedServices>());
  EXPECT_FALSE(PlotHooks().ExportShownPlot);
  EXPECT_FALSE(PlotHooks().CheckHotWire);
  EXPECT_FALSE(TableColumnHooks().RebuildArraysTable);
  EXPECT_FALSE(TableColumnsMoved());
  EXPECT_FALSE(ShowArraysWindow());
  EXPECT_FALSE(FileProblemQuestion());
  EXPECT_FALSE(ReportView().Reload);
  EXPECT_FALSE(ReportPlotPictureHook());
  // The program's start gives the plots their headless refresh again, and
  // a hook lent after it stays through a document reset.
  G().WorkingFolder = temp_.path();
  // Repeats the preparation of SetUp, as the reset has put new globals in place of the prepared
  // ones.
  G().ProgramFolder = temp_.path();
  G().ConfigFolder = temp_.path() / "config";
  SetBuiltInDefaultSettings();
  InitializeProgram();
  EXPECT_TRUE(PlotHooks().CheckHotWire);
  // Lent again because the reset emptied the hooks; this also replaces the CheckHotWire the start
  // has just set.
  lend();
  ResetDocument();
  EXPECT_TRUE(PlotHooks().ExportShownPlot);
  EXPECT_TRUE(ShowArraysWindow());
}

}  // namespace
}  // namespace kyv
