// TableCellsTest.cpp - reading and writing cells of the table model: input
// flags, cleared runs, the sum row, header items, texts and macro lines.
#include "tables/data/TableCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/text/StringTable.h"
#include "platform/SourceData.h"
#include "tables/TableForm.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Sums and square roots of a few decimal values round a few times.
constexpr Real kSumTolerance = 8 * std::numeric_limits<Real>::epsilon();
// A unit conversion multiplies and divides by table factors: a few roundings
// relative to the result.
constexpr Real kConversionTolerance = 16 * std::numeric_limits<Real>::epsilon();

// Drives SetmyCell, GetMyCell, FillSumAvg and ClearTableRun on a Parametric window and checks the
// cells, flags and globals they change. Rows and columns count from 1 in the calls, while a link's
// Data counts from 0, so the sum row kRuns + 1 is element Data[kRuns]. Cell() is assigned directly
// where a test needs a value without the side effects of SetmyCell.
class TableCellsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // The lambda captures this fixture, so the callback in the shared globals is valid only as
    // long as the running test's object.
    G().MacroMemoAdd = [this](const std::string& line) {
      macro_lines_.push_back(line);
    };
  }

  // A user entry, a result of Solve Table, and a flag-only write.
  void Enter(std::int32_t row, std::int32_t col, Real v) {
    // The table's kind together with flag 1 makes this a user's entry: the cell is marked as
    // input, the calculated cells of its run are emptied and a macro line is recorded. Result
    // passes -1 and 0 and causes none of the three.
    SetmyCell(*parametric_, 1, v, kParametricKind, row, col, 1);
  }
  void Result(std::int32_t row, std::int32_t col, Real v) {
    SetmyCell(*parametric_, 1, v, -1, row, col, 0);
  }

  // text is input as well as output: for kColumnByNameRow it carries the name to look up. The
  // default TextOnly mode reads number and string columns alike, without a type error.
  Real Read(std::int32_t row, std::int32_t col, std::string& text,
            CellMode mode = CellMode::TextOnly) {
    // The input flag is dropped here; tests that check it call GetMyCell themselves.
    bool is_input = false;
    return GetMyCell(*parametric_, 1, row, col, text, is_input, mode);
  }

  std::vector<std::string> macro_lines_;
};

TEST_F(TableCellsTest, UserEntryMarksInputAndEmptiesCalculatedCellsOfItsRun) {
  Result(1, 2, 50.0L);
  Result(2, 2, 100.0L);
  Result(2, 3, 7.0L);
  FillSumAvg(*parametric_, 2);
  // Proves the sum was filled (50 + 100) before the entry; without this, the later check for an
  // empty sum could pass for a sum that never existed.
  ASSERT_EQ(Cell(kRuns + 1, 2), 150.0L);
  G().DocumentSaved = true;

  // Run 2 loses its calculated 100 and 7. The sum of column 2 is then emptied, not recomputed to
  // the remaining 50, and stays empty until FillSumAvg runs again.
  Enter(2, 1, 25.0L);

  EXPECT_EQ(Cell(2, 1), 25.0L);
  EXPECT_TRUE(Flag(2, 1));
  EXPECT_EQ(Cell(2, 2), kNoValue);
  EXPECT_EQ(Cell(2, 3), kNoValue);
  EXPECT_EQ(Cell(1, 2), 50.0L) << "another run was cleared";
  EXPECT_EQ(Cell(kRuns + 1, 2), kNoValue) << "sum of a cleared column";
  EXPECT_EQ(Cell(kRuns + 1, 1), kNoValue) << "sum after typing into empty";
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(TableCellsTest, WritingTheHeldValueChangesNothing) {
  Result(1, 1, 10.0L);  // a calculated 10: flag false
  Result(1, 2, 7.0L);
  G().DocumentSaved = true;

  // The value equals the one held, so the write has no effect at all, even though it comes from
  // the user: a calculated cell does not turn into an input this way.
  Enter(1, 1, 10.0L);

  EXPECT_FALSE(Flag(1, 1)) << "no input flag";
  EXPECT_EQ(Cell(1, 2), 7.0L) << "no cleared run";
  EXPECT_TRUE(macro_lines_.empty()) << "no macro line";
  EXPECT_TRUE(G().DocumentSaved);
}

TEST_F(TableCellsTest, ClearingAndResultsKeepOrSetFlagsAsDocumented) {
  Enter(3, 1, 5.0L);
  Result(3, 2, 9.0L);
  // kNoValue as a user entry is a clear: the cell stops being an input, but the run's results are
  // still dropped because they depended on it.
  Enter(3, 1, kNoValue);
  EXPECT_FALSE(Flag(3, 1)) << "clearing unmarks the cell";
  EXPECT_EQ(Cell(3, 2), kNoValue) << "clearing empties the run";

  Enter(4, 1, 3.0L);
  Result(4, 1, 8.0L);
  EXPECT_EQ(Cell(4, 1), 8.0L);
  EXPECT_TRUE(Flag(4, 1)) << "a result keeps an input's flag";
  Result(4, 2, 6.0L);
  EXPECT_FALSE(Flag(4, 2)) << "a result stays calculated";

  Result(2, 1, 6.0L);
  // Flag -1 marks the cell without treating the write as an entry. Column 1 of the same run holds
  // a calculated 6, which an ordinary entry would have emptied.
  SetmyCell(*parametric_, 1, 4.0L, -1, 2, 2, -1);
  EXPECT_TRUE(Flag(2, 2)) << "a flag-only write marks an entry";
  EXPECT_EQ(Cell(2, 1), 6.0L) << "a flag-only write clears nothing";
}

TEST_F(TableCellsTest, SumRowFollowsChangesAndIsRefilled) {
  Enter(1, 1, 1.0L);
  Enter(2, 1, 2.0L);
  Enter(3, 1, 3.0L);
  FillSumAvg(*parametric_, 1);
  EXPECT_EQ(Cell(kRuns + 1, 1), 6.0L);
  EXPECT_FALSE(Flag(kRuns + 1, 1));

  // The shown sum is adjusted by the difference between new and old value. That needs an old
  // value, so typing into an empty cell empties the sum instead.
  Enter(2, 1, 5.0L);  // 6 - 2 + 5
  EXPECT_EQ(Cell(kRuns + 1, 1), 9.0L);
  Enter(4, 1, 4.0L);  // the old value was empty
  EXPECT_EQ(Cell(kRuns + 1, 1), kNoValue);
  FillSumAvg(*parametric_, 1);  // 1 + 5 + 3 + 4
  EXPECT_EQ(Cell(kRuns + 1, 1), 13.0L);

  // With the sum row off, neither the entry nor the refill touches the sum element: the column now
  // adds up to 2 + 5 + 3 + 4 = 14, but the stored 13 stays.
  G().FormatInfo.ShowSum = false;
  Enter(1, 1, 2.0L);
  FillSumAvg(*parametric_, 1);
  EXPECT_EQ(Cell(kRuns + 1, 1), 13.0L) << "sum row off: sum untouched";
}

TEST_F(TableCellsTest, FillSumAvgCombinesUncertaintiesAndMarksStringSums) {
  TDataLink& p = Link(kParametricKind, 1, 2);
  Result(1, 2, 10.0L);
  Result(2, 2, 20.0L);
  p.UncertaintyPos = 0;
  p.UncertData = {0.3L, 0.4L, kNoValue, kNoValue, kNoValue};

  // The uncertainties are present but the window does not show them, so the sum's uncertainty is
  // 0, not 0.5.
  FillSumAvg(*parametric_, 2);
  EXPECT_EQ(p.Data[kRuns], 30.0L);
  EXPECT_EQ(p.SumUncertainty, 0.0L) << "uncertainties not shown";

  parametric_->ShowUncertainty = true;
  FillSumAvg(*parametric_, 2);  // sqrt(0.3^2 + 0.4^2)
  EXPECT_NEAR(p.SumUncertainty, 0.5L, kSumTolerance);

  // Column 3 holds strings, which cannot be added. Its sum element gets the number of a string
  // table entry whose text is one blank, so the cell has a valid string to show.
  FillSumAvg(*parametric_, 3);
  const Real blank = Link(kParametricKind, 1, 3).Data[kRuns];
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(blank)), " ");
}

TEST_F(TableCellsTest, CellTextFollowsFormatAndExponentForm) {
  struct TextCase {
    const char* name;
    Real value;
    bool e_format;
    const char* text;
  };
  const TextCase cases[] = {
      {"variable's fixed format", 12.5L, false, "12.50"},
      {"exponent form of the window", 12.5L, true, "1.2500000000000E+01"},
      {"empty cell", kNoValue, false, ""},
      {"large negative value", -1.0e10L, false, "-10000000000.00"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned directly, so the cell keeps its calculated state and is_input must come back false.
    Cell(1, 1) = c.value;
    parametric_->doEFormat = c.e_format;
    // Both outputs start with wrong values, so the checks show that GetMyCell sets them for each
    // case; an empty cell gives an empty text, not the caller's old one.
    std::string text = "unchanged";
    bool is_input = true;
    const Real got =
        GetMyCell(*parametric_, 1, 1, 1, text, is_input, CellMode::Number);
    EXPECT_EQ(got, c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_FALSE(is_input);
  }
}

TEST_F(TableCellsTest, ExponentFormWhileCopyingWithShift) {
  Cell(1, 1) = 12.5L;
  // Copying alone keeps the column's format; the exponent form appears here once CopyWithShift is
  // set as well.
  parametric_->doingCopytoClip = true;
  std::string text;
  Read(1, 1, text);
  EXPECT_EQ(text, "12.50");
  parametric_->CopyWithShift = true;
  Read(1, 1, text);
  EXPECT_EQ(text, "1.2500000000000E+01");
}

TEST_F(TableCellsTest, StringCellsAndTypeChecks) {
  const std::int32_t water = StoreStringValue("Water");
  // A string cell stores the string's number in the string table. Number 1 is what an empty string
  // cell reads as, so the stored text needs a higher one to be told apart.
  ASSERT_GT(water, 1);
  std::string text;
  EXPECT_EQ(Read(1, 3, text, CellMode::String), 1.0L)
      << "an empty string cell reads as string number 1";

  Cell(2, 3) = water;
  EXPECT_EQ(Read(2, 3, text, CellMode::String), water);
  EXPECT_EQ(text, "Water");
  EXPECT_EQ(Read(2, 3, text, CellMode::TextOnly), water);
  EXPECT_EQ(G().ErrorNo, 0);

  struct MismatchCase {
    const char* name;
    std::int32_t col;
    CellMode mode;
  };
  const MismatchCase mismatches[] = {
      {"number read from a string column", 3, CellMode::Number},
      {"string read from a number column", 1, CellMode::String},
  };
  for (const MismatchCase& c : mismatches) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the error found below was raised by this read and not left by
    // the previous one.
    G().ErrorNo = 0;
    // The check goes by the column's type, not the cell's content, and the mismatch is reported
    // twice: as a special return value and in ErrorNo.
    EXPECT_EQ(Read(2, c.col, text, c.mode), kCellTypeMismatch);
    EXPECT_EQ(G().ErrorNo, kErrTableFormatMismatch);
  }
}

TEST_F(TableCellsTest, AlternateUnitsReadConvertsTheValue) {
  LoadUnitsFile(SourceDataFolder());
  ASSERT_EQ(G().ErrorNo, 0);
  // A Parametric column takes its alternate units from its variable, whereas the Lookup columns
  // below carry them in their own link.
  G().MainBlock->Variable[0]->AltUnits = "F";
  Cell(1, 1) = 100.0L;  // 100 C = 212 F
  std::string text;
  EXPECT_NEAR(Read(1, 1, text, CellMode::AltUnits), 212.0L,
              212.0L * kConversionTolerance);
  EXPECT_EQ(text, "212.00");

  TableFormRec* lookup = MakeWindow(kLookupKind, "Data");
  MultipleTableRec& data =
      AddTable(kLookupKind, "Data", 1, {"Pressure\r[kPa]", "x", "y\r[zzz]"});
  for (auto& link : data.Links) {
    link->Data[0] = 250.0L;
    // The blanks around the name are deliberate: the conversion must still find the unit.
    link->AltUnits = " bar ";
  }
  // Column 2 covers the case without alternate units; column 3 has them, but its own unit zzz is
  // not known. Both read as kNoValue with an empty text.
  data.Links[1]->AltUnits.clear();
  struct AltCase {
    const char* name;
    std::int32_t col;
    Real value;
    const char* text;
  };
  const AltCase cases[] = {
      {"kPa shown in bar", 1, 2.5L, "2.500"},  // 250 kPa = 2.5 bar
      {"no alternate units", 2, kNoValue, ""},
      {"unknown units", 3, kNoValue, ""},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = -5;  // a pending warning survives the conversion
    text = "passed in";
    bool is_input = false;
    const Real got =
        GetMyCell(*lookup, 1, 1, c.col, text, is_input, CellMode::AltUnits);
    // kNoValue is a marker and not a quantity, so it is compared exactly; a tolerance scaled by it
    // would mean nothing.
    if (c.value == kNoValue) {
      EXPECT_EQ(got, kNoValue);
    } else {
      EXPECT_NEAR(got, c.value, c.value * kConversionTolerance);
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(G().ErrorNo, -5);
  }
}

TEST_F(TableCellsTest, HeaderRowsGiveTitlesNamesColumnsAndUnits) {
  std::string text = "p";
  // A lookup by name ignores case and returns the column's number, or -1 if no title matches.
  EXPECT_EQ(Read(kColumnByNameRow, 0, text), 2.0L);
  EXPECT_EQ(text, "P");
  text = "t";
  EXPECT_EQ(Read(kColumnByNameRow, 0, text), 1.0L) << "units part ignored";
  text = "Q";
  EXPECT_EQ(Read(kColumnByNameRow, 0, text), -1.0L);

  // For the title and table name rows the result is in text; the returned -1 and -2 are fixed
  // codes, not cell values.
  EXPECT_EQ(Read(kTitleRow, 1, text), -1.0L);
  EXPECT_EQ(text, "T");
  EXPECT_EQ(Read(kTableNameRow, 1, text), -2.0L);
  EXPECT_EQ(text, "Table 1");

  // Column 1 bound to the last variable of the main program.
  G().MainBlock->Variable[2]->Units = "kg";
  // Entries are variable numbers counted from 1, one per column: 3 means Variable[2], whose units
  // were just set to kg, and 99 is past the last variable.
  G().ParametricColumnVars = {3, 2, 99};
  EXPECT_EQ(Read(kUnitsRow, 1, text), 1.0L);
  EXPECT_EQ(text, "kg");
  Read(kUnitsRow, 3, text);
  EXPECT_EQ(text, "?") << "no such variable";
}

TEST_F(TableCellsTest, UncertaintyIsShownAndReturnedForNegativeColumns) {
  TDataLink& t = Link(kParametricKind, 1, 1);
  t.UncertaintyPos = 0;
  t.UncertData.assign(kRuns + 1, kNoValue);
  t.UncertData[0] = 0.25L;
  t.SumUncertainty = 0.5L;
  Cell(1, 1) = 12.5L;
  Cell(kRuns + 1, 1) = 12.5L;

  std::string text;
  EXPECT_EQ(Read(1, 1, text), 12.5L);
  // The literal is split after \xB1 because a hex escape takes in every hex digit that follows,
  // here the 0 of 0.25.
  EXPECT_EQ(text,
            "12.50\xB1"
            "0.25");
  // A negative column asks for the uncertainty of the column with that number, as a value and not
  // as part of the text.
  EXPECT_EQ(Read(1, -1, text), 0.25L);
  // The sum row's uncertainty comes from SumUncertainty; the last element of UncertData was left
  // at kNoValue, so reading that one would fail here.
  EXPECT_EQ(Read(kRuns + 1, -1, text), 0.5L) << "sum row: SumUncertainty";
  EXPECT_EQ(Read(2, -1, text), kNoValue) << "empty cell: no uncertainty";
}

// Saved files and copied cells read the text without the digit groups
// the user chose to see, value and uncertainty alike; the preference
// itself is left alone.
TEST_F(TableCellsTest, PlainTextLeavesOutTheDigitGroupsTheWindowShows) {
  TDataLink& t = Link(kParametricKind, 1, 1);
  t.UncertaintyPos = 0;
  t.UncertData.assign(kRuns + 1, kNoValue);
  t.UncertData[0] = 1234.25L;
  Cell(1, 1) = 12345.5L;
  G().FormatInfo.DoThousandsSeparator = true;
  std::string text;
  // The default mode follows the window, so the groups appear in both the value and its
  // uncertainty.
  EXPECT_EQ(Read(1, 1, text), 12345.5L);
  EXPECT_EQ(text,
            "12,345.50\xB1"
            "1,234.25");
  EXPECT_EQ(Read(1, 1, text, CellMode::PlainText), 12345.5L);
  EXPECT_EQ(text,
            "12345.50\xB1"
            "1234.25");
  EXPECT_TRUE(G().FormatInfo.DoThousandsSeparator);
}

// A position outside the table leaves text untouched, unlike an empty cell inside it, which sets
// text to an empty string. The last valid row is the sum row kRuns + 1, so kRuns + 2 is the first
// one past the end.
TEST_F(TableCellsTest, MissingTablesColumnsAndRowsReadAsEmpty) {
  struct MissingCase {
    const char* name;
    std::int32_t row;
    std::int32_t col;
  };
  const MissingCase cases[] = {
      {"no such column", 1, 9},
      {"row 0", 0, 1},
      {"row after the sum element", kRuns + 2, 1},
      {"unknown header row", -7, 1},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "unchanged";
    EXPECT_EQ(Read(c.row, c.col, text), kNoValue);
    EXPECT_EQ(text, "unchanged");
  }
  // A write past the end is ignored; it must not make the column's data grow.
  SetmyCell(*parametric_, 1, 3.0L, 1, kRuns + 2, 1, 1);
  EXPECT_EQ(Link(kParametricKind, 1, 1).Data.size(), kRuns + 1u);
}

TEST_F(TableCellsTest, AnotherTableIsReadAndWrittenWithoutBecomingCurrent) {
  MultipleTableRec& other =
      AddTable(kParametricKind, "Table 2", 2, {"T\rC", "P\rkPa"});
  other.Links[0]->Data[0] = 4.5L;
  std::string text;
  bool is_input = false;
  // The second argument chooses the table, so table 2 is read through a window whose current table
  // remains 1.
  EXPECT_EQ(GetMyCell(*parametric_, 2, 1, 1, text, is_input, CellMode::Number),
            4.5L);
  EXPECT_EQ(GetMyCell(*parametric_, 2, kTableNameRow, 1, text, is_input,
                      CellMode::Number),
            -2.0L);
  EXPECT_EQ(text, "Table 2");
  EXPECT_EQ(parametric_->MultipleTableID(), 1);

  // Regression: a user entry in another table cleared the current table's
  // run instead of its own.
  Result(1, 2, 50.0L);
  other.Links[1]->Data[0] = 60.0L;
  // Both tables hold a calculated value in run 1, column 2, so clearing the wrong one would show
  // in either of the checks below.
  SetmyCell(*parametric_, 2, 3.0L, kParametricKind, 1, 1, 1);
  EXPECT_EQ(other.Links[1]->Data[0], kNoValue);
  EXPECT_EQ(Cell(1, 2), 50.0L);
}

TEST_F(TableCellsTest, ClearTableRunEmptiesCalculatedCellsAndTheirSums) {
  Enter(2, 1, 1.0L);
  Result(2, 2, 2.0L);
  Cell(kRuns + 1, 1) = 1.0L;
  Cell(kRuns + 1, 2) = 2.0L;

  // Without an extra row no sum is shown, so ClearTableRun empties the calculated cell but leaves
  // the sums alone.
  parametric_->NExtraRows() = 0;
  ClearTableRun(*parametric_, 2);
  EXPECT_EQ(Cell(2, 1), 1.0L);
  EXPECT_EQ(Cell(2, 2), kNoValue);
  EXPECT_EQ(Cell(kRuns + 1, 2), 2.0L) << "no sum row shown";

  // The first call emptied this cell, so it is filled again to give the second call a calculated
  // value to clear.
  Result(2, 2, 2.0L);
  parametric_->NExtraRows() = 1;
  ClearTableRun(*parametric_, 2);
  EXPECT_EQ(Cell(kRuns + 1, 2), kNoValue);
  EXPECT_EQ(Cell(kRuns + 1, 1), 1.0L) << "input column keeps its sum";
}

TEST_F(TableCellsTest, OtherKindsFlagWrittenCellsAndLookupRecordsChanges) {
  TableFormRec* lookup = MakeWindow(kLookupKind, "Data");
  MultipleTableRec& data =
      AddTable(kLookupKind, "Data", 3, {"x", "Pressure\r[kPa]"});
  data.Links[1]->TableConst[2] = false;
  G().DocumentSaved = true;

  // Written with flag 0, yet the cell becomes an input: the rule that results stay calculated
  // holds for Parametric tables, not for Lookup tables.
  SetmyCell(*lookup, 1, 2.5L, kLookupKind, 3, 2, 0);
  EXPECT_EQ(data.Links[1]->Data[2], 2.5L);
  EXPECT_TRUE(data.Links[1]->TableConst[2]);
  EXPECT_TRUE(data.Modified);
  EXPECT_FALSE(G().DocumentSaved);
  ASSERT_EQ(macro_lines_.size(), 1u);
  EXPECT_EQ(macro_lines_[0], "Lookup['Data',3,2]=2.500");

  std::string text;
  bool is_input = false;
  GetMyCell(*lookup, 1, 3, 2, text, is_input, CellMode::Number);
  EXPECT_TRUE(is_input);
  EXPECT_EQ(
      GetMyCell(*lookup, 1, kUnitsRow, 2, text, is_input, CellMode::Number),
      2.0L);
  EXPECT_EQ(text, "[kPa]");

  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 2, {"X[i]"});
  // Starts as true so that the check proves the read sets it: an Arrays cell is reported as not
  // being an input.
  is_input = true;
  GetMyCell(*arrays, 1, 1, 1, text, is_input, CellMode::Number);
  EXPECT_FALSE(is_input);
}

TEST_F(TableCellsTest, ParametricMacroLinesOnlyForUserEntries) {
  Enter(1, 1, 25.0L);
  Result(1, 2, 3.0L);
  ASSERT_EQ(macro_lines_.size(), 1u);
  EXPECT_EQ(macro_lines_[0], "Parametric['Table 1',1,1]=25.00");

  // The number takes the decimal separator and the row and column are parted by ArgSeparator,
  // while the comma after the table's name stays.
  G().DecimalSeparator = ',';
  G().ThousandSeparator = '.';
  G().ArgSeparator = ';';
  Enter(2, 1, 7.5L);
  ASSERT_EQ(macro_lines_.size(), 2u);
  EXPECT_EQ(macro_lines_[1], "Parametric['Table 1',2;1]=7,50");

  // No callback means no recording; the write itself must still go through without calling the
  // empty function.
  G().MacroMemoAdd = nullptr;
  Enter(3, 1, 1.0L);
  EXPECT_EQ(macro_lines_.size(), 2u) << "recording off";
}

}  // namespace
}  // namespace kyv
