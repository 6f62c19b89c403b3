// MacroTableStatementsTest.cpp - NEWTABLE, ALTERVAL, the cell statements
// and the statements that write tables and the solution, on tables made
// through the table model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/document/DocumentFileAccess.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/StringTable.h"
#include "macros/MacroTableStatements.h"
#include "platform/Services.h"
#include "tables/DeleteTables.h"
#include "tables/NewTable.h"
#include "tables/SaveTableDialog.h"
#include "tables/TableForm.h"
#include "tables/TableShapeDialogs.h"
#include "tables/TableTabs.h"
#include "tables/TableUndo.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Column = std::vector<Real>;

// The checks compare whole columns with ==, so an empty cell has to be a value that equals itself;
// a NaN here would make the expected columns with gaps fail.
constexpr Real E = kNoValue;  // an empty cell

// Macros are played through the base fixture, and the results are then read straight from the
// table model, so a check does not depend on what a statement claims in the log.
class MacroTables : public MacroTest {
 protected:
  // The ASSERT leaves only this helper. A calling test goes on after a failed macro, so code that
  // needs the macro's table still has to check for it.
  void PlayOk(const Lines& lines) {
    const MacroOutcome out = Play(lines);
    ASSERT_EQ(out.error, 0) << out.error_text;
  }
  static MultipleTableRec* Current(std::int32_t kind) {
    return CurrentTableOfKind(kind);
  }
  // Column `c` (1-based) of the current table of `kind`.
  static Column Cells(std::int32_t kind, std::size_t c) {
    const MultipleTableRec* t = Current(kind);
    // A missing table or a column number out of range gives an empty column, which makes the
    // comparison fail instead of reading through a bad pointer or index.
    if (t == nullptr || c < 1 || c > t->Links.size()) return {};
    const std::vector<Real>& data = t->Links[c - 1]->Data;
    Column out;
    // The length follows NR, not the stored data: a row that Data does not reach reads as E. A
    // table of 4 rows therefore gives 4 entries even when fewer are stored.
    for (std::int32_t r = 1; r <= t->NR; ++r)
      out.push_back(static_cast<std::size_t>(r) <= data.size()
                        ? data[static_cast<std::size_t>(r - 1)]
                        : E);
    return out;
  }
  // Rows 1.. of column `c` of the current Lookup table hold `values`.
  static void Fill(std::size_t c, const Column& values) {
    // There is no check here. A Lookup table must be current, column c must exist and Data must be
    // at least as long as values. Rows after the last value keep what they held.
    std::vector<Real>& data = Current(kLookupKind)->Links[c - 1]->Data;
    std::copy(values.begin(), values.end(), data.begin());
  }
  static std::string Title(std::int32_t kind, std::size_t c) {
    // A title may carry its units after a carriage return, so "T\rC" gives "T". Without a carriage
    // return find gives npos and substr returns the whole title.
    const std::string& t = Current(kind)->Links[c - 1]->Title;
    return t.substr(0, t.find('\r'));
  }
};

TEST_F(MacroTables, NewTableMakesAParametricTable) {
  PlayOk({"NEWTABLE 'My runs' 5 X Y"});
  const MultipleTableRec* t = Current(kParametricKind);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "MY RUNS");
  EXPECT_EQ(t->NR, 5);
  ASSERT_EQ(t->Links.size(), 2u);
  EXPECT_EQ(Title(kParametricKind, 1), "X");
  EXPECT_EQ(Title(kParametricKind, 2), "Y");
  EXPECT_TRUE(Logged(
      "Creating Parametric Table 'MY RUNS' with 5 rows and variables X Y"));

  // The row count may be a variable set earlier in the macro: N is 3 when NEWTABLE reads it. The
  // new table also becomes the current one, which is how the checks reach it.
  PlayOk({"N = 3", "NEWTABLE 'T' RUNS=N X"});
  EXPECT_EQ(Current(kParametricKind)->Name, "T");
  EXPECT_EQ(Current(kParametricKind)->NR, 3);

  // The New Parametric Table dialog's line.
  PlayOk({NewTableStatement("Dialog", 4, {"A", "B"})});
  EXPECT_EQ(Current(kParametricKind)->Name, "DIALOG");
  EXPECT_EQ(Current(kParametricKind)->NR, 4);
  EXPECT_EQ(Title(kParametricKind, 2), "B");

  // The count is taken after the three good statements, so the loop can show that a refused
  // NEWTABLE leaves no half-made table in the list.
  const std::size_t tables = TableData().TableLists[kParametricKind].size();
  struct Case {
    const char* statement;
    int error;
  } bad[] = {
      {"NEWTABLE", kErrNewTableFormat},
      {"NEWTABLE 'U' ROWS=Q X", kErrNotDefinedYet},
      {"NEWTABLE 'U' 0 X", kErrFreeText},
      {"NEWTABLE 'U' -3 X", kErrFreeText},
      {"NEWTABLE 'U' 1000000 X", kErrFreeText},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    EXPECT_EQ(Play({b.statement}).error, b.error);
    EXPECT_EQ(TableData().TableLists[kParametricKind].size(), tables);
  }
}

TEST_F(MacroTables, AlterValFillsAColumnByItsRule) {
  PlayOk({"NEWTABLE 'Table 1' 5 X Y"});
  // The cases run in order on one table, and each expected column builds on the one before. LAST
  // 10 over rows 1 to 5 gives the step (10 - 0) / 4 = 2.5. With LAST 9 read before FIRST 0 the
  // step is (9 - 1) / 4 = 2, so the column ends at 8. In the S case rows 2 and 3 become 2 and 4,
  // while -5 and the cleared rows remain from the earlier cases.
  struct Case {
    const char* statement;
    Column x;
  } cases[] = {
      {"ALTERVAL 'Table 1' X ROWS 2..4 FIRST 1 INC 2", {E, 1, 3, 5, E}},
      {"ALTERVAL 'Table 1' X ROWS 2..4 FIRST 1 MULT 2", {E, 1, 2, 4, E}},
      {"ALTERVAL 'Table 1' X ROWS 1..5 FIRST 0 LAST 10", {0, 2.5, 5, 7.5, 10}},
      // The step is fixed where LAST stands: from the first value 1.
      {"ALTERVAL 'Table 1' X ROWS 1..5 LAST 9 FIRST 0", {0, 2, 4, 6, 8}},
      {"ALTERVAL 'table 1' X FIRST -5 INC 1", {-5, -4, -3, -2, -1}},
      {"ALTERVAL 'Table 1' X FIRST 5", {-5, -4, -3, -2, -1}},  // no rule
      {"ALTERVAL 'Table 1' X ROWS 4..9 CLEAR", {-5, -4, -3, E, E}},
      {"S = 2; ALTERVALUES 'Table 1' X ROWS S..3 FIRST S INC S",
       {-5, 2, 4, E, E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({c.statement});
    EXPECT_EQ(Cells(kParametricKind, 1), c.x);
    // Y is never named in a case, so a value here would mean that a rule ran over into the
    // neighbouring column.
    EXPECT_EQ(Cells(kParametricKind, 2), (Column{E, E, E, E, E}));
  }

  // A variable that is no column: only the log says so.
  PlayOk({"ALTERVAL 'Table 1' Z FIRST 1 INC 1"});
  // The macro still ends with error 0, and the message carries the whole statement in its text.
  EXPECT_TRUE(Logged(
      "Variable Z is not in the Parametric ALTERVAL 'Table 1' Z FIRST 1 INC 1 "
      "table."));

  // X now holds values from the cases above. Comparing with this copy shows that a statement
  // refused late, such as at INC abc, has not already written some of its rows.
  const Column held = Cells(kParametricKind, 1);
  struct Bad {
    const char* statement;
    int error;
  } bad[] = {
      {"ALTERVAL 'Nothing' X FIRST 1 INC 1", kErrAlterValNoTable},
      {"ALTERVAL 'Table 1' X FIRST 1 INC abc", kErrUnrecognizedCommand},
      {"ALTERVAL 'Table 1' X ROWS 1..Q FIRST 1 INC 1", kErrUnrecognizedCommand},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.statement);
    EXPECT_EQ(Play({b.statement}).error, b.error);
    EXPECT_EQ(Cells(kParametricKind, 1), held);
  }
}

// With no Parametric table at all the error is the same as for a name that matches none.
TEST_F(MacroTables, AlterValWithoutAParametricTable) {
  const MacroOutcome out = Play({"ALTERVAL 'Table 1' X FIRST 1 INC 1"});
  EXPECT_EQ(out.error, kErrAlterValNoTable);
}

TEST_F(MacroTables, CellStatementsSetOneCell) {
  PlayOk({"NEWTABLE 'Table 1' 4 X Y"});
  ASSERT_NE(AddLookupTable(3, 2), nullptr);
  MultipleTableRec& look = *Current(kLookupKind);
  look.Links[1]->Title = "Name";
  // In a string column the cell holds a number that stands for an entry in the string table. That
  // is why the check below turns the cell into an integer and asks StringTableText for the word.
  look.Links[1]->isStrVar = true;
  // The indices are table, row, column, and the column may be a number or a title. With I = 2,
  // V[I] reads V[2], so row 1 of X becomes 7, and the last line puts 2 in row 2 of column 1.
  PlayOk({"PARAMETRIC['Table 1',3,2]=1.5",
          "LOOKUP['Lookup 1',1,'Name']='steel'",
          "I = 2", "V[2] = 7", "Parametric['Table 1',1,X]=V[I]",
          "Parametric['Table 1',I,1]=I"});
  EXPECT_EQ(Cells(kParametricKind, 2), (Column{E, E, 1.5, E}));
  EXPECT_EQ(Cells(kParametricKind, 1), (Column{7, 2, E, E}));
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Cells(kLookupKind, 2)[0])),
            "steel");

  struct Case {
    const char* statement;
    int error;
    const char* text;
  } bad[] = {
      {"PARAMETRIC['Table 1',0,2]=1", kErrFreeText,
       "The row number (0) is outside the range of the Parametric table in "
       "equation PARAMETRIC['Table 1',0,2]=1."},
      {"PARAMETRIC['Table 1',1,3]=1", kErrFreeText,
       "Column 3 is outside the range of the Parametric table."},
      {"PARAMETRIC['Table 1',1,2]=x1", kErrFreeText,
       "A non-numeric value was encountered in row 1, column 2 of the "
       "Parametric table."},
      {"LOOKUP['Lookup 1',1,1]='x'", kErrFreeText,
       "A non-numeric value was encountered in row 1, column 1 of the Lookup "
       "table."},
      {"PARAMETRIC['Table 1',1,2]=nothing", kErrFreeText,
       "A non-numeric value was encountered in row 1, column 2 of the "
       "Parametric table."},
      {"PARAMETRIC['Table 1',1,2]=V[J]", kErrFreeText,
       "A non-numeric value was encountered in row 1, column 2 of the "
       "Parametric table."},
      {"PARAMETRIC['Table 1',1,2]=W[I]", kErrUnknownConstant, nullptr},
      {"PARAMETRIC['Table 1',1,Q]=1", kErrFreeText, "Column Q was not found"},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    // The column is copied before each statement, so the comparison at the end of the loop shows
    // that the refused assignment left the cells alone.
    const Column held = Cells(kParametricKind, 2);
    const MacroOutcome out = Play({"I = 2", "V[2] = 7", b.statement});
    EXPECT_EQ(out.error, b.error);
    if (b.text != nullptr) {
      EXPECT_EQ(out.error_text, b.text);
    }
    EXPECT_EQ(Cells(kParametricKind, 2), held);
  }
}

TEST_F(MacroTables, CellLinesTheTableWindowRecordsReadBack) {
  PlayOk({"NEWTABLE 'Table 1' 3 X Y"});
  Lines recorded;
  // The hook receives the lines that edits in the table window would add to a macro. It holds a
  // reference to a local, so it has to be cleared before the test ends, and before the replay so
  // that nothing is recorded twice.
  G().MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };
  TableFormRec& form = *TableForms()[kParametricKind];
  SetmyCell(form, form.MultipleTableID(), 4.25L, kParametricKind, 2, 1, 1);
  SetmyCell(form, form.MultipleTableID(), -3.0L, kParametricKind, 3, 2, 1);
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded.size(), 2u);
  // Both columns are kept as the direct edits left them and then cleared, so the values compared
  // at the end can only come from the recorded lines.
  const Column x = Cells(kParametricKind, 1);
  const Column y = Cells(kParametricKind, 2);
  PlayOk({"ALTERVAL 'Table 1' X CLEAR", "ALTERVAL 'Table 1' Y CLEAR"});
  PlayOk(recorded);
  EXPECT_EQ(Cells(kParametricKind, 1), x);
  EXPECT_EQ(Cells(kParametricKind, 2), y);
}

TEST_F(MacroTables, SaveStatementsWriteTablesAndTheSolution) {
  PlayOk({"NEWTABLE 'Table 1' 2 X Y", "ALTERVAL 'Table 1' X FIRST 1 INC 1"});
  ASSERT_NE(AddLookupTable(2, 2), nullptr);
  // The folder is made before SAVELOOK writes into it. The name in the statement has no extension,
  // and the file is expected with .LKT added.
  fs::create_directory(folder_.path() / "data");
  PlayOk({"SAVELOOK 'Lookup 1' 'data/steel'",
          "SAVETABLE 'Table 1' 'out.csv' /N /E",
          "SAVETABLE 'Table 1' 'out.txt' /E /T", "Q = 3", "SAVESOL 'r.txt'",
          "SAVESOL 'r.txt' /A", "SAVETABLE 'Table 1' 'a.c'"});
  EXPECT_TRUE(fs::exists(folder_.path() / "data" / "steel.LKT"));
  // X holds 1 and 2 and Y is empty, so each row is a number, a comma and nothing after it. No line
  // of column names appears here, although the statement has /N.
  EXPECT_EQ(TextOf("out.csv"), "1,\n2,\n");
  EXPECT_TRUE(fs::exists(folder_.path() / "a.c"));  // short names are written
  // The lookup text form (counts first), one line per row.
  EXPECT_EQ(TextOf("out.txt").substr(TextOf("out.txt").find('\n') + 1),
            "1\t\n2\t\n");
  // Written, then the same lines appended.
  const std::string r = TextOf("r.txt");
  // Two halves of an empty text would compare equal, so the next check means something only when
  // the file has content.
  ASSERT_FALSE(r.empty());
  // The second SAVESOL has /A and nothing changes between the two, so the file must be one text
  // written twice. Overwriting instead of appending would leave a single copy, whose halves
  // differ.
  EXPECT_EQ(r.substr(0, r.size() / 2), r.substr(r.size() / 2)) << r;

  // "Save Parametric Table ..." is no document save.
  const MacroOutcome out = Play({"SAVE Parametric Table 'Table 1' 'x.kyv'"});
  EXPECT_EQ(out.error, kErrUnrecognizedCommand);
  EXPECT_FALSE(fs::exists(folder_.path() / "x.kyv"));
  // Reading the boxes also empties the list, so the count further down starts from zero.
  Boxes();

  // Outside the macro's folder: one question for the run.
  G().OutsideWrites = OutsideWritePolicy::Ask;
  const fs::path sub = folder_.path() / "m";
  fs::create_directory(sub);
  // The request is built by hand because its origin and folder matter here: with m as the macro's
  // folder, "../up1.csv" points one level above it.
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = {"SAVETABLE 'Table 1' '../up1.csv'",
                   "SAVETABLE 'Table 1' '../up2.csv'"};
  request.folder = sub;
  G().WorkingFolder = sub;
  // A single Yes is queued for two outside writes. The second must go through on the first answer,
  // which the one box and the existing up2.csv confirm together.
  services().answers = {kResultYes};
  EXPECT_EQ(RunMacro(request).error, 0);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(fs::exists(folder_.path() / "up2.csv"));
}

// The Save Table dialog's line writes the same file.
TEST_F(MacroTables, SaveTableDialogLineReplays) {
  // FIRST 2 MULT 3 over three rows gives 2, 6 and 18, the numbers expected in the file below.
  PlayOk({"NEWTABLE 'Table 1' 3 X", "ALTERVAL 'Table 1' X FIRST 2 MULT 3"});
  SaveTableFlags flags;
  flags.doColumnNames = true;
  const std::string by_dialog = (folder_.path() / "dialog.txt").string();
  // The file is written directly from the dialog's options, with no macro involved, and serves as
  // the pattern for the replayed line.
  SaveTableFile(SaveTableOptionsOf(by_dialog, kParametricKind, flags));
  const std::string line =
      SaveTableStatement(kParametricKind, "Table 1", "macro.txt", flags);
  EXPECT_EQ(line, "SAVETABLE 'Table 1' 'macro.txt' /N");
  PlayOk({line});
  EXPECT_EQ(TextOf("macro.txt"), TextOf("dialog.txt"));
  // The exact text is checked as well, because two files that are wrong in the same way would pass
  // the comparison above.
  EXPECT_EQ(TextOf("macro.txt"), "'X'\n2\n6\n18\n");
}

TEST_F(MacroTables, RowsInsertedAndDeletedAndTablesDeleted) {
  PlayOk({"NEWTABLE 'Table 1' 6 X", "ALTERVAL 'Table 1' X FIRST 1 INC 1"});
  ASSERT_NE(AddLookupTable(2, 1), nullptr);
  ASSERT_NE(AddLookupTable(3, 1), nullptr);
  // A negative count deletes: after row 3, two rows go, so 4 and 5 leave the column and 6 moves up
  // to row 4.
  PlayOk({"INSERTPARAMETRICRUN 'Table 1' 3 -2"});
  EXPECT_EQ(Cells(kParametricKind, 1), (Column{1, 2, 3, 6}));
  PlayOk({"INSERTPARAMETRICROW 1 0"});  // after row 0, one row: at the top
  EXPECT_EQ(Cells(kParametricKind, 1), (Column{E, 1, 2, 3, 6}));
  // Tab 2 of the Lookup window, which stays on the tab it showed.
  const std::int32_t shown = TableData().CurrentTableID[kLookupKind];
  // The table is named by its tab number here. It grows from 3 rows to 4 while another tab may be
  // in front, so the check goes to the list instead of the current table.
  PlayOk({"INSERTLOOKUPROW 2 0"});
  EXPECT_EQ(TableData().TableLists[kLookupKind][1]->NR, 4);
  EXPECT_EQ(TableData().CurrentTableID[kLookupKind], shown);

  struct Case {
    const char* statement;
    const char* text;
  } bad[] = {
      {"INSERTLOOKUPROW Q 1", "Lookup table Q does not exist."},
      {"INSERTLOOKUPROW 3 1", "Lookup table 3 does not exist."},
      {"DELETEPARAMETRIC 'Other'", "Parametric table 'Other' does not exist."},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    const MacroOutcome out = Play({b.statement});
    EXPECT_EQ(out.error, kErrNoSuchTable);
    EXPECT_EQ(out.error_text, b.text);
  }
  // Too many rows is an error of its own, not an unknown table, and the table keeps its 2 rows.
  EXPECT_EQ(Play({"INSERTLOOKUPROW 1 0 99999"}).error, kErrFreeText);
  EXPECT_EQ(TableData().TableLists[kLookupKind][0]->NR, 2);

  PlayOk({"DELETELOOKUP 'Lookup 1'"});
  ASSERT_EQ(TableData().TableLists[kLookupKind].size(), 1u);
  // Tab numbers close up after a deletion: the table that was number 2 is now number 1.
  PlayOk({"DELETELOOKUP 1"});
  EXPECT_TRUE(TableData().TableLists[kLookupKind].empty());
  // With its last table gone the Lookup kind has no row count and no form, while the Parametric
  // form stays.
  EXPECT_EQ(TableData().TableNR[kLookupKind], kNoTableRows);
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_NE(TableForms()[kParametricKind], nullptr);
}

// Cell lines under a decimal comma: ";" between the numbers, "," after a
// quoted table name as the table window records it.
TEST_F(MacroTables, CellStatementsUnderADecimalComma) {
  PlayOk({"NEWTABLE 'T' 3 X Y"});
  // The three separators change together, since a comma cannot mark decimals and separate
  // arguments at the same time. The table is made beforehand, with the separators the fixture
  // started with.
  G().DecimalSeparator = ',';
  G().ThousandSeparator = '.';
  G().ArgSeparator = ';';
  Lines recorded;
  G().MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };
  TableFormRec& form = *TableForms()[kParametricKind];
  SetmyCell(form, form.MultipleTableID(), 0.25L, kParametricKind, 1, 1, 1);
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded.size(), 1u);
  // The edit above already put 0.25 in the cell. After clearing, that value can come back only
  // through the recorded line.
  PlayOk({"ALTERVAL 'T' X CLEAR"});
  PlayOk({"Parametric['T',3;2]=1,5", "PARAMETRIC['T';2;2]=-2,75",
          recorded[0]});
  // The values 1.5, -2.75 and 0.25 are exact in binary, so comparing them with == holds without a
  // tolerance.
  EXPECT_EQ(Cells(kParametricKind, 2), (Column{E, -2.75L, 1.5L}));
  EXPECT_EQ(Cells(kParametricKind, 1), (Column{0.25L, E, E}));
}

TEST_F(MacroTables, LookupColInfoTitlesAndFormatsAColumn) {
  ASSERT_NE(AddLookupTable(3, 3), nullptr);
  // The cases run on one table and carry over: the 4 digits set by E4 are still there for FX and
  // F33. A9 and S1 both end with 3 digits, not the digit in the word. In a title a backslash parts
  // name and units, and it is stored as a carriage return.
  struct Case {
    const char* statement;
    std::size_t column;
    const char* title;  // with the units after "\r"
    DecForm format;
    bool strings;
  } cases[] = {
      {"LOOKUPCOLINFO 'Lookup 1' 2 'T\\C' F3", 2, "T\rC",
       {DecStyle::FixedDecimal, 3}, false},
      {"LookupColInfo 'lookup 1' 1 'p' E4", 1, "p",
       {DecStyle::FloatDecimal, 4}, false},
      // No digit: the column's digits stay; an empty name keeps the title.
      {"LOOKUPCOLINFO 'Lookup 1' 1 '' FX", 1, "p",
       {DecStyle::FixedDecimal, 4}, false},
      // A word of three characters leaves the format alone.
      {"LOOKUPCOLINFO 'Lookup 1' 1 'Q' F33", 1, "Q",
       {DecStyle::FixedDecimal, 4}, false},
      {"LOOKUPCOLINFO 'Lookup 1' 1 'Q' A9", 1, "Q", {DecStyle::Auto, 3},
       false},
      {"N = 3; LOOKUPCOLINFO 'Lookup 1' N 'Name' S1", 3, "Name",
       {DecStyle::StrVar, 3}, true},
      {"LOOKUPCOLINFO 'Lookup 1' 2 'T' T2", 2, "T", {DecStyle::TimeForm, 2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({c.statement});
    // The case's column counts from 1 and Links from 0. The title is compared whole, units
    // included, unlike the Title helper, which cuts them off.
    const TDataLink& link = *Current(kLookupKind)->Links[c.column - 1];
    EXPECT_EQ(link.Title, c.title);
    EXPECT_EQ(link.LForm, c.format);
    EXPECT_EQ(link.isStrVar, c.strings);
  }

  // All of these share one error number, so only the text tells a missing table from a missing
  // column. Column 0 is refused like column 4 of 3, and M has no value.
  struct Bad {
    const char* statement;
    const char* text;
  } bad[] = {
      {"LOOKUPCOLINFO 'Q' 1 'A' F1", "A Lookup table named Q was not found."},
      {"LOOKUPCOLINFO 'Lookup 1' 4 'A' F1", "Column 4 does not exist"},
      {"LOOKUPCOLINFO 'Lookup 1' 0 'A' F1", "Column 0 does not exist"},
      {"LOOKUPCOLINFO 'Lookup 1' M 'A' F1", "Column M does not exist"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.statement);
    const MacroOutcome out = Play({b.statement});
    EXPECT_EQ(out.error, kErrFreeText);
    EXPECT_EQ(out.error_text, b.text);
    // Column 1 was last named Q by the cases above. Had a refused statement still gone through to
    // that column, the title would now be A.
    EXPECT_EQ(Title(kLookupKind, 1), "Q");
  }
  // With no Lookup table left the statement gives a different message from the one for a wrong
  // name.
  DisposeAll(kLookupKind);
  const MacroOutcome out = Play({"LOOKUPCOLINFO 'Lookup 1' 1 'A' F1"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_EQ(out.error_text, "A Lookup table must exist to use this command.");
}

TEST_F(MacroTables, InsertLookupColumnAddsANamedColumn) {
  ASSERT_NE(AddLookupTable(2, 2), nullptr);
  ASSERT_NE(AddLookupTable(2, 1), nullptr);
  // The inserts below go to either table, and this tab has to stay in front for all of them.
  const std::int32_t shown = TableData().CurrentTableID[kLookupKind];
  // The titles pile up from case to case. A position is the column to insert after: 0 puts P
  // first, 3 puts Z at the end, and K = 1.2 counts as 1, so M lands second. A position of -4 also
  // means the front. A word after the name becomes the units.
  struct Case {
    const char* statement;
    std::int32_t tab;
    std::vector<std::string> titles;
  } cases[] = {
      {"INSERTLOOKUPCOL 'Lookup 1' 0 'P' kPa", 1,
       {"P\rkPa", "Column 1", "Column 2"}},
      {"InsertLookupColumn 1 3 'Z'", 1, {"P\rkPa", "Column 1", "Column 2", "Z"}},
      {"K = 1.2; INSERTLOOKUPCOLUMN 1 K 'M' m/s", 1,
       {"P\rkPa", "M\rm/s", "Column 1", "Column 2", "Z"}},
      {"INSERTLOOKUPCOL 2 -4 'First'", 2, {"First", "Column 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    PlayOk({c.statement});
    // The table is taken from the list by its tab, because the statement may change one that is
    // not current.
    const MultipleTableRec& t =
        *TableData().TableLists[kLookupKind][static_cast<std::size_t>(c.tab - 1)];
    std::vector<std::string> titles;
    for (const auto& link : t.Links) titles.push_back(link->Title);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(TableData().CurrentTableID[kLookupKind], shown);
  }
  const MacroOutcome out = Play({"INSERTLOOKUPCOL Q 0 'P'"});
  EXPECT_EQ(out.error, kErrNoSuchTable);
  EXPECT_EQ(out.error_text, "Lookup table Q does not exist.");

  // The Insert Columns dialog's line replays.
  Lines recorded;
  G().MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };
  // TableIndex counts from 0, so 1 is the second table, which now has the columns First and Column
  // 1. The dialog adds one after column 1 and the replay adds another there, which makes 4, with
  // the two new ones side by side.
  InsertColsModel dialog;
  dialog.Where = ShapeWhere::After;
  dialog.Col = 1;
  dialog.TableIndex = 1;
  ASSERT_TRUE(dialog.OK());
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded.size(), 1u);
  PlayOk({recorded[0]});
  const MultipleTableRec& second = *TableData().TableLists[kLookupKind][1];
  ASSERT_EQ(second.Links.size(), 4u);
  EXPECT_EQ(second.Links[1]->Title, second.Links[2]->Title) << recorded[0];

  // The 1501st column is refused; the log tells why.
  std::string none;
  // ChangeLookupColumns is given no table, so the first one is brought to the front. The cases
  // left it with 5 columns, and adding the maximum less 5 fills it exactly.
  SwitchTableTab(*TableForms()[kLookupKind], 0);
  ASSERT_EQ(ChangeLookupColumns(0, kMaxLookupColumns - 5, none, false, ""), 1);
  ASSERT_EQ(Current(kLookupKind)->NC, kMaxLookupColumns);
  // The refused insert does not end the macro with an error: the column count stays at its limit
  // and the reason stands in the log.
  PlayOk({"INSERTLOOKUPCOL 1 0 'Over'"});
  EXPECT_EQ(Current(kLookupKind)->NC, kMaxLookupColumns);
  EXPECT_TRUE(Logged(
      "Error: There is an upper limit of 1500 columns for a Lookup Table."));
}

TEST_F(MacroTables, ClearLookupColumnEmptiesCells) {
  ASSERT_NE(AddLookupTable(6, 2), nullptr);
  // The title carries units, yet the statements find the column by 'Temp' and 'TEMP', so the match
  // ignores both units and case.
  Current(kLookupKind)->Links[0]->Title = "Temp\rC";
  const Column full = {1, 2, 3, 4, 5, 6};
  // Both columns are refilled before each case, so unlike the cases of other tests here these do
  // not depend on their order. Rows outside the table are cut to it: 5 9 clears rows 5 and 6, and
  // 0..1 clears row 1.
  struct Case {
    const char* statement;
    Column first;
    Column second;
  } cases[] = {
      {"CLEARLOOKUPCOL 'Lookup 1' 'Temp' 3..5", {1, 2, E, E, E, 6}, full},
      {"CLEAR LOOKUPCOLUMN 1 2", full, {E, E, E, E, E, E}},
      {"C$ = 'TEMP'; ClearLookupColumn 1 C$ 5 9", {1, 2, 3, 4, E, E}, full},
      // A first row alone: to the last row.
      {"K = 2; CLEARLOOKUPCOL 'Lookup 1' K K", full, {1, E, E, E, E, E}},
      {"CLEARLOOKUPCOL 1 1 0..1", {E, 2, 3, 4, 5, 6}, full},
      // The last row before the first, or no such column: nothing.
      {"CLEARLOOKUPCOL 1 1 5..3", full, full},
      {"CLEARLOOKUPCOL 1 'None'", full, full},
      {"CLEARLOOKUPCOL 1 3", full, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Fill(1, full);
    Fill(2, full);
    PlayOk({c.statement});
    EXPECT_EQ(Cells(kLookupKind, 1), c.first);
    EXPECT_EQ(Cells(kLookupKind, 2), c.second);
  }
  const MacroOutcome out = Play({"CLEARLOOKUPCOL Q 1"});
  EXPECT_EQ(out.error, kErrNoSuchTable);
  EXPECT_EQ(out.error_text, "Lookup table Q does not exist.");
  // The last case cleared nothing, so the column is still full, and the unknown table must not
  // change that.
  EXPECT_EQ(Cells(kLookupKind, 1), full);
}

// The lines the Insert Rows and Delete Tables dialogs record make the same
// tables again; the last Lookup table deleted takes its window along.
TEST_F(MacroTables, RecordedRowAndDeleteLinesReplay) {
  // Builds the same start each time, so a replay begins where the dialogs began. Fill writes to
  // the current table, so it has to run before the second Lookup table is added; the first tab is
  // then put back in front because Cells also reads the current table.
  const auto make = [this] {
    DisposeAll(kParametricKind);
    DisposeAll(kLookupKind);
    PlayOk({"NEWTABLE 'T' 4 X", "ALTERVAL 'T' X FIRST 1 INC 1"});
    ASSERT_NE(AddLookupTable(3, 1), nullptr);
    Fill(1, {1, 2, 3});
    ASSERT_NE(AddLookupTable(2, 1), nullptr);
    SwitchTableTab(*TableForms()[kLookupKind], 0);
  };
  make();
  Lines inserts;
  G().MacroMemoAdd = [&](const std::string& line) { inserts.push_back(line); };
  for (const std::int32_t kind : {kParametricKind, kLookupKind}) {
    // Each dialog puts two rows after row 1, so 1, 2, 3 becomes 1, two empty cells, 2, 3. One line
    // is expected from each kind.
    InsertRunsModel dialog(kind);
    dialog.Where = ShapeWhere::After;
    dialog.Row = 1;
    dialog.NRows = 2;
    dialog.OK();
    dialog.Close();
  }
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(inserts.size(), 2u);
  const Column runs = Cells(kParametricKind, 1);
  const Column rows = Cells(kLookupKind, 1);
  EXPECT_EQ(runs, (Column{1, E, E, 2, 3, 4}));
  EXPECT_EQ(rows, (Column{1, E, E, 2, 3}));

  // Starting again without the inserted rows leaves the recorded lines to produce the columns on
  // their own.
  make();
  PlayOk(inserts);
  EXPECT_EQ(Cells(kParametricKind, 1), runs);
  EXPECT_EQ(Cells(kLookupKind, 1), rows);

  Lines deletes;
  G().MacroMemoAdd = [&](const std::string& line) { deletes.push_back(line); };
  DeleteTablesModel dialog(kLookupKind);
  ASSERT_TRUE(dialog.FormActivate());
  // Both Lookup tables are selected, and one line is recorded for each.
  dialog.TableListBoxClick({true, true});
  dialog.DeleteClick();
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(deletes.size(), 2u);

  make();
  std::vector<std::int32_t> disposed;
  // The hook notes the windows that go away. It refers to a local vector, so it is cleared right
  // after the replay.
  WindowLinks().TableWindowChanged = [&](std::int32_t kind,
                                         TableWindowEvent event) {
    if (event == TableWindowEvent::Disposed) disposed.push_back(kind);
  };
  PlayOk(deletes);
  WindowLinks().TableWindowChanged = nullptr;
  EXPECT_TRUE(TableData().TableLists[kLookupKind].empty());
  EXPECT_EQ(TableData().TableNR[kLookupKind], kNoTableRows);
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  // Two tables are deleted but only one window goes, with the last of them. An event after the
  // first deletion would put a second entry in the list.
  EXPECT_EQ(disposed, std::vector<std::int32_t>{kLookupKind});
  EXPECT_EQ(Cells(kParametricKind, 1), (Column{1, 2, 3, 4}));
}

// A lookup file written by SAVELOOK and read back by OPENLOOKUP.
TEST_F(MacroTables, OpenLookupReadsALookupFile) {
  MultipleTableRec* made = AddLookupTable(2, 2);
  ASSERT_NE(made, nullptr);
  made->Links[0]->Data = {1.5L, 2.5L};
  made->Links[1]->Data = {-3, 4e5L};
  PlayOk({"SAVELOOK 'Lookup 1' 'Steel'"});
  // The table is removed so that the values read below must come from the file.
  DisposeAll(kLookupKind);
  ASSERT_EQ(CurrentTableOfKind(kLookupKind), nullptr);

  // One file is queued for the chooser that "?" opens. The statement then puts the table's name,
  // without folder or extension, into T$.
  services().chosen_files = {folder_.path() / "Steel.LKT"};
  PlayOk({"OPENLOOKUP ? T$"});
  EXPECT_EQ(ResolveStringArg("T$"), "Steel");
  ASSERT_NE(Current(kLookupKind), nullptr);
  EXPECT_EQ(Cells(kLookupKind, 1), (Column{1.5L, 2.5L}));
  EXPECT_EQ(Cells(kLookupKind, 2), (Column{-3, 4e5L}));

  PlayOk({"F$ = 'Steel.LKT'", "OPENLOOKUP F$ /FORMAT"});
  // The queued file was used up above, so "?" now gets a cancelled chooser, and the message names
  // the "?" itself.
  struct Case {
    const char* statement;
    const char* text;
  } bad[] = {
      {"OPENLOOKUP 'gone.lkt'",
       "A Lookup table or file with name gone.lkt was not found."},
      // Headless, the chooser answers Cancel.
      {"OPENLOOKUP ? T$", "A Lookup table or file with name ? was not found."},
  };
  for (const Case& b : bad) {
    SCOPED_TRACE(b.statement);
    const MacroOutcome out = Play({b.statement});
    EXPECT_EQ(out.error, kErrFreeText);
    EXPECT_EQ(out.error_text, b.text);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
