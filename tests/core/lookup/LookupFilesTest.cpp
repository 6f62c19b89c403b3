// LookupFilesTest.cpp - table names and columns as equations give them, and
// the loading and reloading of text, CSV and .LKT lookup files.
#include "core/lookup/LookupFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TableWindowFixture.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

// 9.369 + 0.0001 read from text: a few roundings of the last digit.
constexpr Real kVersionTolerance = 16 * std::numeric_limits<Real>::epsilon();

// Makes a temporary folder the working folder, so that tests can name their files without a path.
// Its helpers write files, set their times and read back cells by the one-based row and column
// numbers that equations use.
class LookupTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
  }

  // Creates missing parent folders, so names such as sub/part.txt work, and replaces an existing
  // file, which the reload tests rely on. Binary mode keeps the line ends exactly as given.
  fs::path Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_.path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Gives `path` the modification time `seconds` after a fixed start.
  static void Stamp(const fs::path& path, int seconds) {
    // Being static, the start is taken once, at the first call. Stamping a file twice with the
    // same number of seconds therefore gives exactly the same time, and different numbers differ
    // by exactly that many seconds.
    static const fs::file_time_type start = fs::file_time_type::clock::now();
    fs::last_write_time(path, start + std::chrono::seconds(seconds));
  }

  // Returns the table number: positive for a loaded file, counted from 1, negative for a tab of
  // the Lookup window, and 0 on failure. The out pointer is overwritten on every call, failed ones
  // included, so a caller that wants to keep an earlier record must leave it out.
  static std::int32_t Find(std::string_view name, LookupFileRec** out = nullptr,
                           const StringNameScope& scope = {}) {
    LookupFileRec* file = nullptr;
    const std::int32_t number = FindLookupTable(name, file, scope);
    if (out) *out = file;
    return number;
  }

  static Real Value(const LookupFileRec& file, int row, int col) {
    // Data is stored by column, then row, both from zero. A cell outside the table throws through
    // at() and fails the test instead of reading stray memory.
    return file.Columns.at(col - 1).theData.at(row - 1);
  }
  static std::string Text(const LookupFileRec& file, int row, int col) {
    // A text cell holds the number of its string in the string table, stored as a Real, so it has
    // to be converted back before the text can be fetched.
    return StringTableText(static_cast<std::int32_t>(Value(file, row, col)));
  }

  // A Lookup window with one table per name, each with one column per
  // title.
  static void LookupWindow(
      const std::vector<std::pair<std::string, std::vector<std::string>>>&
          tables) {
    test::MakeTableWindow(kLookupKind, tables);
  }

  TempDir dir_;
};

using LookupTextFile = LookupTest;
using LookupCsvFile = LookupTest;
using LookupLktFile = LookupTest;
using LookupTableNames = LookupTest;
using LookupReload = LookupTest;
using LookupColumns = LookupTest;
using LookupStringNames = LookupTest;

TEST_F(LookupTextFile, CountedRowsWithHeaderLines) {
  // The first line asks for rows to be counted (-1) and for two columns with a header line each
  // (-2). In a header, F2 gives two fixed decimals and S0 a string column, followed by the title
  // and an optional unit in brackets.
  Write("props.txt",
        "-1 -2\n"
        "F2 Temperature [C]\n"
        "S0 Name\n"
        "20 'Water'\n"
        "25.5 'Sea water'\n"
        "-3.25E1 'Ice'\n");
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("props.txt", &file), 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->NRows, 3);
  EXPECT_EQ(file->NColumns, 2);
  const ColumnDataRec& t = file->Columns[0];
  EXPECT_EQ(t.theColumnName, "Temperature");
  EXPECT_EQ(t.theColumnUnits, "C");
  EXPECT_EQ(t.theDisplay, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_FALSE(t.isStrVar);
  // Exact comparison works here since 20, 25.5 and -32.5 have exact binary forms.
  EXPECT_EQ(Value(*file, 1, 1), 20.0L);
  EXPECT_EQ(Value(*file, 2, 1), 25.5L);
  EXPECT_EQ(Value(*file, 3, 1), -32.5L);
  const ColumnDataRec& name = file->Columns[1];
  EXPECT_EQ(name.theColumnName, "Name");
  EXPECT_EQ(name.theColumnUnits, "");
  EXPECT_EQ(name.theDisplay, (DecForm{DecStyle::StrVar, 0}));
  EXPECT_TRUE(name.isStrVar);
  EXPECT_EQ(Text(*file, 1, 2), "Water");
  EXPECT_EQ(Text(*file, 2, 2), "Sea water");
  EXPECT_EQ(Text(*file, 3, 2), "Ice");
  // The record keeps the full path although the bare name was asked for.
  EXPECT_EQ(file->theFileName, (dir_.path() / "props.txt").string());
  EXPECT_EQ(file->RefNo, 1);
  EXPECT_GT(file->DateTime, 0.0);
}

TEST_F(LookupTextFile, TwentyFiveCountedRowsAfterTwoHeaderLines) {
  // The two header lines must not count as rows: 27 lines follow the counts, but 25 rows are
  // expected. Row 25 of the second column is 25 * 25 = 625.
  std::string text = "-1 -2\nF0 x\nE3 square\n";
  for (int i = 1; i <= 25; ++i) {
    text += std::to_string(i) + " " + std::to_string(i * i) + "\n";
  }
  Write("squares.txt", text);
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("squares.txt", &file), 1);
  EXPECT_EQ(file->NRows, 25);
  EXPECT_EQ(file->NColumns, 2);
  EXPECT_EQ(file->Columns[1].theDisplay, (DecForm{DecStyle::FloatDecimal, 3}));
  EXPECT_EQ(Value(*file, 25, 1), 25.0L);
  EXPECT_EQ(Value(*file, 25, 2), 625.0L);
}

TEST_F(LookupTextFile, ExplicitCountsTabsBlanksAndSeparators) {
  // Positive counts mean exactly three rows and three columns without header lines, so titles and
  // display format take their defaults. Two tabs in a row enclose an empty cell, and text after
  // the third value of a line is ignored.
  Write("grid.dat",
        "3 3\n"
        "1\t\t3\n"
        "4 5 6 rest of the line\n"
        "7,8,9\n");
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("grid.dat", &file), 1);
  ASSERT_EQ(file->NColumns, 3);
  EXPECT_EQ(file->Columns[2].theColumnName, "Column3");
  EXPECT_EQ(file->Columns[0].theDisplay, (DecForm{DecStyle::Auto, 3}));
  // The missing cell is expected as kNoValue, not as zero, so an empty cell can be told apart from
  // a stored 0.
  const Real expected[3][3] = {{1, kNoValue, 3}, {4, 5, 6}, {7, 8, 9}};
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
      EXPECT_EQ(Value(*file, r, c), expected[r - 1][c - 1]);
    }
  }
}

// Where the rows are counted from the lines, each line is a row: the
// cells a line lacks at its end are empty, not taken from the next line.
// An empty field of a CSV file is an empty cell. With a row count given,
// a row still goes on over the next line.
TEST_F(LookupTextFile, ShortLinesOfCountedRowsLeaveTheirLastCellsEmpty) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;
  };
  // Every file has three rows and lacks the second cell of row 2, each time in another way: no
  // separator at all, a tab before the line end, or a comma with nothing after it.
  const Case cases[] = {
      {"blank separated", "short.txt", "-1 2\n1 10\n2\n3 30\n"},
      {"tab before the line end", "tab.txt", "-1 2\n1\t10\n2\t\n3\t30\n"},
      {"empty CSV field", "empty.csv", "1,10\n2,\n3,30\n"},
      {"quoted CSV", "quoted.csv", "1,'a'\n2\n3,'c'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.file, c.content);
    LookupFileRec* file = nullptr;
    // The loaded files stay in the list, so the number rises from case to case; any positive
    // number means success.
    ASSERT_GT(Find(c.file, &file), 0) << G().ErrorNo;
    ASSERT_EQ(file->NRows, 3);
    // If row 2 took its missing cell from the next line, the 3 would end up in column 2 and row 3
    // would be lost, so the first column is checked in all rows.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Value(*file, r, 1), r);
    EXPECT_EQ(Value(*file, 2, 2), kNoValue);
    // Only compared with kNoValue because the quoted case holds a string number here while the
    // others hold 30.
    EXPECT_NE(Value(*file, 3, 2), kNoValue);
  }
  // With the counts 2 and 3 given, row 1 takes 1 and 2 from its own line and 3 from the next one;
  // row 2 then starts at 4.
  Write("wrapped.txt", "2 3\n1 2\n3\n4 5 6\n");
  LookupFileRec* file = nullptr;
  ASSERT_GT(Find("wrapped.txt", &file), 0);
  EXPECT_EQ(Value(*file, 1, 3), 3.0L);
  EXPECT_EQ(Value(*file, 2, 1), 4.0L);
}

TEST_F(LookupTextFile, ReadErrorsNameTheProblemAndKeepNoRecord) {
  struct ErrorCase {
    const char* name;
    const char* file;
    const char* content;
    int error;
    const char* arg1;
    bool arg2_is_path;
  };
  // The last row claims 100000000 * 1000 cells, or 10^11, for a file with a single value; such
  // counts must be refused, not allocated.
  const ErrorCase cases[] = {
      {"field without closing quote", "q.txt", "1 1\n'abc\n", kErrMissingQuote,
       "", false},
      {"bad number", "n.txt", "2 1\n1\n1.2.3\n", kErrReadFileIO, "in row 2",
       true},
      {"first line without counts", "c.txt", "abc\n1\n", kErrLookupRead, "",
       false},
      {"counts the file cannot hold", "big.txt", "100000000 1000\n1\n",
       kErrLookupRead, "", false},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The message arguments are not cleared here. The cases after "bad number" expect empty ones,
    // so each new error also has to replace the arguments left by the one before.
    G().ErrorNo = 0;
    const fs::path path = Write(c.file, c.content);
    EXPECT_EQ(Find(c.file), 0);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2_is_path ? path.string() : "");
    // A failed load must leave nothing behind, since a half-filled record would be found by name
    // at the next use.
    EXPECT_TRUE(G().LookupFiles.empty());
  }
}

// No count line is given: the number of columns comes from the first line and the number of rows
// from the lines. The points in 1.5 and 2.5 stay decimal points.
TEST_F(LookupCsvFile, TabInTheFirstLineMakesItTabSeparated) {
  Write("tabs.csv", "1.5\t2.5\t3.5\n4\t5\t6\n");
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("tabs.csv", &file), 1);
  EXPECT_EQ(file->NColumns, 3);
  EXPECT_EQ(file->NRows, 2);
  EXPECT_EQ(Value(*file, 1, 2), 2.5L);
  EXPECT_EQ(Value(*file, 2, 3), 6.0L);
  // The load leaves the present tick in the record; nothing moves the test clock between the load
  // and this check.
  EXPECT_EQ(file->LastReloadCheck, clock().TickCount());
}

TEST_F(LookupCsvFile, SeparatorColumnsAndQuotedCells) {
  struct CsvCase {
    const char* name;
    const char* file;
    const char* content;
    std::int32_t columns;
    std::int32_t rows;
    Real last;  // last cell of the last row
  };
  // In the second row "1,2," ends in a separator, yet only two columns are expected. The last cell
  // of the last row is checked because a miscounted row or column would shift it.
  const CsvCase cases[] = {
      {"comma separated", "c1.csv", "1,2,3\n4,5,6\n", 3, 2, 6.0L},
      {"trailing separator adds no column", "c2.csv", "1,2,\n3,4,\n", 2, 2,
       4.0L},
      {"blanks around fields", "c3.csv", " 1 , 2\n 3 , 4.25 \n", 2, 2, 4.25L},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.file, c.content);
    LookupFileRec* file = nullptr;
    // Each case adds a record, so the number is not always 1.
    ASSERT_GT(Find(c.file, &file), 0);
    EXPECT_EQ(file->NColumns, c.columns);
    EXPECT_EQ(file->NRows, c.rows);
    EXPECT_EQ(Value(*file, c.rows, c.columns), c.last);
  }

  Write("quoted.csv", "'Water',1\n'Steam',2\n");
  LookupFileRec* file = nullptr;
  ASSERT_GT(Find("quoted.csv", &file), 0);
  // The quotes in the cells alone make this a string column; a CSV file has no header line that
  // could say so.
  EXPECT_TRUE(file->Columns[0].isStrVar);
  EXPECT_EQ(Text(*file, 2, 1), "Steam");
  EXPECT_EQ(Value(*file, 2, 2), 2.0L);
}

// Both failures must put up their box during the load itself, besides setting the error number and
// its arguments for the caller.
TEST_F(LookupCsvFile, QuoteAndCharacterErrorsAreShownAtOnce) {
  Write("odd.csv", "'a,1\n");
  EXPECT_EQ(Find("odd.csv"), 0);
  EXPECT_EQ(G().ErrorNo, kErrUnmatchedQuotes);
  // The argument starts with a blank of its own, which explains the two blanks in the box text
  // below.
  EXPECT_EQ(G().MessageArgs[0], " in 'a,1");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "Unmatched quote marks.  in 'a,1");

  G().ErrorNo = 0;
  // The position is counted within the offending field, not within the line: x is the first
  // character of its field and therefore gives 1, although it is the third character of the line.
  const fs::path bad = Write("bad.csv", "1,x,3\n");
  EXPECT_EQ(Find("bad.csv"), 0);
  EXPECT_EQ(G().ErrorNo, kErrIllegalCharInFile);
  EXPECT_EQ(G().MessageArgs[0], "1");
  EXPECT_EQ(G().MessageArgs[1], "x");
  EXPECT_EQ(G().MessageArgs[2], bad.string());
  // The first box is still in the list, so the new one is the second, at index 1.
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[1].text,
            "An illegal character was encountered in position 1 of the "
            "string x while reading " +
                bad.string() + ". ");
  EXPECT_TRUE(G().LookupFiles.empty());
}

// The 16-byte header of a .LKT file: a counted string of capacity 15.
std::string LktHeader(const std::string& version_text) {
  ByteWriter writer;
  // One length byte plus 15 characters of capacity make the 16 bytes. "W9.369" thus starts with
  // the length 6 and uses 6 of the 15 places.
  writer.PutCounted(version_text, 15);
  const auto& bytes = writer.bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(LookupLktFile, WideEditionFileIsRefusedWithAnError) {
  // The leading K of the version text is what marks the wide edition; the other headers in these
  // tests begin with W or directly with the digit.
  const fs::path path = Write("wide.lkt", LktHeader("K9.369") + "body");
  EXPECT_EQ(Find("wide"), 0) << "a name without extension means .LKT";
  // The box already explains the refusal, so the error number left behind is the one of a user
  // stop.
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "File " + path.string() +
                " was written by the 64-bit version and cannot be opened in "
                "this version of KYV.");
  EXPECT_TRUE(G().LookupFiles.empty());
}

TEST_F(LookupLktFile, HeaderVersionGoesToTheTableReader) {
  Write("new.lkt", LktHeader("W9.369") + "body");
  Write("bare.lkt", LktHeader("9.369") + "body");
  // A length byte above the header's capacity marks a damaged file.
  Write("broken.lkt", std::string(1, '\x14') + "W9.369" + std::string(20, ' '));
  // Until a reader is set in the globals, even a file with a good header fails as a read error and
  // leaves no record.
  EXPECT_EQ(Find("new"), 0) << "no table reader yet";
  EXPECT_EQ(G().ErrorNo, kErrLookupRead);
  G().ErrorNo = 0;
  EXPECT_EQ(Find("broken.lkt"), 0);
  EXPECT_EQ(G().ErrorNo, kErrLookupRead);

  std::vector<Real> versions;
  std::vector<std::size_t> positions;
  // Stands in for the table reader: it notes the version and the position it is called with and
  // fills a table of one cell. It sets the row count, the column count and the column data
  // together, as the rest of the code takes them to agree.
  G().LookupTableDataReader = [&](ByteReader& reader, LookupFileRec& file,
                                  Real version) {
    versions.push_back(version);
    positions.push_back(reader.position());
    file.NRows = 1;
    file.NColumns = 1;
    file.Columns.resize(1);
    file.Columns[0].theData = {42.0L};
  };
  G().ErrorNo = 0;
  LookupFileRec* file = nullptr;
  // The number is 1 because the earlier failed attempts kept no records, and NEW finds new.lkt in
  // another letter case.
  EXPECT_EQ(Find("NEW", &file), 1);
  EXPECT_EQ(Find("bare", &file), 2);
  ASSERT_EQ(versions.size(), 2u);
  for (std::size_t i = 0; i < versions.size(); ++i) {
    SCOPED_TRACE(i);
    // "W9.369" and "9.369" both lead to 9.3691, so the letter is dropped and 0.0001 is added. The
    // comparison allows for rounding in reading and adding.
    EXPECT_NEAR(versions[i], 9.3691L, kVersionTolerance);
    // The reader must start right behind the 16-byte header, whatever the length of the version
    // text in it.
    EXPECT_EQ(positions[i], 16u);
  }
  EXPECT_EQ(Value(*file, 1, 1), 42.0L);
  EXPECT_EQ(file->theFileName, (dir_.path() / "bare.lkt").string());
}

// Tabs give negative numbers in window order, Steam -1 and mydata -2, while files count up from 1,
// so the sign alone shows where a table was found.
TEST_F(LookupTableNames, ResolveInTheOrderTabParametricStringFile) {
  LookupWindow({{"Steam", {"T"}}, {"mydata", {"x"}}});
  // A file of a tab's name would be refused; the tab must win.
  Write("mydata.lkt", LktHeader("K9.369"));
  Write("fluid.txt", "1 1\n5\n");
  AddVariable("Table$");
  VariableRec& table_var = *G().MainBlock->Variable.back();

  struct NameCase {
    const char* name;
    const char* given;
    const char* string_value;  // value of Table$, or null
    std::int32_t number;
  };
  // The order of the rows matters at the end: Table$ loads fluid.txt as number 1, and the last
  // row, which names the file in another letter case, must find that same record again.
  const NameCase cases[] = {
      {"tab, any case", "STEAM", nullptr, -1},
      {"tab before a file of that name", "mydata", nullptr, -2},
      {"the Parametric table", "Parametric", nullptr, kParametricTableNo},
      {"string variable naming a tab", "Table$", "steam", -1},
      {"string variable naming a file", "Table$", "fluid.txt", 1},
      {"a file", "Fluid.TXT", nullptr, 1},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the rows that go through Table$ set its value; for the others it plays no part.
    if (c.string_value) table_var.Value = StoreStringValue(c.string_value);
    EXPECT_EQ(Find(c.given), c.number);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(services().boxes.empty());
  }
  // Six lookups, two of them reaching the file, leave one loaded record.
  EXPECT_EQ(G().LookupFiles.size(), 1u);

  // A name that is neither tab, variable nor file gives 0 and the name as message argument, and
  // the list of files stays as it was.
  EXPECT_EQ(Find("NoSuchTable"), 0);
  EXPECT_EQ(G().ErrorNo, kErrLookupNotFound);
  EXPECT_EQ(G().MessageArgs[0], "NoSuchTable");
  EXPECT_EQ(G().LookupFiles.size(), 1u);
}

TEST_F(LookupTableNames, FileNamedTwiceIsLoadedOnce) {
  const fs::path data = Write("data.txt", "1 1\n3\n");
  Write("sub/part.txt", "1 1\n4\n");
  // The bare name, the same name in capitals and the full path all have to lead to one record, so
  // names are compared after they are resolved to a file.
  EXPECT_EQ(Find("data.txt"), 1);
  EXPECT_EQ(Find("DATA.TXT"), 1);
  EXPECT_EQ(Find(data.string()), 1);
  // Regression: a name with a folder loaded the file again on each use.
  EXPECT_EQ(Find("sub\\part.txt"), 2);
  EXPECT_EQ(Find("SUB\\PART.TXT"), 2);
  EXPECT_EQ(G().LookupFiles.size(), 2u);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(LookupTableNames, FoundInAPreferredFolder) {
  TempDir preferred;
  std::ofstream(preferred.path() / "far.txt") << "1 1\n8\n";
  // The first folder does not exist; the search has to pass over it without an error and go on to
  // the second.
  G().PreferredFolders = {"/no/such/folder", preferred.path().string()};
  LookupFileRec* file = nullptr;
  EXPECT_EQ(Find("far.txt", &file), 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Value(*file, 1, 1), 8.0L);
}

TEST_F(LookupTableNames, FailedLoadDropsOnlyItsOwnRecord) {
  Write("a.txt", "1 1\n1\n");
  // The opening quote in the data is never closed, so this file fails while it is being read,
  // after a good count line.
  Write("b.txt", "1 1\n'broken\n");
  Write("c.txt", "1 1\n3\n");
  EXPECT_EQ(Find("a.txt"), 1);
  EXPECT_EQ(Find("b.txt"), 0);
  EXPECT_EQ(G().ErrorNo, kErrMissingQuote);
  ASSERT_EQ(G().LookupFiles.size(), 1u);
  G().ErrorNo = 0;
  LookupFileRec* c = nullptr;
  // c.txt gets 2 and not 3: the failed b.txt used up no number, and numbers stay in step with
  // places in the list.
  EXPECT_EQ(Find("c.txt", &c), 2);
  EXPECT_EQ(Value(*c, 1, 1), 3.0L);
  // Checks that dropping the failed record did not disturb the one loaded before it.
  EXPECT_EQ(Value(*G().LookupFiles[0], 1, 1), 1.0L);
}

// The file under test is the middle one of three, so that a reload which moved, dropped or
// renumbered records would show in its neighbours.
TEST_F(LookupReload, ChangedFileIsReloadedAfterItsStampChanges) {
  Write("first.txt", "1 1\n1\n");
  const fs::path path = Write("r.txt", "1 1\n5\n");
  Write("last.txt", "1 1\n9\n");
  // Stamped before the first load, so the time kept in the record is known and the later stamps of
  // 10, 20 and 30 seconds all differ from it.
  Stamp(path, 0);
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("first.txt"), 1);
  ASSERT_EQ(Find("r.txt", &file), 2);
  ASSERT_EQ(Find("last.txt"), 3);
  Find("r.txt");  // looks at the disk now; the next look is 100 ms later

  Write("r.txt", "1 1\n7\n");
  Stamp(path, 10);
  // 99 ms after the last look the old value 5 must still be given although the file has changed;
  // one more millisecond completes the 100 and allows the next look.
  clock().AdvanceMs(99);
  EXPECT_EQ(Find("r.txt", &file), 2);
  EXPECT_EQ(Value(*file, 1, 1), 5.0L) << "looked again too soon";
  clock().AdvanceMs(1);
  EXPECT_EQ(Find("r.txt", &file), 2);
  EXPECT_EQ(Value(*file, 1, 1), 7.0L);

  // A failed reload reports its error, keeps the old data and the chain.
  Write("r.txt", "1 1\n'oops\n");
  Stamp(path, 20);
  clock().AdvanceMs(100);
  // Called without the out pointer on purpose: file has to go on pointing at the old record for
  // the checks below.
  EXPECT_EQ(Find("r.txt"), 0);
  EXPECT_EQ(G().ErrorNo, kErrMissingQuote);
  ASSERT_EQ(G().LookupFiles.size(), 3u);
  // The record must remain the same object, not an equal copy, because callers may hold pointers
  // to it.
  EXPECT_EQ(G().LookupFiles[1].get(), file);
  EXPECT_EQ(Value(*file, 1, 1), 7.0L);
  EXPECT_EQ(Value(*G().LookupFiles[2], 1, 1), 9.0L);

  G().ErrorNo = 0;
  Write("r.txt", "1 1\n11\n");
  Stamp(path, 30);
  clock().AdvanceMs(100);
  // Once the file is readable again the next look picks it up, so a failed reload does not block
  // later ones.
  EXPECT_EQ(Find("r.txt", &file), 2);
  EXPECT_EQ(Value(*file, 1, 1), 11.0L);
  EXPECT_EQ(file->RefNo, 2);
  EXPECT_EQ(G().LookupFiles.size(), 3u);
}

// The content changes from 5 to 6 but the time is set back to the same value. A change is
// recognized by the time stamp, not by the content, so 5 is kept even long after the 100 ms have
// passed.
TEST_F(LookupReload, UnchangedStampKeepsTheLoadedData) {
  const fs::path path = Write("s.txt", "1 1\n5\n");
  Stamp(path, 0);
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("s.txt", &file), 1);
  Write("s.txt", "1 1\n6\n");
  Stamp(path, 0);
  clock().AdvanceMs(1000);
  EXPECT_EQ(Find("s.txt", &file), 1);
  EXPECT_EQ(Value(*file, 1, 1), 5.0L);
}

TEST_F(LookupColumns, HashNumbersAndNames) {
  Write("t.txt", "-1 -2\nF1 Temperature [C]\nF1 Pressure [kPa]\n1 2\n");
  LookupFileRec* file = nullptr;
  ASSERT_EQ(Find("t.txt", &file), 1);

  struct ColumnCase {
    const char* name;
    const char* argument;
    Real column;
    int error;
    const char* arg1;
  };
  // The table has two columns, yet "#3" gives 3: the number is taken as written and not checked
  // against the table here. The failures also differ, with kNoValue for a malformed number and 0
  // for a title that is not found.
  const ColumnCase cases[] = {
      {"#3 without a title search", "#3", 3.0L, 0, ""},
      {"#x is not a number", "#x", kNoValue, kErrUnexpectedEvaluating, "#x"},
      {"title in any case", "pressure", 2.0L, 0, ""},
      {"unknown title", "Volume", 0.0L, kErrColumnNotFound, "Volume"},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    // Cleared for each case, so that the empty argument expected on success cannot be confused
    // with one left by an earlier error.
    G().MessageArgs = {};
    // The column argument is passed as the number of a string in the string table, which is why
    // the text is stored first.
    EXPECT_EQ(GetColumnNumber(StoreStringValue(c.argument), file, 1), c.column);
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
  }
}

TEST_F(LookupColumns, WindowTablesNeedTheirWindow) {
  struct MissingCase {
    const char* name;
    std::int32_t table;
    const char* kind;
    std::int32_t help;
  };
  const MissingCase cases[] = {
      {"Parametric", kParametricTableNo, "Parametric", 6},
      {"Lookup", -1, "Lookup", 8},
  };
  // Has to run before the Lookup window is made below, since the error is expected only while no
  // window exists.
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_EQ(FindTableColumn("x", nullptr, c.table), 0);
    EXPECT_EQ(G().ErrorNo, kErrTableMustExist);
    EXPECT_EQ(G().MessageArgs[0], c.kind);
    EXPECT_EQ(G().NextHelpContext, c.help);
  }

  // In a window title the unit follows the name after a carriage return. A search for Y must match
  // "y\r[m]" by the part before it, in any letter case.
  LookupWindow({{"First", {"x\r[m]"}}, {"Second", {"a", "y\r[m]"}}});
  G().ErrorNo = 0;
  EXPECT_EQ(FindTableColumn("Y", nullptr, -2), 2);
  EXPECT_EQ(FindTableColumn("X", nullptr, -1), 1);
  // The title x exists in the first tab but not in the second, so the search must stay within the
  // tab it was given.
  EXPECT_EQ(FindTableColumn("x", nullptr, -2), 0);
  EXPECT_EQ(G().ErrorNo, kErrColumnNotFound);
  EXPECT_EQ(G().MessageArgs[0], "x");
}

TEST_F(LookupStringNames, StringVariablesAndRoutineParameters) {
  const std::int32_t water = StoreStringValue("Water");
  AddVariable("F$");
  G().MainBlock->Variable.back()->Value = water;
  AddVariable("G$");
  G().MainBlock->Variable.back()->Value = kNoValue;  // never given a value
  AddVariable("N");

  struct NameCase {
    const char* name;
    const char* given;
    const char* text;
    std::int32_t string_no;
  };
  const NameCase cases[] = {
      {"string variable", "f$", "Water", water},
      {"string variable without a value", "G$", "??", 0},
      {"unknown string variable", "H$", "H$", 0},
      {"not a string name", "N", "N", 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1, so a result of 0 must really have been written by the call.
    std::int32_t string_no = -1;
    EXPECT_EQ(ResolveStringName(c.given, string_no), c.text);
    EXPECT_EQ(string_no, c.string_no);
  }

  // Inside a routine its parameter wins over the block's variable.
  auto routine = std::make_unique<FuncProcRec>();
  // The parameter comes from the store in the globals, and the routine only points at it; New can
  // return null, hence the check that follows.
  ParRec* par = G().ParStore.New();
  ASSERT_NE(par, nullptr);
  par->Name = "F$";
  par->UCName = "F$";
  par->Value = StoreStringValue("Brine");
  routine->FirstParHndl = par;
  // The routine sits at index 1, the same number the scope below gives, and the count is set to
  // match.
  G().FuncProcTable[1] = std::move(routine);
  G().NFuncProcs = 1;
  std::string equation = "x = lookup(F$, 1, 1)";
  std::int32_t string_no = 0;
  const StringNameScope scope{1, &equation};
  // Resolving a parameter also marks the equation with a leading tilde, as its text now depends on
  // the value of this call. The second call must find the mark and not add another.
  EXPECT_EQ(ResolveStringName("F$", string_no, scope), "Brine");
  EXPECT_EQ(ResolveStringName("F$", string_no, scope), "Brine");
  EXPECT_EQ(equation, "~x = lookup(F$, 1, 1)") << "marked once";
}

// The unit check of a subprogram asks in that subprogram's block, whatever
// block the engine has in hand.
TEST_F(LookupStringNames, ScopeBlockBeforeTheBlockInHand) {
  // Both blocks own a variable F$ with different values, so the text returned shows which block
  // was searched.
  AddVariable("F$");
  G().MainBlock->Variable.back()->Value = StoreStringValue("Water");
  BlockRec* sub = NewBlockRec();
  ASSERT_NE(sub, nullptr);
  sub->Name = sub->UCName = "SUB";
  sub->Tag = 1;
  AddVariable(*sub, "F$");
  const std::int32_t brine = StoreStringValue("Brine");
  sub->Variable.back()->Value = brine;
  // The engine stays in the main block; Brine can then come only from the block named in the
  // scope.
  ASSERT_EQ(G().CurrentBlock, G().MainBlock);
  StringNameScope scope;
  scope.block = sub;
  std::int32_t string_no = 0;
  EXPECT_EQ(ResolveStringName("F$", string_no, scope), "Brine");
  EXPECT_EQ(string_no, brine);
  // Without a scope the current block decides, and the earlier call must not have changed it.
  EXPECT_EQ(ResolveStringName("F$", string_no), "Water");
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
}

TEST_F(LookupStringNames, NotReusableMark) {
  // Allowed without a text, for callers that have no equation to mark.
  PrefixTilde(nullptr);
  std::string text = "~done";
  PrefixTilde(&text);
  EXPECT_EQ(text, "~done");
  // A text of 255 characters is already at its limit, so the mark pushes out the last character:
  // one tilde and 254 times a, again 255 in all.
  text = std::string(255, 'a');
  PrefixTilde(&text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 2), "~a");
}

// Needs no fixture, as the function depends only on the code passed in.
TEST(LookupPropertyInputNames, NamesOfInputCodes) {
  struct InputCase {
    std::int32_t code;
    const char* name;
  };
  // The names are compared exactly, including the capital letter of Entropy. The last two rows
  // show that a code without a name gives an empty text.
  const InputCase cases[] = {
      {1, "temperature"},
      {2, "pressure"},
      {3, "enthalpy"},
      {4, "internal energy"},
      {5, "Entropy"},
      {6, "volume"},
      {7, "quality"},
      {11, "wetbulb"},
      {12, "dewpoint"},
      {13, "humidity ratio"},
      {14, "relative humidity"},
      {18, "sound speed"},
      {102, "composition"},
      {103, "mass fraction"},
      {8, ""},
      {0, ""},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GetPropertyInputName(c.code), c.name);
  }
}

}  // namespace
}  // namespace kyv
