// ColumnPropertiesTest.cpp - a column's Properties command with a scripted
// format dialog: what it is shown, and what OK and Delete change by table
// kind; and the column moves it uses.
#include "tables/ColumnProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/document/Blocks.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives doFormat on table windows and checks the variables, links, titles and grid widths it
// leaves behind. SetUp installs two hooks that stand in for the user interface: the dialog hook
// copies the fields it receives into shown_, lets answer_ edit them in place, then returns
// result_, while the other counts rebuilds of the Arrays table. A test therefore arranges table,
// answer_ and result_ first, calls doFormat, and then reads document state through Var, Link and
// G(). New variables go into whichever block is current, so tests with a second block switch
// CurrentBlock around NewVar and back again before doFormat.
class ColumnPropertiesTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    TableColumnHooks() = {};
    TableColumnHooks().FormatDialog = [this](ColumnFormatFields& f) {
      // The copy is taken before answer_ runs, so shown_ keeps the fields as doFormat filled them,
      // not as the script changed them.
      shown_ = f;
      ++opened_;
      if (answer_) answer_(f);
      return result_;
    };
    TableColumnHooks().RebuildArraysTable = [this] { ++rebuilds_; };
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are cleared before it goes away; a later call would
    // otherwise reach a destroyed object.
    TableColumnHooks() = {};
    TableTest::TearDown();
  }

  // Takes the 1-based variable number that columns use, so Var(2) is Variable[1], and looks in the
  // main block whatever block is current.
  static VariableRec& Var(std::int32_t n) {
    return *G().MainBlock->Variable[static_cast<std::size_t>(n - 1)];
  }
  // Looks in CurrentBlock, unlike Var. The block's list holds pointers, so the returned reference
  // stays good when further variables are added.
  static VariableRec& NewVar(const std::string& name) {
    AddVariable(name);
    return *G().CurrentBlock->Variable.back();
  }

  // Empty until the dialog opens, which lets a test tell "never shown" from "shown with default
  // fields".
  std::optional<ColumnFormatFields> shown_;
  int opened_ = 0;
  int rebuilds_ = 0;
  // Left empty, the fields go back exactly as shown, which amounts to pressing the button in
  // result_ without editing anything.
  std::function<void(ColumnFormatFields&)> answer_;
  ColumnFormatResult result_ = ColumnFormatResult::OK;
};

TEST_F(ColumnPropertiesTest, DialogIsFilledFromTheColumn) {
  Cell(1, 2) = 101.3L;
  Link(kParametricKind, 1, 2).BackColorIndex = 3;
  // Slot 0 comes before the first data column, so column 2 has its width at index 2; 95 is the
  // only nonzero entry, and a read from a neighbouring slot would show up.
  parametric_->GridColWidths = {0, 0, 95, 0};
  // The order is left, top, right, bottom: column 2 alone, rows 1 to 4.
  parametric_->Selection = {2, 1, 2, 4};
  result_ = ColumnFormatResult::Cancel;
  doFormat(*parametric_, 2);
  ASSERT_TRUE(shown_);
  EXPECT_EQ(shown_->TN, kParametricKind);
  EXPECT_EQ(shown_->ColNo, 2);
  EXPECT_EQ(shown_->ColWidth, 95);
  EXPECT_EQ(shown_->BackColorIndex, 3);
  EXPECT_EQ(shown_->UnitStr, "kPa");
  EXPECT_EQ(shown_->Form, (DecForm{DecStyle::FixedDecimal, 1}));
  EXPECT_EQ(shown_->HoldForm, shown_->Form);
  EXPECT_EQ(shown_->V, 101.3L);
  EXPECT_EQ(shown_->SelRect, (TRect{2, 1, 2, 4}));
  // Cancel changes nothing but the undo copy.
  EXPECT_EQ(Var(2).Units, "kPa");
  // The undo copy is taken even though the dialog is cancelled, and it holds all three columns of
  // the table.
  EXPECT_EQ(parametric_->UndoCopy().Columns.size(), 3u);
}

TEST_F(ColumnPropertiesTest, NothingOpensWithoutADialogOrWithARefusedEntry) {
  TableColumnHooks().FormatDialog = nullptr;
  doFormat(*parametric_, 1);
  EXPECT_TRUE(G().DocumentSaved);
  // Run a second time to put the dialog hook back; without it opened_ would stay 0 below whatever
  // doFormat did.
  SetUp();

  // A pending entry that is not a number is refused: no dialog, no copy.
  parametric_->EditRow = 1;
  parametric_->EditCol = 1;
  parametric_->EditS = "abc";
  doFormat(*parametric_, 1);
  EXPECT_EQ(opened_, 0);
  EXPECT_TRUE(parametric_->EditErr);
  EXPECT_TRUE(parametric_->UndoCopy().Columns.empty());

  doFormat(*parametric_, 7);  // no such column
  EXPECT_EQ(opened_, 0);
}

TEST_F(ColumnPropertiesTest, OkSetsTheParametricVariable) {
  // Starts as true so that the false expected below can only come from OK: units typed by the user
  // end automatic unit setting.
  Var(2).AutoSetUnits = true;
  answer_ = [](ColumnFormatFields& f) {
    f.Form = {DecStyle::EngDecimal, 4};
    f.UnitStr = "MPa";
    f.AltUnitStr = "bar";
    f.ShowAltUnits = true;
    f.BackColorIndex = 5;
  };
  doFormat(*parametric_, 2);
  const VariableRec& p = Var(2);
  EXPECT_EQ(p.DisplayF, (DecForm{DecStyle::EngDecimal, 4}));
  EXPECT_EQ(p.Units, "MPa");
  EXPECT_EQ(p.AltUnits, "bar");
  EXPECT_FALSE(p.AutoSetUnits);
  EXPECT_TRUE(p.ShowAltUnits[0]);
  // The format, colour and alternate-units switch are kept on the column's link as well as on the
  // variable, and the two must agree after OK.
  const TDataLink& link = Link(kParametricKind, 1, 2);
  EXPECT_TRUE(link.ShowAltUnits);
  EXPECT_EQ(link.BackColorIndex, 5);
  EXPECT_EQ(link.LForm, p.DisplayF);
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(ColumnPropertiesTest, OkWritesTheLookupTitle) {
  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  AddTable(kLookupKind, "Lookup 1", 2, {"Flow\r[kg/s]"});
  struct Case {
    const char* units;
    const char* title;
  };
  // The title is the name, a carriage return and the unit in brackets. Brackets are added to
  // "m3/s", not doubled on "[L/s]", and an empty unit drops the carriage return too. The cases run
  // on one column, so each starts from the title the previous one left, and the empty unit has to
  // come last for the others to replace an existing unit.
  const Case cases[] = {
      {"m3/s", "Flow\r[m3/s]"},
      {"[L/s]", "Flow\r[L/s]"},
      {"", "Flow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    answer_ = [&c](ColumnFormatFields& f) {
      f.UnitStr = c.units;
      f.AltUnitStr = "L/min";
    };
    doFormat(*lookup, 1);
    EXPECT_EQ(Link(kLookupKind, 1, 1).Title, c.title);
    EXPECT_EQ(Link(kLookupKind, 1, 1).AltUnits, "L/min");
  }
}

TEST_F(ColumnPropertiesTest, OkSetsTheIntegralColumnsVariableOfItsBlock) {
  BlockRec* orbit = NewBlockRec();
  ASSERT_NE(orbit, nullptr);
  orbit->Name = "Orbit";
  orbit->UCName = "ORBIT";
  G().CurrentBlock = orbit;
  VariableRec& r = NewVar("r");
  r.AutoSetUnits = true;
  // Main is current again before the command runs, so r can be found only through the table's
  // name, "Orbit", and not through the current block.
  G().CurrentBlock = G().MainBlock;
  TableFormRec* integral = MakeWindow(kIntegralKind, "Orbit");
  AddTable(kIntegralKind, "Orbit", 2, {"r"});
  answer_ = [](ColumnFormatFields& f) {
    f.UnitStr = "km";
    f.AltUnitStr = "m";
    f.Form = {DecStyle::SigFigs, 4};
  };
  doFormat(*integral, 1);
  EXPECT_EQ(r.Units, "km");
  EXPECT_EQ(r.AltUnits, "m");
  EXPECT_FALSE(r.AutoSetUnits);
  EXPECT_EQ(r.DisplayF, (DecForm{DecStyle::SigFigs, 4}));
  EXPECT_EQ(Link(kIntegralKind, 1, 1).Title, "r\r[km]");
  EXPECT_EQ(Link(kIntegralKind, 1, 1).AltUnits, "m");
  EXPECT_EQ(Var(1).Units, "C");  // Main's first variable is not touched
}

TEST_F(ColumnPropertiesTest, StringAndNumericColumnsConvertTheirCells) {
  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  MultipleTableRec& table = AddTable(kLookupKind, "Lookup 1", 4, {"a"});
  G().TableNR[kLookupKind] = 4;
  TDataLink& link = *table.Links[0];
  link.isStrVar = true;
  // A string column keeps string-table numbers in its Real cells, so "12" is stored as an index
  // and not as 12. Changing the style away from StrVar must turn the text into a number: "12"
  // gives 12.0, while "abc" and "" give kNoValue.
  link.LForm = {DecStyle::StrVar, 0};
  link.Data = {static_cast<Real>(StoreStringValue("12")),
               static_cast<Real>(StoreStringValue("abc")),
               static_cast<Real>(StoreStringValue("")), kNoValue, kNoValue};
  answer_ = [](ColumnFormatFields& f) { f.Form = {DecStyle::FixedDecimal, 3}; };
  doFormat(*lookup, 1);
  EXPECT_FALSE(link.isStrVar);
  EXPECT_EQ(link.Data[0], 12.0L);
  EXPECT_EQ(link.Data[1], kNoValue);
  EXPECT_EQ(link.Data[2], kNoValue);
  EXPECT_EQ(link.Data[3], kNoValue);

  // Back to strings: numbers in the old format, empty cells stay empty.
  answer_ = [](ColumnFormatFields& f) { f.Form = {DecStyle::StrVar, 0}; };
  doFormat(*lookup, 1);
  EXPECT_TRUE(link.isStrVar);
  // The text is made with the format the column had before the change, three fixed decimals, so 12
  // becomes "12.000".
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(link.Data[0])), "12.000");
  EXPECT_EQ(link.Data[1], kNoValue);
  EXPECT_EQ(link.Data[3], kNoValue);
}

TEST_F(ColumnPropertiesTest, SeveralColumnsTakeColourAndFormatAndAChangedWidth) {
  parametric_->GridColWidths = {0, 80, 90, 100};
  // Columns 1 to 2 are selected, so the command on column 1 also applies to column 2 but not to
  // column 3.
  parametric_->Selection = {1, 1, 2, 4};
  answer_ = [](ColumnFormatFields& f) {
    f.Form = {DecStyle::SigFigs, 5};
    f.BackColorIndex = 2;
  };
  doFormat(*parametric_, 1);
  for (std::int32_t c : {1, 2}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Link(kParametricKind, 1, c).BackColorIndex, 2);
    EXPECT_EQ(Link(kParametricKind, 1, c).LForm, (DecForm{DecStyle::SigFigs, 5}));
    EXPECT_EQ(Var(c).DisplayF, (DecForm{DecStyle::SigFigs, 5}));
  }
  EXPECT_EQ(Link(kParametricKind, 1, 3).BackColorIndex, 0);
  // The dialog came back with column 1's width of 80 unedited. Copying it regardless would have
  // turned column 2's 90 into 80; a width spreads over the selection only when it was changed, as
  // 120 is below.
  EXPECT_EQ(parametric_->GridColWidths[2], 90);  // width untouched

  answer_ = [](ColumnFormatFields& f) { f.ColWidth = 120; };
  doFormat(*parametric_, 1);
  EXPECT_EQ(parametric_->GridColWidths[1], 120);
  EXPECT_EQ(parametric_->GridColWidths[2], 120);
  EXPECT_EQ(parametric_->GridColWidths[3], 100);
}

TEST_F(ColumnPropertiesTest, NewPositionReordersAndDeleteRemovesTheColumn) {
  // A changed ColNo is the wanted position: moving column 1 to 3 turns the variable order 1, 2, 3
  // into 2, 3, 1, and the links are renumbered to match their new places.
  answer_ = [](ColumnFormatFields& f) { f.ColNo = 3; };
  doFormat(*parametric_, 1);
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  ASSERT_EQ(table.Links.size(), 3u);
  EXPECT_EQ(G().ParametricColumnVars, (std::vector<std::int32_t>{2, 3, 1}));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(table.Links[i]->Column, static_cast<std::int32_t>(i + 1));

  answer_ = nullptr;
  result_ = ColumnFormatResult::Delete;
  doFormat(*parametric_, 2);  // the Name$ column
  ASSERT_EQ(table.Links.size(), 2u);
  // Position 2 holds variable 3 after the move above, so deleting it leaves 2, 1.
  EXPECT_EQ(G().ParametricColumnVars, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(G().TableNC[kParametricKind], 2);
}

// Delete on a table's only column asks, then takes the table: with one
// tab the window goes, with two the other tab becomes current.
TEST_F(ColumnPropertiesTest, DeleteOfTheOnlyColumnDeletesTheTable) {
  struct Case {
    const char* name;
    int tabs;
    int answer;
    bool window_left;
    std::size_t tables_left;
  };
  const Case cases[] = {
      {"only tab", 1, kResultOk, false, 0},
      {"two tabs", 2, kResultOk, true, 1},
      {"cancelled", 1, kResultCancel, true, 1},
  };
  result_ = ColumnFormatResult::Delete;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case without tables, since the two-tab case leaves one behind that would spoil
    // the next count.
    G().TableLists[kLookupKind].clear();
    TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
    for (int t = 1; t <= c.tabs; ++t) {
      const std::string name = "Lookup " + std::to_string(t);
      AddTable(kLookupKind, name, 2, {"C" + std::to_string(t)});
    }
    G().TableNR[kLookupKind] = 2;
    G().TableNC[kLookupKind] = 1;
    services().boxes.clear();
    // Queued before the command because the question is asked and answered inside doFormat.
    services().answers.push_back(c.answer);
    doFormat(*lookup, 1);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "This action will delete the table.  Continue?");
    EXPECT_EQ(TableForms()[kLookupKind] != nullptr, c.window_left);
    ASSERT_EQ(G().TableLists[kLookupKind].size(), c.tables_left);
    if (c.tables_left == 1) {
      EXPECT_EQ(G().TableLists[kLookupKind][0]->Links.size(), 1u);
    }
    // The window pointer is used in this case alone; in the first case the window is already gone
    // by now. Tab 1 was current and is deleted, so the remaining table is the one with column
    // "C2".
    if (c.tabs == 2) {
      EXPECT_EQ(G().TableLists[kLookupKind][0]->Links[0]->Title, "C2");
      EXPECT_EQ(lookup->MultipleTableID(),
                G().TableLists[kLookupKind][0]->ID);
    }
  }
}

TEST_F(ColumnPropertiesTest, ArraysColumnSetsEveryArrayVariableOfItsTab) {
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 2, {"X[]", "Y[]"});
  VariableRec& x1 = NewVar("X[1]");
  VariableRec& x2 = NewVar("X[2]");
  VariableRec& y1 = NewVar("Y[1]");
  for (VariableRec* v : {&x1, &x2, &y1}) v->ArrayNo = 1;
  // ArrayNo and ColNo tie a variable to its column: both X elements belong to column 1, and Y[1]
  // in column 2 must stay as it is.
  x1.ColNo = x2.ColNo = 1;
  y1.ColNo = 2;
  // A hidden element does not take Form like x1; it ends with the Auto style that the answer gives
  // in HoldForm.
  x2.DisplayF = {DecStyle::NoShow, 0};
  answer_ = [](ColumnFormatFields& f) {
    f.UnitStr = "[m]";
    f.Form = {DecStyle::FixedDecimal, 2};
    f.HoldForm = {DecStyle::Auto, 3};
  };
  doFormat(*arrays, 1);
  EXPECT_EQ(Link(kArraysKind, 1, 1).Title, "X[]\r[m]");
  // The brackets typed in "[m]" stay in the title but are stripped for the variable.
  EXPECT_EQ(x1.Units, "m");
  EXPECT_EQ(x1.DisplayF, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_EQ(x2.Units, "m");
  EXPECT_EQ(x2.DisplayF.Style, DecStyle::Auto);  // shown again
  EXPECT_EQ(y1.Units, "");
  EXPECT_EQ(rebuilds_, 1);
}

// On the tab of another block, Properties reaches that block's array
// variables, not Main's that carry the same column number.
TEST_F(ColumnPropertiesTest, ArraysTabOfABlockChangesThatBlocksVariables) {
  VariableRec& main_x = NewVar("X[1]");
  main_x.ArrayNo = 1;
  main_x.ColNo = 1;
  BlockRec* sub = NewBlockRec();
  ASSERT_NE(sub, nullptr);
  sub->Name = "Sub";
  sub->UCName = "SUB";
  G().CurrentBlock = sub;
  VariableRec& sub_z = NewVar("Z[1]");
  sub_z.ArrayNo = 1;
  sub_z.ColNo = 1;
  G().CurrentBlock = G().MainBlock;
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 1, {"X[]"});
  AddTable(kArraysKind, "Sub", 1, {"Z[]"});
  // Selects the second tab by number and name while Main remains the current block, so the block
  // must come from the tab. Both variables carry array 1, column 1, and only the block tells them
  // apart.
  arrays->MultipleTableID() = 2;
  arrays->TableName() = "Sub";
  answer_ = [](ColumnFormatFields& f) { f.UnitStr = "s"; };
  doFormat(*arrays, 1);
  EXPECT_EQ(sub_z.Units, "s");
  EXPECT_EQ(main_x.Units, "");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
