// PaperPrintDevice.cpp - the print job on a printer or a PDF file.
#include "core/ui/PaperPrintDevice.h"

#include "platform/ui/QtText.h"

#include <QPdfWriter>
#include <QPrinter>

namespace kyv {

// Prints by painting straight onto the device passed to the constructor, which leaves the pointer
// for the other kind null. BeginDocument must succeed before NewSheet, and EndDocument finishes
// the output.
PaperPrintDevice::PaperPrintDevice(QPrinter& printer)
    : QtPrintDevice(printer), printer_device_(&printer) {}

PaperPrintDevice::PaperPrintDevice(QPdfWriter& writer)
    : QtPrintDevice(writer), writer_(&writer) {}

bool PaperPrintDevice::BeginDocument(std::string_view title, int copies) {
  if (printer_device_ != nullptr) {
    printer_device_->setDocName(ToQString(title));
    printer_device_->setCopyCount(copies);
  }
  if (writer_ != nullptr) writer_->setTitle(ToQString(title));
  // begin() starts the document, so the title and copies are set before it; it returns false when
  // the device cannot be opened.
  return painter_.begin(&printer_);
}

void PaperPrintDevice::NewSheet() { printer_.newPage(); }

void PaperPrintDevice::EndDocument() {
  if (painter_.isActive()) painter_.end();
}

}  // namespace kyv
