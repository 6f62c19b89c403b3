// PropertyPlotCommand.cpp - the Plots menu's Property Plot command.
#include "app/ui/PropertyPlotCommand.h"

#include "app/CommandSnapshot.h"
#include "app/ui/TKYV_D.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/PropertyPlotDialog.h"

namespace kyv {

// OK builds the plot in Qt's measures and brings the plot window forward.
static bool PropertyPlotOk(TKYV_D& w, PropertyPlotModel& m) {
  const QtPlotTextMetrics text;
  const QtScreenFontMetrics screen;
  if (!BuildPropertyPlot(m, PropPlotOkContext{screen, text})) return false;
  w.MarkChanged();
  w.ShowKind(kWinPlot);
  w.RefreshPlotWindow();
  return true;
}

static void PropertyPlot1Click(TKYV_D& w) {
  // The model marks the dialog open for as long as it exists.
  PropertyPlotModel model;
  model.PlotAction = [&w](PropertyPlotModel& m) {
    return PropertyPlotOk(w, m);
  };
  model.FormActivate();
  PropertyPlotDialog dialog(&w, model);
  (void)dialog.exec();
}

void RegisterPropertyPlotDialog(TKYV_D& w) {
  w.RegisterMenuDialog(MenuDialog::PropertyPlot,
                       [&w] { PropertyPlot1Click(w); });
}

}  // namespace kyv
