// SolveTableCommand.cpp - the Solve Table dialog over the main window.
#include "app/ui/SolveTableCommand.h"

#include <QTableView>

#include "analysis/ui/TSolveTableDlg.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/RunPolicies.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "diagram/DiagramWindow.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"

namespace kyv {

// The grid repaints the run's row and scrolls it into view while the
// window shows; the repaint happens as the run loop lets events through.
static void ShowRunRow(MainWindow& w, std::int32_t run) {
  auto* form = dynamic_cast<TTableForm*>(w.WindowSlots().At(kSlotParametric));
  if (form == nullptr || form->Grid == nullptr || !form->Grid->isVisible())
    return;
  QTableView* grid = form->Grid;
  const QModelIndex cell = form->GridModel->index(run - 1, 0);
  if (!cell.isValid()) return;
  grid->scrollTo(cell);
  grid->viewport()->update();
}

static void CloseResultWindows(MainWindow& w) {
  for (const int slot : {kSlotSolution, kSlotResiduals, kSlotComputationalFlow})
    if (DocumentWindow* form = w.WindowSlots().At(slot)) form->Hide();
}

bool RunSolveTableDialog(MainWindow& w) {
  TSolveTableDlg dialog(&w);
  dialog.OfferDiagramInput(HasInput());
  dialog.BeforeRuns = [&w] {
    CloseResultWindows(w);
    w.StoreAndCloseLookup();
  };
  dialog.AfterRuns = [&w] { w.RestoreLookup(); };
  dialog.AfterRun = [&w](std::int32_t run) { ShowRunRow(w, run); };
  // A batch run takes the dialog as it opens: nobody is there to answer.
  if (BatchRuns()) dialog.OKBtnClick();
  const bool ok = BatchRuns() ? dialog.result() == QDialog::Accepted
                              : dialog.exec() == QDialog::Accepted;
  if (!ok) return false;
  MarkChanged(StatusReason::AnalysisStored);
  const Globals& g = G();
  // The filled table comes to the front, even when it was hidden.
  if (!BatchRuns() && !HasError(g)) w.ShowKind(kWinParametric);
  // What the runs warned of, unless an error is left to report.
  if (!BatchRuns() && !HasError(g) && g.WarningsEnabled &&
      ShowsWarningsDialog()) {
    w.OnShowWarnings();
    w.raise();
  }
  return true;
}

}  // namespace kyv
