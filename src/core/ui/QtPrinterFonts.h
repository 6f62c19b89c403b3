// QtPrinterFonts.h - the six printer fonts of a print job as Qt fonts,
// sized in printer pixels and measured on the printer, which the paper and
// preview devices share.
#pragma once

#include "core/print/PrintDevice.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <string_view>

class QPaintDevice;
class QPainter;

namespace kyv {

class QtPrinterFonts {
 public:
  // Fonts measured on `printer`.
  explicit QtPrinterFonts(QPaintDevice& printer) : printer_(printer) {}

  void Set(int font_no, const PrintFontSpec& wanted);
  void Clear();
  const QFont& Font(int font_no) const { return fonts_[Index(font_no)]; }
  PrintTextMetrics Metrics(int font_no) const;
  int TextWidth(std::string_view text, int font_no) const;
  // Draws 1252 `text` in `colour` with its top at `y` [printer pixels].
  void Draw(QPainter& painter, int x, int y, std::string_view text,
            int font_no, const QColor& colour = Qt::black) const;
  // The ascent of a font on the printer [printer pixels].
  int Ascent(int font_no) const;

 private:
  static int Index(int font_no);
  static QString Text(std::string_view text, int font_no);

  QPaintDevice& printer_;
  std::array<QFont, kPrinterFontCount + 1> fonts_;
};

}  // namespace kyv
