// StringListSectionTest.cpp - the string list of older documents and the
// renumbering of the string cells that refer to it.
#include "files/StringListSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds tables in memory, passes a hand-made string list through the section reader and checks
// which cells were renumbered. Before the read a string cell holds a line number of the list,
// counted from 1; afterwards it holds a string table number, which Text turns back into text.
// SetUp must run first, because the tables name their columns by the numbers of the variables it
// adds. The last test also runs the writer and reads its output back.
constexpr Real kV4_5 = 4.5001L;

// The stored length counts the closing zero byte: "water\r\n" has 7 characters, so the prefix is
// 8.
std::vector<std::uint8_t> StringList(std::string_view text) {
  ByteWriter w;
  w.PutI32(static_cast<std::int32_t>(text.size() + 1));
  for (const char c : text) w.PutU8(static_cast<std::uint8_t>(c));
  w.PutU8(0);
  return w.Take();
}

class StringListSectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The order matters: Fluid$ becomes variable 1 and T variable 2, and the tests pass these
    // numbers to ShowTable.
    AddVariable("Fluid$");
    AddVariable("T");
  }

  // The shown table of `kind`: one column per entry of `columns`, each
  // given by its variable number and its cells.
  MultipleTableRec& ShowTable(
      std::int32_t kind,
      const std::vector<std::pair<std::int32_t, std::vector<Real>>>& columns) {
    auto form = std::make_unique<TableFormRec>();
    form->TN = kind;
    form->MultipleTableID() = 1;
    TableForms()[static_cast<std::size_t>(kind)] = std::move(form);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    for (const auto& [var_no, cells] : columns) {
      auto column = std::make_unique<TDataLink>();
      column->VarNo = var_no;
      column->Data = cells;
      column->Data.push_back(0.0L);  // the sum element
      table->Links.push_back(std::move(column));
    }
    // Taken from the first column before its sum element is added, so the row count leaves that
    // element out. `columns` must therefore not be empty.
    table->NR = static_cast<std::int32_t>(columns.front().second.size());
    TableData().TableNR[static_cast<std::size_t>(kind)] = table->NR;
    TableData().TableLists[static_cast<std::size_t>(kind)].push_back(
        std::move(table));
    // `table` is empty after the move; the list now owns the record, so the reference has to come
    // from there.
    return *TableData().TableLists[static_cast<std::size_t>(kind)].back();
  }

  // Fails the calling test if the section leaves bytes unread, so each list must be consumed to
  // its closing zero.
  void Read(const std::vector<std::uint8_t>& bytes) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = kV4_5;
    ReadStringListSection(context);
    EXPECT_EQ(context.In.remaining(), 0u);
  }

  static std::string Text(Real cell) {
    return StringTableText(static_cast<std::int32_t>(cell));
  }
};

TEST_F(StringListSectionTest, CellsFollowTheStoredLinesToTheStringTable) {
  (void)StoreStringValue("steam");  // so that line numbers differ
  MultipleTableRec& parametric =
      ShowTable(kParametricKind, {{1, {2.0L, 1.0L, 3.0L, 0.0L, 1.4L}},
                                  {2, {2.0L, 1.0L, 2.0L, 2.0L, 2.0L}}});
  MultipleTableRec& lookup = ShowTable(kLookupKind, {{1, {1.0L, 2.0L}}});
  // The string style marks this column as text, and the read is expected to set isStrVar from it.
  lookup.Links[0]->LForm.Style = DecStyle::StrVar;
  Read(StringList("water\r\nair\r\n"));
  const TDataLink& fluids = *parametric.Links[0];
  EXPECT_EQ(Text(fluids.Data[0]), "air");
  EXPECT_EQ(Text(fluids.Data[1]), "water");
  EXPECT_EQ(fluids.Data[2], 3.0L);  // beyond the last line
  EXPECT_EQ(fluids.Data[3], 0.0L);
  EXPECT_EQ(Text(fluids.Data[4]), "water");  // 1.4 rounds to line 1
  EXPECT_EQ(parametric.Links[1]->Data[0], 2.0L);  // T holds numbers
  EXPECT_TRUE(lookup.Links[0]->isStrVar);
  EXPECT_EQ(Text(lookup.Links[0]->Data[0]), "water");
  EXPECT_EQ(Text(lookup.Links[0]->Data[1]), "air");
}

// Two lines that differ only in case are two texts; the second once read
// back as the first.
TEST_F(StringListSectionTest, LinesThatDifferInCaseStayApart) {
  MultipleTableRec& lookup = ShowTable(kLookupKind, {{1, {2.0L, 1.0L}}});
  lookup.Links[0]->LForm.Style = DecStyle::StrVar;
  Read(StringList("steel\r\nSTEEL\r\n"));
  EXPECT_EQ(Text(lookup.Links[0]->Data[0]), "STEEL");
  EXPECT_EQ(Text(lookup.Links[0]->Data[1]), "steel");
}

TEST_F(StringListSectionTest, ColumnWithoutMainVariableEndsTheRenumbering) {
  MultipleTableRec& parametric = ShowTable(
      kParametricKind, {{7, {1.0L}}, {1, {1.0L}}});
  Read(StringList("water\r\n"));
  EXPECT_EQ(parametric.Links[1]->Data[0], 1.0L);
  EXPECT_FALSE(HasError());
}

TEST_F(StringListSectionTest, WrittenListChangesNothing) {
  DocumentWriteContext context;
  WriteStringListSection(context);
  const std::vector<std::uint8_t> expected = {1, 0, 0, 0, 0};
  EXPECT_EQ(context.Out.bytes(), expected);
  MultipleTableRec& parametric = ShowTable(kParametricKind, {{1, {2.0L}}});
  (void)StoreStringValue("water");
  // Counted after "water" is stored, so a string added by the read itself would show.
  const std::size_t strings = ProgramTables().StringTable.size();
  Read(context.Out.bytes());
  EXPECT_EQ(parametric.Links[0]->Data[0], 2.0L);
  EXPECT_EQ(ProgramTables().StringTable.size(), strings);
}

}  // namespace
}  // namespace kyv
