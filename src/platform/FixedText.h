// FixedText.h - the one helper that enforces the fixed text capacities of
// names (30), short texts (255) and message arguments (120).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kyv {

inline constexpr std::size_t kNameCapacity = 30;
inline constexpr std::size_t kShortTextCapacity = 255;
inline constexpr std::size_t kMessageArgCapacity = 120;

// `text` cut to at most `capacity` bytes.
inline std::string CutText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

// ASCII-only upper case; never depends on the locale.
std::string UpperAscii(std::string_view text);
char UpperAscii(char c);

}  // namespace kyv
