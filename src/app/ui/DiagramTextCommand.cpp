// DiagramTextCommand.cpp - the diagram's text item dialog from its window.
#include "app/ui/DiagramTextCommand.h"

#include <QAbstractScrollArea>

#include "app/ui/CompileKeepingResults.h"
#include "app/ui/MainWindow.h"
#include "core/model/ErrorState.h"
#include "diagram/ui/TDiagTextDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "entry/EngineEntry.h"

void kyv::AddDiagramTextClick(MainWindow& w, TDiagramForm& form) {
  if (RefuseWhileBusy()) return;
  ClearError();
  const CalcOutcome compiled =
      CompileKeepingResults(w, /*compile=*/true, /*update_residuals=*/true);
  // The compile has shown its error.
  if (compiled.refused || !compiled.compiled || compiled.error > 0) return;
  TDiagTextDlg dialog(&w, nullptr, form.WindowNo(), form.Mouse().Selection());
  dialog.ChooseColour = w.ChooseColour;
  dialog.Repaint = [&form] { form.InvalidateAllWindows(); };
  dialog.ClientSize = form.Canvas()->viewport()->size();
  if (dialog.exec() != QDialog::Accepted) return;
  form.Show();
  form.BringToFront();
  form.InvalidateAllWindows();
}
