// DeletePlotDialog.cpp - deleting plot tabs chosen in a list.
#include "plots/dialogs/DeletePlotDialog.h"

#include <algorithm>
#include <functional>

#include "core/document/DocumentStatus.h"
#include "core/model/DocumentArea.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotWindow.h"

// Removes plot tabs picked in a list and keeps everything numbered by plot position in step.
// DeletePlotEntries supplies the zero-based entries, DeleteChosenPlots takes them back, and the
// hooks and DisposePlot count plots from one, hence the shifts by one between them.
void kyv::DeletePlotButtons(std::int32_t n) {
  if (PlotHooks().PlotDeleted) PlotHooks().PlotDeleted(n);
}

kyv::DeletePlotList kyv::DeletePlotEntries(const PlotFormRec& form) {
  DeletePlotList list;
  for (const std::string& tab : form.PlotTabs) list.Entries.push_back(" " + tab);
  const auto count = static_cast<std::int32_t>(list.Entries.size());
  if (form.CurrentPlot >= 1 && form.CurrentPlot <= count)
    list.Current = form.CurrentPlot - 1;
  return list;
}

bool kyv::DeleteChosenPlots(PlotFormRec& form,
                            std::vector<std::int32_t> chosen) {
  StoreShownPlot(form, form.CurrentPlot);
  // Highest first, so that removing one tab leaves the positions of those still to go unchanged;
  // duplicates would delete a neighbour. Entries {0, 2, 2} become {2, 0}.
  std::sort(chosen.begin(), chosen.end(), std::greater<>());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  const auto& record = WindowLinks().MacroMemoAdd;
  for (const std::int32_t entry : chosen) {
    const auto tabs = static_cast<std::int32_t>(form.PlotTabs.size());
    if (entry < 0 || entry >= tabs) continue;
    // Recorded before DisposePlot, while the tab's text can still be read.
    if (record)
      record("DeletePlot '" + form.PlotTabs[static_cast<std::size_t>(entry)] +
             "'");
    DisposePlot(form, entry + 1);
    DeletePlotButtons(entry + 1);
  }
  MarkChanged(StatusReason::PlotsEdited);
  for (std::size_t i = 0; i < form.PlotList.size(); ++i)
    form.PlotList[i]->PlotWindowNo = static_cast<std::int32_t>(i) + 1;
  if (form.PlotList.empty()) return false;
  form.TabIndex = 0;
  PlotTabControlChange(form);
  return true;
}
