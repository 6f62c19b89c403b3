// RotateBitmap.cpp - a 24-bit image turned by inverse mapping.
#include "core/style/RotateBitmap.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace kyv {

static constexpr Real kPi = 3.14159265359L;  // as the stored angles assume

static std::int32_t RoundHalfEven(Real x) {
  return static_cast<std::int32_t>(std::nearbyint(x));
}

RgbImage RotateBitmap(const RgbImage& source, Real angle) {
  while (angle >= 360.0L) angle -= 360.0L;
  while (angle < 0.0L) angle += 360.0L;
  const Real theta = angle * kPi / 180.0L;
  const Real s = std::sin(theta);
  const Real c = std::cos(theta);
  const std::int32_t w = source.Width;
  const std::int32_t h = source.Height;
  RgbImage result(RoundHalfEven(w * std::fabs(c) + h * std::fabs(s)),
                  RoundHalfEven(w * std::fabs(s) + h * std::fabs(c)));
  // Pixel centres map onto pixel centres, so that quarter turns are exact
  // permutations whatever the parity of the sizes.
  const Real cxn = (result.Width - 1) / 2.0L;
  const Real cyn = (result.Height - 1) / 2.0L;
  const Real cxs = (w - 1) / 2.0L;
  const Real cys = (h - 1) / 2.0L;
  // Each row starts from its exact source point and steps by (c, s) per
  // column; doubles keep the steps exact enough for any image a 16-bit
  // rectangle can hold.
  const double cd = static_cast<double>(c);
  const double sd = static_cast<double>(s);
  for (std::int32_t y = result.Height - 1; y >= 0; --y) {
    const Real dy = y - cyn;
    const Real dx0 = -cxn;
    double fx = static_cast<double>(dx0 * c - dy * s + cxs);
    double fy = static_cast<double>(dx0 * s + dy * c + cys);
    std::uint8_t* out = result.At(0, y);
    for (std::int32_t x = 0; x < result.Width; ++x, fx += cd, fy += sd,
                      out += 3) {
      const long sx = std::lrint(fx);
      const long sy = std::lrint(fy);
      if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
      std::memcpy(out, source.At(static_cast<std::int32_t>(sx),
                                 static_cast<std::int32_t>(sy)), 3);
    }
  }
  return result;
}

void MirrorBitmap(RgbImage& image, bool left_right, bool top_bottom) {
  const std::int32_t w = image.Width;
  const std::int32_t h = image.Height;
  if (top_bottom)
    for (std::int32_t y = 0; y < h / 2; ++y)
      std::swap_ranges(image.At(0, y), image.At(0, y) + 3 * w,
                       image.At(0, h - 1 - y));
  if (left_right)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w / 2; ++x)
        std::swap_ranges(image.At(x, y), image.At(x, y) + 3,
                         image.At(w - 1 - x, y));
}

}  // namespace kyv
