// TableUndoTest.cpp - the one-level table Undo and the shape edits: rows
// and runs inserted and deleted, Lookup columns inserted and deleted,
// clearing, and the two dialogs' OK steps without their windows.
#include "tables/TableUndo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MemoryLimit.h"
#include "TableFixture.h"
#include "TempDir.h"
#include "core/document/TableRows.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/EquationRec.h"
#include "core/model/Tokens.h"
#include "platform/Services.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableShapeDialogs.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// The value a fixture puts in row `row` of column `col`: independent of
// the code under test, so a moved row shows where it came from.
Real Seed(std::int32_t col, std::int32_t row) {
  // Values stay distinct while rows are below 100: column 2, row 4 gives 204. They are whole
  // numbers, so the sums and comparisons below are exact and need no tolerance.
  return 100.0L * static_cast<Real>(col) + static_cast<Real>(row);
}

// Fixture whose tables hold Seed values, so a test can name each row by where it came from. It
// also collects the statements offered to the macro recorder, which lets the dialog tests check
// what was recorded as well as what changed.
class TableUndoTest : public TableTest {
 protected:
  static constexpr std::int32_t kTen = 10;

  void SetUp() override {
    TableTest::SetUp();
    recorded_.clear();
    // The hook is held in the globals but captures this, so it may be called only while this
    // fixture object exists.
    G().MacroMemoAdd = [this](const std::string& line) {
      recorded_.push_back(line);
    };
  }

  // The Parametric window holds tables `names`, each of 10 entered runs
  // over T and P; the first is current.
  void TenRunParametric(const std::vector<std::string>& names) {
    Globals& g = G();
    // Emptied first so that a test can call this again, as the loop in
    // ClearOfEverythingAsksBeforeTheTableGoes does, without piling up tables.
    g.TableLists[kParametricKind].clear();
    for (const std::string& name : names) {
      // The carriage return separates a column's name from its units; ColumnNamesFormatsAndWidths
      // shows a typed backslash turning into it.
      MultipleTableRec& t = AddTable(kParametricKind, name, kTen,
                                     {"T\rC", "P\rkPa"});
      Fill(t);
      t.LastR = kTen;
    }
    // The globals repeat what the current table's record holds. They must agree with it here,
    // because Rows() takes its row count from them and the run range tests start from 1 to 10.
    g.ParametricColumnVars = {1, 2};
    g.TableNR[kParametricKind] = kTen;
    g.TableNC[kParametricKind] = 2;
    g.TableRunFirst = 1;
    g.TableRunLast = kTen;
    parametric_->TableName() = names.front();
  }

  // A Lookup window with "Lookup 1" of 10 rows over `columns` columns.
  TableFormRec* TenRowLookup(std::int32_t columns) {
    // The list is not emptied here. A test that calls this more than once clears TableLists first,
    // otherwise Table() would still return the earlier first table.
    TableFormRec* form = MakeWindow(kLookupKind, "Lookup 1");
    std::vector<std::string> titles;
    for (std::int32_t c = 1; c <= columns; ++c)
      titles.push_back("C" + std::to_string(c));
    Fill(AddTable(kLookupKind, "Lookup 1", kTen, titles));
    G().TableNR[kLookupKind] = kTen;
    G().TableNC[kLookupKind] = columns;
    return form;
  }

  // Enters a seed in each row and flags it as entered. Each link's Column must be set beforehand,
  // since the seed is derived from it. The slot after the last row, where a sum is kept, is left
  // alone.
  static void Fill(MultipleTableRec& t) {
    for (const auto& link : t.Links)
      for (std::int32_t r = 1; r <= t.NR; ++r) {
        link->Data[static_cast<std::size_t>(r - 1)] = Seed(link->Column, r);
        link->TableConst[static_cast<std::size_t>(r - 1)] = true;
      }
  }

  // Table ids count from 1, the list from 0.
  static MultipleTableRec& Table(std::int32_t kind, std::int32_t id = 1) {
    return *G().TableLists[kind][static_cast<std::size_t>(id - 1)];
  }

  // Column `col`'s rows as the seeds they came from (0 for an empty cell).
  static std::vector<Real> Rows(std::int32_t kind, std::int32_t col) {
    // The row count comes from the globals, not from the record, so the result is meaningful while
    // table 1 is the one loaded. Mapping empty cells to 0 is unambiguous because the smallest seed
    // is 101.
    std::vector<Real> out;
    const TDataLink& link = *Table(kind).Links[col - 1];
    for (std::int32_t r = 0; r < G().TableNR[kind]; ++r) {
      const Real v = link.Data[static_cast<std::size_t>(r)];
      out.push_back(v == kNoValue ? 0.0L : v);
    }
    return out;
  }

  // 100 * col + each of `rows`, 0 standing for an empty row.
  static std::vector<Real> Seeds(std::int32_t col,
                                 const std::vector<std::int32_t>& rows) {
    // For example, column 2 with rows {4, 0, 5} gives {204, 0, 205}, which is what Rows() returns
    // when an empty row lies between old rows 4 and 5.
    std::vector<Real> out;
    for (const std::int32_t r : rows) out.push_back(r == 0 ? 0.0L : Seed(col, r));
    return out;
  }

  // Statements in the order they were recorded; tests clear it between steps to look at one step
  // alone.
  std::vector<std::string> recorded_;
};

// ------------------------------------------------------------ row moves

TEST_F(TableUndoTest, ShiftTableRowsMovesRowsAndTheirRowInformation) {
  struct Case {
    const char* name;
    std::int32_t after, count;
    std::vector<std::int32_t> rows;  // old row of each new row, 0 new
  };
  // A positive count inserts after the given row and a negative one deletes the rows following it.
  // The position is held within 0 to 10, and a deletion stops at the last row: 5 after row 8
  // removes rows 9 and 10.
  const Case cases[] = {
      {"insert 3 after 4", 4, 3, {1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 10}},
      {"insert 2 at the top", 0, 2, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"delete 2 after 4", 4, -2, {1, 2, 3, 4, 7, 8, 9, 10}},
      {"delete past the end is cut", 8, -5, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"after beyond the rows is held", 25, 1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
      {"after below 0 is held", -4, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  // Kept old arrays (the undo copy) or rows moved in place: one result.
  for (const bool keep : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(keep ? "old arrays kept" : "in place");
      // A record on its own, in no list and with no window, so what is checked is the shift
      // itself.
      MultipleTableRec table;
      table.NR = kTen;
      table.Links.push_back(NewDataLink(kTen, kLookupTag));
      table.Links[0]->Column = 1;
      Fill(table);
      // Each row's colour number is its own row number, so the row information can be checked
      // against the same old row as the data. Items made for new rows are expected to carry the
      // default -1.
      table.RowInfo.assign(kTen + 1, TRowInfoItem{});
      for (std::int32_t r = 1; r <= kTen; ++r)
        table.RowInfo[static_cast<std::size_t>(r - 1)].ColorNo =
            static_cast<std::int16_t>(r);
      // Copied before the shift, since the call changes the table and the kept arrays have to
      // match the values from before it.
      const std::vector<Real> before = table.Links[0]->Data;
      ReplacedRows replaced;
      ASSERT_TRUE(ShiftTableRows(table, c.after, c.count, 0, false,
                                 keep ? &replaced : nullptr));
      if (keep) {
        ASSERT_EQ(replaced.Data.size(), 1U);
        EXPECT_EQ(replaced.Data[0], before);
      }
      ASSERT_EQ(table.NR, static_cast<std::int32_t>(c.rows.size()));
      // The arrays are one longer than the rows, and that spare slot has to survive both insertion
      // and deletion.
      ASSERT_EQ(table.Links[0]->Data.size(), c.rows.size() + 1);
      for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const std::int32_t from = c.rows[i];
        const TDataLink& link = *table.Links[0];
        EXPECT_EQ(link.Data[i], from ? Seed(1, from) : kNoValue) << "row " << i + 1;
        // With these arguments new rows come out unflagged, while moved rows keep the flag that
        // Fill gave them.
        EXPECT_EQ(link.TableConst[i], from != 0) << "row " << i + 1;
        EXPECT_EQ(table.RowInfo[i].ColorNo, from ? from : -1) << "row " << i + 1;
      }
    }
  }
}

// New Parametric runs are left empty and unflagged, to be calculated, and the last run of the
// range grows with the table from 10 to 13.
TEST_F(TableUndoTest, InsertedRunsAreCalculatedAndTheRunRangeFollows) {
  TenRunParametric({"T1"});
  ASSERT_TRUE(InsertDeleteRows(*parametric_, 4, 3));
  EXPECT_EQ(G().TableNR[kParametricKind], 13);
  EXPECT_EQ(G().TableRunLast, 13);
  EXPECT_EQ(Table(kParametricKind).LastR, 13);
  EXPECT_EQ(Rows(kParametricKind, 2),
            Seeds(2, {1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 10}));
  for (std::int32_t run = 5; run <= 7; ++run) EXPECT_FALSE(Flag(run, 1));
  // Run 8 is old run 5, so its entered flag must have moved with its value.
  EXPECT_TRUE(Flag(8, 1));
  EXPECT_FALSE(G().DocumentSaved);
}

// Lookup rows differ from Parametric runs here: the new cells are empty too, but flagged as
// entered.
TEST_F(TableUndoTest, InsertedLookupRowsAreEntered) {
  TableFormRec* lookup = TenRowLookup(2);
  ASSERT_TRUE(InsertDeleteRows(*lookup, 0, 3));
  const TDataLink& link = *Table(kLookupKind).Links[0];
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(link.Data[r], kNoValue);
    EXPECT_TRUE(link.TableConst[r]);
  }
  // Index 3 is row 4, where old row 1 lands after three rows go in above it.
  EXPECT_EQ(Rows(kLookupKind, 1)[3], Seed(1, 1));
  EXPECT_TRUE(Table(kLookupKind).Modified);
}

TEST_F(TableUndoTest, TheSumRowStaysLastAndEverySumIsComputedAgain) {
  TenRunParametric({"T1"});
  ASSERT_TRUE(InsertDeleteRows(*parametric_, 0, 2));
  for (std::int32_t col = 1; col <= 2; ++col) {
    // Twelve runs fill indexes 0 to 11, so the sum sits at 12. The two new runs are empty and add
    // nothing, which leaves the sum of the ten old ones.
    const TDataLink& link = Link(kParametricKind, 1, col);
    // 100 * col * 10 + (1 + ... + 10)
    EXPECT_EQ(link.Data[12], 1000.0L * col + 55.0L) << "column " << col;
    EXPECT_EQ(link.Data.size(), 14u);
  }
  // Runs 3..5 are old runs 1..3: old runs 4..10 are left.
  ASSERT_TRUE(InsertDeleteRows(*parametric_, 2, -3));
  // Nine runs remain, two empty and seven old, so the sum is at index 9: 7 * 100 plus 4 + ... + 10
  // = 49, together 749.
  EXPECT_EQ(Link(kParametricKind, 1, 1).Data[9], 700.0L + 49.0L);
}

// Room for one column's new values but not for two: the first column's
// new arrays are made, the second's fail, and the table is as it was.
TEST_F(TableUndoTest, RowsThatDoNotFitLeaveTheTableAsItWas) {
#if defined(KYV_SANITIZED_BUILD)
  GTEST_SKIP() << "the sanitizer's allocator does not fail within a limit";
#endif
  TenRunParametric({"T1"});
  constexpr std::int32_t kRows = 8000000;  // 128 MB of values a column
  // About 210 million bytes: one column's 128 million fit, two columns' 256 million do not.
  // Changing kRows or the number of columns means working this out again, or the failure will not
  // fall on the second column.
  constexpr std::uint64_t kHeadroom = 200u << 20;
  EXPECT_TRUE(PassesWithinMemory(kHeadroom, [&] {
    // The count comes before the position here, the reverse of InsertDeleteRows, which takes the
    // position first.
    const bool changed = InsertDeleteTableRows(kParametricKind, kRows, 0);
    return !changed && IsError(kErrNotEnoughMemory) &&
           G().TableNR[kParametricKind] == kTen &&
           Table(kParametricKind).NR == kTen &&
           Link(kParametricKind, 1, 1).Data.size() == 11u &&
           Rows(kParametricKind, 2) ==
               Seeds(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  }));
}

// ----------------------------------------------------- the runs dialog

TEST_F(TableUndoTest, InsertRunsDialogPositions) {
  // Each case gives the dialog's choices and the rows expected to remain, written as old row
  // numbers with 0 for a new row.
  struct Case {
    const char* name;
    bool insert;
    ShapeWhere where;
    bool all_after;
    std::int32_t row, count;
    std::vector<std::int32_t> rows;
    std::int32_t shown_count;  // what "All after row" shows, -1 not asked
  };
  // The row is ignored at the top and at the bottom, and the count is ignored when everything
  // after a row is meant: after row 4 of 10 the dialog shows 6, although the count says 1.
  const Case cases[] = {
      {"from the bottom 3 of 10", false, ShapeWhere::AtBottom, false, 1, 3,
       {1, 2, 3, 4, 5, 6, 7}, -1},
      {"delete 5 after row 8 is cut to 2", false, ShapeWhere::After, false, 8,
       5, {1, 2, 3, 4, 5, 6, 7, 8}, -1},
      {"all after row 4", false, ShapeWhere::After, true, 4, 1, {1, 2, 3, 4},
       6},
      {"insert 2 at the bottom", true, ShapeWhere::AtBottom, false, 1, 2,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}, -1},
      {"delete 2 from the top", false, ShapeWhere::AtTop, false, 1, 2,
       {3, 4, 5, 6, 7, 8, 9, 10}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh ten-row table, because the one before has changed its rows.
    G().TableLists[kLookupKind].clear();
    TenRowLookup(1);
    recorded_.clear();
    InsertRunsModel model(kLookupKind);
    model.doInsert = c.insert;
    model.Where = c.where;
    model.AllAfter = c.all_after;
    model.Row = c.row;
    model.NRows = c.count;
    if (c.shown_count >= 0) {
      EXPECT_EQ(model.AllAfterCount(), c.shown_count);
    }
    model.OK();
    model.Close();
    EXPECT_EQ(Rows(kLookupKind, 1), Seeds(1, c.rows));
    ASSERT_EQ(recorded_.size(), 1u);
    // The recorded count must be what really happened, not what was typed: deleting 5 after row 8
    // is recorded as -2.
    const std::int32_t change =
        static_cast<std::int32_t>(c.rows.size()) - kTen;
    EXPECT_NE(recorded_[0].find(" " + std::to_string(change)),
              std::string::npos)
        << recorded_[0];
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // statement begins.
    EXPECT_EQ(recorded_[0].rfind("InsertLookupRows 'Lookup 1' ", 0), 0u)
        << recorded_[0];
  }
}

// Deleting all ten runs would remove the table, so the dialog asks first. Cancel must leave both
// the values and the macro record untouched.
TEST_F(TableUndoTest, DeletingEveryRowAsksFirst) {
  TenRunParametric({"T1"});
  InsertRunsModel model(kParametricKind);
  model.doInsert = false;
  model.NRows = kTen;
  // Answers are queued before the call, since the message box takes its answer while OK() is
  // running.
  services().answers.push_back(kResultCancel);
  model.OK();
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "This action will delete the table.  Continue?");
  EXPECT_EQ(G().TableNR[kParametricKind], kTen);
  EXPECT_EQ(Rows(kParametricKind, 1), Seeds(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(recorded_.empty());

  services().answers.push_back(kResultOk);
  // The same model is confirmed again after the refusal, so a cancelled question must leave its
  // choices usable.
  model.OK();
  EXPECT_EQ(TableForms()[kParametricKind], nullptr);  // its only table
}

// One confirmation changes both selected tables and records a statement for each, then returns to
// the tab that was current.
TEST_F(TableUndoTest, TwoSelectedTabsRecordOneStatementEach) {
  TenRunParametric({"T1", "T2"});
  InsertRunsModel model(kParametricKind);
  model.Selector.Click(0, false);  // every table
  model.Where = ShapeWhere::After;
  model.Row = 4;
  model.NRows = 3;
  model.OK();
  model.Close();
  EXPECT_EQ(recorded_, (std::vector<std::string>{
                           "InsertParametricRuns 'T1' 4 3",
                           "InsertParametricRuns 'T2' 4 3"}));
  EXPECT_EQ(Table(kParametricKind, 2).NR, 13);
  EXPECT_EQ(parametric_->MultipleTableID(), 1);  // the held tab again
  EXPECT_EQ(G().TableNR[kParametricKind], 13);

  recorded_.clear();
  // A new dialog starts with just the current tab selected, so this deletion touches T1 and
  // records one statement.
  InsertRunsModel remove(kParametricKind);
  remove.doInsert = false;
  remove.Where = ShapeWhere::After;
  remove.Row = 4;
  remove.NRows = 3;
  remove.OK();
  EXPECT_EQ(recorded_,
            std::vector<std::string>{"InsertParametricRuns 'T1' 4 -3"});
}

// A selection gives left column, top row, right column and bottom row, so {1, 3, 2, 5} spans rows
// 3 to 5 and presets a count of 3. Inserting goes after the top selected row, whereas deleting
// starts after the row above it so that the selected rows themselves go. A selection of row 1
// alone or one reaching the last run picks the top or the bottom instead.
TEST_F(TableUndoTest, RowMenuPresetsFollowTheSelection) {
  TenRunParametric({"T1"});
  struct Case {
    const char* name;
    bool insert;
    TRect selection;
    ShapeWhere where;
    std::int32_t row, rows;
  };
  const Case cases[] = {
      {"insert after the top row", true, {1, 3, 2, 5}, ShapeWhere::After, 3, 3},
      {"delete from the row above", false, {1, 3, 2, 5}, ShapeWhere::After, 2,
       3},
      {"the single row 1 is the top", true, {1, 1, 2, 1}, ShapeWhere::AtTop, 1,
       1},
      {"reaching the last run", false, {1, 8, 2, 10}, ShapeWhere::AtBottom, 7,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parametric_->Selection = c.selection;
    InsertRunsModel model(kParametricKind);
    model.PresetFromSelection(*parametric_, c.insert);
    // The preset fixes the table to the window's own, so no other tab can be chosen.
    EXPECT_FALSE(model.SelectorEnabled);
    EXPECT_EQ(model.doInsert, c.insert);
    EXPECT_EQ(model.Where, c.where);
    EXPECT_EQ(model.Row, c.row);
    EXPECT_EQ(model.NRows, c.rows);
    model.Cancel();
    model.Close();
  }
}

// -------------------------------------------------------- Lookup columns

TEST_F(TableUndoTest, InsertedColumnsAreNamedByPositionAndKeepTheOldWidths) {
  TableFormRec* lookup = TenRowLookup(3);
  // The first width belongs to the row heading, so column c has its width at index c. New columns
  // inserted at position 0 therefore take their widths after the 60.
  lookup->GridColWidths = {60, 91, 92, 93};
  std::string name;
  // The name is both input and output: empty on entry, it asks for names made from each column's
  // position, and it comes back as the last new column's name in quotes. A result of 1 means the
  // change was made, 0 that it was refused.
  ASSERT_EQ(ChangeLookupColumns(0, 2, name, false, {}), 1);
  const MultipleTableRec& t = Table(kLookupKind);
  std::vector<std::string> titles;
  for (const auto& link : t.Links) titles.push_back(link->Title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"New 1", "New 2", "C1", "C2", "C3"}));
  EXPECT_EQ(name, "'New 2'");
  EXPECT_EQ(lookup->GridColWidths,
            (std::vector<std::int32_t>{60, 80, 80, 91, 92, 93}));
  for (std::int32_t c = 1; c <= 5; ++c) {
    // Columns are renumbered by their new position, the moved ones included.
    EXPECT_EQ(t.Links[c - 1]->Column, c);
    EXPECT_EQ(t.Links[c - 1]->VarNo, c);
  }
  EXPECT_EQ(G().TableNC[kLookupKind], 5);
  // Column 3 is the old C1, so it still holds the seeds of column 1.
  EXPECT_EQ(Rows(kLookupKind, 3), Seeds(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(t.Links[0]->Data.size(), 11u);
}

TEST_F(TableUndoTest, ColumnNamesFormatsAndWidths) {
  struct Case {
    const char* name;
    std::string given, format;
    std::string title, name_after;
    DecForm form;
    bool strings;
  };
  // A backslash in the given name becomes the line break between name and units in the title, yet
  // the name is handed back with its backslash. The format is a letter with optional digits; the
  // letter may be lower case, and without digits 3 is kept.
  const Case cases[] = {
      {"name over units", "P\\kPa", "", "P\rkPa", "P\\kPa",
       {DecStyle::Auto, 3}, false},
      {"strings", "", "S", "New 3", "'New 3'", {DecStyle::StrVar, 3}, true},
      {"fixed with 4 digits", "x", "F4", "x", "x", {DecStyle::FixedDecimal, 4},
       false},
      {"time in lower case", "", "t", "New 3", "'New 3'",
       {DecStyle::TimeForm, 3}, false},
      {"exponent", "", "E2", "New 3", "'New 3'", {DecStyle::FloatDecimal, 2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().TableLists[kLookupKind].clear();
    TenRowLookup(3);
    std::string name = c.given;
    // Inserting one column after the second makes it the third, hence Links[2] and the default
    // name New 3.
    ASSERT_EQ(ChangeLookupColumns(2, 1, name, false, c.format), 1);
    const TDataLink& link = *Table(kLookupKind).Links[2];
    EXPECT_EQ(link.Title, c.title);
    EXPECT_EQ(name, c.name_after);
    EXPECT_EQ(link.LForm.Style, c.form.Style);
    EXPECT_EQ(link.LForm.Digits, c.form.Digits);
    EXPECT_EQ(link.isStrVar, c.strings);
  }
  G().TableLists[kLookupKind].clear();
  TableFormRec* lookup = TenRowLookup(2);
  // Widths of 5 and 300 are not taken over into the grid; both columns get the window's default
  // width instead.
  Table(kLookupKind).Links[0]->ColWidth = 5;
  Table(kLookupKind).Links[1]->ColWidth = 300;
  std::string name;
  ASSERT_EQ(ChangeLookupColumns(2, 1, name, false, {}), 1);
  EXPECT_EQ(lookup->GridColWidths[1], lookup->DefaultColWidth);
  EXPECT_EQ(lookup->GridColWidths[2], lookup->DefaultColWidth);
}

TEST_F(TableUndoTest, DeletingColumnsIsCutToThoseThatExist) {
  TenRowLookup(5);
  std::string name;
  // Three columns after the fourth are asked for, but only the fifth exists, so one goes and C4
  // becomes the last.
  ASSERT_EQ(ChangeLookupColumns(4, -3, name, false, {}), 1);
  ASSERT_EQ(Table(kLookupKind).Links.size(), 4u);
  EXPECT_EQ(Table(kLookupKind).Links[3]->Title, "C4");
  EXPECT_EQ(G().TableNC[kLookupKind], 4);
}

TEST_F(TableUndoTest, ALookupTableHoldsAtMost1500Columns) {
  // The table starts exactly at the limit, so a single further column is enough to be refused.
  TableFormRec* lookup = TenRowLookup(kMaxLookupColumns);
  std::string name;
  EXPECT_EQ(ChangeLookupColumns(0, 1, name, false, {}), 0);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "There is an upper limit of 1500 columns for a Lookup Table.");
  EXPECT_EQ(Table(kLookupKind).Links.size(), 1500u);

  // From the window's item the refused insertion is undone.
  lookup->Selection = TRect{3, 1, 3, 10};
  // The selection is in column 3, so a column wrongly left behind would stand at index 2 in place
  // of C3.
  InsertLookupColumnBeside(*lookup, /*left=*/true);
  EXPECT_EQ(Table(kLookupKind).Links.size(), 1500u);
  EXPECT_EQ(Table(kLookupKind).Links[2]->Title, "C3");

  // Under a macro the message goes to its log.
  TempDir dir;
  // With a macro running from a file and its log on, the refusal is written to the log and no box
  // is shown.
  G().MacroRunning = MacroRunKind::FromFile;
  G().MacroLogOn = true;
  G().MacroLogFile = dir.path() / "macro.log";
  EXPECT_EQ(ChangeLookupColumns(0, 1, name, false, {}), 0);
  EXPECT_EQ(services().boxes.size(), 2u);  // the two shown before
  std::ifstream in(G().MacroLogFile);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str(),
            "Error: There is an upper limit of 1500 columns for a Lookup "
            "Table.\n");
}

TEST_F(TableUndoTest, InsertColumnsDialogRecordsOneColumn) {
  TenRowLookup(3);
  InsertColsModel model;
  // The count is left at the dialog's initial value, which the recorded statement shows to be one
  // column.
  model.Where = ShapeWhere::After;
  model.Col = 2;
  EXPECT_TRUE(model.OK());
  EXPECT_EQ(recorded_, std::vector<std::string>{
                           "InsertLookupColumn 'Lookup 1' 2 'New 3'"});

  recorded_.clear();
  InsertColsModel remove;
  remove.doInsert = false;
  // Four, not three, because the insertion above has already added a column.
  remove.NCols = 4;  // every column
  services().answers.push_back(kResultCancel);
  EXPECT_FALSE(remove.OK());
  EXPECT_EQ(services().boxes.back().text,
            "This action will delete the table.  Continue?");
  EXPECT_EQ(Table(kLookupKind).Links.size(), 4u);
  EXPECT_TRUE(recorded_.empty());
}

// ---------------------------------------------------------------- Undo

TEST_F(TableUndoTest, UndoTwiceRedoes) {
  TenRunParametric({"T1"});
  parametric_->GridColWidths = {60, 70, 75};
  Table(kParametricKind).RowInfo.assign(12, TRowInfoItem{});
  Table(kParametricKind).RowInfo[4].Border = true;  // under run 5
  ASSERT_TRUE(InsertDeleteRows(*parametric_, 2, 3));
  const std::vector<Real> after_edit = Rows(kParametricKind, 1);
  // Changed after the edit, so the second Undo must return the widths in force when the first was
  // called, not those at the time of the edit.
  parametric_->GridColWidths = {60, 90, 95};

  Undo(*parametric_);
  EXPECT_EQ(G().TableNR[kParametricKind], kTen);
  EXPECT_EQ(G().TableRunLast, kTen);
  EXPECT_EQ(Rows(kParametricKind, 1), Seeds(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(Table(kParametricKind).RowInfo[4].Border);
  EXPECT_EQ(parametric_->GridColWidths, (std::vector<std::int32_t>{60, 70, 75}));

  // Three runs went in after run 2, so old run 5 is now run 8 and its border is at index 7.
  Undo(*parametric_);
  EXPECT_EQ(G().TableNR[kParametricKind], 13);
  EXPECT_EQ(Rows(kParametricKind, 1), after_edit);
  EXPECT_TRUE(Table(kParametricKind).RowInfo[7].Border);  // moved with run 5
  EXPECT_EQ(parametric_->GridColWidths, (std::vector<std::int32_t>{60, 90, 95}));
}

TEST_F(TableUndoTest, UndoRestoresWholeColumnsAndTheirVariables) {
  TenRunParametric({"T1"});
  TDataLink& t = Link(kParametricKind, 1, 1);
  t.BackColorIndex = 3;
  t.AltUnits = "F";
  t.Equation = "#2*2";
  t.LForm = {DecStyle::FixedDecimal, 5};
  MakeUndo(*parametric_);
  // Fetched again by position rather than through the reference above, so the test does not assume
  // that the same column object stays in the list.
  Link(kParametricKind, 1, 1).BackColorIndex = 0;
  Link(kParametricKind, 1, 1).Equation.clear();
  // The column's format is also kept in its variable. Undo must write the column's 5 digits back
  // over this 1, or the two would disagree.
  VariableAt(*G().MainBlock, 1)->DisplayF = {DecStyle::Auto, 1};
  Undo(*parametric_);
  const TDataLink& back = Link(kParametricKind, 1, 1);
  EXPECT_EQ(back.BackColorIndex, 3);
  EXPECT_EQ(back.AltUnits, "F");
  EXPECT_EQ(back.Equation, "#2*2");
  EXPECT_EQ(VariableAt(*G().MainBlock, 1)->DisplayF.Digits, 5);
  EXPECT_EQ(G().ParametricColumnVars, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TableUndoTest, NoUndoAfterATabChangeOrInArraysAndIntegral) {
  TenRunParametric({"T1", "T2"});
  ASSERT_TRUE(InsertDeleteRows(*parametric_, 0, 1));
  // Tab positions count from 0. Leaving T1 and returning to it is enough to make the copy
  // unusable, so the 11 runs stay.
  SwitchTableTab(*parametric_, 1);
  SwitchTableTab(*parametric_, 0);
  Undo(*parametric_);
  EXPECT_EQ(G().TableNR[kParametricKind], 11);

  // These kinds keep no undo copy: a row count of -1 marks that there is none, and Undo then
  // changes nothing.
  for (const std::int32_t kind : {kArraysKind, kIntegralKind}) {
    SCOPED_TRACE(kind);
    TableFormRec* form = MakeWindow(kind, "Main");
    AddTable(kind, "Main", 3, {"X"});
    MakeUndo(*form);
    EXPECT_EQ(form->UndoCopy().RowCount, -1);
    Undo(*form);
    EXPECT_EQ(Table(kind).Links.size(), 1u);
  }
}

// The copy is the kind's, not the window's: it goes when the window goes
// with its tables or is made anew, so no later Undo brings back columns
// of tables that are gone.
TEST_F(TableUndoTest, TheUndoCopyGoesWithTheKindsWindow) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*drop)();
  };
  const Case cases[] = {
      {"freed with its tables", [] { DropTableWindow(kLookupKind); }},
      {"made anew", [] { (void)NewTableForm(kLookupKind); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().TableLists[kLookupKind].clear();
    TableFormRec* lookup = TenRowLookup(2);
    MakeUndo(*lookup);
    // The copy is reached through its kind, since the window that made it may be gone after the
    // drop.
    ASSERT_GE(TableUndoCopy(kLookupKind).RowCount, 0);
    ASSERT_EQ(TableUndoCopy(kLookupKind).Columns.size(), 2u);
    c.drop();
    EXPECT_EQ(TableUndoCopy(kLookupKind).RowCount, -1);
    EXPECT_TRUE(TableUndoCopy(kLookupKind).Columns.empty());
  }
}

// -------------------------------------------------------------- Clear

TEST_F(TableUndoTest, ClearOfWholeRowsDeletesThem) {
  TenRunParametric({"T1"});
  // Both columns are selected across rows 3 and 4, so these are whole rows and Clear removes them
  // instead of emptying them.
  parametric_->Selection = TRect{1, 3, 2, 4};
  EXPECT_EQ(Clear(*parametric_), ClearOutcome::RowsDeleted);
  EXPECT_EQ(Rows(kParametricKind, 1), Seeds(1, {1, 2, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(G().TableRunLast, 8);
  Undo(*parametric_);
  EXPECT_EQ(Rows(kParametricKind, 1), Seeds(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TableUndoTest, ClearOfPartOfTheTableEmptiesItsCells) {
  TenRunParametric({"T1"});
  // Column 2 alone is selected, so the rows stay. Its two cells become empty and unflagged, while
  // column 1 of the same rows keeps its flag.
  parametric_->Selection = TRect{2, 3, 2, 4};
  EXPECT_EQ(Clear(*parametric_), ClearOutcome::CellsCleared);
  EXPECT_EQ(Rows(kParametricKind, 2), Seeds(2, {1, 2, 0, 0, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(Flag(3, 2));
  EXPECT_TRUE(Flag(3, 1));
  // The sum is computed again without the two cells: 2055 - 203 - 204 = 1648.
  EXPECT_EQ(Link(kParametricKind, 1, 2).Data[10],
            2000.0L + 55.0L - 203.0L - 204.0L);  // the sum without them
}

TEST_F(TableUndoTest, ClearRowsUnflagsTheEmptiedCells) {
  TenRunParametric({"T1"});
  // Column 1 alone is selected, yet ClearRows empties the selected rows in both columns. It keeps
  // the row count, unlike Clear on whole rows.
  parametric_->Selection = TRect{1, 2, 1, 3};
  ClearRows(*parametric_);
  for (std::int32_t col = 1; col <= 2; ++col) {
    EXPECT_EQ(Cell(2, col), kNoValue);
    EXPECT_FALSE(Flag(2, col));
    EXPECT_FALSE(Flag(3, col));
  }
  EXPECT_EQ(G().TableNR[kParametricKind], kTen);
}

TEST_F(TableUndoTest, ClearOfEverythingAsksBeforeTheTableGoes) {
  struct Case {
    const char* name;
    std::int32_t kind;
    const char* question;
  };
  const Case cases[] = {
      {"Parametric", kParametricKind, "Delete existing Parametric table?"},
      {"Lookup", kLookupKind, "Delete existing Lookup table?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenRunParametric({"T1"});
    TableFormRec* form =
        c.kind == kLookupKind ? TenRowLookup(2) : parametric_;
    // Selecting each cell means the table itself goes, so Clear asks first: Cancel reports
    // TableKept, and agreeing frees the window because no other table is left.
    form->Selection = TRect{1, 1, 2, kTen};
    services().boxes.clear();
    services().answers.push_back(kResultCancel);
    EXPECT_EQ(Clear(*form), ClearOutcome::TableKept);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.question);
    EXPECT_EQ(G().TableNR[c.kind], kTen);
    services().answers.push_back(kResultOk);
    EXPECT_EQ(Clear(*form), ClearOutcome::WindowFreed);
    EXPECT_EQ(TableForms()[c.kind], nullptr);
    // The Parametric case frees this window, and TenRunParametric writes through parametric_, so
    // the next pass needs a new one.
    parametric_ = MakeWindow(kParametricKind, "T1");
  }
}

TEST_F(TableUndoTest, DeletingTheLastColumnOfTheOnlyLookupTableFreesTheWindow) {
  TableFormRec* lookup = TenRowLookup(2);
  lookup->Selection = TRect{1, 1, 1, kTen};
  // No answer is queued for the first deletion because a column remains. The second would leave
  // none, so it asks, and then returns false because the window has gone.
  ASSERT_TRUE(DeleteSelectedColumns(*lookup, 1));
  EXPECT_EQ(Table(kLookupKind).Links.size(), 1u);
  EXPECT_EQ(Table(kLookupKind).Links[0]->Title, "C2");
  services().answers.push_back(kResultOk);
  EXPECT_FALSE(DeleteSelectedColumns(*lookup, 1));
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_TRUE(G().TableLists[kLookupKind].empty());
}

TEST_F(TableUndoTest, LookupEquationsDropTheirTableReference) {
  TenRowLookup(2);
  EquationRec reader;
  // This equation has both the table's name in its text and a lookup token among its tokens; the
  // other has neither and must keep its text.
  reader.PEqn = "x = LOOKUP('Lookup 1', 2, 1)";
  reader.PolArray = {kTokLookup, kTokEnd};
  EquationRec other;
  other.PEqn = "y = 2";
  other.PolArray = {kTokEnd};
  reader.NextEqn = &other;
  G().MainBlock->FirstEqnHndl = &reader;
  G().CompiledOK = true;
  std::string name;
  EXPECT_EQ(ChangeLookupColumns(0, 1, name, /*free_equation_caches=*/true, {}),
            1);
  // Both equations are local to this test, so the block has to let go of them before they are
  // destroyed.
  G().MainBlock->FirstEqnHndl = nullptr;
  EXPECT_TRUE(reader.PEqn.empty());
  EXPECT_EQ(other.PEqn, "y = 2");
  // With an equation's text dropped, the earlier compilation no longer holds.
  EXPECT_FALSE(G().CompiledOK);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
