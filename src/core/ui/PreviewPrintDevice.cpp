// PreviewPrintDevice.cpp - the print job drawn into the preview's image.
#include "core/ui/PreviewPrintDevice.h"

#include "core/ui/TPreviewDlg.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kyv {

// Draws the pages of a job into page_ and shows them in a dialog, while page sizes still come from
// the printer. MakePageImage creates the image and opens painter_ on it, and ShowPageAndWait
// closes the painter while the window is shown, then resumes. painter_ must be ended before page_
// is replaced or dropped. This limit caps the image's resolution.
static constexpr Real kMaxPreviewDpi = 150.0L;

PreviewPrintDevice::PreviewPrintDevice(QPagedPaintDevice& printer,
                                       QWidget* parent)
    : QtPrintDevice(printer), parent_(parent) {}

// painter_ belongs to the base class and outlives page_, so it has to be ended here while the
// image still exists.
PreviewPrintDevice::~PreviewPrintDevice() { ClosePreview(); }

bool PreviewPrintDevice::OpenPreview(PrintJobLink& job) {
  ClosePreview();
  dialog_ = std::make_unique<TPreviewDlg>(job, page_, parent_.data());
  // The preview covers the screen: a page at the size of its buttons
  // cannot be read.
  QScreen* screen = parent_ != nullptr ? parent_->screen()
                                       : QGuiApplication::primaryScreen();
  if (screen != nullptr) dialog_->setGeometry(screen->availableGeometry());
  dialog_->setWindowState(Qt::WindowMaximized);
  return dialog_ != nullptr;
}

bool PreviewPrintDevice::MakePageImage(int width, int height, bool colour) {
  if (painter_.isActive()) painter_.end();
  const int dpi = printer_.logicalDpiY();
  // At 600 dpi the scale is 150 / 600 = 0.25, so a page 4800 pixels wide becomes an image 1200
  // wide; at 150 dpi or less it stays 1.
  scale_ = dpi > kMaxPreviewDpi ? kMaxPreviewDpi / dpi : 1.0L;
  const int w = static_cast<int>(std::lround(width * scale_));
  const int h = static_cast<int>(std::lround(height * scale_));
  if (w <= 0 || h <= 0) return false;
  page_ = QImage(w, h,
                 colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
  if (page_.isNull()) return false;
  page_.fill(Qt::white);
  BeginPainting();
  return painter_.isActive();
}

void PreviewPrintDevice::BeginPainting() {
  if (page_.isNull() || !painter_.begin(&page_)) return;
  painter_.setRenderHint(QPainter::TextAntialiasing);
  // begin() resets the transform, so the scale is set on each start; callers go on drawing in
  // printer pixels.
  painter_.scale(static_cast<double>(scale_), static_cast<double>(scale_));
}

void PreviewPrintDevice::ZoomPreview() {
  if (dialog_) dialog_->ZoomBtnClick();
}

bool PreviewPrintDevice::PreviewZoomedIn() const {
  return dialog_ && dialog_->Model.Zoom;
}

void PreviewPrintDevice::ShowPageAndWait() {
  if (!dialog_) return;
  // The window reads the image; the painter lets go of it meanwhile.
  if (painter_.isActive()) painter_.end();
  dialog_->WaitEvent();
  // Painting resumes on the same image without clearing it; if page_ is null by now, BeginPainting
  // does nothing.
  if (!painter_.isActive()) BeginPainting();
}

void PreviewPrintDevice::ClosePreview() {
  if (painter_.isActive()) painter_.end();
  dialog_.reset();
  page_ = QImage();
}

void PreviewPrintDevice::ClearPage() {
  if (page_.isNull()) return;
  if (painter_.isActive()) {
    painter_.save();
    // page_.rect() is in image pixels: under a scale of 0.25 the fill would reach only a quarter
    // of the width and height. restore() brings the scale back.
    painter_.resetTransform();
    painter_.fillRect(page_.rect(), Qt::white);
    painter_.restore();
    return;
  }
  page_.fill(Qt::white);
}

}  // namespace kyv
