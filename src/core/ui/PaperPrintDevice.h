// PaperPrintDevice.h - the print job on paper: a printer (QPrinter) or a
// PDF file (QPdfWriter).
#pragma once

#include "core/ui/QtPrintDevice.h"

#include <string_view>

// Paints a print job directly on the device whose page the base class measures. BeginDocument,
// NewSheet and EndDocument do the work; the preview calls either do nothing or return false, so a
// caller learns from OpenPreview that there is no window.
class QPdfWriter;
class QPrinter;

namespace kyv {

class PaperPrintDevice : public QtPrintDevice {
 public:
  explicit PaperPrintDevice(QPrinter& printer);
  explicit PaperPrintDevice(QPdfWriter& writer);

  [[nodiscard]] bool BeginDocument(std::string_view title,
                                   int copies) override;
  void NewSheet() override;
  void EndDocument() override;
  [[nodiscard]] bool OpenPreview(PrintJobLink&) override { return false; }
  [[nodiscard]] bool MakePageImage(int, int, bool) override { return false; }
  void ZoomPreview() override {}
  bool PreviewZoomedIn() const override { return false; }
  void ShowPageAndWait() override {}
  void ClosePreview() override {}
  void ClearPage() override {}

 private:
  // Not owned, and null for a PDF job; the printer must outlive this device.
  QPrinter* printer_device_ = nullptr;
  QPdfWriter* writer_ = nullptr;
};

}  // namespace kyv
