// MinMaxCommand.cpp - the Min/Max dialog over the main window.
#include "app/ui/MinMaxCommand.h"

#include <QCheckBox>

#include "analysis/MinMaxDlgModel.h"
#include "analysis/ui/TMinMaxDlg.h"
#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "varinfo/ui/VariableInfoCommand.h"

namespace kyv {

// Runs the Min/Max dialog modally and marks the document changed only when it was accepted. Two
// menu items reach it through the window's handlers, while MinMaxDialogRunner() offers it to
// callers that hold no window.
bool RunMinMaxDialog(MainWindow& w, bool table_mode, bool* stop_on_error) {
  TMinMaxDlg dialog(&w, table_mode);
  dialog.OpenVariableInfo = [&w](const std::vector<std::int32_t>& rows) {
    ShowVariableInfoForMinMax(w, rows);
  };
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Filled in after Cancel too, so the returned result tells whether the dialog was accepted.
  if (stop_on_error != nullptr)
    *stop_on_error = dialog.StoponErrorCB->isChecked();
  if (ok) MarkChanged(StatusReason::AnalysisStored);
  return ok;
}

void RegisterMinMaxCommands(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::MinMax, [&w] { w.OnMinMax(); });
  w.RegisterMenuDialog(MenuDialog::MinMaxTable, [&w] { w.OnMinMaxTable(); });
  MinMaxDialogRunner() = [&w] {
    return RunMinMaxDialog(w, /*table_mode=*/false, nullptr);
  };
  // The runner captures `w` by reference, so it must be emptied when the window is destroyed.
  QObject::connect(&w, &QObject::destroyed,
                   [] { MinMaxDialogRunner() = nullptr; });
}

}  // namespace kyv
