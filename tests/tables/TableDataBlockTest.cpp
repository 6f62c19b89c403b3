// TableDataBlockTest.cpp - the stored table data block: row-count forms,
// titles with width and colour bytes, the long title form, empty cells of
// older writers, string cells, Parametric tables matched by name, and
// damaged blocks. Stored blocks are built byte by byte from the layout.
#include "tables/data/TableDataBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "platform/Extended80.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

// A stored block laid out field by field.
class Bytes {
 public:
  Bytes& U8(std::uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& I16(std::int32_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    return U8(u & 0xFF).U8(u >> 8);
  }
  Bytes& I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) U8((u >> (8 * k)) & 0xFF);
    return *this;
  }
  Bytes& Ext(Real v) {
    for (const auto x : PackExtended(v)) U8(static_cast<std::uint8_t>(x));
    return *this;
  }
  // string[capacity]: length byte, the characters, zeros to the capacity.
  Bytes& Counted(const std::string& text, std::size_t capacity) {
    U8(static_cast<std::uint8_t>(text.size()));
    for (const char c : text) U8(static_cast<std::uint8_t>(c));
    for (std::size_t k = text.size(); k < capacity; ++k) U8(0);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

// The version a 9.369 writer's block is read at (stored text + 0.0001).
constexpr Real kRead9369 = 9.3691L;
constexpr std::int32_t kStyleFixed = 1;  // DecStyle::FixedDecimal

class TableDataBlockTest : public CoreTest {
 protected:
  // A Lookup table of `rows` x `columns` built through the table model.
  static MultipleTableRec& NewLookup(std::int32_t rows, std::int32_t columns) {
    Globals& g = G();
    g.TableNR[kLookupKind] = rows;
    g.TableNC[kLookupKind] = columns;
    TableFormRec* form = TableForms()[kLookupKind].get();
    if (!form) return *CurrentTableOf(*CreateTableWindow(kLookupKind));
    return *MultipleTableSetup(*form);
  }
  static std::vector<std::uint8_t> Write(const MultipleTableRec& table,
                                         std::int32_t kind, bool stand_alone,
                                         Real version) {
    ByteWriter out;
    WriteTableData(out, table, kind, stand_alone, version);
    return out.Take();
  }
  static MultipleTableRec* Read(const std::vector<std::uint8_t>& bytes,
                                std::int32_t tag, Real version) {
    ByteReader in(bytes);
    return ReadTableData(in, tag, TableReadOptions{version, false});
  }
  static std::int32_t I16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
  }
  static std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
        (static_cast<std::uint32_t>(b[at + 2]) << 16) |
        (static_cast<std::uint32_t>(b[at + 3]) << 24));
  }
};

// Row counts below 32,760 are an int16; from 32,760 on -32765 announces
// an int32; row colours make the count negative and add 4 bytes a row.
TEST_F(TableDataBlockTest, RowCountForms) {
  struct Case {
    const char* name;
    std::int32_t rows;
    bool coloured;
    std::int32_t first;   // int16 after the column count
    std::int32_t second;  // the int32 that follows, when announced
    std::size_t info_bytes;
  } cases[] = {
      {"int16 below the long form", 32759, false, 32759, 0, 0},
      {"first long count", 32760, false, -32765, 32760, 0},
      {"long count with row colours", 40000, true, -32765, -40000, 160000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& table = NewLookup(c.rows, 1);
    if (c.coloured) table.RowInfo[c.rows - 1].ColorNo = 5;
    const std::vector<std::uint8_t> b =
        Write(table, kLookupKind, true, kLktWriteVersion);
    EXPECT_EQ(I16At(b, 0), 1);
    EXPECT_EQ(I16At(b, 2), c.first);
    const std::size_t head = c.first == -32765 ? 8 : 4;
    if (c.first == -32765) {
      EXPECT_EQ(I32At(b, 4), c.second);
    }
    // Row information, then one 31-byte title, values, flags and format.
    EXPECT_EQ(b.size(), head + c.info_bytes + 31 +
                            static_cast<std::size_t>(c.rows) * 11 + 3);
    MultipleTableRec* back = Read(b, kLookupTag, kRead9369);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->NR, c.rows);
    EXPECT_EQ(back->RowInfo[c.rows - 1].ColorNo, c.coloured ? 5 : -1);
  }
}

// A table without columns is the int16 0 alone and reads back as nothing.
TEST_F(TableDataBlockTest, TableWithoutColumnsIsOneZero) {
  MultipleTableRec& table = NewLookup(4, 0);
  const std::vector<std::uint8_t> b =
      Write(table, kLookupKind, true, kLktWriteVersion);
  EXPECT_EQ(b, (std::vector<std::uint8_t>{0, 0}));
  const std::size_t tables = G().TableLists[kLookupKind].size();
  EXPECT_EQ(Read(b, kLookupTag, kRead9369), nullptr);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(G().TableLists[kLookupKind].size(), tables);
}

// Short titles (below 9.37) carry the width only up to 27 characters and
// lose what does not fit in 30.
TEST_F(TableDataBlockTest, ShortTitlesCarryWidthAndColourWhereTheyFit) {
  const std::string t27(27, 'a');
  const std::string t28(28, 'b');
  const std::string t35 = std::string(30, 'c') + "dddde";
  struct Case {
    const char* name;
    std::string title;
    std::string stored;  // the 30 stored characters' meaningful part
    std::int32_t width_back;
    std::int32_t colour_back;
    std::string title_back;
  } cases[] = {
      {"27 characters: width and colour fill all 30", t27,
       t27 + "\n" + std::string(1, char(120)) + "\x03", 120, 3, t27},
      {"28 characters: no width", t28, t28 + "\x03", kDefaultColumnWidth, 3,
       t28},
      {"35 characters: cut to 30, colour lost", t35, t35.substr(0, 30),
       kDefaultColumnWidth, 0, t35.substr(0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& table = NewLookup(1, 1);
    TDataLink& link = *table.Links[0];
    link.Title = c.title;
    link.ColWidth = 120;
    link.BackColorIndex = 3;
    const std::vector<std::uint8_t> b =
        Write(table, kLookupKind, true, kLktWriteVersion);
    ASSERT_EQ(static_cast<std::size_t>(b[4]), c.stored.size());
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 5 + c.stored.size()),
              c.stored);
    MultipleTableRec* back = Read(b, kLookupTag, kRead9369);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Links[0]->Title, c.title_back);
    EXPECT_EQ(back->Links[0]->ColWidth, c.width_back);
    EXPECT_EQ(back->Links[0]->BackColorIndex, c.colour_back);
  }
}

// A one-column, one-row Lookup block with a stored title.
std::vector<std::uint8_t> TitleBlock(const std::string& title) {
  Bytes b;
  b.I16(1).I16(1).Counted(title, 30).Ext(2.5L).U8(1).U8(kStyleFixed).I16(2);
  return b.bytes();
}

// Stored widths are at 96 pixels per inch: outside 20..250 the default
// width, otherwise scaled to the screen, and a write scales back.
TEST_F(TableDataBlockTest, WidthBytesAreScaledAndChecked) {
  struct Case {
    const char* name;
    std::uint8_t stored;
    std::int32_t ppi;
    std::int32_t width;
  } cases[] = {
      {"10 is below the range", 10, 96, kDefaultColumnWidth},
      {"251 is above the range", 251, 96, kDefaultColumnWidth},
      {"100 at 96 ppi", 100, 96, 100},
      {"100 on a 144 ppi screen", 100, 144, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().ScreenPixelsPerInch = c.ppi;
    MultipleTableRec* back =
        Read(TitleBlock(std::string("X\n") + char(c.stored)), kLookupTag,
             kRead9369);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Links[0]->ColWidth, c.width);
    EXPECT_EQ(back->Links[0]->Title, "X");
    // Written again on the same screen, the width byte is the stored one.
    const std::vector<std::uint8_t> again =
        Write(*back, kLookupKind, true, kLktWriteVersion);
    const std::uint8_t expected =
        c.width == kDefaultColumnWidth ? kDefaultColumnWidth : c.stored;
    EXPECT_EQ(again[4 + 1 + 2], expected);
  }
}

// From 9.37 each column head is 662 bytes with the column extras;
// alternative units are kept from 9.395.
TEST_F(TableDataBlockTest, LongTitleFormFrom937) {
  MultipleTableRec& table = NewLookup(1, 1);
  TDataLink& link = *table.Links[0];
  link.Title = std::string(40, 'L');
  link.ColWidth = 90;
  link.Equation = "x*2";
  link.DataXTRAInts[9] = 77;
  link.ShowAltUnits = true;
  link.AltUnits = "kPa";
  const std::vector<std::uint8_t> b = Write(table, kLookupKind, true, 9.9441L);
  // Count, rows, 662-byte head, one value, one flag, the format.
  ASSERT_EQ(b.size(), 4u + 662u + 10u + 1u + 3u);
  const std::size_t head = 4;
  EXPECT_EQ(b[head], 42);  // a 40-character title carries LF and width
  EXPECT_EQ(b[head + 256], 3);
  EXPECT_EQ(I32At(b, head + 512 + 36), 77);
  EXPECT_EQ(b[head + 552], 1);
  EXPECT_EQ(b[head + 631], 3);
  struct Case {
    const char* name;
    Real version;
    const char* alt_units;
  } cases[] = {{"below 9.395", 9.3801L, ""}, {"from 9.395", 9.9441L, "kPa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultipleTableRec* back = Read(b, kLookupTag, c.version);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Links[0]->Title, std::string(40, 'L'));
    EXPECT_EQ(back->Links[0]->ColWidth, 90);
    EXPECT_EQ(back->Links[0]->Equation, "x*2");
    EXPECT_EQ(back->Links[0]->AltUnits, c.alt_units);
  }
}

// Empty cells of older writers: 1.78e308 and above between 9.36925 and
// 9.3694, 9.99e98 below 4.72.
TEST_F(TableDataBlockTest, OlderEmptyCellsBecomeEmpty) {
  const Real values[] = {1.78e308L, 3.0e400L, 1.7e308L, 9.99e98L, 9.98e98L};
  Bytes b;
  b.I16(1).I16(5).Counted("V", 30);
  for (const Real v : values) b.Ext(v);
  for (int r = 0; r < 5; ++r) b.U8(1);
  b.U8(kStyleFixed).I16(2);
  struct Case {
    const char* name;
    Real version;
    bool empty[5];
  } cases[] = {
      {"9.3693 empties 1.78e308 and above", 9.3693L,
       {true, true, false, false, false}},
      {"9.3691 keeps them", 9.3691L, {false, false, false, false, false}},
      {"4.5 empties 9.99e98 only", 4.5001L,
       {false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultipleTableRec* back = Read(b.bytes(), kLookupTag, c.version);
    ASSERT_NE(back, nullptr);
    for (int r = 0; r < 5; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(back->Links[0]->Data[r] == kNoValue, c.empty[r]);
      if (!c.empty[r]) {
        EXPECT_EQ(back->Links[0]->Data[r], values[r]);
      }
    }
  }
}

// String cells go as texts; an empty cell is the empty text, read back
// as that text's string number rather than an empty cell.
TEST_F(TableDataBlockTest, StringCellsGoAsTexts) {
  MultipleTableRec& table = NewLookup(2, 1);
  TDataLink& link = *table.Links[0];
  link.LForm = DecForm{DecStyle::StrVar, 0};
  link.isStrVar = true;
  link.Data[0] = static_cast<Real>(StoreStringValue("water"));
  link.Data[1] = kNoValue;
  const std::vector<std::uint8_t> b =
      Write(table, kLookupKind, true, kLktWriteVersion);
  EXPECT_EQ(I16At(b, 0), -1);
  // A string[15]: "T" and the writer's version text.
  const std::string version = "T" + G().VersionText;
  ASSERT_EQ(static_cast<std::size_t>(b[2]), version.size());
  EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 3 + version.size()),
            version);
  MultipleTableRec* back = Read(b, kLookupTag, kRead9369);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(back->Links[0]->Data[0])),
            "water");
  EXPECT_EQ(back->Links[0]->Data[1],
            static_cast<Real>(StoreStringValue("")));
}

// Damaged counts are error 801 before anything is allocated.
TEST_F(TableDataBlockTest, DamagedCountsAreRefused) {
  Bytes huge_rows;
  huge_rows.I16(50).I16(-32765).I32(2000000000);
  Bytes zero_rows;
  zero_rows.I16(1).I16(0);
  auto text_cell = [](std::int32_t n) {
    Bytes b;
    b.I16(-1).Counted("T9.944", 15).I16(1).Counted("S", 30).Ext(1.0L).U8(1);
    b.U8(4).I16(0).I32(n).U8(0);
    for (int k = 0; k < 300; ++k) b.U8(0);
    return b;
  };
  const std::vector<std::uint8_t> whole = TitleBlock("X");
  const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 5);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"row count beyond the bytes", huge_rows.bytes()},
      {"zero rows", zero_rows.bytes()},
      {"cell text of length 0", text_cell(0).bytes()},
      {"cell text of 257 bytes", text_cell(257).bytes()},
      {"truncated values", truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_EQ(Read(c.bytes, kLookupTag, kRead9369), nullptr);
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
    EXPECT_TRUE(G().TableLists[kLookupKind].empty());
  }
}

// A stored Parametric table matched by name: a new name becomes a main-
// block variable, an existing one is reused; the variable-number list is
// replaced, no format is stored, and string cells follow the variables.
TEST_F(TableDataBlockTest, ParametricByNameCreatesOrReusesVariables) {
  AddVariable("T");
  AddVariable("Fluid$");
  Bytes b;
  b.I16(-3).Counted("T9.369", 15).I16(2);
  b.I16(7).I16(8).I16(9);  // variable numbers of another document
  b.Counted("T\n\x64", 30).Ext(300.0L).Ext(310.0L).U8(1).U8(1);
  b.Counted("Mdot\n\x5a", 30).Ext(2.0L).Ext(kNoValue).U8(1).U8(0);
  b.Counted("Fluid$", 30).Ext(1.0L).Ext(1.0L).U8(1).U8(1);
  b.I32(6).Counted("water", 5).I32(1).U8(0);
  MultipleTableRec* table = Read(b.bytes(), kParametricByNameTag, kRead9369 - 0.0001L);
  ASSERT_NE(table, nullptr) << ErrorNumber();
  const BlockRec& main = *G().MainBlock;
  ASSERT_EQ(main.NVars, 3);  // T, Fluid$ and the new Mdot
  EXPECT_EQ(main.Variable[2]->Name, "Mdot");
  const std::int32_t vars[] = {1, 3, 2};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(table->Links[c]->VarNo, vars[c]);
    EXPECT_EQ(G().ParametricColumnVars[c], vars[c]);
  }
  EXPECT_EQ(table->Links[1]->Title, "Mdot");
  EXPECT_EQ(table->Links[0]->ColWidth, 100);
  EXPECT_EQ(table->Links[0]->Data[1], 310.0L);
  EXPECT_TRUE(table->Links[0]->TableConst[1]);
  EXPECT_FALSE(table->Links[1]->TableConst[1]);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(table->Links[2]->Data[0])),
            "water");
  EXPECT_EQ(G().TableRunFirst, 1);
  EXPECT_EQ(G().TableRunLast, 2);
}

// Row information with a colour above 32 or a border byte above 1 is
// stored as zeros; a default layout zeroes it all and drops widths.
TEST_F(TableDataBlockTest, DamagedRowInformationIsZeroed) {
  Bytes b;
  b.I16(1).I16(-3);
  b.U8(1).U8(0).I16(4);    // good
  b.U8(2).U8(0).I16(1);    // border byte above 1
  b.U8(0).U8(1).I16(33);   // colour above 32
  b.Counted(std::string("Y\n") + char(100), 30);
  for (int r = 0; r < 3; ++r) b.Ext(1.0L);
  for (int r = 0; r < 3; ++r) b.U8(1);
  b.U8(kStyleFixed).I16(2);
  {
    ByteReader in(b.bytes());
    MultipleTableRec* table =
        ReadTableData(in, kLookupTag, TableReadOptions{kRead9369, false});
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->RowInfo[0].Border);
    EXPECT_EQ(table->RowInfo[0].ColorNo, 4);
    for (int r = 1; r < 3; ++r) {
      SCOPED_TRACE(r);
      EXPECT_FALSE(table->RowInfo[r].Border);
      EXPECT_FALSE(table->RowInfo[r].Extra);
      EXPECT_EQ(table->RowInfo[r].ColorNo, 0);
    }
    EXPECT_EQ(table->Links[0]->ColWidth, 100);
  }
  ByteReader in(b.bytes());
  MultipleTableRec* table =
      ReadTableData(in, kLookupTag, TableReadOptions{kRead9369, true});
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowInfo[0].ColorNo, 0);
  EXPECT_FALSE(table->RowInfo[0].Border);
  EXPECT_EQ(table->Links[0]->ColWidth, kDefaultColumnWidth);
}

}  // namespace
}  // namespace kyv
