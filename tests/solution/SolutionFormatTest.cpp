// SolutionFormatTest.cpp - the format dialog's opening and OK on solved
// documents, one group of cases per mode: block variables, key-variable
// text items, the key-variable picker and routine locals; the undo list
// it leaves.
#include "solution/SolutionFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionEditing.h"
#include "units/check/UnitCheck.h"

namespace kyv {
namespace KYV_TEST_UID {

// Solves small equation sets, opens the format dialog's state on a variable, edits a copy of its
// choices and applies them, all without showing a window. Opening returns the view flags and the
// starting choices. Applying compares the choices with that start, writes to the edited record and
// the selected ones, and leaves the old values in an undo list. The main program has to be the
// current block when names are looked up or a dialog is opened, so the helpers set it each time.
// Routine locals follow the same path but are reached through their own records.
constexpr char kDot = static_cast<char>(183);

// Solve has to come first in a test, because Var, At, Select and Open look up names that solving
// creates. The undo list starts empty for each test, since every test gets its own fixture object.
class SolutionFormatTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The block carries its own unit settings, which are set here to agree with the global ones.
    G().MainBlock->UnitInfo = G().UnitInfo;
  }

  static void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    // A fatal assertion in a helper returns from the helper only; the calling test runs on after a
    // failed solve.
    ASSERT_FALSE(HasError()) << ErrorNumber();
    G().CurrentBlock = G().MainBlock;
  }

  static std::int32_t Var(const std::string& name) {
    // GetVarNo takes just a name, so the block to search is set first. At and Select by name go
    // through here and change the current block as well.
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& At(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }
  static VariableRec& At(const std::string& name) { return At(Var(name)); }
  static void Select(const std::string& name) {
    // Taking the absolute value first makes a repeated call harmless: 1 and -1 both end as -1. A
    // hidden variable stays at 0 and so cannot be selected this way.
    At(name).Show = -std::abs(At(name).Show);
  }

  // The dialog opened on main-program variable `name` from tab `tab`.
  static SolutionFormatState Open(const std::string& name,
                                  const std::string& tab = "Main") {
    G().CurrentBlock = G().MainBlock;
    // The request names the variable and the main block; routine number 0 and the null pointer say
    // that no routine local is meant.
    return OpenSolutionFormat({Var(name), 0, name, nullptr, G().MainBlock}, tab,
                              false);
  }

  SolutionFormatOutcome Apply(SolutionFormatState& s,
                              const SolutionFormatChoices& c) {
    // Passing the fixture's list lets a test hand the saved records to DoFormatUndo afterwards.
    return ApplySolutionFormat(s, c, backup_);
  }

  std::vector<FormatUndoRec> backup_;
};

constexpr const char* kFour = "A = 1.5\nB = 2.5\nC = 3.5\nD = 4.5\n";

TEST_F(SolutionFormatTest, HiddenStoresHiliteZeroAndDisablesTheFormat) {
  Solve(kFour);
  // "-" and "Hidden" both hide; the box shows "Hidden" on reopening.
  for (const std::int32_t item : {4, 5}) {
    SCOPED_TRACE(item);
    SolutionFormatState s = Open("B");
    SolutionFormatChoices c = s.Choices;
    c.Form = {DecStyle::FixedDecimal, 3};
    c.Hilite = HiliteOfItem(item);
    // Complex mode is passed as true here, so hiding alone accounts for the complex box being
    // disabled.
    const SolutionFormatEnabling e = FormatControlsEnabled(c, true);
    EXPECT_FALSE(e.Style || e.Digits || e.Complex);
    ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
    EXPECT_EQ(HiliteOf(At("B").Show), kHiliteHidden);
    EXPECT_EQ(kHiliteItems[HiliteItem(Open("B").Choices.Hilite)], "Hidden");
  }
  SolutionFormatChoices shown;
  shown.Form = {DecStyle::Auto, 3};
  shown.Hilite = HiliteOfItem(2);  // "Bold"
  const SolutionFormatEnabling e = FormatControlsEnabled(shown, false);
  EXPECT_TRUE(e.Style);
  EXPECT_FALSE(e.Digits);  // Auto chooses its own digits
  EXPECT_FALSE(e.Complex);
}

TEST_F(SolutionFormatTest, TimeStyleOffersHoursAndMinutes) {
  EXPECT_EQ(DigitItems(DecStyle::TimeForm),
            (std::vector<std::string>{"Hr:Min", "Hr:Min:Sec"}));
  EXPECT_EQ(DigitItems(DecStyle::FixedDecimal).size(), 10u);
  struct Case {
    std::int32_t digits, clamped, index;
  };
  for (const Case& c :
       {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, 2, 1}, Case{7, 2, 1}}) {
    SCOPED_TRACE(c.digits);
    // DigitIndex changes its argument, so it works on a copy. For times the digits are held to 1
    // or 2: 0 becomes 1 with index 0, and 7 becomes 2 with index 1. DigitsOfItem then leads back
    // from the index to the clamped number.
    std::int32_t d = c.digits;
    EXPECT_EQ(DigitIndex(DecStyle::TimeForm, d), c.index);
    EXPECT_EQ(d, c.clamped);
    EXPECT_EQ(DigitsOfItem(DecStyle::TimeForm, c.index), c.clamped);
  }
}

TEST_F(SolutionFormatTest, UnitsAreStoredWithoutBracketsAndBlanks) {
  struct Case {
    const char* name;
    std::string typed, stored;
  };
  const std::string long_units(40, 'm');
  // Brackets and outer blanks are removed, a blank between two names becomes the dot character,
  // and 40 letters are cut to 30. The cases run on the same variable, so each replaces the units
  // stored by the one before.
  const Case cases[] = {
      {"brackets", "[m/s]", "m/s"},
      {"blank between names", "kg m", std::string("kg") + kDot + "m"},
      {"outer blanks", "  kPa ", "kPa"},
      {"cut to 30", long_units, std::string(30, 'm')},
  };
  Solve(kFour);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolutionFormatState s = Open("A");
    SolutionFormatChoices ch = s.Choices;
    ch.Units = c.typed;
    ASSERT_EQ(Apply(s, ch), SolutionFormatOutcome::Applied);
    EXPECT_EQ(At("A").Units, c.stored);
  }
}

TEST_F(SolutionFormatTest, AlternateUnitsMustConvert) {
  Solve(kFour);
  // The alternate units are tested against these: feet convert to metres, seconds do not.
  At("A").Units = "m";
  SolutionFormatState s = Open("A");
  SolutionFormatChoices c = s.Choices;
  c.AltUnits = "ft";
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  EXPECT_EQ(At("A").AltUnits, "ft");

  At("A").DisplayF = {DecStyle::FixedDecimal, 2};
  // A copy of the whole record, to show that a refusal changes nothing at all, not even the digits
  // chosen along with the bad units.
  const VariableRec before = At("A");
  // Emptied so that the check after the refusal speaks for that one call.
  backup_.clear();
  s = Open("A");
  c = s.Choices;
  c.AltUnits = "s";
  c.Form = {DecStyle::FixedDecimal, 5};
  const int beeps = services().beeps;
  EXPECT_EQ(Apply(s, c), SolutionFormatOutcome::UnitsRefused);
  EXPECT_EQ(services().beeps, beeps + 1);
  // The failed conversion must leave no error or warning behind; the user gets the beep and
  // nothing else.
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_EQ(At("A"), before);
  EXPECT_TRUE(backup_.empty());

  // The alternate units are still "s" here. Without main units there is nothing to convert from,
  // so the choice is accepted and the alternate is dropped.
  c.Units.clear();
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  EXPECT_EQ(At("A").Units, "");
  EXPECT_EQ(At("A").AltUnits, "");
}

TEST_F(SolutionFormatTest, StringVariablesKeepTheirStyle) {
  Solve("A = 1.5\nB = 2.5\nT$ = 'text'\n");
  ASSERT_EQ(At("T$").DisplayF.Style, DecStyle::StrVar);
  // Put in the record by hand, yet the dialog opens with an empty units box because strings have
  // none.
  At("T$").Units = "kg";
  SolutionFormatState s = Open("T$");
  EXPECT_TRUE(s.Choices.Units.empty());
  EXPECT_FALSE(FormatControlsEnabled(s.Choices, false).Style);
  EXPECT_FALSE(FormatControlsEnabled(s.Choices, false).Units);
  ASSERT_EQ(Apply(s, s.Choices), SolutionFormatOutcome::Applied);
  EXPECT_EQ(At("T$").DisplayF.Style, DecStyle::StrVar);

  // The string is now one of the selected variables while A is edited. A takes the new format and
  // the string keeps its own style.
  Select("T$");
  s = Open("A");
  SolutionFormatChoices c = s.Choices;
  c.Form = {DecStyle::FixedDecimal, 4};
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  EXPECT_EQ(At("T$").DisplayF.Style, DecStyle::StrVar);
  EXPECT_EQ(At("A").DisplayF, (DecForm{DecStyle::FixedDecimal, 4}));
}

TEST_F(SolutionFormatTest, SelectedVariablesTakeOnlyWhatChanged) {
  Solve(kFour);
  const DecForm own_form[] = {{DecStyle::FixedDecimal, 1},
                              {DecStyle::EngDecimal, 2},
                              {DecStyle::SigFigs, 6}};
  const char* own_units[] = {"kg", "s", "K"};
  const char* names[] = {"B", "C", "D"};
  for (int i = 0; i < 3; ++i) {
    At(names[i]).DisplayF = own_form[i];
    At(names[i]).Units = own_units[i];
    // Starts as true so the check below shows that applying clears the flag, even where the units
    // themselves stay the same.
    At(names[i]).AutoSetUnits = true;
    Select(names[i]);
  }
  // Digits only: the format goes over, the units stay each one's own.
  SolutionFormatState s = Open("A");
  SolutionFormatChoices c = s.Choices;
  // The other choices stay as the dialog opened, and only the difference goes to the selected
  // variables.
  c.Form = {DecStyle::FixedDecimal, 7};
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(At(names[i]).DisplayF, (DecForm{DecStyle::FixedDecimal, 7}));
    EXPECT_EQ(At(names[i]).Units, own_units[i]);
    EXPECT_FALSE(At(names[i]).AutoSetUnits);
    EXPECT_LT(At(names[i]).Show, 0);  // code unchanged: still selected
  }
  // Units and colour only: the format of each stays.
  for (int i = 0; i < 3; ++i) At(names[i]).DisplayF = own_form[i];
  s = Open("A");
  c = s.Choices;
  c.Units = "m";
  c.FC = 2;
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(At(names[i]).DisplayF, own_form[i]);
    EXPECT_EQ(At(names[i]).Units, "m");
    // The colour is part of the show code, so a new positive code is written and the selection
    // ends, unlike in the digits-only round.
    EXPECT_EQ(At(names[i]).Show, PackFormatCode(2, 0, kHiliteNormal, 0));
  }
  // New units can change the outcome of any units check, so every equation of the main program
  // goes back to untested.
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    EXPECT_EQ(e->UnitsOK, kUnitsNotTested) << e->PEqn;
}

TEST_F(SolutionFormatTest, KeyVariableNumbersFollowTheEditedOne) {
  Solve(kFour);
  At("B").KeyVarNo = 1;
  RebuildKeyVarList();
  // Selected out of alphabetical order on purpose, so the numbers below show that the order of
  // selection does not matter.
  for (const char* n : {"D", "B", "C"}) Select(n);
  SolutionFormatState s = Open("A");
  EXPECT_FALSE(s.View.CommentShown);
  EXPECT_TRUE(s.View.KeyVarBoxShown);
  SolutionFormatChoices c = s.Choices;
  c.KeyVar = true;
  // Line breaks are stored as "|" and the one at the end is dropped. On reopening, "|" becomes a
  // line break again.
  c.Comment = "first line\nsecond\n";
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  // The edited variable first, then the selected ones alphabetically; B
  // keeps its number.
  EXPECT_EQ(At("A").KeyVarNo, 2);
  EXPECT_EQ(At("B").KeyVarNo, 1);
  EXPECT_EQ(At("C").KeyVarNo, 3);
  EXPECT_EQ(At("D").KeyVarNo, 4);
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(Var("A"))],
            "first line|second");
  // Unchecked: the edited one and the selected ones leave the list. The
  // code did not change, so the others are still selected: B is let go.
  ASSERT_LT(At("B").Show, 0);
  At("B").Show = -At("B").Show;
  s = Open("A");
  EXPECT_TRUE(s.View.CommentShown);
  EXPECT_EQ(s.Choices.Comment, "first line\nsecond");
  c = s.Choices;
  c.KeyVar = false;
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  EXPECT_EQ(At("A").KeyVarNo, 0);
  EXPECT_EQ(At("B").KeyVarNo, 1);
  EXPECT_EQ(At("C").KeyVarNo, 0);
  EXPECT_EQ(At("D").KeyVarNo, 0);
}

TEST_F(SolutionFormatTest, KeyVariableKeepsItsStatusOnTheSolutionTab) {
  Solve(kFour);
  At("C").KeyVarNo = 1;
  RebuildKeyVarList();
  // Sized before C's entry is written, since the index is the variable number.
  G().KeyVarComments.assign(8, "");
  G().KeyVarComments[static_cast<std::size_t>(Var("C"))] = "pressure|inlet";
  struct Case {
    const char* tab;
    bool box_shown;
    std::int32_t key_after;
  };
  // Another tab hides the box and so leaves it unchecked.
  for (const Case& t :
       {Case{"Solution", true, 1}, Case{"Key Variables", true, 1},
        Case{"Main", true, 1}, Case{"S", false, 0}}) {
    SCOPED_TRACE(t.tab);
    // Set again for each case, because applying with the box unchecked takes the number away.
    At("C").KeyVarNo = 1;
    SolutionFormatState s = Open("C", t.tab);
    EXPECT_EQ(s.View.KeyVarBoxShown, t.box_shown);
    EXPECT_EQ(s.View.CommentShown, t.box_shown);
    ASSERT_EQ(Apply(s, s.Choices), SolutionFormatOutcome::Applied);
    EXPECT_EQ(At("C").KeyVarNo, t.key_after);
  }
  // The last case removed C from the key variables, yet its comment text is still there.
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(Var("C"))],
            "pressure|inlet");
}

TEST_F(SolutionFormatTest, TextItemWithoutTextLeavesTheKeyVariables) {
  Solve(kFour);
  struct Case {
    const char* name;
    std::string text;
    bool stays;
  };
  for (const Case& t :
       {Case{"text", "Inlet\tstate\n", true}, Case{"cleared", "", false}}) {
    SCOPED_TRACE(t.name);
    // Each pass adds its own item at the first place, so the cleared case does not depend on the
    // one before.
    const std::int32_t n = AddKeyVarItem(false, 1);
    ASSERT_GT(n, 0);
    G().KeyVarComments.resize(static_cast<std::size_t>(n) + 1);
    G().KeyVarComments[static_cast<std::size_t>(n)] = "old\ttext";
    G().CurrentBlock = G().MainBlock;
    SolutionFormatState s = OpenSolutionFormat(
        {n, 0, "", nullptr, G().MainBlock}, "Key Variables", false);
    EXPECT_EQ(s.View.Mode, SolutionFormatMode::KeyVarText);
    EXPECT_EQ(s.View.Caption, "Key Variable Text");
    EXPECT_TRUE(s.View.TabMovesFocus);
    SolutionFormatChoices c = s.Choices;
    // Text keeps the item in the list. An empty text removes it: the flag becomes false and the
    // number 0.
    c.Comment = t.text;
    ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
    EXPECT_EQ(At(n).isKeyVarComment, t.stays);
    EXPECT_EQ(At(n).KeyVarNo > 0, t.stays);
    EXPECT_EQ(At(n).Show, 1);
  }
}

TEST_F(SolutionFormatTest, PickerAppendsTheChosenVariable) {
  // The mixed case shows that the picker sorts without regard to it; by character code Zeta would
  // come before alpha.
  Solve("Zeta = 1\nalpha = 2\nbeta = 3\nkey = 4\n");
  At("key").KeyVarNo = 1;
  RebuildKeyVarList();
  (void)AddKeyVarItem(true, 1);  // a separator, "@" named
  G().KeyVarComments.resize(20);
  G().KeyVarComments[static_cast<std::size_t>(Var("beta"))] = "  angle  ";
  G().CurrentBlock = G().MainBlock;
  // Variable number 0 opens the picker instead of a variable's format. It offers neither "key",
  // which has a number already, nor the separator.
  SolutionFormatState s =
      OpenSolutionFormat({0, 0, "Select Key Variable", nullptr, G().MainBlock},
                         "Key Variables", false);
  ASSERT_EQ(s.View.Mode, SolutionFormatMode::KeyVarPicker);
  std::vector<std::string> names;
  for (const auto& p : s.View.Picks) names.push_back(p.first);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", "Zeta"}));
  EXPECT_EQ(s.Choices.PickedVarNo, Var("alpha"));
  // Without a stored comment the box shows this prompt. A stored one is shown with its outer
  // blanks removed, as for beta.
  EXPECT_EQ(s.Choices.Comment, "Enter key variable comment for alpha");
  EXPECT_EQ(PickerComment(Var("beta")), "angle");

  SolutionFormatChoices c = s.Choices;
  c.PickedVarNo = Var("Zeta");
  c.Comment = "ratio\n";
  // The list holds the separator and "key" at this point, so Zeta is appended as number 3.
  const std::size_t before = G().KeyVarList.size();
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  ASSERT_EQ(G().KeyVarList.size(), before + 1);
  EXPECT_EQ(G().KeyVarList.back(), Var("Zeta"));
  EXPECT_EQ(At("Zeta").KeyVarNo, static_cast<std::int32_t>(before + 1));
  // Applying writes the picked number back into the request, so the state now refers to a real
  // variable.
  EXPECT_EQ(s.Request.VarNo, Var("Zeta"));
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(Var("Zeta"))], "ratio");
}

TEST_F(SolutionFormatTest, PickerWithNothingToPickChangesNothing) {
  Solve("A = 1\n");
  // The sole variable is a key variable already, which leaves the picker empty.
  At("A").KeyVarNo = 1;
  RebuildKeyVarList();
  SolutionFormatState s =
      OpenSolutionFormat({0, 0, "Select Key Variable", nullptr, G().MainBlock},
                         "Key Variables", false);
  EXPECT_TRUE(s.View.Picks.empty());
  EXPECT_EQ(Apply(s, s.Choices), SolutionFormatOutcome::NothingPicked);
  EXPECT_EQ(G().KeyVarList.size(), 1u);
}

TEST_F(SolutionFormatTest, ComplexPartAndModuleMirrorShareTheUnits) {
  Solve("X_R = 1\nX_I = 2\nY = 3\n");
  // Switched on after solving, so the equations were solved as ordinary ones and only the dialog
  // treats X_R and X_I as two parts of one number.
  G().MainBlock->doComplex = true;
  SolutionFormatState s = Open("X_R");
  EXPECT_TRUE(s.View.ComplexMode);
  SolutionFormatChoices c = s.Choices;
  c.Units = "V";
  c.CS = kComplexPolarDegrees;
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  // The units were typed for the real part; the imaginary part has to follow.
  EXPECT_EQ(At("X_I").Units, "V");
  EXPECT_EQ(At("X_R").Show,
            PackFormatCode(0, 0, kHiliteNormal, kComplexPolarDegrees));
  G().MainBlock->doComplex = false;

  // A main-program "@" variable standing for variable 1 of block 1.
  auto module = std::make_unique<BlockRec>();
  module->Variable.push_back(std::make_unique<VariableRec>());
  module->NVars = 1;
  G().BlockList.push_back(std::move(module));
  VariableRec& mirror = At("Y");
  mirror.Name = "@Y";
  // The block number is the index in BlockList, here the last entry, while the variable number
  // counts from 1 and so means Variable[0].
  mirror.ModBlockNo = static_cast<std::int32_t>(G().BlockList.size()) - 1;
  mirror.ModVarNo = 1;
  G().CurrentBlock = G().MainBlock;
  s = OpenSolutionFormat({Var("Y"), 0, "Y", nullptr, G().MainBlock}, "Main",
                         false);
  c = s.Choices;
  c.Units = "A";
  c.Form = {DecStyle::EngDecimal, 3};
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  // Read from the module's own record, which was not named in the request, to show that units and
  // format reach it through the "@" variable.
  const VariableRec& inside = *G().BlockList.back()->Variable[0];
  EXPECT_EQ(inside.Units, "A");
  EXPECT_EQ(inside.DisplayF, (DecForm{DecStyle::EngDecimal, 3}));
}

TEST_F(SolutionFormatTest, RoutineLocalChangesOnlySelectedLocals) {
  Solve(
      "FUNCTION F(a)\n  Zeta := 2\n  beta := a * Zeta\n  F := beta\nEND\n"
      "y = F(1)\n");
  FuncProcRec* f = G().FuncProcTable[1].get();
  ASSERT_NE(f, nullptr);
  std::vector<ParRec*> pars;
  // Follows the linked list, so the indexes below are positions in the routine's own order of
  // locals.
  for (ParRec* p = f->FirstParHndl; p; p = p->next) pars.push_back(p);
  ASSERT_GE(pars.size(), 3u);
  // Locals are selected by this flag, not by the sign of Show as variables are.
  pars[0]->Selected = true;
  pars[2]->Selected = true;
  const std::string untouched_units = pars[1]->Units;
  const std::string third_units = pars[2]->Units;
  const std::int32_t untouched_show = pars[1]->Show;
  SolutionFormatState s =
      OpenSolutionFormat({0, 1, pars[0]->Name, pars[0], nullptr}, "F", false);
  EXPECT_EQ(s.View.Mode, SolutionFormatMode::RoutineLocal);
  EXPECT_FALSE(s.View.KeyVarBoxShown);
  SolutionFormatChoices c = s.Choices;
  c.Units = "kJ";
  c.BC = 3;
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  for (const std::size_t i : {0u, 2u}) {
    SCOPED_TRACE(pars[i]->Name);
    EXPECT_EQ(pars[i]->Units, "kJ");
    EXPECT_TRUE(pars[i]->SetUnits);
    EXPECT_EQ(pars[i]->Show, PackFormatCode(0, 3, kHiliteNormal, 0));
  }
  EXPECT_EQ(pars[1]->Units, untouched_units);
  EXPECT_EQ(pars[1]->Show, untouched_show);
  EXPECT_FALSE(pars[1]->SetUnits);
  ASSERT_NE(f->FirstEqnHndl, nullptr);
  // The changed units also send the routine's own equations back to untested.
  for (EquationRec* e = f->FirstEqnHndl; e; e = e->NextEqn)
    EXPECT_EQ(e->UnitsOK, kUnitsNotTested);
  // One saved entry for each of the two selected locals, the first of which is the edited one. The
  // unselected local in between is not saved.
  ASSERT_EQ(backup_.size(), 2u);

  DoFormatUndo(backup_);
  EXPECT_EQ(pars[0]->Show, 1);
  EXPECT_EQ(pars[2]->Units, third_units);
}

TEST_F(SolutionFormatTest, UndoRestoresEveryChangedRecord) {
  Solve(kFour);
  At("B").Units = "kg";
  At("C").DisplayF = {DecStyle::SigFigs, 5};
  // Applying clears this flag, so undo has to restore it along with the units, format and code.
  At("D").AutoSetUnits = true;
  for (const char* n : {"B", "C", "D"}) Select(n);
  std::vector<VariableRec> before;
  for (const char* n : {"A", "B", "C", "D"}) {
    before.push_back(At(n));
    // Undo gives back the positive code, not the selection, so the copy is compared without its
    // sign.
    before.back().Show = std::abs(before.back().Show);
  }
  SolutionFormatState s = Open("A");
  SolutionFormatChoices c = s.Choices;
  c.Units = "m";
  c.Form = {DecStyle::FixedDecimal, 2};
  c.Hilite = kHiliteBold;
  ASSERT_EQ(Apply(s, c), SolutionFormatOutcome::Applied);
  // Makes sure the change really happened; without it the comparisons below would also pass if
  // nothing had been applied.
  ASSERT_NE(At("B").Units, "kg");
  DoFormatUndo(backup_);
  int i = 0;
  for (const char* n : {"A", "B", "C", "D"}) {
    SCOPED_TRACE(n);
    const VariableRec& b = before[static_cast<std::size_t>(i++)];
    EXPECT_EQ(At(n).Units, b.Units);
    EXPECT_EQ(At(n).DisplayF, b.DisplayF);
    EXPECT_EQ(At(n).Show, b.Show);
    EXPECT_EQ(At(n).AutoSetUnits, b.AutoSetUnits);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
