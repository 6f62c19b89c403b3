// ProgramPrintDevice.h - a print run on the program's print device: the
// device the Print dialog set up, or, while none is set, the preview over
// the default printer's page, so that a window's Print shows its pages.
#pragma once

#include <functional>

class QWidget;

namespace kyv {

// Runs `print` (which opens and ends its own print job) with a device in
// place; the preview's window is a child of `parent`.
void RunOnProgramPrintDevice(QWidget* parent,
                             const std::function<void()>& print);

}  // namespace kyv
