// Cp1252.h - conversion between the engine's Windows-1252 bytes and UTF-8
// or UTF-16, used only at the edges (plain text files, the console, the ui/ layer).
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// The byte that stands for a character 1252 lacks. 1252 leaves it
// undefined, so it is no letter or sign of a name and the compiler rejects
// it there (error 16), while in comments and strings it does no harm; it
// shows as the replacement character U+FFFD.
inline constexpr unsigned char kUnmappableByte = 0x81;

// UTF-8 text of Windows-1252 bytes. kUnmappableByte becomes U+FFFD; the
// other four bytes 1252 leaves undefined (8D 8F 90 9D) map to the C1
// control of the same number.
std::string Cp1252ToUtf8(std::string_view cp1252);

// True when `text` is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view text);

// Windows-1252 bytes of UTF-8 text; a character that 1252 lacks becomes
// kUnmappableByte, never a character that could merge two names as '?'
// did. Input that is not valid UTF-8 is returned unchanged (taken as 1252).
std::string Utf8ToCp1252(std::string_view utf8);

// The Unicode code point of a 1252 byte, and the 1252 byte of a code point
// (-1 when 1252 has none).
char32_t Cp1252ToCodePoint(unsigned char byte);
int CodePointToCp1252(char32_t code_point);

// UTF-16 text of Windows-1252 bytes, and back: a character that 1252
// lacks (a surrogate pair counts as one) becomes kUnmappableByte.
std::u16string Cp1252ToUtf16(std::string_view cp1252);
std::string Utf16ToCp1252(std::u16string_view utf16);

// Contents of a plain text file as 1252: valid UTF-8 is decoded (a leading
// byte order mark dropped), anything else is taken as 1252 already.
std::string PlainTextToCp1252(std::string_view file_bytes);

}  // namespace kyv
