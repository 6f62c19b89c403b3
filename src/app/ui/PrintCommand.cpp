// PrintCommand.cpp - the Print command around its dialog.
#include "app/ui/PrintCommand.h"

#include <QPointer>
#include <QTimer>

#include <map>
#include <string>
#include <utility>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/ui/TPrintDlg.h"
#include "editor/ui/TEquationForm.h"
#include "entry/EngineEntry.h"

namespace kyv {

// Every variable's value by block and name.
using HeldValues = std::map<std::pair<std::size_t, std::string>, Real>;

static HeldValues HoldValues() {
  HeldValues held;
  const auto& blocks = G().BlockList;
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (const auto& v : blocks[b]->Variable) held[{b, v->Name}] = v->Value;
  return held;
}

// Variables new to the compile keep what it gave them.
static void RestoreValues(const HeldValues& held) {
  const auto& blocks = G().BlockList;
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (const auto& v : blocks[b]->Variable)
      if (const auto it = held.find({b, v->Name}); it != held.end())
        v->Value = it->second;
}

static bool Shows(MainWindow& w, int slot) {
  const DocumentWindow* form = w.WindowSlots().At(slot);
  return form != nullptr && form->IsVisible;
}

// A list for printing needs compiled equations; the values the user sees
// must stay.
static void CompileForPrinting(MainWindow& w) {
  Globals& g = G();
  const bool solved = g.CalcDone;
  if (!Shows(w, kSlotResiduals) && !Shows(w, kSlotSolution)) {
    const HeldValues held = HoldValues();
    (void)CompileIfChanged(/*update_residuals=*/false);
    w.ApplyEditorEffects();
    RestoreValues(held);
  }
  ErrorState().UserStop = false;
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
  g.CalcDone = solved;
}

// The Print dialog; with `preview` its preview opens at once over it.
static void RunPrintCommand(MainWindow& w, bool preview) {
  CompileForPrinting(w);
  const QPointer<DocumentWindow> front = w.FrontWindow();
  {
    TPrintDlg dialog(w.Printer(), &w);
    if (preview)
      QTimer::singleShot(0, &dialog, [&dialog] { dialog.PreviewButtonClick(); });
    dialog.RunPrintSetup = [&w] { w.OnPrintSetup(); };
    dialog.RestoreFocus = [front] {
      if (front == nullptr) return;
      front->BringToFront();
      front->update();
      front->setFocus();
    };
    dialog.exec();
  }
  for (int slot = 1; slot < kSlotWarnings; ++slot)
    if (DocumentWindow* form = w.WindowSlots().At(slot);
        form != nullptr && form->IsVisible)
      form->update();
}

}  // namespace kyv

void kyv::RegisterPrintCommand(MainWindow& w) {
  // File > Print Preview shares the dialog and opens its preview at once.
  w.RegisterMenuDialog(MenuDialog::Print, [&w] {
    RunPrintCommand(w, /*preview=*/w.DialogItemRunning() == "PrintPreview1");
  });
}
