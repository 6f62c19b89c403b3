// Extended80.cpp - 10-byte extended codec. On x86-64 a long double holds the
// x87 format in its first 10 bytes, so the codec is a byte copy; the padding
// bytes are neither written nor read.
#include "platform/Extended80.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace kyv {

static_assert(std::endian::native == std::endian::little,
              "the extended codec copies little-endian bytes");
static_assert(sizeof(Real) >= 10);

ExtendedBytes PackExtended(Real x) {
  ExtendedBytes out{};
  std::memcpy(out.data(), &x, out.size());
  return out;
}

Real UnpackExtended(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() >= 10 && "an extended value needs 10 bytes");
  Real x = 0.0L;  // zeroes the padding too
  std::memcpy(&x, bytes.data(), 10);
  return x;
}

}  // namespace kyv
