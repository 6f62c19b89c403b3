// PropertyPlotCommand.cpp - the Plots menu's Property Plot command.
#include "app/ui/PropertyPlotCommand.h"

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "plots/PropPlotDialog.h"
#include "plots/PropPlotOk.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TPropertyPlotDlg.h"

namespace kyv {

// OK builds the plot in Qt's measures and brings the plot window forward.
static bool PropertyPlotOk(MainWindow& w, TPropPlotDlg& m) {
  const QtPlotTextMetrics text;
  const QtScreenFontMetrics screen;
  if (!BuildPropertyPlot(m, PropPlotOkContext{screen, text})) return false;
  MarkChanged(StatusReason::PlotsEdited);
  w.ShowKind(kWinPlot);
  w.RefreshPlotWindow();
  return true;
}

static void RunPropertyPlot(MainWindow& w) {
  // The model marks the dialog open for as long as it exists.
  TPropPlotDlg model;
  model.PlotAction = [&w](TPropPlotDlg& m) { return PropertyPlotOk(w, m); };
  model.FormActivate();
  TPropertyPlotDlg dialog(&w, model);
  (void)dialog.exec();
}

void RegisterPropertyPlotDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::PropertyPlot, [&w] { RunPropertyPlot(w); });
}

}  // namespace kyv
