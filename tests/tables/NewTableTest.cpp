// NewTableTest.cpp - new Parametric tables, the New Parametric Table
// dialog's model in both modes, and the table selector.
#include "tables/NewTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/TableSelector.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace {

// Drives the dialog model through the calls a user's clicks would cause, then reads the outcome
// from the globals: the table list, the current tab, the row and column counts and
// ParametricColumnVars. The fixture adds main variables A to F, so that tables can be built from
// column names. MakeTable passes the columns through ParametricColumnVars, which must be filled
// before MakeParametricTable is called. InsertVarsTest adds two filled tables for the mode that
// changes existing columns. TableSelector is also tested alone, without any document.
class NewTableTest : public CoreTest {
 protected:
  // Some tests call this again inside their case loops, to begin each case with an empty table
  // list. recorded_ is not emptied here.
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) AddMain(name);
    // The hook captures the fixture, so it may only be called while the test object lives.
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Adds a main-block variable and keeps the alphabetical list as a
  // compile leaves it.
  static void AddMain(const std::string& name) {
    AddVariable(name);
    BlockRec& main = *G().MainBlock;
    // AlphaVar counts from 1: entry 0 is a filler, which is why the sort below starts at begin() +
    // 1. The list is rebuilt whole on each call, so variables may be added in any order.
    main.AlphaVar.assign(1, 0);
    for (std::int32_t n = 1; n <= main.NVars; ++n) main.AlphaVar.push_back(n);
    std::sort(main.AlphaVar.begin() + 1, main.AlphaVar.end(),
              [&main](std::int32_t a, std::int32_t b) {
                return VariableAt(main, a)->Name < VariableAt(main, b)->Name;
              });
    main.NAlphaVar = main.NVars;
  }

  static std::int32_t No(const std::string& name) { return GetVarNo(name); }

  static void MakeTable(const std::string& name, std::int32_t runs,
                        const std::vector<std::string>& columns) {
    // Columns left by an earlier table would otherwise become columns of this one.
    G().ParametricColumnVars.clear();
    for (const std::string& c : columns)
      G().ParametricColumnVars.push_back(No(c));
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(MakeParametricTable(runs, name)) << ErrorNumber();
  }

  // Takes the table number counted from 1, as MultipleTableID gives it, while the list counts from
  // 0. An id of 0 or one past the list is not caught.
  static MultipleTableRec& Table(std::int32_t id) {
    return *G().TableLists[kParametricKind][id - 1];
  }
  static std::vector<std::string> Titles(std::int32_t id) {
    std::vector<std::string> titles;
    for (const auto& link : Table(id).Links) titles.push_back(link->Title);
    return titles;
  }
  static std::vector<std::string> Texts(const std::vector<VarListItem>& list) {
    std::vector<std::string> texts;
    for (const VarListItem& item : list) texts.push_back(item.Text);
    return texts;
  }
  // Gives -1 when no item has exactly this text, case included; tests use that to show that a
  // variable is not listed.
  static std::int32_t IndexOf(const std::vector<VarListItem>& list,
                              const std::string& text) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].Text == text) return static_cast<std::int32_t>(i);
    return -1;
  }
  // Plain clicks add to the selection, so all the names are selected before the one Include. The
  // variables arrive in list order, not in the order of the clicks.
  static void Include(NewTableDlgModel& dlg,
                      const std::vector<std::string>& names) {
    for (const std::string& name : names)
      dlg.ClickItem(VarListId::Variables, IndexOf(dlg.VarList(), name),
                    /*shift=*/false);
    dlg.IncludeBtnClick();
  }
  // Counts from 1, unlike the index given to SwitchTableTab. The window must exist, as the pointer
  // is not checked.
  static std::int32_t CurrentTab() {
    return TableForms()[kParametricKind]->MultipleTableID();
  }

  std::vector<std::string> recorded_;
};

// Without tables the proposal is "Table 1"; three tabs give "Table 4". FormActivate puts the same
// proposal into the dialog.
TEST_F(NewTableTest, ProposedNameCountsTheTabs) {
  EXPECT_EQ(ProposedTableName(), "Table 1");
  for (const char* name : {"Table 1", "Table 2", "Table 3"})
    MakeTable(name, 5, {"A"});
  EXPECT_EQ(ProposedTableName(), "Table 4");
  NewTableDlgModel dlg;
  dlg.FormActivate();
  EXPECT_EQ(dlg.TableName, "Table 4");
  EXPECT_EQ(dlg.Caption(), "New Parametric Table");
}

// Names are compared without regard to case, and "(copy)" is added until nothing matches. In the
// last case "t" meets "T", "t(copy)" meets "t(COPY)", and "t(copy)(copy)" is free.
TEST_F(NewTableTest, ClashingNameGetsCopyUntilItIsFree) {
  struct Case {
    std::vector<std::string> tabs;
    std::string name, expected;
  };
  const Case cases[] = {
      {{}, "T", "T"},
      {{"T"}, "t", "t(copy)"},
      {{"T"}, "U", "U"},
      {{"T", "t(COPY)"}, "t", "t(copy)(copy)"},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const std::string& tab : c.tabs) MakeTable(tab, 3, {"A"});
    EXPECT_EQ(FreeTableName(c.name), c.expected) << c.name;
  }
}

TEST_F(NewTableTest, OkMakesTheTableCurrentAndRecordsIt) {
  MakeTable("First", 4, {"C"});
  // Both flags start as true, so that finding them false at the end shows that making the table
  // cleared them.
  G().DocumentSaved = true;
  G().CompiledOK = true;
  {
    NewTableDlgModel dlg;
    dlg.FormActivate();
    // A name is already proposed here, but no variable has been included yet, so OK stays off.
    EXPECT_FALSE(dlg.OkEnabled());
    dlg.TableName = "  T ";
    dlg.Runs = 10;
    Include(dlg, {"A", "B"});
    ASSERT_TRUE(dlg.OKBtnClick());
  }
  ASSERT_EQ(G().TableLists[kParametricKind].size(), 2U);
  const MultipleTableRec& made = Table(2);
  EXPECT_EQ(made.Name, "T");
  EXPECT_EQ(made.NR, 10);
  EXPECT_EQ(Titles(2), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(made.Links[1]->VarNo, No("B"));
  EXPECT_EQ(CurrentTab(), 2);
  EXPECT_EQ(G().TableNR[kParametricKind], 10);
  EXPECT_EQ(G().ParametricColumnVars, (std::vector{No("A"), No("B")}));
  // The name is recorded without its outer blanks, and each column name is followed by a blank,
  // the last one too.
  EXPECT_EQ(recorded_, std::vector<std::string>{"NewTable 'T'  Runs=10 A B "});
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_FALSE(G().DialogOpen);
}

TEST_F(NewTableTest, EmptyNameKeepsTheDialogOpenWithTheErrorSound) {
  // Sound numbers count from 1 and the array from 0, hence the - 1.
  G().FormatInfo.Sounds[kSoundError - 1] = 1;
  NewTableDlgModel dlg;
  dlg.FormActivate();
  Include(dlg, {"A"});
  // Must come after FormActivate, which would replace the blanks with a proposed name.
  dlg.TableName = "   ";
  EXPECT_FALSE(dlg.OKBtnClick());
  EXPECT_TRUE(dlg.NameRefused);
  EXPECT_EQ(services().beeps, 1);
  // No window means that the refusal came before anything was made.
  EXPECT_EQ(TableForms()[kParametricKind], nullptr);
  EXPECT_TRUE(recorded_.empty());
}

TEST_F(NewTableTest, RecordedStatementIsHeldTo255Characters) {
  // Uncut, the statement would have 393 characters: 21 up to the first name, then 12 times 30
  // letters and a blank. The cut therefore falls inside the column names.
  const std::vector<std::string> long_names(12, std::string(30, 'X'));
  const std::string statement = NewTableStatement("T", 5, long_names);
  EXPECT_EQ(statement.size(), 255U);
  EXPECT_EQ(statement.substr(0, 22), "NewTable 'T'  Runs=5 X");
}

TEST_F(NewTableTest, MakeParametricTableRefusesBadInputAndMakesNothing) {
  struct Case {
    std::int32_t runs;
    std::vector<std::int32_t> vars;
    std::int32_t error;
  };
  // Run counts of 0 and 1000000 and an empty column list give the free text error; numbers that
  // belong to no variable give the internal one. In {1, 99} the first number is good, so a single
  // bad one must refuse the whole table.
  const Case cases[] = {
      {0, {1}, kErrFreeText},
      {1000000, {1}, kErrFreeText},
      {10, {}, kErrFreeText},
      {10, {1, 99}, kErrInternalCompile},
      {10, {-1}, kErrInternalCompile},
  };
  // Each case runs without a window and beside a table of 7 rows, whose row count must survive the
  // refusal.
  for (const bool with_window : {false, true}) {
    for (const Case& c : cases) {
      SetUp();
      if (with_window) MakeTable("Held", 7, {"A", "B"});
      // Set after MakeTable, which overwrites the same list.
      G().ParametricColumnVars = c.vars;
      ClearError();
      EXPECT_FALSE(MakeParametricTable(c.runs, "New")) << c.runs;
      EXPECT_EQ(ErrorNumber(), c.error) << c.runs;
      EXPECT_EQ(G().TableLists[kParametricKind].size(), with_window ? 1U : 0U);
      EXPECT_EQ(G().TableNR[kParametricKind], with_window ? 7 : kNoTableRows);
    }
  }
  // One run is the smallest count accepted.
  SetUp();
  MakeTable("One run", 1, {"A"});
  EXPECT_EQ(Table(1).NR, 1);
}

TEST_F(NewTableTest, VariableListShowsWhatATableMayHold) {
  for (const char* name : {"x[1]", "x[2]", "@t", "Q", "z_r", "z_i"})
    AddMain(name);
  // Q is in use in a way that keeps it out of the list; @t is missing from the expected names as
  // well.
  VariableAt(*G().MainBlock, No("Q"))->InUse = -9;
  NewTableDlgModel dlg;
  dlg.FormActivate();
  EXPECT_EQ(Texts(dlg.VarList()),
            (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "x[1]",
                                      "x[2]", "z_i", "z_r"}));
  dlg.SetShowArrayVars(false);
  EXPECT_EQ(IndexOf(dlg.VarList(), "x[1]"), -1);
  // With complex numbers on, z_r and z_i appear as the one item "z", which carries the number of
  // z_r. The next SetShowArrayVars call refills the list, and the change shows there.
  G().MainBlock->doComplex = true;
  dlg.SetShowArrayVars(true);
  EXPECT_EQ(IndexOf(dlg.VarList(), "z_i"), -1);
  const std::int32_t z = IndexOf(dlg.VarList(), "z");
  ASSERT_GE(z, 0);
  EXPECT_EQ(dlg.VarList()[static_cast<std::size_t>(z)].N, No("z_r"));
  // A variable in the table list is not listed again.
  Include(dlg, {"B"});
  dlg.SetShowArrayVars(true);
  EXPECT_EQ(IndexOf(dlg.VarList(), "B"), -1);
  EXPECT_EQ(Texts(dlg.TableList()), std::vector<std::string>{"B"});
}

TEST_F(NewTableTest, InsertColumnToTheRightPutsVariablesAfterTheColumn) {
  MakeTable("T1", 4, {"A", "B", "C", "D"});
  MakeTable("T2", 4, {"A"});
  NewTableDlgModel dlg;
  // The mode, the name box and the insert position are set before FormActivate, which prepares the
  // dialog from them.
  dlg.InsertVars = true;
  dlg.TableNameBoxEnabled = false;
  dlg.AddAfterColumn = 3;
  dlg.FormActivate();
  EXPECT_EQ(dlg.Caption(), "Insert/Delete Variables");
  EXPECT_FALSE(dlg.SelectorEnabled());
  // T2 was made last and is current, so its single column is shown first. Selector item 1 is T1,
  // because item 0 stands for all tables.
  EXPECT_EQ(Texts(dlg.TableList()), (std::vector<std::string>{"A"}));
  dlg.SelectorClick(1, /*shift=*/false);
  EXPECT_EQ(Texts(dlg.TableList()),
            (std::vector<std::string>{"A", "B", "C", "D"}));
  // Column 3 is C, so both go between C and D. They land as E, F although F was clicked first.
  Include(dlg, {"F", "E"});
  EXPECT_EQ(Texts(dlg.TableList()),
            (std::vector<std::string>{"A", "B", "C", "E", "F", "D"}));
}

TEST_F(NewTableTest, ShiftClickSelectsTheRangeToTheNearestSelectedItem) {
  struct Case {
    std::int32_t first, second;
    std::vector<bool> selected;
  };
  // The search for a selected item goes upwards first: a click on 4 after 1 selects 1 to 4. For a
  // click on 1 after 4 nothing is selected above, so the range runs down to 4. With no selection
  // only the clicked item is taken. A first of -1 means no first click.
  const Case cases[] = {
      {1, 4, {false, true, true, true, true, false}},
      {4, 1, {false, true, true, true, true, false}},  // none above: below
      {-1, 2, {false, false, true, false, false, false}},  // none at all
  };
  for (const Case& c : cases) {
    NewTableDlgModel dlg;
    dlg.FormActivate();
    if (c.first >= 0) dlg.ClickItem(VarListId::Variables, c.first, false);
    dlg.ClickItem(VarListId::Variables, c.second, /*shift=*/true);
    std::vector<bool> selected;
    for (const VarListItem& item : dlg.VarList())
      selected.push_back(item.Selected);
    EXPECT_EQ(selected, c.selected) << c.first << " " << c.second;
  }
}

TEST_F(NewTableTest, ClickInOneListClearsTheOther) {
  NewTableDlgModel dlg;
  dlg.FormActivate();
  Include(dlg, {"A", "B"});
  dlg.ClickItem(VarListId::Table, 0, false);
  EXPECT_TRUE(dlg.RemoveEnabled());
  // A selection exists in one list at a time, so Add and Remove are not both enabled.
  dlg.ClickItem(VarListId::Variables, 0, false);
  EXPECT_FALSE(dlg.RemoveEnabled());
  EXPECT_TRUE(dlg.AddEnabled());
}

TEST_F(NewTableTest, DragInsideTheTableListReorders) {
  struct Case {
    std::vector<std::int32_t> selected;
    std::int32_t focused, row;
    std::vector<std::string> expected;
  };
  // Rows count from 0 and give the final place of the item: A dropped on row 2 of A, B, C ends
  // last.
  const Case cases[] = {
      {{0}, -1, 2, {"B", "C", "A"}},
      {{2}, -1, -5, {"C", "A", "B"}},      // held to the first row
      {{0}, -1, 99, {"B", "C", "A"}},      // and to the last
      {{0, 1}, 1, 2, {"A", "C", "B"}},     // several: the focused one
      {{}, 0, 2, {"A", "B", "C"}},         // none selected: nothing
  };
  for (const Case& c : cases) {
    NewTableDlgModel dlg;
    dlg.FormActivate();
    Include(dlg, {"A", "B", "C"});
    for (const std::int32_t i : c.selected)
      dlg.ClickItem(VarListId::Table, i, false);
    dlg.Drop(VarListId::Table, VarListId::Table, c.row, c.focused);
    EXPECT_EQ(Texts(dlg.TableList()), c.expected) << c.row;
  }
}

TEST_F(NewTableTest, DropOnTheOtherListMovesTheSelection) {
  NewTableDlgModel dlg;
  dlg.FormActivate();
  dlg.ClickItem(VarListId::Variables, IndexOf(dlg.VarList(), "C"), false);
  dlg.Drop(VarListId::Variables, VarListId::Table, 0, -1);
  EXPECT_EQ(Texts(dlg.TableList()), std::vector<std::string>{"C"});
  dlg.ClickItem(VarListId::Table, 0, false);
  dlg.Drop(VarListId::Table, VarListId::Variables, 0, -1);
  EXPECT_TRUE(dlg.TableList().empty());
  // C is appended after F, not returned to its alphabetical place between B and D.
  EXPECT_EQ(dlg.VarList().back().Text, "C");
}

// Two tables of A, B, C with entered and calculated cells.
class InsertVarsTest : public NewTableTest {
 protected:
  void SetUp() override {
    NewTableTest::SetUp();
    MakeTable("T1", 4, {"A", "B", "C"});
    MakeTable("T2", 6, {"A", "B", "C"});
    for (std::int32_t id : {1, 2}) {
      TDataLink& a = *Table(id).Links[0];
      // The value depends on the table, 1.5 and 3.0, so a column restored into the wrong table
      // would be noticed.
      a.Data[0] = 1.5L * id;
      a.TableConst[0] = true;
      a.Data[1] = 7.0L;  // calculated
      a.LForm = {DecStyle::FixedDecimal, 4};
      a.ColWidth = 111;
      Table(id).Links[1]->Data[2] = 2.0L;
    }
    // Opened on the first table.
    SwitchTableTab(*TableForms()[kParametricKind], 0);
  }

  // Columns A, C, D on both tables.
  static void DropBAddD(NewTableDlgModel& dlg) {
    // Item 0 selects all tables, so the one Apply below changes both.
    dlg.SelectorClick(0, false);
    dlg.ClickItem(VarListId::Table, IndexOf(dlg.TableList(), "B"), false);
    dlg.ExcludeBtnClick();
    Include(dlg, {"D"});
    dlg.ApplyClick();
  }
};

TEST_F(InsertVarsTest, ApplyKeepsMakesAndFreesColumnsOfEachSelectedTable) {
  NewTableDlgModel dlg;
  dlg.InsertVars = true;
  dlg.FormActivate();
  EXPECT_TRUE(dlg.SelectorEnabled());
  DropBAddD(dlg);
  for (std::int32_t id : {1, 2}) {
    const MultipleTableRec& t = Table(id);
    EXPECT_EQ(Titles(id), (std::vector<std::string>{"A", "C", "D"})) << id;
    EXPECT_EQ(t.NC, 3);
    // ColCount is one more than the number of variable columns, as RowCount is one more than NR.
    EXPECT_EQ(t.ColCount, 4);
    const TDataLink& a = *t.Links[0];
    EXPECT_EQ(a.Data[0], 1.5L * id);
    EXPECT_TRUE(a.TableConst[0]);
    // Calculated values are kept as well as entered ones, and stay marked as calculated.
    EXPECT_EQ(a.Data[1], 7.0L);
    EXPECT_FALSE(a.TableConst[1]);
    EXPECT_EQ(a.LForm.Digits, 4);
    EXPECT_EQ(a.ColWidth, 111);
    const TDataLink& d = *t.Links[2];
    EXPECT_EQ(d.Column, 3);
    EXPECT_EQ(d.VarNo, No("D"));
    // A new column has NR + 1 entries, all empty and none marked as entered: 5 for the first table
    // and 7 for the second.
    EXPECT_EQ(d.Data.size(), static_cast<std::size_t>(t.NR + 1));
    EXPECT_TRUE(std::all_of(d.Data.begin(), d.Data.end(),
                            [](Real v) { return v == kNoValue; }));
    EXPECT_TRUE(std::none_of(d.TableConst.begin(), d.TableConst.end(),
                             [](bool b) { return b; }));
  }
  EXPECT_EQ(G().TableNC[kParametricKind], 3);
}

TEST_F(InsertVarsTest, CancelAfterTwoAppliesRestoresBothTables) {
  {
    NewTableDlgModel dlg;
    dlg.InsertVars = true;
    dlg.FormActivate();
    DropBAddD(dlg);
    // After the first Apply the columns are A, C, D, so item 0 is A. Cancel has to go back past
    // both Applies to the state at opening.
    dlg.ClickItem(VarListId::Table, 0, false);
    dlg.ExcludeBtnClick();
    dlg.ApplyClick();
    EXPECT_EQ(Titles(1), (std::vector<std::string>{"C", "D"}));
    dlg.CancelBtnClick();
  }
  for (std::int32_t id : {1, 2}) {
    const MultipleTableRec& t = Table(id);
    EXPECT_EQ(Titles(id), (std::vector<std::string>{"A", "B", "C"})) << id;
    EXPECT_EQ(t.NC, 3);
    EXPECT_EQ(t.ColCount, 4);
    EXPECT_EQ(t.NR, id == 1 ? 4 : 6);
    EXPECT_EQ(t.RowCount, t.NR + 1);
    EXPECT_EQ(t.Links[0]->Data[0], 1.5L * id);
    EXPECT_TRUE(t.Links[0]->TableConst[0]);
    // The first Apply removed column B, so its cells can only come back from a copy taken before
    // that.
    EXPECT_EQ(t.Links[1]->Data[2], 2.0L);
    EXPECT_EQ(t.Links[1]->VarNo, No("B"));
  }
  // The tab current at opening is current again, with its columns.
  EXPECT_EQ(CurrentTab(), 1);
  EXPECT_EQ(G().TableNC[kParametricKind], 3);
  EXPECT_EQ(G().TableNR[kParametricKind], 4);
  EXPECT_EQ(G().ParametricColumnVars, (std::vector{No("A"), No("B"), No("C")}));
}

TEST_F(InsertVarsTest, OkKeepsTheChangesAndReturnsToTheOpeningTab) {
  G().CompiledOK = true;
  {
    NewTableDlgModel dlg;
    dlg.InsertVars = true;
    dlg.FormActivate();
    dlg.SelectorClick(0, false);
    dlg.ClickItem(VarListId::Table, 1, false);
    dlg.ExcludeBtnClick();
    EXPECT_TRUE(dlg.OKBtnClick());
    // OK itself leaves the last changed table current; the opening tab returns only when the
    // dialog goes out of scope.
    EXPECT_EQ(CurrentTab(), 2);  // the last table changed
  }
  EXPECT_EQ(Titles(1), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Titles(2), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(CurrentTab(), 1);
  EXPECT_EQ(G().TableNC[kParametricKind], 2);
  EXPECT_FALSE(G().CompiledOK);
  // Changing existing tables records no NewTable statement.
  EXPECT_TRUE(recorded_.empty());
}

TEST_F(InsertVarsTest, NoSelectedTableDisablesOk) {
  NewTableDlgModel dlg;
  dlg.InsertVars = true;
  dlg.FormActivate();
  EXPECT_TRUE(dlg.OkEnabled());
  dlg.SelectorClick(1, /*shift=*/true);  // the only selected one, off
  EXPECT_EQ(dlg.Selector().Summary(), "none of the tables is selected");
  EXPECT_FALSE(dlg.OkEnabled());
  // OK refuses by itself too, not only through its disabled button.
  EXPECT_FALSE(dlg.OKBtnClick());
}

TEST(TableSelectorTest, SummarySaysWhatIsSelected) {
  struct Case {
    std::vector<std::pair<std::int32_t, bool>> clicks;  // item, shift
    std::string summary;
    bool ok;
  };
  // Tab 0 is selected at the start and item n stands for tab n - 1. A shift click switches one
  // table on or off; a plain click selects that table alone, or all of them for item 0.
  const Case cases[] = {
      {{}, "Table 1", true},
      {{{3, true}}, "2 (of 5) tables selected", true},
      {{{0, false}}, "All (5) tables selected", true},
      {{{0, false}, {3, false}}, "Table 3", true},
      {{{1, true}}, "none of the tables is selected", false},
  };
  for (const Case& c : cases) {
    TableSelector selector;
    selector.Fill(kAllParametricTables,
                  {"Table 1", "Table 2", "Table 3", "Table 4", "Table 5"}, 0);
    // Click returns true for a shift click and false for a plain one.
    for (const auto& [item, shift] : c.clicks)
      EXPECT_EQ(selector.Click(item, shift), shift);
    EXPECT_EQ(selector.Summary(), c.summary);
    EXPECT_EQ(selector.OkEnabled(), c.ok);
  }
}

TEST(TableSelectorTest, ItemStatesFollowTheClicks) {
  TableSelector selector;
  selector.Fill(kAllParametricTables, {"a", "b", "c"}, 1);
  EXPECT_EQ(selector.Items()[0].State, SelectorState::AllTables);
  // SelectedTabs counts from 0, so here 1 is table "b", which is selector item 2.
  EXPECT_EQ(selector.SelectedTabs(), std::vector<std::int32_t>{1});
  selector.Click(3, /*shift=*/true);
  EXPECT_EQ(selector.SelectedTabs(), (std::vector<std::int32_t>{1, 2}));
  selector.Click(1, /*shift=*/false);
  EXPECT_EQ(selector.SelectedTabs(), std::vector<std::int32_t>{0});
  TableSelector single;
  single.Fill(kAllParametricTables, {"only"}, 0);
  // With a single table there is nothing to choose between.
  EXPECT_FALSE(single.Usable());
}

}  // namespace
}  // namespace kyv
