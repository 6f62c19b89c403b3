// RunInputsTest.cpp - what a run takes from its row: which cells are
// inputs, the errors of cells that cannot be taken, columns the equations
// do not use, the real part of a complex variable, and when the runs of a
// range may share a partition.
#include "analysis/RunInputs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SolveTableFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// A cell of run 2 that cannot be taken, and the message that says why.
TEST_F(SolveTableTest, CellsThatCannotBeTakenNameRunColumnAndVariable) {
  struct Case {
    const char* name;
    const char* equations;
    std::vector<std::string> columns;
    std::int32_t column;  // the column entered in run 2
    Real value;
    int error;
    const char* text;
  };
  const Case cases[] = {
      {"not a number",
       kCubic,
       {"x", "c"},
       2,
       std::numeric_limits<Real>::quiet_NaN(),
       kErrIllegalTableEntry,
       "Illegal table entry in run 2 column 2."},
      {"fixed by an equation",
       "c = 5\nx = 2*c\n",
       {"x", "c"},
       2,
       7.0L,
       kErrTableSetsFixedVariable,
       "c is previously set to a value in the Equations window or the "
       "Diagram window."},
      {"integration variable",
       "y = INTEGRAL(2*t, t, 0, 1)\n",
       {"y", "t"},
       2,
       0.5L,
       kErrIntegrationVarFixed,
       "t is used as an integration variable and it cannot be set to a "
       "constant or assigned to a value in the Parametric table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFormRec& form = MakeTable(c.equations, c.columns, 3);
    Enter(form, c.column, 2, 1.0L);
    CurrentTableOf(form)->Links[c.column - 1]->Data[1] = c.value;
    (void)ReadRunInputs(form, 2, /*copy_uncertainties=*/false);
    EXPECT_EQ(ErrorNumber(G()), c.error);
    EXPECT_EQ(GetMessageText(c.error), c.text);
  }
}

// An entered cell holding the empty value is no input. Here every cell
// is marked entered, but run 2 takes y where runs 1 and 3 take x: the
// runs do not share a partition. With c = 10, x + y + w = c and
// w = x - 2y: x = 4 gives y = -2; y = 6 gives x = 8; x = 3 gives y = -4.
TEST_F(SolveTableTest, EnteredEmptyCellIsNoInput) {
  TableFormRec& form =
      MakeTable("x + y + w = c\nw = x - 2*y\n", {"c", "x", "y"}, 3);
  MultipleTableRec& table = *CurrentTableOf(form);
  const std::vector<std::vector<Real>> columns = {{10.0L, 10.0L, 10.0L},
                                                  {4.0L, kNoValue, 3.0L},
                                                  {kNoValue, 6.0L, kNoValue}};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t r = 0; r < 3; ++r) {
      table.Links[c]->Data[r] = columns[c][r];
      table.Links[c]->TableConst[r] = true;
    }
  }
  EXPECT_FALSE(IsRunInput(*table.Links[1], 2));
  EXPECT_TRUE(IsRunInput(*table.Links[1], 1));
  EXPECT_TRUE(InputPatternDiffers(form, 1, 3));
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.solved, 3);
  EXPECT_EQ(outcome.partitions, 3);
  EXPECT_NEAR(Cell(form, 3, 1), -2.0L, 2.0L * kRootTolerance);
  EXPECT_NEAR(Cell(form, 2, 2), 8.0L, 8.0L * kRootTolerance);
  EXPECT_NEAR(Cell(form, 3, 3), -4.0L, 4.0L * kRootTolerance);
}

// Holding Ctrl when the first run ends makes every run partition anew.
TEST_F(SolveTableTest, ControlKeyMakesEveryRunPartition) {
  TableFormRec& form = MakeTable(kCubic, {"c", "x"}, 5);
  EnterColumn(form, 1, kCubicInputs);
  EXPECT_FALSE(InputPatternDiffers(form, 1, 5));
  services().control_key_held = true;
  EXPECT_TRUE(InputPatternDiffers(form, 1, 5));
  EXPECT_EQ(DoSolveTable(SolveTableRequest{}).partitions, 5);
}

// A column whose variable the equations do not use gives the variable its
// value but is not counted as an input, and nothing is written into it.
TEST_F(SolveTableTest, ColumnTheEquationsDoNotUse) {
  TableFormRec& form = MakeTable(kCubic, {"c", "x", "z"}, 2);
  EnterColumn(form, 1, {2.0L, 10.0L});
  Enter(form, 3, 1, 7.0L);
  EXPECT_EQ(ReadRunInputs(form, 1, false), 1);
  EXPECT_EQ(Var("z").Value, 7.0L);
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.solved, 2);
  EXPECT_EQ(Cell(form, 3, 2), kNoValue);
}

// Entering the real part w_r of a complex variable makes its imaginary
// part zero for the run: z = 2 w is then 3 + 0i for w_r = 1.5.
TEST_F(SolveTableTest, RealPartFixesImaginaryPartAtZero) {
  TableFormRec& form =
      MakeTable("$COMPLEX ON i\nz = 2*w\n", {"w_r", "z_r", "z_i"}, 1);
  Enter(form, 1, 1, 1.5L);
  const SolveTableOutcome outcome = DoSolveTable(SolveTableRequest{});
  EXPECT_EQ(outcome.solved, 1);
  EXPECT_EQ(Cell(form, 2, 1), 3.0L);
  EXPECT_EQ(Cell(form, 3, 1), 0.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
