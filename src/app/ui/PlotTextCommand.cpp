// PlotTextCommand.cpp - the plot text dialog run from the plot window.
#include "app/ui/PlotTextCommand.h"

#include "app/ui/MainWindow.h"
#include "app/ui/PlotDialogsCommand.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/ui/TPlotTextDlg.h"

namespace kyv {

// Opens the plot text dialog on the shown plot, for an existing text or a new one. The selection
// decides which texts are edited, so it is settled before the undo copy is made and the dialog
// built. Afterwards the selection is cleared and the window redrawn, whatever the result.
static void RunPlotTextDialog(MainWindow& w, bool is_new, std::int32_t index) {
  PlotFormRec& form = PlotFormState();
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  if (!is_new) {
    if (index < 0 || index >= static_cast<std::int32_t>(plot->PlotTextList.size()))
      return;
    // A text outside the selection is edited alone.
    if (!plot->PlotTextList[static_cast<std::size_t>(index)]->Selected) {
      UnselectAll(form);
      plot->PlotTextList[static_cast<std::size_t>(index)]->Selected = true;
    }
    SetFirstSelectedText(form);
  }
  // Older undo data is dropped first; OK leaves this copy in place, while Cancel or a dialog
  // without a text clears it.
  ClearUndo(form);
  MakeUndo(form, kUPlotText);
  TPlotTextDlg dialog(&w, form, is_new, index, Has3DPoints(*plot));
  if (!dialog.HasText()) {
    ClearUndo(form);
    return;
  }
  dialog.Repaint = [&w] { RefreshPlotWindow(w, false); };
  const bool ok = RunPlotDialog(dialog) == QDialog::Accepted;
  if (!ok) ClearUndo(form);
  // The model decides this, not the OK result.
  if (dialog.Model().Changed()) w.MarkChanged();
  UnselectAll(form);
  RefreshPlotWindow(w, false);
}

void EditPlotText(MainWindow& w, std::int32_t index) {
  RunPlotTextDialog(w, /*is_new=*/false, index);
}

void NewPlotTextClick(MainWindow& w) {
  // A new text starts with nothing selected; the index -1 is never range-checked because `is_new`
  // skips that block.
  UnselectAll(PlotFormState());
  RunPlotTextDialog(w, /*is_new=*/true, -1);
}

}  // namespace kyv
