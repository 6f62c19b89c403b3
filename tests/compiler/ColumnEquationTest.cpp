// ColumnEquationTest.cpp - a Lookup table column computed from an equation
// of its columns: the #x references, the values, the errors that keep the
// dialog open, and the scratch statement leaving nothing behind.
#include "compiler/ColumnEquation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SolveDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/AlterColumnDialog.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs column equations against a solved document and one hand-built Lookup table, checking the
// cells written, the boxes shown and the state left behind. SetUp solves the equations first, then
// registers a form and a matching table under the same kind and ID. The tests mostly fill column
// 3, which starts empty, from columns 1 and 2 and from the document's variables, and read it back
// through one-based helpers. Document, table and error state are all global, so several tests also
// check variable counts and name lookups once the evaluation has ended.
class ColumnEquationTest : public SolveDocumentTest {
 protected:
  static constexpr std::int32_t kRows = 5;

  void SetUp() override {
    SolveDocumentTest::SetUp();
    // Gives X = 3 and Y = 4, which later expectations use: #1 + X is 10 + 3 = 13 in row 1.
    Solve("X = 3\nY = X + 1");
    ASSERT_EQ(ReportedError(), 0);
    auto form = std::make_unique<TableFormRec>();
    form->TN = kLookupKind;
    form->MultipleTableID() = 1;
    form->TableName() = "Table 1";
    // Taken before the move, which leaves the local pointer null. The form list owns the form, so
    // form_ is valid only until the slot is replaced.
    form_ = form.get();
    TableForms()[kLookupKind] = std::move(form);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    table->Name = "Table 1";
    table->NR = kRows;
    table->NC = 3;
    // Column 1 holds 10 r, column 2 holds r, column 3 is empty.
    for (std::int32_t c = 1; c <= 3; ++c) {
      auto link = NewDataLink(kRows, kLookupTag);
      link->Column = c;
      link->VarNo = c;
      link->Title = "Col" + std::to_string(c);
      // The c < 3 condition skips column 3, whose cells stay as NewDataLink made them; the tests
      // expect kNoValue there until an equation fills them.
      for (std::int32_t r = 1; r <= kRows && c < 3; ++r)
        link->Data[r - 1] = c == 1 ? 10.0L * r : static_cast<Real>(r);
      table->Links.push_back(std::move(link));
    }
    G().TableLists[kLookupKind].push_back(std::move(table));
    G().TableNR[kLookupKind] = kRows;
    G().TableNC[kLookupKind] = 3;
    // Counted after the solve, so X and Y are included and any later difference comes from the
    // evaluation.
    vars_before_ = G().MainBlock->NVars;
  }

  // Columns and rows count from 1 here as in the equations, while Links and Data count from 0.
  static TDataLink& Column(std::int32_t c) {
    return *G().TableLists[kLookupKind][0]->Links[c - 1];
  }
  static Real Cell(std::int32_t r, std::int32_t c) {
    return Column(c).Data[r - 1];
  }
  std::string LastBox() const {
    auto& boxes = const_cast<ColumnEquationTest*>(this)->services().boxes;
    return boxes.empty() ? std::string() : boxes.back().text;
  }

  TableFormRec* form_ = nullptr;
  std::int32_t vars_before_ = 0;
};

TEST_F(ColumnEquationTest, ExpandsColumnReferences) {
  const std::string r(1, kRowPlaceholder);
  struct Case {
    const char* name;
    const char* text;
    std::string want;  // empty: error 802
  } cases[] = {
      {"this row", "#2*2", "Lookup('Table 1'," + r + ",2)*2"},
      {"row above", "#2[#R-1]", "Lookup('Table 1'," + r + "-1,2)"},
      {"fixed row and names", "a + #3[ 2 ]", "A+Lookup('Table 1',2,3)"},
      {"two references", "#1/#12", ""},
      {"column 0", "#0+1", ""},
      {"column 99", "#99", ""},
      {"no digits", "#+1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    std::string out;
    const bool ok = ExpandColumnReferences(c.text, "Table 1", 3, out);
    // A failing case must also report 3, the column count passed in, as the upper limit. In #1/#12
    // the first reference is valid, but 12 is read as one number and is out of range.
    if (c.want.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(IsError(kErrColumnReference));
      EXPECT_EQ(ErrorState().MessageArgs[0], "3");
      continue;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, c.want);
  }
}

// Values from the columns' contents: column 1 is 10 r, column 2 is r.
TEST_F(ColumnEquationTest, FillsRowsFromTheEquation) {
  struct Case {
    const char* name;
    const char* equation;
    std::int32_t first, last;
    std::vector<Real> want;  // rows first..last
  } cases[] = {
      {"this row", "#2*2", 3, 4, {6, 8}},
      {"row above", "#2[#R-1]", 2, 5, {1, 2, 3, 4}},
      {"with a variable", "#1 + X", 1, 2, {13, 23}},
      {"a zero stays zero", "#2*0", 1, 1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with column 3 empty again, which the check of the rows outside first..last
    // depends on.
    SetUp();
    ASSERT_TRUE(EvaluateColumnEquation(*form_, Column(3), c.first, c.last,
                                       c.equation));
    EXPECT_TRUE(services().boxes.empty()) << LastBox();
    for (std::int32_t r = 1; r <= kRows; ++r) {
      SCOPED_TRACE(r);
      if (r < c.first || r > c.last) {
        EXPECT_EQ(Cell(r, 3), kNoValue);
        continue;
      }
      // The wanted values start at row c.first: for #2[#R-1] over rows 2 to 5, row 2 is want[0] =
      // 1, the value of column 2 in row 1.
      EXPECT_EQ(Cell(r, 3), c.want[static_cast<std::size_t>(r - c.first)]);
      EXPECT_TRUE(Column(3).TableConst[r - 1]);
    }
  }
}

// Each row reads the one of its own column written just before it.
TEST_F(ColumnEquationTest, RowsReadRowsJustWritten) {
  // Seeds the row above the range, so row 2 gives 0.5 + 1 = 1.5 and row 3 gives 2.5. Reading only
  // the old contents would find rows 2 and 3 empty.
  Column(3).Data[0] = 0.5L;
  ASSERT_TRUE(EvaluateColumnEquation(*form_, Column(3), 2, 4, "#3[#R-1]+1"));
  EXPECT_EQ(Cell(2, 3), 1.5L);
  EXPECT_EQ(Cell(3, 3), 2.5L);
  EXPECT_EQ(Cell(4, 3), 3.5L);
}

TEST_F(ColumnEquationTest, ErrorsKeepTheDialogOpen) {
  G().CurrentBlock = G().MainBlock;
  AddVariable("W");  // named, never given a value
  // W was added last, so this count is also its variable number, as the lookup of W below expects.
  const std::int32_t with_w = G().MainBlock->NVars;
  struct Case {
    const char* name;
    const char* equation;
    std::string box;
  } cases[] = {
      {"bad column", "#4*2",
       "A column number must follow the # symbol and it must be between 1 "
       "and 3."},
      {"unknown name", "#2 + Q",
       "Variable Q is not defined and cannot be used in the equation."},
      {"variable without value", "#2 + W",
       "The value of variable W has not been defined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    EXPECT_FALSE(EvaluateColumnEquation(*form_, Column(3), 1, kRows,
                                        c.equation));
    EXPECT_EQ(LastBox(), c.box);
    for (std::int32_t r = 1; r <= kRows; ++r) EXPECT_EQ(Cell(r, 3), kNoValue);
    EXPECT_EQ(G().MainBlock->NVars, with_w);
    // GetVarNo searches the current block, so the main block is selected before asking for
    // leftovers; 0 means the name was not found.
    G().CurrentBlock = G().MainBlock;
    EXPECT_EQ(GetVarNo("Q"), 0);
    EXPECT_EQ(GetVarNo("EnterEquation@@1"), 0);
    EXPECT_EQ(GetVarNo("W"), with_w);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(ColumnEquationTest, ScratchStatementLeavesNothingBehind) {
  const std::int32_t eqns = G().MainBlock->NEqns;
  ASSERT_TRUE(EvaluateColumnEquation(*form_, Column(3), 1, kRows, "#1+Y"));
  // Row 5 is 10 * 5 + 4 = 54.
  EXPECT_EQ(Cell(5, 3), 54.0L);
  Globals& g = G();
  EXPECT_EQ(g.MainBlock->NVars, vars_before_);
  g.CurrentBlock = g.MainBlock;
  EXPECT_EQ(GetVarNo("EnterEquation@@1"), 0);
  EXPECT_EQ(g.StandAloneEqn, nullptr);
  EXPECT_FALSE(g.CompiledOK);
  // Solving the same text again must give the same variable and equation counts, so no scratch
  // equation has joined the document.
  Solve("X = 3\nY = X + 1");
  EXPECT_EQ(ReportedError(), 0);
  EXPECT_EQ(g.MainBlock->NVars, vars_before_);
  EXPECT_EQ(g.MainBlock->NEqns, eqns);
}

TEST_F(ColumnEquationTest, DialogKeepsTheEquationText) {
  {
    // The inner scope destroys this model before the text is checked, so the equation must have
    // been kept in the column itself.
    TableChgDlgModel model(*form_, 3);
    ASSERT_TRUE(model.EquationOffered());
    model.EquationFill = EvaluateColumnEquation;
    model.Choice = AlterChoice::Equation;
    model.EquationText = "#1 / 2";
    model.FirstRow = 1;
    model.LastRow = kRows;
    ASSERT_EQ(model.Apply(), AlterField::None);
    EXPECT_EQ(Cell(4, 3), 20.0L);
    // Column 7 does not exist, so Apply names the equation field as the one at fault, and the
    // column keeps the text of the last successful fill.
    model.EquationText = "#7";
    EXPECT_EQ(model.Apply(), AlterField::Equation);
  }
  EXPECT_EQ(Column(3).Equation, "#1 / 2");
  TableChgDlgModel again(*form_, 3);
  EXPECT_EQ(again.Choice, AlterChoice::Equation);
  EXPECT_EQ(again.EquationText, "#1 / 2");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
