// Real48.cpp - the 6-byte real codec.
#include "platform/Real48.h"

#include <cassert>
#include <cmath>

namespace kyv {

// Converts between Real and the 6-byte form by splitting a number into a biased exponent, a 39-bit
// fraction and a sign. Unpacking rebuilds the significand and scales it; packing reverses this,
// rounds, and then settles values outside the exponent range. Both directions treat exponent byte
// 0 as zero, whatever the other bytes hold.
static constexpr int kBias = 129;
static constexpr int kFractionBits = 39;
static constexpr std::uint64_t kFractionMask =
    (std::uint64_t{1} << kFractionBits) - 1;
static constexpr std::uint8_t kSignBit = 0x80;

Real UnpackReal48(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() >= 6 && "a 6-byte real needs 6 bytes");
  if (bytes[0] == 0) return 0.0L;
  // Byte 5 holds the top seven fraction bits; its sign bit must be masked off.
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  // value = 2^(e - 129) * (1 + f / 2^39)
  const Real significand =
      1.0L + std::ldexp(static_cast<Real>(fraction), -kFractionBits);
  const Real magnitude = std::ldexp(significand, bytes[0] - kBias);
  return (bytes[5] & kSignBit) != 0 ? -magnitude : magnitude;
}

static Real48Bytes Pack(std::uint8_t exponent, std::uint64_t fraction,
                        bool negative) {
  Real48Bytes out{};
  out[0] = exponent;
  // 39 bits fill four bytes and seven bits of the fifth, leaving bit 7 of byte 5 clear for the
  // sign.
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<std::uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  if (negative) out[5] |= kSignBit;
  return out;
}

Real48Bytes PackReal48(Real x) {
  // Negative zero also ends here and loses its sign.
  if (std::isnan(x) || x == 0.0L) return Real48Bytes{};
  const bool negative = std::signbit(x);
  if (std::isinf(x)) return Pack(0xFF, kFractionMask, negative);
  int e = 0;
  // For x = 1, m is 0.5 and e is 1, giving fraction 0 and exponent byte 129.
  const Real m = std::frexp(std::fabs(x), &e);  // m in [0.5, 1)
  // |x| = 2^(e - 1) * (2m), 2m in [1, 2)
  Real scaled = std::nearbyint(std::ldexp(2.0L * m - 1.0L, kFractionBits));
  auto fraction = static_cast<std::uint64_t>(scaled);
  int exponent = e - 1 + kBias;
  if (fraction > kFractionMask) {  // rounded up to the next power of two
    fraction = 0;
    ++exponent;
  }
  // Range checks come after the rounding carry, which can lift exponent 0 to a storable 1 or push
  // 255 out of range.
  if (exponent <= 0) return Real48Bytes{};
  if (exponent > 0xFF) return Pack(0xFF, kFractionMask, negative);
  return Pack(static_cast<std::uint8_t>(exponent), fraction, negative);
}

}  // namespace kyv
