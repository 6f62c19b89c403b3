// SolveTableFixture.h - a started program with a Parametric table "Table 1"
// over the variables of equations of the test's choosing, for the Solve
// Table tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "analysis/SolveTable.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {

// c = k^3 + k makes k the one real root of x^3 + x = c (the left side is
// increasing): the runs of the table solve to x = 1 ... 5. Written as two
// equations, x and y are one block that Newton's method solves.
inline const std::vector<Real> kCubicInputs = {2.0L, 10.0L, 30.0L, 68.0L,
                                               130.0L};
inline constexpr char kCubic[] = "x^3 + y = c\ny = x\n";
// The solver stops once the relative residuals are below 1e-6 (the default
// stop criterion) or the relative change of the variables below 1e-9; a
// root is then this close, relatively, to the exact one.
inline constexpr Real kRootTolerance = 1e-6L;

class SolveTableTest : public ProgramTest {
 protected:
  // Compiles `equations`, then makes "Table 1" of `runs` empty runs with
  // a column for each of `names` (a name the equations lack becomes a new
  // variable), the range 1..runs.
  TableFormRec& MakeTable(const std::string& equations,
                          const std::vector<std::string>& names,
                          std::int32_t runs) {
    SetEquations(equations);
    (void)Compile(CalcRequest{});
    Globals& g = G();
    g.CurrentBlock = g.MainBlock;
    std::vector<std::int32_t> vars;
    for (const std::string& name : names) {
      if (GetVarNo(name) == 0) AddVariable(name);
      vars.push_back(GetVarNo(name));
    }
    g.ParametricColumnVars = vars;
    g.TableNR[kParametricKind] = runs;
    g.TableNC[kParametricKind] = static_cast<std::int32_t>(names.size());
    TableFormRec& form = *CreateTableWindow(kParametricKind);
    form.TableName() = "Table 1";
    MultipleTableRefresh(form);
    for (std::size_t i = 0; i < names.size(); ++i)
      CurrentTableOf(form)->Links[i]->Title = names[i];
    g.TableRunFirst = 1;
    g.TableRunLast = runs;
    g.TableRunBackwards = false;
    return form;
  }

  // Enters `value` into column `col` of `run`, as the user types it.
  static void Enter(TableFormRec& form, std::int32_t col, std::int32_t run,
                    Real value) {
    SetmyCell(form, form.MultipleTableID(), value, /*a_tn=*/0, run, col,
              /*set_table_const=*/1);
  }

  // Enters `values` down column `col` from run 1.
  static void EnterColumn(TableFormRec& form, std::int32_t col,
                          const std::vector<Real>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      Enter(form, col, static_cast<std::int32_t>(i + 1), values[i]);
  }

  static Real Cell(const TableFormRec& form, std::int32_t col,
                   std::int32_t run) {
    return CurrentTableOf(form)
        ->Links[static_cast<std::size_t>(col - 1)]
        ->Data[static_cast<std::size_t>(run - 1)];
  }

  static VariableRec& Var(const std::string& name) {
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }
};

}  // namespace kyv
