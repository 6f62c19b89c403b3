// TableClipboardTest.cpp - table copy, cut and paste through the scripted
// clipboard: the copy's text and formats, the field reader, and the paste
// with its questions, added rows and columns, string columns and headers.
#include "tables/TableClipboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/TableForm.h"
#include "tables/TableUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

// Entered values are kept to within this relative difference after a copy
// and paste through the private format: 14 significant digits.
constexpr Real kFourteenDigits = 1e-13L;

// Adds to the table fixture a recorder for macro lines, a filled Parametric table, a Lookup table
// and a one-call paste. Rows and columns are counted from 1 in the helpers, while the Data and
// TableConst vectors behind them count from 0.
class TableClipboardTest : public TableTest {
 protected:
  // Tests that loop over cases call this again to start each case afresh, so the recorded lines
  // must be emptied here as well as in a new fixture.
  void SetUp() override {
    TableTest::SetUp();
    recorded_.clear();
    // The hook captures this fixture, so it may only be called while the fixture lives.
    G().MacroMemoAdd = [this](const std::string& line) {
      recorded_.push_back(line);
    };
  }

  // Parametric runs 1..4: T = 20.5 + run, P = 1000 * run, Name$ "w<run>".
  void FillParametric() {
    for (std::int32_t r = 1; r <= kRuns; ++r) {
      Cell(r, 1) = 20.5L + static_cast<Real>(r);
      Cell(r, 2) = 1000.0L * static_cast<Real>(r);
      // A string cell holds a number that stands for the text. StoreStringValue gives that number,
      // and the tests turn it back with StringTableText.
      Cell(r, 3) = StoreStringValue("w" + std::to_string(r));
      // Every filled cell is also flagged, which marks it as an entered value instead of a
      // calculated one. Run 1 sits at index 0.
      for (std::int32_t c = 1; c <= kColumns; ++c)
        Link(kParametricKind, 1, c).TableConst[static_cast<std::size_t>(r - 1)] =
            true;
    }
  }

  // The Lookup window's "Lookup 1" of `rows` rows over columns A [m], B, C.
  TableFormRec& Lookup(std::int32_t rows) {
    // Window and table carry the same name, "Lookup 1", which is also the name the recorded Paste
    // lines show.
    TableFormRec* form = MakeWindow(kLookupKind, "Lookup 1");
    MultipleTableRec& t =
        AddTable(kLookupKind, "Lookup 1", rows, {"A\r[m]", "B", "C"});
    for (const auto& link : t.Links) link->LForm = {DecStyle::Auto, 3};
    // The counts per kind are kept apart from the links, so they are set here to agree with the
    // three columns just made. The tests for added rows and columns read them after the paste.
    G().TableNR[kLookupKind] = rows;
    G().TableNC[kLookupKind] = 3;
    return *form;
  }

  // Reads table 1 of the Lookup kind. A test that builds several Lookup tables has to clear the
  // list between them, or this would go on returning the first one.
  static TDataLink& LookupLink(std::int32_t col) {
    return Link(kLookupKind, 1, col);
  }
  static Real LookupCell(std::int32_t row, std::int32_t col) {
    return LookupLink(col).Data[static_cast<std::size_t>(row - 1)];
  }

  // Takes row before column, but TRect is filled as left, top, right, bottom, so the column comes
  // first there. The one-cell selection is where the first field lands.
  void PasteAt(TableFormRec& form, std::int32_t row, std::int32_t col,
               const std::string& text, PasteOptions options = {}) {
    services().SetClipboardText(text);
    form.Selection = TRect{col, row, col, row};
    Paste(form, options);
  }

  // Macro lines in the order they were recorded since the last SetUp.
  std::vector<std::string> recorded_;
};

// ------------------------------------------------------------------ copy

TEST_F(TableClipboardTest, CopyWithHeadersGivesNamesUnitsAndRows) {
  FillParametric();
  // A value above a thousand, so that a grouping mark would show in the copied text if the copy
  // did not switch grouping off: 12,345.50 instead of 12345.50.
  Cell(2, 1) = 12345.5L;
  G().FormatInfo.DoThousandsSeparator = true;
  // Columns 1 to 3 of rows 1 and 2.
  parametric_->Selection = TRect{1, 1, 3, 2};
  CopyTtoClip(*parametric_, /*with_headers=*/true, /*eformat=*/false);
  // Names and units take one line each. Name$ has no units, so the units line ends in a tab and
  // the field count stays at three. No line end follows the last row.
  EXPECT_EQ(services().clipboard,
            "T\tP\tName$\r\n"
            "[C]\t[kPa]\t\r\n"
            "21.50\t1000.0\tw1\r\n"
            "12345.50\t2000.0\tw2");
  EXPECT_TRUE(G().FormatInfo.DoThousandsSeparator) << "grouping restored";
  ASSERT_EQ(recorded_.size(), 1u);
  // The recorded line gives row before column for both corners, the reverse of the order in TRect.
  EXPECT_EQ(recorded_[0], "Copy ParametricTable 'Table 1' R1 C1 R2 C3");
  // The copy leaves only the top left cell selected.
  EXPECT_EQ(parametric_->Selection, (TRect{1, 1, 1, 1}));
}

TEST_F(TableClipboardTest, OnlyANormalCopyOffersThePrivateFormat) {
  FillParametric();
  // One third cannot be written out in the two decimals of column T, so the shown text and the
  // private format must differ.
  Cell(1, 1) = 1.0L / 3.0L;
  struct Case {
    const char* name;
    bool eformat;
    bool private_format;
  };
  const Case cases[] = {{"Copy", false, true},
                        {"Copy (E-format)", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, because a copy shrinks the selection to one cell.
    parametric_->Selection = TRect{1, 1, 2, 1};
    CopyTtoClip(*parametric_, /*with_headers=*/false, c.eformat);
    // The normal copy runs first, so the E-format case also proves that the private data of the
    // earlier copy is gone from the clipboard.
    const auto data = services().ClipboardFormatBytes(kMimeTableData);
    EXPECT_EQ(data.has_value(), c.private_format);
    if (c.eformat) {
      EXPECT_NE(services().clipboard.find('E'), std::string::npos)
          << services().clipboard;
    } else {
      EXPECT_EQ(services().clipboard, "0.33\t1000.0");
      ASSERT_TRUE(data.has_value());
      // The private data holds its numbers in exponent form while the plain text keeps the column
      // formats.
      EXPECT_NE(data->find('E'), std::string::npos) << *data;
    }
  }
}

TEST_F(TableClipboardTest, CutEmptiesTheCellsAndOneUndoBringsThemBack) {
  FillParametric();
  // Columns 1 and 2 of rows 2 and 3; row 1 stays outside and must not change.
  parametric_->Selection = TRect{1, 2, 2, 3};
  CutToClip(*parametric_);
  // A cut offers text only, unlike a normal copy.
  EXPECT_FALSE(services().ClipboardFormatBytes(kMimeTableData).has_value());
  EXPECT_NE(services().clipboard.find("\r\n"), std::string::npos);
  for (std::int32_t r = 2; r <= 3; ++r)
    for (std::int32_t c = 1; c <= 2; ++c) {
      // An emptied cell holds kNoValue, not zero, and loses its entered flag too.
      EXPECT_EQ(Cell(r, c), kNoValue) << r << "," << c;
      EXPECT_FALSE(Flag(r, c)) << r << "," << c;
    }
  EXPECT_EQ(Cell(1, 1), 21.5L);
  // A single Undo must restore all the cut cells, checked at two opposite corners: 20.5 + 2 = 22.5
  // and 1000 * 3 = 3000.
  Undo(*parametric_);
  EXPECT_EQ(Cell(2, 1), 22.5L);
  EXPECT_EQ(Cell(3, 2), 3000.0L);
}

// ---------------------------------------------------------------- fields

TEST_F(TableClipboardTest, FieldsSplitAtBlanksOnlyWithoutTabs) {
  struct Case {
    const char* name;
    const char* text;
    char decimal;
    bool string_column;
    std::vector<std::string> fields;
  };
  // One tab anywhere turns blanks into plain text: "a b\tc d" gives two fields, not four. A string
  // column also keeps its blanks and commas, while in a number column a decimal comma is turned
  // into a point, so "1,5" reads as "1.5".
  const Case cases[] = {
      {"blanks split without tabs", "1 2.5 3", '.', false, {"1", "2.5", "3"}},
      {"tabs only once one is there", "a b\tc d", '.', false, {"a b", "c d"}},
      {"empty field between tabs", "1\t\t3", '.', false, {"1", "", "3"}},
      {"lines end at LF, CR dropped", "1\t2\r\n3\t4", '.', false,
       {"1", "2", "3", "4"}},
      {"blank inside quotes kept", "'a b' c", '.', false, {"a b", "c"}},
      {"string column keeps blanks", "a b", '.', true, {"a b"}},
      {"decimal comma becomes point", "1,5\t2", ',', false, {"1.5", "2"}},
      {"string column keeps its comma", "1,5", ',', true, {"1,5"}},
      {"trailing line end adds nothing", "7\r\n", '.', false, {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal;
    // The two separators must differ, so the thousands mark takes whichever sign the decimal mark
    // leaves free.
    G().ThousandSeparator = c.decimal == ',' ? '.' : ',';
    const std::string text = c.text;
    // Found once for the whole text and passed to every call, so a tab on one line stops blanks
    // from splitting the other lines too.
    const bool has_tab = text.find('\t') != std::string::npos;
    // The reader moves pos forward itself; the caller only starts it at 0 and hands it back
    // unchanged.
    std::int64_t pos = 0;
    bool more = false;
    std::vector<std::string> fields;
    // The bound lets a reader that never reports the end fail the comparison instead of hanging
    // the test.
    for (int guard = 0; guard < 20; ++guard) {
      std::string f = NextClipboardField(text, pos, more, c.string_column,
                                         has_tab);
      // A negative position means that no field was left, so the returned string is dropped. This
      // is why "7\r\n" gives one field and no empty second one.
      if (pos < 0) break;
      fields.push_back(f);
    }
    EXPECT_EQ(fields, c.fields);
  }
}

// ---------------------------------------------------------------- paste

TEST_F(TableClipboardTest, PastedNumbersFollowTheUsersSeparators) {
  struct Case {
    const char* name;
    char decimal;
    const char* text;
    Real value;
  };
  const Case cases[] = {
      {"decimal comma", ',', "1,5", 1.5L},
      {"group comma under a point", '.', "1,234.5", 1234.5L},
      {"group point under a comma", ',', "1.234,5", 1234.5L},
      {"exponent form", '.', "-2.5E+03", -2500.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new table, and the list is cleared at the end of the loop so that
    // LookupCell finds the new one as table 1.
    TableFormRec& form = Lookup(3);
    G().DecimalSeparator = c.decimal;
    G().ThousandSeparator = c.decimal == ',' ? '.' : ',';
    PasteAt(form, 2, 2, c.text);
    // An exact comparison works here because 1.5, 1234.5 and -2500 are all exact in binary.
    EXPECT_EQ(LookupCell(2, 2), c.value);
    EXPECT_TRUE(services().boxes.empty());
    G().TableLists[kLookupKind].clear();
  }
}

TEST_F(TableClipboardTest, LinesBeyondTheLastRowAskOnceAndAddRows) {
  FillParametric();
  // Only one answer is queued, though two rows are missing: the question is asked once for the
  // whole paste.
  services().answers = {kResultYes};
  // Starts in the last row, so 7 goes into row 4 and the lines with 8 and 9 need the new rows 5
  // and 6.
  PasteAt(*parametric_, kRuns, 1, "7\r\n8\r\n9");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("number of rows of data"),
            std::string::npos)
      << services().boxes[0].text;
  ASSERT_EQ(G().TableNR[kParametricKind], kRuns + 2);
  EXPECT_EQ(Cell(4, 1), 7.0L);
  EXPECT_EQ(Cell(5, 1), 8.0L);
  EXPECT_EQ(Cell(6, 1), 9.0L);
  EXPECT_TRUE(Flag(6, 1));
  EXPECT_EQ(Cell(6, 2), kNoValue) << "added rows start empty";
  // The sum row follows the new rows.
  const Real sum = 21.5L + 22.5L + 23.5L + 7.0L + 8.0L + 9.0L;
  // The sum lies one row below the last run, now row 7: 67.5 from runs 1 to 3 plus 7 + 8 + 9 gives
  // 91.5.
  EXPECT_EQ(Cell(kRuns + 3, 1), sum);
}

TEST_F(TableClipboardTest, RefusedRowsEndThePasteButStillFinishIt) {
  FillParametric();
  // After a No, the value that still fits is kept and the lines with 8 and 9 are dropped. The sum
  // in row 5 is renewed all the same, 67.5 + 7 = 74.5, and the paste is recorded.
  services().answers = {kResultNo};
  PasteAt(*parametric_, kRuns, 1, "7\r\n8\r\n9");
  EXPECT_EQ(G().TableNR[kParametricKind], kRuns);
  EXPECT_EQ(Cell(4, 1), 7.0L);
  EXPECT_EQ(Cell(kRuns + 1, 1), 21.5L + 22.5L + 23.5L + 7.0L);
  EXPECT_FALSE(G().DocumentSaved);
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0], "Paste Parametric 'Table 1' R4 C1");
}

TEST_F(TableClipboardTest, AMacroAddsRowsOnlyWithItsAddOption) {
  struct Case {
    const char* name;
    bool add_rows;
    std::int32_t rows_after;
  };
  const Case cases[] = {{"with /A", true, kRuns + 1},
                        {"without /A", false, kRuns}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the table over, since the row added in the first case would spoil the row count
    // expected of the second.
    SetUp();
    G().MacroRunning = MacroRunKind::InWindow;
    // The second line needs a fifth row. While a macro runs no question is shown, so the add
    // option alone decides whether that row is made.
    PasteAt(*parametric_, kRuns, 1, "1\r\n2", PasteOptions{0, c.add_rows});
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(G().TableNR[kParametricKind], c.rows_after);
  }
}

TEST_F(TableClipboardTest, FieldsBeyondAParametricTableAreDropped) {
  // Each line has a fourth field for a table of three columns. Both 9s are dropped without a
  // question, and the second line must still start in column 1 of row 2.
  PasteAt(*parametric_, 1, 1, "1\t2\tx\t9\r\n3\t4\ty\t9");
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().TableNC[kParametricKind], kColumns);
  EXPECT_EQ(Cell(1, 2), 2.0L);
  EXPECT_EQ(Cell(2, 1), 3.0L) << "the next line starts at the first column";
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Cell(2, 3))), "y");
}

TEST_F(TableClipboardTest, FieldsBeyondALookupTableAddAColumnWhenAgreed) {
  TableFormRec& form = Lookup(3);
  // One Yes covers both missing columns and both lines of text.
  services().answers = {kResultYes};
  PasteAt(form, 1, 1, "1\t2\t3\t4\t5\r\n6\t7\t8\t9\t10");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("number of columns of data"),
            std::string::npos);
  ASSERT_EQ(G().TableNC[kLookupKind], 5);
  // New columns are titled by their position in the table, and they start as number columns in the
  // Auto format with 3 digits.
  EXPECT_EQ(LookupLink(4).Title, "Column4");
  EXPECT_EQ(LookupLink(5).Title, "Column5");
  EXPECT_EQ(LookupLink(4).LForm, (DecForm{DecStyle::Auto, 3}));
  EXPECT_FALSE(LookupLink(4).isStrVar);
  EXPECT_EQ(LookupCell(1, 4), 4.0L);
  EXPECT_EQ(LookupCell(2, 5), 10.0L);
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0], "Paste Lookup 'Lookup 1' R1 C1");
}

TEST_F(TableClipboardTest, NonNumericFieldAsksForAStringColumn) {
  struct Case {
    const char* name;
    int answer;
    bool string_column;
    // With Yes the paste goes on and 8 reaches row 3. With No it ends at the field "12x", so row 3
    // is never touched.
    Real next_line;  // row 3 of column A
  };
  const Case cases[] = {{"Yes", kResultYes, true, 8.0L},
                        {"No", kResultNo, false, kNoValue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TableFormRec& form = Lookup(3);
    // One decimal, so that 2.5 becomes the text "2.5" when the column turns into strings.
    LookupLink(2).LForm = {DecStyle::FixedDecimal, 1};
    LookupLink(2).Data[0] = 2.5L;  // a number already in the column
    services().answers = {c.answer};
    // Starting at row 2, column 1, the field "12x" falls on row 2, column 2, the cell the question
    // must name.
    PasteAt(form, 2, 1, "5\t12x\r\n8\t9");
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("paste '12x' in row 2 column 2"),
              std::string::npos)
        << services().boxes[0].text;
    EXPECT_EQ(LookupCell(2, 1), 5.0L) << "cells pasted before stay";
    EXPECT_EQ(LookupLink(2).isStrVar, c.string_column);
    EXPECT_EQ(LookupCell(3, 1), c.next_line);
    if (c.string_column) {
      EXPECT_EQ(StringTableText(static_cast<std::int32_t>(LookupCell(2, 2))),
                "12x");
      // Once the column holds strings, a field that looks like a number is stored as text too.
      EXPECT_EQ(StringTableText(static_cast<std::int32_t>(LookupCell(3, 2))),
                "9");
      // regression: the column's numbers were read as string numbers
      EXPECT_EQ(StringTableText(static_cast<std::int32_t>(LookupCell(1, 2))),
                "2.5");
    } else {
      // After a No the column stays numeric and its old value is unchanged.
      EXPECT_EQ(LookupCell(1, 2), 2.5L);
    }
    // Holds for both answers: a paste that ends early still marks the document as changed and is
    // recorded.
    EXPECT_FALSE(G().DocumentSaved);
    EXPECT_EQ(recorded_.back(), "Paste Lookup 'Lookup 1' R2 C1");
  }
}

TEST_F(TableClipboardTest, PasteSpecialSetsTitlesAndUnits) {
  struct Case {
    const char* name;
    // 1 takes the first line as titles; 2 also takes the second line as units.
    std::int32_t option;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {"names", 1, "Depth\tB\r\n4\t5", "Depth"},
      {"names and units", 2, "Depth\tB\r\n[ft]\t\r\n4\t5", "Depth\r[ft]"},
      {"units without brackets", 2, "Depth\tB\r\nft\t\r\n4\t5",
       "Depth\r[ft]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TableFormRec& form = Lookup(3);
    // Units join the title after a carriage return and get brackets if they lack them, so "ft"
    // gives "Depth\r[ft]". The empty units field of column 2 leaves its title as plain "B".
    PasteAt(form, 1, 1, c.text, PasteOptions{c.option, false});
    EXPECT_EQ(LookupLink(1).Title, c.title);
    EXPECT_EQ(LookupLink(2).Title, "B");
    // Header lines use up no table rows: the data line lands in the selected row 1, and the table
    // keeps its three rows.
    EXPECT_EQ(LookupCell(1, 1), 4.0L);
    EXPECT_EQ(LookupCell(1, 2), 5.0L);
    EXPECT_EQ(G().TableNR[kLookupKind], 3);
  }
}

TEST_F(TableClipboardTest, PrivateFormatKeepsFourteenDigits) {
  TableFormRec& form = Lookup(3);
  const Real third = 1.0L / 3.0L;
  LookupLink(1).Data[0] = third;
  LookupLink(1).LForm = {DecStyle::FixedDecimal, 3};
  form.Selection = TRect{1, 1, 1, 1};
  CopyTtoClip(form, /*with_headers=*/false, /*eformat=*/false);
  // The plain text has only the three shown decimals, so the digits checked below must come from
  // the private format.
  EXPECT_EQ(services().clipboard, "0.333");
  form.Selection = TRect{2, 3, 2, 3};
  // Calls Paste directly, because PasteAt would first put its own text on the clipboard in place
  // of the copy.
  Paste(form, PasteOptions{});
  // The plain text 0.333 would be off by one part in a thousand, far outside the limit.
  EXPECT_LT(std::fabs(LookupCell(3, 2) - third) / third, kFourteenDigits)
      << static_cast<double>(LookupCell(3, 2));
}

TEST_F(TableClipboardTest, BlankRunsShrinkAndQuotedBlanksSurvive) {
  TableFormRec& form = Lookup(3);
  LookupLink(3).isStrVar = true;
  // Flag and format are set together, since StrVarType goes by the format and clears a flag that
  // disagrees with it.
  LookupLink(3).LForm = {DecStyle::StrVar, 0};
  // Four blanks between 1 and 2 count as one separator. Inside the quotes the two blanks do not
  // split the field, but they too shrink to one.
  PasteAt(form, 1, 1, "1    2  'a  b'");
  EXPECT_EQ(LookupCell(1, 1), 1.0L);
  EXPECT_EQ(LookupCell(1, 2), 2.0L);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(LookupCell(1, 3))),
            "a b");
}

TEST_F(TableClipboardTest, UnmatchedQuotesAreShownOnceAndCleared) {
  TableFormRec& form = Lookup(3);
  LookupLink(1).isStrVar = true;
  LookupLink(1).LForm = {DecStyle::StrVar, 0};
  // Both lines open a quote and never close it, yet a single message is expected. The error state
  // must be empty afterwards, so it does not linger after the paste.
  PasteAt(form, 1, 1, "'ab\r\n'cd");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Unmatched quote marks"),
            std::string::npos);
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(TableClipboardTest, StringColumnKeepsCommasUnderADecimalComma) {
  G().DecimalSeparator = ',';
  G().ThousandSeparator = '.';
  // Column 3 is the string column Name$. Its comma must not be taken for a decimal mark, which
  // would store "a.b".
  PasteAt(*parametric_, 1, 3, "a,b");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Cell(1, 3))), "a,b");
}

TEST_F(TableClipboardTest, EmptyClipboardPastesNothingButIsRecorded) {
  FillParametric();
  // With no fields the cells keep their values, but the paste still runs to its end: the document
  // counts as changed and the macro line is written.
  PasteAt(*parametric_, 1, 1, "");
  EXPECT_EQ(Cell(1, 1), 21.5L);
  EXPECT_FALSE(G().DocumentSaved);
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0], "Paste Parametric 'Table 1' R1 C1");
  EXPECT_GE(parametric_->UndoCopy().RowCount, 0) << "the undo copy is taken";
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
