// TableSectionsTest.cpp - the tables of a document: the stored table
// record, the fields a read takes from it by version, whole documents with
// tables of all four kinds in both forms, the bare blocks of documents
// below 5.5, the legacy Integral form and the current-table number.
#include "files/TableSections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "StoredRecords.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/StringTable.h"
#include "files/BlockSections.h"
#include "files/DocumentReader.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"
#include "files/SettingsSections.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

// Offsets of the stored MultipleTableRec.
constexpr std::size_t kRecID = 0;
constexpr std::size_t kRecRowCount = 12;
constexpr std::size_t kRecLeftCol = 24;
constexpr std::size_t kRecTopRow = 28;
constexpr std::size_t kRecName = 48;
constexpr std::size_t kRecDescription = 304;
constexpr std::size_t kRecPrintDescription = 595;
constexpr std::size_t kRecNoUseNow = 597;
constexpr std::size_t kRecAutoResize = 600;
constexpr std::size_t kRecFirstR = 603;
constexpr std::size_t kRecLastR = 607;
constexpr std::size_t kRecDateTime = 611;
constexpr std::size_t kRecTabColor = 619;
constexpr std::size_t kRecFirstRunVarNo = 623;
constexpr std::size_t kRecCopyLookupName = 643;

// A one-column, two-row Lookup block; from 9.37 with the 662-byte title.
void AppendLookupBlock(ByteWriter& w, Real first, bool long_title = false) {
  w.PutI16(1);
  w.PutI16(2);
  OffsetRecord(long_title ? 662 : 31).Counted(0, "Col").AppendTo(w);
  w.PutExtended(first);
  w.PutExtended(first + 1.0L);
  w.PutU8(1);
  w.PutU8(1);
  w.PutU8(1);  // FixedDecimal
  w.PutI16(3);
}

// A stored record whose every field differs from a new table's.
OffsetRecord StoredRecord(std::size_t size) {
  OffsetRecord r(size);
  r.I32(kRecID, 9).I32(kRecRowCount, 77).I32(kRecLeftCol, 2);
  r.I32(kRecTopRow, 3).Counted(kRecName, "Steam lines");
  r.Counted(kRecDescription, "from the plant");
  r.U8(kRecPrintDescription, 1).I16(kRecNoUseNow, 5).U8(kRecAutoResize, 1);
  r.I32(kRecFirstR, 2).I32(kRecLastR, 2);
  // 45000.5 as an IEEE double, low byte first.
  r.Raw(kRecDateTime, std::vector<std::uint8_t>{0, 0, 0, 0, 0x10, 0xF9,
                                                  0xE5, 0x40});
  r.I32(kRecTabColor, 0x00FF00).I16(kRecFirstRunVarNo, 4);
  r.Counted(kRecCopyLookupName, "old.lkt");
  return r;
}

class TableSectionsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInDefaultSettings();
    ASSERT_FALSE(dir_.path().empty());
    SettingsState().WorkingFolder = dir_.path();
    for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
      table_.Register(n, {{}, [](DocumentReadContext&) {},
                          [](DocumentWriteContext&) {}});
    }
    RegisterSettingsSections(table_);
    RegisterBlockSections(table_);
    RegisterTableSections(table_);
    WindowLinks().EquationsText.Text = "T = 20\n";
  }

  void ReadTables(Real v, const std::vector<std::uint8_t>& bytes) {
    bytes_ = bytes;
    read_ = std::make_unique<DocumentReadContext>(ByteReader(bytes_));
    read_->V = v;
    ReadTablesSection(*read_);
  }

  static MultipleTableRec& TableAt(std::int32_t kind, std::size_t i) {
    return *TableData().TableLists[kind].at(i);
  }

  // Tables of every kind: a Parametric table over T and Fluid$, two
  // Lookup tables (one with a string column), the Arrays table of the main
  // program and one Integral table.
  static void BuildTables() {
    DocumentArea& d = DocumentState();
    AddVariable("T");
    AddVariable("Fluid$");
    AddVariable("t_int");
    d.MainBlock->Variable[0]->Units = "C";
    d.ParametricColumnVars = {1, 2};
    TableData().TableNR[kParametricKind] = 3;
    TableData().TableNC[kParametricKind] = 2;
    TableFormRec& par = *CreateTableWindow(kParametricKind);
    par.TableName() = "Runs";
    MultipleTableRec& p = *CurrentTableOf(par);
    p.Links[0]->Data = {20.0L, 30.0L, kNoValue, kNoValue};
    p.Links[0]->TableConst = {true, true, false, false};
    p.Links[0]->ColWidth = 140;
    p.Links[1]->Data[0] = static_cast<Real>(StoreStringValue("R134a"));
    p.RowInfo[1].Border = true;
    p.RowInfo[2].ColorNo = 6;
    MultipleTableRefresh(par);

    TableData().TableNR[kLookupKind] = 2;
    TableData().TableNC[kLookupKind] = 2;
    TableFormRec& lk = *CreateTableWindow(kLookupKind);
    MultipleTableRec& l1 = *CurrentTableOf(lk);
    l1.Links[0]->Title = "P\r[kPa]";
    l1.Links[0]->Data = {101.325L, 200.0L, kNoValue};
    l1.Links[0]->BackColorIndex = 4;
    l1.Links[1]->LForm = DecForm{DecStyle::StrVar, 0};
    l1.Links[1]->isStrVar = true;
    l1.Links[1]->Data = {static_cast<Real>(StoreStringValue("gas")), kNoValue,
                         kNoValue};
    l1.Description = "pressures";
    lk.TableName() = "Pressures";
    MultipleTableRefresh(lk);
    TableData().TableNR[kLookupKind] = 1;
    TableData().TableNC[kLookupKind] = 1;
    MultipleTableRec& l2 = *MultipleTableSetup(lk);
    l2.Links[0]->Data[0] = 7.5L;
    lk.TableName() = "Second";
    MultipleTableRefresh(lk);
    SwitchTableTab(lk, 0);

    TableData().TableNR[kArraysKind] = 2;
    TableData().TableNC[kArraysKind] = 1;
    TableFormRec& ar = *CreateTableWindow(kArraysKind);
    ar.TableName() = "Main";
    ar.ArraysFirstIndex = 0;
    CurrentTableOf(ar)->Links[0]->Title = "X[i]";
    CurrentTableOf(ar)->Links[0]->Data = {1.5L, 2.5L, kNoValue};
    MultipleTableRefresh(ar);

    TableData().TableNR[kIntegralKind] = 2;
    TableData().TableNC[kIntegralKind] = 1;
    TableFormRec& in = *CreateTableWindow(kIntegralKind);
    CurrentTableOf(in)->Links[0]->Title = "t_int\r[s]";
    CurrentTableOf(in)->Links[0]->Data = {0.0L, 0.5L, kNoValue};
    in.TableName() = "Main";
    MultipleTableRefresh(in);
  }

  bool SaveAndOpen(bool compatible) {
    if (!WriteDocumentFile(table_, {"Tables.KYV", compatible})) return false;
    DocumentOpenRequest request;
    request.FileName = "Tables.KYV";
    return ReadDocumentFile(table_, request);
  }

  TempDir dir_;
  DocumentSectionTable table_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<DocumentReadContext> read_;
};

// The stored record at the documented offsets; pointers are zeros.
TEST_F(TableSectionsTest, RecordLayout) {
  MultipleTableRec t;
  t.ID = 3;
  t.LeftCol = 5;
  t.Name = "Tab";
  t.Description = "about";
  t.PrintDescription = true;
  t.AutoResizeMTR = true;
  t.FirstR = 2;
  t.LastR = 8;
  t.FirstRunVarNo = 11;
  t.CopyLookupName = "a.lkt";
  t.RowInfo.resize(6);
  const std::vector<std::uint8_t> b = EncodeTableRec(t);
  ASSERT_EQ(b.size(), 899u);
  EXPECT_EQ(b[kRecID], 3);
  EXPECT_EQ(b[kRecLeftCol], 5);
  EXPECT_EQ(b[kRecName], 3);
  EXPECT_EQ(b[kRecName + 1], 'T');
  EXPECT_EQ(b[kRecDescription], 5);
  EXPECT_EQ(b[560], 6);  // NRInfo
  EXPECT_EQ(b[kRecPrintDescription], 1);
  EXPECT_EQ(b[kRecAutoResize], 1);
  EXPECT_EQ(b[kRecFirstR], 2);
  EXPECT_EQ(b[kRecLastR], 8);
  // A new table's tab colour is the button face, 0xFF00000F.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + kRecTabColor,
                                      b.begin() + kRecTabColor + 4),
            (std::vector<std::uint8_t>{0x0F, 0, 0, 0xFF}));
  EXPECT_EQ(b[kRecFirstRunVarNo], 11);
  EXPECT_EQ(b[kRecCopyLookupName], 5);
}

// What a read takes from a stored record, by version: the 643 bytes
// without a prefix below 9.37, the Description as the copied file's name
// below 6.511, the tab colour from 6.516.
TEST_F(TableSectionsTest, RecordFieldsTakenByVersion) {
  struct Case {
    const char* name;
    Real v;
    bool prefixed;
    const char* description;
    const char* copy_name;
    std::int32_t tab_colour;
    bool print_description;
  } cases[] = {
      {"9.944 with a prefix", 9.9441L, true, "from the plant", "", 0x00FF00,
       true},
      {"compatible 9.369", 9.3691L, false, "from the plant", "", 0x00FF00,
       true},
      {"6.512: description, no tab colour", 6.5121L, false, "from the plant",
       "", kButtonFaceColour, true},
      {"6.52: tab colour", 6.5201L, false, "from the plant", "", 0x00FF00,
       true},
      {"6.4: description is the copied file", 6.4001L, false, "",
       "from the plant", kButtonFaceColour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ByteWriter w;
    w.PutI32(0);  // no Parametric tables
    w.PutI32(1);
    w.PutBool(true);
    w.PutI32(1);
    if (c.prefixed) w.PutI32(899);
    StoredRecord(c.prefixed ? 899 : 643).AppendTo(w);
    AppendLookupBlock(w, 1.0L, /*long_title=*/c.v >= 9.37L);
    w.PutI32(0);  // Arrays
    w.PutI32(0);  // Integral
    w.PutI32(0);  // closing Integer
    w.PutI32(12345);
    ReadTables(c.v, w.bytes());
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(read_->In.GetI32(), 12345);  // the section ends where it should
    ASSERT_EQ(TableData().TableLists[kLookupKind].size(), 1u);
    const MultipleTableRec& t = TableAt(kLookupKind, 0);
    EXPECT_EQ(t.ID, 1);        // not taken
    EXPECT_EQ(t.RowCount, 3);  // from the block: 2 rows and the header
    EXPECT_EQ(t.NR, 2);
    EXPECT_EQ(t.LeftCol, 2);
    EXPECT_EQ(t.TopRow, 3);
    EXPECT_EQ(t.Name, "Steam lines");
    EXPECT_EQ(TableForms()[kLookupKind]->TableName(),
              "Steam lines");
    EXPECT_TRUE(TableForms()[kLookupKind]->AutoResize);
    EXPECT_EQ(t.Description, c.description);
    EXPECT_EQ(t.CopyLookupName, c.copy_name);
    EXPECT_EQ(t.PrintDescription, c.print_description);
    EXPECT_EQ(t.TabColor, c.tab_colour);
    EXPECT_EQ(t.DateTime, 45000.5);
    EXPECT_EQ(t.FirstR, 2);
    EXPECT_EQ(t.nousenow, 0);
  }
}

// A document with tables of every kind comes back whole, in the current
// form and in the compatible form.
TEST_F(TableSectionsTest, DocumentRoundTripOfAllFourKinds) {
  for (const bool compatible : {false, true}) {
    SCOPED_TRACE(compatible ? "compatible" : "current");
    SetUp();
    ResetDocument();
    BuildTables();
    ASSERT_TRUE(SaveAndOpen(compatible)) << ErrorNumber();
    ASSERT_EQ(TableData().TableLists[kParametricKind].size(), 1u);
    const MultipleTableRec& p = TableAt(kParametricKind, 0);
    EXPECT_EQ(p.Name, "Runs");
    ASSERT_EQ(p.Links.size(), 2u);
    EXPECT_EQ(p.Links[0]->VarNo, 1);
    EXPECT_EQ(p.Links[0]->Title, "T");
    EXPECT_EQ(p.Links[0]->Data[1], 30.0L);
    EXPECT_TRUE(p.Links[0]->TableConst[1]);
    EXPECT_FALSE(p.Links[0]->TableConst[2]);
    EXPECT_EQ(p.Links[0]->ColWidth, 140);
    EXPECT_TRUE(p.Links[1]->isStrVar);
    EXPECT_EQ(StringTableText(static_cast<std::int32_t>(p.Links[1]->Data[0])),
              "R134a");
    EXPECT_TRUE(p.RowInfo[1].Border);
    EXPECT_EQ(p.RowInfo[2].ColorNo, 6);

    ASSERT_EQ(TableData().TableLists[kLookupKind].size(), 2u);
    const MultipleTableRec& l1 = TableAt(kLookupKind, 0);
    EXPECT_EQ(l1.Name, "Pressures");
    EXPECT_EQ(l1.Description, "pressures");
    EXPECT_EQ(l1.Links[0]->Title, "P\r[kPa]");
    EXPECT_EQ(l1.Links[0]->BackColorIndex, 4);
    EXPECT_EQ(l1.Links[0]->Data[0], 101.325L);
    EXPECT_EQ(StringTableText(static_cast<std::int32_t>(l1.Links[1]->Data[0])),
              "gas");
    EXPECT_EQ(TableAt(kLookupKind, 1).Name, "Second");
    EXPECT_EQ(TableAt(kLookupKind, 1).Links[0]->Data[0], 7.5L);
    EXPECT_EQ(TableForms()[kLookupKind]->MultipleTableID(), 1);

    ASSERT_EQ(TableData().TableLists[kArraysKind].size(), 1u);
    EXPECT_EQ(TableAt(kArraysKind, 0).Name, "Main");
    EXPECT_EQ(TableAt(kArraysKind, 0).Links[0]->Data[1], 2.5L);
    EXPECT_EQ(TableForms()[kArraysKind]->ArraysFirstIndex, 0);

    ASSERT_EQ(TableData().TableLists[kIntegralKind].size(), 1u);
    const MultipleTableRec& in = TableAt(kIntegralKind, 0);
    EXPECT_EQ(in.Name, "Main");
    EXPECT_EQ(in.Links[0]->Title, "t_int\r[s]");
    EXPECT_EQ(in.Links[0]->Data[1], 0.5L);
    EXPECT_TRUE(services().boxes.empty());
  }
}

// An Integral column that names no variable (its block is gone) shows
// its own name, units and format.
TEST_F(TableSectionsTest, UnlinkedIntegralColumnKeepsItsOwnHeader) {
  ByteWriter w;
  for (int k = 0; k < 3; ++k) w.PutI32(0);
  w.PutI32(1);
  w.PutBool(false);
  w.PutI32(1);
  w.PutI16(1);
  w.PutI16(2);
  OffsetRecord(31).Counted(0, "tau\r[s]").AppendTo(w);
  w.PutExtended(1.0L);
  w.PutExtended(2.0L);
  w.PutU8(1);
  w.PutU8(1);
  w.PutU8(1);  // FixedDecimal
  w.PutI16(4);
  w.PutI32(0);
  ReadTables(9.3691L, w.bytes());
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const TDataLink& link = *TableAt(kIntegralKind, 0).Links[0];
  EXPECT_EQ(link.VarNo, kIntegralColumnVarNo);
  std::string name, units, alt;
  DecForm fmt{DecStyle::Auto, 0};
  bool show = false;
  HeaderInfo(*TableForms()[kIntegralKind], &link, name, units, alt, fmt,
             show);
  EXPECT_EQ(name, "tau");
  EXPECT_EQ(units, "s");
  EXPECT_EQ(fmt.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(fmt.Digits, 4);
}

// The compatible form stores 643-byte records and 31-byte titles and no
// size prefixes.
TEST_F(TableSectionsTest, CompatibleSectionHasShortRecords) {
  ResetDocument();
  BuildTables();
  DocumentWriteContext context;
  context.Compatible = true;
  WriteTableSection(context, kLookupKind);
  const std::vector<std::uint8_t> b = context.Out.Take();
  ByteReader in(b);
  EXPECT_EQ(in.GetI32(), 2);
  EXPECT_TRUE(in.GetBool());
  EXPECT_EQ(in.GetI32(), 1);
  in.Skip(kRecName);
  EXPECT_EQ(in.GetCounted(255), "Pressures");
  in.Skip(643 - kRecName - 256);
  EXPECT_EQ(in.GetI16(), -2);  // string cells in the block
  in.Skip(16);
  EXPECT_EQ(in.GetI16(), 2);
  in.Skip(31 + 2 * 11 + 3);  // the first column: 31-byte title
  EXPECT_EQ(in.GetU8(), 9);  // "Column2", a line feed and the width
}

// Documents below 5.5 hold bare Parametric, Lookup and (from 3.2) Arrays
// blocks; each table takes its kind's default name.
TEST_F(TableSectionsTest, BareBlocksOfOldDocuments) {
  struct Case {
    const char* name;
    Real v;
    std::size_t arrays;
  } cases[] = {{"5.0 with Arrays", 5.0001L, 1}, {"3.1 without", 3.1001L, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ByteWriter w;
    w.PutI16(0);  // an empty Parametric block
    AppendLookupBlock(w, 4.0L);
    if (c.arrays == 1) {
      w.PutI16(1);
      w.PutI16(2);
      w.PutI16(3);  // lowest array index
      OffsetRecord(31).Counted(0, "A[i]").AppendTo(w);
      w.PutExtended(1.0L);
      w.PutExtended(2.0L);
      w.PutU8(1);
      w.PutU8(1);
      w.PutU8(3);
      w.PutI16(3);
    }
    w.PutI32(424242);
    ReadTables(c.v, w.bytes());
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(read_->In.GetI32(), 424242);
    EXPECT_TRUE(TableData().TableLists[kParametricKind].empty());
    ASSERT_EQ(TableData().TableLists[kLookupKind].size(), 1u);
    EXPECT_EQ(TableAt(kLookupKind, 0).Name, "Lookup 1");
    EXPECT_EQ(TableAt(kLookupKind, 0).Links[0]->Data[1], 5.0L);
    ASSERT_EQ(TableData().TableLists[kArraysKind].size(), c.arrays);
    if (c.arrays == 0) continue;
    EXPECT_EQ(TableAt(kArraysKind, 0).Name, "Main");
    EXPECT_EQ(TableForms()[kArraysKind]->ArraysFirstIndex, 3);
  }
}

// Integral sections from 7.11 to 9.125: counts, window rectangle, tab
// names and 172-byte column heads before the blocks; below 7.11 the count
// alone.
TEST_F(TableSectionsTest, LegacyIntegralForm) {
  struct Case {
    const char* name;
    Real v;
    bool table;
  } cases[] = {{"8.0 legacy form", 8.0001L, true},
               {"7.0 count only", 7.0001L, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ByteWriter w;
    for (int k = 0; k < 3; ++k) w.PutI32(0);  // Parametric, Lookup, Arrays
    w.PutI32(1);
    if (c.table) {
      w.PutBool(false);
      w.PutI32(1);
      w.PutI32(1);  // columns
      w.PutI32(2);  // rows
      for (int k = 0; k < 4; ++k) w.PutI32(100 * k);
      OffsetRecord(256).Counted(0, "Main").AppendTo(w);
      OffsetRecord(172).I32(0, 1).I32(4, 3).Counted(16, "x").AppendTo(w);
      AppendLookupBlock(w, 10.0L);
    }
    w.PutI32(0);  // closing Integer
    w.PutI32(777);
    ReadTables(c.v, w.bytes());
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(read_->In.GetI32(), 777);
    const auto& list = TableData().TableLists[kIntegralKind];
    ASSERT_EQ(list.size(), c.table ? 1u : 0u);
    if (!c.table) continue;
    EXPECT_EQ(list[0]->Name, "Main");
    EXPECT_EQ(list[0]->Links[0]->Data[1], 11.0L);
    EXPECT_EQ(list[0]->Links[0]->VarNo, kIntegralColumnVarNo);
  }
}

// A legacy Integral section with two tabs: the window is made from the
// stored rectangle, tab names and column heads; each block's values go to
// the table and, as a copy, to every column's integral data list.
TEST_F(TableSectionsTest, LegacyIntegralHeadsAndDataLists) {
  struct Case {
    const char* name;
    std::int32_t tabs;
    std::uint32_t marker;
    bool lists;
  } cases[] = {{"two tabs", 2, 0, true},
               {"one tab with the marker", 1, 1, true},
               {"one tab without it", 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ByteWriter w;
    for (int k = 0; k < 3; ++k) w.PutI32(0);  // Parametric, Lookup, Arrays
    w.PutI32(c.tabs);
    w.PutBool(true);  // ignored: the legacy form has no records
    w.PutI32(2);
    w.PutI32(2);  // columns
    w.PutI32(3);  // rows
    for (const std::int32_t side : {10, 20, 310, 220}) w.PutI32(side);
    for (std::int32_t t = 1; t <= c.tabs; ++t) {
      OffsetRecord(256).Counted(0, "Run " + std::to_string(t)).AppendTo(w);
    }
    OffsetRecord head(172);
    head.I32(0, 1).I32(4, 5).I32(8, 90).I32(12, 70).Counted(16, "t");
    head.U8(55, 1).I16(56, 4).I32(70, 7).I32(82, 2).I32(87, 120);
    head.U8(91, 1).Ext(92, 2.5L).I32(102, static_cast<std::int32_t>(c.marker));
    head.U8(106, 1).I32(107, 4).U8(111, 1).I32(112, 2).I32(116, 12);
    head.Ext(120, 1.5L).Ext(130, 0.25L).I32(150, 3).Ext(154, 9.0L);
    head.I32(164, 1);
    head.AppendTo(w);
    OffsetRecord(172).I32(0, 2).Counted(16, "y").U8(91, 9).AppendTo(w);
    for (std::int32_t t = 1; t <= c.tabs; ++t) {
      AppendLookupBlock(w, 10.0L * t);  // one column of two rows
    }
    w.PutI32(0);  // closing Integer
    w.PutI32(777);
    ReadTables(8.0001L, w.bytes());
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(read_->In.GetI32(), 777);
    ASSERT_EQ(TableData().TableLists[kIntegralKind].size(), 1u);
    const TableFormRec& form = *TableForms()[kIntegralKind];
    EXPECT_EQ(form.TableName(), "Main");
    EXPECT_EQ(form.IntegralTabs.size(), static_cast<std::size_t>(c.tabs));
    EXPECT_EQ(form.IntegralTabs.back(), "Run " + std::to_string(c.tabs));
    EXPECT_EQ(WindowLinks().DocumentWindows.Place[kSlotIntegral],
              (PlacedWindowRec{10, 20, 300, 200, true}));
    EXPECT_EQ(TableData().TableNR[kIntegralKind], 2);
    const MultipleTableRec& table = TableAt(kIntegralKind, 0);
    EXPECT_EQ(table.Name, "Main");
    ASSERT_EQ(table.Links.size(), 2u);
    const TDataLink& x = *table.Links[0];
    // From the head.
    EXPECT_EQ(x.HoldColWidth, 70);
    EXPECT_EQ(x.shortTitle, "t");
    EXPECT_EQ(x.Mark, 7);
    EXPECT_EQ(x.MaxColWidth, 120);
    EXPECT_EQ(x.theIncType, IncType::Increment);
    EXPECT_EQ(x.LastIntegralValue, 2.5L);
    EXPECT_TRUE(x.Selected);
    EXPECT_TRUE(x.RepeatApplyChecked);
    EXPECT_EQ(x.RepeatApplyItemIndex, 2);
    EXPECT_EQ(x.RepeatApplyRows, 12);
    EXPECT_EQ(x.FirstValueField, 1.5L);
    EXPECT_EQ(x.IncorLastValueField, 0.25L);
    EXPECT_EQ(x.LastSumRow, 3);
    EXPECT_EQ(x.LastSum, 9.0L);
    // From the last block, which the legacy read renews.
    EXPECT_EQ(x.Title, "Col");
    EXPECT_EQ(x.BackColorIndex, 0);
    EXPECT_EQ(x.VarNo, kIntegralColumnVarNo);
    EXPECT_EQ(x.VarNoCopy, 0);
    EXPECT_EQ(x.UncertaintyPos, kNoUncertaintyPos);
    EXPECT_EQ(x.LForm.Digits, 3);
    const Real last = 10.0L * c.tabs;
    EXPECT_EQ(x.Data[0], last);
    EXPECT_EQ(x.Data[1], last + 1.0L);
    // The second column had no block column: new empty cells of the rows.
    const TDataLink& y = *table.Links[1];
    EXPECT_EQ(y.Title, "y");
    EXPECT_EQ(y.theIncType, IncType::LastValue);  // stored 9: out of range
    ASSERT_EQ(y.Data.size(), 3u);
    EXPECT_EQ(y.Data[0], kNoValue);
    ASSERT_EQ(x.IntegralDataList.has_value(), c.lists);
    EXPECT_EQ(y.IntegralDataList.has_value(), c.lists);
    if (!c.lists) continue;
    ASSERT_EQ(x.IntegralDataList->size(), static_cast<std::size_t>(c.tabs));
    for (std::int32_t t = 1; t <= c.tabs; ++t) {
      const IntegralDataItem& item = (*x.IntegralDataList)[t - 1];
      EXPECT_EQ(item.Text, "30");  // 3 slots of 10 bytes
      ASSERT_EQ(item.Values.size(), 3u);
      EXPECT_EQ(item.Values[0], 10.0L * t);
    }
  }
}

// A legacy Integral document opens on its stored current tab: the tab's
// names as stored and the grid showing that tab's values.
TEST_F(TableSectionsTest, LegacyIntegralOpensOnItsStoredTab) {
  ByteWriter w;
  for (int k = 0; k < 3; ++k) w.PutI32(0);  // Parametric, Lookup, Arrays
  w.PutI32(3);                               // tabs
  w.PutBool(true);
  w.PutI32(2);  // the current tab
  w.PutI32(1);  // columns
  w.PutI32(3);  // rows
  for (const std::int32_t side : {10, 20, 310, 220}) w.PutI32(side);
  for (std::int32_t t = 1; t <= 3; ++t)
    OffsetRecord(256).Counted(0, "Run " + std::to_string(t)).AppendTo(w);
  OffsetRecord(172).I32(0, 1).Counted(16, "t").AppendTo(w);
  for (std::int32_t t = 1; t <= 3; ++t) AppendLookupBlock(w, 10.0L * t);
  w.PutI32(0);  // closing Integer
  ReadTables(8.0001L, w.bytes());
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const TableFormRec& form = *TableForms()[kIntegralKind];
  EXPECT_EQ(form.IntegralTabs,
            (std::vector<std::string>{"Run 1", "Run 2", "Run 3"}));
  EXPECT_EQ(form.IntegralTabIndex, 1);
  const TDataLink& x = *TableAt(kIntegralKind, 0).Links[0];
  ASSERT_FALSE(x.Data.empty());
  EXPECT_EQ(x.Data[0], 20.0L);  // the second tab's first value
}

// Damaged legacy Integral sections are refused with 801 before anything
// is allocated for them.
TEST_F(TableSectionsTest, DamagedLegacyIntegralSection) {
  struct Case {
    const char* name;
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t block_columns;
  } cases[] = {{"negative columns", -1, 2, 1},
               {"negative rows", 1, -2, 1},
               {"more heads than bytes", 1000000, 2, 1},
               {"a block wider than the window", 1, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ByteWriter w;
    for (int k = 0; k < 3; ++k) w.PutI32(0);
    w.PutI32(1);
    w.PutBool(false);
    w.PutI32(1);
    w.PutI32(c.columns);
    w.PutI32(c.rows);
    for (int k = 0; k < 4; ++k) w.PutI32(0);
    OffsetRecord(256).Counted(0, "Main").AppendTo(w);
    if (c.columns == 1) OffsetRecord(172).Counted(16, "x").AppendTo(w);
    w.PutI16(static_cast<std::int16_t>(c.block_columns));
    w.PutI16(1);
    for (std::int32_t k = 0; k < c.block_columns; ++k) {
      OffsetRecord(31).Counted(0, "c").AppendTo(w);
      w.PutExtended(1.0L);
      w.PutU8(1);
      w.PutU8(1);
      w.PutI16(3);
    }
    w.PutI32(0);
    ReadTables(8.0001L, w.bytes());
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  }
}

// A current-table number outside 1..n selects the first table.
TEST_F(TableSectionsTest, CurrentTableOutsideTheListSelectsTheFirst) {
  for (const std::int32_t current : {0, 2, 3, -7}) {
    SCOPED_TRACE(current);
    SetUp();
    ByteWriter w;
    w.PutI32(0);
    w.PutI32(2);
    w.PutBool(false);
    w.PutI32(current);
    AppendLookupBlock(w, 1.0L);
    AppendLookupBlock(w, 5.0L);
    for (int k = 0; k < 3; ++k) w.PutI32(0);
    ReadTables(9.3691L, w.bytes());
    ASSERT_FALSE(HasError());
    const std::int32_t expected = current == 2 ? 2 : 1;
    EXPECT_EQ(TableForms()[kLookupKind]->MultipleTableID(),
              expected);
    EXPECT_EQ(TableData().TableNR[kLookupKind], 2);
  }
}

}  // namespace
}  // namespace kyv
