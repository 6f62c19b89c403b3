// PlotSvg.h - a plot's display list written as an SVG document directly:
// one group per run of items drawn with the same pen, brush and clip, so a
// plot of a hundred thousand symbols stays a file of a few bytes per
// symbol and is written in a fraction of the time a general painter
// engine takes.
#pragma once

#include <span>
#include <string>

#include "core/style/DisplayList.h"

class QPaintDevice;

namespace kyv {

// The page's size on paper and the picture's comment.
struct PlotSvgPage {
  double MillimetresPerPixel = 0;  // 0: pixels of a 96 ppi screen
  std::string Description;         // UTF-8, the <desc> element when set
  // The page's top left in the items' pixels (a scrolled window's view).
  int ViewLeft = 0;
  int ViewTop = 0;
};

// The SVG text of `items` on a `width` x `height` pixel page titled
// `title` (UTF-8). Texts are placed with the fonts measured on `device`
// (the screen's when null), as the layout measured them.
std::string PlotSvgDocument(std::span<const DisplayItem> items, int width,
                            int height, const std::string& title,
                            QPaintDevice* device = nullptr,
                            const PlotSvgPage& page = {});

}  // namespace kyv
