// EquationPrintPainter.h - the Equations window on the Qt print devices:
// the formatted print's runs painted in the printer fonts with their
// styles and colours, and the exact print, which formats a copy of the
// editor's document page by page so that paper looks like the window.
#pragma once

#include "editor/EquationPrint.h"

#include <span>

class QTextDocument;

namespace kyv {

class QtPrintDevice;

class QtEquationPrintTarget : public JobEquationPrintTarget {
 public:
  explicit QtEquationPrintTarget(QtPrintDevice& device) : device_(device) {}
  void Print(const PrintedRun& run,
             std::span<const TabbedPiece> pieces) override;

 private:
  QtPrintDevice& device_;
};

// Prints `shown` (the editor's document, its display formats painted by
// its highlighter) into the running job as the window shows it; the job's
// line is left below the text. `shown` is not changed: its trailing
// empty lines are dropped from the copy printed.
void PrintAsShown(const QTextDocument& shown, QtPrintDevice& device);

}  // namespace kyv
