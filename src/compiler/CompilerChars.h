// CompilerChars.h - the character classes of the equation language as the
// compiler's scanners test them. Private to the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Globals.h"

namespace kyv {

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsIn(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

inline bool IsDelimiter(char c) { return IsIn(c, G().DelimiterChars); }

// 1-based position of `c` in OperatorChars (its token and precedence), 0
// when it is not an operator character.
inline std::int32_t OperatorPosition(char c) {
  if (c == '\0') return 0;
  const std::size_t p = G().OperatorChars.find(c);
  return p == std::string::npos ? 0 : static_cast<std::int32_t>(p) + 1;
}

inline bool IsArithmeticChar(char c) {
  return c == '*' || c == '+' || c == '-' || c == '/';
}

// `text` without blanks at its start.
inline std::string_view TrimLeft(std::string_view text) {
  const std::size_t p = text.find_first_not_of(' ');
  return p == std::string_view::npos ? std::string_view{} : text.substr(p);
}

}  // namespace kyv
