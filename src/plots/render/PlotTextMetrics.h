// PlotTextMetrics.h - how plot drawing measures text: the width, height and
// ascent of a text in a font number, pixel size and style on the target
// device. The desktop answers from the device's fonts; tests from a fixed
// stand-in.
#pragma once

#include <string_view>

namespace kyv {

class PlotTextMetrics {
 public:
  virtual ~PlotTextMetrics() = default;
  // 1252 text `text` (Symbol-font bytes for font 8) in font `font_no` of
  // em height `pixel_size` with style bits `style` [pixels].
  virtual int TextWidth(std::string_view text, int font_no, int pixel_size,
                        int style) const = 0;
  virtual int TextHeight(std::string_view text, int font_no, int pixel_size,
                         int style) const = 0;
  virtual int Ascent(int font_no, int pixel_size, int style) const = 0;
};

}  // namespace kyv
