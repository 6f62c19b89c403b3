// DiagramTextCommand.cpp - the diagram's text item dialog from its window.
#include "app/ui/DiagramTextCommand.h"

#include <QAbstractScrollArea>

#include "app/ui/CompileKeepingResults.h"
#include "app/ui/MainWindow.h"
#include "core/model/ErrorState.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/ui/TDiagTextDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "entry/EngineEntry.h"

namespace kyv {

// The dialog on `item` (nil: a new one, or the selected items); true on OK.
static bool RunDiagramTextDialog(MainWindow& w, TDiagramForm& form,
                                 DiagramTextRec* item) {
  TDiagTextDlg dialog(&w, item, form.WindowNo(), form.Mouse().Selection());
  dialog.ChooseColour = w.ChooseColour;
  dialog.Repaint = [&form] { form.InvalidateAllWindows(); };
  dialog.ClientSize = form.Canvas()->viewport()->size();
  const bool ok = dialog.exec() == QDialog::Accepted;
  UnselectAll(form.Mouse().Selection());
  form.InvalidateAllWindows();
  return ok;
}

}  // namespace kyv

void kyv::AddDiagramTextClick(MainWindow& w, TDiagramForm& form) {
  if (RefuseWhileBusy()) return;
  ClearError();
  const CalcOutcome compiled =
      CompileKeepingResults(w, /*compile=*/true, /*update_residuals=*/true);
  // The compile has shown its error.
  if (compiled.refused || !compiled.compiled || compiled.error > 0) return;
  if (!RunDiagramTextDialog(w, form, nullptr)) return;
  form.Show();
  form.BringToFront();
}

void kyv::EditDiagramText(MainWindow& w, TDiagramForm& form) {
  if (RefuseWhileBusy()) return;
  // An input's typed value is committed before its item changes.
  if (!form.UnloadHide()) return;
  (void)RunDiagramTextDialog(w, form, nullptr);
}
