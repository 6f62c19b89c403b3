// ResidualCheck.cpp - the check of the residuals left by the solve.
#include "solver/ResidualCheck.h"

#include <cmath>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Services.h"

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

static void ReportConstrained(BlockRec& block) {
  Globals& g = G();
  if (g.DistributableMode) {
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
}

}  // namespace kyv
