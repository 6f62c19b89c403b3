// BookkeepingTest.cpp - guesses from values and defaults, bounds from
// defaults, reference numbers, value tests, automatically set units and
// the table-run range.
#include "core/document/Bookkeeping.h"

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the functions that keep guesses, bounds, reference lists and units of variables in step
// across blocks. A test builds its variables with Add() and further blocks with Module(), gives
// some fields telling values, calls the function and reads the records back. Variables are
// numbered from 1 within their block, and the records, the current block and the switches are
// shared through G(). The order of Add() calls therefore fixes the numbers that the expectations
// use.
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

class BookkeepingTest : public CoreTest {
 protected:
  BlockRec& main() { return *G().MainBlock; }
  // Numbers start at 1 and the vector at 0. The number must lie between 1 and NVars; it is not
  // checked.
  static VariableRec& Var(BlockRec& block, std::int32_t n) {
    return *block.Variable[n - 1];
  }
  // Adds variable `name` to `block` and returns its number.
  static std::int32_t Add(BlockRec& block, const std::string& name) {
    // AddVariable works on the current block, so that is switched for the call and put back. The
    // new variable comes last, which makes NVars its number.
    BlockRec* keep = G().CurrentBlock;
    G().CurrentBlock = &block;
    AddVariable(name);
    G().CurrentBlock = keep;
    return block.NVars;
  }
  // The block joins the global list behind the main block, so the first module made in a test is
  // block 2 for UpdateGuessesFromValues.
  static BlockRec& Module(const char* name) {
    BlockRec& block = *NewBlockRec();
    block.Name = name;
    return block;
  }
};

TEST_F(BookkeepingTest, GuessesTakeTheValuesThatAreNumbers) {
  struct GuessCase {
    const char* name;
    // Zero means that the variable is not referenced, and its guess stays. A negative number
    // counts as referenced.
    std::int32_t in_use;
    Real value;
    Real guess;        // afterwards
    Real value_after;  // afterwards
  };
  // Every guess starts at 1.25.
  const GuessCase cases[] = {
      {"value taken", 1, 3.5L, 3.5L, 3.5L},
      {"not referenced", 0, 3.5L, 1.25L, 3.5L},
      {"fixed by a solved value", -1, -7.5L, -7.5L, -7.5L},
      {"value not set", 2, kNotSet, 1.25L, kNotSet},
      {"blank input", 3, kInputNotSet, 1.25L, kInputNotSet},
      {"no value puts the guess back", 4, kNoValue, 1.25L, kNoValue},
      {"no number at all", 5, kNaN, 0.999L, 1.0L},
  };
  // Blocks that are not in use are passed over, so without this no guess would change.
  main().inUse = true;
  for (const GuessCase& c : cases) {
    // The running count makes the names differ even where two cases begin with the same letter.
    const std::int32_t n = Add(
        main(), std::string("G") + c.name[0] + std::to_string(main().NVars));
    Var(main(), n).InUse = c.in_use;
    Var(main(), n).Value = c.value;
    Var(main(), n).Guess = 1.25L;
  }
  UpdateGuessesFromValues(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const GuessCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const VariableRec& v = Var(main(), static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(v.Guess, c.guess);
    // Only the last case changes the value: a NaN becomes 1 and the guess 0.999, so that neither
    // can carry the NaN further. The special markers stay as they are.
    EXPECT_EQ(v.Value, c.value_after);
  }
}

TEST_F(BookkeepingTest, OnlyTheNamedBlockInUseIsUpdated) {
  main().inUse = true;
  const std::int32_t m = Add(main(), "M");
  Var(main(), m).InUse = 1;
  Var(main(), m).Value = 2.5L;
  BlockRec& sub = Module("Sub");
  sub.isSubProgram = true;
  sub.inUse = true;
  const std::int32_t s = Add(sub, "S");
  Var(sub, s).InUse = 1;
  Var(sub, s).Value = 6.5L;
  BlockRec& idle = Module("Idle");
  idle.isSubProgram = true;  // not in use
  const std::int32_t i = Add(idle, "I");
  Var(idle, i).InUse = 1;
  Var(idle, i).Value = 8.5L;
  // Each of the three blocks has exactly one variable, so number 1 is right for them.
  for (BlockRec* b : {&main(), &sub, &idle}) Var(*b, 1).Guess = 1.5L;

  // Block 2 is the sub-program; the main block keeps its 1.5 although its variable has a value.
  UpdateGuessesFromValues(2);
  EXPECT_EQ(Var(main(), m).Guess, 1.5L);
  EXPECT_EQ(Var(sub, s).Guess, 6.5L);
  // With -1 the blocks in use are updated together; the idle one still keeps its guess.
  UpdateGuessesFromValues(-1);
  EXPECT_EQ(Var(main(), m).Guess, 2.5L);
  EXPECT_EQ(Var(idle, i).Guess, 1.5L);
  UpdateGuessesFromValues(9);  // no such block: nothing
}

TEST_F(BookkeepingTest, ModuleCalledOnceTakesItsLinkedMainValue) {
  for (const char* name : {"A", "B", "C"}) Add(main(), name);
  Var(main(), 2).Value = 42.5L;
  Var(main(), 3).Value = 17.5L;
  BlockRec& module = Module("Pump");
  module.inUse = true;
  module.CallNo = 1;
  // The module is called from the main block, whose tag is 0.
  module.CalledBy = 0;
  const std::int32_t linked = Add(module, "P");
  const std::int32_t last = Add(module, "Q");
  // Extra holds the number of the linked main variable: P points at B, whose value is 42.5.
  Var(module, linked).Extra = 2;
  Var(module, last).Extra = 3;  // the link must lie below main's NVars
  Var(module, linked).Guess = 1.5L;
  Var(module, last).Guess = 1.5L;
  UpdateGuessesFromValues(2);
  EXPECT_EQ(Var(module, linked).Guess, 42.5L);
  EXPECT_EQ(Var(module, last).Guess, 1.5L);

  module.CallNo = 2;  // called twice: no single value to take
  // Put back to 1.5, so that the result of the first call cannot pass for that of the second.
  Var(module, linked).Guess = 1.5L;
  UpdateGuessesFromValues(2);
  EXPECT_EQ(Var(module, linked).Guess, 1.5L);
}

TEST_F(BookkeepingTest, DefaultsComeByInitialLetter) {
  // Entries go by letter, A at 0 and B at 1, and begin with guess, lower and upper bound.
  G().DefaultVarInfo[0] = {2.5L, -3.0L, 30.0L, {}, ""};  // A
  G().DefaultVarInfo[1] = {7.0L, -5.0L, 50.0L, {}, ""};  // B
  main().inEqnWindow = true;
  const std::int32_t a = Add(main(), "alpha");
  const std::int32_t b = Add(main(), "Beta");
  const std::int32_t at = Add(main(), "@Q");
  BlockRec& library = Module("Lib");
  library.inEqnWindow = true;
  library.isExternal = true;
  Add(library, "Alpha");
  BlockRec& elsewhere = Module("Elsewhere");  // not in the Equations window
  Add(elsewhere, "Alpha");
  for (BlockRec* block : {&main(), &library, &elsewhere}) {
    for (std::int32_t n = 1; n <= block->NVars; ++n) {
      // These values match no default, so a changed field shows, and so does one wrongly touched.
      VariableRec& v = Var(*block, n);
      v.Guess = 9.0L;
      v.Lower = -9.0L;
      v.Upper = 99.0L;
      v.LowerVarNo = 4;
      v.UpperVarNo = 5;
    }
  }

  // A positive number resets that one variable; 0, used below, resets the main block as a whole.
  ResetGuessesToDefaults(b);
  EXPECT_EQ(Var(main(), a).Guess, 9.0L);
  EXPECT_EQ(Var(main(), b).Guess, 7.0L);

  ResetGuessesToDefaults(0);
  EXPECT_EQ(Var(main(), a).Guess, 2.5L);
  // "@Q" does not begin with a letter and gets the guess 1, not the 2.5 of A.
  EXPECT_EQ(Var(main(), at).Guess, 1.0L);
  // Library blocks and blocks outside the Equations window are left alone.
  EXPECT_EQ(Var(library, 1).Guess, 9.0L);
  EXPECT_EQ(Var(elsewhere, 1).Guess, 9.0L);

  ResetBoundsToDefaults(0);
  const VariableRec& beta = Var(main(), b);
  EXPECT_EQ(beta.Lower, -5.0L);
  EXPECT_EQ(beta.Upper, 50.0L);
  // A default bound is a plain number, so a link to a variable that supplied the bound must go, or
  // it would still point at variable 4.
  EXPECT_EQ(beta.LowerVarNo, 0);
  EXPECT_EQ(beta.UpperVarNo, 0);
  EXPECT_EQ(Var(main(), at).Lower, -3.0L);  // letter A's, as on creation
  EXPECT_EQ(Var(library, 1).Lower, -9.0L);
  EXPECT_EQ(Var(elsewhere, 1).UpperVarNo, 5);
}

TEST_F(BookkeepingTest, ReferenceNumbersFollowTheOrderOfUse) {
  for (const char* name : {"A", "B", "C", "D"}) Add(main(), name);
  // The second argument is the name as it was written. It replaces the stored name on first use,
  // while an empty one leaves it.
  MarkVarInUse(3, "c_shown");
  MarkVarInUse(1, "");
  MarkVarInUse(4, "D");
  MarkVarInUse(3, "again");  // has a number already
  MarkVarInUse(0, "X");      // no such variable
  MarkVarInUse(5, "X");
  EXPECT_EQ(main().NVarRefNo, 3);
  EXPECT_EQ(main().NAlphaVar, 3);
  // Entry 0 is skipped because the lists start at 1. The variables were first used in the order 3,
  // 1, 4.
  EXPECT_EQ(std::vector<std::int32_t>(main().VarRefNo.begin() + 1,
                                      main().VarRefNo.begin() + 4),
            (std::vector<std::int32_t>{3, 1, 4}));
  // AlphaVar is filled in the order of use as well: sorted by name, A would come before c_shown.
  EXPECT_EQ(std::vector<std::int32_t>(main().AlphaVar.begin() + 1,
                                      main().AlphaVar.begin() + 4),
            (std::vector<std::int32_t>{3, 1, 4}));
  // InUse is the position in VarRefNo, so the two must change together.
  EXPECT_EQ(Var(main(), 3).InUse, 1);
  EXPECT_EQ(Var(main(), 1).InUse, 2);
  EXPECT_EQ(Var(main(), 4).InUse, 3);
  EXPECT_EQ(Var(main(), 3).Name, "c_shown");
  EXPECT_EQ(Var(main(), 1).Name, "A");

  // Variable 1 stands second. The entry behind it moves up, so variable 4 goes from position 3 to
  // 2 and its InUse must follow.
  RemoveVarRefNo(1);
  EXPECT_EQ(main().NVarRefNo, 2);
  EXPECT_EQ(main().VarRefNo[1], 3);
  EXPECT_EQ(main().VarRefNo[2], 4);
  EXPECT_EQ(Var(main(), 4).InUse, 2);
  EXPECT_EQ(Var(main(), 1).InUse, 2);  // left to the caller
  // Variable 2 was never marked, so the list must stay as it is.
  RemoveVarRefNo(2);                   // not in the list
  EXPECT_EQ(main().NVarRefNo, 2);
  RemoveVarRefNo(4);  // the last entry
  EXPECT_EQ(main().NVarRefNo, 1);
  EXPECT_EQ(main().VarRefNo[1], 3);
  EXPECT_EQ(Var(main(), 3).InUse, 1);
}

TEST_F(BookkeepingTest, SingleStatementModeOnlyRenames) {
  Add(main(), "A");
  G().SingleStatementMode = true;
  MarkVarInUse(1, "");
  // Here the empty name is stored, whereas outside this mode it would leave "A" in place.
  EXPECT_EQ(Var(main(), 1).Name, "");
  EXPECT_EQ(Var(main(), 1).InUse, 0);
  EXPECT_EQ(main().NVarRefNo, 0);
  EXPECT_EQ(main().NAlphaVar, 0);
}

TEST_F(BookkeepingTest, RemovingATracedVariableRecordsItsLastValue) {
  const std::int32_t t = Add(main(), "T");
  MarkVarInUse(t, "");
  // The value must be set before the removal, since that is when it is recorded.
  Var(main(), t).Value = 42.5L;
  main().Block = 3;
  G().TraceCount = 1;
  G().TraceLength = 3;
  // Traces are numbered from 1, so entry 0 only fills the place. The history likewise has four
  // entries for a length of 3, and the value goes to index 1.
  G().TracedVarNos = {0, t};
  G().TraceHistories = {{}, {1.0L, 0.0L, 0.0L, 0.0L}};
  RemoveVarRefNo(t);
  EXPECT_EQ(G().TraceHistories[1][1], 42.5L);
  EXPECT_EQ(main().NVarRefNo, 0);
}

TEST_F(BookkeepingTest, MainVarHasValueTurnsNoValueIntoTheBlankMarker) {
  const std::int32_t n = Add(main(), "X");
  Var(main(), n).Value = kNoValue;
  // The first call returns false and changes the value to the blank marker without asking for a
  // second pass. The next call meets that marker and sets NeedSecondPass, so calling twice is not
  // the same as calling once.
  EXPECT_FALSE(MainVarHasValue(n));
  EXPECT_EQ(Var(main(), n).Value, kInputNotSet);
  EXPECT_FALSE(G().NeedSecondPass);
  EXPECT_FALSE(MainVarHasValue(n));
  EXPECT_TRUE(G().NeedSecondPass);
  Var(main(), n).Value = -2.5L;
  EXPECT_TRUE(MainVarHasValue(n));
  // Numbers outside 1 to NVars are answered with false.
  EXPECT_FALSE(MainVarHasValue(0));
  EXPECT_FALSE(MainVarHasValue(n + 1));
}

TEST_F(BookkeepingTest, MainVarHasValueOrHoldAcceptsAKeptValue) {
  struct HoldCase {
    const char* name;
    Real value;
    Real hold;
    bool has;
  };
  // The value counts first, then the kept value. The result is false only where neither is a
  // number.
  const HoldCase cases[] = {
      {"value", 5.5L, kInputNotSet, true},
      {"no value, kept value", kNoValue, 3.5L, true},
      {"blank, kept value", kInputNotSet, 2.5L, true},
      {"blank, kept blank", kInputNotSet, kInputNotSet, false},
      {"blank, kept nothing", kInputNotSet, kNoValue, false},
  };
  const std::int32_t n = Add(main(), "X");
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Var(main(), n).Value = c.value;
    Var(main(), n).HoldValue = c.hold;
    EXPECT_EQ(MainVarHasValueOrHold(n), c.has);
    // A missing value does not survive the call, whichever way the answer goes.
    EXPECT_NE(Var(main(), n).Value, kNoValue);
  }
  // Unlike MainVarHasValue, this function asks for no second pass, even for the blank marker.
  EXPECT_FALSE(G().NeedSecondPass);
  // The block has one variable, so number 2 does not exist.
  EXPECT_FALSE(MainVarHasValueOrHold(2));
}

TEST_F(BookkeepingTest, ClearAutoSetUnitsKeepsUserAndLibraryUnits) {
  const std::int32_t auto_var = Add(main(), "A");
  const std::int32_t user_var = Add(main(), "B");
  Var(main(), auto_var).Units = "kg";
  Var(main(), auto_var).AutoSetUnits = true;
  Var(main(), user_var).Units = "m";
  BlockRec& library = Module("Lib");
  library.isExternal = true;
  Add(library, "L");
  Var(library, 1).Units = "s";
  Var(library, 1).AutoSetUnits = true;

  // The records belong to the test; the routine table only points at them.
  std::deque<ParRec> pars(2);
  pars[0].Units = "kPa";
  pars[0].AutoSetUnits = true;
  pars[1].Units = "K";
  pars[1].AutoSetUnits = true;
  G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
  G().FuncProcTable[1]->FirstParHndl = &pars[0];
  G().FuncProcTable[2] = std::make_unique<FuncProcRec>();
  G().FuncProcTable[2]->FirstParHndl = &pars[1];
  G().FuncProcTable[2]->FromLibrary = true;
  // Routines are numbered from 1, and this count takes in both of them.
  G().NFuncProcs = 2;

  // Units are cleared where they were set automatically and do not come from a library. B fails
  // the first condition, L and the second parameter the other.
  ClearAutoSetUnits();
  EXPECT_EQ(Var(main(), auto_var).Units, "");
  EXPECT_FALSE(Var(main(), auto_var).AutoSetUnits);
  EXPECT_EQ(Var(main(), user_var).Units, "m");
  EXPECT_EQ(Var(library, 1).Units, "s");
  EXPECT_EQ(pars[0].Units, "");
  EXPECT_FALSE(pars[0].AutoSetUnits);
  EXPECT_EQ(pars[1].Units, "K");
  // The routine records in G() outlive this function, but pars does not, so the pointers are taken
  // out before it ends.
  G().FuncProcTable[1]->FirstParHndl = nullptr;
  G().FuncProcTable[2]->FirstParHndl = nullptr;
}

TEST_F(BookkeepingTest, ArrayElementsTakeTheUnitsOfElementOne) {
  struct Element {
    const char* name;
    const char* units;
    bool auto_set;
    const char* units_after;
  };
  // Old units of T[1] were "K"; element 1 now has "C".
  const Element elements[] = {
      {"T[1]", "K", false, "C"}, {"T[2]", "", false, "C"},
      {"T[3]", "F", false, "F"},  // the user's own units stay
      {"T[4]", "K", false, "C"},  // the old units follow
      {"T[5]", "R", true, "C"},   // set automatically before
      {"TT[1]", "", false, ""},   // another array
      {"X", "", false, ""},
  };
  // The variables are added in the order of the table, so the element at index i has the number i
  // + 1.
  for (const Element& e : elements) {
    const std::int32_t n = Add(main(), e.name);
    Var(main(), n).Units = e.units;
    Var(main(), n).AutoSetUnits = e.auto_set;
    MarkVarInUse(n, "");
  }
  G().FormatInfo.DoAutoSetUnits = false;
  // "C" is the new unit and "K" the one element 1 had before. The lower-case "t" still has to find
  // the array T.
  SetArrayElementUnits("t[1]", main(), "C", true, "K");
  EXPECT_EQ(Var(main(), 2).Units, "");  // switched off: nothing
  G().FormatInfo.DoAutoSetUnits = true;
  SetArrayElementUnits("t[2]", main(), "C", true, "K");
  EXPECT_EQ(Var(main(), 2).Units, "");  // only element 1 spreads
  // An element takes the new units if it has none, if it still has the old "K", or if its units
  // were set automatically, as the "R" of T[5] was. T[3] meets none of these and keeps "F".
  SetArrayElementUnits("t[1]", main(), "C", true, "K");
  for (std::size_t i = 0; i < std::size(elements); ++i) {
    SCOPED_TRACE(elements[i].name);
    const VariableRec& v = Var(main(), static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(v.Units, elements[i].units_after);
    if (std::string(elements[i].units_after) == "C") {
      // The flag marks the units as not the user's own, so a later change of element 1 may replace
      // them again.
      EXPECT_TRUE(v.AutoSetUnits);
    }
  }
}

TEST_F(BookkeepingTest, TableRunRangeByDirection) {
  struct RangeCase {
    const char* name;
    bool table;
    bool backwards;
    std::int32_t run;
    bool inside;
  };
  // Runs 3 to 7.
  const RangeCase cases[] = {
      {"forwards, before the last", true, false, 6, true},
      {"forwards, the last", true, false, 7, false},
      {"forwards, before the first", true, false, 1, true},
      {"backwards, the first", true, true, 3, true},
      {"backwards, before the first", true, true, 2, false},
      {"backwards, beyond the last", true, true, 9, true},
      {"no table", false, false, 6, false},
  };
  // Only the end towards which the runs move is tested. Forwards the run must lie below 7: 6 and
  // even 1 are inside, 7 is not. Backwards it must be at least 3, so 3 and even 9 are inside and 2
  // is not.
  G().TableRunFirst = 3;
  G().TableRunLast = 7;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list keeps the table of the case before, so it is emptied first; without a table the
    // answer is false for a run that would otherwise fit.
    G().TableLists[kParametricKind].clear();
    if (c.table)
      G().TableLists[kParametricKind].push_back(
          std::make_unique<MultipleTableRec>());
    G().TableRunBackwards = c.backwards;
    EXPECT_EQ(InTableVarRange(c.run), c.inside);
  }
}

}  // namespace
}  // namespace kyv
