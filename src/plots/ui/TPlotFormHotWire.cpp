// TPlotFormHotWire.cpp - the Plot window's part in refreshing plots from
// their tables and in writing the pictures of $EXPORTPLOT lines.
#include <QScrollArea>

#include "plots/HotWire.h"
#include "plots/PlotExportDirective.h"
#include "plots/PlotWindow.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

void TPlotForm::InstallHotWireHooks() {
  PlotHooks().CheckHotWire = [this](bool force) {
    const HotWireResult r =
        CheckShownPlotHotWire(force, /*is_printing=*/false);
    if (r.Rescaled && MarkChanged) MarkChanged();
    if (r.Repaint && scroll_->widget()) scroll_->widget()->update();
  };
  PlotHooks().ExportShownPlot = [this](const PlotExportJob& job) {
    (void)CopyToClip(job.Format, job.File.string(), job.Quality, job.Width,
                     job.Height);
  };
}

// Back to the model alone: nothing is painted and no picture written.
void TPlotForm::RemoveHotWireHooks() {
  PlotHooks().CheckHotWire = [](bool force) {
    (void)CheckShownPlotHotWire(force, /*is_printing=*/false);
  };
  PlotHooks().ExportShownPlot = nullptr;
}

}  // namespace kyv
