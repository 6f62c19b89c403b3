// TPlotFormHotWire.cpp - the Plot window's part in refreshing plots from
// their tables: repainted when they change.
#include <QScrollArea>

#include "plots/edit/HotWire.h"
#include "plots/model/PlotWindow.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

void TPlotForm::InstallHotWireHooks() {
  PlotHooks().CheckHotWire = [this](bool force) {
    const HotWireResult r =
        CheckShownPlotHotWire(force, /*is_printing=*/false);
    if (r.Rescaled && MarkChanged) MarkChanged();
    if (r.Repaint && scroll_->widget()) scroll_->widget()->update();
  };
}

// Back to the model alone: nothing is painted.
void TPlotForm::RemoveHotWireHooks() {
  PlotHooks().CheckHotWire = [](bool force) {
    (void)CheckShownPlotHotWire(force, /*is_printing=*/false);
  };
}

}  // namespace kyv
