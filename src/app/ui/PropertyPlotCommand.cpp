// PropertyPlotCommand.cpp - the Plots menu's Property Plot command.
#include "app/ui/PropertyPlotCommand.h"

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/ui/PropertyPlotDialog.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// OK builds the plot in Qt's measures and brings the plot window forward.
static bool PropertyPlotOk(MainWindow& w, PropertyPlotModel& m) {
  const QtPlotTextMetrics text;
  const QtScreenFontMetrics screen;
  if (!BuildPropertyPlot(m, PropPlotOkContext{screen, text})) return false;
  w.MarkChanged();
  w.ShowKind(kWinPlot);
  w.RefreshPlotWindow();
  return true;
}

static void RunPropertyPlot(MainWindow& w) {
  // The model marks the dialog open for as long as it exists.
  PropertyPlotModel model;
  model.PlotAction = [&w](PropertyPlotModel& m) {
    return PropertyPlotOk(w, m);
  };
  model.FormActivate();
  PropertyPlotDialog dialog(&w, model);
  (void)dialog.exec();
}

void RegisterPropertyPlotDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::PropertyPlot, [&w] { RunPropertyPlot(w); });
}

}  // namespace kyv
