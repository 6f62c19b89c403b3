// VariableInfoCommand.cpp - the Variable Info command around its dialog.
#include "varinfo/ui/VariableInfoCommand.h"

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>

#include "app/CommandSnapshot.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "entry/EngineEntry.h"
#include "solver/VariableLimits.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {

// Takes a plain function pointer, so a lambda passed here cannot capture; what must last from one
// pass to the next travels in the records, as HoldValue does.
static void ForEachVariable(void (*action)(VariableRec&)) {
  for (const auto& block : G().BlockList)
    for (const auto& v : block->Variable) action(*v);
}

// Where the Equations editor stands: its selection start and text.
static VarInfoCaret EditorCaret(const MainWindow& w) {
  VarInfoCaret caret;
  const TOwnerDrawMemo* editor = w.EquationsEditor();
  if (editor == nullptr) return caret;
  const QTextCursor c = editor->textCursor();
  caret.SelStart = c.selectionStart();
  const std::string& text = G().EquationsText.Text;
  const auto start = static_cast<std::size_t>(c.selectionStart());
  const auto length =
      static_cast<std::size_t>(c.selectionEnd() - c.selectionStart());
  // A start past the end would make substr throw, so SelText then stays as constructed; a length
  // that runs over is cut. With 10 characters, a selection from 8 to 14 gives the last two, and
  // one starting at 10 gives an empty string.
  if (start <= text.size()) caret.SelText = text.substr(start, length);
  return caret;
}

// What an OK or Apply asks of the windows around the dialog.
// A rename is one step of the Equations window's undo ring.
static void WireRenames(MainWindow& w, TVarInfoDlg& dialog) {
  TEquationForm* equations = w.EquationsForm();
  // Without an Equations window the model keeps its rename members as constructed.
  if (equations == nullptr) return;
  dialog.Model().RenameEditor = &equations->Model();
  dialog.Model().BeforeRenameEdit = [equations] {
    equations->Editor->SaveSnapshot();
  };
}

// `front` is the window that was in front when the dialog opened.
static void AfterOk(MainWindow& w, const VarInfoOkResult& ok,
                    const QPointer<DocumentWindow>& front) {
  // Runs for each OK or Apply that went through, so the dialog may still be open and this may run
  // several times for one dialog.
  MarkChanged(StatusReason::VariableInfoChanged);
  if (TEquationForm* equations = w.EquationsForm();
      ok.TextChanged && equations != nullptr)
    equations->ShowTextEdit(std::max(ok.Caret, 0));
  if (ok.CloseResultWindows)
    for (const int slot :
         {kSlotSolution, kSlotResiduals, kSlotComputationalFlow})
      if (DocumentWindow* form = w.WindowSlots().At(slot);
          form != nullptr && form->IsVisible)
        form->Hide();
  // The formats go in before the tables are asked to repaint, so that the repaint shows them.
  ApplyArrayFormats(ok.ArrayFormats);
  if (ok.RepaintTables)
    for (const int slot : {kSlotParametric, kSlotArrays})
      if (DocumentWindow* form = w.WindowSlots().At(slot)) form->update();
  if (DocumentWindow* plot = w.WindowSlots().At(kSlotPlot);
      ok.RepaintPlots && plot != nullptr && plot->IsVisible)
    plot->update();
  DocumentWindow* arrays = w.WindowSlots().At(kSlotArrays);
  if (ok.RebuildArraysTable && arrays != nullptr &&
      G().CompileHooks.UpdateArraysTable)
    G().CompileHooks.UpdateArraysTable(arrays->IsVisible);
  // The QPointer reads as null if that window was destroyed while the dialog was open. The arrays
  // window is not raised here even if it was in front.
  if (ok.RestoreFrontWindow && front != nullptr && front != arrays)
    front->BringToFront();
}

static void Connect(MainWindow& w, TVarInfoDlg& dialog,
                    const QPointer<DocumentWindow>& front) {
  WireRenames(w, dialog);
  // The handler keeps its own copy of `front` but only a reference to the main window, which must
  // outlive the dialog.
  dialog.OnOk = [&w, front](const VarInfoOkResult& ok) {
    AfterOk(w, ok, front);
  };
}

static void ShowVariableInformation(MainWindow& w) {
  Globals& g = G();
  if (DocumentWindow* formatted = w.WindowSlots().At(kSlotFormatted);
      formatted != nullptr && formatted->IsVisible)
    formatted->Hide();
  // Read before the compile is invalidated below, since the answer decides whether to compile at
  // all and is put back just before the dialog opens.
  const bool solved = ResultsCurrent();
  ClearError(g);
  if (!solved) {
    // The compile must not take the values the user sees.
    ForEachVariable([](VariableRec& v) { v.HoldValue = v.Value; });
    InvalidateCompile(StatusReason::StatusRestored);
    (void)CompileIfChanged(/*update_residuals=*/true);
    w.ApplyEditorEffects();
    // A variable without a value before (new to this compile) keeps what
    // the compile gave it, not the no-value mark shown as "infinity".
    ForEachVariable([](VariableRec& v) {
      // With 5 held and 1 set by the compile, the variable goes back to 5; with either mark held,
      // it keeps the 1.
      if (v.HoldValue != kNoValue && v.HoldValue != kInputNotSet)
        v.Value = v.HoldValue;
    });
  }
  // The reporter has cleared a compile's error by now; the compiled flag
  // still tells.
  const bool compiled = solved || CompiledCurrent();
  const BlockRec& main = *g.MainBlock;
  // The history ends here; a rename on OK becomes its first step.
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
  // There must be something to list: a lone main block with NAlphaVar 0 opens no dialog, while a
  // second block is enough even then.
  if (compiled && !HasError(g) &&
      (main.NAlphaVar >= 1 || g.BlockList.size() > 1)) {
    SetResultsCurrent(solved, StatusReason::StatusRestored);
    // Noted before the dialog exists, so that it is the window the user came from.
    const QPointer<DocumentWindow> front = w.FrontWindow();
    TVarInfoDlg dialog(&w, EditorCaret(w));
    Connect(w, dialog, front);
    dialog.exec();
  }
  // Cleared on every path, also when no dialog was opened.
  g.VarInfoFromEqnWindow = false;
}

}  // namespace kyv

// Opens the dialog on one variable's lower or upper bound without compiling first. A block or name
// that is not found does not stop it: the dialog then opens with the list or cell it chose itself.
void kyv::ShowVariableInfoAt(MainWindow& w, const BlockRec* block,
                             const std::string& name, bool at_lower) {
  const QPointer<DocumentWindow> front = w.FrontWindow();
  TVarInfoDlg dialog(&w);
  Connect(w, dialog, front);
  VarInfoModel& model = dialog.Model();
  const std::vector<VarInfoListItem>& items = model.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Blocks are matched by Tag, not by address. The list must be switched before the row search
    // below, which sees only the rows of the listed block.
    if (block == nullptr || items[i].Block == nullptr ||
        items[i].Block->Tag != block->Tag)
      continue;
    dialog.BlocksBox->setCurrentIndex(static_cast<int>(i));
    break;
  }
  for (std::int32_t row = 0; row < model.Entries(); ++row) {
    const VariableRec* v = model.RowVariable(row);
    // Either the stored or the displayed name will do, and the first matching row wins; rows
    // without a variable are passed over.
    if (v == nullptr || (v->Name != name && VariableDisplayName(*v) != name))
      continue;
    const QModelIndex at = dialog.Grid->model()->index(
        row, at_lower ? kVarInfoLower : kVarInfoUpper);
    dialog.Grid->setCurrentIndex(at);
    dialog.Grid->scrollTo(at, QAbstractItemView::PositionAtTop);
    break;
  }
  dialog.exec();
}

void kyv::ShowVariableInfoForMinMax(
    MainWindow& w, const std::vector<std::int32_t>& independents) {
  const QPointer<DocumentWindow> front = w.FrontWindow();
  // The nullopt keeps units mode off, as the independent variables are passed in the last
  // argument.
  TVarInfoDlg dialog(&w, VarInfoCaret{}, std::nullopt,
                     VarInfoMinMaxRequest{independents});
  Connect(w, dialog, front);
  dialog.exec();
}

void kyv::ShowVariableUnitsDialog(MainWindow& w, BlockRec& block,
                                  std::vector<std::int32_t> rows) {
  const QPointer<DocumentWindow> front = w.FrontWindow();
  // The request holds the block's address, so the block must stay alive until the dialog closes.
  TVarInfoDlg dialog(&w, VarInfoCaret{},
                     VarInfoUnitsRequest{&block, std::move(rows)});
  Connect(w, dialog, front);
  dialog.exec();
}

// Returns true once any OK or Apply went through, even if the dialog is cancelled after an Apply.
// It does not use Connect, so renames are not tied to the Equations window and the other windows
// are not updated from here; the caller gets only the result and the changed mark.
bool kyv::ShowVariableInfoInUnitsMode(
    MainWindow& w, BlockRec& block,
    std::optional<std::vector<std::int32_t>> rows) {
  Globals& g = G();
  g.VarInfoFromEqnWindow = false;
  bool ok = false;
  {
    TVarInfoDlg dialog(&w, VarInfoCaret{},
                       VarInfoUnitsRequest{&block, std::move(rows)});
    // Writes to the local `ok` by reference, which holds because the dialog is destroyed at the
    // end of the inner block, before `ok` is returned.
    dialog.OnOk = [&ok](const VarInfoOkResult&) {
      ok = true;
      MarkChanged(StatusReason::VariableInfoChanged);
    };
    dialog.exec();
  }
  return ok;
}

void kyv::RegisterVariableInfoCommand(MainWindow& w) {
  // The stored handler refers to the main window and runs at each use of the command, so the
  // window must live as long as the registration.
  w.RegisterMenuDialog(MenuDialog::VariableInfo,
                       [&w] { ShowVariableInformation(w); });
}
