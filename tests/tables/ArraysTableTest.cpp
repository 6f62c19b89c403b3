// ArraysTableTest.cpp - the Arrays table built after whole calculations:
// its tabs, columns, rows and values, and what a rebuild keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "compiler/Compilation.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"
#include "tables/ArraysTable.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

class ArraysTableTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    // No test calls the table builder for its first build. The tab appears after CompileAndSolve
    // alone because of the hook registered here.
    RegisterArraysTableHook();
    RegisterTableWindowActions();
  }

  // The text replaces the former equations as a whole, so a second call within one test is a
  // rebuild over the tabs left by the first. ASSERT_EQ ends this helper alone, not the test that
  // called it: a caller that must stop after a calculation error needs its own check of Form() or
  // Tab().
  void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
    ASSERT_EQ(G().ErrorNo, 0) << text;
  }

  // Null when there is no Arrays window. The pointer is borrowed from the global list, so it must
  // not be used after the window is disposed.
  static TableFormRec* Form() { return TableForms()[kArraysKind].get(); }

  // ArrayTablePosition counts tabs from 1 and gives less than 1 for an unknown name, while the
  // list counts from 0. Null therefore means that there is no such tab, which several tests
  // expect. The pointer is borrowed, so look the tab up again after a rebuild.
  static MultipleTableRec* Tab(const std::string& name) {
    const std::int32_t n = ArrayTablePosition(name, nullptr);
    if (n < 1) return nullptr;
    return G().TableLists[kArraysKind][static_cast<std::size_t>(n - 1)].get();
  }

  // Titles come in the order of Links, so comparing the result checks the order and number of the
  // columns as well as their texts.
  static std::vector<std::string> Titles(const MultipleTableRec& tab) {
    std::vector<std::string> titles;
    for (const auto& link : tab.Links) titles.push_back(link->Title);
    return titles;
  }

  // The current block is switched to the main block before the lookup and stays there afterwards.
  // ErrorNo is cleared so that a failed lookup cannot pass for a calculation error later. Variable
  // numbers count from 1, hence n - 1.
  static VariableRec* MainVar(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1].get() : nullptr;
  }
};

// X covers the indices 1 to 5 and Y 3 to 7. Together they span 1 to 7, so the table has seven rows
// and each column has two empty cells: X at 6 and 7, Y at 1 and 2.
constexpr const char* kXY =
    "$ARRAYS ON\n"
    "DUPLICATE i=1,5\n X[i]=i\nEND\n"
    "DUPLICATE j=3,7\n Y[j]=10*j\nEND\n";

TEST_F(ArraysTableTest, MainArraysGiveOneTabWithARowPerIndex) {
  Solve(kXY);
  ASSERT_NE(Form(), nullptr);
  MultipleTableRec* tab = Tab("Main");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->NR, 7);
  EXPECT_EQ(tab->NC, 2);
  EXPECT_EQ(tab->MinArrayNumber, 1);
  // Y is filled with the loop variable j, yet its column reads Y[i]: the index letter of a title
  // does not come from the equations.
  EXPECT_EQ(Titles(*tab), (std::vector<std::string>{"X[i]", "Y[i]"}));
  // Row r shows index r; cells without an element stay empty.
  const std::vector<Real> x = {1, 2, 3, 4, 5, kNoValue, kNoValue};
  const std::vector<Real> y = {kNoValue, kNoValue, 30, 40, 50, 60, 70};
  // Data counts from 0 and its first element belongs to MinArrayNumber, here 1, so Y[3] = 30 is
  // expected in Data[2].
  for (std::size_t r = 0; r < 7; ++r) {
    EXPECT_EQ(tab->Links[0]->Data[r], x[r]) << "row " << r + 1;
    EXPECT_EQ(tab->Links[1]->Data[r], y[r]) << "row " << r + 1;
  }
}

TEST_F(ArraysTableTest, ColumnsRowsAndTitlesByKindOfArray) {
  struct Case {
    const char* text;
    std::int32_t rows;
    std::int32_t first_index;
    std::vector<std::string> titles;
    std::vector<bool> strings;
  };
  // The first case starts at index 0, so 0 to 2 gives three rows. In the second the first index
  // selects the row and each value of the second index gets a column of its own. The third has a
  // string array beside the plain variable n, which adds no column.
  const std::vector<Case> cases = {
      {"$ARRAYS ON\nDUPLICATE i=0,2\n A[i]=i\nEND\n", 3, 0, {"A[i]"}, {false}},
      {"$ARRAYS ON\nDUPLICATE i=1,3\n T[i,5]=i\n T[i,6]=2*i\nEND\n",
       3,
       1,
       {"T[i,5]", "T[i,6]"},
       {false, false}},
      {"$ARRAYS ON\nnames$[1]='a'\nnames$[2]='b'\nn=2\n",
       2,
       1,
       {"names$[i]"},
       {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The window is disposed before each case, because a rebuild keeps columns and their settings
    // and could carry them over from the case before.
    DisposeAll(kArraysKind);
    Solve(c.text);
    MultipleTableRec* tab = Tab("Main");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->NR, c.rows);
    EXPECT_EQ(tab->MinArrayNumber, c.first_index);
    EXPECT_EQ(Form()->ArraysFirstIndex, c.first_index);
    EXPECT_EQ(Titles(*tab), c.titles);
    // A wrong number of columns has only been reported by the EXPECT above, not stopped, so the
    // loop is also bounded by Links to keep from reading past its end.
    for (std::size_t i = 0; i < c.strings.size() && i < tab->Links.size();
         ++i) {
      EXPECT_EQ(tab->Links[i]->isStrVar, c.strings[i]) << c.titles[i];
      // A string column is marked twice, by isStrVar and by its format style. The comparison
      // demands agreement both ways: number columns must not have the StrVar style.
      EXPECT_EQ(tab->Links[i]->LForm.Style == DecStyle::StrVar,
                c.strings[i]);
    }
  }
}

TEST_F(ArraysTableTest, UnitsGoIntoTheTitleUnderTheName) {
  Solve(kXY);
  // Only X[1] is given a unit, and that is enough for the title of the whole column. The table is
  // updated directly, without a new calculation, and the carriage return puts the unit on its own
  // line.
  MainVar("X[1]")->Units = "m";
  UpdateArraysTable(false);
  EXPECT_EQ(Titles(*Tab("Main")),
            (std::vector<std::string>{"X[i]\r[m]", "Y[i]"}));
}

TEST_F(ArraysTableTest, MainStaysOutWithoutThePreference) {
  // The equations do contain an array but no $ARRAYS ON. With no tab to show, no window is made
  // either, and the row count holds kNoTableRows.
  Solve("DUPLICATE i=1,3\n X[i]=i\nEND\n");
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(G().TableNR[kArraysKind], kNoTableRows);
}

TEST_F(ArraysTableTest, RebuildKeepsTheUsersColumnsAndAppendsNewOnes) {
  Solve("$ARRAYS ON\nDUPLICATE i=1,2\n A[i]=i\n B[i]=i\nEND\n");
  MultipleTableRec* tab = Tab("Main");
  ASSERT_NE(tab, nullptr);
  // The user moves B to the front and sets its width, colour and format;
  // A gets a width the rebuild does not keep.
  std::swap(tab->Links[0], tab->Links[1]);
  // Column repeats the place in Links, counted from 1, so after the swap both must be set for the
  // table to agree with itself.
  tab->Links[0]->Column = 1;
  tab->Links[1]->Column = 2;
  tab->Links[0]->ColWidth = 150;
  tab->Links[0]->BackColorIndex = 3;
  tab->Links[0]->LForm = {DecStyle::FixedDecimal, 4};
  tab->Links[0]->AltUnits = "ft";
  tab->Links[1]->ColWidth = 10;
  // D stands before C in the equations, but the expected titles have C first: new columns go
  // behind the user's own, in order of name rather than of appearance.
  Solve(
      "$ARRAYS ON\nDUPLICATE i=1,2\n A[i]=i\n B[i]=i\n D[i]=i\n C[i]=i\n"
      "END\n");
  tab = Tab("Main");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Titles(*tab),
            (std::vector<std::string>{"B[i]", "A[i]", "C[i]", "D[i]"}));
  const TDataLink& b = *tab->Links[0];
  EXPECT_EQ(b.ColWidth, 150);
  EXPECT_EQ(b.BackColorIndex, 3);
  EXPECT_EQ(b.LForm.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(b.LForm.Digits, 4);
  EXPECT_EQ(b.AltUnits, "ft");
  // B keeps its width of 150, while the 10 given to A goes back to the default of the window.
  EXPECT_EQ(tab->Links[1]->ColWidth, Form()->DefaultColWidth);
  // Values follow their columns.
  EXPECT_EQ(tab->Links[0]->Data[1], 2);
  std::int32_t count = 0;
  // The result is the column counted from 1, in the user's order, so B is 1 although A comes first
  // by name. Only the array name matters for it: D[7] finds column 4 without any element 7. An
  // unknown array gives 0 and also sets count to 0.
  EXPECT_EQ(ArrayColumnOfElement("B[2]", count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ArrayColumnOfElement("D[7]", count), 4);
  EXPECT_EQ(ArrayColumnOfElement("E[1]", count), 0);
  EXPECT_EQ(count, 0);
}

// The subprogram fills Z[1..2] from its input.
constexpr const char* kWithSub =
    "SUBPROGRAM sub(a : b)\n$ARRAYS ON\n Z[1]=a\n Z[2]=2*a\n b=Z[1]+Z[2]\n"
    "END\n"
    "$ARRAYS ON\nX[1]=1\nX[2]=2\nCALL sub(X[2] : c)\n";

TEST_F(ArraysTableTest, SubprogramGetsATabOfItsName) {
  // The call passes X[2] = 2 as a, so Z[1] = 2 and Z[2] = 2*2 = 4 are the values expected in the
  // tab.
  Solve(kWithSub);
  MultipleTableRec* sub = Tab("sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Titles(*sub), (std::vector<std::string>{"Z[i]"}));
  // Data holds one element more than there are rows: two rows give a size of 3. Code that runs
  // over Data must not take the last element for a row.
  ASSERT_EQ(sub->Links[0]->Data.size(), 3u);
  EXPECT_EQ(sub->Links[0]->Data[0], 2);
  EXPECT_EQ(sub->Links[0]->Data[1], 4);
  ASSERT_NE(Tab("Main"), nullptr);
  EXPECT_EQ(Titles(*Tab("Main")), (std::vector<std::string>{"X[i]"}));
}

TEST_F(ArraysTableTest, AppendedModuleGetsATabPerCall) {
  Solve(
      "MODULE m(a : b)\n$ARRAYS ON\n Z[1]=a\n Z[2]=2*a\n b=Z[1]+Z[2]\nEND\n"
      "CALL m(1 : y1)\nCALL m(3 : y2)\n");
  // The block is needed for its list of call statements and for the lookup by name at the end.
  const BlockRec* m = nullptr;
  for (const auto& block : G().BlockList)
    if (block->Name == "m") m = block.get();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->AppendtoMain);
  // $ARRAYS ON stands in the module and not in the main equations, so its arrays produce tabs for
  // the calls but none for Main.
  EXPECT_EQ(Tab("Main"), nullptr);
  struct Case {
    std::string tab;
    Real z1, z2;
  };
  // The tab name is the module name, a backslash and the number of the call. Z[1] = a and Z[2] =
  // 2*a give 1 and 2 for the first call, 3 and 6 for the second.
  const Case cases[] = {{"m\\1", 1, 2}, {"m\\2", 3, 6}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].tab);
    MultipleTableRec* tab = Tab(cases[k].tab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Titles(*tab), (std::vector<std::string>{"Z[i]"}));
    ASSERT_EQ(tab->Links[0]->Data.size(), 3u);
    EXPECT_EQ(tab->Links[0]->Data[0], cases[k].z1);
    EXPECT_EQ(tab->Links[0]->Data[1], cases[k].z2);
    // The size is asserted before indexing with k. Calls are listed in the order of the equations,
    // so entry k describes the tab numbered k + 1.
    ASSERT_EQ(m->CallStatementList.size(), 2u);
    EXPECT_EQ(tab->Description, m->CallStatementList[k]);
  }
  // Given the block, the bare name m leads to the tab of its first call.
  EXPECT_EQ(ArrayTablePosition("m", m), ArrayTablePosition("m\\1", nullptr));
}

TEST_F(ArraysTableTest, RebuildKeepsTheCurrentTab) {
  Solve(kWithSub);
  TableFormRec* form = Form();
  ASSERT_NE(form, nullptr);
  // Both tabs are tried, so a rebuild that simply opened the same tab each time would fail for one
  // of them.
  for (const std::string name : {"Main", "sub"}) {
    // SwitchTableTab counts from 0 and ArrayTablePosition from 1, hence the - 1.
    SwitchTableTab(*form, ArrayTablePosition(name, nullptr) - 1);
    Solve(kWithSub);
    // The rebuild must reuse the window itself; form would otherwise be a stale pointer in the
    // checks that follow.
    ASSERT_EQ(Form(), form);
    EXPECT_EQ(form->TableName(), name);
    EXPECT_EQ(G().TableLists[kArraysKind]
                  [static_cast<std::size_t>(form->MultipleTableID() - 1)]
                      ->Name,
              name);
  }
}

TEST_F(ArraysTableTest, ArraysThatGoTakeTheirTabAndTheWindow) {
  Solve(kXY);
  ASSERT_NE(Form(), nullptr);
  // The directive is still there, but x is no array. When the last tab goes, the window goes with
  // it and the global row and column counts are reset.
  Solve("$ARRAYS ON\nx=1\n");
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(G().TableNR[kArraysKind], kNoTableRows);
  EXPECT_EQ(G().TableNC[kArraysKind], 0);
}

TEST_F(ArraysTableTest, DeletingTabsOutsideTheListDoesNothing) {
  Solve(kXY);
  // There is one tab, so 1 is the only valid number. The others lie just below, just above and in
  // the negative range, and must leave the window standing.
  for (std::int32_t n : {0, 2, -1}) DeleteArraysTable(n);
  ASSERT_NE(Form(), nullptr);
  DeleteArraysTable(1);
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(G().TableNR[kArraysKind], kNoTableRows);
}

// An element whose index lies outside the tab's rows, or whose column is
// gone, is skipped instead of landing in another cell.
TEST_F(ArraysTableTest, FillSkipsElementsOutsideTheTab) {
  Solve(kXY);
  MultipleTableRec* tab = Tab("Main");
  ASSERT_NE(tab, nullptr);
  // The tab has 7 rows and 2 columns, so row index 40 and column 9 both lie outside it. The value
  // 99 occurs in neither array and would betray a write to a wrong cell.
  VariableRec* x5 = MainVar("X[5]");
  x5->ArrayNo = 40;
  x5->Value = 99;
  VariableRec* y3 = MainVar("Y[3]");
  y3->ColNo = 9;
  y3->Value = 99;
  // The fill is called directly, since another Solve would calculate the values anew and lose the
  // 99s.
  FillArraysTable(*G().MainBlock);
  for (const auto& link : tab->Links)
    for (Real v : link->Data) EXPECT_NE(v, 99);
}

// A function and a procedure marked by $ARRAYS ON get a tab of their local
// arrays under their names; an unmarked one gets none.
TEST_F(ArraysTableTest, MarkedRoutinesGetATabOfTheirLocals) {
  Solve(
      "FUNCTION f(a)\n$ARRAYS ON\n Q[1]=a\n Q[2]=2*a\n Q[3]=3*a\n"
      " f=Q[1]+Q[2]+Q[3]\nEND\n"
      "PROCEDURE p(a : b)\n$ARRAYS ON\n W[0]=a\n W[1]=a+1\n"
      " b=W[0]*W[1]\nEND\n"
      "FUNCTION g(a)\n R[1]=a\n g=R[1]\nEND\n"
      "y=f(2)\nCALL p(3 : z)\nw=g(1)\n");
  struct Case {
    const char* tab;
    const char* title;
    std::int32_t first_index;
    std::vector<Real> values;
  };
  // f(2) gives Q = 2, 4, 6 from index 1. The call of p with 3 gives W[0] = 3 and W[1] = 4, so its
  // first row belongs to index 0.
  const Case cases[] = {{"f", "Q[i]", 1, {2, 4, 6}}, {"p", "W[i]", 0, {3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    MultipleTableRec* tab = Tab(c.tab);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Titles(*tab), (std::vector<std::string>{c.title}));
    EXPECT_EQ(tab->NR, static_cast<std::int32_t>(c.values.size()));
    EXPECT_EQ(tab->MinArrayNumber, c.first_index);
    ASSERT_EQ(tab->Links[0]->Data.size(), c.values.size() + 1);
    for (std::size_t r = 0; r < c.values.size(); ++r)
      EXPECT_EQ(tab->Links[0]->Data[r], c.values[r]) << "row " << r + 1;
  }
  EXPECT_EQ(Tab("g"), nullptr);
  // Main has no arrays of its own.
  EXPECT_EQ(Tab("Main"), nullptr);
}

// $ARRAYS OFF takes away the tabs of the block or routine it stands in
// and leaves the others.
TEST_F(ArraysTableTest, ArraysOffDeletesTheTabsOfItsPlace) {
  const std::string module =
      "MODULE m(a : b)\n$ARRAYS ON\n Z[1]=a\n Z[2]=2*a\n"
      " b=Z[1]+Z[2]\nEND\n";
  const std::string sub =
      "SUBPROGRAM s(a : b)\n$ARRAYS ON\n V[1]=a\n V[2]=a\n"
      " b=V[1]+V[2]\nEND\n";
  const std::string fn =
      "FUNCTION f(a)\n$ARRAYS ON\n Q[1]=a\n Q[2]=a\n f=Q[1]+Q[2]\nEND\n";
  const std::string main =
      "$ARRAYS ON\nX[1]=1\nX[2]=2\nCALL m(1 : y1)\nCALL m(3 : y2)\n"
      "CALL s(2 : y3)\ny4=f(5)\n";
  const std::vector<std::string> all = {"Main", "m\\1", "m\\2", "s", "f"};
  struct Case {
    const char* place;
    std::string text;
    std::vector<std::string> left;
  };
  // The text is taken by value, so the shared pieces stay unchanged. The 10 is the length of
  // "$ARRAYS ON", and only the first occurrence is replaced, which suffices because each piece has
  // one. In a piece without it, replace would throw on the npos from find.
  const auto off = [](std::string text) {
    text.replace(text.find("$ARRAYS ON"), 10, "$ARRAYS OFF");
    return text;
  };
  const Case cases[] = {
      {"main", module + sub + fn + off(main), {"m\\1", "m\\2", "s", "f"}},
      {"module", off(module) + sub + fn + main, {"Main", "s", "f"}},
      {"subprogram", module + off(sub) + fn + main,
       {"Main", "m\\1", "m\\2", "f"}},
      {"function", module + sub + off(fn) + main,
       {"Main", "m\\1", "m\\2", "s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    // The preference is set again for each case, so that an $ARRAYS OFF from the case before
    // cannot influence the next one.
    G().FormatInfo.UseArrayWindow = true;
    // The full text is solved first and its five tabs checked, so a tab missing afterwards was
    // really deleted and not merely never built.
    Solve(module + sub + fn + main);
    for (const std::string& name : all) EXPECT_NE(Tab(name), nullptr) << name;
    Solve(c.text);
    for (const std::string& name : all) {
      // Checked both ways: listed tabs must survive and the remaining ones must be gone.
      const bool kept =
          std::find(c.left.begin(), c.left.end(), name) != c.left.end();
      EXPECT_EQ(Tab(name) != nullptr, kept) << name;
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
