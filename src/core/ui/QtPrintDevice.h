// QtPrintDevice.h - what the paper and preview devices share: the page
// geometry and the fonts of the printer (a QPrinter, or a QPdfWriter for
// paper), the painter of the page, and the Alt key. The windows' Qt print
// routines paint with Painter(), which goes nowhere while the job
// discards its drawing.
#pragma once

#include "core/print/PrintDevice.h"
#include "core/ui/QtPrinterFonts.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <string_view>

namespace kyv {

class QtPrintDevice : public PrintDevice {
 public:
  explicit QtPrintDevice(QPagedPaintDevice& printer)
      : printer_(printer), fonts_(printer) {}

  int PagePixelsWide() const override;
  int PagePixelsHigh() const override;
  Real PageMmWide() const override;
  Real PageMmHigh() const override;
  bool Landscape() const override;
  void SetPrinterFont(int font_no, const PrintFontSpec& wanted) override {
    fonts_.Set(font_no, wanted);
  }
  void DeletePrinterFonts() override { fonts_.Clear(); }
  PrintTextMetrics FontMetrics(int font_no) const override {
    return fonts_.Metrics(font_no);
  }
  int TextWidth(std::string_view text, int font_no) const override {
    return fonts_.TextWidth(text, font_no);
  }
  bool AltHeld() const override;
  void DrawText(int x, int y, std::string_view text, int font_no) override;
  void DrawColouredText(int x, int y, std::string_view text, int font_no,
                        RGBColour colour) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void SetDrawingOn(bool on) override { drawing_on_ = on; }

  // The painter of the page in printer pixels, or of a scrap image while
  // drawing is off.
  QPainter& Painter() { return drawing_on_ ? painter_ : scrap_painter_; }
  // The printer whose pixels the page is measured in, and its fonts.
  QPagedPaintDevice& Printer() const { return printer_; }
  const QtPrinterFonts& Fonts() const { return fonts_; }

 protected:
  QPagedPaintDevice& printer_;
  QtPrinterFonts fonts_;
  QPainter painter_;  // on the sheet or the page image

 private:
  bool drawing_on_ = true;
  QImage scrap_{1, 1, QImage::Format_RGB32};
  QPainter scrap_painter_{&scrap_};
};

}  // namespace kyv
