// PlotDialogsCommand.cpp - the plot dialogs run from the Plots menu and
// the plot window.
#include "app/ui/PlotDialogsCommand.h"

#include <QMdiArea>

#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/ui/TDeletePlotDlg.h"
#include "plots/ui/TModAxisDlg.h"
#include "plots/ui/TModPlot.h"
#include "plots/ui/TModPlot3DDlg.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

// Runs the modal plot dialogs on the shared PlotFormState() and then redraws the plot window from
// it. Each command checks that there is a plot to work on, runs its dialog through RunPlotDialog,
// marks the document changed on OK and calls RefreshPlotWindow. The window is looked up in its
// slot at each refresh, so a missing one is simply skipped.
static TPlotForm* PlotDialogsCommandPlotWindow(MainWindow& w) {
  return dynamic_cast<TPlotForm*>(w.WindowSlots().At(kSlotPlot));
}

void RefreshPlotWindow(MainWindow& w, bool to_front) {
  TPlotForm* form = PlotDialogsCommandPlotWindow(w);
  if (form == nullptr) return;
  form->Refresh();
  // The redraw above happens in any case; with an empty plot list the window is not shown or
  // raised, even when `to_front` asks for it.
  if (!to_front || form->Plots().PlotList.empty()) return;
  form->Show();
  form->BringToFront();
}

int RunPlotDialog(QDialog& dialog) {
  Globals& g = G();
  // The flag is up just while exec() runs, so code elsewhere can tell from the globals that a
  // dialog is open.
  g.DialogOpen = true;
  const int result = dialog.exec();
  g.DialogOpen = false;
  return result;
}

static void RunModifyAxes(MainWindow& w) {
  PlotFormRec& form = PlotFormState();
  TModAxisDlg dialog(&w, form, form.ModifyAxisNo);
  if (!dialog.HasPlot()) return;
  const bool ok = RunPlotDialog(dialog) == QDialog::Accepted;
  if (ok) MarkChanged(StatusReason::PlotsEdited);
  // `ok` doubles as `to_front`: Cancel still redraws but leaves the window order alone.
  RefreshPlotWindow(w, ok);
}

// The Modify Plot dialog of a 2-D plot; an X-Y-Z surface has none.
static void ModifyPlot2D(MainWindow& w, PlotFormRec& form) {
  // CurrentPlot counts from 1, so plot 3 is element 2. RunModifyPlot has already checked the
  // range; a call from elsewhere would have to do the same.
  const MultiplePlotRec& plot =
      *form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)];
  if (!plot.PlotInfoList.empty() &&
      plot.PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D)
    return;
  TModPlot dialog(&w, form);
  if (!dialog.HasPlot()) return;
  dialog.Repaint = [&w] { RefreshPlotWindow(w, false); };
  const bool ok = RunPlotDialog(dialog) == QDialog::Accepted;
  if (ok) MarkChanged(StatusReason::PlotsEdited);
  // Repaint may have drawn edits while the dialog was open, so the window is redrawn after Cancel
  // as well.
  RefreshPlotWindow(w, ok);
  // Its last line deleted, the last plot went with the window.
  if (ok && form.PlotList.empty() && w.MdiArea() != nullptr)
    w.MdiArea()->activateNextSubWindow();
}

static void RunModifyPlot(MainWindow& w) {
  PlotFormRec& form = PlotFormState();
  const auto n = form.CurrentPlot;
  // With an empty list each value fails: 0 is below 1, and 1 is above the size 0.
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size())) return;
  if (!Has3DPoints(*form.PlotList[static_cast<std::size_t>(n - 1)])) {
    ModifyPlot2D(w, form);
    return;
  }
  TModPlot3DDlg dialog(&w, form);
  if (!dialog.HasPlot()) return;
  dialog.Repaint = [&w] { RefreshPlotWindow(w, false); };
  const bool ok = RunPlotDialog(dialog) == QDialog::Accepted;
  if (ok) MarkChanged(StatusReason::PlotsEdited);
  RefreshPlotWindow(w, ok);
}

static void RunDeletePlotWindow(MainWindow& w) {
  PlotFormRec& form = PlotFormState();
  if (form.PlotList.empty()) return;
  TDeletePlotDlg dialog(&w, form);
  // Cancel leaves at once, with no change mark and no redraw.
  if (RunPlotDialog(dialog) != QDialog::Accepted) return;
  MarkChanged(StatusReason::PlotsEdited);
  RefreshPlotWindow(w, false);
}

void RegisterPlotDialogs(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::ModifyAxes, [&w] { RunModifyAxes(w); });
  w.RegisterMenuDialog(MenuDialog::ModifyPlot, [&w] { RunModifyPlot(w); });
  w.RegisterMenuDialog(MenuDialog::DeletePlot,
                       [&w] { RunDeletePlotWindow(w); });
}

}  // namespace kyv
