// EvalSupport.cpp - linked bounds, the Parametric column test and the
// comparison of property unit settings.
#include "solver/EvalSupport.h"

#include <algorithm>

#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsRecs.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"

namespace kyv {

// Variable `var_no` (1-based) of `block`, nullptr when there is none.
static const VariableRec* LinkedVariable(const BlockRec& block,
                                         std::int32_t var_no) {
  // Numbers start at 1 but the vector at 0, so with 5 variables 1 to 5 are valid. 0 or 6 counts as
  // no link, and the caller keeps the bound it has.
  if (var_no < 1 || var_no > static_cast<std::int32_t>(block.Variable.size()))
    return nullptr;
  return block.Variable[var_no - 1].get();
}

}  // namespace kyv

void kyv::RefreshLinkedBounds(const BlockRec& block, VariableRec& var) {
  if (var.isStringVar) return;
  if (const VariableRec* v = LinkedVariable(block, var.LowerVarNo))
    var.Lower = v->Value;
  if (const VariableRec* v = LinkedVariable(block, var.UpperVarNo))
    var.Upper = v->Value;
  if (const VariableRec* v = LinkedVariable(block, var.GuessVarNo))
    var.Guess = v->Value;
  // Comes after the guess link, so a first call starts from the refreshed Guess; later calls keep
  // the Value already there.
  if (block.CallNo == 0) var.Value = var.Guess;
}

void kyv::RefreshBlockLinkedBounds(BlockRec& block) {
  // Slot 0 is never read: a size of 11 allows indexes 1 to 10, and an empty list gives -1, so the
  // loop does not run.
  const std::int32_t count = std::min<std::int32_t>(
      block.NVarRefNo, static_cast<std::int32_t>(block.VarRefNo.size()) - 1);
  // Order matters while CallNo is 0: a variable linked to one earlier in the list sees its new
  // Value, to a later one the old.
  for (std::int32_t i = 1; i <= count && !HasError(); ++i) {
    const std::int32_t var_no = block.VarRefNo[i];
    if (var_no < 1 || var_no > static_cast<std::int32_t>(block.Variable.size()))
      continue;
    if (VariableRec* var = block.Variable[var_no - 1].get())
      RefreshLinkedBounds(block, *var);
  }
}

// RunParameter relies on this to accept a $COMMON variable with InUse 0 instead of raising error
// 333.
bool kyv::IsParametricColumnVariable(std::int32_t var_no) {
  if (!HasTables(kParametricKind) || TableRowNumber() <= 0)
    return false;
  const auto& vars = DocumentState().ParametricColumnVars;
  return std::find(vars.begin(), vars.end(), var_no) != vars.end();
}

bool kyv::SamePropertyUnits(const UnitInfoRec& a, const UnitInfoRec& b) {
  return a.Units == b.Units && a.Specific == b.Specific &&
         a.TUnits == b.TUnits && a.PUnits == b.PUnits && a.EUnits == b.EUnits;
}
