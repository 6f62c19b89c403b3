// BinaryIO.h - field-by-field writing and bounds-checked reading of the
// packed little-endian records that KYV's binary files hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Appends fields to a growing byte buffer. 16-bit fields saturate: memory
// holds 32-bit integers, files keep their 16-bit widths.
class ByteWriter {
 public:
  void PutU8(std::uint8_t v) { bytes_.push_back(v); }
  void PutBool(bool v) { PutU8(v ? 1 : 0); }
  void PutI16(std::int32_t v);
  void PutI32(std::int32_t v);
  void PutU32(std::uint32_t v);
  void PutExtended(Real v);
  // An IEEE binary64 field (8 bytes); the value is rounded to double.
  void PutDouble(Real v);
  // An IEEE binary32 field (4 bytes); the value is rounded to float.
  void PutSingle(Real v);
  // A 6-byte real field of old documents (platform/Real48.h).
  void PutReal48(Real v);
  // A counted string: one length byte, then `capacity` bytes (zero filled).
  // A longer text is cut to the capacity.
  void PutCounted(std::string_view text, std::size_t capacity);
  void PutZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void PutBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  // Room for `count` more bytes, so a large block is written without
  // growing the buffer on the way.
  void Reserve(std::size_t count) { bytes_.reserve(bytes_.size() + count); }

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads fields from a byte span. The first read past the end, or a counted
// string whose length byte exceeds its capacity, makes the reader fail; a
// failed reader returns zeros and stays failed, so callers test ok() once
// after a record.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t GetU8();
  bool GetBool() { return GetU8() != 0; }
  std::int32_t GetI16();
  std::int32_t GetI32();
  std::uint32_t GetU32();
  Real GetExtended();
  Real GetDouble();
  Real GetSingle();
  Real GetReal48();
  std::string GetCounted(std::size_t capacity);
  void Skip(std::size_t count);

  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
  // The bytes not read yet (none once failed).
  std::span<const std::uint8_t> Rest() const {
    return ok_ ? bytes_.subspan(pos_) : std::span<const std::uint8_t>();
  }

 private:
  // The next `count` bytes, or an empty span after marking failure.
  std::span<const std::uint8_t> Take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace kyv
