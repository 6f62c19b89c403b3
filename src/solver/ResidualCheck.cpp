// ResidualCheck.cpp - the check of the residuals left by the solve.
#include "solver/ResidualCheck.h"

#include <algorithm>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Services.h"
#include "solver/VariableLimits.h"

namespace kyv {

// Below the tolerance divided by this, a residual passes whatever its
// relative size.
inline constexpr Real kAbsoluteResidualDivisor = 1000.0L;
inline constexpr int kErrorBoxKind = 0;
inline constexpr int kYesNoErrorBoxKind = 3;

static bool IsExamined(const BlockRec& block) {
  const Globals& g = G();
  if (&block == g.MainBlock) return true;
  return block.isSubProgram && block.inUse && block.CallNo > 0 &&
         !block.isPrivate;
}

static bool ViolatesTolerance(const EquationRec& eqn) {
  const Real tol = G().StopCriteria.ResidTol;
  return std::fabs(eqn.RelRes) > tol && eqn.Res != kNoValue &&
         std::fabs(eqn.Res) > tol / kAbsoluteResidualDivisor;
}

// A limit variable's value, or the variable's own limit; a limit variable
// that is not set bounds nothing (as when trial values are clipped).
static Real LimitInForce(const BlockRec& block, std::int32_t limit_var,
                         Real own, Real unbounded) {
  const VariableRec* w = VariableAt(block, limit_var);
  if (!w) return own;
  return w->Value == kInputNotSet ? unbounded : w->Value;
}

static bool IsInput(const BlockRec& block, std::int32_t var_no) {
  const auto inputs = std::clamp<std::int32_t>(block.NIns, 0, kMaxBlockInsOuts);
  const auto end = block.VarNoIns.begin() + inputs;
  return std::find(block.VarNoIns.begin(), end, var_no) != end;
}

// A variable of the block's solution (a subprogram's inputs are its
// caller's) whose value lies below its lower or above its upper limit.
static bool HasValueBeyondLimit(const BlockRec& block) {
  const bool subprogram = &block != G().MainBlock;
  const auto listed = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(block.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    const std::int32_t n = block.AlphaVar[static_cast<std::size_t>(i)];
    const VariableRec* v = VariableAt(block, n);
    if (!v || v->isStringVar || std::fabs(v->Value) >= kNoValue ||
        (subprogram && IsInput(block, n)))
      continue;
    const Real lower =
        LimitInForce(block, v->LowerVarNo, v->Lower, kUnboundedLower);
    const Real upper =
        LimitInForce(block, v->UpperVarNo, v->Upper, kUnboundedUpper);
    if (v->Value < lower || v->Value > upper) return true;
  }
  return false;
}

static void ReportConstrained(BlockRec& block) {
  Globals& g = G();
  if (DistributableProgram()) {
    ShowMessageDlg(GetMessageText(kErrConstrained), kErrorBoxKind,
                   /*sound=*/true);
  } else {
    const std::string text =
        GetMessageText(kErrConstrained) + GetMessageText(kMsgMoreInformation);
    const int answer = ShowMessageDlg(text, kYesNoErrorBoxKind, /*sound=*/true);
    if (answer == kResultYes && g.ShowConstrainedDebug)
      g.ShowConstrainedDebug(block);
  }
  g.LastBlockConverged = false;
  ClearError(g);
  g.NextHelpContext = 0;
}

void CheckResiduals(bool quiet) {
  Globals& g = G();
  for (const auto& entry : g.BlockList) {
    BlockRec& block = *entry;
    if (!IsExamined(block)) continue;
    for (EquationRec* e = block.FirstEqnHndl; e && !g.UserStop;
         e = e->NextEqn) {
      block.LastEqnHndl = e;
      if (!ViolatesTolerance(*e)) continue;
      SetError(kErrConstrained);
      if (!quiet) ReportConstrained(block);
      return;
    }
  }
  // Values set outside the solver, or before a limit variable had its
  // value, are not clipped: such a solution is constrained all the same.
  for (const auto& entry : g.BlockList) {
    BlockRec& block = *entry;
    if (!IsExamined(block) || !HasValueBeyondLimit(block)) continue;
    SetError(kErrConstrained);
    if (!quiet) ReportConstrained(block);
    return;
  }
}

}  // namespace kyv
