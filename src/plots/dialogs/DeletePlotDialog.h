// DeletePlotDialog.h - the Delete Plot Window dialog without its widgets:
// the plot tabs it lists and the deletion of the chosen ones, with the
// Diagram window's plot buttons kept in step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plots/model/PlotList.h"

namespace kyv {

// Plot tab `n` (1-based) was deleted: the Diagram window's buttons for it
// go, and those of later plots move down one.
void DeletePlotButtons(std::int32_t n);

// The list's entries (a blank and the tab text, one per tab) and the one
// selected at first: the current plot's, else the first.
struct DeletePlotList {
  std::vector<std::string> Entries;
  std::int32_t Current = 0;  // 0-based
};
DeletePlotList DeletePlotEntries(const PlotFormRec& form);

// Deletes the plots of the chosen entries (0-based), the last first, each
// recorded as "DeletePlot '<tab>'" while the recorder is on; the document
// counts changed. True when tabs remain (the first then shows); false when
// none is left and the window closes.
bool DeleteChosenPlots(PlotFormRec& form, std::vector<std::int32_t> chosen);

}  // namespace kyv
