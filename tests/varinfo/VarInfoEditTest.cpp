// VarInfoEditTest.cpp - editing in the Variable Information dialog's model:
// typed guesses and bounds (numbers, ties, expressions), collapsed arrays,
// the key mark, the fill handle, the menus' "Copy to rows below", Update,
// "Show array variables", the unit list, OK with its display-units
// question, macro lines and the steps it asks of other windows, Cancel,
// and a bound expression that survives solving, saving and reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "entry/EngineEntry.h"
#include "solution/DisplayFormat.h"
#include "tables/TableForm.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// x^2 = 16 has the roots -4 and 4; the guess picks one.
constexpr char kEquations[] =
    "SUBPROGRAM S(A : B)\n B = 2*A\nEND\n"
    "x^2 = 16\ny = -3\n"
    "DUPLICATE i=1,6\n T[i] = i\n Y[i] = 2*i\nEND\n"
    "DUPLICATE i=1,3\n V[i] = i\nEND\n"
    "CALL S(y : z)\n";

class VarInfoEditTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations(kEquations);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // the error sound beeps
    VarInfoModel::SetUnitsCheckOff(false);
  }
  static std::int32_t No(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& Var(const std::string& name) {
    return *VariableAt(*G().MainBlock, No(name));
  }
  static std::int32_t RowOf(const VarInfoModel& m, const std::string& name) {
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      if (m.Cell(r, kVarInfoName, false).Text == name) return r;
    return -1;
  }
  static void Type(VarInfoModel& m, const std::string& var, std::int32_t col,
                   const std::string& text) {
    const std::int32_t row = RowOf(m, var);
    ASSERT_GE(row, 0) << var;
    m.SetEditText(row, col, text);
  }
  VarInfoOkResult Ok(VarInfoModel& m, bool apply = false) {
    return m.Ok(apply, /*ctrl_down=*/false, 700, 400);
  }
  int Beeps() { return services().beeps; }
};

// One typed text into one cell of x, then the cell is left and OK runs:
// the record's value field and tie, whether the cell was noted, and
// whether leaving it was accepted (a refusal plays the error sound).
TEST_F(VarInfoEditTest, TypedTextsSetTheRecords) {
  struct TypedCase {
    const char* text;
    std::int32_t col;
    bool noted;
    bool accepted;
    Real value;       // the value field, when there is no tie
    const char* tie;  // the variable it is tied to, "" for none
    const char* eqn;  // the bound equation kept, "" for none
  };
  const TypedCase cases[] = {
      {"1e3", kVarInfoGuess, false, true, 1000.0L, "", ""},
      {"1 000", kVarInfoGuess, false, true, 1000.0L, "", ""},
      {"INF", kVarInfoUpper, false, true, 1E3999L, "", ""},
      {"-inf", kVarInfoLower, false, true, -1E3999L, "", ""},
      {"y", kVarInfoGuess, false, true, -3.0L, "Y", ""},
      {"y+1", kVarInfoGuess, true, true, 0.0L, "@1_X", "@1_X=y+1"},
      {"+5", kVarInfoLower, true, true, 0.0L, "@2_X", "@2_X=+5"},
      {"abc", kVarInfoGuess, true, false, 0.0L, "", ""},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    Var("y").Value = -3.0L;
    Var("x").GuessVarNo = No("y");  // a number clears it
    VarInfoModel m;
    m.Open({});
    Type(m, "x", c.col, c.text);
    const std::int32_t row = RowOf(m, "x");
    EXPECT_EQ(m.NotedRow(), c.noted ? row : -1);
    EXPECT_EQ(m.NotedCol(), c.noted ? c.col : -1);
    const int beeps = Beeps();
    EXPECT_EQ(m.LeaveNotedCell(), c.accepted);
    EXPECT_EQ(Beeps() - beeps, c.accepted ? 0 : 1);
    EXPECT_EQ(m.NotedRow(), -1);
    // OK keeps what the text set.
    EXPECT_FALSE(Ok(m).Refused);
    const VariableRec& x = Var("x");
    const std::int32_t tie = c.col == kVarInfoGuess   ? x.GuessVarNo
                             : c.col == kVarInfoLower ? x.LowerVarNo
                                                      : x.UpperVarNo;
    const Real value = c.col == kVarInfoGuess   ? x.Guess
                       : c.col == kVarInfoLower ? x.Lower
                                                : x.Upper;
    if (c.accepted && c.tie[0] == '\0') {
      EXPECT_EQ(value, c.value);
    }
    if (c.accepted && c.tie[0] == 'Y') {
      EXPECT_EQ(value, c.value);
    }
    if (c.accepted) {
      EXPECT_EQ(tie, c.tie[0] ? No(c.tie) : 0);
    }
    const auto& list = G().MainBlock->VarInfoEqnList;
    EXPECT_EQ(std::count(list.begin(), list.end(), std::string(c.eqn)),
              c.eqn[0] ? 1 : 0);
  }
}

// A noted cell that is no expression stops OK; one naming a variable the
// block does not have is error 100 and stops it too.
TEST_F(VarInfoEditTest, OkReturnsToANotedCell) {
  for (const char* text : {"abc", "q*2"}) {
    SCOPED_TRACE(text);
    SetUp();
    VarInfoModel m;
    m.Open({});
    const Real guess = Var("x").Guess;
    Type(m, "x", kVarInfoGuess, text);
    const int beeps = Beeps();
    const VarInfoOkResult r = Ok(m);
    EXPECT_TRUE(r.Refused);
    EXPECT_TRUE(r.StayOpen);
    EXPECT_EQ(Beeps() - beeps, 1);
    EXPECT_EQ(Var("x").Guess, guess);
    EXPECT_EQ(Var("x").GuessVarNo, 0);
    if (text[0] == 'q') {
      EXPECT_EQ(ErrorNumber(), kErrFreeText);
      EXPECT_EQ(ErrorState().ErrorText, "introduced new variable");
    }
    ClearError();
  }
}

TEST_F(VarInfoEditTest, CollapsedArraysTakeTheirRowsEntries) {
  VarInfoModel m;
  m.Open({});
  m.SetShowArrays(false);
  Type(m, "T[]", kVarInfoLower, "2");
  Type(m, "T[]", kVarInfoGuess, "Y[]");
  Type(m, "T[]", kVarInfoUpper, "y");
  for (int k = 1; k <= 6; ++k) {
    const std::string t = "T[" + std::to_string(k) + "]";
    SCOPED_TRACE(t);
    EXPECT_EQ(Var(t).Lower, 2.0L);
    EXPECT_EQ(Var(t).LowerVarNo, 0);
    EXPECT_EQ(Var(t).GuessVarNo, No("Y[" + std::to_string(k) + "]"));
    EXPECT_EQ(Var(t).UpperVarNo, No("y"));
  }
  EXPECT_EQ(m.NotedRow(), -1);

  // V has three elements: T[1..3] are tied, then the missing V[4] notes
  // the cell and ends the ties.
  Type(m, "T[]", kVarInfoUpper, "V[]");
  EXPECT_EQ(Var("T[3]").UpperVarNo, No("V[3]"));
  EXPECT_EQ(Var("T[4]").UpperVarNo, No("y"));
  EXPECT_EQ(m.NotedRow(), RowOf(m, "T[]"));
  EXPECT_EQ(m.NotedCol(), kVarInfoUpper);
}

TEST_F(VarInfoEditTest, KeyMarkTogglesUntilOk) {
  for (const int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    SetUp();
    Var("x").KeyVarNo = 1;
    G().KeyVarList = {No("x")};
    G().KeyVarCount = 1;
    VarInfoModel m;
    m.Open({});
    for (int i = 0; i < presses; ++i) EXPECT_TRUE(m.PressKey(RowOf(m, "x")));
    Ok(m);
    EXPECT_EQ(Var("x").KeyVarNo, presses == 2 ? 1 : 0);
  }
  // A full key list takes no more.
  G().KeyVarList.assign(kMaxKeyVariables, No("x"));
  VarInfoModel m;
  m.Open({});
  G().KeyVarList.assign(kMaxKeyVariables, No("x"));
  const int beeps = Beeps();
  EXPECT_FALSE(m.PressKey(RowOf(m, "z")));
  EXPECT_EQ(Var("z").KeyVarNo, 0);
  EXPECT_EQ(G().KeyVarList.size(), static_cast<std::size_t>(kMaxKeyVariables));
  EXPECT_EQ(Beeps() - beeps, 1);
}

TEST_F(VarInfoEditTest, FillHandleCoversTheDraggedRows) {
  VarInfoModel m;
  m.Open({});
  ASSERT_GE(m.Entries(), 10);
  for (std::int32_t r = 0; r < m.Entries(); ++r) {
    m.RowVariable(r)->Guess = 100 + r;
    m.RowVariable(r)->AutoSetUnits = true;
  }
  // Upwards from row 5 to row 0: rows 0 to 5.
  m.SetEditText(5, kVarInfoGuess, "7");
  m.Fill(kVarInfoGuess, 5, 0);
  for (std::int32_t r = 0; r <= 5; ++r) EXPECT_EQ(m.RowVariable(r)->Guess, 7);
  EXPECT_EQ(m.RowVariable(6)->Guess, 106);
  // Downwards past the last listed row: to the last one.
  m.SetEditText(2, kVarInfoUnits, "kg");
  m.Fill(kVarInfoUnits, 2, m.Entries() + 40);
  for (std::int32_t r = 2; r < m.Entries(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(m.RowVariable(r)->Units, "kg");
    EXPECT_FALSE(m.RowVariable(r)->AutoSetUnits);
  }
  EXPECT_NE(m.RowVariable(1)->Units, "kg");
  // A collapsed array's row passes the fill to its elements.
  m.SetShowArrays(false);
  const std::int32_t t = RowOf(m, "T[]");
  ASSERT_GE(t, 0);
  m.SetEditText(t + 1, kVarInfoUpper, "9");
  m.Fill(kVarInfoUpper, t + 1, t);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(Var("T[" + std::to_string(k) + "]").Upper, 9) << k;
}

// "Copy to rows below" writes its part of the format into the rows after
// the current one only.
TEST_F(VarInfoEditTest, CopyToRowsBelow) {
  VarInfoModel m;
  m.Open({});
  const std::int32_t from = 3;
  ASSERT_GT(m.Entries(), from + 2);
  m.ChooseStyle(from, 5);  // time: digits kept within 1..2
  m.ChooseDigits(from, 2);
  m.ChooseHilite(from, 3);
  m.RowVariable(from)->Show = 13;
  m.CopyStyleBelow(from);
  m.CopyDigitsBelow(from);
  m.CopyShowBelow(from);
  for (std::int32_t r = from + 1; r < m.Entries(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(m.RowVariable(r)->DisplayF,
              (DecForm{DecStyle::TimeForm, 2}));
    EXPECT_EQ(m.RowVariable(r)->Show, 13);
  }
  EXPECT_NE(m.RowVariable(from - 1)->DisplayF.Style, DecStyle::TimeForm);
  // The time menu offers its two digits.
  EXPECT_EQ(m.MenuAt(from, kVarInfoDigits).Menu, VarInfoMenu::Time);
  EXPECT_EQ(m.MenuAt(from, kVarInfoDigits).Checked, 2);
  EXPECT_EQ(m.MenuAt(from, kVarInfoStyle).Checked, 5);
  EXPECT_EQ(m.MenuAt(from, kVarInfoHilite).Checked, 3);
}

// "Show array variables" turned on passes the settings made on a collapsed
// array's row to its elements; the units stay with the row while Ctrl is
// held.
TEST_F(VarInfoEditTest, ShowingArraysSpreadsTheArraysRow) {
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl);
    SetUp();
    VarInfoModel m;
    m.Open({});
    m.SetShowArrays(false);
    const std::int32_t row = RowOf(m, "T[]");
    ASSERT_GE(row, 0);
    m.ChooseStyle(row, 2);  // fixed decimal
    m.ChooseDigits(row, 5);
    m.ChooseHilite(row, 3);
    m.ChooseUnits(row, "kJ");
    EXPECT_NE(Var("T[4]").DisplayF, (DecForm{DecStyle::FixedDecimal, 5}));
    m.SetShowArrays(true, /*ctrl_down=*/ctrl);
    for (int k = 1; k <= 6; ++k) {
      const VariableRec& t = Var("T[" + std::to_string(k) + "]");
      SCOPED_TRACE(t.Name);
      EXPECT_EQ(t.DisplayF, (DecForm{DecStyle::FixedDecimal, 5}));
      EXPECT_EQ(HiliteOf(t.Show), kHiliteBold);
      EXPECT_EQ(t.Units == "kJ", !ctrl || k == 1);
    }
    EXPECT_NE(Var("Y[2]").DisplayF, (DecForm{DecStyle::FixedDecimal, 5}));
  }
}

// Units from the unit list go where typed units go: the units or, under
// the "(Units)" header, the display units; a routine's local also counts
// its units as set by the user.
TEST_F(VarInfoEditTest, UnitListChoiceGoesToTheHeadersField) {
  SetEquations("FUNCTION f(u)\n f = 2*u\nEND\nx = f(3)\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  struct UnitListCase {
    const char* name;
    bool routine;
    bool alt_header;
    const char* units;      // expected Units
    const char* alt_units;  // expected AltUnits
  };
  const UnitListCase cases[] = {
      {"variable, units", false, false, "kPa", "bar"},
      {"variable, display units", false, true, "Pa", "kPa"},
      {"local, units", true, false, "kPa", "bar"},
      {"local, display units", true, true, "Pa", "kPa"},
  };
  for (const UnitListCase& c : cases) {
    SCOPED_TRACE(c.name);
    VarInfoModel m;
    m.Open({});
    m.SelectItem(c.routine ? 1 : 0);
    ASSERT_EQ(m.RoutineMode(), c.routine);
    ASSERT_GE(m.Entries(), 1);
    std::string* units = nullptr;
    std::string* alt_units = nullptr;
    bool* auto_set = nullptr;
    ParRec* local = m.RowParameter(0);
    if (c.routine) {
      units = &local->Units;
      alt_units = &local->AltUnits;
      auto_set = &local->AutoSetUnits;
      local->SetUnits = false;
    } else {
      units = &m.RowVariable(0)->Units;
      alt_units = &m.RowVariable(0)->AltUnits;
      auto_set = &m.RowVariable(0)->AutoSetUnits;
    }
    *units = "Pa";
    *alt_units = "bar";
    *auto_set = true;
    m.SetShowAltUnits(c.alt_header);
    m.ChooseUnits(0, "kPa");
    EXPECT_EQ(*units, c.units);
    EXPECT_EQ(*alt_units, c.alt_units);
    if (c.routine && !c.alt_header) {
      EXPECT_TRUE(local->SetUnits);
      EXPECT_FALSE(local->AutoSetUnits);
    }
    m.Cancel();
  }
}

// What OK asks of the windows around: the result windows close unless in
// units mode; the Arrays table is rebuilt and the front window comes back
// unless the Min/Max dialog called; the plots repaint.
TEST_F(VarInfoEditTest, OkAsksTheWindowsAroundForTheirSteps) {
  struct EffectCase {
    const char* name;
    bool units_mode;
    bool from_min_max;
    bool close_results;
    bool arrays_and_front;
  };
  const EffectCase cases[] = {
      {"Variable Info command", false, false, true, true},
      {"units mode", true, false, false, true},
      {"Min/Max bounds", false, true, true, false},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    VarInfoModel m;
    m.Open({},
           c.units_mode ? std::optional<VarInfoUnitsRequest>(
                              VarInfoUnitsRequest{G().CurrentBlock, {}})
                        : std::nullopt,
           c.from_min_max ? std::optional<VarInfoMinMaxRequest>(
                                VarInfoMinMaxRequest{{No("x")}})
                          : std::nullopt);
    const VarInfoOkResult r = Ok(m);
    EXPECT_EQ(r.CloseResultWindows, c.close_results);
    EXPECT_EQ(r.RebuildArraysTable, c.arrays_and_front);
    EXPECT_EQ(r.RestoreFrontWindow, c.arrays_and_front);
    EXPECT_TRUE(r.RepaintPlots);
    EXPECT_TRUE(r.ArrayFormats.empty());
    m.Close();
  }
}

// A format given to a collapsed array's row reaches its column of the
// Arrays table on OK; a column of another array keeps its own.
TEST_F(VarInfoEditTest, OkGivesTheArraysColumnItsFormat) {
  TableForms()[kArraysKind] = std::make_unique<TableFormRec>();
  TableForms()[kArraysKind]->MultipleTableID() = 1;
  auto table = std::make_unique<MultipleTableRec>();
  for (const char* title : {"Y[i]", "t[i]\r[K]", "T[i]"}) {
    table->Links.push_back(std::make_unique<TDataLink>());
    table->Links.back()->Title = title;
    table->Links.back()->LForm = {DecStyle::Auto, 4};
  }
  MultipleTableRec& columns = *table;
  TableData().TableLists[kArraysKind].push_back(std::move(table));

  VarInfoModel m;
  m.Open({});
  m.SetShowArrays(false);
  m.ChooseStyle(RowOf(m, "T[]"), 4);  // engineering
  m.ChooseDigits(RowOf(m, "T[]"), 2);
  const VarInfoOkResult r = Ok(m);
  ASSERT_EQ(r.ArrayFormats.size(), 1u);
  EXPECT_EQ(r.ArrayFormats[0].Prefix, "T[");
  ApplyArrayFormats(r.ArrayFormats);
  EXPECT_EQ(columns.Links[0]->LForm, (DecForm{DecStyle::Auto, 4}));
  EXPECT_EQ(columns.Links[1]->LForm, (DecForm{DecStyle::EngDecimal, 2}));
  EXPECT_EQ(columns.Links[2]->LForm, (DecForm{DecStyle::Auto, 4}));
  EXPECT_EQ(Var("T[5]").DisplayF, (DecForm{DecStyle::EngDecimal, 2}));
}

TEST_F(VarInfoEditTest, UpdateTakesValuesAndKeepsElementsGuesses) {
  G().CalcDone = true;
  for (int k = 1; k <= 6; ++k) Var("T[" + std::to_string(k) + "]").Value = k;
  Var("T[2]").GuessVarNo = No("y");
  Var("T[2]").Guess = -3;
  VarInfoModel m;
  m.Open({});
  m.SetShowArrays(false);
  m.Update();
  EXPECT_EQ(Var("T[1]").Guess, 1);
  EXPECT_EQ(Var("T[4]").Guess, 4);
  Ok(m);
  EXPECT_EQ(Var("T[2]").Guess, 2);  // its own value, not T[1]'s guess
}

// A routine's arrays take their first element's units and format on OK,
// each array its own.
TEST_F(VarInfoEditTest, OkSpreadsRoutineArrays) {
  SetEquations(
      "PROCEDURE p(a[1..2], b[1..2] : c)\n c = a[1] + a[2] + b[1] + b[2]\n"
      "END\nCALL p(1, 2, 3, 4 : d)\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  VarInfoModel m;
  m.Open({});
  const FuncProcRec& f = *G().FuncProcTable[1];
  std::vector<ParRec*> pars;
  for (ParRec* p = f.FirstParHndl; p != nullptr; p = p->next)
    if (p->Name.find('[') != std::string::npos) pars.push_back(p);
  ASSERT_EQ(pars.size(), 4u);
  pars[0]->Units = "m";
  pars[2]->Units = "kg";
  Ok(m);
  EXPECT_EQ(pars[1]->Units, "m");
  EXPECT_EQ(pars[3]->Units, "kg");
}

TEST_F(VarInfoEditTest, OkCommitsAndAsksAboutDisplayUnits) {
  Var("x").AutoSetUnits = true;
  VarInfoModel m;
  m.Open({});
  int asked = 0;
  std::string question;
  bool answer = true;
  m.AskDisplayUnits = [&](bool& do_not_show) {
    ++asked;
    question = GetMessageText(kMsgCorrectDisplayUnits);
    do_not_show = false;
    return answer;
  };
  Type(m, "x", kVarInfoUnits, "m");
  m.SetShowAltUnits(true);
  Type(m, "x", kVarInfoUnits, "s");
  m.SetShowArrays(false);
  VarInfoOkResult r = Ok(m);
  EXPECT_EQ(asked, 1);
  EXPECT_NE(question.find("variable x are m"), std::string::npos) << question;
  EXPECT_NE(question.find("set to s,"), std::string::npos) << question;
  EXPECT_TRUE(r.StayOpen);  // Yes: the user corrects the units
  EXPECT_FALSE(r.Refused);
  EXPECT_TRUE(r.CloseResultWindows);
  EXPECT_FALSE(Var("x").AutoSetUnits);
  EXPECT_EQ(G().VarInfoWidth, 700);
  EXPECT_EQ(G().VarInfoHeight, 400);
  EXPECT_FALSE(G().VarInfoShowArrays);

  answer = false;
  r = Ok(m);
  EXPECT_FALSE(r.StayOpen);
  r = Ok(m, /*apply=*/true);
  EXPECT_TRUE(r.StayOpen);
  // "Do not show again" holds for the rest of the run.
  m.AskDisplayUnits = [&](bool& do_not_show) {
    ++asked;
    do_not_show = true;
    return false;
  };
  Ok(m);
  Ok(m);
  EXPECT_EQ(asked, 4);
  EXPECT_TRUE(VarInfoModel::UnitsCheckOff());
  VarInfoModel::SetUnitsCheckOff(false);
}

TEST_F(VarInfoEditTest, OkRecordsMacroLines) {
  std::vector<std::string> lines;
  G().MacroMemoAdd = [&](const std::string& line) { lines.push_back(line); };
  VarInfoModel m;
  m.Open({});
  Type(m, "x", kVarInfoGuess, "2");
  Type(m, "y", kVarInfoUnits, "m");
  m.PressKey(RowOf(m, "z"));
  Type(m, "z", kVarInfoComment, "a note");
  for (std::size_t i = 0; i < m.Items().size(); ++i)
    if (m.Items()[i].Caption == "Subprogram S")
      m.SelectItem(static_cast<std::int32_t>(i));
  Type(m, "A", kVarInfoLower, "-5");
  Ok(m);
  G().MacroMemoAdd = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{"VARINFO  x   GUESS=2",
                                             "VARINFO  y   UNITS='m'",
                                             "VARINFO  S/A   LOWER=-5.0000E+00"}));
}

TEST_F(VarInfoEditTest, CancelGivesEveryRecordBack) {
  const VariableRec x = Var("x");
  const VariableRec t3 = Var("T[3]");
  const std::size_t keys = G().KeyVarList.size();
  VarInfoModel m;
  m.Open({});
  Type(m, "x", kVarInfoGuess, "5");
  Type(m, "x", kVarInfoUnits, "m");
  Type(m, "x", kVarInfoLower, "y*2");
  ASSERT_TRUE(m.LeaveNotedCell());
  m.PressKey(RowOf(m, "x"));
  m.SetShowArrays(false);
  Type(m, "T[]", kVarInfoUpper, "8");
  m.Cancel();
  EXPECT_EQ(Var("x"), x);
  EXPECT_EQ(Var("T[3]"), t3);
  EXPECT_EQ(G().KeyVarList.size(), keys);
  // The bound equation stays, unused.
  const auto& list = G().MainBlock->VarInfoEqnList;
  EXPECT_EQ(std::count(list.begin(), list.end(), "@2_X=y*2"), 1);
}

// The guess y+1 = -2 leads to the root -4; the default guess 1 would give
// 4. Saved and reopened, the document solves the same.
TEST_F(VarInfoEditTest, BoundExpressionSolvesAndSurvivesSaving) {
  VarInfoModel m;
  m.Open({});
  Type(m, "x", kVarInfoGuess, "y+1");
  EXPECT_FALSE(Ok(m).Refused);
  m.Close();
  CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(static_cast<double>(Var("x").Value), -4.0, 1e-5);

  const std::string file = (temp_.path() / "bound.KYV").string();
  ASSERT_TRUE(SaveCheckedDocument(file, false));
  NewDocument();
  ASSERT_TRUE(ReadaFile(file));
  EXPECT_EQ(G().MainBlock->VarInfoEqnList,
            (std::vector<std::string>{"@1_X=y+1"}));
  CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(static_cast<double>(Var("x").Value), -4.0, 1e-5);
}

// A bound expression typed in a subprogram's list is read with that
// block's names: A is S's own, x only the main program's. The block in
// hand stays the main program while a list is chosen, applied and OK'd.
TEST_F(VarInfoEditTest, BoundExpressionReadsTheListedBlocksNames) {
  struct BlockCase {
    const char* text;
    bool accepted;
  };
  const BlockCase cases[] = {{"A*2", true}, {"x*2", false}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    BlockRec* const main = G().MainBlock;
    VarInfoModel m;
    m.Open({});
    for (std::size_t i = 0; i < m.Items().size(); ++i)
      if (m.Items()[i].Caption == "Subprogram S")
        m.SelectItem(static_cast<std::int32_t>(i));
    ASSERT_NE(m.Block(), main);
    EXPECT_EQ(G().CurrentBlock, main);
    Type(m, "B", kVarInfoLower, c.text);
    EXPECT_EQ(m.LeaveNotedCell(), c.accepted);
    EXPECT_EQ(G().CurrentBlock, main);
    const std::string eqn = std::string("@2_B=") + c.text;
    const auto& list = m.Block()->VarInfoEqnList;
    EXPECT_EQ(std::count(list.begin(), list.end(), eqn), c.accepted ? 1 : 0);
    EXPECT_TRUE(main->VarInfoEqnList.empty());
    if (!c.accepted) continue;
    EXPECT_TRUE(Ok(m, /*apply=*/true).StayOpen);
    EXPECT_EQ(G().CurrentBlock, main);
    EXPECT_FALSE(Ok(m).Refused);
    m.Close();
    EXPECT_EQ(G().CurrentBlock, main);
  }
}

// The Min/Max dialog's bounds: the main program lists the independent
// variables it is given, in their order, and its own list stays whole.
TEST_F(VarInfoEditTest, MinMaxBoundsListTheIndependentsAlone) {
  const std::vector<std::int32_t> alphabetical = G().MainBlock->AlphaVar;
  VarInfoModel m;
  m.Open({}, std::nullopt, VarInfoMinMaxRequest{{No("y"), No("x")}});
  ASSERT_EQ(m.Block(), G().MainBlock);
  std::vector<std::string> rows;
  for (std::int32_t r = 0; r < m.Entries(); ++r)
    rows.push_back(m.Cell(r, kVarInfoName, false).Text);
  EXPECT_EQ(rows, (std::vector<std::string>{"y", "x"}));
  m.Close();
  EXPECT_EQ(G().MainBlock->AlphaVar, alphabetical);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
