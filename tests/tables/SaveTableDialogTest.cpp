// SaveTableDialogTest.cpp - the Save Table dialog's model: the flags each
// file type sets, the kinds and tabs it offers, the statement it records
// and the file it has the table writer write.
#include "tables/SaveTableDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Reads in binary mode so that line ends and zip bytes reach the comparisons unchanged. A file
// that cannot be opened gives an empty string, not a failure.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The type alone does not decide the flags: column names with .txt, in whatever case, sets
// doColumnNames, while the same type with .csv sets nothing.
TEST(SaveTableFileTypes, FlagsFollowTheTypeAndTheUpperCasedExtension) {
  struct Case {
    int type;
    const char* file;
    SaveTableFlags flags;
  };
  SaveTableFlags names;
  names.doColumnNames = true;
  // Copied from names, so the lookup text type must set two flags together, doColumnNames and
  // KYVLookupformat.
  SaveTableFlags lookup_text = names;
  lookup_text.KYVLookupformat = true;
  SaveTableFlags transposed;
  transposed.Transpose = true;
  const Case cases[] = {
      {kSaveTypeColumnNames, "/t/a.csv", {}},
      {kSaveTypeColumnNames, "/t/a.txt", names},
      {kSaveTypeColumnNames, "/t/a.Txt", names},
      {kSaveTypeLookupText, "/t/a.TXT", lookup_text},
      {kSaveTypeLookupText, "/t/a.lkt", {}},
      {kSaveTypeTransposed, "/t/a.dat", transposed},
      {kSaveTypeLookupFile, "/t/a.txt", {}},
      {kSaveTypeDataOnly, "/t/a.txt", {}},
      {3, "/t/a.csv", {}},
      {kSaveTypeSpreadsheet, "/t/a.xlsx", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.file);
    EXPECT_EQ(SaveTableFlagsOf(c.type, c.file), c.flags);
  }
}

// Filter numbers start at 1, as in a file dialog's filter index. The number just past the last
// filter, 8, gives an empty text.
TEST(SaveTableFileTypes, FiltersInTheOrderOffered) {
  EXPECT_EQ(SaveTableFilter(1), "KYV Lookup file (*.LKT)");
  EXPECT_EQ(SaveTableFilter(2), "Data Only (*.TXT)");
  EXPECT_EQ(SaveTableFilter(3), "Data Only (*.CSV)");
  EXPECT_EQ(SaveTableFilter(4), "Column Names + Data (*.TXT)");
  EXPECT_EQ(SaveTableFilter(5), "KYV Lookup file (*.TXT)");
  EXPECT_EQ(SaveTableFilter(6), "Transposed Data (*.DAT)");
  EXPECT_EQ(SaveTableFilter(7), "Excel file (*.XLSX)");
  EXPECT_EQ(SaveTableFilter(8), "");
}

// The switches follow the quoted file name, with /N before /D. The same table name is passed for
// every kind, yet the Integral statement leaves it out.
TEST(SaveTableFileTypes, StatementsByKindAndFlag) {
  struct Case {
    std::int32_t kind;
    bool append, names, transpose, displayed;
    const char* statement;
  };
  const Case cases[] = {
      {kParametricKind, false, true, false, false,
       "SAVETABLE 'Run 2' '/t/a.txt' /N"},
      {kLookupKind, true, false, false, false,
       "SAVELOOK 'Run 2' '/t/a.txt' /A"},
      {kArraysKind, false, false, true, false,
       "SAVEARR 'Run 2' '/t/a.txt' /T"},
      {kIntegralKind, false, false, false, false,
       "SAVEINT '/t/a.txt'"},
      {kLookupKind, false, true, false, true,
       "SAVELOOK 'Run 2' '/t/a.txt' /N /D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // A fresh record for each row, so no flag carries over from the row before.
    SaveTableFlags f;
    f.DoAppend = c.append;
    f.doColumnNames = c.names;
    f.Transpose = c.transpose;
    f.DisplayedDigits = c.displayed;
    EXPECT_EQ(SaveTableStatement(c.kind, "Run 2", "/t/a.txt", f), c.statement);
  }
}

class SaveTableDialogTest : public CoreTest {
 protected:
  // The variables come before the windows because Window() builds its columns over variables 1 and
  // 2. The two formats differ, F2 for T and F1 for P, and T's is the one that turns 1/7 into 0.14
  // further down.
  void SetUp() override {
    CoreTest::SetUp();
    AddVariable("T");
    AddVariable("P");
    G().MainBlock->Variable[0]->DisplayF = DecForm{DecStyle::FixedDecimal, 2};
    G().MainBlock->Variable[1]->DisplayF = DecForm{DecStyle::FixedDecimal, 1};
    parametric_ = Window(kParametricKind, {"Table 1", "Run 2", "Run 3"});
    lookup_ = Window(kLookupKind, {"Steel", "Copper"});
    // Statements are caught here instead of going to a macro window. The lambda holds this, so it
    // is usable only while the fixture object lives.
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // A window of `kind` with one table per name, the first current.
  static TableFormRec* Window(std::int32_t kind,
                              const std::vector<std::string>& names) {
    Globals& g = G();
    // Variable numbers start at 1, so these are T and P, which sit at Variable[0] and Variable[1].
    g.ParametricColumnVars = {1, 2};
    // CreateTableWindow is given only the kind, so the row and column counts must be in the
    // globals before it is called.
    g.TableNR[kind] = 3;
    g.TableNC[kind] = 2;
    TableFormRec* form = CreateTableWindow(kind);
    form->TableName() = names.front();
    // The form and the table record each hold the name. The dialog's title follows the record's:
    // clearing it there drops the name from the title.
    CurrentTableOf(*form)->Name = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
      // MultipleTableSetup takes no name argument, so the name of the next tab has to be in the
      // form before the call.
      form->TableName() = names[i];
      MultipleTableSetup(*form);
    }
    // Tab indexes start at 0 while table IDs start at 1, so index 0 is the table with ID 1.
    SwitchTableTab(*form, 0);
    return form;
  }

  TableFormRec* parametric_ = nullptr;
  TableFormRec* lookup_ = nullptr;
  std::vector<std::string> recorded_;
  TempDir dir_;
};

TEST_F(SaveTableDialogTest, OpensOnTheActiveLookupWindowsCurrentTab) {
  // The tab is switched before the model is activated, since FormActivate takes over whichever tab
  // is current in the window.
  SwitchTableTab(*lookup_, 1);
  SaveTableDlgModel m;
  m.FormActivate(kLookupKind);
  ASSERT_EQ(m.Tables.size(), 2u);
  EXPECT_EQ(m.Tables[0].Caption, "Parametric Table");
  EXPECT_EQ(m.Tables[1].Caption, "Lookup Table");
  EXPECT_EQ(m.TN, kLookupKind);
  // TN holds the kind, TableIndex the position in the list of kinds offered: Parametric is 0 and
  // Lookup 1.
  EXPECT_EQ(m.TableIndex, 1);
  EXPECT_EQ(m.TabNames, (std::vector<std::string>{"Steel", "Copper"}));
  EXPECT_EQ(m.TabIndex, 1);
  EXPECT_EQ(m.PresetType(), kSaveTypeLookupFile);
  EXPECT_EQ(m.FileDialogTitle(), "Save Lookup Table:Copper");
  EXPECT_EQ(m.ProposedFileName(), "Copper");

  // A tab without a name: the kind's name is proposed, no colon.
  CurrentTableOf(*lookup_)->Name.clear();
  m.FormActivate(kLookupKind);
  EXPECT_EQ(m.FileDialogTitle(), "Save Lookup Table");
  EXPECT_EQ(m.ProposedFileName(), "Lookup Table");

  // No table window active: the first listed, data only.
  m.FormActivate(0);
  EXPECT_EQ(m.TN, kParametricKind);
  EXPECT_EQ(m.PresetType(), kSaveTypeDataOnly);
  EXPECT_EQ(m.TabNames.front(), "Table 1");
}

TEST_F(SaveTableDialogTest, SwitchingKindsBackRestoresTheTabChosenBefore) {
  SaveTableDlgModel m;
  m.FormActivate(kParametricKind);
  // The choice acts on the window itself and not just on the model: tab index 2 makes the table
  // with ID 3, Run 3, current.
  m.TableIDBoxChange(2);
  EXPECT_EQ(parametric_->MultipleTableID(), 3);  // it became current
  m.WhichTableBoxChange(1);                    // Lookup
  EXPECT_EQ(m.TN, kLookupKind);
  EXPECT_EQ(m.TabIndex, 0);
  m.WhichTableBoxChange(0);  // Parametric again
  EXPECT_EQ(m.TabIndex, 2);
  EXPECT_EQ(m.FileDialogTitle(), "Save Parametric Table:Run 3");
}

TEST_F(SaveTableDialogTest, SaveRecordsItsStatementAndJoinsTheFolder) {
  SaveTableDlgModel m;
  m.FormActivate(kParametricKind);
  m.TableIDBoxChange(1);
  const std::string file = (dir_.path() / "a.txt").string();
  m.Save(file, kSaveTypeColumnNames);
  EXPECT_TRUE(m.Flags.doColumnNames);
  ASSERT_TRUE(fs::exists(file));
  // The statement names the tab chosen in the dialog and keeps the path's case as given; the
  // folder list below holds the path in upper case.
  EXPECT_EQ(recorded_, (std::vector<std::string>{
                           "SAVETABLE 'Run 2' '" + file + "' /N"}));
  const auto& folders = G().SearchFolders;
  EXPECT_NE(std::find(folders.begin(), folders.end(),
                      UpperAscii(dir_.path().string())),
            folders.end());
}

TEST_F(SaveTableDialogTest, ColumnNamesTypeWithCsvNameSetsNoFlag) {
  SaveTableDlgModel m;
  m.FormActivate(kParametricKind);
  const std::string file = (dir_.path() / "a.csv").string();
  m.Save(file, kSaveTypeColumnNames);
  EXPECT_EQ(m.Flags, SaveTableFlags{});
  EXPECT_EQ(recorded_, (std::vector<std::string>{
                           "SAVETABLE 'Table 1' '" + file + "'"}));
}

TEST_F(SaveTableDialogTest, FromTheTabInformationNothingIsRecorded) {
  SaveTableDlgModel m;
  // Stands in for FormActivate: the kind and the tab's name select the table, and Save can follow
  // directly.
  m.CallFromTabInfo(kLookupKind, "Steel");
  EXPECT_EQ(m.FileDialogTitle(), "Save Lookup Table:Steel");
  EXPECT_EQ(m.ProposedFileName(), "Steel");
  const std::string file = (dir_.path() / "steel.txt").string();
  m.Save(file, kSaveTypeColumnNames);
  EXPECT_TRUE(fs::exists(file));
  // The file was written, so the missing statement comes from the way the dialog was opened and
  // not from a save that failed.
  EXPECT_TRUE(recorded_.empty());
}

// The dialog saves the whole table, however long, with every digit unless
// its displayed-digits box is checked: 1/7 in T's format F2 shows 0.14.
TEST_F(SaveTableDialogTest, WholeTableWithEveryDigitUnlessDisplayedAsked) {
  const Real seventh = 1.0L / 7.0L;
  CurrentTableOf(*parametric_)->Links[0]->Data[0] = seventh;
  for (const bool displayed : {false, true}) {
    SCOPED_TRACE(displayed ? "displayed digits" : "every digit");
    SaveTableDlgModel m;
    m.FormActivate(kParametricKind);
    // Set after activation and before Save, which carries the choice into Flags.
    m.DisplayedDigits = displayed;
    // Both passes use one file name. The data-only type leaves DoAppend off, so the second save
    // replaces the first and the first cell read is from the current pass.
    const fs::path file = dir_.path() / "seventh.txt";
    m.Save(file.string(), kSaveTypeDataOnly);
    EXPECT_EQ(m.Flags.DisplayedDigits, displayed);
    const SaveTableOptions o =
        SaveTableOptionsOf(file.string(), kParametricKind, m.Flags);
    EXPECT_EQ(o.last_row, kWholeTable);
    EXPECT_EQ(o.last_column, kWholeTable);
    EXPECT_EQ(o.displayed_digits, displayed);
    const std::string written = ReadAll(file);
    // Data only writes no title line, so the text up to the first tab is row 1 of column T, the
    // cell set above.
    const std::string cell = written.substr(0, written.find('\t'));
    if (displayed) {
      EXPECT_EQ(cell, "0.14");
    } else {
      // Read by the C library, not by the program's own parser.
      EXPECT_EQ(std::strtold(cell.c_str(), nullptr), seventh) << cell;
    }
  }
}

// The dialog writes through the one table writer: the same bytes as the
// writer given the flags a $SAVETABLE /N line sets.
TEST_F(SaveTableDialogTest, WritesWhatTheTableWriterWritesForTheSameFlags) {
  CurrentTableOf(*parametric_)->Links[0]->Data[0] = 273.15L;
  CurrentTableOf(*parametric_)->Links[1]->Data[2] = 101.325L;
  SaveTableDlgModel m;
  m.FormActivate(kParametricKind);
  const fs::path by_dialog = dir_.path() / "dialog.txt";
  const fs::path by_writer = dir_.path() / "writer.txt";
  m.Save(by_dialog.string(), kSaveTypeColumnNames);
  // Only the file, kind and headers are set. The rest keeps its defaults, so equal bytes also tie
  // the dialog's row range and digits to what those defaults give.
  SaveTableOptions o;
  o.file_name = by_writer.string();
  o.kind = kParametricKind;
  o.headers = true;
  SaveTableFile(o);
  const std::string written = ReadAll(by_dialog);
  // Guards the comparison below, which two empty or unreadable files would pass as well.
  EXPECT_NE(written.find("273.15"), std::string::npos);
  EXPECT_EQ(written, ReadAll(by_writer));
}

// The spreadsheet type hands the table to the same writer as a $SAVETABLE
// line naming an .xlsx file: a workbook (a zip archive), not text.
TEST_F(SaveTableDialogTest, SpreadsheetTypeWritesAWorkbook) {
  CurrentTableOf(*parametric_)->Links[0]->Data[0] = 273.15L;
  SaveTableDlgModel m;
  m.FormActivate(kParametricKind);
  const fs::path file = dir_.path() / "table.xlsx";
  m.Save(file.string(), kSaveTypeSpreadsheet);
  // No flag marks a spreadsheet. The writer gets only the file name to tell it by, and the
  // recorded statement has no switch either.
  EXPECT_EQ(m.Flags, SaveTableFlags{});
  // These four bytes are the signature of a zip archive's local file header, so the file starts
  // with an archive entry.
  EXPECT_EQ(ReadAll(file).substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(recorded_, (std::vector<std::string>{
                           "SAVETABLE 'Table 1' '" +
                           file.string() + "'"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
