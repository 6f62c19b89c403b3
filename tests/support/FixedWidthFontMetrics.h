// FixedWidthFontMetrics.h - a screen font of fixed character width and line
// height for tests that lay out names without a window system; and fonts
// of every size for the typesetter, each character size div 2 wide and
// "Hg" size + size div 4 high, so that boxes can be worked by hand.
#pragma once

#include <string_view>

#include "core/text/ScreenFontMetrics.h"
#include "typeset/FormattedLayout.h"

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

class FixedWidthTypesetMetrics : public TypesetMetrics {
 public:
  int TextWidth(std::string_view text, int size, int /*style*/) const override {
    return static_cast<int>(text.size()) * (size / 2);
  }
  int TextHeight(int size, int /*style*/) const override {
    return size + size / 4;
  }
};

}  // namespace kyv
