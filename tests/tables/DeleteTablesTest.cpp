// DeleteTablesTest.cpp - the Delete Tables dialog's model: the list, the
// caption, and deleting Parametric and Lookup tables.
#include "tables/DeleteTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/NewTable.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace {

// Builds real Parametric or Lookup tables, opens a DeleteTablesModel on one kind and checks what
// it offers and what it removes. The calls follow the dialog's life: FormActivate fills the
// entries and preselects the current tab, TableListBoxClick passes one flag per entry, and
// DeleteClick acts on those flags. Results are read back from the global table lists, the window's
// current tab and recorded_, which collects the macro lines sent through MacroMemoAdd.
class DeleteTablesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    AddVariable("A");
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Names the tables T1, T2 and so on. The column list is set to the single variable A before each
  // table is made. A failed ASSERT leaves only this helper, not the calling test.
  static void MakeParametric(std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i) {
      G().ParametricColumnVars = {1};
      ASSERT_TRUE(MakeParametricTable(3, "T" + std::to_string(i)));
    }
  }
  static void MakeLookup(std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i)
      ASSERT_NE(AddLookupTable(2, 2), nullptr);
  }
  static std::vector<std::string> Names(std::int32_t kind) {
    std::vector<std::string> names;
    for (const auto& t : G().TableLists[kind]) names.push_back(t->Name);
    return names;
  }

  std::vector<std::string> recorded_;
};

TEST_F(DeleteTablesTest, ListsTheTabsWithTheCurrentOneChosen) {
  MakeParametric(3);
  // The tab index counts from 0, so 1 picks T2, shown in the list as "2. T2".
  SwitchTableTab(*TableForms()[kParametricKind], 1);
  DeleteTablesModel dlg(kParametricKind);
  ASSERT_TRUE(dlg.FormActivate());
  EXPECT_EQ(dlg.Entries(),
            (std::vector<std::string>{"1. T1", "2. T2", "3. T3"}));
  EXPECT_EQ(dlg.Selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(dlg.Caption(), "Delete 1 Parametric table");
  EXPECT_EQ(dlg.HelpContext(), kDeleteTablesHelpContext);
}

TEST_F(DeleteTablesTest, CaptionCountsTheChosenTables) {
  struct Case {
    std::int32_t kind;
    std::vector<bool> selected;
    std::string caption;
    bool enabled;
  };
  // The singular is used for exactly one table, so zero reads "tables", and zero also disables the
  // button. Lookup tables are closed, not deleted, in the wording. No case presses Delete, so the
  // same three tables serve them all.
  const Case cases[] = {
      {kParametricKind, {true, true, true}, "Delete 3 Parametric tables", true},
      {kParametricKind, {false, true, false}, "Delete 1 Parametric table",
       true},
      {kParametricKind, {false, false, false}, "Delete 0 Parametric tables",
       false},
      {kLookupKind, {true, false, false}, "Close 1 Lookup table", true},
      {kLookupKind, {true, true, false}, "Close 2 Lookup tables", true},
  };
  MakeParametric(3);
  MakeLookup(3);
  for (const Case& c : cases) {
    DeleteTablesModel dlg(c.kind);
    ASSERT_TRUE(dlg.FormActivate());
    dlg.TableListBoxClick(c.selected);
    EXPECT_EQ(dlg.Caption(), c.caption);
    EXPECT_EQ(dlg.DeleteEnabled(), c.enabled);
  }
  DeleteTablesModel lookup(kLookupKind);
  ASSERT_TRUE(lookup.FormActivate());
  EXPECT_EQ(lookup.HelpContext(), kDeleteLookupHelpContext);
}

TEST_F(DeleteTablesTest, DeletesChosenEntriesFromTheBack) {
  MakeParametric(5);
  G().CompiledOK = true;
  G().DocumentSaved = true;
  DeleteTablesModel dlg(kParametricKind);
  ASSERT_TRUE(dlg.FormActivate());
  // Chooses T2 and T4. Deleting from the front would move T4 to third place after T2 went, and the
  // fourth flag would then hit T5.
  dlg.TableListBoxClick({false, true, false, true, false});
  dlg.DeleteClick();
  EXPECT_EQ(Names(kParametricKind),
            (std::vector<std::string>{"T1", "T3", "T5"}));
  EXPECT_EQ(TableForms()[kParametricKind]->MultipleTableID(), 1);
  // IDs are renumbered to stay equal to list positions counted from 1: T5 had 5 and now has 3.
  EXPECT_EQ(G().TableLists[kParametricKind][2]->ID, 3);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_FALSE(G().DocumentSaved);
  // Deleting Parametric tables writes no macro line, unlike Lookup tables.
  EXPECT_TRUE(recorded_.empty());
}

TEST_F(DeleteTablesTest, DeletingEveryTableClosesTheWindow) {
  MakeParametric(2);
  DeleteTablesModel dlg(kParametricKind);
  ASSERT_TRUE(dlg.FormActivate());
  dlg.TableListBoxClick({true, true});
  dlg.DeleteClick();
  EXPECT_EQ(TableForms()[kParametricKind], nullptr);
  EXPECT_TRUE(G().TableLists[kParametricKind].empty());
  EXPECT_EQ(G().TableNR[kParametricKind], kNoTableRows);
  EXPECT_EQ(G().TableNC[kParametricKind], 0);
  // With no table left there is nothing to list, so activation reports false.
  DeleteTablesModel again(kParametricKind);
  EXPECT_FALSE(again.FormActivate());
}

TEST_F(DeleteTablesTest, DeletedLookupTableIsRecorded) {
  MakeLookup(3);
  DeleteTablesModel dlg(kLookupKind);
  ASSERT_TRUE(dlg.FormActivate());
  dlg.TableListBoxClick({false, true, true});
  dlg.DeleteClick();
  EXPECT_EQ(Names(kLookupKind), std::vector<std::string>{"Lookup 1"});
  // The last table comes first because deletion runs from the back of the list.
  EXPECT_EQ(recorded_, (std::vector<std::string>{"DELETELOOKUP 'Lookup 3'",
                                                 "DELETELOOKUP 'Lookup 2'"}));
}

}  // namespace
}  // namespace kyv
