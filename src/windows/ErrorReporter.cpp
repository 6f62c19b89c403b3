// ErrorReporter.cpp - the one way a pending error reaches the user.
#include "windows/ErrorReporter.h"

#include <cstdlib>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

namespace kyv {

namespace {

// Turns a pending error number into text, records it in G().LastErrorReport and shows it in a
// message box, or writes it to the macro log while a macro runs. It does not touch the windows
// itself: selecting text or raising a window is queued in G().EditorEffects. error_no is changed
// in place. It ends at 0 once the user has been told, but a macro run or a hidden warning leaves
// it set.
constexpr std::int32_t kBringTableForward = -4;

bool TableWindowExists() {
  for (const auto& form : G().TableForms)
    if (form) return true;
  return false;
}

void Effect(EditorEffectKind kind, std::int32_t start = 0,
            std::int32_t stop = 0, std::int32_t value = 0) {
  G().EditorEffects.push_back({kind, start, stop, value});
}

}  // namespace

void ReportError(std::int32_t& error_no, std::int32_t sel_start,
                 std::int32_t sel_end, std::int32_t line_no) {
  Globals& g = G();
  error_no = std::abs(error_no);
  bool warning = false;
  if (error_no == kErrFreeText900) {
    if (!g.FormatInfo.ShowWarnings) return;
    warning = true;
    // Ownership is tested before the pointer is read, so a warning whose equation has left the
    // store is reported without a selection.
    if (const EquationRec* eqn = g.WarningEqn;
        eqn && g.EquationStore.Owns(eqn)) {
      sel_start = eqn->SelBeg;
      sel_end = eqn->SelEnd;
      line_no = eqn->LineNo;
    } else {
      line_no = 0;
    }
  }
  if (error_no == kErrUserStop) {
    error_no = 0;
    return;
  }
  std::string text = error_no == kErrFreeText || error_no == kErrFreeText900
                         ? g.ErrorText
                         : GetMessageText(error_no);
  // During table runs the text gets a prefix: run 3 of a table named T gives "T, Run 3: " before
  // the message.
  if (g.TableRunNo > 0) {
    const std::string run = std::to_string(g.TableRunNo);
    text = (g.TableRunName.empty() ? "Run " + run
                                   : g.TableRunName + ", Run " + run) +
           ": " + text;
  }
  if (g.DiagramStatement && error_no != kErrFreeText && g.CurrentEqn &&
      g.EquationStore.Owns(g.CurrentEqn))
    text = "Diagram input error: " + text + " " + g.CurrentEqn->PEqn;
  ErrorReportRec& report = g.LastErrorReport;
  // Filled before the early returns below, with no line and no selection until `select` allows
  // them.
  report = ErrorReportRec{error_no, text, 0, -1, -1};
  const bool macro = g.MacroRunning != MacroRunKind::None;
  if (error_no == kErrNotEnoughMemory) {
    if (macro) {
      WriteMacroLog(text);
      return;
    }
    ShowMessageDlg(text, 0, true);
    error_no = 0;
    return;
  }
  if (g.LoadingLibrary || g.DistributableMode) line_no = 0;
  const bool select = line_no > 0 && !g.DiagramStatement &&
                      !g.DiagramButtonRun && !g.DistributableMode;
  // The negative kBringTableForward fails line_no > 0, so it selects nothing and counts only after
  // the message box.
  if (select) {
    report.LineNo = line_no;
    report.SelStart = sel_start;
    report.SelEnd = sel_end;
    if (sel_start >= 0)
      Effect(EditorEffectKind::Select, sel_start, sel_end, line_no);
  }
  if (g.PurgeRunning && error_no == kErrTooManyVariables) {
    error_no = 0;
    return;
  }
  if (macro) {
    WriteMacroLog(text);
    return;
  }
  const bool information = warning || error_no == kErrConstrained;
  ShowMessageDlg(text, information ? 1 : 0, error_no != kErrFreeText900);
  if (!g.DiagramButtonRun && !g.DistributableMode) {
    if (line_no > 0 && !g.DiagramStatement) {
      Effect(EditorEffectKind::ShowEquations);
    } else if (line_no == kBringTableForward && TableWindowExists()) {
      Effect(EditorEffectKind::ShowTable);
    }
  }
  error_no = 0;
}

}  // namespace kyv
