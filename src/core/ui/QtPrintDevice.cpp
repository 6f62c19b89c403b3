// QtPrintDevice.cpp - the printer's page and the Alt key.
#include "core/ui/QtPrintDevice.h"

#include <QColor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPen>

namespace kyv {

// The printable part of the page [mm].
static QRectF PaintRectMm(const QPagedPaintDevice& device) {
  // The rectangle follows the page's orientation, so width and height are those of the page as
  // turned.
  return device.pageLayout().paintRect(QPageLayout::Millimeter);
}

// Measured on the printer even when painter_ draws into a preview image, so layout does not depend
// on the image's size.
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
  // With drawing switched off or no painter open the call does nothing, so a caller can go through
  // its text without marking the page.
  if (!drawing_on_ || !painter_.isActive()) return;
  fonts_.Draw(painter_, x, y, text, font_no);
}

void QtPrintDevice::DrawColouredText(int x, int y, std::string_view text,
                                     int font_no, RGBColour colour) {
  if (!drawing_on_ || !painter_.isActive()) return;
  fonts_.Draw(painter_, x, y, text, font_no,
              QColor(colour.Red, colour.Green, colour.Blue));
}

void QtPrintDevice::DrawLine(int x1, int y1, int x2, int y2) {
  if (!drawing_on_ || !painter_.isActive()) return;
  // The width is in the painter's units: one device pixel on paper, scaled with the rest in the
  // preview.
  painter_.setPen(QPen(Qt::black, 1));
  painter_.drawLine(x1, y1, x2, y2);
}

bool QtPrintDevice::AltHeld() const {
  // Asks the window system for the keys held now; keyboardModifiers() would give the state of the
  // last event handled, which can be stale during a long job.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

}  // namespace kyv
