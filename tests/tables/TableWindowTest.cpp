// TableWindowTest.cpp - a table window headless: set-up, fonts and widths,
// tabs deleted, duplicated, moved and found, the tab information dialog's
// results, closing and freeing.
#include "tables/TableWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixedWidthTextMetrics.h"
#include "TableFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableWindowTest : public TableTest {
 protected:
  // A Lookup window made by the set-up, with tables named `names`, each
  // `rows` x 2; the first is current.
  static TableFormRec& Lookups(const std::vector<std::string>& names,
                               std::int32_t rows = 3) {
    Globals& g = G();
    g.TableNR[kLookupKind] = rows;
    g.TableNC[kLookupKind] = 2;
    TableFormRec* form = nullptr;
    for (const std::string& name : names) {
      if (!form) {
        form = CreateTableWindow(kLookupKind);
      } else {
        (void)MultipleTableSetup(*form);
      }
      form->TableName() = name;
      CurrentTableOf(*form)->Name = name;
    }
    SwitchTableTab(*form, 0);
    return *form;
  }
  static std::vector<std::int32_t> Ids(std::int32_t kind) {
    std::vector<std::int32_t> ids;
    for (const auto& t : G().TableLists[kind]) ids.push_back(t->ID);
    return ids;
  }
  static std::vector<std::string> Names(std::int32_t kind) {
    std::vector<std::string> names;
    for (const auto& t : G().TableLists[kind]) names.push_back(t->Name);
    return names;
  }
};

// Set-up: the sum row adds a grid row; Lookup columns are "Column1" ...
TEST_F(TableWindowTest, SetupRowsAndTitles) {
  Globals& g = G();
  TableForms()[kParametricKind].reset();
  g.TableLists[kParametricKind].clear();
  g.FormatInfo.ShowSum = true;
  g.TableNR[kParametricKind] = 6;
  g.TableNC[kParametricKind] = 2;
  TableFormRec* parametric = CreateTableWindow(kParametricKind);
  ASSERT_NE(parametric, nullptr);
  EXPECT_EQ(GridRowCount(*parametric), 6 + 2);

  TableFormRec& lookup = Lookups({"L"});
  const MultipleTableRec& t = *CurrentTableOf(lookup);
  ASSERT_EQ(t.Links.size(), 2u);
  EXPECT_EQ(t.Links[0]->Title, "Column1");
  EXPECT_EQ(t.Links[1]->Title, "Column2");
  EXPECT_EQ(GridRowCount(lookup), 3 + 1);
}

// A failed first set-up leaves no window and no table of the kind.
TEST_F(TableWindowTest, FailedFirstSetupLeavesNoWindow) {
  Globals& g = G();
  TableForms()[kParametricKind].reset();
  g.TableLists[kParametricKind].clear();
  g.ParametricColumnVars = {1, 9};
  g.TableNR[kParametricKind] = 2;
  g.TableNC[kParametricKind] = 2;
  EXPECT_EQ(CreateTableWindow(kParametricKind), nullptr);
  EXPECT_EQ(ErrorNumber(), kErrInternalCompile);
  EXPECT_EQ(TableForms()[kParametricKind], nullptr);
  EXPECT_TRUE(g.TableLists[kParametricKind].empty());
  EXPECT_EQ(g.TableNR[kParametricKind], kNoTableRows);
  EXPECT_EQ(g.TableNC[kParametricKind], 0);
}

// Font 0..7 and size 0..6 choose; other numbers keep the previous choice.
TEST_F(TableWindowTest, FontPreferencesOutsideTheListKeepTheChoice) {
  struct Case {
    const char* name;
    std::int32_t font_no, size_no;
    const char* family;
    std::int32_t points;
  };
  const Case cases[] = {
      {"Courier 12", 3, 3, "Liberation Mono", 12},
      {"font 9 keeps Courier", 9, 1, "Liberation Mono", 8},
      {"size 7 keeps 8", 2, 7, "Liberation Serif", 8},
      {"negative numbers keep both", -1, -1, "Liberation Serif", 8},
      {"Arial 18", 0, 6, "Liberation Sans", 18},
  };
  TableFormRec& form = *parametric_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().FormatInfo.SFontNo = c.font_no;
    G().FormatInfo.SFontSizeNo = c.size_no;
    SetFont(form, /*reset_width=*/false);
    EXPECT_EQ(form.FontName, c.family);
    EXPECT_EQ(form.FontSize, c.points);
  }
}

// Rows are at least 19 pixels; the header row holds two rows and 8.
TEST_F(TableWindowTest, RowAndHeaderHeights) {
  struct Case {
    std::int32_t char_height, row, header;
  };
  const Case cases[] = {{12, 19, 46}, {17, 19, 46}, {18, 20, 48}, {25, 27, 62}};
  TableFormRec& form = *parametric_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.char_height);
    form.CharHeight = c.char_height;
    SetFont(form, /*reset_width=*/true);
    EXPECT_EQ(form.DefaultRowHeight, c.row);
    EXPECT_EQ(form.HeaderRowHeight, c.header);
  }
}

// The row header widens for five- and six-digit grid row counts.
TEST_F(TableWindowTest, RowHeaderWidthByGridRows) {
  struct Case {
    std::int32_t grid_rows, chars;
  };
  const Case cases[] = {{9999, 12}, {10000, 13}, {99999, 13}, {100000, 14}};
  TableFormRec& form = *parametric_;
  form.CharWidth = 9;
  form.NExtraRows() = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid_rows);
    G().TableNR[kParametricKind] = c.grid_rows - 1;
    EXPECT_EQ(RowHeaderWidth(form), c.chars * 9);
  }
}

// Automatic widths read the first 50 rows only: a wide text in row 55
// changes nothing, one in row 50 widens the column.
TEST_F(TableWindowTest, AutomaticWidthsMeasureFiftyRows) {
  TableFormRec& form = Lookups({"L"}, 60);
  form.AutoResize = true;
  TDataLink& link = *CurrentTableOf(form)->Links[0];
  link.LForm = {DecStyle::FixedDecimal, 2};
  for (std::int32_t row = 1; row <= 60; ++row) link.Data[row - 1] = 1.5L;
  AutoResizeColWidths(form);
  const std::int32_t narrow = link.MaxColWidth;
  EXPECT_GE(narrow, kMinMaxColWidth);
  EXPECT_EQ(form.GridColWidths[1], narrow + kAutoWidthMargin);

  link.Data[54] = 1.0e20L;
  AutoResizeColWidths(form);
  EXPECT_EQ(link.MaxColWidth, narrow) << "row 55 was measured";

  link.Data[49] = 1.0e20L;
  AutoResizeColWidths(form);
  EXPECT_GT(link.MaxColWidth, narrow) << "row 50 was not measured";
}

// Automatic widths measure the header as its renderers draw it: a Greek
// base and a subscript in the small font, a raised exponent; not the plain
// text of the title. With every character 10 pixels wide and small ones 5:
// "alpha_subscripted" is the letter (10) and eleven small characters (55),
// 65 pixels, where its plain text is 170; "[kgmol/m^2]" is "[kgmol/m"
// (80), a small "2" (5) and "]" (10), 95 pixels, where its plain text is
// 110.
TEST_F(TableWindowTest, AutomaticWidthsMeasureTheDrawnHeader) {
  struct Case {
    const char* title;
    std::int32_t drawn, plain;
  };
  const Case cases[] = {
      {"alpha_subscripted\rm", 65, 170},
      {"x\rkgmol/m^2", 95, 110},
  };
  G().FormatInfo.ShowSubscripts = true;
  TableFormRec& form = Lookups({"L"});
  form.AutoResize = true;
  form.CharWidth = 10;
  form.MeasureText = [](const std::string& text) {
    return static_cast<std::int32_t>(text.size()) * 10;
  };
  TDataLink& link = *CurrentTableOf(form)->Links[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    link.Title = c.title;
    form.HeaderMetrics.reset();
    AutoResizeColWidths(form);
    EXPECT_EQ(link.MaxColWidth, c.plain);
    form.HeaderMetrics = std::make_shared<FixedWidthTextMetrics>(10, 16, 5);
    AutoResizeColWidths(form);
    EXPECT_EQ(link.MaxColWidth, c.drawn);
  }
}

// The grid's widths go back into the columns only while the grid shows
// the columns' own widths.
TEST_F(TableWindowTest, RefreshCopiesGridWidthsOnlyWhenNotMeasured) {
  struct Case {
    const char* name;
    bool auto_resize, uncertainty;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"own widths", false, false, 123},
      {"automatic", true, false, 77},
      {"uncertainties", false, true, 77},
  };
  TableFormRec& form = *parametric_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Link(kParametricKind, 1, 2).ColWidth = 77;
    form.GridColWidths = {84, 90, 123, 90};
    form.AutoResize = c.auto_resize;
    form.ShowUncertainty = c.uncertainty;
    MultipleTableRefresh(form);
    EXPECT_EQ(Link(kParametricKind, 1, 2).ColWidth, c.expected);
  }
}

// Deleting the current first of three makes the second current; IDs are
// positions again; deleting a later tab shifts the current ID.
TEST_F(TableWindowTest, DeleteCurrentFirstOfThree) {
  TableFormRec& form = Lookups({"A", "B", "C"});
  std::vector<std::int32_t> seen;
  WindowLinks().TableOrderChanged = [&](std::int32_t kind,
                                        std::span<const std::int32_t> ids) {
    EXPECT_EQ(kind, kLookupKind);
    seen.assign(ids.begin(), ids.end());
  };
  DeleteSingleTable(form, 1);
  EXPECT_EQ(Names(kLookupKind), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Ids(kLookupKind), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(form.TableName(), "B");
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 0, 1, 2}));

  SwitchTableTab(form, 1);
  DeleteSingleTable(form, 1);
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(form.TableName(), "C");
  DeleteSingleTable(form, 5);  // no such tab
  EXPECT_EQ(Names(kLookupKind), (std::vector<std::string>{"C"}));
}

// Deleting the last table through the dialog frees the window and marks
// the kind as having no table; the desktop hears of it.
TEST_F(TableWindowTest, DeletingTheLastTableFreesTheWindow) {
  TableFormRec& form = Lookups({"Only"});
  std::vector<TableWindowEvent> events;
  WindowLinks().TableWindowChanged = [&](std::int32_t kind,
                                         TableWindowEvent e) {
    if (kind == kLookupKind) events.push_back(e);
  };
  const TabInfoRec info = OpenTabInfo(form, 0);
  ASSERT_TRUE(ConfirmTabDelete(info));
  ApplyTabInfo(form, info, TabInfoResult::Delete);
  Globals& g = G();
  EXPECT_EQ(g.TableNR[kLookupKind], kNoTableRows);
  EXPECT_EQ(g.TableNC[kLookupKind], 0);
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_TRUE(g.TableLists[kLookupKind].empty());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), TableWindowEvent::Disposed);
}

// A duplicate is named "T (copy)" and carries everything a user set.
TEST_F(TableWindowTest, DuplicateCopiesValuesAndLook) {
  TableFormRec& form = *parametric_;
  MultipleTableRec& source = *G().TableLists[kParametricKind][0];
  source.RowInfo.assign(6, TRowInfoItem{});
  source.RowInfo[2] = TRowInfoItem{true, false, 4};
  source.Description = "pump sweep";
  source.PrintDescription = true;
  source.TabColor = 0x00336699;
  TDataLink& t = *source.Links[0];
  t.Data[1] = 21.25L;
  t.TableConst[1] = true;
  t.LForm = {DecStyle::EngDecimal, 5};
  t.BackColorIndex = 3;
  t.RepeatApplyRows = 7;
  form.GridColWidths = {84, 111, 90, 95};
  MultipleTableRec* copy = DuplicateTable(form);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "Table 1 (copy)");
  EXPECT_EQ(copy->ID, 2);
  EXPECT_EQ(form.MultipleTableID(), 2);
  EXPECT_EQ(copy->Description, "pump sweep");
  EXPECT_TRUE(copy->PrintDescription);
  EXPECT_EQ(copy->TabColor, 0x00336699);
  ASSERT_EQ(copy->RowInfo.size(), 6u);
  EXPECT_TRUE(copy->RowInfo[2].Border);
  EXPECT_EQ(copy->RowInfo[2].ColorNo, 4);
  ASSERT_EQ(copy->Links.size(), 3u);
  const TDataLink& c = *copy->Links[0];
  EXPECT_EQ(c.Data[1], 21.25L);
  EXPECT_TRUE(c.TableConst[1]);
  EXPECT_EQ(c.LForm.Style, DecStyle::EngDecimal);
  EXPECT_EQ(c.LForm.Digits, 5);
  EXPECT_EQ(c.BackColorIndex, 3);
  EXPECT_EQ(c.RepeatApplyRows, 7);
  EXPECT_EQ(c.ColWidth, 111);
  EXPECT_EQ(c.Title, "T\rC");
  EXPECT_TRUE(copy->Links[2]->isStrVar);
  EXPECT_FALSE(G().DocumentSaved);
}

// Names are found in any case; of two equal captions the first counts.
TEST_F(TableWindowTest, ExistingNameIgnoresCase) {
  TableFormRec& form = Lookups({"Pump", "fan", "FAN"});
  struct Case {
    const char* name;
    bool found;
    std::int32_t position;
  };
  const Case cases[] = {
      {"pump", true, 1}, {"Fan", true, 2}, {"FAN", true, 2}, {"Duct", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t position = -7;
    EXPECT_EQ(ExistingName(form, c.name, position), c.found);
    EXPECT_EQ(position, c.position);
  }
}

// ID 0 and the current ID read the kind's counts; others their records.
TEST_F(TableWindowTest, RowsColsByTableId) {
  TableFormRec& form = Lookups({"A", "B"}, 3);
  G().TableLists[kLookupKind][1]->NR = 8;
  G().TableNR[kLookupKind] = 5;  // the current table grew, not yet stored
  struct Case {
    std::int32_t id, rows;
    bool found;
  };
  const Case cases[] = {{0, 5, true}, {1, 5, true}, {2, 8, true}, {3, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::int32_t rows = -1, cols = -1;
    EXPECT_EQ(MultipleTableRowsCols(form, c.id, rows, cols), c.found);
    EXPECT_EQ(rows, c.rows);
  }
}

// Moving a tab by the dialog or by a drag renumbers the IDs, follows the
// plot lines' table references and drops the compiled equations.
TEST_F(TableWindowTest, MovingTabsRenumbersAndRecompiles) {
  TableFormRec& form = Lookups({"A", "B", "C"});
  std::vector<std::int32_t> seen;
  WindowLinks().TableOrderChanged = [&](std::int32_t,
                                        std::span<const std::int32_t> ids) {
    seen.assign(ids.begin(), ids.end());
  };
  G().CompiledOK = true;
  TabInfoRec info = OpenTabInfo(form, 0);
  info.Position = 3;
  ApplyTabInfo(form, info, TabInfoResult::Ok);
  EXPECT_EQ(Names(kLookupKind), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(Ids(kLookupKind), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(form.MultipleTableID(), 3);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 3, 1, 2}));
  EXPECT_FALSE(G().CompiledOK);

  G().CompiledOK = true;
  EXPECT_FALSE(TabPressed(form, 2));  // first press on the current tab
  EXPECT_TRUE(TabPressed(form, 2));   // second press starts a drag
  TabDropped(form, 0);
  EXPECT_EQ(Names(kLookupKind), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Ids(kLookupKind), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(form.OnTab, 0);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 2, 3, 1}));
  EXPECT_FALSE(G().CompiledOK);
}

// A tab change drops the undo copy; an invalid pending entry vetoes it.
TEST_F(TableWindowTest, TabChangeDropsUndoAndPendingErrorVetoes) {
  TableFormRec& form = Lookups({"A", "B"});
  form.UndoCopy().RowCount = 4;
  form.UndoCopy().ColCount = 3;
  SwitchTableTab(form, 1);
  EXPECT_EQ(form.UndoCopy().RowCount, -1);
  EXPECT_EQ(form.MultipleTableID(), 2);

  form.EditRow = 1;
  form.EditCol = 1;
  form.EditS = "12..5";
  SwitchTableTab(form, 0);
  EXPECT_EQ(form.MultipleTableID(), 2);
  EXPECT_EQ(form.TableName(), "B");
  EXPECT_TRUE(form.EditErr);

  form.EditS = "12.5";
  SwitchTableTab(form, 0);
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(G().TableLists[kLookupKind][1]->Links[0]->Data[0], 12.5L);
}

// The dialog: caption by kind and position, title only where it may
// change, the 762 question for a modified Lookup table.
TEST_F(TableWindowTest, TabInformationDialogRequests) {
  TableFormRec& form = Lookups({"A", "Pumps"});
  TabInfoRec info = OpenTabInfo(form, 1);
  EXPECT_EQ(info.Caption, "Information for Lookup Table 2");
  EXPECT_EQ(info.Title, "Pumps");
  EXPECT_EQ(info.MaxPosition, 2);
  EXPECT_TRUE(info.TitleEnabled);

  G().TableLists[kLookupKind][1]->Modified = true;
  G().TableLists[kLookupKind][1]->CopyLookupName = "/data/pumps.csv";
  info = OpenTabInfo(form, 1);
  EXPECT_EQ(info.Ext, ".CSV");
  services().answers = {kResultNo};
  EXPECT_FALSE(ConfirmTabDelete(info));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "Lookup table /data/pumps.csv has been modified.  Are you sure "
            "that you wish to delete it without saving the modifications?");
  EXPECT_EQ(Names(kLookupKind).size(), 2u);
  services().answers = {kResultYes};
  EXPECT_TRUE(ConfirmTabDelete(info));

  G().TableNR[kArraysKind] = 2;
  G().TableNC[kArraysKind] = 1;
  TableFormRec* arrays = CreateTableWindow(kArraysKind);
  ASSERT_NE(arrays, nullptr);
  const TabInfoRec array_info = OpenTabInfo(*arrays, 0);
  EXPECT_FALSE(array_info.TitleEnabled);
  EXPECT_EQ(array_info.Caption, "Information for Arrays Table 1");
}

// Delete records DELETELOOKUP while a macro is recorded; OK renames and
// restyles the tab; Save stores the dialog's fields before saving.
TEST_F(TableWindowTest, TabInformationResults) {
  TableFormRec& form = Lookups({"A", "Pumps"});
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&](const std::string& s) { recorded.push_back(s); };
  TabInfoRec info = OpenTabInfo(form, 1);
  ApplyTabInfo(form, info, TabInfoResult::Delete);
  EXPECT_EQ(recorded, (std::vector<std::string>{"DELETELOOKUP 'Pumps'"}));
  EXPECT_EQ(Names(kLookupKind), (std::vector<std::string>{"A"}));

  info = OpenTabInfo(form, 0);
  info.Title = "Fans";
  info.Description = "measured";
  info.TabColor = 0x0000FF00;
  info.PrintDescription = true;
  ApplyTabInfo(form, info, TabInfoResult::Ok);
  const MultipleTableRec& t = *G().TableLists[kLookupKind][0];
  EXPECT_EQ(t.Name, "Fans");
  EXPECT_EQ(form.TableName(), "Fans");
  EXPECT_EQ(t.Description, "measured");
  EXPECT_EQ(t.TabColor, 0x0000FF00);
  EXPECT_TRUE(t.PrintDescription);

  info.Description = "saved";
  StoreTabInfoForSave(form, info);
  EXPECT_EQ(t.Description, "saved");
}

// Closing hides the window and keeps its tables; DisposeAll frees them.
TEST_F(TableWindowTest, CloseKeepsTablesDisposeFreesThem) {
  TableFormRec& form = Lookups({"A", "B"});
  form.Visible = true;
  FormClose(form);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(TableForms()[kLookupKind].get(), &form);
  EXPECT_EQ(Names(kLookupKind).size(), 2u);
  DisposeAll(kLookupKind);
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_TRUE(G().TableLists[kLookupKind].empty());
  EXPECT_EQ(G().TableNR[kLookupKind], kNoTableRows);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
