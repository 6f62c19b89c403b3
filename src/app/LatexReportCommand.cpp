// LatexReportCommand.cpp - the LaTeX report command's steps and the
// document as its dialog sees it.
#include "app/LatexReportCommand.h"

#include "app/DocumentCommands.h"
#include "core/document/DocumentStatus.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "entry/EngineEntry.h"
#include "plots/model/PlotList.h"
#include "reports/ReportFiles.h"
#include "reports/ReportModel.h"

namespace kyv {

// Readies the document for the LaTeX report dialog and then describes it to that dialog. The
// preparation compiles and backs up; the view gathers names, captions and print flags. The view
// points at the flags inside the live table and plot records, so it is usable only while those
// records stay in place.
bool PrepareLatexReport() {
  const bool solved = ResultsCurrent();
  ErrorState().UserStop = false;
  const CalcOutcome compile = CompileIfChanged(/*update_residuals=*/false);
  if (compile.error > 0) return false;
  if (!G().DocumentFileName.empty()) (void)SaveBackupCopy();
  // Compiling and saving may alter the results' state, so the value read at the top is put back
  // last.
  SetResultsCurrent(solved, StatusReason::StatusRestored);
  return true;
}

static bool DiagramHasObjects() {
  const DiagramFormRec& d = DiagramFormState();
  return !d.ObjectList.Objects.empty() || !d.TextList.empty() ||
         !d.CheckButtonList.empty() || !d.RadioGroupList.empty();
}

LatexDocumentView LatexViewOfDocument() {
  Globals& g = G();
  LatexDocumentView view;
  view.DocumentFileName = g.DocumentFileName;
  // An uncertainty propagation solves too, without marking the results.
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  view.SolutionAvailable = ResultsCurrent() || (u.Shown && u.Current);
  view.ShowLocal = g.FormatInfo.ShowLocal;
  // Counting starts at 1, so the view's entry for kind 0 stays empty.
  for (int kind = 1; kind < kLatexTableKinds; ++kind)
    for (const auto& table : TableData().TableLists[kind])
      view.Tables[kind].push_back(
          {table->Name, &table->PrintSelected, &table->HoldPrintSelected});
  PlotFormRec& plots = PlotFormState();
  for (std::size_t i = 0; i < plots.PlotList.size(); ++i) {
    MultiplePlotRec& plot = *plots.PlotList[i];
    // The tab list may be shorter than the plot list; a plot without a tab takes its own caption.
    const std::string caption =
        i < plots.PlotTabs.size() ? plots.PlotTabs[i] : plot.UserCaption;
    view.Plots.push_back(
        {caption, &plot.PrintSelected, &plot.HoldPrintSelected});
  }
  view.ReportTextLength = ReportExportText(ReportState().Doc).size();
  view.DiagramHasObjects = DiagramHasObjects();
  return view;
}

}  // namespace kyv
