// MinMaxCommand.cpp - the Min/Max dialog over the main window.
#include "app/ui/MinMaxCommand.h"

#include <QCheckBox>

#include "analysis/MinMaxDlgModel.h"
#include "analysis/ui/TMinMaxDlg.h"
#include "app/CommandSnapshot.h"
#include "app/ui/TKYV_D.h"
#include "core/document/DocumentStatus.h"
#include "varinfo/ui/VariableInfoCommand.h"

namespace kyv {

bool RunMinMaxDialog(TKYV_D& w, bool table_mode, bool* stop_on_error) {
  TMinMaxDlg dialog(&w, table_mode);
  dialog.OpenVariableInfo = [&w] { ShowVariableInfoForMinMax(w); };
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (stop_on_error != nullptr)
    *stop_on_error = dialog.StoponErrorCB->isChecked();
  if (ok) MarkChanged(StatusReason::AnalysisStored);
  return ok;
}

void RegisterMinMaxCommands(TKYV_D& w) {
  w.RegisterMenuDialog(MenuDialog::MinMax, [&w] { w.MinMax1Click(); });
  w.RegisterMenuDialog(MenuDialog::MinMaxTable,
                       [&w] { w.MinMaxTable1Click(); });
  MinMaxDialogRunner() = [&w] {
    return RunMinMaxDialog(w, /*table_mode=*/false, nullptr);
  };
  QObject::connect(&w, &QObject::destroyed,
                   [] { MinMaxDialogRunner() = nullptr; });
}

}  // namespace kyv
