// CheckedInt.cpp - round half to even and range check of a Real before it
// becomes an integer.
#include "platform/CheckedInt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kyv {

// Half to even without the current rounding mode: x - floor(x) is exact
// (below 2^63 the fraction fits the 64-bit mantissa, above it x is whole).
static Real RoundHalfEven(Real x) {
  const Real below = std::floor(x);
  const Real fraction = x - below;
  if (fraction < 0.5L) return below;
  if (fraction > 0.5L) return below + 1.0L;
  const bool below_is_even = std::fmod(below, 2.0L) == 0.0L;
  return below_is_even ? below : below + 1.0L;
}

}  // namespace kyv

std::optional<std::int64_t> kyv::RoundToInt(Real x, std::int64_t lo,
                                            std::int64_t hi) {
  if (!std::isfinite(x) || lo > hi) return std::nullopt;
  const Real rounded = RoundHalfEven(x);
  // Every int64 is exact in a 64-bit mantissa, so these compares are too.
  // The cast takes the clamped value: an optimiser may convert before the
  // range test, and an out-of-range conversion raises the invalid flag
  // that property calls watch.
  const Real clamped =
      std::clamp(rounded, static_cast<Real>(lo), static_cast<Real>(hi));
  if (clamped != rounded) return std::nullopt;
  return static_cast<std::int64_t>(clamped);
}

std::optional<std::int32_t> kyv::RoundToInt32(Real x) {
  const auto v = RoundToInt(x, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}
