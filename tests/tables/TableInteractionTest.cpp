// TableInteractionTest.cpp - a table window's pop-up menus, row borders
// and colours, the wheel, header drops, the Arrays Sort, the sum row,
// dragged widths and the size rule, headless.
#include "tables/TableInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableInteractionTest : public TableTest {
 protected:
  static std::vector<bool> Borders(const TableFormRec& form) {
    std::vector<bool> out;
    for (const TRowInfoItem& item : CurrentTableOf(form)->RowInfo)
      out.push_back(item.Border);
    return out;
  }
  TableFormRec& Lookup(std::int32_t rows) {
    TableFormRec* lookup = MakeWindow(kLookupKind, "L");
    AddTable(kLookupKind, "L", rows, {"A", "B"});
    G().TableNR[kLookupKind] = rows;
    G().TableNC[kLookupKind] = 2;
    return *lookup;
  }
  TableMouseState mouse_;
};

// Rows 3 to 5 framed: borders under rows 2 and 5; again removes them. The
// caption says what the next click does.
TEST_F(TableInteractionTest, AddBorderFramesTheSelectedRows) {
  TableFormRec& f = Lookup(8);
  f.Selection = {1, 3, 2, 5};
  TableMenuState m = GridContextPopup(f, mouse_, 0, 4, false);
  ASSERT_EQ(m.Menu, TableMenu::RowNumbers);
  EXPECT_EQ(m.BorderCaption, "Add Border");
  EXPECT_EQ(mouse_.SelRowInfo, 4);
  ToggleRowBorder(f);
  std::vector<bool> expected(9, false);  // rows 1..8 and the header's item
  expected[1] = expected[4] = true;      // under rows 2 and 5
  EXPECT_EQ(Borders(f), expected);
  EXPECT_EQ(f.Selection, (TRect{1, 3, 1, 3}));
  EXPECT_FALSE(G().DocumentSaved);

  f.Selection = {1, 3, 2, 5};
  EXPECT_EQ(GridContextPopup(f, mouse_, 0, 5, false).BorderCaption,
            "Remove Border");
  ToggleRowBorder(f);
  EXPECT_EQ(Borders(f), std::vector<bool>(9, false));

  f.Selection = {1, 1, 2, 1};  // one row: only its own border
  ToggleRowBorder(f);
  EXPECT_TRUE(Borders(f)[0]);
}

// Colour items by menu position give -1 and 0..7; the unnamed ones are
// 4, 5 and 6. Every selected row takes the colour.
TEST_F(TableInteractionTest, BackgroundColourItems) {
  const std::vector<std::string> captions = {
      "None", "White", "Aqua", "Gray", "Yellow", "", "", "", "Lime"};
  std::vector<std::string> seen;
  std::vector<std::int32_t> unnamed;
  for (const std::int32_t tag : kRowColorItems) {
    seen.push_back(RowColorCaption(tag));
    if (RowColorCaption(tag).empty()) unnamed.push_back(tag);
  }
  EXPECT_EQ(seen, captions);
  EXPECT_EQ(unnamed, (std::vector<std::int32_t>{4, 5, 6}));

  TableFormRec& f = Lookup(5);
  f.Selection = {1, 2, 2, 3};
  SetRowColor(f, 5);
  const auto& info = CurrentTableOf(f)->RowInfo;
  EXPECT_EQ(info[0].ColorNo, -1);
  EXPECT_EQ(info[1].ColorNo, 5);
  EXPECT_EQ(info[2].ColorNo, 5);
  EXPECT_EQ(info[3].ColorNo, -1);
  f.Selection = {1, 2, 2, 2};
  SetRowColor(f, -1);
  EXPECT_EQ(info[1].ColorNo, -1);
}

// Growing the grid from 10 to 12 rows keeps rows 1-10's items; the new
// rows have none.
TEST_F(TableInteractionTest, GrowingTheGridKeepsRowItems) {
  TableFormRec& f = Lookup(10);
  f.Selection = {1, 1, 2, 10};
  SetRowColor(f, 3);
  f.Selection = {1, 10, 2, 10};
  ToggleRowBorder(f);
  G().TableNR[kLookupKind] = 12;
  ManageRowInfo(f);
  const auto& info = CurrentTableOf(f)->RowInfo;
  ASSERT_EQ(info.size(), 13u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(info[i].ColorNo, 3) << i;
  EXPECT_TRUE(info[9].Border);
  for (std::size_t i = 10; i < 13; ++i) {
    EXPECT_EQ(info[i].ColorNo, -1) << i;
    EXPECT_FALSE(info[i].Border) << i;
  }
}

// Menus by the place clicked and the kind: captions and enabled items.
TEST_F(TableInteractionTest, MenusByPlaceAndKind) {
  struct Case {
    std::int32_t kind;
    std::string insert;
    bool rows_enabled;
    bool sum_enabled;
  };
  const Case cases[] = {
      {kParametricKind, "Insert Runs", true, true},
      {kLookupKind, "Insert Rows", true, false},
      {kArraysKind, "Insert Row(s)", false, false},
      {kIntegralKind, "Insert Row(s)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TableFormRec* f = c.kind == kParametricKind ? parametric_ : nullptr;
    if (!f) {
      f = MakeWindow(c.kind, "T");
      AddTable(c.kind, "T", 3, {"A", "B"});
      G().TableNR[static_cast<std::size_t>(c.kind)] = 3;
      G().TableNC[static_cast<std::size_t>(c.kind)] = 2;
    }
    f->Selection = {1, 1, 1, 1};
    const TableMenuState m = GridContextPopup(*f, mouse_, 0, 2, false);
    EXPECT_EQ(m.Menu, TableMenu::RowNumbers);
    EXPECT_EQ(f->Selection, (TRect{1, 2, 1, 2}));  // columns kept
    EXPECT_EQ(m.InsertCaption, c.insert);
    EXPECT_EQ(m.RowItemsEnabled, c.rows_enabled);
    EXPECT_EQ(m.ShowSumEnabled, c.sum_enabled);
    const TableMenuState h = GridContextPopup(*f, mouse_, 2, 0, false);
    EXPECT_EQ(h.Menu, c.rows_enabled ? TableMenu::ColumnHeader
                                     : TableMenu::None);
  }
  EXPECT_EQ(GridContextPopup(*parametric_, mouse_, 0, 1, false).DeleteCaption,
            "Delete Runs");
  EXPECT_EQ(GridContextPopup(*parametric_, mouse_, 0, 1, false).ShowSumCaption,
            "Hide Sum");
  EXPECT_EQ(GridContextPopup(*parametric_, mouse_, 0, 0, false).Menu,
            TableMenu::None);
  EXPECT_EQ(GridContextPopup(*parametric_, mouse_, -1, 3, false).Menu,
            TableMenu::None);
}

// Alter Values: one numeric column of a Parametric or Lookup table; no
// table menu over a single cell in edit.
TEST_F(TableInteractionTest, AlterValuesEnabling) {
  struct Case {
    TRect selection;
    std::int32_t col, row;
    bool in_edit;
    TableMenu menu;
    bool alter;
  };
  const Case cases[] = {
      {{1, 1, 1, 3}, 1, 2, false, TableMenu::Cells, true},
      {{1, 1, 2, 3}, 1, 2, false, TableMenu::Cells, false},  // two columns
      {{3, 1, 3, 2}, 3, 1, false, TableMenu::Cells, false},  // strings
      {{2, 2, 2, 2}, 2, 2, true, TableMenu::None, false},    // in edit
      {{2, 2, 2, 2}, 2, 2, false, TableMenu::Cells, true},
      {{1, 1, 2, 3}, 2, 0, false, TableMenu::ColumnHeader, false},
      {{1, 1, 1, 1}, 2, 0, false, TableMenu::ColumnHeader, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    parametric_->Selection = c.selection;
    const TableMenuState m =
        GridContextPopup(*parametric_, mouse_, c.col, c.row, c.in_edit);
    EXPECT_EQ(m.Menu, c.menu);
    EXPECT_EQ(m.AlterValues, c.alter);
  }
  // A header menu selects the column over all rows.
  EXPECT_EQ(parametric_->Selection, (TRect{2, 1, 2, kRuns + 1}));
  EXPECT_EQ(mouse_.TableChangeColumn, 2);
}

// Two wheel steps within 2 ms move the selection by one row; Shift grows
// it over all columns.
TEST_F(TableInteractionTest, WheelOverRowNumbers) {
  TableFormRec& f = Lookup(6);
  f.Selection = {1, 2, 1, 2};
  const std::uint32_t t = clock().TickCount();
  EXPECT_TRUE(RowNumberWheel(f, mouse_, true, {}, t));
  EXPECT_FALSE(RowNumberWheel(f, mouse_, true, {}, t + 1));
  EXPECT_EQ(f.Selection, (TRect{1, 3, 2, 3}));
  EXPECT_TRUE(RowNumberWheel(f, mouse_, true, {}, t + 3));
  EXPECT_EQ(f.Selection, (TRect{1, 4, 2, 4}));
  EXPECT_TRUE(RowNumberWheel(f, mouse_, true, {true, false}, t + 6));
  EXPECT_EQ(f.Selection, (TRect{1, 4, 2, 5}));
  EXPECT_TRUE(RowNumberWheel(f, mouse_, false, {}, t + 9));
  EXPECT_EQ(f.Selection, (TRect{1, 3, 2, 3}));
  f.Selection = {1, 6, 1, 6};  // the last row: down stays
  EXPECT_TRUE(RowNumberWheel(f, mouse_, true, {}, t + 12));
  EXPECT_EQ(f.Selection, (TRect{1, 6, 1, 6}));
  f.Selection = {1, 1, 1, 1};  // the first row: up stays, Shift too
  EXPECT_TRUE(RowNumberWheel(f, mouse_, false, {true, false}, t + 15));
  EXPECT_EQ(f.Selection, (TRect{1, 1, 2, 1}));
}

// A header dropped on another column moves it there and selects it; on
// itself nothing changes.
TEST_F(TableInteractionTest, HeaderDrop) {
  TableFormRec& f = Lookup(3);
  G().DocumentSaved = true;
  EXPECT_FALSE(HeaderDropped(f, 2, 2));
  EXPECT_TRUE(G().DocumentSaved);
  EXPECT_EQ(Link(kLookupKind, 1, 1).Title, "A");
  EXPECT_TRUE(HeaderDropped(f, 1, 2));
  EXPECT_EQ(Link(kLookupKind, 1, 1).Title, "B");
  EXPECT_EQ(Link(kLookupKind, 1, 2).Title, "A");
  EXPECT_EQ(f.Selection, (TRect{2, 1, 2, 3}));
}

// Sort orders the Arrays columns by name, then index; the variables of
// the tab find their columns again.
TEST_F(TableInteractionTest, ArraysSort) {
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 2, {"X[10]", "X[2]", "A[1]"});
  G().TableNR[kArraysKind] = 2;
  G().TableNC[kArraysKind] = 3;
  AddVariable("A[1]");
  VariableRec& a = *G().CurrentBlock->Variable.back();
  a.ArrayNo = 1;
  a.ColNo = 3;
  SortArraysColumns(*arrays);
  std::vector<std::string> titles;
  for (const auto& l : G().TableLists[kArraysKind][0]->Links)
    titles.push_back(l->Title + "@" + std::to_string(l->Column));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"A[1]@1", "X[2]@2", "X[10]@3"}));
  EXPECT_EQ(a.ColNo, 1);
}

// Show Sum adds a row with the sums; Hide Sum takes it away.
TEST_F(TableInteractionTest, ShowAndHideSum) {
  Globals& g = G();
  g.FormatInfo.ShowSum = false;
  parametric_->NExtraRows() = 0;
  Cell(1, 1) = 1.5L;
  Cell(2, 1) = 2.0L;
  ToggleShowSum(*parametric_);
  EXPECT_TRUE(g.FormatInfo.ShowSum);
  EXPECT_EQ(parametric_->NExtraRows(), 1);
  EXPECT_EQ(GridRowCount(*parametric_), kRuns + 2);
  EXPECT_EQ(Cell(kRuns + 1, 1), 3.5L);
  ToggleShowSum(*parametric_);
  EXPECT_FALSE(g.FormatInfo.ShowSum);
  EXPECT_EQ(GridRowCount(*parametric_), kRuns + 1);
}

// A dragged border: widths are taken up to the first one that changed.
TEST_F(TableInteractionTest, DraggedWidthsStopAtTheFirstChange) {
  for (std::int32_t c = 1; c <= kColumns; ++c)
    Link(kParametricKind, 1, c).ColWidth = 80;
  EXPECT_FALSE(StoreDraggedWidths(*parametric_, {40, 80, 80, 80}));
  EXPECT_TRUE(StoreDraggedWidths(*parametric_, {40, 80, 95, 60}));
  EXPECT_EQ(Link(kParametricKind, 1, 2).ColWidth, 95);
  EXPECT_EQ(Link(kParametricKind, 1, 3).ColWidth, 80);
  EXPECT_FALSE(G().DocumentSaved);
}

// The size rule: whole rows and columns, never more than the table
// needs; any size while Ctrl is held.
TEST_F(TableInteractionTest, SizeSnapsToWholeRowsAndColumns) {
  ResizeQuery q;
  q.NonClientWidth = 10;
  q.NonClientHeight = 30;
  q.FrameWidth = 2;
  q.TabHeight = 24;
  q.HeaderRowHeight = 46;
  q.RowHeight = 19;
  q.Rows = 20;
  q.ColWidths = {60, 80, 80, 80};  // full width 4 + 304 = 308
  q.ScrollBarSize = 16;
  const std::int32_t full_height = 46 + 1 + 20 * 20;  // 447
  struct Case {
    std::int32_t w, h;
    ResizeAnswer expected;
  };
  const Case cases[] = {
      // Larger than the table: it shrinks to fit it exactly.
      {900, 900, {318, full_height + 24 + 30, false, false, 1, 1, 20}},
      // 10 rows' room: (room + 19 - 46 - 4) / 20 rows, a vertical bar.
      {900, 30 + 24 + 250, {334, 46 + 10 * 20 + 1 + 54, false, true, 1, 0, 10}},
      // Two columns fit: 4 + 61 + 81 + 81 = 227 of 240.
      {250, 900, {237, full_height + 54 + 16, true, false, 0, 1, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    q.Width = c.w;
    q.Height = c.h;
    const ResizeAnswer a = FormCanResize(q);
    EXPECT_EQ(a.Width, c.expected.Width);
    EXPECT_EQ(a.Height, c.expected.Height);
    EXPECT_EQ(a.HorizontalBar, c.expected.HorizontalBar);
    EXPECT_EQ(a.VerticalBar, c.expected.VerticalBar);
    EXPECT_EQ(a.LeftCol, c.expected.LeftCol);
    EXPECT_EQ(a.TopRow, c.expected.TopRow);
    EXPECT_EQ(a.RowsShown, c.expected.RowsShown);
  }
  q.Width = 123;
  q.Height = 77;
  q.AnySize = true;
  const ResizeAnswer any = FormCanResize(q);
  EXPECT_EQ(any.Width, 123);
  EXPECT_EQ(any.Height, 77);
  // Never below the main window's client area.
  q.AnySize = false;
  q.Width = q.Height = 900;
  q.Top = 300;
  q.MaxBottom = 600;
  EXPECT_EQ(FormCanResize(q).Height, 300);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
