// TableDialogsCommand.cpp - the commands that open the New Parametric
// Table, Delete Tables, Insert/Delete Runs and Lookup Rows,
// Insert/Delete Lookup Cols and New Lookup Table dialogs.
#include "app/ui/TableDialogsCommand.h"

#include <algorithm>

#include "app/MainMenus.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "entry/EngineEntry.h"
#include "tables/TableForm.h"
#include "tables/ui/TAlterValuesDlg.h"
#include "tables/ui/TDeleteTableDlg.h"
#include "tables/ui/TInsertColsDlg.h"
#include "tables/ui/TInsertRunsDlg.h"
#include "tables/ui/TNewLookupDlg.h"
#include "tables/ui/TNewTableDlg.h"
#include "tables/ui/TTableChgDlg.h"
#include "tables/TableWindow.h"
#include "tables/ui/TTableForm.h"

namespace kyv {

// The dialog lists the main program's variables as compiled now; it runs
// when there are some. True on OK.
static bool RunNewTableDialog(MainWindow& w, bool insert_vars, bool name_box,
                              std::int32_t add_after_column) {
  Globals& g = G();
  ClearError();
  const CalcOutcome compile = CompileAfresh();
  // The editor effects come before the check below, so they are applied even when the compile
  // failed and no dialog opens.
  w.ApplyEditorEffects();
  // Without a main block that has at least one variable there is nothing to list, and the caller
  // gets the same false as after a cancel.
  if (!compile.compiled || compile.error > 0 || g.MainBlock == nullptr ||
      g.MainBlock->NVars < 1)
    return false;
  // The inner block destroys the dialog before ShowKind brings up the table window.
  bool ok = false;
  {
    TNewTableDlg dialog(&w, insert_vars, name_box, add_after_column);
    ok = dialog.exec() == QDialog::Accepted;
  }
  if (ok) w.ShowKind(kWinParametric);
  return ok;
}

static void NewTableCommand(MainWindow& w) {
  // Two menu items share this command and are told apart by the name of the item now running. Both
  // pass -1 as the column, a value InsertDeleteVarsAt never gets from TableColumnCommand, which
  // stops at 0.
  const bool insert_vars = w.DialogItemRunning() == "InsertDeleteVars1";
  const bool ok = RunNewTableDialog(w, insert_vars, /*name_box=*/true, -1);
  if (ok || !insert_vars) MarkChanged(StatusReason::TablesEdited);
}

static void DeleteTableCommand(MainWindow& w) {
  Globals& g = G();
  const std::int32_t kind = w.DialogItemRunning() == "DeleteLookupTable1"
                                ? kLookupKind
                                : kParametricKind;
  // The flag goes up before the dialog is built and comes down after it is destroyed, so it also
  // covers the constructor and destructor.
  g.DialogOpen = true;
  bool ok = false;
  {
    TDeleteTableDlg dialog(&w, kind);
    // With no tables of this kind, exec is skipped and the command ends like a cancel.
    ok = dialog.HasTables() && dialog.exec() == QDialog::Accepted;
  }
  g.DialogOpen = false;
  // Only deleting parametric tables marks the document here.
  if (ok && kind == kParametricKind) MarkChanged(StatusReason::TablesEdited);
}

static void InsertRunsCommand(MainWindow& w) {
  const std::int32_t kind = w.DialogItemRunning() == "InsertDeleteLookupRows1"
                                ? kLookupKind
                                : kParametricKind;
  // The kind doubles as the index into TableForms(); an empty entry means there is no table to
  // change, so no dialog opens.
  if (!TableForms()[static_cast<std::size_t>(kind)]) return;
  TInsertRunsDlg dialog(&w, kind);
  if (dialog.exec() == QDialog::Accepted)
    MarkChanged(StatusReason::TablesEdited);
}

static void InsertColsCommand(MainWindow& w) {
  if (!TableForms()[kLookupKind]) return;
  TInsertColsDlg dialog(&w);
  if (dialog.exec() == QDialog::Accepted)
    MarkChanged(StatusReason::TablesEdited);
}

static void NewLookupCommand(MainWindow& w) {
  bool ok = false;
  {
    TNewLookupDlg dialog(&w);
    ok = dialog.exec() == QDialog::Accepted;
  }
  if (!ok) return;
  Globals& g = G();
  // The form is looked up after the dialog has closed, so this is the form as the dialog left it.
  TableFormRec* form = TableForms()[kLookupKind].get();
  if (form == nullptr) return;
  DisposeUndo(*form);
  // The macro line takes the name and the TableNR and TableNC values of the finished table, so it
  // can't be built before the dialog is accepted. With no MacroMemoAdd set, nothing is recorded.
  if (g.MacroMemoAdd)
    g.MacroMemoAdd(NewLookupMacroLine(form->TableName(), g.TableNR[kLookupKind],
                                      g.TableNC[kLookupKind]));
  MarkChanged(StatusReason::TablesEdited);
  w.ShowKind(kWinLookup);
}

// The Parametric window takes over its edited cell first.
static void AlterValuesCommand(MainWindow& w) {
  // The cast is unchecked: this slot must hold a TTableForm or nothing.
  auto* window =
      static_cast<TTableForm*>(w.WindowSlots().At(kSlotParametric));
  if (window == nullptr || window->Form() == nullptr) return;
  window->FormDeactivate();
  {
    TAlterValuesDlg dialog(&w);
    if (!dialog.Model().Valid()) return;
    // Changed refreshes the table while the dialog is still open, so the user sees new values
    // behind it.
    dialog.Changed = [window] { window->Sync(); };
    (void)dialog.exec();
  }
  // Form() is asked again instead of trusting the check made before the dialog ran.
  if (window->Form() != nullptr) window->Sync();
  // The mark is set however the dialog was closed; AlterColumnValues sets it only on OK.
  MarkChanged(StatusReason::TablesEdited);
}

// Follows AlterValuesCommand for a single column of the given window. The Changed callback holds
// the window by reference, so the window must stay alive until the dialog returns.
void AlterColumnValues(MainWindow& w, TTableForm& window, std::int32_t column) {
  TableFormRec* form = window.Form();
  if (form == nullptr) return;
  bool ok = false;
  {
    TTableChgDlg dialog(&w, *form, column);
    if (!dialog.Model().Valid()) return;
    dialog.Changed = [&window] { window.Sync(); };
    ok = dialog.exec() == QDialog::Accepted;
  }
  if (window.Form() != nullptr) window.Sync();
  if (ok) MarkChanged(StatusReason::TablesEdited);
}

// The handlers capture the window by reference, so they may run only while it exists.
void RegisterTableDialogs(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::AlterValues,
                       [&w] { AlterValuesCommand(w); });
  w.RegisterMenuDialog(MenuDialog::NewTable, [&w] { NewTableCommand(w); });
  w.RegisterMenuDialog(MenuDialog::DeleteTable,
                       [&w] { DeleteTableCommand(w); });
  w.RegisterMenuDialog(MenuDialog::InsertRuns, [&w] { InsertRunsCommand(w); });
  w.RegisterMenuDialog(MenuDialog::InsertCols, [&w] { InsertColsCommand(w); });
  w.RegisterMenuDialog(MenuDialog::NewLookup, [&w] { NewLookupCommand(w); });
}

// The busy check comes first because RunNewTableDialog starts with a compile. The document is
// marked only on OK.
void InsertDeleteVarsAt(MainWindow& w, std::int32_t add_after_column) {
  if (RefuseWhileBusy()) return;
  if (RunNewTableDialog(w, /*insert_vars=*/true, /*name_box=*/false,
                        add_after_column))
    MarkChanged(StatusReason::TablesEdited);
}

// True says that the caption was recognised and a form was there, not that columns were added: a
// cancelled dialog or a busy refusal still gives true.
bool TableColumnCommand(MainWindow& w, std::int32_t kind,
                        const std::string& caption) {
  const bool left = caption == "Insert Column to the Left";
  if (kind != kParametricKind ||
      (!left && caption != "Insert Column to the Right"))
    return false;
  const TableFormRec* form = TableForms()[kParametricKind].get();
  if (form == nullptr) return false;
  // The dialog wants the column to insert after. A selection of columns 3 to 5 gives 2 for left
  // and 5 for right; one that starts at column 0 gives -1 for left, which is raised to 0 below.
  const std::int32_t after =
      left ? form->Selection.Left - 1 : form->Selection.Right;
  InsertDeleteVarsAt(w, std::max<std::int32_t>(0, after));
  return true;
}

}  // namespace kyv
