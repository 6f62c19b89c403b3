// TableEditingTest.cpp - a table window's cell entries, keys and mouse
// presses headless: entries committed under both separator conventions,
// presses on headers and hot spots, the solve spot, automatic widths, and
// columns moved with what follows them.
#include "tables/TableEditing.h"

#include <gtest/gtest.h>

#include <new>
#include <span>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/document/Disposal.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableEditingTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // a beep
  }

  // Types `text` into cell (`row`, `col`) and commits it.
  bool Type(std::int32_t row, std::int32_t col, const std::string& text) {
    GridSetEditText(*parametric_, col, row, text);
    return RegisterEdit(*parametric_);
  }

  static void UseDecimalComma(bool comma) {
    G().DecimalSeparator = comma ? ',' : '.';
    G().ThousandSeparator = comma ? '.' : ',';
  }

  // A press well after the window's activation.
  GridPress Press(std::int32_t col, std::int32_t row,
                  MouseButton button = MouseButton::Left,
                  KeyModifiers mods = {}) {
    GridPress p;
    p.Button = button;
    p.Mods = mods;
    p.Col = col;
    p.Row = row;
    p.Tick = mouse_.ActivatedAt + 500;
    p.X = 10;
    p.Y = 30;
    p.CellRight = 80;
    p.CellTop = 0;
    return p;
  }

  TableMouseState mouse_;
};

// One table of entries, run with a decimal point and with a decimal
// comma ('D' stands for the convention's decimal separator).
TEST(GridEditableTest, OnlyASingleRowOfAnEditableKind) {
  struct Case {
    const char* name;
    std::int32_t kind;
    TRect selection;
    bool shift;
    bool pasting;
    bool editable;
  };
  const Case cases[] = {
      {"one cell", kParametricKind, {2, 3, 2, 3}, false, false, true},
      {"a row of cells", kLookupKind, {1, 3, 4, 3}, false, false, true},
      {"two rows", kLookupKind, {1, 3, 1, 4}, false, false, false},
      {"Shift held", kParametricKind, {2, 3, 2, 3}, true, false, false},
      {"a paste under way", kLookupKind, {2, 3, 2, 3}, false, true, false},
      {"Arrays", kArraysKind, {2, 3, 2, 3}, false, false, false},
      {"Integral", kIntegralKind, {2, 3, 2, 3}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GridEditable(c.kind, c.selection, c.shift, c.pasting),
              c.editable);
  }
}

TEST_F(TableEditingTest, EntriesUnderBothSeparatorConventions) {
  struct Case {
    const char* typed;
    bool accepted;
    Real stored;  // kNoValue: left as it was
  };
  const Case cases[] = {
      {"1 000", true, 1000.0L},
      {"1D5", true, 1.5L},
      {"12:30", true, 12.5L},
      {"1:30:36", true, 1.51L},
      {" -2D5e2 ", true, -250.0L},
      {"abc", false, kNoValue},
      {"1D5x", false, kNoValue},
  };
  for (const bool comma : {false, true}) {
    UseDecimalComma(comma);
    for (const Case& c : cases) {
      std::string typed = c.typed;
      for (char& ch : typed)
        if (ch == 'D') ch = comma ? ',' : '.';
      SCOPED_TRACE(typed);
      services().beeps = 0;
      clock().AdvanceMs(2000);  // beeps close together are merged
      Cell(1, 1) = kNoValue;
      EXPECT_EQ(Type(1, 1, typed), c.accepted);
      if (c.accepted) {
        EXPECT_NEAR(static_cast<double>(Cell(1, 1)),
                    static_cast<double>(c.stored), 1e-12);
        EXPECT_TRUE(Flag(1, 1));
        EXPECT_EQ(parametric_->EditRow, -1);
        EXPECT_EQ(services().beeps, 0);
        continue;
      }
      // Rejected: the sound, the cell unchanged, selected and still in
      // edit showing what was typed.
      EXPECT_EQ(services().beeps, 1);
      EXPECT_EQ(Cell(1, 1), kNoValue);
      EXPECT_TRUE(parametric_->EditErr);
      EXPECT_EQ(parametric_->Selection, (TRect{1, 1, 1, 1}));
      EXPECT_EQ(GridGetEditText(*parametric_, 1, 1), typed);
      EXPECT_NE(GridGetEditText(*parametric_, 2, 1), typed);
      // A good entry afterwards commits.
      EXPECT_TRUE(Type(1, 1, "3"));
      EXPECT_FALSE(parametric_->EditErr);
      EXPECT_EQ(Cell(1, 1), 3.0L);
    }
  }
}

// Retyping what a calculated cell shows leaves it calculated; another
// value makes it an entry.
TEST_F(TableEditingTest, RetypingTheShownTextKeepsACalculatedCell) {
  for (const bool comma : {false, true}) {
    UseDecimalComma(comma);
    Cell(1, 1) = 3.5L;
    Link(kParametricKind, 1, 1).TableConst[0] = false;
    const std::string shown = GridGetEditText(*parametric_, 1, 1);
    EXPECT_EQ(shown, comma ? "3,50" : "3.50");
    EXPECT_TRUE(Type(1, 1, shown));
    EXPECT_FALSE(Flag(1, 1));
    EXPECT_EQ(Cell(1, 1), 3.5L);
    EXPECT_TRUE(Type(1, 1, "4"));
    EXPECT_TRUE(Flag(1, 1));
    EXPECT_EQ(Cell(1, 1), 4.0L);
  }
}

// Clearing an entered Parametric cell empties and unmarks it and clears
// the calculated cells of its run; other runs keep theirs.
TEST_F(TableEditingTest, ClearingAnEntryClearsItsRun) {
  ASSERT_TRUE(Type(2, 1, "7"));
  ASSERT_TRUE(Flag(2, 1));
  Cell(2, 2) = 9.0L;  // calculated in run 2
  Cell(3, 2) = 8.0L;  // calculated in run 3
  EXPECT_TRUE(Type(2, 1, ""));
  EXPECT_EQ(Cell(2, 1), kNoValue);
  EXPECT_FALSE(Flag(2, 1));
  EXPECT_EQ(Cell(2, 2), kNoValue);
  EXPECT_EQ(Cell(3, 2), 8.0L);
}

// A string typed in other capitals than a stored one replaces the stored
// text, so every cell holding it shows the new text.
TEST_F(TableEditingTest, StringInOtherCapitalsReplacesTheStoredText) {
  const Real abc = static_cast<Real>(StoreStringValue("abc"));
  Cell(1, 3) = abc;
  Cell(3, 3) = abc;
  EXPECT_TRUE(Type(2, 3, "  ABC"));
  EXPECT_EQ(Cell(2, 3), abc);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Cell(1, 3))), "ABC");
  EXPECT_EQ(GridGetEditText(*parametric_, 3, 3), "ABC");
  EXPECT_TRUE(Type(4, 3, "other"));
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Cell(4, 3))), "other");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(abc)), "ABC");
}

// The sum row is never edited; nothing pending commits as success.
TEST_F(TableEditingTest, SumRowIsNotEditedAndNothingPendingSucceeds) {
  GridSetEditText(*parametric_, 1, kRuns + 1, "5");
  EXPECT_EQ(parametric_->EditRow, -1);
  EXPECT_TRUE(RegisterEdit(*parametric_));
}

// Presses within 100 ms of activation, and middle presses, do nothing.
TEST_F(TableEditingTest, EarlyAndMiddlePressesDoNothing) {
  mouse_.ActivatedAt = clock().TickCount();
  parametric_->Selection = {2, 2, 2, 2};
  GridPress p = Press(0, 3);
  p.Tick = mouse_.ActivatedAt + 99;
  EXPECT_EQ(GridMouseDown(*parametric_, mouse_, p), PressAction::None);
  EXPECT_EQ(parametric_->Selection, (TRect{2, 2, 2, 2}));
  p.Tick = mouse_.ActivatedAt + 100;
  EXPECT_EQ(GridMouseDown(*parametric_, mouse_, p), PressAction::Repaint);
  EXPECT_EQ(parametric_->Selection, (TRect{1, 3, kColumns, 3}));
  parametric_->Selection = {2, 2, 2, 2};
  EXPECT_EQ(GridMouseDown(*parametric_, mouse_,
                          Press(0, 4, MouseButton::Middle)),
            PressAction::None);
  EXPECT_EQ(parametric_->Selection, (TRect{2, 2, 2, 2}));
}

// Row and column header presses select, Shift extends by a neighbour or
// (columns) a range from the last header press.
TEST_F(TableEditingTest, HeaderPressesSelectAndShiftExtends) {
  const std::int32_t last_row = kRuns + 1;  // the sum row shows
  const KeyModifiers shift{true, false};
  struct Step {
    std::int32_t col, row;
    bool shift;
    TRect selection;
  };
  const Step steps[] = {
      {0, 2, false, {1, 2, kColumns, 2}},
      {0, 3, true, {1, 2, kColumns, 3}},   // the row below
      {0, 1, true, {1, 1, kColumns, 3}},   // the row above
      {0, 4, false, {1, 4, kColumns, 4}},
      {0, 2, true, {1, 2, kColumns, 2}},   // not a neighbour: that row
      {1, 0, false, {1, 1, 1, last_row}},
      {2, 0, true, {1, 1, 2, last_row}},   // the column to the right
      {3, 0, false, {3, 1, 3, last_row}},
      {1, 0, true, {1, 1, 3, last_row}},   // range from the last header
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.col << "," << s.row);
    EXPECT_EQ(GridMouseDown(*parametric_, mouse_,
                            Press(s.col, s.row, MouseButton::Left,
                                  s.shift ? shift : KeyModifiers{})),
              PressAction::Repaint);
    EXPECT_EQ(parametric_->Selection, s.selection);
  }
  // A right press on a row header selects the row unless all columns
  // are selected already; the row menu follows.
  parametric_->Selection = {2, 2, 2, 2};
  EXPECT_EQ(GridMouseDown(*parametric_, mouse_,
                          Press(0, 3, MouseButton::Right)),
            PressAction::RowMenuNext);
  EXPECT_EQ(parametric_->Selection, (TRect{1, 3, kColumns, 3}));
  parametric_->Selection = {1, 1, kColumns, 2};
  (void)GridMouseDown(*parametric_, mouse_, Press(0, 4, MouseButton::Right));
  EXPECT_EQ(parametric_->Selection, (TRect{1, 1, kColumns, 2}));
}

// The Alter Values spot is the 15 x 12 pixels at a header's top right;
// pressing it keeps an undo copy and asks for the dialog.
TEST_F(TableEditingTest, AlterValuesSpot) {
  struct Case {
    std::int32_t x, y;
    bool inside;
  };
  const Case cases[] = {{65, 0, true},  {80, 12, true},  {64, 5, false},
                        {81, 5, false}, {70, 13, false}, {72, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(InAlterValuesSpot(c.x, c.y, 80, 0), c.inside);
  }
  GridPress p = Press(2, 0);
  p.X = 70;
  p.Y = 5;
  EXPECT_EQ(GridMouseDown(*parametric_, mouse_, p), PressAction::AlterValues);
  EXPECT_EQ(mouse_.TableChangeColumn, 2);
  EXPECT_FALSE(mouse_.LeftButtonDown);
  EXPECT_EQ(parametric_->UndoCopy().Columns.size(), 3u);
}

// The resize spot toggles automatic widths; switched off every column
// gets its own width back, or the default when it had it already; with
// Ctrl every column gets the default width.
TEST_F(TableEditingTest, ResizeSpotTogglesAutomaticWidths) {
  TableFormRec& f = *parametric_;
  f.DefaultColWidth = 80;
  Link(kParametricKind, 1, 1).ColWidth = 100;
  Link(kParametricKind, 1, 2).ColWidth = 120;
  Link(kParametricKind, 1, 3).ColWidth = 90;
  f.GridColWidths = {0, 150, 0, 60};
  GridPress p = Press(0, 0);
  p.InResizeRect = true;
  EXPECT_EQ(GridMouseDown(f, mouse_, p), PressAction::Repaint);
  EXPECT_TRUE(f.AutoResize);
  f.GridColWidths = {0, 150, 120, 60};
  (void)GridMouseDown(f, mouse_, p);
  EXPECT_FALSE(f.AutoResize);
  EXPECT_EQ(f.GridColWidths, (std::vector<std::int32_t>{0, 100, 80, 90}));
  p.Mods.Ctrl = true;
  f.GridColWidths = {0, 150, 0, 60};
  (void)GridMouseDown(f, mouse_, p);
  EXPECT_FALSE(f.AutoResize);
  EXPECT_EQ(f.GridColWidths, (std::vector<std::int32_t>{0, 80, 80, 80}));
}

// The solve spot's left press solves the run range the cell shows and
// puts the Solve Table range back; its right press asks for the command.
// A bad entry stops it.
TEST_F(TableEditingTest, SolveSpotSolvesTheShownRunsAndRestoresTheRange) {
  TableFormRec& f = *parametric_;
  Globals& g = G();
  g.TableRunFirst = 1;
  g.TableRunLast = 4;
  GridPress p = Press(0, 0);
  p.InGoSquare = true;
  EXPECT_EQ(GridMouseDown(f, mouse_, p), PressAction::SolveRuns);
  p.Button = MouseButton::Right;
  EXPECT_EQ(GridMouseDown(f, mouse_, p), PressAction::SolveTableCommand);
  p.InGoSquare = false;
  EXPECT_EQ(GridMouseDown(f, mouse_, p), PressAction::None);

  f.Selection = {1, 2, 1, 3};
  EXPECT_TRUE(GridShiftDown(f));
  std::vector<std::int32_t> solved;
  const auto solve = [&](const TableRunRange& runs) {
    solved = {runs.first, runs.last, runs.backwards ? 1 : 0};
  };
  g.TableRunBackwards = true;
  EXPECT_TRUE(SolveShownRuns(f, solve));
  EXPECT_EQ(solved, (std::vector<std::int32_t>{2, 3, 0}));
  EXPECT_EQ(g.TableRunFirst, 1);
  EXPECT_EQ(g.TableRunLast, 4);
  EXPECT_TRUE(g.TableRunBackwards);
  // A solve that leaves early (here by an exception) leaves the stored
  // range as it was too: the shown runs were never written into it.
  EXPECT_THROW((void)SolveShownRuns(
                   f, [](const TableRunRange&) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(g.TableRunFirst, 1);
  EXPECT_EQ(g.TableRunLast, 4);
  EXPECT_TRUE(g.TableRunBackwards);

  // Shift released: back to the Solve Table range of the table.
  EXPECT_TRUE(GridShiftUp(f, mouse_));
  EXPECT_EQ(f.FirstTableRun, 1);
  EXPECT_EQ(f.LastTableRun, kRuns);

  solved.clear();
  GridSetEditText(f, 1, 1, "x");
  EXPECT_FALSE(SolveShownRuns(f, solve));
  EXPECT_TRUE(solved.empty());
}

// Keys: Enter moves down and commits at the last row; Home and End.
TEST_F(TableEditingTest, EnterHomeAndEndKeys) {
  TableFormRec& f = *parametric_;
  f.Selection = {2, 3, 2, 3};
  EXPECT_TRUE(GridEnterKey(f, true));
  EXPECT_EQ(f.Selection, (TRect{2, 4, 2, 4}));
  GridSetEditText(f, 2, 4, "6");
  EXPECT_TRUE(GridEnterKey(f, true));  // the last run: commits
  EXPECT_EQ(Cell(4, 2), 6.0L);
  EXPECT_FALSE(GridEnterKey(f, false));
  GridEndKey(f, {});
  EXPECT_EQ(f.Selection, (TRect{kColumns, 4, kColumns, 4}));
  GridHomeKey(f, {false, true});
  EXPECT_EQ(f.Selection, (TRect{1, 1, 1, 1}));
  GridEndKey(f, {false, true});
  EXPECT_EQ(f.Selection, (TRect{kColumns, kRuns + 1, kColumns, kRuns + 1}));
}

// Dragging over the row numbers or the headers with the button held.
TEST_F(TableEditingTest, DraggingOverHeadersGrowsTheSelection) {
  TableFormRec& f = *parametric_;
  (void)GridMouseDown(f, mouse_, Press(0, 2));
  GridMouseMoveHeld(f, mouse_, 0, 4);
  EXPECT_EQ(f.Selection, (TRect{1, 2, kColumns, 4}));
  GridMouseMoveHeld(f, mouse_, 0, 1);
  EXPECT_EQ(f.Selection, (TRect{1, 1, kColumns, 4}));
  (void)GridMouseDown(f, mouse_, Press(2, 0));
  GridMouseMoveHeld(f, mouse_, 3, 0);
  GridMouseMoveHeld(f, mouse_, 1, 0);
  EXPECT_EQ(f.Selection, (TRect{1, 1, 3, kRuns + 1}));
}

TEST_F(TableEditingTest, SelectAllClearSelectionAndSelectColumn) {
  TableFormRec& f = *parametric_;
  SelectAll(f);
  EXPECT_EQ(f.Selection, (TRect{1, 1, kColumns, kRuns + 1}));
  ClearSelection(f);
  EXPECT_EQ(f.Selection, (TRect{-1, -1, -1, -1}));
  GridSelectCol(f, 0);
  GridSelectCol(f, kColumns + 1);
  EXPECT_EQ(f.Selection, (TRect{-1, -1, -1, -1}));
  GridSelectCol(f, 2);
  EXPECT_EQ(f.Selection, (TRect{2, 1, 2, kRuns + 1}));
}

// ---------------------------------------------------------- column moves

class ColumnMoveTest : public TableEditingTest {
 protected:
  // An equation of `chain` whose code calls `token`.
  static EquationRec* Reader(EquationRec*& chain, std::int32_t token,
                             const std::string& text) {
    EquationRec* e = NewEquationRec();
    e->PEqn = text;
    e->PolArray = {kTokVariable, token, token};  // a variable numbered
                                                 // like the token, then it
    e->NextEqn = chain;
    chain = e;
    return e;
  }
};

// Column 1 of four moved to 3 gives old 2, 3, 1, 4: the Parametric
// columns' variables follow and TABLEVALUE readers of every block lose
// their code, Lookup readers keep theirs.
TEST_F(ColumnMoveTest, ParametricMoveOneToThreeOfFour) {
  AddMainVariable("Q", "", {DecStyle::FixedDecimal, 1});
  Globals& g = G();
  MultipleTableRec& table = *g.TableLists[kParametricKind][0];
  auto extra = NewDataLink(kRuns, kParametricTag);
  extra->Column = 4;
  extra->VarNo = 4;
  extra->Title = "Q";
  table.Links.push_back(std::move(extra));
  table.NC = 4;
  g.TableNC[kParametricKind] = 4;
  g.ParametricColumnVars = {1, 2, 3, 4};
  Cell(1, 1) = 11.0L;

  EquationRec* chain = nullptr;
  EquationRec* tv = Reader(chain, kTokTableValue, "x = TableValue(1, 1)");
  EquationRec* lk = Reader(chain, kTokLookup, "y = Lookup('L', 1, 1)");
  g.MainBlock->FirstEqnHndl = chain;
  g.CompiledOK = true;

  Reorder(*parametric_, 1, 3);
  EXPECT_EQ(g.ParametricColumnVars, (std::vector<std::int32_t>{2, 3, 1, 4}));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(table.Links[i]->Column, static_cast<std::int32_t>(i + 1));
  EXPECT_EQ(table.Links[2]->Data[0], 11.0L);
  EXPECT_TRUE(tv->PEqn.empty());
  EXPECT_FALSE(lk->PEqn.empty());
  EXPECT_FALSE(g.CompiledOK);
  EXPECT_FALSE(g.DocumentSaved);
  g.MainBlock->FirstEqnHndl = nullptr;
}

// Lookup columns are numbered by position, the plot hook hears the old
// to new numbers of this table, LOOKUP readers lose their code; a column
// dropped on itself changes nothing.
TEST_F(ColumnMoveTest, LookupMoveRenumbersAndTellsThePlots) {
  Globals& g = G();
  TableFormRec* lookup = MakeWindow(kLookupKind, "L");
  AddTable(kLookupKind, "L", 3, {"A", "B", "C", "D"});
  g.TableNR[kLookupKind] = 3;
  g.TableNC[kLookupKind] = 4;
  std::vector<std::int32_t> heard;
  std::int32_t heard_id = 0;
  TableColumnsMoved() = [&](std::int32_t kind, std::int32_t id,
                                        std::span<const std::int32_t> cols) {
    EXPECT_EQ(kind, kLookupKind);
    heard_id = id;
    heard.assign(cols.begin(), cols.end());
  };
  EquationRec* chain = nullptr;
  EquationRec* lk = Reader(chain, kTokLookupRow, "r = LookupRow('L', 1, 2)");
  EquationRec* tv = Reader(chain, kTokTableValue, "x = TableValue(1, 1)");
  g.MainBlock->FirstEqnHndl = chain;

  Reorder(*lookup, 1, 3);
  std::vector<std::string> titles;
  std::vector<std::int32_t> var_nos;
  for (const auto& l : g.TableLists[kLookupKind][0]->Links) {
    titles.push_back(l->Title);
    var_nos.push_back(l->VarNo);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"B", "C", "A", "D"}));
  EXPECT_EQ(var_nos, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(heard_id, 1);
  EXPECT_EQ(heard, (std::vector<std::int32_t>{0, 3, 1, 2, 4}));
  EXPECT_TRUE(lk->PEqn.empty());
  EXPECT_FALSE(tv->PEqn.empty());

  heard.clear();
  g.DocumentSaved = true;
  Reorder(*lookup, 2, 2);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(g.DocumentSaved);
  g.MainBlock->FirstEqnHndl = nullptr;
  TableColumnsMoved() = nullptr;
}

// Arrays columns swapped back and forth: every variable of the tab
// follows its column and none is left with a negative or stale number,
// also when the move reaches past the last column.
TEST_F(ColumnMoveTest, ArraysVariablesFollowTheirColumns) {
  Globals& g = G();
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 2, {"X[]", "Y[]", "Z[]"});
  g.TableNR[kArraysKind] = 2;
  g.TableNC[kArraysKind] = 3;
  std::vector<VariableRec*> vars;
  for (const char* name : {"X[1]", "X[2]", "Y[1]", "Z[1]"}) {
    AddVariable(name);
    vars.push_back(g.CurrentBlock->Variable.back().get());
    vars.back()->ArrayNo = 1;
  }
  vars[0]->ColNo = vars[1]->ColNo = 1;
  vars[2]->ColNo = 2;
  vars[3]->ColNo = 3;
  struct Move {
    std::int32_t from, to;
    std::int32_t x, y, z;  // column numbers after the move
  };
  const Move moves[] = {{1, 2, 2, 1, 3}, {3, 1, 3, 2, 1}, {1, 9, 2, 1, 3}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.from << "->" << m.to);
    Reorder(*arrays, m.from, m.to);
    EXPECT_EQ(vars[0]->ColNo, m.x);
    EXPECT_EQ(vars[1]->ColNo, m.x);
    EXPECT_EQ(vars[2]->ColNo, m.y);
    EXPECT_EQ(vars[3]->ColNo, m.z);
    const auto& links = g.TableLists[kArraysKind][0]->Links;
    EXPECT_EQ(links[static_cast<std::size_t>(m.x - 1)]->Title, "X[]");
    EXPECT_EQ(links[static_cast<std::size_t>(m.z - 1)]->Title, "Z[]");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
