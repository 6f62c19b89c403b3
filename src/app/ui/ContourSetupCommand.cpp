// ContourSetupCommand.cpp - opens the X-Y-Z Plot Setup dialog for a new
// plot or as an overlay on the plot shown.
#include "app/ui/ContourSetupCommand.h"

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "plots/model/PlotList.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TContourSetupDlg.h"

namespace kyv {

// Turns the menu item or button that ran into a setup mode, then runs the setup dialog modally on
// the shared plot records. An overlay goes on only when SelectPlot returns 1, and the shown plot
// is stored before the dialog reads the records. OK in the dialog marks the document changed and
// brings the Plot window up from a callback; a last refresh follows however the dialog ends.
ContourSetupMode ContourSetupModeOfItem(const std::string& item) {
  if (item == "ContourPlot2" || item == "OverlayPlot1" ||
      item == "OverlayPlotButton1")
    return ContourSetupMode::Overlay;
  return ContourSetupMode::NewPlot;
}

static void ContourSetupCommand(MainWindow& w) {
  const ContourSetupMode mode = ContourSetupModeOfItem(w.DialogItemRunning());
  PlotFormRec& plots = PlotFormState();
  if (mode == ContourSetupMode::Overlay) {
    bool points = false;
    if (w.SelectPlot(points) != 1) return;
    StoreShownPlot(plots, plots.CurrentPlot);
  }
  Globals& g = G();
  g.DialogOpen = true;
  {
    TContourSetupDlg dialog(&w, mode, plots);
    dialog.OkAction = [&w, &dialog](TContourSetup& m) {
      const QtScreenFontMetrics screen;
      const ContourOkContext ctx{screen, dialog.ProgressView()};
      // A false result leaves the document unmarked and the Plot window as it was.
      if (!m.OKBtnClick(ctx)) return false;
      MarkChanged(StatusReason::PlotsEdited);
      w.ShowKind(kWinPlot);
      w.RefreshPlotWindow();
      return true;
    };
    dialog.Sync();
    (void)dialog.exec();
  }
  g.DialogOpen = false;
  w.RefreshPlotWindow();
}

void RegisterContourSetupDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::ContourSetup, [&w] { ContourSetupCommand(w); });
}

}  // namespace kyv
