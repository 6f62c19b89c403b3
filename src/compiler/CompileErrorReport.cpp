// CompileErrorReport.cpp - the report of a compile error.
#include "compiler/CompileErrorReport.h"

#include <string>

#include "compiler/Compilation.h"
#include "core/document/CompileSummary.h"
#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/report/ErrorReporter.h"
#include "solver/BlockPartition.h"

namespace kyv {

// Turns the error that a compile pass left in ErrorNo into what the user sees. ReportCompileError
// first puts held values back, then chooses: a block mismatch becomes a yes/no question built on
// the compile summary, whose answer either partitions the blocks for the debug view or disposes of
// the equations. Other errors go through ReportPendingError, which needs StmtStart, StmtEnd and
// LineNo still set for the statement at fault.
void ReportPendingError(std::int32_t sel_start, std::int32_t sel_end,
                        std::int32_t line_no) {
  Globals& g = G();
  // ReportError works on a copy: the message box it shows still sees
  // ErrorNo as it was (a warning negative).
  std::int32_t error = ErrorNumber(g);
  ReportError(error, sel_start, sel_end, line_no);
  SetErrorNumber(g, error);
}

void ReportCompileError() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  comp.CompileProgressShown = false;
  BlockRec& main = *g.MainBlock;
  // Runs ahead of both branches, so what follows finds the held value in place of the kInputNotSet
  // marker.
  for (std::int32_t n = 0; n < main.NVars; ++n) {
    VariableRec& v = *main.Variable[static_cast<std::size_t>(n)];
    if (v.Value == kInputNotSet) v.Value = v.HoldValue;
  }
  if (IsError(g, kErrBlockMismatch)) {
    // A negative StmtStart means there is no statement to select.
    if (comp.StmtStart >= 0)
      g.EditorEffects.push_back({EditorEffectKind::Select, comp.StmtStart,
                                 comp.StmtEnd, comp.LineNo});
    std::string question;
    GetCompileSummary(comp.ErrorBlock ? *comp.ErrorBlock : main, 0,
                      comp.CompileOnly, question);
    question += GetMessageText(kMsgShowDebug);
    g.NeedSecondPass = false;
    if (ShowMessageDlg(question, 3, true) == kResultYes) {
      // Cleared on both sides of the partitioning: it starts without the mismatch pending, and an
      // error it raises itself does not outlive the request for the debug view.
      ClearError(g);
      PartitionBlocks(nullptr);
      ClearError(g);
      comp.DebugRequested = true;
      g.EditorEffects.push_back({EditorEffectKind::ShowDebug, 0, 0, 0});
    } else {
      DisposeCompiledEquations(1);
      SetErrorNumber(g, kErrUserStop);
    }
  } else {
    ReportPendingError(comp.StmtStart, comp.StmtEnd, comp.LineNo);
  }
  // The ownership test comes before the dereference; a record outside EquationStore is left alone.
  if (g.CurrentEqn && g.EquationStore.Owns(g.CurrentEqn))
    g.CurrentEqn->PEqn.clear();
}

}  // namespace kyv
