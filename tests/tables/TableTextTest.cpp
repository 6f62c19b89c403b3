// TableTextTest.cpp - delimited text read into Lookup tables: separators
// under both decimal conventions, blanks, quotes, short and long lines,
// bare line feeds, texts that become string columns, the file-problem
// question with its Cancel and its re-layout; string cells written so
// that they read back as the same cell.
#include "tables/data/TableText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/Real.h"
#include "platform/Services.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

class TableTextTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().WorkingFolder = dir_.path();
  }
  void TearDown() override { FileProblemQuestion() = nullptr; }

  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir_.path() / name, std::ios::binary) << content;
  }
  static void DecimalComma(bool on) {
    G().DecimalSeparator = on ? ',' : '.';
    G().ThousandSeparator = on ? '.' : ',';
    G().ArgSeparator = on ? ';' : ',';
  }
  static MultipleTableRec& Current() {
    return *CurrentTableOf(*TableForms()[kLookupKind]);
  }
  // Cell (row, col) as text: numbers in their shortest form, "" for an
  // empty cell, texts of string columns quoted with <>.
  static std::string Cell(int row, int col) {
    const TDataLink& link = *Current().Links.at(col - 1);
    const Real x = link.Data.at(row - 1);
    if (x == kNoValue) return "";
    if (link.isStrVar) {
      return "<" + StringTableText(static_cast<std::int32_t>(x)) + ">";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%Lg", x);
    return buffer;
  }
  static std::vector<std::vector<std::string>> Cells() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= Current().NR; ++r) {
      std::vector<std::string> row;
      for (int c = 1; c <= static_cast<int>(Current().Links.size()); ++c) {
        row.push_back(Cell(r, c));
      }
      rows.push_back(row);
    }
    return rows;
  }
  TempDir dir_;
};

using Rows = std::vector<std::vector<std::string>>;

// One table of files read under both decimal conventions; a row given for
// one convention only is skipped under the other.
TEST_F(TableTextTest, DelimitedCellsUnderBothConventions) {
  enum Where { kBoth, kPointOnly, kCommaOnly };
  struct Case {
    const char* name;
    Where where;
    const char* text;
    Rows cells;
  };
  const Case cases[] = {
      {"decimal comma, semicolon delimiter", kCommaOnly, "1,5;2,5\n3;4\n",
       {{"1.5", "2.5"}, {"3", "4"}}},
      {"comma delimiter", kPointOnly, "1.5,2.5\n3,4\n",
       {{"1.5", "2.5"}, {"3", "4"}}},
      {"tab delimiter", kBoth, "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
      {"leading blanks and runs of blanks", kBoth, "   1    2\n  3  4\n",
       {{"1", "2"}, {"3", "4"}}},
      {"quoted text holding the delimiter stays one cell", kPointOnly,
       "\"a,b\",2\n\"c\",4\n", {{"<a,b>", "2"}, {"<c>", "4"}}},
      {"quoted text holding the delimiter stays one cell", kCommaOnly,
       "\"a;b\";2\n\"c\";4\n", {{"<a;b>", "2"}, {"<c>", "4"}}},
      {"short line leaves cells empty", kBoth, "1\t2\t3\n4\n5\t6\t7\n",
       {{"1", "2", "3"}, {"4", "", ""}, {"5", "6", "7"}}},
      {"long line is cut", kBoth, "1\t2\n3\t4\t5\t6\n7\t8\n",
       {{"1", "2"}, {"3", "4"}, {"7", "8"}}},
      {"bare line feeds and CR LF read alike", kBoth, "1\t2\r\n3\t4\n5\t6",
       {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"text in row 1 makes a string column when allowed", kBoth,
       "x\t1\ny\t2\n", {{"<x>", "1"}, {"<y>", "2"}}},
  };
  for (const bool comma : {false, true}) {
    for (const Case& c : cases) {
      if ((c.where == kPointOnly && comma) || (c.where == kCommaOnly && !comma))
        continue;
      SCOPED_TRACE(std::string(c.name) + (comma ? " (decimal comma)" : ""));
      DecimalComma(comma);
      ClearError();
      Write("data.dat", c.text);
      Write("data.fmt", "ALLOWSTRINGS\n");
      ASSERT_EQ(OpenLookupFile("data.dat", "data.fmt", false), 0)
          << ErrorNumber();
      EXPECT_EQ(Cells(), c.cells);
    }
  }
}

// The delimiter found while reading comes back to the caller; a blank
// fixed as delimiter makes a leading blank an empty first cell.
TEST_F(TableTextTest, DelimiterFoundAndBlankDelimiter) {
  struct Case {
    const char* name;
    bool comma;
    char start;
    const char* text;
    char found;
    Rows cells;
  };
  const Case cases[] = {
      {"decimal comma finds the semicolon", true, kDetectDelimiter,
       "1,5;2,5\n", ';', {{"1.5", "2.5"}}},
      {"decimal point finds the comma", false, kDetectDelimiter, "1.5,2.5\n",
       ',', {{"1.5", "2.5"}}},
      {"tab found", false, kDetectDelimiter, "1\t2\n", '\t', {{"1", "2"}}},
      {"blank delimiter, leading blank", false, ' ', " 1 2\n",
       ' ', {{"", "1", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecimalComma(c.comma);
    G().TableLists[kLookupKind].clear();
    MultipleTableRec* table = AddLookupTable(
        1, static_cast<std::int32_t>(c.cells.front().size()));
    ASSERT_NE(table, nullptr);
    ReadTableState state;
    state.DelimChar = c.start;
    ReadTable(c.text, "x.dat", false, *table, state);
    EXPECT_EQ(ErrorNumber(), 0);
    EXPECT_EQ(state.DelimChar, c.found);
    EXPECT_FALSE(state.DialogShown);
    EXPECT_EQ(Cells(), c.cells);
  }
}

// A text in a later row asks message 748: Yes makes a string column, No
// stops quietly (58) and no table is left.
TEST_F(TableTextTest, TextInALaterRowAsksForAStringColumn) {
  Write("later.csv", "1,2\nabc,4\n");
  services().answers.push_back(kResultYes);
  ASSERT_EQ(OpenLookupFile("later.csv", "", false), 0);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "A non-numeric character was encountered while attempting to "
            "paste 'abc' in row 2 column 1.  Do you wish to have this column "
            "contain string data?");
  EXPECT_EQ(Cells(), (Rows{{"<1>", "2"}, {"<abc>", "4"}}));

  ClearError();
  G().TableLists[kLookupKind].clear();
  services().answers.push_back(kResultNo);
  EXPECT_EQ(OpenLookupFile("later.csv", "", false), kErrUserStop);
  EXPECT_TRUE(G().TableLists[kLookupKind].empty());
}

// Row 1 not numbers: without an answerer (kyv-cli) the question is
// cancelled, 749 names the file; the desktop's answers re-read it.
TEST_F(TableTextTest, FileProblemQuestionInRowOne) {
  Write("head.csv", "x,y,z\n1,2,3\n4,5,6\n");
  EXPECT_EQ(OpenLookupFile("head.csv", "", false), kErrLookupReadAborted);
  EXPECT_NE(G().MessageArgs[0].find("head.csv"), std::string::npos);
  EXPECT_TRUE(G().TableLists[kLookupKind].empty());

  struct Case {
    const char* name;
    FileProblemAnswer answer;
    int error;
    Rows cells;
  };
  const Case cases[] = {
      {"skip the header line", {true, 1, ',', false, false, false}, 0,
       {{"1", "2", "3"}, {"4", "5", "6"}}},
      {"same choices, string columns", {true, 0, ',', false, false, true}, 0,
       {{"<x>", "<y>", "<z>"}, {"<1>", "<2>", "<3>"}, {"<4>", "<5>", "<6>"}}},
      {"same choices without strings stops", {true, 0, ',', false, false,
                                              false},
       kErrUserStop, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    G().TableLists[kLookupKind].clear();
    std::vector<FileProblemRequest> asked;
    FileProblemQuestion() = [&](const FileProblemRequest& request) {
      asked.push_back(request);
      return c.answer;
    };
    EXPECT_EQ(OpenLookupFile("head.csv", "", false), c.error);
    ASSERT_EQ(asked.size(), 1u) << "asked once";
    EXPECT_EQ(asked[0].DelimChar, ',') << "the comma found is shown";
    EXPECT_EQ(asked[0].SkipRows, 0);
    if (c.error == 0) {
      EXPECT_EQ(Cells(), c.cells);
    }
  }
}

// A new delimiter finds more cells than the table has columns: new ones
// are appended, "Column<n>" (Auto, 3 digits) unless headers name them,
// and the rows follow the new layout.
TEST_F(TableTextTest, RelayoutAddsColumnsAndRows) {
  struct Case {
    const char* name;
    FileProblemAnswer answer;
    const char* third_title;
  };
  const Case cases[] = {
      {"headers read", {true, 0, ';', true, false, false}, "c"},
      {"header line skipped", {true, 1, ';', false, false, false}, "Column3"},
  };
  Write("semi.csv", "a;b;c\n1;2;3\n4;5;6\n7;8;9\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    G().TableLists[kLookupKind].clear();
    FileProblemQuestion() = [&](const FileProblemRequest&) { return c.answer; };
    ASSERT_EQ(OpenLookupFile("semi.csv", "", false), 0) << ErrorNumber();
    MultipleTableRec& t = Current();
    ASSERT_EQ(t.NR, 3);
    ASSERT_EQ(t.Links.size(), 3u);
    EXPECT_EQ(G().TableNC[kLookupKind], 3);
    EXPECT_EQ(t.Links[2]->Title, c.third_title);
    EXPECT_EQ(t.Links[2]->LForm, (DecForm{DecStyle::Auto, 3}));
    EXPECT_EQ(Cells(),
              (Rows{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}));
  }
}

// Odd single quotes in the first data line after the rows to skip
// changed: 343.
TEST_F(TableTextTest, OddQuotesAfterRelayout) {
  Write("odd.csv", "x,y\nit's,2\n");
  FileProblemQuestion() = [](const FileProblemRequest&) {
    return FileProblemAnswer{true, 1, ',', false, false, true};
  };
  EXPECT_EQ(OpenLookupFile("odd.csv", "", false), kErrUnmatchedQuotes);
}

// String cells holding the delimiter, quotes, line breaks, a leading
// blank or a run of blanks are written so that the reader gives each back as one cell.
TEST_F(TableTextTest, StringCellsRoundTrip) {
  const std::vector<std::string> texts = {
      "plain", "a,b", "a;b", "say \"hi\"", "it's", "two\nlines", " lead",
      "tab\there", "mixed 'x' \"y\", z", "two  blanks"};
  for (const char delimiter : {',', '\t', ';'}) {
    SCOPED_TRACE(std::string(1, delimiter));
    DecimalComma(delimiter == ';');
    std::string file;
    for (const std::string& text : texts) {
      file += DelimitedStringCell(text, delimiter) + delimiter + "1\n";
    }
    G().TableLists[kLookupKind].clear();
    MultipleTableRec* table =
        AddLookupTable(static_cast<std::int32_t>(texts.size()), 2);
    ASSERT_NE(table, nullptr);
    table->Links[0]->isStrVar = true;
    ReadTableState state;
    state.DelimChar = delimiter;
    ReadTable(file, "x.dat", false, *table, state);
    ASSERT_EQ(ErrorNumber(), 0);
    for (std::size_t r = 0; r < texts.size(); ++r) {
      EXPECT_EQ(Cell(static_cast<int>(r + 1), 1), "<" + texts[r] + ">") << r;
      EXPECT_EQ(Cell(static_cast<int>(r + 1), 2), "1") << r;
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
