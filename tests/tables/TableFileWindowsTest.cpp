// TableFileWindowsTest.cpp - what the table windows follow when the table
// files, which work on the tables' data, read and write: the widths a
// window shows stored before its block is written, the Main tab shown
// before the Arrays table is saved stand-alone, and the first run of an
// old document's Integral tabs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "platform/BinaryIO.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableDataBlock.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableFileWindowsTest : public CoreTest {
 protected:
  // The window of `kind` with a first table of `rows` x `columns`.
  static TableFormRec& NewWindow(std::int32_t kind, std::int32_t rows,
                                 std::int32_t columns) {
    G().TableNR[static_cast<std::size_t>(kind)] = rows;
    G().TableNC[static_cast<std::size_t>(kind)] = columns;
    TableFormRec* form = CreateTableWindow(kind);
    EXPECT_NE(form, nullptr);
    return *form;
  }
};

// The grid's widths are the window's until it stores them in its table:
// a document's block carries the width the user dragged, not the one the
// column had before.
TEST_F(TableFileWindowsTest, BlockWriteStoresTheWidthsTheWindowShows) {
  TableFormRec& form = NewWindow(kLookupKind, 2, 2);
  ASSERT_EQ(form.GridColWidths.size(), 3u);
  form.GridColWidths[1] = 123;  // dragged; column 2 keeps its own
  ByteWriter out;
  WriteCurrentTableData(out, kLookupTag, /*stand_alone=*/false,
                        kLktWriteVersion);
  const MultipleTableRec& table = *CurrentTableOfKind(kLookupKind);
  EXPECT_EQ(table.Links[0]->ColWidth, 123);
  EXPECT_EQ(table.Links[1]->ColWidth, kDefaultColumnWidth);
}

// Only the main program's Arrays table goes to an .LKT file: the window
// shows it first, whichever tab was current.
TEST_F(TableFileWindowsTest, ArraysLktSaveShowsTheMainTab) {
  TempDir dir;
  TableFormRec& form = NewWindow(kArraysKind, 3, 1);
  TableData().TableLists[kArraysKind][0]->Name = "Main";
  ASSERT_NE(MultipleTableSetup(form), nullptr);
  form.TableName() = "Pump";
  ASSERT_EQ(TableData().CurrentTableID[kArraysKind], 2);
  SaveTableOptions options;
  options.file_name = (dir.path() / "arrays.lkt").string();
  options.kind = kArraysKind;
  SaveTableFile(options);
  EXPECT_EQ(TableData().CurrentTableID[kArraysKind], 1);
  EXPECT_EQ(TableData().CurrentTableName[kArraysKind], "Main");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "arrays.lkt"));
}

// An old document's Integral block fills the window's table; the window's
// first tab shows the first run of the run range, and the row information
// is as long as the grid (header row and the block's rows).
TEST_F(TableFileWindowsTest, LegacyIntegralBlockStartsTheTabsAtTheFirstRun) {
  TableFormRec& form = NewWindow(kIntegralKind, 2, 2);
  MultipleTableRec& table = *CurrentTableOfKind(kIntegralKind);
  std::vector<std::uint8_t> block;
  {
    // The same table stored with three rows.
    G().TableNR[kIntegralKind] = 3;
    MultipleTableRec stored;
    stored.NR = 3;
    for (std::int32_t c = 1; c <= 2; ++c) {
      auto link = std::make_unique<TDataLink>();
      link->Column = c;
      link->Title = "C" + std::to_string(c);
      link->Data = {1.5L * c, 2.5L * c, 3.5L * c, 0.0L};
      link->TableConst = {true, true, true, true};
      stored.Links.push_back(std::move(link));
    }
    ByteWriter out;
    WriteTableData(out, stored, kIntegralKind, /*stand_alone=*/false,
                   kLktWriteVersion);
    block = out.Take();
  }
  G().TableNR[kIntegralKind] = 2;
  G().TableRunFirst = 4;
  form.FirstPRun = 0;
  ByteReader in(block);
  const MultipleTableRec* read = ReadLegacyIntegralBlock(
      in, TableReadOptions{kLktWriteVersion + kStoredVersionBias, false});
  ASSERT_EQ(read, &table);
  EXPECT_EQ(form.FirstPRun, 4);
  EXPECT_EQ(G().TableNR[kIntegralKind], 3);
  EXPECT_EQ(table.RowInfo.size(), 4u);
  EXPECT_EQ(table.NR, 3);  // stored by the window after the read
  EXPECT_EQ(table.Links[1]->Data[2], 7.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
