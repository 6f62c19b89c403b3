// RotateBitmap.h - a 24-bit image turned by any angle through the inverse
// mapping: every result pixel looks up the source pixel it comes from, so
// the result has no holes; pixels no source reaches stay white. Also the
// image mirrored in place, and the place a turned image is drawn at.
#pragma once

#include <cstdint>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

// Rows top to bottom, three bytes (red, green, blue) per pixel, no padding.
struct RgbImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> Pixels;  // 3 * Width * Height

  RgbImage() = default;
  RgbImage(std::int32_t w, std::int32_t h)
      : Width(w), Height(h),
        Pixels(static_cast<std::size_t>(3 * w * h), 0xFF) {}
  std::uint8_t* At(std::int32_t x, std::int32_t y) {
    return Pixels.data() + 3 * (static_cast<std::size_t>(y) * Width + x);
  }
  const std::uint8_t* At(std::int32_t x, std::int32_t y) const {
    return Pixels.data() + 3 * (static_cast<std::size_t>(y) * Width + x);
  }
};

// `source` turned by `angle` degrees (positive turns anticlockwise on a
// screen whose y axis points down); the result is just large enough to
// hold the turned rectangle.
RgbImage RotateBitmap(const RgbImage& source, Real angle);

// `image` mirrored left to right and/or top to bottom; both is a half turn.
void MirrorBitmap(RgbImage& image, bool left_right, bool top_bottom);

// The top left at which a turned image of `turned_w` x `turned_h` is drawn
// so that its centre is that of the W x H rectangle at (left, top).
inline Point32 TurnedImageOrigin(Point32 left_top, std::int32_t w,
                                 std::int32_t h, std::int32_t turned_w,
                                 std::int32_t turned_h) {
  return {left_top.X - (turned_w - w) / 2, left_top.Y - (turned_h - h) / 2};
}

}  // namespace kyv
