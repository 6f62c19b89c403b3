// Cp1252.cpp - the Windows-1252 table and a strict UTF-8 decoder.
#include "platform/Cp1252.h"

#include <array>
#include <cstddef>

namespace kyv {

// Code points of bytes 0x80-0x9F; the rest of 1252 equals Latin-1. Of the
// five bytes 1252 leaves undefined, kUnmappableByte shows as the
// replacement character and the others keep their C1 control.
static constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static_assert(kHighControls[kUnmappableByte - 0x80] == 0xFFFD);

static constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

static bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character at `pos` and advances past it; kNoCodePoint (pos
// unchanged) when the bytes there are ill-formed. The allowed ranges of the
// second byte rule out overlongs, surrogates and values above U+10FFFF.
static char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  unsigned char second_lo = 0x80;
  unsigned char second_hi = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) second_lo = 0xA0;  // overlong below U+0800
    if (lead == 0xED) second_hi = 0x9F;  // surrogates D800-DFFF
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) second_lo = 0x90;  // overlong below U+10000
    if (lead == 0xF4) second_hi = 0x8F;  // above U+10FFFF
  } else {
    return kNoCodePoint;
  }
  if (text.size() - pos < length) return kNoCodePoint;
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (second < second_lo || second > second_hi) return kNoCodePoint;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(b)) return kNoCodePoint;
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += length;
  return cp;
}

static void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return;
  }
  // 1252 reaches only the Basic Multilingual Plane.
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

}  // namespace kyv

char32_t kyv::Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

int kyv::CodePointToCp1252(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  if (code_point >= 0xA0 && code_point <= 0xFF) {
    return static_cast<int>(code_point);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string kyv::Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char c : cp1252) {
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  }
  return out;
}

bool kyv::IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (DecodeUtf8(text, pos) == kNoCodePoint) return false;
  }
  return true;
}

std::string kyv::Utf8ToCp1252(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int byte = CodePointToCp1252(DecodeUtf8(utf8, pos));
    out.push_back(static_cast<char>(byte < 0 ? kUnmappableByte : byte));
  }
  return out;
}

std::u16string kyv::Cp1252ToUtf16(std::string_view cp1252) {
  std::u16string out;
  out.reserve(cp1252.size());
  for (const char c : cp1252) {
    // Every code point of 1252 lies in the basic plane.
    out.push_back(static_cast<char16_t>(
        Cp1252ToCodePoint(static_cast<unsigned char>(c))));
  }
  return out;
}

static bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
static bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string kyv::Utf16ToCp1252(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (IsHighSurrogate(u) && i + 1 < utf16.size() &&
        IsLowSurrogate(utf16[i + 1])) {
      ++i;
      out.push_back(static_cast<char>(kUnmappableByte));
      continue;
    }
    const int byte = CodePointToCp1252(u);
    out.push_back(static_cast<char>(byte < 0 ? kUnmappableByte : byte));
  }
  return out;
}

std::string kyv::PlainTextToCp1252(std::string_view file_bytes) {
  if (!IsValidUtf8(file_bytes)) return std::string(file_bytes);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (file_bytes.starts_with(kByteOrderMark)) {
    file_bytes.remove_prefix(kByteOrderMark.size());
  }
  return Utf8ToCp1252(file_bytes);
}
