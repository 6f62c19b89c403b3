// LatexReportCommand.cpp - the LaTeX report command around its dialog.
#include "app/ui/LatexReportCommand.h"

#include "app/LatexReportCommand.h"
#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "entry/EngineEntry.h"
#include "reports/ui/TMakeLatexDlg.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {

static void CreateLaTEXreport1Click(MainWindow& w) {
  if (RefuseWhileBusy()) return;
  const bool ready = PrepareLatexReport();
  w.ApplyEditorEffects();
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
  if (!ready) return;
  LatexDocumentView view = LatexViewOfDocument();
  if (auto* solution =
          dynamic_cast<TSolutionForm*>(w.WindowSlots().At(kSlotSolution)))
    for (SolutionTab& tab : solution->Model().Tabs)
      view.SolutionTabs.push_back({tab.Caption, &tab.PrintSelected, nullptr});
  MakeLatexDlgModel model;
  model.Activate(view);
  TMakeLatexDlg dialog(model, &w);
  dialog.exec();
}

}  // namespace kyv

void kyv::RegisterLatexReportCommand(MainWindow& w) {
  w.RegisterMenuDialog(MenuDialog::LatexReport,
                       [&w] { CreateLaTEXreport1Click(w); });
}
