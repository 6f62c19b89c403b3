// PreviewPrintDevice.h - the print job in the preview: pages are painted
// into an image of at most 150 dpi, in colour or grey, and shown one at a
// time by TPreviewDlg; page geometry and fonts come from the printer, so
// the preview breaks its pages where paper would.
#pragma once

#include "core/ui/QtPrintDevice.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <string_view>

class QWidget;

namespace kyv {

class TPreviewDlg;

class PreviewPrintDevice : public QtPrintDevice {
 public:
  // The preview of jobs for `printer`, its window a child of `parent`.
  PreviewPrintDevice(QPagedPaintDevice& printer, QWidget* parent);
  ~PreviewPrintDevice() override;

  const QImage& PageImage() const { return page_; }
  // The preview window while a job shows it.
  TPreviewDlg* Dialog() const { return dialog_.get(); }

  [[nodiscard]] bool BeginDocument(std::string_view, int) override {
    return false;
  }
  void NewSheet() override {}
  void EndDocument() override {}
  [[nodiscard]] bool OpenPreview(PrintJobLink& job) override;
  [[nodiscard]] bool MakePageImage(int width, int height,
                                   bool colour) override;
  void ZoomPreview() override;
  bool PreviewZoomedIn() const override;
  void ShowPageAndWait() override;
  void ClosePreview() override;
  void ClearPage() override;

 private:
  void BeginPainting();

  QPointer<QWidget> parent_;
  std::unique_ptr<TPreviewDlg> dialog_;
  QImage page_;
  Real scale_ = 1.0L;  // image pixels per printer pixel
};

}  // namespace kyv
