// FormatDialogHooks.cpp - the format dialog and the unit list editor
// behind the Solution and Equations windows' hooks.
#include "solution/ui/FormatDialogHooks.h"

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "editor/EquationCommands.h"
#include "editor/ui/TEquationForm.h"
#include "solution/ui/TFormatSolnDlg.h"
#include "solution/ui/TSelUnitsDlg.h"
#include "solution/ui/TSolutionForm.h"

#include <QPointer>

namespace kyv {

// Connects the two windows to the format dialog and the unit list editor by storing lambdas in
// their hooks. Each lambda holds its forms through QPointer, which turns null when a form is
// destroyed, so a call arriving later does nothing. Both routes to the format dialog pass the
// Solution model's BackupList, so a change made from either window lands in the same undo list.
void InstallSolutionFormatDialog(TSolutionForm& solution) {
  QPointer<TSolutionForm> form(&solution);
  solution.Model().FormatDialog = [form](const FormatDialogRequest& r) {
    if (form == nullptr) return false;
    SolutionWindowModel& model = form->Model();
    TFormatSolnDlg dlg(form->window(), r, model.TabName(), false,
                       model.BackupList);
    return dlg.exec() == QDialog::Accepted;
  };
}

// The request Variable Info makes of what it found.
static FormatDialogRequest FormatDialogHooksRequestOf(
    const VariableInfoHit& hit) {
  // A routine local leaves VarNo 0 and Block null. For a variable, a block index outside BlockList
  // also leaves Block null, which the caller takes as nothing to show.
  const Globals& g = G();
  FormatDialogRequest r;
  r.Caption = hit.Caption;
  if (hit.What == VariableInfoHit::Kind::Parameter) {
    r.FuncNo = hit.FuncNo;
    r.SParHndl = hit.Par;
    return r;
  }
  r.VarNo = hit.VarNo;
  if (hit.BlockIndex >= 0 &&
      static_cast<std::size_t>(hit.BlockIndex) < g.BlockList.size())
    r.Block = g.BlockList[static_cast<std::size_t>(hit.BlockIndex)].get();
  return r;
}

void InstallEquationFormatDialogs(TEquationForm& equations,
                                  TSolutionForm& solution) {
  QPointer<TEquationForm> editor(&equations);
  QPointer<TSolutionForm> form(&solution);
  equations.ShowVariableInfo = [editor, form](const VariableInfoHit& hit) {
    if (editor == nullptr || form == nullptr) return;
    const FormatDialogRequest r = FormatDialogHooksRequestOf(hit);
    if (r.FuncNo == 0 && r.Block == nullptr) return;
    // The local counts as selected only while the dialog runs; the flag is cleared after OK and
    // Cancel alike, so the record must outlive the dialog.
    if (r.SParHndl != nullptr) r.SParHndl->Selected = true;
    TFormatSolnDlg dlg(editor->window(), r, {}, true, form->Model().BackupList);
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (r.SParHndl != nullptr) r.SParHndl->Selected = false;
    // Reactivating rebuilds the Solution window with the new formats; after Cancel, or while the
    // window is not shown, this is skipped.
    if (ok && form->IsVisible) form->FormActivate();
  };
  equations.ChooseUnits = [editor]() -> std::optional<std::string> {
    if (editor == nullptr) return std::nullopt;
    TSelUnitsDlg dlg(editor->window());
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Units;
  };
}

}  // namespace kyv
