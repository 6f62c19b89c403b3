// SaveTableFileTest.cpp - tables saved as delimited text, .LKT and .XLSX
// and opened again as Lookup tables: layouts of the text writer, titles
// with units, LOOKUP equations marked once, the Arrays table of the main
// program, spreadsheet rows, columns and cell kinds, damaged spreadsheets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/SpreadsheetFile.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

class SaveTableFileTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    G().WorkingFolder = dir_.path();
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A Lookup table of `rows`: x [m] numbers 1, 2 ..., y [s] numbers 10,
  // 20 ..., and the strings "a", "b" ... in column Name.
  static MultipleTableRec& Lookup(std::int32_t rows) {
    MultipleTableRec& t = *AddLookupTable(rows, 3);
    t.Links[0]->Title = "x\rm";
    t.Links[1]->Title = "y\rs";
    t.Links[2]->Title = "Name";
    t.Links[2]->isStrVar = true;
    t.Links[2]->LForm = {DecStyle::StrVar, 0};
    for (std::int32_t r = 0; r < rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      t.Links[0]->LForm = {DecStyle::FixedDecimal, 0};
      t.Links[1]->LForm = {DecStyle::FixedDecimal, 0};
      t.Links[0]->Data[i] = static_cast<Real>(r + 1);
      t.Links[1]->Data[i] = static_cast<Real>(10 * (r + 1));
      t.Links[2]->Data[i] = static_cast<Real>(
          StoreStringValue(std::string(1, static_cast<char>('a' + r))));
    }
    return t;
  }

  static SaveTableOptions Options(const std::string& file,
                                  std::int32_t kind = kLookupKind) {
    SaveTableOptions o;
    o.file_name = file;
    o.kind = kind;
    return o;
  }

  static MultipleTableRec& CurrentLookup() {
    return *CurrentTableOf(*TableForms()[kLookupKind]);
  }

  static SheetGrid Sheet(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes(
        (std::istreambuf_iterator<char>(in)), {});
    SheetGrid grid;
    EXPECT_TRUE(ReadSpreadsheet(bytes, grid)) << file;
    return grid;
  }

  TempDir dir_;
};

// The delimited layouts of a 2 x 3 Lookup table.
TEST_F(SaveTableFileTest, TextLayouts) {
  struct Case {
    const char* name;
    const char* file;
    bool decimal_comma;
    std::int32_t first_column;
    bool unquoted;
    bool transpose;
    bool headers;
    const char* expected;
  };
  const Case cases[] = {
      {"three columns as CSV: two separators a line", "a.csv", false, 1,
       false, false, false, "1,10,'a'\n2,20,'b'\n"},
      {"decimal comma: semicolons", "b.csv", true, 1, false, false, false,
       "1;10;'a'\n2;20;'b'\n"},
      {"columns 2-3: only the string column quoted", "c.txt", false, 2,
       false, false, false, "10\t'a'\n20\t'b'\n"},
      {"unquoted strings", "d.txt", false, 2, true, false, false,
       "10\ta\n20\tb\n"},
      {"transposed with titles", "e.txt", false, 1, false, true, true,
       "'x m'\t1\t2\n'y s'\t10\t20\n'Name'\t'a'\t'b'\n"},
  };
  Lookup(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal_comma ? ',' : '.';
    G().ArgSeparator = c.decimal_comma ? ';' : ',';
    SaveTableOptions o = Options(c.file);
    o.first_column = c.first_column;
    o.unquoted = c.unquoted;
    o.transpose = c.transpose;
    o.headers = c.headers;
    SaveTableFile(o);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(Read(c.file), c.expected);
  }
}

// Grouped digits would split a CSV cell: grouping is off while the
// table is written, and on again after.
TEST_F(SaveTableFileTest, DigitGroupingIsOffWhileWriting) {
  MultipleTableRec& t = Lookup(1);
  t.Links[0]->Data[0] = 1234567.0L;
  G().FormatInfo.DoThousandsSeparator = true;
  for (const char* file : {"g.csv", "g.xlsx"}) SaveTableFile(Options(file));
  EXPECT_TRUE(G().FormatInfo.DoThousandsSeparator);
  EXPECT_EQ(Read("g.csv"), "1234567,10,'a'\n");
  const SheetGrid grid = Sheet(dir_.path() / "g.xlsx");
  EXPECT_EQ(static_cast<double>(grid.At(2, 0).value), 1234567.0);
}

// A whole table is every row, its numbers with every digit: rows past
// 32,766 were dropped and 1/7 shown as 1.429E-01 was written so. A text
// file reads back the same 80-bit values; a spreadsheet holds doubles and
// keeps 16 significant digits of them. Asked for, the displayed digits.
TEST_F(SaveTableFileTest, WholeTableKeepsEveryRowAndDigit) {
  constexpr std::int32_t kRows = 40000;
  // A double written with 16 significant digits: half a unit in the 16th
  // digit (5e-16 of a leading 1) after the rounding to double (2^-53).
  constexpr Real kSheetDigits = 5e-16L + 1.12e-16L;
  MultipleTableRec& t = *AddLookupTable(kRows, 2);
  // Units too: the spreadsheet's first two rows are then names and units.
  t.Links[0]->Title = "r\rm";
  t.Links[1]->Title = "v\rs";
  std::vector<Real> values(static_cast<std::size_t>(kRows));
  for (std::int32_t r = 0; r < kRows; ++r) {
    // (r + 1)/7 over forty decades.
    const auto i = static_cast<std::size_t>(r);
    values[i] = static_cast<Real>(r + 1) / 7.0L *
                std::pow(10.0L, static_cast<Real>(r % 41 - 20));
    t.Links[0]->Data[i] = static_cast<Real>(r + 1);
    t.Links[1]->Data[i] = values[i];
  }
  t.Links[1]->LForm = {DecStyle::FloatDecimal, 3};
  const char* const files[] = {"all.csv", "all.txt", "all.xlsx"};
  for (const char* file : files) SaveTableFile(Options(file));
  SaveTableOptions shown = Options("shown.txt");
  shown.displayed_digits = true;
  SaveTableFile(shown);
  EXPECT_TRUE(services().boxes.empty());
  for (const char* file : files) {
    SCOPED_TRACE(file);
    ASSERT_EQ(OpenLookupFile(file, "", false), 0);
    const MultipleTableRec& back = CurrentLookup();
    ASSERT_EQ(back.NR, kRows);
    const bool sheet = std::string(file).ends_with(".xlsx");
    std::int32_t wrong = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const Real x = back.Links[1]->Data[i];
      const bool same = sheet ? std::fabs(x - values[i]) <=
                                    kSheetDigits * std::fabs(values[i])
                              : x == values[i];
      if (same) continue;
      if (++wrong == 1)
        ADD_FAILURE() << "row " << i + 1 << ": " << static_cast<double>(x)
                      << " for " << static_cast<double>(values[i]);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(back.Links[0]->Data[kRows - 1], static_cast<Real>(kRows));
  }
  // Row 1 shown as E3: (1/7) 1e-20 is 1.429E-21, read by the C library.
  const std::vector<std::string> lines = Lines(Read("shown.txt"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
  ASSERT_TRUE(lines[0].starts_with("1\t")) << lines[0];
  EXPECT_EQ(std::strtold(lines[0].c_str() + 2, nullptr), 1.429e-21L)
      << lines[0];
}

// "5 -3", a format line per column, then the five rows.
TEST_F(SaveTableFileTest, OwnFormatHeadOfATableWithHeaders) {
  Lookup(5);
  SaveTableOptions o = Options("own.txt");
  o.own_format = true;
  o.headers = true;
  SaveTableFile(o);
  const std::vector<std::string> lines = Lines(Read("own.txt"));
  ASSERT_EQ(lines.size(), 1u + 3u + 5u);
  EXPECT_EQ(lines[0], "5 -3");
  EXPECT_EQ(lines[1].substr(0, 4), "F0 x");
  EXPECT_EQ(lines[2].substr(0, 4), "F0 y");
  EXPECT_EQ(lines[3].substr(0, 7), "S0 Name");
  EXPECT_EQ(lines[4], "1\t10\t'a'");
}

// Decision: a header line is read as titles only when a format file asks
// for it (READHEADER), as for any delimited file; a header line without
// the data's separator splits at the tabs the writer puts between titles.
TEST_F(SaveTableFileTest, CsvWithHeadersReopensWithItsTitlesThroughReadHeader) {
  MultipleTableRec& t = Lookup(3);
  t.Links.pop_back();  // numbers only
  t.NC = 2;
  G().TableNC[kLookupKind] = 2;
  SaveTableOptions o = Options("titled.csv");
  o.headers = true;
  SaveTableFile(o);
  ASSERT_EQ(Read("titled.csv"), "'x m'\t'y s'\n1,10\n2,20\n3,30\n");
  std::ofstream(dir_.path() / "titled.fmt") << "READHEADER\n";
  ASSERT_EQ(OpenLookupFile("titled.csv", "titled.fmt", false), 0);
  const MultipleTableRec& back = CurrentLookup();
  ASSERT_EQ(back.NR, 3);
  ASSERT_EQ(back.Links.size(), 2u);
  EXPECT_EQ(back.Links[0]->Title, "x m");
  EXPECT_EQ(back.Links[1]->Title, "y s");
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(back.Links[0]->Data[r], static_cast<Real>(r + 1));
    EXPECT_EQ(back.Links[1]->Data[r], static_cast<Real>(10 * (r + 1)));
  }
}

// Titles of a Parametric table carry the variables' units in brackets.
TEST_F(SaveTableFileTest, ParametricLktReopensWithUnitsInItsTitles) {
  for (std::int32_t r = 1; r <= kRuns; ++r) Cell(r, 1) = 100.0L + r;
  Link(kParametricKind, 1, 1).Title = "T";  // a variable's column title
  Link(kParametricKind, 1, 2).Title = "P";
  SaveTableFile(Options("p.lkt", kParametricKind));
  EXPECT_TRUE(services().boxes.empty());
  ASSERT_EQ(OpenLookupFile("p.lkt", "", false), 0);
  const MultipleTableRec& back = CurrentLookup();
  EXPECT_EQ(back.Name, "p");
  ASSERT_EQ(back.Links.size(), 3u);
  EXPECT_EQ(back.Links[0]->Title, "T\r[C]");
  EXPECT_EQ(back.Links[1]->Title, "P\r[kPa]");
  EXPECT_EQ(back.Links[0]->Data[3], 104.0L);
}

// Saving a Lookup table marks the equations that call LOOKUP, LOOKUPCOL
// or LOOKUPROW with one "~", also when saved again; others stay.
TEST_F(SaveTableFileTest, LookupSaveMarksItsReadersOnce) {
  Lookup(2);
  struct Eq {
    std::int32_t token;
    const char* text;
    const char* marked;
  };
  const Eq eqs[] = {{kTokLookup, "a = LOOKUP('L', 1, 1)", "~a = LOOKUP('L', 1, 1)"},
                    {kTokLookupCol, "b = LOOKUPCOL('L', 1, 1)",
                     "~b = LOOKUPCOL('L', 1, 1)"},
                    {kTokLookupRow, "c = LOOKUPROW('L', 1, 1)",
                     "~c = LOOKUPROW('L', 1, 1)"},
                    {kTokEnd, "d = 2", "d = 2"}};
  std::vector<EquationRec> chain(std::size(eqs));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    chain[i].PEqn = eqs[i].text;
    chain[i].PolArray = {eqs[i].token, kTokEnd};
    if (i + 1 < chain.size()) chain[i].NextEqn = &chain[i + 1];
  }
  G().CurrentBlock->FirstEqnHndl = &chain[0];
  for (const char* file : {"l.lkt", "l.txt", "l.txt"}) {
    SaveTableFile(Options(file));
  }
  G().CurrentBlock->FirstEqnHndl = nullptr;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].PEqn, eqs[i].marked);
  }
}

// Without a main-program tab the Arrays table is not saved as .LKT.
TEST_F(SaveTableFileTest, ArraysWithoutMainAreNotSavedAsLkt) {
  MakeWindow(kArraysKind, "SUB");
  AddTable(kArraysKind, "SUB", 2, {"X[1]", "X[2]"});
  G().TableNR[kArraysKind] = 2;
  G().TableNC[kArraysKind] = 2;
  SaveTableFile(Options("arrays.lkt", kArraysKind));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find(
                "can only save the Arrays table for the Main program"),
            std::string::npos)
      << services().boxes[0].text;
  EXPECT_FALSE(fs::exists(dir_.path() / "arrays.lkt"));
}

// Names and units rows are written without headers asked for; the texts
// of number columns become number cells, strings stay texts; a range
// writes its cells only.
TEST_F(SaveTableFileTest, XlsxRowsOfNamesUnitsAndCells) {
  Lookup(3);
  SaveTableOptions o = Options("t.xlsx");
  o.first_row = 2;
  SaveTableFile(o);
  EXPECT_TRUE(services().boxes.empty());
  const SheetGrid grid = Sheet(dir_.path() / "t.xlsx");
  ASSERT_EQ(grid.rows, 4);
  ASSERT_EQ(grid.columns, 3);
  const char* names[] = {"x", "y", "Name"};
  const char* units[] = {"m", "s", ""};
  for (std::int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(grid.Text(grid.At(0, c)), names[c]);
    EXPECT_EQ(grid.Text(grid.At(1, c)), units[c]);
  }
  EXPECT_EQ(grid.At(2, 0).kind, SheetCell::Kind::Number);
  EXPECT_EQ(static_cast<double>(grid.At(2, 0).value), 2.0);
  EXPECT_EQ(static_cast<double>(grid.At(3, 1).value), 30.0);
  EXPECT_EQ(grid.At(3, 2).kind, SheetCell::Kind::Text);
  EXPECT_EQ(grid.Text(grid.At(3, 2)), "c");
}

// A full export of a Parametric table showing sums ends with the sum row;
// Parametric units are bracketed.
TEST_F(SaveTableFileTest, XlsxOfParametricEndsWithTheSumRow) {
  for (std::int32_t r = 1; r <= kRuns; ++r) Cell(r, 1) = r;
  Link(kParametricKind, 1, 1).Data[kRuns] = 10.0L;  // the sum row
  SaveTableFile(Options("p.xlsx", kParametricKind));
  const SheetGrid grid = Sheet(dir_.path() / "p.xlsx");
  ASSERT_EQ(grid.rows, 2 + kRuns + 1);
  EXPECT_EQ(grid.Text(grid.At(1, 0)), "[C]");
  EXPECT_EQ(static_cast<double>(grid.At(2 + kRuns, 0).value), 10.0);
}

// 30 columns reach column AD (the single-letter name of the last cell
// named no cell past Z).
TEST_F(SaveTableFileTest, XlsxOfThirtyColumnsReachesColumnAD) {
  MultipleTableRec& t = *AddLookupTable(2, 30);
  for (std::size_t c = 0; c < 30; ++c) t.Links[c]->Data[1] = c + 1.0L;
  SaveTableFile(Options("wide.xlsx"));
  const SheetGrid grid = Sheet(dir_.path() / "wide.xlsx");
  ASSERT_EQ(grid.columns, 30);
  EXPECT_EQ(SpreadsheetCellName(grid.rows, grid.columns), "AD4");
  EXPECT_EQ(static_cast<double>(grid.At(3, 29).value), 30.0);
}

// A workbook written here opens through Open Lookup Table and as the
// $OPENLOOKUP directive does (keeping the compiled equations), with the
// same titles and values and its string column.
TEST_F(SaveTableFileTest, XlsxWrittenHereReopensWithTheSameValues) {
  Lookup(3);
  SaveTableFile(Options("round.xlsx"));
  for (const bool keep_compiled : {false, true}) {
    SCOPED_TRACE(keep_compiled);
    ASSERT_EQ(OpenLookupFile("'round.xlsx'", "", keep_compiled), 0);
    const MultipleTableRec& back = CurrentLookup();
    EXPECT_EQ(back.Name, "round.xlsx");
    EXPECT_EQ(TableForms()[kLookupKind]->TableName(), "round.xlsx");
    ASSERT_EQ(back.NR, 3);
    ASSERT_EQ(back.Links.size(), 3u);
    EXPECT_EQ(back.Links[0]->Title, "x\rm");
    EXPECT_EQ(back.Links[1]->Title, "y\rs");
    EXPECT_EQ(back.Links[2]->Title, "Name");
    EXPECT_TRUE(back.Links[2]->isStrVar);
    for (std::size_t r = 0; r < 3; ++r) {
      EXPECT_EQ(back.Links[0]->Data[r], static_cast<Real>(r + 1));
      EXPECT_EQ(back.Links[1]->Data[r], static_cast<Real>(10 * (r + 1)));
      EXPECT_EQ(StringTableText(static_cast<std::int32_t>(
                    back.Links[2]->Data[r])),
                std::string(1, static_cast<char>('a' + r)));
    }
    EXPECT_FALSE(G().DocumentSaved);
  }
}

// Rows of names and units are recognised by their texts: names and units
// give titles and two rows fewer, a sheet of numbers no titles; a text in
// the first data row makes a string column, a later text in a number
// column stays empty.
TEST_F(SaveTableFileTest, XlsxReadFindsNamesUnitsAndStringColumns) {
  const auto cell = [](const char* text) {
    SheetCell c;
    c.kind = SheetCell::Kind::Text;
    c.text = text;
    return c;
  };
  const auto number = [](Real v) {
    SheetCell c;
    c.kind = SheetCell::Kind::Number;
    c.value = v;
    return c;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<SheetCell>> rows;
    std::int32_t table_rows;
    const char* title1;
    bool string_column2;
  };
  const Case cases[] = {
      {"names and units", {{cell("x"), cell("y")}, {cell("m"), cell("s")},
                           {number(1), number(2)}, {number(3), number(4)}},
       2, "x\rm", false},
      {"names only", {{cell("x"), cell("y")}, {number(1), number(2)}},
       1, "x", false},
      {"numbers only", {{number(1), number(2)}, {number(3), number(4)}},
       2, "Column 1", false},
      {"number texts are numbers", {{cell("1.5"), number(2)}}, 1,
       "Column 1", false},
      {"text in the first data row",
       {{cell("x"), cell("y")}, {cell("m"), cell("s")},
        {number(1), cell("red")}, {number(2), number(7)}},
       2, "x\rm", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetGrid grid;
    grid.Resize(static_cast<std::int32_t>(c.rows.size()), 2);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      for (std::size_t k = 0; k < 2; ++k) {
        grid.At(static_cast<std::int32_t>(r), static_cast<std::int32_t>(k)) =
            c.rows[r][k];
      }
    }
    ASSERT_TRUE(WriteSpreadsheet(dir_.path() / "in.xlsx", "S", grid));
    ASSERT_EQ(OpenLookupFile("in.xlsx", "", false), 0);
    const MultipleTableRec& back = CurrentLookup();
    EXPECT_EQ(back.NR, c.table_rows);
    EXPECT_EQ(back.Links[0]->Title, c.title1);
    EXPECT_EQ(back.Links[1]->isStrVar, c.string_column2);
  }
  // A later text in a number column stays empty.
  SheetGrid grid;
  grid.Resize(2, 1);
  grid.At(0, 0) = number(5);
  grid.At(1, 0) = cell("late");
  ASSERT_TRUE(WriteSpreadsheet(dir_.path() / "late.xlsx", "S", grid));
  ASSERT_EQ(OpenLookupFile("late.xlsx", "", false), 0);
  EXPECT_FALSE(CurrentLookup().Links[0]->isStrVar);
  EXPECT_EQ(CurrentLookup().Links[0]->Data[0], 5.0L);
  EXPECT_EQ(CurrentLookup().Links[0]->Data[1], kNoValue);
}

// A damaged workbook is error 801 and leaves no table; a save that
// cannot be written is reported with the file's name.
TEST_F(SaveTableFileTest, DamagedXlsxIs801AndAFailedSaveIsReported) {
  for (const char* name : {"hostile-not-zip.xlsx", "hostile-missing-sheet.xlsx",
                           "hostile-external-entity.xlsx",
                           "hostile-huge-size.xlsx"}) {
    SCOPED_TRACE(name);
    fs::copy_file(fs::path(KYV_TEST_DATA_DIR) / name, dir_.path() / name);
    EXPECT_EQ(OpenLookupFile(name, "", false), kErrUnexpectedFileRead);
    EXPECT_TRUE(G().TableLists[kLookupKind].empty());
    ClearError();
  }
  Lookup(1);
  SaveTableFile(Options("no/such/folder/t.xlsx"));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Can not write to no/such/folder/t.xlsx"),
            std::string::npos)
      << services().boxes[0].text;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
