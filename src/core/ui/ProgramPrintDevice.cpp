// ProgramPrintDevice.cpp - the print device of a window's Print.
#include "core/ui/ProgramPrintDevice.h"

#include "core/print/PrintJob.h"
#include "core/ui/PreviewPrintDevice.h"

#include <QPrinter>

// Runs `print` on the device already set, or lends it a preview for the call. That preview and its
// printer live in this function, so the job must end before `print` returns.
void kyv::RunOnProgramPrintDevice(QWidget* parent,
                                  const std::function<void()>& print) {
  PrintJobState& job = PrintJob();
  if (job.PrintCanvas != nullptr) {
    print();
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  PreviewPrintDevice preview(printer, parent);
  job.PrintCanvas = &preview;
  job.PrintPreview = true;
  print();
  job.PrintCanvas = nullptr;
  job.PrintPreview = false;
}
