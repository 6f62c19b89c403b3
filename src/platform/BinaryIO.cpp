// BinaryIO.cpp - packed little-endian field codec.
#include "platform/BinaryIO.h"

#include <algorithm>
#include <bit>

#include "platform/Extended80.h"
#include "platform/Real48.h"

namespace kyv {

// Splits numbers into bytes, lowest first, and rebuilds them in the same order. Each read goes
// through ByteReader::Take, which either advances past the whole field or marks the reader failed
// without moving; the numeric getters turn a failed read into zero. A 16-bit value is clamped
// before the split, so 40000 is stored as 32767, bytes FF 7F.
void ByteWriter::PutI16(std::int32_t v) {
  const std::int32_t clamped = std::clamp<std::int32_t>(v, -32768, 32767);
  const auto u = static_cast<std::uint16_t>(clamped);
  PutU8(static_cast<std::uint8_t>(u & 0xFF));
  PutU8(static_cast<std::uint8_t>(u >> 8));
}

void ByteWriter::PutI32(std::int32_t v) {
  PutU32(static_cast<std::uint32_t>(v));
}

void ByteWriter::PutU32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) PutU8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::PutExtended(Real v) {
  const ExtendedBytes b = PackExtended(v);
  bytes_.insert(bytes_.end(), b.begin(), b.end());
}

void ByteWriter::PutDouble(Real v) {
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(v));
  for (int i = 0; i < 8; ++i) PutU8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::PutSingle(Real v) {
  PutU32(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
}

void ByteWriter::PutReal48(Real v) {
  const Real48Bytes b = PackReal48(v);
  bytes_.insert(bytes_.end(), b.begin(), b.end());
}

void ByteWriter::PutCounted(std::string_view text, std::size_t capacity) {
  // The length must fit one byte, hence the 255, and n never exceeds capacity, so the padding
  // count below cannot wrap. "abc" with capacity 5 gives 3, the letters and two zeros.
  const std::size_t n =
      std::min(text.size(), std::min<std::size_t>(capacity, 255));
  PutU8(static_cast<std::uint8_t>(n));
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + n);
  PutZeros(capacity - n);
}

std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
  // Compared with what is left rather than as pos_ + count, which could overflow for a huge count;
  // pos_ never passes the size, so the subtraction cannot wrap.
  if (!ok_ || count > bytes_.size() - pos_) {
    ok_ = false;
    return {};
  }
  auto out = bytes_.subspan(pos_, count);
  pos_ += count;
  return out;
}

std::uint8_t ByteReader::GetU8() {
  auto b = Take(1);
  return b.empty() ? 0 : b[0];
}

std::int32_t ByteReader::GetI16() {
  auto b = Take(2);
  if (b.empty()) return 0;
  // The narrowing cast restores the sign: FF FF joins to 65535 and becomes -1.
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t ByteReader::GetI32() {
  return static_cast<std::int32_t>(GetU32());
}

std::uint32_t ByteReader::GetU32() {
  auto b = Take(4);
  if (b.empty()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

Real ByteReader::GetExtended() {
  auto b = Take(10);
  return b.empty() ? 0.0L : UnpackExtended(b);
}

Real ByteReader::GetDouble() {
  auto b = Take(8);
  if (b.empty()) return 0.0L;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  return static_cast<Real>(std::bit_cast<double>(bits));
}

Real ByteReader::GetSingle() {
  return static_cast<Real>(std::bit_cast<float>(GetU32()));
}

Real ByteReader::GetReal48() {
  auto b = Take(6);
  return b.empty() ? 0.0L : UnpackReal48(b);
}

std::string ByteReader::GetCounted(std::size_t capacity) {
  const std::size_t n = GetU8();
  // The full capacity is consumed whatever the length byte says, so the next field starts at the
  // right offset.
  auto b = Take(capacity);
  if (!ok_ || n > capacity) {
    ok_ = false;
    return {};
  }
  return std::string(b.begin(), b.begin() + n);
}

void ByteReader::Skip(std::size_t count) { Take(count); }

}  // namespace kyv
