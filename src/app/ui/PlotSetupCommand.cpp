// PlotSetupCommand.cpp - the commands that open the Plot Setup dialog in
// one of its modes: X-Y, bar and polar plots, and an overlay on the plot
// shown (whose 3-D plot takes the X-Y-Z set-up instead).
#include "app/ui/PlotSetupCommand.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/model/PlotList.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotSetup.h"
#include "plots/ui/TSkipStrLabelDlg.h"
#include "tables/TableForm.h"

namespace kyv {

// The mode of the item or button that runs the dialog.
static PlotSetupMode ModeOfItem(const std::string& item) {
  if (item == "BarPlot1") return PlotSetupMode::Bar;
  if (item == "PolarPlot1") return PlotSetupMode::Polar;
  if (item == "OverlayPlot1" || item == "OverlayXYPlot1" ||
      item == "OverlayPlotButton1")
    return PlotSetupMode::Overlay;
  return PlotSetupMode::XY;
}

static bool ShownPlotIs3D(const PlotFormRec& plots) {
  if (plots.CurrentPlot < 1) return false;
  const MultiplePlotRec& shown =
      *plots.PlotList[static_cast<std::size_t>(plots.CurrentPlot - 1)];
  return !shown.PlotInfoList.empty() &&
         shown.PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
}

// The dialog plots table columns: without a table it does not open.
bool PlotSetupHasTable() {
  const Globals& g = G();
  for (std::size_t kind = 1; kind < kTableKindSlots; ++kind)
    if (TableForms()[kind] && !g.TableLists[kind].empty()) return true;
  return false;
}

static TPlotForm* PlotSetupCommandPlotWindow(const MainWindow& w) {
  for (QMdiSubWindow* sub : w.MdiArea()->subWindowList())
    if (auto* form = dynamic_cast<TPlotForm*>(sub->widget())) return form;
  return nullptr;
}

// OK: the lines are built in Qt's measures, the String Label Setup dialog
// over the set-up; a plot that was made is shown in front.
static bool PlotSetupOk(MainWindow& w, TPlotSetup& dialog, PlotSetupModel& m) {
  const QtPlotTextMetrics text;
  const QtScreenFontMetrics screen;
  const PlotSetupOkContext ctx{
      screen, text, [&dialog](SkipStrLabelModel& skip) {
        TSkipStrLabelDlg labels(&dialog, skip);
        return labels.exec() == QDialog::Accepted;
      }};
  const bool closes = m.OKBtnClick(ctx);
  if (m.Plots().Visible && m.MPRPtr != nullptr &&
      !m.MPRPtr->PlotInfoList.empty()) {
    MarkChanged(StatusReason::PlotsEdited);
    w.ShowKind(kWinPlot);
    if (TPlotForm* form = PlotSetupCommandPlotWindow(w)) form->Refresh();
  }
  return closes;
}

static void PlotSetupCommand(MainWindow& w) {
  if (!PlotSetupHasTable()) return;
  const PlotSetupMode mode = ModeOfItem(w.DialogItemRunning());
  PlotFormRec& plots = PlotFormState();
  if (mode == PlotSetupMode::Overlay) {
    bool points = false;
    if (w.SelectPlot(points) != 1) return;
    if (ShownPlotIs3D(plots)) {
      w.RunDialogItem(MenuDialog::ContourSetup, w.DialogItemRunning());
      return;
    }
    StoreShownPlot(plots, plots.CurrentPlot);
  }
  Globals& g = G();
  ClearError();
  g.DialogOpen = true;
  {
    TPlotSetup dialog(&w, mode, plots);
    dialog.OkAction = [&w, &dialog](PlotSetupModel& m) {
      return PlotSetupOk(w, dialog, m);
    };
    dialog.Sync();
    if (dialog.Opened()) {
      (void)dialog.exec();
    } else if (HasError()) {
      ShowMessageDlg(GetMessageText(ErrorNumber()), 2, true);
      ClearError();
    }
  }
  g.DialogOpen = false;
  // Cancel may have taken the new plot away and brought another forward.
  w.RefreshPlotWindow();
}

void RegisterPlotSetupDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::PlotSetup, [&w] { PlotSetupCommand(w); });
}

}  // namespace kyv
