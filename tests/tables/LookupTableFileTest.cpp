// LookupTableFileTest.cpp - .LKT files written and read back, damaged .LKT
// files, the own table text form and delimited text with a format file.
#include "tables/data/LookupTableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/data/TableDataBlock.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

class LookupFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().WorkingFolder = dir_.path();
  }
  fs::path Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static MultipleTableRec& Current() {
    return *CurrentTableOf(*TableForms()[kLookupKind]);
  }
  static Real Cell(int row, int col) {
    return Current().Links.at(col - 1)->Data.at(row - 1);
  }
  static std::string TextCell(int row, int col) {
    return StringTableText(static_cast<std::int32_t>(Cell(row, col)));
  }
  TempDir dir_;
};

// A table of every column kind, saved as .LKT and opened again: values,
// empty cells, input flags, formats, titles with units, widths, colours,
// string cells (also an empty one) and the description come back.
TEST_F(LookupFileTest, LktRoundTripKeepsEveryColumnKind) {
  MultipleTableRec& table = *AddLookupTable(3, 4);
  table.Name = "Source";
  table.Description = "three rows";
  struct ColumnCase {
    const char* title;
    DecForm form;
    std::int32_t width;
    std::int32_t colour;
  } columns[] = {
      {"T\r[C]", {DecStyle::FixedDecimal, 2}, 120, 3},
      {"p", {DecStyle::FloatDecimal, 5}, 64, 0},
      {"Name", {DecStyle::StrVar, 0}, 90, 0},
      {"a very long title of column four", {DecStyle::Auto, 3}, 80, 0},
  };
  for (std::size_t c = 0; c < 4; ++c) {
    TDataLink& link = *table.Links[c];
    link.Title = columns[c].title;
    link.LForm = columns[c].form;
    link.ColWidth = columns[c].width;
    link.BackColorIndex = columns[c].colour;
    link.isStrVar = columns[c].form.Style == DecStyle::StrVar;
  }
  const Real values[3] = {-40.25L, 1.0e-300L, 373.15L};
  for (int r = 0; r < 3; ++r) {
    table.Links[0]->Data[r] = values[r];
    table.Links[1]->Data[r] = values[2 - r] * 3.0L;
    table.Links[3]->Data[r] = r + 0.5L;
  }
  table.Links[1]->Data[1] = kNoValue;
  table.Links[0]->TableConst[1] = false;
  table.Links[2]->Data[0] = StoreStringValue("water");
  table.Links[2]->Data[1] = StoreStringValue("");
  table.Links[2]->Data[2] = StoreStringValue("R134a");

  SaveTableOptions save;
  save.file_name = (dir_.path() / "round.lkt").string();
  save.kind = kLookupKind;
  SaveTableFile(save);
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(OpenLookupFile("round.lkt", "", false), 0);
  ASSERT_EQ(G().TableLists[kLookupKind].size(), 2u);
  MultipleTableRec& read = Current();
  EXPECT_EQ(read.Name, "round");
  EXPECT_EQ(read.Description, "three rows");
  ASSERT_EQ(read.NR, 3);
  ASSERT_EQ(read.NC, 4);
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Cell(r, 1), values[r - 1]);
    EXPECT_EQ(Cell(r, 4), r - 0.5L);
  }
  EXPECT_EQ(Cell(1, 2), 373.15L * 3.0L);
  EXPECT_EQ(Cell(2, 2), kNoValue);
  EXPECT_FALSE(read.Links[0]->TableConst[1]);
  EXPECT_TRUE(read.Links[0]->TableConst[0]);
  EXPECT_EQ(TextCell(1, 3), "water");
  EXPECT_EQ(TextCell(2, 3), "");
  EXPECT_EQ(TextCell(3, 3), "R134a");
  EXPECT_TRUE(read.Links[2]->isStrVar);
  for (std::size_t c = 0; c < 4; ++c) {
    SCOPED_TRACE(columns[c].title);
    EXPECT_EQ(read.Links[c]->LForm, columns[c].form);
  }
  EXPECT_EQ(read.Links[0]->Title, "T\r[C]");
  EXPECT_EQ(read.Links[0]->ColWidth, 120);
  EXPECT_EQ(read.Links[0]->BackColorIndex, 3);
  EXPECT_EQ(read.Links[1]->ColWidth, 64);
  // A short title holds 30 characters; a longer one loses its end.
  EXPECT_EQ(read.Links[3]->Title, "a very long title of column fo");
}

// A lookup file that equations read takes the same block.
TEST_F(LookupFileTest, LktBlockReadsIntoALookupFile) {
  MultipleTableRec& table = *AddLookupTable(2, 1);
  table.Links[0]->Title = "x\rm";
  table.Links[0]->Data[0] = 2.5L;
  table.Links[0]->Data[1] = 7.0L;
  ByteWriter out;
  WriteTableDataBlock(out, table, kLookupKind);
  ByteReader in(out.bytes());
  LookupFileRec file;
  ReadLookupFileBlock(in, file, kLktWriteVersion + kStoredVersionBias);
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(file.Columns.size(), 1u);
  EXPECT_EQ(file.Columns[0].theColumnName, "x");
  EXPECT_EQ(file.Columns[0].theColumnUnits, "m");
  EXPECT_EQ(file.Columns[0].theData, (std::vector<Real>{2.5L, 7.0L}));
  EXPECT_EQ(in.remaining(), 0u);
}

// Damaged files give error 801, never a huge allocation or a read past
// the end, and leave no table behind.
TEST_F(LookupFileTest, DamagedLktFilesAreRefused) {
  MultipleTableRec& table = *AddLookupTable(4, 2);
  table.Links[0]->LForm = {DecStyle::StrVar, 0};
  for (int r = 0; r < 4; ++r) table.Links[0]->Data[r] = StoreStringValue("ab");
  ByteWriter good;
  good.PutCounted("W9.369", 15);
  WriteTableDataBlock(good, table, kLookupKind);
  const std::string whole(good.bytes().begin(), good.bytes().end());

  ByteWriter huge;
  huge.PutCounted("W9.369", 15);
  huge.PutI16(3);             // columns
  huge.PutI16(-32765);        // long row count follows
  huge.PutI32(2000000000);    // rows, far beyond the file
  std::string huge_rows(huge.bytes().begin(), huge.bytes().end());
  huge_rows += std::string(64, '\0');

  std::string bad_text = whole;
  // The count of the first stored text: past the file's last byte.
  const std::size_t text_at = 16 + 2 + 16 + 2 + 31 + 4 * 11 + 3;
  bad_text[text_at] = '\x7f';
  bad_text[text_at + 1] = '\x7f';

  struct DamageCase {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated in the values", whole.substr(0, 16 + 2 + 16 + 2 + 31 + 20)},
      {"truncated in the string cells", whole.substr(0, whole.size() - 30)},
      {"huge row count", huge_rows},
      {"text count beyond the file", bad_text},
      {"header only", whole.substr(0, 16)},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    Write("bad.lkt", c.bytes);
    EXPECT_NE(OpenLookupFile("bad.lkt", "", false), 0);
    EXPECT_EQ(G().ErrorNo, kErrUnexpectedFileRead);
    EXPECT_EQ(G().TableLists[kLookupKind].size(), 1u);
  }
}

// A workbook past a bound on its strings is refused with the error that
// names the bound, not as damaged; one shared string in every cell opens
// as a string table whose cells all name it.
TEST_F(LookupFileTest, WorkbookBoundsAreNamed) {
  const fs::path data(KYV_TEST_DATA_DIR);
  fs::copy_file(data / "hostile-many-strings.xlsx", dir_.path() / "many.xlsx");
  fs::copy_file(data / "one-string-everywhere.xlsx", dir_.path() / "one.xlsx");
  G().ErrorNo = 0;
  EXPECT_EQ(OpenLookupFile("many.xlsx", "", false), kErrFileTooLarge);
  EXPECT_EQ(G().ErrorNo, kErrFileTooLarge);
  EXPECT_EQ(G().MessageArgs[1], "4194304 strings");
  G().ErrorNo = 0;
  ASSERT_EQ(OpenLookupFile("one.xlsx", "", false), 0);
  // The first two rows are read as the names and the units.
  EXPECT_EQ(Current().NR, 998);
  EXPECT_EQ(Current().NC, 100);
  EXPECT_TRUE(TextCell(998, 100).starts_with("www"));
  EXPECT_EQ(Cell(998, 100), Cell(1, 1));
}

// Own text form: counts, header lines with formats and units, cells; a
// negative row count counts the lines.
TEST_F(LookupFileTest, OwnTextFormWithHeaderLines) {
  Write("own.txt",
        "-1 -2\nF2 T [C]\nS0 Fluid\n20.5 'water'\n-3.25 'air'\n100 'R134a'\n");
  ASSERT_EQ(OpenLookupFile("own.txt", "", false), 0);
  MultipleTableRec& t = Current();
  EXPECT_EQ(t.Name, "own");
  ASSERT_EQ(t.NR, 3);
  ASSERT_EQ(t.NC, 2);
  EXPECT_EQ(t.Links[0]->Title, "T\r[C]");
  EXPECT_EQ(t.Links[0]->LForm, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_TRUE(t.Links[1]->isStrVar);
  EXPECT_EQ(Cell(2, 1), -3.25L);
  EXPECT_EQ(TextCell(3, 2), "R134a");
}

// A .TXT file is read in the own form only when the rows after its counts
// line match them; a tab-separated file whose first row is two whole
// numbers keeps every row.
TEST_F(LookupFileTest, OwnFormOnlyWhenTheRowsMatchTheCounts) {
  struct Case {
    const char* text;
    std::int32_t rows;
    Real last;
  };
  const Case cases[] = {
      {"1\t2\n3\t4\n5\t6\n", 3, 6.0L},
      {"1 2\n3 4\n5 6\n", 3, 6.0L},
      {"2 2\n3 4\n5 6\n", 2, 6.0L},
      {"2 2\n3 4\n5 6\n\n", 2, 6.0L},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string name = "rows" + std::to_string(++n) + ".txt";
    Write(name, c.text);
    ASSERT_EQ(OpenLookupFile(name, "", false), 0);
    ASSERT_EQ(Current().NR, c.rows);
    ASSERT_EQ(Current().NC, 2);
    EXPECT_EQ(Cell(c.rows, 2), c.last);
  }
}

// Delimited text read through a format file: skipped lines, header and
// units lines, separator; and fixed columns.
TEST_F(LookupFileTest, FormatFileOptionsAndFixedColumns) {
  Write("data.dat", "junk line\nx;y\nm;s\n1.5;2\n3;4.25\n");
  Write("data.fmt", "/ comment\nSKIP 1\nSEPARATOR ;\nREADHEADER\nREADUNIT\n");
  ASSERT_EQ(OpenLookupFile("data.dat", "data.fmt", false), 0);
  ASSERT_EQ(Current().NR, 2);
  ASSERT_EQ(Current().NC, 2);
  EXPECT_EQ(Current().Links[1]->Title, "y\rs");
  EXPECT_EQ(Cell(2, 2), 4.25L);

  Write("fixed.dat", "  12.5abc\n   7.0xyz\n");
  Write("fixed.fmt", "1-6\tF1\tLength\tm\n7-9\tS\tCode\n");
  ASSERT_EQ(OpenLookupFile("fixed.dat", "fixed.fmt", false), 0);
  EXPECT_EQ(Current().Links[0]->Title, "Length\rm");
  EXPECT_EQ(Cell(1, 1), 12.5L);
  EXPECT_EQ(Cell(2, 1), 7.0L);
  EXPECT_EQ(TextCell(2, 2), "xyz");

  // An option after the first column line is a malformed column line.
  Write("late.fmt", "1-6\tF1\nSKIP 2\n");
  EXPECT_EQ(OpenLookupFile("fixed.dat", "late.fmt", false),
            kErrFormatFileSyntax);
  EXPECT_EQ(G().MessageArgs[0], "2");
}

// Saving as text: ".CSV" separates with the list separator of the
// decimal convention, other names with TAB; /N's title line; a string
// holding the separator or a quote is written in double quotes; an append
// keeps the old lines.
TEST_F(LookupFileTest, SaveTableSeparatorsTitlesStringsAndAppend) {
  struct Case {
    const char* name;
    const char* file;
    bool decimal_comma;
    bool headers;
    bool append;
    const char* expected;
  };
  const Case cases[] = {
      {"csv, decimal point", "t.csv", false, false, false,
       "2,'air'\n30,\"a,b\"\n"},
      {"csv, decimal comma", "u.CSV", true, false, false,
       "2;'air'\n30;\"a,b\"\n"},
      {"txt, tab", "t.txt", false, false, false,
       "2\t'air'\n30\t\"a,b\"\n"},
      {"title line", "t.txt", false, true, false,
       "'T C'\t'Name'\n2\t'air'\n30\t\"a,b\"\n"},
      {"append keeps the old lines", "old.txt", false, false, true,
       "old line\n2\t'air'\n30\t\"a,b\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal_comma ? ',' : '.';
    G().ThousandSeparator = c.decimal_comma ? '.' : ',';
    G().ArgSeparator = c.decimal_comma ? ';' : ',';
    G().TableLists[kLookupKind].clear();
    TableForms()[kLookupKind].reset();
    Write("old.txt", "old line\n");
    MultipleTableRec* t = AddLookupTable(2, 2);
    ASSERT_NE(t, nullptr);
    t->Links[0]->Title = "T\rC";
    t->Links[0]->LForm = {DecStyle::FixedDecimal, 0};
    t->Links[0]->Data[0] = 2.0L;
    t->Links[0]->Data[1] = 30.0L;
    t->Links[1]->Title = "Name";
    t->Links[1]->isStrVar = true;
    t->Links[1]->LForm = {DecStyle::StrVar, 0};
    t->Links[1]->Data[0] = static_cast<Real>(StoreStringValue("air"));
    t->Links[1]->Data[1] = static_cast<Real>(StoreStringValue("a,b"));
    SaveTableOptions o;
    o.file_name = c.file;
    o.headers = c.headers;
    o.append = c.append;
    SaveTableFile(o);
    EXPECT_TRUE(services().boxes.empty());
    std::ifstream in(dir_.path() / c.file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, c.expected);
  }
}

// A file that cannot be written keeps its old content and the I/O error
// is shown.
TEST_F(LookupFileTest, SaveTableOverAReadOnlyFileKeepsIt) {
  const fs::path old = Write("kept.csv", "old\n");
  fs::permissions(old, fs::perms::owner_read);
  ASSERT_NE(AddLookupTable(1, 1), nullptr);
  SaveTableOptions o;
  o.file_name = "kept.csv";
  SaveTableFile(o);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Can not write to kept.csv"),
            std::string::npos)
      << services().boxes[0].text;
  std::ifstream in(old, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old\n");
  fs::permissions(old, fs::perms::owner_all);
}

}  // namespace
}  // namespace kyv
