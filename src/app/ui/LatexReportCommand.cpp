// LatexReportCommand.cpp - the LaTeX report command around its dialog.
#include "app/ui/LatexReportCommand.h"

#include "app/LatexReportCommand.h"
#include "app/ui/MainWindow.h"
#include "editor/ui/TEquationForm.h"
#include "entry/EngineEntry.h"
#include "plots/ui/PlotPictureFiles.h"
#include "reports/latex/LatexFigures.h"
#include "reports/ui/TMakeLatexDlg.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {

static void CreateLaTEXreport1Click(MainWindow& w) {
  if (RefuseWhileBusy()) return;
  const bool ready = PrepareLatexReport();
  // The effects and the undo restart come before the test of ready, so a failed preparation still
  // shows its marks in the editor.
  w.ApplyEditorEffects();
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
  if (!ready) return;
  LatexDocumentView view = LatexViewOfDocument();
  auto* solution =
      dynamic_cast<TSolutionForm*>(w.WindowSlots().At(kSlotSolution));
  // Each tab goes in with a pointer to its own PrintSelected, not a copy, so the model's tabs must
  // stay in place while the dialog uses the view.
  if (solution && solution->Model().TabStripShown)
    for (SolutionTab& tab : solution->Model().Tabs)
      view.SolutionTabs.push_back(
          {tab.Caption, &tab.PrintSelected, nullptr, tab.Object});
  MakeLatexDlgModel model;
  model.Activate(view);
  TMakeLatexDlg dialog(model, &w);
  dialog.exec();
}

}  // namespace kyv

void kyv::RegisterLatexReportCommand(MainWindow& w) {
  // The diagram has no picture writer yet.
  LatexPictureHook() = [](const LatexPictureJob& job) {
    // A PlotNo of 0 or less answers false without the plot writer being called.
    return job.PlotNo > 0 && WriteReportPlotJpeg(job.PlotNo, job.File,
                                                 job.JpegQuality, job.Colour);
  };
  // The callback holds w by reference, so w must outlive the registration.
  w.RegisterMenuDialog(MenuDialog::LatexReport,
                       [&w] { CreateLaTEXreport1Click(w); });
}
