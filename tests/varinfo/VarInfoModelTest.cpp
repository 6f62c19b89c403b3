// VarInfoModelTest.cpp - the Variable Information dialog's model on one
// compiled document with a subprogram, a module, a function, a procedure,
// an array, a string and bound equations: which lists and rows it offers,
// what every cell shows, which cells may be selected, where the cursor
// starts, and what Cancel puts back.
#include "varinfo/VarInfoModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Subprograms and routines first, as the compiler wants them.
constexpr char kEquations[] =
    "SUBPROGRAM Sub(a : b)\n b = 2*a + c\n c = 3\nEND\n"
    "SUBPROGRAM Idle(d : e)\n e = d\nEND\n"
    "MODULE Sq(p : q)\n q = p^2\nEND\n"
    "FUNCTION f(u)\n f = u*2\nEND\n"
    "PROCEDURE pr(u : v, w)\n v = u\n w = 2*u\nEND\n"
    "x = y + 1\ny = 2\ns$ = 'text'\n"
    "DUPLICATE i=1,10\n T[i] = i*x\nEND\n"
    "CALL Sub(y : z)\nCALL Sq(y : m)\n"
    "g = f(x)\nCALL pr(x : h, k)\n"
    "e1 = 1\ne2 = 2\n";

// Every test starts from one compiled document whose main-program records SetUp then overwrites by
// hand, so each oddity the model must show sits on a known variable. Nothing is solved, so the
// values and guesses the tests rely on are set directly. The static helpers look records and rows
// up by name, which keeps the tests free of variable and row numbers.
class VarInfoModelTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations(kEquations);
    // This first compile creates x and the elements of T, which the lookups below need before they
    // can link anything to them.
    Compile();
    // x's guess and T[1]'s guess given as expressions, as the dialog
    // leaves them: the internal variables, the links and the equations.
    G().CurrentBlock = G().MainBlock;
    // The internal variables go into the current block, hence the assignment above. They must
    // exist before No() can return the numbers stored in GuessVarNo.
    AddVariable("@1_X");
    AddVariable("@1_T[1]");
    Var("x").GuessVarNo = No("@1_X");
    Var("T[1]").GuessVarNo = No("@1_T[1]");
    // The left side names the internal variable, the right side is the text the Guess cell shows:
    // x reads "2*y" and T[1] reads "y+1".
    G().MainBlock->VarInfoEqnList = {"@1_X=2*y", "@1_T[1]=y+1"};
    SetEquations(kEquations);
    Compile();
    // The settings from here on follow the second compile and are looked up by name again. This
    // link is shown as "T[3]" with arrays expanded and as "T[]" with them collapsed.
    Var("x").LowerVarNo = No("T[3]");
    Var("x").Units = "kPa";
    Var("x").AltUnits = "psi";
    // The sweep found y directly.
    Var("y").InUse = -1;
    // Value and Guess differ on purpose: a Guess cell reading 2.5 can only have come from Value.
    Var("y").Value = 2.5L;
    Var("y").Guess = 7.25L;
    Var("T[2]").GuessVarNo = No("@1_T[1]");  // filled from T[1]'s row
    Var("e1").DisplayF = {DecStyle::TimeForm, 5};
    // The escape ends before m, which is no hex digit, so the text is N, one byte C0 and m. The
    // cell is expected to show that byte as a hyphen.
    Var("e2").Units = "N\xC0m";
    Var("e2").AutoSetUnits = true;
  }
  void Compile() {
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }
  static std::int32_t No(const char* name) {
    // GetVarNo with a name alone searches the current block, so the main program is made current
    // first. It stays current afterwards, also for callers that had another block selected.
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& Var(const char* name) {
    return *VariableAt(*G().MainBlock, No(name));
  }
  // Captions are compared exactly, including case: blocks are listed in capitals ("Subprogram
  // SUB"), routines as written ("Function f"). The result is -1 when no entry matches.
  static std::int32_t ItemOf(const VarInfoModel& m, const std::string& c) {
    for (std::size_t i = 0; i < m.Items().size(); ++i)
      if (m.Items()[i].Caption == c) return static_cast<std::int32_t>(i);
    return -1;
  }
  // The row whose name cell reads `name`, -1 when none does.
  static std::int32_t RowOf(const VarInfoModel& m, const std::string& name) {
    // The search runs over the rows as listed now, so a row number goes stale once another item is
    // selected or arrays or strings are switched. T[1] has a row only while arrays are expanded.
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      if (m.Cell(r, kVarInfoName, false).Text == name) return r;
    return -1;
  }
  static std::vector<std::string> Names(const VarInfoModel& m) {
    std::vector<std::string> names;
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      names.push_back(m.Cell(r, kVarInfoName, false).Text);
    return names;
  }
};

TEST_F(VarInfoModelTest, ListsBlocksInUseThenRoutines) {
  VarInfoModel m;
  m.Open({});
  std::vector<std::string> captions;
  for (const auto& item : m.Items()) captions.push_back(item.Caption);
  // Idle is never called, so it is not in use.
  EXPECT_EQ(captions, (std::vector<std::string>{"MAIN program",
                                                "Subprogram SUB", "Module SQ",
                                                "Function f", "Procedure pr"}));
  EXPECT_TRUE(m.ShowsList());
  EXPECT_EQ(m.SelectedItem(), 0);
  EXPECT_EQ(m.Columns(), kVarInfoMainColumns);
}

TEST_F(VarInfoModelTest, LibraryDocumentListsBlocksNotInUse) {
  // The .lib name is set before Open, which builds the list. IDLE then takes index 2, after MAIN
  // and SUB, in the order of the source.
  G().DocumentFileName = "/home/u/Pumps.lib";
  VarInfoModel m;
  m.Open({});
  EXPECT_EQ(ItemOf(m, "Subprogram IDLE"), 2);
}

TEST_F(VarInfoModelTest, InternalVariablesGetNoRowAndArraysCollapse) {
  VarInfoModel m;
  // The string setting is a global that outlives the model, so it is fixed before Open to make the
  // starting rows known.
  G().VarInfoShowStrings = false;
  m.Open({});
  m.SetShowArrays(false);
  const std::vector<std::string> collapsed = Names(m);
  for (const std::string& name : collapsed) {
    SCOPED_TRACE(name);
    EXPECT_NE(name.front(), '@');
  }
  EXPECT_EQ(std::count(collapsed.begin(), collapsed.end(), "T[]"), 1);
  EXPECT_EQ(RowOf(m, "T[1]"), -1);
  EXPECT_EQ(RowOf(m, "s$"), -1);  // strings are off after a reset
  EXPECT_TRUE(m.ArraysEnabled());
  EXPECT_TRUE(m.StringsEnabled());

  m.SetShowArrays(true);
  m.SetShowStrings(true);
  // Expanding T[] replaces one row by ten, which adds 9, and showing s$ adds 1, so 10 rows more
  // than before.
  EXPECT_EQ(m.Entries(), static_cast<std::int32_t>(collapsed.size()) + 10);
  for (const char* element : {"T[1]", "T[3]", "T[10]"}) {
    SCOPED_TRACE(element);
    const std::int32_t row = RowOf(m, element);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(m.CanSelect(row, kVarInfoName));
  }
  EXPECT_GE(RowOf(m, "s$"), 0);
  EXPECT_TRUE(G().VarInfoShowStrings);  // kept for the next opening
}

// What the cells show, one row per behaviour of the cell rules.
TEST_F(VarInfoModelTest, CellsShowTheirRecords) {
  struct CellCase {
    const char* name;
    const char* item;
    bool arrays, value, alt_units;
    const char* row;
    std::int32_t col;
    const char* text;
    RGBColour ink;
    bool bold;
  };
  // The three flags are arrays, value and alt_units, in that order. The two rows for y differ only
  // in value: both show 2.5 in bold, but the ink turns from black to grey.
  const CellCase cases[] = {
      {"guess expression", "MAIN program", true, false, false, "x", 1, "2*y",
       kVarInfoBlack, false},
      {"element filled from the expression's row", "MAIN program", true, false,
       false, "T[2]", 1, "y+1", kVarInfoBlack, false},
      {"lower tied to an element, collapsed", "MAIN program", false, false,
       false, "x", 2, "T[]", kVarInfoBlack, false},
      {"lower tied to an element, shown", "MAIN program", true, false, false,
       "x", 2, "T[3]", kVarInfoBlack, false},
      {"found by the sweep: value in bold under Guess", "MAIN program", true,
       false, false, "y", 1, "2.5", kVarInfoBlack, true},
      {"Value shows values in grey", "MAIN program", true, true, false, "y", 1,
       "2.5", kVarInfoGrey, true},
      {"time style with 5 digits shows S", "MAIN program", true, false, false,
       "e1", 5, "S", kVarInfoBlack, false},
      {"display units in dark red", "MAIN program", true, false, true, "x", 7,
       "psi", kVarInfoDarkRed, false},
      {"units set automatically in purple, hyphen shown", "MAIN program", true,
       false, false, "e2", 7, "N-m", kVarInfoPurple, false},
      {"subprogram input: guess", "Subprogram SUB", true, false, false, "a", 1,
       "Input", kVarInfoGrey, false},
      {"subprogram input: lower", "Subprogram SUB", true, false, false, "a", 2,
       "Input", kVarInfoGrey, false},
      {"subprogram input: upper", "Subprogram SUB", true, false, false, "a", 3,
       "Input", kVarInfoGrey, false},
      {"subprogram: sweep does not make bold", "Subprogram SUB", true, false,
       false, "c", 1, "1", kVarInfoBlack, false},
      {"function: guess not applicable", "Function f", true, false, false, "u",
       1, "not appl.", kVarInfoSilver, false},
      {"procedure: upper not applicable", "Procedure pr", true, false, false,
       "w", 3, "not appl.", kVarInfoSilver, false},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The global is set before Open because the model takes its array mode from it. It decides
    // whether the lower bound of x reads "T[]" or "T[3]".
    G().VarInfoShowArrays = c.arrays;
    VarInfoModel m;
    m.Open({});
    const std::int32_t item = ItemOf(m, c.item);
    ASSERT_GE(item, 0);
    m.SelectItem(item);
    // In the main program an InUse of -1 puts the value in bold under Guess, as for y. Here c gets
    // the same mark and must still show its plain guess of 1. The item has to be selected first,
    // since Block() is the block on show.
    if (std::string(c.item) == "Subprogram SUB")
      VariableAt(*m.Block(), GetVarNo(*m.Block(), "c"))->InUse = -1;
    m.SetShowValue(c.value);
    m.SetShowAltUnits(c.alt_units);
    const std::int32_t row = RowOf(m, c.row);
    ASSERT_GE(row, 0);
    const VarInfoCell cell = m.Cell(row, c.col, /*focused=*/false);
    EXPECT_EQ(cell.Text, c.text);
    EXPECT_EQ(cell.Ink, c.ink);
    EXPECT_EQ(cell.Bold, c.bold);
    m.Close();
  }
  EXPECT_EQ(Var("e1").DisplayF.Digits, 2);  // stored as shown
}

TEST_F(VarInfoModelTest, StyleAndHighlightLetters) {
  struct StyleCase {
    DecStyle style;
    const char* letter;
  };
  const StyleCase styles[] = {
      {DecStyle::FloatDecimal, "E"}, {DecStyle::FixedDecimal, "F"},
      {DecStyle::NoShow, ""},        {DecStyle::Auto, "A"},
      {DecStyle::StrVar, "S"},       {DecStyle::EngDecimal, "G"},
      {DecStyle::TimeForm, "T"},     {DecStyle::SigFigs, "N"},
  };
  struct HiliteCase {
    std::int32_t show;
    const char* letter;
    bool bold, underline;
  };
  // The last two rows show that 4 and 1234 both give a plain X, and the first that 0 leaves the
  // cell empty.
  const HiliteCase hilites[] = {
      {0, "", false, false}, {1, "N", false, false}, {2, "U", false, true},
      {3, "B", true, false}, {4, "X", false, false}, {1234, "X", false, false},
  };
  VarInfoModel m;
  m.Open({});
  const std::int32_t row = RowOf(m, "e2");
  ASSERT_GE(row, 0);
  // One open model serves all cases: Cell reads the record at each call, so a changed style shows
  // at once and the row number stays good.
  for (const StyleCase& c : styles) {
    SCOPED_TRACE(c.letter);
    Var("e2").DisplayF = {c.style, 3};
    EXPECT_EQ(m.Cell(row, kVarInfoStyle, false).Text, c.letter);
  }
  for (const HiliteCase& c : hilites) {
    SCOPED_TRACE(c.show);
    Var("e2").Show = c.show;
    const VarInfoCell cell = m.Cell(row, kVarInfoHilite, false);
    EXPECT_EQ(cell.Text, c.letter);
    EXPECT_EQ(cell.Bold, c.bold);
    EXPECT_EQ(cell.Underline, c.underline);
  }
}

// A time-style guess is edited as hours: the focused cell and the editor
// show it as a fixed number with three decimals.
TEST_F(VarInfoModelTest, TimeGuessReadsAsHoursWhileFocused) {
  Var("e1").Guess = 1.5L;
  Var("e1").InUse = 1;  // solved with the others, so its guess shows
  VarInfoModel m;
  m.Open({});
  const std::int32_t row = RowOf(m, "e1");
  ASSERT_GE(row, 0);
  EXPECT_EQ(m.Cell(row, kVarInfoGuess, /*focused=*/true).Text, "1.500");
  EXPECT_EQ(m.EditText(row, kVarInfoGuess), "1.500");
  EXPECT_NE(m.Cell(row, kVarInfoGuess, /*focused=*/false).Text, "1.500");
  EXPECT_EQ(m.EditText(row, kVarInfoDigits), "S");
}

// Which of columns 0..9 may be selected, as a string of 0 and 1.
TEST_F(VarInfoModelTest, SelectableCells) {
  struct SelectCase {
    const char* name;
    const char* item;
    bool arrays, value, units_mode;
    const char* row;
    const char* selectable;
  };
  // Position in the string is the column number. "1111000101" allows name, guess, lower and upper
  // (0 to 3), units (7) and comment (9). Style, digits and highlight (4 to 6) cannot be selected
  // in any of these cases.
  const SelectCase cases[] = {
      {"plain variable", "MAIN program", false, false, false, "x",
       "1111000101"},
      {"Value: no guess or bounds", "MAIN program", false, true, false, "x",
       "1000000101"},
      {"string variable", "MAIN program", false, false, false, "s$",
       "1000000101"},
      {"array row collapsed: no comment", "MAIN program", false, false, false,
       "T[]", "1111000100"},
      {"element shown: no name", "MAIN program", true, false, false, "T[4]",
       "0111000101"},
      {"units mode: no name", "MAIN program", false, false, true, "x",
       "0111000101"},
      {"function parameter", "Function f", false, false, false, "u",
       "1000000100"},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().VarInfoShowArrays = c.arrays;
    G().VarInfoShowStrings = true;
    VarInfoModel m;
    // The first arm is spelled out as an optional so that both arms of the conditional have a
    // common type with nullopt.
    m.Open({}, c.units_mode ? std::optional<VarInfoUnitsRequest>(
                              VarInfoUnitsRequest{G().CurrentBlock, {}})
                        : std::nullopt);
    m.SelectItem(ItemOf(m, c.item));
    // Set again after Open because a units request opens with arrays shown whatever the global
    // says, which would leave the collapsed case without its rows.
    m.SetShowArrays(c.arrays);
    m.SetShowValue(c.value);
    const std::int32_t row = RowOf(m, c.row);
    ASSERT_GE(row, 0);
    std::string got;
    for (std::int32_t col = 0; col < kVarInfoMainColumns; ++col)
      got += m.CanSelect(row, col) ? '1' : '0';
    EXPECT_EQ(got, c.selectable);
    // Entries() is one past the last row, so even the Units column, open in every case above, must
    // refuse it.
    EXPECT_FALSE(m.CanSelect(m.Entries(), kVarInfoUnits));
    m.Close();
  }
}

TEST_F(VarInfoModelTest, RoutineModeHasEightColumns) {
  VarInfoModel m;
  m.Open({});
  m.SelectItem(ItemOf(m, "Procedure pr"));
  EXPECT_TRUE(m.RoutineMode());
  EXPECT_EQ(m.Columns(), kVarInfoOtherColumns);
  EXPECT_EQ(Names(m), (std::vector<std::string>{"u", "v", "w"}));
  // Three parameters give three rows, although twenty would fit in the window.
  EXPECT_EQ(m.RowCount(/*visible_rows=*/20), 3);
  EXPECT_EQ(m.RowAfterRebuild(0, 20), 1);
  EXPECT_EQ(m.StartColumn(), kVarInfoName);
  // The minimum width scales with the resolution: 640 at 96 ppi becomes 640 * 144 / 96 = 960 at
  // 144.
  EXPECT_EQ(VarInfoMinWidth(96), 640);
  EXPECT_EQ(VarInfoMinWidth(144), 960);
}

TEST_F(VarInfoModelTest, UnitsColumnNarrowsOnASmallScreen) {
  struct WidthCase {
    std::int32_t ppi, screen, units;
  };
  // The limit lies between 659 and 660: a screen of 659 gets 120 instead of 140, one of 660 keeps
  // 140. At 144 ppi the narrow width becomes 120 * 1.5 = 180.
  const WidthCase cases[] = {
      {96, 1280, 140}, {96, 659, 120}, {144, 659, 180}, {96, 660, 140}};
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.screen);
    const auto w = VarInfoColumnWidths(c.ppi, c.screen, 2000, 10, false);
    ASSERT_EQ(w.size(), 10u);
    EXPECT_EQ(w[kVarInfoUnits], c.units);
  }
}

TEST_F(VarInfoModelTest, CaretPicksTheBlockAndTheNamesRow) {
  const BlockRec& sub = *G().BlockList[1];
  ASSERT_EQ(sub.UCName, "SUB");
  VarInfoModel in_sub;
  // A caret three characters past the block's start lies inside the subprogram, so the dialog
  // opens on that block instead of the main program.
  in_sub.Open({sub.StartPos + 3, ""});
  EXPECT_EQ(in_sub.SelectedItem(), ItemOf(in_sub, "Subprogram SUB"));
  EXPECT_EQ(in_sub.Columns(), kVarInfoOtherColumns);
  in_sub.Close();

  G().VarInfoFromEqnWindow = true;
  G().VarInfoShowArrays = false;
  const std::string text = kEquations;
  const auto at = static_cast<std::int32_t>(text.find("e2 = 2"));
  VarInfoModel m;
  // The caret lies in the main program's text, and the blanks around e2 must not keep its row from
  // being found. That row is also scrolled to the top.
  m.Open({at, "  e2 "});
  EXPECT_EQ(m.SelectedItem(), 0);
  EXPECT_EQ(m.StartRow(), RowOf(m, "e2"));
  EXPECT_EQ(m.StartTopRow(), m.StartRow());
  EXPECT_GT(m.StartRow(), 0);
  EXPECT_EQ(m.StartColumn(), kVarInfoGuess);
  m.Close();

  G().VarInfoFromEqnWindow = false;
  VarInfoModel units;
  // The same caret position that selected SUB above is passed again, now with a units request,
  // which takes precedence and starts in the Units column. Arrays are shown although the global
  // was set to false.
  units.Open({sub.StartPos + 3, ""}, VarInfoUnitsRequest{G().CurrentBlock, {}});
  EXPECT_EQ(units.SelectedItem(), 0);  // the caret is not followed
  EXPECT_EQ(units.StartColumn(), kVarInfoUnits);
  EXPECT_TRUE(units.ShowArrays());
}

// A block kept in an external file says so once per program run, on its
// own background.
TEST_F(VarInfoModelTest, ExternalBlockNoticeShowsOncePerRun) {
  G().BlockList[1]->isExternal = true;
  // SUB is selected twice in each of two openings, four times in all, yet one box is expected. The
  // second model must therefore know that the first has already shown it.
  for (int opening = 0; opening < 2; ++opening) {
    VarInfoModel m;
    m.Open({});
    m.SelectItem(ItemOf(m, "Subprogram SUB"));
    EXPECT_TRUE(m.IsExternal());
    m.SelectItem(0);
    EXPECT_FALSE(m.IsExternal());
    m.SelectItem(ItemOf(m, "Subprogram SUB"));
    m.Close();
  }
  ASSERT_EQ(services().boxes.size(), 1u);
  // The notice spells the name as in the source, "Sub", while the list entry uses capitals.
  EXPECT_EQ(services().boxes[0].text,
            "The colored background is used to indicate that variable "
            "information for Subprogram Sub is saved in an external file.  "
            "Any changes that are made will remain in effect during this "
            "session, but this information will not be saved.");
  EXPECT_FALSE(HasError());
}

TEST_F(VarInfoModelTest, CancelRestoresWhatTheDialogChanged) {
  Var("x").KeyVarNo = 7;  // numbered before the dialog, not in order
  Var("y").KeyVarNo = 3;
  VarInfoModel m;
  m.Open({});
  // Opening renumbers the key variables from 1 without gaps and keeps their order: y had 3 and
  // becomes 1, x had 7 and becomes 2.
  EXPECT_EQ(Var("y").KeyVarNo, 1);
  EXPECT_EQ(Var("x").KeyVarNo, 2);
  ASSERT_EQ(G().KeyVarList.size(), 2u);

  Var("x").Guess = 99.0L;
  Var("x").Units = "bar";
  // A new key variable needs both its number in the record and its entry in KeyVarList, so Cancel
  // has two places to put back.
  Var("e1").KeyVarNo = 3;
  G().KeyVarList.push_back(No("e1"));
  m.SelectItem(ItemOf(m, "Subprogram SUB"));
  // The reference is read again after Cancel, so the old values must be written back into the same
  // record. The edits in SUB and f also show that Cancel reaches beyond the item shown last.
  VariableRec& a = *VariableAt(*m.Block(), GetVarNo(*m.Block(), "a"));
  const Real a_lower = a.Lower;
  a.Lower = -42.0L;
  m.SelectItem(ItemOf(m, "Function f"));
  ParRec& u = *m.RowParameter(RowOf(m, "u"));
  const std::string u_units = u.Units;
  u.Units = "J";
  u.DisplayF = {DecStyle::FixedDecimal, 7};

  m.Cancel();
  m.Close();
  EXPECT_NE(Var("x").Guess, 99.0L);
  EXPECT_EQ(Var("x").Units, "kPa");
  EXPECT_EQ(Var("e1").KeyVarNo, 0);
  EXPECT_EQ(G().KeyVarList.size(), 2u);
  EXPECT_EQ(a.Lower, a_lower);
  EXPECT_EQ(u.Units, u_units);
  EXPECT_NE(u.DisplayF.Digits, 7);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
