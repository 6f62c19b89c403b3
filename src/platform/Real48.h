// Real48.h - the codec between Real and the 6-byte real of old documents:
// byte 0 the exponent biased by 129 (0 is the value 0), bytes 1 to 5 a
// 39-bit fraction below an implied leading 1, least significant byte
// first, with the sign in the top bit of byte 5.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

using Real48Bytes = std::array<std::uint8_t, 6>;

// The value of the first 6 bytes of `bytes` (which must hold 6); exact,
// as the 40-bit significand fits a Real.
Real UnpackReal48(std::span<const std::uint8_t> bytes);

// The 6 bytes of x, its fraction rounded to nearest even. Values too small
// for the format become 0, too large ones (and infinities) the largest
// magnitude; NaN becomes 0.
Real48Bytes PackReal48(Real x);

}  // namespace kyv
