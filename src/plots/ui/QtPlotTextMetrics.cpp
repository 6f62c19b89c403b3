// QtPlotTextMetrics.cpp - plot fonts and text measures in Qt.
#include "plots/ui/QtPlotTextMetrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/style/FontNumbers.h"
#include "core/text/ui/SymbolText.h"
#include "platform/Cp1252.h"

// Turns a plot font number, pixel size and style bits into a QFont, turns plot bytes into a
// QString, and measures plot text from the two. The three plot measures build their font with
// PlotQFont and take its metrics on the given device; TextWidth also converts its text with
// PlotQText. Font number kSymbolFontNo takes its own path in both helpers, and the two must agree:
// the face has to contain the Unicode characters the text becomes.
static constexpr char kUnicodeSymbolFace[] = "Liberation Sans";

QFont kyv::PlotQFont(int font_no, int pixel_size, int style) {
  const bool symbol = font_no == kSymbolFontNo;
  std::string face;
  FontNoToName(font_no, face);
  // Symbol-font bytes are drawn as their Unicode characters, so they take
  // a face that has those, as the typeset equations do; a face matched by
  // the name "Symbol" may show missing-glyph boxes for them.
  if (symbol) face = kUnicodeSymbolFace;
  QFont font(QString::fromStdString(face));
  // QFont refuses a pixel size of zero or less, so a size of 0 or -3 becomes 1.
  font.setPixelSize(std::max(1, pixel_size));
  // The Symbol font ignores the three style bits, so bold Greek text measures the same as plain.
  font.setBold(!symbol && (style & kStyleBold) != 0);
  font.setItalic(!symbol && (style & kStyleItalic) != 0);
  font.setUnderline(!symbol && (style & kStyleUnderline) != 0);
  return font;
}

QString kyv::PlotQText(std::string_view text, int font_no) {
  if (font_no == kSymbolFontNo) return SymbolFontText(text);
  const std::string utf8 = Cp1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

static QFontMetricsF MetricsOn(const QFont& font, QPaintDevice* device) {
  return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

int kyv::QtPlotTextMetrics::TextWidth(std::string_view text, int font_no,
                                      int pixel_size, int style) const {
  const QFontMetricsF fm =
      MetricsOn(PlotQFont(font_no, pixel_size, style), device_);
  // The fractional advance is rounded to the nearest pixel: 41.4 gives 41 and 41.5 gives 42.
  return static_cast<int>(
      std::lround(fm.horizontalAdvance(PlotQText(text, font_no))));
}

int kyv::QtPlotTextMetrics::TextHeight(std::string_view /*text*/, int font_no,
                                       int pixel_size, int style) const {
  const QFontMetricsF fm =
      MetricsOn(PlotQFont(font_no, pixel_size, style), device_);
  // The font's ascent plus descent, so strings in one font get one height whatever their letters.
  return static_cast<int>(std::lround(fm.height()));
}

int kyv::QtPlotTextMetrics::Ascent(int font_no, int pixel_size,
                                   int style) const {
  const QFontMetricsF fm =
      MetricsOn(PlotQFont(font_no, pixel_size, style), device_);
  return static_cast<int>(std::lround(fm.ascent()));
}

int kyv::QtScreenFontMetrics::AvgCharWidth() const {
  return QFontMetrics(QGuiApplication::font()).averageCharWidth();
}

int kyv::QtScreenFontMetrics::LineHeight() const {
  return QFontMetrics(QGuiApplication::font()).lineSpacing();
}
