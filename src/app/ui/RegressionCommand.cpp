// RegressionCommand.cpp - the Tables menu's Linear Regression command.
#include "app/ui/RegressionCommand.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/MainWindow.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "plots/dialogs/RegressionPlot.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "tables/ui/TLinearRegressionDlg.h"
#include "tables/ui/TTableForm.h"

namespace kyv {

// The kind of the active table window, 0 when another window is active.
static std::int32_t ActiveTableKind(const MainWindow& w) {
  const QMdiSubWindow* sub = w.MdiArea()->activeSubWindow();
  if (sub == nullptr) return 0;
  const auto* table = dynamic_cast<const TTableForm*>(sub->widget());
  return table == nullptr ? 0 : table->Kind();
}

static void PlotRegression(MainWindow& w, LinearRegression& fit) {
  const QtPlotTextMetrics metrics;
  const int line_height = QFontMetrics(QApplication::font()).lineSpacing();
  if (!DoRegressionPlot(fit, metrics, line_height)) {
    ShowMessageDlg(GetMessageText(ErrorNumber()), 2, true);
    ClearError();
    return;
  }
  // The plot is the document's; the Plot window shows it once it exists.
  w.MarkChanged();
}

static void LinearRegressionCommand(MainWindow& w) {
  Globals& g = G();
  g.DialogOpen = true;
  {
    TLinearRegressionDlg dialog(&w, ActiveTableKind(w));
    dialog.PlotHook = [&w](LinearRegression& fit) { PlotRegression(w, fit); };
    if (dialog.HasTables()) dialog.exec();
  }
  g.DialogOpen = false;
}

void RegisterRegressionDialog(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::LinearRegression,
                       [&w] { LinearRegressionCommand(w); });
}

}  // namespace kyv
