// VarToolsCommands.cpp - the Default Info and Array Editor commands.
#include "app/ui/VarToolsCommands.h"

#include <QFontMetrics>
#include <QScrollBar>

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TArrayEditorDlg.h"
#include "app/ui/TDefVarInfoDlg.h"
#include "core/document/DocumentStatus.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "entry/EngineEntry.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {

// Runs two dialogs that work on variable data. Default Info opens at once and then repaints a
// visible solution window, while the Array Editor first brings the compile up to date and sends
// its edits back to the equations text through a callback. Both keep DialogOpen set for as long as
// their dialog exists. Default Info marks the document changed however it closes, the Array Editor
// only on OK.
static void RunDefaultInfo(MainWindow& w) {
  Globals& g = G();
  g.DialogOpen = true;
  {
    TDefVarInfoDlg dialog(&w);
    dialog.exec();
  }
  g.DialogOpen = false;
  MarkChanged(StatusReason::VariableInfoChanged);
  if (TSolutionForm* solution = w.SolutionForm();
      solution != nullptr && solution->isVisible())
    solution->update();
}

// The Equations editor's width in characters of its font.
static int EditorWidthChars(const TOwnerDrawMemo* editor) {
  if (editor == nullptr) return 80;
  const QFontMetrics metrics(editor->font());
  // Two pixels are added to the average character width: with 8-pixel characters, an 800-pixel
  // view gives 800 / 10 = 80. The division rounds down.
  const int per_char = metrics.averageCharWidth() + 2;
  return per_char > 0 ? editor->viewport()->width() / per_char : 80;
}

static void ArrayEditorClick(MainWindow& w) {
  Globals& g = G();
  TEquationForm* equations = w.EquationsForm();
  // The variables must be those of the text as it stands.
  const CalcOutcome compile = CompileIfChanged(/*update_residuals=*/false);
  w.ApplyEditorEffects();
  // DialogOpen is not set yet, so this early return has nothing to restore.
  if (!compile.compiled || compile.error > 0 || g.MainBlock == nullptr) return;
  g.DialogOpen = true;
  {
    TArrayEditorDlg dialog(g.EquationsText.Text, &w);
    dialog.EditorWidth = EditorWidthChars(w.EquationsEditor());
    dialog.WriteEdit = [equations](const TextEdit& e) {
      if (equations == nullptr) return;
      // One undo step takes the whole block back.
      equations->Editor->SaveSnapshot();
      // The view is moved to the edit only if the model accepted it.
      if (equations->Model().Edit(e.Pos, e.Removed, e.Inserted))
        equations->ShowTextEdit(e.Pos);
    };
    if (dialog.exec() == QDialog::Accepted)
      MarkChanged(StatusReason::VariableInfoChanged);
  }
  g.DialogOpen = false;
}

void RegisterVarToolsCommands(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::DefaultInfo, [&w] { RunDefaultInfo(w); });
  w.RegisterMenuDialog(MenuDialog::ArrayEditor, [&w] { ArrayEditorClick(w); });
}

}  // namespace kyv
