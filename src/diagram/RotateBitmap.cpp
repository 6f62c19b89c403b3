// RotateBitmap.cpp - a 24-bit image turned by inverse mapping.
#include "diagram/RotateBitmap.h"

#include <cmath>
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
  for (std::int32_t y = result.Height - 1; y >= 0; --y) {
    const Real dy = y - cyn;
    for (std::int32_t x = result.Width - 1; x >= 0; --x) {
      const Real dx = x - cxn;
      const std::int32_t sx = RoundHalfEven(dx * c - dy * s + cxs);
      const std::int32_t sy = RoundHalfEven(dx * s + dy * c + cys);
      if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
      std::memcpy(result.At(x, y), source.At(sx, sy), 3);
    }
  }
  return result;
}

}  // namespace kyv
