// PlotColumnMovesTest.cpp - plot lines that read a Lookup table follow
// its columns when one is moved; lines of other tables and kinds stay; a
// document saved and read back after the move plots the same points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "files/DocumentReader.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"
#include "files/PlotsSection.h"
#include "files/TableSections.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "tables/ColumnProperties.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableUndo.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// The fixture gives every test one empty plot and the registered hook through which table edits
// renumber the columns that plot lines refer to. The hook is a global callable, so it is set up
// and cleared around each test.
class PlotColumnMovesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterPlotTableRefs();
    AppendNewPlot(PlotFormState());
  }
  void TearDown() override {
    // The hook lives outside the fixture, so without this reset it would stay set for whatever
    // test runs next.
    TableColumnsMoved() = nullptr;
    CoreTest::TearDown();
  }
  // Appends a line to the only plot, with X in AxisVar[1] and Y in AxisVar[2]. The list owns the
  // line through a unique_ptr, so the returned reference survives later calls that grow the list,
  // but not the removal of the line itself.
  static PlotInfoRec& Line(std::int32_t kind, std::int32_t id,
                           std::int32_t x, std::int32_t y) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kind;
    line->MTRDataPtr = PlotTableRef{kind, id};
    line->AxisVar[1] = x;
    line->AxisVar[2] = y;
    auto& lines = PlotFormState().PlotList[0]->PlotInfoList;
    lines.push_back(std::move(line));
    return *lines.back();
  }
};

// Column 1 of four moved to 3: old 1 -> 3, 2 -> 1, 3 -> 2, 4 stays.
TEST_F(PlotColumnMovesTest, LinesOfTheMovedTableFollow) {
  PlotInfoRec& moved = Line(kLookupKind, 1, 1, 2);
  PlotInfoRec& last = Line(kLookupKind, 1, 3, 4);
  // This line shares the table kind but not the ID, and the next one the ID but not the kind: both
  // must match before a line is renumbered.
  PlotInfoRec& other_tab = Line(kLookupKind, 2, 1, 2);
  PlotInfoRec& parametric = Line(kParametricKind, 1, 1, 2);
  // Error bars name their own table and column apart from the line's axes, so they need
  // renumbering too: column 2 becomes 1.
  moved.ErrorBarTableNo[2] = kLookupKind;
  moved.ErrorBarTableIDNo[2] = 1;
  moved.ErrorBarColumnNo[2] = 2;
  // Indexed by old column number, counted from 1, so slot 0 is only a filler: new_cols[1] is 3.
  const std::vector<std::int32_t> new_cols{0, 3, 1, 2, 4};
  ASSERT_TRUE(TableColumnsMoved());
  TableColumnsMoved()(kLookupKind, 1, new_cols);
  EXPECT_EQ(moved.AxisVar[1], 3);
  EXPECT_EQ(moved.AxisVar[2], 1);
  EXPECT_EQ(moved.ErrorBarColumnNo[2], 1);
  EXPECT_EQ(last.AxisVar[1], 2);
  EXPECT_EQ(last.AxisVar[2], 4);
  EXPECT_EQ(other_tab.AxisVar[1], 1);
  EXPECT_EQ(other_tab.AxisVar[2], 2);
  EXPECT_EQ(parametric.AxisVar[1], 1);
}

// The points a line takes from its table: its X and Y columns, row by row.
static std::vector<std::pair<Real, Real>> TablePoints(const PlotInfoRec& l) {
  std::vector<std::pair<Real, Real>> out;
  const auto& list = G().TableLists[l.TableNo];
  const auto id = static_cast<std::size_t>(l.MTRDataPtr.ID);
  // IDs count from 1. An ID of 0 would wrap in id - 1, and a negative one becomes a huge size_t
  // that the upper bound catches.
  if (id < 1 || id > list.size()) return out;
  const MultipleTableRec& table = *list[id - 1];
  // Looks a column up by its Column number, not by its place in Links, and gives null when no link
  // carries that number.
  const auto column = [&table](std::int32_t c) -> const TDataLink* {
    for (const auto& link : table.Links)
      if (link->Column == c) return link.get();
    return nullptr;
  };
  const TDataLink* x = column(l.AxisVar[1]);
  const TDataLink* y = column(l.AxisVar[2]);
  if (x == nullptr || y == nullptr) return out;
  for (std::int32_t r = 0; r < table.NR; ++r)
    out.emplace_back(x->Data[static_cast<std::size_t>(r)],
                     y->Data[static_cast<std::size_t>(r)]);
  return out;
}

TEST_F(PlotColumnMovesTest, SavedAndReadBackAfterAMovePlotsTheSamePoints) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  SettingsState().WorkingFolder = dir.path();
  Globals& g = G();
  g.TableNR[kLookupKind] = 3;
  g.TableNC[kLookupKind] = 4;
  MultipleTableRec* table = AddLookupTable(3, 4);
  ASSERT_NE(table, nullptr);
  table->Name = "Pump";
  for (std::size_t c = 0; c < 4; ++c) {
    table->Links[c]->Title = std::string(1, static_cast<char>('A' + c));
    // Each cell tells its column and row: A holds 10.5, 11.5, 12.5 and B starts at 20.5. A line
    // reading the wrong column therefore cannot match, and halves are exact in binary, so equality
    // is a fair test.
    for (std::size_t r = 0; r < 3; ++r)
      table->Links[c]->Data[r] = 10.0L * static_cast<Real>(c + 1) +
                                 static_cast<Real>(r) + 0.5L;
  }
  auto form = std::make_unique<TableFormRec>();
  form->TN = kLookupKind;
  form->MultipleTableID() = 1;
  // Taken before the move below, which leaves form null.
  TableFormRec& lookup = *form;
  TableForms()[kLookupKind] = std::move(form);
  // B against A, then D against C.
  PlotInfoRec& first = Line(kLookupKind, 1, 1, 2);
  PlotInfoRec& second = Line(kLookupKind, 1, 3, 4);
  // Copies the table's points into the line itself, so the saved document carries them as well as
  // the column references.
  for (PlotInfoRec* l : {&first, &second}) {
    const auto points = TablePoints(*l);
    l->NPts = static_cast<std::int32_t>(points.size());
    l->XScale = l->YScale = 1;
    for (const auto& [x, y] : points) {
      l->XYData[1].push_back(x);
      l->XYData[2].push_back(y);
    }
  }
  const auto before_first = TablePoints(first);
  const auto before_second = TablePoints(second);
  // Guards the comparisons below from passing on two empty lists.
  ASSERT_EQ(before_first.size(), 3U);
  EXPECT_EQ(before_first[0], std::make_pair(10.5L, 20.5L));

  Reorder(lookup, 1, 3);  // A, B, C, D -> B, C, A, D
  EXPECT_EQ(table->Links[2]->Title, "A");
  // The same points now come from columns 3 and 1 for the first line, and from 2 and 4 for the
  // second.
  EXPECT_EQ(TablePoints(first), before_first);
  EXPECT_EQ(TablePoints(second), before_second);

  const std::vector<Real> xs = first.XYData[1];  // gone once read back
  DocumentSectionTable sections;
  RegisterTableSections(sections);
  RegisterPlotsSection(sections);
  ASSERT_TRUE(WriteDocumentFile(sections, {"Moved.KYV", false}));
  DocumentOpenRequest request;
  request.FileName = "Moved.KYV";
  ASSERT_TRUE(ReadDocumentFile(sections, request));

  // One table, not two: reading replaces the tables in memory. The plot lines are likewise fetched
  // anew, since first and second must not be used after the read.
  ASSERT_EQ(g.TableLists[kLookupKind].size(), 1U);
  EXPECT_EQ(g.TableLists[kLookupKind][0]->Links[2]->Title, "A");
  const auto& plots = PlotFormState().PlotList;
  std::vector<const PlotInfoRec*> lines;
  for (const auto& plot : plots)
    if (plot)
      for (const auto& l : plot->PlotInfoList) lines.push_back(l.get());
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(TablePoints(*lines[0]), before_first);
  EXPECT_EQ(TablePoints(*lines[1]), before_second);
  EXPECT_EQ(lines[0]->XYData[1], xs);
}

// Columns inserted before a line's columns or deleted among them: the
// lines keep reading the same cells, Undo and a second Undo included; a
// line on a deleted column reads nothing rather than its neighbour.
TEST_F(PlotColumnMovesTest, InsertedAndDeletedColumnsKeepLinesOnTheirCells) {
  Globals& g = G();
  g.TableNR[kLookupKind] = 3;
  g.TableNC[kLookupKind] = 4;
  MultipleTableRec* table = AddLookupTable(3, 4);
  ASSERT_NE(table, nullptr);
  for (std::size_t c = 0; c < 4; ++c)
    for (std::size_t r = 0; r < 3; ++r)
      table->Links[c]->Data[r] = 10.0L * static_cast<Real>(c + 1) +
                                 static_cast<Real>(r);
  auto made = std::make_unique<TableFormRec>();
  made->TN = kLookupKind;
  made->MultipleTableID() = 1;
  TableFormRec& form = *made;
  TableForms()[kLookupKind] = std::move(made);
  PlotInfoRec& ab = Line(kLookupKind, 1, 1, 2);
  PlotInfoRec& cd = Line(kLookupKind, 1, 3, 4);
  const auto ab_points = TablePoints(ab);
  const auto cd_points = TablePoints(cd);
  ASSERT_EQ(ab_points.size(), 3U);

  std::string name;
  MakeUndo(form);
  // Two columns go in after column 1, so column 2 becomes 4 and column 3 becomes 5.
  ASSERT_EQ(ChangeLookupColumns(1, 2, name, false, {}), 1);
  EXPECT_EQ(ab.AxisVar[2], 4);
  EXPECT_EQ(cd.AxisVar[1], 5);
  // The passes check the inserted state, then the state after one Undo and after two; the third
  // Undo must leave four columns for the deletions below.
  for (int undo = 0; undo < 3; ++undo) {
    SCOPED_TRACE(undo);
    EXPECT_EQ(TablePoints(ab), ab_points);
    EXPECT_EQ(TablePoints(cd), cd_points);
    Undo(form);
  }
  ASSERT_EQ(G().TableLists[kLookupKind][0]->Links.size(), 4U);

  MakeUndo(form);
  ASSERT_EQ(ChangeLookupColumns(1, -1, name, false, {}), 1);  // B goes
  EXPECT_EQ(ab.AxisVar[1], 1);
  // Column 0 stands for no column; no link has that number, so TablePoints returns nothing.
  EXPECT_EQ(ab.AxisVar[2], 0);
  EXPECT_TRUE(TablePoints(ab).empty());
  EXPECT_EQ(TablePoints(cd), cd_points);

  // Fetched from the list again, so this step does not rely on the earlier pointer outliving the
  // undos.
  MultipleTableRec& now = *G().TableLists[kLookupKind][0];
  MakeUndo(form);
  DeleteColumn(form, now.Links[0].get());  // A goes
  EXPECT_EQ(cd.AxisVar[1], 1);
  EXPECT_EQ(TablePoints(cd), cd_points);
  // Takes back only the deletion of A. B stays deleted, so the line on C and D returns to columns
  // 2 and 3, not 3 and 4.
  Undo(form);
  EXPECT_EQ(cd.AxisVar[1], 2);
  EXPECT_EQ(TablePoints(cd), cd_points);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
