// UncertaintyCommand.cpp - the uncertainty dialog over the main window.
#include "app/ui/UncertaintyCommand.h"

#include "analysis/ui/TUncert.h"
#include "app/ui/MainWindow.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"

namespace kyv {

UncertaintyDialogResult RunUncertaintyDialog(MainWindow& w, bool table_mode) {
  TUncert dialog(&w, table_mode);
  UncertaintyDialogResult result;
  // A batch run takes the dialog as it opens: nobody is there to choose.
  if (BatchRuns()) {
    dialog.OKClick();
    result.Ok = dialog.result() == QDialog::Accepted;
  } else {
    result.Ok = dialog.exec() == QDialog::Accepted;
  }
  if (!result.Ok) return result;
  result.Items = dialog.Model().StatementItems(/*names_of_sources=*/table_mode);
  result.FirstRun = G().TableRunFirst;
  result.LastRun = G().TableRunLast;
  w.MarkChanged();
  return result;
}

}  // namespace kyv
