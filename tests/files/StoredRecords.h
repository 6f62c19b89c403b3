// StoredRecords.h - stored records of the variable sections, laid out
// byte by byte at their documented offsets, independent of the record
// codec under test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/BinaryIO.h"
#include "platform/Extended80.h"
#include "platform/Real.h"

namespace kyv {

// A packed record being filled at given offsets; a field that lies past
// the record's size is dropped, as a shorter stored form ends before it.
class OffsetRecord {
 public:
  explicit OffsetRecord(std::size_t size) : bytes_(size, 0) {}

  OffsetRecord& U8(std::size_t at, std::uint8_t v) {
    if (at < bytes_.size()) bytes_[at] = v;
    return *this;
  }
  OffsetRecord& I16(std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    return U8(at, u & 0xFF).U8(at + 1, u >> 8);
  }
  OffsetRecord& I32(std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t k = 0; k < 4; ++k) U8(at + k, (u >> (8 * k)) & 0xFF);
    return *this;
  }
  OffsetRecord& Ext(std::size_t at, Real v) { return Raw(at, PackExtended(v)); }
  template <class Bytes>
  OffsetRecord& Raw(std::size_t at, const Bytes& bytes) {
    std::size_t k = 0;
    for (const auto b : bytes) U8(at + k++, static_cast<std::uint8_t>(b));
    return *this;
  }
  // A string[30] (or string[n]) field: length byte, then the characters.
  OffsetRecord& Counted(std::size_t at, std::string_view text) {
    U8(at, static_cast<std::uint8_t>(text.size()));
    for (std::size_t k = 0; k < text.size(); ++k) {
      U8(at + 1 + k, static_cast<std::uint8_t>(text[k]));
    }
    return *this;
  }
  void AppendTo(ByteWriter& w) const {
    for (const std::uint8_t b : bytes_) w.PutU8(b);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Offsets of the stored variable record.
namespace var_at {
inline constexpr std::size_t Name = 0, Value = 31, Guess = 41, Lower = 51,
                             Upper = 61, InUse = 72, Style = 74, Digits = 75,
                             Units = 77, GuessVarNo = 108, LowerVarNo = 110,
                             UpperVarNo = 112, KeyVarNo = 114, ArrayNo = 116,
                             ColNo = 118, Show = 120, UCName = 122,
                             DebugUse = 153, isStringVar = 157,
                             AutoSetUnits = 158, Uncertainty = 177,
                             RelativeUC = 187, UncertaintyPos = 189,
                             UCXTra = 191, HoldValue = 196, AltUnits = 217,
                             MMChecked = 292, isKeyVarComment = 293,
                             VariableRecBoolean = 294,
                             VariableRecExtended = 298;
}  // namespace var_at

inline constexpr std::uint8_t kAutoStyle = 3;    // DecStyle::Auto
inline constexpr std::uint8_t kStrVarStyle = 4;  // DecStyle::StrVar

// A variable as a new document stores it: the program's "no bound",
// "no uncertainty" and "not set" values, shown with the Auto style.
inline OffsetRecord StoredVariable(std::string_view name, Real value,
                                   std::size_t size = 338) {
  OffsetRecord r(size);
  r.Counted(var_at::Name, name)
      .Ext(var_at::Value, value)
      .Ext(var_at::Guess, 1.0L)
      .Ext(var_at::Lower, -kInfinity)
      .Ext(var_at::Upper, kInfinity)
      .U8(var_at::Style, kAutoStyle)
      .I16(var_at::Digits, 4)
      .I16(var_at::ArrayNo, -32766)
      .I16(var_at::Show, 1)
      .Ext(var_at::Uncertainty, kNoValue)
      .I16(var_at::UncertaintyPos, -32760)
      .Ext(var_at::HoldValue, value);
  for (std::size_t k = 0; k < 4; ++k) {
    r.Ext(var_at::VariableRecExtended + 10 * k, kNotSet);
  }
  return r;
}

}  // namespace kyv
