// PropertyPlotCommand.cpp - the Plots menu's Property Plot command.
#include "app/ui/PropertyPlotCommand.h"

#include "app/CommandSnapshot.h"
#include "app/ui/TKYV_D.h"
#include "plots/PropPlotDialog.h"
#include "plots/ui/TPropertyPlotDlg.h"

namespace kyv {

static void PropertyPlot1Click(TKYV_D& w) {
  // The model marks the dialog open for as long as it exists.
  TPropPlotDlg model;
  model.FormActivate();
  TPropertyPlotDlg dialog(&w, model);
  (void)dialog.exec();
}

void RegisterPropertyPlotDialog(TKYV_D& w) {
  w.RegisterMenuDialog(MenuDialog::PropertyPlot,
                       [&w] { PropertyPlot1Click(w); });
}

}  // namespace kyv
