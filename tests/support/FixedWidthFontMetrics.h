// FixedWidthFontMetrics.h - a screen font of fixed character width and line
// height for tests that lay out names without a window system.
#pragma once

#include "core/text/ScreenFontMetrics.h"

namespace kyv {

class FixedWidthFontMetrics : public ScreenFontMetrics {
 public:
  FixedWidthFontMetrics(int char_width, int line_height)
      : char_width_(char_width), line_height_(line_height) {}

  int AvgCharWidth() const override { return char_width_; }
  int LineHeight() const override { return line_height_; }

 private:
  int char_width_;
  int line_height_;
};

}  // namespace kyv
