// PrintCommand.cpp - the Print command around its dialog.
#include "app/ui/PrintCommand.h"

#include <QPointer>
#include <QTimer>

#include "app/ui/CompileKeepingResults.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/ui/TPrintDlg.h"

namespace kyv {

static bool Shows(MainWindow& w, int slot) {
  const DocumentWindow* form = w.WindowSlots().At(slot);
  return form != nullptr && form->IsVisible;
}

// A list for printing needs compiled equations; the values the user sees
// must stay.
static void CompileForPrinting(MainWindow& w) {
  (void)CompileKeepingResults(
      w, !Shows(w, kSlotResiduals) && !Shows(w, kSlotSolution),
      /*update_residuals=*/false);
}

// The Print dialog; with `preview` its preview opens at once over it.
static void RunPrintCommand(MainWindow& w, bool preview) {
  CompileForPrinting(w);
  const QPointer<DocumentWindow> front = w.FrontWindow();
  {
    TPrintDlg dialog(w.Printer(), &w);
    if (preview)
      QTimer::singleShot(0, &dialog, [&dialog] { dialog.PreviewButtonClick(); });
    dialog.RunPrintSetup = [&w] { w.OnPrintSetup(); };
    dialog.RestoreFocus = [front] {
      if (front == nullptr) return;
      front->BringToFront();
      front->update();
      front->setFocus();
    };
    dialog.exec();
  }
  for (int slot = 1; slot < kSlotWarnings; ++slot)
    if (DocumentWindow* form = w.WindowSlots().At(slot);
        form != nullptr && form->IsVisible)
      form->update();
}

}  // namespace kyv

void kyv::RegisterPrintCommand(MainWindow& w) {
  // File > Print Preview shares the dialog and opens its preview at once.
  w.RegisterMenuDialog(MenuDialog::Print, [&w] {
    RunPrintCommand(w, /*preview=*/w.DialogItemRunning() == "PrintPreview1");
  });
}
