// AlterValuesTest.cpp - filling a table column by rule, string or
// clearing, the column dialog's refusals and added rows, its macro line,
// and the dialog across Parametric tables.
#include "tables/data/AlterValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/AlterColumnDialog.h"
#include "tables/AlterTablesDialog.h"
#include "tables/TableForm.h"
#include "tables/TableUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

// Values reached by repeated multiplication or a logarithm: a few units
// in the last place of a 64-bit mantissa, far inside this.
constexpr Real kRelTol = 1e-15L;
// Calculated cells in every run before a fill; none equals a fill value.
constexpr Real kCalculated = 777.25L;

// Gives each test a Parametric table of ten runs whose columns 1 and 2 hold calculated values,
// 778.25 and 779.25. The two differ from each other and from the fill values, so a test can see
// which cells a fill wrote, which it emptied and which it left alone. Column 3 holds strings and
// is not prepared here.
class AlterValuesTest : public TableTest {
 protected:
  static constexpr std::int32_t kTenRuns = 10;

  void SetUp() override {
    TableTest::SetUp();
    // Adds the runs missing from ten behind the kRuns the base fixture starts with; the loops
    // below index all ten, so a failure must stop the set-up.
    ASSERT_TRUE(InsertDeleteTableRows(kParametricKind, kTenRuns - kRuns, kRuns));
    ASSERT_EQ(G().TableNR[kParametricKind], kTenRuns);
    for (std::int32_t r = 1; r <= kTenRuns; ++r) {
      for (std::int32_t c = 1; c <= 2; ++c) {
        Cell(r, c) = kCalculated + static_cast<Real>(c);
        // A false flag marks the cell as calculated, not entered. Runs count from 1 but TableConst
        // from 0, hence r - 1.
        Link(kParametricKind, 1, c).TableConst[r - 1] = false;
      }
    }
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // a beep
    // Puts time between a beep during set-up and the first one a test counts.
    clock().AdvanceMs(2000);
  }

  // Lookup window "Lookup 1" of `rows` rows and columns A, B, C.
  MultipleTableRec& LookupTable(std::int32_t rows) {
    lookup_ = MakeWindow(kLookupKind, "Lookup 1");
    MultipleTableRec& t = AddTable(kLookupKind, "Lookup 1", rows,
                                   {"A", "B", "C"});
    // The shared counts are set by hand to agree with the new table; the added-rows test expects
    // TableNR to move together with the table's own NR.
    G().TableNR[kLookupKind] = rows;
    G().TableNC[kLookupKind] = 3;
    return t;
  }

  // A later beep would be merged with one just played.
  int Beeps() {
    // Moves the clock on each call, so a call just before an action keeps that action's beep
    // separate. The result is a running total, so tests compare differences.
    clock().AdvanceMs(2000);
    return services().beeps;
  }

  // Null until LookupTable has been called.
  TableFormRec* lookup_ = nullptr;
};

// One fill and its outcome. v2 is the last value, the increment or the factor, depending on the
// rule; n counts only when a pattern is set, and the plain cases just carry 10.
struct FillCase {
  const char* name;
  IncType rule;
  AlterPattern pattern;
  std::int32_t n;
  Real v1, v2;
  std::int32_t first, last;
  std::vector<Real> expected;  // rows first..last
};

// Expected rows worked out by hand from the rule's definition.
TEST_F(AlterValuesTest, FillsRowsByRule) {
  using P = AlterPattern;
  // Three worked cases. The log fill from 1 to 1000 over 4 rows has 3 steps, each a factor of 10.
  // Repeating every 3 from 0 to 1 steps by 0.5 and starts again at the fourth row. Applying every
  // 2 over 5 rows makes 3 groups, so the step is (2 - 0) / 2 = 1 and the rows read 0, 0, 1, 1, 2.
  const FillCase cases[] = {
      {"linear 1 to 10", IncType::LastValue, P::None, 10, 1, 10, 1, 10,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"log 1 to 1000", IncType::LastValuelog, P::None, 10, 1, 1000, 1, 4,
       {1, 10, 100, 1000}},
      {"log of negatives", IncType::LastValuelog, P::None, 10, -2, -32, 2, 6,
       {-2, -4, -8, -16, -32}},
      {"repeat every 3", IncType::LastValue, P::Repeat, 3, 0, 1, 1, 7,
       {0, 0.5L, 1, 0, 0.5L, 1, 0}},
      {"apply every 2", IncType::LastValue, P::ApplyEvery, 2, 0, 2, 1, 5,
       {0, 0, 1, 1, 2}},
      {"increment over runs 3-7", IncType::Increment, P::None, 10, 10, 2, 3, 7,
       {10, 12, 14, 16, 18}},
      {"multiplier", IncType::Multiplier, P::None, 10, 3, 2, 2, 5,
       {3, 6, 12, 24}},
      {"one row takes the first value", IncType::LastValue, P::None, 10, 5, 9,
       4, 4, {5}},
      {"apply every N over fewer rows keeps V1", IncType::LastValue,
       P::ApplyEvery, 5, 7, 9, 1, 3, {7, 7, 7}},
      {"repeat with fewer rows than N steps as N rows", IncType::LastValue,
       P::Repeat, 5, 0, 4, 1, 3, {0, 1, 2}},
      {"log repeat every 3", IncType::LastValuelog, P::Repeat, 3, 1, 100, 1, 6,
       {1, 10, 100, 1, 10, 100}},
      {"increment repeat every 2", IncType::Increment, P::Repeat, 2, 4, 3, 5,
       9, {4, 7, 4, 7, 4}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up again for each case, because the fill before it has changed values and flags that
    // this one expects to be calculated.
    SetUp();
    AlterRule rule{c.rule, c.pattern, c.n, c.v1, c.v2};
    // A rule the check refuses would make the expected rows meaningless, so the case ends here.
    ASSERT_EQ(CheckAlterRule(rule, c.first, c.last), AlterField::None);
    FillColumnByRule(*parametric_, Link(kParametricKind, 1, 1), rule, c.first,
                     c.last);
    // Collects what column 1 should add up to, for comparison with the total kept in the row after
    // the last run. For the multiplier case that is 3 + 6 + 12 + 24 = 45 plus six untouched cells
    // of 778.25, together 4714.5.
    Real sum = 0.0L;
    for (std::int32_t r = 1; r <= kTenRuns; ++r) {
      SCOPED_TRACE(r);
      const bool inside = r >= c.first && r <= c.last;
      // Outside the range both columns must keep their values, and column 1 its calculated flag.
      if (!inside) {
        EXPECT_EQ(Cell(r, 1), kCalculated + 1);
        EXPECT_FALSE(Flag(r, 1));
        EXPECT_EQ(Cell(r, 2), kCalculated + 2);
        sum += Cell(r, 1);
        continue;
      }
      // expected starts at the first filled row: in a fill of runs 3 to 7, run 3 reads element 0.
      const Real want = c.expected[static_cast<std::size_t>(r - c.first)];
      // The tolerance scales with the value, so a wanted 0 must be met exactly.
      EXPECT_NEAR(Cell(r, 1), want, std::fabs(want) * kRelTol);
      EXPECT_TRUE(Flag(r, 1));
      sum += want;
      // A run of new inputs loses its results, except one step per N rows.
      if (c.pattern == P::ApplyEvery)
        EXPECT_EQ(Cell(r, 2), kCalculated + 2);
      else
        EXPECT_EQ(Cell(r, 2), kNoValue);
    }
    EXPECT_NEAR(Cell(kTenRuns + 1, 1), sum, std::fabs(sum) * kRelTol);
    // A fill must leave the document marked as unsaved.
    EXPECT_FALSE(G().DocumentSaved);
  }
}

TEST_F(AlterValuesTest, StringAndClearFills) {
  TDataLink& names = Link(kParametricKind, 1, 3);
  // A string cell holds the number of its string table entry, not the text itself.
  const std::int32_t n = StoreStringValue("pump");
  FillColumnString(*parametric_, names, n, 2, 4);
  for (std::int32_t r = 2; r <= 4; ++r) {
    EXPECT_EQ(Cell(r, 3), static_cast<Real>(n));
    EXPECT_TRUE(Flag(r, 3));
    // A string counts as a new input too, so the calculated value in the same run is dropped.
    EXPECT_EQ(Cell(r, 1), kNoValue);
  }
  EXPECT_EQ(Cell(5, 1), kCalculated + 1);

  // Run 6 becomes an entered value while 7 and 8 stay calculated, so the clear below has to deal
  // with both kinds.
  Cell(6, 2) = 5.5L;
  Link(kParametricKind, 1, 2).TableConst[5] = true;
  ClearColumnRows(*parametric_, Link(kParametricKind, 1, 2), 6, 8);
  for (std::int32_t r = 6; r <= 8; ++r) {
    EXPECT_EQ(Cell(r, 2), kNoValue);
    EXPECT_FALSE(Flag(r, 2));
    EXPECT_EQ(Cell(r, 1), kNoValue);  // the run's results go too
  }
  EXPECT_EQ(Cell(9, 2), kCalculated + 2);
}

TEST_F(AlterValuesTest, MacroLines) {
  struct Case {
    const char* name;
    bool clear;
    IncType rule;
    const char* want;
  } cases[] = {
      {"clear", true, IncType::LastValue,
       "AlterValues  'Table 1'  X  Rows=1..10  Clear "},
      {"last", false, IncType::LastValue,
       "AlterValues  'Table 1'  X  Rows=1..10  First=1 Last=10"},
      {"increment", false, IncType::Increment,
       "AlterValues  'Table 1'  X  Rows=1..10  First=1 Inc=10"},
      {"multiplier", false, IncType::Multiplier,
       "AlterValues  'Table 1'  X  Rows=1..10  First=1 Mult=10"},
      {"log", false, IncType::LastValuelog,
       "AlterValues  'Table 1'  X  Rows=1..10  First=1 Last(log)10"},
  };
  // The lines are compared whole, so the double blanks, the blank after Clear and the missing "="
  // in Last(log) all count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AlterValuesMacroLine("Table 1", "X", 1, 10, c.clear, c.rule, "1",
                                   "10"),
              c.want);
  }
  // A value of 300 digits overruns the line, which must be cut at kAlterLineCapacity.
  const std::string long_value(300, '9');
  const std::string line = AlterValuesMacroLine(
      "Table 1", "X", 1, 10, false, IncType::LastValue, long_value, "1");
  EXPECT_EQ(line.size(), kAlterLineCapacity);
  // The text before the value is 45 characters long, so the first 50 also take in five of its
  // digits.
  EXPECT_EQ(line.substr(0, 50),
            ("AlterValues  'Table 1'  X  Rows=1..10  First=" + long_value)
                .substr(0, 50));
}

// ------------------------------------------------------- column dialog

TEST_F(AlterValuesTest, ColumnDialogFillsRecordsAndKeepsPattern) {
  std::vector<std::string> recorded;
  // The hook refers to a local of this test, so it may be called only while the test body runs.
  G().MacroMemoAdd = [&recorded](const std::string& s) {
    recorded.push_back(s);
  };
  parametric_->Selection = {1, 2, 1, 6};  // column 1, runs 2..6
  // The model takes its first and last row from the selection made above.
  TableChgDlgModel model(*parametric_, 1);
  ASSERT_TRUE(model.Valid());
  EXPECT_EQ(model.Caption(), "T:  Column 1");
  EXPECT_EQ(model.FirstRow, 2);
  EXPECT_EQ(model.LastRow, 6);
  // No equation is offered for a Parametric table; the lookup table test further down expects the
  // opposite.
  EXPECT_FALSE(model.EquationOffered());
  model.FirstText = "0";
  model.SecondText = "2";
  model.PatternOn = true;
  model.PatternItem = AlterPattern::ApplyEvery;
  // Five rows in groups of two make three groups, and from 0 to 2 that is a step of 1: 0, 0, 1, 1,
  // 2.
  model.PatternRows = 2;
  ASSERT_EQ(model.Apply(), AlterField::None);
  const Real want[] = {0, 0, 1, 1, 2};
  for (std::int32_t r = 2; r <= 6; ++r) EXPECT_EQ(Cell(r, 1), want[r - 2]);
  const TDataLink& link = Link(kParametricKind, 1, 1);
  EXPECT_TRUE(link.RepeatApplyChecked);
  // The link keeps the pattern as a list index, where 1 stands for ApplyEvery.
  EXPECT_EQ(link.RepeatApplyItemIndex, 1);
  EXPECT_EQ(link.RepeatApplyRows, 2);
  EXPECT_EQ(link.FirstValueField, 0.0L);
  EXPECT_EQ(link.IncorLastValueField, 2.0L);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0],
            "AlterValues  'Table 1'  T  Rows=2..6  First=0 Last=2");
  // The kept pattern is what the dialog proposes next time.
  TableChgDlgModel again(*parametric_, 1);
  EXPECT_TRUE(again.PatternOn);
  EXPECT_EQ(again.PatternItem, AlterPattern::ApplyEvery);
  // The proposal is formatted from the numbers kept in the link, so the typed "0" comes back as
  // "0.000".
  EXPECT_EQ(again.FirstText, "0.000");
  EXPECT_EQ(again.SecondText, "2.000");
}

TEST_F(AlterValuesTest, ColumnDialogRefusesFields) {
  AddMainVariable("Fixed", "", {DecStyle::FixedDecimal, 2});
  // The -1 is what sets Fixed apart from Loose: both have a value, but only a variable marked this
  // way may be named in a field.
  G().CurrentBlock->Variable.back()->InUse = -1;
  G().CurrentBlock->Variable.back()->Value = 4.5L;
  AddMainVariable("Loose", "", {DecStyle::FixedDecimal, 2});
  G().CurrentBlock->Variable.back()->Value = 8.0L;
  // Each case is wrong in one respect, and refused names the field Apply must point to. A log fill
  // needs two ends other than zero, of one sign, and more than one row; with ends of different
  // sign the first value is the one refused.
  struct Case {
    const char* name;
    IncType rule;
    const char* first;
    const char* second;
    std::int32_t f, l;
    AlterField refused;
  } cases[] = {
      {"log from zero", IncType::LastValuelog, "0", "10", 1, 4,
       AlterField::FirstValue},
      {"log to zero", IncType::LastValuelog, "1", "0", 1, 4,
       AlterField::IncorLast},
      {"log across signs", IncType::LastValuelog, "-1", "10", 1, 4,
       AlterField::FirstValue},
      {"log over one row", IncType::LastValuelog, "1", "10", 3, 3,
       AlterField::LastRow},
      {"unknown name", IncType::LastValue, "abc", "10", 1, 4,
       AlterField::FirstValue},
      {"variable not fixed", IncType::LastValue, "1", "Loose", 1, 4,
       AlterField::IncorLast},
      {"number with junk", IncType::Increment, "1", "2x", 1, 4,
       AlterField::IncorLast},
      {"last before first", IncType::LastValue, "1", "2", 5, 4,
       AlterField::LastRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableChgDlgModel model(*parametric_, 1);
    model.Rule = c.rule;
    model.FirstText = c.first;
    model.SecondText = c.second;
    model.FirstRow = c.f;
    model.LastRow = c.l;
    // Read before Apply, which also moves the clock on, so the refusal's beep is counted by
    // itself.
    const int beeps = Beeps();
    EXPECT_EQ(model.Apply(), c.refused);
    EXPECT_EQ(services().beeps, beeps + 1);
    // A refused Apply must not have written part of the column.
    for (std::int32_t r = 1; r <= kTenRuns; ++r)
      EXPECT_EQ(Cell(r, 1), kCalculated + 1);
  }
  // A variable the equations fix gives its value.
  TableChgDlgModel model(*parametric_, 1);
  model.Rule = IncType::Increment;
  model.FirstText = "Fixed";
  // The increment may be negative: 4.5 in run 1 becomes 4.0 in run 2.
  model.SecondText = "-0.5";
  model.FirstRow = 1;
  model.LastRow = 2;
  ASSERT_EQ(model.Apply(), AlterField::None);
  EXPECT_EQ(Cell(1, 1), 4.5L);
  EXPECT_EQ(Cell(2, 1), 4.0L);
}

TEST_F(AlterValuesTest, ColumnDialogCancelRestoresColumn) {
  TableChgDlgModel model(*parametric_, 2);
  model.FirstText = "1";
  model.SecondText = "10";
  ASSERT_EQ(model.Apply(), AlterField::None);
  // The same texts now mean first value 1 and increment 10, so run 10 gets 1 + 9 * 10 = 91.
  model.Rule = IncType::Increment;
  ASSERT_EQ(model.Apply(), AlterField::None);  // Apply twice
  EXPECT_EQ(Cell(10, 2), 91.0L);
  // Cancel must go back to the state before the first Apply, not to the one between the two, and
  // restore the calculated flags along with the values.
  model.Cancel();
  for (std::int32_t r = 1; r <= kTenRuns; ++r) {
    EXPECT_EQ(Cell(r, 2), kCalculated + 2);
    EXPECT_FALSE(Flag(r, 2));
  }
}

TEST_F(AlterValuesTest, ColumnDialogStringColumn) {
  TableChgDlgModel model(*parametric_, 3);
  EXPECT_TRUE(model.IsString());
  // Only the first text is set, since a string column takes one text for all its rows.
  model.FirstText = "Water";
  ASSERT_EQ(model.Apply(), AlterField::None);
  // The rows must share one string table number, so the first row's number is the measure for the
  // others.
  const Real n = Cell(1, 3);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(n)), "Water");
  for (std::int32_t r = 1; r <= kTenRuns; ++r) EXPECT_EQ(Cell(r, 3), n);
}

TEST_F(AlterValuesTest, ColumnDialogAddsRowsToLookupTable) {
  struct Case {
    const char* name;
    int answer;
    std::int32_t rows_after;
    AlterField result;
  } cases[] = {
      {"yes adds the rows first", kResultYes, 12, AlterField::None},
      {"no sets the last row back", kResultNo, 10, AlterField::LastRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The yes case enlarges the table, so the no case needs a new one of ten rows.
    SetUp();
    MultipleTableRec& table = LookupTable(10);
    // Column 2 is B, which the checks below reach as Links[1].
    TableChgDlgModel model(*lookup_, 2);
    EXPECT_TRUE(model.EquationOffered());
    model.FirstText = "1";
    model.SecondText = "12";
    // Two rows past the end of the table, which is what makes Apply ask.
    model.LastRow = 12;
    // The answer has to be waiting before Apply opens its box.
    services().answers.push_back(c.answer);
    // Emptied so that the count below covers only the box Apply shows.
    services().boxes.clear();
    EXPECT_EQ(model.Apply(), c.result);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Confirmation: Add 2 rows to Lookup Table:Lookup 1?");
    EXPECT_EQ(table.NR, c.rows_after);
    EXPECT_EQ(G().TableNR[kLookupKind], c.rows_after);
    if (c.result == AlterField::None) {
      // From 1 to 12 over 12 rows the step is 1, so each cell equals its row number. This holds
      // only if the rows were added before the fill.
      for (std::int32_t r = 1; r <= 12; ++r)
        EXPECT_EQ(table.Links[1]->Data[r - 1], static_cast<Real>(r));
      EXPECT_TRUE(table.Modified);
    } else {
      // After a no, the last row returns to the table's end and nothing is filled, not even the
      // rows that exist.
      EXPECT_EQ(model.LastRow, 10);
      EXPECT_EQ(table.Links[1]->Data[0], kNoValue);
    }
  }
}

// ------------------------------------------------- across Parametric tables

class AlterTablesTest : public AlterValuesTest {
 protected:
  void SetUp() override {
    AlterValuesTest::SetUp();
    // A second table holds T and P the other way round, over 6 runs.
    MultipleTableRec& t2 =
        AddTable(kParametricKind, "Table 2", 6, {"P\rkPa", "T\rC", "Name$"});
    // The variable numbers follow the swapped titles, so column 1 is P here and column 2 is T.
    t2.Links[0]->VarNo = 2;
    t2.Links[1]->VarNo = 1;
    // No column offset is added, so an untouched cell here is 777.25, against 778.25 or 779.25 in
    // the first table.
    for (std::int32_t r = 0; r < 6; ++r) {
      t2.Links[0]->Data[r] = kCalculated;
      t2.Links[1]->Data[r] = kCalculated;
    }
  }
  // Columns of Table 2, counted from 1: Second(1) is P and Second(2) is T.
  static TDataLink& Second(std::int32_t col) {
    return Link(kParametricKind, 2, col);
  }
};

TEST_F(AlterTablesTest, FillsTheTitledColumnOfEveryChosenTable) {
  AlterValuesDlgModel model;
  ASSERT_TRUE(model.Valid());
  EXPECT_TRUE(model.SelectorEnabled);
  EXPECT_EQ(model.Titles, (std::vector<std::string>{"T", "P", "Name$"}));
  model.Selector.Click(0, false);  // all tables
  model.ListClick(1);              // P
  // Runs 3 to 7 fit the first table but reach past the six runs of the second.
  model.FirstRun = 3;
  model.LastRun = 7;
  model.Rule = IncType::Increment;
  model.FirstText = "10";
  model.SecondText = "2";
  ASSERT_EQ(model.FillTable(), AlterField::None);
  const Real want[] = {10, 12, 14, 16, 18};
  for (std::int32_t r = 1; r <= kTenRuns; ++r) {
    SCOPED_TRACE(r);
    if (r >= 3 && r <= 7)
      EXPECT_EQ(Cell(r, 2), want[r - 3]);
    else
      EXPECT_EQ(Cell(r, 2), kCalculated + 2);
  }
  // Table 2 has 6 runs: the range is held to them, and P is its column 1.
  for (std::int32_t r = 3; r <= 6; ++r)
    EXPECT_EQ(Second(1).Data[r - 1], want[r - 3]);
  // Run 2, just before the range, must stay as it was.
  EXPECT_EQ(Second(1).Data[1], kCalculated);
  EXPECT_EQ(Second(2).Data[2], kNoValue);  // its runs' results went
  // The range left behind is 3 to 6, as held to Table 2, not the 3 to 7 that was asked for.
  EXPECT_EQ(G().TableRunFirst, 3);
  EXPECT_EQ(G().TableRunLast, 6);
}

TEST_F(AlterTablesTest, CancelAfterApplyRestoresBothTables) {
  {
    // The model lives in its own block, so the checks after it see what remains once the dialog is
    // gone.
    AlterValuesDlgModel model;
    model.Selector.Click(0, false);
    model.ListClick(0);  // T
    // With SetValues off, FillTable empties the rows instead of filling them.
    model.SetValues = false;
    model.FirstRun = 1;
    model.LastRun = 4;
    ASSERT_EQ(model.FillTable(), AlterField::None);
    EXPECT_EQ(Cell(2, 1), kNoValue);
    EXPECT_EQ(Second(2).Data[1], kNoValue);
    model.Cancel();
  }
  EXPECT_EQ(Cell(2, 1), kCalculated + 1);
  EXPECT_EQ(Second(2).Data[1], kCalculated);
  // The column's saved copy must not outlast the dialog.
  EXPECT_TRUE(Link(kParametricKind, 1, 1).CopyData.empty());
  // Working through both tables must leave the first one selected.
  EXPECT_EQ(parametric_->MultipleTableID(), 1);
}

// Twenty Applies over a 10 x 10 grid, then Cancel: the dialog knows that
// Cancel undoes them, and the Solve Table range goes back with the values
// rather than staying at the last Apply's runs.
TEST_F(AlterTablesTest, CancelAfterApplyRestoresTheRunRangeToo) {
  // The run range is kept both in the shared area and in the table. Both start at 1 to 10, so a
  // leftover 9 to 10 would show in either.
  G().TableRunFirst = 1;
  G().TableRunLast = kTenRuns;
  MultipleTableRec& first_table = *G().TableLists[kParametricKind][0];
  first_table.FirstR = 1;
  first_table.LastR = kTenRuns;
  {
    AlterValuesDlgModel model;
    EXPECT_FALSE(model.CancelUndoesApply());
    model.ListClick(1);  // P
    model.Rule = IncType::Increment;
    model.FirstText = "10";
    model.SecondText = "2";
    model.FirstRun = 9;
    model.LastRun = 10;
    ASSERT_EQ(model.FillTable(), AlterField::None);
    // The answer turns true with the first successful Apply and false again once Cancel has undone
    // it.
    EXPECT_TRUE(model.CancelUndoesApply());
    EXPECT_EQ(G().TableRunFirst, 9);
    model.Cancel();
    EXPECT_FALSE(model.CancelUndoesApply());
  }
  EXPECT_EQ(Cell(9, 2), kCalculated + 2);
  EXPECT_EQ(G().TableRunFirst, 1);
  EXPECT_EQ(G().TableRunLast, kTenRuns);
  EXPECT_EQ(first_table.FirstR, 1);
  EXPECT_EQ(first_table.LastR, kTenRuns);
}

TEST_F(AlterTablesTest, StringColumnOnlyClearsAndRefusals) {
  AlterValuesDlgModel model;
  // Name$ is a string column, which this dialog can only clear, so choosing it must switch
  // SetValues off and disable it.
  model.ListClick(2);
  EXPECT_FALSE(model.SetValuesEnabled);
  EXPECT_FALSE(model.SetValues);
  model.ListClick(0);
  EXPECT_TRUE(model.SetValuesEnabled);
  // Set explicitly, as the refusals below depend on values being filled in.
  model.SetValues = true;
  model.FirstRun = 5;
  model.LastRun = 4;
  model.FirstText = "1";
  model.SecondText = "2";
  EXPECT_EQ(model.FillTable(), AlterField::LastRow);
  // The range is put right first, so that the text "none" is the only thing left to refuse.
  model.LastRun = 9;
  model.FirstText = "none";
  EXPECT_EQ(model.FillTable(), AlterField::FirstValue);
  // With no column chosen the refusal names the column although the first text is still wrong, so
  // the column is checked before the values.
  model.ListIndex = -1;
  EXPECT_EQ(model.FillTable(), AlterField::Column);
  // None of the three refusals may have touched column 1.
  for (std::int32_t r = 1; r <= kTenRuns; ++r)
    EXPECT_EQ(Cell(r, 1), kCalculated + 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
