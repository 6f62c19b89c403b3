// QtPlotTextMetrics.h - plot text measured in Qt fonts on the target
// device, and the fonts and texts the plot painter draws with: font
// numbers as faces, sizes in pixels, the Symbol font's bytes as Unicode.
#pragma once

#include <QFont>
#include <QString>

#include <string_view>

#include "core/text/ScreenFontMetrics.h"
#include "plots/render/PlotTextMetrics.h"

class QPaintDevice;

namespace kyv {

// Font number `font_no` at em height `pixel_size` with style bits `style`.
QFont PlotQFont(int font_no, int pixel_size, int style);

// 1252 text as drawn in font `font_no` (Symbol-font bytes for font 8).
QString PlotQText(std::string_view text, int font_no);

class QtPlotTextMetrics : public PlotTextMetrics {
 public:
  // Measures on `device` (its resolution); on the screen's when null.
  explicit QtPlotTextMetrics(QPaintDevice* device = nullptr)
      : device_(device) {}

  int TextWidth(std::string_view text, int font_no, int pixel_size,
                int style) const override;
  int TextHeight(std::string_view text, int font_no, int pixel_size,
                 int style) const override;
  int Ascent(int font_no, int pixel_size, int style) const override;

 private:
  QPaintDevice* device_;
};

// The screen font's character width and line height: the application's
// font.
class QtScreenFontMetrics : public ScreenFontMetrics {
 public:
  int AvgCharWidth() const override;
  int LineHeight() const override;
};

}  // namespace kyv
