// SteadyPlotMetrics.h - fonts for the plot benchmarks: a screen font of
// 7 by 16 pixels and plot texts whose characters are half the font's size
// wide, so that measuring costs close to nothing and a figure is the
// plot code's own.
#pragma once

#include <string_view>

#include "core/text/ScreenFontMetrics.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

class SteadyFontMetrics : public ScreenFontMetrics {
 public:
  int AvgCharWidth() const override { return 7; }
  int LineHeight() const override { return 16; }
};

class HalfSizeTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view t, int, int size, int) const override {
    return static_cast<int>(t.size()) * (size / 2);
  }
  int TextHeight(std::string_view, int, int size, int) const override {
    return size;
  }
  int Ascent(int, int size, int) const override { return size; }
};

}  // namespace kyv
