// QtPrintDevice.cpp - the printer's page and the Alt key.
#include "core/ui/QtPrintDevice.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>

namespace kyv {

// The printable part of the page [mm].
static QRectF PaintRectMm(const QPagedPaintDevice& device) {
  return device.pageLayout().paintRect(QPageLayout::Millimeter);
}

int QtPrintDevice::PagePixelsWide() const { return printer_.width(); }

int QtPrintDevice::PagePixelsHigh() const { return printer_.height(); }

Real QtPrintDevice::PageMmWide() const { return PaintRectMm(printer_).width(); }

Real QtPrintDevice::PageMmHigh() const {
  return PaintRectMm(printer_).height();
}

bool QtPrintDevice::Landscape() const {
  return printer_.pageLayout().orientation() == QPageLayout::Landscape;
}

void QtPrintDevice::DrawText(int x, int y, std::string_view text,
                             int font_no) {
  if (!drawing_on_ || !painter_.isActive()) return;
  fonts_.Draw(painter_, x, y, text, font_no);
}

bool QtPrintDevice::AltHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

}  // namespace kyv
