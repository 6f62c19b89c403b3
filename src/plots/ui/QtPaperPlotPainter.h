// QtPaperPlotPainter.h - a display list on a Qt print device's page,
// painted with the device's own painter; the plots and the Diagram window
// print through it.
#pragma once

#include <QPainter>

#include <span>

#include "core/ui/QtPrintDevice.h"
#include "plots/output/PlotPrint.h"
#include "plots/ui/PlotPainter.h"

namespace kyv {

class QtPaperPlotPainter : public PlotPagePainter {
 public:
  explicit QtPaperPlotPainter(QtPrintDevice& device) : device_(device) {}
  void Paint(std::span<const DisplayItem> items) override {
    QPainter& painter = device_.Painter();
    painter.save();
    PlotPainter(painter, /*raster_target=*/false).Replay(items);
    painter.restore();
  }

 private:
  QtPrintDevice& device_;
};

}  // namespace kyv
