// CurveFitCommand.cpp - the Plots menu's Curve Fit command.
#include "app/ui/CurveFitCommand.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "analysis/ui/TCurveFitDlg.h"
#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

static TPlotForm* PlotWindow(const MainWindow& w) {
  for (QMdiSubWindow* sub : w.MdiArea()->subWindowList())
    if (auto* form = dynamic_cast<TPlotForm*>(sub->widget())) return form;
  return nullptr;
}

// The menu item has brought the Plot window forward on its current plot.
static void RunCurveFit(MainWindow& w) {
  PlotFormRec& plots = PlotFormState();
  // The dialog places the equation from the plot's rectangle.
  StoreShownPlot(plots, plots.CurrentPlot);
  Globals& g = G();
  g.DialogOpen = true;
  bool plotted = false;
  {
    TCurveFitDlg dialog(&w, plots.CurrentPlot);
    plotted = dialog.exec() == QDialog::Accepted;
  }
  g.DialogOpen = false;
  if (!plotted) return;
  MarkChanged(StatusReason::PlotsEdited);
  w.ShowKind(kWinPlot);
  if (TPlotForm* form = PlotWindow(w)) form->Refresh();
}

void RegisterCurveFitDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::CurveFit, [&w] { RunCurveFit(w); });
}

}  // namespace kyv
