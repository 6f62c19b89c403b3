// TableLibrariesTest.cpp - a table library: its .TOC, the cells of its
// lookup table with their errors, and the value grid in SI and English
// units.
#include <gtest/gtest.h>

#include <string>

#include "LibraryFixture.h"
#include "LktFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "library/TableLibraries.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableLibrariesTest : public test::LibraryTest {
 protected:
  // Materials (text), their thermal resistance and their density.
  LookupFileRec Table(bool textNames = true) {
    LookupFileRec t;
    t.theFileName = "/lib/RVALUES.LKT";
    t.NRows = 2;
    t.NColumns = 3;
    t.Columns.resize(3);
    t.Columns[0].theColumnName = "Material";
    t.Columns[0].isStrVar = textNames;
    t.Columns[0].theData = {static_cast<Real>(StoreStringValue("Brick")),
                            static_cast<Real>(StoreStringValue("Pine"))};
    t.Columns[1].theColumnName = "R";
    t.Columns[1].theColumnUnits = "[m^2-K/W]";
    t.Columns[1].theData = {0.0002L, kNoValue};
    t.Columns[2].theColumnName = "rho";
    t.Columns[2].theColumnUnits = "[kg/m^3]";
    t.Columns[2].theData = {1920, 500};
    return t;
  }
  static constexpr DecForm kSix{DecStyle::SigFigs, 6};
};

TEST_F(TableLibrariesTest, ReadsCaptionTableAndColumns) {
  const auto toc = Write(Dir() / "RVALUES.TOC",
                         "Thermal resistance\r\n9\r\n-\r\n-\r\n-\r\n-\r\n"
                         "RVALUES.LKT\r\n1\r\n2\r\n 3\r\n");
  TableLibraryFile f;
  ASSERT_TRUE(ReadTableLibraryFile(toc, f));
  EXPECT_EQ(f.caption, "Thermal resistance");
  EXPECT_EQ(f.tableFile, "RVALUES.LKT");
  EXPECT_EQ(f.columns, (std::array<std::int32_t, 3>{1, 2, 3}));
  EXPECT_FALSE(ReadTableLibraryFile(Dir() / "NONE.TOC", f));
  EXPECT_EQ(f.caption, "Thermal resistance");  // kept
}

TEST_F(TableLibrariesTest, CellsGiveNameFileUnitsAndValues) {
  LookupFileRec t = Table();
  struct Case {
    std::int32_t column, row, kind;
    Real value;
    const char* text;
    std::int32_t error;
  } cases[] = {
      {1, -2, kNumericCell, 0, "R", 0},
      {1, -3, kNumericCell, 0, "/lib/RVALUES.LKT", 0},
      {1, -4, kNumericCell, 0, "[m^2-K/W]", 0},
      {2, 1, kNumericCell, 500, "", 0},
      {2, 0, kTextCell, 0, "", 247},       // numeric column asked as text
      {0, 0, kNumericCell, 0, "", 247},    // text column asked as a number
      {3, 0, kNumericCell, -999, "", 68},  // no such column
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.column) + "," + std::to_string(k.row));
    ClearError();
    std::string text;
    EXPECT_EQ(TableCell(k.column, k.row, t, k.kind, 255, text), k.value);
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(ErrorState().ErrorNo, k.error);
  }
  EXPECT_TRUE(t.InUse);
  std::string cut;
  (void)TableCell(0, -2, t, kNumericCell, 3, cut);
  EXPECT_EQ(cut, "Mat");
}

TEST_F(TableLibrariesTest, GridShowsEveryRowInTheUsersUnits) {
  struct Case {
    std::uint8_t system;
    const char* units;
    const char* r;  // the first row's resistance
  } cases[] = {
      {SI, "[m^2-K/W]", "0.000200000"},  // six significant figures
      // 0.0002 x 5.678263 = 0.00113565 by hand.
      {Eng, "[ft^2-F-hr/Btu]", "0.00113565"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.units);
    LookupFileRec t = Table();
    UnitInfoRec units;
    units.Units = k.system;
    ClearError();
    const TableLibraryGrid g = BuildTableLibraryGrid(t, {1, 2, 3}, units, kSix);
    ASSERT_EQ(g.rows.size(), 3u);  // heading and both rows
    EXPECT_EQ(g.rows[0][0], "Material");
    EXPECT_EQ(g.rows[0][1], k.units);
    EXPECT_EQ(g.rows[0][2], "rho");
    EXPECT_EQ(g.rows[1][0], "Brick");
    EXPECT_EQ(g.rows[1][1], k.r);
    EXPECT_EQ(g.rows[1][2], "1920.00");
    EXPECT_EQ(g.rows[2][0], "Pine");
    EXPECT_EQ(g.rows[2][1], "");  // no value
    EXPECT_EQ(g.rows[2][2], "500.000");
    EXPECT_EQ(ErrorState().ErrorNo, 0);
  }
}

TEST_F(TableLibrariesTest, GridOfBadColumnsLeavesCellsEmptyWithTheError) {
  struct Case {
    bool textNames;
    std::array<std::int32_t, 3> columns;
    std::int32_t error;
    std::size_t empty;  // the grid column left empty
  } cases[] = {
      {false, {1, 2, 3}, 247, 0},  // names that are no text column
      {true, {1, 2, 7}, 68, 2},    // a column the table lacks
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error);
    LookupFileRec t = Table(k.textNames);
    ClearError();
    const TableLibraryGrid g =
        BuildTableLibraryGrid(t, k.columns, UnitInfoRec{}, kSix);
    ASSERT_EQ(g.rows.size(), 3u);
    EXPECT_EQ(ErrorState().ErrorNo, k.error);
    EXPECT_EQ(g.rows[1][k.empty], "");
    EXPECT_FALSE(g.rows[1][1].empty());
  }
}

TEST_F(TableLibrariesTest, LoadsTheTableBesideTheFileWithItsHelp) {
  const auto lib = Dir() / "USERLIB" / "WALLS";
  WriteLktFile(lib / "RVALUES.LKT", {{"Material", {}, {"Brick", "Pine"}},
                                     {"R", {0.0002L, 0.0013L}},
                                     {"rho", {1920, 500}}});
  const std::string text = "Thermal resistance\r\n9\r\n-\r\n-\r\n-\r\n-\r\n";
  const auto toc =
      Write(lib / "RVALUES.TOC", text + "RVALUES.LKT\r\n1\r\n2\r\n3\r\n");
  TableLibraryPage page;
  ASSERT_TRUE(LoadTableLibrary(toc, UnitInfoRec{}, kSix, page));
  EXPECT_EQ(page.caption, "Thermal resistance");
  ASSERT_EQ(page.grid.rows.size(), 3u);
  EXPECT_EQ(page.grid.rows[0][0], "Material");
  EXPECT_EQ(page.grid.rows[2][0], "Pine");
  EXPECT_EQ(page.grid.rows[2][1], "0.00130000");
  EXPECT_EQ(page.grid.rows[2][2], "500.000");
  EXPECT_FALSE(page.helpVisible);
  EXPECT_TRUE(page.autoLoadVisible);

  // A help file beside the table shows Help and hides Auto Load.
  Write(lib / "RVALUES.CHM", "help");
  ASSERT_TRUE(LoadTableLibrary(toc, UnitInfoRec{}, kSix, page));
  EXPECT_TRUE(page.helpVisible);
  EXPECT_FALSE(page.autoLoadVisible);
  EXPECT_EQ(page.helpFile, lib / "RVALUES.CHM");

  // A damaged table: its read error, 801, the rows shown stay; a missing .TOC
  // changes nothing. A table cut short after its header.
  std::filesystem::copy_file(lib / "RVALUES.LKT", lib / "BAD.LKT");
  std::filesystem::resize_file(lib / "BAD.LKT", 40);
  const auto bad = Write(lib / "BAD.TOC",
                         "Damaged\r\n9\r\n-\r\n-\r\n-\r\n-\r\n"
                         "BAD.LKT\r\n1\r\n2\r\n3\r\n");
  ClearError();
  ASSERT_TRUE(LoadTableLibrary(bad, UnitInfoRec{}, kSix, page));
  EXPECT_EQ(ErrorState().ErrorNo, 801);
  EXPECT_EQ(page.caption, "Damaged");
  EXPECT_EQ(page.grid.rows[2][0], "Pine");
  EXPECT_FALSE(LoadTableLibrary(lib / "NONE.TOC", UnitInfoRec{}, kSix, page));
  EXPECT_EQ(page.caption, "Damaged");
}

// An emissivity library lists every table of its folder: the range of its
// first column (K) in the user's temperature unit and the reference before
// ":" in its description.
TEST_F(TableLibrariesTest, EmissivityLibraryListsTheTablesOfItsFolder) {
  const auto lib = Dir() / "USERLIB" / "RADIATION";
  WriteLktFile(lib / "Copper.LKT", {{"T", {300, 450, 600}}, {"e", {0.03L}}},
               "Ref 12: measured data");
  WriteLktFile(lib / "Aluminum.LKT", {{"T", {373.15L, 473.15L}}, {"e", {}}},
               "Handbook reference: p. 4");
  WriteLktFile(lib / "nickel.lkt", {{"T", {1273.15L, 1473.15L}}});
  const auto toc = Write(lib / "Emissivity.TOC",
                         "Emissivity\r\n9\r\n-\r\n-\r\n-\r\n-\r\n"
                         "\r\n1\r\n2\r\n3\r\n");
  struct Case {
    std::uint8_t tunits;
    char separator;
    const char* heading;
    const char* copper;
    const char* aluminum;
    const char* nickel;
  } cases[] = {
      {KR, ',', "    Range [K]", "  300.000 to 600.000", "  373.150 to 473.150",
       "  1273.15 to 1473.15"},
      // 373.15 K = 100 C; grouping of thousands is taken out, a blank
      // separator from the numbers only.
      {CF, ',', "    Range [C]", "  26.8500 to 326.850", "  100.000 to 200.000",
       "  1000.00 to 1200.00"},
      {CF, ' ', "    Range [C]", "  26.8500 to 326.850", "  100.000 to 200.000",
       "  1000.00 to 1200.00"},
  };
  G().FormatInfo.DoThousandsSeparator = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    UnitInfoRec units;
    units.TUnits = c.tunits;
    G().ThousandSeparator = c.separator;
    TableLibraryPage page;
    ClearError();
    ASSERT_TRUE(LoadTableLibrary(toc, units, kSix, page));
    EXPECT_EQ(ErrorState().ErrorNo, 0);
    EXPECT_EQ(page.caption, "Emissivity");
    ASSERT_EQ(page.grid.rows.size(), 4u);
    using Row = std::array<std::string, 3>;
    EXPECT_EQ(page.grid.rows[0], (Row{"Substance", c.heading, "  Ref/Page"}));
    EXPECT_EQ(page.grid.rows[1], (Row{"Aluminum", c.aluminum, "  "}));
    EXPECT_EQ(page.grid.rows[2], (Row{"Copper", c.copper, "  Ref 12"}));
    EXPECT_EQ(page.grid.rows[3], (Row{"nickel", c.nickel, "  "}));
  }

  G().ThousandSeparator = ',';
  G().FormatInfo.DoThousandsSeparator = false;

  // A damaged table keeps its row, empty, with the reader's error; the
  // other tables are still listed.
  std::filesystem::copy_file(lib / "Copper.LKT", lib / "Brass.LKT");
  std::filesystem::resize_file(lib / "Brass.LKT", 40);
  TableLibraryPage page;
  ClearError();
  ASSERT_TRUE(LoadTableLibrary(toc, UnitInfoRec{}, kSix, page));
  EXPECT_EQ(ErrorState().ErrorNo, 801);
  ASSERT_EQ(page.grid.rows.size(), 5u);
  EXPECT_EQ(page.grid.rows[2][0], "Brass");
  EXPECT_EQ(page.grid.rows[2][1], "");
  EXPECT_EQ(page.grid.rows[3][2], "  Ref 12");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
