// TEquationFormPrint.cpp - the Equations window's printing: the whole text
// into a running job, and Print Selection in a job of its own.
#include "editor/ui/TEquationForm.h"

#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/ui/PaperPrintDevice.h"
#include "editor/EquationPrint.h"
#include "editor/ui/EquationPrintPainter.h"
#include "editor/ui/TOwnerDrawMemo.h"

#include <QPrinter>

#include <memory>
#include <string>

namespace kyv {

// Prints equations either into a job the caller has already begun or, for a selection, into a job
// of its own. Both ways go through the shared PrintJob state, whose PrintCanvas names the device.
// The whole text is drawn as the window shows it only on a Qt device with PrintsExactly agreeing;
// otherwise it is laid out afresh from the model's text.
void TEquationForm::Print(bool line_numbers) {
  PrintJobState& s = PrintJob();
  auto* qt = dynamic_cast<QtPrintDevice*>(s.PrintCanvas);
  if (qt != nullptr &&
      PrintsExactly(G().FormatInfo.PrintExactly, line_numbers)) {
    PrintAsShown(*Editor->document(), *qt);
    return;
  }
  std::unique_ptr<JobEquationPrintTarget> target =
      qt != nullptr ? std::make_unique<QtEquationPrintTarget>(*qt)
                    : std::make_unique<JobEquationPrintTarget>();
  PrintEquationsFormatted(model_.Text(), TabStops.TabWidthA, line_numbers,
                          *target);
}

void TEquationForm::PrintSelectedText() {
  std::int32_t start = 0;
  std::int32_t length = 0;
  Selection(theEditor(), start, length);
  const std::string text = model_.Text().substr(
      static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  QPrinter* printer = SelectionPrinter ? SelectionPrinter() : nullptr;
  std::unique_ptr<PaperPrintDevice> paper;
  if (printer != nullptr) paper = std::make_unique<PaperPrintDevice>(*printer);
  PrintJobState& s = PrintJob();
  PrintDevice* const saved = s.PrintCanvas;
  // The job finds its device through this shared pointer, which stays null without a printer. The
  // earlier canvas is put back before `paper` is destroyed.
  s.PrintCanvas = paper.get();
  (void)PrintSelectionJob(text, DocumentState().DocumentFileName);
  s.PrintCanvas = saved;
}

}  // namespace kyv
