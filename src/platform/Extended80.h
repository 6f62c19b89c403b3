// Extended80.h - the codec between Real and the 10-byte little-endian
// extended format that files store.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

using ExtendedBytes = std::array<std::uint8_t, 10>;

// The 10 bytes of x, sign/exponent word last.
ExtendedBytes PackExtended(Real x);

// The value stored in the first 10 bytes of `bytes` (which must hold 10).
Real UnpackExtended(std::span<const std::uint8_t> bytes);

}  // namespace kyv
