// QtPrinterFonts.cpp - printer fonts as Qt fonts.
#include "core/ui/QtPrinterFonts.h"

#include "core/text/ui/SymbolText.h"
#include "platform/ui/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace kyv {

// Keeps the job's printer fonts as QFonts sized in printer pixels. Set() fills a slot, and the
// measuring and drawing methods look the slot up again by number. All metrics are taken against
// printer_, so widths and ascents are those of the printer even when Draw() paints on another
// device.
static constexpr int kBoldWeight = 700;

// Out-of-range numbers share the nearest slot: 0 becomes 1, so slot 0 of the array is never
// reached from here.
int QtPrinterFonts::Index(int font_no) {
  return std::clamp(font_no, 1, kPrinterFontCount);
}

QString QtPrinterFonts::Text(std::string_view text, int font_no) {
  if (font_no == kPrintFontSymbol || font_no == kPrintFontSmallSymbol)
    return SymbolFontText(text);
  return ToQString(text);
}

void QtPrinterFonts::Set(int font_no, const PrintFontSpec& wanted) {
  QFont font(ToQString(wanted.Face));
  font.setWeight(wanted.Weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
  font.setItalic(wanted.Italic);
  font.setUnderline(false);
  font.setStrikeOut(false);
  const int height = std::max(1, std::abs(wanted.Height));
  font.setPixelSize(height);
  // A cell height counts the internal leading as well: shrink the font
  // until ascent + descent fill the cell.
  if (wanted.Height > 0) {
    // A positive height is a cell height: 100 whose font measures 120 becomes 100 * 100 / 120 = 83
    // pixels. A negative height is used as the pixel size unchanged.
    const int cell = QFontMetrics(font, &printer_).height();
    if (cell > height)
      font.setPixelSize(std::max(1, height * height / cell));
  }
  fonts_[Index(font_no)] = font;
}

void QtPrinterFonts::Clear() { fonts_.fill(QFont()); }

PrintTextMetrics QtPrinterFonts::Metrics(int font_no) const {
  const QFontMetrics m(Font(font_no), &printer_);
  return {m.height(), std::max(0, m.leading()), m.averageCharWidth()};
}

int QtPrinterFonts::TextWidth(std::string_view text, int font_no) const {
  if (text.empty()) return 0;
  return QFontMetrics(Font(font_no), &printer_)
      .horizontalAdvance(Text(text, font_no));
}

int QtPrinterFonts::Ascent(int font_no) const {
  return QFontMetrics(Font(font_no), &printer_).ascent();
}

void QtPrinterFonts::Draw(QPainter& painter, int x, int y,
                          std::string_view text, int font_no,
                          const QColor& colour) const {
  painter.setFont(Font(font_no));
  painter.setPen(colour);
  // drawText() places the baseline, so the ascent is added to the top.
  painter.drawText(QPoint(x, y + Ascent(font_no)), Text(text, font_no));
}

}  // namespace kyv
