// SolutionEditingTest.cpp - selection and Key Variables arrangement of the
// Solution window on hand-made records, without a widget.
#include "solution/SolutionEditing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "units/check/UnitCheck.h"

namespace kyv {
namespace KYV_TEST_UID {

// Works on variables, equations and routines placed straight into the global document, then calls
// the editing functions and reads the records back. Two conventions run through the tests: the
// sign of Show marks selection, with 0 meaning hidden, and KeyVarNo gives the place among the key
// variables, with 0 meaning none. KeyVarList is built from those numbers, so a test that changes
// them by hand rebuilds the list before relying on it. A SolutionSelection carries the cursor from
// one call to the next.
class SolutionEditingTest : public CoreTest {
 protected:
  // Takes the block's variable count as the new number, which holds as long as the name is new and
  // is appended last. Marking it in use matters because RebuildKeyVarList drops an ordinary
  // variable that is not.
  std::int32_t Var(const std::string& name) {
    AddVariable(name);
    const std::int32_t n = G().CurrentBlock->NVars;
    MarkVarInUse(n, {});
    return n;
  }

  // Variable numbers count from 1 while the vector counts from 0, so n must be at least 1. The
  // reference is to the record itself, and writing through it changes the document.
  static VariableRec& At(std::int32_t n) {
    return *G().MainBlock->Variable[static_cast<std::size_t>(n - 1)];
  }

  // Key variables A, B, C, D in that order, each on a 20-pixel line.
  std::vector<std::int32_t> FourKeyVars() {
    std::vector<std::int32_t> vars;
    for (const char* name : {"A", "B", "C", "D"}) {
      const std::int32_t n = Var(name);
      // Read before the push_back, so the first variable gets position 1.
      const auto pos = static_cast<std::int32_t>(vars.size()) + 1;
      At(n).KeyVarNo = pos;
      // The order is left, top, right, bottom: A covers y 20 to 40, B 40 to 60, C 60 to 80 and D
      // 80 to 100. The drag and hit tests pick their points from these bands.
      At(n).SolnRect = {10, 20 * pos, 200, 20 * pos + 20};
      vars.push_back(n);
    }
    RebuildKeyVarList();
    return vars;
  }

  static std::vector<std::int32_t> KeyNumbers(
      const std::vector<std::int32_t>& vars) {
    std::vector<std::int32_t> out;
    for (const std::int32_t n : vars) out.push_back(At(n).KeyVarNo);
    return out;
  }
};

TEST_F(SolutionEditingTest, RebuildKeepsKeyOrderAndLeavesUnusedOut) {
  const std::int32_t b = Var("B");
  const std::int32_t a = Var("A");
  const std::int32_t gone = Var("Gone");
  const std::int32_t sep = Var("@KeyVar_0");
  // The key numbers have gaps and run against creation order: A 2, separator 5, B 7. The rebuild
  // sorts by them and renumbers 1, 2, 3, closing the gap left by the dropped variable's 3.
  At(b).KeyVarNo = 7;
  At(a).KeyVarNo = 2;
  At(gone).KeyVarNo = 3;
  At(gone).InUse = 0;  // no longer in the equations
  At(sep).KeyVarNo = 5;
  At(sep).InUse = 0;
  // This flag keeps the separator in the list although it is not in use, unlike the variable
  // above.
  At(sep).isKeyVarComment = true;
  RebuildKeyVarList();
  EXPECT_EQ(G().KeyVarList, (std::vector<std::int32_t>{a, sep, b}));
  EXPECT_EQ(G().KeyVarCount, 3);
  EXPECT_EQ(KeyNumbers({a, sep, b}), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(SolutionEditingTest, DragMovesAndRenumbers) {
  struct Case {
    const char* name;
    int dragged;  // index into the four
    std::int32_t y;
    std::vector<int> order;  // indices after the drop
  };
  // A drop at 21 is just inside A's line, so C goes before A. A drop at 75 is in the lower half of
  // C's line (60 to 80), so A goes after C. At 200 the point is below D and the item goes last,
  // while 50 is in B's own line and changes nothing.
  const Case cases[] = {
      {"third above the first", 2, 21, {2, 0, 1, 3}},
      {"first below the third", 0, 75, {1, 2, 0, 3}},
      {"first past the last", 0, 200, {1, 2, 3, 0}},
      {"let go on itself", 1, 50, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts over from the fixture's setup, because the expected list has exactly four
    // entries and those of the case before must be gone.
    SetUp();
    const std::vector<std::int32_t> vars = FourKeyVars();
    At(vars[static_cast<std::size_t>(c.dragged)]).Show = -1;
    DropKeyVar(vars[static_cast<std::size_t>(c.dragged)], c.y);
    std::vector<std::int32_t> expected;
    for (const int i : c.order)
      expected.push_back(vars[static_cast<std::size_t>(i)]);
    EXPECT_EQ(G().KeyVarList, expected);
    for (std::size_t p = 0; p < expected.size(); ++p)
      EXPECT_EQ(At(expected[p]).KeyVarNo, static_cast<std::int32_t>(p + 1));
    // The drop also ends the selection, turning -1 back into 1.
    EXPECT_EQ(At(vars[static_cast<std::size_t>(c.dragged)]).Show, 1);
  }
}

TEST_F(SolutionEditingTest, DeleteRemovesOnlyTheLaterSelected) {
  const std::vector<std::int32_t> vars = FourKeyVars();
  const std::int32_t note = Var("@KeyVar_0");
  At(note).isKeyVarComment = true;
  At(note).KeyVarNo = 5;
  // Comments are indexed by variable number, so the vector needs one entry more than the highest
  // number used.
  G().KeyVarComments.resize(static_cast<std::size_t>(note) + 1);
  G().KeyVarComments[static_cast<std::size_t>(note)] = "a note";
  RebuildKeyVarList();
  // Two items are selected, B at place 2 and the note at place 5. One call removes the note and
  // leaves B both listed and selected.
  At(vars[1]).Show = -1;
  At(note).Show = -1;
  EXPECT_TRUE(DeleteSelectedKeyVar());
  EXPECT_EQ(At(note).KeyVarNo, 0);
  EXPECT_FALSE(At(note).isKeyVarComment);
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(note)], "");
  EXPECT_EQ(At(vars[1]).KeyVarNo, 2);
  EXPECT_EQ(At(vars[1]).Show, -1);
  // Deleting resets the record's number, flag and text; the list is compared after this rebuild.
  RebuildKeyVarList();
  EXPECT_EQ(G().KeyVarList, vars);
  // With B let go nothing is selected any more, and the call reports that by returning false.
  At(vars[1]).Show = 1;
  EXPECT_FALSE(DeleteSelectedKeyVar());
}

TEST_F(SolutionEditingTest, SeparatorAndTextItems) {
  const std::vector<std::int32_t> vars = FourKeyVars();
  // Position 2 puts the separator between A and B, so B, C and D move from 2, 3, 4 to 3, 4, 5. The
  // list and the numbers are already up to date without a rebuild.
  const std::int32_t sep = AddKeyVarItem(/*separator=*/true, 2);
  ASSERT_GT(sep, 0);
  EXPECT_EQ(At(sep).Name, "@KeyVar_0");
  // A separator is told from a text item by this fixed comment.
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(sep)], "@**@");
  EXPECT_EQ(G().KeyVarList, (std::vector<std::int32_t>{vars[0], sep, vars[1],
                                                       vars[2], vars[3]}));
  EXPECT_EQ(At(vars[3]).KeyVarNo, 5);

  // A text item appended at the end (position beyond the list), and one
  // whose dialog is cancelled, which leaves no entry.
  const std::int32_t text = AddKeyVarItem(false, 32766);
  EXPECT_EQ(At(text).Name, "@KeyVar_1");
  EXPECT_EQ(At(text).KeyVarNo, 6);
  RebuildKeyVarList();  // what the dialog's activation does
  PlaceNewKeyVar(text, 32766, true);
  EXPECT_EQ(G().KeyVarList.back(), text);
  EXPECT_TRUE(At(text).isKeyVarComment);

  const std::int32_t cancelled = AddKeyVarItem(false, 1);
  RebuildKeyVarList();
  // Cancelling clears the number and the flag, so the next rebuild leaves six entries: four
  // variables, the separator and the first text item.
  CancelKeyVarText(cancelled);
  RebuildKeyVarList();
  EXPECT_EQ(G().KeyVarList.size(), 6U);
  EXPECT_EQ(At(cancelled).KeyVarNo, 0);
  EXPECT_FALSE(At(cancelled).isKeyVarComment);
}

TEST_F(SolutionEditingTest, NothingAddedWhenEveryItemNameIsTaken) {
  // Takes all 501 names from 0 to 500. The call then gives up with 0 instead of going on to 501,
  // and adds no variable.
  for (int n = 0; n <= 500; ++n) Var("@KeyVar_" + std::to_string(n));
  const std::int32_t vars = G().MainBlock->NVars;
  EXPECT_EQ(AddKeyVarItem(true, 1), 0);
  EXPECT_EQ(G().MainBlock->NVars, vars);
  EXPECT_TRUE(G().KeyVarList.empty());
}

TEST_F(SolutionEditingTest, HitTogglesTheItemUnderThePoint) {
  const std::int32_t a = Var("A");
  const std::int32_t hidden = Var("B");
  const std::int32_t mod = Var("@Pump_1_P");
  At(a).SolnRect = {210, 40, 300, 56};
  // Same rectangle as A and earlier in the alphabetical list, so A can be hit only if items with
  // Show 0 are passed over.
  At(hidden).SolnRect = {210, 40, 300, 56};
  At(hidden).Show = 0;
  At(mod).SolnRect = {0, 0, 100, 16};
  BlockRec& main = *G().MainBlock;
  // Entry 0 is a filler: positions count from 1, which is why A at index 3 is later reported as
  // position 3.
  main.AlphaVar.assign({0, hidden, mod, a});
  main.NAlphaVar = 3;
  SolutionSelection sel;
  EXPECT_EQ(HitVariable(sel, main, 250, 45, false, false), a);
  EXPECT_EQ(At(a).Show, -1);
  EXPECT_EQ(sel.LastSelVarNo, a);
  EXPECT_EQ(sel.SelectedVarPos, 3);
  // A second hit on the same point flips the sign back and clears LastSelVarNo.
  EXPECT_EQ(HitVariable(sel, main, 250, 45, false, false), a);  // toggled off
  EXPECT_EQ(At(a).Show, 1);
  EXPECT_EQ(sel.LastSelVarNo, 0);
  // The right edge is outside the rectangle: x 300 misses one that ends at 300.
  EXPECT_EQ(HitVariable(sel, main, 300, 45, false, false), 0);  // right edge
  // The point lies inside the module variable's rectangle, but with the last argument true "@"
  // names are not hit. The same point with false finds it.
  EXPECT_EQ(HitVariable(sel, main, 5, 5, false, true), 0);      // Main tab
  EXPECT_EQ(HitVariable(sel, main, 5, 5, false, false), mod);

  At(a).Show = -1;
  UnselectSolution(sel, /*key_tab=*/false);
  EXPECT_EQ(At(a).Show, 1);
  EXPECT_EQ(At(mod).Show, 1);
  // Unselecting makes negative codes positive and must not turn a hidden 0 into 1.
  EXPECT_EQ(At(hidden).Show, 0);
}

TEST_F(SolutionEditingTest, KeyVariableHit) {
  const std::vector<std::int32_t> vars = FourKeyVars();
  SolutionSelection sel;
  // y 65 falls in C's line, 60 to 80. The later point with x 5 misses because the lines start at x
  // 10.
  EXPECT_EQ(HitKeyVar(sel, 50, 65), vars[2]);
  EXPECT_EQ(sel.SelectedKeyVar, 3);
  EXPECT_EQ(At(vars[2]).Show, -1);
  EXPECT_EQ(HitKeyVar(sel, 5, 65), 0);
  UnselectSolution(sel, /*key_tab=*/true);
  EXPECT_EQ(At(vars[2]).Show, 1);
}

TEST_F(SolutionEditingTest, TabWalksTheItemsOfTheTab) {
  BlockRec& main = *G().MainBlock;
  const std::int32_t a = Var("a");
  const std::int32_t undrawn = Var("b");
  const std::int32_t c = Var("c");
  const std::int32_t m1 = Var("@1\\1.p");
  const std::int32_t m2 = Var("@2\\1.q");
  // The variable "b" is left without a rectangle, which marks it as not drawn.
  for (const std::int32_t n : {a, c, m1, m2})
    At(n).SolnRect = {0, 16 * n, 50, 16 * n + 16};
  main.AlphaVar.assign({0, m1, m2, a, undrawn, c});
  main.NAlphaVar = 5;

  struct Case {
    const char* name;
    SolutionTabKind kind;
    std::int32_t block_no;
    std::vector<std::int32_t> walk;  // variables of successive Tab keys
  };
  // The main tab skips "@" names and the undrawn item, then wraps from c to a. Module 2 has one
  // item, so Tab returns to it. With the tab strip hidden all names take part in list order, even
  // the undrawn one.
  const Case cases[] = {
      {"main program", SolutionTabKind::Block, 0, {a, c, a}},
      {"merged module 2", SolutionTabKind::MergedModule, 2, {m2, m2}},
      {"tab strip hidden", SolutionTabKind::Hidden, 0, {m1, m2, a, undrawn}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    SolutionSelection sel;
    for (const std::int32_t expected : t.walk) {
      // Clears the highlight as a new key press would, while the position in sel has to survive;
      // otherwise each Tab would start again at the first item.
      UnselectSolution(sel, false);
      EXPECT_EQ(SelectNextItem(sel, t.kind, &main, t.block_no), expected);
      EXPECT_EQ(sel.LastSelVarNo, expected);
      EXPECT_LT(At(expected).Show, 0);
    }
  }

  SolutionSelection space;  // Space toggles the cursor item in place
  // Index 5 of AlphaVar is c. Toggling changes its sign and leaves the cursor where it is.
  space.SelectedVarPos = 5;
  EXPECT_EQ(ToggleCursorItem(space, SolutionTabKind::Block, &main), c);
  EXPECT_EQ(At(c).Show, -1);
  EXPECT_EQ(ToggleCursorItem(space, SolutionTabKind::Block, &main), c);
  EXPECT_EQ(At(c).Show, 1);
  EXPECT_EQ(space.SelectedVarPos, 5);
  EXPECT_EQ(ToggleCursorItem(space, SolutionTabKind::KeyVariables, &main), 0);

  SolutionSelection sel;  // no key variables, nothing drawn
  EXPECT_EQ(SelectNextItem(sel, SolutionTabKind::KeyVariables, &main, 0), 0);
  // With a and c no longer drawn, the main tab has no candidate left, and the search must end with
  // 0 rather than circle.
  for (const std::int32_t n : {a, c}) At(n).SolnRect = {};
  EXPECT_EQ(SelectNextItem(sel, SolutionTabKind::Block, &main, 0), 0);
}

TEST_F(SolutionEditingTest, UndoTwiceGivesTheChangesBack) {
  const std::int32_t a = Var("A");
  VariableRec& v = At(a);
  v.DisplayF = DecForm{DecStyle::FixedDecimal, 2};
  v.Units = "kPa";
  G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
  G().NFuncProcs = 1;
  ParRec* head = NewParRecHandle();
  ParRec* second = NewParRecHandle();
  ASSERT_TRUE(head && second);
  head->next = second;
  G().FuncProcTable[1]->FirstParHndl = head;
  second->Units = "m";

  // What the format dialog kept before it changed A and the routine's
  // second local; the bad entries name no routine or a position too far.
  std::vector<FormatUndoRec> backup(4);
  backup[0].Block = G().MainBlock;
  backup[0].Number = a;
  backup[0].Show = 1;
  backup[0].DisplayF = DecForm{DecStyle::FixedDecimal, 2};
  // Block entries number their variable from 1, but a routine entry counts its locals from 0, so
  // Number 1 below means the second local.
  backup[0].Units = "kPa";
  backup[1].FuncNo = 1;
  backup[1].Number = 1;
  backup[1].Units = "m";
  // The table holds one routine and that routine two locals, so FuncNo 9 and Number 5 both point
  // nowhere and must be passed over.
  backup[2].FuncNo = 9;
  backup[3].FuncNo = 1;
  backup[3].Number = 5;
  v.DisplayF = DecForm{DecStyle::FloatDecimal, 4};
  v.Units = "bar";
  v.Show = 2;
  second->Units = "ft";

  // Undo swaps the saved values with the current ones. After this call backup holds "bar" and
  // "ft", which is why the same call repeated brings the changes back.
  DoFormatUndo(backup);
  EXPECT_EQ(v.Units, "kPa");
  EXPECT_EQ(v.DisplayF, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_EQ(v.Show, 1);
  EXPECT_EQ(second->Units, "m");
  DoFormatUndo(backup);
  EXPECT_EQ(v.Units, "bar");
  EXPECT_EQ(v.DisplayF, (DecForm{DecStyle::FloatDecimal, 4}));
  EXPECT_EQ(v.Show, 2);
  EXPECT_EQ(second->Units, "ft");
  EXPECT_EQ(head->Units, "");
}

TEST_F(SolutionEditingTest, ClearUnitsCheckMarksEquationsUntested) {
  EquationRec* block_eqn = NewEquationRec();
  EquationRec* routine_eqn = NewEquationRec();
  ASSERT_TRUE(block_eqn && routine_eqn);
  block_eqn->UnitsOK = 1;
  routine_eqn->UnitsOK = 1;
  G().MainBlock->FirstEqnHndl = block_eqn;
  G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
  G().FuncProcTable[1]->FirstEqnHndl = routine_eqn;
  G().NFuncProcs = 1;
  // With automatic checking off, only the block's equations are reset; the routine's keep their 1
  // until the option is on.
  G().FormatInfo.AutoCheckUnits = false;
  ClearUnitsCheck();
  EXPECT_EQ(block_eqn->UnitsOK, kUnitsNotTested);
  EXPECT_EQ(routine_eqn->UnitsOK, 1);
  G().FormatInfo.AutoCheckUnits = true;
  ClearUnitsCheck();
  EXPECT_EQ(routine_eqn->UnitsOK, kUnitsNotTested);
}

}  // namespace
}  // namespace kyv
