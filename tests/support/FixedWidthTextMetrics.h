// FixedWidthTextMetrics.h - a device of fixed character widths for
// tests that lay out display lists without a window system: every
// character of the normal, bold, italic and Symbol slots takes
// `char_width` pixels, of the small slots `small_width`.
#pragma once

#include <string_view>

#include "core/style/TextMetrics.h"

namespace kyv {

class FixedWidthTextMetrics : public TextMetrics {
 public:
  FixedWidthTextMetrics(int char_width, int line_height, int small_width)
      : char_width_(char_width),
        line_height_(line_height),
        small_width_(small_width) {}

  int CharWidth() const override { return char_width_; }
  int LineHeight() const override { return line_height_; }
  int TextWidth(std::string_view text, int slot) const override {
    const bool small = slot == kSlotSmall || slot == kSlotSmallSymbol;
    return static_cast<int>(text.size()) * (small ? small_width_ : char_width_);
  }
  Real PRatio() const override { return pratio_; }
  int LeftMargin() const override { return left_margin_; }
  bool Printing() const override { return printing_; }
  bool ToClip() const override { return to_clip_; }

  // Paper of `pratio` printer pixels per screen pixel and `left_margin`.
  void SetPrinting(Real pratio, int left_margin) {
    printing_ = true;
    pratio_ = pratio;
    left_margin_ = left_margin;
  }
  void SetToClip() { to_clip_ = true; }

 private:
  int char_width_;
  int line_height_;
  int small_width_;
  Real pratio_ = 1.0L;
  int left_margin_ = 0;
  bool printing_ = false;
  bool to_clip_ = false;
};

}  // namespace kyv
