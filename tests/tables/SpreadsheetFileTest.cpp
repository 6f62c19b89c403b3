// SpreadsheetFileTest.cpp - .XLSX cell names, workbooks written and read
// back, a workbook built from the standard's parts by a script
// (data/make_sheets.py), and damaged or hostile workbooks refused.
#include "tables/data/SpreadsheetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool ReadFile(const fs::path& path, SheetGrid& grid) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return ReadSpreadsheet(bytes, grid);
}

fs::path Fixture(const char* name) {
  return fs::path(KYV_TEST_DATA_DIR) / name;
}

SheetCell Number(Real value) {
  SheetCell cell;
  cell.kind = SheetCell::Kind::Number;
  cell.value = value;
  return cell;
}

SheetCell Text(std::string text) {
  SheetCell cell;
  cell.kind = SheetCell::Kind::Text;
  cell.text = std::move(text);
  return cell;
}

TEST(SpreadsheetCellNameTest, ColumnsPastZTakeTwoAndThreeLetters) {
  struct Case {
    std::int32_t row;
    std::int32_t column;
    const char* name;
  };
  for (const Case& c : {Case{3, 1, "A3"}, Case{1, 26, "Z1"},
                        Case{12, 27, "AA12"}, Case{4, 30, "AD4"},
                        Case{1, 52, "AZ1"}, Case{1, 702, "ZZ1"},
                        Case{1, 703, "AAA1"}, Case{1048576, 16384,
                                                   "XFD1048576"}}) {
    EXPECT_EQ(SpreadsheetCellName(c.row, c.column), c.name)
        << c.row << "," << c.column;
  }
}

// Numbers keep their double value, texts their UTF-8, empty cells stay
// empty; trailing empty rows and columns are no part of what is read
// back, leading ones are.
TEST(SpreadsheetFileTest, WrittenWorkbookReadsBackCellByCell) {
  TempDir dir;
  SheetGrid grid;
  grid.Resize(4, 4);
  grid.At(0, 0) = Text("T");
  grid.At(0, 1) = Text("Name");
  grid.At(1, 0) = Text("\xC2\xB0" "C");  // degree sign
  grid.At(2, 0) = Number(1.25L);
  grid.At(2, 1) = Text("it's, \"quoted\" <&>");
  grid.At(3, 0) = Number(-6.02e23L);
  grid.At(3, 2) = Number(0.1L);
  const fs::path file = dir.path() / "out.xlsx";
  ASSERT_TRUE(WriteSpreadsheet(file, "KYV data", grid));
  SheetGrid back;
  ASSERT_TRUE(ReadFile(file, back));
  EXPECT_EQ(back.rows, 4);
  EXPECT_EQ(back.columns, 3);  // column 4 holds no value
  for (std::int32_t r = 0; r < back.rows; ++r) {
    for (std::int32_t c = 0; c < back.columns; ++c) {
      const SheetCell& want = grid.At(r, c);
      const SheetCell& got = back.At(r, c);
      EXPECT_EQ(got.kind, want.kind) << r << "," << c;
      EXPECT_EQ(back.Text(got), grid.Text(want)) << r << "," << c;
      EXPECT_EQ(static_cast<double>(got.value),
                static_cast<double>(want.value))
          << r << "," << c;
    }
  }
}

// A write that cannot finish leaves the old file as it was.
TEST(SpreadsheetFileTest, FailedWriteKeepsTheTarget) {
  TempDir dir;
  const fs::path file = dir.path() / "keep.xlsx";
  std::ofstream(file) << "old";
  SheetGrid too_wide;
  too_wide.Resize(1, 16385);
  EXPECT_FALSE(WriteSpreadsheet(file, "KYV data", too_wide));
  EXPECT_FALSE(WriteSpreadsheet(dir.path() / "no" / "folder.xlsx",
                                "KYV data", SheetGrid{}));
  EXPECT_EQ(FileBytes(file), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// The first sheet by the workbook's order and relationships (not
// sheet1.xml), shared strings with rich runs (no reading hints), inline
// strings, a formula's cached number and cached string, a boolean; a
// styled cell without a value does not widen the grid.
TEST(SpreadsheetFileTest, StandardPartsReadAsTheStandardSays) {
  SheetGrid grid;
  ASSERT_TRUE(ReadFile(Fixture("standard.xlsx"), grid));
  ASSERT_EQ(grid.rows, 5);
  ASSERT_EQ(grid.columns, 3);
  const std::vector<std::vector<const char*>> texts = {
      {"x", "y_1", "label"}, {"m", "kg & s", "-"}};
  for (std::int32_t r = 0; r < 2; ++r) {
    for (std::int32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(grid.At(r, c).kind, SheetCell::Kind::Text);
      EXPECT_EQ(grid.Text(grid.At(r, c)), texts[r][c]) << r << "," << c;
    }
  }
  struct NumberCase {
    std::int32_t row;
    std::int32_t column;
    double value;
  };
  for (const NumberCase& n : {NumberCase{2, 0, 1.5}, NumberCase{2, 1, 3.0},
                              NumberCase{3, 0, -2.5e-3},
                              NumberCase{3, 1, -5e-3}, NumberCase{4, 0, 1.0}}) {
    const SheetCell& cell = grid.At(n.row, n.column);
    EXPECT_EQ(cell.kind, SheetCell::Kind::Number) << n.row << "," << n.column;
    EXPECT_DOUBLE_EQ(static_cast<double>(cell.value), n.value);
  }
  EXPECT_EQ(grid.At(4, 1).kind, SheetCell::Kind::Empty);
  EXPECT_EQ(grid.Text(grid.At(2, 2)), "first");
  EXPECT_EQ(grid.Text(grid.At(3, 2)), "second");
  EXPECT_EQ(grid.Text(grid.At(4, 2)), "third");
}

// Rows and cells without references follow the previous ones; element
// names may carry a namespace prefix.
TEST(SpreadsheetFileTest, CellsWithoutReferencesFollowTheirNeighbours) {
  SheetGrid grid;
  ASSERT_TRUE(ReadFile(Fixture("unreferenced.xlsx"), grid));
  ASSERT_EQ(grid.rows, 2);
  ASSERT_EQ(grid.columns, 2);
  EXPECT_EQ(static_cast<double>(grid.At(0, 0).value), 1.0);
  EXPECT_EQ(static_cast<double>(grid.At(0, 1).value), 2.0);
  EXPECT_EQ(grid.At(1, 0).kind, SheetCell::Kind::Empty);
  EXPECT_EQ(static_cast<double>(grid.At(1, 1).value), 4.0);
}

TEST(SpreadsheetFileTest, DamagedOrHostileWorkbooksAreRefused) {
  for (const char* name :
       {"hostile-not-zip.xlsx", "hostile-missing-sheet.xlsx",
        "hostile-missing-workbook.xlsx", "hostile-missing-strings.xlsx",
        "hostile-external-entity.xlsx", "hostile-entity-expansion.xlsx",
        "hostile-string-index.xlsx", "hostile-cell-name.xlsx",
        "hostile-far-corner.xlsx", "hostile-bad-xml.xlsx",
        "hostile-bad-number.xlsx", "hostile-huge-size.xlsx"}) {
    SheetGrid grid;
    EXPECT_FALSE(ReadFile(Fixture(name), grid)) << name;
    EXPECT_TRUE(grid.cells.empty()) << name;
  }
  // Every prefix of a sound workbook is damaged, never a crash.
  const std::vector<std::uint8_t> whole = FileBytes(Fixture("standard.xlsx"));
  for (std::size_t n = 0; n < whole.size(); n += 97) {
    SheetGrid grid;
    EXPECT_FALSE(ReadSpreadsheet(
        std::span<const std::uint8_t>(whole.data(), n), grid))
        << n;
  }
}

// One shared string in every cell: the cells refer to it, so what the
// grid holds stays in proportion to the workbook's parts (copies once
// made a 205 KB workbook grow past 6 GB).
TEST(SpreadsheetFileTest, CellsReferToTheirSharedString) {
  SheetGrid grid;
  ASSERT_TRUE(ReadFile(Fixture("one-string-everywhere.xlsx"), grid));
  ASSERT_EQ(grid.rows, 1000);
  ASSERT_EQ(grid.columns, 100);
  EXPECT_EQ(grid.Text(grid.At(999, 99)), std::string(1000, 'w'));
  std::size_t held = 0;
  for (const std::string& s : grid.strings) held += s.size();
  for (const SheetCell& cell : grid.cells) {
    ASSERT_EQ(cell.kind, SheetCell::Kind::Text);
    held += cell.text.size();
  }
  EXPECT_EQ(held, 1000u);
}

// More shared strings than a workbook may have are refused by their
// number, which the refusal names.
TEST(SpreadsheetFileTest, SharedStringsPastTheirBoundAreRefused) {
  const std::vector<std::uint8_t> bytes =
      FileBytes(Fixture("hostile-many-strings.xlsx"));
  SheetGrid grid;
  std::string exceeded;
  EXPECT_FALSE(ReadSpreadsheet(bytes, grid, &exceeded));
  EXPECT_EQ(exceeded, "4194304 strings");
  EXPECT_TRUE(grid.strings.empty());
  EXPECT_TRUE(grid.cells.empty());
  // A sound workbook passes no bound.
  EXPECT_TRUE(
      ReadSpreadsheet(FileBytes(Fixture("standard.xlsx")), grid, &exceeded));
  EXPECT_TRUE(exceeded.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
