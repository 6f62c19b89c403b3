// VariableInfoCommand.cpp - the Variable Info command around its dialog.
#include "app/ui/VariableInfoCommand.h"

#include <QAction>
#include <QTextCursor>

#include "app/CommandSnapshot.h"
#include "app/ui/TGForm.h"
#include "app/ui/TKYV_D.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "entry/EngineEntry.h"
#include "windows/ui/TVarInfoDlg.h"

namespace kyv {

// Runs the Variable Information dialog in two ways: as the menu command, and in units mode on one
// block for a caller. The menu path clears the error state, compiles first when the document is
// not solved, and opens the dialog if no error is left and there is something to list. Both paths
// tell the dialog its mode through flags in the shared globals, so these are set before the dialog
// is constructed.
static void ForEachVariable(void (*action)(VariableRec&)) {
  for (const auto& block : G().BlockList)
    for (const auto& v : block->Variable) action(*v);
}

// Where the Equations editor stands: its selection start and text.
static VarInfoCaret EditorCaret(const TKYV_D& w) {
  VarInfoCaret caret;
  const TOwnerDrawMemo* editor = w.EquationsEditor();
  if (editor == nullptr) return caret;
  const QTextCursor c = editor->textCursor();
  caret.SelStart = c.selectionStart();
  const std::string& text = G().EquationsText.Text;
  const auto start = static_cast<std::size_t>(c.selectionStart());
  const auto length =
      static_cast<std::size_t>(c.selectionEnd() - c.selectionStart());
  // substr throws when the start lies past the end, so such a selection leaves SelText empty; a
  // length that runs over the end is cut.
  if (start <= text.size()) caret.SelText = text.substr(start, length);
  return caret;
}

static void VariableInformation1Click(TKYV_D& w) {
  Globals& g = G();
  if (TGForm* formatted = w.WindowSlots().At(kSlotFormatted);
      formatted != nullptr && formatted->IsVisible)
    formatted->Hide();
  // Taken before the compile, so that the tests below and the CalcDone written back before the
  // dialog use the state the command started in.
  const bool solved = g.CalcDone;
  ClearError(g);
  if (!solved) {
    // The compile must not take the values the user sees.
    ForEachVariable([](VariableRec& v) { v.HoldValue = v.Value; });
    // A true left by an earlier compile would otherwise pass the test below even if this compile
    // fails to set it.
    g.CompiledOK = false;
    (void)CompileIfChanged(/*update_residuals=*/true);
    w.ApplyEditorEffects();
    ForEachVariable([](VariableRec& v) { v.Value = v.HoldValue; });
  }
  // The reporter has cleared a compile's error by now; the compiled flag
  // still tells.
  const bool compiled = solved || g.CompiledOK;
  const BlockRec& main = *g.MainBlock;
  if (compiled && !HasError(g) &&
      (main.NAlphaVar >= 1 || g.BlockList.size() > 1)) {
    g.CalcDone = solved;
    g.CalledFromMinMax = false;
    TVarInfoDlg dialog(&w, EditorCaret(w));
    dialog.OnOk = [&w](const VarInfoOkResult& ok) {
      w.MarkChanged();
      if (ok.CloseResultWindows)
        for (const int slot :
             {kSlotSolution, kSlotResiduals, kSlotComputationalFlow})
          if (TGForm* form = w.WindowSlots().At(slot);
              form != nullptr && form->IsVisible)
            form->Hide();
      if (ok.RepaintTables)
        for (const int slot : {kSlotParametric, kSlotArrays})
          if (TGForm* form = w.WindowSlots().At(slot)) form->update();
    };
    dialog.exec();
  }
  g.VarInfoFromEqnWindow = false;
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
}

}  // namespace kyv

bool kyv::ShowVariableInfoInUnitsMode(TKYV_D& w, BlockRec& block) {
  Globals& g = G();
  BlockRec* const held = g.CurrentBlock;
  g.CurrentBlock = &block;
  g.VarInfoUnitsMode = true;
  g.VarInfoFromEqnWindow = false;
  g.CalledFromMinMax = false;
  bool ok = false;
  {
    // The inner scope destroys the dialog while units mode and the block are still set; after that
    // both are put back. Without an OK the handler does not run and the result stays false.
    TVarInfoDlg dialog(&w, VarInfoCaret{});
    dialog.OnOk = [&w, &ok](const VarInfoOkResult&) {
      ok = true;
      w.MarkChanged();
    };
    dialog.exec();
  }
  g.VarInfoUnitsMode = false;
  g.CurrentBlock = held;
  return ok;
}

void kyv::RegisterVariableInfoCommand(TKYV_D& w) {
  w.RegisterMenuDialog(MenuDialog::VariableInfo,
                       [&w] { VariableInformation1Click(w); });
}
