// ConstrainedResults.cpp - the variables and equations a constrained
// solution left.
#include "solution/ConstrainedResults.h"

#include <algorithm>
#include <cmath>

#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "solution/SolutionText.h"

namespace kyv {

// A value within this of a limit sits on it.
inline constexpr Real kOnLimit = 1e-99L;

// Lower and upper limit in force: a limit variable's value, else the
// variable's own limit.
static Real LimitValue(const BlockRec& block, std::int32_t limit_var,
                       Real own) {
  const VariableRec* v = limit_var > 0 ? VariableAt(block, limit_var) : nullptr;
  return v ? v->Value : own;
}

static bool IsInput(const BlockRec& block, std::int32_t n) {
  const auto inputs = std::clamp<std::int32_t>(block.NIns, 0, kMaxBlockInsOuts);
  return std::find(block.VarNoIns.begin(), block.VarNoIns.begin() + inputs,
                   n) != block.VarNoIns.begin() + inputs;
}

// The main program, and every subprogram in use that was called.
static bool IsShownConstrained(const BlockRec& block) {
  if (&block == G().MainBlock) return true;
  return block.isSubProgram && block.inUse && block.NCalls > 0;
}

static void AddConstrainedVariables(const BlockRec& block,
                                    ConstrainedInfo& info) {
  const bool subprogram = &block != G().MainBlock;
  for (const std::int32_t n : AlphabeticalVars(block)) {
    const VariableRec* v = VariableAt(block, n);
    if (!v || (subprogram && IsInput(block, n))) continue;
    const Real lower = LimitValue(block, v->LowerVarNo, v->Lower);
    const Real upper = LimitValue(block, v->UpperVarNo, v->Upper);
    const bool at_lower = lower >= v->Value - kOnLimit;
    if (!at_lower && upper > v->Value + kOnLimit) continue;
    info.variables.push_back({SolutionDisplayName(*v), &block, v->DisplayF, v->Value,
                              lower, upper, at_lower});
  }
}

}  // namespace kyv

kyv::ConstrainedInfo kyv::AnalyseConstrained() {
  const Globals& g = G();
  ConstrainedInfo info;
  const Real tolerance = g.StopCriteria.ResidTol;
  for (const auto& entry : g.BlockList) {
    if (!entry || !IsShownConstrained(*entry)) continue;
    AddConstrainedVariables(*entry, info);
  }
  for (const auto& entry : g.BlockList) {
    if (!entry || !IsShownConstrained(*entry)) continue;
    for (const EquationRec* e = entry->FirstEqnHndl; e; e = e->NextEqn) {
      if (!(std::fabs(e->RelRes) > tolerance)) continue;
      info.equations.push_back({e, entry.get(), e->Res, e->RelRes});
    }
  }
  return info;
}
