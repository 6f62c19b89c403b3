// FixedWidthPlotTextMetrics.h - plot text measured without a window
// system: each character pixel_size div 2 wide, every text pixel_size +
// pixel_size div 4 high with an ascent of pixel_size, in every font and
// style, so that text positions can be worked by hand.
#pragma once

#include <string_view>

#include "plots/render/PlotTextMetrics.h"

namespace kyv {

class FixedWidthPlotTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view text, int /*font_no*/, int pixel_size,
                int /*style*/) const override {
    return static_cast<int>(text.size()) * (pixel_size / 2);
  }
  int TextHeight(std::string_view /*text*/, int /*font_no*/, int pixel_size,
                 int /*style*/) const override {
    return pixel_size + pixel_size / 4;
  }
  int Ascent(int /*font_no*/, int pixel_size, int /*style*/) const override {
    return pixel_size;
  }
};

}  // namespace kyv
