// TableTabsTest.cpp - table windows and their tabs: setting up a table,
// storing the window's state, changing tabs, the row information and the
// Arrays tab of a block.
#include "tables/TableTabs.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableTabsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    AddVariable("T");
    AddVariable("Name$");
    G().MainBlock->Variable[0]->DisplayF = DecForm{DecStyle::FixedDecimal, 2};
  }
  static TableFormRec& Parametric(std::int32_t runs) {
    Globals& g = G();
    g.ParametricColumnVars = {2, 1};
    g.TableNR[kParametricKind] = runs;
    g.TableNC[kParametricKind] = 2;
    return *CreateTableWindow(kParametricKind);
  }
};

// Parametric columns take their variables' names, formats and string
// flags; the sum row adds a grid row and a row information item.
TEST_F(TableTabsTest, SetupTakesTheColumnVariables) {
  G().FormatInfo.ShowSum = true;
  TableFormRec& form = Parametric(5);
  const MultipleTableRec& t = *CurrentTableOf(form);
  EXPECT_EQ(form.NExtraRows(), 1);
  EXPECT_EQ(GridRowCount(form), 7);
  EXPECT_EQ(t.RowInfo.size(), 7u);
  EXPECT_EQ(t.RowInfo[6].ColorNo, -1);
  ASSERT_EQ(t.Links.size(), 2u);
  EXPECT_EQ(t.Links[0]->Title, "Name$");
  EXPECT_TRUE(t.Links[0]->isStrVar);
  EXPECT_EQ(t.Links[1]->Title, "T");
  EXPECT_EQ(t.Links[1]->LForm.Digits, 2);
  EXPECT_FALSE(t.Links[1]->TableConst[0]);  // Parametric cells are results
  EXPECT_EQ(t.LastR, 5);
  EXPECT_EQ(t.TabColor, kButtonFaceColour);
}

// A new document keeps no table of the one before, nor which of them was
// current (the tables' data holds that apart from the window's record).
TEST_F(TableTabsTest, DocumentResetDropsEveryTable) {
  RegisterTableResetHook();
  G().FormatInfo.ShowSum = true;
  Parametric(3);
  ASSERT_NE(TableForms()[kParametricKind], nullptr);
  Globals& g = G();
  ASSERT_EQ(g.CurrentTableID[kParametricKind], 1);
  ASSERT_EQ(g.TableExtraRows[kParametricKind], 1);
  ResetDocument();
  EXPECT_EQ(TableForms()[kParametricKind], nullptr);
  EXPECT_TRUE(g.TableLists[kParametricKind].empty());
  EXPECT_EQ(g.TableNC[kParametricKind], 0);
  EXPECT_EQ(g.CurrentTableID[kParametricKind], 0);
  EXPECT_EQ(g.CurrentTableName[kParametricKind], "");
  EXPECT_EQ(g.TableExtraRows[kParametricKind], 0);
  EXPECT_EQ(CurrentTableOfKind(kParametricKind), nullptr);
}

// A column variable outside the main block stops the set-up with 1206.
TEST_F(TableTabsTest, SetupRefusesAMissingVariable) {
  Globals& g = G();
  g.ParametricColumnVars = {1, 3};
  g.TableNR[kParametricKind] = 2;
  g.TableNC[kParametricKind] = 2;
  CreateTableWindow(kParametricKind);
  EXPECT_EQ(ErrorNumber(), kErrInternalCompile);
  EXPECT_TRUE(g.TableLists[kParametricKind].empty());
}

// A tab change stores the table being left and loads the other's counts,
// name, run range and column variables.
TEST_F(TableTabsTest, TabChangeStoresAndLoads) {
  Globals& g = G();
  TableFormRec& form = Parametric(3);
  form.TableName() = "First";
  g.TableRunFirst = 1;
  g.TableRunLast = 3;
  MultipleTableRefresh(form);
  g.TableRunFirst = 2;
  g.TableRunLast = 3;
  g.ParametricColumnVars = {1};
  g.TableNR[kParametricKind] = 8;
  g.TableNC[kParametricKind] = 1;
  MultipleTableSetup(form);
  form.TableName() = "Second";
  EXPECT_EQ(form.MultipleTableID(), 2);
  SwitchTableTab(form, 0);
  const auto& list = g.TableLists[kParametricKind];
  EXPECT_EQ(list[1]->Name, "Second");
  EXPECT_EQ(list[1]->NR, 8);
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(form.TableName(), "First");
  EXPECT_EQ(g.TableNR[kParametricKind], 3);
  EXPECT_EQ(g.TableNC[kParametricKind], 2);
  EXPECT_EQ(g.ParametricColumnVars, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(g.TableRunFirst, 1);  // the first table's own range
  EXPECT_EQ(g.TableRunLast, 3);
  SwitchTableTab(form, 5);  // outside the list: nothing loads
  EXPECT_EQ(form.MultipleTableID(), 1);
}

// The row information follows the grid's rows and keeps its items.
TEST_F(TableTabsTest, RowInformationFollowsTheGrid) {
  Globals& g = G();
  g.TableNR[kLookupKind] = 4;
  g.TableNC[kLookupKind] = 1;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  MultipleTableRec& t = *CurrentTableOf(form);
  ASSERT_EQ(t.RowInfo.size(), 5u);
  t.RowInfo[1].ColorNo = 3;
  g.TableNR[kLookupKind] = 9;
  ManageRowInfo(form);
  ASSERT_EQ(t.RowInfo.size(), 10u);
  EXPECT_EQ(t.RowInfo[1].ColorNo, 3);
  EXPECT_EQ(t.RowInfo[9].ColorNo, -1);
  EXPECT_EQ(t.NR, 9);  // the record was brought up to date
  EXPECT_EQ(t.Links[0]->Title, "Column1");
}

// Arrays tabs are found by name in any case; a module shown with the main
// program finds the tab of any of its calls.
TEST_F(TableTabsTest, ArrayTablePositionByName) {
  Globals& g = G();
  EXPECT_EQ(ArrayTablePosition("Main", nullptr), 0);
  g.TableNR[kArraysKind] = 1;
  g.TableNC[kArraysKind] = 0;
  TableFormRec& form = *CreateTableWindow(kArraysKind);
  for (const char* name : {"Main", "Pump\\1", "Pump\\2"}) {
    form.TableName() = name;
    MultipleTableRefresh(form);
    if (std::string(name) != "Pump\\2") MultipleTableSetup(form);
  }
  BlockRec pump;
  pump.AppendtoMain = true;
  struct Case {
    const char* name;
    const BlockRec* block;
    std::int32_t tab;
  } cases[] = {{"MAIN", nullptr, 1},
               {"pump\\2", nullptr, 3},
               {"Pump", nullptr, 0},
               {"Pump", &pump, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArrayTablePosition(c.name, c.block), c.tab);
  }
}

}  // namespace
}  // namespace kyv
