// MinMaxSettings.cpp - the Min/Max settings block and its known fields.
#include "core/model/MinMaxSettings.h"

#include <algorithm>
#include <span>

#include "platform/Extended80.h"

namespace kyv {

// Converts the numbers of the settings block to and from its bytes, at the offsets the header's
// accessors pass in. Integers are put together by shifts, low byte first, so neither the machine's
// byte order nor a field's odd offset matters. The constructor goes through the same setters, and
// the bytes it does not set stay 0.
MinMaxSettingsRec::MinMaxSettingsRec() {
  SetMaxIterations(400);
  SetTolerance(1e-4L);
  SetMethod(2);
  SetMutationPosition(2);
  SetGeneticSizeCode(1);
  SetIndividuals(32);
  SetGenerations(128);
}

std::int32_t MinMaxSettingsRec::I16(std::size_t at) const {
  // The cast brings the sign back: bytes FF FF give -1 here but 65535 in U16.
  return static_cast<std::int16_t>(Bytes[at] | (Bytes[at + 1] << 8));
}

std::int32_t MinMaxSettingsRec::U16(std::size_t at) const {
  return Bytes[at] | (Bytes[at + 1] << 8);
}

std::int32_t MinMaxSettingsRec::I32(std::size_t at) const {
  const std::uint32_t u = static_cast<std::uint32_t>(Bytes[at]) |
                          (static_cast<std::uint32_t>(Bytes[at + 1]) << 8) |
                          (static_cast<std::uint32_t>(Bytes[at + 2]) << 16) |
                          (static_cast<std::uint32_t>(Bytes[at + 3]) << 24);
  return static_cast<std::int32_t>(u);
}

Real MinMaxSettingsRec::Ext(std::size_t at) const {
  return UnpackExtended(std::span<const std::uint8_t>(Bytes).subspan(at, 10));
}

void MinMaxSettingsRec::SetI16(std::size_t at, std::int32_t v) {
  // Keeps the low 16 bits, so 65534 is stored as FE FF and U16 reads 65534 again.
  const auto u = static_cast<std::uint16_t>(v);
  Bytes[at] = static_cast<std::uint8_t>(u & 0xFF);
  Bytes[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

void MinMaxSettingsRec::SetI32(std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) {
    Bytes[at + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
  }
}

void MinMaxSettingsRec::SetExt(std::size_t at, Real v) {
  const ExtendedBytes packed = PackExtended(v);
  std::copy(packed.begin(), packed.end(), Bytes.begin() + at);
}

}  // namespace kyv
